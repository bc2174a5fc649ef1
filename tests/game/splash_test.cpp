// The splash screen at launch and the loading screen that nothing opens.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/driver.h"
#include "frame/loading_scene.h"
#include "frame/splash_screen.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using game_testing::withPackage;

namespace {

// Launches the game under the test driver and counts frames and Java calls to check how the splash
// and loading screens run and hand over. The helper fixes the second argument of the shared
// javaCalls, so both tests count in the same way. The loading test puts its scene in place by hand
// after a normal launch.
int javaCalls(const std::string& method) { return game_testing::javaCalls(method, true); }

}  // namespace

TEST(Splash, FreshLaunchShowsTheSplashForOneSecondThenTheMainScreen) {
    Driver d(withPackage());
    d.launchGame();
    const uint64_t start = d.frameCount();
    ASSERT_EQ(d.sceneClass(), "SplashScreen");
    eng::Node* picture = d.findVisible("Splash.png");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(Driver::tapPoint(picture), eng::Vec2(512, 384));
    eng::Label* loading = d.findLabel("Loading...");
    ASSERT_NE(loading, nullptr);
    // The label exists from the start but is fully transparent.
    EXPECT_EQ(loading->opacity(), 0);
    EXPECT_EQ(javaCalls("hideMore"), 1);
    EXPECT_EQ(javaCalls("sendScreen"), 0);

    // No input on the splash.
    d.tap(eng::Vec2(512, 384));
    d.back();
    EXPECT_EQ(javaCalls("getInstance"), 0);

    bool sawTransition = false;
    ASSERT_TRUE(d.until(
        [&] {
            // Sampled on each pass, because a transition that had already ended would leave no
            // trace in the final scene.
            sawTransition |= d.engine().director().runningScene()->isTransition();
            return d.sceneClass() != "SplashScreen";
        },
        120));
    EXPECT_EQ(d.sceneClass(), "MainScreen");
    EXPECT_FALSE(sawTransition);
    // At 60 frames a second, 60 frames are the one second.
    EXPECT_EQ(d.frameCount() - start, 60u);
}

TEST(Loading, FillsItsBarThenFadesToTheLevelBook) {
    Driver d(withPackage());
    d.launchGame();
    d.engine().director().replaceScene(LoadingScene::createScene());
    // The new scene needs a frame to take over before it can be looked up.
    d.frame();
    auto* screen = dynamic_cast<LoadingScene*>(d.findClass("LoadingScene"));
    ASSERT_NE(screen, nullptr);
    eng::ProgressTimer* bar = screen->progressBar();
    // The launch may have made such calls already, so the count is compared with this starting
    // value.
    const int adverts = javaCalls("showInterstitialAd");

    // Touches never reach it; the back key does nothing.
    d.tap(eng::Vec2(512, 384));
    EXPECT_FALSE(d.lastDelivered());
    d.seconds(1.05);
    d.back();
    EXPECT_EQ(javaCalls("showInterstitialAd"), adverts + 1);
    EXPECT_EQ(d.sceneClass(), "LoadingScene");

    float before = bar->percentage();
    ASSERT_TRUE(d.until(
        [&] {
            if (d.engine().director().runningScene()->isTransition()) return true;
            // Keeps the last value seen before the fade, which shows that the bar was still short
            // of 100 until the frame in which the transition began.
            before = bar->percentage();
            return false;
        },
        120));
    EXPECT_LT(before, 100.0f);
    EXPECT_FLOAT_EQ(bar->percentage(), 100.0f);
    EXPECT_EQ(d.engine().director().runningScene()->className(), std::string("TransitionRoundFade"));
    EXPECT_TRUE(d.until([&] { return d.sceneClass() == "LevelScreen"; }, 120));
}
