// The gameplay kit: slide-ins, effects, captions, particles, the reward star and the hint arrow,
// with timelines read off frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/kit.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using eng::Vec2;

namespace {

// Gives the tests an engine that has been reset, with a running scene and one layer in it. Time is
// counted in frames at 60 a second, so 0.2 s is 12 frames, and the tests read positions, scales
// and the sound log after an exact number of frames.
class Kit : public ::testing::Test {
protected:
    void SetUp() override {
        eng::appReset();
        scene = eng::Scene::create();
        layer = eng::Layer::create();
        scene->addChild(layer);
        d.run(scene);
        // The timelines start from a later now(), so this frame is not counted in them.
        d.frame();
    }

    eng::Sprite* sprite(Vec2 at, eng::Node* parent = nullptr) {
        eng::Sprite* s = eng::Sprite::create("thing.png");
        s->setPosition(at);
        (parent ? parent : layer)->addChild(s);
        return s;
    }
    // Taken just before the call under test and passed to plays() as its origin, so a sound
    // started by the call itself reads as 0.
    uint64_t now() { return d.engine().frame(); }
    // Frames (relative to `from`) at which the file started playing.
    std::vector<long> plays(const std::string& file, uint64_t from) {
        // The whole log is read, not just the part after `from`: a play at frame 100 with `from`
        // 112 comes out as -12. A test that expects the same file several times must therefore
        // clear the log in between.
        std::vector<long> out;
        for (const eng::SoundEvent& e : d.audio().log())
            if (e.kind == eng::SoundEvent::Play && e.file == file) out.push_back(long(e.frame) - long(from));
        return out;
    }
    // Steps until the node has no running action; the number of frames it took (or -1).
    long framesUntilIdle(eng::Node* n, int cap = 600) {
        // The count is checked after a frame has run, so a node that is already idle still gives
        // 1. Frames stepped before the call are not included; the caller adds them.
        for (int f = 1; f <= cap; ++f) {
            d.frame();
            if (n->numberOfRunningActions() == 0) return f;
        }
        return -1;
    }

