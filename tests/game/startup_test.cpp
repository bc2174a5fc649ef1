// Start-up: the launch sequence and its stored entries, the life-cycle hooks, the load values.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "engine/testing/driver.h"
#include "frame/app_delegate.h"
#include "frame/globals.h"

using eng::testing::Driver;

namespace {

// Runs launches against a store, edits the stored keys or the globals, and reads back what the
// next launch, life-cycle hook or reset made of them. A changed store gets one frame before a
// relaunch, because that frame's end puts it on disk. After a relaunch the store is fetched again
// from the driver. The reset test needs no driver: it works on the globals alone.
int countKeysWithPrefix(eng::Store& s, const std::string& prefix) {
    int n = 0;
    // For a key shorter than the prefix, compare() uses the characters there are and reports a
    // difference, so no length check is needed.
    for (const auto& [k, v] : s.entries())
        if (k.compare(0, prefix.size(), prefix) == 0) ++n;
    return n;
}

}  // namespace

TEST(Startup, FirstLaunchWritesDefaultsAndSetsUpTheDirector) {
    Driver d;
    d.launchGame();
    d.frame();
    eng::Store& s = d.store();

    EXPECT_TRUE(s.getBoolForKey("FistTime"));
    EXPECT_EQ(s.getIntegerForKey("CoinValue"), 200);
    for (int dish = 0; dish <= 14; ++dish) {
        // Presence is checked first, since a missing key would also read as false.
        ASSERT_TRUE(s.has(doneFlagKey(dish))) << dish;
        EXPECT_FALSE(s.getBoolForKey(doneFlagKey(dish))) << dish;
    }
    EXPECT_FALSE(s.has(doneFlagKey(15)));
    EXPECT_EQ(countKeysWithPrefix(s, "\x10" "ViewIsDone"), 15);
    EXPECT_TRUE(s.getBoolForKey("SamosaView"));
    EXPECT_TRUE(s.getBoolForKey("SamosaFistTime"));
    EXPECT_FALSE(s.has("FistTimeHint"));
    EXPECT_EQ(s.getIntegerForKey("SpineResetData"), 1000);
    EXPECT_EQ(s.getIntegerForKey("SpineIndex"), 1);
    EXPECT_TRUE(s.has("IsAppOpenFirsTime_Spine"));
    // With true as the fallback, a missing key cannot pass for a stored false. The same trick is
    // used in the tests below.
    EXPECT_FALSE(s.getBoolForKey("IsAppOpenFirsTime_Spine", true));
    EXPECT_EQ(countKeysWithPrefix(s, "SpineDataFlag_"), 0);  // nothing to walk on a first launch
    EXPECT_FLOAT_EQ(s.getFloatForKey("AdScaleRatio"), 1.0f);
    EXPECT_FLOAT_EQ(s.getFloatForKey("Scale_Ratio"), 1.0f);
    EXPECT_TRUE(s.has("Ad_Gravity_Bottom"));
    EXPECT_FALSE(s.getBoolForKey("Ad_Gravity_Bottom", true));

    // These are globals, not stored keys. Their load values are false, 0 and 1.0, so the launch
    // itself must have set them.
    EXPECT_TRUE(isIphone5);
    EXPECT_EQ(I5_Width, 120);
    EXPECT_FLOAT_EQ(BtnScaleY, 0.8f);

    eng::Director& dir = d.engine().director();
    ASSERT_NE(dir.openGLView(), nullptr);
    EXPECT_EQ(dir.openGLView()->name(), "AndroidSampleProject");
    EXPECT_EQ(dir.openGLView()->designResolution(), eng::Size(1024, 768));
    EXPECT_EQ(dir.openGLView()->policy(), eng::GLView::Policy::ExactFit);
    EXPECT_EQ(dir.winSize(), eng::Size(1024, 768));
    EXPECT_FALSE(dir.isDisplayStats());
    EXPECT_DOUBLE_EQ(dir.animationInterval(), 1.0 / 60);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((eng::GLView::glContextAttrs()), (std::array<int, 7>{8, 8, 8, 8, 24, 8, 0}));
    EXPECT_NE(d.sceneClass(), "none");

    int startLines = 0;
    for (const eng::AndroidLogLine& l : d.logs().android) {
        if (l.tag != "main") continue;
        ++startLines;
        EXPECT_EQ(l.priority, eng::ANDROID_LOG_DEBUG_);
        EXPECT_EQ(l.text, "appStart");
    }
    EXPECT_EQ(startLines, 1);
}

