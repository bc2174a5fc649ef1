/*
 * Carries game requests to static methods of the Java application over JNI. A request names a
 * class role; lookUp turns it into a class path and fills a StaticMethod with the environment, the
 * class reference and the method id, the call is made, and done cleans up. Calls without arguments
 * or result share callVoid, while those with strings or a result spell out the same steps. The
 * rewarded video is split in two: showVideoAd stores the item's key, and the reward callback later
 * unlocks whatever key it finds there. ScaleMyView_Global works on the running scene instead, from
 * the global ScalePixels.
 */
#include "frame/bridge/demo_class.h"

#include "engine/director.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "frame/bridge/settings.h"
#include "frame/globals.h"

using gameconfig::JavaClass;

namespace {

// Looks the method up on every call; false (nothing called) when the Java part lacks it.
bool lookUp(eng::StaticMethod& t, JavaClass role, const char* method, const char* signature) {
    // The path is read from the settings each time, so a setJavaClass override counts from the
    // next call. The local string keeps the characters behind c_str() alive during the lookup.
    std::string cls = gameconfig::javaClass(role);
    return eng::getStaticMethod(t, cls.c_str(), method, signature);
}

// A Java method that throws leaves its exception pending; the game never sees it.
void done(eng::StaticMethod& t) {
    if (t.env->ExceptionCheck()) t.env->ExceptionClear();
    // Local references are otherwise freed only when native code returns to Java, so a
    // long-running native loop would pile up one per call.
    t.env->DeleteLocalRef(t.classID);
}

// Fits static Java methods that take nothing and return void, as "()V" demands. done runs only
// after a successful lookup, once per lookup.
void callVoid(JavaClass role, const char* method) {
    eng::StaticMethod t;
    if (!lookUp(t, role, method, "()V")) return;
    t.env->CallStaticVoidMethod(t.classID, t.methodID);
    done(t);
}

}  // namespace

