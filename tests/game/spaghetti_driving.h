// The two spaghetti screens played a row at a time: every tool taken when the arrow points at it,
// every meter stopped on the mark. Each row that takes a tool is noted "pick k" and each tap on
// the table after it "tap k", so that a test can play a screen up to a moment (upTo) or add rows
// after one (insertAfter).
#pragma once

#include <string>

#include "tests/game/kitchen_driving.h"

namespace spaghetti_testing {

using kitchen_testing::KitchenDriving;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::insertAfter;
using kitchen_testing::upTo;

inline const char* const kSauceTool = "Spaghetti_1_panelItme_%d.png";
inline const char* const kBoilingTool = "Spaghetti_2_panelItme_%d.png";
inline const char* const kKnob = "BurgerView2StoveImgBtn.png";
inline const char* const kPageDown = "CommonPaneldownBtn.png";
inline const char* const kPageUp = "CommonPanelupBtn.png";
inline const char* const kPrompt = "Tap At The Right Time";
inline const char* const kSizzle = "oil ideal in pan.mp3";

inline Step arrowOn(KitchenDriving& t, int k) {
    return Step::until([&t, k] { return t.arrowOnTool(k); }, "the arrow on tool " + std::to_string(k));
}
inline Step arrowOnKnob(KitchenDriving& t) {
    return Step::until([&t] { return t.arrowAtDesign(451, 330); }, "the arrow at the knob");
}
// The next-page button pulses: the next tool is on the next page.
inline Step pulsing(KitchenDriving& t) {
    return Step::until([&t] { return t.f().panel.nextButton()->numberOfRunningActions() > 0; }, "the page-down pulse");
}
inline Step pick(const char* format, int k) {
    return Step::tap(KitchenDriving::picture(format, k + 1)).because("pick " + std::to_string(k));
}
inline Step stop(const std::string& picture, int k) {
    return Step::meter(picture).because("tap " + std::to_string(k));
}

// The sauce screen, from its start to the spoon's tap (the hand-over follows 9.33 s later). The
// oil's tap is noted "tap oil".
inline Steps saucePlay(KitchenDriving& t) {
    const char* tool = kSauceTool;
    return {
        arrowOn(t, 0), pick(tool, 0),
        arrowOn(t, 1), pick(tool, 1),
        arrowOnKnob(t), Step::tap(kKnob).because("knob"),
        Step::meter("BurgerViewMainOilBottle.png").because("tap oil"),
        arrowOn(t, 2), pick(tool, 2), stop("speghatti_move_onion_bowl.png", 2),
        arrowOn(t, 3), pick(tool, 3), stop("speghatti_move_garlic_bowl.png", 3),
        pulsing(t), Step::tap(kPageDown),
        arrowOn(t, 4), pick(tool, 4), stop("speghatti_move_tomato_bowl.png", 4),
        arrowOn(t, 5), pick(tool, 5), stop("speghetting_meat_plate.png", 5),
        arrowOn(t, 6), pick(tool, 6), stop("speghatti_move_chilli_bowl.png", 6),
        arrowOn(t, 7), pick(tool, 7), stop("speghatti_move_corriender_bowl.png", 7),
        pulsing(t), Step::tap(kPageDown),
        arrowOn(t, 8), pick(tool, 8), stop("speghetti_spoon.png", 8),
    };
}

// The boiling screen, from its start to the cheese bowl's tap (the board follows 3.2 s later). The
// knob's taps are noted "knob on" and "knob off".
inline Steps boilingPlay(KitchenDriving& t) {
    const char* tool = kBoilingTool;
    return {
        arrowOn(t, 0), pick(tool, 0),
        arrowOn(t, 1), pick(tool, 1),
        arrowOnKnob(t), Step::tap(kKnob).because("knob on"),
        arrowOn(t, 2), pick(tool, 2), stop("MSV_water_jug_1.png", 2),
        arrowOn(t, 3), pick(tool, 3), stop("NoodleViewNoodlesPaket.png", 3),
        pulsing(t), Step::tap(kPageDown),
        arrowOn(t, 4), pick(tool, 4), stop("Speghetti_spoon_move.png", 4),
        arrowOnKnob(t), Step::tap(kKnob).because("knob off"),
        arrowOn(t, 5), pick(tool, 5),
        arrowOn(t, 6), pick(tool, 6), stop("Speghatting_pan_with_meat.png", 6),
        arrowOn(t, 7), pick(tool, 7), stop("speghatti_move_corriender_bowl.png", 7),
        pulsing(t), Step::tap(kPageDown),
        arrowOn(t, 8), pick(tool, 8), stop("speghatti_move_tomato_bowl.png", 8),
        arrowOn(t, 9), pick(tool, 9), stop("speghatti_move_chese_bowl.png", 9),
    };
}

}  // namespace spaghetti_testing
