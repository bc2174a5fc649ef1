// The three taco screens played a row at a time, as a player plays them: every tool taken when the
// arrow points at it, every timed tap and hold at tick 202. Rows noted "pick k" take panel tool k,
// "tap k" / "hold k" stop its meter; other moments have notes of their own, so that a test plays a
// screen up to one (upTo) or adds rows after it (insertAfter).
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

inline TacoView* frying(const KitchenDriving& t) { return dynamic_cast<TacoView*>(t.screen_); }
inline TacoView1* oven(const KitchenDriving& t) { return dynamic_cast<TacoView1*>(t.screen_); }
inline TacoView2* filling(const KitchenDriving& t) { return dynamic_cast<TacoView2*>(t.screen_); }

inline Step arrowOn(KitchenDriving& t, int k) {
    return Step::until([&t, k] { return t.arrowOnTool(k); }, "the arrow on tool " + std::to_string(k));
}
inline Step arrowShownAt(KitchenDriving& t, float x, float y, const std::string& what) {
    return Step::until([&t, x, y] { return t.arrowAtDesign(x, y); }, "the arrow at " + what);
}
inline Step pick(const char* format, int k) {
    return Step::tap(KitchenDriving::picture(format, k + 1)).because("pick " + std::to_string(k));
}
inline Target node(std::function<eng::Node*()> n) { return Target(std::move(n)); }
// A point of the screen's own space as a drag target (the screens are x-scaled by 0.8).
inline Target at(KitchenDriving& t, float x, float y) {
    return Target::computed([&t, x, y] { return t.world(x, y); });
}

// ---- the frying screen ------------------------------------------------------------------------------

inline eng::Node* knife(const KitchenDriving& t) {
    TacoView* v = frying(t);
    return v ? v->board().knife() : nullptr;
}

// A food from the panel onto the board, five strokes (the onion's board-clearing tap after them),
// its pile onto the serving plate.
inline Steps chop(KitchenDriving& t, int food) {
    const char* const pile = food == 0 ? "TacoMainOnionDone.png" : "TacoViewChilliDonePart.png";
    Steps s = {arrowOn(t, food), Step::drag(KitchenDriving::picture(kFryingTool, food + 1), at(t, 490, 356),
                                            [&t, food] { return frying(t)->board().current() == food; })
                                     .because("food " + std::to_string(food) + " on the board")};
    for (int k = 1; k <= 5; ++k)
        s.push_back(t.knifeStrokeRow([&t] { return knife(t); }).because("cut " + std::to_string(k) + " of food " +
                                                                    std::to_string(food)));
    if (food == 0) s.push_back(Step::tap(at(t, 450, 460)).because("the board cleared"));
    s.push_back(Step::drag(pile, at(t, 178, 543), [&t, food] { return frying(t)->pilePlated(food); })
                    .because("pile " + std::to_string(food) + " on the plate"));
    return s;
}

inline Step pageDown(KitchenDriving& t) {
    return Step::tap(kPageDown)
        .awaiting([&t] { return t.f().panel.nextButton()->numberOfRunningActions() > 0; })
        .because("page down");
}
// A pan addition: its tool taken, then the timed tap on the carried item (or the hold anywhere).
inline Steps addition(KitchenDriving& t, int k, const char* carried) {
    Steps s = {arrowOn(t, k), pick(kFryingTool, k)};
    const std::string n = std::to_string(k);
    if (carried)
        s.push_back(Step::meter(carried).because("tap " + n));
    else
        s.push_back(Step::hold(at(t, 300, 150)).because("hold " + n));
    return s;
}

