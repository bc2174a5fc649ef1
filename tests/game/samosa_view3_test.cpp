// The frying and serving screen played by the test driver, aiming at nodes by picture name.
#include "dishes/samosa/samosa_view3.h"

#include "engine/testing/driver.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/samosa_driving.h"

using namespace samosa_testing;

namespace {

const char* const kTool = "Samosa_4_panelItme_%d.png";
const char* const kKnob = "BurgerView2StoveImgBtn.png";
const char* const kOilBottle = "BurgerViewMainOilBottle.png";
const char* const kRawSamosa = "full_roti_cut_part5.png";
const char* const kLadle = "SamosaView_handle.png";
const char* const kStoveLoop = "stove ideal sound.mp3";
const char* const kPlated = "samosa put in plate.mp3";

class FryingScreen : public SamosaDriving {
protected:
    void start(bool guided) {
        view = SamosaDriving::start<SamosaView3>(guided, "SamosaView3");
        ASSERT_NE(view, nullptr);
    }

    void tapTool(int k) { SamosaDriving::tapTool(kTool, k); }

    bool stoveHumming() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == kStoveLoop) return true;
        return false;
    }

    // Plays from the start up to the knob lit and the oil tool next.
    void lightStove() {
        d.seconds(2.5);
        EXPECT_TRUE(arrowOnTool(0));
        tapTool(0);  // the stove
        d.seconds(4.2);
        EXPECT_TRUE(arrowOnTool(1));
        tapTool(1);  // the pan
        d.seconds(4.2);
        EXPECT_TRUE(arrowAtDesign(451, 330));
        tapShown(kKnob);
        d.seconds(0.6);
        EXPECT_TRUE(arrowOnTool(2));
    }

    // The oil step, stopped at y (guided: once the meter has stopped itself); then the plate and
    // the samosa come in.
    void pourOil(bool guided, float y) {
        tapTool(2);
        d.seconds(1.6);
        stopPoint(guided, y);
        tapShown(kOilBottle);
        d.seconds(6.4);
        EXPECT_TRUE(arrowAtDesign(258, 278));
    }

    // Carries the samosa into the pan; returns the frame of the drop (0: none).
    uint64_t samosaToPan() {
        eng::Node* samosa = shown(kRawSamosa);
        if (!samosa) return 0;
        return dragUntil(samosa, world(537, 496), [samosa] { return samosa->opacity() == 255; });
    }

    // Takes the ladle and carries it onto the plate; returns the frame of the drop (0: none).
    uint64_t ladleToPlate() {
        tapTool(3);
        d.seconds(4.2);
        EXPECT_TRUE(arrowAtDesign(409, 591));
        eng::Node* ladle = shown(kLadle);
        if (!ladle) return 0;
        return dragUntil(ladle, world(245, 261), [this] { return played(kPlated); });
    }

    void playToTheLadle(bool guided, float oilStop) {
        lightStove();
        pourOil(guided, oilStop);
        ASSERT_NE(samosaToPan(), 0u);
        ASSERT_TRUE(d.until([&] { return arrowOnTool(3); }, 600));
    }

    // What is carried on this screen and may be let go short of its target.
    struct Carried {
        const char* picture;
        Vec2 rest;     // design point (the ladle's is fixed, the same at factor 1)
        Vec2 hint;     // where the arrow returns
        bool toLadle;  // play on to the ladle first
    };
    static std::vector<Carried> carried() {
        return {
            {kRawSamosa, {219, 254}, {258, 278}, false},
            {kLadle, {418, 523}, {409, 591}, true},
        };
    }
    // Plays a fresh screen on to the moment `c` waits to be carried; `n` is it (null: not on view).
    void playToCarry(const Carried& c, eng::Node*& n) {
        n = nullptr;
        start(false);
        lightStove();
        pourOil(false, 520);
        if (c.toLadle) {
            ASSERT_NE(samosaToPan(), 0u);
            ASSERT_TRUE(d.until([&] { return arrowOnTool(3); }, 600));
            tapTool(3);
            d.seconds(4.2);
        }
        n = shown(c.picture);
    }
    // Played to the carried thing, then let go far from the pan and the plate: it hops back.
    void playToMissedDrop(const Carried& c, eng::Node*& n) {
        playToCarry(c, n);
        ASSERT_NE(n, nullptr);
        carryAndRelease(n, world(700, 150));
    }

    SamosaView3* view = nullptr;
};

}  // namespace

