// The taco's filling screen played by the test driver from its own scene to the score board: the
// gravy pan's one rated tap and its pour, the noodles, cabbage and tomato, the closing slide.
#include "dishes/taco/taco_view2.h"

#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/taco_driving.h"

using namespace kitchen_testing;
using namespace taco_testing;

namespace {

class TacoFilling : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<TacoView2>(kDish, "TacoView2");
        ASSERT_NE(view, nullptr);
    }
    uint64_t tappedAt() const { return d.frameCount() - 1; }

    TacoView2* view = nullptr;
};

TEST_F(TacoFilling, PlayedThroughToTheScoreBoard) {
    const Steps rows = fillingPlay(*this);
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t picked = tappedAt();
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 400));
    EXPECT_EQ(d.frameCount() - picked, 246u);
    expectRatings({kPerfect});
    expectPackageComplete();
}

}  // namespace
