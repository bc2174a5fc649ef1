// The dough screen played by the test driver, aiming at nodes by picture name.
#include "dishes/samosa/samosa_view1.h"

#include "engine/testing/driver.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/samosa_driving.h"

using namespace samosa_testing;

namespace {

const char* const kTool = "Samosa_2_panelItme_%d.png";
const char* const kJug = "MSV_water_jug_1.png";
const char* const kFlourSpoon = "PizzaViewMainFloorSpoon.png";
const char* const kLoadedSpoon = "PizzaViewFloorSpoonuse.png";
const char* const kOilBottle = "BurgerViewMainOilBottle.png";
const char* const kShaker = "BurgerViewMainSolat.png";
const char* const kMixer = "mixer_ani1.png";

// Marker heights at which the five meter steps are stopped (ignored in guided play).
struct Stops {
    float jug, flour, oil, salt, mixer;
};

class DoughScreen : public SamosaDriving {
protected:
    void start(bool guided) {
        view = SamosaDriving::start<SamosaView1>(guided, "SamosaView1");
        ASSERT_NE(view, nullptr);
    }

    void tapTool(int k) { SamosaDriving::tapTool(kTool, k); }

    // Carries the flour spoon onto the bowl; returns the frame of the drop (0: none).
    uint64_t spoonToBowl() {
        eng::Node* spoon = shown(kFlourSpoon);
        eng::Node* loaded = d.find(kLoadedSpoon);
        if (!spoon || !loaded) return 0;
        return dragUntil(spoon, world(661, 550), [&] { return loaded->opacity() == 250; });
    }

    // Presses the shaker and holds it until the marker reaches y (guided: until the meter has
    // stopped itself), then lets go.
    void holdShaker(bool guided, float y) {
        Vec2 at = Driver::tapPoint(shown(kShaker));
        d.down(at);
        d.frame();
        if (guided)
            ASSERT_TRUE(d.until([&] { return !f().meter.ticking(); }, 600));
        else
            waitMarker(y);
        d.up(at);
        d.frame();
    }

    // Plays the screen from its start up to the moment tool `upTo` may be taken (6: to the end
    // of the mixer's tap).
    void play(bool guided, Stops s, int upTo = 6) {
        d.seconds(2.5);
        EXPECT_TRUE(arrowOnTool(0));
        tapTool(0);  // the bowl
        d.seconds(4.2);
        EXPECT_TRUE(arrowOnTool(1));
        if (upTo == 1) return;

        tapTool(1);  // the water jug
        stopPoint(guided, s.jug);
        tapShown(kJug);
        d.seconds(6.3);
        EXPECT_TRUE(arrowOnTool(2));
        if (upTo == 2) return;

        tapTool(2);  // the flour
        d.seconds(0.8);
        EXPECT_TRUE(arrowAtDesign(233, 587));
        EXPECT_NE(spoonToBowl(), 0u);
        stopPoint(guided, s.flour);
        tapShown(kLoadedSpoon);
        d.seconds(5.1);
        EXPECT_TRUE(arrowOnTool(3));
        waitTouch();  // touch comes back 0.2 s after the advance
        if (upTo == 3) return;

        tapTool(3);  // the oil
        d.seconds(1.6);
        stopPoint(guided, s.oil);
        tapShown(kOilBottle);
        d.seconds(4.8);
        // Tool 4 waits on the next page: the button pulses and the arrow waits for the page.
        EXPECT_FALSE(arrowOnTool(4));
        EXPECT_GT(f().panel.nextButton()->numberOfRunningActions(), 0);
        waitTouch();
        tapShown("CommonPaneldownBtn.png");
        EXPECT_EQ(f().panel.nextButton()->numberOfRunningActions(), 0);
        d.seconds(1.0);
        EXPECT_TRUE(arrowOnTool(4));
        if (upTo == 4) return;

        tapTool(4);  // the salt: press and hold
        d.seconds(1.0);
        holdShaker(guided, s.salt);
        d.seconds(4.4);
        EXPECT_TRUE(arrowOnTool(5));
        if (upTo == 5) return;

        tapTool(5);  // the mixer
        stopPoint(guided, s.mixer);
        tapShown(kMixer);
    }

