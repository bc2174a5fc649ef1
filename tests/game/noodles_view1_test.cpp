// The second noodles screen played by the test driver, aiming at nodes by picture name.
#include "dishes/noodles/noodles_view1.h"

#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/noodles_driving.h"

using namespace noodles_testing;
using kitchen_testing::kPerfect;

namespace {

class NoodlesBowlScreen : public NoodlesDriving {
public:
    bool onView(eng::Node* n) const {
        const Vec2 c = Driver::tapPoint(n);
        return c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768;
    }
    bool arrowOutOfSight() const {
        eng::Sprite* a = f().hint->hintArrow();
        return a->opacity() == 0 || !onView(a);
    }
};

}  // namespace

TEST_F(NoodlesBowlScreen, PlayedThroughItRecordsTwoWordsAndOpensTheBoard) {
    ASSERT_NE(startSecond(), nullptr);
    EXPECT_NE(d.find("CCTransitionRoundFade.png"), nullptr) << "the iris opens the screen";
    ASSERT_EQ(play(secondScreen()), secondScreen().size());
    const uint64_t tapped = d.frameCount();
    expectRatings({kPerfect, kPerfect});
    // The tea bag slides into the cup with its own picture.
    eng::Sprite* bag = f().carrier;
    EXPECT_EQ(bag->pictureName(), "NoodleViewTeaBagUsedImg.png");
    d.seconds(0.5);
    EXPECT_TRUE(onView(bag));
    d.seconds(0.25);
    EXPECT_EQ(bag->scaleX(), 0.0f);

    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 900));
    EXPECT_NEAR(double(d.frameCount() - tapped), 7.7 * 60, 2);
    EXPECT_FALSE(ViewFail);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_GT(f().panel.layer()->position().x, 800.0f) << "the panel leaves";
    d.seconds(0.4);
    EXPECT_EQ(second()->noodleBowl()->position(), Vec2(929, 425));
    EXPECT_EQ(second()->teaCup()->position(), Vec2(777, 385));
    EXPECT_EQ(second()->topping()->position(), Vec2(929, 480));
    for (eng::Node* n : {second()->meatBowl(), second()->spoon(), second()->eggBowl()}) EXPECT_FALSE(onView(n));
    EXPECT_TRUE(second()->bowlMeat()->isVisible());
    EXPECT_TRUE(second()->bowlEgg(0)->isVisible() && second()->bowlEgg(1)->isVisible());
    EXPECT_EQ(second()->teaColour()->opacity(), 255);
    expectPackageComplete();
}

// A drag that stops short: the spoon hops home without a lock, the arrow comes back to it, and it
// can be dragged again; the settings button is hidden while it is held.
TEST_F(NoodlesBowlScreen, TheSpoonReleasedShortHopsHome) {
    ASSERT_NE(startSecond(), nullptr);
    const Steps toSpoon = {untilArrowOnTool(0), Step::tap(picture(kTool, 1)),
                           untilArrowAt(301, 566, "the arrow at the spoon")};
    ASSERT_EQ(play(toSpoon), toSpoon.size());
    eng::Sprite* spoon = second()->spoon();
    ASSERT_TRUE(d.until([&] { return ready() && spoon->numberOfRunningActions() == 0; }));
    const Vec2 home(253, 557);
    EXPECT_EQ(spoon->position(), home);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        d.down(Driver::tapPoint(spoon));
        d.frame();
        EXPECT_FALSE(setting->isVisible());
        EXPECT_TRUE(arrowAtDesign(607, 484));
        d.move(Vec2(400, 600));
        d.frame();
        d.up(Vec2(400, 600));
        d.frame();
        EXPECT_TRUE(setting->isVisible());
        EXPECT_FALSE(f().gate.busy());
        d.seconds(0.55);
        EXPECT_EQ(spoon->position(), home);
        EXPECT_FALSE(f().objectDrag);
        EXPECT_TRUE(arrowAtDesign(301, 566));
        EXPECT_EQ(f().stepState, NoodlesView1::kSpoonDrag);
    }
    ASSERT_EQ(play({toNoodleBowl(true)}), 1u);
    EXPECT_TRUE(f().meter.ticking());
    d.seconds(0.35);
    EXPECT_EQ(f().stepState, NoodlesView1::kSpoonTap);
}

// The spoon at the bowl answers the meter tap only on itself and after the meter's first second;
// the pages turn meanwhile, the arrow stays out of sight, and the step is still played.
TEST_F(NoodlesBowlScreen, TheSpoonsMeterTap) {
    ASSERT_NE(startSecond(), nullptr);
    const Steps toBowl = {untilArrowOnTool(0), Step::tap(picture(kTool, 1)),
                          untilArrowAt(301, 566, "the arrow at the spoon"), toNoodleBowl(true),
                          Step::until([this] { return f().stepState == NoodlesView1::kSpoonTap; })};
    ASSERT_EQ(play(toBowl), toBowl.size());
    eng::Sprite* spoon = second()->spoon();
    d.tap(Driver::tapPoint(spoon));  // inside the meter's first second
    EXPECT_TRUE(StoerString.empty());
    EXPECT_TRUE(f().meter.ticking());
    waitReady();
    d.tap(Driver::tapPoint(spoon) + Vec2(0, 80));  // beside it
    EXPECT_TRUE(StoerString.empty());
    EXPECT_TRUE(f().meter.ticking());

    tapShown(kNextPage);
    EXPECT_EQ(f().panel.page(), 1);
    d.seconds(1.0);
    EXPECT_TRUE(arrowOutOfSight());
    tapShown(kPrevPage);
    EXPECT_EQ(f().panel.page(), 0);
    d.seconds(1.0);
    EXPECT_TRUE(arrowOutOfSight()) << "the step number is no tool";
    EXPECT_TRUE(f().meter.ticking());

    d.tap(Driver::tapPoint(spoon));
    ASSERT_EQ(StoerString.size(), 1u);
    EXPECT_FALSE(f().meter.ticking());
    d.seconds(0.35);
    EXPECT_TRUE(second()->bowlMeat()->isVisible());
    ASSERT_EQ(play({untilArrowOnTool(1)}), 1u);
    EXPECT_EQ(f().panel.tool(0)->opacity(), 254);
}
