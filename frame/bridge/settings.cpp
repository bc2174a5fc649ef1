/*
 * Holds one configuration for the whole process, built by load on first use and changed by the
 * setters. Each public function takes the same mutex before it touches that object, and the
 * getters return copies, so callers hold no reference into shared state. Class paths are
 * normalised to slashes both when loaded and when set. reset builds the configuration anew, which
 * discards overrides and reads the environment again.
 */
#include "frame/bridge/settings.h"

#include <cstdlib>
#include <mutex>

#ifndef GAME_BRIDGE_CLASS_DEFAULT
#define GAME_BRIDGE_CLASS_DEFAULT "com/tumblestew/cooking/NativeBridge"
#endif

namespace gameconfig {
namespace {

// Must equal the number of JavaClass enumerators, because a role is cast to an index without a
// range check.
constexpr int kRoles = 6;

struct Entry {
    const char* env;
    const char* simpleName;  // default: the bridge class's package plus this name
};
// The rows follow the order of JavaClass, and swapping two would give a role the other's class.
// The null name marks the bridge, whose default is the full path itself.
const Entry kClasses[kRoles] = {
    {"GAME_MAIN_ACTIVITY_CLASS", "MainActivity"},  {"GAME_ADVERT_ACTIVITY_CLASS", "AdvertActivity"},
    {"GAME_BRIDGE_CLASS", nullptr},                {"GAME_MEDIA_MANAGER_CLASS", "MediaManager"},
    {"GAME_GL_SURFACE_VIEW_CLASS", "GameSurfaceView"}, {"GAME_ANALYTICS_CLASS", "AnalyticsTracker"},
};

const char* const kTrackingIdDefault = "QZ-864207319-5";
const char* const kPrivacyUrlDefault = "https://www.tumblestew.example/privacy-policy.html";

struct Config {
    std::string classes[kRoles];
    std::string trackingId, privacyUrl;
};

// A variable that is set but empty counts as not set, so it can't blank out a default.
std::string fromEnv(const char* name, const std::string& def) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : def;
}

// JNI wants slashes; a dotted name from the host is accepted too.
std::string slashed(std::string s) {
    for (char& c : s)
        if (c == '.') c = '/';
    return s;
}

Config load() {
    Config c;
    std::string bridge = GAME_BRIDGE_CLASS_DEFAULT;
    size_t cut = bridge.rfind('/');
    // Keeps the slash: "com/tumblestew/cooking/NativeBridge" gives "com/tumblestew/cooking/", and
    // MainActivity becomes "com/tumblestew/cooking/MainActivity". The package comes from the
    // compiled-in default, so setting GAME_BRIDGE_CLASS moves the bridge alone. A path without a
    // slash gives an empty package.
    std::string package = cut == std::string::npos ? std::string() : bridge.substr(0, cut + 1);
    for (int i = 0; i < kRoles; ++i) {
        std::string def = kClasses[i].simpleName ? package + kClasses[i].simpleName : bridge;
        c.classes[i] = slashed(fromEnv(kClasses[i].env, def));
    }
    // Taken as they are: slashed would turn the dots of an address into slashes.
    c.trackingId = fromEnv("GAME_TRACKING_ID", kTrackingIdDefault);
    c.privacyUrl = fromEnv("GAME_PRIVACY_URL", kPrivacyUrlDefault);
    return c;
}

// The bridge class is read from a JVM thread at library load; the rest from the main thread.
std::mutex& lock() {
    // Created on first use, so it is ready even for a call made while other globals are still
    // being initialised.
    static std::mutex m;
    return m;
}
// Callers must hold lock(). The language guards just the first construction, not later reads and
// writes. The mutex is not recursive, so a function that holds it must not call another accessor.
Config& config() {
    static Config c = load();
    return c;
}

}  // namespace

std::string javaClass(JavaClass role) {
    std::lock_guard<std::mutex> g(lock());
    return config().classes[int(role)];
}
void setJavaClass(JavaClass role, const std::string& path) {
    std::lock_guard<std::mutex> g(lock());
    config().classes[int(role)] = slashed(path);
}
std::string trackingId() {
    std::lock_guard<std::mutex> g(lock());
    return config().trackingId;
}
void setTrackingId(const std::string& id) {
    std::lock_guard<std::mutex> g(lock());
    config().trackingId = id;
}
std::string privacyPolicyUrl() {
    std::lock_guard<std::mutex> g(lock());
    return config().privacyUrl;
}
void setPrivacyPolicyUrl(const std::string& url) {
    std::lock_guard<std::mutex> g(lock());
    config().privacyUrl = url;
}
void reset() {
    std::lock_guard<std::mutex> g(lock());
    // The new configuration is complete before it is assigned, and the lock is held throughout, so
    // no reader sees a mix of old and new values.
    config() = load();
}

}  // namespace gameconfig
