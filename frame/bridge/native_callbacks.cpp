/*
 * Receives calls from the Java bridge class and turns them into changes of globals, stored entries
 * and the director's state. Each entry point with an effect first makes C++ copies of its
 * arguments, then passes later a closure that owns them; the effect functions run from that
 * closure on the main thread, so they change the globals without a lock. JNI_OnLoad binds the
 * entry points to the configured class through the kNatives table. registerBridgeCallbacks offers
 * the same entry points by name with text arguments, so both routes share the copying and
 * queueing.
 */
#include "frame/bridge/native_callbacks.h"

#include <cctype>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/settings.h"
#include "frame/globals.h"

namespace {

// ---- copying Java values (on the calling thread) ----------------------------------------------

std::string text(JNIEnv* env, jstring s) { return s ? eng::jstringToString(env, s) : std::string(); }

// A null array gives an empty list, and a null element gives an empty string instead of being
// skipped, so later elements keep their index and still line up with a parallel array.
std::vector<std::string> texts(JNIEnv* env, jobjectArray a) {
    std::vector<std::string> out;
    if (!a) return out;
    jsize n = env->GetArrayLength(a);
    out.reserve(size_t(n > 0 ? n : 0));
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(a, i));
        out.push_back(text(env, s));
        // Each element fetched adds a local reference that would last until the native method
        // returns; a long array could fill the table.
        if (s) env->DeleteLocalRef(s);
    }
    return out;
}

// A null or empty array, or one whose elements can't be obtained, gives an empty list.
std::vector<int> ints(JNIEnv* env, jintArray a) {
    std::vector<int> out;
    if (!a) return out;
    jsize n = env->GetArrayLength(a);
    if (n <= 0) return out;
    jint* p = env->GetIntArrayElements(a, nullptr);
    if (!p) return out;
    out.assign(p, p + n);
    // JNI_ABORT frees the buffer without writing it back, which suits a read-only use. It must
    // follow the copy, as p is invalid afterwards.
    env->ReleaseIntArrayElements(a, p, JNI_ABORT);
    return out;
}

// ---- effects (on the main thread) --------------------------------------------------------------

void setMorePath(const std::string& path) {
    MoreAppPath = path;
    eng::log("MoreAppBTNImgPath : %s", path.c_str());
    eng::log("img Path 1");
}

// Replaces the whole list, so a shorter or empty delivery leaves no old entries behind. line is a
// printf format and must hold exactly one %s. from must not be the same vector as list, because
// clear would empty it before the loop.
void fill(std::vector<std::string>& list, const std::vector<std::string>& from, const char* line) {
    list.clear();
    for (const std::string& s : from) {
        list.push_back(s);
        eng::log(line, s.c_str());
    }
}

// The two lists are stored independently and their lengths are not compared, so code that pairs
// them by index has to check both sizes.
void setMoreAppImages(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    eng::log("img Path");
    fill(MoreAppImgPath, paths, "MoreAppImgPath : %s");
    eng::log("img Path 1");
    fill(MoreAppImgUrl, urls, "MoreAppImgPath : %s");
    eng::log("img Path over");
}

void setMoreAppButtonImages(const std::vector<std::string>& paths, const std::vector<std::string>& urls) {
    eng::log("img Path");
    fill(MoreAppBTNImgPath, paths, "MoreAppBTNImgPath : %s");
    eng::log("img Path 1");
    fill(MoreAppBTNImgUrl, urls, "MoreAppBTNImgUrl : %s");
    eng::log("img Path 2");
    eng::log("img Path over");
}

