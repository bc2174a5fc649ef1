// Driving the two brownie kitchen screens in tests: the first screen's play as a step table, a tool
// at a time (turning the page where its tool waits on the next one), with the meters stopped where
// a table of marker heights says.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dishes/brownie/brownie_view.h"
#include "dishes/brownie/brownie_view4.h"
#include "tests/game/kitchen_driving.h"

namespace brownie_testing {

using namespace kitchen_testing;

constexpr int kDish = 6;

// The first screen's play as step rows, for any fixture built on KitchenDriving whose running
// screen is the first brownie screen.
class FirstScreenSteps {
public:
    explicit FirstScreenSteps(KitchenDriving& t) : t_(t) {}

    Brownie_View* screen() const { return static_cast<Brownie_View*>(t_.screen_); }
    const kitchen::KitchenFrame& f() const { return t_.f(); }
    bool ready() const { return t_.ready(); }
    Vec2 world(float x, float y) const { return t_.world(x, y); }

    Target tool(int k) const {
        return Target(std::function<eng::Node*()>([this, k] { return f().panel.tool(k); }));
    }
    Target node(std::function<eng::Node*()> n) const { return Target(std::move(n)); }
    Target carrier() const { return node([this] { return f().carrier; }); }

    // Tool k of the first screen once the arrow points at it, the page turned first where the
    // next tool waits on the next page.
    Steps takeTool(int k) const {
        Steps s;
        if (k > 0 && k % 4 == 0) {
            s.push_back(Step::until([this, k] { return f().panel.nextIndex() == k && !f().toolInUse && ready(); },
                                    "the next tool waits on the next page"));
            s.push_back(Step::tap(Target(std::function<eng::Node*()>([this] { return f().panel.nextButton(); }))));
        }
        s.push_back(Step::until([this, k] { return t_.arrowOnTool(k) && ready(); }, "the arrow on tool " + std::to_string(k)));
        s.push_back(Step::tap(tool(k)));
        return s;
    }
    Step armed(int a) const {
        return Step::until([this, a] { return screen()->armed() == a && ready(); }, "armed " + std::to_string(a));
    }
    // A knife stroke pressed at `from` and let go at `to` (points of the screen's own space).
    void stroke(Vec2 from, Vec2 to) {
        t_.d.down(t_.world(from));
        t_.d.frame();
        t_.d.up(t_.world(to));
        t_.d.frame();
    }
    // The knife's strokes on the food on the board until it is cut through (a stroke a cut).
    Steps cuts(int n, Vec2 by) {
        Steps s;
        for (int i = 0; i < n; ++i) {
            s.push_back(Step::until([this] { return screen()->knife()->isVisible() && ready(); }, "the knife back"));
            s.push_back(Step::call([this, by] {
                const Vec2 k = screen()->knife()->position();
                stroke(Vec2(450, 300), k + by);
            }));
        }
        return s;
    }

