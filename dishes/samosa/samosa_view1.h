// The second samosa kitchen screen: the dough, mixed in a bowl from water, flour, oil and salt.
#pragma once

#include <string>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_screen.h"

class SamosaView1 : public eng::Layer {
public:
    ENG_CLASS(SamosaView1)
    static eng::Scene* createScene();
    static SamosaView1* create();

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
    // The release of a carried flour spoon or of the pressed salt shaker.
    void ToolTouchEnd();

    // The frame, for tests and tools that look inside the screen.
    const kitchen::KitchenFrame& frame() const { return f_; }

private:
    void buildProps();
    void buildPanel();

    void turnPage(bool forward);
    void toolEntry(int k);
    void tapObject(eng::Vec2 p);
    void rate();

    void pourWater();
    void pickSpoon(eng::Vec2 p);
    void dragSpoon(eng::Vec2 p);
    void pourFlour();
    void pourOil();
    void pressShaker();
    void releaseShaker();
    void mix();

    kitchen::KitchenFrame f_;

    eng::Sprite* bowl_ = nullptr;
    eng::Sprite* bowlWater_ = nullptr;
    eng::Sprite* waterStream_ = nullptr;
    eng::Sprite* oilBottle_ = nullptr;
    eng::Sprite* flourSpoon_ = nullptr;
    eng::Sprite* loadedSpoon_ = nullptr;  // opacity 250: resting on the bowl, waiting for the pour
    eng::ParticleSystem* flourDust_ = nullptr;
    eng::Sprite* spoonFlour_ = nullptr;
    eng::Sprite* flourSack_ = nullptr;
    eng::Sprite* bowlFlour_ = nullptr;
    eng::Sprite* bowlOil_ = nullptr;
    eng::Sprite* bowlSalt_ = nullptr;
    eng::Sprite* bowlRim_ = nullptr;
    eng::ParticleSystem* sprinkle_ = nullptr;

    unsigned mixerSound_ = 0;
    bool oilArmed_ = false;  // the oil bottle has come to rest and answers a tap
};
