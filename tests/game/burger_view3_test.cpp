// The last burger screen played by the test driver: the bun cut, the top bun set aside, the butter
// rubbed in, seven fillings, two sauces on the meter and the top bun back on; then the score board.
// Pictures take the package's listed sizes.
#include "dishes/burger/burger_view3.h"

#include "frame/globals.h"
#include "tests/game/burger_driving.h"

using namespace burger_testing;
using kitchen_testing::kPerfect;
using kitchen_testing::Words;

namespace {

class BurgerStacking : public BurgerDriving {
protected:
    void SetUp() override {
        view = stacking();
        ASSERT_NE(view, nullptr);
    }
    BurgerView3* view = nullptr;
};

}  // namespace

TEST_F(BurgerStacking, BunFillingsSaucesAndTheScoreBoard) {
    const Steps steps = stackingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t dropped = d.frameCount();
    expectRatings({kPerfect, kPerfect});
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    EXPECT_NEAR(double(d.frameCount() - dropped), 3.5 * 60, 2) << "3.5 s after the drop";
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}



namespace {

// The nodes in the running scene.
size_t nodeCount(Driver& d) { return d.nodes().size(); }

}  // namespace

// Every move event left of the stroke's start takes the knife 2 units on, slow or fast, so that
// 135 of them cut the bun; "bun cut.mp3" starts at most every 0.5 s.
TEST_F(BurgerStacking, TheBunTakes135QualifyingMoves) {
    struct Row {
        const char* what;
        float step;  // the finger's move per event, to the left
    };
    const Steps steps = stackingPlay();
    for (const Row& r : {Row{"slow", 0.5f}, Row{"fast", 3.0f}}) {
        SCOPED_TRACE(r.what);
        view = stacking();
        playTo(steps, "the cut");
        eng::Sprite* knife = view->knife();
        const Vec2 from = Driver::tapPoint(knife);
        d.down(from);
        d.frame();
        int moves = 0;
        while (f().stepState != 30 && moves < 200) {
            ++moves;
            d.move(from - Vec2(r.step * float(moves), 0));
            d.frame();
            if (moves == 10) {
                EXPECT_FLOAT_EQ(knife->position().x, 669 - 20);
            }
        }
        d.up(from - Vec2(r.step * float(moves), 0));
        d.frame();
        EXPECT_EQ(moves, 135);
        EXPECT_EQ(playCount("bun cut.mp3"), 5) << "135 frames: at 0, 0.5, 1, 1.5 and 2 s";
        EXPECT_TRUE(f().toolInUse);
        d.seconds(0.6);
        EXPECT_EQ(view->topBun()->position(), kitchen::S(513, 424));
    }
}

// Moves to the right, and moves of a touch that did not begin on the placed knife, leave it.
TEST_F(BurgerStacking, OnlyLeftwardStrokesBegunOnTheKnifeCut) {
    const Steps steps = stackingPlay();
    playTo(steps, "the cut");
    eng::Sprite* knife = view->knife();
    const Vec2 at = knife->position();
    bunStroke(40, -2);  // to the right
    EXPECT_EQ(knife->position(), at);
    bunStroke(40, 2, Driver::tapPoint(knife) + Vec2(0, 80));  // begun above the knife
    EXPECT_EQ(knife->position(), at);
    bunStroke(20, 2);
    EXPECT_FLOAT_EQ(knife->position().x, at.x - 40) << "lifting ends a stroke; each counts its own moves";
    bunStroke(115, 2);
    EXPECT_EQ(f().stepState, 30);
}

// The knife leaving the cut bun takes no second stroke: the side plate comes in once.
TEST_F(BurgerStacking, TheKnifeLeavingTheBunCutsNoMore) {
    const Steps steps = stackingPlay();
    playTo(steps, "the cut");
    bunStroke(135, 1);
    d.seconds(0.3);
    const int sounds = playCount("bun cut.mp3");
    bunStroke(10, 2);
    d.seconds(1.0);
    EXPECT_EQ(playCount("bun cut.mp3"), sounds);
    EXPECT_EQ(f().stepState, 30);
    d.seconds(1.0);
    eng::Node* side = nullptr;
    for (eng::Node* n : d.findAll("BurgerView4BurgerPlat.png"))
        if (n->position().x < 400) side = n;
    ASSERT_NE(side, nullptr) << "the side plate on view";
    EXPECT_EQ(side->position(), kitchen::S(153, 374));
}

