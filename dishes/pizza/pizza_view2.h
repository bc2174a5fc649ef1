// The third pizza kitchen screen: the board and roller brought in, the dough tipped out of its bowl
// and rolled flat in four squashes, the base carried to the plate, the sauce spread over it and four
// toppings dropped on; then the oven screen. Nothing is recorded.
#pragma once

#include <array>

#include <functional>

#include "dishes/pizza/pizza_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"

class PizzaView2 : public pizza::PizzaLayer {
public:
    ENG_CLASS(PizzaView2)
    static eng::Scene* createScene();
    static PizzaView2* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The current-tool code: 0..7 the panel item last taken, then these while something is carried.
    enum : int { kRoller = 10, kBase = 11, kSpreader = 12 };
    int& toolCode = f_.stepState;
    // A panel tool's step is under way: the panel and the paging buttons wait.
    bool& held = f_.toolInUse;
    // A touch carries something.
    bool& dragging = f_.objectDrag;

    // The dough's tag: its rolling stage 1..5, then this once the rolling step is closed.
    static constexpr int kRolled = 15;

    int rollerFrame() const { return rollerFrame_; }
    eng::Sprite* board() const { return board_; }
    eng::Sprite* roller() const { return roller_; }
    eng::Sprite* doughBowl() const { return bowl_; }
    eng::Sprite* bowlOverBoard() const { return bowlOver_; }
    eng::Sprite* plate() const { return plate_; }
    eng::Sprite* dough() const { return dough_; }
    eng::Sprite* doughTarget() const { return doughTarget_; }
    eng::Sprite* sauceBowl() const { return sauceBowl_; }
    eng::Sprite* spreader() const { return spreader_; }
    eng::Sprite* spreaderTip() const { return tip_; }
    eng::Sprite* sauce() const { return sauce_; }
    eng::Sprite* topping(int i) const { return toppings_[i]; }

private:
    void buildProps();
    void toolEntry(int k);
    // The end of a step: the star to item k's check mark, the panel free, the listener off for
    // 3.2 s; `wait` s later `then` (the next item by default).
    void stepDone(int k, float wait, std::function<void()> then = {});
    void nextItem(int k);

    void tapBowl();
    void tapBowlOverBoard();
    void takeRoller(eng::Vec2 p);
    void takeBase(eng::Vec2 p);
    void takeSpreader(eng::Vec2 p);
    void moveRoller(eng::Vec2 p);
    void moveBase(eng::Vec2 p);
    void moveSpreader(eng::Vec2 p);
    void rollingDone();

    eng::Vec2 grabOffset_;
    int rollerFrame_ = 0;
    std::array<eng::RefPtr<eng::Action>, 8> squashes_;  // by the stage each leads from, made with the dough

    eng::Sprite* board_ = nullptr;
    eng::Sprite* roller_ = nullptr;
    eng::Sprite* bowl_ = nullptr;
    eng::Sprite* bowlOver_ = nullptr;
    eng::Sprite* plate_ = nullptr;
    eng::Sprite* dough_ = nullptr;
    eng::Sprite* doughTarget_ = nullptr;
    eng::Sprite* sauceBowl_ = nullptr;
    eng::Sprite* spreader_ = nullptr;
    eng::Sprite* sauce_ = nullptr;
    eng::Sprite* tip_ = nullptr;
    eng::Sprite* toppings_[4] = {};
};
