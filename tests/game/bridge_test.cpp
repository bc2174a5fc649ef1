// The Java bridge: the facade's static calls, the analytics forwarding, the native callbacks and
// their hand-over to the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/bridge/native_callbacks.h"
#include "frame/bridge/settings.h"
#include "frame/globals.h"

using eng::testing::Driver;
using gameconfig::JavaClass;
namespace fj = eng::fakejava;

namespace {

// Texts of the engine log in the order written. Android log lines are kept in a separate list and
// do not show up here.
std::vector<std::string> engineLog(Driver& d) {
    std::vector<std::string> out;
    for (const eng::LogLine& l : d.logs().engine) out.push_back(l.text);
    return out;
}

// The calls that found their method.
std::vector<fj::Call> madeCalls() {
    // The fake Java side also records lookups that failed, with found false. Tests that count real
    // calls go through this filter, while tests that want no contact with Java at all look at
    // fj::calls() directly.
    std::vector<fj::Call> out;
    for (const fj::Call& c : fj::calls())
        if (c.found) out.push_back(c);
    return out;
}

// Stand for what Java passes to a native method, so tests can call the exported callbacks
// directly.
JNIEnv* env() { return fj::env(); }
jobject self() { return fj::thisObject(); }

}  // namespace

// Runs each facade function alone and compares the one call it makes with a row of the table. A
// renamed method or a changed signature fails here, where on a device it would only show up as a
// failed lookup.
TEST(Bridge, FacadeCallsReachTheirJavaClassWithNameSignatureAndArguments) {
    struct Case {
        const char* what;
        std::function<void()> op;
        JavaClass role;
        const char* method;
        // JNI type descriptor: arguments in brackets, then the result. "(Ljava/lang/String;I)V"
        // takes a string and an int and returns nothing, "()Z" returns a boolean, and "F" at the
        // end a float.
        const char* signature;
        // Arguments as text, in the order Java receives them, which can differ from the C++ order:
        // submitScore(42, "board1") arrives as "board1", "42".
        std::vector<std::string> args;
    };
    // On/off pairs mostly call two methods without arguments instead of passing a flag. The video
    // row has no arguments either: its item name goes to the store, not to Java.
    const Case cases[] = {
        {"popup on", [] { demoClass::VaskPromotion_ShowHomeScreenPopup(true); }, JavaClass::MainActivity, "mainScreenTrue", "()V", {}},
        {"popup off", [] { demoClass::VaskPromotion_ShowHomeScreenPopup(false); }, JavaClass::MainActivity, "mainScreenFalse", "()V", {}},
        {"hide more", [] { demoClass::VaskPromotion_HideMoreButton(); }, JavaClass::MainActivity, "hideMore", "()V", {}},
        {"show more", [] { demoClass::VaskPromotion_ShowMoreButton(); }, JavaClass::MainActivity, "showMore", "()V", {}},
        {"interstitial", [] { demoClass::ShowFullScreenAd(); }, JavaClass::AdvertActivity, "showInterstitialAd", "()V", {}},
        {"video", [] { demoClass::showVideoAd("Item1"); }, JavaClass::AdvertActivity, "showVideoAd", "()V", {}},
        {"more apps", [] { demoClass::MoreAppBTNOnClickListener(true); }, JavaClass::MainActivity, "MoreAppBTNOnClickListenerF", "()V", {}},
        {"exit prompt", [] { demoClass::getInstance(); }, JavaClass::MainActivity, "getInstance", "()V", {}},
        {"banner on", [] { demoClass::Show_Banner(); }, JavaClass::MainActivity, "adshow", "()V", {}},
        {"banner off", [] { demoClass::Hide_Banner(); }, JavaClass::MainActivity, "adhide", "()V", {}},
        {"rect on", [] { demoClass::Show_Small_Ad(); }, JavaClass::AdvertActivity, "showRectAd", "()V", {}},
        {"rect off", [] { demoClass::Hide_Small_Ad(); }, JavaClass::AdvertActivity, "hideRectAd", "()V", {}},
        {"internet", [] { demoClass::CheckInternetConnection(); }, JavaClass::AdvertActivity, "isInternetAvailable", "()V", {}},
        {"version", [] { demoClass::isNewVersionOfAppInstalled(); }, JavaClass::MainActivity, "CheckInstalledAppVersion", "()Z", {}},
        {"duration", [] { demoClass::GetSoundDuration("pan.mp3"); }, JavaClass::MediaManager, "getTotalDuration", "(Ljava/lang/String;)F", {"pan.mp3"}},
        {"sign in", [] { demoClass::signIn(); }, JavaClass::MainActivity, "signin", "()V", {}},
        {"sign out", [] { demoClass::signOut(); }, JavaClass::MainActivity, "signout", "()V", {}},
        {"score", [] { demoClass::submitScore(42, "board1"); }, JavaClass::MainActivity, "submitScore", "(Ljava/lang/String;I)V", {"board1", "42"}},
        {"leaderboard", [] { demoClass::showLeaderboard("lb"); }, JavaClass::MainActivity, "showLeaderboard", "(Ljava/lang/String;)V", {"lb"}},
        {"rate", [] { demoClass::rateThisApp(); }, JavaClass::Bridge, "rateThisApp", "()V", {}},
        {"multitouch on", [] { demoClass::setMultiTouchOn(true); }, JavaClass::GLSurfaceView, "multitouchon", "()V", {}},
        {"multitouch off", [] { demoClass::setMultiTouchOn(false); }, JavaClass::GLSurfaceView, "multitouchoff", "()V", {}},
        {"uncaught", [] { setTrackUncaughtExceptionsJni(true); }, JavaClass::Analytics, "setTrackUncaughtExceptions", "(Z)V", {"true"}},
        {"interval", [] { setDispatchIntervalJni(30); }, JavaClass::Analytics, "setDispatchInterval", "(I)V", {"30"}},
        {"tracker", [] { setTrackerWithTrackingIdJni("QZ-1"); }, JavaClass::Analytics, "setTrackerWithTrackingId", "(Ljava/lang/String;)V", {"QZ-1"}},
        {"screen", [] { sendScreenJni("Tumblestewery : MainScreen"); }, JavaClass::Analytics, "sendScreen", "(Ljava/lang/String;)V", {"Tumblestewery : MainScreen"}},
        {"event", [] { sendEventJni("c", "a", "l", 7); }, JavaClass::Analytics, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", {"c", "a", "l", "7"}},
        {"dimension", [] { setCustomDimensionJni(2, "v"); }, JavaClass::Analytics, "setCustomDimension", "(ILjava/lang/String;)V", {"2", "v"}},
    };
    Driver d;
    d.launchGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the launch or the previous case recorded, so that the count of one below
        // belongs to this case alone.
        fj::clearCalls();
        c.op();
        std::vector<fj::Call> made = madeCalls();
        // Stops before made[0] is read if nothing was called.
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].cls, gameconfig::javaClass(c.role));
        EXPECT_EQ(made[0].method, c.method);
        EXPECT_EQ(made[0].signature, c.signature);
        EXPECT_EQ(made[0].args, c.args);
    }
}

