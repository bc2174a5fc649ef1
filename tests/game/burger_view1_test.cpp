// The second burger screen played by the test driver: oil, egg, sauce, salt, pepper and the stir,
// each rated by the timing meter, and the mix carried to the plate. Pictures take the package's
// listed sizes.
#include "dishes/burger/burger_view1.h"

#include "frame/globals.h"
#include "frame/kit/kit_effects.h"
#include "tests/game/burger_driving.h"

using namespace burger_testing;
using kitchen_testing::kPerfect;
using kitchen_testing::Words;

namespace {

class BurgerMixing : public BurgerDriving {
protected:
    void SetUp() override {
        view = mixing();
        ASSERT_NE(view, nullptr);
    }
    BurgerView1* view = nullptr;
};

}  // namespace

TEST_F(BurgerMixing, SixRatedStepsToThePlateAndTheNextScreen) {
    const Steps steps = mixingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t dropped = d.frameCount();
    expectRatings(std::vector<Words>(6, kPerfect));
    ASSERT_TRUE(d.until([&] { return atScreen("BurgerView2"); }, 600));
    EXPECT_NEAR(double(d.frameCount() - dropped), 3.3 * 60, 2) << "3.3 s after the drop";
    expectPackageComplete();
}

// The first arrow at 2.5 s on slot 1, touches from 3.0 s.
TEST_F(BurgerMixing, FirstArrowAndTheStartLock) {
    d.seconds(2.45);
    EXPECT_FALSE(arrowOnTool(0));
    d.seconds(0.1);
    EXPECT_TRUE(arrowOnTool(0));
    EXPECT_TRUE(arrowAtDesign(996 - 120 + 120, 507)) << "slot 1 less (80, 50)";
    EXPECT_TRUE(f().gate.busy());
    d.seconds(0.5);
    EXPECT_FALSE(f().gate.busy());
}

// A press that turns the page while the salt waits starts no hold: the release within the page's
// lock is not taken, and the salt is held and rated by a later press as usual.
TEST_F(BurgerMixing, APagePressWhileTheSaltWaitsStartsNoHold) {
    const Steps steps = mixingPlay();
    playTo(steps, "salt hold");
    waitReady();
    eng::Node* down = f().panel.nextButton();
    d.tap(Driver::tapPoint(down));
    EXPECT_EQ(f().panel.page(), 1);
    EXPECT_TRUE(f().gate.busy());
    d.seconds(1.5);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);
    EXPECT_FALSE(f().objectDrag);
    EXPECT_EQ(StoerString.size(), 3u);
    ASSERT_TRUE(play(Step::hold(at(300, 150))));
    expectRatings(std::vector<Words>(4, kPerfect));
}

// Taps after a step's rating do nothing more; a used item only shakes, also on page 2.
TEST_F(BurgerMixing, SecondTapsAndUsedItems) {
    const Steps steps = mixingPlay();
    struct Row {
        const char* after;  // the rated row
        Target again;       // tapped once more at once
        size_t ratings;
    };
    const Row rows[] = {{"oil tap", "BurgerViewMainOilBottleFallDown.png", 1},
                        {"egg tap", "BurgerViewEggFram1.png", 2},
                        {"sauce tap", "ImgTomatoBowlspoon.png", 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.after);
        view = mixing();
        playTo(steps, r.after);
        ASSERT_EQ(play(Steps{steps[rowOf(steps, r.after)]}), 1u);
        d.frame(3);
        eng::Node* again = resolve(r.again);
        ASSERT_NE(again, nullptr);
        d.tap(Driver::tapPoint(again));
        d.seconds(2);
        EXPECT_EQ(StoerString.size(), r.ratings);
    }
    // After the pepper the used items of page 2 shake too.
    view = mixing();
    playTo(steps, "tool 6");
    ASSERT_TRUE(d.until([&] { return ready() && f().panel.isNext(5); }, 600));
    for (int k : {4, 0}) {
        if (k == 0) {
            d.tap(Driver::tapPoint(f().panel.prevButton()));
            d.seconds(1.1);
        }
        const int shakes = playCount("Vibrate sound.mp3");
        d.tap(Driver::tapPoint(f().panel.tool(k)));
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes + 1) << "tool " << k + 1;
        d.seconds(1.1);
    }
}

