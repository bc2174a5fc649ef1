/*
 * Handles start-up and the moves to background and foreground. appStart replaces the delegate and
 * registers the bridge callbacks. The launch method then makes sure a view exists, resets
 * per-launch store keys and layout globals, seeds first-run values and hands the splash scene to
 * the director. The background and foreground methods work as a pair around the director and the
 * audio volumes.
 */
#include "frame/app_delegate.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/store.h"
#include "frame/bridge/google_analytics.h"
#include "frame/bridge/native_callbacks.h"
#include "frame/bridge/settings.h"
#include "frame/globals.h"
#include "frame/screens.h"

namespace {
std::unique_ptr<AppDelegate> theDelegate;
}

namespace eng {

void appStart(JNIEnv*) {
    androidLog(ANDROID_LOG_DEBUG_, "main", "%s", __func__);
    // Destroys the old delegate before the new one is constructed; the next reset alone would let
    // the two overlap.
    theDelegate.reset();
    theDelegate.reset(new AppDelegate());
    registerBridgeCallbacks();
}

}  // namespace eng

AppDelegate::AppDelegate() = default;
AppDelegate::~AppDelegate() = default;

void AppDelegate::initGLContextAttrs() { eng::GLView::setGLContextAttrs({8, 8, 8, 8, 24, 8, 0}); }

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director* director = eng::Director::getInstance();
    eng::GLView* glview = director->openGLView();
    if (!glview) {
        glview = eng::GLView::create("AndroidSampleProject");
        director->setOpenGLView(glview);
    }

    eng::Store* store = eng::Store::getInstance();

    // Bookkeeping of the Java part's entries "1000".."SpineResetData" (at most kSpineMaxEntries).
    int64_t last = std::min<int64_t>(store->getIntegerForKey("SpineResetData"),
                                     int64_t(kSpineFirstEntry) + kSpineMaxEntries - 1);
    // The bound is inclusive and capped: a stored 1002 clears the flags named by entries 1000 to
    // 1002, 5000 stops at 1099, and a value below 1000 skips the loop.
    for (int64_t i = kSpineFirstEntry; i <= last; ++i) {
        std::string name = store->getStringForKey(std::to_string(i));
        store->setBoolForKey("SpineDataFlag_" + name, false);
        store->flush();
    }
    store->setIntegerForKey("SpineIndex", 1);
    store->flush();
    store->setBoolForKey("IsAppOpenFirsTime_Spine", false);
    store->flush();
    // Must follow the loop, which takes its bound from this key.
    store->setIntegerForKey("SpineResetData", kSpineFirstEntry);
    store->flush();

    store->setFloatForKey("AdScaleRatio", 1.0f);
    store->flush();
    store->setFloatForKey("Scale_Ratio", 1.0f);
    store->flush();
    store->setBoolForKey("Ad_Gravity_Bottom", false);
    store->flush();

    GoogleAnalytics::setTrackerWithTrackingId(gameconfig::trackingId());

    BtnScaleY = 0.8f;
    isIphone5 = true;
    I5_Width = 120;

    // Seeds the coins and dish flags once. Renaming this stored key would run the block again and
    // put a player's coins back to 200.
    if (!store->getBoolForKey("FistTime")) {
        store->setBoolForKey("FistTime", true);
        store->setIntegerForKey("CoinValue", 200);
        for (int dish = 0; dish <= 14; ++dish) store->setBoolForKey(doneFlagKey(dish), false);
        store->flush();
    }

    if (!store->getBoolForKey("SamosaView")) {
        store->setBoolForKey("SamosaView", true);
        store->setBoolForKey("SamosaFistTime", true);
    }

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);
    glview->setDesignResolutionSize(1024, 768, eng::GLView::Policy::ExactFit);
    // Comes last, so the splash scene is made with the store values and globals above already set.
    director->runWithScene(makeSplashScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::getInstance()->pause();
    eng::Audio* audio = eng::Audio::getInstance();
    audio->pauseAllEffects();
    audio->setEffectsVolume(0);
    audio->setBackgroundMusicVolume(0);
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::getInstance()->resume();
    eng::Audio* audio = eng::Audio::getInstance();
    audio->resumeAllEffects();
    // Both volumes were zeroed on entering the background, so a channel whose flag is not 1 stays
    // silent here.
    if (music == 1) audio->setBackgroundMusicVolume(1);
    if (effects == 1) audio->setEffectsVolume(1);
}
