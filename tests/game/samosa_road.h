// The samosa's four screens as a player plays them, from the filling to the score board: the
// guided first play (each meter stops itself), a normal play stopping each meter at a marker
// height, or one that leaves the first meter to run out. Played through the recording player.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/samosa/samosa_view.h"
#include "dishes/samosa/samosa_view1.h"
#include "dishes/samosa/samosa_view2.h"
#include "dishes/samosa/samosa_view3.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"

namespace road_testing {

// How a samosa is played: the guided first play, a normal play stopping each meter at a marker
// height, or a normal play that leaves the first meter to run out.
struct SamosaPlay {
    // Only filling() tests for LoseFirstMeter. meterStop() and holdFor() ask just whether the play
    // is Guided, so the other two modes stop a meter in the same way.
    enum Mode { Guided, Normal, LoseFirstMeter } mode;
    // Used up in playing order: oil, potato, onion, chilli, coriander, red chilli powder, sugar,
    // salt, mixer. Leave it empty for guided play; a list that isn't empty needs all nine heights,
    // as the reads are not bounds-checked.
    std::vector<float> fillingStops;  // nine meter steps of the filling screen
    // In playing order: water, flour, oil, salt, mixer. The same rule holds: empty, or all five.
    std::vector<float> doughStops;    // five of the dough screen
    float fryingStop = 0;             // the frying screen's oil
};

// Each screen method looks up its own view and ends by waiting for the next screen, so the four
// must run in the order filling, dough, rolling, frying.
class SamosaKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The guided first play of the four screens, up to the score board.
    void playKitchen() {
        // The stop lists can stay empty because a guided meter never looks at a height.
        const SamosaPlay guided{SamosaPlay::Guided, {}, {}, 0};
        // filling() reports a lost dish by its return value, so it is asserted here; the other
        // screens use fatal assertions of their own.
        inTurn({[&] { ASSERT_TRUE(filling(guided)); }, [&] { dough(guided); }, [this] { rolling(); },
                [&] { frying(guided); }});
    }

protected:
    // ---- the samosa's screens ------------------------------------------------------------------