    // A fresh screen played on to the flour spoon out of its sack; the spoon (null: not on view).
    eng::Node* flourSpoonOut() {
        start(false);
        play(false, {520, 0, 0, 0, 0}, 2);
        tapTool(2);
        d.seconds(0.8);
        return shown(kFlourSpoon);
    }

    SamosaView1* view = nullptr;
};

}  // namespace

TEST_F(DoughScreen, NormalPlayRecordsOneWordPerMeterStepAndHandsOver) {
    start(false);
    EXPECT_EQ(setting->scale(), 1.0f);
    play(false, {520, 320, 470, 545, 600});
    uint64_t tapped = d.frameCount();
    // jug, flour, oil, salt, mixer; the bowl's praise is not recorded
    expectRatings({kPerfect, kLow, kOkay, kGreat, kLow});
    ASSERT_TRUE(d.until([&] { return d.sceneClass() != "SamosaView1"; }, 600));
    EXPECT_NEAR(double(d.frameCount() - tapped), 6.6 * 60, 2);  // 3 s of mixing, then 3.6 s
    EXPECT_EQ(d.sceneClass(), "SamosaView2");
    EXPECT_FALSE(ViewFail);
}

TEST_F(DoughScreen, GuidedPlayStopsEveryMeterAtPerfect) {
    start(true);
    d.seconds(2.5);
    tapTool(0);
    d.seconds(4.2);
    tapTool(1);
    d.seconds(1.0);
    EXPECT_FALSE(f().gate.touchEnabled());  // off until the meter stops itself
    eng::Node* jug = shown(kJug);
    ASSERT_NE(jug, nullptr);
    ASSERT_TRUE(d.until([&] { return !f().meter.ticking(); }, 600));
    EXPECT_FLOAT_EQ(f().meter.markerY(), 513.5f);
    EXPECT_TRUE(f().gate.touchEnabled());

    start(true);
    play(true, {0, 0, 0, 0, 0});
    // The salt press was held until the marker stopped itself.
    expectRatings(std::vector<Words>(5, kPerfect));
    EXPECT_EQ(setting->scale(), 0.0f);  // the settings button never shows in guided play
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "SamosaView2"; }, 600));
}

TEST_F(DoughScreen, MissedFlourDropHopsBackAndTheSpoonIsTakenAgainAtOnce) {
    eng::Node* spoon = flourSpoonOut();
    ASSERT_NE(spoon, nullptr);
    Vec2 rest = spoon->position();

    carryAndRelease(spoon, world(450, 300));
    EXPECT_FALSE(setting->homeButton()->isVisible());  // hidden while carried
    EXPECT_FALSE(d.find(kLoadedSpoon)->isVisible());
    EXPECT_TRUE(spoon->isVisible());
    EXPECT_GT(spoon->numberOfRunningActions(), 0);  // the hop
    d.seconds(0.25);
    EXPECT_EQ(spoon->position(), rest);
    EXPECT_TRUE(arrowAtDesign(233, 587));
    EXPECT_TRUE(f().gate.busy());  // the busy lock gates releases only: the pick-up works at once

    EXPECT_NE(spoonToBowl(), 0u);
    EXPECT_TRUE(setting->homeButton()->isVisible());
    EXPECT_TRUE(f().meter.ticking());
}

TEST_F(DoughScreen, OilBottleAnswersOnlyOnceItHasComeToRest) {
    start(false);
    play(false, {520, 320, 0, 0, 0}, 3);
    tapTool(3);
    d.seconds(1.0);
    EXPECT_TRUE(f().meter.ticking());
    tapShown(kOilBottle);  // too early: nothing happens
    EXPECT_TRUE(f().meter.ticking());
    EXPECT_EQ(StoerString.size(), 2u);
    d.seconds(0.6);
    tapShown(kOilBottle);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_EQ(StoerString.size(), 3u);
    EXPECT_NE(d.find("BurgerViewMainOilBottleFallDown.png"), nullptr);
}