TEST_F(FryingScreen, NormalPlayFriesServesAndOpensTheBoard) {
    start(false);
    EXPECT_EQ(setting->scale(), 1.0f);
    lightStove();
    EXPECT_TRUE(stoveHumming());
    pourOil(false, 545);
    expectRatings({kGreat});

    uint64_t inPan = samosaToPan();
    ASSERT_NE(inPan, 0u);
    eng::Node* samosa = d.find("Samosa_Anim1.png");
    ASSERT_NE(samosa, nullptr);
    // It browns for 7 s; the arrow moves to the ladle at that moment while it drifts on.
    ASSERT_TRUE(d.until([&] { return Driver::pictureOf(samosa) == "Samosa_Anim5.png"; }, 600));
    EXPECT_NEAR(double(d.frameCount() - inPan), 7.0 * 60, 2);
    EXPECT_TRUE(arrowOnTool(3));
    EXPECT_GT(samosa->numberOfRunningActions(), 0);
    d.seconds(3.1);
    EXPECT_EQ(samosa->numberOfRunningActions(), 0);

    uint64_t served = ladleToPlate();
    ASSERT_NE(served, 0u);
    EXPECT_NE(d.findVisible("Samosa_Anim5.png"), nullptr);  // the plated samosa
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    EXPECT_NEAR(double(d.frameCount() - served), 3.7 * 60, 2);
    EXPECT_FALSE(ViewFail);
    EXPECT_FALSE(stoveHumming());  // the dish is over
    d.seconds(2.0);
    EXPECT_EQ(boards(), 1);
    expectRatings({kGreat});
}

TEST_F(FryingScreen, GuidedPlayRatesPerfectAndEndsTheGuidedDish) {
    start(true);
    EXPECT_EQ(setting->scale(), 0.0f);
    lightStove();
    tapTool(2);
    d.seconds(1.0);
    EXPECT_FALSE(f().gate.touchEnabled());  // until the meter has stopped itself
    tapShown(kOilBottle);
    ASSERT_TRUE(d.until([&] { return !f().meter.ticking(); }, 600));
    EXPECT_FLOAT_EQ(f().meter.markerY(), 513.5f);
    tapShown(kOilBottle);  // no second rating from the tap
    d.seconds(6.4);
    expectRatings({kPerfect});

    ASSERT_NE(samosaToPan(), 0u);
    ASSERT_TRUE(d.until([&] { return arrowOnTool(3); }, 600));
    uint64_t served = ladleToPlate();
    ASSERT_NE(served, 0u);
    ASSERT_TRUE(d.until([&] { return !d.store().getBoolForKey(kGuided, true); }, 600));
    EXPECT_NEAR(double(d.frameCount() - served), 2.7 * 60, 2);
    EXPECT_EQ(boards(), 0);
    d.seconds(1.05);
    EXPECT_EQ(boards(), 1);
    EXPECT_EQ(setting->scale(), 0.0f);
    expectRatings({kPerfect});
}

TEST_F(FryingScreen, TouchIsOnFromTheStartAndOutOfOrderTapsChangeNothing) {
    start(false);
    d.seconds(1.9);  // the tools have slid in, the first arrow is still to come
    EXPECT_FALSE(arrowOnTool(0));
    tapTool(1);  // not next: it shakes
    EXPECT_FALSE(f().toolInUse);
    EXPECT_TRUE(played("Vibrate sound.mp3"));
    tapTool(0);  // before the first arrow
    EXPECT_TRUE(f().toolInUse);

    // The knob waits for the pan: a tap while the stove comes in lights nothing.
    ASSERT_TRUE(d.until([&] { return shown(kKnob) != nullptr; }, 40));
    ASSERT_TRUE(f().gate.touchEnabled());
    tapShown(kKnob);
    EXPECT_FALSE(stoveHumming());
    EXPECT_EQ(d.find(kKnob)->scaleX(), 1.0f);  // not turned
}

