// The third burger kitchen screen: the stove and the pan brought in, the knob lit, oil poured on the
// timing meter, the raw patty fried and flipped twice with the spatula, and carried to the plate.
#pragma once

#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class BurgerView2 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(BurgerView2)
    static eng::Scene* createScene();
    static BurgerView2* create();

    bool init() override;
    void onExit() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    void ViewCompletAfterHint() override;

    // The release: what is carried falls back.
    void ToolTouchEnd();

    const kitchen::Stove& stove() const { return stove_; }
    eng::Sprite* platePatty() const { return platePatty_; }
    eng::Sprite* panPatty() const { return panPatty_; }
    eng::Sprite* panSpatula() const { return panSpatula_; }
    eng::Sprite* spatula() const { return spatula_; }
    int flips() const { return flips_; }

private:
    void toolEntry(int k);
    void stepInPlay(eng::Vec2 p);
    void lightStove();
    void pourOil();
    void pattyInPan(eng::Vec2 p);
    void spatulaInPan(eng::Vec2 p);
    void flip();
    void onPlate();
    // The step end of tools 0 to 3 (stove, pan, oil, patty).
    kitchen::KitchenFrame::Done stepEnd(int k);

    kitchen::Stove stove_;
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* panOil_ = nullptr;
    eng::Sprite* panSpatula_ = nullptr;
    eng::Sprite* panPatty_ = nullptr;
    std::vector<eng::ParticleSystem*> bubbles_;
    eng::Sprite* plate_ = nullptr;
    eng::Sprite* platePatty_ = nullptr;
    eng::Sprite* spatula_ = nullptr;
    eng::Vec2 spatulaHome_, pattyHome_;
    int flips_ = 0;
    unsigned oilSound_ = 0;
};
