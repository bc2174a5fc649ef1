// The rolling, cutting and stuffing screen played by the test driver, aiming at nodes by picture
// name. Pictures are the engine's 80 x 80 placeholders.
#include "dishes/samosa/samosa_view2.h"

#include "engine/testing/driver.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/samosa_driving.h"

using namespace samosa_testing;

namespace {

// Where the screen stands, in the order of play.
enum class Phase {
    Start,
    BallDraggable,   // tool 0 done, the ball waits on its plate
    PinGrabbable,    // the ball on the board, tool 1 taken, the pin may be grabbed
    KnifeReady,      // rolled, the knife guide is up
    SheetCut,        // waiting for the first shaping tap
    Shaped,          // four taps done, tool 2 next
    SpoonDraggable,  // plate in, tool 3 taken, the spoon may be carried
    Filled,          // waiting for the closing tap
    Closed,          // waiting for the piece to be carried
    Served,
};

class SamosaRolling : public SamosaDriving {
protected:
    static std::string toolPicture(int k) { return picture("Samosa_3_panelItme_%d.png", k + 1); }

    void start(bool guided) {
        view = SamosaDriving::start<SamosaView2>(guided, "SamosaView2");
        ASSERT_NE(view, nullptr);
    }

    Vec2 world(float x, float y) const { return view->convertToWorldSpace(kitchen::S(x, y)); }

    void tapTool(int k) {
        eng::Node* n = shown(toolPicture(k));
        ASSERT_NE(n, nullptr) << k;
        d.tap(Driver::tapPoint(n));
    }
    void tapNode(eng::Node* n) { d.tap(Driver::tapPoint(n)); }

    bool arrowAtHint(float x, float y) const { return arrowAt(kitchen::S(x, y)); }
    bool homeShown() const { return setting->homeButton()->isVisible(); }

    // Presses the node, carries it to `to` and lets go there.
    void dragAway(eng::Node* n, Vec2 to) {
        Vec2 from = Driver::tapPoint(n);
        d.down(from);
        d.frame();
        for (int k = 1; k <= 10; ++k) {
            d.move(from + (to - from) * (float(k) / 10));
            d.frame();
        }
        d.up(to);
        d.frame();
    }

    // Grabs the pin and moves it up and down over the ball for `frames` frames (a move each frame),
    // or until the rolling is complete; lets go unless it is complete. Returns the frames moved.
    int roll(int frames) {
        Vec2 from = Driver::tapPoint(view->rollingPin());
        d.down(from);
        d.frame();
        int k = 0;
        while (k < frames && view->rollingPin()->isVisible()) {
            ++k;
            d.move(from + Vec2(0, (k / 5) % 2 ? 12.0f : -12.0f));
            d.frame();
        }
        d.up(from);
        d.frame();
        return k;
    }

    void swipe(Vec2 from, Vec2 to) {
        d.down(from);
        d.frame();
        d.move(to);
        d.frame();
        d.up(to);
        d.frame();
    }

    void playTo(Phase upTo) {
        if (upTo == Phase::Start) return;
        d.seconds(2.5);
        tapTool(0);
        d.seconds(4.2);
        if (upTo == Phase::BallDraggable) return;

        eng::Sprite* ball = view->doughBall();
        ASSERT_NE(dragUntil(ball, world(547, 352), [&] { return ball->opacity() == 250; }), 0u);
        tapTool(1);
        d.seconds(1.1);
        if (upTo == Phase::PinGrabbable) return;

        roll(900);
        ASSERT_FALSE(view->rollingPin()->isVisible());
        d.seconds(3.7);
        if (upTo == Phase::KnifeReady) return;

        swipe(world(530, 320), world(600, 320));
        if (upTo == Phase::SheetCut) return;

        for (int k = 0; k < 4; ++k) {
            tapNode(view->sheet());
            d.seconds(1.6);
        }
        if (upTo == Phase::Shaped) return;

        tapTool(2);
        d.seconds(4.2);
        tapTool(3);
        d.seconds(1.1);
        if (upTo == Phase::SpoonDraggable) return;

        eng::Sprite* spoon = view->spoon();
        ASSERT_NE(dragUntil(spoon, world(560, 430), [&] { return spoon->opacity() == 255; }), 0u);
        d.seconds(6.3);
        if (upTo == Phase::Filled) return;

        tapNode(view->sheet());
        d.seconds(1.6);
        if (upTo == Phase::Closed) return;

        eng::Sprite* sheet = view->sheet();
        ASSERT_NE(dragUntil(sheet, world(247, 265), [&] { return sheet->tag() == SamosaView2::kServed; }), 0u);
    }

