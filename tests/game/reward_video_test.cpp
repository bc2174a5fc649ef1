// The reward popup over a screen with a coin box: swallowing, the busy first second, the watch
// button and its per-frame poll of the reward flag, and the close button with the music.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/round_fade.h"
#include "frame/reward_video.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using game_testing::withPackage;

namespace {

// Fixture that puts a popup on a plain layer with a coin box and a stored balance of 30. The tests
// tap its buttons through the driver, then read the store, the audio volume and the recorded Java
// calls to see what the popup did.
class Popup : public ::testing::Test {
protected:
    void SetUp() override {
        isIphone5 = true;
        I5_Width = 120;
        d.store().setIntegerForKey("CoinValue", 30);
        eng::Scene* scene = eng::Scene::create();
        screen = eng::Layer::create();
        scene->addChild(screen);
        auto* l = eng::TouchListener::create();
        // Counts each touch that gets down to the layer; while the popup swallows touches the
        // count stays 0.
        l->onTouchBegan = [this](eng::Touch*, eng::Event*) { return ++screenTouches, true; };
        d.engine().events().addListenerWithSceneGraphPriority(l, screen);
        CoinClass = CoinCount::create();
        screen->addChild(CoinClass, 100);
        addPopup();
        d.run(scene);
        d.audio().playBackgroundMusic("level screen music.mp3");
        d.frame();
    }

    // Also used to open a second popup in the same test: the pointer and the reference both move
    // to the new one, so the helpers below act on the latest popup.
    void addPopup() {
        popup = RewardVideo::create();
        screen->addChild(popup, 200);
        keep.reset(popup);
    }
    void tapOn(eng::Node* n) { d.tap(Driver::tapPoint(n)); }
    // A popup that has closed has no parent. Reading it then is valid only because keep still
    // holds a reference.
    bool open() const { return popup->parent() != nullptr; }
    int coins() const { return d.store().getIntegerForKey("CoinValue"); }
    // Counts requests whether or not a Java method was found to take them.
    int videoRequests() const { return game_testing::javaCalls("showVideoAd"); }
    // Waits out the busy first second and a button's squash.
    void settle() { d.seconds(1.1); }
    void watch() {
        tapOn(popup->watchButton());
        settle();
    }

    // Declared before keep, so it is destroyed after it: the last popup reference goes while the
    // driver still exists.
    Driver d{withPackage()};
    eng::Layer* screen = nullptr;
    RewardVideo* popup = nullptr;
    eng::RefPtr<RewardVideo> keep;  // readable after it has left
    int screenTouches = 0;
};

TEST_F(Popup, SwallowsEveryTouchAndIgnoresTheFirstSecond) {
    tapOn(popup->watchButton());
    tapOn(popup->closeButton());
    d.tap(eng::Vec2(100, 700));
    EXPECT_EQ(videoRequests(), 0);
    d.seconds(1);
    EXPECT_TRUE(open());
    EXPECT_EQ(screenTouches, 0);
    EXPECT_EQ(popup->alertLayer()->position(), eng::Vec2(0, 0));
    EXPECT_EQ(popup->alertLayer()->tag(), RewardVideo::kAlertTag);

    // The same tap now gets through, and a count of exactly 1 shows that the early taps were
    // dropped, not queued.
    tapOn(popup->watchButton());
    EXPECT_EQ(videoRequests(), 1);
    EXPECT_EQ(screenTouches, 0);
}

TEST_F(Popup, WatchingAsksForTheVideoAndPaysOneHundredOncePerReward) {
    settle();
    watch();
    EXPECT_EQ(d.store().getStringForKey("TempItem"), "Item1");
    EXPECT_EQ(d.audio().backgroundMusicVolume(), 0);
    // Further taps ask again; the poll stays one.
    watch();
    EXPECT_EQ(videoRequests(), 2);
    d.frame(30);
    EXPECT_TRUE(open());
    EXPECT_EQ(coins(), 30);

    d.store().setBoolForKey("Item1", true);  // the Java part's reward
    d.frame();
    EXPECT_FALSE(open());
    EXPECT_FALSE(d.store().getBoolForKey("Item1"));
    EXPECT_EQ(d.audio().backgroundMusicVolume(), 1);
    // Two watch taps came before the reward, so a second poll still running would take this flag
    // and bring the balance to 230 instead of 130.
    d.store().setBoolForKey("Item1", true);  // the flag seen again on later frames pays nothing more
    d.frame(10);
    EXPECT_EQ(coins(), 130);
    EXPECT_TRUE(d.until([&] { return CoinClass->shownValue() > 130; }, 200));
}

TEST_F(Popup, AFlagLeftTrueIsPaidByThePollAfterTheWatchTap) {
    // Set before any watch tap: the balance is still 30 after 1.1 seconds, so an open popup alone
    // does not read the flag.
    d.store().setBoolForKey("Item1", true);
    settle();
    EXPECT_TRUE(open());
    EXPECT_EQ(coins(), 30);
    tapOn(popup->watchButton());
    d.frame();
    EXPECT_EQ(coins(), 130);
}

TEST_F(Popup, WithTheMusicOffARewardKeepsItSilent) {
    music = 0;
    settle();
    watch();
    d.store().setBoolForKey("Item1", true);
    d.frame();
    EXPECT_EQ(coins(), 130);
    EXPECT_EQ(d.audio().backgroundMusicVolume(), 0);
}

TEST_F(Popup, CloseButtonClosesAndGivesTheMusicBackAfterAVideoThatPaidNothing) {
    struct Case {
        int music;
        bool watched;
        float volume;
    };
    // The volume starts at 1 and watching mutes it to 0. Closing brings back 1 with music on,
    // leaves 0 with music off, and without a video the volume is still 1.
    for (const Case& c : {Case{1, true, 1}, Case{0, true, 0}, Case{1, false, 1}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " watched " << c.watched);
        // Only the first pass finds a popup open, the one from SetUp; later passes start after the
        // previous popup closed itself.
        if (open()) popup->removeFromParent();
        addPopup();
        // Needed between cases: the second ends at volume 0, which the third would otherwise start
        // from.
        d.audio().setBackgroundMusicVolume(1);
        music = c.music;
        settle();
        if (c.watched) watch();
        tapOn(popup->closeButton());
        d.seconds(0.4);
        EXPECT_TRUE(open());
        d.seconds(0.2);
        EXPECT_FALSE(open());
        EXPECT_EQ(d.audio().backgroundMusicVolume(), c.volume);
        EXPECT_EQ(d.sceneClass(), "Layer");  // opened over the book: the screen below stays
        EXPECT_EQ(coins(), 30);
    }
}

TEST_F(Popup, CloseButtonInTheSupermarketLeadsToTheLevelBook) {
    // Set after the popup was created, so the popup has to look at it later than its creation.
    Supermarketviewstart = true;
    settle();
    tapOn(popup->closeButton());
    // Long enough for the delayed close, which falls between 0.4 and 0.6 seconds after the tap,
    // yet short enough to catch the one-second fade as the running scene.
    d.seconds(0.6);
    auto* fade = dynamic_cast<TransitionRoundFade*>(d.engine().director().runningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->duration(), 1.0);
    EXPECT_TRUE(d.until([&] { return d.sceneClass() == "LevelScreen"; }, 120));
    EXPECT_EQ(coins(), 30);
}

}  // namespace
