// The freezing and serving screen played by the test driver: the fridge by taps and drags, the
// panel's five items with the spoon three times, the page turn to the sticks and the board.
#include "dishes/icecream/ice_cream_view2.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/icecream_driving.h"

using namespace kitchen_testing;
using namespace icecream_testing;

namespace {

class FreezingScreen : public KitchenDriving {
protected:
    void SetUp() override { begin(); }
    void begin() {
        view = start<IceCreamView2>(kDish, "IceCreamView2");
        ASSERT_NE(view, nullptr);
    }

    // The frame of a tap's press: the tap's first frame, one before the last.
    uint64_t tappedAt() const { return d.frameCount() - 1; }
    int shakes() const { return playCount("Vibrate sound.mp3"); }
    bool homeButtonShown() const { return setting && setting->homeButton()->isVisible(); }
    void tapOn(eng::Node* n) { d.tap(Driver::tapPoint(n)); }

    // The whole play's rows up to the noted one, and the rows after one noted row up to another.
    void playTo(const std::string& note) {
        const Steps rows = upTo(freezing.all(), note);
        ASSERT_EQ(play(rows), rows.size());
    }
    void playOn(const std::string& from, const std::string& to) {
        const size_t done = upTo(freezing.all(), from).size();
        const Steps rows = upTo(freezing.all(), to);
        const Steps rest(rows.begin() + long(done), rows.end());
        ASSERT_EQ(play(rest), rest.size());
    }

    IceCreamView2* view = nullptr;
    FreezingPlay freezing{[this] { return view; }};
};

// The fridge, three scoops and the toppings; nothing is recorded and the meter never starts; the
// stars burst at z 10000 and the board opens 6.2 s after the sticks' tap, once.
TEST_F(FreezingScreen, PlayedThroughToTheBoard) {
    const Steps rows = freezing.all();
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t sticks = tappedAt();
    EXPECT_EQ(view->scoopCount(), 3);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(view->scoop(n)->opacity(), 255) << "scoop " << n;
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    EXPECT_NEAR(double(d.frameCount() - sticks), 60 * 6.2, 1.5);
    EXPECT_FALSE(ViewFail);

    eng::ParticleSystem* stars = nullptr;
    for (eng::Node* n : view->children())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(n); p && p->file() == "ViewCmplt_StarParticle.plist") stars = p;
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->localZ(), 10000);
    EXPECT_EQ(stars->position(), Vec2(512, 100));

    EXPECT_TRUE(StoerString.empty()) << ::testing::PrintToString(StoerString);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(f().panel.tool(k)->tag(), kitchen::kTagDoneTool) << "item " << k;
    d.seconds(2);
    EXPECT_EQ(boards(), 1);
    expectPackageComplete();
}

// Nothing answers in the first second (not even the paging buttons, which answer at any other
// time); the hint layer and the door wait until 2.5 s.
TEST_F(FreezingScreen, TheDoorOpensFromTwoAndAHalfSeconds) {
    d.seconds(0.5);
    tapOn(f().panel.nextButton());
    EXPECT_EQ(f().panel.page(), 0);
    d.seconds(1);
    tapOn(view->fridgeDoor());
    EXPECT_FALSE(played("oven open.mp3"));
    tapOn(f().panel.nextButton());
    EXPECT_EQ(f().panel.page(), 1);
    EXPECT_FALSE(f().hint->isVisible());

    ASSERT_TRUE(d.until([&] { return f().hint->isVisible(); }, 90));
    EXPECT_NEAR(double(d.frameCount()), 150, 1);
    EXPECT_TRUE(arrowAtDesign(320, 485));
    tapOn(view->fridgeDoor());
    EXPECT_EQ(playCount("oven open.mp3"), 1);
    EXPECT_EQ(Driver::pictureOf(view->fridgeDoor()), "IceCream_Fridge_DoorOpen.png");
    EXPECT_EQ(view->fridgeDoor()->position(), Vec2(194, 469));
    EXPECT_EQ(view->fridgeDoor()->tag(), IceCreamView2::kDoorOpened);
    ASSERT_TRUE(d.until([&] { return view->glassBox()->tag() == IceCreamView2::kBoxOnTable; }, 90));
    EXPECT_TRUE(arrowAtDesign(749, 399));
}

