// The dough screen played by the test driver: seven tools, six of them rated by the timing meter,
// the spoon carried from the flour bag, the taps on tools that are not armed, and the spoon let go
// short of the bowl. Pictures take the package's listed sizes.
#include "dishes/pizza/pizza_view1.h"

#include <string>
#include <vector>

#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "tests/game/pizza_driving.h"

using namespace pizza_testing;
using kitchen_testing::kPerfect;

namespace {

class PizzaDough : public PizzaDriving {
protected:
    void SetUp() override {
        v = dough();
        ASSERT_NE(v, nullptr);
    }
    PizzaView1* v = nullptr;
};

}  // namespace

TEST_F(PizzaDough, SevenToolsSixRatingsAndGoodJobToTheRollingScreen) {
    const Steps steps = doughPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t tapped = d.frameCount();
    expectRatings(doughWords());
    ASSERT_TRUE(d.until([&] { return atScreen("PizzaView2"); }, 900));
    EXPECT_NEAR(double(d.frameCount() - tapped), 9.0 * 60, 2) << "9 s after the second whisk's tap";
    expectPackageComplete();
}

// The cheese records "Good Job" and leaves it on view until the egg's caption sends it off.
TEST_F(PizzaDough, TheCheesesPraiseIsRecordedAndStays) {
    const Steps steps = doughPlay();
    playTo(steps, "take 6");
    d.seconds(0.7);
    expectRatings({kPerfect, kPerfect, kPerfect, kPerfect, Words{"Good Job"}});
    d.seconds(3);
    EXPECT_NE(d.findLabel("Good Job"), nullptr);
}

// The water jug, either whisk and the milk bottle are armed with the meter, 0.6 s after they are
// chosen: a tap on one before then does nothing, and the meter then rates the timed tap as usual.
TEST_F(PizzaDough, AToolTappedBeforeItsMeterDoesNothing) {
    struct Row {
        const char* take;  // the row that chooses the tool
        std::function<eng::Sprite*(PizzaView1*)> tool;
        int ratingsBefore;
    };
    const Row rows[] = {
        {"take 2", [](PizzaView1* s) { return s->waterJug(); }, 1},
        {"take 3", [](PizzaView1* s) { return s->whisk(1); }, 2},
        {"take 4", [](PizzaView1* s) { return s->milkBottle(); }, 3},
        {"take 7", [](PizzaView1* s) { return s->whisk(2); }, 6},
    };
    const Steps steps = doughPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.take);
        v = dough();
        const size_t take = rowOf(steps, r.take);
        ASSERT_EQ(play(Steps(steps.begin(), steps.begin() + long(take) + 1)), take + 1);
        d.seconds(0.5);  // the jug and the bottle have come down
        d.tap(Driver::tapPoint(r.tool(v)));
        EXPECT_EQ(StoerString.size(), size_t(r.ratingsBefore)) << "no rating of the parked marker";
        d.seconds(0.1);
        EXPECT_EQ(r.tool(v)->opacity(), 254) << "armed with the meter";
        ASSERT_TRUE(play(steps[take + 1]));
        ASSERT_EQ(StoerString.size(), size_t(r.ratingsBefore + 1));
        EXPECT_EQ(StoerString.back(), "Perfect");
    }
}

// A timing tap disarms its tool: a second tap on it rates nothing more, also once the listener is
// back on before the step has put the tool away.
TEST_F(PizzaDough, ASecondTimingTapRatesNothing) {
    struct Row {
        const char* tap;
        std::function<eng::Sprite*(PizzaView1*)> tool;
        float after;  // the second tap, seconds after the first
    };
    const Row rows[] = {
        {"water tap", [](PizzaView1* s) { return s->waterJug(); }, 0.5f},
        {"whisk tap", [](PizzaView1* s) { return s->whisk(1); }, 3.15f},
        {"milk tap", [](PizzaView1* s) { return s->milkBottle(); }, 0.5f},
        {"egg tap", [](PizzaView1* s) { return s->egg(); }, 0.5f},
        {"second whisk tap", [](PizzaView1* s) { return s->whisk(2); }, 4.95f},
    };
    const Steps steps = doughPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tap);
        v = dough();
        const size_t tap = rowOf(steps, r.tap);
        ASSERT_EQ(play(Steps(steps.begin(), steps.begin() + long(tap) + 1)), tap + 1);
        const size_t rated = StoerString.size();
        const int stars = playCount("ToolCompletionPar.mp3");
        d.seconds(r.after);
        ASSERT_TRUE(f().gate.touchEnabled());
        d.tap(Driver::tapPoint(r.tool(v)));
        d.seconds(6);
        EXPECT_EQ(StoerString.size(), rated);
        EXPECT_EQ(playCount("ToolCompletionPar.mp3"), stars + 1) << "one star for the step";
    }
}

// The spoon let go short of the bowl jumps back to the bag and frees the panel; the flour item,
// whose entry has run, is not taken again, pages turned down and up show no arrow, and the spoon
// is carried to the bowl and rated as usual.
TEST_F(PizzaDough, TheSpoonLetGoShortOfTheBowl) {
    const Steps steps = doughPlay();
    playTo(steps, "spoon onto the bowl");
    ASSERT_TRUE(d.until([&] { return ready() && v->spoon()->numberOfRunningActions() == 0 && arrowAtDesign(803, 500); }, 300));
    carryAndRelease(v->spoon(), world(700, 600));
    d.seconds(0.3);
    EXPECT_EQ(v->spoon()->position(), kitchen::S(807, 397));
    EXPECT_TRUE(v->spoon()->isVisible());
    EXPECT_FALSE(v->busy);
    EXPECT_TRUE(arrowAtDesign(803, 500));

    const int entries = playCount("tool entry.mp3");
    d.tap(Driver::tapPoint(f().panel.tool(0)));
    d.seconds(1);
    EXPECT_EQ(playCount("tool entry.mp3"), entries) << "no second entry";
    EXPECT_EQ(v->spoon()->position(), kitchen::S(807, 397));
    EXPECT_EQ(v->flourBag()->position(), kitchen::S(783, 328));

    for (eng::Sprite* button : {f().panel.nextButton(), f().panel.prevButton()}) {
        waitReady();
        d.tap(Driver::tapPoint(button));
        d.seconds(1);
        EXPECT_EQ(f().hint->hintArrow()->opacity(), 0) << "no arrow for the spoon's step";
    }
    EXPECT_EQ(f().panel.page(), 0);

    ASSERT_EQ(play(Steps(steps.begin() + long(rowOf(steps, "spoon onto the bowl")), steps.begin() + long(rowOf(steps, "take 2")))),
              2u);
    expectRatings({kPerfect});
}

// After the milk the down button pulses and no arrow shows; 0.8 s after the page turn the arrow
// points at the cheese.
TEST_F(PizzaDough, AfterTheMilkTheArrowWaitsForPageTwo) {
    const Steps steps = doughPlay();
    playTo(steps, "page 2");
    eng::Sprite* down = f().panel.nextButton();
    ASSERT_TRUE(d.until([&] { return down->numberOfRunningActions() > 0; }, 600)) << "the pulse";
    waitReady();
    d.seconds(1.0);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    d.tap(Driver::tapPoint(down));
    d.seconds(0.75);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    d.seconds(0.1);
    EXPECT_TRUE(arrowOnTool(4));
    EXPECT_TRUE(arrowAtDesign(997, 507)) << "slot 5 less (80, 50)";
}
