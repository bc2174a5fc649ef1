// Actions and the action manager: timelines read off frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/sprite.h"
#include "engine/testing/driver.h"
#include "engine/widgets.h"
#include "tests/engine/stage.h"

using namespace eng;
using eng::testing::frameNow;

namespace {

// What a probe saw: start and stop hooks, steps.
struct ProbeLog {
    // Counts that stay at 0 show that a hook did not run, which several tests rely on for
    // interrupted or waiting actions.
    int starts = 0, stops = 0, updates = 0;
    // Both hold the frame number of the latest call. When a probe is repeated, a later start or
    // stop overwrites the earlier one.
    uint64_t startFrame = 0, stopFrame = 0;
    // Progress runs from 0 to 1, so -1 can only mean that no update has come yet.
    double lastT = -1;
};

// Does nothing to its node and only writes to the log it was given. The log belongs to the test
// and must outlive the action, because the hooks write through a raw pointer.
class Probe : public ActionInterval {
public:
    // The log is set before the action is handed out, since the hooks use it without a null check.
    static Probe* create(double d, ProbeLog* log) {
        auto* p = new Probe();
        p->initWithDuration(d);
        p->log_ = log;
        p->autorelease();
        return p;
    }
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        ++log_->starts;
        log_->startFrame = frameNow();
    }
    void stop() override {
        ++log_->stops;
        log_->stopFrame = frameNow();
        ActionInterval::stop();
    }
    // Keeps the latest progress, so after a natural end it should be 1, and after an interruption
    // it shows how far the action got.
    void update(double t) override {
        ++log_->updates;
        log_->lastT = t;
    }

private:
    ProbeLog* log_ = nullptr;
};

class Actions : public eng::testing::StageTest {
protected:
    // Steps until cond holds; the number of frames it took, or -1.
    int framesUntil(const std::function<bool()>& cond, int cap = 2000) {
        for (int i = 1; i <= cap; ++i) {
            d.frame();
            if (cond()) return i;
        }
        return -1;
    }
};

