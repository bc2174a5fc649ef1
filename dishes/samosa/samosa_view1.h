// The second samosa kitchen screen: the dough, mixed in a bowl from water, flour, oil and salt.
#pragma once

#include <string>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class SamosaView1 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(SamosaView1)
    static eng::Scene* createScene();
    static SamosaView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The release of a carried flour spoon or of the pressed salt shaker.
    void ToolTouchEnd();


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