    Driver d;
    eng::Scene* scene = nullptr;
    eng::Layer* layer = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Slide-ins
// ---------------------------------------------------------------------------------------------

TEST_F(Kit, ExitParksAndEntryBringsBackForEachDirection) {
    struct Case {
        int dir;
        Vec2 parked;
        bool moves;
    };
    const Vec2 home(300, 400);
    // Parking is a shift of 900 from home: direction 0 goes left (300 - 900 = -600), 1 goes right
    // (300 + 900 = 1200) and 3 goes down (400 - 900 = -500). Directions 2 and 7 leave the sprite
    // where it is.
    const Case cases[] = {
        {0, Vec2(-600, 400), true},
        {1, Vec2(1200, 400), true},
        {3, Vec2(300, -500), true},
        {2, home, false},
        {7, home, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        // Without this the plays of the earlier directions would show up as negative offsets and
        // break the exact lists below.
        d.audio().clearLog();
        eng::Sprite* s = sprite(home);
        CommonPanelExit(s, c.dir);
        EXPECT_EQ(s->position(), c.parked);
        const uint64_t t0 = now();
        CommonPanelEntry(s, c.dir);
        // The tool sound starts on the frame of the call, even for the directions that do not
        // move.
        EXPECT_EQ(plays("tool entry.mp3", t0), std::vector<long>{0});
        if (!c.moves) {
            EXPECT_EQ(s->numberOfRunningActions(), 0);
            EXPECT_TRUE(plays("object entry.mp3", t0).empty());
            continue;
        }
        d.frame(12);  // the 0.2 s wait: still parked
        EXPECT_EQ(s->position(), c.parked);
        // The slide itself takes 30 frames, so with the 12 already waited the sprite is home 42
        // frames (0.7 s) after the call.
        EXPECT_EQ(framesUntilIdle(s), 30);
        EXPECT_EQ(s->position(), home);
        // The second sound goes with the start of the slide, at frame 12, not with the call or the
        // arrival.
        EXPECT_EQ(plays("object entry.mp3", t0), std::vector<long>{12});
    }
}

// An entry moves by 900 from wherever the sprite stands, not to a remembered home. Parked at 500 +
// 900 = 1400, two entries take it to -400, so each exit needs exactly one entry to end in place.
TEST_F(Kit, TwoEntriesInARowAddUp) {
    eng::Sprite* s = sprite(Vec2(500, 300));
    CommonPanelExit(s, 1);
    CommonPanelEntry(s, 1);
    CommonPanelEntry(s, 1);
    d.seconds(1.0);
    EXPECT_EQ(s->position(), Vec2(1400 - 1800, 300));
}

// The panel form ends where the sprite stood before the exit, as the tool form does, but it is
// silent on the call and plays its own file when the slide starts at frame 12.
TEST_F(Kit, PanelEntryHasOnlyThePanelSound) {
    eng::Sprite* panel = sprite(Vec2(957, 400));
    CommonPanelExit(panel, 1);
    const uint64_t t0 = now();
    CommonPanelEntryPanel(panel, 1);
    d.seconds(1.0);
    EXPECT_EQ(panel->position(), Vec2(957, 400));
    EXPECT_TRUE(plays("tool entry.mp3", t0).empty());
    EXPECT_EQ(plays("panel entry.mp3", t0), std::vector<long>{12});
}

TEST_F(Kit, ToolsEnterOneAfterAnotherTwoTenthsApart) {
    std::vector<eng::Sprite*> tools;
    // The tools stand at y 557, 467, 377, 287 and 197. The fifth is left out of the count of 4, to
    // show that the calls stop at the count and not at the end of the array.
    for (int i = 0; i < 5; ++i) tools.push_back(sprite(Vec2(957, 557 - 90 * i)));
    CommonPanelToolExit(4, tools.data(), 1);
    EXPECT_EQ(tools[3]->position(), Vec2(1857, 287));
    EXPECT_EQ(tools[4]->position(), Vec2(957, 197));  // beyond the count: untouched

    const uint64_t t0 = now();
    CommonPanelToolEntry(4, tools.data(), 1);
    // Holds the first frame at which each tool was idle; -1 stays if a tool does not finish within
    // the 200 frames, well past the last expected arrival at 126.
    std::vector<long> arrived(4, -1);
    for (int f = 1; f <= 200; ++f) {
        d.frame();
        for (int i = 0; i < 4; ++i)
            if (arrived[size_t(i)] < 0 && tools[size_t(i)]->numberOfRunningActions() == 0) arrived[size_t(i)] = f;
    }
    EXPECT_EQ(arrived, (std::vector<long>{90, 102, 114, 126}));  // 1.5 s, then every 0.2 s; the last at 2.1 s
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tools[size_t(i)]->position(), Vec2(957, 557 - 90 * i));
    // Each sound comes 30 frames before its tool's arrival, when that tool's slide starts: 90 - 60
    // for the first, 126 - 96 for the last.
    EXPECT_EQ(plays("object entry.mp3", t0), (std::vector<long>{60, 72, 84, 96}));
    EXPECT_TRUE(plays("tool entry.mp3", t0).empty());

    // The earlier slides are over, so a single action here could only come from this call; a count
    // of 0 must start none.
    CommonPanelToolEntry(0, tools.data(), 1);
    EXPECT_EQ(tools[0]->numberOfRunningActions(), 0);
}

// ---------------------------------------------------------------------------------------------
// Effects and sprite constructors
// ---------------------------------------------------------------------------------------------

TEST(KitFactors, FollowTheWindowShape) {
    struct Case {
        eng::Size window;
        float sx, sy, m;
    };
    // Turning the window on its side gives the same factors, and a square one gives 1 on both
    // axes. The last row tells the three values apart: 1536 / 1024 = 1.5, 768 / 768 = 1, and m
    // lies halfway between them at 1.25.
    const Case cases[] = {
        {{1024, 768}, 1, 1, 1},
        {{768, 1024}, 1, 1, 1},
        {{2048, 1536}, 2, 2, 2},
        {{1024, 1024}, 1, 1, 1},
        {{1536, 768}, 1.5f, 1, 1.25f},
    };
    for (const Case& c : cases) {
        const ScreenFactors f = screenFactorsFor(c.window);
        EXPECT_FLOAT_EQ(f.sx, c.sx) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(f.sy, c.sy) << c.window.width << "x" << c.window.height;
        EXPECT_FLOAT_EQ(f.m, c.m) << c.window.width << "x" << c.window.height;
    }
}

TEST_F(Kit, SpriteConstructorsStretchByTheirForm) {
    eng::GLView* view = eng::GLView::create("kit");
    // This size gives the factor 2 on both axes, so a stretched sprite reads 2 and an unstretched
    // one 1.
    view->setDesignResolutionSize(2048, 1536, eng::GLView::Policy::ExactFit);
    d.engine().director().setOpenGLView(view);
    eng::Node* plain = eng::Node::create();
    layer->addChild(plain);

    struct Case {
        const char* form;
        eng::Sprite* s;
        eng::Node* parent;
        float scale;
        int z;
    };
    // The sprites are made while this table is being filled, so the view must be set before it.
    // Without a z, a sprite is stretched on a layer but not on a plain node; with a z, it is
    // stretched on the node too, except when made from a texture.
    const Case cases[] = {
        {"point, layer", createSprite(layer, "a.png", Vec2(1, 2)), layer, 2, 0},
        {"point, node", createSprite(plain, "a.png", Vec2(1, 2)), plain, 1, 0},
        {"point z, node", createSprite(plain, "a.png", Vec2(1, 2), 7), plain, 2, 7},
        {"x y, layer", createSprite(layer, "a.png", 1, 2), layer, 2, 0},
        {"x y, node", createSprite(plain, "a.png", 1, 2), plain, 1, 0},
        {"x y z, node", createSprite(plain, "a.png", 1, 2, 9), plain, 2, 9},
        {"texture, node", createSprite(plain, d.engine().textures().get("a.png"), 1, 2, 5), plain, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        ASSERT_NE(c.s, nullptr);
        EXPECT_EQ(c.s->parent(), c.parent);
        EXPECT_EQ(c.s->position(), Vec2(1, 2));
        EXPECT_FLOAT_EQ(c.s->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(c.s->scaleY(), c.scale);
        EXPECT_EQ(c.s->localZ(), c.z);
    }
}

TEST_F(Kit, SquashShakeAndPulseEndWhereTheyShould) {
    eng::Sprite* tapped = sprite(Vec2(100, 100));
    // The effect works with absolute scales: a sprite that starts at 0.5 ends at 1, not back at
    // 0.5.
    tapped->setScale(0.5f);
    TapEffect(tapped);
    d.frame(12);
    EXPECT_FLOAT_EQ(tapped->scaleX(), 1.2f);  // the wide, flat squash at 0.2 s
    EXPECT_FLOAT_EQ(tapped->scaleY(), 0.9f);
    EXPECT_EQ(framesUntilIdle(tapped), 18);
    EXPECT_FLOAT_EQ(tapped->scaleX(), 1);
    EXPECT_FLOAT_EQ(tapped->scaleY(), 1);

    eng::Sprite* jelly = sprite(Vec2(100, 100));
    // The last argument is the wait before the motion: 1.0 s is 60 frames, and the wobble then
    // takes 18 more.
    BouncingJelly(jelly, 0.1f, 1.0f);
    d.frame(60);
    EXPECT_FLOAT_EQ(jelly->scaleX(), 1);  // still waiting
    EXPECT_EQ(framesUntilIdle(jelly), 18);

    eng::Sprite* shaken = sprite(Vec2(40, 50));
    const uint64_t t0 = now();
    WrongTapEffect(shaken);
    WrongTapEffect(shaken);  // overlapping shakes add up and still end in place
    // 0.42 s is 25.2 frames, so the shake is still running after frame 25 and ends on the 26th.
    EXPECT_EQ(framesUntilIdle(shaken), 26);  // 0.42 s
    EXPECT_EQ(shaken->position(), Vec2(40, 50));
    EXPECT_EQ(plays("Vibrate sound.mp3", t0), (std::vector<long>{0, 0}));

    eng::Sprite* pulsed = sprite(Vec2(100, 100));
    ScaleInOutEffect(pulsed);
    ScaleInOutEffect(pulsed, 0.5f);  // a pulse is running: nothing more
    EXPECT_EQ(pulsed->numberOfRunningActions(), 1);
    d.frame(30);
    EXPECT_FLOAT_EQ(pulsed->scale(), 1.1f);
    d.frame(30);
    EXPECT_FLOAT_EQ(pulsed->scale(), 1);
    // Once the 60-frame cycle is over a further call is accepted and the count goes to 2;
    // stopAllActions then clears them together.
    ScaleInOutEffect(pulsed);
    EXPECT_EQ(pulsed->numberOfRunningActions(), 2);
    pulsed->stopAllActions();
    EXPECT_EQ(pulsed->numberOfRunningActions(), 0);
}

// ---------------------------------------------------------------------------------------------
// Captions
// ---------------------------------------------------------------------------------------------

TEST_F(Kit, RatingAfterAnInstructionSendsItOffAndRecordsAtOnce) {
    // Captions start 900 to the left of their resting place, at x = -388, and slide in to 512.
    const Vec2 start(512 - 900, 728);
    showItemLabel(layer, "Tap At The Right Time", start, true, false, 2);
    eng::Label* instruction = d.findLabel("Tap At The Right Time");
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->tag(), 9999);
    EXPECT_EQ(instruction->localZ(), 200);
    EXPECT_EQ(instruction->fontFile(), "ARLRDBD.TTF");
    EXPECT_FLOAT_EQ(instruction->fontSize(), 40);
    EXPECT_EQ(instruction->color(), eng::Color3B::black());
    d.seconds(1.0);
    EXPECT_EQ(instruction->position(), Vec2(512, 728));
    // With the flags true, false the text is shown but not recorded; only the rating below, with
    // false, true, goes into StoerString.
    EXPECT_TRUE(StoerString.empty());

    showItemLabel(layer, "Perfect", start, false, true, 2);
    // Checked before any frame has run: the rating is recorded by the call itself, so code that
    // reads StoerString need not wait for the caption.
    EXPECT_EQ(StoerString, std::vector<std::string>{"Perfect"});
    eng::Label* rating = d.findLabel("Perfect");
    ASSERT_NE(rating, nullptr);
    // The frames from here on add up from the rating's call: 23 + 1 = 24 (0.4 s), + 6 = 30, + 30 =
    // 60, + 120 = 180, + 29 + 1 = 210 (3.5 s). The instruction's pointer is read one frame before
    // it is removed; after that only a lookup by text is used.
    d.frame(23);
    EXPECT_EQ(instruction->parent(), layer);  // still leaving
    d.frame(1);
    EXPECT_EQ(d.findLabel("Tap At The Right Time"), nullptr);  // gone after 0.4 s

    d.frame(6);  // 0.5 s: the rating has waited and starts its slide
    EXPECT_EQ(rating->position(), start);
    d.frame(30);  // 1.0 s: at rest
    EXPECT_EQ(rating->position(), Vec2(512, 728));
    d.frame(120);  // 3.0 s: still at rest
    EXPECT_EQ(rating->position(), Vec2(512, 728));
    d.frame(29);
    EXPECT_NE(d.findLabel("Perfect"), nullptr);
    d.frame(1);  // 3.5 s: gone
    EXPECT_EQ(d.findLabel("Perfect"), nullptr);
    EXPECT_EQ(StoerString.size(), 1u);
}

TEST_F(Kit, QuickCaptionsSendOffOnlyTheFirstInChildOrder) {
    const Vec2 start(512 - 900, 728);
    showItemLabel(layer, "one", start, true, false, 0);
    d.frame(6);
    // This sends "one" off, which takes 24 frames, so 6 frames later it is still a child of the
    // layer. The third caption then finds it again instead of "two", and "two" and "three" both
    // come to rest at the same point.
    showItemLabel(layer, "two", start, true, false, 0);
    d.frame(6);
    showItemLabel(layer, "three", start, true, false, 0);  // finds "one", still leaving
    d.seconds(1.0);
    EXPECT_EQ(d.findLabel("one"), nullptr);
    ASSERT_NE(d.findLabel("two"), nullptr);
    EXPECT_EQ(d.findLabel("two")->position(), Vec2(512, 728));
    EXPECT_EQ(d.findLabel("three")->position(), Vec2(512, 728));

    InstructionTextGo(layer);  // the older of the two goes first
    d.seconds(0.5);
    EXPECT_EQ(d.findLabel("two"), nullptr);
    EXPECT_NE(d.findLabel("three"), nullptr);
}

// ---------------------------------------------------------------------------------------------
// Particles and the reward star
// ---------------------------------------------------------------------------------------------

TEST_F(Kit, ToolDoneBurstPicksItsSoundFromTwoRandomDraws) {
    struct Case {
        std::vector<uint32_t> draws;
        const char* sound;
    };
    // In these rows an even first draw gives the plain sound and no second draw is made. After an
    // odd one, the remainder of the second draw by 4, plus 1, is the sparkle's number: 5 leaves 1,
    // so "sparkle 2".
    const Case cases[] = {
        {{0}, "ToolApplyParticle.mp3"},
        {{6}, "ToolApplyParticle.mp3"},
        {{1, 0}, "sparkle 1.mp3"},
        {{3, 5}, "sparkle 2.mp3"},
        {{1, 3}, "sparkle 4.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        d.audio().clearLog();
        d.engine().random().queue(c.draws);
        // The generator is shared by all the cases, so only the difference counts. It must equal
        // the queued number, as a value left over would be drawn by the next case.
        const uint64_t before = d.engine().random().draws();
        // A new host for each case, so that the child count of 1 below speaks for this burst
        // alone.
        eng::Node* host = eng::Node::create();
        layer->addChild(host);
        PlayParticleToolComplete(host, Vec2(5, 6));
        EXPECT_EQ(d.engine().random().draws() - before, c.draws.size());
        ASSERT_EQ(d.audio().log().size(), 1u);
        EXPECT_EQ(d.audio().log()[0].file, c.sound);
        ASSERT_EQ(host->childCount(), 1u);
        auto* p = dynamic_cast<eng::ParticleSystem*>(host->children()[0]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->file(), "ToolApplyParticle.plist");
        EXPECT_EQ(p->localZ(), 100000);
        EXPECT_EQ(p->position(), Vec2(5, 6));
        EXPECT_TRUE(p->isAutoRemoveOnFinish());
    }
}

TEST_F(Kit, ParticleFormsPlaceTheirBurstAndSound) {
    AddParticle(layer, Vec2(10, 20));
    // With both flags set the burst comes back inactive yet still set to remove itself, and the
    // last argument becomes its draw order.
    eng::ParticleSystem* stopped = AddParticle(layer, "CoinDecparticle.plist", Vec2(30, 40), true, true, 10);
    ViewCompletParticl(layer);
    std::vector<std::string> sounds;
    for (const eng::SoundEvent& e : d.audio().log()) sounds.push_back(e.file);
    // One sound per call, in call order. The stopped coin burst plays the tool sound too, although
    // its particle file is another one.
    EXPECT_EQ(sounds, (std::vector<std::string>{"ToolApplyParticle.mp3", "ToolApplyParticle.mp3",
                                                "ViewCmplt_StarParticle.mp3"}));

    auto particle = [&](const std::string& file) -> eng::ParticleSystem* {
        for (eng::Node* n : layer->children())
            if (auto* p = dynamic_cast<eng::ParticleSystem*>(n); p && p->file() == file) return p;
        return nullptr;
    };
    eng::ParticleSystem* point = particle("ToolApplyParticle.plist");
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->position(), Vec2(10, 20));
    EXPECT_EQ(point->localZ(), 10000);
    EXPECT_TRUE(point->isAutoRemoveOnFinish());
    // The returned pointer must be the very node that was added to the layer, so a caller can go
    // on working with it.
    ASSERT_EQ(stopped, particle("CoinDecparticle.plist"));
    EXPECT_FALSE(stopped->isActive());
    EXPECT_TRUE(stopped->isAutoRemoveOnFinish());
    EXPECT_EQ(stopped->localZ(), 10);
    eng::ParticleSystem* done = particle("ViewCmplt_StarParticle.plist");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->position(), Vec2(512, 100));
    EXPECT_EQ(done->localZ(), 100000);
    EXPECT_FALSE(done->isAutoRemoveOnFinish());
}

// The last screens' form of the screen-done burst: its own draw order, stretched by the factors.
TEST_F(Kit, ScreenDoneBurstAtItsOrderStretchedByTheFactors) {
    eng::GLView* view = eng::GLView::create("kit");
    // A wide window gives different factors, 1.5 across and 1 up, so a burst stretched by the
    // wrong axis or by one common factor would fail.
    view->setDesignResolutionSize(1536, 768, eng::GLView::Policy::ExactFit);
    d.engine().director().setOpenGLView(view);
    ViewCompletParticl(layer, 10000, true);
    // The short form uses the order 100000 and is not stretched. It is called second and also has
    // the higher order, so the bursts are met in the same sequence by age and by draw order.
    ViewCompletParticl(layer);
    std::vector<eng::ParticleSystem*> bursts;
    for (eng::Node* n : layer->children())
        if (auto* p = dynamic_cast<eng::ParticleSystem*>(n)) bursts.push_back(p);
    ASSERT_EQ(bursts.size(), 2u);
    EXPECT_EQ(bursts[0]->localZ(), 10000);
    EXPECT_FLOAT_EQ(bursts[0]->scaleX(), 1.5f);
    EXPECT_FLOAT_EQ(bursts[0]->scaleY(), 1);
    EXPECT_EQ(bursts[1]->localZ(), 100000);
    EXPECT_FLOAT_EQ(bursts[1]->scaleX(), 1);
    for (eng::ParticleSystem* p : bursts) EXPECT_EQ(p->position(), Vec2(512, 100));
    EXPECT_EQ(game_testing::soundPlays(d, "ViewCmplt_StarParticle.mp3"), 2);
}

TEST_F(Kit, RewardStarFliesToTheSlotAndShowsTheCheckMarkWhenItLands) {
    eng::Node* panel = eng::Node::create();
    layer->addChild(panel);
    eng::Sprite* mark = sprite(Vec2(937, 537), panel);
    mark->setVisible(false);
    const uint64_t t0 = now();
    // Frames from this call: 60 of delay, 60 of spinning and growing, 48 until the star is at the
    // slot and 6 more until the mark shows, 174 in all or 1.0 + 1.9 s. The end point is passed
    // separately from the mark, which stands 20 lower and 20 to the left.
    Star_Particle(layer, 1.0f, Vec2(512, 384), Vec2(957, 557), mark, 250);

    d.frame(59);
    EXPECT_EQ(d.find("ViewCmplt_StarParticle.png"), nullptr);
    d.frame(1);
    eng::Node* star = d.find("ViewCmplt_StarParticle.png");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->parent(), layer);
    EXPECT_EQ(star->localZ(), 250);
    EXPECT_FLOAT_EQ(star->scale(), 0.1f);
    EXPECT_EQ(star->position(), Vec2(512, 384));
    EXPECT_EQ(plays("ToolApplyParticle.mp3", t0), std::vector<long>{60});
    EXPECT_EQ(plays("ToolCompletionPar.mp3", t0), std::vector<long>{60});

