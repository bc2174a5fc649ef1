// The taco's oven screen played by the test driver from its own scene to the filling screen: the
// door, the three sprays and loads, the bake, the tortillas out; what it keeps on purpose (landings
// that ignore the door, the bake with tortillas still on the plate, the missed drop repeated in
// place, the repeatable switch-off); nothing rated.
#include "dishes/taco/taco_view1.h"

#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/taco_driving.h"

using namespace kitchen_testing;
using namespace taco_testing;

namespace {

class TacoOven : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<TacoView1>(kDish, "TacoView1");
        ASSERT_NE(view, nullptr);
    }
    void playTo(const std::string& note) {
        const Steps rows = upTo(ovenPlay(*this), note);
        ASSERT_EQ(play(rows), rows.size());
    }

    TacoView1* view = nullptr;
};

// The filling screen follows 0.5 s after the last tortilla lands on the plate; nothing is rated.
TEST_F(TacoOven, PlayedThroughToTheFillingScreen) {
    playTo("the arrow at tortilla 3, baked");
    waitReady();
    const uint64_t landed = dragUntil(view->tortilla(2), world(722, 330),
                                      [this] { return view->tortilla(2)->tag() == TacoView1::kServed; });
    ASSERT_NE(landed, 0u);
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "TacoView2"; }, 120));
    EXPECT_EQ(d.frameCount() - landed, 30u);
    EXPECT_TRUE(StoerString.empty());
    expectPackageComplete();
}

}  // namespace
