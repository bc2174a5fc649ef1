// The burger's four screens as a player plays them, from the first to the score board: the
// fillings chopped, the patty mixed and fried, the bun cut, buttered and stacked, every timed tap
// and hold on the mark. Played through the recording player.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "dishes/burger/burger_view.h"
#include "dishes/burger/burger_view1.h"
#include "dishes/burger/burger_view2.h"
#include "dishes/burger/burger_view3.h"
#include "engine/audio.h"
#include "tests/game/road_driving.h"

namespace road_testing {

// Sends one screen's inputs per method, waiting before an input for the state that makes it count:
// touches on, the right tool next, a picture shown, the marker high enough. Each screen's method
// first looks up its view by class. The first three wait near their end for the following scene,
// and the last for the score board node, so they work only in the order playKitchen lists. A
// failed assertion in a helper leaves just that helper, so a test that calls the methods itself
// checks for a fatal failure after each.
class BurgerKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The four screens, up to the score board.
    void playKitchen() {
        inTurn({[this] { chopping(); }, [this] { mixing(); }, [this] { frying(); }, [this] { stacking(); }});
    }

protected:
    // A lower bound for the waits, not an exact match: a marker that steps past 521 without
    // equalling it still ends them.
    static constexpr float kPerfect = 521;  // the marker at tick 202

    // A timeout reports what was awaited and the scene the game was in, then returns; the caller's
    // next input is still sent.
    void waitFor(const std::function<bool()>& cond, const std::string& what, int cap = 1200) {
        ASSERT_TRUE(p.until(cond, cap)) << what << " on " << d.sceneClass();
    }
    static bool ready(const kitchen::KitchenFrame& f) { return f.gate.touchEnabled() && !f.gate.busy(); }
    // A point of the running screen's own (design) space, in the window.
    Vec2 at(eng::Node* screen, float x, float y) const { return screen->convertToWorldSpace(Vec2(x, y)); }
    // The screen taking touches and tool k next, then a tap on it.
    void takeTool(const kitchen::KitchenFrame& f, const std::string& picture, int k) {
        // k counts from 0 but the picture names count from 1, so item(4) goes with k = 3.
        waitFor([&] { return ready(f) && f.panel.isNext(k) && shown(picture); }, "tool " + picture);
        tapShown(picture);
    }
    void waitShown(const kitchen::KitchenFrame& f, const std::string& picture) {
        waitFor([&] { return ready(f) && shown(picture); }, picture);
    }
    // A drag from the node to `to` that lands when the screen's busy lock starts (or `landed`).
    void carry(const kitchen::KitchenFrame& f, eng::Node* n, Vec2 to, std::function<bool()> landed = {}) {
        // The node is looked up before this call, so callers wait for its picture first; a null
        // one stops here.
        ASSERT_NE(n, nullptr);
        // The default works only if no lock is running when the drag starts, or the old lock would
        // pass for a landing. That is why callers wait for ready first.
        if (!landed) landed = [&f] { return f.gate.busy(); };
        ASSERT_NE(p.dragUntil(n, to, landed), 0u) << "never landed at " << to.x << "," << to.y << " on " << d.sceneClass();
    }
    // The marker must already have been set going by the tool or drop before. There is no ready
    // check, so the tap depends on the marker alone.
    void meterTap(const kitchen::KitchenFrame& f, const std::string& picture) {
        waitFor([&] { return f.meter.markerY() >= kPerfect; }, "the marker at the mark");
        tapShown(picture);
    }
    // Here the finger goes down before the wait for the mark, and letting go is the timed act. The
    // parameter hides the member function at, so callers convert the point beforehand.
    void hold(const kitchen::KitchenFrame& f, Vec2 at) {
        waitFor([&] { return ready(f); }, "the hold");
        p.down(at);
        waitFor([&] { return f.meter.markerY() >= kPerfect; }, "the marker at the mark");
        p.up(at);
    }
    // The format must hold exactly one int conversion. A name over 95 characters would be cut
    // short, not overrun the buffer.
    static std::string pic(const char* format, int n) {
        char b[96];
        std::snprintf(b, sizeof b, format, n);
        return b;
    }

