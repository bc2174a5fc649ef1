// The first samosa kitchen screen: the potato filling, cooked in a pan on the stove.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

// Keeps the pan screen's working state between touches. Sprite and particle pointers start null
// and the sound ids start at zero, so nothing may be used before a build method or a step has set
// it. These are plain pointers and no destructor is declared, so the class frees none of them
// itself.
class SamosaView : public kitchen::KitchenLayer {
public:
    ENG_CLASS(SamosaView)
    static eng::Scene* createScene();
    static SamosaView* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;



private:
    // Declared without a body, so its fields can change without rebuilding the users of this
    // header.
    struct Pour;

    void buildProps();
    void buildPanel();

    void toolEntry(int k);
    void tapObject(eng::Vec2 p);
    eng::Sprite* carriedItem() const;
    void carry(eng::Sprite* item, eng::Vec2 p);
    void rate();
    void advanceFrom(int tool);

    void takeBowl(int tool);
    void pourBowl(int tool);
    void takeSpoon(int tool);
    void spoonAtPan(int tool);
    void pressShaker();
    void releaseShaker();
    void mix();
    void knobOn();
    void knobOff();
    void dragSpoon(int tool, eng::Vec2 p);
    void dragPan(eng::Vec2 p);
    void missedDrop();


    // Held by value: the header needs the full type from stove.h, and the stove lives exactly as
    // long as the screen.
    kitchen::Stove stove_;
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* panOil_ = nullptr;
    eng::Sprite* oilBottle_ = nullptr;
    std::vector<eng::ParticleSystem*> oilBubbles_;
    eng::ParticleSystem* fryBurst_ = nullptr;
    eng::ParticleSystem* cornerBubbles_ = nullptr;
    eng::Sprite* bowlBack_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    // These hold pointers only, so clearing a vector does not take its sprites off the screen.
    std::vector<eng::Sprite*> potato_, onion_, greenChilli_, coriander_;
    eng::Sprite* salt_ = nullptr;
    eng::Sprite* redSpoon_ = nullptr;
    eng::Sprite* sugarSpoon_ = nullptr;
    eng::Sprite* redPowder_ = nullptr;    // on the red chilli spoon
    eng::Sprite* sugarPowder_ = nullptr;  // on the sugar spoon
    eng::ParticleSystem* sprinkle_ = nullptr;
    std::vector<eng::Sprite*> panPowders_;
    eng::Sprite* mash_ = nullptr;

    unsigned oilSound_ = 0, mixerSound_ = 0;
    int panZ_ = 0;
};
