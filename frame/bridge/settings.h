// Host configuration: the Java class paths, the analytics tracking id and the privacy-policy
// address. Each comes from an environment variable when set, else from its default; tests may
// override them (appReset restores them).
#pragma once

#include <string>

namespace gameconfig {

enum class JavaClass { MainActivity, AdvertActivity, Bridge, MediaManager, GLSurfaceView, Analytics };

// Slash-separated class path ("com/tumblestew/cooking/NativeBridge").
std::string javaClass(JavaClass role);
void setJavaClass(JavaClass role, const std::string& path);

std::string trackingId();
void setTrackingId(const std::string& id);

std::string privacyPolicyUrl();
void setPrivacyPolicyUrl(const std::string& url);

// Back to the environment and the defaults.
void reset();

}  // namespace gameconfig