// The frying screen from its start to the stir (the oven screen follows 3.1 s later).
inline Steps fryingPlay(KitchenDriving& t) {
    return chop(t, 0) + chop(t, 1) +
           Steps{arrowOn(t, 2), pick(kFryingTool, 2),
                 arrowShownAt(t, 451, 330, "the knob"), Step::tap("BurgerView2StoveImgBtn.png").because("knob"),
                 arrowOn(t, 3), pick(kFryingTool, 3),
                 Step::meter("BurgerViewMainOilBottle.png").because("tap 3")} +
           Steps{pageDown(t)} + addition(t, 4, "TacoView_Move_onionbowl.png") +
           addition(t, 5, "TacoView_Move_chillibowl.png") + addition(t, 6, "Taco_Move_Redpowder.png") +
           addition(t, 7, nullptr) + Steps{pageDown(t)} + addition(t, 8, "TacoView_Move_meatbowl.png") +
           addition(t, 9, "MSV_water_jug_1.png") + addition(t, 10, nullptr) +
           addition(t, 11, "TacoView_SauseBottle.png") +
           Steps{arrowShownAt(t, 466, 589, "the big spoon"), Step::tap("TacoBigSpoon.png").because("stir")};
}

// ---- the oven screen --------------------------------------------------------------------------------

inline Target tortilla(KitchenDriving& t, int i) {
    return node([&t, i]() -> eng::Node* { return oven(t)->tortilla(i); });
}
inline Target door(KitchenDriving& t) {
    return node([&t]() -> eng::Node* { return oven(t)->oven().door(); });
}
inline Target ovenSwitch(KitchenDriving& t) {
    return node([&t]() -> eng::Node* { return oven(t)->oven().ovenSwitch(); });
}
inline std::function<bool()> tagged(KitchenDriving& t, int i, int tag) {
    return [&t, i, tag] { return oven(t)->tortilla(i)->tag() == tag; };
}

// The oven screen from its start to the last tortilla on the plate (the filling screen follows
// 0.5 s later).
inline Steps ovenPlay(KitchenDriving& t) {
    Steps s = {arrowShownAt(t, 287, 535, "the door"), Step::tap(door(t)).because("door opened"),
               arrowOn(t, 0), pick(kOvenTool, 0)};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        s = s + Steps{arrowOn(t, 1), pick(kOvenTool, 1).because("can " + n),
                      arrowShownAt(t, 650, 447, "the spray can"), Step::tap("Taciview_oilspray.png").because("spray " + n),
                      arrowShownAt(t, 781, 348, "the oiled tortilla"),
                      Step::drag(tortilla(t, i), at(t, 329, 415), tagged(t, i, TacoView1::kInOven))
                          .because("tortilla " + n + " in")};
    }
    s = s + Steps{arrowShownAt(t, 348, 278, "the door, to shut it"), Step::tap(door(t)).because("door shut"),
                  arrowShownAt(t, 578, 462, "the switch"), Step::tap(ovenSwitch(t)).because("switch on"),
                  Step::until([&t] { return oven(t)->oven().ovenSwitch()->opacity() == TacoView1::kSwitchOff; },
                              "baked"),
                  Step::tap(ovenSwitch(t)).because("switch off"),
                  arrowShownAt(t, 287, 535, "the door, baked"), Step::tap(door(t)).because("door reopened"),
                  arrowOn(t, 2), pick(kOvenTool, 2)};
    const Vec2 plate[3] = {{806, 384}, {795, 325}, {722, 330}};
    const Vec2 hint[3] = {{204, 437}, {304, 466}, {430, 434}};
    for (int i = 0; i < 3; ++i)
        s = s + Steps{arrowShownAt(t, hint[i].x, hint[i].y, "tortilla " + std::to_string(i + 1) + ", baked"),
                      Step::drag(tortilla(t, i), at(t, plate[i].x, plate[i].y), tagged(t, i, TacoView1::kServed))
                          .because("tortilla " + std::to_string(i + 1) + " out")};
    return s;
}

// ---- the filling screen -----------------------------------------------------------------------------

// The filling screen from its start to the tomato's pick (the score board opens 4.1 s later).
inline Steps fillingPlay(KitchenDriving& t) {
    return {arrowOn(t, 0), pick(kFillingTool, 0),
            Step::meter("tacoview2_stuffingpan.png").because("tap 0"),
            arrowOn(t, 1), pick(kFillingTool, 1),
            arrowOn(t, 2), pick(kFillingTool, 2),
            arrowOn(t, 3), pick(kFillingTool, 3)};
}

}  // namespace taco_testing
