// The rainbow salad's kitchen screen played by the test driver, aiming at nodes by picture name:
// its opening, the knife strokes of every cutting phase, the things let go away from their
// targets, the meters' first second, the two syrups at the stove and the sugar held over the pan.
#include "dishes/salad/rainbow_salad_view.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/salad_driving.h"

using namespace kitchen_testing;
using namespace salad_testing;
using namespace salad;

namespace {

const char* const kKnifeSound = "knife cut.mp3";
const char* const kStoveLoop = "stove ideal sound.mp3";

class SaladScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<Rainbow_Salad_View>(kSalad, "Rainbow_Salad_View");
        ASSERT_NE(view, nullptr);
    }
    void restart() { view = start<Rainbow_Salad_View>(kSalad, "Rainbow_Salad_View"); }

    eng::Sprite* carried() const { return view->carried(); }
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    // A node of the scene is seen: shown, not transparent, not at scale 0, and on the window.
    static bool seen(eng::Node* n) {
        if (!n->isEffectivelyVisible() || n->opacity() == 0 || n->scaleX() == 0 || n->scaleY() == 0) return false;
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) return p->particleCount() > 0;
        const eng::Rect b = n->worldBoundingBox();
        return b.maxX() > 0 && b.minX() < 1024 && b.maxY() > 0 && b.minY() < 768;
    }
    // Plays the table up to the row with the note (not that row).
    void playTo(const std::string& note) {
        const Steps s = before(play.all(), note);
        ASSERT_EQ(KitchenDriving::play(s), s.size()) << "to " << note;
    }

    // What a knife stroke may change.
    struct Cutting {
        int tag, armed, counter;
        Vec2 knife;
        bool knifeShown;
        float percent;
        std::string picture;
        bool operator==(const Cutting& o) const {
            return tag == o.tag && armed == o.armed && counter == o.counter && knife == o.knife &&
                   knifeShown == o.knifeShown && percent == o.percent && picture == o.picture;
        }
    };
    Cutting cutting(int fruit) const {
        eng::ProgressTimer* t = view->fruit(fruit);
        return {carried()->tag(), view->armedStep(), view->cutCounter(), view->knife()->position(),
                view->knife()->isVisible(), t->percentage(), Driver::pictureOf(t)};
    }

    // A knife stroke from the knife's place, `by` units along the way.
    void stroke(Way way, float by) { ASSERT_TRUE(KitchenDriving::play(play.stroke(way, by))); }
    // The whole table played a row at a time from where it stands.
    void goTo(const std::string& note) {
        if (rows_.empty()) rows_ = play.all();
        for (; at_ < rows_.size() && rows_[at_].note != note; ++at_) ASSERT_TRUE(KitchenDriving::play(rows_[at_], at_));
        ASSERT_LT(at_, rows_.size()) << note;
    }
    void playRow() {
        ASSERT_LT(at_, rows_.size());
        ASSERT_TRUE(KitchenDriving::play(rows_[at_], at_));
        ++at_;
    }

    // Things let go away from their targets: the row their return happens before, what is taken,
    // where it is let go, the seconds of its way back and what holds once it is back.
    struct MissedDrop {
        const char* name;
        std::string before;  // the row the return happens before
        std::function<eng::Node*()> grab;
        Vec2 away;
        float back;  // seconds of the way back
        std::function<void()> check;
        Vec2 target;  // where the play carries it
    };
    std::vector<MissedDrop> missedDrops() {
        return {
            {"apple", "tool 2", [this] { return static_cast<eng::Node*>(f().panel.tool(2)); }, {300, 600}, 0.2f,
             [this] {
                 EXPECT_EQ(carried()->position(), kitchen::kParked);
                 EXPECT_EQ(carried()->tag(), -1);
                 EXPECT_FALSE(f().toolInUse);
                 EXPECT_TRUE(arrowOnTool(2));
             },
             {548, 330}},
            {"apple slices", "slices 0", [this] { return static_cast<eng::Node*>(view->boardSlice(kApple)); }, {300, 600},
             0.2f,
             [this] {
                 EXPECT_EQ(carried()->position(), kitchen::kParked);
                 EXPECT_TRUE(view->boardSlice(kApple)->isVisible());
                 EXPECT_EQ(view->armedStep(), kSlicesCarried);
                 EXPECT_TRUE(arrowAtDesign(543, 417));
             },
             {167, 415}},
            {"cut produce", "cut produce", [this] { return static_cast<eng::Node*>(carried()); }, {700, 650}, 0.2f,
             [this] {
                 EXPECT_EQ(carried()->position(), Vec2(115, 327));
                 EXPECT_EQ(view->armedStep(), kCutProduce);
                 EXPECT_TRUE(arrowAtDesign(169, 395));
             },
             {411, 521}},
            {"orange spoon", "orange spoon", [this] { return static_cast<eng::Node*>(carried()); }, {700, 650}, 0.5f,
             [this] {
                 EXPECT_EQ(carried()->position(), Vec2(647, 454));
                 EXPECT_EQ(Driver::pictureOf(carried()), "BurgerViewMainSpoonMix2.png");
                 EXPECT_EQ(carried()->localZ(), 0);
                 EXPECT_EQ(view->armedStep(), kOrangeSpoon);
                 EXPECT_TRUE(arrowAtDesign(748, 484));
             },
             {238, 549}},
            {"serving bowl", "serving bowl", [this] { return static_cast<eng::Node*>(view->servingBowlFront()); },
             {700, 650}, 0.5f,
             [this] {
                 EXPECT_EQ(carried()->position(), kitchen::kParked);
                 EXPECT_EQ(view->armedStep(), kServingBowl);
                 EXPECT_NE(shown("triffle_bowl_front.png"), nullptr);
                 EXPECT_NE(shown("rainbow_mix_fruit_anim_4.png"), nullptr);
                 EXPECT_TRUE(arrowAtDesign(134, 486));
             },
             {451, 481}},
        };
    }

    // A fresh screen played up to the drop's row, the thing carried away and let go there; `reached`
    // counts the rows played.
    void missDrop(const MissedDrop& r, size_t& reached) {
        restart();
        const Steps reach = before(play.all(), r.before);
        ASSERT_EQ(KitchenDriving::play(reach), reach.size());
        ASSERT_TRUE(d.until([&] { return ready() && r.grab()->numberOfRunningActions() == 0; }, 600));
        carryAndRelease(r.grab(), world(r.away));
        reached = reach.size();
    }
    // The rest of the dish from row `from`, to its end.
    void playToTheEnd(size_t from) {
        const Steps all = play.all();
        const Steps rest(all.begin() + long(from), all.end());
        ASSERT_EQ(KitchenDriving::play(rest), rest.size());
        EXPECT_EQ(StoerString.size(), 14u);
    }

    Rainbow_Salad_View* view = nullptr;
    SaladPlay play{d, [this] { return view; }};
    Steps rows_;
    size_t at_ = 0;
};

}  // namespace

