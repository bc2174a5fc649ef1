/*
 * Checks how the director changes scenes, runs fades, handles pausing, converts coordinates and
 * orders the work of a frame, and that shutting the engine down releases its objects. Most tests
 * put logging scenes on the stage through a driver that advances frame by frame. Their callbacks
 * append short notes to a log reached through a global pointer, which the fixture sets before each
 * test and clears after it. A test then drains the log and compares it with the expected sequence.
 * Requested scene changes take effect at the end of a frame, so a frame must run before their
 * results can be checked.
 */
#include <gtest/gtest.h>

#include "engine/testing/driver.h"

namespace {

using namespace eng;
using eng::testing::Driver;

// Scenes have no reference to the fixture, so they reach its log through this pointer. While it is
// null, notes are dropped.
std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) {
    if (gLog) gLog->push_back(s);
}

// A scene that reports its life cycle; its screen layer gives the class the driver reports.
struct Screen : Layer {
    ENG_CLASS(Screen)
};
struct Kitchen : Layer {
    ENG_CLASS(Kitchen)
};
struct Book : Layer {
    ENG_CLASS(Book)
};

// The note comes before the base call, so it precedes anything the base call sets off. "leaving"
// is noted when a transition starts to take the scene off, and does not appear for a plain
// replacement.
struct Logged : Scene {
    ENG_CLASS(Logged)
    std::string who;
    void onEnter() override {
        note(who + ":enter");
        Scene::onEnter();
    }
    void onExit() override {
        note(who + ":exit");
        Scene::onExit();
    }
    void cleanup() override {
        note(who + ":cleanup");
        Scene::cleanup();
    }
    void onExitTransitionDidStart() override {
        note(who + ":leaving");
        Scene::onExitTransitionDidStart();
    }
};

// The layer class L decides the name d.sceneClass() reports, so scene<Kitchen>("C") can be told
// from a default Screen scene. The optional out pointer is not an owning one: the layer belongs to
// the scene and must not be used once that is gone.
template <class L = Screen>
Logged* scene(const std::string& who, Layer** layer = nullptr) {
    auto* s = eng::create<Logged>();
    s->who = who;
    auto* l = eng::create<L>();
    s->addChild(l);
    if (layer) *layer = l;
    return s;
}

struct DirectorTest : ::testing::Test {
    Driver d;
    std::vector<std::string> log;
    Director& dir() { return d.engine().director(); }

    void SetUp() override { gLog = &log; }
    // Must be cleared here: members are destroyed in reverse order, so the log goes before the
    // driver, and scenes cleaned up by the driver would otherwise write to a dead vector.
    void TearDown() override { gLog = nullptr; }

    // Joins the notes with spaces and empties the log, so each check covers just what happened
    // since the last take.
    std::string take() {
        std::string s;
        for (auto& e : log) s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }
    // Runs fn inside the next frame (as a timer of the running scene would).
    void inFrame(std::function<void()> fn) {
        // A delay of 0 fires in the next frame. This needs a running scene, and during a fade that
        // is the transition itself.
        dir().runningScene()->scheduleOnce([fn](float) { fn(); }, 0, "inFrame");
        d.frame();
    }
};

TEST_F(DirectorTest, ReplacementAppliesAtTheEndOfTheFrameAndTheLastRequestWins) {
    d.run(scene("A"));
    EXPECT_EQ(take(), "A:enter");
    Scene* a = dir().runningScene();
    Logged* c = nullptr;
    inFrame([&] {
        Logged* b = scene("B");
        // Would show up as "B:timer" if the dropped scene ever ran. Instead B is cleaned up as
        // soon as C is requested, before "asked" is noted, and never enters.
        b->scheduleOnce([](float) { note("B:timer"); }, 0, "t");
        dir().replaceScene(b);
        c = scene<Kitchen>("C");
        dir().replaceScene(c);
        EXPECT_EQ(dir().runningScene(), a);  // still the old one for the rest of the frame
        note("asked");
    });
    EXPECT_EQ(dir().runningScene(), c);
    EXPECT_EQ(d.sceneClass(), "Kitchen");
    // The dropped request never reaches the stage; the old scene leaves before the new one enters.
    EXPECT_EQ(take(), "B:cleanup asked A:exit A:cleanup C:enter");
    d.frame(3);
    EXPECT_EQ(take(), "");
}