TEST_F(FryingScreen, OilBottleAnswersOnlyOnceTheMeterRuns) {
    start(false);
    lightStove();
    tapTool(2);
    d.seconds(1.0);
    tapShown(kOilBottle);
    EXPECT_FALSE(played("oil pour.mp3"));
    EXPECT_TRUE(f().meter.ticking());
    d.seconds(0.6);
    tapShown(kOilBottle);
    EXPECT_TRUE(played("oil pour.mp3"));
    EXPECT_FALSE(f().meter.ticking());
}

TEST_F(FryingScreen, MissedDropsHopBackAndTheObjectIsTakenAgain) {
    for (const Carried& c : carried()) {
        SCOPED_TRACE(c.picture);
        eng::Node* n = nullptr;
        playToMissedDrop(c, n);
        if (HasFatalFailure()) return;
        EXPECT_FALSE(setting->homeButton()->isVisible());
        d.seconds(0.25);
        EXPECT_EQ(n->position(), kitchen::S(c.rest.x, c.rest.y));
        EXPECT_TRUE(arrowAtDesign(c.hint.x, c.hint.y));
        EXPECT_TRUE(f().toolInUse);  // no tool can be taken meanwhile

        uint64_t dropped = c.toLadle ? dragUntil(n, world(245, 261), [this] { return played(kPlated); })
                                     : samosaToPan();
        EXPECT_NE(dropped, 0u);
        EXPECT_TRUE(setting->homeButton()->isVisible());
    }
}

// The ladle is served once: touching it while it leaves starts no second closing and no second
// board.
TEST_F(FryingScreen, ServedLadleCannotBeTakenAgain) {
    start(false);
    playToTheLadle(false, 520);
    eng::Node* ladle = nullptr;
    ASSERT_NE(ladleToPlate(), 0u);
    ladle = shown(kLadle);
    ASSERT_NE(ladle, nullptr);  // on its way out at the top
    dragUntil(ladle, world(245, 261), [] { return false; });
    EXPECT_EQ(playCount(kPlated), 1);
    d.seconds(5.0);
    EXPECT_EQ(boards(), 1);
}

TEST_F(FryingScreen, OilMeterLeftAloneFailsAndSilencesTheStove) {
    start(false);
    lightStove();
    tapTool(2);
    ASSERT_TRUE(d.until([&] { return ViewFail; }, 600));
    expectRatings({kFail});
    EXPECT_FALSE(stoveHumming());
    d.seconds(0.9);
    EXPECT_EQ(boards(), 0);
    d.seconds(0.2);
    EXPECT_EQ(boards(), 1);
    EXPECT_EQ(d.sceneClass(), "SamosaView3");  // the screen stays under the board
}

// Pressed again on its hop back, the samosa or the ladle stops there and follows the finger: the
// samosa fries in the pan and the ladle serves onto the plate, the hop's landing (the rest, the
// arrow there) never comes, and the ladle carries one scooped samosa however often it was taken.
TEST_F(FryingScreen, TakenAgainOnItsHopBackTheObjectIsCarriedOnFromThere) {
    for (const Carried& c : carried()) {
        SCOPED_TRACE(c.picture);
        eng::Node* n = nullptr;
        playToMissedDrop(c, n);
        if (HasFatalFailure()) return;
        d.frame(3);
        ASSERT_TRUE(f().items.goingBack(n));
        const uint64_t dropped = c.toLadle ? dragUntil(n, world(245, 261), [this] { return played(kPlated); })
                                           : dragUntil(n, world(537, 496), [n] { return n->opacity() == 255; });
        ASSERT_NE(dropped, 0u);
        d.seconds(0.25);
        EXPECT_NE(n->position(), kitchen::S(c.rest.x, c.rest.y));
        EXPECT_FALSE(arrowAtDesign(c.hint.x, c.hint.y));
        if (c.toLadle) {
            int scooped = 0;
            for (eng::Node* s : d.findAll("Samosa_Anim5.png")) scooped += s->parent() == n;
            EXPECT_EQ(scooped, 1);
        }
    }
}
