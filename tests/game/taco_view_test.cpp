// The taco's frying screen played by the test driver from its own scene to the oven screen: nine
// rated steps, the sizzle from the oil's tap to the stir, the knife's strokes and the board, the
// timed holds and their lock, the water jug's pour, and the taps that must not act twice.
#include "dishes/taco/taco_view.h"

#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/taco_driving.h"

using namespace kitchen_testing;
using namespace taco_testing;

namespace {

class TacoFrying : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<TacoView>(kDish, "TacoView");
        ASSERT_NE(view, nullptr);
    }
    // The frame of a tap's press: the tap's first frame, one before the last.
    uint64_t tappedAt() const { return d.frameCount() - 1; }
    bool sizzling() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == kSizzle) return true;
        return false;
    }
    // Plays the screen up to the row with the note.
    void playTo(const std::string& note) {
        const Steps rows = upTo(fryingPlay(*this), note);
        ASSERT_EQ(play(rows), rows.size());
    }

    TacoView* view = nullptr;
};

// Every meter stopped on the mark: nine words (the oil and the eight additions), none of the
// praise; the sizzle plays from the oil's tap until the stir stops every effect (the frame after
// its tap), and the oven screen follows 3.1 s after that.
TEST_F(TacoFrying, PlayedThroughToTheOvenScreen) {
    Steps rows = fryingPlay(*this);
    auto sizzle = [this](bool on, const char* when) {
        return Steps{Step::call([this, on, when] { EXPECT_EQ(sizzling(), on) << when; })};
    };
    rows = insertAfter(rows, "cut 5 of food 1", sizzle(false, "before the oil"));
    rows = insertAfter(rows, "tap 3", sizzle(true, "at the oil's tap"));
    rows = insertAfter(rows, "tap 11", sizzle(true, "after the sauce"));
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t stirred = tappedAt();
    EXPECT_FALSE(sizzling()) << "the stir stops every effect";
    expectRatings(std::vector<Words>(9, kPerfect));
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "TacoView1"; }, 400));
    EXPECT_EQ(d.frameCount() - stirred, 1u + 186u);
    expectRatings(std::vector<Words>(9, kPerfect));
    expectPackageComplete();
}

}  // namespace
