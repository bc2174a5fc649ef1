// The first brownie screen played by the test driver, aiming at nodes by picture name: the knife,
// the double boiler, the batter and the hand-over to the oven screen.
#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/brownie_driving.h"

using namespace brownie_testing;

namespace {

class BrownieFirst : public BrownieDriving {
protected:
    void SetUp() override { ASSERT_NE(startFirst(), nullptr); }
    // Plays the screen's tools from..to-1 (meters at Perfect) and fails the test where a row fails.
    void playTools(int from, int to) {
        const Steps steps = b.firstScreen({}, from, to);
        ASSERT_EQ(play(steps), steps.size());
    }
    bool fails() const { return std::count(StoerString.begin(), StoerString.end(), "Fail") > 0; }
    int knifeCuts() const { return playCount("knife cut.mp3"); }
};

}  // namespace

// Every meter stopped somewhere: thirteen words are recorded (the second and third eggs show theirs
// without recording them), and the screen hands over through a 1 s round fade.
TEST_F(BrownieFirst, ThirteenWordsAndTheRoundFadeToTheOvenScreen) {
    const float perfect = markerAtTick(kPerfectTick);
    // water, chocolate, butter, mixer, sugar, mixer, vanilla, three eggs, mixer, flour, salt, walnuts, mixer
    const Steps steps = b.firstScreen({perfect, 480, 545, perfect, perfect, perfect, perfect, perfect, 300, 600, perfect,
                                     perfect, 480, perfect, perfect});
    ASSERT_EQ(play(steps), steps.size());
    expectRatings({kPerfect, kOkay, kGreat, kPerfect, kPerfect, kPerfect, kPerfect, kPerfect, kPerfect, kPerfect, kOkay,
                   kPerfect, kPerfect});
    ASSERT_TRUE(d.until([&] { return d.sceneClass().rfind("Transition(", 0) == 0; }, 600));
    EXPECT_EQ(d.sceneClass(), "Transition(Brownie_View->BrownieView4)");
    const uint64_t fade = d.frameCount();
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "BrownieView4"; }, 120));
    EXPECT_NEAR(double(d.frameCount() - fade), 60, 1);
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}

// An egg tapped before its meter rises rates the rest height; its pending start goes with the stop,
// so the next meter rises from the bottom at its own time and nothing fails later.
TEST_F(BrownieFirst, AnEggTappedEarlyLeavesTheNextMetersAlone) {
    for (int early = 0; early < 3; ++early) {
        SCOPED_TRACE("egg " + std::to_string(early));
        if (early > 0) {
            ASSERT_NE(startFirst(), nullptr);
        }
        playTools(0, 16);
        const Steps take = b.takeTool(16);
        ASSERT_EQ(play(take), take.size());
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(play(b.eggWaits(n)));
            const uint64_t in = d.frameCount();
            if (n != early) {
                ASSERT_TRUE(d.until([&] { return f().meter.ticking(); }, 120));
                EXPECT_NEAR(double(d.frameCount() - in), 60, 1) << "egg " << n << "'s meter rises 1 s after it came";
                EXPECT_LE(f().meter.markerY(), markerAtTick(1)) << "from the bottom";
                ASSERT_TRUE(play(Step::meter(b.egg(n))));
                continue;
            }
            d.seconds(0.5);
            EXPECT_TRUE(f().meter.starting());
            const size_t words = StoerString.size();
            d.tap(Driver::tapPoint(first->egg(n)));
            EXPECT_FALSE(f().meter.starting());
            EXPECT_FALSE(f().meter.ticking());
            EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);
            EXPECT_EQ(StoerString.size(), words + (n == 0 ? 1 : 0)) << "only the first egg's word is recorded";
            if (n == 0) {
                EXPECT_TRUE(kLow.count(StoerString.back())) << StoerString.back();
            }
            EXPECT_TRUE(d.findLabel("Bad") || d.findLabel("Poor")) << "the word is shown";
        }
        // Long enough for a stray tick to have carried the marker to the top.
        d.seconds(6);
        EXPECT_FALSE(fails());
        EXPECT_FALSE(f().meter.ticking());
        playTools(17, 22);
        EXPECT_FALSE(fails());
        EXPECT_TRUE(d.until([&] { return d.sceneClass() == "BrownieView4"; }, 600));
    }
}