void demoClass::VaskPromotion_ShowHomeScreenPopup(bool show) {
    callVoid(JavaClass::MainActivity, show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::VaskPromotion_HideMoreButton() { callVoid(JavaClass::MainActivity, "hideMore"); }

void demoClass::ShowFullScreenAd() { callVoid(JavaClass::AdvertActivity, "showInterstitialAd"); }

// The key has to be stored before the ad starts, because the reward callback carries no item name.
// With key "Oven", TempItem becomes "Oven", payReward later sets the entry "Oven" to true, and
// isItemUnlock("Oven") then returns true. There is one slot: a second call before the reward
// replaces the first key.
void demoClass::showVideoAd(const std::string& key) {
    eng::Store* store = eng::Store::getInstance();
    store->setStringForKey("TempItem", key);
    store->flush();
    callVoid(JavaClass::AdvertActivity, "showVideoAd");
}

// An item that has no stored entry counts as locked, through the default false.
bool demoClass::isItemUnlock(const std::string& key) { return eng::Store::getInstance()->getBoolForKey(key, false); }

void demoClass::MoreAppBTNOnClickListener(bool) { callVoid(JavaClass::MainActivity, "MoreAppBTNOnClickListenerF"); }

void demoClass::getInstance() { callVoid(JavaClass::MainActivity, "getInstance"); }

void demoClass::Initialize_AdmobBanner() {}

void demoClass::LoadVaskPromotion() {}

// Runs on the main thread when it comes from scaleView, which sets ScalePixels first. Without a
// running scene nothing is scaled or stored.
void demoClass::ScaleMyView_Global() {
    eng::Scene* scene = eng::Director::getInstance()->runningScene();
    if (!scene) return;
    eng::Store* store = eng::Store::getInstance();
    bool bottom = store->getBoolForKey("Ad_Gravity_Bottom");
    // The anchor is the point that a vertical scale holds in place, so it is chosen before the
    // scale is set. It is updated even when the scale below stays as it is.
    scene->setAnchorPoint(bottom ? eng::Vec2(0.5f, 1) : eng::Vec2(0.5f, 0));
    // ScalePixels is a percentage here: its starting value 100 gives 1.0, which leaves a scene
    // whose scaleY is 1 untouched.
    float s = ScalePixels / 100;
    eng::log("Scale : %f", s);
    if (s != scene->scaleY()) {
        scene->setScaleY(0.85f);
        store->setFloatForKey("Scale_Ratio", 0.85f);
        store->flush();
    }
}

void demoClass::VaskPromotion_ShowMoreButton() { callVoid(JavaClass::MainActivity, "showMore"); }
void demoClass::Show_Banner() { callVoid(JavaClass::MainActivity, "adshow"); }
void demoClass::Hide_Banner() { callVoid(JavaClass::MainActivity, "adhide"); }
void demoClass::Show_Small_Ad() { callVoid(JavaClass::AdvertActivity, "showRectAd"); }
void demoClass::Hide_Small_Ad() { callVoid(JavaClass::AdvertActivity, "hideRectAd"); }
void demoClass::CheckInternetConnection() { callVoid(JavaClass::AdvertActivity, "isInternetAvailable"); }

bool demoClass::isNewVersionOfAppInstalled() {
    eng::StaticMethod t;
    if (!lookUp(t, JavaClass::MainActivity, "CheckInstalledAppVersion", "()Z")) return false;
    bool installed = t.env->CallStaticBooleanMethod(t.classID, t.methodID) == JNI_TRUE;
    // A JNI call that threw has no usable result, so it counts as false. This test must come
    // before done, which clears the exception and with it the evidence.
    if (t.env->ExceptionCheck()) installed = false;
    done(t);
    eng::log("CheckInstalledAppVersion==========%u", unsigned(installed));
    return installed;
}

// Returns 0 both when the Java method is missing and when it throws, so a caller can't tell these
// from a real duration of 0.
float demoClass::GetSoundDuration(const char* file) {
    eng::StaticMethod t;
    if (!lookUp(t, JavaClass::MediaManager, "getTotalDuration", "(Ljava/lang/String;)F")) return 0;
    jstring name = t.env->NewStringUTF(file);
    float seconds = t.env->CallStaticFloatMethod(t.classID, t.methodID, name);
    if (t.env->ExceptionCheck()) seconds = 0;
    done(t);
    t.env->DeleteLocalRef(name);
    eng::log("abc=======%f", seconds);
    return seconds;
}

void demoClass::signIn() { callVoid(JavaClass::MainActivity, "signin"); }
void demoClass::signOut() { callVoid(JavaClass::MainActivity, "signout"); }
bool demoClass::isSignInLeaderboard() { return true; }

// The Java side takes the board first and the score second, the reverse of the parameters here.
// The variadic call can't check this, so the arguments must follow the signature string.
void demoClass::submitScore(int score, const char* board) {
    eng::StaticMethod t;
    if (!lookUp(t, JavaClass::MainActivity, "submitScore", "(Ljava/lang/String;I)V")) return;
    jstring name = t.env->NewStringUTF(board);
    t.env->CallStaticVoidMethod(t.classID, t.methodID, name, jint(score));
    // Clears any exception before the function goes on; the string reference is separate from the
    // class reference and is dropped on its own.
    done(t);
    t.env->DeleteLocalRef(name);
}

void demoClass::showLeaderboard(const char* board) {
    eng::StaticMethod t;
    if (!lookUp(t, JavaClass::MainActivity, "showLeaderboard", "(Ljava/lang/String;)V")) return;
    jstring name = t.env->NewStringUTF(board);
    t.env->CallStaticVoidMethod(t.classID, t.methodID, name);
    done(t);
    t.env->DeleteLocalRef(name);
}

void demoClass::rateThisApp() { callVoid(JavaClass::Bridge, "rateThisApp"); }

// Both states are parameterless Java methods, so the flag selects a method name and is not passed
// on.
void demoClass::setMultiTouchOn(bool on) { callVoid(JavaClass::GLSurfaceView, on ? "multitouchon" : "multitouchoff"); }

bool demoClass::isAdVisible() { return true; }
bool demoClass::isGameAvailable(const char*) { return true; }
std::string demoClass::addPath() { return std::string(); }
void demoClass::saveToGallry(const std::string&) {}
void demoClass::Open_Share_Sheet() {}
void demoClass::StartAnimation() {}
void demoClass::StopAnimation() {}
void demoClass::OpenCamera() {}
void demoClass::CloseCamera() {}
void demoClass::My_LanguageCodeIs(int) {}
