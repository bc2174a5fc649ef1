// The last ice-cream kitchen screen: the glass box of mix is frozen in the fridge (door, drag in,
// door, switch on for 9.7 s, switch off, door, drag out), then served from a five-item panel: the
// cup, the spoon three times (a scoop each), cream, fruits and, on the second page, sticks. The
// score board opens 6.2 s after the sticks' tap. Input is locked by the busy lock alone; the fridge
// door, the glass box, the switch and the spoon keep their sub-state in their tags.
#pragma once

#include <functional>

#include "dishes/icecream/icecream_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/oven.h"

class IceCreamView2 : public icecream::IceCreamLayer {
public:
    ENG_CLASS(IceCreamView2)
    static eng::Scene* createScene();
    static IceCreamView2* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The drag states of the step state (the panel items are 0..4).
    enum Drag : int { kBoxIn = 20, kBoxOut, kScoop1, kScoop2, kScoop3 };
    // The sub-states in the objects' tags: the fridge door, the glass box, the switch, the spoon
    // (loaded with scoop n it carries kSpoonLoaded + n).
    // (the dish's stages: icecream_screens.h).
    enum DoorTag : int {
        kDoorShut = icecream::kTappable,
        kDoorOpened = icecream::taken(kDoorShut),
        kDoorLoaded = icecream::kSecondStage,
        kDoorClosed = icecream::taken(kDoorLoaded),
        kDoorFrozen = icecream::kThirdStage,
        kDoorReopened = icecream::taken(kDoorFrozen),
    };
    enum BoxTag : int {
        kBoxOnTable = icecream::kTappable,
        kBoxInside = icecream::kSecondStage,
        kBoxFrozen = icecream::kThirdStage,
        kBoxBack = 35,
        kBoxLidOn = icecream::kFourthStage,
        kBoxLidOff = icecream::taken(kBoxLidOn),
    };
    enum SwitchTag : int { kSwitchOff = icecream::kTappable, kSwitchRunning = 15, kSwitchDone = icecream::kSecondStage };
    enum SpoonTag : int { kSpoonLoaded = 9, kSpoonDropped = 21 };

    // The panel item in use or next, or a drag state.
    int& stepState = f_.stepState;
    // Set from a panel pick until its step lets the panel answer again.
    bool& busy = f_.toolInUse;
    bool& dragging = f_.objectDrag;
    int scoopCount() const { return scoopCount_; }

    eng::Sprite* fridgeDoor() const { return fridge_.door(); }
    eng::Sprite* fridgeSwitch() const { return fridge_.ovenSwitch(); }
    eng::Sprite* timer() const { return fridge_.dial(); }
    eng::ParticleSystem* frost() const { return fridge_.steam(); }
    eng::Sprite* glassBox() const { return glassBox_; }
    eng::Sprite* lid() const { return lid_; }
    eng::Sprite* spoon() const { return spoon_; }
    eng::Sprite* cup() const { return cup_; }
    eng::Sprite* scoop(int n) const { return scoops_[n - 1]; }
    eng::Sprite* cream() const { return cream_; }
    eng::Sprite* fruits() const { return fruits_; }
    eng::Sprite* sticks() const { return sticks_; }

private:
    void buildProps();
    void firstHint();

    // The fridge.
    void openDoor(int openedTag, int boxTag, int boxHint);
    void closeDoor();
    void switchOn();
    void switchOff();
    void pickBox(eng::Vec2 p, int state, int hint);
    void landBox(eng::Vec2 at, int tag, std::function<void()> then);
    void boxIn();
    void boxOut();
    void fridgeDone();

    // The panel and the serving.
    void useItem(int item);
    void openLid();
    void pickSpoon(eng::Vec2 p);
    void spoonDropped();
    void scoopHandOver();
    void topping(int item, eng::Sprite* food, eng::Vec2 rest, bool ease);
    void toppingDone(int item, eng::Vec2 rest);
    void theEnd();
    void missedDrop();

    kitchen::Oven fridge_;
    eng::Sprite* glassBox_ = nullptr;
    eng::Sprite* lid_ = nullptr;
    eng::Sprite* boxFront_ = nullptr;
    eng::Sprite* cup_ = nullptr;
    eng::Sprite* cupFront_ = nullptr;
    eng::Sprite* spoon_ = nullptr;
    eng::Sprite* scoops_[3] = {nullptr, nullptr, nullptr};
    eng::Sprite* cream_ = nullptr;
    eng::Sprite* sticks_ = nullptr;
    eng::Sprite* fruits_ = nullptr;
    int scoopCount_ = 0;
};
