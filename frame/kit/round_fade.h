// The iris scene transition and the iris reveal of a freshly shown screen.
//
// TransitionRoundFade: "CCTransitionRoundFade.png" at the window centre shrinks from scale 17 to 1
// over the old scene in half the duration, the scenes swap, and it grows back to 17 over the new
// one. No touch or key reaches either scene while it runs.
#pragma once

#include "engine/director.h"

constexpr int kRoundFadeTag = static_cast<int>(0xFADEFADEu);
constexpr int kRoundFadeZ = 2;
constexpr int kIrisRevealZ = 10000000;
constexpr float kIrisOpen = 17.0f;

class TransitionRoundFade : public eng::TransitionScene {
public:
    ENG_CLASS(TransitionRoundFade)
    // Null when the transition cannot be set up (no scene, or the scene already running).
    static TransitionRoundFade* create(float duration, eng::Scene* scene);
    static TransitionRoundFade* create(float duration, eng::Scene* scene, eng::Color3B colour);
    ~TransitionRoundFade() override;

    void onEnter() override;
    void onExit() override;

    virtual bool initWithDuration(float duration, eng::Scene* scene, eng::Color3B colour);
    virtual bool initWithDuration(float duration, eng::Scene* scene);

    // Stored with alpha 0; not used for drawing.
    eng::Color4B colour() const { return colour_; }

private:
    eng::Color4B colour_;
};

// The opening half only, on a screen: the closed iris at (512, 450) over everything for 0.1 s,
// then it opens to scale 17 in 1 s and removes itself.
void SceneTransitionFadeChild(eng::Node* node);
