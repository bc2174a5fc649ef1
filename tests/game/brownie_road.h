// The brownie's two screens as a player plays them, from the first to the score board: the knife
// and the bowl, the double boiler and the batter, then the round fade into the oven screen, the
// tray, the oven, the cutting and the cup, every meter on the mark. Played through the recording
// player, aiming at nodes by picture name.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dishes/brownie/brownie_view.h"
#include "dishes/brownie/brownie_view4.h"
#include "frame/kit/hint_animation.h"
#include "tests/game/road_driving.h"

namespace road_testing {

// Plays both brownie screens by waiting for a state the game shows and then tapping, pressing or
// dragging, so no step rests on a fixed delay. The parts must run in order, as each goes on with
// the tool numbers and the steps the one before has reached. Frame, touch and point helpers all
// read the current screen through one shared pointer, which has to be switched at the fade before
// an oven helper runs. A failed ASSERT_ leaves only the helper it stands in, so a caller that must
// stop has to check for it.
class BrownieKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // Both screens, up to the score board.
    void playKitchen() {
        // The fade has to come before the tray, as it sets the screen the later steps read. The
        // frame number cup() returns is dropped here.
        inTurn({[this] { firstScreen(); }, [this] { toTheOven(); }, [this] { trayAndOven(); },
                [this] { cuttingAndPlating(); }, [this] { cup(); },
                [this] { waitFor([&] { return d.findClass("ScoreBoardView") != nullptr; }, "the score board"); }});
    }

protected:
    // Compared with >=, as the marker need not land on 521 exactly: the tap goes out at the first
    // look that finds it there or above.
    static constexpr float kPerfectMarker = 521;  // the middle of the Perfect band

    // Needs a screen to have been entered: the pointer is null until then.
    const kitchen::KitchenFrame& frame() const { return screen_->frame(); }
    // Both are asked, as the listener can still be off after the busy lock has ended, which
    // happens when the oven screen opens.
    bool touchOn() const { return frame().gate.touchEnabled() && !frame().gate.busy(); }
    // The arrow rests 80 left of and 50 below the slot's point, with 25 of play. For a slot at
    // (900, 400) it belongs at (820, 350), and one at (830, 360), about 14 away, still counts.
    bool arrowOnTool(int k) const {
        const eng::Sprite* a = frame().hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(frame().panel.slot(k) - Vec2(80, 50)) < 25;
    }
    Vec2 world(float x, float y) const { return screen_->convertToWorldSpace(Vec2(x, y)); }
    // 3600 frames are a minute at 60 a second. A timeout is a fatal failure but returns only from
    // here, so the caller's next line still runs.
    void waitFor(const std::function<bool()>& cond, const std::string& what) {
        ASSERT_TRUE(p.until(cond, 3600)) << what << " never came";
    }

    // ---- the first screen ------------------------------------------------------------------

    void takeTool(int k) {
        // Four tools to a page: before tools 4, 8, 12, 16 and 20 the page is turned, while tool 0
        // is on the first one already.
        if (k > 0 && k % 4 == 0) {
            waitFor([&] { return frame().panel.nextIndex() == k && !frame().toolInUse && touchOn(); }, "the page's turn");
            p.tapNode(frame().panel.nextButton());
        }
        waitFor([&] { return arrowOnTool(k) && touchOn(); }, "the arrow on tool " + std::to_string(k));
        p.tapNode(frame().panel.tool(k));
    }
    void armed(int a) {
        waitFor([&] { return first_->armed() == a && touchOn(); }, "armed " + std::to_string(a));
    }
    // Waits for the marker only, not for touch or for a step, so a caller that needs those waits
    // for them first, as meter() does.
    void onTheMark(eng::Node* n) {
        waitFor([&] { return frame().meter.markerY() >= kPerfectMarker; }, "the marker");
        p.tapNode(n);
    }
    void meter(int a, const char* picture) {
        armed(a);
        // Looked up only once the step is armed, so that the node is the one on the screen at that
        // moment.
        eng::Node* n = shown(picture);
        ASSERT_NE(n, nullptr) << picture;
        onTheMark(n);
    }
    void cuts(int n, Vec2 by) {
        for (int i = 0; i < n; ++i) {
            waitFor([&] { return first_->knife()->isVisible() && touchOn(); }, "the knife");
            // Read afresh for each cut, since the release is measured from where the knife stands
            // now: with by (0, -30) and a knife at (400, 350) it comes at (400, 320).
            const Vec2 k = first_->knife()->position();
            p.down(world(450, 300));
            p.up(world(k.x + by.x, k.y + by.y));
        }
    }
    // Four mixings share this one step number, so it is the takeTool before each call that tells
    // them apart.
    void mixer() { meter(Brownie_View::kMixer, "MSV_hand_mixer.png"); }