// The position gives the meaning: first display rate, then refresh rate, then button refresh rate.
// A short array changes just the rates it covers: from the starting values, {5, 4} sets the first
// two to 5 and 4 and leaves MoreBTNRefreshRate at 3. Further values are kept in MoreAppExtras
// alone.
void setMoreAppExtras(const std::vector<int>& extras) {
    eng::log("img Path");
    MoreAppExtras.clear();
    for (int v : extras) {
        MoreAppExtras.push_back(v);
        eng::log("MoreAppExtras : %d", v);
    }
    if (MoreAppExtras.size() >= 1) MoreInterstitialDisplayRate = MoreAppExtras[0];
    if (MoreAppExtras.size() >= 2) MoreInterstitialRefreshRate = MoreAppExtras[1];
    if (MoreAppExtras.size() >= 3) MoreBTNRefreshRate = MoreAppExtras[2];
    eng::log("img Path 2");
    eng::log("img Path over");
}

// The reward is the unlock itself: the entry named by TempItem becomes true, and amount is just
// logged. TempItem is left in place, so a repeated callback sets the same entry again.
void payReward(int amount) {
    eng::Store* store = eng::Store::getInstance();
    std::string item = store->getStringForKey("TempItem");
    store->setBoolForKey(item, true);
    store->flush();
    eng::log("Reward getReward : %d", amount);
}

void scaleView(int n) {
    // One is added after the conversion to float, so even the largest int can't overflow. A count
    // of 99 gives 100, which ScaleMyView_Global turns into the factor 1.0.
    ScalePixels = float(n) + 1.0f;
    // With a running scene the new value is applied at once. Before there is one, it just stays in
    // ScalePixels and the Java bridge class is told through taskbarRemoveCallback.
    if (eng::Director::getInstance()->runningScene()) {
        demoClass::ScaleMyView_Global();
    } else {
        std::string cls = gameconfig::javaClass(gameconfig::JavaClass::Bridge);
        eng::StaticMethod t;
        if (eng::getStaticMethod(t, cls.c_str(), "taskbarRemoveCallback", "()V")) {
            // A missing method skips the whole block; after a successful lookup the exception and
            // the class reference are dealt with here, as done does in the other bridge files.
            t.env->CallStaticVoidMethod(t.classID, t.methodID);
            if (t.env->ExceptionCheck()) t.env->ExceptionClear();
            t.env->DeleteLocalRef(t.classID);
        }
    }
    eng::log("%d View Scale", n);
}

// Forwarding keeps a temporary closure an rvalue, so the strings and vectors it captured can be
// moved along instead of copied.
template <class F>
void later(F&& fn) {
    eng::runOnMainThread(std::forward<F>(fn));
}

}  // namespace

// Reads "  -12px" as -12: the blanks are skipped, the sign is noted, 1 and 12 are built up, and
// the p ends the loop. "2147483650" reaches the limit on its last digit and gives 2147483647.
int parseDecimalClamped(const std::string& s) {
    // The skipping loop casts to unsigned char because std::isspace is undefined for negative char
    // values, which bytes above 127 can be.
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    bool negative = false;
    // The increment inside the index both consumes the sign and compares it, so a plus is skipped
    // as well. A second sign is not a digit and gives 0.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int64_t v = 0;
    // The negative range reaches one further, to 2147483648. INT_MIN is widened before it is
    // negated, since its negation does not fit an int.
    const int64_t limit = negative ? -int64_t(INT_MIN) : int64_t(INT_MAX);
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        // v is below the limit on entry, so ten times v plus a digit stays far inside 64 bits, and
        // the check afterwards is early enough.
        v = v * 10 + (s[i] - '0');
        if (v >= limit) {
            v = limit;  // the rest of the digits cannot bring it back into range
            break;
        }
    }
    return int(negative ? -v : v);
}

