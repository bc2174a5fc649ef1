// The scheduler: per-frame updates and timed callbacks, timelines read off frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/platform.h"
#include "engine/scheduler.h"
#include "engine/testing/driver.h"
#include "tests/engine/stage.h"

using namespace eng;
using eng::testing::frameNow;

namespace {

// Records the frames of its per-frame updates; may unschedule itself after some calls.
class Ticker : public Node {
public:
    static Ticker* create() { return eng::create<Ticker>(); }
    void update(float dt) override {
        calls.push_back(frameNow());
        lastDt = dt;
        if (int(calls.size()) == stopAfter) unscheduleUpdate();
    }
    std::vector<uint64_t> calls;
    float lastDt = 0;
    int stopAfter = -1;
};

class Timers : public eng::testing::StageTest {
protected:
    uint64_t pendingFrame(Node* n, const std::string& key) {
        for (auto& p : d.engine().scheduler().pending(n))
            if (p.first == key) return p.second;
        return 0;
    }
};

TEST_F(Timers, IntervalTimerWithRepeatRCallsRPlusOneTimes) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        std::vector<uint64_t> frames;
    } cases[] = {
        {0, 4, 0, {1, 2, 3, 4, 5}},            // every frame
        {0.1f, 2, 0, {1, 6, 12}},               // due times from the scheduling frame
        {2, 3, 5, {300, 420, 540, 660}},        // first after the delay
        {0.04f, 3, 0, {1, 3, 5, 8}},            // 2.4 frames apart, never accumulated
        {0.01f, 3, 0, {1, 2, 3, 4}},            // at most one call per frame
        {0.5f, 0, 0.25f, {15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.interval << " x " << c.repeat << " after " << c.delay);
        Node* n = onStage();
        std::vector<uint64_t> calls;
        uint64_t f0 = now();
        n->schedule([&](float) { calls.push_back(frameNow() - f0); }, "tick", c.interval, c.repeat, c.delay);
        d.frame(700);
        EXPECT_EQ(calls, c.frames);
        EXPECT_FALSE(n->isScheduled("tick"));
    }

    // Every 2 s, first after 5 s, repeat count 155: 156 calls.
    Node* n = onStage();
    std::vector<uint64_t> calls;
    uint64_t f0 = now();
    n->schedule([&](float) { calls.push_back(frameNow() - f0); }, "IdleEffect", 2, 155, 5);
    d.frame(19000);
    ASSERT_EQ(calls.size(), 156u);
    EXPECT_EQ(calls.front(), 300u);
    EXPECT_EQ(calls.back(), 18900u);

    // Endless by default.
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "forever");
    d.frame(50);
    EXPECT_EQ(ticks, 50);
    EXPECT_TRUE(n->isScheduled("forever"));
}

TEST_F(Timers, OnceFiresInTheFrameItsDelayGives) {
    struct Case {
        float delay;
        uint64_t frame;
    } cases[] = {{0, 1}, {1 / 60.f, 1}, {0.04f, 3}, {0.1f, 6}, {0.5f, 30}, {3.2f, 192}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        Node* n = onStage();
        std::vector<uint64_t> calls;
        uint64_t f0 = now();
        n->scheduleOnce([&](float) { calls.push_back(frameNow()); }, c.delay, "once");
        EXPECT_EQ(pendingFrame(n, "once"), f0 + c.frame);
        d.frame(int(c.frame) - 1);
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(pendingFrame(n, "once"), f0 + c.frame);
        d.frame(300);
        EXPECT_EQ(calls, std::vector<uint64_t>{f0 + c.frame});
        EXPECT_FALSE(n->isScheduled("once"));
    }
}

TEST_F(Timers, RescheduledOnceKeepsOrReplaces) {
    struct Case {
        Reschedule mode;
        const char* ran;
        uint64_t frame;
    } cases[] = {{Reschedule::Keep, "first", 60}, {Reschedule::Replace, "second", 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ran);
        Node* n = onStage();
        std::vector<std::pair<std::string, uint64_t>> calls;
        uint64_t f0 = now();
        n->scheduleOnce([&](float) { calls.push_back({"first", frameNow() - f0}); }, 1.0f, "EnableTouch", c.mode);
        d.frame(30);
        n->scheduleOnce([&](float) { calls.push_back({"second", frameNow() - f0}); }, 0.1f, "EnableTouch", c.mode);
        d.frame(100);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].first, c.ran);
        EXPECT_EQ(calls[0].second, c.frame);

        // Once it has run, scheduling the key again schedules a new call under either rule.
        uint64_t f1 = now();
        n->scheduleOnce([&](float) { calls.push_back({"third", frameNow() - f1}); }, 0.1f, "EnableTouch", c.mode);
        d.frame(10);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[1].second, 6u);
    }
}