// The salt rises only while the shaker is held; a short press rates low, and however fast the
// shaker swings the salt sound starts at most every 0.7 s.
TEST_F(BrownieFirst, SaltRisesWhileHeldAndItsSoundIsPaced) {
    playTools(0, 19);
    const Steps take = b.takeTool(19);
    ASSERT_EQ(play(take), take.size());
    ASSERT_TRUE(play(b.armed(Brownie_View::kShakeSalt)));
    d.seconds(2);
    EXPECT_FALSE(f().meter.ticking()) << "hold mode: nothing rises before the press";
    EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);

    eng::Node* shaker = shown("BurgerViewMainSolat.png");
    ASSERT_NE(shaker, nullptr);
    const Vec2 at = Driver::tapPoint(shaker);
    const size_t words = StoerString.size();
    d.down(at);
    std::vector<uint64_t> starts;
    for (int i = 0; i < 150; ++i) {
        const int before = playCount("salt add.mp3");
        d.frame();
        if (playCount("salt add.mp3") > before) starts.push_back(d.frameCount());
    }
    EXPECT_TRUE(f().meter.ticking());
    ASSERT_GE(starts.size(), 3u);
    for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 42u) << "0.7 s apart";
    d.up(at);
    d.frame();
    EXPECT_FALSE(f().meter.ticking());
    ASSERT_EQ(StoerString.size(), words + 1);
    EXPECT_TRUE(kLow.count(StoerString.back())) << StoerString.back();
    EXPECT_EQ(first->armed(), Brownie_View::kNone);
}

// Once the salt is let go nothing on the scene is armed: the walnut bowl coming in cannot be held
// like the shaker (no rise, no word), and its own meter later rises from the bottom.
TEST_F(BrownieFirst, TheWalnutBowlIsNoShakerWhileItComesIn) {
    playTools(0, 20);
    const size_t words = StoerString.size();
    const Steps take = b.takeTool(20);
    ASSERT_EQ(play(take), take.size());
    d.frame(10);
    const Vec2 bowl = Driver::tapPoint(f().carrier);
    d.down(bowl);
    d.frame(30);
    EXPECT_FALSE(f().meter.ticking());
    d.up(bowl);
    d.frame();
    EXPECT_EQ(StoerString.size(), words);
    ASSERT_TRUE(play(b.armed(Brownie_View::kTipWalnuts)));
    ASSERT_TRUE(d.until([&] { return f().meter.ticking(); }, 120));
    EXPECT_LE(f().meter.markerY(), markerAtTick(1));
}

// Knife strokes: the chocolate needs more than 2 both across and down (either way), the butter more
// than 10 up or down; the stroke is measured from where the knife stood, whatever the touch.
TEST_F(BrownieFirst, StrokesCountByTheirFoodsRule) {
    struct Row {
        bool butter;
        Vec2 by;  // the release from the knife's place
        bool cuts;
    };
    const Row rows[] = {
        // (Across, the screen's 0.8 x scale blurs the last bits: 1.5 stands for "within 2".)
        {false, {3, -3}, true},     {false, {-3, 3}, true},   {false, {2.5f, 2.5f}, true}, {false, {0, -60}, false},
        {false, {1.5f, -60}, false}, {false, {60, 2}, false}, {false, {60, -2}, false},    {true, {0, -11}, true},
        {true, {0, 11}, true},      {true, {80, -10}, false}, {true, {80, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.butter ? "butter " : "chocolate ") + std::to_string(r.by.x) + ", " + std::to_string(r.by.y));
        ASSERT_NE(startFirst(), nullptr);
        playTools(0, r.butter ? 2 : 1);
        const Steps take = b.takeTool(r.butter ? 2 : 1);
        ASSERT_EQ(play(take), take.size());
        const int step = r.butter ? Brownie_View::kCutButter : Brownie_View::kCutChocolate;
        ASSERT_TRUE(play(b.armed(step)));
        eng::Sprite* food = r.butter ? first->butter() : first->chocolate();
        const std::string before = Driver::pictureOf(food);
        const Vec2 knife = first->knife()->position();
        const int cuts = knifeCuts();
        b.stroke(Vec2(400, 250), knife + r.by);
        EXPECT_EQ(knifeCuts() - cuts, r.cuts ? 1 : 0);
        EXPECT_EQ(first->cutCounter(), r.cuts ? 1 : 0);
        EXPECT_EQ(Driver::pictureOf(food) != before, r.cuts);
        EXPECT_EQ(first->knife()->isVisible(), !r.cuts) << "a stroke that does not count leaves the knife";
        EXPECT_EQ(first->knife()->position(), knife);
        EXPECT_EQ(first->armed(), step);
    }
}