TEST(Startup, LaterLaunchesKeepProgressAndRewriteTheBannerAndBookkeepingKeys) {
    Driver d;
    d.launchGame();
    d.frame();
    eng::Store& s = d.store();
    // The edits fall into two groups: coins, done flags, guided mode and the book hint must
    // survive a launch, while the scale, banner and Spine keys must be written over.
    s.setIntegerForKey("CoinValue", 57);
    s.setBoolForKey(doneFlagKey(3), true);
    s.setBoolForKey("SamosaFistTime", false);
    s.setBoolForKey("FistTimeHint", true);
    s.setFloatForKey("Scale_Ratio", 0.85f);
    s.setFloatForKey("AdScaleRatio", 0.5f);
    s.setBoolForKey("Ad_Gravity_Bottom", true);
    s.setIntegerForKey("SpineIndex", 9);
    s.setBoolForKey("IsAppOpenFirsTime_Spine", true);
    d.frame();

    // The second relaunch starts from what the first one wrote, so a value that drifts from launch
    // to launch would show.
    for (int launch = 2; launch <= 3; ++launch) {
        d.relaunch();
        d.frame();
        eng::Store& t = d.store();
        SCOPED_TRACE(launch);
        EXPECT_EQ(t.getIntegerForKey("CoinValue"), 57);
        EXPECT_TRUE(t.getBoolForKey(doneFlagKey(3)));
        EXPECT_FALSE(t.getBoolForKey(doneFlagKey(4), true));
        EXPECT_FALSE(t.getBoolForKey("SamosaFistTime", true));
        EXPECT_TRUE(t.getBoolForKey("FistTimeHint"));
        EXPECT_FLOAT_EQ(t.getFloatForKey("Scale_Ratio"), 1.0f);
        EXPECT_FLOAT_EQ(t.getFloatForKey("AdScaleRatio"), 1.0f);
        EXPECT_FALSE(t.getBoolForKey("Ad_Gravity_Bottom", true));
        EXPECT_EQ(t.getIntegerForKey("SpineIndex"), 1);
        EXPECT_FALSE(t.getBoolForKey("IsAppOpenFirsTime_Spine", true));
        EXPECT_EQ(t.getIntegerForKey("SpineResetData"), 1000);
        // No string stored under "1000": the flag of the empty name.
        EXPECT_TRUE(t.has("SpineDataFlag_"));
        // The first launch left SpineResetData at 1000, so the walk covers the single entry 1000.
        // Both relaunches write the same key, and the count stays at 1.
        EXPECT_EQ(countKeysWithPrefix(t, "SpineDataFlag_"), 1);
    }
}

TEST(Startup, BookkeepingWalksTheStoredRangeWithinItsCap) {
    struct Case {
        // The walk runs from 1000 up to and including this value: 1002 gives 1000, 1001 and 1002,
        // so three flags, and 999 gives none. INT_MAX must stop at the cap.
        int resetData;
        int flags;
    } cases[] = {
        {0, 0}, {-7, 0}, {999, 0}, {1000, 1}, {1002, 3}, {INT_MAX, kSpineMaxEntries}, {INT_MIN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resetData);
        Driver d;
        d.launchGame();
        d.frame();
        eng::Store& s = d.store();
        // Names are stored for five entries beyond the cap, each different, so a walk that went
        // too far would add flags to the count. Entries without a name would all share one flag
        // and hide it.
        for (int i = kSpineFirstEntry; i < kSpineFirstEntry + kSpineMaxEntries + 5; ++i)
            s.setStringForKey(std::to_string(i), "n" + std::to_string(i));
        // Replaces the 1000 that the launch above wrote; the next launch reads this value and then
        // puts 1000 back.
        s.setIntegerForKey("SpineResetData", c.resetData);
        d.frame();
        d.relaunch();
        eng::Store& t = d.store();
        EXPECT_EQ(countKeysWithPrefix(t, "SpineDataFlag_"), c.flags);
        if (c.flags > 0) {
            EXPECT_TRUE(t.has("SpineDataFlag_n1000"));
            EXPECT_FALSE(t.getBoolForKey("SpineDataFlag_n1000", true));
        }
        EXPECT_EQ(t.getIntegerForKey("SpineResetData"), 1000);
    }
}

// What keeps guided mode from being switched on again is the stored "SamosaView", not the value of
// "SamosaFistTime": the false set here survives a relaunch until "SamosaView" is erased.
TEST(Startup, GuidedModeIsSwitchedOnOnlyOnce) {
    Driver d;
    d.launchGame();
    d.frame();
    d.store().setBoolForKey("SamosaFistTime", false);
    d.frame();
    d.relaunch();
    EXPECT_FALSE(d.store().getBoolForKey("SamosaFistTime", true));

    // A store that lost "SamosaView" (but not "FistTime") turns it on again.
    d.store().erase("SamosaView");
    d.frame();
    d.relaunch();
    EXPECT_TRUE(d.store().getBoolForKey("SamosaFistTime"));
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 200);
}

