// The three taco screens played a row at a time, as a player plays them: every tool taken when the
// arrow points at it, every timed tap and hold at tick 202. Rows noted "pick k" take panel tool k,
// "tap k" / "hold k" stop its meter; other moments have notes of their own, so that a test plays a
// screen up to one (upTo) or goes on from one (rowsAfter). The tables read the running screen
// through a getter, so that a screen test and the road (through its recording player) play the
// same rows.
#pragma once

#include <functional>
#include <string>

#include "dishes/taco/taco_view.h"
#include "dishes/taco/taco_view1.h"
#include "dishes/taco/taco_view2.h"
#include "tests/game/kitchen_driving.h"

namespace taco_testing {

using eng::Vec2;
using kitchen_testing::KitchenDriving;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::Target;
using kitchen_testing::insertAfter;
using kitchen_testing::rowsAfter;
using kitchen_testing::upTo;

constexpr int kDish = 10;

inline const char* const kFryingTool = "TacoView1_PanelItem%d.png";
inline const char* const kOvenTool = "Tacoview2_PanelItem%d.png";
inline const char* const kFillingTool = "Tacoview3_PanelItem%d.png";
inline const char* const kSizzle = "oil ideal in pan.mp3";
inline const char* const kPageDown = "CommonPaneldownBtn.png";

class TacoSteps {
public:
    // The tables read the running taco screen through `screen` (null while another screen runs).
    explicit TacoSteps(std::function<eng::Node*()> screen) : screen_(std::move(screen)) {}

    TacoView* frying() const { return dynamic_cast<TacoView*>(screen_()); }
    TacoView1* oven() const { return dynamic_cast<TacoView1*>(screen_()); }
    TacoView2* filling() const { return dynamic_cast<TacoView2*>(screen_()); }
    const kitchen::KitchenFrame& f() const { return dynamic_cast<kitchen::KitchenLayer*>(screen_())->frame(); }

    // A point of the screen's own space in design coordinates (the screens are x-scaled by 0.8),
    // worked out as the row plays.
    Target at(float x, float y) const {
        return Target::computed([this, x, y] { return screen_()->convertToWorldSpace(Vec2(x, y)); });
    }
    bool arrowAt(Vec2 screenPoint) const {
        const eng::Sprite* a = f().hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(screenPoint) < 25;
    }
    Step arrowOn(int k) const {
        return Step::until([this, k] { return arrowAt(f().panel.slot(k) - Vec2(80, 50)); },
                           "the arrow on tool " + std::to_string(k));
    }
    Step arrowShownAt(float x, float y, const std::string& what) const {
        return Step::until([this, x, y] { return arrowAt(kitchen::S(x, y)); }, "the arrow at " + what);
    }
    static Step pick(const char* format, int k) {
        return Step::tap(KitchenDriving::picture(format, k + 1)).because("pick " + std::to_string(k));
    }
    static Target node(std::function<eng::Node*()> n) { return Target(std::move(n)); }

    // ---- the frying screen ----------------------------------------------------------------------

    eng::Node* knife() const {
        TacoView* v = frying();
        return v ? v->board().knife() : nullptr;
    }
    // A food from the panel onto the board, five strokes (the onion's board-clearing tap after
    // them), its pile onto the serving plate.
    Steps chop(int food) const {
        const char* const pile = food == 0 ? "TacoMainOnionDone.png" : "TacoViewChilliDonePart.png";
        const std::string n = std::to_string(food);
        Steps s = {arrowOn(food), Step::drag(KitchenDriving::picture(kFryingTool, food + 1), at(490, 356),
                                             [this, food] { return frying()->board().current() == food; })
                                      .because("food " + n + " on the board")};
        for (int k = 1; k <= 5; ++k)
            s.push_back(kitchen_testing::knifeStrokeRow([this] { return knife(); })
                            .because("cut " + std::to_string(k) + " of food " + n));
        if (food == 0) s.push_back(Step::tap(at(450, 460)).because("the board cleared"));
        s.push_back(Step::drag(pile, at(178, 543), [this, food] { return frying()->pilePlated(food); })
                        .because("pile " + n + " on the plate"));
        return s;
    }
    Step pageDown() const {
        return Step::tap(kPageDown)
            .awaiting([this] { return f().panel.nextButton()->numberOfRunningActions() > 0; })
            .because("page down");
    }
    // A pan addition: its tool taken, then the timed tap on the carried item (or the hold anywhere).
    Steps addition(int k, const char* carried) const {
        const std::string n = std::to_string(k);
        return {arrowOn(k), pick(kFryingTool, k),
                carried ? Step::meter(carried).because("tap " + n) : Step::hold(at(300, 150)).because("hold " + n)};
    }
    // The frying screen from its start to the stir (the oven screen follows 3.1 s later).
    Steps fryingPlay() const {
        return chop(0) + chop(1) +
               Steps{arrowOn(2), pick(kFryingTool, 2),
                     arrowShownAt(451, 330, "the knob"), Step::tap("BurgerView2StoveImgBtn.png").because("knob"),
                     arrowOn(3), pick(kFryingTool, 3),
                     Step::meter("BurgerViewMainOilBottle.png").because("tap 3"), pageDown()} +
               addition(4, "TacoView_Move_onionbowl.png") + addition(5, "TacoView_Move_chillibowl.png") +
               addition(6, "Taco_Move_Redpowder.png") + addition(7, nullptr) + Steps{pageDown()} +
               addition(8, "TacoView_Move_meatbowl.png") + addition(9, "MSV_water_jug_1.png") +
               addition(10, nullptr) + addition(11, "TacoView_SauseBottle.png") +
               Steps{arrowShownAt(466, 589, "the big spoon"), Step::tap("TacoBigSpoon.png").because("stir")};
    }

