// The boiling, plating and topping screen played by the test driver from its own scene: the seven
// rated steps and the end of the dish, the meter's first second, the knob, and the dish tool.
#include "dishes/spaghetti/spaghetti_view1.h"

#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/spaghetti_driving.h"

using namespace kitchen_testing;
using namespace spaghetti_testing;

namespace {

const char* const kJug = "MSV_water_jug_1.png";
const char* const kDish = "Speghetti_noodles_dish.png";

class BoilingScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<SpaghettiView1>(2, "SpaghettiView1");
        ASSERT_NE(view, nullptr);
    }
    // The frame of a tap's press: the tap's first frame, one before the last.
    uint64_t tappedAt() const { return d.frameCount() - 1; }

    SpaghettiView1* view = nullptr;
};

// Every meter stopped on the mark: seven words (jug, packet, spoon, pan, coriander, tomato,
// cheese); the panel leaves and the plate shrinks aside at once, the board opens 3.2 s after the
// cheese bowl's tap and the completion burst 0.6 s after the board. The meter stays on view after
// the pour until the pour's completion, 3.2 s after the tap.
TEST_F(BoilingScreen, PlayedThroughRecordsSevenWordsThenTheBoardAndTheBurst) {
    const float barX = 40 - 120;
    auto bar = [this] { return f().meter.bar()->position().x; };
    const Steps all = insertAfter(boilingPlay(*this), "tap 6",
                                  {Step::wait(3.0f), Step::call([&] { EXPECT_FLOAT_EQ(bar(), barX); }), Step::wait(0.25f),
                                   Step::call([&] { EXPECT_FLOAT_EQ(bar(), barX - 900); })});
    ASSERT_EQ(play(all), all.size());
    const uint64_t cheese = tappedAt();
    expectRatings(std::vector<Words>(7, kPerfect));
    const int bursts = playCount("ViewCmplt_StarParticle.mp3");

    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 400));
    EXPECT_EQ(d.frameCount() - cheese, 192u);
    EXPECT_EQ(view->stepType, SpaghettiView1::kFinished);
    EXPECT_FALSE(view->isArmed);
    EXPECT_EQ(f().panel.layer()->position().x, 900);
    EXPECT_EQ(playCount("ViewCmplt_StarParticle.mp3"), bursts);
    ASSERT_TRUE(d.until([&] { return playCount("ViewCmplt_StarParticle.mp3") > bursts; }, 100));
    EXPECT_EQ(d.frameCount() - cheese, 228u);
    d.seconds(0.5);
    EXPECT_FLOAT_EQ(view->dish()->scaleX(), 0.7f);
    for (const auto* pieces : {&view->corianderPieces(), &view->tomatoPieces(), &view->cheesePieces()})
        for (eng::Sprite* s : *pieces) EXPECT_FLOAT_EQ(s->scaleX(), 0.7f);
    expectRatings(std::vector<Words>(7, kPerfect));
    expectPackageComplete();
}

// The meter's busy lock: a tap on the jug that has landed, in the first second after the tool was
// accepted, does nothing; one after it stops the meter and records one word.
TEST_F(BoilingScreen, JugIgnoresTapsInTheMetersFirstSecond) {
    const Steps rows = upTo(boilingPlay(*this), "pick 2");
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t accepted = tappedAt();
    d.seconds(0.8);  // the jug is down at 0.7 s
    tapShown(kJug);
    EXPECT_TRUE(StoerString.empty());
    EXPECT_TRUE(view->isArmed);
    EXPECT_EQ(view->stepType, SpaghettiView1::kJug);
    EXPECT_TRUE(f().meter.ticking());
    ASSERT_TRUE(d.until([&] { return d.frameCount() >= accepted + 61; }, 60));
    tapShown(kJug);
    expectRatings({Words{"Bad", "Poor"}});
    EXPECT_FALSE(view->isArmed);
    EXPECT_FALSE(f().meter.ticking());
}

// The knob turns only when the screen waits for it (after the saucepan, after the spoon): taps on
// it with the saucepan tool next, during the jug's meter and with the spoon tool next do nothing.
TEST_F(BoilingScreen, KnobAnswersOnlyWhenAwaited) {
    struct Knob {
        float xScale, flame;
    };
    auto knob = [this] { return Knob{view->stove().knob()->scaleX(), view->stove().flame()->scaleX()}; };
    // A tap on the knob (after a wait) that must leave it as it was.
    auto ignored = [&](const char* when, float wait) {
        return Steps{Step::wait(wait), Step::tap(kKnob).because(when), Step::call([this, knob, when] {
                         const int clicks = playCount("stove on off.mp3");
                         const Knob k = knob();
                         d.seconds(0.6);
                         EXPECT_EQ(playCount("stove on off.mp3"), clicks) << when;
                         EXPECT_EQ(knob().xScale, k.xScale) << when;
                         EXPECT_EQ(knob().flame, k.flame) << when;
                     })};
    };
    Steps rows = boilingPlay(*this);
    rows = insertAfter(rows, "the arrow on tool 1", ignored("the saucepan next", 0));
    rows = insertAfter(rows, "pick 2", ignored("the jug's meter", 1.2f));
    rows = insertAfter(rows, "the arrow on tool 4", ignored("the spoon next", 0));
    rows = insertAfter(rows, "knob on", {Step::wait(0.3f), Step::call([&] {
                                             EXPECT_EQ(knob().xScale, -1.0f);
                                             EXPECT_FLOAT_EQ(knob().flame, 1.0f);
                                         })});
    rows = insertAfter(rows, "knob off", {Step::call([&] {
                                              EXPECT_EQ(knob().xScale, 1.0f);
                                              EXPECT_EQ(knob().flame, 0.0f);
                                          })});
    ASSERT_EQ(play(rows), rows.size());
    EXPECT_EQ(playCount("stove on off.mp3"), 2);
    expectRatings(std::vector<Words>(7, kPerfect));
}

// The dish tool stays armed while its dish comes in: a second tap on it brings no second dish and
// flies no second star, and the screen goes on to the pan of sauce.
TEST_F(BoilingScreen, SecondTapOnTheDishToolGivesOneDishAndOneStar) {
    const Steps all = boilingPlay(*this);
    const Steps rows = upTo(all, "pick 5");
    ASSERT_EQ(play(rows), rows.size());
    const int stars = playCount("ToolCompletionPar.mp3");
    d.frame(10);
    tapTool(kBoilingTool, 5);
    d.seconds(4);
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), stars + 1);
    int dishes = 0;
    for (eng::Node* n : d.findAll(kDish)) dishes += n != f().carrier;
    EXPECT_EQ(dishes, 1);
    EXPECT_EQ(view->dish()->position(), eng::Vec2(483, 321));
    EXPECT_TRUE(d.until([&] { return arrowOnTool(6); }, 120));
    EXPECT_FALSE(view->isArmed);
    EXPECT_EQ(f().panel.tool(5)->tag(), kitchen::kTagDoneTool);
}

}  // namespace
