// The fourth and last pizza kitchen screen: the oven. The door is opened, the topped pizza dragged
// in, the door shut, the switch turned on for the bake and off again, the door opened and the pizza
// dragged out onto the table; then the oven leaves, the pizza comes to the middle as a plate, the
// stars burst and the score board opens over the screen. There is no panel and no meter: the door,
// the pizza and the switch keep their state in their opacity (255: takes no touch).
#pragma once

#include "dishes/pizza/pizza_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/oven.h"

class PizzaView3 : public pizza::PizzaLayer {
public:
    ENG_CLASS(PizzaView3)
    static eng::Scene* createScene();
    static PizzaView3* create();

    bool init() override;
    // The meter's tick would be all the base does: this screen has none.
    void update(float) override {}
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Which way the pizza is carried.
    enum : int { kIntoOven = 5, kOutOfOven = 6 };

    const kitchen::Oven& oven() const { return oven_; }
    eng::Sprite* door() const { return oven_.door(); }
    eng::Sprite* ovenSwitch() const { return oven_.ovenSwitch(); }
    eng::Sprite* pizza() const { return pizza_; }
    bool isDragging() const { return dragging_; }
    int pizzaStep() const { return pizzaStep_; }

private:
    void openDoor(const char* caption, int pizzaHint, uint8_t pizzaState);
    void shutDoor();
    void switchOn();
    void switchOff();
    void pickPizza(eng::Vec2 p, int step, int hint);
    void pizzaIn();
    void pizzaOut();
    void theEnd();

    kitchen::Oven oven_;
    kitchen::Oven::Taps taps_;
    eng::Sprite* pizza_ = nullptr;
    bool dragging_ = false;
    int pizzaStep_ = 0;
};
