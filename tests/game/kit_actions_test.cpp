// The game's own actions, the round fade transition and the iris reveal.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/flight.h"
#include "frame/kit/kit.h"

using eng::testing::Driver;
using eng::Vec2;

namespace {

// Gives each test its own driver with a scene on stage and one bare node in it for actions to run
// on. Durations below are checked by counting driver frames, 60 to a second.
class KitActions : public ::testing::Test {
protected:
    void SetUp() override {
        eng::appReset();
        scene = eng::Scene::create();
        d.run(scene);
        // The scene runs one frame before the node joins it, so an action started by a test begins
        // on a stage that is already up.
        d.frame();
        node = eng::Node::create();
        scene->addChild(node);
    }
    // Picks by id as well as kind, since several effects of one file can be in the log at once.
    // The log's order is kept, and an id that never played gives an empty list.
    std::vector<eng::SoundEvent> events(eng::SoundEvent::Kind kind, unsigned id) {
        std::vector<eng::SoundEvent> out;
        for (const eng::SoundEvent& e : d.audio().log())
            if (e.kind == kind && e.id == id) out.push_back(e);
        return out;
    }

    Driver d;
    // Neither pointer is owned here: the driver runs the scene and the scene holds the node as its
    // child.
    eng::Scene* scene = nullptr;
    eng::Node* node = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Sound action
// ---------------------------------------------------------------------------------------------

TEST_F(KitActions, SoundActionCutsALongerSoundAtItsEnd) {
    // The sound is made 3 s long, so when it falls silent at 0.5 s it can only be the action that
    // cut it.
    d.audio().setLength("stir.mp3", 3.0);
    CCSoundAction* a = CCSoundAction::create("stir.mp3", 0.5f, 0);
    ASSERT_NE(a, nullptr);
    node->runAction(a);
    d.frame();
    // Read after a frame has run, by which time the action must have started its effect; an id of
    // 0 would mean that it had not.
    const unsigned id = a->getID();
    ASSERT_NE(id, 0u);
    const std::vector<eng::SoundEvent> plays = events(eng::SoundEvent::Play, id);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].file, "stir.mp3");
    EXPECT_FALSE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1);
    EXPECT_FLOAT_EQ(plays[0].pan, 0);
    EXPECT_FLOAT_EQ(plays[0].gain, 1);
    // With the frame already run this makes 29, or 0.483 s, the last frame on which the sound must
    // still be heard.
    d.frame(28);
    EXPECT_TRUE(d.audio().isPlaying(id));
    d.frame(1);  // 0.5 s
    EXPECT_FALSE(d.audio().isPlaying(id));
    EXPECT_EQ(events(eng::SoundEvent::Stop, id).size(), 1u);
}

TEST_F(KitActions, LoopingSoundActionRemovedEarlyKeepsPlaying) {
    // The loop argument is an int: 1 and 10 must both start a looping effect, while the 0 in the
    // test before gave one that plays once.
    for (int loop : {1, 10}) {
        SCOPED_TRACE(loop);
        CCSoundAction* a = CCSoundAction::create("object entry.mp3", 0.5f, loop);
        node->runAction(eng::Spawn::create(a, eng::DelayTime::create(0.5)));
        d.frame(12);  // 0.2 s
        const unsigned id = a->getID();
        EXPECT_TRUE(events(eng::SoundEvent::Play, id).at(0).loop);
        // The action is dropped at 0.2 s of its 0.5 s, so it never reaches the end where it would
        // stop its effect. Code that removes such an action early has to stop the loop by other
        // means.
        node->stopAllActions();
        d.seconds(2.0);
        EXPECT_TRUE(d.audio().isPlaying(id));
        EXPECT_TRUE(events(eng::SoundEvent::Stop, id).empty());
        // The loop would otherwise play on into the next pass.
        d.audio().stopAllEffects();
    }
}