    d.frame(60);  // spun twice and grown, in place
    EXPECT_FLOAT_EQ(star->scale(), 2.0f);
    EXPECT_EQ(star->position(), Vec2(512, 384));
    d.frame(6 + 42);  // flown to the slot
    EXPECT_EQ(star->position(), Vec2(957, 557));
    EXPECT_FLOAT_EQ(star->scale(), 0.1f);
    // The star has arrived, but the mark stays hidden for another 0.1 s; it is shown on the same
    // frame on which the star is found to be gone. The `star` pointer must not be read after that.
    d.frame(5);
    EXPECT_FALSE(mark->isVisible());
    d.frame(1);  // delay + 1.9 s
    EXPECT_TRUE(mark->isVisible());
    EXPECT_EQ(d.find("ViewCmplt_StarParticle.png"), nullptr);
    ASSERT_EQ(mark->childCount(), 2u);
    // The bursts are children of the mark, so its centre is half its own content size, not a point
    // of the layer.
    for (eng::Node* burst : mark->children())
        EXPECT_EQ(burst->position(), Vec2(mark->contentSize().width / 2, mark->contentSize().height / 2));
}

TEST_F(Kit, RewardStarOutlivesATargetDroppedDuringTheFlight) {
    eng::Node* panel = eng::Node::create();
    layer->addChild(panel);
    eng::Sprite* mark = sprite(Vec2(937, 537), panel);
    mark->setVisible(false);
    Star_Particle(layer, 0.5f, Vec2(512, 384), Vec2(957, 557), mark, 100);
    // The 0.5 s delay is 30 frames, so the panel goes before the star has appeared, and whatever
    // is waiting must keep the mark alive until the landing.
    d.frame(10);
    panel->removeFromParent();  // the only other owner of the check mark
    d.seconds(2.5);             // the landing still reaches a live node
    EXPECT_EQ(d.find("ViewCmplt_StarParticle.png"), nullptr);

    eng::Sprite* mark2 = sprite(Vec2(937, 537));
    Star_Particle(layer, 0.5f, Vec2(512, 384), Vec2(957, 557), mark2, 100);
    // By now the star has been out for 10 frames, so the scene is replaced with the animation
    // under way. The 2.5 s that follow outlast the whole 0.5 + 1.9 s.
    d.frame(40);
    eng::Scene* next = eng::Scene::create();
    d.engine().director().replaceScene(next);  // the screen goes during the flight
    d.seconds(2.5);
    EXPECT_EQ(d.engine().director().runningScene(), next);
}

// ---------------------------------------------------------------------------------------------
// Hint arrow
// ---------------------------------------------------------------------------------------------

TEST_F(Kit, HintArrowBobsInEachDirection) {
    struct Case {
        int dir;
        float rotation, restX, bigX;
        Vec2 bob;
    };
    // Each bob moves 15 along both axes and grows the arrow to 1.1. Directions 2 and 3 are
    // mirrored by a negative scaleX, so their growth runs from -1 to -1.1 while scaleY stays
    // positive.
    const Case cases[] = {
        {0, 180, 1, 1.1f, Vec2(15, -15)},
        {1, 0, 1, 1.1f, Vec2(-15, 15)},
        {2, -180, -1, -1.1f, Vec2(-15, -15)},
        {3, 0, -1, -1.1f, Vec2(15, 15)},
    };
    HintAnimation* hint = HintAnimation::create();
    layer->addChild(hint, 20000);
    eng::Sprite* arrow = hint->hintArrow();
    EXPECT_EQ(arrow->pictureName(), "Common_ArrowIndication.png");
    EXPECT_EQ(arrow->localZ(), 5);
    const Vec2 p(400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        // Hiding first makes the opacity check below meaningful: Show has to bring the arrow back
        // from 0 to 255.
        hint->Hide_NewArrow_Hint();
        hint->Show_NewArrow_Hint(p, c.dir);
        EXPECT_EQ(arrow->position(), p);
        EXPECT_EQ(arrow->opacity(), 255);
        EXPECT_FLOAT_EQ(arrow->rotation(), c.rotation);
        if (c.restX < 0) {
            EXPECT_FLOAT_EQ(arrow->scaleX(), -1);  // mirrored at once
        }
        // One cycle is 54 frames: 18 out, 18 back and 18 of pause.
        d.frame(18);
        EXPECT_EQ(arrow->position(), p + c.bob);
        EXPECT_FLOAT_EQ(arrow->scaleX(), c.bigX);
        EXPECT_FLOAT_EQ(arrow->scaleY(), 1.1f);
        d.frame(18);
        EXPECT_EQ(arrow->position(), p);
        EXPECT_FLOAT_EQ(arrow->scaleX(), c.restX);
        EXPECT_FLOAT_EQ(arrow->scaleY(), 1);
        d.frame(18 + 18);  // the pause, then the next bob
        EXPECT_EQ(arrow->position(), p + c.bob);
        // Halfway through the 18 frames back. Show must put the arrow at the given point before it
        // starts the new bob, or the bob would end somewhere else.
        d.frame(9);
        hint->Show_NewArrow_Hint(p, c.dir);  // restarted mid-bob: no drift
        d.frame(18);
        EXPECT_EQ(arrow->position(), p + c.bob);
    }

    hint->Show_NewArrow_Hint(Vec2(10, 20), 5);  // unknown direction: shown still, as it was
    // The last direction's bob was still running when this call came, so Show must stop the old
    // action even when it starts no new one.
    EXPECT_EQ(arrow->numberOfRunningActions(), 0);
    EXPECT_EQ(arrow->position(), Vec2(10, 20));
    EXPECT_EQ(arrow->opacity(), 255);
    EXPECT_FLOAT_EQ(arrow->rotation(), 0);

    hint->Show_NewArrow_Hint(p, 0);
    hint->HideHint();  // leaves the arrow alone
    EXPECT_EQ(arrow->numberOfRunningActions(), 1);
    hint->Hide_NewArrow_Hint();
    // Longer than the 18 frames of a bob, so an action that survived the hiding would have had
    // time to move the arrow.
    d.frame(30);
    EXPECT_EQ(arrow->opacity(), 0);
    EXPECT_EQ(arrow->position(), p);
    EXPECT_EQ(arrow->numberOfRunningActions(), 0);
}

}  // namespace
