/*
 * Feeds scripted touches and keys to a running engine and checks which listeners on plain scene
 * nodes hear them, and in what order. Input goes in through the Driver or raw(), frames carry it
 * to the event dispatcher, and the dispatcher calls the lambdas installed by touch() and keys().
 * Those lambdas append to one shared log, which take() joins into a string and empties, so a test
 * alternates between input, frames and take(). Tests that need special behaviour overwrite single
 * handlers after touch() has set the defaults.
 */
#include <gtest/gtest.h>

#include "engine/testing/driver.h"

namespace {

using namespace eng;
using eng::testing::Driver;

// A scene of plain nodes whose listeners write what they receive into one log.
struct InputTest : ::testing::Test {
    Driver d;
    Scene* scene = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        d.run(scene);
    }

    Node* node(Node* parent, int z) {
        Node* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // The began handler returns claim, which decides whether the listener gets the rest of the
    // touch. By default it claims and lets lower listeners hear the touch too.
    TouchListener* touch(Node* n, const std::string& name, bool claim = true, bool swallow = false) {
        auto* l = TouchListener::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        d.engine().events().addListenerWithSceneGraphPriority(l, n);
        return l;
    }

    // A press is logged as "press" and a release as "key", each followed by the code, so one
    // stroke of code 40 reads "k:press40 k:key40".
    KeyboardListener* keys(Node* n, const std::string& name) {
        auto* l = KeyboardListener::create();
        l->onKeyPressed = [this, name](int code, Event*) { log.push_back(name + ":press" + std::to_string(code)); };
        l->onKeyReleased = [this, name](int code, Event*) { log.push_back(name + ":key" + std::to_string(code)); };
        d.engine().events().addListenerWithSceneGraphPriority(l, n);
        return l;
    }

    // Emptying the log here means each check sees only what arrived since the previous one; a
    // forgotten take() would spill entries into the next expectation.
    std::string take() {
        std::string s;
        for (auto& e : log) s += (s.empty() ? "" : " ") + e;
        log.clear();
        return s;
    }

    // A touch with an id of its own (the driver's touches are id 0).
    void raw(Engine::TouchPhase ph, int id, Vec2 p = {100, 100}) {
        // Points in the tests are in design units with y up, so they are converted to view
        // coordinates before queueing. Callers run a frame before they look at the result.
        d.engine().queueTouch(ph, d.engine().director().convertToUI(p), id);
    }
};

// No listener claims here, so each one is asked and only "began" is logged, which exposes the full
// order.
TEST_F(InputTest, TopmostNodeIsAskedFirst) {
    Node* a = node(scene, 0);
    Node* a1 = node(a, -1);  // under its parent
    Node* a2 = node(a, 1);
    Node* c = node(scene, 0);  // same z as a, added later: above a's subtree
    Node* b = node(scene, 5);
    // The -5 counts only among b's own children: bUnder is drawn below b but still above c,
    // because b as a whole has z 5.
    Node* bUnder = node(b, -5);
    touch(a, "a", false);
    touch(a1, "a1", false);
    touch(a2, "a2", false);
    touch(c, "c", false);
    touch(c, "c'", false);  // same node: in the order added
    touch(b, "b", false);
    touch(bUnder, "bUnder", false);

    d.tap({1, 1});
    // This is the draw order reversed. Nodes draw as a1, a, a2, c, bUnder, b, so b is asked first
    // and a1 last. Two listeners on one node are not reversed: c comes before c'.
    EXPECT_EQ(take(), "b:began bUnder:began c:began c':began a2:began a:began a1:began");

    // A changed local z counts as a new arrival and re-sorts at once.
    a->setLocalZOrder(5);
    d.tap({1, 1});
    // With z 5, a now equals b but counts as the later arrival, so its whole subtree moves ahead
    // of b's.
    EXPECT_EQ(take(), "a2:began a:began a1:began b:began bUnder:began c:began c':began");
}

TEST_F(InputTest, OrderIsTakenWhenTheTouchBegins) {
    Node* low = node(scene, 0);
    Node* high = node(scene, 1);
    touch(low, "low");
    auto* top = touch(high, "high");
    top->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("high:began");
        low->setLocalZOrder(10);  // now drawn above, but this touch keeps its order
        return true;
    };
    d.down({1, 1});
    d.frame();
    d.up({1, 1});
    d.frame();
    // The end follows the order fixed at the start, high before low, although low has been on top
    // since the first handler ran.
    EXPECT_EQ(take(), "high:began low:began high:ended low:ended");
}