TEST_F(KitActions, TwoSoundActionsOfOneFileStopOnlyTheirOwnEffect) {
    // Both loop, so neither goes quiet by itself: the stops must come at 0.2 s (frame 12, or 1 +
    // 11) and at 0.5 s (frame 30, or 12 + 18). A stop by file name instead of by id would silence
    // the longer one at frame 12 too.
    CCSoundAction* shortOne = CCSoundAction::create("tool entry.mp3", 0.2f, 1);
    CCSoundAction* longOne = CCSoundAction::create("tool entry.mp3", 0.5f, 1);
    node->runAction(eng::Spawn::create(shortOne, longOne));
    d.frame();
    const unsigned first = shortOne->getID(), second = longOne->getID();
    ASSERT_NE(first, second);
    d.frame(11);
    EXPECT_FALSE(d.audio().isPlaying(first));
    EXPECT_TRUE(d.audio().isPlaying(second));
    d.frame(18);
    EXPECT_FALSE(d.audio().isPlaying(second));

    // A missing file still lasts its duration, like a delay.
    node->runAction(eng::Sequence::create(CCSoundAction::create("your entry effect sound", 0.5f, 0),
                                          CCTagChange::create(42)));
    // 0.5 s is 30 frames: on the 29th the tag is untouched, and on the 30th the sound action ends
    // and the tag change runs within the same frame.
    d.frame(29);
    EXPECT_NE(node->tag(), 42);
    d.frame(1);
    EXPECT_EQ(node->tag(), 42);
}

// ---------------------------------------------------------------------------------------------
// Tag and draw-order actions
// ---------------------------------------------------------------------------------------------

TEST_F(KitActions, ValueActionsTakeEffectWhenTheActionBeforeThemEnds) {
    struct Case {
        const char* name;
        eng::Action* (*make)();
        int (*read)(eng::Node*);
        int before, after;
    };
    // The table holds functions that make the actions, not ready actions, because an action nobody
    // retains would be gone once a frame drains the pool. The before values are those of a fresh
    // node.
    const Case cases[] = {
        {"tag", [] { return static_cast<eng::Action*>(CCTagChange::create(5)); },
         [](eng::Node* n) { return n->tag(); }, -1, 5},
        {"local order", [] { return static_cast<eng::Action*>(CCZorderLocal::create(0 - 1)); },
         [](eng::Node* n) { return n->localZ(); }, 0, -1},
        {"global order", [] { return static_cast<eng::Action*>(CCZorderGlobal::create(7)); },
         [](eng::Node* n) { return int(n->globalZ()); }, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Node* n = eng::Node::create();
        scene->addChild(n);
        // 0.6 s is 36 frames, so the value must still be the old one after 35 and the new one
        // after one more, with no extra frame between the delay and the change.
        n->runAction(eng::Sequence::create(eng::DelayTime::create(0.6), c.make()));
        d.frame(35);  // 0.583 s
        EXPECT_EQ(c.read(n), c.before);
        d.frame(1);
        EXPECT_EQ(c.read(n), c.after);
    }
    // The negative local order puts the node under its parent, first in child order.
    EXPECT_EQ(scene->children().front()->localZ(), -1);
}

// ---------------------------------------------------------------------------------------------
// Skeleton actions hold their skeleton and their own copy of the name
// ---------------------------------------------------------------------------------------------

TEST_F(KitActions, SkeletonActionsOutliveTheCallersNameAndSkeleton) {
    // Held by a reference of its own because the data is used again, and changed, after frames
    // that drain the pool.
    eng::RefPtr<eng::SkeletonData> data(eng::SkeletonData::create());
    data->animations = {{"Idle", 1.0f}, {"walk", 0.8f}, {"BigTap", 0.5f}};
    eng::SkeletonAnimation* skeleton = eng::SkeletonAnimation::createWithData(data.get());
    ASSERT_NE(skeleton, nullptr);

    // One buffer serves both names and is then overwritten, so an action that kept the pointer
    // instead of a copy would look for "junk".
    char name[16];
    std::strcpy(name, "walk");
    CCSetAnimation* set = CCSetAnimation::create(skeleton, name, true);
    std::strcpy(name, "BigTap");
    CCAddAnimation* add = CCAddAnimation::create(skeleton, name, false);
    std::strcpy(name, "junk");
    // The actions are not running yet, so without these retains the drain below would free them
    // and their skeleton with them.
    set->retain();
    add->retain();
    d.frame();  // the pool drains: only the actions hold the skeleton now

    node->runAction(eng::Sequence::create(set, add));
    d.frame();
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->animation, "walk");
    EXPECT_TRUE(skeleton->getCurrent(0)->loop);
    // Both actions finish in the one frame: the first makes "walk" current, and the second only
    // queues "BigTap" behind it.
    EXPECT_EQ(skeleton->queuedCount(0), 1u);
    EXPECT_TRUE(CompareRunningAnimation(skeleton, "walk"));
    set->release();
    add->release();

    eng::SkeletonAnimation* other = eng::SkeletonAnimation::createWithData(data.get());
    // Only one animation name contains "tap", so whatever number is drawn, the index chosen has to
    // be 0. The index is kept in the skeleton's user data, where 0 reads as a null pointer.
    d.engine().random().queue({7});
    EXPECT_EQ(GetRandomTapAnimation(other), "BigTap");  // "tap" found whatever its case
    EXPECT_EQ(other->userData(), nullptr);              // index 0
    // With no tap animation left, the answer is a marker string, which a caller must test for
    // before playing it as a name.
    data->animations = {{"Idle", 1.0f}};
    EXPECT_EQ(GetRandomTapAnimation(eng::SkeletonAnimation::createWithData(data.get())), "NOTFOUND");
}

