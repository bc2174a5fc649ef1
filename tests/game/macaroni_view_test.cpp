// The first macaroni screen from its createScene: the twenty-tool panel, its pages and picks, the
// meter, and the wok, sauce and bowl stages played through their step tables. Pictures take the
// package's listed sizes.
#include "dishes/macaroni/macaroni_view.h"

#include <algorithm>

#include "engine/testing/driver.h"
#include "frame/kit/captions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/macaroni_driving.h"

using namespace macaroni_testing;

namespace {

class MacaroniScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<Macaroni_view>(3, "Macaroni_view");
        ASSERT_NE(view, nullptr);
    }

    eng::Node* toolNode(int k) const { return f().panel.tool(k); }
    void tapTool(int k) { d.tap(Driver::tapPoint(toolNode(k))); }
    int shakes() const { return playCount("Vibrate sound.mp3"); }
    bool glows(int k) const { return f().panel.plate(k)->pictureName() == "commonToolBackPartGlow.png"; }

    Macaroni_view* view = nullptr;
    MacaroniPlay play_{d, [this] { return view; }};
};

}  // namespace

// ---- the frame --------------------------------------------------------------------------------

// The whole screen, every meter at Perfect: eighteen words, every loop stopped by its id, the
// oven screen 2.2 s after the pouring tap.
TEST_F(MacaroniScreen, ThreeStagesRecordEighteenWordsAndHandOverToTheOven) {
    const Steps all = play_.all();
    ASSERT_EQ(play(before(all, "pour")), before(all, "pour").size());
    const Steps pour = {Step::tap("mac_pan_front.png")};
    ASSERT_EQ(play(pour), 1u);
    const uint64_t tapped = d.frameCount();
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "macarani_view_2"; }, 300));
    EXPECT_NEAR(double(d.frameCount() - tapped), 2.2 * 60, 2);

    expectRatings(std::vector<Words>(18, kPerfect));
    int loops = 0;
    for (const eng::SoundEvent& e : d.audio().log()) {
        if (e.kind != eng::SoundEvent::Play || !e.loop) continue;
        ++loops;
        const bool stopped = std::any_of(d.audio().log().begin(), d.audio().log().end(), [&](const eng::SoundEvent& s) {
            return s.kind == eng::SoundEvent::Stop && s.id == e.id;
        });
        EXPECT_TRUE(stopped) << e.file << " started at frame " << e.frame << " never stopped by its id";
    }
    EXPECT_EQ(loops, 5) << "the stove twice, the stir three times";
    expectPackageComplete();
}

// Until the first hint at 2.5 s nothing answers: tools, page buttons and the knob; then only the wok
// may be taken, and the others shake.
TEST_F(MacaroniScreen, NothingAnswersBeforeTheFirstHintThenOnlyTheWok) {
    d.seconds(2.0);
    for (int k : {0, 1}) tapTool(k);
    tapShown("CommonPaneldownBtn.png");
    tapShown("BurgerView2StoveImgBtn.png");
    EXPECT_FALSE(glows(0));
    EXPECT_EQ(shakes(), 0);
    EXPECT_EQ(f().panel.page(), 0);
    EXPECT_EQ(view->stage(), -1);
    EXPECT_FALSE(played("stove on off.mp3"));
    ASSERT_TRUE(d.until([&] { return arrowOnTool(0); }, 60));
    EXPECT_NEAR(double(d.frameCount()), 2.6 * 60, 2);

    for (int k : {1, 2, 3}) tapTool(k);
    EXPECT_EQ(shakes(), 3);
    EXPECT_FALSE(f().toolInUse);
    tapTool(0);
    EXPECT_TRUE(glows(0));
    EXPECT_TRUE(f().toolInUse);
    tapTool(1);  // nothing answers while the wok comes in
    EXPECT_EQ(shakes(), 3);
    EXPECT_FALSE(glows(1));
}

