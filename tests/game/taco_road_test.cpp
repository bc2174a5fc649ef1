// The taco road as a player plays it, from a launch on a fresh store that has seen the book's
// first-visit hint: the book, the supermarket's thirteen entries, the frying screen, the oven screen
// and the filling screen with every timed tap and hold on the mark, the score board's reward, and
// the book with the dish's done star. Every input aims at a node on view, with the package's
// picture sizes; the recording is scripts/taco.txt (ROAD_SCRIPT=<absolute path> game_tests
// --gtest_filter=TacoRoad.*).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/taco/taco_view.h"
#include "dishes/taco/taco_view1.h"
#include "dishes/taco/taco_view2.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using road_testing::RoadDriving;

namespace {

const char* const kSizzle = "oil ideal in pan.mp3";
constexpr float kMark = 521;  // the middle of the Perfect band
constexpr int kDish = 10;

class TacoRoad : public RoadDriving {
protected:
    bool arrowAt(const kitchen::KitchenFrame& f, Vec2 p) const {
        const eng::Sprite* a = f.hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(p) < 25;
    }
    static bool ready(const kitchen::KitchenFrame& f) { return f.gate.touchEnabled() && !f.gate.busy(); }
    void waitArrow(const kitchen::KitchenFrame& f, float x, float y) {
        ASSERT_TRUE(p.until([&] { return arrowAt(f, kitchen::S(x, y)) && ready(f); }, 1200)) << x << ", " << y;
    }
    static Vec2 world(const kitchen::KitchenFrame& f, float x, float y) {
        return f.screen->convertToWorldSpace(Vec2(x, y));
    }

    // The tool the arrow points at, once it is on view and the screen takes touches.
    void take(const kitchen::KitchenFrame& f, const char* format, int k) {
        ASSERT_TRUE(p.until([&] {
            return arrowAt(f, f.panel.slot(k) - Vec2(80, 50)) && ready(f) && onView(f.panel.tool(k));
        }, 1200)) << "tool " << k;
        tapTool(format, k);
    }
    // The meter stopped on the mark by a tap on the picture.
    void stop(const kitchen::KitchenFrame& f, const std::string& picture) {
        ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= kMark; }, 900)) << picture;
        tapShown(picture);
    }
    // A hold anywhere, let go on the mark.
    void hold(const kitchen::KitchenFrame& f) {
        ASSERT_TRUE(p.until([&] { return ready(f); }, 300));
        const Vec2 at = world(f, 300, 150);
        p.down(at);
        ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= kMark; }, 900));
        p.up(at);
    }
    void pageDown(const kitchen::KitchenFrame& f) {
        ASSERT_TRUE(p.until([&] { return f.panel.nextButton()->numberOfRunningActions() > 0 && ready(f); }, 900));
        p.tapNode(f.panel.nextButton());
    }
    bool sizzling() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == kSizzle) return true;
        return false;
    }

    // A food onto the board, five strokes (and the onion's clearing tap), its pile onto the plate.
    void chop(TacoView* v, int food) {
        const kitchen::KitchenFrame& f = v->frame();
        take(f, "TacoView1_PanelItem%d.png", food);
        ASSERT_NE(p.dragUntil(f.panel.tool(food), world(f, 490, 356), [&] { return v->board().current() == food; }), 0u);
        eng::Sprite* knife = v->board().knife();
        for (int k = 0; k < 5; ++k) {
            ASSERT_TRUE(p.until([&] { return ready(f) && knife->isVisible(); }, 300)) << "cut " << k;
            p.down(knife->worldBoundingBox().center() + Vec2(5, 5));
            p.up(eng::testing::Driver::tapPoint(knife) + Vec2(0, -40));
        }
        if (food == 0) {
            ASSERT_TRUE(p.until([&] { return ready(f); }, 300));
            p.tap(world(f, 450, 460));
        }
        eng::Sprite* pile = v->board().pile(food);
        ASSERT_TRUE(p.until([&] { return ready(f) && pile->isVisible(); }, 300));
        ASSERT_NE(p.dragUntil(pile, world(f, 178, 543), [&] { return v->pilePlated(food); }), 0u);
    }

    void frying() {
        auto* v = screen<TacoView>("TacoView");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "TacoView1_PanelItem%d.png";
        p.note("the frying screen: the onion and the chilli cut and plated");
        chop(v, 0);
        chop(v, 1);
        p.note("the pan, the knob, the oil");
        take(f, tool, 2);
        waitArrow(f, 451, 330);
        tapShown("BurgerView2StoveImgBtn.png");
        take(f, tool, 3);
        EXPECT_FALSE(sizzling());
        stop(f, "BurgerViewMainOilBottle.png");
        EXPECT_TRUE(sizzling());
        p.note("onion, chilli, red powder, oregano (held), meat, water, salt (held), sauce; the stir");
        const char* const carried[12] = {nullptr, nullptr, nullptr, nullptr,
                                         "TacoView_Move_onionbowl.png", "TacoView_Move_chillibowl.png",
                                         "Taco_Move_Redpowder.png", nullptr, "TacoView_Move_meatbowl.png",
                                         "MSV_water_jug_1.png", nullptr, "TacoView_SauseBottle.png"};
        for (int k = 4; k <= 11; ++k) {
            if (k == 4 || k == 8) pageDown(f);
            take(f, tool, k);
            if (carried[k])
                stop(f, carried[k]);
            else
                hold(f);
        }
        waitArrow(f, 466, 589);
        EXPECT_TRUE(sizzling());
        tapShown("TacoBigSpoon.png");
        EXPECT_FALSE(sizzling());
        EXPECT_EQ(StoerString.size(), 9u);
        EXPECT_TRUE(arrive("TacoView1", 300));
        p.expectScene("TacoView1");
    }

    void oven() {
        auto* v = screen<TacoView1>("TacoView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Tacoview2_PanelItem%d.png";
        p.note("the oven screen: the door, the tortillas, three sprays and loads");
        waitArrow(f, 287, 535);
        p.tapNode(v->oven().door());
        take(f, tool, 0);
        for (int i = 0; i < 3; ++i) {
            take(f, tool, 1);
            waitArrow(f, 650, 447);
            tapShown("Taciview_oilspray.png");
            waitArrow(f, 781, 348);
            ASSERT_NE(p.dragUntil(v->tortilla(i), world(f, 329, 415),
                                  [&] { return v->tortilla(i)->tag() == TacoView1::kInOven; }),
                      0u);
        }
        p.note("the door shut, the bake, the door opened, the tortillas out");
        waitArrow(f, 348, 278);
        p.tapNode(v->oven().door());
        waitArrow(f, 578, 462);
        p.tapNode(v->oven().ovenSwitch());
        ASSERT_TRUE(p.until([&] { return v->oven().ovenSwitch()->opacity() == TacoView1::kSwitchOff && ready(f); }, 900));
        p.tapNode(v->oven().ovenSwitch());
        waitArrow(f, 287, 535);
        p.tapNode(v->oven().door());
        take(f, tool, 2);
        const Vec2 hint[3] = {{204, 437}, {304, 466}, {430, 434}};
        const Vec2 plate[3] = {{806, 384}, {795, 325}, {722, 330}};
        for (int i = 0; i < 3; ++i) {
            waitArrow(f, hint[i].x, hint[i].y);
            ASSERT_NE(p.dragUntil(v->tortilla(i), world(f, plate[i].x, plate[i].y),
                                  [&] { return v->tortilla(i)->tag() == TacoView1::kServed; }),
                      0u);
        }
        EXPECT_EQ(StoerString.size(), 9u);
        EXPECT_TRUE(arrive("TacoView2", 120));
        p.expectScene("TacoView2");
    }

    void filling() {
        auto* v = screen<TacoView2>("TacoView2");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const char* tool = "Tacoview3_PanelItem%d.png";
        p.note("the filling screen: the gravy pan on the mark, the noodles, the cabbage, the tomato");
        take(f, tool, 0);
        stop(f, "tacoview2_stuffingpan.png");
        for (int k = 1; k <= 3; ++k) take(f, tool, k);
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 400));
    }
};

}  // namespace