// After the salt no arrow shows on page 1; the down button pulses until pressed, and 0.8 s after
// the turn the arrow is on the pepper.
TEST_F(BurgerMixing, AfterTheSaltTheArrowWaitsForPageTwo) {
    const Steps steps = mixingPlay();
    playTo(steps, "page 2");
    ASSERT_TRUE(d.until([&] { return ready() && f().panel.isNext(4); }, 600));
    d.seconds(1.0);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    eng::Sprite* down = f().panel.nextButton();
    EXPECT_GT(down->numberOfRunningActions(), 0);
    d.tap(Driver::tapPoint(down));
    EXPECT_EQ(down->getActionByTag(kPulseTag), nullptr) << "the pulse ended";
    d.seconds(0.85);
    EXPECT_TRUE(arrowOnTool(4));
}

// The sauce spoon and the mix released away from their squares jump back with their arrow; the
// screen takes nothing for a second.
TEST_F(BurgerMixing, MissedDropsJumpBack) {
    struct Row {
        const char* before;
        const char* picture;
        Vec2 rest;  // design point (zero: where the stir left the spoon)
        Vec2 arrow;
        float arrowAfter;
    };
    const Row rows[] = {{"sauce spoon onto the bowl", "ImgTomatoBowlspoon.png", {227, 354}, {221, 424}, 0.5f},
                        {"the mix onto the plate", "BurgerViewMainSpoonMix.png", {}, {445, 553}, 1.0f}};
    const Steps steps = mixingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        view = mixing();
        playTo(steps, r.before);
        ASSERT_TRUE(d.until([&] { return ready() && shown(r.picture) && !shown(r.picture)->numberOfRunningActions(); }, 600));
        eng::Node* n = shown(r.picture);
        const Vec2 home = n->position();
        carryAndRelease(n, world(150, 650));
        d.seconds(0.55);
        EXPECT_EQ(n->position(), r.rest == Vec2() ? home : kitchen::S(r.rest.x, r.rest.y));
        EXPECT_TRUE(f().gate.busy());
        d.seconds(r.arrowAfter - 0.5f);
        EXPECT_TRUE(arrowAtDesign(r.arrow.x, r.arrow.y));
        d.seconds(1.05f - r.arrowAfter);
        EXPECT_FALSE(f().gate.busy());
        // It lands when carried again.
        EXPECT_EQ(play(Steps{steps[rowOf(steps, r.before)]}), 1u);
    }
}

// A used tool answers no take as soon as its rating is made: the sauce (whose tap has no lock) and
// the salt (whose release lock ends before its step end) shake instead of starting again.
TEST_F(BurgerMixing, ARatedToolIsNotTakenAgain) {
    struct Row {
        const char* rated;
        int tool;
        float after;  // the tap on the tool this long after the rating
    };
    const Row rows[] = {{"sauce tap", 2, 0.1f}, {"salt hold", 3, 1.03f}};
    const Steps steps = mixingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rated);
        view = mixing();
        playTo(steps, r.rated);
        ASSERT_EQ(play(Steps{steps[rowOf(steps, r.rated)]}), 1u);
        d.seconds(r.after);
        ASSERT_TRUE(ready());
        const int shakes = playCount("Vibrate sound.mp3");
        d.tap(Driver::tapPoint(f().panel.tool(r.tool)));
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes + 1);
        EXPECT_FALSE(f().toolInUse) << "nothing taken";
        ASSERT_TRUE(d.until([&] { return ready() && f().panel.isNext(r.tool + 1); }, 600));
        d.seconds(3.3);
        EXPECT_EQ(f().stepState, r.tool + 1) << "the screen goes on to the next tool";
    }
}