    void knifeAndBowl() {
        p.note("the board, the chocolate cut four times into the brownie bowl, the butter three times");
        takeTool(0);
        takeTool(1);
        armed(Brownie_View::kCutChocolate);
        cuts(4, Vec2(30, -30));
        armed(Brownie_View::kDragChocolate);
        // The drag ends when the armed step moves off 2; a result of 0 fails the test.
        ASSERT_NE(p.dragUntil(first_->chocolate(), world(751, 302), [&] { return first_->armed() != 2; }), 0u);
        takeTool(2);
        armed(Brownie_View::kCutButter);
        cuts(3, Vec2(0, -30));
        armed(Brownie_View::kDragButter);
        ASSERT_NE(p.dragUntil(first_->butter(), world(751, 302), [&] { return first_->armed() != 4; }), 0u);
    }

    // The same knob is tapped at both ends, so the armed step decides which tap is due: kKnobOn
    // before the water, kKnobOff after the mixing.
    void doubleBoiler() {
        p.note("the double boiler: stove, pan, knob, water, the melting bowl, chocolate and butter, mixer, knob");
        takeTool(3);
        takeTool(4);
        armed(Brownie_View::kKnobOn);
        p.tapNode(first_->knob());
        takeTool(5);
        meter(Brownie_View::kPourWater, "triffle_jug_anim_1.png");
        takeTool(6);
        takeTool(7);
        meter(Brownie_View::kTipChocolate, "brownie_move_chocolate_bowl.png");
        takeTool(8);
        meter(Brownie_View::kTipButter, "brownie_move_butter_bowl.png");
        takeTool(9);
        mixer();
        armed(Brownie_View::kKnobOff);
        p.tapNode(first_->knob());
    }

    void batter() {
        p.note("the batter: cocoa by the spoon, sugar, mixer, vanilla, three eggs, mixer");
        takeTool(10);
        takeTool(11);
        takeTool(12);
        for (int n = 0; n < 2; ++n) {
            // The step leaves 11 with each spoonful and has to come back for the second. The
            // carrier must also stand still, or the press could miss it.
            waitFor([&] { return first_->armed() == Brownie_View::kCocoaSpoon && touchOn() &&
                                 frame().carrier->numberOfRunningActions() == 0; },
                    "the cocoa spoon");
            ASSERT_NE(p.dragUntil(frame().carrier, world(490, 490), [&] { return first_->armed() != 11; }), 0u);
        }
        takeTool(13);
        meter(Brownie_View::kPourSugar, "brownie_move_suger_bowl.png");
        takeTool(14);
        mixer();
        takeTool(15);
        meter(Brownie_View::kPourVanilla, "brownie_vanila.png");
        takeTool(16);
        for (int n = 0; n < 3; ++n) {
            // The step is the same for all three eggs, so the count tells whose turn it is: egg 1
            // waits until one has been counted.
            waitFor([&] { return first_->armed() == Brownie_View::kCrackEgg && first_->eggCount() == n; }, "an egg");
            onTheMark(first_->egg(n));
        }
        takeTool(17);
        mixer();

        p.note("flour by the spoon, salt held, walnuts, the last mixer");
        takeTool(18);
        armed(Brownie_View::kFlourSpoon);
        // Starts from a fixed point and ends on the flour bag's tag, not on a change of the armed
        // step as the cocoa does.
        ASSERT_NE(p.dragFrom(world(800, 470), world(506, 500), [&] { return first_->flourBag()->tag() == -1; }), 0u);
        meter(Brownie_View::kPourFlour, "MSV_flour_spoon_2.png");
        takeTool(19);
        armed(Brownie_View::kShakeSalt);
        eng::Node* shaker = shown("BurgerViewMainSolat.png");
        ASSERT_NE(shaker, nullptr);
        // Taken once before the press, so the release comes at the same point even if the shaker
        // has moved. Here the release, not a tap, stops on the mark.
        const Vec2 at = Driver::tapPoint(shaker);
        p.down(at);
        waitFor([&] { return frame().meter.markerY() >= kPerfectMarker; }, "the salt's marker");
        p.up(at);
        takeTool(20);
        meter(Brownie_View::kTipWalnuts, "brownie_walnut_bowl_move.png");
        takeTool(21);
        mixer();
    }

    // ---- the oven screen ---------------------------------------------------------------------