// A stroke begun off the board, or while the knife is away after a cut, starts nothing.
TEST_F(BrownieFirst, AStrokeStartsOnlyOnTheBoardWithTheKnifeThere) {
    playTools(0, 1);
    const Steps take = b.takeTool(1);
    ASSERT_EQ(play(take), take.size());
    ASSERT_TRUE(play(b.armed(Brownie_View::kCutChocolate)));
    const Vec2 knife = first->knife()->position();
    for (Vec2 from : {Vec2(280, 300), Vec2(640, 300), Vec2(450, 190), Vec2(450, 546)}) {
        b.stroke(from, knife + Vec2(30, -30));
        EXPECT_EQ(knifeCuts(), 0) << from.x << ", " << from.y;
    }
    b.stroke(Vec2(285, 195), knife + Vec2(30, -30));
    EXPECT_EQ(knifeCuts(), 1) << "just inside the board";
    b.stroke(Vec2(450, 300), knife + Vec2(30, -30));
    EXPECT_EQ(knifeCuts(), 1) << "the knife is away for a second";
    EXPECT_EQ(first->cutCounter(), 1);
    d.seconds(1.0);
    ASSERT_TRUE(first->knife()->isVisible());
    EXPECT_EQ(first->knife()->position(), Vec2(455, 347));
    b.stroke(Vec2(450, 300), first->knife()->position() + Vec2(30, -30));
    EXPECT_EQ(knifeCuts(), 2);
}

// The flame burns exactly from the knob's first tap to its second; the knob answers only when it
// is the step.
TEST_F(BrownieFirst, TheFlameBurnsBetweenTheTwoKnobTaps) {
    playTools(0, 4);
    const Steps take = b.takeTool(4);
    ASSERT_EQ(play(take), take.size());
    tapShown("BurgerView2StoveImgBtn.png");  // the pan is still coming: not yet
    EXPECT_EQ(first->flame()->scale(), 0);
    ASSERT_TRUE(play(b.armed(Brownie_View::kKnobOn)));
    EXPECT_EQ(first->flame()->scale(), 0);
    d.down(Driver::tapPoint(first->knob()));
    d.frame();
    EXPECT_EQ(first->flame()->scale(), 1);
    EXPECT_EQ(first->knob()->scaleX(), -1);
    d.up(Driver::tapPoint(first->knob()));
    d.frame();
    EXPECT_EQ(playCount("stove on off.mp3"), 1);
    // The jug, the bowl, the pieces, the butter and the mixer: the knob does nothing meanwhile.
    for (int k = 5; k <= 9; ++k) {
        Steps rows = b.firstScreen({}, k, k + 1);
        if (k == 9) rows.resize(rows.size() - 2);  // up to the knob's second tap
        ASSERT_EQ(play(rows), rows.size()) << "tool " << k;
        tapShown("BurgerView2StoveImgBtn.png");
        EXPECT_EQ(first->flame()->scale(), 1) << "tool " << k;
    }
    EXPECT_EQ(playCount("stove on off.mp3"), 1);
    ASSERT_TRUE(play(b.armed(Brownie_View::kKnobOff)));
    EXPECT_EQ(first->flame()->scale(), 1);
    tapShown("BurgerView2StoveImgBtn.png");
    EXPECT_EQ(first->flame()->scale(), 0);
    EXPECT_EQ(first->knob()->scaleX(), 1);
    EXPECT_EQ(playCount("stove on off.mp3"), 2);
}

// The water boils from the jug's end until the double boiler leaves: steam and four bubbles, each
// with two endless cycles.
TEST_F(BrownieFirst, TheWaterBoilsUntilTheDoubleBoilerLeaves) {
    playTools(0, 5);
    for (eng::Sprite* b : first->bubbles()) EXPECT_EQ(b->numberOfRunningActions(), 0);
    playTools(5, 6);
    ASSERT_TRUE(d.until([&] { return first->bubbles()[0]->isVisible(); }, 900));
    for (eng::Sprite* b : first->bubbles()) EXPECT_EQ(b->numberOfRunningActions(), 2);
    playTools(6, 10);
    d.seconds(2.1);
    for (eng::Sprite* b : first->bubbles()) EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(shown("brownie_pan_back.png"), nullptr);
}