// Right after the start nothing of the scene is seen but the background, the caption panel and
// the panel's first page; nothing answers before the first arrow at 2.6 s.
TEST_F(SaladScreen, OpensWithOnlyThePanelOnView) {
    const kitchen::ToolPanel& p = f().panel;
    ASSERT_EQ(p.count(), 29);
    EXPECT_EQ(p.pageCount(), 8);
    for (int k = 0; k < 29; ++k) EXPECT_EQ(p.isShown(k), k < 4) << k;
    EXPECT_EQ(p.pageOf(28), 7);
    EXPECT_EQ(f().hint->localZ(), 100);
    EXPECT_EQ(p.layer()->localZ(), 99);
    EXPECT_EQ(f().namePanel->localZ(), 112);
    EXPECT_EQ(f().meter.bar()->localZ(), 112);
    EXPECT_EQ(carried()->localZ(), 100);
    EXPECT_EQ(Driver::pictureOf(carried()), "");
    eng::ParticleSystem* sugar = view->sugarParticle();
    EXPECT_EQ(sugar->parent(), carried());
    EXPECT_EQ(sugar->localZ(), 102);
    EXPECT_EQ(sugar->rotation(), -210);
    EXPECT_FALSE(sugar->isActive());

    d.seconds(1.0);  // the panel and its first tools are in
    const std::set<eng::Node*> frame{f().background, f().namePanel, p.layer(), f().hint, setting};
    for (eng::Node* n : view->children()) {
        if (frame.count(n)) continue;
        EXPECT_FALSE(seen(n)) << Driver::pictureOf(n) << " at " << n->position().x << ", " << n->position().y;
    }
    // The six timers were made from the apple's picture; each shows its own.
    const char* const full[6] = {"rainbow_full_apple.png",  "rainbow_full_pinaple.png",     "rainbow_full_orange.png",
                                 "rainbow_full_banana.png", "rainbow_full_strawbarry.png", "rainbow_unknown_veg_1.png"};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(Driver::pictureOf(view->fruit(k)), full[k]);

    d.seconds(1.45);
    tapShown("rainbow_panel_tool_1.png");
    tapShown("CommonPaneldownBtn.png");
    EXPECT_EQ(playCount("other button.mp3") + playCount("common pick.mp3") + playCount("Vibrate sound.mp3"), 0);
    EXPECT_EQ(p.page(), 0);
    EXPECT_FALSE(arrowOnTool(0));
    d.seconds(0.2);
    EXPECT_TRUE(arrowOnTool(0));

    expectHints(view, {
        {0, false, {}},          {1, true, {543, 417}},  {2, true, {209, 433}},  {3, true, {351, 233}},
        {4, true, {578, 380}},   {5, true, {555, 405}},  {6, true, {242, 378}},  {7, true, {344, 575}},
        {8, true, {169, 395}},   {9, true, {748, 484}},  {10, true, {214, 474}}, {11, true, {134, 486}},
        {12, true, {470, 476}},  {13, false, {}},        {-1, false, {}},
    });
    expectPackageComplete();
}

