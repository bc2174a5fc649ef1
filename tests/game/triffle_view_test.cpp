// The trifle's kitchen screen played by the test driver, aiming at nodes by picture name: its
// opening, and the brownie base of its first page up to the pulse that points at the next page.
#include "dishes/trifle/triffle_view.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/kitchen_driving.h"

using namespace kitchen_testing;

namespace {

constexpr int kTrifle = 5;
const Vec2 kSpoonRest(313, 412);
const Vec2 kSpoonTarget(582, 474);

class TrifleScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<Triffle_View>(kTrifle, "Triffle_View");
        ASSERT_NE(view, nullptr);
    }

    eng::Sprite* carrier() const { return f().carrier; }
    Steps take(int k) const { return takeNext(k); }
    // The armed step is set (the object that rates or acts has come to rest).
    Step armed(int a) {
        return Step::until([this, a] { return view->armedStep() == a; }, "armed step " + std::to_string(a));
    }
    // A meter step: waits for the armed step, then taps the carried item at the marker height.
    Steps meterTap(int a, const char* carried, float marker = markerAtTick(kPerfectTick)) {
        return {armed(a), Step::meter(Target(carried), marker)};
    }

    // Tools 0 to 3, a step each: the trifle bowl, the brownie pieces on the meter, the liquid bowl,
    // and the spoon carried over the trifle bowl and emptied on the meter.
    std::vector<Steps> firstPageSteps() {
        return {take(0), take(1) + meterTap(1, "triffle_brownie_move_bowl.png"), take(2),
                take(3) + Steps{armed(2), Step::drag("triffle_spoon.png", world(kSpoonTarget),
                                                     [this] { return view->armedStep() != 2; }, Step::Gate::None)} +
                    meterTap(3, "triffle_spoon.png")};
    }
    Steps firstPage() {
        Steps all;
        for (const Steps& s : firstPageSteps()) all = all + s;
        return all;
    }
    // A praise word comes up within the time.
    bool praisedWithin(float seconds) {
        return d.until(
            [&] {
                for (const char* w : {"Superb", "Fantastic", "Great", "Good", "OutStanding"})
                    if (d.findLabel(w)) return true;
                return false;
            },
            int(seconds * 60));
    }

    Triffle_View* view = nullptr;
};

}  // namespace

// Nothing answers before the first arrow at 2.6 s; the 29 tools lie on eight pages of four; the
// hint table shows ids 1 to 10 only.
TEST_F(TrifleScreen, OpensWithTheArrowOnTheFirstToolOfEightPages) {
    const kitchen::ToolPanel& p = f().panel;
    ASSERT_EQ(p.count(), 29);
    EXPECT_EQ(p.pageCount(), 8);
    for (int k = 0; k < 29; ++k) EXPECT_EQ(p.isShown(k), k < 4) << k;
    EXPECT_EQ(p.pageOf(28), 7);
    EXPECT_EQ(f().hint->localZ(), 10);
    EXPECT_EQ(p.layer()->localZ(), 0);
    EXPECT_EQ(Driver::pictureOf(carrier()), "");

    d.seconds(2.45);
    tapShown("triffle_panel_tool_1.png");
    tapShown("CommonPaneldownBtn.png");
    EXPECT_EQ(playCount("common pick.mp3") + playCount("other button.mp3") + playCount("Vibrate sound.mp3"), 0);
    EXPECT_EQ(p.page(), 0);
    EXPECT_FALSE(arrowOnTool(0));
    d.seconds(0.2);
    EXPECT_TRUE(arrowOnTool(0));
    EXPECT_TRUE(ready());

    struct Row {
        int id;
        bool shown;
        Vec2 at;
    };
    const Row rows[] = {
        {0, false, {}},          {1, true, {371, 373}}, {2, true, {530, 420}}, {3, true, {351, 233}},
        {4, true, {523, 417}},   {5, true, {253, 555}}, {6, true, {73, 373}},  {7, true, {490, 645}},
        {8, true, {735, 335}},   {9, true, {485, 564}}, {10, true, {265, 300}}, {11, false, {}},
        {-1, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        view->HideHint();
        view->ShowHint(r.id);
        d.frame();
        EXPECT_EQ(f().hint->hintArrow()->opacity(), r.shown ? 255 : 0);
        if (r.shown) EXPECT_TRUE(arrowAt(r.at));
    }
    expectPackageComplete();
}

// The first page played through: two rated meter steps, a praise word after every step (the rated
// brownie pieces too), the bowl off to the left with its brownie layer and the liquid bowl gone; then
// the next-page button pulses for tool 4 and a page turn points the arrow at it 1.1 s later.
TEST_F(TrifleScreen, BrownieBaseToTheNextPage) {
    const bool praise[4] = {true, true, true, false};
    int k = 0;
    for (const Steps& step : firstPageSteps()) {
        SCOPED_TRACE("tool " + std::to_string(k));
        ASSERT_EQ(play(step), step.size());
        EXPECT_EQ(praisedWithin(2.0f), praise[k++]);
    }
    expectRatings({kPerfect, kPerfect});
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), 4);  // a star each
    EXPECT_EQ(playCount("ingredient add in glass bowl.mp3"), 2);
    EXPECT_EQ(playCount("common pick.mp3"), 4);  // the tool taps

    ASSERT_TRUE(d.until([&] { return !f().toolInUse; }, 600));
    EXPECT_EQ(f().panel.nextIndex(), 4);
    EXPECT_FALSE(arrowOnTool(4));
    EXPECT_GT(f().panel.nextButton()->numberOfRunningActions(), 0);
    d.seconds(1.0);
    EXPECT_GT(f().panel.nextButton()->scaleX(), 1.1f);  // the screen's own pulse, to 1.2
    for (const char* gone : {"triffle_bowl_back.png", "triffle_bowl_front.png", "triffle_in_bowl_brownie.png",
                             "triffle_liquid_spoon_2.png", "triffle_liquid_bowl_front.png",
                             "triffle_liquid_bowl_back.png", "triffle_bowl_shadow.png"})
        EXPECT_EQ(shown(gone), nullptr) << gone;
    EXPECT_EQ(d.find("triffle_bowl_back.png")->position(), Vec2(-502, 357));
    EXPECT_EQ(d.find("triffle_in_bowl_brownie.png")->position(), Vec2(-502, 343));

    // A used tool still at full opacity shakes.
    const int shakes = playCount("Vibrate sound.mp3");
    tapShown("triffle_panel_tool_1.png");
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes + 1);

    const int clicks = playCount("other button.mp3");
    waitReady();
    tapShown("CommonPaneldownBtn.png");
    EXPECT_EQ(playCount("other button.mp3"), clicks + 1);
    EXPECT_EQ(f().panel.page(), 1);
    d.seconds(1.05);
    EXPECT_FLOAT_EQ(f().panel.nextButton()->scaleX(), 1.0f);  // the pulse ended with the press
    EXPECT_FALSE(arrowOnTool(4));
    d.seconds(0.1);
    EXPECT_TRUE(arrowOnTool(4));
    expectPackageComplete();
}