    // Waits for the moment a meter step is stopped: the guided meter stops itself (and touch is
    // back); a normal one is stopped once the marker has reached the height.
    void meterStop(const kitchen::KitchenFrame& f, const SamosaPlay& play, float y) {
        // Waiting for the meter alone would not do: the tap that follows needs touch enabled as
        // well.
        if (play.mode == SamosaPlay::Guided) {
            ASSERT_TRUE(p.until([&] { return !f.meter.ticking() && f.gate.touchEnabled(); }, 600));
        } else {
            // The test is "at or above", since the marker may step past the exact height between
            // two frames; the tap then comes at the first height seen that is not below y.
            ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= y; }, 600)) << "marker below " << y;
        }
    }
    void waitTouch(const kitchen::KitchenFrame& f) {
        ASSERT_TRUE(p.until([&] { return f.gate.touchEnabled(); }, 600));
    }
    // Presses the node and holds it until the meter stops (guided) or reaches y, then lets go.
    void holdFor(const kitchen::KitchenFrame& f, const SamosaPlay& play, const std::string& picture, float y) {
        // For meters that run under a press instead of being stopped by a tap. The point is taken
        // once, so the release lands where the press did even if the node moves meanwhile.
        eng::Node* n = shown(picture);
        ASSERT_NE(n, nullptr) << picture;
        const Vec2 at = Driver::tapPoint(n);
        p.down(at);
        // Unlike meterStop(), the guided branch does not wait for touch to come back, because the
        // finger is still down and its release is what ends the step.
        if (play.mode == SamosaPlay::Guided)
            ASSERT_TRUE(p.until([&] { return !f.meter.ticking(); }, 600));
        else
            ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= y; }, 600));
        p.up(at);
    }

    // The potato filling. Returns false when the dish was lost on its first meter.
    bool filling(const SamosaPlay& play) {
        auto* v = screen<SamosaView>("SamosaView");
        EXPECT_NE(v, nullptr);
        if (!v) return false;
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Samosa_1_panelItme_%d.png";
        size_t stop = 0;
        // Each call uses up one height, so the calls below must stay in the order of fillingStops,
        // one for each meter. With an empty list it gives 0 and stop stays where it is.
        auto next = [&] { return play.fillingStops.empty() ? 0.0f : play.fillingStops[stop++]; };

        p.note("the filling: stove, pan, knob on");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        tapTool(tool, 1);
        p.wait(4.2);
        tapShown("BurgerView2StoveImgBtn.png");
        p.wait(0.6);

        p.note("oil");
        tapTool(tool, 2);
        // The bottle is never tapped, so the meter runs to its end and sets ViewFail. The false
        // return tells the caller that no later screen will come.
        if (play.mode == SamosaPlay::LoseFirstMeter) {
            p.note("the meter left to run out");
            EXPECT_TRUE(p.until([] { return ViewFail; }, 600));
            return false;
        }
        p.wait(1.6);
        meterStop(f, play, next());
        tapShown("BurgerViewMainOilBottle.png");
        p.wait(4.8);

        const char* bowls[] = {"SamosaView_Move_potatobowl.png", "SamosaView_Move_onionbowl.png",
                               "SamosaView_Move_greenchillibowl.png", "SamosaView_Move_corienderbowl.png"};
        p.note("potato, onion, chilli, coriander");
        // Tool k pairs with bowls[k - 3]: tool 3 is the potato bowl at index 0, tool 6 the
        // coriander bowl at index 3.
        for (int k = 3; k <= 6; ++k) {
            // The panel shows four tools to a page, so tool 4 is out of reach until the page is
            // turned; tool 8 below needs the same. Touch has to be back first, or the button would
            // not take the tap.
            if (k == 4) {
                waitTouch(f);
                tapShown("CommonPaneldownBtn.png");
                p.wait(1.0);
            }
            tapTool(tool, k);
            p.wait(1.0);
            meterStop(f, play, next());
            tapShown(bowls[k - 3]);
            // After the potato the loop goes on to waitTouch() and the page button; after the
            // other bowls the next tool is tapped directly, with nothing but this longer wait
            // before it.
            p.wait(k == 3 ? 4.8 : 5.8);
        }
        p.note("red chilli powder and sugar, by the spoon");
        for (int k = 7; k <= 8; ++k) {
            if (k == 8) {
                waitTouch(f);
                tapShown("CommonPaneldownBtn.png");
                p.wait(1.0);
            }
            tapTool(tool, k);
            p.wait(0.8);
            // Both spices use the same spoon picture, so the node is looked up again on each pass.
            // The null check must come before the drag, whose condition reads the spoon's opacity.
            eng::Node* spoon = shown("samosa_red_chilli_spoon.png");
            EXPECT_NE(spoon, nullptr);
            if (!spoon) return false;
            // The drag goes on until the spoon's opacity turns 250, the sign that the bowl has
            // taken it; a result of 0 means that the drop never happened. The target is in the
            // screen's own units and is converted because input is given in world coordinates.
            EXPECT_NE(p.dragUntil(spoon, v->convertToWorldSpace(Vec2(644, 598)), [&] { return spoon->opacity() == 250; }),
                      0u);
            p.wait(1.0);
            meterStop(f, play, next());
            p.tapNode(spoon);
            p.wait(4.8);
        }
        p.note("salt, held");
        tapTool(tool, 9);
        p.wait(1.0);
        // The salt is stopped by letting go, not by a tap, hence holdFor() in place of
        // meterStop().
        holdFor(f, play, "BurgerViewMainSolat.png", next());
        p.wait(4.8);
        p.note("mixer, knob off, the pan into the bowl");
        tapTool(tool, 10);
        meterStop(f, play, next());
        tapShown("SamosaView_Move_mixer.png");
        p.wait(6.8);
        // The same knob picture that was tapped to turn the stove on; this second tap turns it off
        // before the pan is moved.
        tapShown("BurgerView2StoveImgBtn.png");
        p.wait(2.6);
        eng::Node* pan = shown("BurgerView2PanImg.png");
        EXPECT_NE(pan, nullptr);
        if (!pan) return false;
        EXPECT_NE(p.dragUntil(pan, v->convertToWorldSpace(Vec2(649, 520)), [&] { return pan->opacity() == 250; }), 0u);
        EXPECT_TRUE(arrive("SamosaView1", 300));
        p.expectScene("SamosaView1");
        return true;
    }

    void dough(const SamosaPlay& play) {
        auto* v = screen<SamosaView1>("SamosaView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Samosa_2_panelItme_%d.png";
        size_t stop = 0;
        // Works as in filling(): one height for each meter, in the order of doughStops.
        auto next = [&] { return play.doughStops.empty() ? 0.0f : play.doughStops[stop++]; };

        p.note("the dough: bowl, water");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        tapTool(tool, 1);
        meterStop(f, play, next());
        tapShown("MSV_water_jug_1.png");
        p.wait(6.3);
        p.note("flour, by the spoon");
        tapTool(tool, 2);
        p.wait(0.8);
        eng::Node* spoon = shown("PizzaViewMainFloorSpoon.png");
        // Looked up with find() and not shown(), because the loaded spoon exists but is still
        // hidden until the flour spoon is picked up.
        eng::Node* loaded = d.find("PizzaViewFloorSpoonuse.png");
        ASSERT_NE(spoon, nullptr);
        ASSERT_NE(loaded, nullptr);
        // The node that is pressed is the plain spoon, but the drop shows on the loaded one, which
        // takes its place while carried.
        EXPECT_NE(p.dragUntil(spoon, v->convertToWorldSpace(Vec2(661, 550)), [&] { return loaded->opacity() == 250; }),
                  0u);
        meterStop(f, play, next());
        tapShown("PizzaViewFloorSpoonuse.png");
        p.wait(5.1);
        // Touch returns a moment after the step has advanced, so the fixed wait alone could leave
        // the next tap unanswered.
        waitTouch(f);
        p.note("oil, then the salt on the next page, held");
        tapTool(tool, 3);
        // The bottle answers only once it has come to rest: a tap 1.0 s after the tool is ignored,
        // one at 1.6 s stops the meter.
        p.wait(1.6);
        meterStop(f, play, next());
        tapShown("BurgerViewMainOilBottle.png");
        p.wait(4.8);
        waitTouch(f);
        tapShown("CommonPaneldownBtn.png");
        p.wait(1.0);
        tapTool(tool, 4);
        p.wait(1.0);
        holdFor(f, play, "BurgerViewMainSolat.png", next());
        p.wait(4.4);
        p.note("mixer");
        tapTool(tool, 5);
        meterStop(f, play, next());
        tapShown("mixer_ani1.png");
        // The hand-over comes about 6.6 s after the mixer's tap (3 s of mixing, then 3.6 s), some
        // 396 frames at 60 a second.
        ASSERT_TRUE(arrive("SamosaView2", 600));
        p.expectScene("SamosaView2");
    }

    void rolling() {
        auto* v = screen<SamosaView2>("SamosaView2");
        ASSERT_NE(v, nullptr);
        const char* tool = "Samosa_3_panelItme_%d.png";
        // These coordinates pass through kitchen::S first, while the other three screens convert a
        // plain Vec2, so numbers cannot be copied between them unchanged.
        auto world = [&](float x, float y) { return v->convertToWorldSpace(kitchen::S(x, y)); };

        p.note("rolling: the ball onto the board, the pin up and down");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        eng::Sprite* ball = v->doughBall();
        ASSERT_NE(p.dragUntil(ball, world(547, 352), [&] { return ball->opacity() == 250; }), 0u);
        tapTool(tool, 1);
        p.wait(1.1);
        const Vec2 pin = Driver::tapPoint(v->rollingPin());
        p.down(pin);
        // Every five moves the finger changes sides of the pressed point: k = 1 to 4 is 12 below,
        // 5 to 9 is 12 above, 10 to 14 below again. The pin disappearing ends the rolling; 900
        // moves is the limit.
        for (int k = 1; k <= 900 && v->rollingPin()->isVisible(); ++k) p.move(pin + Vec2(0, (k / 5) % 2 ? 12.0f : -12.0f));
        // Tells a finished rolling from a loop that merely ran out of moves.
        ASSERT_FALSE(v->rollingPin()->isVisible());
        p.up(pin);
        p.wait(3.7);
        p.note("the cut, four folds");
        // The cut is one stroke to the right, 70 units long at a constant height.
        p.down(world(530, 320));
        p.move(world(600, 320));
        p.up(world(600, 320));
        // The sheet is asked for again before each fold, and the wait lets one fold finish before
        // the next tap.
        for (int k = 0; k < 4; ++k) {
            p.tapNode(v->sheet());
            p.wait(1.6);
        }
        p.note("the plate, the filling by the spoon, the closing fold, serving");
        tapTool(tool, 2);
        p.wait(4.2);
        tapTool(tool, 3);
        p.wait(1.1);
        eng::Sprite* spoon = v->spoon();
        // Here the drop shows as opacity 255, not the 250 that the dough ball and the earlier
        // spoons use.
        ASSERT_NE(p.dragUntil(spoon, world(560, 430), [&] { return spoon->opacity() == 255; }), 0u);
        p.wait(6.3);
        p.tapNode(v->sheet());
        p.wait(1.6);
        eng::Sprite* sheet = v->sheet();
        // Serving is read from the sheet's tag, not from its opacity.
        ASSERT_NE(p.dragUntil(sheet, world(247, 265), [&] { return sheet->tag() == SamosaView2::kServed; }), 0u);
        ASSERT_TRUE(arrive("SamosaView3", 300));
        p.expectScene("SamosaView3");
    }

    // Frying and serving, up to the score board on the screen.
    void frying(const SamosaPlay& play) {
        auto* v = screen<SamosaView3>("SamosaView3");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Samosa_4_panelItme_%d.png";
        p.note("frying: stove, pan, knob, oil");
        p.wait(2.5);
        tapTool(tool, 0);
        p.wait(4.2);
        tapTool(tool, 1);
        p.wait(4.2);
        tapShown("BurgerView2StoveImgBtn.png");
        p.wait(0.6);
        tapTool(tool, 2);
        p.wait(1.6);
        meterStop(f, play, play.fryingStop);
        tapShown("BurgerViewMainOilBottle.png");
        p.wait(6.4);
        p.note("the samosa into the pan; the ladle to the plate");
        eng::Node* samosa = shown("full_roti_cut_part5.png");
        ASSERT_NE(samosa, nullptr);
        ASSERT_NE(p.dragUntil(samosa, v->convertToWorldSpace(Vec2(537, 496)), [&] { return samosa->opacity() == 255; }),
                  0u);
        // Frying has no meter to wait on, so the hint arrow tells when the ladle may be taken:
        // fully opaque and within 25 units of its place beside tool 3. With the slot at (300, 200)
        // that place is (220, 150), and an arrow at (230, 160), about 14 away, counts.
        ASSERT_TRUE(p.until([&] { return f.hint->hintArrow()->opacity() == 255 &&
                                         f.hint->hintArrow()->position().distance(f.panel.slot(3) - Vec2(80, 50)) < 25; },
                            900));
        tapTool(tool, 3);
        p.wait(4.2);
        eng::Node* ladle = shown("SamosaView_handle.png");
        ASSERT_NE(ladle, nullptr);
        // Remembers the log's length before the drag, so that only a sound played from here on can
        // count as the drop.
        const size_t sounds = d.audio().log().size();
        ASSERT_NE(p.dragUntil(ladle, v->convertToWorldSpace(Vec2(245, 261)),
                              [&] {
                                  const auto& log = d.audio().log();
                                  // The condition runs again and again during the drag, each time
                                  // over the entries added since it began; the plate sound among
                                  // them ends the drag.
                                  for (size_t i = sounds; i < log.size(); ++i)
                                      if (log[i].kind == eng::SoundEvent::Play && log[i].file == "samosa put in plate.mp3")
                                          return true;
                                  return false;
                              }),
                  0u);
        // The score board is looked for as a node by its class, not awaited as a new scene like
        // the screens before it.
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    }
};

}  // namespace road_testing
