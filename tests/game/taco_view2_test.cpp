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

class TacoFilling : public TacoDriving {
protected:
    void SetUp() override {
        view = start<TacoView2>(kDish, "TacoView2");
        ASSERT_NE(view, nullptr);
    }
    uint64_t tappedAt() const { return d.frameCount() - 1; }

    TacoView2* view = nullptr;
};

TEST_F(TacoFilling, PlayedThroughToTheScoreBoard) {
    const Steps rows = steps.fillingPlay();
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t picked = tappedAt();
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 400));
    EXPECT_EQ(d.frameCount() - picked, 246u);
    expectRatings({kPerfect});
    expectPackageComplete();
}


// The meter comes in with the pan waiting and no lock: the marker's first tick is the frame after.
class TacoPanTap : public TacoFilling {
protected:
    // Plays to the gravy pan's pick and waits for the meter's start.
    void toMeter() {
        const Steps rows = upTo(steps.fillingPlay(), "pick 0");
        ASSERT_EQ(play(rows), rows.size());
        ASSERT_TRUE(d.until([&] { return f().meter.ticking(); }, 120));
        EXPECT_TRUE(view->panWaits());
        EXPECT_FALSE(f().gate.busy());
    }
};

struct TickRow {
    int ticks;  // the marker's ticks before the tap lands
    Words words;
};

// The tap lands on the height of the ticks before its frame: from the first frame on (218 + 1.5),
// the Perfect band from tick 196 (512) to 209 (531.5), Great from 210.
TEST_F(TacoPanTap, RatesTheHeightItLandsOn) {
    const TickRow rows[] = {{1, kLow}, {195, kOkay}, {196, kPerfect}, {209, kPerfect}, {210, kGreat}};
    for (const TickRow& r : rows) {
        SCOPED_TRACE(r.ticks);
        view = start<TacoView2>(kDish, "TacoView2");
        toMeter();
        d.frame(r.ticks);
        EXPECT_FLOAT_EQ(f().meter.markerY(), markerAtTick(r.ticks));
        d.tap(Driver::tapPoint(view->gravyPan()));
        expectRatings({r.words});
        EXPECT_FALSE(view->panWaits());
    }
}

// Left alone the marker stands at 651.5 after 289 ticks; the next one records "Fail", once.
TEST_F(TacoPanTap, FailsOnTick290) {
    toMeter();
    d.frame(289);
    EXPECT_FLOAT_EQ(f().meter.markerY(), 651.5f);
    EXPECT_TRUE(StoerString.empty());
    d.frame();
    expectRatings({kFail});
    d.seconds(2);
    expectRatings({kFail});
}

// From the noodles' pick until their step ends, the hidden pan still has its box at its place: a
// tap there adds no word and pours nothing.
TEST_F(TacoFilling, PanOldPlaceIsDeadDuringTheNoodles) {
    const Steps rows = upTo(steps.fillingPlay(), "pick 1");
    ASSERT_EQ(play(rows), rows.size());
    const Vec2 pan = Driver::tapPoint(view->gravyPan());
    d.seconds(1);
    const int fills = playCount("ingredient add on pizza.mp3");
    ASSERT_TRUE(f().gate.touchEnabled());
    EXPECT_EQ(view->stepId, 1);
    EXPECT_TRUE(view->armed);
    d.tap(pan);
    d.seconds(1.5);
    expectRatings({kPerfect});
    EXPECT_EQ(playCount("ingredient add on pizza.mp3"), fills);
    EXPECT_FALSE(view->panGravy()->isVisible());
    ASSERT_TRUE(d.until([&] { return arrowOnTool(2); }, 300));
    EXPECT_FALSE(view->armed);
}

}  // namespace