    void ovenTool(int k) {
        // Turns no page, so it serves only tools on the page already shown.
        waitFor([&] { return arrowOnTool(k) && !frame().toolInUse && touchOn(); }, "the arrow on tool " + std::to_string(k));
        p.tapNode(frame().panel.tool(k));
    }
    void trayAndOven() {
        p.note("the oven screen: the tray, the spray and the batter on their meters");
        ovenTool(0);
        ovenTool(1);
        onTheMark(oven_->sprayBottle());
        ovenTool(2);
        onTheMark(oven_->chocolateBowl());

        p.note("the oven: the door, the tray in, the door shut, on, the bake, off, the door, the tray out");
        ovenTool(3);
        waitFor([&] { return touchOn() && frame().hint->hintArrow()->opacity() == 255; }, "the arrow on the door");
        p.tapNode(oven_->ovenDoor());
        waitFor([&] { return oven_->step() == BrownieView4::kTrayToOven && touchOn(); }, "the open door");
        ASSERT_NE(p.dragUntil(oven_->tray(), world(255, 477), [&] { return !frame().objectDrag; }), 0u);
        waitFor([&] { return oven_->step() == BrownieView4::kTrayInside && touchOn(); }, "the tray inside");
        p.tapNode(oven_->ovenDoor());
        // Needs no wait after the door: with the tray inside, the switch answers whether the door
        // is open or shut.
        p.tapNode(oven_->ovenSwitch());
        // The switch does not answer while it bakes, so the tap that turns it off has to wait for
        // this tag.
        waitFor([&] { return oven_->ovenSwitch()->tag() == BrownieView4::kSwitchBaked; }, "the bake");
        p.tapNode(oven_->ovenSwitch());
        // Opacity doubles as a state here: one value marks the door as due to open again, another
        // the tray as ready to come out.
        waitFor([&] { return oven_->ovenDoor()->opacity() == kitchen::kDoorToReopen && touchOn(); }, "the switch off");
        p.tapNode(oven_->ovenDoor());
        waitFor([&] { return oven_->tray()->opacity() == kitchen::kFoodToTakeOut; }, "the baked tray");
        ASSERT_NE(p.dragUntil(oven_->tray(), world(713, 304), [&] { return !frame().objectDrag; }), 0u);
    }
    void cuttingAndPlating() {
        p.note("cutting along the line: two strokes a piece, each piece onto the serving plate");
        for (int piece = 0; piece < 2; ++piece) {
            for (int n = 0; n < 2; ++n) {
                waitFor([&] { return oven_->step() == BrownieView4::kSlicing && oven_->knife()->isVisible() && touchOn(); },
                        "the knife");
                // A cut needs a release more than 5 below the knife's place. For a knife at (336,
                // 333) the press is at (336, 373) and the release at (336, 303), 30 below.
                const Vec2 k = oven_->knife()->position();
                p.down(world(k.x, k.y + 40));
                p.up(world(k.x, k.y - 30));
            }
            const int waits = piece == 0 ? BrownieView4::kFirstPiece : BrownieView4::kSecondPiece;
            waitFor([&] { return oven_->step() == waits && touchOn(); }, "a piece");
            // Aimed by point, as a piece still on the cut plate is part of the plate's picture.
            ASSERT_NE(p.dragFrom(world(piece == 0 ? 350 : 290, 330), world(732, 334), [&] { return !frame().objectDrag; }),
                      0u);
        }
    }
    // The cup's four toppings; the frame the chocolates are taken.
    uint64_t cup() {
        p.note("the cup: the next page, cream, sauce, powder, chocolates");
        waitFor([&] { return oven_->step() == 4 && !frame().toolInUse && touchOn(); }, "the cup");
        p.tapNode(frame().panel.nextButton());
        // The page turn's arrow comes while the cream still grows in: it is taken without one.
        waitFor([&] { return frame().panel.isShown(4) && touchOn(); }, "the cream tool");
        p.tapNode(frame().panel.tool(4));
        for (int k = 5; k < 7; ++k) ovenTool(k);
        waitFor([&] { return arrowOnTool(7) && !frame().toolInUse && touchOn(); }, "the arrow on the chocolates");
        // Read before the tap, with one added to name the frame after the current one; the wait
        // for the board is counted from it.
        const uint64_t taken = d.frameCount() + 1;
        p.tapNode(frame().panel.tool(7));
        return taken;
    }

    // The round fade into the oven screen.
    void toTheOven() {
        // True when the class name starts with "Transition(", whatever follows it.
        waitFor([&] { return d.sceneClass().rfind("Transition(", 0) == 0; }, "the hand-over");
        ASSERT_TRUE(arrive("BrownieView4", 120));
        p.expectScene("BrownieView4");
        oven_ = screen<BrownieView4>("BrownieView4");
        ASSERT_NE(oven_, nullptr);
        screen_ = oven_;
    }

    void firstScreen() {
        first_ = screen<Brownie_View>("Brownie_View");
        ASSERT_NE(first_, nullptr);
        // Must come before the three parts, whose waits all read the frame through it.
        screen_ = first_;
        knifeAndBowl();
        doubleBoiler();
        batter();
    }

    const kitchen::KitchenLayer* screen_ = nullptr;
    Brownie_View* first_ = nullptr;
    BrownieView4* oven_ = nullptr;
};

}  // namespace road_testing