    // ---- the oven screen ------------------------------------------------------------------------

    Target tortilla(int i) const {
        return node([this, i]() -> eng::Node* { return oven()->tortilla(i); });
    }
    Target door() const {
        return node([this]() -> eng::Node* { return oven()->oven().door(); });
    }
    Target ovenSwitch() const {
        return node([this]() -> eng::Node* { return oven()->oven().ovenSwitch(); });
    }
    std::function<bool()> tagged(int i, int tag) const {
        return [this, i, tag] { return oven()->tortilla(i)->tag() == tag; };
    }
    // Tool 1 taken, the can's spray, the n-th tortilla (from 0) dragged into the oven.
    Steps load(int i) const {
        const std::string n = std::to_string(i + 1);
        return {arrowOn(1), pick(kOvenTool, 1).because("can " + n),
                arrowShownAt(650, 447, "the spray can"), Step::tap("Taciview_oilspray.png").because("spray " + n),
                arrowShownAt(781, 348, "the oiled tortilla"),
                Step::drag(tortilla(i), at(329, 415), tagged(i, TacoView1::kInOven)).because("tortilla " + n + " in")};
    }
    // The oven screen from its start to the last tortilla on the plate (the filling screen follows
    // 0.5 s later).
    Steps ovenPlay() const {
        Steps s = Steps{arrowShownAt(287, 535, "the door"), Step::tap(door()).because("door opened"), arrowOn(0),
                        pick(kOvenTool, 0)} +
                  load(0) + load(1) + load(2) +
                  Steps{arrowShownAt(348, 278, "the door, to shut it"), Step::tap(door()).because("door shut"),
                        arrowShownAt(578, 462, "the switch"), Step::tap(ovenSwitch()).because("switch on"),
                        Step::until([this] { return oven()->oven().ovenSwitch()->opacity() == kitchen::kSwitchToTurnOff; },
                                    "baked"),
                        Step::tap(ovenSwitch()).because("switch off"),
                        arrowShownAt(287, 535, "the door, baked"), Step::tap(door()).because("door reopened"),
                        arrowOn(2), pick(kOvenTool, 2)};
        const Vec2 plate[3] = {{806, 384}, {795, 325}, {722, 330}};
        const Vec2 hint[3] = {{204, 437}, {304, 466}, {430, 434}};
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            s = s + Steps{arrowShownAt(hint[i].x, hint[i].y, "tortilla " + n + ", baked"),
                          Step::drag(tortilla(i), at(plate[i].x, plate[i].y), tagged(i, TacoView1::kServed))
                              .because("tortilla " + n + " out")};
        }
        return s;
    }

    // ---- the filling screen ---------------------------------------------------------------------

    // The filling screen from its start to the tomato's pick (the score board opens 4.1 s later).
    Steps fillingPlay() const {
        return {arrowOn(0), pick(kFillingTool, 0), Step::meter("tacoview2_stuffingpan.png").because("tap 0"),
                arrowOn(1), pick(kFillingTool, 1),
                arrowOn(2), pick(kFillingTool, 2),
                arrowOn(3), pick(kFillingTool, 3)};
    }

private:
    std::function<eng::Node*()> screen_;
};

// A screen test's tables, reading the screen the fixture started or followed.
class TacoDriving : public KitchenDriving {
public:
    TacoSteps steps{[this] { return screen_; }};
};

}  // namespace taco_testing