// Swallowing works only together with a claim: the upper listener that swallows but returns false
// leaves the lower one untouched. When it starts swallowing during a move, the lower listener
// loses that same move and the end, and is not told of a cancel.
TEST_F(InputTest, SwallowingIsReadAfterBeganAndStopsLowerListeners) {
    struct Case {
        const char* what;
        bool swallowAtStart;
        int setInBegan;  // -1 leave, 0 off, 1 on
        bool upperClaims;
        bool swallowInMoved;
        const char* expected;
    };
    const Case cases[] = {
        {"never swallows", false, -1, true, false,
         "up:began low:began up:moved low:moved up:ended low:ended"},
        {"swallows from the start", true, -1, true, false, "up:began up:moved up:ended"},
        {"starts swallowing inside began", false, 1, true, false, "up:began up:moved up:ended"},
        {"stops swallowing inside began", true, 0, true, false,
         "up:began low:began up:moved low:moved up:ended low:ended"},
        {"swallows without claiming", true, -1, false, false, "up:began low:began low:moved low:ended"},
        {"starts swallowing later", false, -1, true, true,
         "up:began low:began up:moved up:ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case keeps the previous case's listeners out of the log.
        Scene* s = Scene::create();
        d.engine().director().replaceScene(s);
        d.frame();
        Node* lower = node(s, 0);
        Node* upper = node(s, 1);
        touch(lower, "low");
        TouchListener* up = touch(upper, "up", c.upperClaims, c.swallowAtStart);
        // Replaces the handler from touch() so that the swallow flag can change while the touch is
        // being offered. The case is captured by value.
        up->onTouchBegan = [this, up, c](Touch*, Event*) {
            log.push_back("up:began");
            if (c.setInBegan >= 0) up->setSwallowTouches(c.setInBegan == 1);
            return c.upperClaims;
        };
        up->onTouchMoved = [this, up, c](Touch*, Event*) {
            log.push_back("up:moved");
            if (c.swallowInMoved) up->setSwallowTouches(true);
        };
        // A drag lasting one frame gives exactly one "moved", as the expected strings assume.
        d.drag({5, 5}, {6, 6}, 1.0 / 60);
        EXPECT_EQ(take(), c.expected);
    }
}

TEST_F(InputTest, DisabledListenerKeepsItsClaimAndGetsTheRestOnceEnabled) {
    Node* n = node(scene, 0);
    TouchListener* l = touch(n, "n");

    // Off before the touch: nothing at all, and the driver reports the drop.
    l->setEnabled(false);
    d.down({1, 1});
    d.frame();
    EXPECT_FALSE(d.lastDelivered());
    d.up({1, 1});
    d.frame();
    EXPECT_FALSE(d.lastDelivered());
    EXPECT_EQ(take(), "");

    // Off in the middle of a drag: the moves while off are lost, the later ones and the end arrive.
    l->setEnabled(true);
    d.down({1, 1});
    d.frame();
    EXPECT_TRUE(d.lastDelivered());
    l->setEnabled(false);
    d.move({2, 2});
    d.frame();
    // The listener still holds its claim here but is off, so the move counts as not delivered.
    EXPECT_FALSE(d.lastDelivered());
    l->setEnabled(true);
    d.move({3, 3});
    d.frame();
    d.up({3, 3});
    d.frame();
    EXPECT_TRUE(d.lastDelivered());
    EXPECT_EQ(take(), "n:began n:moved n:ended");

    // Switched off inside its own began: the handler finishes, the end never arrives.
    l->onTouchBegan = [&](Touch*, Event*) {
        l->setEnabled(false);
        log.push_back("n:began");
        return true;
    };
    d.tap({1, 1});
    EXPECT_EQ(take(), "n:began");
    // The listener never hears the end, yet the dispatcher must still forget the finger, or the
    // next touch would be taken for a second one and ignored.
    EXPECT_FALSE(d.engine().events().touchDown());
}

TEST_F(InputTest, PausedAndOffStageNodesReceiveNothingHiddenOnesDo) {
    struct Case {
        const char* what;
        std::function<void(Node*)> apply, undo;
        bool receives;
    };
    Node* holder = node(scene, 0);
    const Case cases[] = {
        {"paused", [](Node* n) { n->pause(); }, [](Node* n) { n->resume(); }, false},
        {"off stage", [&](Node* n) { n->removeFromParent(false); }, [&](Node* n) { holder->addChild(n); }, false},
        {"hidden", [](Node* n) { n->setVisible(false); }, [](Node* n) { n->setVisible(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taking the node off stage drops the holder's reference, so the test keeps one of its own
        // until undo puts the node back.
        RefPtr<Node> n(node(holder, 0));
        touch(n.get(), "n");
        keys(n.get(), "k");
        c.apply(n.get());
        d.tap({1, 1});
        d.back();
        // Hiding affects drawing only: a hidden node still gets touches and keys. Code 6 is what
        // back() sends.
        EXPECT_EQ(take(), c.receives ? "n:began n:ended k:press6 k:key6" : "");
        c.undo(n.get());
        d.tap({1, 1});
        // The tap after undo shows that the listener stayed registered all along and was merely
        // skipped.
        EXPECT_EQ(take(), "n:began n:ended");
        // Removal with clean-up takes both listeners away, so the next case logs only its own.
        n->removeFromParent();
    }
}

TEST_F(InputTest, SecondTouchIsIgnoredEntirely) {
    touch(node(scene, 0), "n");
    raw(Engine::TouchPhase::Began, 0);
    d.frame();
    raw(Engine::TouchPhase::Began, 1);
    d.frame();
    EXPECT_FALSE(d.lastDelivered());
    raw(Engine::TouchPhase::Moved, 1);
    // The end of the ignored finger must not end the first one, which still gets its own "ended"
    // below.
    raw(Engine::TouchPhase::Ended, 1);
    d.frame();
    EXPECT_FALSE(d.lastDelivered());
    EXPECT_EQ(take(), "n:began");
    raw(Engine::TouchPhase::Ended, 0);
    d.frame();
    EXPECT_EQ(take(), "n:ended");
    // Once the first finger is up another one is taken.
    raw(Engine::TouchPhase::Began, 1);
    raw(Engine::TouchPhase::Ended, 1);
    d.frame();
    EXPECT_EQ(take(), "n:began n:ended");
}

TEST_F(InputTest, CancelledTouchIsDropped) {
    TouchListener* l = touch(node(scene, 0), "n");
    d.down({1, 1});
    d.frame();
    EXPECT_TRUE(l->claims(0));
    d.cancel({1, 1});
    d.frame();
    EXPECT_FALSE(d.lastDelivered());
    EXPECT_FALSE(l->claims(0));
    EXPECT_FALSE(d.engine().events().touchDown());
    d.move({2, 2});
    d.up({2, 2});
    d.frame();
    // Neither "n:cancelled" nor anything from the later move and up appears: a cancel silently
    // drops the claim and onTouchCancelled is not called.
    EXPECT_EQ(take(), "n:began");
    d.tap({1, 1});
    EXPECT_EQ(take(), "n:began n:ended");
}

TEST_F(InputTest, DispatcherOffDropsEventsAndStillFreesTheFinger) {
    touch(node(scene, 0), "n");
    keys(node(scene, 0), "k");
    EventDispatcher& ev = d.engine().events();

    ev.setEnabled(false);
    d.tap({1, 1});
    d.back();
    EXPECT_FALSE(d.lastDelivered());
    ev.setEnabled(true);
    // Spare frames give any event held back while the dispatcher was off a chance to show up.
    d.frame(3);
    EXPECT_EQ(take(), "");  // dropped, not queued

    // A touch that began before the switch-off ends while it is off; the next touch still works.
    d.down({1, 1});
    d.frame();
    ev.setEnabled(false);
    d.up({1, 1});
    d.frame();
    ev.setEnabled(true);
    d.tap({1, 1});
    // The first "began" belongs to the touch whose end was dropped; the other two come from the
    // tap. If the dropped end had left the finger down, the tap would have been ignored.
    EXPECT_EQ(take(), "n:began n:began n:ended");
}

TEST_F(InputTest, KeysReachEveryLiveKeyboardListenerTopmostFirst) {
    Node* low = node(scene, 0);
    Node* high = node(scene, 3);
    Node* paused = node(scene, 1);
    Node* offStage = Node::create();
    keys(low, "low");
    keys(high, "high");
    keys(paused, "paused");
    keys(offStage, "off");
    // Sits on the same node as a working listener, which shows that switching off applies to one
    // listener and not to its node.
    KeyboardListener* off = keys(high, "disabled");
    off->setEnabled(false);
    paused->pause();
    touch(high, "t", true, true);  // a swallowing touch listener does not stop keys

    d.back();
    EXPECT_TRUE(d.lastDelivered());
    // The press goes to both live listeners before the release goes to either.
    EXPECT_EQ(take(), "high:press6 low:press6 high:key6 low:key6");
    d.key(40);
    d.frame();
    EXPECT_EQ(take(), "high:press40 low:press40 high:key40 low:key40");
}

TEST_F(InputTest, HandlersMayRemoveNodesAndListenersWhileTheTouchIsDelivered) {
    Node* low = node(scene, 0);
    Node* high = node(scene, 1);
    TouchListener* lowL = touch(low, "low");
    TouchListener* highL = touch(high, "high");
    highL->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("high:began");
        high->removeFromParent();  // its own node, with clean-up: its listener goes too
        return true;
    };
    lowL->onTouchMoved = [&](Touch*, Event*) {
        log.push_back("low:moved");
        d.engine().events().removeListener(lowL);
    };
    long before = Ref::liveCount();
    d.drag({1, 1}, {2, 2}, 2.0 / 60);
    // Although high claimed the touch, it gets no move because its listener went with the node.
    // The removal does not cut the round short, so low is still asked; low then removes itself and
    // misses the end.
    EXPECT_EQ(take(), "high:began low:began low:moved");
    EXPECT_EQ(d.engine().events().listenerCount(), 0u);
    EXPECT_LT(Ref::liveCount(), before);  // the node and both listeners are gone
}

TEST_F(InputTest, TouchLocationsAreInDesignUnits) {
    GLView* view = GLView::create("test");
    // The frame is twice the design size in both directions, so one design unit is two frame
    // pixels.
    view->setFrameSize(Size(2048, 1536));
    view->setDesignResolutionSize(1024, 768, GLView::Policy::ExactFit);
    d.engine().director().setOpenGLView(view);
    std::vector<Vec2> seen;
    TouchListener* l = touch(node(scene, 0), "n");
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen = {t->location(), t->previousLocation(), t->startLocation(), t->locationInView()};
    };
    d.down({100, 200});
    d.move({250, 300});
    d.move({300, 400});
    d.frame();
    ASSERT_EQ(seen.size(), 4u);
    // For the last point (300, 400): x is 300 * 2 = 600, and y is flipped first, (768 - 400) * 2 =
    // 736.
    EXPECT_EQ(seen[3], Vec2(600, 736));  // frame pixels, y down
    EXPECT_EQ(seen[0], Vec2(300, 400));
    // The previous location is the first move's point, even though both moves were queued within
    // one frame.
    EXPECT_EQ(seen[1], Vec2(250, 300));
    EXPECT_EQ(seen[2], Vec2(100, 200));
}

}  // namespace
