// Native side of the JVM test program: runs an engine with the game, fires the facade and reports
// the game's state, so the Java side can check what crosses the JNI boundary.
#include <jni.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/bridge/settings.h"
#include "frame/globals.h"

namespace {

// Keeps one engine alive between calls from Java and works it through short strings. The exported
// start builds the engine, call looks up a named operation and runs it, state answers a named
// query, and stop destroys the engine. Start has to come first, because state and several
// operations use the engine pointer without a check. Arguments and answers cross as plain text, so
// numbers, flags and lists are first turned into strings by the small helpers here.
std::unique_ptr<eng::Engine> engine;

// A null jstring becomes an empty string, so Java may pass null where an operation ignores its
// argument.
std::string str(JNIEnv* env, jstring s) { return s ? eng::jstringToString(env, s) : std::string(); }

// %g keeps six significant digits and drops trailing zeros: 1.50 gives "1.5" and 1234567 gives
// "1.23457e+06". Expected values on the Java side must be written in that form.
std::string num(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
std::string flag(bool b) { return b ? "true" : "false"; }

// Joins with commas and escapes nothing, so an element that holds a comma reads as two. An empty
// vector and a vector of one empty string both give "".
template <class T>
std::string list(const std::vector<T>& v) {
    std::string s;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ",";
        // The branch must be chosen at compile time: std::to_string has no overload for
        // std::string, so a plain if would not compile for string lists.
        if constexpr (std::is_same_v<T, std::string>) s += v[i];
        else s += std::to_string(v[i]);
    }
    return s;
}

// "KEY=VALUE" of the store setters.
std::pair<std::string, std::string> keyValue(const std::string& a) {
    // Splits at the first '=' only: "a=b=c" gives "a" and "b=c". Without an '=' the whole text is
    // the key and the value is empty.
    size_t eq = a.find('=');
    return {a.substr(0, eq), eq == std::string::npos ? "" : a.substr(eq + 1)};
}

// The name must be one of the table's six, since at() throws std::out_of_range for any other.
gameconfig::JavaClass role(const std::string& r) {
    using gameconfig::JavaClass;
    static const std::map<std::string, JavaClass> roles = {
        {"MainActivity", JavaClass::MainActivity}, {"AdvertActivity", JavaClass::AdvertActivity},
        {"Bridge", JavaClass::Bridge},             {"MediaManager", JavaClass::MediaManager},
        {"GLSurfaceView", JavaClass::GLSurfaceView}, {"Analytics", JavaClass::Analytics},
    };
    return roles.at(r);
}

using Op = std::function<std::string(const std::string&)>;
// The table is built on the first call and kept. Its lambdas capture nothing and reach the engine
// through the global pointer, so they go on working after a restart. Operations with no result
// answer "".
const std::map<std::string, Op>& ops() {
    static const std::map<std::string, Op> m = {
        {"VaskPromotion_ShowHomeScreenPopup",
         [](const std::string& a) { demoClass::VaskPromotion_ShowHomeScreenPopup(a == "true"); return ""; }},
        {"VaskPromotion_HideMoreButton", [](const std::string&) { demoClass::VaskPromotion_HideMoreButton(); return ""; }},
        {"VaskPromotion_ShowMoreButton", [](const std::string&) { demoClass::VaskPromotion_ShowMoreButton(); return ""; }},
        {"ShowFullScreenAd", [](const std::string&) { demoClass::ShowFullScreenAd(); return ""; }},
        {"showVideoAd", [](const std::string& a) { demoClass::showVideoAd(a); return ""; }},
        {"isItemUnlock", [](const std::string& a) { return flag(demoClass::isItemUnlock(a)); }},
        {"MoreAppBTNOnClickListener", [](const std::string&) { demoClass::MoreAppBTNOnClickListener(false); return ""; }},
        {"getInstance", [](const std::string&) { demoClass::getInstance(); return ""; }},
        {"Show_Banner", [](const std::string&) { demoClass::Show_Banner(); return ""; }},
        {"Hide_Banner", [](const std::string&) { demoClass::Hide_Banner(); return ""; }},
        {"Show_Small_Ad", [](const std::string&) { demoClass::Show_Small_Ad(); return ""; }},
        {"Hide_Small_Ad", [](const std::string&) { demoClass::Hide_Small_Ad(); return ""; }},
        {"CheckInternetConnection", [](const std::string&) { demoClass::CheckInternetConnection(); return ""; }},
        {"isNewVersionOfAppInstalled", [](const std::string&) { return flag(demoClass::isNewVersionOfAppInstalled()); }},
        {"GetSoundDuration", [](const std::string& a) { return num(demoClass::GetSoundDuration(a.c_str())); }},
        {"signIn", [](const std::string&) { demoClass::signIn(); return ""; }},
        {"signOut", [](const std::string&) { demoClass::signOut(); return ""; }},
        {"submitScore", [](const std::string& a) { demoClass::submitScore(42, a.c_str()); return ""; }},
        {"showLeaderboard", [](const std::string& a) { demoClass::showLeaderboard(a.c_str()); return ""; }},
        {"rateThisApp", [](const std::string&) { demoClass::rateThisApp(); return ""; }},
        {"setMultiTouchOn", [](const std::string& a) { demoClass::setMultiTouchOn(a == "true"); return ""; }},
        {"setTrackUncaughtExceptionsJni", [](const std::string& a) { setTrackUncaughtExceptionsJni(a == "true"); return ""; }},
        {"setDispatchIntervalJni", [](const std::string& a) { setDispatchIntervalJni(std::stoi(a)); return ""; }},
        {"setTrackerWithTrackingIdJni", [](const std::string& a) { setTrackerWithTrackingIdJni(a.c_str()); return ""; }},
        {"sendScreenJni", [](const std::string& a) { sendScreenJni(a.c_str()); return ""; }},
        {"sendEventJni", [](const std::string& a) { sendEventJni("cat", "act", a.c_str(), 7); return ""; }},
        {"setCustomDimensionJni", [](const std::string& a) { setCustomDimensionJni(3, a.c_str()); return ""; }},
        // Test controls.
        {"frames", [](const std::string& a) { for (int i = std::stoi(a); i > 0; --i) engine->step(); return ""; }},
        {"class", [](const std::string& a) {
             auto [r, path] = keyValue(a);
             gameconfig::setJavaClass(role(r), path);
             return "";
         }},
        {"setBool", [](const std::string& a) {
             // Only the exact text "true" stores true; "k=false", "k=1" and a bare "k" all store
             // false.
             auto [k, v] = keyValue(a);
             engine->store().setBoolForKey(k, v == "true");
             return "";
         }},
        {"setSceneScaleY", [](const std::string& a) {
             // Needs a running scene, so the engine must have got as far as showing one. The state
             // query sceneScaleY reads the result back.
             engine->director().runningScene()->setScaleY(std::stof(a));
             return "";
         }},
    };
    return m;
}

// Tries the table of globals first, then the two scene queries, then "kind=key" queries into the
// store and the logs. A name in the table therefore wins over the later forms.
std::string state(const std::string& what) {
    eng::Store& store = engine->store();
    // May be null when no scene runs; the two scene queries then answer "none".
    eng::Scene* scene = engine->director().runningScene();
    // The map is static but holds functions, not values, so each query reads the globals as they
    // are at that moment.
    static const std::map<std::string, std::function<std::string()>> values = {
        {"ScalePixels", [] { return num(ScalePixels); }},
        {"MoreAppPath", [] { return MoreAppPath; }},
        {"MoreAppImgPath", [] { return list(MoreAppImgPath); }},
        {"MoreAppImgUrl", [] { return list(MoreAppImgUrl); }},
        {"MoreAppBTNImgPath", [] { return list(MoreAppBTNImgPath); }},
        {"MoreAppBTNImgUrl", [] { return list(MoreAppBTNImgUrl); }},
        {"MoreAppExtras", [] { return list(MoreAppExtras); }},
        {"rates", [] {
             return std::to_string(MoreInterstitialDisplayRate) + "," + std::to_string(MoreInterstitialRefreshRate) +
                    "," + std::to_string(MoreBTNRefreshRate);
         }},
        {"isMoreAppShowFromService", [] { return flag(isMoreAppShowFromService); }},
        {"isshowFullAdAtLevelScreenFromService", [] { return flag(isshowFullAdAtLevelScreenFromService); }},
        {"FullAdClosed", [] { return flag(FullAdClosed); }},
        {"paused", [] { return flag(engine->director().isPaused()); }},
    };
    auto it = values.find(what);
    if (it != values.end()) return it->second();
    if (what == "sceneScaleY") return scene ? num(scene->scaleY()) : "none";
    if (what == "sceneAnchorY") return scene ? num(scene->anchorPoint().y) : "none";
    // Reuses the setters' split, so "bool=SomeKey" asks for the flag SomeKey.
    auto [kind, key] = keyValue(what);
    // "absent" tells a key that was never stored from one stored as false. The string and float
    // queries make no such distinction.
    if (kind == "bool") return store.has(key) ? flag(store.getBoolForKey(key)) : "absent";
    if (kind == "string") return store.getStringForKey(key);
    if (kind == "float") return num(store.getFloatForKey(key));
    if (kind == "log") return flag(engine->logs().contains(key));
    if (kind == "androidLog") {
        // The key must equal the whole line in the form "tag: text": tag T with text hello is
        // found by "androidLog=T: hello", not by a part of it.
        for (const eng::AndroidLogLine& l : engine->logs().android)
            if (l.tag + ": " + l.text == key) return "true";
        return "false";
    }
    // Echoes the query, so a misspelt name shows up in the failed comparison on the Java side.
    return "unknown:" + what;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_jvmtest_Harness_start(JNIEnv* env, jclass, jstring dir, jboolean launch) {
    // Destroys the old engine before the new one is built. The assignment below alone would
    // construct the second while the first was still alive.
    engine.reset();
    eng::EngineOptions o;
    o.resources = str(env, dir);
    // The store path follows from dir: "/tmp/a" gives "/tmp/a/store", so two starts with the same
    // dir name the same store.
    o.store = o.resources + "/store";
    engine = std::make_unique<eng::Engine>(o);
    eng::appReset();
    // With launch false the engine exists but the game is not started, which leaves room to set
    // flags or class paths first.
    if (launch) {
        eng::appStart(env);
        engine->launch();
    }
}

// Does nothing when no engine exists. After it, start must run again before state is asked.
JNIEXPORT void JNICALL Java_jvmtest_Harness_stop(JNIEnv*, jclass) { engine.reset(); }

JNIEXPORT jstring JNICALL Java_jvmtest_Harness_call(JNIEnv* env, jclass, jstring op, jstring arg) {
    auto it = ops().find(str(env, op));
    // An unknown name comes back as text, not as a C++ exception, which must not cross into Java.
    std::string r = it == ops().end() ? "unknown op" : it->second(str(env, arg));
    return env->NewStringUTF(r.c_str());
}

JNIEXPORT jstring JNICALL Java_jvmtest_Harness_state(JNIEnv* env, jclass, jstring what) {
    // NewStringUTF makes its own Java string, so the temporary need only last to the end of this
    // statement.
    return env->NewStringUTF(state(str(env, what)).c_str());
}

}  // extern "C"
