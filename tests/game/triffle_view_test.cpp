// The trifle's kitchen screen played by the test driver, aiming at nodes by picture name: its
// opening, and the brownie base of its first page up to the pulse that points at the next page.
#include "dishes/trifle/triffle_view.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/trifle_driving.h"

using namespace kitchen_testing;
using trifle_testing::kTrifle;
using trifle_testing::toolSteps;
using trifle_testing::toolsSteps;

namespace {

const Vec2 kSpoonRest = trifle_testing::kSpoonRest;
const Vec2 kSpoonTarget = trifle_testing::kSpoonTarget;

class TrifleScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<Triffle_View>(kTrifle, "Triffle_View");
        ASSERT_NE(view, nullptr);
    }

    eng::Sprite* carrier() const { return f().carrier; }
    Steps take(int k) { return takeNext(k); }
    Step armed(int a) const { return trifle_testing::armed(*this, a); }
    Steps meterTap(int a, const char* carried) const { return trifle_testing::meterTap(*this, a, carried); }

    // Tools 0 to 3, a step each: the trifle bowl, the brownie pieces on the meter, the liquid bowl,
    // and the spoon carried over the trifle bowl and emptied on the meter.
    std::vector<Steps> firstPageSteps() { return {toolSteps(*this, 0), toolSteps(*this, 1), toolSteps(*this, 2), toolSteps(*this, 3)}; }
    Steps firstPage() { return toolsSteps(*this, 0, 3); }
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
    int clicks7 = 0;
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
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
    // The rims drawn over the scene at z 1, in the order they are added: the steam over the small
    // bowl, under the pan's front.
    std::vector<std::string> rims;
    for (eng::Node* n : view->children())
        if (n->localZ() == 1) rims.push_back(Driver::pictureOf(n));
    EXPECT_EQ(rims, (std::vector<std::string>{"triffle_bowl_front.png", "mac_common_bowl_front.png",
                                              "FryPanSteamParticleNEW.plist", "mac_pan_front.png"}));

    d.seconds(2.45);
    tapShown("triffle_panel_tool_1.png");
    tapShown("CommonPaneldownBtn.png");
    EXPECT_EQ(playCount("common pick.mp3") + playCount("other button.mp3") + playCount("Vibrate sound.mp3"), 0);
    EXPECT_EQ(p.page(), 0);
    EXPECT_FALSE(arrowOnTool(0));
    d.seconds(0.2);
    EXPECT_TRUE(arrowOnTool(0));
    EXPECT_TRUE(ready());

    expectHints(view, {
        {0, false, {}},          {1, true, {371, 373}}, {2, true, {530, 420}}, {3, true, {351, 233}},
        {4, true, {523, 417}},   {5, true, {253, 555}}, {6, true, {73, 373}},  {7, true, {490, 645}},
        {8, true, {735, 335}},   {9, true, {485, 564}}, {10, true, {265, 300}}, {11, false, {}},
        {-1, false, {}},
    });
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

// A missed spoon taken again while it glides back follows the finger from there: brought over the
// bowl, it lands on its target, and the arrow does not come back to its rest while the meter runs.
TEST_F(TrifleScreen, ASpoonTakenAgainOnItsWayBackLandsOverTheBowl) {
    const Steps reach =
        take(0) + take(1) + meterTap(1, "triffle_brownie_move_bowl.png") + take(2) + take(3) + Steps{armed(2)};
    ASSERT_EQ(play(reach), reach.size());
    carryAndRelease(carrier(), world(420, 620));
    d.frame(6);
    ASSERT_NE(carrier()->position(), kSpoonRest) << "still on its way back";
    ASSERT_NE(dragUntil(carrier(), world(kSpoonTarget), [&] { return view->armedStep() != 2; }, 4), 0u);
    d.seconds(1.5);
    EXPECT_EQ(view->armedStep(), 3);
    EXPECT_TRUE(f().meter.ticking());
    EXPECT_EQ(carrier()->position(), kSpoonTarget);
    EXPECT_FALSE(arrowAtDesign(371, 373));
    EXPECT_EQ(d.find("triffle_liquid_bowl_front.png")->localZ(), 1);
}

