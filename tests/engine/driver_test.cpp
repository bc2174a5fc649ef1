/*
 * Drives small scenes through a Driver and checks what can be read back: node queries, frame
 * counts, stored values, log and trace text. A scene goes in through run, tapGame or launchGame,
 * then input arrives as direct calls or as script text that parse turns into commands for play,
 * which answers with a status, a message and a stopped flag. Frames pass only when a call steps
 * them, so the exact frame counts are part of the checks. The store outlives an engine but
 * receives sets only when a frame ends or the engine shuts down normally, which the relaunch and
 * kill tests depend on.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/testing/driver.h"

namespace {

using namespace eng;
using eng::testing::Driver;
using eng::testing::PlayResult;

// Adds nothing to Layer but its own class name, so that queries, script expectations and traces
// have a screen called "Panel" to find.
struct Panel : Layer {
    ENG_CLASS(Panel)
};

// A parse error is recorded with EXPECT, not ASSERT, since ASSERT needs a void function. The
// caller therefore goes on with whatever commands were filled in before the error.
std::vector<ScriptCommand> parse(const std::string& text) {
    std::vector<ScriptCommand> cmds;
    ScriptError err;
    EXPECT_TRUE(parseScript(text, cmds, err)) << err.line << ": " << err.reason;
    return cmds;
}

TEST(Driver, QueriesSeeTheSceneInDrawOrder) {
    Driver d;
    Scene* s = Scene::create();
    Panel* panel = eng::create<Panel>();
    s->addChild(panel);
    panel->setPosition(100, 50);
    panel->setScale(2);  // about the window centre
    Sprite* hidden = Sprite::create("cup.png");
    hidden->setVisible(false);
    hidden->setTag(7);
    // Added before the other sprite but with the higher order 2, so it is drawn, and listed, after
    // it.
    panel->addChild(hidden, 2);
    Sprite* shown = Sprite::create("cup.png");
    shown->setPosition(40, 40);
    shown->setName("second cup");
    panel->addChild(shown, 1);
    Label* label = Label::createWithTTF("200", "font.ttf", 40);
    // A negative order draws a child before its own parent, which is why the label comes ahead of
    // Panel in the list below.
    panel->addChild(label, -1);
    d.run(s);

    auto all = d.nodes();
    std::vector<std::string> order;
    // For a label the picture is its text, giving "Label 200"; Scene and Panel have none and stay
    // bare.
    for (auto& n : all) order.push_back(n.type + (n.picture.empty() ? "" : " " + n.picture));
    EXPECT_EQ(order, (std::vector<std::string>{"Scene", "Label 200", "Panel", "Sprite cup.png", "Sprite cup.png"}));
    EXPECT_EQ(all[3].node, shown);
    // Depth counts the steps up to the scene: sprite to panel to scene is 2.
    EXPECT_EQ(all[3].depth, 2);
    EXPECT_EQ(all[3].name, "second cup");
    EXPECT_FALSE(all[4].effectivelyVisible);

    // The panel scales about its centre (612, 434): (40, 40) in it lands at (612, 434) + 2 * (40 - 512, 40 - 384).
    EXPECT_EQ(all[3].worldPosition, Vec2(-332, -254));
    // The point is outside the window here, yet tapPoint returns the plain box centre without
    // clamping it.
    EXPECT_EQ(Driver::tapPoint(shown), all[3].worldBox.center());
    EXPECT_EQ(all[3].worldBox.size, Size(160, 160));  // the 80 x 80 default, scaled

    EXPECT_EQ(d.find("cup.png"), shown);  // the visible one
    // findAll keeps draw order and includes hidden nodes, whereas find prefers a visible match and
    // falls back to a hidden one, and findVisible never falls back.
    EXPECT_EQ(d.findAll("cup.png"), (std::vector<Node*>{shown, hidden}));
    EXPECT_EQ(d.find("cup.png", hidden), hidden);  // only a hidden one in that subtree
    EXPECT_EQ(d.findVisible("cup.png", hidden), nullptr);
    EXPECT_EQ(d.findByTag(7), hidden);
    EXPECT_EQ(d.findByName("second cup"), shown);
    EXPECT_EQ(d.findLabel("200"), label);
    EXPECT_EQ(d.findClass("Panel"), panel);
    EXPECT_EQ(d.find("plate.png"), nullptr);
    EXPECT_EQ(d.sceneClass(), "Panel");
}

TEST(Driver, TapNodeAimsAtTheVisibleNode) {
    Driver d;
    Scene* s = Scene::create();
    Sprite* button = Sprite::create("button.png");
    button->setPosition(700, 200);
    button->setScale(0.5f);
    s->addChild(button);
    Sprite* ghost = Sprite::create("ghost.png");
    ghost->setVisible(false);
    s->addChild(ghost);
    d.run(s);
    std::vector<Vec2> hits;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        hits.push_back(t->location());
        // Returning true claims the touch, so one tap leaves two entries in hits: where it began
        // and where it ended.
        return true;
    };
    l->onTouchEnded = [&](Touch* t, Event*) { hits.push_back(t->location()); };
    d.engine().events().addListenerWithSceneGraphPriority(l, s);

    EXPECT_TRUE(d.tapNode("button.png"));
    EXPECT_EQ(hits, (std::vector<Vec2>{{700, 200}, {700, 200}}));
    EXPECT_FALSE(d.tapNode("ghost.png"));
    EXPECT_FALSE(d.dragNode("nothing.png", {0, 0}, 1));
    hits.clear();
    // The drag begins on the button and ends at the target. No move handler is set, so the steps
    // between leave no entry and the count stays at 2.
    EXPECT_TRUE(d.dragNode("button.png", {100, 100}, 0.05));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits.back(), Vec2(100, 100));
}

TEST(Driver, StepsFramesBySecondsAndConditions) {
    Driver d;
    d.run(Scene::create());
    struct Case {
        double seconds;
        uint64_t frames;
    };
    // At 60 frames a second 0.1 s is 6 frames and 1.5 s is 90. 0.01 s is only 0.6 of a frame but
    // still steps one, while 0 steps none.
    for (const Case& c : {Case{0.1, 6}, Case{1.0 / 60, 1}, Case{0.01, 1}, Case{0, 0}, Case{1.5, 90}}) {
        uint64_t f = d.frameCount();
        d.seconds(c.seconds);
        EXPECT_EQ(d.frameCount() - f, c.frames) << c.seconds;
    }
    uint64_t f = d.frameCount();
    // The first wait ends as soon as its condition holds, after 4 frames. The second never holds
    // and gives up after 7, so the total is 4 + 7 = 11.
    EXPECT_TRUE(d.until([&] { return d.frameCount() == f + 4; }));
    EXPECT_FALSE(d.until([] { return false; }, 7));
    EXPECT_EQ(d.frameCount(), f + 11);
}

TEST(Driver, SceneClassNamesTheScreen) {
    Driver d;
    EXPECT_EQ(d.sceneClass(), "none");
    Scene* bare = Scene::create();
    bare->addChild(Node::create());
    d.run(bare);
    // A plain Node child does not name the screen, so the answer falls back to the scene's own
    // type.
    EXPECT_EQ(d.sceneClass(), "Scene");
    Scene* next = Scene::create();
    next->addChild(eng::create<Panel>());
    d.engine().director().replaceScene(TransitionFade::create(0.5, next));
    // One frame is far less than the 0.5 s fade, so the transition is still the running scene and
    // both of its ends are named.
    d.frame();
    EXPECT_EQ(d.sceneClass(), "Transition(Scene->Panel)");
}

TEST(Driver, RelaunchKeepsTheStoreAndKillLosesOnlyUnwrittenSets) {
    Driver d;
    d.store().setIntegerForKey("CoinValue", 200);
    d.frame();  // written at the end of the frame
    d.store().setIntegerForKey("CoinValue", 150);
    d.kill();   // the set of this unfinished frame is lost
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 200);

    // The key starts with a control byte, which has to survive being written and read back.
    d.store().setStringForKey(std::string("\x10") + "ViewIsDone3", "yes");
    d.relaunch();  // a normal shutdown writes it
    EXPECT_EQ(d.store().getStringForKey(std::string("\x10") + "ViewIsDone3"), "yes");
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 200);
    EXPECT_EQ(d.frameCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(d.storePath()));
}

TEST(Driver, ResourcesFolderHoldsFixtures) {
    std::string dir;
    {
        Driver d;
        d.addResource("sub/flour_particle.plist", "<plist/>");
        // Copied out because the driver must be destroyed, at the end of this block, before the
        // folder can be checked for removal.
        dir = d.resourcesDir();
        EXPECT_TRUE(d.engine().files().fileExists("sub/flour_particle.plist"));
        EXPECT_FALSE(d.engine().files().fileExists("sub/other.plist"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));  // the temporary folders go with the driver
}

// A small game of its own: every tap draws a random number, logs it and plays a sound.
void tapGame(Driver& d) {
    Scene* s = Scene::create();
    s->addChild(eng::create<Panel>());
    d.run(s);
    auto* l = TouchListener::create();
    l->onTouchBegan = [](Touch* t, Event*) {
        // The random number in the text ties the trace to the seed; without it runs with different
        // seeds could log the same.
        eng::log("tap %.0f,%.0f r=%u", double(t->location().x), double(t->location().y), random32());
        Audio::getInstance()->playEffect("tap.mp3");
        return true;
    };
    d.engine().events().addListenerWithSceneGraphPriority(l, s);
}

std::string tracedRun(uint64_t seed, const std::string& script) {
    eng::testing::DriverOptions o;
    o.seed = seed;
    Driver d(o);
    eng::testing::Tracer tracer(d);
    std::string out;
    // Installed before the game starts so that the entry for the first scene is caught. The hook
    // refers to local variables and is cleared before they go.
    d.engine().afterFrame = [&] { out += tracer.take(); };
    tapGame(d);
    PlayResult r = eng::testing::play(d, parse(script));
    EXPECT_EQ(r.status, 0) << r.message;
    d.engine().afterFrame = nullptr;
    return out;
}

TEST(Driver, SameScriptAndSeedGiveTheSameTrace) {
    const std::string script = "tap 10 20\nwait 0.5\ndrag 1 1 300 300 0.2\ntap 512 384\nframes 3\n";
    std::string a = tracedRun(42, script), b = tracedRun(42, script), c = tracedRun(43, script);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The bracketed number is the frame count, so the first tap is logged on frame 1.
    EXPECT_NE(a.find("[1] log tap 10,20 r="), std::string::npos) << a;
    EXPECT_NE(a.find("sound \"tap.mp3\" id=1"), std::string::npos) << a;
    EXPECT_NE(a.find("scene Panel"), std::string::npos) << a;
}

TEST(Driver, PlayReportsFailedExpectationsWithTheirLine) {
    const std::string cb = "driverTestEcho";
    std::vector<std::string> got;
    // Registered once, outside the per-case drivers, and holding a reference to got; it has to be
    // unregistered before got goes away.
    registerNativeCallback(cb, [&](const std::vector<std::string>& a) { got = a; });
    struct Case {
        std::string script;
        // 0 is a script that ran through or quit, 1 an unmet expectation or a tapnode without a
        // target, 2 a command that cannot be carried out.
        int status;
        const char* message;  // a part of it ("" for none)
        uint64_t frames;
    };
    // Frames add up per command: a tap takes 2, and the last case is 5 + 1 for back + 2 for
    // tapnode + 60 for the wait = 68. Sets and expectations take none. Text after quit is not run,
    // so its false expectation does no harm.
    const Case cases[] = {
        {"expect scene Panel\ntap 1 1\nexpect log tap 1,1\nexpect node pic.png\nexpect nonode gone.png", 0, "", 2},
        {"wait 0.1\nexpect scene Kitchen", 1, "line 2: expected scene Kitchen, the running scene is Panel", 6},
        {"set CoinValue int 150\nexpect store CoinValue 150\nexpect store CoinValue 151", 1,
         "line 3: expect store: \"CoinValue\" is \"150\", expected \"151\"", 0},
        {"set \\x10Done bool true\nexpect store \\x10Done 1\nset s string two  words\nexpect store s two  words",
         0, "", 0},
        {"expect store Missing 0", 1, "\"Missing\" is not stored", 0},
        {"expect node gone.png", 1, "line 1: expected a visible node showing \"gone.png\"", 0},
        {"expect nonode pic.png", 1, "expected no visible node", 0},
        {"expect log never", 1, "no log line contains \"never\"", 0},
        {"tapnode gone.png", 1, "no visible node shows \"gone.png\"", 0},
        {"frames 2\ncallback nosuch 1", 2, "line 2: unknown callback \"nosuch\"", 2},
        {"callback driverTestEcho 5 a\\x20b\nquit\nexpect scene Other", 0, "", 0},
        {"frames 5\nback\ntapnode pic.png\nwait 1", 0, "", 68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Driver d;
        tapGame(d);
        Sprite* pic = Sprite::create("pic.png");
        // Added without stepping a frame; the zero-frame cases show that queries see new children
        // at once.
        d.engine().director().runningScene()->addChild(pic);
        Sprite* gone = Sprite::create("gone.png");
        gone->setVisible(false);
        d.engine().director().runningScene()->addChild(gone);
        PlayResult r = eng::testing::play(d, parse(c.script));
        EXPECT_EQ(r.status, c.status);
        // Searching for an empty string always succeeds, so cases with "" leave the message
        // unchecked.
        EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
        EXPECT_EQ(d.frameCount(), c.frames);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"5", "a b"}));
    registerNativeCallback(cb, nullptr);
}

// A relaunch in a script ends the engine as a kill does (the set of the unfinished frame is lost)
// and starts a new one over the same store; the run's frames, the frame cap and the trace count
// on across it, and the host's hook is on the new engine too.
TEST(Driver, PlayRelaunchesOverTheStoreAsWritten) {
    Driver d;
    eng::testing::Tracer tracer(d);
    std::string trace;
    int engines = 0;
    // The hook runs at once for the present engine, hence the count of 1 below, and again for each
    // new one.
    d.onEngine([&](Engine& e) {
        ++engines;
        e.afterFrame = [&] { trace += tracer.take(); };
    });
    EXPECT_EQ(engines, 1);
    d.launchGame();
    // The frames add up as 3 + 2 = 5 before the second relaunch, and the cap of 9 leaves 4 for the
    // wait. So runFrames is 9 while frameCount, which restarts with the engine, is 4.
    const PlayResult r = eng::testing::play(
        d, parse("set kept int 1\nframes 3\nset lost int 2\nrelaunch\nexpect store kept 1\nframes 2\n"
                 "relaunch\nwait 10"),
        9);
    EXPECT_EQ(r.status, 0) << r.message;
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(engines, 3);
    EXPECT_EQ(d.launches(), 3);
    EXPECT_EQ(d.runFrames(), 9u);
    EXPECT_EQ(d.frameCount(), 4u);
    EXPECT_FALSE(d.store().has("lost"));
    EXPECT_EQ(d.store().getIntegerForKey("kept"), 1);
    EXPECT_NE(trace.find("[3] relaunch\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("[5] relaunch\n"), std::string::npos) << trace;
    // The driver's hook and the one already on the running engine are separate, and both refer to
    // locals, so both are cleared.
    d.onEngine(nullptr);
    d.engine().afterFrame = nullptr;
}

TEST(Driver, PlayStopsAtTheFrameCap) {
    Driver d;
    tapGame(d);
    // The wait would need 600 frames. Reaching the cap counts as a stop, not a failure, and the
    // false expectation after it is never tried.
    PlayResult r = eng::testing::play(d, parse("wait 10\nexpect scene Nothing"), 25);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(d.frameCount(), 25u);
}

}  // namespace