// ---------------------------------------------------------------------------------------------
// Round fade and iris reveal
// ---------------------------------------------------------------------------------------------

class Touchable : public eng::Layer {
public:
    ENG_CLASS(Touchable)
    static Touchable* create() { return eng::create<Touchable>(); }
    // Counts touches as they begin and keys as they are released. Both listeners hang on this
    // layer, so the counts tell which scene's layer got the input.
    bool init() override {
        if (!Layer::init()) return false;
        auto* l = eng::TouchListener::create();
        // The comma expression counts the touch and then returns true, which claims it.
        l->onTouchBegan = [this](eng::Touch*, eng::Event*) { return ++touches, true; };
        l->onTouchEnded = [](eng::Touch*, eng::Event*) {};
        eng::Engine::get()->events().addListenerWithSceneGraphPriority(l, this);
        auto* k = eng::KeyboardListener::create();
        k->onKeyReleased = [this](int, eng::Event*) { ++keys; };
        eng::Engine::get()->events().addListenerWithSceneGraphPriority(k, this);
        return true;
    }
    int touches = 0, keys = 0;
};

eng::Scene* sceneWith(Touchable* t) {
    eng::Scene* s = eng::Scene::create();
    s->addChild(t);
    return s;
}

// ---------------------------------------------------------------------------------------------
// Flight

