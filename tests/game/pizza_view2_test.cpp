// The rolling screen played by the test driver: the board and roller, the dough tipped out and
// rolled in four squashes, the base carried to the plate, the sauce spread by the spreader's tip,
// the four toppings from page 2. Pictures take the package's listed sizes.
#include "dishes/pizza/pizza_view2.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "tests/game/pizza_driving.h"

using namespace pizza_testing;

namespace {

class PizzaRolling : public PizzaDriving {
protected:
    void SetUp() override {
        v = rolling();
        ASSERT_NE(v, nullptr);
    }
    // Plays the rows before the noted one, then waits until its prop waits for its touch.
    void reach(const Steps& steps, const std::string& note, RollingProp waiting) {
        ASSERT_EQ(playTo(steps, note), rowOf(steps, note));
        ASSERT_TRUE(d.until([&] { return armed(*this, waiting)() && ready(); }, 600)) << note;
    }
    // Presses the roller and moves it to the screen points, a move a frame.
    void rollOver(const std::vector<Vec2>& points) {
        d.down(Driver::tapPoint(v->roller()));
        d.frame();
        for (Vec2 p : points) {
            d.move(world(p));
            d.frame();
        }
    }
    int stage() const { return v->dough()->tag(); }
    PizzaView2* v = nullptr;
};

// Back and forth across a point of the screen, n moves.
std::vector<Vec2> across(Vec2 at, int n, float half = 40) {
    std::vector<Vec2> out;
    for (int i = 0; i < n; ++i) out.push_back(at + Vec2(i % 2 ? half : -half, 0));
    return out;
}

}  // namespace

// Eight items in order, 4.1 s from the cheese's take to the oven screen; the captions are shown
// only, so the words recorded before the screen stay as they were.
TEST_F(PizzaRolling, EightItemsToTheOvenRecordingNothing) {
    StoerString = {"Perfect", "Good Job"};
    const Steps steps = rollingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t taken = d.frameCount();
    ASSERT_TRUE(d.until([&] { return atScreen("PizzaView3"); }, 600));
    EXPECT_NEAR(double(d.frameCount() - taken), 4.1 * 60, 2) << "4.1 s after the cheese is taken";
    EXPECT_EQ(StoerString, (std::vector<std::string>{"Perfect", "Good Job"}));
    expectPackageComplete();
}

// Four squashes of 1.2 s, each started by a move over the dough while the last has ended: the
// rolling takes at least 4.8 s of moves. The sound starts with a squash, never twice in 0.47 s.
// Moves away from the dough move the roller only, but the frame counter goes on with every move.
TEST_F(PizzaRolling, FourSquashesOfRollingOverTheDough) {
    const Steps steps = rollingPlay();
    reach(steps, "rolling", &PizzaView2::roller);
    const Vec2 over = v->doughTarget()->position();

    rollOver(across(over + Vec2(0, -200), 30));
    EXPECT_EQ(stage(), 1) << "rolled away from the dough";
    EXPECT_EQ(v->dough()->numberOfRunningActions(), 0u);
    EXPECT_EQ(v->rollerFrame(), 6) << "25 moves, then on from 2";
    EXPECT_FALSE(playCount("rolling pin up.mp3"));

    std::vector<uint64_t> sounds;
    const uint64_t first = d.frameCount() + 1;
    int moves = 0;
    for (; v->roller()->isVisible() && moves < 1200; ++moves) {
        const int before = playCount("rolling pin up.mp3");
        d.move(world(over + Vec2(moves % 2 ? 40 : -40, 0)));
        d.frame();
        if (moves == 0) {
            EXPECT_FALSE(d.findAll("Pizza2_RollerAnim7.png").empty()) << "the counter's frame on the dough";
        }
        if (playCount("rolling pin up.mp3") > before) sounds.push_back(d.frameCount());
    }
    d.up(world(over));
    d.frame();
    ASSERT_FALSE(v->roller()->isVisible()) << "the rolling never finished";
    EXPECT_GE(double(d.frameCount() - first), 4.8 * 60) << "four squashes of 1.2 s";
    EXPECT_LE(double(d.frameCount() - first), 4.8 * 60 + 6);
    ASSERT_GE(sounds.size(), 4u);
    for (size_t i = 1; i < sounds.size(); ++i) EXPECT_GE(double(sounds[i] - sounds[i - 1]), 0.47 * 60);
    EXPECT_FALSE(d.findAll("Pizza2_rollimg5.png").empty());
    for (unsigned id : d.audio().playingIds()) EXPECT_NE(d.audio().fileOf(id), "rolling pin up.mp3");

    // The board and the base go aside; 2.55 s after the finish the plate's item is next.
    d.seconds(2.6);
    EXPECT_EQ(stage(), PizzaView2::kRolled);
    EXPECT_TRUE(f().panel.isNext(2));
    EXPECT_EQ(f().panel.tool(1)->tag(), kitchen::kTagDoneTool);
    EXPECT_TRUE(arrowOnTool(2));
    EXPECT_EQ(v->dough()->position(), Vec2(130, 527));
    EXPECT_FLOAT_EQ(v->dough()->scaleX(), 0.5f);
}

