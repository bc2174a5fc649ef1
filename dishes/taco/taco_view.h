// The first taco kitchen screen: an onion and a chilli cut on the chopping board and carried to the
// serving plate, then the filling fried in a pan on the stove: the oil and eight additions, each
// tipped in with a timed tap (the oregano and the salt with a timed hold), and the stir. The screen
// hands over to the oven screen 3.1 s after the stir.
#pragma once

#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/chopping_board.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class TacoView : public kitchen::KitchenLayer {
public:
    ENG_CLASS(TacoView)
    static eng::Scene* createScene();
    static TacoView* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The missed drop, at the end of every release that passes the busy lock.
    void ToolTouchEnd();

    // Step ids beyond the panel slots (0..11).
    enum Step : int {
        kOnionPile = 7,     // with the drag flag: the onion pile in hand
        kChilliPile = 8,    // ... the chilli pile
        kKnob = 16,
        kOil = 17,
        kOnionBowl = 18,    // a pan addition waits for its tap (slot + 14) ...
        kChilliBowl = 19,
        kRedPowder = 20,
        kOregano = 21,      // ... or its hold
        kMeatBowl = 22,
        kWaterJug = 23,
        kSalt = 24,
        kSauce = 25,
        kOreganoHeld = 30,
        kSaltHeld = 31,
    };

    // What the screen waits for.
    int& stepId = f_.stepState;
    // A tool is in play and waits for its tap, hold or stroke (the knife held): the panel does not answer.
    bool& armed = f_.toolInUse;
    // Something follows the finger, or a hold has started.
    bool& dragging = f_.objectDrag;

    const kitchen::ChoppingBoard& board() const { return board_; }
    const kitchen::Stove& stove() const { return stove_; }
    eng::Sprite* servingPlate() const { return servingPlate_; }
    eng::Sprite* pan() const { return pan_; }
    eng::Sprite* oilBottle() const { return oilBottle_; }
    eng::Sprite* panWater() const { return panWater_; }
    eng::Sprite* waterStream() const { return waterStream_; }
    eng::Sprite* bigSpoon() const { return bigSpoon_; }
    eng::ParticleSystem* cornerBubbles() const { return cornerBubbles_; }
    // The food's pile has landed on the serving plate.
    bool pilePlated(int food) const { return f_.items.retired(board_.pile(food)); }
    // The sizzle of the oil in the pan (0 before the oil's tap).
    unsigned oilLoop() const { return oilLoop_; }

private:
    void buildProps();
    void buildPanel();
    void buildPanItems();
    void buildFoods();

    void rate();
    void pick(int k);
    void armedTap(eng::Vec2 p, bool paged);
    bool clearBoard(eng::Vec2 p);
    void pickUpPile(eng::Vec2 p);
    // The step's next tool: its arrow, or, when it opens the next page, the pulse and the re-hint.
    void handOver(int finished, int next);

    void foodOnBoard(int food);
    void knifeReleased(eng::Vec2 p);
    void onionCut();
    void foodCleared(int food);
    void pileOnPlate(int food);
    void plated(int food);

    void panDone();
    void knobOn();
    void pourOil();
    void tipIn(int slot);
    void tipped(int slot);
    void sauceDone();
    void pressShaker();
    void releaseShaker();
    void pourWater();
    void waterDone();
    void stir();

    kitchen::ChoppingBoard board_;
    kitchen::Stove stove_;
    eng::Sprite* boardSprite_ = nullptr;
    eng::Sprite* servingPlate_ = nullptr;
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* panOil_ = nullptr;
    eng::Sprite* panRim_ = nullptr;
    eng::Sprite* oilBottle_ = nullptr;
    eng::ParticleSystem* cornerBubbles_ = nullptr;
    eng::ParticleSystem* vegSplash_ = nullptr;
    std::vector<eng::ParticleSystem*> oilBubbles_;
    eng::Sprite* panWater_ = nullptr;
    eng::ParticleSystem* sprinkle_ = nullptr;
    // Tipped over the pan at a tap: the bowl, the powder bottle, the sauce bottle.
    eng::Sprite* tilted_[3] = {nullptr, nullptr, nullptr};
    std::vector<eng::Sprite*> onionPieces_, chilliPieces_;
    eng::Sprite* powderBottle_ = nullptr;
    eng::Sprite* oreganoLayer_ = nullptr;
    eng::Sprite* meatLayer_ = nullptr;
    eng::Sprite* waterStream_ = nullptr;
    eng::Sprite* saltLayer_ = nullptr;
    eng::Sprite* sauceLayer_ = nullptr;
    eng::Sprite* bigSpoon_ = nullptr;
    unsigned oilLoop_ = 0;
};