// A thrown piece steps as the engine's chain of a delay, a spawn of a turn and a move, and a call
// does: the same place and turn every frame, the landing in the same frame, the action running
// as long; also beside another move, paused on the way, or landing into a call that stops it.
TEST_F(KitActions, AFlightStepsAsTheEnginesChainOfItsParts) {
    struct Case {
        const char* what;
        double wait, time;
        float turn;
        Vec2 by;
        bool alsoMoved = false;                        // another move on the piece at the same time
        // Frames count from 0, so -1 matches none and the piece is never paused.
        int pauseAt = -1, resumeAt = -1;               // frames
        std::function<void(eng::Node*)> onLanding = {};  // besides counting
    };
    // The times include a sum, a zero and a float widened to double (0.35f is slightly less than
    // 0.35), where different rounding could shift the landing by a frame.
    const Case cases[] = {
        {"the chickpea's", 0.02 + 0.01 * 37, 0.5, 360, Vec2(-187.5f, 61.25f)},
        {"no wait", 0, 1, -90.5f, Vec2(30, -40)},
        {"no time", 0.25, 0, 45, Vec2(10, 10)},
        {"a float wait", double(0.35f), 1, 120, Vec2(0.3f, 0.7f)},
        {"beside another move", 0.1, 0.5, 30, Vec2(50, 0), true},
        {"paused on the way", 0.2, 0.5, 180, Vec2(-20, 80), false, 18, 40},
        {"landing into a stop", 0.05, 0.3, 90, Vec2(5, 5), false, -1, -1, [](eng::Node* n) { n->stopAllActions(); }},
        {"landing into a pause", 0.05, 0.3, 90, Vec2(5, 5), false, -1, -1, [](eng::Node* n) { n->pause(); }},
        {"landing off the stage", 0.05, 0.3, 90, Vec2(5, 5), false, -1, -1,
         [](eng::Node* n) { n->removeFromParent(false); }},
    };
    for (const Case& c : cases) {
        eng::Node* pieces[2];
        int landings[2] = {0, 0};
        // Piece 0 flies by the single flight action and piece 1 by the engine's chain. Both start
        // from the same place and turn before the same frame.
        for (int k = 0; k < 2; ++k) {
            eng::Node* n = pieces[k] = eng::Node::create();
            n->retain();  // kept through a landing that takes it off the stage
            n->setPosition(Vec2(300.25f, 200.5f));
            n->setRotation(12.5f);
            scene->addChild(n);
            // The callback refers to this pass's counters and case, so no action holding it may
            // outlive the pass.
            auto landed = [&landings, k, n, &c] {
                ++landings[k];
                if (c.onLanding) c.onLanding(n);
            };
            if (k == 0) {
                n->runAction(kitchen::flight(c.wait, c.time, c.turn, c.by, landed));
            } else {
                n->runAction(eng::Sequence::create(
                    eng::DelayTime::create(c.wait),
                    eng::Spawn::create(eng::RotateBy::create(c.time, c.turn), eng::MoveBy::create(c.time, c.by)),
                    eng::CallFunc::create(landed)));
            }
            // This move runs from 0 to 0.4 s and the flight from 0.1 to 0.6 s, so they overlap. A
            // flight that set positions from its starting point, instead of adding its steps,
            // would wipe out the other move.
            if (c.alsoMoved) n->runAction(eng::MoveBy::create(0.4, Vec2(-13.5f, 7)));
        }
        // 120 frames are 2 s, longer than any case needs: the longest, 0.35 s of wait and 1 s of
        // flight, lands at about frame 81.
        for (int frame = 0; frame < 120; ++frame) {
            for (eng::Node* n : pieces) {
                // Both pieces miss frames 18 to 39. The pause comes 0.3 s in, after the 0.2 s
                // wait, so it falls in the middle of the flight.
                if (frame == c.pauseAt) n->pause();
                if (frame == c.resumeAt) n->resume();
            }
            d.frame();
            // Compared exactly, with no tolerance, so the flight has to do its arithmetic just as
            // the chain does. The check stops at the first frame that differs.
            ASSERT_EQ(pieces[0]->position(), pieces[1]->position()) << c.what << ", frame " << frame;
            ASSERT_EQ(pieces[0]->rotation(), pieces[1]->rotation()) << c.what << ", frame " << frame;
            ASSERT_EQ(landings[0], landings[1]) << c.what << ", frame " << frame;
            ASSERT_EQ(pieces[0]->numberOfRunningActions(), pieces[1]->numberOfRunningActions())
                << c.what << ", frame " << frame;
        }
        EXPECT_EQ(landings[0], 1) << c.what;
        // Two pieces that never moved would pass every comparison above, so this makes sure that
        // they flew.
        EXPECT_NE(pieces[0]->position(), Vec2(300.25f, 200.5f)) << c.what;
        // Actions are stopped while the counters their callbacks refer to still exist, and the
        // release pairs with the retain made at the start.
        for (eng::Node* n : pieces) {
            n->stopAllActions();
            n->removeFromParent();
            n->release();
        }
    }
}

