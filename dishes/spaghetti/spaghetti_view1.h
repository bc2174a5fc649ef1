// The second and last spaghetti kitchen screen: the spaghetti is boiled in a saucepan, plated,
// covered with the meat sauce and topped with coriander, tomato and cheese; the dish ends with the
// score board. Every step is a tap: a panel tool, then the object it brought onto the table.
#pragma once

#include <vector>

#include "dishes/spaghetti/spaghetti_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/stove.h"

class SpaghettiView1 : public spaghetti::StepScreen {
public:
    ENG_CLASS(SpaghettiView1)
    static eng::Scene* createScene();
    static SpaghettiView1* create();

    bool init() override;

    // The taps the screen waits for while a step is armed (stepType), and the state after the
    // last bowl. The dish (tool 5) keeps its tool index as the step while it comes in: no code is 5.
    enum Code : int {
        kSpoon = 6,
        kKnobOn = 8,
        kJug = 9,
        kFinished = 10,
        kPacket = 11,
        kKnobOff = 12,
        kSaucePan = 13,
        kCorianderBowl = 14,
        kTomatoBowl = 15,
        kCheeseBowl = 16,
    };

    const kitchen::Stove& stove() const { return stove_; }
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
    void armedTap(eng::Vec2 p) override;
    void toolTaken(int k) override { toolEntry(k); }
    void dropCarrier(float x, float y);
    kitchen::KitchenFrame::Done done(int tool) const;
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

    // No burner sound on this dish; its steam goes on after the stove is parked.
    kitchen::Stove stove_;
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
