// The rainbow salad's road as a player plays it from a first launch: the level book, the
// supermarket, the salad's kitchen screen with all twenty-nine tools, the score board and the book
// again with the done star. Every input aims at a node on view with the package's picture sizes and
// is recorded in the runner's script words as it is sent; with ROAD_SCRIPT=FILE set the recording
// is written there (that is how scripts/salad.txt is made).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/salad/rainbow_salad_steps.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::RoadDriving;
using namespace salad;

namespace {

constexpr int kSaladDish = 8;
// Marker height 521 (tick 202): the middle of the Perfect band.
constexpr float kPerfect = kitchen::kMeterStart + 1.5f * 202;

class SaladRoad : public RoadDriving {
protected:
    Rainbow_Salad_View* salad() const { return screen<Rainbow_Salad_View>("Rainbow_Salad_View"); }
    const kitchen::KitchenFrame& f() const { return salad()->frame(); }
    Vec2 world(float x, float y) const { return salad()->convertToWorldSpace(Vec2(x, y)); }
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }

    // Tool k once it may be taken, turning to its page when the next-page button pulses for it.
    void take(int k) {
        const kitchen::ToolPanel& panel = f().panel;
        ASSERT_TRUE(p.until([&] { return !f().toolInUse && panel.nextIndex() == k && f().gate.touchEnabled(); }, 900))
            << "tool " << k;
        if (!panel.isShown(k)) {
            // The second sugar hands over to the spoon's page without a pulse.
            EXPECT_EQ(panel.nextButton()->numberOfRunningActions() > 0, k != 24) << "the pulse for tool " << k;
            p.tapNode(panel.nextButton());
            ASSERT_TRUE(p.until([&] { return panel.isShown(k) && f().gate.touchEnabled(); })) << "page of tool " << k;
        }
        p.tapNode(panel.tool(k));
    }
    void armed(int a) { ASSERT_TRUE(p.until([&] { return salad()->armedStep() == a; }, 900)) << "armed step " << a; }
    // Waits for the armed step and the marker, then taps the node.
    void meterTap(int a, eng::Node* n) {
        armed(a);
        ASSERT_TRUE(p.until([&] { return f().meter.markerY() >= kPerfect; }, 900)) << "armed step " << a;
        p.tapNode(n);
    }
    void meterTap(int a) { meterTap(a, f().carrier); }
    // Presses the node and carries it toward a point of the screen until it is dropped.
    void carry(eng::Node* n, float x, float y) {
        ASSERT_TRUE(p.until([&] { return f().gate.touchEnabled() && n->numberOfRunningActions() == 0; }, 600));
        EXPECT_NE(p.dragUntil(n, world(x, y), [&] { return !f().objectDrag; }), 0u) << "never dropped";
    }

    // ---- the fruit cycle -------------------------------------------------------------------

    // The fruit taken from its tool and carried onto the tray in the same touch.
    void produce(int k) {
        const kitchen::ToolPanel& panel = f().panel;
        ASSERT_TRUE(p.until([&] { return !f().toolInUse && panel.nextIndex() == k && f().gate.touchEnabled(); }, 900))
            << "tool " << k;
        if (!panel.isShown(k)) {
            p.tapNode(panel.nextButton());
            ASSERT_TRUE(p.until([&] { return panel.isShown(k) && f().gate.touchEnabled(); }));
        }
        EXPECT_NE(p.dragUntil(panel.tool(k), world(548, 330), [&] { return salad()->armedStep() != kProduceCarried; }), 0u);
    }
    // Knife strokes over a phase (the carried item's tag): pressed at the knife, let go 20 lower
    // (or 20 to the right).
    void cut(int phase, int strokes = 1, bool right = false) {
        for (int i = 0; i < strokes; ++i) {
            ASSERT_TRUE(p.until([&] {
                return salad()->armedStep() == kKnife && salad()->knife()->isVisible() &&
                       f().carrier->tag() == phase && f().gate.touchEnabled();
            }, 900)) << "phase " << phase;
            const Vec2 k = salad()->knife()->position();
            p.down(world(k.x, k.y + 10));
            p.up(right ? world(k.x + 20, k.y + 10) : world(k.x, k.y - 20));
        }
    }
    void slices(int fruit) {
        armed(kSlicesCarried);
        eng::Node* s = salad()->boardSlice(fruit);
        if (fruit == kSixth)
            carry(s, 188, 312);
        else
            carry(s, 167, 415);
    }

    void fruits() {
        p.note("the rainbow salad: the tray and the serving bowl");
        take(0);
        take(1);
        p.note("the apple, halved and cut in five");
        produce(2);
        cut(kApple);
        cut(kHalfApple, 5);
        slices(kApple);
        p.note("the pineapple in four");
        produce(3);
        cut(kPineapple);
        cut(kPineapple2);
        cut(kPineapple3);
        cut(kPineapple4, 1, true);
        slices(kPineapple);
        p.note("the orange, halved and cut in five");
        produce(4);
        cut(kOrange);
        cut(kHalfOrange, 5);
        slices(kOrange);
        p.note("the banana, turned and cut in three");
        produce(5);
        armed(kPeel);
        p.tapNode(salad()->fruit(kBanana));
        cut(kBanana, 3);
        slices(kBanana);
        p.note("the strawberry in two");
        produce(6);
        cut(kStrawberry);
        cut(kStrawberry2, 1, true);
        slices(kStrawberry);
        p.note("the three toppings on the meter");
        for (int k = 7; k <= 9; ++k) {
            take(k);
            meterTap(kRedBerries + (k - 7));
        }
        p.note("the cutting plate and the sixth produce, cut sideways");
        take(10);
        produce(11);
        cut(kSixth, 1, true);
        slices(kSixth);
    }

