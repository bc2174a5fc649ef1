// The batter screen played by the test driver: the eight tools to the heating screen, the timed
// taps rated at the band edges, the page turn to the sauce bottle, and the chocolate can's item
// that is done at its timing tap.
#include "dishes/icecream/ice_cream_view.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "tests/game/icecream_driving.h"

using namespace kitchen_testing;
using namespace icecream_testing;

namespace {

class BatterScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<IceCreamView>(kDish, "IceCreamView");
        ASSERT_NE(view, nullptr);
    }
    // The frame of a tap's press: the tap's first frame, one before the last.
    uint64_t tappedAt() const { return d.frameCount() - 1; }
    int shakes() const { return playCount("Vibrate sound.mp3"); }

    IceCreamView* view = nullptr;
    BatterPlay batter{[this] { return view; }};
};

// No touch in the first 2.5 s, then the arrow beside slot 0; six words in play order, the captions
// of the second bowl and the egg not among them; the heating screen 6.74 s after the mixer's tap.
TEST_F(BatterScreen, PlayedThroughToTheHeatingScreen) {
    expectOpening(*this);
    expectHandOver(*this, batter.all(), 6, "IceCreamView1", 6.74);
}

// While a tool is out neither the panel nor the page buttons answer; the egg dropping takes no
// second tap.
TEST_F(BatterScreen, NothingAnswersWhileAToolIsOut) {
    const Steps rows = upTo(batter.all(), "pick 0");
    ASSERT_EQ(play(rows), rows.size());
    const int before = shakes();
    d.seconds(1);
    for (int k : {0, 1, 2}) d.tap(Driver::tapPoint(f().panel.tool(k)));
    d.tap(Driver::tapPoint(f().panel.nextButton()));
    EXPECT_EQ(shakes(), before);
    EXPECT_EQ(f().panel.page(), 0);
    EXPECT_EQ(view->stepState, IceCreamView::kChocolate);

    const Steps toEgg = upTo(batter.all(), "pick 5");
    ASSERT_EQ(play(Steps(toEgg.begin() + long(rows.size()), toEgg.end())), toEgg.size() - rows.size());
    d.tap(Driver::tapPoint(f().panel.tool(5)));
    d.seconds(1);
    EXPECT_EQ(view->egg()->position(), kitchen::S(541, 333));
    ASSERT_TRUE(d.until([&] { return arrowOnItem(f(), 6); }, 300));
    EXPECT_EQ(f().panel.tool(5)->tag(), kitchen::kTagDoneTool);
    EXPECT_EQ(f().panel.tool(5)->opacity(), 245);
}

// The second bowl's hand-over pulses the page-down button and shows no arrow: item 4 is on page
// 2. The page turn locks input for 1 s and the arrow comes 0.8 s later at slot 4 (the place of
// slot 0); back on page 1 there is none.
TEST_F(BatterScreen, TheSauceBottleIsOnTheSecondPage) {
    const Steps rows = upTo(batter.all(), "pick 3");
    ASSERT_EQ(play(rows), rows.size());
    eng::Sprite* down = f().panel.nextButton();
    ASSERT_TRUE(d.until([&] { return down->numberOfRunningActions() > 0; }, 300)) << "no pulse";
    EXPECT_EQ(f().panel.tool(3)->tag(), kitchen::kTagDoneTool);
    EXPECT_EQ(f().panel.tool(3)->opacity(), 245);
    EXPECT_TRUE(f().panel.isNext(4));
    for (int i = 0; i < 90; ++i) {
        d.frame();
        ASSERT_EQ(f().hint->hintArrow()->opacity(), 0) << "an arrow before the page turn";
    }
    waitReady();
    tapShown(kPageDown);
    const uint64_t turned = tappedAt();
    EXPECT_EQ(down->numberOfRunningActions(), 1) << "the pulse ended, the button's bounce runs";
    EXPECT_FALSE(f().gate.touchEnabled());
    ASSERT_TRUE(d.until([&] { return arrowOnItem(f(), 4); }, 120));
    EXPECT_EQ(d.frameCount() - turned, 48u);
    EXPECT_EQ(f().panel.slot(4), f().panel.slot(0));

    waitReady();
    tapShown(kPageUp);
    d.seconds(1.5);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
}

// The chocolate's step end holds input for 3.2 s and hands over 0.4 s later: a tap on item 0 in
// between only shakes it (it is done from its timing tap on), and the water follows as usual.
TEST_F(BatterScreen, TheCanIsDoneAtItsTimingTap) {
    const Steps rows = upTo(batter.all(), "tap 0");
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t tapped = tappedAt();
    EXPECT_EQ(f().panel.tool(0)->tag(), kitchen::kTagDoneTool);
    ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled() && d.frameCount() > tapped + 120; }, 400));
    EXPECT_FALSE(f().panel.isNext(1)) << "before the hand-over";
    const int before = shakes();
    d.tap(Driver::tapPoint(f().panel.tool(0)));
    EXPECT_EQ(shakes(), before + 1);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_FALSE(view->tool()->isVisible());

    const Steps water = batter.item(1);
    ASSERT_EQ(play(water), water.size());
    expectRatings({kPerfect, kPerfect});
    EXPECT_TRUE(d.until([&] { return arrowOnItem(f(), 2); }, 900));
    EXPECT_EQ(view->stepState, 2);
}

}  // namespace

namespace {

// ---- the meter's bands at their edges, on the screens ------------------------------------------

struct EdgeRow {
    const char* name;
    // Starts the screen and plays it up to the timed tap, stopping the meter at `marker`.
    std::function<void(KitchenDriving&, float marker)> play;
    int tick;      // the marker's tick at the tap
    Words words;   // what the tap records
};

std::ostream& operator<<(std::ostream& o, const EdgeRow& r) { return o << r.name; }

void batterUpTo(KitchenDriving& t, float marker, const std::string& note) {
    auto* v = t.start<IceCreamView>(kDish, "IceCreamView");
    BatterPlay batter([v] { return v; });
    batter.stopAt(marker);
    const Steps rows = upTo(batter.all(), note);
    ASSERT_EQ(t.play(rows), rows.size());
}

class IceCreamMeterEdge : public KitchenDriving, public ::testing::WithParamInterface<EdgeRow> {};

// The marker reaches 512 on its 196th tick: a tap then rates "Perfect", one tick earlier "Okay"
// or "Nice".
TEST_P(IceCreamMeterEdge, TheTapRatesTheMarkerWhereItStands) {
    const EdgeRow& r = GetParam();
    r.play(*this, markerAtTick(r.tick));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_EQ(f().meter.markerY(), markerAtTick(r.tick));
    ASSERT_FALSE(StoerString.empty());
    EXPECT_TRUE(r.words.count(StoerString.back())) << StoerString.back();
}

const EdgeRow kEdges[] = {
    {"BatterCanAtTheFirstPerfectTick", [](KitchenDriving& t, float m) { batterUpTo(t, m, "tap 0"); }, 196, kPerfect},
    {"BatterCanATickEarlier", [](KitchenDriving& t, float m) { batterUpTo(t, m, "tap 0"); }, 195, kOkay},
};

INSTANTIATE_TEST_SUITE_P(Screens, IceCreamMeterEdge, ::testing::ValuesIn(kEdges),
                         [](const ::testing::TestParamInfo<EdgeRow>& i) { return std::string(i.param.name); });

}  // namespace