// A duration takes its length times 60 frames, rounded up with a small tolerance, and at least one
// frame. So 0.0167 s is 1.002 frames and needs 2, while 0.1f, a hair over 6 frames, still ends in
// frame 6.
TEST_F(Actions, CompletesInTheFrameItsDurationGives) {
    struct Case {
        double seconds;
        int frames;
    } cases[] = {
        {0, 1},    {1 / 60.0, 1}, {0.0167, 2}, {0.02, 2},   {0.04, 3},    {0.05, 3},
        {0.1, 6},  {0.1f, 6},     {0.5, 30},   {1.3f, 78},  {2.1, 126},   {3.2f, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Node* n = onStage();
        ProbeLog log;
        // The frame number before the first step. The action's first step falls in frame f0 + 1,
        // so an action of N frames ends in f0 + N.
        uint64_t f0 = now();
        n->runAction(Probe::create(c.seconds, &log));
        // A plain delay of the same length runs beside the probe. The running count dropping from
        // 2 to 0 shows that both end in the same frame.
        n->runAction(DelayTime::create(c.seconds));
        EXPECT_EQ(n->numberOfRunningActions(), 2);
        // For the one-frame cases this asks for 0 frames, and the checks below then look at
        // actions that have not been stepped.
        d.frame(c.frames - 1);
        EXPECT_EQ(log.stops, 0);
        EXPECT_EQ(n->numberOfRunningActions(), 2);
        d.frame();
        EXPECT_EQ(log.starts, 1);
        EXPECT_EQ(log.startFrame, f0 + 1);
        EXPECT_EQ(log.stops, 1);
        EXPECT_EQ(log.stopFrame, f0 + uint64_t(c.frames));
        // Compared exactly: the last progress is cut to 1 even when the frame overshoots, as with
        // 0.0167 s, where two frames are almost twice the duration.
        EXPECT_EQ(log.lastT, 1.0);
        EXPECT_EQ(n->numberOfRunningActions(), 0);
    }
}

// A member's end must follow from the total time since the start, not from a sum of rounded
// members. A hundred delays of 0.04 s take 240 frames; rounding each 2.4 up to 3 would take 300.
TEST_F(Actions, LongSequencesDoNotDrift) {
    struct Case {
        double step;
        int count;
        uint64_t lastFrame;
    } cases[] = {{0.1f, 60, 360}, {0.04, 100, 240}, {1 / 60.0, 300, 300}, {0.7, 30, 1260}, {0.33f, 50, 990},
                 // Each member ends 0.0005 frame early (within the tolerance); the next one pays it back.
                 {6.0005 / 60, 20, 121}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Node* n = onStage();
        std::vector<uint64_t> calls;
        std::vector<Action*> chain;
        for (int k = 0; k < c.count; ++k) {
            chain.push_back(DelayTime::create(c.step));
            // Each delay is followed by a callback that notes its frame, so calls[k] is the end of
            // delay k. The lambda holds a reference, so the sequence has to finish while the
            // vector is alive.
            chain.push_back(CallFunc::create([&calls] { calls.push_back(frameNow()); }));
        }
        uint64_t f0 = now();
        n->runAction(Sequence::create(chain));
        // The five frames beyond the expected end would expose a callback that runs late or more
        // than once.
        d.frame(int(c.lastFrame) + 5);
        ASSERT_EQ(calls.size(), size_t(c.count));
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(calls[k] - f0, Scheduler::framesFor((k + 1) * c.step)) << "member " << k;
        EXPECT_EQ(calls.back() - f0, c.lastFrame);
    }
}

TEST_F(Actions, ZeroLengthMembersRunInOneStepInOrder) {
    Node* n = onStage();
    // Starting from 0 gives the zero-length fade something to change, so the 255 seen in the first
    // callback proves that it was applied before the callback ran.
    n->setOpacity(0);
    std::string trace;
    uint64_t f0 = now();
    uint64_t jumpFrame = 0, endFrame = 0;
    n->runAction(Sequence::create(
        FadeIn::create(0), ScaleTo::create(0, 0), CallFunc::create([&] {
            trace += "a";
            jumpFrame = frameNow();
            EXPECT_EQ(n->opacity(), 255);
            EXPECT_EQ(n->scaleX(), 0.0f);
        }),
        CallFunc::create([&] { trace += "b"; }), ScaleTo::create(0.5, 2),
        CallFunc::create([&] {
            trace += "c";
            endFrame = frameNow();
        })));
    d.frame();
    EXPECT_EQ(trace, "ab");
    EXPECT_EQ(jumpFrame, f0 + 1);
    // The scale gets the rest of the first frame: 0 + 0 + 0.5 s in all.
    d.frame(29);
    EXPECT_EQ(trace, "abc");
    EXPECT_EQ(endFrame, f0 + 30);
    EXPECT_EQ(n->scaleX(), 2.0f);
}

// Relative actions must add their change since the last step to whatever position the node has
// now. Writing a stored start plus an offset would erase what others did in between.
TEST_F(Actions, RelativeMovesAddUp) {
    // Two move-bys on one node.
    Node* a = onStage();
    a->runAction(MoveBy::create(1.0, Vec2(900, 0)));
    a->runAction(MoveBy::create(1.0, Vec2(900, 0)));
    d.frame(30);
    // Halfway, each move has contributed 450. If one overwrote the other, x would be 450 instead
    // of 900.
    EXPECT_NEAR(a->position().x, 900, 1e-3);
    d.frame(30);
    EXPECT_NEAR(a->position().x, 1800, 1e-3);
    EXPECT_EQ(a->numberOfRunningActions(), 0);

    // A move-by on x while something else raises y every frame: both take effect.
    Node* b = onStage();
    b->runAction(MoveBy::create(0.5, Vec2(300, 0)));
    for (int i = 0; i < 40; ++i) {
        d.frame();
        // The change comes between steps, and goes on for 10 frames after the move has ended in
        // frame 30. That gives y = 40 * 10 = 400, with x staying at 300.
        b->setPositionY(b->position().y + 10);
    }
    EXPECT_EQ(b->position(), Vec2(300, 400));

    // A jump is relative too: a hop in place on a node that a move-by carries.
    Node* c = onStage();
    c->setPosition(50, 50);
    c->runAction(MoveBy::create(0.5, Vec2(100, 0)));
    c->runAction(JumpBy::create(0.5, Vec2(0, 0), 100, 1));
    // Frame 15 of 30 is the top of the single hop: y is 50 + 100. The move-by has done half of its
    // 100, so x is 50 + 50. At the end the hop has added nothing to y.
    d.frame(15);
    EXPECT_NEAR(c->position().x, 100, 1e-3);
    EXPECT_NEAR(c->position().y, 150, 1e-3);
    d.frame(15);
    EXPECT_NEAR(c->position().x, 150, 1e-3);
    EXPECT_NEAR(c->position().y, 50, 1e-3);
}

TEST_F(Actions, AbsoluteMovesEndExactlyOnTheTarget) {
    struct Case {
        const char* name;
        // A function pointer, so each action is created when its case runs and not while the table
        // is built. The lambdas capture nothing, which lets them convert to it.
        Action* (*make)();
        Vec2 end;
    } cases[] = {
        {"move-to", [] { return (Action*)MoveTo::create(0.5, Vec2(900.1f, -33.3f)); }, Vec2(900.1f, -33.3f)},
        {"jump-to", [] { return (Action*)JumpTo::create(0.2, Vec2(807, 397), 100, 1); }, Vec2(807, 397)},
        {"bezier-to",
         [] { return (Action*)BezierTo::create(0.7, Vec2(0, 250), Vec2(600, 250), Vec2(600.7f, 0.1f)); },
         Vec2(600.7f, 0.1f)},
        {"eased move-to", [] { return (Action*)EaseBackInOut(MoveTo::create(0.5, Vec2(77.7f, 11.1f))); },
         Vec2(77.7f, 11.1f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = onStage();
        n->setPosition(0.3f, 0.7f);
        n->runAction(c.make());
        // The start is read when the action starts, not when it is made.
        n->setPosition(12.34f, 56.78f);
        // One second is more than the longest case needs, 0.7 s or 42 frames.
        d.frame(60);
        // No tolerance is given here. Rebuilding a value such as 900.1f as start plus difference
        // can miss it by a rounding step, so the end has to be the target itself.
        EXPECT_EQ(n->position(), c.end);
    }
}

// The stop hook means that an action ran to its end. Stopping it from outside, or removing its
// node with clean-up, ends it without that hook.
TEST_F(Actions, StopHookRunsOnlyOnNaturalCompletion) {
    struct Case {
        const char* name;
        // Null for the natural case, which is left to run out.
        void (*interrupt)(Node*, Action*);
        int stops;
    } cases[] = {
        {"natural", nullptr, 1},
        {"stop all", [](Node* n, Action*) { n->stopAllActions(); }, 0},
        {"stop by tag", [](Node* n, Action*) { n->stopActionByTag(7); }, 0},
        {"stop that action", [](Node* n, Action* a) { n->stopAction(a); }, 0},
        {"removed with clean-up", [](Node* n, Action*) { n->removeFromParent(true); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An owning reference: one case takes the node off its parent, and the running count is
        // still read from it afterwards.
        RefPtr<Node> n(onStage());
        ProbeLog log;
        Action* a = n->runAction(Probe::create(0.5, &log));
        a->setTag(7);
        // 12 of the probe's 30 frames, so each interruption comes at progress 0.4.
        d.frame(12);
        if (c.interrupt) c.interrupt(n.get(), a);
        // Taken after the interruption, so a later difference would mean that the stopped action
        // was stepped again.
        int updates = log.updates;
        // Together with the first 12 this makes 52 frames, enough for the natural case to finish
        // its 30.
        d.frame(40);
        EXPECT_EQ(log.starts, 1);
        EXPECT_EQ(log.stops, c.stops);
        if (c.interrupt) {
            EXPECT_EQ(log.updates, updates);
            EXPECT_NEAR(log.lastT, 12 / 30.0, 1e-9);  // left where the stop found it
        }
        EXPECT_EQ(n->numberOfRunningActions(), 0);
    }

    // Inside a sequence each member's stop hook runs at its own end.
    Node* n = onStage();
    ProbeLog first, second;
    uint64_t f0 = now();
    n->runAction(Sequence::create(Probe::create(0.1, &first), Probe::create(0.2, &second)));
    d.frame(20);
    // The first probe ends in frame 6 and the second starts within that same step. Its 12 frames
    // count from there, which gives 18 in all.
    EXPECT_EQ(first.stopFrame, f0 + 6);
    EXPECT_EQ(second.startFrame, f0 + 6);
    EXPECT_EQ(second.stopFrame, f0 + 18);
}

TEST_F(Actions, CountsAndOrderWithinAStep) {
    Node* n = onStage();
    std::string order;
    int seen = -1;
    n->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] {
                                      order += "a";
                                      // Read while the first sequence is in its last callback and
                                      // the second has not had its turn in this frame, so both are
                                      // counted.
                                      seen = n->numberOfRunningActions();
                                  })));
    n->runAction(Sequence::create(DelayTime::create(0.1), CallFunc::create([&] { order += "b"; })));
    // 0.1 s is 6 frames, so one frame before the end neither callback may have run.
    d.frame(5);
    EXPECT_EQ(order, "");
    d.frame();
    EXPECT_EQ(order, "ab");  // same step, in the order they were started
    EXPECT_EQ(seen, 2);      // a sequence still counts while its last callback runs
    EXPECT_EQ(n->numberOfRunningActions(), 0);

    // Tags: get returns the earliest started, stop removes every top-level action with the tag.
    Action* x = DelayTime::create(1);
    Action* y = DelayTime::create(1);
    Action* z = DelayTime::create(1);
    x->setTag(5556);
    y->setTag(5556);
    n->runAction(x);
    n->runAction(y);
    n->runAction(z);
    EXPECT_EQ(n->getActionByTag(5556), x);
    // A tag matches as a whole number only, and an unknown one gives null.
    EXPECT_EQ(n->getActionByTag(555), nullptr);
    n->stopActionByTag(5556);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    // This action was never given a tag, yet -1 finds it: that is the value of an untagged action,
    // so it cannot single out one among several.
    EXPECT_EQ(n->getActionByTag(-1), z);
}

// An endless action that notes its id each step, and one that ends after a number of frames and
// notes when it is destroyed.
class Ticker : public ActionInterval {
public:
    static Ticker* create(int id, std::vector<int>* seen) {
        auto* t = new Ticker();
        // The test runs only some seventy frames, so a duration of 1e9 s does not end within it.
        t->initWithDuration(1e9);
        t->id_ = id;
        t->seen_ = seen;
        t->autorelease();
        return t;
    }
    // Hooks the step itself, so there is one entry for each time the manager advances the action.
    // All tickers write to the same list, which makes its order the order of stepping.
    void step(double dt) override {
        ActionInterval::step(dt);
        seen_->push_back(id_);
    }

private:
    int id_ = 0;
    std::vector<int>* seen_ = nullptr;
};

class Ender : public ActionInterval {
public:
    static Ender* create(int frames, uint64_t* gone) {
        auto* e = new Ender();
        // The division is in double: Ender::create(1, ...) lasts 1/60 s, one frame, where whole
        // numbers would give 0.
        e->initWithDuration(frames / 60.0);
        e->gone_ = gone;
        e->autorelease();
        return e;
    }
    // Notes the release, not the end of the timeline. The slot it writes to must outlive the
    // action.
    ~Ender() override { *gone_ = frameNow(); }

private:
    uint64_t* gone_ = nullptr;
};

// Actions that end one a frame among others that go on: the others keep the order they were
// started in, also after the list has closed its gaps, one started later steps after them, and
// each that ends is released at the end of its frame's step.
TEST_F(Actions, ActionsEndingOneAFrameLeaveTheOthersInOrder) {
    constexpr int kN = 70;
    std::vector<int> seen;
    // Sized once and not resized later, because the enders keep pointers to its elements. A 0
    // means not yet destroyed.
    std::vector<uint64_t> gone(kN, 0);
    const uint64_t start = now();
    for (int i = 0; i < kN; ++i) {
        // Tickers and enders alternate, so each ender that goes leaves a gap between two tickers.
        // Ender i lasts i + 1 frames, so the gaps open one by one from the front of the list.
        onStage()->runAction(Ticker::create(i, &seen));
        onStage()->runAction(Ender::create(i + 1, &gone[size_t(i)]));
    }
    std::vector<int> expected(kN);
    for (int i = 0; i < kN; ++i) expected[size_t(i)] = i;
    // The last ender goes in frame 70; the two further frames check the order once only tickers
    // are left.
    for (int f = 1; f <= kN + 2; ++f) {
        if (f == 40) {  // started between frames: it steps in the next, after the others
            onStage()->runAction(Ticker::create(kN, &seen));
            expected.push_back(kN);
        }
        // Emptied before the step, so the list holds one frame's entries and a ticker stepped
        // twice or skipped shows up.
        seen.clear();
        d.frame();
        ASSERT_EQ(seen, expected) << "frame " << f;
        for (int i = 0; i < kN; ++i) {
            const uint64_t ended = start + uint64_t(i) + 1;  // its i + 1 frames
            // Checked for all enders in each frame, which catches a release that is early as well
            // as one that is late. After frame 1, ender 0 must show start + 1 and the other 69
            // still 0.
            if (now() >= ended) EXPECT_EQ(gone[size_t(i)], ended) << "ender " << i;
            else EXPECT_EQ(gone[size_t(i)], 0u) << "ender " << i;
        }
    }
}

TEST_F(Actions, CallbacksMayChangeActionsAndNodesInsideTheStep) {
    // A callback that stops its own node's actions ends the rest of the sequence.
    Node* a = onStage();
    bool ranAfterStop = false;
    a->runAction(Sequence::create(CallFunc::create([a] { a->stopAllActions(); }),
                                  CallFunc::create([&] { ranAfterStop = true; })));
    // Removal with clean-up inside the node's own sequence.
    RefPtr<Node> b(onStage());
    bool ranAfterRemove = false;
    b->runAction(Sequence::create(DelayTime::create(0), RemoveSelf::create(),
                                  CallFunc::create([&] { ranAfterRemove = true; })));
    // A callback stops the actions of a node whose action has not been stepped yet this frame.
    Node* c = onStage();
    Node* e = onStage();
    ProbeLog eLog, restarted;
    // 0.05 s is 3 frames, so this callback runs in the third step, while the manager is still
    // going through its actions.
    c->runAction(Sequence::create(DelayTime::create(0.05), CallFunc::create([&] {
                                      e->stopAllActions();
                                      // Started inside the step: first advances next frame.
                                      c->runAction(Probe::create(0.1, &restarted));
                                  })));
    // Must be started after the sequence on c. Actions step in starting order, so the callback in
    // frame 3 stops this one before its turn; the other way round it would have had 3 updates.
    e->runAction(Probe::create(1, &eLog));
    uint64_t f0 = now();
    d.frame(3);
    EXPECT_FALSE(ranAfterStop);
    EXPECT_FALSE(ranAfterRemove);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(b->numberOfRunningActions(), 0);
    EXPECT_EQ(eLog.updates, 2);  // frames 1 and 2; frame 3 was stopped before its turn
    // The new probe was added during the step of frame 3 and must not be advanced in that same
    // step.
    EXPECT_EQ(restarted.starts, 0);
    d.frame();
    EXPECT_EQ(restarted.startFrame, f0 + 4);
    d.frame(10);
    // Its 6 frames are frames 4 to 9, because the one it was created in does not count.
    EXPECT_EQ(restarted.stopFrame, f0 + 9);
    EXPECT_EQ(eLog.stops, 0);
}

TEST_F(Actions, ElasticAndBackEasesEndExactly) {
    // A zero-length eased scale is an immediate jump; the next eased scale ends exactly.
    Node* n = onStage();
    float jumped = 0;
    n->runAction(Sequence::create(EaseElasticInOut(ScaleTo::create(0, 4.5f), 0.3),
                                  CallFunc::create([&] { jumped = n->scaleX(); }),
                                  EaseElasticInOut(ScaleTo::create(0.25, 1.0f), 0.3)));
    d.frame();
    EXPECT_EQ(jumped, 4.5f);
    // The jump hands its whole frame on: the sequence lasts 0.25 s in all.
    d.frame(13);
    // The first frame and these 13 make 14 of the 15 frames that 0.25 s takes, so the scale must
    // not have arrived yet.
    EXPECT_NE(n->scaleX(), 1.0f);
    d.frame();
    EXPECT_EQ(n->scaleX(), 1.0f);
    EXPECT_EQ(n->scaleY(), 1.0f);

    // Back in-out overshoots near both ends and settles exactly on the target.
    Node* m = onStage();
    m->setPosition(100, 0);
    m->runAction(EaseBackInOut(MoveBy::create(0.5, Vec2(900, 0))));
    // Start beyond any position the node takes, so the first frame sets both.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 30; ++i) {
        d.frame();
        lo = std::min(lo, m->position().x);
        hi = std::max(hi, m->position().x);
    }
    // The ease goes almost 10 % of the 900 beyond each end, so x dips to about 10 before rising
    // and peaks at about 1090 before it settles on 1000.
    EXPECT_LT(lo, 100);
    EXPECT_GT(hi, 1000);
    EXPECT_EQ(m->position().x, 1000);
}