TEST_F(DirectorTest, OldScenesCallbacksNeverRunAfterItIsReplaced) {
    Layer* layer = nullptr;
    d.run(scene("A", &layer));
    layer->scheduleOnce([](float) { note("timer"); }, 0.5f, "late");
    layer->schedule([](float) { note("tick"); }, "tick", 0.25f);
    layer->runAction(Sequence::create(DelayTime::create(0.5), CallFunc::create([] { note("action"); })));
    // Stops between the tick at 0.25 s and everything due at 0.5 s, so the timer, the action and
    // the next tick are all still pending when the scene is replaced.
    d.seconds(0.3);
    EXPECT_EQ(take(), "A:enter tick tick");  // at 0 and 0.25 s
    // Taken before B is created. B adds a scene and a layer of its own, so a lower count later
    // means that more than that went away with A.
    long live = Ref::liveCount();
    dir().replaceScene(scene("B"));
    d.seconds(2);
    EXPECT_EQ(take(), "A:exit A:cleanup B:enter");
    EXPECT_LT(Ref::liveCount(), live);  // the old scene is gone
}

TEST_F(DirectorTest, FadeOfATenthClosesInHalfAndHandsOverWithoutASecondEntry) {
    Layer* outLayer = nullptr;
    Layer* inLayer = nullptr;
    d.run(scene("A", &outLayer));
    Logged* b = scene<Book>("B", &inLayer);
    int outTicks = 0, inTicks = 0;
    outLayer->schedule([&](float) { ++outTicks; }, "count");
    inLayer->schedule([&](float) { ++inTicks; }, "count");
    // Claims any touch it gets, so lastDelivered() tells whether touches get through to the
    // incoming scene.
    auto* tap = TouchListener::create();
    tap->onTouchBegan = [](Touch*, Event*) { return true; };
    d.engine().events().addListenerWithSceneGraphPriority(tap, inLayer);
    // Drops "A:enter", which is not part of the fade.
    take();

    dir().replaceScene(TransitionFade::create(0.1, b));
    d.frame();  // the transition takes the stage at the end of this frame
    uint64_t start = d.frameCount();
    EXPECT_EQ(take(), "A:leaving B:enter");
    EXPECT_EQ(d.sceneClass(), "Transition(Screen->Book)");
    EXPECT_FALSE(d.engine().events().isEnabled());

    // Touches while it runs reach nobody; it hands over at the sixth frame (two halves of three).
    int doneAt = -1;
    // The count is read after each two-frame tap, at 2, 4 and 6, so the third tap finds B running.
    // The limit of 10 ends the loop if the fade never finishes.
    for (int i = 1; i <= 10 && doneAt < 0; ++i) {
        d.tap({5, 5});  // two frames each
        EXPECT_FALSE(d.lastDelivered()) << "tap " << i;
        if (dir().runningScene() == b) doneAt = int(d.frameCount() - start);
    }
    EXPECT_EQ(doneAt, 6);
    // B entered when the fade began, so no second "B:enter" may follow at the handover.
    EXPECT_EQ(take(), "A:exit A:cleanup");
    EXPECT_TRUE(d.engine().events().isEnabled());
    EXPECT_EQ(d.sceneClass(), "Book");
    EXPECT_TRUE(b->isVisible());
    // Both scenes ran while the transition did.
    EXPECT_GE(outTicks, 6);
    EXPECT_GE(inTicks, 6);
    d.tap({5, 5});
    EXPECT_TRUE(d.lastDelivered());
}