// Every cutting phase in the order of play: a stroke just short of 5 units in its direction and
// one the wrong way change nothing (the whole apple alone still sounds the knife); just over 5
// cuts. Each pieces set ends with "Great" (not recorded) and the rest flying 800 to the left.
TEST_F(SaladScreen, EveryCuttingPhaseTakesOnlyItsStroke) {
    struct Phase {
        int tag;
        Way way;  // the phase's own direction (Right stands for sideways on the sixth produce)
        int fruit;
    };
    const Phase phases[] = {
        {kApple, Way::Down, kApple},         {kHalfApple, Way::Down, kApple},        {kPineapple, Way::Down, kPineapple},
        {kPineapple2, Way::Down, kPineapple}, {kPineapple3, Way::Down, kPineapple}, {kPineapple4, Way::Right, kPineapple},
        {kOrange, Way::Down, kOrange},       {kHalfOrange, Way::Down, kOrange},      {kBanana, Way::Down, kBanana},
        {kStrawberry, Way::Down, kStrawberry}, {kStrawberry2, Way::Right, kStrawberry}, {kSixth, Way::Right, kSixth},
    };
    const Steps all = play.fruits();
    size_t row = 0;
    for (const Phase& ph : phases) {
        SCOPED_TRACE("phase " + std::to_string(ph.tag));
        const std::string note = "cut " + std::to_string(ph.tag);
        for (; row < all.size() && all[row].note != note; ++row) ASSERT_TRUE(KitchenDriving::play(all[row], row));
        ASSERT_LT(row, all.size());

        const Cutting before = cutting(ph.fruit);
        const int sounds = playCount(kKnifeSound);
        const bool wholeApple = ph.tag == kApple;
        if (ph.way == Way::Down)
            stroke(Way::Down, 5);  // exactly 5 lower
        else
            stroke(Way::Right, 4.9f);
        EXPECT_TRUE(cutting(ph.fruit) == before) << "a short stroke";
        stroke(ph.way == Way::Down ? Way::Right : Way::Down, 30);
        stroke(Way::Up, 30);
        EXPECT_TRUE(cutting(ph.fruit) == before) << "the wrong way";
        EXPECT_EQ(playCount(kKnifeSound), sounds + (wholeApple ? 3 : 0));

        stroke(ph.way, ph.way == Way::Down ? 5.01f : 5.1f);
        EXPECT_FALSE(cutting(ph.fruit) == before) << "the stroke just over 5";
        EXPECT_EQ(playCount(kKnifeSound), sounds + (wholeApple ? 4 : 1));
        ++row;  // the row's own stroke was this one
    }
    // The rest of the fruit cycle plays on from here.
    for (; row < all.size(); ++row) ASSERT_TRUE(KitchenDriving::play(all[row], row));
    EXPECT_EQ(view->fruitIndex(), kSixth);
    ASSERT_TRUE(d.until([&] { return !f().toolInUse; }, 600));
    EXPECT_EQ(view->fruitIndex(), -1);
    EXPECT_EQ(f().panel.nextIndex(), 12);
    expectRatings({kPerfect, kPerfect, kPerfect});
    expectPackageComplete();
}