extern "C" {

// The capture is evaluated here, on the Java thread, while env and path are still valid. Neither
// may be captured itself: env belongs to this thread, and path ends with this call.
JNIEXPORT void JNICALL BRIDGE_JNI(getMorePath)(JNIEnv* env, jobject, jstring path) {
    later([p = text(env, path)] { setMorePath(p); });
}

JNIEXPORT void JNICALL BRIDGE_JNI(isMoreAppShowFromService)(JNIEnv*, jobject, jboolean value) {
    later([v = value == JNI_TRUE] { isMoreAppShowFromService = v; });
}

JNIEXPORT void JNICALL BRIDGE_JNI(isshowFullAdAtLevelScreenFromService)(JNIEnv*, jobject, jboolean value) {
    later([v = value == JNI_TRUE] { isshowFullAdAtLevelScreenFromService = v; });
}

// The Java call returns before the pause has happened; the director is touched when the main
// thread runs the closure. ResumeView works the same way.
JNIEXPORT void JNICALL BRIDGE_JNI(PauseView)(JNIEnv*, jobject) {
    later([] { eng::Director::getInstance()->pause(); });
}

JNIEXPORT void JNICALL BRIDGE_JNI(ResumeView)(JNIEnv*, jobject) {
    later([] { eng::Director::getInstance()->resume(); });
}

JNIEXPORT void JNICALL BRIDGE_JNI(FullAdClosedCallback)(JNIEnv*, jobject, jboolean value) {
    later([v = value == JNI_TRUE] { FullAdClosed = v; });
}

// Both arrays travel in one closure, so the main thread can't run between the update of the paths
// and that of the urls.
JNIEXPORT void JNICALL BRIDGE_JNI(getMoreAppImgPath)(JNIEnv* env, jobject, jobjectArray paths, jobjectArray urls) {
    later([p = texts(env, paths), u = texts(env, urls)] { setMoreAppImages(p, u); });
}

JNIEXPORT void JNICALL BRIDGE_JNI(getMoreAppBtnImgPath)(JNIEnv* env, jobject, jobjectArray paths,
                                                        jobjectArray urls) {
    later([p = texts(env, paths), u = texts(env, urls)] { setMoreAppButtonImages(p, u); });
}

JNIEXPORT void JNICALL BRIDGE_JNI(getMoreAppExtras)(JNIEnv* env, jobject, jintArray extras) {
    later([e = ints(env, extras)] { setMoreAppExtras(e); });
}

// Carries no item name; payReward takes the item from what showVideoAd stored earlier.
JNIEXPORT void JNICALL BRIDGE_JNI(getReward)(JNIEnv*, jobject, jint amount) {
    later([n = int(amount)] { payReward(n); });
}

// Writes a log line and no stored entry, so a failed video unlocks nothing.
JNIEXPORT void JNICALL BRIDGE_JNI(videoFailCallback)(JNIEnv*, jobject) {
    later([] { eng::log("Reward Video Fail Callback"); });
}

JNIEXPORT void JNICALL BRIDGE_JNI(InternetFalseCallback)(JNIEnv*, jobject) {
    later([] { eng::log("Internet False Callback"); });
}

JNIEXPORT void JNICALL BRIDGE_JNI(InternetTrueCallback)(JNIEnv*, jobject) {
    later([] { eng::log("Internet True Callback"); });
}

// The empty body still has a purpose: kNatives refers to it, and calling a Java native method
// without an implementation throws UnsatisfiedLinkError.
JNIEXPORT void JNICALL BRIDGE_JNI(SignInSuccessfully)(JNIEnv*, jobject) {}

JNIEXPORT void JNICALL BRIDGE_JNI(SignOutSuccessfully)(JNIEnv*, jobject) {}

// The text is parsed before queueing, so the closure carries a plain int. A null string or one
// without digits arrives as 0.
JNIEXPORT void JNICALL BRIDGE_JNI(ScaleMyView)(JNIEnv* env, jobject, jstring pixels) {
    later([n = parseDecimalClamped(text(env, pixels))] { scaleView(n); });
}

// The JVM calls this once while loading the library. The VM pointer is stored first, so it is in
// place even when the steps below fail. Neither failure stops the load: the exported JNI names
// still serve a class whose path matches their prefix, so a supported version is returned in each
// case.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    eng::setJavaVM(vm);
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_VERSION_1_6;
    std::string cls = gameconfig::javaClass(gameconfig::JavaClass::Bridge);
    if (!registerBridgeNatives(env, cls.c_str()))
        eng::androidLog(eng::ANDROID_LOG_DEBUG_, "main", "native callbacks not registered on %s", cls.c_str());
    return JNI_VERSION_1_6;
}

}  // extern "C"

