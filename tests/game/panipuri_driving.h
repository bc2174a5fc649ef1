// The step tables of the pani puri screens, as a player plays them: each screen's play a tool at a
// time, so that a test (or a row of the meter-out table) plays a screen up to the moment it needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dishes/panipuri/pani_puri_start1.h"
#include "dishes/panipuri/pani_puri_start2.h"
#include "dishes/panipuri/panipuri_view1.h"
#include "dishes/panipuri/panipuri_view2.h"
#include "tests/game/kitchen_driving.h"

namespace panipuri_testing {

using namespace kitchen_testing;

inline Target nodeOf(std::function<eng::Node*()> fn) { return Target(std::move(fn)); }

// A tap on panel tool k (its picture's format takes k + 1, or the picture itself) once it may be
// taken and its page is on view.
inline Step toolTap(const KitchenDriving& t, const std::string& picture, int k) {
    return Step::tap(picture).awaiting([&t, k] { return t.f().panel.isNext(k) && t.f().panel.isShown(k); });
}
// The next-page button, once tool k may be taken (so that the re-hint finds it on the new page).
inline Step pageDownFor(const KitchenDriving& t, int k) {
    return Step::tap("CommonPaneldownBtn.png").awaiting([&t, k] { return t.f().panel.isNext(k); });
}

// ---- the filling screen ------------------------------------------------------------------------

inline std::string fillingTool(int k) {
    static const char* const pictures[] = {
        "PanipuriViewThumb2.png", "PanipuriViewThumb1.png", "PanipuriViewThumb3.png", "PanipuriViewThumb4.png",
        "PanipuriViewThumb6.png", "PanipuriViewThumb7.png", "PanipuriViewThumb8.png", "PanipuriViewThumb9.png",
        "PainpuriViewSoopn.png",  "PanipuriViewThumb10.png", "PanipuriViewThumb11.png", "PanipuriViewThumb12.png"};
    return pictures[k];
}

// Tool k taken, its page turned to first where it is on the next page (tomato and spoon).
inline Steps fillingTake(const KitchenDriving& t, int k) {
    Steps s;
    if (k == 4 || k == 8) s.push_back(pageDownFor(t, k));
    s.push_back(toolTap(t, fillingTool(k), k));
    return s;
}

// What the player does with tool k's objects once it is taken; the meters stopped at `marker`.
inline Steps fillingUse(const KitchenDriving& t, const PanipuriView1* v, int k, float marker) {
    switch (k) {
        case 1:
            // The peeler rubbed to and fro over the potato, 50 right of it: the stamps run 50 left
            // of the finger.
            return {Step::rub("PanipuriViewPotatoSkinPeeler.png", t.world(511, 356), 130,
                              [v] { return v->eraser().peeled(); }, Step::Gate::Still)
                        .spanning(80)};
        case 3:
            return {Step::meter("PanipuriViewPotatoMeshar2.png", marker),
                    Step::tap("PanipuriViewPotatoPlate.png").awaiting([v] { return v->frame().stepState == PanipuriView1::kPlateRaised; })};
        case 4:
        case 5:
        case 6:
        case 7: return {Step::meter(nodeOf([v, k] { return v->bowl(k); }), marker)};
        case 8: return {Step::meter("BurgerViewMainSpoonMix2.png", marker)};
        default: return {};
    }
}

// The filling screen played up to the moment tool `upTo` may be taken (9: the whole screen). The
// six meters (mash, tomato, onion, chana, coriander, mix) stop at the markers given, in order (at
// Perfect where none is given).
inline Steps fillingSteps(const KitchenDriving& t, const PanipuriView1* v, int upTo = 9,
                          const std::vector<float>& markers = {}) {
    Steps s;
    for (int k = 0; k < upTo; ++k) {
        const size_t m = size_t(k - 3);
        const float marker = k >= 3 && m < markers.size() ? markers[m] : markerAtTick(kPerfectTick);
        s = s + fillingTake(t, k) + fillingUse(t, v, k, marker);
    }
    return s;
}

// ---- the frying screen -------------------------------------------------------------------------

inline std::string fryingTool(int k) { return KitchenDriving::picture("PanipuriStart2_panelItem%d.png", k + 1); }

// The finger's place (the screen's space) that brings the empty strainer's hook onto puri k.
inline Vec2 hookOnto(const PaniPuriStart2* v, int k) {
    const Vec2 c = v->centreBox(k).origin;
    return {c.x - 92, c.y + 5};
}
// The first puri in the pan the strainer has not lifted yet.
inline int nextInPan(const PaniPuriStart2* v) {
    for (int k = 0; k < 5; ++k)
        if (v->puri(k)->isVisible()) return k;
    return -1;
}

// Tool k taken, the page turned first for the plate.
inline Steps fryingTake(const KitchenDriving& t, int k) {
    Steps s;
    if (k == 4) s.push_back(pageDownFor(t, k));
    s.push_back(toolTap(t, fryingTool(k), k));
    return s;
}

// What the player does with tool k's objects: the oil bottle on the meter (stopped at `marker`),
// the knob; the five puris into the pan (in `order`); each puri lifted and served.
inline Steps fryingUse(const KitchenDriving& t, const PaniPuriStart2* v, int k, float marker,
                       std::vector<int> order = {0, 1, 2, 3, 4}) {
    Steps s;
    switch (k) {
        case 2:
            s.push_back(Step::meter(nodeOf([v] { return v->oilBottle(); }), marker).awaiting([v] {
                return v->frame().stepState == PaniPuriStart2::kBottleWaits;
            }));
            s.push_back(Step::tap(nodeOf([v] { return v->stove().knob(); })).awaiting([v] {
                return v->frame().stepState == PaniPuriStart2::kKnobWaits;
            }));
            break;
        case 4:
            for (size_t n = 1; n <= order.size(); ++n) {
                const int p = order[n - 1];
                s.push_back(Step::drag(nodeOf([v, p] { return v->puri(p); }), t.world(530, 521),
                                       [v, n] { return v->friedCount() == int(n); })
                                .awaiting([v, p] { return v->puri(p)->tag() == PaniPuriStart2::kPuriReady; })
                                .because("puri " + std::to_string(p) + " into the pan"));
            }
            break;
        case 5:
            for (int n = 1; n <= 5; ++n) {
                s.push_back(Step::drag(nodeOf([v] { return v->strainer(); }),
                                       Target::computed([v, &t] { return t.world(hookOnto(v, nextInPan(v))); }),
                                       [v] { return v->strainer()->tag() == PaniPuriStart2::kStrainerCarrying; })
                                .awaiting([v] { return v->strainer()->tag() == PaniPuriStart2::kStrainerEmpty; })
                                .because("lift " + std::to_string(n)));
                s.push_back(Step::drag(nodeOf([v] { return v->strainer(); }), nodeOf([v] { return v->plate(); }),
                                       [v] { return v->strainer()->numberOfRunningActions() > 0; })
                                .awaiting([v] { return v->strainer()->tag() == PaniPuriStart2::kStrainerCarrying; })
                                .because("serve " + std::to_string(n)));
            }
            break;
        default: break;
    }
    return s;
}

// The frying screen played up to the moment tool `upTo` may be taken (6: the whole screen), the oil
// stopped at `marker`.
inline Steps fryingSteps(const KitchenDriving& t, const PaniPuriStart2* v, int upTo = 6,
                         float marker = markerAtTick(kPerfectTick)) {
    Steps s;
    for (int k = 0; k < upTo; ++k) s = s + fryingTake(t, k) + fryingUse(t, v, k, marker);
    return s;
}

// ---- the dough screen --------------------------------------------------------------------------

inline std::string doughTool(int k) { return KitchenDriving::picture("PanipuriStart_panelItem%d.png", k + 1); }

// The first ring the shape machine has not cut yet (cut rings are parked far away).
inline eng::Node* uncutRing(const PaniPuriStart1* v) {
    for (eng::Sprite* r : v->rings())
        if (r->position().x < 10000) return r;
    return nullptr;
}

// Tool k taken, the page turned first for the whisk.
inline Steps doughTake(const KitchenDriving& t, int k) {
    Steps s;
    if (k == 4) s.push_back(pageDownFor(t, k));
    s.push_back(toolTap(t, doughTool(k), k));
    return s;
}

// What the player does with tool k's objects; the meters stopped (the salt held) to `marker`.
inline Steps doughUse(const KitchenDriving& t, const PaniPuriStart1* v, int k, float marker) {
    using V = PaniPuriStart1;
    switch (k) {
        case 1:
            return {Step::drag(nodeOf([v] { return v->flourSpoon(); }), t.world(531, 712),
                               [v] { return v->spoonInUse()->opacity() == kitchen::kSetDown; }, Step::Gate::Still)
                        .because("the flour spoon onto the bowl"),
                    Step::meter(nodeOf([v] { return v->spoonInUse(); }), marker)};
        case 2:
            return {Step::hold(nodeOf([v] { return v->shaker(); }), marker, Step::Gate::Still).awaiting([v] {
                return v->frame().stepState == V::kShakerWaits;
            })};
        case 3: return {Step::meter(nodeOf([v] { return v->jug(); }), marker)};
        case 4:
            return {Step::meter(nodeOf([v] { return v->whisk(); }), marker).awaiting([v] {
                return v->whisk()->opacity() == kitchen::kArmed;
            })};
        case 5:
            return {Step::tap(nodeOf([v] { return v->bowl(); })).awaiting([v] { return v->bowl()->tag() == V::kBowlTips; })};
        case 6:
            return {Step::rub(nodeOf([v] { return v->roller(); }), nodeOf([v] { return v->rollArea(); }), 120,
                              [v] { return !v->roller()->isVisible(); }, Step::Gate::Still)
                        .awaiting([v] { return v->roller()->opacity() == kitchen::kArmed; })
                        .because("the roller over the dough")};
        case 7: {
            Steps s;
            for (int n = 1; n <= 6; ++n)
                s.push_back(Step::drag(nodeOf([v] { return v->machine(); }), nodeOf([v] { return uncutRing(v); }),
                                       [v, n] { return v->cutCount() == n; }, Step::Gate::Still)
                                .awaiting([v] { return v->machine()->opacity() == kitchen::kArmed; })
                                .because("cut " + std::to_string(n)));
            return s;
        }
        default: return {};
    }
}

// The dough screen played up to the moment tool `upTo` may be taken (8: the whole screen). The four
// meters (flour, salt, water, whisk) stop at the markers given, in order (Perfect where none is).
inline Steps doughSteps(const KitchenDriving& t, const PaniPuriStart1* v, int upTo = 8,
                        const std::vector<float>& markers = {}) {
    Steps s;
    for (int k = 0; k < upTo; ++k) {
        const size_t m = size_t(k - 1);
        const float marker = k >= 1 && m < markers.size() ? markers[m] : markerAtTick(kPerfectTick);
        s = s + doughTake(t, k) + doughUse(t, v, k, marker);
    }
    return s;
}

}  // namespace panipuri_testing