TEST_F(DoughScreen, SaltMeterRisesOnlyWhileHeldAndIgnoresAnEarlyRelease) {
    start(false);
    play(false, {520, 320, 470, 0, 0}, 4);
    tapTool(4);
    d.seconds(0.8);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_FLOAT_EQ(f().meter.markerY(), 218.0f);

    // Pressed and let go inside the meter's 1 s busy lock: the release is ignored.
    d.tap(Driver::tapPoint(shown(kShaker)));
    EXPECT_TRUE(f().meter.ticking());
    d.seconds(0.5);
    EXPECT_GT(f().meter.markerY(), 218.0f);
    EXPECT_EQ(StoerString.size(), 3u);

    // The next release, anywhere, ends the hold.
    d.tap(world(300, 650));
    EXPECT_FALSE(f().meter.ticking());
    expectRatings({kPerfect, kLow, kOkay, kLow});
}

TEST_F(DoughScreen, SaltHeldToTheTopFailsAndTheLateReleaseRecordsFailAgain) {
    start(false);
    play(false, {520, 320, 470, 0, 0}, 4);
    tapTool(4);
    d.seconds(1.0);
    Vec2 at = Driver::tapPoint(shown(kShaker));
    d.down(at);
    d.frame();
    ASSERT_TRUE(d.until([&] { return ViewFail; }, 600));
    EXPECT_EQ(StoerString.back(), "Fail");
    d.seconds(0.9);
    EXPECT_EQ(boards(), 0);
    d.seconds(0.2);
    EXPECT_EQ(boards(), 1);
    d.up(at);
    d.frame();
    expectRatings({kPerfect, kLow, kOkay, kFail, kFail});
}

// Once taken, a tool stays out of reach until its step hands over, even where the step leaves
// touch on and no tool in use for a moment.
TEST_F(DoughScreen, ATakenToolCannotBeTakenAgainDuringItsStep) {
    start(false);
    play(false, {520, 0, 0, 0, 0}, 1);
    tapTool(1);
    waitMarker(520);
    tapShown(kJug);
    d.seconds(2.6);  // touch is back, the jug still on its way out
    ASSERT_TRUE(f().gate.touchEnabled());
    tapShown("MSV_water_jug.png");
    EXPECT_EQ(playCount("water pour.mp3"), 1);
    EXPECT_EQ(StoerString.size(), 1u);

    start(false);
    play(false, {520, 320, 470, 0, 0}, 3);
    tapTool(3);
    d.seconds(1.6);
    waitMarker(470);
    tapShown(kOilBottle);
    d.seconds(4.4);  // touch is back, the advance still to come
    ASSERT_TRUE(f().gate.touchEnabled());
    tapTool(3);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_FALSE(f().toolInUse);
    d.seconds(0.4);
    EXPECT_TRUE(f().panel.isNext(4));
    EXPECT_EQ(f().stepState, 4);

    start(false);
    play(false, {520, 320, 470, 545, 0}, 5);
    tapTool(5);
    waitMarker(520);
    tapShown(kMixer);
    d.seconds(2.7);  // touch is back, still mixing
    ASSERT_TRUE(f().gate.touchEnabled());
    tapTool(5);
    EXPECT_FALSE(f().meter.ticking());
    ASSERT_TRUE(d.until([&] { return d.sceneClass() != "SamosaView1"; }, 600));
    EXPECT_EQ(StoerString.size(), 5u);
}

// The flour spoon pressed again on its hop back is carried from there: the arrow stays on the bowl
// while it is carried (the hop's landing, which points at the rest, never comes), and set down on
// the bowl it waits for its meter tap.
TEST_F(DoughScreen, TheFlourSpoonTakenOnItsHopBackStaysCarried) {
    eng::Node* spoon = flourSpoonOut();
    ASSERT_NE(spoon, nullptr);
    carryAndRelease(spoon, world(450, 300));
    d.frame(2);
    ASSERT_TRUE(f().items.goingBack(spoon));

    const Vec2 at = Driver::tapPoint(spoon);
    d.down(at);
    d.frame();
    d.move(at + Vec2(0, 10));
    d.seconds(0.4);
    EXPECT_TRUE(arrowAtDesign(564, 528));
    EXPECT_FALSE(arrowAtDesign(233, 587));
    EXPECT_FALSE(spoon->isVisible());
    EXPECT_TRUE(d.find(kLoadedSpoon)->isVisible());

    eng::Node* loaded = d.find(kLoadedSpoon);
    EXPECT_NE(dragFrom(at + Vec2(0, 10), world(661, 550), [&] { return loaded->opacity() == 250; }), 0u);
    EXPECT_TRUE(f().meter.ticking());
}
