// The macaroni oven screen from its createScene: door, tray and switch by taps and drags, the bake,
// the finale and the board. Pictures take the package's listed sizes.
#include "dishes/macaroni/macarani_view_2.h"

#include "engine/testing/driver.h"
#include "frame/kit/captions.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/macaroni_driving.h"

using namespace macaroni_testing;

namespace {

class OvenScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<macarani_view_2>(3, "macarani_view_2", [] { StoerString = {"Great", "Perfect"}; });
        ASSERT_NE(view, nullptr);
    }

    eng::Sprite* door() const { return view->door(); }
    eng::Sprite* tray() const { return view->tray(); }
    eng::Sprite* ovenSwitch() const { return view->ovenSwitch(); }
    static Step until(eng::Sprite* s, uint8_t opacity) {
        return Step::until([s, opacity] { return s->opacity() == opacity; });
    }

    Steps loadAndShut() { return oven.loadAndShut(noteCaption()); }
    Steps bakeAndOpen() { return oven.bakeAndOpen(noteCaption()); }

    macarani_view_2* view = nullptr;
    OvenPlay oven{d, [this] { return view; }};
};

}  // namespace

TEST_F(OvenScreen, BakesTheTrayAndOpensTheBoardAfterTheFinale) {
    ASSERT_EQ(play(loadAndShut()), loadAndShut().size());
    EXPECT_EQ(playCount("oven open.mp3"), 2);  // opening and shutting

    const Steps bake = oven.bake(noteCaption());
    ASSERT_EQ(play(bake), bake.size());
    expectBaked(*this, oven);
    EXPECT_TRUE(played("oven time finish bell.mp3"));
    expectSwitchedOff(*this, oven);

    const Steps out = {Step::tap(oven.door()), noteCaption(), until(tray(), 253), oven.trayOut(), noteCaption()};
    ASSERT_EQ(play(out), out.size());
    EXPECT_EQ(tray()->position(), Vec2(140, 248));
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 300));
    EXPECT_NEAR(double(d.frameCount() - oven.placed()), 2.25 * 60, 1) << "1.0 s, 0.65 s and 0.6 s after the tray is out";
    EXPECT_FALSE(ViewFail);

    EXPECT_EQ(captionsNoted, (std::vector<std::string>{"Great", "Nice", "Good", "Well Done", "Great Work",
                                                       "Good Job", "Outstanding"}));
    EXPECT_EQ(StoerString, (std::vector<std::string>{"Great", "Perfect"})) << "no caption of this screen is recorded";
    d.seconds(3);
    EXPECT_EQ(boards(), 1);
    expectPackageComplete();
}

// The door is armed after a second: earlier taps on the door, the tray or the switch do nothing.
TEST_F(OvenScreen, TouchesInTheFirstSecondDoNothing) {
    expectNothingBeforeTheDoor(*this, oven, "oven open.mp3", "other button.mp3");
}

// Open, the door hangs below its bottom edge at half height, and a tap on it there shuts it.
TEST_F(OvenScreen, TheOpenDoorHangsBelowItsFootAndShutsOnATap) {
    const Steps open = {until(door(), 254), Step::tap(oven.door()), Step::wait(0.2)};
    ASSERT_EQ(play(open), open.size());
    const eng::Rect box = door()->boundingBox();
    EXPECT_NEAR(box.maxY(), 289, 0.01);
    EXPECT_NEAR(box.size.height, door()->contentSize().height / 2, 0.01);
    const Steps load = {until(tray(), 254), oven.trayTo(515, 444), Step::tap(oven.door()), Step::wait(0.4)};
    ASSERT_EQ(play(load), load.size());
    EXPECT_EQ(playCount("oven open.mp3"), 2);
    EXPECT_EQ(caption(), "Good");
    EXPECT_EQ(door()->position(), Vec2(543, 262));
    EXPECT_FLOAT_EQ(door()->scaleY(), 1);
    EXPECT_EQ(ovenSwitch()->opacity(), 254);
    EXPECT_TRUE(arrowAtDesign(833, 462));
}