    // ---- the syrups ----------------------------------------------------------------------------

    // The stirring spoon rated; the stove's loop stops with the stirring's frames.
    void stir(int a) {
        meterTap(a, salad()->spoon());
        ASSERT_TRUE(p.until([&] { return !playing("whisk stir.mp3"); }, 900));
        EXPECT_FALSE(playing("stove ideal sound.mp3")) << "the stirring silences the stove";
    }
    void sugar() {
        armed(kSugar);
        ASSERT_TRUE(p.until([&] { return f().gate.touchEnabled(); }));
        const Vec2 at = Driver::tapPoint(f().carrier);
        p.down(at);
        ASSERT_TRUE(p.until([&] { return f().meter.markerY() >= kPerfect; }, 900));
        p.up(at);
    }
    void knob() { p.tapNode(salad()->knob()); }

    void syrups() {
        p.note("the first syrup: stove, pan, knob, sugar held, water, a stir");
        take(12);
        take(13);
        armed(kKnobOn);
        knob();
        EXPECT_TRUE(playing("stove ideal sound.mp3"));
        take(14);
        sugar();
        take(15);
        meterTap(kWater);
        take(16);
        stir(kStirSugar);
        p.note("the cut produce into the pan, green onion, a stir, the knob off");
        take(17);
        armed(kCutProduce);
        carry(f().carrier, 411, 521);
        take(18);
        meterTap(kGreenOnion);
        stir(kStirOnion);
        armed(kKnobOff);
        knob();
        p.note("the second syrup: stove, pan, knob, orange and red juice, sugar held, a stir, the knob off");
        take(19);
        take(20);
        armed(kKnobOn);
        knob();
        EXPECT_TRUE(playing("stove ideal sound.mp3"));
        take(21);
        meterTap(kOrangeJuice);
        take(22);
        meterTap(kRedJuice);
        take(23);
        sugar();
        take(24);
        stir(kStirJuice);
        armed(kKnobOff);
        knob();
    }

    // ---- serving -------------------------------------------------------------------------------

    // Up to the pour's tap; returns the frame the pour ended (the serving bowl put away).
    uint64_t serving() {
        p.note("the bowl back, the two syrups spooned over the fruit, the mix");
        take(25);
        take(26);
        armed(kOrangeSpoon);
        carry(f().carrier, 238, 549);
        take(27);
        armed(kRedSpoon);
        carry(f().carrier, 238, 549);
        meterTap(kMix);
        p.note("the shell, the bowl carried to it and poured");
        take(28);
        armed(kServingBowl);
        carry(salad()->servingBowlFront(), 451, 481);
        meterTap(kPour);
        EXPECT_TRUE(p.until([&] { return !salad()->servingBowlFront()->isVisible(); }, 120));
        return d.frameCount();
    }
};

}  // namespace

// From a first launch to the book after the salad: 110 coins after the entry, 65 after the list,
// fourteen Perfect words give the full bar and 270 coins, paid once; the board opens 4.5 s after
// the pour; nothing of the kitchen plays on in the book, where the salad has its done star.
TEST_F(SaladRoad, FromTheFirstLaunchToTheDoneStar) {
    p.note("The rainbow salad road: a first launch, the book, the supermarket, the salad's screen with");
    p.note("its twenty-nine tools, the score board and the book. Recorded by tests/game/salad_road_test.cpp");
    p.note("(ROAD_SCRIPT=<absolute path> game_tests --gtest_filter=SaladRoad.*).");
    d.launchGame();
    EXPECT_EQ(coins(), 200);
    skipBookHint();
    p.blank();
    mainScreenToBook();
    chooseDish(kSaladDish, false);
    EXPECT_EQ(coins(), 110);
    p.blank();
    p.note("the supermarket: the whole list");
    EXPECT_EQ(shop("Rainbow_Salad_View"), 45);
    EXPECT_EQ(coins(), 65);
    ASSERT_NE(salad(), nullptr);

    p.blank();
    fruits();
    ASSERT_FALSE(HasFatalFailure());
    syrups();
    ASSERT_FALSE(HasFatalFailure());
    const uint64_t poured = serving();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    EXPECT_NEAR(double(d.frameCount() - poured), 270.0, 1.0) << "the board 4.5 s after the pour";
    EXPECT_EQ(StoerString, std::vector<std::string>(14, "Perfect"));
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kSaladDish)));

    p.blank();
    const int reward = collect();
    EXPECT_EQ(reward, 270);
    EXPECT_EQ(reward, earned(StoerString, kSaladDish, 14));
    EXPECT_EQ(coins(), 335);
    p.expectStore("CoinValue", "335");
    p.expectStore(doneFlagKey(kSaladDish), "true");
    EXPECT_TRUE(doneStar(kSaladDish));
    p.wait(1);
    EXPECT_EQ(coins(), 335) << "paid once";
    for (const char* file : {"stove ideal sound.mp3", "salt add.mp3", "whisk stir.mp3", "water pour.mp3"})
        EXPECT_FALSE(playing(file)) << file;

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
