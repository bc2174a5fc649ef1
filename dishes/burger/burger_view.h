// The first burger kitchen screen: six fillings cut on the chopping board (tomato, onion, cabbage,
// capsicum, cheese and meat), each pile carried to the serving plate and the mince into the bowl.
#pragma once

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/chopping_board.h"
#include "frame/kit/kitchen_layer.h"

class BurgerView : public kitchen::KitchenLayer {
public:
    ENG_CLASS(BurgerView)
    static eng::Scene* createScene();
    static BurgerView* create();

    bool init() override;
    void update(float) override {}
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The missed drop, at the end of every release that is not ignored.
    void ToolTouchEnd();

    const kitchen::ChoppingBoard& board() const { return board_; }
    eng::Sprite* meat() const { return meat_; }
    eng::Sprite* leaf(int i) const { return leaves_[i]; }
    eng::Sprite* cabbagePlate(int i) const { return cabbagePlates_[i]; }

private:
    void buildProps();
    void buildFoods();

    void toolEntry(int k);
    bool touchOnBoard(eng::Vec2 p);
    void knifeReleased(eng::Vec2 p);
    void foodCleared(int food);
    void rating();

    void foodOnBoard(int food);
    void cabbageOnLeftPlate();
    void plateOnBoard(int plate);
    void pileOnPlate(int pile);
    void leafOnPlate(int leaf);
    void minceInBowl();
    void stepEnd(int item);

    kitchen::ChoppingBoard board_;
    eng::Sprite* servingPlate_ = nullptr;
    eng::Sprite* bowl_ = nullptr;
    eng::Sprite* bowlMeat_ = nullptr;
    eng::Sprite* leftPlate_ = nullptr;
    eng::Sprite* cabbagePlates_[2] = {nullptr, nullptr};
    eng::Sprite* leaves_[2] = {nullptr, nullptr};
    eng::Sprite* meat_ = nullptr;
};