// These functions answer with a constant, read the store or do nothing. The check at the end uses
// the full record, so even a failed method lookup would count as contact with Java.
TEST(Bridge, FacadeWithoutJavaCallsNothingOrReadsTheStore) {
    Driver d;
    d.launchGame();
    fj::clearCalls();
    EXPECT_TRUE(demoClass::isSignInLeaderboard());
    EXPECT_TRUE(demoClass::isAdVisible());
    EXPECT_TRUE(demoClass::isGameAvailable("x"));
    EXPECT_EQ(demoClass::addPath(), "");
    // The unlock state is a bool in the store under the item's own name, and a name never stored
    // reads as locked.
    EXPECT_FALSE(demoClass::isItemUnlock("NeverStored"));
    d.store().setBoolForKey("Item1", true);
    EXPECT_TRUE(demoClass::isItemUnlock("Item1"));
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadVaskPromotion();
    demoClass::saveToGallry("p");
    demoClass::Open_Share_Sheet();
    demoClass::StartAnimation();
    demoClass::StopAnimation();
    demoClass::OpenCamera();
    demoClass::CloseCamera();
    demoClass::My_LanguageCodeIs(2);
    // The GoogleAnalytics class stays within C++, unlike the free functions ending in Jni, which
    // do call Java.
    GoogleAnalytics::setTrackerWithTrackingId("QZ-1");
    GoogleAnalytics::sendScreen("Tumblestewery : MainScreen");
    GoogleAnalytics::setTrackUncaughtExceptions(true);
    GoogleAnalytics::setDispatchInterval(1);
    GoogleAnalytics::setCustomDimension(1, "x");
    GoogleAnalytics::sendEvent("c", "a", "l", 1);
    EXPECT_TRUE(fj::calls().empty());
}