    void chopping() {
        auto* v = screen<BurgerView>("BurgerView");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        eng::Sprite* knife = v->board().knife();
        // One stroke: a press at the knife's centre or its box corner, 5 units in, then a release
        // measured from the knife's tap point, not from the press.
        auto cut = [&](Vec2 by, bool fromCorner) {
            waitFor([&] { return ready(f) && knife->isVisible(); }, "the knife");
            const eng::Rect box = knife->worldBoundingBox();
            p.down((fromCorner ? box.origin : box.center()) + Vec2(5, 5));
            p.up(Driver::tapPoint(knife) + by);
        };
        auto cuts = [&](int n, Vec2 by = Vec2(0, -40), bool fromCorner = false) {
            for (int i = 0; i < n; ++i) cut(by, fromCorner);
        };
        // Items 1, 2, 4 and 5 share this cycle. food(4, ..., 5) drags picture 4, tool index 3,
        // onto the board, cuts five times, then waits for the pile's picture, which also proves
        // the strokes were enough.
        auto food = [&](int n, const char* pile, int strokes) {
            const std::string item = pic("BurgerPart_1_panelItme_%d.png", n);
            takeToolDrag(f, item, n - 1, at(v, 470, 350));
            cuts(strokes);
            waitShown(f, pile);
            carry(f, shown(pile), at(v, 838, 467));
        };
        p.note("the first screen: tomato, onion");
        food(1, "BurgerViewTomatoDonePart.png", 5);
        food(2, "BurgerViewOnionDonePart.png", 6);
        p.note("cabbage: onto the left plate, each plate onto the board, its leaf cut and served");
        takeToolDrag(f, "BurgerPart_1_panelItme_3.png", 2, at(v, 219, 437));
        // Counts from 1 to fit the picture names, while leaf() counts from 0: the second plate's
        // leaf is leaf(1).
        for (int plate = 1; plate <= 2; ++plate) {
            const std::string name = pic("BurgerViewCabbageplat%d.png", plate);
            waitFor([&] { return ready(f) && v->cabbagePlate(0)->tag() != 10 && shown(name); }, name);
            carry(f, shown(name), at(v, 470, 330));
            cuts(2);
            // No new picture marks a cut leaf here, so the knife's going out of view is the sign
            // that it can be carried.
            waitFor([&] { return ready(f) && !knife->isVisible(); }, "the leaf cut");
            carry(f, v->leaf(plate - 1), at(v, 838, 467));
        }
        p.note("capsicum; page 2: cheese and meat, the mince into the bowl");
        food(4, "BurgerViewcapsicumDonePart.png", 5);
        waitShown(f, "CommonPaneldownBtn.png");
        tapShown("CommonPaneldownBtn.png");
        food(5, "BurgerViewCheeseDonePart.png", 4);
        takeToolDrag(f, "BurgerPart_1_panelItme_6.png", 5, at(v, 470, 350));
        cuts(6);
        // The meat takes ten strokes: six downwards from the centre, then these four to the right
        // from the corner.
        cuts(4, Vec2(40, 0), true);
        waitFor([&] { return ready(f) && v->meat()->tag() == 11; }, "the mince");
        carry(f, v->meat(), at(v, 820, 440));
        waitFor([&] { return d.sceneClass() == "BurgerView1"; }, "the second screen", 600);
        p.expectScene("BurgerView1");
    }
    // The counterpart of takeTool for the first screen, whose items are dragged off the panel
    // instead of tapped.
    void takeToolDrag(const kitchen::KitchenFrame& f, const std::string& picture, int k, Vec2 to) {
        waitFor([&] { return ready(f) && f.panel.isNext(k) && shown(picture); }, "tool " + picture);
        carry(f, shown(picture), to);
    }