// On a move whose x is exactly 384 the roller's y follows only through the middle band of the
// screen (touch y 200..600); elsewhere the roller's y always follows the touch.
TEST_F(PizzaRolling, TheRollersHeightAtXExactly384) {
    struct Row {
        float x, y;
        bool yFollows;
    };
    const Row rows[] = {{384, 150, false}, {384, 650, false}, {384, 400, true}, {385, 150, true}};
    const Steps steps = rollingPlay();
    reach(steps, "rolling", &PizzaView2::roller);
    d.down(Driver::tapPoint(v->roller()));
    d.frame();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + ", " + std::to_string(r.y));
        // The world point that the screen's layer (x scale 0.8) takes exactly as (r.x, r.y).
        Vec2 at = world(r.x, r.y);
        for (int i = 0; i < 64 && screen_->convertToNodeSpace(at).x != r.x; ++i)
            at.x = std::nextafter(at.x, screen_->convertToNodeSpace(at).x < r.x ? 1e9f : -1e9f);
        ASSERT_EQ(screen_->convertToNodeSpace(at).x, r.x);
        d.move(world(200, 300));
        d.frame();
        const float y0 = v->roller()->position().y;
        d.move(at);
        d.frame();
        EXPECT_EQ(v->roller()->position().y != y0, r.yFollows);
    }
}

// The spreader's tip spreads the sauce by 10 of opacity a move over the base's square; moves
// outside it add nothing and the 25th move over it finishes the sauce. The listener is then off
// for 3.2 s: the rest of that stroke is not heard, though the finger stays down.
TEST_F(PizzaRolling, TwentyFiveMovesOfSauce) {
    const Steps steps = rollingPlay();
    reach(steps, "the sauce", &PizzaView2::spreader);
    const Vec2 in(513, 460), out(513, 560);
    d.down(Driver::tapPoint(v->spreader()));
    d.frame();
    EXPECT_EQ(v->spreader()->scaleX(), 1.0f) << "taken up the right way round";
    for (int i = 0; i < 24; ++i) {
        d.move(world(in + Vec2(i % 2 ? 6 : -6, 0)));
        d.frame();
    }
    EXPECT_EQ(v->sauce()->opacity(), 240);
    for (int i = 0; i < 10; ++i) {
        d.move(world(out + Vec2(i % 2 ? 6 : -6, 0)));
        d.frame();
    }
    EXPECT_EQ(v->sauce()->opacity(), 240) << "moves off the base add nothing";
    EXPECT_TRUE(f().gate.touchEnabled());
    d.move(world(in));
    d.frame();
    EXPECT_EQ(v->sauce()->opacity(), 255);
    EXPECT_FALSE(f().gate.touchEnabled());
    const Vec2 parked(kitchen::kFarAway, kitchen::kFarAway);
    EXPECT_EQ(v->spreader()->position(), parked);
    for (int i = 0; i < 60; ++i) {
        d.move(world(in + Vec2(0, float(i))));
        d.frame();
        ASSERT_EQ(v->spreader()->position(), parked) << "a move of the stroke was heard";
    }
    d.seconds(3.3);
    EXPECT_TRUE(f().gate.touchEnabled());
    d.move(world(in));
    d.frame();
    EXPECT_EQ(v->spreader()->position(), parked) << "the step has moved on to page 2's item";
    d.up(world(in));
    d.frame();
    EXPECT_TRUE(f().panel.isNext(4));
}

// A roller or a base let go short of its goal stays where it was left and is taken up again; a
// spreader let go jumps back to its place, mirrored, and is taken up again.
TEST_F(PizzaRolling, LetGoShortOfTheGoal) {
    struct Row {
        const char* note;
        RollingProp prop;
        Vec2 letGo;      // screen point of the release
        bool jumpsBack;  // else it stays where it was let go
    };
    const Row rows[] = {
        {"rolling", &PizzaView2::roller, {200, 600}, false},
        {"the base onto the plate", &PizzaView2::dough, {300, 250}, false},
        {"the sauce", &PizzaView2::spreader, {700, 250}, true},
    };
    const Steps steps = rollingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.note);
        v = rolling();
        reach(steps, r.note, r.prop);
        eng::Sprite* s = (v->*r.prop)();
        carryAndRelease(s, world(r.letGo));
        d.seconds(0.6);
        if (r.jumpsBack) {
            EXPECT_EQ(s->position(), Vec2(210, 392));
            EXPECT_FLOAT_EQ(s->scaleX(), -0.6f);
            EXPECT_FLOAT_EQ(s->scaleY(), 0.6f);
        } else {
            EXPECT_LT(s->position().distance(r.letGo), 1.0f);
        }
        EXPECT_EQ(s->opacity(), 254) << "still waiting for its touch";
        EXPECT_EQ(stage() == PizzaView2::kRolled, std::string(r.note) != "rolling");
        ASSERT_EQ(play(steps[rowOf(steps, r.note)]), true) << "taken up again";
    }
}