// Ten words (9 + 1), all counting: nine fill the bar (N = 10), the tenth leaves it at 100 %, so the
// board pays all of the dish's 310. Coins: 200 - 110 (the dish) - 45 (its list) + 310 = 355.
TEST_F(TacoRoad, FromTheBookThroughTheThreeScreensToTheDoneStar) {
    p.note("The taco road: a launch on a fresh store that has seen the book's first-visit hint, the");
    p.note("taco bought, cooked with every timed tap and hold on the mark, paid and starred. Recorded");
    p.note("by tests/game/taco_road_test.cpp (ROAD_SCRIPT=<absolute path> game_tests");
    p.note("--gtest_filter=TacoRoad.*).");
    d.launchGame();
    skipBookHint();
    EXPECT_EQ(coins(), 200);
    p.blank();
    p.note("splash, main screen, the book, the taco for 110 coins");
    mainScreenToBook();
    chooseDish(kDish, false);
    EXPECT_EQ(coins(), 90);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("TacoView"), 45);
    EXPECT_EQ(coins(), 45);
    p.blank();
    frying();
    ASSERT_FALSE(HasFatalFailure());
    p.blank();
    oven();
    ASSERT_FALSE(HasFatalFailure());
    p.blank();
    filling();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, std::vector<std::string>(10, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kDish)));  // marked as the board opens
    p.blank();
    EXPECT_EQ(collect(), 310);
    EXPECT_TRUE(doneStar(kDish));
    EXPECT_EQ(coins(), 355);
    p.expectStore("CoinValue", "355");
    p.expectStore(doneFlagKey(kDish), "true");
    p.wait(1);

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