    // Gives six of the road's nine ratings; frying adds one and stacking two.
    void mixing() {
        auto* v = screen<BurgerView1>("BurgerView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto item = [](int n) { return pic("BurgerView1PanelImg%d.png", n); };
        p.note("the second screen: oil, egg, sauce by its spoon");
        takeTool(f, item(1), 0);
        meterTap(f, "BurgerViewMainOilBottle.png");
        takeTool(f, item(2), 1);
        meterTap(f, "BurgerViewEggFram1.png");
        takeTool(f, item(3), 2);
        // The spoon can be on view with an action still running, so it must also be still before
        // it is taken.
        waitFor([&] { return ready(f) && shown("ImgTomatoBowlspoon.png") && !v->sauceSpoon()->numberOfRunningActions(); },
                "the sauce spoon");
        carry(f, v->sauceSpoon(), at(v, 513, 502));
        meterTap(f, "ImgTomatoBowlspoon.png");
        p.note("salt and pepper, held; the stir; the mix onto the plate");
        takeTool(f, item(4), 3);
        hold(f, at(v, 300, 150));
        waitShown(f, "CommonPaneldownBtn.png");
        tapShown("CommonPaneldownBtn.png");
        takeTool(f, item(5), 4);
        hold(f, at(v, 300, 150));
        takeTool(f, item(6), 5);
        meterTap(f, "BurgerViewMainSpoonMix2.png");
        waitShown(f, "BurgerViewMainSpoonMix.png");
        carry(f, shown("BurgerViewMainSpoonMix.png"), at(v, 817, 488));
        waitFor([&] { return d.sceneClass() == "BurgerView2"; }, "the third screen", 600);
        p.expectScene("BurgerView2");
    }

    void frying() {
        auto* v = screen<BurgerView2>("BurgerView2");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto item = [](int n) { return pic("BurgerView2PanelImg%d.png", n); };
        p.note("the third screen: stove, pan, the knob, oil");
        takeTool(f, item(1), 0);
        takeTool(f, item(2), 1);
        // The knob is no panel tool, so isNext cannot tell its turn; the step state does.
        waitFor([&] { return ready(f) && f.stepState == 7; }, "the knob's turn");
        tapShown("BurgerView2StoveImgBtn.png");
        takeTool(f, item(3), 2);
        meterTap(f, "BurgerViewMainOilBottle.png");
        p.note("the patty into the pan; the spatula, two flips, the patty to the plate");
        takeTool(f, item(4), 3);
        waitShown(f, "BurgerView2PlatPeti.png");
        carry(f, v->platePatty(), at(v, 512, 510));
        waitShown(f, "CommonPaneldownBtn.png");
        tapShown("CommonPaneldownBtn.png");
        takeTool(f, item(5), 4);
        waitFor([&] { return ready(f) && !v->spatula()->numberOfRunningActions(); }, "the spatula");
        // This landing shows as step state 10, not as the busy lock that marks the patty's.
        carry(f, v->spatula(), at(v, 512, 480), [&f] { return f.stepState == 10; });
        // Two flips are enough: about 1.2 s after the second, the step state goes to 11 without
        // another tap.
        for (int flip = 0; flip < 2; ++flip) {
            waitFor([&] { return ready(f) && v->panSpatula()->scaleX() == 1; }, "the spatula in the pan");
            p.tapNode(v->panSpatula());
        }
        waitFor([&] { return ready(f) && f.stepState == 11; }, "the patty on the spatula");
        // Read now, because the view may be gone once the next scene runs.
        const unsigned loop = v->stove().loopId();
        carry(f, v->spatula(), at(v, 625, 480));
        waitFor([&] { return d.sceneClass() == "BurgerView3"; }, "the last screen", 600);
        p.expectScene("BurgerView3");
        bool stopped = false;
        // Looks through the whole log, as other sounds may follow the stop. The check by file name
        // below also catches a second copy of the loop under another id.
        for (const eng::SoundEvent& e : d.audio().log()) stopped = stopped || (e.kind == eng::SoundEvent::Stop && e.id == loop);
        EXPECT_TRUE(stopped) << "the burner stopped by its id at the hand-over";
        for (unsigned id : d.audio().playingIds()) EXPECT_NE(d.audio().fileOf(id), "stove ideal sound.mp3");
    }

    void stacking() {
        auto* v = screen<BurgerView3>("BurgerView3");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        p.note("the last screen: the knife onto the bun and the cut, the top bun aside");
        waitShown(f, "BurgerViewPanelKinfe.png");
        carry(f, shown("BurgerViewPanelKinfe.png"), at(v, 656, 322), [&f] { return !f.objectDrag; });
        waitFor([&] { return v->knife()->tag() == 10; }, "the knife placed");
        const Vec2 from = Driver::tapPoint(v->knife());
        p.down(from);
        // The number of moves cuts the bun, not their length: each one left of the start takes the
        // knife 2 units on, and 135 finish it. The limit of 200 ends the loop if the cut never
        // completes.
        for (int k = 1; k <= 200 && f.stepState != 30; ++k) p.move(from - Vec2(float(k), 0));
        p.up(from - Vec2(140, 0));
        EXPECT_EQ(f.stepState, 30);
        waitShown(f, "BurgerView4BurgerUpPart.png");
        carry(f, v->topBun(), at(v, 168, 400));
        p.note("the butter, rubbed row by row");
        waitFor([&] { return ready(f) && f.stepState == 0 && f.panel.isShown(0) && f.panel.isNext(0); }, "the brush");
        // One touch lasts through all the rows, since lifting the finger sends the brush back to
        // its slot.
        p.down(Driver::tapPoint(f.panel.tool(0)));
        bool right = true;
        // Up to eight rows, y = 321 to 377, each of up to 46 moves 4 units apart. Alternate rows
        // run backwards, so the brush goes only 8 units between rows, and both loops stop at the
        // last patch.
        for (float y = 321; y <= 380 && v->patchesDone() < BurgerView3::kPatches; y += 8, right = !right)
            for (float x = right ? 430 : 610; (right ? x <= 610 : x >= 430) && v->patchesDone() < BurgerView3::kPatches;
                 x += right ? 4 : -4)
                p.move(at(v, x, y));
        p.up(at(v, 520, 700));
        EXPECT_EQ(v->patchesDone(), BurgerView3::kPatches);
        p.note("seven fillings; the two sauces; the top bun back on");
        for (int k = 1; k <= 7; ++k) {
            // Tools 4 to 7 are on the second page. Waiting for tool 4 to be next lets the third
            // filling finish before the page turns; takeTool then waits out the turn.
            if (k == 4) {
                waitFor([&] { return ready(f) && f.panel.isNext(4); }, "the fourth filling");
                tapShown("CommonPaneldownBtn.png");
            }
            takeTool(f, pic("BurgerView3PanelImg%d.png", k + 1), k);
        }
        for (int i = 0; i < 2; ++i) {
            eng::Sprite* bottle = v->bottle(i);
            // Bottle 2 once bottle 1 is back from its sauce.
            eng::Sprite* first = v->bottle(0);
            // Opacity 250 alone is too early: bottle 1 has it while still moving back, and bottle
            // 2 cannot be dragged until that ends.
            waitFor([&] {
                return ready(f) && shown(pic("BurgerViewBottle%d.png", i + 1)) && !bottle->numberOfRunningActions() &&
                       (i == 0 || (first->opacity() == 250 && !first->numberOfRunningActions()));
            }, "a bottle");
            carry(f, bottle, at(v, 531, 420));
            meterTap(f, pic("BurgerViewBottleUsed%d.png", i + 1));
        }
        waitFor([&] { return ready(f) && v->bottle(1)->opacity() == 250 && !v->bottle(1)->numberOfRunningActions(); },
                "both sauces");
        carry(f, v->topBun(), at(v, 524, 456));
        // The board opens over the running screen and the scene class stays BurgerView3, so the
        // node is searched for instead.
        waitFor([&] { return d.findClass("ScoreBoardView") != nullptr; }, "the score board", 600);
    }
};

}  // namespace road_testing
