// The last samosa kitchen screen: the samosa is fried in a pan on the stove and served on a plate,
// and the dish ends with the score board.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/oil_bubbles.h"
#include "frame/kit/stove.h"

class SamosaView3 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(SamosaView3)
    static eng::Scene* createScene();
    static SamosaView3* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Stops the marker without a rating.
    void StopProgressBar2();

    // The looping stove sound while it plays (0 before the knob is turned and after the dish).
    unsigned stoveSound() const { return stove_.loopId(); }

private:
    void buildProps();
    void buildPanel();

    void toolEntry(int k);
    void tapObject(eng::Vec2 p);
    void rate();

    void knobOn();
    void pourOil();
    void pickSamosa(eng::Vec2 p);
    void dragSamosa(eng::Vec2 p);
    void fry();
    void pickLadle(eng::Vec2 p);
    void dragLadle(eng::Vec2 p);
    void serve();
    void stopStove();


    kitchen::Stove stove_;
    kitchen::OilBubbles bubbles_;
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* oilBottle_ = nullptr;
    eng::Sprite* oilStream_ = nullptr;
    eng::Sprite* plate_ = nullptr;
    eng::Sprite* ladle_ = nullptr;    // tagged kLadleReady while it may be picked up
    eng::Sprite* samosa_ = nullptr;   // kArmed while it may be picked up from the plate
    eng::Sprite* panOil_ = nullptr;
    eng::Sprite* panRim_ = nullptr;
    eng::Sprite* ladleSamosa_ = nullptr;
    eng::Sprite* platedSamosa_ = nullptr;

};