    // The screen that follows: the frying screen.
    bool onFryingScreen() { return d.sceneClass() == "SamosaView3"; }

    SamosaView2* view = nullptr;
};

class SamosaRollingPlay : public SamosaRolling, public ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(SamosaRollingPlay, PlaysThroughToTheFryingScreen) {
    const bool guided = GetParam();
    StoerString = {"Perfect", "Okay"};
    start(guided);
    const std::vector<std::string> before = StoerString;
    EXPECT_EQ(setting->scale(), guided ? 0.0f : 1.0f);

    d.seconds(2.5);
    EXPECT_TRUE(arrowOnTool(0));
    tapTool(0);
    d.seconds(1.0);
    EXPECT_FALSE(f().gate.touchEnabled());  // the step's 3.2 s hold
    EXPECT_NE(d.findLabel("Great"), nullptr);
    d.seconds(3.0);
    EXPECT_NE(view->doughBall()->opacity(), 254);
    d.seconds(0.2);  // 4.1 s after the tap
    EXPECT_EQ(view->doughBall()->opacity(), 254);
    EXPECT_TRUE(arrowAtHint(245, 431));
    EXPECT_EQ(f().panel.tool(0)->tag(), kitchen::kTagDoneTool);

    eng::Sprite* ball = view->doughBall();
    ASSERT_NE(dragUntil(ball, world(547, 352), [&] { return ball->opacity() == 250; }), 0u);
    EXPECT_EQ(ball->position(), kitchen::S(527, 324));
    EXPECT_TRUE(arrowOnTool(1));
    EXPECT_EQ(f().panel.tool(1)->tag(), kitchen::kTagNextTool);

    tapTool(1);
    d.seconds(1.1);
    EXPECT_EQ(view->rollingPin()->opacity(), 254);
    EXPECT_TRUE(view->upDownArrow()->isVisible());
    EXPECT_NE(d.findLabel("Move The Roller Up and Down"), nullptr);
    roll(900);
    EXPECT_FALSE(view->rollingPin()->isVisible());
    EXPECT_FALSE(view->upDownArrow()->isVisible());
    d.seconds(3.7);
    ASSERT_NE(view->knifeGuide(), nullptr);
    EXPECT_TRUE(view->knifeGuide()->isVisible());
    EXPECT_TRUE(view->sheet()->isVisible());
    EXPECT_EQ(ball->tag(), 15);

    swipe(world(530, 320), world(600, 320));
    EXPECT_FALSE(ball->isVisible());
    EXPECT_FALSE(view->knifeGuide()->isVisible());
    EXPECT_EQ(view->sheet()->tag(), SamosaView2::kShapeTap1);
    EXPECT_TRUE(arrowAtHint(497, 411));
    for (int k = 0; k < 4; ++k) {
        tapNode(view->sheet());
        d.seconds(1.6);
    }
    EXPECT_TRUE(arrowOnTool(2));

    tapTool(2);
    d.seconds(4.2);
    EXPECT_TRUE(arrowOnTool(3));
    EXPECT_FALSE(f().toolInUse);
    tapTool(3);
    d.seconds(1.1);
    EXPECT_TRUE(arrowAtHint(756, 551));

    eng::Sprite* spoon = view->spoon();
    ASSERT_NE(dragUntil(spoon, world(560, 430), [&] { return spoon->opacity() == 255; }), 0u);
    d.seconds(2.6);
    EXPECT_FLOAT_EQ(view->fillingBar()->percentage(), 100);
    EXPECT_FALSE(spoon->isVisible());
    EXPECT_EQ(setting->scale(), guided ? 0.0f : 1.0f);
    d.seconds(3.7);  // 6.3 s after the drop
    EXPECT_EQ(view->sheet()->tag(), SamosaView2::kFilled);
    EXPECT_TRUE(arrowAtHint(537, 419));