TEST(Bridge, AnswersOfJavaAndTheDefaultsWhenAMethodIsMissing) {
    Driver d;
    d.launchGame();
    std::string main = gameconfig::javaClass(JavaClass::MainActivity);
    std::string media = gameconfig::javaClass(JavaClass::MediaManager);

    // The fake returns these values for the named methods, which shows that the Java result is
    // passed through and logged.
    fj::setBoolResult("CheckInstalledAppVersion", true);
    fj::setFloatResult("getTotalDuration", 2.5f);
    EXPECT_TRUE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_FLOAT_EQ(demoClass::GetSoundDuration("pan.mp3"), 2.5f);
    EXPECT_TRUE(d.logs().contains("CheckInstalledAppVersion==========1"));
    EXPECT_TRUE(d.logs().contains("abc=======2.500000"));

    // With its method missing, each function has to fall back: false for the version check, 0 for
    // the duration, and no effect for the void call. Records and logs are cleared after this
    // set-up so the counts below start from zero.
    fj::setMissing(main, "CheckInstalledAppVersion");
    fj::setMissing(media, "getTotalDuration");
    fj::setMissing(main, "hideMore");
    fj::clearCalls();
    d.logs().clear();
    EXPECT_FALSE(demoClass::isNewVersionOfAppInstalled());
    EXPECT_EQ(demoClass::GetSoundDuration("pan.mp3"), 0.0f);
    demoClass::VaskPromotion_HideMoreButton();
    EXPECT_TRUE(madeCalls().empty());
    EXPECT_EQ(fj::calls().size(), 3u);  // three lookups that missed
    // A miss on the facade is silent in the engine log, unlike the analytics functions, which
    // report it in the Android log.
    EXPECT_TRUE(d.logs().engine.empty());
    // The next call after a miss goes through.
    demoClass::ShowFullScreenAd();
    // In JNI a failed method lookup leaves an exception pending, which has to be cleared before
    // other calls are made, so one miss must not spoil the call after it.
    EXPECT_EQ(madeCalls().size(), 1u);
}

// Both misses are reported at debug priority under one tag. sendScreenJni writes "called" before
// its lookup and setCustomDimensionJni has no such line, hence three lines for two calls.
TEST(Bridge, AnalyticsForwardingLogsAMissingMethod) {
    Driver d;
    d.launchGame();
    std::string cls = gameconfig::javaClass(JavaClass::Analytics);
    for (const char* m : {"sendScreen", "setCustomDimension"}) fj::setMissing(cls, m);
    d.logs().clear();
    sendScreenJni("Tumblestewery : MainScreen");
    setCustomDimensionJni(1, "x");
    std::vector<std::string> lines;
    for (const eng::AndroidLogLine& l : d.logs().android) {
        EXPECT_EQ(l.tag, "GoogleAnalyticsJni");
        EXPECT_EQ(l.priority, eng::ANDROID_LOG_DEBUG_);
        lines.push_back(l.text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"called", "Failed to find static method of sendScreen",
                                               "Failed to find static method of setCustomDimension"}));
}

// A class can be set at run time with dots in its name and reaches JNI with slashes, the form JNI
// lookups need.
TEST(Bridge, JavaClassPathsAreConfiguration) {
    Driver d;
    d.launchGame();
    gameconfig::setJavaClass(JavaClass::AdvertActivity, "org.example.Ads");
    fj::clearCalls();
    demoClass::ShowFullScreenAd();
    ASSERT_EQ(madeCalls().size(), 1u);
    EXPECT_EQ(madeCalls()[0].cls, "org/example/Ads");
    EXPECT_EQ(gameconfig::trackingId(), "QZ-864207319-5");
    EXPECT_FALSE(gameconfig::privacyPolicyUrl().empty());
    // The change lives in global state, so the reset has to bring the default class back, or it
    // would carry over into later tests.
    eng::appReset();
    EXPECT_EQ(gameconfig::javaClass(JavaClass::AdvertActivity).find("org/example"), std::string::npos);
}

