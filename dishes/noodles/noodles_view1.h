// The second and last noodles kitchen screen: meat and two eggs into the noodle bowl, a topping,
// a cup of tea with its tea bag, and the score board.
#pragma once

#include <functional>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class NoodlesView1 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(NoodlesView1)
    static eng::Scene* createScene();
    static NoodlesView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The end of every release: a dragged spoon or egg bowl that has not arrived hops home.
    void ToolTouchEnd();
    // The end of the dish: the score board over the screen.
    void ViewComplet();

    // Step states beyond the tool indices.
    enum : int {
        kSpoonDrag = 8,     // the spoon waits to be dragged to the noodle bowl
        kEggBowlDrag = 9,   // the egg bowl waits to be dragged
        kSpoonTap = 11,     // the spoon waits at the bowl for the meter tap
        kEggBowlTap = 12,   // the egg bowl waits at the bowl for the meter tap
    };

    eng::Sprite* noodleBowl() const { return noodleBowl_; }
    eng::Sprite* bowlMeat() const { return bowlMeat_; }
    eng::Sprite* bowlEgg(int i) const { return bowlEggs_[i]; }
    eng::Sprite* meatBowl() const { return meatBowl_; }
    eng::Sprite* spoon() const { return spoon_; }
    eng::Sprite* eggBowl() const { return eggBowl_; }
    eng::Sprite* topping() const { return topping_; }
    eng::Sprite* teaCup() const { return teaCup_; }
    eng::Sprite* teaColour() const { return teaColour_; }

private:
    void buildProps();
    void buildPanel();

    void toolEntry(int k);
    void armed(eng::Vec2 p);
    void drag(eng::Vec2 p);
    void toolDone(int tool, eng::Vec2 burstAt);

    void tapSpoon();
    void tapEggBowl();
    void flyEgg(int i, float wait, float turn, eng::Vec2 by, std::function<void()> landed);
    void dipTeaBag();

    eng::Sprite* noodleBowl_ = nullptr;
    eng::Sprite* bowlMeat_ = nullptr;
    eng::Sprite* bowlEggs_[2] = {};
    eng::Sprite* meatBowl_ = nullptr;
    eng::Sprite* spoon_ = nullptr;
    eng::Sprite* spoonMeat_ = nullptr;
    eng::Sprite* eggBowl_ = nullptr;
    eng::Sprite* flyingEggs_[2] = {};
    eng::Sprite* topping_ = nullptr;
    eng::Sprite* teaCup_ = nullptr;
    eng::Sprite* teaBag_ = nullptr;
    eng::Sprite* teaColour_ = nullptr;
    eng::Sprite* teaBagString_ = nullptr;
};