namespace {

// Builds the Java name and the function pointer from the same token, so a table row can't pair one
// callback's name with another's code. The casts serve JNI headers that declare these fields as
// plain char pointers.
#define BRIDGE_NATIVE(method, signature) \
    JNINativeMethod { const_cast<char*>(#method), const_cast<char*>(signature), reinterpret_cast<void*>(&BRIDGE_JNI(method)) }

// Each signature must agree with the Java declaration and with the C++ parameters; a method that
// the class lacks makes the registration fail. A new callback needs a declaration, a definition
// and a row here, plus an entry in registerBridgeCallbacks to be fired by name.
const JNINativeMethod kNatives[] = {
    BRIDGE_NATIVE(getMorePath, "(Ljava/lang/String;)V"),
    BRIDGE_NATIVE(isMoreAppShowFromService, "(Z)V"),
    BRIDGE_NATIVE(isshowFullAdAtLevelScreenFromService, "(Z)V"),
    BRIDGE_NATIVE(PauseView, "()V"),
    BRIDGE_NATIVE(ResumeView, "()V"),
    BRIDGE_NATIVE(FullAdClosedCallback, "(Z)V"),
    BRIDGE_NATIVE(getMoreAppImgPath, "([Ljava/lang/String;[Ljava/lang/String;)V"),
    BRIDGE_NATIVE(getMoreAppBtnImgPath, "([Ljava/lang/String;[Ljava/lang/String;)V"),
    BRIDGE_NATIVE(getMoreAppExtras, "([I)V"),
    BRIDGE_NATIVE(getReward, "(I)V"),
    BRIDGE_NATIVE(videoFailCallback, "()V"),
    BRIDGE_NATIVE(InternetFalseCallback, "()V"),
    BRIDGE_NATIVE(InternetTrueCallback, "()V"),
    BRIDGE_NATIVE(SignInSuccessfully, "()V"),
    BRIDGE_NATIVE(SignOutSuccessfully, "()V"),
    BRIDGE_NATIVE(ScaleMyView, "(Ljava/lang/String;)V"),
};

#undef BRIDGE_NATIVE

}  // namespace

bool registerBridgeNatives(JNIEnv* env, const char* className) {
    jclass cls = env->FindClass(className);
    if (!cls) {
        // A failed FindClass leaves an exception pending, which would break the JNI calls that
        // follow, so it becomes a plain false.
        env->ExceptionClear();
        return false;
    }
    bool ok = env->RegisterNatives(cls, kNatives, jint(sizeof kNatives / sizeof kNatives[0])) == JNI_OK;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return ok;
}

// ---- the registry: the runner and tests fire the same JNI functions with stand-in Java values ----

namespace {

using Args = std::vector<std::string>;

// Puts an argument with blanks together again: {"more", "apps.png"} becomes "more apps.png". No
// arguments give an empty string.
std::string joined(const Args& a) {
    std::string s;
    for (size_t i = 0; i < a.size(); ++i) s += (i ? " " : "") + a[i];
    return s;
}

// The comparison is exact: "TRUE", "yes" or no argument at all counts as false.
jboolean flag(const Args& a) {
    return !a.empty() && (a[0] == "true" || a[0] == "1") ? JNI_TRUE : JNI_FALSE;
}

// "a b | c d": the two string arrays of a two-array callback.
std::pair<Args, Args> split(const Args& a) {
    std::pair<Args, Args> out;
    bool second = false;
    for (const std::string& s : a) {
        // The first bar switches to the second list and is dropped; a later one is kept as an
        // ordinary element. Without a bar everything lands in the first list and the second stays
        // empty.
        if (s == "|" && !second) second = true;
        else (second ? out.second : out.first).push_back(s);
    }
    return out;
}

}  // namespace

// Firing a callback from here queues its effect like a call from Java, so a test sees the change
// only after the main-thread queue has run.
void registerBridgeCallbacks() {
    using eng::fakejava::env;
    using eng::fakejava::newIntArray;
    using eng::fakejava::newString;
    using eng::fakejava::newStringArray;
    using eng::fakejava::thisObject;
    auto reg = [](const char* name, std::function<void(const Args&)> fn) { eng::registerNativeCallback(name, std::move(fn)); };

    // env() and thisObject() are called inside the lambda, thus at each firing and not at
    // registration.
    reg("getMorePath", [](const Args& a) { BRIDGE_JNI(getMorePath)(env(), thisObject(), newString(joined(a))); });
    reg("isMoreAppShowFromService", [](const Args& a) { BRIDGE_JNI(isMoreAppShowFromService)(env(), thisObject(), flag(a)); });
    reg("isshowFullAdAtLevelScreenFromService",
        [](const Args& a) { BRIDGE_JNI(isshowFullAdAtLevelScreenFromService)(env(), thisObject(), flag(a)); });
    reg("PauseView", [](const Args&) { BRIDGE_JNI(PauseView)(env(), thisObject()); });
    reg("ResumeView", [](const Args&) { BRIDGE_JNI(ResumeView)(env(), thisObject()); });
    reg("FullAdClosedCallback", [](const Args& a) { BRIDGE_JNI(FullAdClosedCallback)(env(), thisObject(), flag(a)); });
    reg("getMoreAppImgPath", [](const Args& a) {
        auto [p, u] = split(a);
        BRIDGE_JNI(getMoreAppImgPath)(env(), thisObject(), newStringArray(p), newStringArray(u));
    });
    reg("getMoreAppBtnImgPath", [](const Args& a) {
        auto [p, u] = split(a);
        BRIDGE_JNI(getMoreAppBtnImgPath)(env(), thisObject(), newStringArray(p), newStringArray(u));
    });
    reg("getMoreAppExtras", [](const Args& a) {
        std::vector<int> v;
        // A word that is no number becomes 0 and keeps its place: "5 x 7" gives {5, 0, 7}, which
        // sets MoreInterstitialRefreshRate to 0.
        for (const std::string& s : a) v.push_back(parseDecimalClamped(s));
        BRIDGE_JNI(getMoreAppExtras)(env(), thisObject(), newIntArray(v));
    });
    reg("getReward", [](const Args& a) {
        // Without an argument the amount is 0; the stored item is unlocked all the same, as
        // payReward does not test the amount.
        BRIDGE_JNI(getReward)(env(), thisObject(), jint(a.empty() ? 0 : parseDecimalClamped(a[0])));
    });
    reg("videoFailCallback", [](const Args&) { BRIDGE_JNI(videoFailCallback)(env(), thisObject()); });
    reg("InternetFalseCallback", [](const Args&) { BRIDGE_JNI(InternetFalseCallback)(env(), thisObject()); });
    reg("InternetTrueCallback", [](const Args&) { BRIDGE_JNI(InternetTrueCallback)(env(), thisObject()); });
    reg("SignInSuccessfully", [](const Args&) { BRIDGE_JNI(SignInSuccessfully)(env(), thisObject()); });
    reg("SignOutSuccessfully", [](const Args&) { BRIDGE_JNI(SignOutSuccessfully)(env(), thisObject()); });
    // Passes text, as Java does, so the entry point's own parsing is exercised: "99" ends as
    // ScalePixels 100.
    reg("ScaleMyView", [](const Args& a) { BRIDGE_JNI(ScaleMyView)(env(), thisObject(), newString(joined(a))); });
}
