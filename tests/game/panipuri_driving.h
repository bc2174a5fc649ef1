// The step tables of the pani puri screens, as a player plays them: each screen's play a tool at a
// time, so that a test (or a row of the meter-out table) plays a screen up to the moment it needs.
#pragma once

#include <functional>
#include <string>
#include <vector>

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

}  // namespace panipuri_testing
