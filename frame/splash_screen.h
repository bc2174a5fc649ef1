// The first scene of a launch: one full-screen picture for 1 s, then the main screen.
#pragma once

#include "engine/sprite.h"

class SplashScreen : public eng::Layer {
public:
    ENG_CLASS(SplashScreen)
    static eng::Scene* createScene();
    static SplashScreen* create();
    ~SplashScreen() override;
    bool init() override;

    // Replaces the running scene with the main screen, without a transition.
    void RunMyScene(float dt = 0);
    // Not scheduled: once the stored "isObbLoaded" is true, clears it and runs RunMyScene 0.5 s later.
    void CheckOBB(float dt = 0);

    eng::Sprite* splash() const { return splash_; }

private:
    eng::Sprite* splash_ = nullptr;
};
