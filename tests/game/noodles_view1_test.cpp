// The second noodles screen played by the test driver, aiming at nodes by picture name.
#include "dishes/noodles/noodles_view1.h"

#include "frame/globals.h"
#include "frame/kit/score_board.h"
#include "tests/game/noodles_driving.h"

using namespace noodles_testing;
using kitchen_testing::kPerfect;

namespace {

class NoodlesBowlScreen : public NoodlesDriving {};

}  // namespace

TEST_F(NoodlesBowlScreen, PlayedThroughItRecordsTwoWordsAndOpensTheBoard) {
    ASSERT_NE(startSecond(), nullptr);
    ASSERT_EQ(play(secondScreen()), secondScreen().size());
    const uint64_t tapped = d.frameCount();
    expectRatings({kPerfect, kPerfect});
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 900));
    EXPECT_NEAR(double(d.frameCount() - tapped), 7.7 * 60, 2);
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}