// A rewarded video: the key is stored before the Java call (even when Java lacks the method), and
// the reward callback sets that key's flag at the start of the next frame.
TEST(Bridge, VideoThenRewardSetsTheItemFlag) {
    // The second round shows that the store write does not depend on the Java call succeeding.
    for (bool javaHasVideo : {true, false}) {
        SCOPED_TRACE(javaHasVideo);
        Driver d;
        d.launchGame();
        if (!javaHasVideo) fj::setMissing(gameconfig::javaClass(JavaClass::AdvertActivity), "showVideoAd");
        demoClass::showVideoAd("Item1");
        EXPECT_EQ(d.store().getStringForKey("TempItem"), "Item1");
        EXPECT_FALSE(demoClass::isItemUnlock("Item1"));

        // The callback only queues its work, even when called on the main thread, so the flag is
        // still unset on the next line and set after one frame. The 5 is only seen in the log; the
        // item itself is a plain flag.
        BRIDGE_JNI(getReward)(env(), self(), 5);
        EXPECT_FALSE(demoClass::isItemUnlock("Item1"));  // not before the frame
        d.frame();
        EXPECT_TRUE(demoClass::isItemUnlock("Item1"));
        EXPECT_TRUE(d.logs().contains("Reward getReward : 5"));
    }
}

// Without "TempItem" the reward lands on the empty key, which the store keeps like any other.
TEST(Bridge, RewardWithoutAnItemSetsTheEmptyKeyAndItSurvives) {
    Driver d;
    d.launchGame();
    d.store().erase("TempItem");
    BRIDGE_JNI(getReward)(env(), self(), 1);
    d.frame();
    EXPECT_TRUE(d.store().has(""));
    EXPECT_TRUE(d.store().getBoolForKey(""));
    // Starts again from the stored data, so the entry must survive being written and read back,
    // together with the coin entry checked after it.
    d.relaunch();
    EXPECT_TRUE(d.store().getBoolForKey(""));
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 200);
}

// Leading white space and one sign are accepted, reading stops at the first other character, and
// no digits gives 0. Too large a number ends at the int limit: 2147483648 is one above INT_MAX and
// gives INT_MAX. The limit goes by value, not by digit count, so 24 digits that are mostly zeros
// still give 42.
TEST(Bridge, PixelCountParsesLikeAtoiButClamps) {
    struct Case {
        const char* text;
        int n;
    } cases[] = {
        {"84", 84}, {"  84", 84}, {"\t\n+7", 7}, {"-3x", -3}, {"12px34", 12}, {"", 0}, {"abc", 0}, {"-", 0},
        {" +", 0}, {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN}, {"-99999999999999999999999", INT_MIN}, {"000000000000000000000042", 42},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDecimalClamped(c.text), c.n) << '"' << c.text << '"';
}

// The callback stores n + 1 as the pixel count and compares it, as a percentage, with the scene's
// vertical scale. Where they differ the scale becomes 0.85 whatever n was: "84" gives 85 / 100,
// which differs from 1.0, and "abc" gives 1 / 100 and ends at 0.85 as well. Where they match, as
// "99" does with 100 / 100, scale and stored ratio stay.
TEST(Bridge, ScaleMyViewSqueezesTheRunningSceneOnceItDiffers) {
    struct Case {
        const char* text;
        bool gravityBottom;
        float startScaleY;
        float wantScaleY;
        float wantRatio;  // "Scale_Ratio" after the call (1.0 from start-up when untouched)
        // Follows the gravity flag, also in rows where the scale is left alone: 1 keeps the top
        // edge in place when the flag is set, 0 the bottom edge when it is not.
        float wantAnchorY;
        // Always n + 1. In the clamped row the sum is made in float, because adding 1 to INT_MAX
        // as an int would overflow.
        float wantPixels;
    } cases[] = {
        {"84", false, 1.0f, 0.85f, 0.85f, 0.0f, 85},
        {"84", false, 0.85f, 0.85f, 1.0f, 0.0f, 85},   // already at 0.85: left alone
        {"84", true, 1.0f, 0.85f, 0.85f, 1.0f, 85},
        {"99", true, 1.0f, 1.0f, 1.0f, 1.0f, 100},     // 100/100 equals the scale
        {"abc", false, 1.0f, 0.85f, 0.85f, 0.0f, 1},   // no digits: n = 0
        {"99999999999999", false, 1.0f, 0.85f, 0.85f, 0.0f, float(INT_MAX) + 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " bottom " << c.gravityBottom << " from " << c.startScaleY);
        Driver d;
        d.launchGame();
        d.frame();
        eng::Scene* scene = d.engine().director().runningScene();
        ASSERT_NE(scene, nullptr);
        // Set before the callback runs, since the outcome depends on the scale it finds.
        scene->setScaleY(c.startScaleY);
        d.store().setBoolForKey("Ad_Gravity_Bottom", c.gravityBottom);
        fj::clearCalls();

        BRIDGE_JNI(ScaleMyView)(env(), self(), fj::newString(c.text));
        d.frame();
        EXPECT_EQ(ScalePixels, c.wantPixels);
        EXPECT_FLOAT_EQ(scene->scaleY(), c.wantScaleY);
        EXPECT_FLOAT_EQ(scene->scaleX(), 1.0f);
        EXPECT_EQ(scene->anchorPoint(), eng::Vec2(0.5f, c.wantAnchorY));
        EXPECT_FLOAT_EQ(d.store().getFloatForKey("Scale_Ratio"), c.wantRatio);
        // With a running scene Java is not told anything; the next test covers the other branch.
        EXPECT_TRUE(madeCalls().empty());
        // The log shows n itself, before the 1 is added.
        EXPECT_TRUE(d.logs().contains(std::to_string(parseDecimalClamped(c.text)) + " View Scale"));
    }
}

