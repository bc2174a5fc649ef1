// The second pizza kitchen screen: the dough. Flour (a spoon carried from the bag to the bowl),
// water, whisk, milk, cheese, egg and the whisk again, each but the cheese rated by a tap on the
// timing meter; then the rolling screen.
#pragma once

#include "dishes/pizza/pizza_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"

class PizzaView1 : public pizza::PizzaLayer {
public:
    ENG_CLASS(PizzaView1)
    static eng::Scene* createScene();
    static PizzaView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Ends a hold: the spoon let go short of the bowl jumps back.
    void ToolTouchEnd();

    // The step id while the flour spoon is in hand (0..6: the panel tool in use).
    static constexpr int kSpoonInHand = 8;
    int& stepId = f_.stepState;
    // A panel tool has been chosen and its step is not over: the panel and the paging buttons wait.
    bool& busy = f_.toolInUse;
    // The tool just chosen, or the spoon, is held.
    bool& held = f_.objectDrag;

    eng::Sprite* spoon() const { return spoon_; }
    eng::Sprite* spoonInHand() const { return spoonInHand_; }
    eng::Sprite* flourBag() const { return flourBag_; }
    eng::Sprite* waterJug() const { return jug_; }
    eng::Sprite* whisk(int i) const { return i == 1 ? whisk1_ : whisk2_; }
    eng::Sprite* milkBottle() const { return milk_; }
    eng::Sprite* egg() const { return egg_; }
    eng::Sprite* cheese() const { return cheese_; }
    eng::Sprite* bowlFlour() const { return bowlFlour_; }
    eng::Sprite* bowlWater() const { return bowlWater_; }
    eng::Sprite* bowlMilk() const { return bowlMilk_; }

private:
    void buildProps();

    void toolEntry(int k);
    // The meter for the tool's timed tap, stopped by a tap on `stopper`.
    void meterIn(eng::Node* stopper);
    void pickSpoon(eng::Vec2 p);
    void armedTaps(eng::Vec2 p);
    void rate();

    void pourFlour();
    void pourWater();
    void stir(eng::Sprite* whisk);
    void pourMilk();
    void crackEgg();
    // A step's end: its own part (the tool away, the meter parked, a burst at the bowl), then the
    // star, the listener hold and the next tool 3 s later.
    void endStep(int k);
    void endPartA(int k);
    void endPartB(int k);

    eng::Sprite* bowl_ = nullptr;
    eng::Sprite* bowlFlour_ = nullptr;
    eng::Sprite* spoon_ = nullptr;
    eng::Sprite* flourBag_ = nullptr;
    eng::Sprite* bowlWater_ = nullptr;
    eng::Sprite* bowlMilk_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* egg_ = nullptr;
    eng::Sprite* cheese_ = nullptr;
    eng::Sprite* jug_ = nullptr;
    eng::Sprite* waterStream_ = nullptr;
    eng::Sprite* milk_ = nullptr;
    eng::ParticleSystem* milkStream_ = nullptr;
    eng::Sprite* spoonInHand_ = nullptr;
    eng::Sprite* spoonFlour_ = nullptr;
    eng::ParticleSystem* flourStream_ = nullptr;
    eng::Sprite* whisk1_ = nullptr;
    eng::Sprite* whisk2_ = nullptr;
};
