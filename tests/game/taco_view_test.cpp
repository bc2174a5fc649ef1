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

class TacoFrying : public TacoDriving {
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
        const Steps rows = upTo(steps.fryingPlay(), note);
        ASSERT_EQ(play(rows), rows.size());
    }

    TacoView* view = nullptr;
};

// Every meter stopped on the mark: nine words (the oil and the eight additions), none of the
// praise; the sizzle plays from the oil's tap until the stir stops every effect (the frame after
// its tap), and the oven screen follows 3.1 s after that.
TEST_F(TacoFrying, PlayedThroughToTheOvenScreen) {
    Steps rows = steps.fryingPlay();
    auto sizzle = [this](bool on, const char* when) {
        return Steps{Step::call([this, on, when] { EXPECT_EQ(sizzling(), on) << when; })};
    };
    rows = insertAfter(rows, "cut 5 of food 1", sizzle(false, "before the oil"));
    rows = insertAfter(rows, "tap 3", sizzle(true, "at the oil's tap"));
    rows = insertAfter(rows, "tap 11", sizzle(true, "after the sauce"));
    // The previous-page button starts at 150; at the end of the pages the next-page one is at 250.
    EXPECT_EQ(f().panel.prevButton()->opacity(), 150);
    rows = insertAfter(rows, "hold 10", {Step::call([this] {
                           EXPECT_EQ(f().panel.page(), 2);
                           EXPECT_EQ(f().panel.nextButton()->opacity(), 250);
                           EXPECT_EQ(f().panel.prevButton()->opacity(), 255);
                       })});
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t stirred = tappedAt();
    EXPECT_FALSE(sizzling()) << "the stir stops every effect";
    expectRatings(std::vector<Words>(9, kPerfect));
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "TacoView1"; }, 400));
    EXPECT_EQ(d.frameCount() - stirred, 1u + 186u);
    expectRatings(std::vector<Words>(9, kPerfect));
    expectPackageComplete();
}


// ---- the knife and the board --------------------------------------------------------------------

struct StrokeRow {
    const char* name;
    Vec2 press;     // off the knife box's centre, design units
    float below;    // the release, this far below the knife
    bool cuts;
};

std::ostream& operator<<(std::ostream& o, const StrokeRow& r) { return o << r.name; }

class TacoKnife : public TacoDriving, public ::testing::WithParamInterface<StrokeRow> {};

// A cut needs the release more than 10 below the knife's place at the grab, and the grab a press
// right of and above the knife's centre.
TEST_P(TacoKnife, FirstStrokeOnTheOnion) {
    const StrokeRow& r = GetParam();
    ASSERT_NE(start<TacoView>(kDish, "TacoView"), nullptr);
    const Steps rows = upTo(steps.fryingPlay(), "food 0 on the board");
    ASSERT_EQ(play(rows), rows.size());
    waitReady();
    TacoView* v = steps.frying();
    ASSERT_TRUE(d.until([&] { return v->board().knife()->isVisible(); }, 60));
    const int sounds = playCount("knife cut.mp3");
    knifeStroke(v->board().knife(), Vec2(0, -r.below), false, r.press);
    EXPECT_EQ(v->board().cutsDone(), r.cuts ? 1 : 0);
    EXPECT_EQ(playCount("knife cut.mp3"), sounds + (r.cuts ? 1 : 0));
    EXPECT_FLOAT_EQ(v->board().timer(0)->percentage(), r.cuts ? 80 : 100);
}

const StrokeRow kStrokes[] = {
    {"TenBelowDoesNotCut", {5, 5}, 10, false},
    {"ElevenBelowCuts", {5, 5}, 11, true},
    {"GrabLeftOfTheCentreDoesNotHold", {-5, 5}, 40, false},
    {"GrabBelowTheCentreDoesNotHold", {5, -5}, 40, false},
};

INSTANTIATE_TEST_SUITE_P(Taco, TacoKnife, ::testing::ValuesIn(kStrokes),
                         [](const ::testing::TestParamInfo<StrokeRow>& i) { return std::string(i.param.name); });