// A pieces set: five strokes off the half apple and the half orange, three off the banana; the
// last one shows "Great" without recording it, sends the rest 800 to the left and leaves the cut
// result on the tray with the arrow on it.
TEST_F(SaladScreen, PiecesSetsEndWithGreatAndTheRestFlyingOff) {
    struct Set {
        const char* name;
        int phase, fruit, strokes;
        const char* result;
    };
    const Set sets[] = {
        {"apple", kHalfApple, kApple, 5, "rainbow_apple_done_slices.png"},
        {"orange", kHalfOrange, kOrange, 5, "rainbow_orange_done_pieces.png"},
        {"banana", kBanana, kBanana, 3, "rainbow_banana_done.png"},
    };
    const Steps all = play.fruits();
    for (const Set& s : sets) {
        SCOPED_TRACE(s.name);
        restart();
        const Steps reach = before(all, "cut " + std::to_string(s.phase));
        ASSERT_EQ(KitchenDriving::play(reach), reach.size());
        eng::ProgressTimer* fruit = view->fruit(s.fruit);
        for (int i = 0; i < s.strokes; ++i) {
            ASSERT_EQ(view->armedStep(), kKnife) << "stroke " << i;
            EXPECT_EQ(d.findLabel("Great"), nullptr);
            if (i + 1 == s.strokes) {
                const Vec2 at = fruit->position();
                stroke(Way::Down, 20);
                d.seconds(0.55);
                EXPECT_NEAR(fruit->position().x, at.x - 800, 0.01);
                EXPECT_EQ(fruit->position().y, at.y);
                break;
            }
            stroke(Way::Down, 20);
        }
        EXPECT_NE(d.findLabel("Great"), nullptr);
        EXPECT_TRUE(StoerString.empty());
        EXPECT_EQ(view->armedStep(), kSlicesCarried);
        EXPECT_EQ(view->cutCounter(), 1);
        EXPECT_FALSE(view->knife()->isVisible());
        EXPECT_EQ(Driver::pictureOf(shown(s.result)), s.result);
        EXPECT_TRUE(arrowAtDesign(543, 417));
    }
}

