// The second taco kitchen screen: three tortillas brought in on their plate, each sprayed with oil
// and dragged into the oven, the oven shut, switched on for the bake and off, opened, and the baked
// tortillas dragged back to their plate. No meter runs and nothing is rated; the screen hands over
// to the filling screen 0.5 s after the last tortilla lands on the plate.
#pragma once

#include <functional>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/oven.h"

class TacoView1 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(TacoView1)
    static eng::Scene* createScene();
    static TacoView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The door's and the switch's opacities are the kit's oven states (oven.h).
    // A tortilla's tag.
    enum Tortilla : int {
        kOnPlate = 0,
        kOiled = 10,    // may be dragged into the oven
        kInOven = 11,
        kBaked = 13,    // may be dragged to the plate
        kServed = 15,
    };

    // 0..2 the panel tool in use; 10..12 tortilla 1..3 on its way in, 13..15 on its way out.
    int& stepId = f_.stepState;
    // A panel tool was chosen: the panel does not answer; with step id 2 the spray can is armed.
    bool& toolBusy = f_.toolInUse;
    // A tortilla is in hand (set by a grab, cleared only by a landing).
    bool held() const { return held_; }

    const kitchen::Oven& oven() const { return oven_; }
    eng::Sprite* tortilla(int i) const { return tortillas_[i]; }
    eng::Sprite* oilLayer(int i) const { return oilLayers_[i]; }
    eng::Sprite* rotiPlate() const { return rotiPlate_; }
    eng::Sprite* sprayCan() const { return sprayCan_; }
    int sprays() const { return sprays_; }
    int canVisits() const { return canVisits_; }

private:
    // The tortilla a move or a release acts on (null: none, or it is on its way back).
    eng::Sprite* inHand() const;
    void touchOff(float t, bool dropPending);
    void choose(int k);
    void starToMark(int k);
    void arrived(int k, eng::Node* at, const char* praise, bool star, float wait, std::function<void()> landed,
                 std::function<void()> then);
    void spray();
    void grab(int i, bool out, eng::Vec2 p);
    void land(int step);
    void openDoor(bool baked);
    void shutDoor();
    void switchOn();
    void switchOff();
    void bakeLook();

    kitchen::Oven oven_;
    eng::Sprite* rotiPlate_ = nullptr;
    eng::Sprite* tortillas_[3] = {nullptr, nullptr, nullptr};
    eng::Sprite* oilLayers_[3] = {nullptr, nullptr, nullptr};
    eng::Sprite* sprayCan_ = nullptr;
    bool held_ = false;
    int sprays_ = 0;
    int canVisits_ = 0;
};
