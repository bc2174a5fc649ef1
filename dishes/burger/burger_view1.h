// The second burger kitchen screen: oil, egg, tomato sauce, salt and pepper go into the bowl of
// mince, each at a moment the timing meter rates; the spoon stirs the mix and carries it onto the
// plate as the patty.
#pragma once

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class BurgerView1 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(BurgerView1)
    static eng::Scene* createScene();
    static BurgerView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Makes the settings overlay visible (no step calls it).
    void ToolTouchEnd();

    eng::Sprite* sauceSpoon() const { return sauceSpoon_; }
    eng::Sprite* frontRim() const { return frontRim_; }

private:
    void buildProps();
    void toolEntry(int k);
    void stepInPlay(eng::Vec2 p, bool paged);
    void rate();

    void pourOil();
    void crackEgg();
    void sauceLanded();
    void pourSauce();
    void pressShaker();
    void releaseShaker();
    void stir();
    void stirDone();
    void onPlate();
    // The step end of tool k (oil to pepper).
    kitchen::KitchenFrame::Done stepEnd(int k);

    eng::Sprite* plate_ = nullptr;
    eng::Sprite* platePatty_ = nullptr;
    eng::Sprite* bowl_ = nullptr;
    eng::Sprite* bowlMeat_ = nullptr;
    eng::Sprite* bowlOil_ = nullptr;
    eng::Sprite* bowlEgg_ = nullptr;
    eng::Sprite* bowlSauce_ = nullptr;
    eng::Sprite* bowlSalt_ = nullptr;
    eng::Sprite* bowlPepper_ = nullptr;
    eng::Sprite* frontRim_ = nullptr;
    eng::Sprite* sauceBowl_ = nullptr;
    eng::Sprite* sauceSpoon_ = nullptr;
    eng::Sprite* spoonSauce_ = nullptr;
    eng::ParticleSystem* sprinkle_ = nullptr;
    eng::Sprite* spoonLump_ = nullptr;
    eng::Vec2 home_;
    unsigned stirSound_ = 0;
};