// The five pages: each tap turns one page, the other button lights up, the last and the first dim
// their button; touch is off until the re-hint 1.1 s later, which points at the next tool only on
// its own page. While a step runs the buttons do not answer.
TEST_F(MacaroniScreen, PagesTurnOneAtATimeAndTheArrowFollowsTheNextTool) {
    ASSERT_TRUE(d.until([&] { return arrowOnTool(0); }, 300));
    struct Row {
        bool forward;
        int page;
        uint8_t up, down;
        bool arrow;
    };
    const Row rows[] = {
        {true, 1, 255, 255, false}, {true, 2, 255, 255, false}, {true, 3, 255, 255, false},
        {true, 4, 255, 150, false}, {true, 4, 255, 150, false},  // dimmed: nothing happens
        {false, 3, 255, 255, false}, {false, 2, 255, 255, false}, {false, 1, 255, 255, false},
        {false, 0, 150, 255, true},  {false, 0, 150, 255, true},
    };
    int press = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("press " + std::to_string(press++));
        const bool turns = f().panel.page() != r.page;
        d.tap(Driver::tapPoint(r.forward ? f().panel.nextButton() : f().panel.prevButton()));
        EXPECT_EQ(f().panel.page(), r.page);
        EXPECT_EQ(f().panel.prevButton()->opacity(), r.up);
        EXPECT_EQ(f().panel.nextButton()->opacity(), r.down);
        if (turns) {
            EXPECT_FALSE(f().gate.touchEnabled());
            d.seconds(1.05);
            EXPECT_FALSE(arrowOnTool(0));
            d.seconds(0.1);
            EXPECT_TRUE(f().gate.touchEnabled());
        }
        EXPECT_EQ(arrowOnTool(0), r.arrow);
        for (int k = 0; k < 20; ++k) ASSERT_EQ(f().panel.isShown(k), f().panel.pageOf(k) == r.page) << k;
        d.seconds(1.0);
    }
    tapTool(0);
    tapShown("CommonPaneldownBtn.png");
    EXPECT_EQ(f().panel.page(), 0);
    EXPECT_TRUE(f().gate.touchEnabled());
}

// The wok's arrival shows a praise word, not recorded; a used tool shakes while the next is armed.
TEST_F(MacaroniScreen, TheWokIsPraisedAndUsedToolsShake) {
    const Steps take = {play_.armed(0), Step::tap(tool(0))};
    ASSERT_EQ(play(take), take.size());
    ASSERT_TRUE(d.until([&] { return !caption().empty(); }, 120));
    const std::vector<std::string> praise = {"Superb", "Fantastic", "Great", "Good", "OutStanding"};
    EXPECT_NE(std::find(praise.begin(), praise.end(), caption()), praise.end()) << caption();
    EXPECT_TRUE(StoerString.empty());

    const Steps knob = {play_.sub(1), Step::tap("BurgerView2StoveImgBtn.png"), play_.armed(1)};
    ASSERT_EQ(play(knob), knob.size());
    waitReady();
    tapTool(0);
    EXPECT_EQ(shakes(), 1);
    EXPECT_FALSE(f().toolInUse);
    tapTool(1);
    EXPECT_TRUE(glows(1));
}

// The meter comes in with the bottle: touch off for 1 s, the marker still for 1 s, then rising.
TEST_F(MacaroniScreen, TheMeterStartsASecondAfterTheArrival) {
    const Steps toMilk = before(play_.wok(), "milk");
    ASSERT_EQ(play(toMilk), toMilk.size());
    EXPECT_FALSE(f().gate.touchEnabled());
    EXPECT_TRUE(f().meter.starting());
    EXPECT_NE(d.findLabel("Tap At The Right Time"), nullptr);
    d.seconds(0.95);
    EXPECT_FALSE(f().gate.touchEnabled());
    EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);
    d.seconds(0.1);
    EXPECT_TRUE(f().gate.touchEnabled());
    EXPECT_TRUE(f().meter.ticking());
    EXPECT_GT(f().meter.markerY(), kitchen::kMeterStart);
}