// The whole dish: sixteen words, one star and check mark per tool, every loop stopped by its own
// call-back, and at the end the panel gone at once and the board opening while the trifle still
// moves to the right.
TEST_F(TrifleScreen, TheWholeDishToTheScoreBoard) {
    const Steps all = toolsSteps(*this, 0, 28);
    ASSERT_EQ(play(all), all.size());
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    std::vector<Words> perfect(16, kPerfect);
    expectRatings(perfect);
    EXPECT_FALSE(ViewFail);
    auto* board = static_cast<ScoreBoardView*>(d.findClass("ScoreBoardView"));
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isFailureForm());
    EXPECT_EQ(d.sceneClass(), "Triffle_View");  // the board lies over the screen
    EXPECT_FLOAT_EQ(f().panel.layer()->position().x, 900);
    EXPECT_EQ(f().panel.nextIndex(), -1);
    eng::Node* bowl = d.find("triffle_bowl_back.png");
    EXPECT_GT(bowl->numberOfRunningActions(), 0) << "the trifle still moves under the board";
    d.seconds(1.0);
    EXPECT_EQ(bowl->position(), Vec2(870, 404));
    EXPECT_EQ(d.find("triffle_last_tool.png")->position(), Vec2(876, 483));
    EXPECT_EQ(playCount("ViewCmplt_StarParticle.mp3"), 1);

    // A star and a check mark for every tool (the tips of the stove cycles and the white stir add none).
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), 29);
    for (int k = 0; k < 29; ++k) EXPECT_TRUE(f().panel.mark(k)->isVisible()) << k;

    // Each loop was stopped by its id: the burner three times, the stirs three times, the mixer once.
    struct Loop {
        const char* file;
        int times;
    };
    for (const Loop& l : {Loop{"stove ideal sound.mp3", 3}, Loop{"ladle stir in bowl.mp3", 3}, Loop{"blender.mp3", 1}}) {
        SCOPED_TRACE(l.file);
        int started = 0, stopped = 0;
        for (const eng::SoundEvent& e : d.audio().log()) {
            if (e.kind != eng::SoundEvent::Play || e.file != l.file) continue;
            ++started;
            EXPECT_TRUE(e.loop);
            for (const eng::SoundEvent& s : d.audio().log())
                if (s.kind == eng::SoundEvent::Stop && s.id == e.id && s.frame >= e.frame) {
                    ++stopped;
                    break;
                }
        }
        EXPECT_EQ(started, l.times);
        EXPECT_EQ(stopped, l.times);
        EXPECT_FALSE(playing(l.file));
    }
    expectPackageComplete();
}