namespace {

// The three carried things of the screen, each let go away from its target: the cut chocolate
// glides back, the cocoa spoon returns to its bowl, the flour spoon hops back to the bag.
struct DropRow {
    const char* name;
    int tool;       // the tool whose rows are played, all but the last `dropLast`
    size_t dropLast;
    std::function<eng::Node*(BrownieFirst&)> thing;
    Vec2 rest;      // where it goes back to (the screen's space)
    Vec2 hint;      // the arrow then
    Vec2 grab;      // where it is taken (the screen's space; NaN: the thing itself)
    Vec2 target;    // the drop point
    std::function<bool(BrownieFirst&)> dropped;
};
const DropRow kDropRows[] = {
    {"chocolate", 1, 1, [](BrownieFirst& t) -> eng::Node* { return t.first->chocolate(); }, {469, 323}, {525, 398},
     {NAN, NAN}, {751, 302}, [](BrownieFirst& t) { return t.first->armed() != 2; }},
    {"cocoa spoon", 12, 3, [](BrownieFirst& t) -> eng::Node* { return t.f().carrier; }, {775, 449}, {832, 419},
     {NAN, NAN}, {490, 490}, [](BrownieFirst& t) { return t.first->armed() != 11; }},
    {"flour spoon", 18, 3, [](BrownieFirst& t) -> eng::Node* { return t.f().carrier; }, {798, 441}, {832, 419},
     {800, 470}, {506, 500}, [](BrownieFirst& t) { return t.first->flourBag()->tag() == -1; }},
};

class BrownieDrops : public BrownieFirst {
protected:
    // From a fresh screen up to the row's drag, then the thing taken and let go away from its target.
    void missDrop(const DropRow& r) {
        ASSERT_NE(startFirst(), nullptr);
        playTools(0, r.tool);
        Steps upTo = b.firstScreen({}, r.tool, r.tool + 1);
        upTo.resize(upTo.size() - r.dropLast);
        ASSERT_EQ(play(upTo), upTo.size());
        d.down(grabPoint(r));
        d.frame();
        EXPECT_FALSE(setting->homeButton()->isVisible()) << "the home button hides while it is carried";
        d.move(world(300, 650));
        d.frame();
        d.up(world(300, 650));
        d.frame();
        EXPECT_TRUE(setting->homeButton()->isVisible());
    }
    Vec2 grabPoint(const DropRow& r) { return std::isnan(r.grab.x) ? Driver::tapPoint(r.thing(*this)) : world(r.grab); }
};

}  // namespace

// Carried things let go away from their target go back and can be taken again from their rest.
TEST_F(BrownieDrops, DroppedAwayGoesBackAndIsTakenAgain) {
    for (const DropRow& r : kDropRows) {
        SCOPED_TRACE(r.name);
        missDrop(r);
        const int armedAs = first->armed();
        const int spoonfuls = first->cocoaSpoonfuls();
        eng::Node* thing = r.thing(*this);
        ASSERT_GT(thing->numberOfRunningActions(), 0) << "on its way back";
        ASSERT_TRUE(d.until([&] { return thing->numberOfRunningActions() == 0; }, 120));
        if (!std::isnan(r.grab.x)) {
            EXPECT_EQ(first->flourBag()->tag(), 0) << "the bag gives the spoon again";
        } else {
            EXPECT_EQ(thing->position(), r.rest);
        }
        EXPECT_TRUE(arrowAtDesign(r.hint.x, r.hint.y));
        EXPECT_EQ(first->armed(), armedAs);
        EXPECT_EQ(first->cocoaSpoonfuls(), spoonfuls) << "nothing counted";
        EXPECT_NE(dragFrom(grabPoint(r), world(r.target), [&] { return r.dropped(*this); }), 0u);
    }
}