// The meter's listener hold: a tap on the tipping bowl or on the spoon in the first second after
// the meter comes in is ignored; the meter then rises and a later tap rates.
TEST_F(TrifleScreen, TapsInAMetersFirstSecondAreIgnored) {
    struct Row {
        const char* what;
        Steps reach;
        int armed;
        const char* carried;
    };
    const std::vector<Row> rows = {
        {"brownie pieces", take(0) + take(1), 1, "triffle_brownie_move_bowl.png"},
        {"spoon", firstPage(), 3, "triffle_spoon.png"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        view = start<Triffle_View>(kTrifle, "Triffle_View");
        Steps reach = r.reach;
        if (r.armed == 3) reach.pop_back();  // stop before the spoon's rating tap
        ASSERT_EQ(play(reach + Steps{armed(r.armed)}), reach.size() + 1);
        const size_t words = StoerString.size();
        d.seconds(0.5);
        tapShown(r.carried);
        EXPECT_EQ(StoerString.size(), words);
        EXPECT_EQ(view->armedStep(), r.armed);
        EXPECT_TRUE(f().meter.starting());
        d.seconds(0.55);
        EXPECT_TRUE(f().meter.ticking());
        tapShown(r.carried);
        ASSERT_EQ(StoerString.size(), words + 1);
        EXPECT_TRUE(kLow.count(StoerString.back())) << StoerString.back();
        EXPECT_EQ(view->armedStep(), -1);
    }
}

// The spoon let go anywhere but over the trifle bowl glides back to its rest in 0.5 s and waits to
// be picked up again; no meter comes. While it is carried the settings button is hidden and the
// panel does not answer.
TEST_F(TrifleScreen, AMissedSpoonGlidesBackToItsRest) {
    const Steps reach =
        take(0) + take(1) + meterTap(1, "triffle_brownie_move_bowl.png") + take(2) + take(3) + Steps{armed(2)};
    ASSERT_EQ(play(reach), reach.size());
    EXPECT_TRUE(arrowAtDesign(371, 373));
    EXPECT_EQ(d.find("triffle_liquid_bowl_front.png")->localZ(), 111);
    const Vec2 rest = carrier()->position();
    EXPECT_EQ(rest, kSpoonRest);

    const Vec2 from = Driver::tapPoint(carrier()), away = world(420, 620);
    d.down(from);
    d.frame();
    EXPECT_EQ(Driver::pictureOf(carrier()), "triffle_spoon_with_liquid.png");
    EXPECT_TRUE(f().objectDrag);
    EXPECT_FALSE(setting->homeButton()->isVisible());
    EXPECT_TRUE(arrowAtDesign(530, 420));
    EXPECT_EQ(d.find("triffle_liquid_bowl_front.png")->localZ(), 1);
    d.move(away);
    d.frame();
    EXPECT_EQ(carrier()->position(), Vec2(420, 620));
    const int shakes = playCount("Vibrate sound.mp3");
    d.up(away);
    d.frame();
    EXPECT_FALSE(f().objectDrag);
    EXPECT_TRUE(setting->homeButton()->isVisible());
    d.seconds(0.5);
    EXPECT_EQ(carrier()->position(), rest);
    EXPECT_TRUE(arrowAtDesign(371, 373));
    EXPECT_EQ(d.find("triffle_liquid_bowl_front.png")->localZ(), 111);
    EXPECT_EQ(view->armedStep(), 2);
    EXPECT_FALSE(f().meter.starting() || f().meter.ticking());
    tapShown("triffle_panel_tool_1.png");
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);  // the step still runs

    // Picked up again and brought over the bowl: the meter comes.
    ASSERT_NE(dragUntil(carrier(), world(kSpoonTarget), [&] { return view->armedStep() != 2; }), 0u);
    d.seconds(0.3);
    EXPECT_EQ(view->armedStep(), 3);
    EXPECT_TRUE(f().meter.starting());
    EXPECT_NE(d.findLabel("Tap At The Right Time"), nullptr);
    expectPackageComplete();
}
