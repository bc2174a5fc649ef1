// The second pani puri kitchen screen: oil heated in a pan on the stove (the oil on a timing meter),
// five puris fried in it and lifted out with a strainer onto a plate.
#pragma once

#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/oil_bubbles.h"
#include "frame/kit/stove.h"

class PaniPuriStart2 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(PaniPuriStart2)
    static eng::Scene* createScene();
    static PaniPuriStart2* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Ids 6 and 8 point at the strainer where it is; the others come from the table.
    void ShowHint(int id) override;
    // The release of a held puri or strainer: a missed drop jumps back.
    void ToolTouchEnd();

    // Step codes beyond the tool indices (in the frame's step state).
    enum : int {
        kKnobWaits = 21,     // the stove knob is to be tapped
        kBottleWaits = 22,   // the oil bottle is to be tapped while the meter runs
        kPuriHeld = 30,
        kStrainerHeld = 31,  // empty
        kStrainerFull = 32,  // carrying a puri
    };
    // Tags of the puris and the strainer.
    enum : int { kPuriReady = 10, kPuriLanded = 20, kPuriInPan = 15, kStrainerEmpty = 15, kStrainerCarrying = 25 };

    int friedCount() const { return friedCount_; }
    int servedCount() const { return servedCount_; }
    int liftedPuri() const { return liftedPuri_; }
    eng::Sprite* puri(int k) const { return puris_[size_t(k)]; }
    eng::Sprite* servedPuri(int k) const { return servedPuris_[size_t(k)]; }
    eng::Sprite* strainer() const { return strainer_; }
    eng::Sprite* plate() const { return plate_; }
    eng::Sprite* oilBottle() const { return oilBottle_; }
    const std::vector<eng::Sprite*>& bubbles() const { return bubbles_.sprites(); }
    const std::vector<eng::Sprite*>& rings() const { return rings_; }
    const kitchen::Stove& stove() const { return stove_; }
    // The strainer's hook and a puri's centre box: they meet for a lift.
    eng::Rect hook() const;
    eng::Rect centreBox(int k) const;

private:
    void buildProps();
    void buildPanel();

    void toolEntry(int k);
    // The step lock with this screen's star delay and wait, then `then`.
    void stepLock(int tool, float starDelay, float after, std::function<void()> then);

    void pourOil();
    void knobOn();
    void lighter();
    void pickPuri(int k, eng::Vec2 p);
    void carryPuri(eng::Vec2 p);
    void land();
    void friedAll();
    void pickStrainer(eng::Vec2 p);
    void lift(eng::Vec2 p);
    void carryToPlate(eng::Vec2 p);

    kitchen::Stove stove_;
    kitchen::OilBubbles bubbles_;
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* panFront_ = nullptr;
    eng::Sprite* panOil_ = nullptr;
    eng::Sprite* oilBottle_ = nullptr;
    eng::Sprite* oilStream_ = nullptr;
    eng::Sprite* lighter_ = nullptr;
    eng::ParticleSystem* spark_ = nullptr;
    eng::Sprite* plate_ = nullptr;
    std::vector<eng::Sprite*> puris_, servedPuris_, rings_;
    eng::Sprite* strainer_ = nullptr;

    int selectedPuri_ = -1;
    int friedCount_ = 0;
    int servedCount_ = 0;
    int liftedPuri_ = -1;
    int puriRestZ_ = 0;
    eng::Vec2 dragOrigin_;
};