// Rubbing: a patch counts once however often it is rubbed; a lifted brush keeps the patches done
// and the cover as it was erased; the fourteenth patch clears the whole cover.
TEST_F(BurgerStacking, ButteringCountsEachPatchOnceAndTheLastClearsTheCover) {
    const Steps steps = stackingPlay();
    playTo(steps, "the butter");
    const Vec2 press = Driver::tapPoint(f().panel.tool(0));
    auto overPatch = [&](int j) {  // the brush's working corner on patch j
        const Vec2 c = view->patch(j)->position();
        return world(c.x + 15, c.y + 17);
    };
    d.down(press);
    d.frame();
    int once = -1;
    for (int pass = 0; pass < 3; ++pass) {
        d.move(overPatch(9));
        d.frame();
        if (once < 0) once = view->patchesDone();
        d.move(world(300, 600));
        d.frame();
    }
    EXPECT_GT(once, 0);
    EXPECT_EQ(view->patchesDone(), once) << "rubbed three times, counted once";
    EXPECT_EQ(view->patch(9)->tag(), 10);
    d.move(overPatch(6));
    d.frame();
    const int done = view->patchesDone();
    EXPECT_GT(done, once);
    const size_t erased = view->cover()->countOpaque();
    d.up(world(300, 600));
    d.frame();
    d.seconds(0.6);
    EXPECT_FALSE(view->brush()->isVisible()) << "the brush back on its slot";
    EXPECT_TRUE(arrowOnTool(0));
    EXPECT_EQ(view->patchesDone(), done);
    EXPECT_EQ(view->cover()->countOpaque(), erased);
    EXPECT_GT(erased, 0u) << "the bun's copy still covers the butter";

    d.down(press);
    d.frame();
    for (int j = 0; j < BurgerView3::kPatches; ++j) {
        d.move(overPatch(j));
        d.frame();
    }
    EXPECT_EQ(view->patchesDone(), BurgerView3::kPatches);
    EXPECT_EQ(view->cover()->countOpaque(), 0u) << "the last patch clears the cover";
    d.up(world(300, 600));
    d.frame();
    ASSERT_TRUE(d.until([&] { return f().panel.mark(0)->isVisible(); }, 300));
    EXPECT_EQ(f().panel.tool(0)->opacity(), 254);
    EXPECT_TRUE(f().panel.isNext(1));
}

// Each brush move draws floor(d) erase stamps (d the finger's move), none when d is 1 or less; no
// stamp is kept on the screen.
TEST_F(BurgerStacking, EachMoveStampsTheCoverByItsLength) {
    const Steps steps = stackingPlay();
    playTo(steps, "the butter");
    d.down(Driver::tapPoint(f().panel.tool(0)));
    d.frame();
    Vec2 at = world(300, 500);
    d.move(at);
    d.frame();
    const size_t nodes = nodeCount(d);
    struct Row {
        float d;
        uint64_t stamps;
    };
    for (const Row& r : {Row{0.8f, 0}, Row{1.0f, 0}, Row{1.5f, 1}, Row{3.7f, 3}, Row{12.2f, 12}}) {
        const uint64_t before = view->cover()->revision();
        at = at + Vec2(0, r.d);  // vertical: the layer's x scale leaves the length alone
        d.move(at);
        d.frame();
        EXPECT_EQ(view->cover()->revision() - before, r.stamps) << "a move of " << r.d;
    }
    EXPECT_EQ(nodeCount(d), nodes);
    d.up(at);
    d.frame();
}

// The bottles in order: bottle 2 waits for sauce 1 and for bottle 1 to be back, the top bun for
// sauce 2; a poured bottle takes no second tap.
TEST_F(BurgerStacking, BottlesAndTheTopBunInOrder) {
    const Steps steps = stackingPlay();
    playTo(steps, "bottle 1 onto the burger");
    ASSERT_TRUE(d.until([&] { return ready() && shown("BurgerViewBottle2.png") &&
                                     !view->bottle(1)->numberOfRunningActions(); }, 900));
    auto triedDrag = [&](eng::Node* n) {
        const Vec2 rest = n->position();
        dragFrom(Driver::tapPoint(n), world(531, 420), nullptr);
        return n->position() != rest;
    };
    EXPECT_FALSE(triedDrag(view->bottle(1))) << "bottle 2 before sauce 1";
    EXPECT_FALSE(triedDrag(view->topBun())) << "the top bun before the sauces";
    ASSERT_EQ(play(Steps(steps.begin() + long(rowOf(steps, "bottle 1 onto the burger")),
                         steps.begin() + long(rowOf(steps, "sauce 1")) + 1)),
              2u);
    ASSERT_TRUE(d.until([&] { return view->bottle(0)->opacity() == 250; }, 120));
    EXPECT_GT(view->bottle(0)->numberOfRunningActions(), 0) << "bottle 1 on its way back";
    EXPECT_FALSE(triedDrag(view->bottle(1))) << "bottle 2 while bottle 1 returns";
    d.seconds(1.0);
    d.tap(Driver::tapPoint(view->bottle(0)));
    d.seconds(1.0);
    EXPECT_EQ(StoerString.size(), 1u) << "a poured bottle takes no second tap";
    EXPECT_FALSE(triedDrag(view->topBun())) << "the top bun before sauce 2";
    const Steps rest(steps.begin() + long(rowOf(steps, "bottle 2 onto the burger")), steps.end());
    ASSERT_EQ(play(rest), rest.size());
}