// Taken again on its way back, a thing stops where it is and follows the finger; dropped on its
// target, its step goes on from there and the way back's end never comes: no arrow at the rest,
// the thing not sent back, the flour spoon not parked under its meter.
TEST_F(BrownieDrops, TakenAgainOnItsWayBackItIsCarriedOnFromThere) {
    for (const DropRow& r : kDropRows) {
        SCOPED_TRACE(r.name);
        missDrop(r);
        d.frame(6);
        eng::Node* thing = r.thing(*this);
        ASSERT_GT(thing->numberOfRunningActions(), 0) << "still on its way back";
        const Vec2 at = Driver::tapPoint(thing);
        d.down(at);
        d.frame();
        EXPECT_TRUE(f().objectDrag) << "taken again";
        EXPECT_FALSE(f().items.goingBack(thing));
        const Vec2 target = world(r.target);
        bool dropped = false;
        for (int k = 1; k <= 30 && !dropped; ++k) {
            const Vec2 to = at + (target - at) * (float(k) / 30);
            d.move(to);
            d.frame();
            dropped = r.dropped(*this);
            if (k == 1 && !dropped) {
                EXPECT_LT((world(thing->position()) - to).length(), 1.0f) << "it follows the finger";
            }
        }
        d.up(target);
        d.frame();
        ASSERT_TRUE(dropped);
        d.seconds(1.0);
        EXPECT_FALSE(arrowAtDesign(r.hint.x, r.hint.y));
        EXPECT_NE(thing->position(), r.rest);
        EXPECT_TRUE(r.dropped(*this));
        if (!std::isnan(r.grab.x)) {
            EXPECT_EQ(thing->position(), r.target) << "the spoon over the bowl";
            EXPECT_EQ(first->armed(), Brownie_View::kPourFlour);
            EXPECT_EQ(Driver::pictureOf(first->flourBag()), "MSV_flour_use.png");
        }
    }
}

// The flour is poured only while the screen itself runs no action.
TEST_F(BrownieFirst, TheFlourWaitsForTheScreensOwnActions) {
    playTools(0, 18);
    Steps rows = b.firstScreen({}, 18, 19);
    rows.pop_back();  // all but the pour
    ASSERT_EQ(play(rows), rows.size());
    waitTick(kPerfectTick);
    first->runAction(eng::DelayTime::create(0.5));
    const size_t words = StoerString.size();
    tapShown("MSV_flour_spoon_2.png");
    EXPECT_EQ(StoerString.size(), words);
    EXPECT_EQ(first->armed(), Brownie_View::kPourFlour);
    d.seconds(0.5);
    tapShown("MSV_flour_spoon_2.png");
    EXPECT_EQ(StoerString.size(), words + 1);
    EXPECT_EQ(playCount("flour pour.mp3"), 1);
}

// The timed taps' sounds: each its own, then the button click; the vanilla without the click, the
// eggs with the pick-up click instead.
TEST_F(BrownieFirst, TimedTapsSoundTheirStep) {
    struct Row {
        int armedAs;
        const char* sound;  // null: none of its own
        int buttonClicks, pickClicks;
    };
    const Row rows[] = {
        {Brownie_View::kPourWater, nullptr, 1, 0},
        {Brownie_View::kTipChocolate, "ingredient put in bowl.mp3", 1, 0},
        {Brownie_View::kMixer, "whisk stir.mp3", 1, 0},
        {Brownie_View::kPourSugar, "walnut  piece add in bowl.mp3", 1, 0},
        {Brownie_View::kPourVanilla, "vanila pour.mp3", 0, 0},
        {Brownie_View::kCrackEgg, "egg crack.mp3", 0, 1},
        {Brownie_View::kPourFlour, "flour pour.mp3", 1, 0},
        {Brownie_View::kTipWalnuts, "walnut  piece add in bowl.mp3", 1, 0},
    };
    const Steps steps = b.firstScreen();
    size_t next = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        const Row* row = nullptr;
        if (s.act == Step::Act::Meter)
            for (const Row& r : rows)
                if (r.armedAs == first->armed()) row = &r;
        const int button = playCount("other button.mp3"), pick = playCount("common pick.mp3");
        const int own = row && row->sound ? playCount(row->sound) : 0;
        ASSERT_TRUE(play(s, i));
        if (!row) continue;
        ++next;
        SCOPED_TRACE("armed " + std::to_string(row->armedAs));
        EXPECT_EQ(playCount("other button.mp3") - button, row->buttonClicks);
        EXPECT_EQ(playCount("common pick.mp3") - pick, row->pickClicks);
        if (row->sound) {
            EXPECT_EQ(playCount(row->sound) - own, 1);
        }
    }
    EXPECT_GE(next, 12u);
}