TEST_F(Actions, EaseCurves) {
    struct Case {
        const char* name;
        // The elastic curves take a second argument. Lambdas fix it at 0.3 so that they fit this
        // one-argument pointer.
        double (*f)(double);
        double mid, atMid;
    } cases[] = {
        {"back in", ease::backIn, 0.5, -0.0876975},
        {"back out", ease::backOut, 0.5, 1.0876975},
        {"back in-out", ease::backInOut, 0.25, -0.09968184375},
        {"back in-out late", ease::backInOut, 0.75, 1.09968184375},
        {"bounce out", ease::bounceOut, 0.5, 0.765625},
        {"bounce in", ease::bounceIn, 0.5, 0.234375},
        {"bounce in-out", ease::bounceInOut, 0.25, 0.1171875},
        {"bounce in-out late", ease::bounceInOut, 0.75, 0.8828125},
        {"elastic in-out", [](double t) { return ease::elasticInOut(t, 0.3); }, 0.5, 0.5},
        {"elastic in-out early", [](double t) { return ease::elasticInOut(t, 0.3); }, 0.4, -0.0625},
        {"elastic out", [](double t) { return ease::elasticOut(t, 0.3); }, 0.075, 1.0},
        {"sine out", ease::sineOut, 0.5, std::sqrt(0.5)},
        {"sine in", ease::sineIn, 0.5, 1 - std::sqrt(0.5)},
        {"sine in-out", ease::sineInOut, 0.5, 0.5},
        {"quad in-out", ease::quadInOut, 0.25, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.f(0), 0.0);
        // Exact, although a plain curve may not land on 1 by itself: the usual elastic-out formula
        // with 0.3 gives about 1.0005 at t = 1. An action eased by it would then stop beside its
        // target.
        EXPECT_EQ(c.f(1), 1.0);
        EXPECT_NEAR(c.f(c.mid), c.atMid, 1e-9);
    }
    // The back in-out overshoot is small: under 10 % at both ends.
    double lo = 0, hi = 1;
    // Leaves out 0 and 1, which are checked above. Since lo and hi start at those end values, they
    // move only if the curve really leaves the range.
    for (int i = 1; i < 100; ++i) {
        lo = std::min(lo, ease::backInOut(i / 100.0));
        hi = std::max(hi, ease::backInOut(i / 100.0));
    }
    EXPECT_LT(lo, 0);
    EXPECT_GT(lo, -0.11);
    EXPECT_GT(hi, 1);
    EXPECT_LT(hi, 1.11);
}

