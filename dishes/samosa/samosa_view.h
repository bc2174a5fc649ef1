// The first samosa kitchen screen: the potato filling, cooked in a pan on the stove.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_screen.h"

class SamosaView : public eng::Layer {
public:
    ENG_CLASS(SamosaView)
    static eng::Scene* createScene();
    static SamosaView* create();

    bool init() override;
    void update(float dt) override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    void EnabledKeyBack();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void HoldTouchOff(float t);
    void Tap_Sound();
    void ShowHint(int id);
    void ViewCompletAfterHint();
    void ComeProgessBar(int mode);
    void Go_Progressbar();
    std::string StopProgressBar();

    // The frame, for tests and tools that look inside the screen.
    const kitchen::KitchenFrame& frame() const { return f_; }

private:
    struct Pour;

    void buildProps();
    void buildPanel();

    void toolEntry(int k);
    void tapObject(eng::Vec2 p);
    void rate();
    void advanceFrom(int tool);

    void takeBowl(int tool);
    void pourBowl(int tool);
    void takeSpoon(int tool);
    void spoonAtPan(int tool);
    void pressShaker();
    void releaseShaker();
    void mix();
    void knobOn();
    void knobOff();
    void dragSpoon(int tool, eng::Vec2 p);
    void dragPan(eng::Vec2 p);
    void missedDrop();

    kitchen::KitchenFrame f_;

    eng::Sprite* stove_ = nullptr;
    eng::Sprite* knob_ = nullptr;
    eng::Sprite* flame_ = nullptr;
    eng::ParticleSystem* steam_ = nullptr;
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* panOil_ = nullptr;
    eng::Sprite* oilBottle_ = nullptr;
    std::vector<eng::ParticleSystem*> oilBubbles_;
    eng::ParticleSystem* fryBurst_ = nullptr;
    eng::ParticleSystem* cornerBubbles_ = nullptr;
    eng::Sprite* bowlBack_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    std::vector<eng::Sprite*> potato_, onion_, greenChilli_, coriander_;
    eng::Sprite* salt_ = nullptr;
    eng::Sprite* redSpoon_ = nullptr;
    eng::Sprite* sugarSpoon_ = nullptr;
    eng::Sprite* redPowder_ = nullptr;    // on the red chilli spoon
    eng::Sprite* sugarPowder_ = nullptr;  // on the sugar spoon
    eng::ParticleSystem* sprinkle_ = nullptr;
    std::vector<eng::Sprite*> panPowders_;
    eng::Sprite* mash_ = nullptr;

    unsigned stoveSound_ = 0, oilSound_ = 0, mixerSound_ = 0;
    int panZ_ = 0;
};
