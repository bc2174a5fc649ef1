// The analytics facade. Every screen reports its name here; the operations do nothing.
#pragma once

#include <string>

class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;

    static void setTrackerWithTrackingId(const std::string& id);
    static void sendScreen(const std::string& name);
    static void setTrackUncaughtExceptions(bool on);
    static void setDispatchInterval(int seconds);
    static void setCustomDimension(int index, const std::string& value);
    static void sendEvent(const std::string& category, const std::string& action, const std::string& label,
                          long value);
};

// Forwarding to the analytics Java class (nothing in the game calls them).
void setTrackUncaughtExceptionsJni(bool on);
void setDispatchIntervalJni(int seconds);
void setTrackerWithTrackingIdJni(const char* id);
void sendScreenJni(const char* name);
void sendEventJni(const char* category, const char* action, const char* label, int value);
void setCustomDimensionJni(int index, const char* value);