TEST_F(Actions, RepeatRestartsTheInnerActionAndCountsInDouble) {
    // Half of 4294967295 has a fraction that double holds and float does not: as floats, this
    // duration and the next would both become 2147483648.
    EXPECT_EQ(Repeat::create(DelayTime::create(0.5), 4294967295u)->duration(), 2147483647.5);
    EXPECT_EQ(Repeat::create(DelayTime::create(0.5), 4294967294u)->duration(), 2147483647.0);

    Node* big = onStage();
    big->runAction(Repeat::create(DelayTime::create(1 / 60.0), 4294967295u));
    d.frame(10);
    // Had the largest unsigned count wrapped or turned negative, the repeat would have ended
    // within these ten one-frame repetitions.
    EXPECT_EQ(big->numberOfRunningActions(), 1);

    // Each repetition reads its start values again and runs the inner hooks.
    Node* n = onStage();
    ProbeLog log;
    uint64_t f0 = now();
    n->runAction(Repeat::create(Probe::create(0.1, &log), 3));
    n->runAction(Repeat::create(ScaleBy::create(0.1, 2), 3));
    n->runAction(Repeat::create(MoveBy::create(0.1, Vec2(10, 0)), 3));
    // Three times 6 frames is 18, so one frame before that all three repeats are still running.
    d.frame(17);
    EXPECT_EQ(n->numberOfRunningActions(), 3);
    d.frame();
    EXPECT_EQ(log.starts, 3);
    EXPECT_EQ(log.stops, 3);
    EXPECT_EQ(log.stopFrame, f0 + 18);
    // Doubling from the current scale gives 2, 4, 8. If the start value were kept from the first
    // repetition, the scale would end at 2.
    EXPECT_EQ(n->scaleX(), 8.0f);
    EXPECT_NEAR(n->position().x, 30, 1e-4);
    EXPECT_EQ(n->numberOfRunningActions(), 0);

    // A zero-length inner action advances one repetition per step.
    int calls = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 5));
    d.frame();
    EXPECT_EQ(calls, 1);
    // Four of these frames make the remaining calls; the other six show that no further call
    // follows.
    d.frame(10);
    EXPECT_EQ(calls, 5);

    // Forever, without drift.
    std::vector<uint64_t> at;
    f0 = now();
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { at.push_back(frameNow()); }))));
    d.frame(600);
    ASSERT_EQ(at.size(), 100u);
    EXPECT_EQ(at[0], f0 + 6);
    // Loop k ends in frame 6k. The excess of 0.1f over 0.1 adds up to about 0.00001 frame in 100
    // loops, too little to push a callback into the next frame.
    EXPECT_EQ(at[99], f0 + 600);
    EXPECT_EQ(n->numberOfRunningActions(), 1);
}

