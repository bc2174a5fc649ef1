// The application delegate: GL context attributes, the launch sequence, background and foreground.
#pragma once

#include "engine/platform.h"

class AppDelegate : public eng::Application {
public:
    AppDelegate();
    ~AppDelegate() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;
};

// Start-up bookkeeping reads the stored string entries from "1000" up to the stored
// "SpineResetData"; a value shared with the Java part could ask for billions, so the walk is capped.
constexpr int kSpineFirstEntry = 1000;
constexpr int kSpineMaxEntries = 100;