// The box drops into the fridge as soon as its box meets the target, the finger still down; later
// moves and the release leave it there.
TEST_F(FreezingScreen, TheBoxDropsWhileTheFingerIsStillDown) {
    playTo("door");
    eng::Sprite* box = view->glassBox();
    ASSERT_TRUE(d.until([&] { return box->tag() == IceCreamView2::kBoxOnTable && ready(); }, 120));
    const Vec2 from = Driver::tapPoint(box);
    const Vec2 to = world(351, 527);
    d.down(from);
    d.frame();
    int moves = 0;
    while (box->tag() != IceCreamView2::kBoxInside && moves < 30) {
        ++moves;
        d.move(from + (to - from) * (float(moves) / 30));
        d.frame();
    }
    ASSERT_EQ(box->tag(), IceCreamView2::kBoxInside);
    EXPECT_LT(moves, 30) << "dropped before the end of the way";
    EXPECT_EQ(box->position(), Vec2(301, 477));
    EXPECT_FLOAT_EQ(box->scaleX(), 0.7f);
    EXPECT_EQ(view->fridgeDoor()->tag(), IceCreamView2::kDoorLoaded);
    EXPECT_TRUE(homeButtonShown());
    d.move(to + Vec2(100, 50));
    d.frame();
    d.up(to + Vec2(100, 50));
    d.frame();
    EXPECT_EQ(box->position(), Vec2(301, 477));
    d.seconds(0.5);
    EXPECT_TRUE(arrowAtDesign(220, 485)) << "the arrow on the open door";
}

// Switched on, the fridge takes no touch for 9.7 s ("Well Done" at once, "Great Work" then); the run
// sound loops until the switch-off, which points the arrow back at the door.
TEST_F(FreezingScreen, TheFridgeRunsWithInputLocked) {
    playTo("switch on");
    const uint64_t on = tappedAt();
    EXPECT_EQ(caption(), "Well Done");
    EXPECT_EQ(Driver::pictureOf(view->fridgeSwitch()), "img_oven_switch_on.png");
    d.seconds(5);
    tapOn(f().panel.nextButton());
    EXPECT_EQ(f().panel.page(), 0) << "no touch while the fridge runs";
    ASSERT_TRUE(d.until([&] { return view->fridgeSwitch()->tag() == IceCreamView2::kSwitchDone; }, 400));
    EXPECT_NEAR(double(d.frameCount() - on), 60 * 9.7, 1.5);
    EXPECT_TRUE(ready());
    EXPECT_EQ(caption(), "Great Work");
    EXPECT_EQ(view->fridgeSwitch()->opacity(), 250);
    EXPECT_EQ(Driver::pictureOf(view->timer()), "timer_frame12.png");
    EXPECT_TRUE(arrowAtDesign(269, 356));
    EXPECT_TRUE(playing("oven run sound.mp3"));
    d.seconds(5);
    EXPECT_TRUE(playing("oven run sound.mp3")) << "it loops past its length";

    playOn("switch on", "switch off");
    EXPECT_FALSE(playing("oven run sound.mp3"));
    EXPECT_EQ(Driver::pictureOf(view->fridgeSwitch()), "img_oven_switch.png");
    EXPECT_EQ(view->fridgeDoor()->tag(), IceCreamView2::kDoorFrozen);
    EXPECT_TRUE(arrowAtDesign(320, 485));
    EXPECT_TRUE(StoerString.empty()) << "neither caption is recorded";
}

// The switch answers again until the fridge leaves, half a second after the box is out: a second
// switch-off and a door opened then do not arm the box on the table for the fridge again.
TEST_F(FreezingScreen, TheBoxOutOfTheFridgeStaysOut) {
    playTo("box out");
    tapOn(view->fridgeSwitch());
    tapOn(view->fridgeDoor());
    EXPECT_EQ(playCount("oven open.mp3"), 3) << "the door opened a third time";
    d.seconds(1.5);
    EXPECT_EQ(view->glassBox()->tag(), IceCreamView2::kBoxBack);
    EXPECT_TRUE(arrowOnTool(0));
    playOn("box out", "lid");
    EXPECT_EQ(view->glassBox()->tag(), IceCreamView2::kBoxLidOff);
}