// A tray let go short of its target jumps back and can be carried again: the raw tray to its place
// on the table with the arrow back on it; the baked one to 21 units below its place in the oven,
// still armed, without an arrow.
TEST_F(OvenScreen, ATrayLetGoShortOfItsTargetJumpsBackAndStaysDraggable) {
    struct Row {
        const char* what;
        bool baked;
        Vec2 lands;
        uint8_t opacity;
        int z;
        bool arrowOnTable;
    };
    const Row rows[] = {
        {"into the oven", false, {140, 248}, 254, 5, true},
        {"out of the oven", true, {536, 389}, 253, 20, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.baked) {
            SetUp();
            ASSERT_EQ(play(loadAndShut()), loadAndShut().size());
            ASSERT_EQ(play(bakeAndOpen()), bakeAndOpen().size());
        } else {
            const Steps open = oven.doorOpened();
            ASSERT_EQ(play(open), open.size());
        }
        carryAndRelease(tray(), world(300, 600));
        EXPECT_FALSE(view->isDragging());
        d.seconds(0.55);
        EXPECT_EQ(tray()->position(), r.lands);
        EXPECT_EQ(tray()->opacity(), r.opacity);
        EXPECT_EQ(tray()->localZ(), r.z);
        EXPECT_EQ(arrowAtDesign(140, 330), r.arrowOnTable);
        EXPECT_EQ(boards(), 0);
        const Steps again = {r.baked ? oven.trayOut() : oven.trayTo(515, 444)};
        ASSERT_EQ(play(again), again.size());
        EXPECT_EQ(tray()->opacity(), 255);
    }
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 300));
}

// While the tray is inside, the switch keeps its state: a second off tap repeats the off step and
// the door opens again.
TEST_F(OvenScreen, ASecondSwitchOffTapRepeatsTheOffStep) {
    ASSERT_EQ(play(loadAndShut()), loadAndShut().size());
    ASSERT_EQ(play(bakeAndOpen()), bakeAndOpen().size());
    const int clicks = playCount("oven on off.mp3");
    const int opens = playCount("oven open.mp3");
    d.tap(Driver::tapPoint(ovenSwitch()));
    EXPECT_EQ(playCount("oven on off.mp3"), clicks + 1);
    EXPECT_EQ(door()->opacity(), 253);
    EXPECT_TRUE(arrowAtDesign(542, 535));
    d.tap(Driver::tapPoint(door()));
    EXPECT_EQ(playCount("oven open.mp3"), opens + 1);
    EXPECT_EQ(caption(), "Good Job");
    d.seconds(0.3);
    EXPECT_EQ(tray()->opacity(), 253);
    const Steps out = {oven.trayOut(), Step::until([&] { return boards() > 0; })};
    ASSERT_EQ(play(out), out.size());
}

// Once the tray is on the table, neither the switch nor the door arms anything again: the tray
// cannot be taken out a second time, and one board opens.
TEST_F(OvenScreen, TheTrayOutOfTheOvenIsTakenOutOnce) {
    ASSERT_EQ(play(loadAndShut()), loadAndShut().size());
    ASSERT_EQ(play(bakeAndOpen()), bakeAndOpen().size());
    d.tap(Driver::tapPoint(ovenSwitch()));  // the repeat while the tray is inside arms the door again
    ASSERT_EQ(door()->opacity(), 253);
    const Steps out = {oven.trayOut()};
    ASSERT_EQ(play(out), out.size());
    const int clicks = playCount("oven on off.mp3");
    const int opens = playCount("oven open.mp3");
    d.tap(Driver::tapPoint(door()));
    d.tap(Driver::tapPoint(ovenSwitch()));
    d.tap(Driver::tapPoint(door()));
    d.seconds(0.3);
    carryAndRelease(tray(), world(124, 273));
    EXPECT_EQ(playCount("oven on off.mp3"), clicks);
    EXPECT_EQ(playCount("oven open.mp3"), opens);
    EXPECT_EQ(tray()->opacity(), 255);
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 300));
    d.seconds(4);
    EXPECT_EQ(boards(), 1);
}

// The door opened again just before the tray comes out arms the tray 0.2 s after the tap: by then
// the tray may already be on the table, where it is not armed again (one finale, one board).
TEST_F(OvenScreen, ADoorOpenedJustBeforeTheTrayComesOutDoesNotArmItOnTheTable) {
    ASSERT_EQ(play(loadAndShut()), loadAndShut().size());
    ASSERT_EQ(play(bakeAndOpen()), bakeAndOpen().size());
    d.tap(Driver::tapPoint(ovenSwitch()));
    d.tap(Driver::tapPoint(door()));
    ASSERT_EQ(tray()->opacity(), 253);
    // Out in a few frames, before the door's 0.2 s are up.
    const Vec2 from = Driver::tapPoint(tray()), to = world(124, 273);
    d.down(from);
    d.frame();
    for (int k = 1; k <= 4; ++k) {
        d.move(from + (to - from) * (float(k) / 4));
        d.frame();
    }
    d.up(to);
    d.frame();
    ASSERT_EQ(tray()->opacity(), 255) << "not out yet";
    d.seconds(0.3);
    EXPECT_EQ(tray()->opacity(), 255);
    carryAndRelease(tray(), world(124, 273));
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 300));
    d.seconds(4);
    EXPECT_EQ(boards(), 1);
}