TEST_F(DirectorTest, FadeSwapsExactlyAtTheMiddle) {
    d.run(scene("A"));
    Logged* b = scene("B");
    // Keeps A alive past the handover, which would otherwise release it while the loop still asks
    // whether it is visible.
    RefPtr<Scene> a(dir().runningScene());
    dir().replaceScene(TransitionFade::create(0.1, b));
    d.frame();
    std::vector<bool> inShown;
    for (int i = 0; i < 6; ++i) {
        d.frame();
        inShown.push_back(b->isVisible() && !a->isVisible());
    }
    // 0.1 s is 6 frames and its middle is 0.05 s, so the scenes swap on the third frame. The sixth
    // hands over, with B still shown.
    EXPECT_EQ(inShown, (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(dir().runningScene(), b);
}

TEST_F(DirectorTest, ReplacementAskedDuringATransitionWaitsForItsEnd) {
    d.run(scene("A"));
    dir().replaceScene(TransitionFade::create(0.1, scene("B")));
    // The first frame puts the transition on the stage, the second is the first of its six.
    d.frame(2);
    take();
    Logged* c = scene<Kitchen>("C");
    // Runs as a timer of the transition, since that is the running scene now.
    inFrame([&] { dir().replaceScene(c); });
    d.frame();
    EXPECT_TRUE(dir().runningScene()->isTransition());
    EXPECT_TRUE(d.until([&] { return dir().runningScene() == c; }, 20));
    // C does not cut the fade short. The fade hands over to B first, and only then is B taken off
    // like any running scene, which is why its exit comes after A's cleanup.
    EXPECT_EQ(take(), "A:exit A:cleanup B:exit B:cleanup C:enter");
    EXPECT_TRUE(d.engine().events().isEnabled());
}

TEST_F(DirectorTest, TransitionWithoutARunningSceneStartsFromAnEmptyOne) {
    Logged* b = scene("B");
    dir().replaceScene(TransitionFade::create(0.1, b));
    EXPECT_TRUE(d.until([&] { return dir().runningScene() == b; }, 20));
    // The empty outgoing scene is not a logging one, so B's entry is the only note.
    EXPECT_EQ(take(), "B:enter");
    EXPECT_EQ(TransitionFade::create(0.1, b), nullptr);  // the running scene cannot come in again
}

TEST_F(DirectorTest, PausedDirectorStopsTimeButNotInputOrSceneChanges) {
    Layer* layer = nullptr;
    d.run(scene("A", &layer));
    int ticks = 0, began = 0;
    layer->schedule([&](float) { ++ticks; }, "count");
    layer->runAction(MoveBy::create(1, Vec2(60, 0)));
    auto* l = TouchListener::create();
    // Counts the touch and also claims it, as the count is above 0 by then.
    l->onTouchBegan = [&](Touch*, Event*) { return ++began > 0; };
    d.engine().events().addListenerWithSceneGraphPriority(l, layer);
    d.frame(10);
    EXPECT_EQ(ticks, 10);

    dir().pause();
    uint64_t f = d.frameCount();
    float x = layer->position().x;
    d.tap({1, 1});
    d.frame(10);
    // Frames go on being counted during a pause: two for the tap and ten more. Only timers and
    // actions stand still.
    EXPECT_EQ(d.frameCount(), f + 12);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(layer->position().x, x);
    EXPECT_EQ(began, 1);
    dir().replaceScene(scene("B"));
    d.frame();
    EXPECT_EQ(d.sceneClass(), "Screen");
    EXPECT_TRUE(dir().isPaused());
    // The change is carried out within one frame despite the pause, and the pause itself carries
    // over to the new scene.
    EXPECT_EQ(take(), "A:enter A:exit A:cleanup B:enter");
    dir().resume();
}

TEST_F(DirectorTest, ViewAndDesignCoordinates) {
    struct Case {
        Size frame;
        GLView::Policy policy;
        Vec2 view, gl;
    };
    // View coordinates start at the top left with y down, GL ones at the bottom left with y up.
    // ExactFit scales each axis by itself: in a 1920x1080 frame, y 540 becomes 768 - 540 * 768 /
    // 1080 = 384. ShowAll uses the smaller scale for both: a 2048x768 frame keeps scale 1 and
    // leaves bars of (2048 - 1024) / 2 = 512, so view x 512 is GL x 0.
    const Case cases[] = {
        {{1024, 768}, GLView::Policy::ExactFit, {0, 0}, {0, 768}},
        {{1024, 768}, GLView::Policy::ExactFit, {1024, 768}, {1024, 0}},
        {{2048, 1536}, GLView::Policy::ExactFit, {1024, 768}, {512, 384}},
        {{1920, 1080}, GLView::Policy::ExactFit, {1920, 0}, {1024, 768}},  // stretched per axis
        {{1920, 1080}, GLView::Policy::ExactFit, {960, 540}, {512, 384}},
        {{2048, 768}, GLView::Policy::ShowAll, {512, 768}, {0, 0}},  // bars left and right
        {{2048, 768}, GLView::Policy::ShowAll, {1024, 384}, {512, 384}},
    };
    for (const Case& c : cases) {
        GLView* v = GLView::create("view");
        v->setFrameSize(c.frame);
        v->setDesignResolutionSize(1024, 768, c.policy);
        dir().setOpenGLView(v);
        EXPECT_EQ(dir().winSize(), Size(1024, 768));
        Vec2 gl = dir().convertToGL(c.view);
        EXPECT_NEAR(gl.x, c.gl.x, 1e-3) << c.frame.width;
        EXPECT_NEAR(gl.y, c.gl.y, 1e-3) << c.frame.width;
        // Converting back must give the starting point, so the two conversions stay inverses under
        // both policies.
        Vec2 back = dir().convertToUI(gl);
        EXPECT_NEAR(back.x, c.view.x, 1e-3);
        EXPECT_NEAR(back.y, c.view.y, 1e-3);
    }
}

// Step order within one frame: queue, input, actions, updates, timers, scene change, store.
struct Ticker : Node {
    ENG_CLASS(Ticker)
    void update(float) override {
        note("update");
        // Removes itself from within its own update, so the note appears once however many frames
        // run.
        unscheduleUpdate();
    }
};

TEST_F(DirectorTest, OneFrameRunsItsStepsInOrder) {
    Layer* layer = nullptr;
    d.run(scene("A", &layer));
    auto* t = eng::create<Ticker>();
    layer->addChild(t);
    t->scheduleUpdate();
    // The timer leaves work for the steps after it: a changed key for the store and a scene to
    // switch to. Both must be done before this same frame ends.
    t->scheduleOnce(
        [&](float) {
            note("timer");
            d.store().setIntegerForKey("k", 1);
            dir().replaceScene(scene("B"));
        },
        0, "once");
    t->runAction(CallFunc::create([] { note("action"); }));
    auto* l = TouchListener::create();
    l->onTouchBegan = [](Touch*, Event*) {
        note("input");
        return false;
    };
    d.engine().events().addListenerWithSceneGraphPriority(l, layer);
    // Only queues the touch. It is handled in the frame below, so its note lands after the take.
    d.down({1, 1});
    runOnMainThread([] { note("queue"); });
    // Called at the end of the frame. "written" shows that the key set by the timer has already
    // been saved by then.
    d.engine().afterFrame = [&] { note(d.store().dirty() ? "dirty" : "written"); };
    take();
    d.frame();
    EXPECT_EQ(take(), "queue input action update timer A:exit A:cleanup B:enter written");
    d.engine().afterFrame = nullptr;
}

TEST(Engine, ShutdownLeavesNoObjectBehind) {
    long before = Ref::liveCount();
    {
        // The driver lives in an inner block, so the engine is shut down before the counts are
        // compared.
        Driver d;
        Scene* a = Scene::create();
        Layer* layer = Layer::create();
        a->addChild(layer);
        d.run(a);
        // Gives the shutdown plenty to release: each sprite has an endless action, a timer that is
        // not due yet and a touch listener, and the three picture names are shared among the
        // twenty.
        for (int i = 0; i < 20; ++i) {
            Sprite* s = Sprite::create("pic" + std::to_string(i % 3) + ".png");
            layer->addChild(s);
            s->runAction(RepeatForever::create(MoveBy::create(1, Vec2(1, 0))));
            s->scheduleOnce([](float) {}, 5, "late");
            auto* l = TouchListener::create();
            l->onTouchBegan = [](Touch*, Event*) { return true; };
            d.engine().events().addListenerWithSceneGraphPriority(l, s);
        }
        Scene* b = Scene::create();
        b->addChild(Sprite::create("pic0.png"));
        b->runAction(DelayTime::create(3));
        d.engine().director().replaceScene(TransitionFade::create(1, b));
        // The fade lasts 60 frames, so the engine is shut down in the middle of it, with a touch
        // held down as well.
        d.frame(5);
        d.down({1, 1});
        d.engine().director().replaceScene(Scene::create());  // still waiting when the engine goes
        d.frame();
        // Shows that the objects are counted at all, without which the equality below would prove
        // nothing.
        EXPECT_GT(Ref::liveCount(), before);
    }
    EXPECT_EQ(Ref::liveCount(), before);
    EXPECT_EQ(Engine::get(), nullptr);
}

}  // namespace
