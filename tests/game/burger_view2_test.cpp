// The third burger screen played by the test driver: stove, pan, knob, oil on the meter, the patty
// fried and flipped with the spatula and carried to the plate. Pictures take the package's listed
// sizes.
#include "dishes/burger/burger_view2.h"

#include "engine/audio.h"
#include "frame/globals.h"
#include "tests/game/burger_driving.h"

using namespace burger_testing;
using kitchen_testing::kPerfect;
using kitchen_testing::Words;

namespace {

class BurgerFrying : public BurgerDriving {
protected:
    void SetUp() override {
        view = frying();
        ASSERT_NE(view, nullptr);
    }
    bool loopPlaying() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == "stove ideal sound.mp3") return true;
        return false;
    }
    BurgerView2* view = nullptr;
};

}  // namespace

TEST_F(BurgerFrying, StoveOilPattyAndSpatulaToTheNextScreen) {
    const Steps steps = fryingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t dropped = d.frameCount();
    expectRatings({kPerfect});
    EXPECT_TRUE(loopPlaying());
    ASSERT_TRUE(d.until([&] { return atScreen("BurgerView3"); }, 600));
    EXPECT_NEAR(double(d.frameCount() - dropped), 3.6 * 60, 2) << "3.6 s after the drop";
    EXPECT_FALSE(loopPlaying()) << "the burner stops with the hand-over";
    expectPackageComplete();
}