// The end: 3 s after the top bun lands the stack moves aside by (320, 100) at 0.7 and the score
// board opens over the screen, whose update and timers are gone.
TEST_F(BurgerStacking, TheStackMovesAsideUnderTheBoard) {
    const Steps steps = stackingPlay();
    ASSERT_EQ(play(steps), steps.size());
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    EXPECT_FALSE(view->isUpdateScheduled());
    d.seconds(0.4);
    EXPECT_EQ(view->topBun()->position(), kitchen::S(514, 446) + Vec2(320, 100));
    EXPECT_EQ(view->filling(7)->position(), kitchen::S(511, 416) + Vec2(320, 100));
    EXPECT_FLOAT_EQ(view->filling(7)->scaleX(), 0.7f);
    EXPECT_EQ(d.sceneClass(), "BurgerView3");
}

// Pressed again on its way back (the brush: its panel item tapped again), a carried thing stops
// where it is and follows the finger: its fall-back never lands, and the drop still lands.
TEST_F(BurgerStacking, TakenAgainOnTheWayBackTheyFollowTheFinger) {
    using NodeOf = std::function<eng::Node*()>;
    struct Row {
        const char* before;
        NodeOf take, back, again;  // again: null to press what goes back
        Vec2 to;                   // the drop (design point; zero: none, the brush)
        bool pulses = false;       // what is taken first runs its pulse for ever
    };
    const NodeOf knife = [this] { return view->knife(); };
    const NodeOf topBun = [this] { return view->topBun(); };
    const NodeOf brush = [this] { return view->brush(); };
    const NodeOf bottle1 = [this] { return view->bottle(0); };
    const NodeOf bottle2 = [this] { return view->bottle(1); };
    const NodeOf panelKnife = [this] { return shown("BurgerViewPanelKinfe.png"); };
    const NodeOf shownBottle1 = [this] { return shown("BurgerViewBottle1.png"); };
    const NodeOf shownBottle2 = [this] { return shown("BurgerViewBottle2.png"); };
    const NodeOf tool0 = [this] { return f().panel.tool(0); };
    const Row rows[] = {
        {"the knife onto the bun", panelKnife, knife, nullptr, {656, 322}, true},
        {"the top bun aside", topBun, topBun, nullptr, {168, 400}},
        {"the butter", tool0, brush, tool0, {}},
        {"bottle 1 onto the burger", shownBottle1, bottle1, nullptr, {531, 420}},
        {"bottle 2 onto the burger", shownBottle2, bottle2, nullptr, {531, 420}},
        {"the top bun on top", topBun, topBun, nullptr, {524, 456}},
    };
    const Steps steps = stackingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        view = stacking();
        playTo(steps, r.before);
        ASSERT_TRUE(d.until([&] { return ready() && r.take() && (r.pulses || !r.take()->numberOfRunningActions()); }, 900));
        eng::Node* back = r.back();
        pressOnTheWayBack(r.take(), back, r.again ? r.again() : nullptr, world(300, 650));
        EXPECT_TRUE(f().objectDrag) << "taken again";
        EXPECT_FALSE(f().items.goingBack(back));
        const Vec2 at = back->position();
        d.seconds(0.6);
        EXPECT_EQ(back->position(), at) << "stopped where it was taken";
        EXPECT_TRUE(back->isVisible()) << "its fall-back never landed";
        if (r.to == Vec2()) {
            d.up(finger_);
            d.frame();
            continue;
        }
        EXPECT_TRUE(carryOn(world(r.to.x, r.to.y), [&] { return !f().objectDrag; }));
    }
}
