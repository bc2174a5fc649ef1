// The second and last spaghetti kitchen screen: the spaghetti is boiled in a saucepan, plated,
// covered with the meat sauce and topped with coriander, tomato and cheese; the dish ends with the
// score board. Every step is a tap: a panel tool, then the object it brought onto the table.
#pragma once

#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class SpaghettiView1 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(SpaghettiView1)
    static eng::Scene* createScene();
    static SpaghettiView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The taps the screen waits for while a step is armed (stepType), and the state after the
    // last bowl.
    enum Code : int {
        kPacket = 5,
        kSpoon = 6,
        kKnobOn = 8,
        kJug = 9,
        kFinished = 10,
        kKnobOff = 12,
        kSaucePan = 13,
        kCorianderBowl = 14,
        kTomatoBowl = 15,
        kCheeseBowl = 16,
    };

    // While not armed the next panel tool's index; while armed the awaited tap's code.
    int& stepType = f_.stepState;
    // A step waits for its tap (or its object is still on its way): the panel and the page
    // buttons do not answer.
    bool& isArmed = f_.toolInUse;

    eng::Sprite* stoveKnob() const { return stoveKnob_; }
    eng::Sprite* stoveFlame() const { return stoveFlame_; }
    eng::Sprite* saucepan() const { return saucepan_; }
    eng::Sprite* toppingBowl() const { return toppingBowl_; }
    // Null until the dish tool is taken.
    eng::Sprite* dish() const { return dish_; }
    const std::vector<eng::Sprite*>& waterBubbles() const { return waterBubbles_; }
    const std::vector<eng::Sprite*>& corianderPieces() const { return coriander_; }
    const std::vector<eng::Sprite*>& tomatoPieces() const { return tomato_; }
    const std::vector<eng::Sprite*>& cheesePieces() const { return cheese_; }

private:
    void buildProps();
    void buildToppings();
    void buildPanel();
    void startBubbles();

    void toolEntry(int k);
    void armedTap(eng::Vec2 p);
    void rate();
    void dropCarrier(float x, float y);
    void handTo(int finished, int next);

    void stoveDone();
    void saucepanDone();
    void knobOn();
    void pourWater();
    void addNoodles();
    void stir();
    void knobOff();
    void dishLanded();
    void pourSauce();
    void topping(const std::vector<eng::Sprite*>& pieces, int tool);
    void finishDish();

    eng::Sprite* stove_ = nullptr;
    eng::Sprite* stoveKnob_ = nullptr;
    eng::Sprite* stoveFlame_ = nullptr;
    eng::ParticleSystem* stoveSteam_ = nullptr;
    eng::Sprite* saucepan_ = nullptr;
    eng::Sprite* panWater_ = nullptr;
    std::vector<eng::Sprite*> waterBubbles_;
    eng::Sprite* noodlesInPan_ = nullptr;
    eng::Sprite* jugStream_ = nullptr;
    eng::Sprite* rimOverlay_ = nullptr;
    eng::Sprite* packetNoodles_ = nullptr;
    eng::Sprite* packetPiece_ = nullptr;
    eng::Sprite* toppingBowl_ = nullptr;
    std::vector<eng::Sprite*> coriander_, tomato_, cheese_;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* dish_ = nullptr;
    eng::Sprite* dishTopping_ = nullptr;
};