    // The rows of tool k of the first screen: its take, then what its step asks for. `stop` gives
    // the marker height for each meter in turn.
    Steps toolRows(int k, const std::function<float()>& stop) {
        Steps s = takeTool(k);
        auto add = [&](Steps more) { s.insert(s.end(), more.begin(), more.end()); };
        auto meter = [&](int a, Target t) {
            s.push_back(armed(a));
            s.push_back(Step::meter(std::move(t), stop()));
        };
        switch (k) {
            case 1:
                s.push_back(armed(Brownie_View::kCutChocolate));
                add(cuts(4, Vec2(30, -30)));
                s.push_back(armed(Brownie_View::kDragChocolate));
                s.push_back(Step::drag("brownie_bowl_chocolate.png", world(751, 302), [this] { return screen()->armed() != 2; }));
                break;
            case 2:
                s.push_back(armed(Brownie_View::kCutButter));
                add(cuts(3, Vec2(0, -30)));
                s.push_back(armed(Brownie_View::kDragButter));
                s.push_back(Step::drag("brownie_butter_5.png", world(751, 302), [this] { return screen()->armed() != 4; }));
                break;
            case 4:
                s.push_back(armed(Brownie_View::kKnobOn));
                s.push_back(Step::tap("BurgerView2StoveImgBtn.png"));
                break;
            case 5: meter(Brownie_View::kPourWater, "triffle_jug_anim_1.png"); break;
            case 7: meter(Brownie_View::kTipChocolate, "brownie_move_chocolate_bowl.png"); break;
            case 8: meter(Brownie_View::kTipButter, "brownie_move_butter_bowl.png"); break;
            case 9:
                meter(Brownie_View::kMixer, "MSV_hand_mixer.png");
                s.push_back(armed(Brownie_View::kKnobOff));
                s.push_back(Step::tap("BurgerView2StoveImgBtn.png"));
                break;
            case 12:
                for (int n = 0; n < 2; ++n) {
                    s.push_back(spoonWaits());
                    s.push_back(Step::drag(carrier(), world(490, 490), [this] { return screen()->armed() != 11; }));
                }
                break;
            case 13: meter(Brownie_View::kPourSugar, "brownie_move_suger_bowl.png"); break;
            case 14:
            case 17:
            case 21: meter(Brownie_View::kMixer, "MSV_hand_mixer.png"); break;
            case 15: meter(Brownie_View::kPourVanilla, "brownie_vanila.png"); break;
            case 16:
                for (int n = 0; n < 3; ++n) {
                    s.push_back(eggWaits(n));
                    s.push_back(Step::meter(egg(n), stop()));
                }
                break;
            case 18:
                s.push_back(armed(Brownie_View::kFlourSpoon));
                // The spoon is taken from the bag's opening.
                s.push_back(Step::drag(Target(world(800, 470)), world(506, 500),
                                       [this] { return screen()->flourBag()->tag() == -1; }));
                meter(Brownie_View::kPourFlour, "MSV_flour_spoon_2.png");
                break;
            case 19:
                s.push_back(armed(Brownie_View::kShakeSalt));
                s.push_back(Step::hold("BurgerViewMainSolat.png", stop()));
                break;
            case 20: meter(Brownie_View::kTipWalnuts, "brownie_walnut_bowl_move.png"); break;
            default: break;
        }
        return s;
    }
    Step spoonWaits() const {
        return Step::until([this] { return screen()->armed() == Brownie_View::kCocoaSpoon && ready() &&
                                           f().carrier->numberOfRunningActions() == 0; },
                           "the cocoa spoon waits");
    }
    Step eggWaits(int n) const {
        return Step::until([this, n] { return screen()->armed() == Brownie_View::kCrackEgg && screen()->eggCount() == n; },
                           "egg " + std::to_string(n));
    }
    Target egg(int n) const { return node([this, n] { return screen()->egg(n); }); }

    // The first screen's tools `from` to `to` - 1 (the whole screen by default), the meters stopped at
    // the heights of `stops` in order (Perfect once they run out).
    Steps firstScreen(std::vector<float> stops = {}, int from = 0, int to = 22) {
        size_t n = 0;
        auto stop = [&] { return n < stops.size() ? stops[n++] : markerAtTick(kPerfectTick); };
        Steps s;
        for (int k = from; k < to; ++k) {
            Steps rows = toolRows(k, stop);
            s.insert(s.end(), rows.begin(), rows.end());
        }
        return s;
    }

private:
    KitchenDriving& t_;
};

// The oven screen's play as step rows, in nine phases: the tray, the spray, the batter, the oven,
// the cutting and plating, then the cream, the sauce, the powder and the chocolates.
class OvenScreenSteps {
public:
    enum Phase { kTray, kSpray, kBatter, kOven, kCutting, kCream, kSauce, kPowder, kChocolates, kPhases };

    explicit OvenScreenSteps(KitchenDriving& t) : t_(t) {}

    BrownieView4* screen() const { return static_cast<BrownieView4*>(t_.screen_); }
    const kitchen::KitchenFrame& f() const { return t_.f(); }
    bool ready() const { return t_.ready(); }
    Target tool(int k) const {
        return Target(std::function<eng::Node*()>([this, k] { return f().panel.tool(k); }));
    }
    Target node(std::function<eng::Node*()> n) const { return Target(std::move(n)); }
    Step when(std::function<bool()> cond, std::string what) const {
        return Step::until([this, cond] { return cond() && ready(); }, std::move(what));
    }
    // Tool k once the arrow points at it and the panel answers.
    Steps takeTool(int k) const {
        return {when([this, k] { return t_.arrowOnTool(k) && !f().toolInUse; }, "the arrow on tool " + std::to_string(k)),
                Step::tap(tool(k))};
    }
    // A knife stroke: pressed above the knife, let go `below` under where it stands.
    Step stroke(float below = 30) {
        return Step::call([this, below] {
            eng::Sprite* k = screen()->knife();
            const Vec2 at = k->position();
            t_.d.down(t_.world(at.x, at.y + 40));
            t_.d.frame();
            t_.d.up(t_.world(at.x, at.y - below));
            t_.d.frame();
        });
    }
    Step knifeWaits() const {
        return when([this] { return screen()->step() == BrownieView4::kSlicing && screen()->knife()->isVisible(); },
                    "the knife");
    }
    Step carry(Vec2 from, Vec2 to) const {
        return Step::drag(Target(t_.world(from.x, from.y)), t_.world(to.x, to.y), [this] { return !f().objectDrag; });
    }