TEST_F(Timers, SameFrameOrderAndCancellation) {
    // Due in one frame: by due time (0.09 s before 0.1 s), then scheduling order.
    Node* n = onStage();
    std::string order;
    n->scheduleOnce([&](float) { order += "A"; }, 0.1f, "a");
    n->scheduleOnce([&](float) { order += "B"; }, 0.09f, "b");
    n->scheduleOnce([&](float) { order += "C"; }, 0.1f, "c");
    // An action ending in the same frame runs its callback first.
    n->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { order += "act,"; })));
    d.frame(5);
    EXPECT_EQ(order, "");
    d.frame();
    EXPECT_EQ(order, "act,BAC");

    // A callback cancels one due later in the same frame, and all of another node's callbacks;
    // that node's per-frame update stays.
    Node* m = onStage();
    Ticker* k = onStage<Ticker>();
    k->scheduleUpdate();
    std::string ran;
    m->scheduleOnce(
        [&](float) {
            ran += "X";
            m->unschedule("y");
            k->unscheduleAllCallbacks();
        },
        0.1f, "x");
    m->scheduleOnce([&](float) { ran += "Y"; }, 0.1f, "y");
    k->scheduleOnce([&](float) { ran += "K"; }, 0.1f, "k");
    k->schedule([&](float) { ran += "k"; }, "every", 0.04f);  // frames 1, 3, 5, 8
    d.frame(20);
    EXPECT_EQ(ran, "kkkX");
    EXPECT_FALSE(k->isScheduled("every"));
    EXPECT_TRUE(k->isUpdateScheduled());
    EXPECT_EQ(k->calls.size(), 20u);
}

TEST_F(Timers, UpdatesRunOncePerFrameFromTheNextFrame) {
    Ticker* t = onStage<Ticker>();
    t->stopAfter = 3;
    uint64_t f0 = now();
    t->scheduleUpdate();
    t->scheduleUpdate();  // once only
    d.frame(10);
    EXPECT_EQ(t->calls, (std::vector<uint64_t>{f0 + 1, f0 + 2, f0 + 3}));
    EXPECT_FLOAT_EQ(t->lastDt, 1 / 60.f);
    EXPECT_FALSE(t->isUpdateScheduled());

    // Scheduled inside a frame (an action callback before the updates, a timer after them):
    // the first call comes in the next frame.
    Ticker* a = onStage<Ticker>();
    Ticker* b = onStage<Ticker>();
    uint64_t actionFrame = 0, timerFrame = 0;
    a->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] {
                                      actionFrame = frameNow();
                                      a->scheduleUpdate();
                                  })));
    b->scheduleOnce(
        [&](float) {
            timerFrame = frameNow();
            b->scheduleUpdate();
        },
        0.1f, "start");
    d.frame(10);
    ASSERT_FALSE(a->calls.empty());
    ASSERT_FALSE(b->calls.empty());
    EXPECT_EQ(a->calls.front(), actionFrame + 1);
    EXPECT_EQ(b->calls.front(), timerFrame + 1);
}

TEST_F(Timers, WorkStartedBeforeTheStepsOfAFrameWaitsForTheNext) {
    // The main-thread queue runs first in a frame, before input, actions, updates and timers.
    Ticker* n = onStage<Ticker>();
    uint64_t posted = 0, actionFrame = 0, timerFrame = 0;
    runOnMainThread([&] {
        posted = frameNow();
        n->runAction(CallFunc::create([&] { actionFrame = frameNow(); }));
        n->scheduleOnce([&](float) { timerFrame = frameNow(); }, 0, "once");
        n->scheduleUpdate();
    });
    d.frame(3);
    ASSERT_NE(posted, 0u);
    EXPECT_EQ(actionFrame, posted + 1);
    EXPECT_EQ(timerFrame, posted + 1);
    ASSERT_FALSE(n->calls.empty());
    EXPECT_EQ(n->calls.front(), posted + 1);
}