// Where a press starts a stroke depends on the knife's tag: the turned knife (11) only in its
// zone, the sideways knife (12) in its zone or the large box over its centre, any other knife only
// in the large box (500 either side of its centre and up).
TEST_F(SaladScreen, TheKnifesTagPicksItsPressZone) {
    struct Press {
        Vec2 at;
        bool starts;
    };
    struct Row {
        const char* name;
        int phase, knifeTag;
        std::vector<Press> presses;
    };
    const std::vector<Row> rows = {
        {"turned knife", kPineapple4, kKnifeTurned, {{{900, 310}, true}, {{480, 395}, true}, {{544, 420}, false}}},
        {"sideways knife", kSixth, kKnifeSideways, {{{300, 260}, true}, {{800, 600}, true}, {{800, 300}, false}}},
        {"any knife", kBanana, kKnifeAny, {{{588, 300}, false}, {{100, 700}, true}, {{60, 700}, false}}},
    };
    const Steps all = play.fruits();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        restart();
        const Steps reach = before(all, "cut " + std::to_string(r.phase));
        ASSERT_EQ(KitchenDriving::play(reach), reach.size());
        ASSERT_EQ(view->knife()->tag(), r.knifeTag);
        const int fruit = r.phase == kPineapple4 ? kPineapple : r.phase == kSixth ? kSixth : kBanana;
        const Cutting before = cutting(fruit);
        const Vec2 k = view->knife()->position();
        for (const Press& p : r.presses) {
            SCOPED_TRACE(::testing::PrintToString(p.at.x) + ", " + ::testing::PrintToString(p.at.y));
            d.down(world(p.at));
            d.frame();
            EXPECT_EQ(f().objectDrag, p.starts);
            EXPECT_EQ(setting->homeButton()->isVisible(), !p.starts);
            d.up(world(k + Vec2(0, 40)));  // straight above the knife: no stroke of any phase
            d.frame();
            EXPECT_FALSE(f().objectDrag);
            EXPECT_TRUE(setting->homeButton()->isVisible());
            EXPECT_TRUE(cutting(fruit) == before);
        }
    }
}

// Things let go away from their targets go back where they were taken and can be taken again:
// a fruit to its tool, the cut result onto the tray, the cut produce onto the plate, a syrup spoon
// into its pan, the serving bowl to its place.
TEST_F(SaladScreen, WhatIsLetGoAwayFromItsTargetGoesBack) {
    for (const MissedDrop& r : missedDrops()) {
        SCOPED_TRACE(r.name);
        size_t reached = 0;
        ASSERT_NO_FATAL_FAILURE(missDrop(r, reached));
        EXPECT_FALSE(f().objectDrag);
        d.seconds(r.back + 0.15f);
        r.check();
        // Taken again: the dish goes on to its end.
        ASSERT_NO_FATAL_FAILURE(playToTheEnd(reached));
    }
}

// Taken again on its way back, the carried item stops where it is and follows the finger; its
// landing never runs. Let go away again, it goes back as before and the dish goes on to its end.
TEST_F(SaladScreen, WhatIsTakenAgainOnItsWayBackFollowsTheFinger) {
    for (const MissedDrop& r : missedDrops()) {
        SCOPED_TRACE(r.name);
        size_t reached = 0;
        ASSERT_NO_FATAL_FAILURE(missDrop(r, reached));
        const int armed = view->armedStep();
        d.seconds(r.back / 2);
        ASSERT_GT(carried()->numberOfRunningActions(), 0u) << "on its way";
        const Vec2 on = carried()->position();
        d.down(Driver::tapPoint(carried()));
        d.frame();
        EXPECT_TRUE(f().objectDrag);
        EXPECT_EQ(view->armedStep(), armed);
        const Vec2 to = r.away + Vec2(40, 0);
        d.move(world(to));
        d.frame();
        d.seconds(r.back + 0.15f);
        EXPECT_EQ(carried()->position(), to) << "taken at " << on.x << ", " << on.y;
        d.up(world(to));
        d.frame();
        d.seconds(r.back + 0.15f);
        r.check();
        ASSERT_NO_FATAL_FAILURE(playToTheEnd(reached));
    }
}