// With nothing to squeeze, the callback asks Java to remove its bar instead. The pixel count and
// the log line are still written, but no ratio is stored.
TEST(Bridge, ScaleMyViewWithoutASceneOnlyTellsJava) {
    Driver d;  // nothing launched, no scene runs
    BRIDGE_JNI(ScaleMyView)(env(), self(), fj::newString("84"));
    d.frame();
    std::vector<fj::Call> made = madeCalls();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].cls, gameconfig::javaClass(JavaClass::Bridge));
    EXPECT_EQ(made[0].method, "taskbarRemoveCallback");
    EXPECT_EQ(made[0].signature, "()V");
    EXPECT_EQ(ScalePixels, 85.0f);
    EXPECT_EQ(engineLog(d), (std::vector<std::string>{"84 View Scale"}));
    EXPECT_FALSE(d.store().has("Scale_Ratio"));
}

// The first three numbers set the display, refresh and button rates by position. Missing ones
// leave the rate at its 3 and a fourth is kept in the list only: {5, 6} gives 5, 6, 3.
TEST(Bridge, ExtrasSetTheRatesTheyReach) {
    struct Case {
        std::vector<int> extras;
        int display, refresh, button;
    } cases[] = {
        {{}, 3, 3, 3}, {{5}, 5, 3, 3}, {{5, 6}, 5, 6, 3}, {{5, 6, 7}, 5, 6, 7}, {{5, 6, 7, 8}, 5, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extras.size());
        Driver d;
        d.launchGame();
        d.frame();
        // An old value that must be gone afterwards, even when the new list is empty.
        MoreAppExtras = {99};
        d.logs().clear();
        BRIDGE_JNI(getMoreAppExtras)(env(), self(), fj::newIntArray(c.extras));
        d.frame();
        EXPECT_EQ(MoreAppExtras, c.extras);
        EXPECT_EQ(MoreInterstitialDisplayRate, c.display);
        EXPECT_EQ(MoreInterstitialRefreshRate, c.refresh);
        EXPECT_EQ(MoreBTNRefreshRate, c.button);
        // One line is expected per number received, including a fourth that sets no rate, between
        // a fixed opening line and two closing ones.
        std::vector<std::string> want = {"img Path"};
        for (int v : c.extras) want.push_back("MoreAppExtras : " + std::to_string(v));
        want.insert(want.end(), {"img Path 2", "img Path over"});
        EXPECT_EQ(engineLog(d), want);
    }
}

