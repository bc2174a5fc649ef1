// The brownie's oven screen played by the test driver, aiming at nodes by picture name: the tray,
// the spray and the batter, the oven, the cutting and plating, the cup and the score board.
#include <algorithm>

#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/brownie_driving.h"

using namespace brownie_testing;
using Phase = OvenScreenSteps::Phase;

namespace {

class BrownieOven : public BrownieDriving {
protected:
    void SetUp() override { ASSERT_NE(startOven(), nullptr); }
    void playPhases(int from, int to, std::vector<float> stops = {}) {
        const Steps steps = o.ovenScreen(std::move(stops), from, to);
        ASSERT_EQ(play(steps), steps.size());
    }
    bool fails() const { return std::count(StoerString.begin(), StoerString.end(), "Fail") > 0; }
    eng::Sprite* ovenSwitch() const { return oven->ovenSwitch(); }
    eng::Sprite* door() const { return oven->ovenDoor(); }
    eng::Sprite* tray() const { return oven->tray(); }
    // A press on a node's centre, then a move to a point of the screen's space and the release there.
    void carryTo(eng::Node* n, Vec2 to) {
        const Vec2 from = Driver::tapPoint(n);
        d.down(from);
        d.frame();
        d.move(world(to));
        d.frame();
        d.up(world(to));
        d.frame();
    }
    size_t sounds() const { return d.audio().log().size(); }
};

}  // namespace

// The listener is off for 2.5 s (the busy lock alone ends at 2 s); then the arrow points at the
// tray tool. The hint table has no id 0; a tool out of turn shakes.
TEST_F(BrownieOven, OpensWithTouchOffAndTheArrowOnTheTrayTool) {
    const uint64_t opened = d.frameCount();
    d.seconds(2.2);
    EXPECT_FALSE(f().gate.busy());
    EXPECT_FALSE(f().gate.touchEnabled());
    d.tap(Driver::tapPoint(f().panel.tool(0)));
    EXPECT_FALSE(f().toolInUse) << "no tool is taken before 2.5 s";
    ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled(); }, 60));
    EXPECT_NEAR(double(d.frameCount() - opened), 150, 1);
    ASSERT_TRUE(d.until([&] { return arrowOnTool(0); }, 60));
    EXPECT_NEAR(double(d.frameCount() - opened), 156, 1);

    f().hint->Hide_NewArrow_Hint();
    oven->ShowHint(0);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0) << "ShowHint(0) shows nothing";
    d.tap(Driver::tapPoint(f().panel.tool(1)));
    EXPECT_EQ(playCount("Vibrate sound.mp3"), 1);
    EXPECT_FALSE(f().toolInUse);
    tapTool("BrowniViewThumb%d.png", 0);
    EXPECT_TRUE(f().toolInUse);
    // The tray's step is done while the tray is still sliding in.
    d.seconds(0.5);
    EXPECT_EQ(f().panel.tool(0)->opacity(), 254);
    EXPECT_FALSE(f().toolInUse);
    EXPECT_GT(tray()->numberOfRunningActions(), 0);
    expectPackageComplete();
}

// The whole screen: two words (the spray's and the batter's; the "Nice" of the plating is a fixed
// caption), and 5.0 s after the chocolates are taken the board comes over the gathering props.
TEST_F(BrownieOven, PlaysToTheBoardWithTheTwoMeterWords) {
    playPhases(Phase::kTray, Phase::kChocolates, {markerAtTick(kPerfectTick), 545});
    expectRatings({kPerfect, kGreat});
    const Steps take = o.takeTool(7);
    ASSERT_TRUE(play(take[0]));
    const uint64_t taken = d.frameCount() + 1;
    ASSERT_TRUE(play(take[1]));
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    EXPECT_NEAR(double(d.frameCount() - taken), 300, 1);
    eng::Node* cupFront = d.find("brownie_cup_front.png");
    ASSERT_NE(cupFront, nullptr);
    EXPECT_GT(cupFront->numberOfRunningActions(), 0) << "the board does not wait for the props";
    d.seconds(0.6);
    EXPECT_EQ(cupFront->position(), Vec2(808, 389));
    EXPECT_FLOAT_EQ(cupFront->scale(), 0.5f);
    EXPECT_FALSE(ViewFail);
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kDish)));
    expectRatings({kPerfect, kGreat});
    expectPackageComplete();
}