// Until the box is back on the table no item is taken: while the panel is free each tap shakes the
// item. Then the cup comes first.
TEST_F(FreezingScreen, ThePanelRefusesEveryItemUntilTheBoxIsOut) {
    d.seconds(2.6);
    for (int k = 0; k < 4; ++k) {
        const int before = shakes();
        tapOn(f().panel.tool(k));
        EXPECT_EQ(shakes(), before + 1) << "item " << k;
    }
    playTo("switch off");
    d.seconds(1);
    const int entries = playCount("tool entry.mp3");
    tapOn(f().panel.tool(0));
    EXPECT_EQ(playCount("tool entry.mp3"), entries) << "no cup";
    EXPECT_EQ(f().stepState, IceCreamView2::kBoxIn);

    playOn("switch off", "box out");
    ASSERT_TRUE(d.until([&] { return f().panel.isNext(0); }, 60));
    EXPECT_TRUE(arrowOnTool(0));
    EXPECT_LT(view->fridgeDoor()->position().x, 0) << "the fridge has left";
    playOn("box out", "pick 0");
    EXPECT_TRUE(d.until([&] { return view->cup()->position() == Vec2(298, 374); }, 60)) << "the cup slides in";
}

// A drag let go short of its target: the object jumps back to where it was taken, takes the same
// tag and arrow again, and the home button stays hidden until a later drop lands.
struct MissedDrop {
    const char* what;
    const char* before;  // the row after which the object is armed
    const char* drop;    // the row that then drops it
    FreezingPlay::Part object;
    int armed;
    Vec2 rest;
    float seconds;
    Vec2 arrow;
    Vec2 target;         // a design point over its drop target
    int dropped;         // its tag once dropped there
};

std::ostream& operator<<(std::ostream& o, const MissedDrop& r) { return o << r.what; }

class FreezingMissedDrop : public FreezingScreen, public ::testing::WithParamInterface<MissedDrop> {};

TEST_P(FreezingMissedDrop, TheObjectJumpsBackAndWaitsForTheSameDrag) {
    const MissedDrop& r = GetParam();
    playTo(r.before);
    eng::Sprite* object = (view->*r.object)();
    ASSERT_TRUE(d.until([&] { return object->tag() == r.armed && ready(); }, 300));
    carryAndRelease(object, world(560, 640));
    const uint64_t released = tappedAt();
    EXPECT_FALSE(homeButtonShown());
    ASSERT_TRUE(d.until([&] { return object->position() == r.rest; }, 60));
    EXPECT_NEAR(double(d.frameCount() - released), 60 * r.seconds, 1.5);
    d.frame();
    EXPECT_EQ(object->tag(), r.armed);
    EXPECT_TRUE(arrowAtDesign(r.arrow.x, r.arrow.y));
    d.seconds(1);
    EXPECT_FALSE(homeButtonShown());

    playOn(r.before, r.drop);
    EXPECT_TRUE(homeButtonShown());
}

// Pressed halfway back, the object stops under the finger and stays there (no arrow at its rest),
// and carried on from there it drops onto its target.
TEST_P(FreezingMissedDrop, TakenAgainOnItsWayBackItStopsThere) {
    const MissedDrop& r = GetParam();
    playTo(r.before);
    eng::Sprite* object = (view->*r.object)();
    ASSERT_TRUE(d.until([&] { return object->tag() == r.armed && ready(); }, 300));
    carryAndRelease(object, world(560, 640));
    d.frame(int(30 * r.seconds));
    const Vec2 at = Driver::tapPoint(object);
    ASSERT_GT(object->position().distance(r.rest), 20) << "already back";
    d.down(at);
    d.frame();
    const Vec2 held = object->position();
    d.seconds(r.seconds + 0.2);
    EXPECT_EQ(object->position(), held) << "it went on back";
    EXPECT_FALSE(arrowAtDesign(r.arrow.x, r.arrow.y)) << "the arrow at its rest";
    const Vec2 to = world(kitchen::S(r.target.x, r.target.y));
    for (int k = 1; k <= 30 && object->tag() != r.dropped; ++k) {
        d.move(at + (to - at) * (float(k) / 30));
        d.frame();
    }
    d.up(to);
    d.frame();
    EXPECT_EQ(object->tag(), r.dropped) << "never dropped";
    EXPECT_TRUE(homeButtonShown());
    d.seconds(r.seconds + 0.2);
    EXPECT_NE(object->position(), r.rest);
}

