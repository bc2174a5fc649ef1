// The last taco kitchen screen: the baked shell on its plate is filled from four panel items in
// turn, the gravy pan (poured with a timed tap), the noodles, the cabbage and the tomato; then the
// taco slides aside and shrinks while the score board opens.
#pragma once

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class TacoView2 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(TacoView2)
    static eng::Scene* createScene();
    static TacoView2* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The panel item picked last (0..3); the slot hint 0 points at.
    int& stepId = f_.stepState;
    // An item's step runs: the panel does not answer, not even with the wrong-tap shake.
    bool& armed = f_.toolInUse;
    // The gravy pan is down and its meter rises: it waits for its tap.
    bool panWaits() const { return panWaits_; }

    eng::Sprite* gravyPan() const { return gravyPan_; }
    eng::Sprite* panGravy() const { return panGravy_; }
    eng::Sprite* gravy() const { return gravy_; }
    eng::Sprite* food(int item) const { return foods_[item]; }

private:
    void pick(int k);
    void dropped(int k);
    void pour();
    void poured();
    void closing();

    eng::Sprite* plate_ = nullptr;
    eng::Sprite* shell_ = nullptr;
    eng::Sprite* gravy_ = nullptr;
    eng::Sprite* shellFront_ = nullptr;
    eng::Sprite* gravyPan_ = nullptr;
    eng::Sprite* panBack_ = nullptr;
    eng::Sprite* panGravy_ = nullptr;
    eng::Sprite* panFront_ = nullptr;
    // What each item drops into the shell: the gravy pan, the noodles, the cabbage, the tomato.
    eng::Sprite* foods_[4] = {nullptr, nullptr, nullptr, nullptr};
    bool panWaits_ = false;
};