// While the roller is out the plate's item is not yet next and item 1's step has run: pages turned
// down and up point the arrow nowhere, and item 1 tapped again changes nothing. The roller then
// rolls the dough as before.
TEST_F(PizzaRolling, DuringTheRollingThePanelOffersNothing) {
    const Steps steps = rollingPlay();
    reach(steps, "rolling", &PizzaView2::roller);
    rollOver(across(v->doughTarget()->position(), 20));
    d.up(Driver::tapPoint(v->roller()));
    d.seconds(1.3);
    ASSERT_EQ(v->toolCode, PizzaView2::kRoller);
    ASSERT_EQ(stage(), 2) << "one squash";

    for (eng::Sprite* button : {f().panel.nextButton(), f().panel.prevButton()}) {
        d.tap(Driver::tapPoint(button));
        d.seconds(1);
        EXPECT_EQ(f().hint->hintArrow()->opacity(), 0) << "no arrow while rolling";
    }
    ASSERT_EQ(f().panel.page(), 0);
    ASSERT_TRUE(d.until([&] { return f().panel.isShown(1) && f().panel.tool(1)->numberOfRunningActions() == 0; }, 60));

    const Vec2 bowl = v->bowlOverBoard()->position(), dough = v->dough()->position();
    const int entries = playCount("panel entry.mp3"), shakes = playCount("Vibrate sound.mp3");
    d.tap(Driver::tapPoint(f().panel.tool(1)));
    d.seconds(1.5);
    EXPECT_EQ(playCount("panel entry.mp3"), entries) << "no second entry";
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);
    EXPECT_EQ(v->bowlOverBoard()->position(), bowl);
    EXPECT_EQ(v->dough()->position(), dough);
    EXPECT_FALSE(f().toolInUse);
    EXPECT_EQ(v->toolCode, PizzaView2::kRoller);

    ASSERT_TRUE(play(steps[rowOf(steps, "rolling")]));
    d.seconds(2.6);
    EXPECT_TRUE(f().panel.isNext(2));
    EXPECT_EQ(f().panel.tool(1)->opacity(), 255);
}

// A page turned while the rolled dough moves aside leaves the arrow off at the hand-over (a slot of
// the page on view is another item's); the turn back points at the plate's item.
TEST_F(PizzaRolling, PageTurnedAfterTheRollingPointsAtNoOtherItem) {
    const Steps steps = rollingPlay();
    reach(steps, "rolling", &PizzaView2::roller);
    ASSERT_TRUE(play(steps[rowOf(steps, "rolling")]));
    d.tap(Driver::tapPoint(f().panel.nextButton()));
    EXPECT_EQ(f().panel.page(), 1);
    ASSERT_TRUE(d.until([&] { return f().panel.isNext(2); }, 300));
    d.seconds(1);
    EXPECT_FALSE(arrowOnTool(2)) << "the arrow on a slot of page 2";
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    waitReady();
    d.tap(Driver::tapPoint(f().panel.prevButton()));
    EXPECT_TRUE(d.until([&] { return arrowOnTool(2); }, 120));
}

// After the sauce the down button pulses and no arrow shows until the page is turned; 0.8 s after
// the turn the arrow points at the capsicum. Used items of page 1 shake when tapped, used
// toppings of page 2 take no tap.
TEST_F(PizzaRolling, AfterTheSaucePageTwoAndTheUsedItems) {
    const Steps steps = rollingPlay();
    playTo(steps, "page 2");
    eng::Sprite* down = f().panel.nextButton();
    ASSERT_TRUE(d.until([&] { return down->numberOfRunningActions() > 0 && ready(); }, 600)) << "the pulse";
    d.seconds(1.0);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    d.tap(Driver::tapPoint(down));
    d.seconds(0.75);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    d.seconds(0.1);
    EXPECT_TRUE(arrowOnTool(4));

    const size_t from = rowOf(steps, "take 5");
    ASSERT_EQ(play(Steps(steps.begin() + long(from), steps.begin() + long(rowOf(steps, "take 7")))), 2u);
    ASSERT_TRUE(d.until([&] { return f().panel.isNext(6) && ready(); }, 600)) << "the meat's turn";
    const int shakes = playCount("Vibrate sound.mp3");
    for (int k : {4, 5}) {
        EXPECT_EQ(f().panel.tool(k)->opacity(), 254);
        d.tap(Driver::tapPoint(f().panel.tool(k)));
        d.frame();
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes) << "used topping " << k;
        EXPECT_EQ(f().panel.tool(k)->numberOfRunningActions(), 0u);
    }
    d.tap(Driver::tapPoint(f().panel.prevButton()));
    ASSERT_TRUE(d.until([&] { return f().panel.isShown(3) && f().panel.tool(3)->numberOfRunningActions() == 0; }, 120));
    waitReady();
    for (int k = 0; k < 4; ++k) {
        d.tap(Driver::tapPoint(f().panel.tool(k)));
        d.frame();
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes + k + 1) << "used item " << k;
        EXPECT_GT(f().panel.tool(k)->numberOfRunningActions(), 0u);
    }
}