const MissedDrop kMissedDrops[] = {
    {"BoxIntoTheFridge", "door", "box in", &IceCreamView2::glassBox, IceCreamView2::kBoxOnTable, {726, 321}, 0.5f,
     {749, 399}, {351, 527}, IceCreamView2::kBoxInside},
    {"BoxOutOfTheFridge", "door again", "box out", &IceCreamView2::glassBox, IceCreamView2::kBoxFrozen, {301, 477},
     0.5f, {317, 539}, {776, 371}, IceCreamView2::kBoxBack},
    {"SpoonOntoTheCup", "spoon 1", "scoop 1", &IceCreamView2::spoon, IceCreamView2::kSpoonLoaded + 1, {781, 349},
     0.2f, {767, 393}, {370, 511}, IceCreamView2::kSpoonDropped},
};

INSTANTIATE_TEST_SUITE_P(Drags, FreezingMissedDrop, ::testing::ValuesIn(kMissedDrops),
                         [](const ::testing::TestParamInfo<MissedDrop>& i) { return std::string(i.param.what); });

// The spoon's item answers nothing while the spoon it brought waits on the table: no second spoon,
// no extra scoop, no shake. Each drop fills the next scoop and sends the spoon back off to the right.
TEST_F(FreezingScreen, EachSpoonFillsTheNextScoop) {
    playTo("lid");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE("scoop " + std::to_string(n));
        const std::string spoonRow = "spoon " + std::to_string(n);
        playOn(n == 1 ? "lid" : "scoop " + std::to_string(n - 1), spoonRow);
        eng::Sprite* spoon = view->spoon();
        ASSERT_TRUE(d.until([&] { return spoon->tag() == IceCreamView2::kSpoonLoaded + n && ready(); }, 300));
        const int entries = playCount("tool entry.mp3"), before = shakes();
        tapOn(f().panel.tool(1));
        d.seconds(1);
        EXPECT_EQ(view->scoopCount(), n);
        EXPECT_EQ(playCount("tool entry.mp3"), entries);
        EXPECT_EQ(shakes(), before);
        EXPECT_EQ(spoon->position(), Vec2(781, 349));
        EXPECT_EQ(spoon->tag(), IceCreamView2::kSpoonLoaded + n);

        playOn(spoonRow, "scoop " + std::to_string(n));
        EXPECT_EQ(spoon->position(), Vec2(320, 491));
        EXPECT_EQ(Driver::pictureOf(spoon), "ice_cream_spoon.png");
        d.seconds(0.6);
        for (int s = 1; s <= 3; ++s) EXPECT_EQ(view->scoop(s)->opacity(), s <= n ? 255 : 0) << "scoop " << s;
        if (n < 3) {
            EXPECT_EQ(spoon->position(), Vec2(781 + 900, 349));
            EXPECT_TRUE(f().panel.isNext(1));
            EXPECT_TRUE(arrowOnTool(1));
        }
    }
    ASSERT_TRUE(d.until([&] { return f().panel.isNext(2); }, 300));
    EXPECT_EQ(f().panel.tool(1)->tag(), kitchen::kTagDoneTool);
    EXPECT_EQ(view->glassBox()->position().x, kitchen::kFarAway);
    EXPECT_TRUE(arrowOnTool(2));
}

// After the fruits the sticks wait on the second page: the down button pulses and no arrow shows
// until the page is open; each page turn runs the delayed arrow again, which shows only while
// item 4 is on view.
TEST_F(FreezingScreen, TheSticksArrowFollowsThePages) {
    playTo("pick 3");
    ASSERT_TRUE(d.until([&] { return f().panel.isNext(4) && f().panel.nextButton()->numberOfRunningActions() > 0; }, 300));
    for (int i = 0; i < 90; ++i) {
        d.frame();
        ASSERT_EQ(f().hint->hintArrow()->opacity(), 0) << "an arrow before the page turn";
    }
    waitReady();
    for (int round = 0; round < 2; ++round) {
        tapShown(kPageDown);
        const uint64_t turned = tappedAt();
        ASSERT_TRUE(d.until([&] { return arrowOnTool(4); }, 120));
        EXPECT_EQ(d.frameCount() - turned, 48u);
        tapShown(kPageUp);
        d.seconds(1.5);
        EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    }
}

// Sticks taken before the page turn's arrow came: the arrow never comes.
TEST_F(FreezingScreen, TheSticksDropAPendingArrow) {
    playTo("page down");
    d.seconds(0.4);
    ASSERT_TRUE(f().panel.isShown(4));
    tapOn(f().panel.tool(4));
    ASSERT_TRUE(f().toolInUse);
    for (int i = 0; i < 120; ++i) {
        d.frame();
        ASSERT_EQ(f().hint->hintArrow()->opacity(), 0) << "frame " << i;
    }
}

}  // namespace