// Five cuts leave the onion's timer at 0 % and the chilli's at 25 %. The onion then waits with the
// knife turned across the board until a tap inside the strip along it; the chilli leaves at once.
TEST_F(TacoFrying, FifthCutsAndTheBoardClearingTap) {
    playTo("cut 5 of food 0");
    const kitchen::ChoppingBoard& b = view->board();
    EXPECT_FLOAT_EQ(b.timer(0)->percentage(), 0);
    EXPECT_EQ(b.knife()->rotation(), 90);
    EXPECT_EQ(b.knife()->scaleY(), 2);
    EXPECT_EQ(b.knife()->tag(), 10);
    EXPECT_FALSE(b.pile(0)->isVisible());
    waitReady();
    d.tap(world(450, 490));  // below the strip
    d.seconds(1);
    EXPECT_TRUE(b.knife()->isVisible());
    EXPECT_FALSE(b.pile(0)->isVisible());
    d.tap(world(450, 460));
    EXPECT_FALSE(b.knife()->isVisible());
    d.seconds(0.5);
    EXPECT_TRUE(b.pile(0)->isVisible());
    EXPECT_TRUE(arrowAtDesign(587, 459));
    EXPECT_EQ(b.knife()->rotation(), 0);
    EXPECT_EQ(b.knife()->scaleY(), 1);

    const Steps chilli = upTo(rowsAfter(steps.fryingPlay(), "the board cleared"), "cut 5 of food 1");
    ASSERT_EQ(play(chilli), chilli.size());
    EXPECT_FLOAT_EQ(b.timer(1)->percentage(), 25);
    EXPECT_TRUE(b.pile(1)->isVisible());
    EXPECT_FALSE(b.knife()->isVisible());
    d.seconds(0.5);
    EXPECT_FLOAT_EQ(b.timer(1)->position().x, kitchen::S(509, 415).x - 800);
}

// A pile that has landed on the plate is not picked up again while it lies there.
TEST_F(TacoFrying, PlatedPileIsNotTakenAgain) {
    playTo("pile 0 on the plate");
    eng::Sprite* pile = view->board().pile(0);
    ASSERT_TRUE(d.until([&] { return pile->numberOfRunningActions() > 0 && pile->position() == view->servingPlate()->position(); }, 60));
    const int picks = playCount("common pick.mp3");
    dragUntil(pile, world(178, 543), [] { return false; });
    EXPECT_FALSE(view->dragging);
    EXPECT_EQ(playCount("common pick.mp3"), picks);
    ASSERT_TRUE(d.until([&] { return arrowOnTool(1); }, 400));
    EXPECT_EQ(f().panel.tool(1)->tag(), kitchen::kTagNextTool);
    EXPECT_EQ(f().panel.tool(0)->tag(), kitchen::kTagDoneTool);
    d.seconds(4);
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), 1) << "one star";
}

// ---- the stove and the pan ------------------------------------------------------------------------

// A second tap on the oil tool before the bottle's tap is armed does nothing: the bottle and the
// meter come in once.
TEST_F(TacoFrying, OilToolTakenOnce) {
    playTo("pick 3");
    const int shakes = playCount("Vibrate sound.mp3");
    d.tap(Driver::tapPoint(f().panel.tool(3)));
    d.seconds(1.6);
    EXPECT_EQ(view->oilBottle()->position(), kitchen::S(604, 595));
    EXPECT_FLOAT_EQ(f().meter.bar()->position().x, kitchen::S(40, 434).x - 120);
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);
    EXPECT_EQ(view->stepId, TacoView::kOil);
    EXPECT_TRUE(view->armed);
}

// While a pan addition waits for its tap, panel taps do nothing, not even the wrong-tap shake.
TEST_F(TacoFrying, PanelQuietWhileAnAdditionWaits) {
    playTo("pick 4");
    const int shakes = playCount("Vibrate sound.mp3");
    d.seconds(1);
    tapTool(kFryingTool, 5);
    tapTool(kFryingTool, 4);
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);
    EXPECT_EQ(view->stepId, TacoView::kOnionBowl);
}

// A page turn while a pan addition waits: the waiting tool is on view again after it, but the step
// id is no slot, so the re-hint shows no arrow and leaves the step as it was; the bowl still
// answers its timed tap.
TEST_F(TacoFrying, PageTurnDuringAPanStepShowsNoArrow) {
    playTo("pick 4");
    waitReady();
    tapShown("CommonPanelupBtn.png");
    waitReady();
    EXPECT_EQ(f().panel.page(), 0);
    tapShown(kPageDown);
    d.seconds(1.2);
    EXPECT_EQ(f().panel.page(), 1);
    EXPECT_TRUE(f().panel.isShown(4));
    EXPECT_EQ(f().panel.tool(4)->tag(), kitchen::kTagNextTool);
    EXPECT_NE(f().hint->hintArrow()->opacity(), 255) << "an arrow during the pan step";
    EXPECT_EQ(view->stepId, TacoView::kOnionBowl);
    EXPECT_TRUE(view->armed);
    waitReady();
    const size_t words = StoerString.size();
    d.tap(Driver::tapPoint(f().carrier));
    EXPECT_EQ(StoerString.size(), words + 1);
}