// Three callbacks are queued before a single frame, so the log also proves that they are applied
// in the order they were called.
TEST(Bridge, ImagePathCallbacksReplaceTheListsAndLogInOrder) {
    Driver d;
    d.launchGame();
    d.frame();
    // Old entries show that the lists are replaced, not extended; the empty URL array has to clear
    // its list.
    MoreAppImgPath = {"old"};
    MoreAppBTNImgUrl = {"old"};
    d.logs().clear();
    BRIDGE_JNI(getMoreAppImgPath)(env(), self(), fj::newStringArray({"a.png", "b.png"}), fj::newStringArray({"u1"}));
    BRIDGE_JNI(getMoreAppBtnImgPath)(env(), self(), fj::newStringArray({"btn.png"}), fj::newStringArray({}));
    BRIDGE_JNI(getMorePath)(env(), self(), fj::newString("/sdcard/more.png"));
    d.frame();
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(MoreAppImgUrl, (std::vector<std::string>{"u1"}));
    EXPECT_EQ(MoreAppBTNImgPath, (std::vector<std::string>{"btn.png"}));
    EXPECT_TRUE(MoreAppBTNImgUrl.empty());
    EXPECT_EQ(MoreAppPath, "/sdcard/more.png");
    // The lines are compared exactly as written: URLs of the first callback share the label of its
    // paths, and the single path is logged under MoreAppBTNImgPath.
    EXPECT_EQ(engineLog(d), (std::vector<std::string>{
                                "img Path", "MoreAppImgPath : a.png", "MoreAppImgPath : b.png", "img Path 1",
                                "MoreAppImgPath : u1", "img Path over",
                                "img Path", "MoreAppBTNImgPath : btn.png", "img Path 1", "img Path 2", "img Path over",
                                "MoreAppBTNImgPath : /sdcard/more.png", "img Path 1"}));
}

TEST(Bridge, FlagPauseAndLogCallbacks) {
    Driver d;
    d.launchGame();
    d.frame();
    d.logs().clear();
    BRIDGE_JNI(isMoreAppShowFromService)(env(), self(), JNI_TRUE);
    BRIDGE_JNI(isshowFullAdAtLevelScreenFromService)(env(), self(), JNI_TRUE);
    BRIDGE_JNI(FullAdClosedCallback)(env(), self(), JNI_TRUE);
    BRIDGE_JNI(videoFailCallback)(env(), self());
    BRIDGE_JNI(InternetFalseCallback)(env(), self());
    BRIDGE_JNI(InternetTrueCallback)(env(), self());
    BRIDGE_JNI(SignInSuccessfully)(env(), self());
    BRIDGE_JNI(SignOutSuccessfully)(env(), self());
    BRIDGE_JNI(PauseView)(env(), self());
    // Nothing may change before the frame, neither the flags nor the director's pause state.
    EXPECT_FALSE(isMoreAppShowFromService);
    EXPECT_FALSE(d.engine().director().isPaused());
    d.frame();
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_TRUE(isshowFullAdAtLevelScreenFromService);
    EXPECT_TRUE(FullAdClosed);
    EXPECT_TRUE(d.engine().director().isPaused());
    // Just three of these callbacks write to the engine log; flags, sign-in, sign-out and pause
    // leave no line there.
    EXPECT_EQ(engineLog(d), (std::vector<std::string>{"Reward Video Fail Callback", "Internet False Callback",
                                                      "Internet True Callback"}));
    // The queue still runs while the director is paused.
    BRIDGE_JNI(ResumeView)(env(), self());
    BRIDGE_JNI(isMoreAppShowFromService)(env(), self(), JNI_FALSE);
    d.frame();
    EXPECT_FALSE(d.engine().director().isPaused());
    // If the queue stopped with the director, a paused game could never be resumed from Java.
    EXPECT_FALSE(isMoreAppShowFromService);
}

// First fires each callback without arguments, which has to be accepted and survive a frame, then
// some again with arguments given as text. Only an unknown name returns false.
TEST(Bridge, EveryCallbackCanBeFiredByName) {
    Driver d;
    d.launchGame();
    d.frame();
    for (const char* name : {"getMorePath", "isMoreAppShowFromService", "isshowFullAdAtLevelScreenFromService",
                             "PauseView", "ResumeView", "FullAdClosedCallback", "getMoreAppImgPath",
                             "getMoreAppBtnImgPath", "getMoreAppExtras", "getReward", "videoFailCallback",
                             "InternetFalseCallback", "InternetTrueCallback", "SignInSuccessfully",
                             "SignOutSuccessfully", "ScaleMyView"})
        EXPECT_TRUE(eng::callNativeCallback(name, {})) << name;
    EXPECT_FALSE(eng::callNativeCallback("NoSuchCallback", {}));
    // Applies the effects queued so far, so that the values checked below come from the second set
    // of calls.
    d.frame();

    d.store().setStringForKey("TempItem", "Item1");
    eng::callNativeCallback("getReward", {"5"});
    // The "|" ends the first array and starts the second: two paths before it, one URL after it.
    eng::callNativeCallback("getMoreAppImgPath", {"a.png", "b.png", "|", "u1"});
    // Text is converted to what the callback takes: numbers here, a boolean in the next call.
    eng::callNativeCallback("getMoreAppExtras", {"4", "5"});
    eng::callNativeCallback("isMoreAppShowFromService", {"true"});
    eng::callNativeCallback("getMorePath", {"/sdcard/more.png"});
    d.frame();
    EXPECT_TRUE(d.store().getBoolForKey("Item1"));
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(MoreAppImgUrl, (std::vector<std::string>{"u1"}));
    EXPECT_EQ(MoreAppExtras, (std::vector<int>{4, 5}));
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_EQ(MoreAppPath, "/sdcard/more.png");
}

