// The first pizza kitchen screen: capsicum, onion, bacon, cheese (cut, then crushed) and butter,
// each dragged from the panel onto the chopping board, cut with the knife and carried as a pile to
// the serving plate; then the bowl dropped where the board stood, and the dough screen.
#pragma once

#include "dishes/pizza/pizza_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/chopping_board.h"

class PizzaView : public pizza::PizzaLayer {
public:
    ENG_CLASS(PizzaView)
    static eng::Scene* createScene();
    static PizzaView* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The missed drop, at the end of every release that is not ignored.
    void ToolTouchEnd();

    // Step ids: 0..4 a food (panel items 1..5) in hand or on the board, then these.
    enum : int {
        kBowlInHand = 5,
        kCapsicumPile = 6,  // .. 10: the pile of food 0..4 in hand
        kButterPile = 10,
    };
    // What is in hand or on the board; hint 0 points at its slot.
    int& stepId = f_.stepState;
    // A panel item or a pile is carried.
    bool& itemHeld = f_.toolInUse;

    const kitchen::ChoppingBoard& board() const { return board_; }
    // The board's food of panel item k (0..4: capsicum, onion, bacon, cheese, butter).
    static int foodOfItem(int k);
    eng::Sprite* pileOfItem(int k) const { return board_.pile(foodOfItem(k)); }
    eng::Sprite* servingPlate() const { return servingPlate_; }
    eng::Sprite* choppingBoard() const { return choppingBoard_; }
    eng::Sprite* bowl() const { return bowl_; }

private:
    void buildFoods();

    void takeItem(int k);
    bool takePile(eng::Vec2 p);
    void foodOnBoard(int k);
    void bowlOnBoard();
    void pileOnPlate(int k);
    void foodDone(int k);
    void nextItem(int k);

    kitchen::ChoppingBoard board_;
    eng::Sprite* servingPlate_ = nullptr;
    eng::Sprite* choppingBoard_ = nullptr;
    eng::Sprite* bowl_ = nullptr;
};