    Steps phaseRows(int phase, const std::function<float()>& stop) {
        Steps s;
        auto add = [&](Steps more) { s.insert(s.end(), more.begin(), more.end()); };
        switch (phase) {
            case kTray: add(takeTool(0)); break;
            case kSpray:
                add(takeTool(1));
                s.push_back(Step::meter(node([this] { return screen()->sprayBottle(); }), stop()));
                break;
            case kBatter:
                add(takeTool(2));
                s.push_back(Step::meter(node([this] { return screen()->chocolateBowl(); }), stop()));
                break;
            case kOven:
                add(takeTool(3));
                s.push_back(when([this] { return t_.arrowAtDesign(305, 393); }, "the arrow on the door"));
                s.push_back(Step::tap(node([this] { return screen()->ovenDoor(); })));
                s.push_back(when([this] { return screen()->step() == BrownieView4::kTrayToOven; }, "the open door"));
                s.push_back(Step::drag(node([this] { return screen()->tray(); }), t_.world(255, 477),
                                       [this] { return !f().objectDrag; }));
                s.push_back(when([this] { return screen()->step() == BrownieView4::kTrayInside; }, "the tray inside"));
                s.push_back(Step::tap(node([this] { return screen()->ovenDoor(); })));
                s.push_back(Step::tap(node([this] { return screen()->ovenSwitch(); })));
                s.push_back(when([this] { return screen()->ovenSwitch()->tag() == BrownieView4::kSwitchBaked; }, "baked"));
                s.push_back(Step::tap(node([this] { return screen()->ovenSwitch(); })));
                s.push_back(when([this] { return screen()->ovenDoor()->opacity() == kitchen::kDoorToReopen; }, "switched off"));
                s.push_back(Step::tap(node([this] { return screen()->ovenDoor(); })));
                s.push_back(when([this] { return screen()->tray()->opacity() == kitchen::kFoodToTakeOut; }, "the baked tray"));
                s.push_back(Step::drag(node([this] { return screen()->tray(); }), t_.world(713, 304),
                                       [this] { return !f().objectDrag; }));
                break;
            case kCutting:
                for (int piece = 0; piece < 2; ++piece) {
                    for (int n = 0; n < 2; ++n) {
                        s.push_back(knifeWaits());
                        s.push_back(stroke());
                    }
                    const int waits = piece == 0 ? BrownieView4::kFirstPiece : BrownieView4::kSecondPiece;
                    s.push_back(when([this, waits] { return screen()->step() == waits; }, "a piece cut"));
                    s.push_back(carry(Vec2(piece == 0 ? 350 : 290, 330), Vec2(732, 334)));
                }
                break;
            default: {
                const int k = phase - kCream + 4;
                if (k == 4) {
                    // The page turn's re-hint comes while the cream still grows in: no arrow on it.
                    s.push_back(when([this] { return screen()->step() == 4 && !f().toolInUse; }, "the cup"));
                    s.push_back(Step::tap(Target(std::function<eng::Node*()>([this] { return f().panel.nextButton(); }))));
                    s.push_back(when([this] { return f().panel.isShown(4); }, "the cream tool on view"));
                    s.push_back(Step::tap(tool(4)));
                    break;
                }
                add(takeTool(k));
                break;
            }
        }
        return s;
    }

    // The phases `from` to `to` - 1 (all by default), the two meters stopped at `stops` in order
    // (Perfect once they run out).
    Steps ovenScreen(std::vector<float> stops = {}, int from = kTray, int to = kPhases) {
        size_t n = 0;
        auto stop = [&] { return n < stops.size() ? stops[n++] : markerAtTick(kPerfectTick); };
        Steps s;
        for (int ph = from; ph < to; ++ph) {
            Steps rows = phaseRows(ph, stop);
            s.insert(s.end(), rows.begin(), rows.end());
        }
        return s;
    }

private:
    KitchenDriving& t_;
};

class BrownieDriving : public KitchenDriving {
public:
    Brownie_View* startFirst() {
        first = start<Brownie_View>(kDish, "Brownie_View");
        return first;
    }
    BrownieView4* startOven() {
        oven = start<BrownieView4>(kDish, "BrownieView4");
        return oven;
    }

    FirstScreenSteps b{*this};
    OvenScreenSteps o{*this};
    Brownie_View* first = nullptr;
    BrownieView4* oven = nullptr;
};

}  // namespace brownie_testing