// Members of different lengths share one start. The short probe gets its stop hook in frame 12,
// while the spawn lasts as long as its longest members, 60 frames.
TEST_F(Actions, SpawnMembersCompleteAtTheirOwnTime) {
    Node* n = onStage();
    ProbeLog shortOne;
    uint64_t f0 = now();
    n->runAction(Spawn::create(
        Sequence::create(RotateBy::create(0.5, 360), RotateBy::create(0.5, 360)),
        ScaleTo::create(1.0, 2.0f), Probe::create(0.2, &shortOne)));
    d.frame(30);
    // The first turn has just ended and the second has no time yet. The angle is kept as 360 and
    // not wrapped to 0.
    EXPECT_EQ(n->rotation(), 360.0f);
    EXPECT_EQ(shortOne.stopFrame, f0 + 12);
    d.frame(29);
    // The spawn counts as one action on the node, whatever the number of its members.
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    d.frame();
    EXPECT_EQ(n->rotation(), 720.0f);
    EXPECT_EQ(n->scaleX(), 2.0f);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

// The turn is the difference brought within half a circle: from 350 to 10 it is +20, so halfway
// the angle is 360. From 720 to -30 it is -750, which is -30 without the full circles, so halfway
// is 705. An exact half turn goes the positive way, also for -180.
TEST_F(Actions, RotateToTakesTheShortWay) {
    struct Case {
        float from, to, mid;
    } cases[] = {
        {350, 10, 360},  {10, 350, 0},     {0, 180, 90},  {0, -180, 90},
        {-170, 170, -180}, {0, 540, 90},   {720, -30, 705}, {45, 45, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
        Node* n = onStage();
        n->setRotation(c.from);
        n->runAction(RotateTo::create(0.5, c.to));
        d.frame(15);
        EXPECT_NEAR(n->rotation(), c.mid, 1e-3);
        d.frame(15);
        // The end is the angle as it was asked for: from 350 the turn arrives at 370, but the node
        // must read 10.
        EXPECT_EQ(n->rotation(), c.to);
    }
}

TEST_F(Actions, FadesStepThroughTheNearestByte) {
    struct Case {
        uint8_t from;
        Action* (*make)();
        uint8_t to;
        int frames;
    } cases[] = {
        {255, [] { return (Action*)FadeOut::create(1.0); }, 0, 60},
        {0, [] { return (Action*)FadeTo::create(0.5, 150); }, 150, 30},
        {100, [] { return (Action*)FadeTo::create(0.1, 200); }, 200, 6},
        {0, [] { return (Action*)FadeIn::create(0); }, 255, 1},
        {251, [] { return (Action*)FadeTo::create(0.3, 250); }, 250, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.to));
        Node* n = onStage();
        n->setOpacity(c.from);
        n->runAction(c.make());
        for (int k = 1; k <= c.frames; ++k) {
            d.frame();
            // The ideal value at frame k, computed in double. On the first frame of the fade from
            // 255 to 0 it is 250.75.
            double v = c.from + (double(c.to) - c.from) * k / c.frames;
            // Allows half a step, so 250.75 must show as 251; cutting off the fraction to 250
            // would fail. The small extra admits an exact half such as 250.5, rounded either way.
            EXPECT_LE(std::abs(n->opacity() - v), 0.5 + 1e-9) << "frame " << k;
        }
        EXPECT_EQ(n->opacity(), c.to);
        EXPECT_EQ(n->numberOfRunningActions(), 0);
    }
}

TEST_F(Actions, OffStageActionsWaitAndCountFromEntry) {
    // Held by the test, since no parent owns the node while it is off the stage.
    RefPtr<Node> n(Node::create());
    ProbeLog log;
    n->runAction(Probe::create(0.1, &log));
    d.frame(20);
    EXPECT_EQ(log.starts, 0);
    // A waiting action is counted as running even though it has not started.
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    uint64_t f0 = now();
    scene_->addChild(n.get());
    d.frame(6);
    EXPECT_EQ(log.startFrame, f0 + 1);
    EXPECT_EQ(log.stopFrame, f0 + 6);

    // Removal without clean-up holds the action; adding the node again goes on from there.
    ProbeLog held;
    n->runAction(Probe::create(0.5, &held));
    d.frame(10);
    // Without clean-up the node keeps its actions. With true, as in the stop hook test, they would
    // be dropped.
    n->removeFromParent(false);
    d.frame(50);
    EXPECT_EQ(held.updates, 10);
    EXPECT_EQ(held.stops, 0);
    f0 = now();
    scene_->addChild(n.get());
    d.frame(20);
    // 10 of the 30 frames were done before the removal, so 20 are left; the 50 frames off the
    // stage do not count.
    EXPECT_EQ(held.stopFrame, f0 + 20);
}

// A pause holds the actions the node has at that moment. One started during the pause runs to its
// end, and the held one goes on where it was after resume.
TEST_F(Actions, PausedNodesFreezeTheirActionsButRunNewOnes) {
    Node* n = onStage();
    ProbeLog before, during;
    n->runAction(Probe::create(0.5, &before));
    d.frame(10);
    n->pause();
    n->runAction(Probe::create(0.1, &during));
    d.frame(20);
    EXPECT_EQ(before.updates, 10);
    EXPECT_EQ(during.stops, 1);
    // The one left is the held probe; the one started during the pause took 6 of these 20 frames
    // and is gone.
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    uint64_t f0 = now();
    n->resume();
    d.frame(20);
    EXPECT_EQ(before.stopFrame, f0 + 20);
}

// The picture follows from the time elapsed divided by the delay, rounded down. At 2.4 frames
// each, the second picture first shows in frame 3 and the third in frame 5, the first frame past
// 4.8.
TEST_F(Actions, AnimateShowsFramesByElapsedTime) {
    struct Case {
        std::vector<std::string> frames;
        float delay;
        unsigned loops;
        std::vector<std::string> shown;  // picture after each frame
    } cases[] = {
        // 0.04 s a frame is 2.4 frames.
        {{"f1.png", "f2.png", "f3.png"}, 0.04f, 1,
         {"f1.png", "f1.png", "f2.png", "f2.png", "f3.png", "f3.png", "f3.png", "f3.png", "f3.png"}},
        // Exactly on a boundary: 0.1 s is 6 frames.
        {{"a.png", "b.png"}, 0.1f, 1,
         {"a.png", "a.png", "a.png", "a.png", "a.png", "b.png", "b.png", "b.png", "b.png", "b.png", "b.png",
          "b.png", "b.png"}},
        {{"a.png", "b.png"}, 0.05f, 2,
         {"a.png", "a.png", "b.png", "b.png", "b.png", "a.png", "a.png", "a.png", "b.png", "b.png", "b.png",
          "b.png", "b.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames.size());
        // This picture is in none of the expected lists, so the animation must set its own in the
        // first frame and leave its last one in place at the end.
        Sprite* s = Sprite::create("still.png");
        scene_->addChild(s);
        s->runAction(Animate::create(Animation::create(c.frames, c.delay, c.loops)));
        for (size_t k = 0; k < c.shown.size(); ++k) {
            d.frame();
            EXPECT_EQ(s->pictureName(), c.shown[k]) << "frame " << k + 1;
        }
        // Each list is one frame longer than its animation, so the action must be gone by now: 7.2
        // frames end in frame 8 of 9, and 12 frames in frame 12 of 13.
        EXPECT_EQ(s->numberOfRunningActions(), 0);
    }
}

TEST_F(Actions, ProgressRunsFromItsStartToAClampedEnd) {
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    scene_->addChild(bar);
    bar->runAction(ProgressFromTo::create(2, 0, 100));
    d.frame(60);
    EXPECT_NEAR(bar->percentage(), 50, 1e-3);
    d.frame(60);
    EXPECT_EQ(bar->percentage(), 100);
    bar->setPercentage(30);
    bar->runAction(ProgressTo::create(0.2, 150));
    d.frame(6);
    // The target of 150 is not cut before the run: halfway the bar is at 90, where a target of 100
    // would give 65. Only the percentage itself stops at 100.
    EXPECT_NEAR(bar->percentage(), 30 + 120 * 0.5, 1e-3);
    d.frame(6);
    EXPECT_EQ(bar->percentage(), 100);
    // With no duration the bar jumps to its target in the next step.
    bar->runAction(ProgressTo::create(0, 0));
    d.frame();
    EXPECT_EQ(bar->percentage(), 0);
}

}  // namespace