// Taken again on its way back and carried on to its target, the item arms the next step there as
// the first carry would have: the dish goes on from the row after the carry to its end.
TEST_F(SaladScreen, WhatIsTakenAgainOnItsWayBackGoesOnToItsTarget) {
    for (const MissedDrop& r : missedDrops()) {
        SCOPED_TRACE(r.name);
        size_t reached = 0;
        ASSERT_NO_FATAL_FAILURE(missDrop(r, reached));
        d.seconds(r.back / 2);
        ASSERT_GT(carried()->numberOfRunningActions(), 0u) << "on its way";
        const Vec2 from = Driver::tapPoint(carried());
        const Vec2 to = world(r.target);
        d.down(from);
        d.frame();
        for (int k = 1; k <= 10 && f().objectDrag; ++k) {
            d.move(from + (to - from) * (float(k) / 10));
            d.frame();
        }
        d.up(to);
        d.frame();
        EXPECT_FALSE(f().objectDrag);
        ASSERT_NO_FATAL_FAILURE(playToTheEnd(reached + 1));
    }
}

// Each meter start switches the listener off for a second: a tap on the step's object in that
// second is not heard (no word, the hold's marker stays still), and the listener is back at 1 s.
TEST_F(SaladScreen, EveryMeterStartIgnoresTouchesForASecond) {
    const std::vector<std::string> meters = {"red berries", "berries",     "leaves",      "sugar",       "water",
                                             "stir sugar",  "green onion", "stir onion",  "orange juice", "red juice",
                                             "sugar again", "stir juice",  "mix",         "pour"};
    const Steps all = play.all();
    Steps probed;
    for (size_t i = 0; i < all.size(); ++i) {
        const bool meterNext = i + 1 < all.size() && std::count(meters.begin(), meters.end(), all[i + 1].note) > 0;
        if (meterNext) {
            const std::string what = all[i + 1].note;
            const bool spoon = what.rfind("stir", 0) == 0;
            probed.push_back(Step::until([this] {
                return !f().gate.touchEnabled() && f().meter.bar()->numberOfRunningActions() > 0;
            }, "the meter comes in for " + what));
            probed.push_back(Step::call([this, what, spoon] {
                SCOPED_TRACE(what);
                const size_t words = StoerString.size();
                d.seconds(0.5);
                eng::Node* target = spoon ? static_cast<eng::Node*>(view->spoon()) : carried();
                d.down(Driver::tapPoint(target));
                d.frame();
                d.up(Driver::tapPoint(target));
                d.frame();
                EXPECT_EQ(StoerString.size(), words);
                EXPECT_FALSE(f().meter.ticking());
                EXPECT_FALSE(f().objectDrag);
                d.seconds(0.5);
                EXPECT_TRUE(f().gate.touchEnabled());
            }));
        }
        probed.push_back(all[i]);
    }
    ASSERT_EQ(KitchenDriving::play(probed), probed.size());
    expectRatings(std::vector<Words>(14, kPerfect));
}

