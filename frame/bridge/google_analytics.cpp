/*
 * Keeps two separate paths for analytics. Calls through the class end in empty bodies and reach no
 * Java code; the free functions do the forwarding, to the class configured for the Analytics role.
 * Each of those looks up its method, makes Java strings from its C strings, calls, and then
 * releases the class and string references. A failed lookup is logged and ends the function before
 * any Java string is made. No state is kept between calls.
 */
#include "frame/bridge/google_analytics.h"

#include "engine/platform.h"
#include "frame/bridge/settings.h"

void GoogleAnalytics::setTrackerWithTrackingId(const std::string&) {}
void GoogleAnalytics::sendScreen(const std::string&) {}
void GoogleAnalytics::setTrackUncaughtExceptions(bool) {}
void GoogleAnalytics::setDispatchInterval(int) {}
void GoogleAnalytics::setCustomDimension(int, const std::string&) {}
void GoogleAnalytics::sendEvent(const std::string&, const std::string&, const std::string&, long) {}

namespace {

const char* const kTag = "GoogleAnalyticsJni";

// On true the caller holds a class reference in t and must finish with done; on false it returns
// at once. The class path is read anew each time, so a settings override applies to the next call.
bool lookUp(eng::StaticMethod& t, const char* method, const char* signature) {
    std::string cls = gameconfig::javaClass(gameconfig::JavaClass::Analytics);
    if (eng::getStaticMethod(t, cls.c_str(), method, signature)) return true;
    eng::androidLog(eng::ANDROID_LOG_DEBUG_, kTag, "Failed to find static method of %s", method);
    return false;
}

// Clears what the Java method may have thrown, then drops the class reference.
void done(eng::StaticMethod& t) {
    // The exception has to go before control returns to code that makes further JNI calls, as most
    // of them are not allowed while one is pending.
    if (t.env->ExceptionCheck()) t.env->ExceptionClear();
    t.env->DeleteLocalRef(t.classID);
}

}  // namespace

void setTrackUncaughtExceptionsJni(bool on) {
    eng::StaticMethod t;
    if (!lookUp(t, "setTrackUncaughtExceptions", "(Z)V")) return;
    // Variadic arguments are not converted to the Java type, so the value is made a jboolean here
    // to match the Z in the signature.
    t.env->CallStaticVoidMethod(t.classID, t.methodID, jboolean(on ? JNI_TRUE : JNI_FALSE));
    done(t);
}

void setDispatchIntervalJni(int seconds) {
    eng::StaticMethod t;
    if (!lookUp(t, "setDispatchInterval", "(I)V")) return;
    t.env->CallStaticVoidMethod(t.classID, t.methodID, jint(seconds));
    done(t);
}

void setTrackerWithTrackingIdJni(const char* id) {
    eng::StaticMethod t;
    if (!lookUp(t, "setTrackerWithTrackingId", "(Ljava/lang/String;)V")) return;
    jstring s = t.env->NewStringUTF(id);
    t.env->CallStaticVoidMethod(t.classID, t.methodID, s);
    done(t);
    t.env->DeleteLocalRef(s);
}

void sendScreenJni(const char* name) {
    eng::androidLog(eng::ANDROID_LOG_DEBUG_, kTag, "called");
    eng::StaticMethod t;
    if (!lookUp(t, "sendScreen", "(Ljava/lang/String;)V")) return;
    jstring s = t.env->NewStringUTF(name);
    t.env->CallStaticVoidMethod(t.classID, t.methodID, s);
    done(t);
    t.env->DeleteLocalRef(s);
}

// The value travels as a Java int (I), while GoogleAnalytics::sendEvent takes a long; joining the
// two would need a narrowing step. The three strings must stay in the order category, action,
// label, since their types can't reveal a swap.
void sendEventJni(const char* category, const char* action, const char* label, int value) {
    eng::StaticMethod t;
    if (!lookUp(t, "sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V")) return;
    jstring c = t.env->NewStringUTF(category);
    jstring a = t.env->NewStringUTF(action);
    jstring l = t.env->NewStringUTF(label);
    t.env->CallStaticVoidMethod(t.classID, t.methodID, c, a, l, jint(value));
    // The string references stay valid after done, which releases just the class, so each one is
    // deleted separately.
    done(t);
    t.env->DeleteLocalRef(c);
    t.env->DeleteLocalRef(a);
    t.env->DeleteLocalRef(l);
}

// Here the number comes before the string, as in the signature, unlike submitScore in the platform
// facade.
void setCustomDimensionJni(int index, const char* value) {
    eng::StaticMethod t;
    if (!lookUp(t, "setCustomDimension", "(ILjava/lang/String;)V")) return;
    jstring s = t.env->NewStringUTF(value);
    t.env->CallStaticVoidMethod(t.classID, t.methodID, jint(index), s);
    done(t);
    t.env->DeleteLocalRef(s);
}