// The three stove cycles, phase by phase: the flame burns from the knob of the pan step to the knob
// of the liquid-bowl step, and the knob answers only then; the steam shows after the first water and
// the cream and hides at each tip, so that the third cycle shows none; the pan's content picture
// follows what it holds; a touch beside the pan leaves the tip armed.
TEST_F(TrifleScreen, TheStoveCyclesPhaseByPhase) {
    struct Cycle {
        int stove, pan, lastFill, stir, liquidBowl;
        const char* filled;   // the pan content after the filling
        const char* stirred;  // ... after the stir
        bool steam;           // the steam on view after the filling
    };
    const Cycle cycles[] = {
        {4, 5, 7, 8, 9, "triffle_pan_water.png", "triffle_chocolate_anim_6.png", true},
        {10, 11, 12, 13, 14, "triffle_pan_cream.png", "triffle_cream_anim_5.png", true},
        {15, 16, 17, 18, 19, "triffle_pan_water.png", "triffle_w_choco_anim_6.png", false},
    };
    const Steps firstPage = toolsSteps(*this, 0, 3);
    ASSERT_EQ(play(firstPage), firstPage.size());
    eng::Node* content = d.find("triffle_pan_water.png");
    eng::Node* steam = d.find("FryPanSteamParticleNEW.plist");
    eng::Node* flame = d.find("BurgerView2StoveImg.png")->children().front();  // its frames run for ever
    ASSERT_TRUE(content && steam && flame);
    auto knobClicks = [&] { return playCount("stove on off.mp3"); };
    for (const Cycle& c : cycles) {
        SCOPED_TRACE("the cycle of tool " + std::to_string(c.stove));
        const Steps stoveAndPan = toolSteps(*this, c.stove) + take(c.pan);
        ASSERT_EQ(play(stoveAndPan), stoveAndPan.size());
        const int clicks = knobClicks();
        d.seconds(1.0);  // the pan has come in; its step has not armed the knob yet
        tapShown(trifle_testing::kKnob);
        EXPECT_EQ(knobClicks(), clicks);
        EXPECT_EQ(flame->scaleX(), 0.0f);
        ASSERT_EQ(play(trifle_testing::touch(*this, 4, trifle_testing::kKnob)), 2u);
        EXPECT_EQ(knobClicks(), clicks + 1);
        EXPECT_EQ(flame->scaleX(), 1.0f);
        EXPECT_TRUE(playing("stove ideal sound.mp3"));
        if (c.stove == 4) {
            // A page turn leaves the burner's loop alone.
            ASSERT_TRUE(d.until([&] { return !f().toolInUse && ready(); }, 300));
            tapShown("CommonPanelupBtn.png");
            d.seconds(1.2);
            EXPECT_EQ(f().panel.page(), 0);
            EXPECT_TRUE(playing("stove ideal sound.mp3"));
        }

        Steps filling = toolsSteps(*this, c.pan + 1, c.lastFill);
        if (c.stove == 4) {
            // The chocolate's rating tap gives no click.
            filling = toolSteps(*this, 6) + take(7) + Steps{armed(6), Step::call([this] { clicks7 = playCount("other button.mp3"); })} +
                      meterTap(6, "triffle_chocolate_bowl.png") +
                      Steps{Step::call([this] { EXPECT_EQ(playCount("other button.mp3"), clicks7) << "tool 7"; })};
        }
        ASSERT_EQ(play(filling), filling.size());
        tapShown(trifle_testing::kKnob);  // while the filling pours: nothing
        EXPECT_EQ(knobClicks(), clicks + 1);
        ASSERT_TRUE(d.until([&] { return !f().toolInUse; }, 900));
        EXPECT_EQ(Driver::pictureOf(content), c.filled);
        EXPECT_EQ(steam->isVisible(), c.steam);

        const Steps stir = toolSteps(*this, c.stir);
        ASSERT_EQ(play(stir), stir.size());
        ASSERT_TRUE(d.until([&] { return !f().toolInUse && f().panel.nextIndex() == c.liquidBowl; }, 900));
        EXPECT_EQ(Driver::pictureOf(content), c.stirred);
        EXPECT_EQ(flame->scaleX(), 1.0f);
        EXPECT_TRUE(playing("stove ideal sound.mp3")) << "the burner burns until its knob";

        ASSERT_EQ(play(take(c.liquidBowl) + trifle_testing::touch(*this, 8, trifle_testing::kKnob)),
                  take(c.liquidBowl).size() + 2);
        EXPECT_EQ(knobClicks(), clicks + 2);
        EXPECT_EQ(flame->scaleX(), 0.0f);
        EXPECT_FALSE(playing("stove ideal sound.mp3"));
        ASSERT_EQ(play(Steps{armed(9)}), 1u);
        tapShown(trifle_testing::kKnob);  // the knob is done with
        d.tap(world(700, 250));           // beside the pan
        EXPECT_EQ(knobClicks(), clicks + 2);
        EXPECT_EQ(view->armedStep(), 9);
        tapShown("mac_pan_front.png");
        EXPECT_EQ(view->armedStep(), -1);
        EXPECT_FALSE(steam->isVisible());
        ASSERT_TRUE(d.until([&] { return !f().toolInUse; }, 900));
        EXPECT_EQ(shown("BurgerView2StoveImg.png"), nullptr) << "the stove left";
        EXPECT_EQ(shown("triffle_liquid_bowl_back.png"), nullptr) << "the bowl left";
        EXPECT_EQ(shown("mac_pan_front.png"), nullptr) << "the pan left";
    }
    expectRatings(std::vector<Words>(2 + 7, kPerfect));  // tools 1, 3; 6, 7, 8; 12, 13; 17, 18
    expectPackageComplete();
}

// Armed steps 12 and 13 (walnuts, cream into the trifle bowl) rate a touch anywhere; 15 to 18 only a
// touch on the carried item.
TEST_F(TrifleScreen, WhereALayeringTouchRates) {
    struct Row {
        int tool, armed;
        bool anywhere;
    };
    const Row rows[] = {{22, 12, true}, {23, 13, true}, {25, 15, false}, {26, 16, false}, {27, 17, false}, {28, 18, false}};
    ASSERT_EQ(play(toolsSteps(*this, 0, 21)), toolsSteps(*this, 0, 21).size());
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tool);
        if (r.tool == 25) {
            ASSERT_EQ(play(toolSteps(*this, 24)), toolSteps(*this, 24).size());
        }
        if (r.tool == 23) {
            // After the walnuts no arrow points at tool 23, and it may be taken all the same.
            ASSERT_TRUE(d.until([&] { return !f().toolInUse; }, 900));
            d.seconds(0.5);
            EXPECT_FALSE(arrowOnTool(23));
            EXPECT_TRUE(ready());
        }
        ASSERT_EQ(play(take(r.tool) + Steps{armed(r.armed)}), 5u);
        waitTick(199);
        const size_t words = StoerString.size();
        d.tap(world(620, 700));  // away from everything
        EXPECT_EQ(StoerString.size(), words + (r.anywhere ? 1 : 0));
        EXPECT_EQ(view->armedStep(), r.anywhere ? -1 : r.armed);
        if (!r.anywhere) tapShown(Driver::pictureOf(carrier()));
        ASSERT_EQ(StoerString.size(), words + 1);
        EXPECT_EQ(StoerString.back(), "Perfect");
        if (r.tool == 23) {
            ASSERT_EQ(play(trifle_testing::touch(*this, 14, "mixer_ani1.png")), 2u);
        }
    }
}