TEST_F(Timers, PausedNodesFreezeTimersButRunNewOnes) {
    Ticker* n = onStage<Ticker>();
    std::vector<uint64_t> ticks;
    uint64_t f0 = now();
    n->schedule([&](float) { ticks.push_back(frameNow() - f0); }, "tick", 0.1f, Node::kRepeatForever, 0.1f);
    n->scheduleUpdate();
    d.frame(8);
    n->pause();
    bool added = false;
    n->scheduleOnce([&](float) { added = true; }, 0, "added");
    d.frame(30);
    EXPECT_TRUE(added);
    EXPECT_EQ(ticks, std::vector<uint64_t>{6});
    EXPECT_EQ(n->calls.size(), 8u);
    n->resume();
    d.frame(4);
    EXPECT_EQ(ticks, (std::vector<uint64_t>{6, 42}));  // 8 frames counted before, 4 after
    EXPECT_EQ(n->calls.size(), 12u);
}

TEST_F(Timers, OffStageTimersWaitAndTimeDoesNotPass) {
    RefPtr<Ticker> n(Ticker::create());
    std::vector<uint64_t> calls;
    n->scheduleOnce([&](float) { calls.push_back(frameNow()); }, 0.1f, "once");
    n->scheduleUpdate();
    d.frame(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(n->calls.empty());
    uint64_t f1 = now();
    scene_->addChild(n.get());
    EXPECT_EQ(pendingFrame(n.get(), "once"), f1 + 6);
    d.frame(10);
    EXPECT_EQ(calls, std::vector<uint64_t>{f1 + 6});
    EXPECT_EQ(n->calls.front(), f1 + 1);

    // Removed without clean-up, a pending call holds its remaining time.
    n->scheduleOnce([&](float) { calls.push_back(frameNow()); }, 0.5f, "later");
    d.frame(10);
    n->removeFromParent(false);
    d.frame(50);
    EXPECT_EQ(calls.size(), 1u);
    uint64_t f2 = now();
    scene_->addChild(n.get());
    EXPECT_EQ(pendingFrame(n.get(), "later"), f2 + 20);
    d.frame(30);
    EXPECT_EQ(calls, (std::vector<uint64_t>{f1 + 6, f2 + 20}));
}

TEST_F(Timers, CleanupRemovesTimersAndScheduledNodesStayAlive) {
    // A scheduled node is kept alive by the scheduler, and freed when it is unscheduled.
    Node* kept = onStage();
    kept->scheduleOnce([](float) {}, 10, "k");
    kept->removeFromParent(false);
    d.frame(2);
    long live = Ref::liveCount();
    kept->unscheduleAllCallbacks();
    EXPECT_EQ(Ref::liveCount(), live - 1);

    // Clean-up drops timers and the update.
    RefPtr<Ticker> gone(onStage<Ticker>());
    bool ran = false;
    gone->scheduleOnce([&](float) { ran = true; }, 0.1f, "g");
    gone->scheduleUpdate();
    gone->removeFromParent(true);
    EXPECT_FALSE(gone->isScheduled("g"));
    EXPECT_FALSE(gone->isUpdateScheduled());
    d.frame(20);
    EXPECT_FALSE(ran);
    EXPECT_TRUE(gone->calls.empty());

    // A callback removes its own node with clean-up; its other callbacks due then do not run.
    Node* self = onStage();
    std::string trace;
    self->scheduleOnce(
        [&, self](float) {
            trace += "remove";
            self->removeFromParent(true);
        },
        0.1f, "remove");
    self->scheduleOnce([&](float) { trace += ",after"; }, 0.1f, "after");
    live = Ref::liveCount();
    d.frame(10);
    EXPECT_EQ(trace, "remove");
    EXPECT_EQ(Ref::liveCount(), live - 1);
}

TEST(FramesFor, RoundsUpWithATolerance) {
    struct Case {
        double seconds;
        uint64_t frames;
    } cases[] = {{-1, 1}, {0, 1}, {1e-9, 1}, {1 / 60.0, 1}, {0.1, 6}, {0.1f, 6}, {0.04, 3}, {0.0167, 2},
                 {1.3f, 78}, {315, 18900}};
    for (const Case& c : cases) EXPECT_EQ(Scheduler::framesFor(c.seconds), c.frames) << c.seconds;
}

}  // namespace