// Java threads call in while frames run: every effect is applied, whole and in order, on the
// main thread.
TEST(Bridge, CallbacksFromAnotherThreadAreAppliedOnTheMainThread) {
    Driver d;
    d.launchGame();
    d.frame();
    constexpr int kRounds = 300;
    std::vector<jstring> paths;
    std::vector<jintArray> extras;
    for (int i = 0; i < kRounds; ++i) {
        // Each round sends different values, and the three numbers are consecutive, so a list
        // mixed from two rounds can be recognised: round 3 sends {3, 4, 5}, and a list starting 3,
        // 5 would be torn.
        paths.push_back(fj::newString("path" + std::to_string(i)));
        extras.push_back(fj::newIntArray({i, i + 1, i + 2}));
    }
    jobjectArray images = fj::newStringArray({"a.png", "b.png"});
    jobjectArray urls = fj::newStringArray({"u"});
    jstring pixels = fj::newString("84");
    JNIEnv* e = env();
    jobject me = self();

    // Written by the Java thread and read by the frame loop, hence atomic.
    std::atomic<bool> done{false};
    // Captures the objects made above by reference, so they have to outlive the thread. No check
    // that leaves the test early may stand between here and join(), because destroying a thread
    // that is still joinable ends the program.
    std::thread java([&] {
        for (int i = 0; i < kRounds; ++i) {
            BRIDGE_JNI(getMorePath)(e, me, paths[size_t(i)]);
            BRIDGE_JNI(getMoreAppExtras)(e, me, extras[size_t(i)]);
            BRIDGE_JNI(getMoreAppImgPath)(e, me, images, urls);
            BRIDGE_JNI(isMoreAppShowFromService)(e, me, (i % 2) ? JNI_TRUE : JNI_FALSE);
            BRIDGE_JNI(PauseView)(e, me);
            BRIDGE_JNI(ResumeView)(e, me);
            BRIDGE_JNI(ScaleMyView)(e, me, pixels);
        }
        done = true;
    });
    // Collected in a flag and checked after the join. Reading the list here needs no lock, since
    // callbacks change it only while a frame runs on this same thread.
    bool torn = false;
    while (!done) {
        d.frame();
        // Whole values only, never a torn list.
        torn |= !(MoreAppExtras.empty() || (MoreAppExtras.size() == 3 && MoreAppExtras[1] == MoreAppExtras[0] + 1));
    }
    java.join();
    // Calls made after the loop's last frame are still queued, so one more frame is needed before
    // the final values can be checked.
    d.frame();
    EXPECT_FALSE(torn);

    EXPECT_EQ(MoreAppPath, "path" + std::to_string(kRounds - 1));
    // The last round has i = 299, so the list ends as {299, 300, 301} and its third number, 301,
    // is the button rate.
    EXPECT_EQ(MoreAppExtras, (std::vector<int>{kRounds - 1, kRounds, kRounds + 1}));
    EXPECT_EQ(MoreBTNRefreshRate, kRounds + 1);
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"a.png", "b.png"}));
    // 299 is odd, so the last flag sent was true. Each round ends with resume after pause, so a
    // director still paused would mean the order was lost.
    EXPECT_TRUE(isMoreAppShowFromService);
    EXPECT_FALSE(d.engine().director().isPaused());
    EXPECT_FLOAT_EQ(d.engine().director().runningScene()->scaleY(), 0.85f);
    int extrasLines = 0;
    for (const std::string& l : engineLog(d)) extrasLines += l.rfind("MoreAppExtras : ", 0) == 0;
    // Three lines for each of 300 rounds, 900 in all: rounds are neither dropped nor merged, even
    // when several wait for the same frame.
    EXPECT_EQ(extrasLines, 3 * kRounds);
}