// The two syrups at the stove: while the knob waits no tool answers; the flame burns at once with
// the looped burner; each stirring stops every sound, so the knob finds the loop already gone; the
// knob off sends the pan's water away after the first syrup and its red syrup after the second
// (whichever the next tool says); the second sugar hands over to tool 24 without a pulse.
TEST_F(SaladScreen, TwoSyrupsAtTheStove) {
    goTo("knob on");
    const int clicks = playCount("other button.mp3"), shakes = playCount("Vibrate sound.mp3");
    for (int k : {12, 13, 14}) d.tap(Driver::tapPoint(f().panel.tool(k)));
    EXPECT_EQ(playCount("other button.mp3"), clicks);
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);
    EXPECT_EQ(f().panel.nextIndex(), 13);

    playRow();
    d.frame();
    EXPECT_EQ(view->flame()->scaleX(), 1);
    EXPECT_EQ(view->knob()->scaleX(), -1);
    ASSERT_NE(view->stoveSoundId(), 0u);
    EXPECT_EQ(d.audio().fileOf(view->stoveSoundId()), kStoveLoop);
    EXPECT_TRUE(playing(kStoveLoop));

    auto stirred = [this](const char* stir) {
        goTo(stir);
        playRow();
        ASSERT_TRUE(d.until([&] { return view->spoon()->position() == kitchen::kParked; }, 900));
        EXPECT_FALSE(playing(kStoveLoop));
        EXPECT_FALSE(playing("whisk stir.mp3"));
    };
    // The knob off: the stove and the pan leave 1.5 s later, with the syrup of the next tool's pan.
    auto knobOff = [this](const char* note, eng::Sprite* cleared, eng::Sprite* kept) {
        goTo(note);
        EXPECT_FALSE(playing(kStoveLoop)) << "nothing left for the knob to stop";
        const Vec2 c = cleared->position(), k = kept->position();
        const int off = playCount("stove on off.mp3");
        playRow();
        EXPECT_EQ(playCount("stove on off.mp3"), off + 1);
        EXPECT_EQ(view->knob()->scaleX(), 1);
        d.seconds(2.05);
        EXPECT_EQ(cleared->position(), c - Vec2(1000, 0));
        EXPECT_EQ(kept->position(), k);
        EXPECT_FALSE(view->steam()->isVisible());
    };

    stirred("stir sugar");
    EXPECT_EQ(view->steam()->totalParticles(), 200);
    knobOff("knob off", view->panWater(), view->panRed());

    goTo("knob on again");
    playRow();
    EXPECT_TRUE(playing(kStoveLoop));
    goTo("sugar again");
    playRow();
    ASSERT_TRUE(d.until([&] { return !f().toolInUse && f().panel.nextIndex() == 24; }, 900));
    EXPECT_FALSE(f().panel.isShown(24));
    d.seconds(1.0);
    EXPECT_EQ(f().panel.nextButton()->numberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(f().panel.nextButton()->scaleX(), 1);
    stirred("stir juice");
    knobOff("knob off again", view->panRed(), view->panWater());
    expectPackageComplete();
}