    tapNode(view->sheet());
    EXPECT_FALSE(view->topPart()->isVisible());
    EXPECT_EQ(view->sheet()->pictureName(), "full_roti_cut_part5.png");
    d.seconds(1.6);
    EXPECT_TRUE(arrowAtHint(627, 411));

    eng::Sprite* sheet = view->sheet();
    uint64_t dropped = dragUntil(sheet, world(247, 265), [&] { return sheet->tag() == SamosaView2::kServed; });
    ASSERT_NE(dropped, 0u);
    EXPECT_EQ(sheet->scaleY(), -1.0f);
    EXPECT_NE(d.findLabel("Fantastic"), nullptr);
    EXPECT_TRUE(d.until([&] { return d.sceneClass() != "SamosaView2"; }, 200));
    EXPECT_EQ(d.frameCount() - dropped, 60u);  // 1.0 s after the serving drop
    EXPECT_TRUE(onFryingScreen()) << d.sceneClass();
    EXPECT_EQ(StoerString, before);  // nothing of this screen is recorded
    EXPECT_FALSE(ViewFail);
    EXPECT_EQ(d.store().getBoolForKey(kGuided), guided);
}

INSTANTIATE_TEST_SUITE_P(NormalAndGuided, SamosaRollingPlay, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Guided" : "Normal"; });

TEST_F(SamosaRolling, ToolsAnswerFromTheStartInTheirOrder) {
    start(false);
    d.seconds(2.0);  // the tools have slid in; the first arrow is not up yet
    EXPECT_FALSE(arrowOnTool(0));
    d.audio().clearLog();
    tapTool(1);  // not next: shakes
    EXPECT_EQ(playCount("Vibrate sound.mp3"), 1);
    EXPECT_FALSE(f().toolInUse);
    EXPECT_EQ(f().panel.tool(1)->tag(), -1);

    tapTool(0);  // no opening lock
    EXPECT_TRUE(f().toolInUse);
    const int entries = playCount("tool entry.mp3");
    EXPECT_EQ(entries, 3);  // board, plate and ball come in
    tapTool(0);             // still tagged next, but a tool is in use
    tapTool(1);
    EXPECT_EQ(playCount("tool entry.mp3"), entries);
    EXPECT_EQ(playCount("Vibrate sound.mp3"), 1);

    d.seconds(0.5);  // 2.5 s: the first arrow still comes, at tool 0
    EXPECT_TRUE(arrowOnTool(0));
    d.back();
    EXPECT_EQ(d.sceneClass(), "SamosaView2");
}

TEST_F(SamosaRolling, RollingCountsContactsOnlyBetweenSquashes) {
    start(false);
    playTo(Phase::PinGrabbable);
    eng::Sprite* ball = view->doughBall();
    eng::Sprite* pin = view->rollingPin();
    d.audio().clearLog();

    // Let go part way, during the second squash: the pin stays where it was, the squash ends and
    // the count goes on from there.
    EXPECT_EQ(roll(100), 100);
    EXPECT_EQ(ball->tag(), 2);
    EXPECT_GT(ball->numberOfRunningActions(), 0);
    EXPECT_EQ(ball->pictureName(), "Samosa2_rollimg2.png");
    Vec2 left = pin->position();
    d.seconds(1.5);
    EXPECT_EQ(pin->position(), left);
    EXPECT_EQ(ball->tag(), 3);
    EXPECT_FALSE(homeShown());  // hidden from the first contact to the completion

    // Grab again and roll to the end.
    roll(900);
    EXPECT_FALSE(pin->isVisible());
    EXPECT_EQ(pin->opacity(), 255);
    EXPECT_EQ(ball->tag(), 5);
    EXPECT_EQ(ball->scaleX(), 1.0f);
    EXPECT_EQ(ball->scaleY(), 1.0f);
    EXPECT_EQ(ball->pictureName(), "Samosa2_rollimg5.png");
    EXPECT_NE(d.findLabel("Great"), nullptr);
    // The pin's pictures run 1 to 25 and round again.
    EXPECT_GE(view->rollerFrame(), 2);
    EXPECT_LE(view->rollerFrame(), 25);

    // A sound at each counted contact (four squashes and the contact of the completing move),
    // never closer than a squash.
    std::vector<uint64_t> at;
    for (const eng::SoundEvent& e : d.audio().log())
        if (e.kind == eng::SoundEvent::Play && e.file == "rolling pin up.mp3") at.push_back(e.frame);
    ASSERT_EQ(at.size(), 5u);
    for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 72u) << i;

    // Touch is off for 3.2 s; the knife comes 3.6 s after the completion.
    EXPECT_FALSE(f().gate.touchEnabled());
    d.seconds(3.5);
    EXPECT_EQ(view->knifeGuide(), nullptr);
    d.seconds(0.2);
    ASSERT_NE(view->knifeGuide(), nullptr);
    EXPECT_EQ(ball->tag(), 15);
}

// A release beside the knife guide's x: more than 10 units to either side cuts, 10 or less keeps
// the swipe armed.
struct SwipeCase {
    float dx;
    bool cuts;
};

void PrintTo(const SwipeCase& c, std::ostream* os) { *os << "dx " << c.dx; }

class SamosaSwipe : public SamosaRolling, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SamosaSwipe, CutsOnlyBeyondTenUnits) {
    start(false);
    playTo(Phase::KnifeReady);
    eng::Sprite* knife = view->knifeGuide();
    ASSERT_NE(knife, nullptr);
    d.audio().clearLog();
    // Armed inside the knife area, released dx beside the guide.
    Vec2 guide = knife->position();
    swipe(world(guide.x, 320), view->convertToWorldSpace(Vec2(guide.x + GetParam().dx, 330)));
    EXPECT_EQ(playCount("dough cut.mp3"), GetParam().cuts ? 1 : 0);
    EXPECT_EQ(knife->isVisible(), !GetParam().cuts);
    EXPECT_EQ(view->sheet()->tag(), GetParam().cuts ? int(SamosaView2::kShapeTap1) : -1);
    EXPECT_EQ(f().toolInUse, !GetParam().cuts);
    if (GetParam().cuts) {
        d.seconds(0.6);
        EXPECT_FALSE(shown("full_roti_2.png"));  // the cut-off part has gone down out of view
        return;
    }
    // Still armed: a later touch begun anywhere cuts when it is let go far enough away.
    swipe(world(200, 600), world(300, 600));
    EXPECT_EQ(playCount("dough cut.mp3"), 1);
    EXPECT_EQ(view->sheet()->tag(), SamosaView2::kShapeTap1);
}