TEST(RoundFade, IrisClosesSwapsAtTheMiddleAndIgnoresInputUntilItEnds) {
    struct Case {
        float duration;
        int swap, end;  // frames after the transition started
    };
    // The end is the duration at 60 frames a second and the swap is half of it: 1.5 s gives 90 and
    // 45, 0.1 s gives 6 and 3.
    const Case cases[] = {{1.5f, 45, 90}, {0.5f, 15, 30}, {0.1f, 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        Driver d;
        eng::appReset();
        Touchable* a = Touchable::create();
        eng::Scene* from = sceneWith(a);
        d.run(from);
        d.frame();
        Touchable* b = Touchable::create();
        eng::Scene* to = sceneWith(b);

        TransitionRoundFade* t = TransitionRoundFade::create(c.duration, to);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->colour(), eng::Color4B(0, 0, 0, 0));
        eng::Director& dir = d.engine().director();
        dir.replaceScene(t);
        d.frame();  // the transition takes the stage at the end of this frame
        ASSERT_EQ(dir.runningScene(), t);
        // The tag is too large for a signed int, so it is written unsigned and cast to the
        // negative int with the same bits.
        eng::Node* iris = t->getChildByTag(static_cast<int>(0xFADEFADEu));
        ASSERT_NE(iris, nullptr);
        EXPECT_EQ(static_cast<eng::Sprite*>(iris)->pictureName(), "CCTransitionRoundFade.png");
        EXPECT_EQ(iris->localZ(), 2);
        EXPECT_EQ(iris->position(), Vec2(512, 384));
        EXPECT_FLOAT_EQ(iris->scale(), 17);
        EXPECT_FALSE(to->isVisible());

        // This touch begins while the iris closes and is let go just before the middle, so neither
        // end of it may reach the old scene.
        d.down(Vec2(500, 400));
        d.frame(c.swap - 1);
        EXPECT_TRUE(from->isVisible());
        EXPECT_FALSE(to->isVisible());
        d.up(Vec2(500, 400));
        d.key(eng::kKeyBack);
        d.frame();  // the middle
        EXPECT_FLOAT_EQ(iris->scale(), 1);
        EXPECT_FALSE(from->isVisible());
        EXPECT_TRUE(to->isVisible());
        d.tap(Vec2(500, 400));
        // The three frames left out are the last one below and, by the table's count, two that the
        // tap takes up. For 0.1 s this leaves 6 - 3 - 3 = 0 frames to run here.
        d.frame(c.end - c.swap - 3);
        ASSERT_EQ(dir.runningScene(), t);
        // One sum covers both layers: neither the scene going out nor the one coming in may have
        // heard anything.
        EXPECT_EQ(a->touches + b->touches + a->keys + b->keys, 0);
        d.frame();  // finished: the new scene holds the stage, the old one is gone
        EXPECT_EQ(dir.runningScene(), to);

        d.tap(Vec2(500, 400));
        d.key(eng::kKeyBack);
        d.frame();
        // Exactly one of each: input works again at once, and nothing sent during the transition
        // was saved up and delivered late.
        EXPECT_EQ(b->touches, 1);
        EXPECT_EQ(b->keys, 1);
    }
}

TEST_F(KitActions, IrisRevealOpensOverTheScreenAndRemovesItself) {
    eng::Layer* screen = eng::Layer::create();
    scene->addChild(screen);
    // Called twice to show that each call adds an iris of its own, and that the two open and leave
    // without disturbing each other.
    SceneTransitionFadeChild(screen);
    SceneTransitionFadeChild(screen);
    std::vector<eng::Node*> irises = d.findAll("CCTransitionRoundFade.png");
    ASSERT_EQ(irises.size(), 2u);
    for (eng::Node* iris : irises) {
        EXPECT_EQ(iris->parent(), screen);
        EXPECT_EQ(iris->localZ(), 10000000);
        EXPECT_EQ(iris->position(), Vec2(512, 450));
        EXPECT_FLOAT_EQ(iris->scale(), 1);
    }
    d.frame(6);  // closed for 0.1 s
    EXPECT_FLOAT_EQ(irises[0]->scale(), 1);
    // This is frame 65 of 66: the irises are almost fully open but must still be there.
    d.frame(59);
    EXPECT_GT(irises[0]->scale(), 16);
    EXPECT_EQ(d.findAll("CCTransitionRoundFade.png").size(), 2u);
    d.frame(1);  // 1.1 s
    // Searched for afresh, because the pointers in the list hold no reference and must not be read
    // once the irises have removed themselves.
    EXPECT_TRUE(d.findAll("CCTransitionRoundFade.png").empty());
}

}  // namespace