// The sugar held over the pan: the marker rises only while it is held, the spoon swings every
// 0.2 s with "salt add.mp3" at most every 0.7 s; lifted anywhere (here far from the pan) the hold is
// rated, the swing and its sound stop, and the next tool follows 4.5 s later.
TEST_F(SaladScreen, TheSugarIsRatedWhereverTheFingerIsLifted) {
    goTo("sugar");
    ASSERT_TRUE(d.until([&] { return ready(); }, 120));
    d.seconds(0.5);
    EXPECT_EQ(f().meter.markerY(), kitchen::kMeterStart) << "no rise before the press";
    d.down(Driver::tapPoint(carried()));
    d.frame();
    EXPECT_TRUE(f().meter.ticking());
    EXPECT_TRUE(view->sugarParticle()->isActive());
    EXPECT_EQ(d.find("rainbow_pan_suger.png")->tag(), 10);
    std::vector<int> salt;
    std::vector<float> xs;
    for (int frame = 0; frame < 150; ++frame) {
        const int before = playCount("salt add.mp3");
        d.frame();
        if (playCount("salt add.mp3") > before) salt.push_back(frame);
        xs.push_back(carried()->position().x);
    }
    ASSERT_GE(salt.size(), 3u);
    for (size_t i = 1; i < salt.size(); ++i) EXPECT_GE(salt[i] - salt[i - 1], 42) << i;
    EXPECT_LT(*std::min_element(xs.begin(), xs.end()), 560);
    EXPECT_GT(*std::max_element(xs.begin(), xs.end()), 590);

    d.up(world(900, 100));
    d.frame();
    expectRatings({kPerfect, kPerfect, kPerfect, kLow});
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_EQ(view->armedStep(), kNone);
    EXPECT_EQ(carried()->position(), kitchen::kParked);
    EXPECT_EQ(carried()->numberOfRunningActions(), 0u);
    EXPECT_EQ(carried()->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(carried()->tag(), -1);
    EXPECT_FALSE(view->sugarParticle()->isActive());
    EXPECT_EQ(d.find("rainbow_pan_suger.png")->tag(), 0);
    const int salts = playCount("salt add.mp3");
    d.seconds(4.4);
    EXPECT_EQ(playCount("salt add.mp3"), salts);
    EXPECT_TRUE(f().toolInUse);
    d.seconds(0.2);
    EXPECT_FALSE(f().toolInUse);
    EXPECT_EQ(f().panel.nextIndex(), 15);
    expectPackageComplete();
}

// A finished step's object is not taken again by the next object's arrival: after the sugar the
// jug coming down does not start a second hold, and the serving bowl carried to the shell (hidden
// on its way) is not picked up from its old place; each step then goes on once.
TEST_F(SaladScreen, AStepDoneIsNotTakenUpAgain) {
    struct Row {
        const char* name;
        std::string through;            // the row played last
        float after;                    // seconds later, the touch
        std::function<Vec2()> touch;
        int armedThen;                  // the step the play goes on with
    };
    const std::vector<Row> rows = {
        {"the jug after the sugar", "tool 15", 0.3f, [this] { return Driver::tapPoint(carried()); }, kWater},
        {"the serving bowl on its way to the shell", "serving bowl", 0.1f, [this] { return world(164, 343); }, kPour},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        restart();
        rows_.clear();
        at_ = 0;
        goTo(r.through);
        playRow();
        d.seconds(r.after);
        const size_t words = StoerString.size();
        const int clicks = playCount("other button.mp3");
        const Vec2 at = r.touch();
        ASSERT_TRUE(at.y > 0 && at.y < 768) << "the object is on view";
        d.down(at);
        d.frame();
        EXPECT_FALSE(f().objectDrag);
        EXPECT_FALSE(f().meter.ticking());
        d.up(at);
        d.frame();
        EXPECT_EQ(StoerString.size(), words);
        EXPECT_EQ(playCount("other button.mp3"), clicks);
        ASSERT_TRUE(d.until([&] { return view->armedStep() == r.armedThen; }, 120));
        d.seconds(1.0);
        EXPECT_FLOAT_EQ(f().meter.bar()->position().x, 40 - 120) << "the meter came in once";
        const Steps rest(rows_.begin() + long(at_), rows_.end());
        ASSERT_EQ(KitchenDriving::play(rest), rest.size());
        EXPECT_EQ(StoerString.size(), 14u);
    }
}

// After the strawberry the fruit index is 8: while the toppings are worked, a touch where the cut
// results lay finds no fruit branch (the armed step still says a cut result may be carried); the
// cutting plate's release brings the sixth produce in.
TEST_F(SaladScreen, AfterTheStrawberryNoFruitBranchAnswers) {
    goTo("tool 7");
    EXPECT_EQ(view->fruitIndex(), kAfterFruits);
    EXPECT_EQ(view->armedStep(), kSlicesCarried);
    const int clicks = playCount("other button.mp3");
    for (Vec2 at : {view->boardSlice(kStrawberry)->position(), Vec2(167, 415), Vec2(553, 354)}) {
        d.down(world(at));
        d.frame();
        EXPECT_FALSE(f().objectDrag);
        d.up(world(at));
        d.frame();
    }
    EXPECT_EQ(playCount("other button.mp3"), clicks);
    EXPECT_EQ(carried()->position(), kitchen::kParked);
    goTo("tool 11");
    EXPECT_EQ(view->fruitIndex(), kSixth);
}