INSTANTIATE_TEST_SUITE_P(Offsets, SamosaSwipe,
                         ::testing::Values(SwipeCase{0, false}, SwipeCase{9.9f, false}, SwipeCase{-9.9f, false},
                                           SwipeCase{10.1f, true}, SwipeCase{-10.1f, true},
                                           SwipeCase{-150, true}));

TEST_F(SamosaRolling, ShapingTapsWalkThePicturesWithTouchOffBetween) {
    start(false);
    playTo(Phase::SheetCut);
    eng::Sprite* sheet = view->sheet();
    const struct {
        const char* picture;
        Vec2 hintAfter;  // design point of the arrow 1.5 s after the tap
    } taps[] = {
        {"full_roti_cut_part1.png", {537, 411}},
        {"full_roti_cut_part2.png", {607, 411}},
        {"full_roti_cut_part3.png", {627, 411}},
        {"full_roti_cut_part4.png", {0, 0}},
    };
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        tapNode(sheet);
        EXPECT_EQ(sheet->pictureName(), taps[k].picture);
        EXPECT_FALSE(f().gate.touchEnabled());
        d.seconds(1.0);
        tapNode(sheet);  // ignored: touch is off
        EXPECT_EQ(sheet->pictureName(), taps[k].picture);
        EXPECT_EQ(sheet->tag(), SamosaView2::kShapeTap1 + k);
        d.seconds(0.6);
        if (k < 3) {
            EXPECT_EQ(sheet->tag(), SamosaView2::kShapeTap1 + k + 1);
            EXPECT_TRUE(arrowAtHint(taps[k].hintAfter.x, taps[k].hintAfter.y));
        }
    }
    EXPECT_EQ(sheet->tag(), SamosaView2::kShaped);
    EXPECT_EQ(f().stepState, 2);
    EXPECT_TRUE(arrowOnTool(2));
    EXPECT_EQ(f().panel.tool(2)->tag(), kitchen::kTagNextTool);
    EXPECT_EQ(f().panel.tool(1)->tag(), kitchen::kTagDoneTool);
    tapNode(sheet);  // a shaped sheet waits for nothing
    EXPECT_EQ(sheet->pictureName(), "full_roti_cut_part4.png");
    EXPECT_TRUE(f().gate.touchEnabled());
}

