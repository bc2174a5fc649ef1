// The spaghetti's two screens as a player plays them, from the first to the score board: the
// sauce in the frying pan and the boiling, plating and toppings, every meter stopped on the mark.
// Played through the recording player.
#pragma once

#include <gtest/gtest.h>

#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/spaghetti/spaghetti_view1.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"

namespace road_testing {

// Walks both screens by waiting for a cue on the screen (the arrow, the page-down pulse, the
// meter's marker) and then tapping, so no step depends on a fixed delay. The helpers share the
// recording player p and take the frame of the screen being played. sauce() has to run first: it
// ends once SpaghettiView1 is up, and boiling() starts by looking that screen up. A failed ASSERT
// in a helper returns from that helper alone and the rows after it still run, so a caller checks
// HasFatalFailure() after each screen.
class SpaghettiKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // Both screens, up to the score board.
    void playKitchen() { inTurn({[this] { sauce(); }, [this] { boiling(); }}); }

protected:
    static constexpr const char* kKnob = "BurgerView2StoveImgBtn.png";
    static constexpr const char* kSizzle = "oil ideal in pan.mp3";
    static constexpr float kMark = 521;  // the middle of the Perfect band

    // Here p is the point and hides the recording player that the other methods call p. The arrow
    // must be fully opaque as well as within 25 units, because its position alone does not show
    // that it is on view.
    bool arrowAt(const kitchen::KitchenFrame& f, Vec2 p) const {
        const eng::Sprite* a = f.hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(p) < 25;
    }
    // Both locks must be open, since a tap during a busy lock does nothing and the row would be
    // lost.
    static bool ready(const kitchen::KitchenFrame& f) { return f.gate.touchEnabled() && !f.gate.busy(); }

    // The tool the arrow points at, once the screen takes touches.
    void take(const kitchen::KitchenFrame& f, const char* format, int k) {
        // The arrow stands 80 left of the tool's slot and 50 below it: for a slot at (300, 200) it
        // is awaited near (220, 150). Both conditions sit in one predicate so that they hold at
        // the same moment.
        ASSERT_TRUE(p.until([&] { return arrowAt(f, f.panel.slot(k) - Vec2(80, 50)) && ready(f); }, 900))
            << "tool " << k;
        tapTool(format, k);
    }
    void knob(const kitchen::KitchenFrame& f) {
        // The same tap turns the knob on or off, and the boiling screen ignores it unless it is
        // waiting for the knob, hence the wait for the arrow.
        ASSERT_TRUE(p.until([&] { return arrowAt(f, kitchen::S(451, 330)) && ready(f); }, 900));
        tapShown(kKnob);
    }
    void pageDown(const kitchen::KitchenFrame& f) {
        // The arrow stays hidden while the next tool is on another page, so the pulse is the cue
        // here; turning the page ends it.
        ASSERT_TRUE(p.until([&] { return f.panel.nextButton()->numberOfRunningActions() > 0 && ready(f); }, 900));
        p.tapNode(f.panel.nextButton());
    }
    // The meter stopped on the mark by a tap on the picture.
    void stop(const kitchen::KitchenFrame& f, const std::string& picture) {
        // The comparison is >= because the marker may step over 521 between two frames.
        ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= kMark; }, 900)) << picture;
        tapShown(picture);
    }
    bool sizzling() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == kSizzle) return true;
        return false;
    }

    void sauce() {
        auto* v = screen<SpaghettiView>("SpaghettiView");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Spaghetti_1_panelItme_%d.png";
        p.note("the sauce: stove, pan, knob, oil");
        take(f, tool, 0);
        take(f, tool, 1);
        knob(f);
        // The oil has no tool of its own: turning the knob on brings its meter.
        stop(f, "BurgerViewMainOilBottle.png");
        p.note("onion, garlic, tomato, meat, chilli, coriander, the spoon");
        const char* const bowls[] = {"speghatti_move_onion_bowl.png", "speghatti_move_garlic_bowl.png",
                                     "speghatti_move_tomato_bowl.png", "speghetting_meat_plate.png",
                                     "speghatti_move_chilli_bowl.png", "speghatti_move_corriender_bowl.png",
                                     "speghetti_spoon.png"};
        for (int k = 2; k <= 8; ++k) {
            // A page holds four tools, so tools 4 and 8 each open a new one.
            if (k == 4 || k == 8) pageDown(f);
            take(f, tool, k);
            // Tool 2 is the first with a bowl, so k = 2 reads bowls[0] and k = 8 reads bowls[6],
            // the spoon.
            stop(f, bowls[k - 2]);
        }
        // One word for the oil and seven from the loop.
        EXPECT_EQ(StoerString.size(), 8u);
        // The hand-over comes 560 frames after the spoon's tap, so 700 leaves some room.
        EXPECT_TRUE(arrive("SpaghettiView1", 700));
        p.expectScene("SpaghettiView1");
    }

    void boiling() {
        auto* v = screen<SpaghettiView1>("SpaghettiView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Spaghetti_2_panelItme_%d.png";
        // The sizzle started on the sauce screen has to survive the change of scene.
        EXPECT_TRUE(sizzling());
        p.note("boiling: stove, saucepan, knob on, water, spaghetti, spoon, knob off");
        take(f, tool, 0);
        take(f, tool, 1);
        knob(f);
        take(f, tool, 2);
        stop(f, "MSV_water_jug_1.png");
        take(f, tool, 3);
        stop(f, "NoodleViewNoodlesPaket.png");
        pageDown(f);
        take(f, tool, 4);
        stop(f, "Speghetti_spoon_move.png");
        knob(f);
        p.note("the dish, the sauce, coriander, tomato, cheese");
        // The dish tool has no meter; the next take() waits until the arrow has moved on to tool
        // 6.
        take(f, tool, 5);
        take(f, tool, 6);
        stop(f, "Speghatting_pan_with_meat.png");
        take(f, tool, 7);
        stop(f, "speghatti_move_corriender_bowl.png");
        pageDown(f);
        take(f, tool, 8);
        stop(f, "speghatti_move_tomato_bowl.png");
        take(f, tool, 9);
        stop(f, "speghatti_move_chese_bowl.png");
        EXPECT_TRUE(sizzling());
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 300));
    }
};

}  // namespace road_testing