// ---- the stages ---------------------------------------------------------------------------------

// The knob answers only at its own steps: not before the wok is in, not while it comes in, not
// during a meter step. Its first tap clicks nothing of its own.
TEST_F(MacaroniScreen, TheKnobAnswersOnlyAtItsSteps) {
    auto knobTaps = [&] { return playCount("stove on off.mp3"); };
    d.seconds(2.6);
    tapShown("BurgerView2StoveImgBtn.png");
    tapTool(0);
    tapShown("BurgerView2StoveImgBtn.png");  // the wok is coming in
    d.seconds(1.0);
    tapShown("BurgerView2StoveImgBtn.png");  // it is in; the knob waits for its star
    EXPECT_EQ(knobTaps(), 0);
    ASSERT_TRUE(d.until([&] { return play_.carried()->tag() == 1; }, 300));
    const int clicks = playCount("other button.mp3");
    tapShown("BurgerView2StoveImgBtn.png");
    EXPECT_EQ(knobTaps(), 1);
    EXPECT_EQ(playCount("other button.mp3"), clicks);
    EXPECT_TRUE(playing("stove ideal sound.mp3"));
    const Steps toMilk = before(play_.wok(), "milk");
    ASSERT_EQ(play(Steps(toMilk.begin() + 4, toMilk.end())), toMilk.size() - 4);
    d.seconds(1.2);
    tapShown("BurgerView2StoveImgBtn.png");
    EXPECT_EQ(knobTaps(), 1);
    EXPECT_FLOAT_EQ(d.find("BurgerView2StoveImgBtn.png")->scaleX(), -1);
}

// A drop let go short of its target: the carried thing goes back to its place, the sub-step stays
// and nothing is recorded; the second try goes through.
TEST_F(MacaroniScreen, MissedDropsGoBackAndTheSubStepStays) {
    struct Row {
        const char* drag;  // the note of the drag row
        bool sauce;
        Vec2 letGo;        // design point, short of the target
        Vec2 back;         // where the carried item goes
        int subStep;
        Vec2 arrow;
        const char* shownAgain;  // the picture that stands there again
        Step next;               // what the second try reaches
    };
    const Row rows[] = {
        {"wok set aside", false, {300, 470}, {411, 460}, 7, {560, 435}, "mac_kadai_front.png", play_.armed(5)},
        {"flour spoon", true, {650, 500}, {798, 441}, 3, {732, 423}, "MSV_move_flour.png", play_.sub(4)},
        {"milk fetched", true, {400, 600}, {146, 426}, 5, {73, 373}, "mac_kadhai_done.png", play_.sub(6)},
        {"mixer back", true, {650, 450}, {713, 367}, 15, {735, 335}, "MSV_hand_mixer.png", play_.sub(12)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.drag);
        SetUp();
        Steps steps = play_.wok();
        if (r.sauce) {
            const Steps more = play_.sauce();
            steps.insert(steps.end(), more.begin(), more.end());
        }
        const Steps upTo = before(steps, r.drag);
        ASSERT_EQ(play(upTo), upTo.size());
        const std::vector<std::string> words = StoerString;
        const Step& drag = steps[upTo.size()];
        Vec2 from;
        ASSERT_TRUE(pointOf(drag.target, from));
        d.down(from);
        d.frame();
        d.move(world(r.letGo));
        d.frame();
        ASSERT_TRUE(f().objectDrag);
        d.up(world(r.letGo));
        Vec2 last;
        ASSERT_TRUE(d.until(
            [&] {
                const Vec2 at = play_.carried()->position();
                if (at.x > 50000) return true;
                last = at;
                return false;
            },
            60));
        EXPECT_LT(last.distance(r.back), 25) << last.x << ", " << last.y;
        EXPECT_EQ(play_.carried()->tag(), r.subStep);
        EXPECT_NE(shown(r.shownAgain), nullptr);
        EXPECT_TRUE(arrowAtDesign(r.arrow.x, r.arrow.y));
        EXPECT_EQ(StoerString, words);
        const Steps again = {drag, r.next};
        ASSERT_EQ(play(again), again.size());
    }
}

