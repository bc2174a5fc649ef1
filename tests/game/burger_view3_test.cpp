// The last burger screen played by the test driver: the bun cut, the top bun set aside, the butter
// rubbed in, seven fillings, two sauces on the meter and the top bun back on; then the score board.
// Pictures take the package's listed sizes.
#include "dishes/burger/burger_view3.h"

#include "frame/globals.h"
#include "tests/game/burger_driving.h"

using namespace burger_testing;
using kitchen_testing::kPerfect;
using kitchen_testing::Words;

namespace {

class BurgerStacking : public BurgerDriving {
protected:
    void SetUp() override {
        view = stacking();
        ASSERT_NE(view, nullptr);
    }
    BurgerView3* view = nullptr;
};

}  // namespace

TEST_F(BurgerStacking, BunFillingsSaucesAndTheScoreBoard) {
    const Steps steps = stackingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t dropped = d.frameCount();
    expectRatings({kPerfect, kPerfect});
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    EXPECT_NEAR(double(d.frameCount() - dropped), 3.5 * 60, 2) << "3.5 s after the drop";
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}


