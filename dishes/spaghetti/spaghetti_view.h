// The first spaghetti kitchen screen: the meat sauce, cooked in a frying pan on the stove. Every
// step is a tap: a panel tool, then (for most) the tool on the table while the timing meter rises.
// The screen hands over to the boiling screen 9.33 s after the spoon's tap.
#pragma once

#include <functional>
#include <vector>

#include "dishes/spaghetti/spaghetti_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/stove.h"

class SpaghettiView : public spaghetti::StepScreen {
public:
    ENG_CLASS(SpaghettiView)
    static eng::Scene* createScene();
    static SpaghettiView* create();

    bool init() override;

    // The taps the screen waits for while a step is armed (stepType).
    enum Code : int {
        kOil = 2,
        kOnionBowl = 3,
        kGarlicBowl = 4,
        kTomatoBowl = 5,
        kMeatPlate = 6,
        kKnob = 7,
        kChilliBowl = 8,
        kCorianderBowl = 9,
        kSpoon = 10,
    };

    const kitchen::Stove& stove() const { return stove_; }
    eng::Sprite* oilBottle() const { return oilBottle_; }
    eng::Sprite* movingBowl() const { return bowl_; }
    eng::Sprite* meatPlate() const { return plate_; }
    eng::Sprite* spoon() const { return spoon_; }
    eng::Sprite* panMixture() const { return mixture_; }
    // Every piece that falls into the pan: onion, garlic, tomato, chilli, coriander.
    std::vector<eng::Sprite*> pieces() const;

private:
    void buildProps();
    void buildPieces();
    void buildPanel();

    void pick(int k);
    void armedTap(eng::Vec2 p) override;
    void toolTaken(int k) override { pick(k); }
    void complete(int tool, std::function<void()> next = nullptr, bool burst = false);

    void stoveDone();
    void panDone();
    void knobOn();
    void pourOil();
    void tipBowl(int code);
    std::vector<eng::Sprite*>& piecesOf(int code);
    void addMeat();
    void stir();

    kitchen::Stove stove_;  // no burner sound on this dish
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* panOil_ = nullptr;
    eng::Sprite* oilBottle_ = nullptr;
    eng::ParticleSystem* vegetableBurst_ = nullptr;
    std::vector<eng::ParticleSystem*> oilBubbles_;
    eng::Sprite* bowl_ = nullptr;
    std::vector<eng::Sprite*> onion_, garlic_, tomato_, chilli_, coriander_;
    eng::ParticleSystem* cornerBubbles_ = nullptr;
    eng::Sprite* mixture_ = nullptr;
    eng::Sprite* spoon_ = nullptr;
    eng::Sprite* panRim_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* plate_ = nullptr;
    eng::Sprite* plateMeat_ = nullptr;
};