// A carried object let go away from its target jumps back to its rest point, the arrow points at
// it again and it can be carried again; the settings button stays hidden until a drop on target.
struct MissedDrop {
    const char* name;
    Phase phase;
    std::function<eng::Sprite*(SamosaView2*)> object;
    Vec2 rest;          // design point
    float jump;         // seconds
    Vec2 hint;          // design point of the arrow after the jump
    Vec2 target;        // a design point where the object drops
    std::function<bool(SamosaView2*)> dropped;
    bool toolInUse;     // after the jump
};

void PrintTo(const MissedDrop& c, std::ostream* os) { *os << c.name; }

class SamosaMissedDrop : public SamosaRolling, public ::testing::WithParamInterface<MissedDrop> {};

TEST_P(SamosaMissedDrop, JumpsBackAndRearms) {
    const MissedDrop& c = GetParam();
    start(false);
    playTo(c.phase);
    eng::Sprite* obj = c.object(view);

    Vec2 from = Driver::tapPoint(obj);
    d.down(from);
    d.frame();
    d.move(world(700, 150));
    d.frame();
    EXPECT_FALSE(homeShown());
    d.up(world(700, 150));
    d.frame();
    EXPECT_NE(obj->position(), kitchen::S(c.rest.x, c.rest.y));
    d.seconds(c.jump);
    EXPECT_EQ(obj->position(), kitchen::S(c.rest.x, c.rest.y));
    EXPECT_TRUE(arrowAtHint(c.hint.x, c.hint.y));
    EXPECT_FALSE(homeShown());
    EXPECT_EQ(f().toolInUse, c.toolInUse);
    EXPECT_EQ(obj->localZ(), 0);

    EXPECT_NE(dragUntil(obj, world(c.target.x, c.target.y), [&] { return c.dropped(view); }), 0u);
    EXPECT_TRUE(homeShown());
}

INSTANTIATE_TEST_SUITE_P(
    Objects, SamosaMissedDrop,
    ::testing::Values(
        MissedDrop{"Ball", Phase::BallDraggable, [](SamosaView2* v) { return v->doughBall(); }, {214, 390}, 0.55f,
                   {245, 431}, {547, 352}, [](SamosaView2* v) { return v->doughBall()->opacity() == 250; }, true},
        MissedDrop{"Spoon", Phase::SpoonDraggable, [](SamosaView2* v) { return v->spoon(); }, {829, 559}, 0.25f,
                   {756, 551}, {560, 430}, [](SamosaView2* v) { return v->spoon()->opacity() == 255; }, true},
        MissedDrop{"Piece", Phase::Closed, [](SamosaView2* v) { return v->sheet(); }, {526, 325}, 0.55f,
                   {627, 411}, {247, 265},
                   [](SamosaView2* v) { return v->sheet()->tag() == SamosaView2::kServed; }, false}),
    [](const ::testing::TestParamInfo<MissedDrop>& i) { return i.param.name; });

// Pressed again on its jump back, the object stops there and follows the finger: dropped on its
// target it stays where the drop puts it, and the jump's landing (its rest, the arrow there) never
// comes.
TEST_P(SamosaMissedDrop, TakenAgainOnItsJumpBackItIsCarriedOnFromThere) {
    const MissedDrop& c = GetParam();
    start(false);
    playTo(c.phase);
    eng::Sprite* obj = c.object(view);
    carryAndRelease(obj, world(700, 150));
    d.frame(3);
    ASSERT_TRUE(f().items.goingBack(obj));
    ASSERT_NE(dragUntil(obj, world(c.target.x, c.target.y), [&] { return c.dropped(view); }), 0u);
    const Vec2 dropped = obj->position();
    d.seconds(c.jump);
    EXPECT_NE(obj->position(), kitchen::S(c.rest.x, c.rest.y));
    if (c.jump > 0.5f) {
        EXPECT_EQ(obj->position(), dropped);
    }
    EXPECT_FALSE(arrowAtHint(c.hint.x, c.hint.y));
    EXPECT_TRUE(homeShown());
}