TEST(Startup, BackgroundSilencesAndForegroundRestoresTheSwitchesThatAreOn) {
    struct Case {
        int music, effects;
    } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        Driver d;
        d.launchGame();
        d.frame();
        // Set after the launch, so that the foreground hook finds these values when it picks the
        // volumes.
        music = c.music;
        effects = c.effects;
        eng::Audio& a = d.audio();
        a.setLength("loop.mp3", 10);
        // A looping effect cannot run out during the test, so its state afterwards comes from the
        // hooks alone.
        unsigned id = a.playEffect("loop.mp3", true);

        d.background();
        EXPECT_TRUE(d.engine().director().isPaused());
        EXPECT_TRUE(a.isPaused(id));
        EXPECT_EQ(a.effectsVolume(), 0.0f);
        EXPECT_EQ(a.backgroundMusicVolume(), 0.0f);
        d.frame(5);

        d.foreground();
        EXPECT_FALSE(d.engine().director().isPaused());
        // The effect resumes even when effects are off; the switch acts through the volume. With
        // music 0 and effects 1, the volumes come back as 0 and 1.
        EXPECT_TRUE(a.isPlaying(id));
        EXPECT_EQ(a.backgroundMusicVolume(), c.music ? 1.0f : 0.0f);
        EXPECT_EQ(a.effectsVolume(), c.effects ? 1.0f : 0.0f);
    }
}

TEST(Startup, ResetRestoresEveryLoadValue) {
    // Each global first gets a value that differs from its load value, so one the reset forgets
    // makes its check fail.
    ChoisePlayArea = 7;
    StoerString = {"Great"};
    InstructionStoerString = {"Mix"};
    ViewFail = true;
    // Only a non-null address is wanted here. No CoinCount lives there, so the pointer must not be
    // followed or deleted; the same holds for setting.
    CoinClass = reinterpret_cast<CoinCount*>(&ChoisePlayArea);
    setting = reinterpret_cast<SettingPanel*>(&ChoisePlayArea);
    Supermarketviewstart = isIphone5 = isFirstTimeScale = true;
    isMoreAppShowFromService = isshowFullAdAtLevelScreenFromService = FullAdClosed = true;
    I5_Width = 120;
    BtnScaleY = 0.8f;
    ProgressBarSpeed = 9;
    music = effects = 0;
    ScalePixels = 1;
    MoreAppPath = "p";
    MoreAppImgPath = MoreAppImgUrl = MoreAppBTNImgPath = MoreAppBTNImgUrl = {"x"};
    MoreAppExtras = {1};
    MoreInterstitialDisplayRate = MoreInterstitialRefreshRate = MoreBTNRefreshRate = 0;

    eng::appReset();

    EXPECT_EQ(ChoisePlayArea, 3);
    EXPECT_TRUE(StoerString.empty());
    EXPECT_TRUE(InstructionStoerString.empty());
    EXPECT_FALSE(ViewFail);
    EXPECT_EQ(CoinClass, nullptr);
    EXPECT_EQ(setting, nullptr);
    // Joined with ||, so a single switch left on is enough to fail.
    EXPECT_FALSE(Supermarketviewstart || isIphone5 || isFirstTimeScale);
    EXPECT_FALSE(isMoreAppShowFromService || isshowFullAdAtLevelScreenFromService || FullAdClosed);
    EXPECT_EQ(I5_Width, 0);
    EXPECT_EQ(BtnScaleY, 1.0f);
    EXPECT_EQ(ProgressBarSpeed, 1.5f);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(ScalePixels, 100.0f);
    EXPECT_TRUE(MoreAppPath.empty());
    EXPECT_TRUE(MoreAppImgPath.empty() && MoreAppImgUrl.empty() && MoreAppBTNImgPath.empty() &&
                MoreAppBTNImgUrl.empty() && MoreAppExtras.empty());
    EXPECT_EQ(MoreInterstitialDisplayRate, 3);
    EXPECT_EQ(MoreInterstitialRefreshRate, 3);
    EXPECT_EQ(MoreBTNRefreshRate, 3);
}

// Every set is on disk by the end of its frame, flushed or not: a kill loses at most the frame
// it happens in. The done-flag keys (leading byte 0x10) come back byte for byte.
TEST(Startup, UnflushedChangesSurviveAKillAfterTheirFrame) {
    eng::testing::DriverOptions o;
    // The process id keeps test runs going on at the same time from sharing a file.
    o.store = ::testing::TempDir() + "startup_kill_" + std::to_string(::getpid()) + ".store";
    // A file left by an earlier run would make the launch below a later launch instead of a first
    // one.
    std::remove(o.store.c_str());
    {
        // The inner block destroys this driver before the second one opens the same file.
        Driver d(o);
        d.launchGame();
        d.frame();
        d.store().setIntegerForKey("CoinValue", 150);  // as the coin box does: no flush
        d.store().setBoolForKey(doneFlagKey(2), true);
        d.frame();
        // No frame follows this set, so the next launch must find 150 and not 10.
        d.store().setIntegerForKey("CoinValue", 10);  // the frame of the kill
        d.kill();
    }
    Driver again(o);
    again.launchGame();
    again.frame();
    EXPECT_EQ(again.store().getIntegerForKey("CoinValue"), 150);
    EXPECT_TRUE(again.store().getBoolForKey(doneFlagKey(2)));
    EXPECT_EQ(countKeysWithPrefix(again.store(), "\x10" "ViewIsDone"), 15);
    // If the leading byte were dropped in saving or loading, the flag would come back under this
    // plain name.
    EXPECT_FALSE(again.store().has("ViewIsDone2"));
    std::remove(o.store.c_str());
}