// The held shakers: let go at once, the marker has not moved and rates low; held, the shaker's
// sound comes at most every 0.7 s although it swings every 0.4 s.
TEST_F(MacaroniScreen, HeldShakersRateWhereTheyAreLetGoAndPaceTheirSound) {
    const Steps all = play_.all();
    const Steps toPepper = before(all, "pepper");
    ASSERT_EQ(play(toPepper), toPepper.size());
    waitReady();
    const size_t words = StoerString.size();
    d.tap(Driver::tapPoint(play_.carried()));
    EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);
    ASSERT_EQ(StoerString.size(), words + 1);
    EXPECT_TRUE(kLow.count(StoerString.back())) << StoerString.back();

    const Steps toSalt = {play_.armed(14), Step::tap(tool(14)), play_.sub(11)};
    ASSERT_EQ(play(toSalt), toSalt.size());
    waitReady();
    const Vec2 at = Driver::tapPoint(play_.carried());
    d.down(at);
    d.seconds(3);
    d.up(at);
    d.frame();
    std::vector<uint64_t> shakes;
    for (const eng::SoundEvent& e : d.audio().log())
        if (e.kind == eng::SoundEvent::Play && e.file == "salt add.mp3") shakes.push_back(e.frame);
    ASSERT_GE(shakes.size(), 3u);
    for (size_t i = 1; i < shakes.size(); ++i) EXPECT_GE(shakes[i] - shakes[i - 1], 42u) << i;
    EXPECT_TRUE(kOkay.count(StoerString.back())) << StoerString.back();
}

// The flour spoon pours only once the screen runs no action of its own.
TEST_F(MacaroniScreen, TheFlourPourWaitsForTheScreensActions) {
    Steps steps = play_.all();
    const Steps toFlour = before(steps, "flour");
    ASSERT_EQ(play(toFlour), toFlour.size());
    waitReady();
    ASSERT_TRUE(d.until([&] { return view->numberOfRunningActions() == 0; }, 60));
    view->runAction(eng::DelayTime::create(1));
    d.tap(Driver::tapPoint(play_.carried()));
    EXPECT_EQ(play_.carried()->tag(), 4);
    EXPECT_FALSE(played("flour pour.mp3"));
    d.seconds(1);
    d.tap(Driver::tapPoint(play_.carried()));
    EXPECT_EQ(play_.carried()->tag(), -1);
    EXPECT_TRUE(played("flour pour.mp3"));
}

// The carried item comes in again for the next spice or shaker: a tap on it on the way does nothing
// (the step before has left its sub-step).
TEST_F(MacaroniScreen, TheNextBowlOrShakerOnItsWayInDoesNotAnswer) {
    struct Row {
        const char* what;
        const char* armed;  // the note of the next tool's armed row
        int tool, subStep;
    };
    const Row rows[] = {
        {"the cayenne after the nutmeg", "tool 12 armed", 12, 9},
        {"the pepper after the cayenne", "tool 13 armed", 13, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        const Steps upTo = before(play_.all(), r.armed);
        ASSERT_EQ(play(upTo), upTo.size());
        Steps take = {play_.armed(r.tool)};
        if (r.tool == 12) take.push_back(play_.pageDown());
        take.push_back(Step::tap(tool(r.tool)));
        ASSERT_EQ(play(take), take.size());
        const size_t words = StoerString.size();
        const int adds = playCount("ingredient add in milk.mp3");
        ASSERT_TRUE(d.until([&] { return Driver::tapPoint(play_.carried()).y < 700; }, 30));
        d.tap(Driver::tapPoint(play_.carried()));
        EXPECT_EQ(StoerString.size(), words);
        EXPECT_EQ(playCount("ingredient add in milk.mp3"), adds);
        ASSERT_TRUE(d.until([&] { return play_.carried()->tag() == r.subStep; }, 60));
    }
}