// The listener is on again 0.4 s before a pan addition's step end hands over; a page turned then
// leaves the arrow off at the hand-over (a slot of the page on view is another tool's), and the
// turn back to the next tool's page points at it.
TEST_F(TacoFrying, HandOverAfterAPageTurnPointsAtNoOtherTool) {
    playTo("tap 5");
    ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled() && f().gate.busy(); }, 600));
    d.tap(Driver::tapPoint(f().panel.prevButton()));
    EXPECT_EQ(f().panel.page(), 0);
    ASSERT_TRUE(d.until([&] { return view->stepId == 6; }, 60));
    d.seconds(1.5);
    EXPECT_FALSE(arrowOnTool(6)) << "the arrow on a slot of the page on view";
    EXPECT_NE(f().hint->hintArrow()->opacity(), 255);
    waitReady();
    tapShown(kPageDown);
    EXPECT_EQ(f().panel.page(), 1);
    EXPECT_TRUE(d.until([&] { return arrowOnTool(6); }, 300));
    const Steps rest = rowsAfter(steps.fryingPlay(), "tap 5");
    ASSERT_EQ(play(rest), rest.size());
    expectRatings(std::vector<Words>(9, kPerfect));
}

// A hold pressed while the meter's 1 s lock runs starts nothing (its release would be ignored);
// the press that turns a page starts nothing either. A press after them is rated at its release.
TEST_F(TacoFrying, HoldStartsOnlyOnAPressThatCounts) {
    playTo("pick 7");
    const Vec2 anywhere = world(300, 150);
    d.frame(20);
    ASSERT_TRUE(f().gate.busy());
    d.down(anywhere);
    d.frame(10);
    d.up(anywhere);
    d.frame();
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_EQ(view->stepId, TacoView::kOregano);
    waitReady();
    EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);

    tapShown("CommonPanelupBtn.png");
    EXPECT_EQ(f().panel.page(), 0);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_FALSE(view->dragging);
    waitReady();
    const size_t words = StoerString.size();
    ASSERT_EQ(play({Step::hold(anywhere)}), 1u);
    ASSERT_EQ(StoerString.size(), words + 1);
    EXPECT_EQ(StoerString.back(), "Perfect");
    EXPECT_FALSE(f().meter.ticking());
}

// The jug tips in 0.5 s, pours for 1.93 s, waits as long with the stream gone and rises in 0.5 s;
// the meter leaves then. It answers one tap: a second one, with its step still armed, records no
// second word and pours nothing more.
TEST_F(TacoFrying, WaterJugPoursOnce) {
    playTo("tap 9");
    const uint64_t tapped = tappedAt();
    eng::Sprite* jug = f().carrier;
    const Vec2 place = jug->position();
    auto at = [&](uint64_t frames) { ASSERT_TRUE(d.until([&] { return d.frameCount() >= tapped + frames; }, 400)); };
    at(29);
    EXPECT_FALSE(view->waterStream()->isVisible());
    at(30);
    EXPECT_TRUE(view->waterStream()->isVisible());
    EXPECT_EQ(jug->rotation(), -60);
    at(145);
    EXPECT_TRUE(view->waterStream()->isVisible());
    at(146);
    EXPECT_FALSE(view->waterStream()->isVisible());
    EXPECT_FLOAT_EQ(view->panWater()->scaleX(), 1);
    const size_t words = StoerString.size();
    const int pours = playCount("water pour.mp3");
    at(150);
    ASSERT_TRUE(ready());
    d.tap(Driver::tapPoint(jug));
    at(261);
    EXPECT_EQ(jug->position(), place);
    EXPECT_FALSE(played("water boil.mp3"));
    at(292);
    EXPECT_EQ(jug->position(), place + Vec2(0, 500));
    EXPECT_TRUE(played("water boil.mp3"));
    EXPECT_LT(f().meter.bar()->position().x, 0 - 800.0f);
    EXPECT_EQ(StoerString.size(), words);
    EXPECT_EQ(playCount("water pour.mp3"), pours);
    ASSERT_TRUE(d.until([&] { return arrowOnTool(10); }, 300));
    EXPECT_FALSE(view->armed);
}

}  // namespace