// The spray bottle or the batter bowl tapped before the meter rises rates the rest height; the
// pending start goes with the stop, so nothing fails later and the dish reaches the board.
TEST_F(BrownieOven, EarlyMeterTapsRateLowAndTheDishGoesOn) {
    struct Row {
        const char* name;
        int phase;
        std::function<eng::Node*(BrownieOven&)> object;
    };
    const Row rows[] = {
        {"spray", Phase::kSpray, [](BrownieOven& t) -> eng::Node* { return t.oven->sprayBottle(); }},
        {"batter", Phase::kBatter, [](BrownieOven& t) -> eng::Node* { return t.oven->chocolateBowl(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_NE(startOven(), nullptr);
        playPhases(Phase::kTray, r.phase);
        const Steps take = o.takeTool(r.phase);
        ASSERT_EQ(play(take), take.size());
        eng::Node* object = r.object(*this);
        // Where the object comes to rest, in the screen's space.
        const Vec2 rest = r.phase == Phase::kSpray ? Vec2(519 - 50, 377 + 100) : Vec2(570, 534);
        ASSERT_TRUE(d.until([&] { return kitchen::hits(oven, object, rest) || !f().meter.starting(); }, 120));
        ASSERT_TRUE(f().meter.starting()) << "within reach before the meter rises";
        d.tap(world(rest));
        EXPECT_FALSE(f().meter.starting());
        EXPECT_FALSE(f().meter.ticking());
        ASSERT_EQ(StoerString.size(), size_t(r.phase == Phase::kSpray ? 1 : 2));
        EXPECT_TRUE(kLow.count(StoerString.back())) << StoerString.back();
        d.seconds(6);
        EXPECT_FALSE(fails());
        playPhases(r.phase + 1, Phase::kPhases);
        EXPECT_TRUE(d.until([&] { return boards() > 0; }, 600));
        EXPECT_FALSE(fails());
        EXPECT_FALSE(ViewFail);
    }
}

// After the spray bottle's (or the bowl's) tap the panel answers again while the bottle sprays (the
// bowl pours); the tool just used shakes as a wrong tap instead of bringing its meter in again.
TEST_F(BrownieOven, TheToolAtWorkIsNotTakenAgain) {
    struct Row {
        int phase;
        float panelAgainAfter;  // the busy lock set at the tap
    };
    for (const Row& r : {Row{Phase::kSpray, 5.0f}, Row{Phase::kBatter, 2.0f}}) {
        SCOPED_TRACE(r.phase);
        ASSERT_NE(startOven(), nullptr);
        playPhases(Phase::kTray, r.phase + 1);
        d.seconds(r.panelAgainAfter + 0.1);
        ASSERT_FALSE(f().gate.busy());
        ASSERT_EQ(f().panel.tool(r.phase)->opacity(), 255) << "the step is not done yet";
        const int shakes = playCount("Vibrate sound.mp3");
        const float bar = f().meter.bar()->position().x;
        d.tap(Driver::tapPoint(f().panel.tool(r.phase)));
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes + 1);
        EXPECT_FALSE(f().toolInUse);
        EXPECT_FALSE(f().meter.starting());
        EXPECT_EQ(f().meter.bar()->position().x, bar) << "the meter stays where it is";
        ASSERT_TRUE(d.until([&] { return f().panel.tool(r.phase)->opacity() == 254; }, 600));
        d.seconds(6);
        EXPECT_FALSE(fails());
        EXPECT_TRUE(d.until([&] { return arrowOnTool(r.phase + 1); }, 300));
    }
}

// The oven's switch, door and tray go through their tags and opacities in turn: the switch answers
// once the tray is in (door open or not), not while it bakes; a door left open may be closed while
// it bakes; a tray let go away from the oven, or before its place outside, hops back under a 1.2 s
// lock and is carried again.
TEST_F(BrownieOven, TheOvenAnswersInTurn) {
    playPhases(Phase::kTray, Phase::kOven);
    const Steps take = o.takeTool(3);
    ASSERT_EQ(play(take), take.size());

    struct State {
        int switchTag;
        uint8_t doorOpacity, trayOpacity;
        int step;
    };
    auto expect = [&](const char* where, State s) {
        SCOPED_TRACE(where);
        EXPECT_EQ(ovenSwitch()->tag(), s.switchTag);
        EXPECT_EQ(door()->opacity(), s.doorOpacity);
        EXPECT_EQ(tray()->opacity(), s.trayOpacity);
        EXPECT_EQ(oven->step(), s.step);
    };
    ASSERT_TRUE(d.until([&] { return arrowAtDesign(305, 393) && ready(); }, 120));
    d.tap(Driver::tapPoint(ovenSwitch()));
    d.tap(Driver::tapPoint(tray()));
    expect("the oven in", {BrownieView4::kSwitchIdle, 255, 255, 3});

    d.tap(Driver::tapPoint(door()));
    d.seconds(0.1);
    EXPECT_FLOAT_EQ(door()->scaleY(), -0.45f);
    expect("the door open", {BrownieView4::kSwitchIdle, 255, 255, BrownieView4::kTrayToOven});

    carryTo(tray(), Vec2(600, 650));  // away from the oven
    EXPECT_TRUE(f().gate.busy());
    const uint64_t missed = d.frameCount();
    ASSERT_TRUE(d.until([&] { return !f().gate.busy(); }, 120));
    EXPECT_NEAR(double(d.frameCount() - missed), 72, 2) << "a 1.2 s lock";
    EXPECT_EQ(tray()->position(), Vec2(688, 279));
    EXPECT_FALSE(f().objectDrag);
    ASSERT_NE(dragUntil(tray(), world(255, 477), [&] { return !f().objectDrag; }), 0u);
    ASSERT_TRUE(d.until([&] { return oven->step() == BrownieView4::kTrayInside && ready(); }, 240));
    expect("the tray in", {BrownieView4::kSwitchReady, 255, 255, BrownieView4::kTrayInside});
    EXPECT_EQ(tray()->localZ(), 3) << "behind the door";

    // The switch answers with the door still open; no busy lock while it bakes.
    d.tap(Driver::tapPoint(ovenSwitch()));
    expect("baking", {BrownieView4::kSwitchOn, 255, 255, BrownieView4::kTrayInside});
    EXPECT_NE(d.findLabel("Well Done"), nullptr);
    EXPECT_FALSE(f().gate.busy());
    const int clicks = playCount("common pick.mp3");
    d.seconds(1);
    d.tap(Driver::tapPoint(ovenSwitch()));
    EXPECT_EQ(ovenSwitch()->tag(), BrownieView4::kSwitchOn) << "the switch does not answer while it bakes";
    EXPECT_EQ(playCount("common pick.mp3"), clicks);
    d.tap(Driver::tapPoint(f().panel.nextButton()));
    EXPECT_EQ(f().panel.page(), 0) << "no page turns while the oven is in use";
    d.tap(Driver::tapPoint(door()));
    d.seconds(0.1);
    EXPECT_EQ(door()->tag(), BrownieView4::kDoorShut);
    EXPECT_FLOAT_EQ(door()->scaleY(), 0.9f) << "a door left open closes while it bakes";
    EXPECT_TRUE(arrowAtDesign(540, 494));

    ASSERT_TRUE(d.until([&] { return ovenSwitch()->tag() == BrownieView4::kSwitchBaked; }, 600));
    expect("baked", {BrownieView4::kSwitchBaked, 255, 255, BrownieView4::kTrayInside});
    EXPECT_NE(d.findLabel("Great Work"), nullptr);
    EXPECT_NE(d.find("PlatOfChocolateAnim3.png"), nullptr) << "the brownie baked in the tray";
    d.tap(Driver::tapPoint(ovenSwitch()));
    expect("switched off", {BrownieView4::kSwitchOff, kitchen::kDoorToReopen, 255, BrownieView4::kTrayInside});
    EXPECT_EQ(Driver::pictureOf(oven->ovenGlow()), "PizzaView3_Oven.png");
    d.tap(Driver::tapPoint(door()));
    d.seconds(0.2);
    expect("opened again", {BrownieView4::kSwitchOff, 255, kitchen::kFoodToTakeOut, BrownieView4::kTrayInside});
    EXPECT_FLOAT_EQ(door()->scaleY(), -0.45f);

    carryTo(tray(), Vec2(450, 470));  // not yet at its place outside
    EXPECT_TRUE(f().gate.busy());
    ASSERT_TRUE(d.until([&] { return !f().gate.busy(); }, 120));
    EXPECT_EQ(tray()->position(), Vec2(259, 447));
    expect("hopped back in", {BrownieView4::kSwitchOff, 255, kitchen::kFoodToTakeOut, BrownieView4::kTrayOut});
    ASSERT_NE(dragUntil(tray(), world(713, 304), [&] { return !f().objectDrag; }), 0u);
    expect("out", {BrownieView4::kSwitchOff, 255, 255, BrownieView4::kTrayOut});
    EXPECT_TRUE(d.until([&] { return oven->step() == BrownieView4::kSlicing; }, 600));
}

// Knife strokes: only a release more than 5 below where the knife stands cuts, and a stroke starts
// only above the knife's centre within 500 to either side. A cut makes no sound.
TEST_F(BrownieOven, StrokesCutOnlyMoreThanFiveBelowTheKnife) {
    playPhases(Phase::kTray, Phase::kCutting);
    ASSERT_TRUE(play(o.knifeWaits()));
    eng::Sprite* knife = oven->knife();
    const Vec2 at = knife->position();
    const Vec2 centre = knife->boundingBox().center();
    struct Row {
        Vec2 press;       // from the knife's box centre
        float releaseY;   // below the knife's place
        bool cuts;
    };
    const Row rows[] = {
        {{0, 40}, 5, false}, {{0, -12}, 30, false}, {{510, 40}, 30, false}, {{-504, 40}, 30, false},
        {{0, 40}, -30, false}, {{480, 300}, 5.1f, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.press.x) + ", " + std::to_string(r.press.y) + " / " + std::to_string(r.releaseY));
        const std::string plate = Driver::pictureOf(oven->cutPlate());
        const size_t before = sounds();
        d.down(world(centre + r.press));
        d.frame();
        d.up(world(at.x, at.y - r.releaseY));
        d.frame();
        EXPECT_EQ(Driver::pictureOf(oven->cutPlate()) != plate, r.cuts);
        EXPECT_EQ(oven->cutCounter(), r.cuts ? 2 : 1);
        if (r.cuts) {
            EXPECT_EQ(sounds(), before) << "no sound for a cut";
            EXPECT_EQ(knife->position(), Vec2(336, 333));
        }
    }
}

// A piece let go away from the serving plate glides back to the cut plate in 0.5 s, cannot be
// taken meanwhile, and is carried onto the plate after that.
TEST_F(BrownieOven, AMissedPieceGlidesBackAndIsTakenAgain) {
    playPhases(Phase::kTray, Phase::kCutting);
    struct Row {
        int waits;
        Vec2 pick, back;
        const char* lifted;    // the cut plate while the piece is carried
        const char* restored;  // ... and after it is back
    };
    const Row rows[] = {
        {BrownieView4::kFirstPiece, {350, 330}, {360, 322}, "brownie_cut_plate_3.png", "brownie_cut_plate_2.png"},
        {BrownieView4::kSecondPiece, {290, 330}, {289, 330}, "brownie_cut_plate_6.png", "brownie_cut_plate_5.png"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.waits);
        for (int n = 0; n < 2; ++n) {
            ASSERT_TRUE(play(o.knifeWaits()));
            ASSERT_TRUE(play(o.stroke()));
        }
        ASSERT_TRUE(d.until([&] { return oven->step() == r.waits && ready(); }, 120));
        d.down(world(r.pick));
        d.frame();
        EXPECT_EQ(Driver::pictureOf(oven->cutPlate()), r.lifted);
        EXPECT_FALSE(setting->isVisible());
        d.move(world(500, 650));
        d.frame();
        d.up(world(500, 650));
        d.frame();
        EXPECT_TRUE(setting->isVisible());
        EXPECT_GT(f().carrier->numberOfRunningActions(), 0);
        d.down(world(r.pick));
        d.frame();
        EXPECT_FALSE(f().objectDrag) << "not while it glides back";
        d.up(world(r.pick));
        d.frame();
        ASSERT_TRUE(d.until([&] { return f().carrier->numberOfRunningActions() == 0; }, 60));
        EXPECT_EQ(Driver::pictureOf(oven->cutPlate()), r.restored);
        EXPECT_TRUE(arrowAtDesign(299, 370));
        EXPECT_EQ(oven->step(), r.waits);
        EXPECT_NE(dragFrom(world(r.pick), world(732, 334), [&] { return !f().objectDrag; }), 0u);
        eng::Sprite* plated = oven->piece(r.waits == BrownieView4::kFirstPiece ? 0 : 1);
        EXPECT_TRUE(d.until([&] { return plated->isVisible(); }, 60));
    }
    EXPECT_NE(d.findLabel("Nice"), nullptr);
    EXPECT_EQ(StoerString.size(), 2u) << "the plating's caption is not a rating";
}

// A piece taken again on its way back stops where it is and follows the finger onto the serving
// plate; the way back's end never comes: the cut plate keeps its lifted picture, no arrow at the
// piece.
TEST_F(BrownieOven, APieceTakenAgainOnItsWayBackIsPlatedFromThere) {
    playPhases(Phase::kTray, Phase::kCutting);
    for (int n = 0; n < 2; ++n) {
        ASSERT_TRUE(play(o.knifeWaits()));
        ASSERT_TRUE(play(o.stroke()));
    }
    ASSERT_TRUE(d.until([&] { return oven->step() == BrownieView4::kFirstPiece && ready(); }, 120));
    d.down(world(350, 330));
    d.frame();
    d.move(world(500, 650));
    d.frame();
    d.up(world(500, 650));
    d.frame();
    d.frame(6);
    ASSERT_TRUE(f().items.goingBack(f().carrier));
    const Vec2 at = Driver::tapPoint(f().carrier);
    EXPECT_NE(dragFrom(at, world(732, 334), [&] { return !f().objectDrag; }), 0u);
    EXPECT_FALSE(f().items.goingBack(f().carrier));
    d.seconds(1.0);
    EXPECT_TRUE(oven->piece(0)->isVisible());
    EXPECT_EQ(Driver::pictureOf(oven->cutPlate()), "brownie_cut_plate_3.png");
    EXPECT_FALSE(arrowAtDesign(299, 370));
    EXPECT_TRUE(d.until([&] { return oven->step() == BrownieView4::kSlicing; }, 120));
}

// A release during the busy lock leaves the settings overlay as it is; after the lock a release
// shows it again.
TEST_F(BrownieOven, AReleaseDuringTheBusyLockLeavesTheSettingsAlone) {
    playPhases(Phase::kTray, Phase::kTray + 1);
    ASSERT_TRUE(d.until([&] { return f().gate.busy(); }, 60));
    setSettingVisible(false);
    d.tap(world(500, 650));
    EXPECT_FALSE(setting->isVisible());
    ASSERT_TRUE(d.until([&] { return !f().gate.busy(); }, 300));
    d.tap(world(500, 650));
    EXPECT_TRUE(setting->isVisible());
}
