// The first noodles kitchen screen: meat sliced along a line and put in a bowl, then water boiled
// in a saucepan on the stove, the noodles, soy sauce and a stir, and the pan tipped into a bowl.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/chopping_board.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class NoodlesView : public kitchen::KitchenLayer {
public:
    ENG_CLASS(NoodlesView)
    static eng::Scene* createScene();
    static NoodlesView* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The end of every release: a carried meat that missed its target goes back.
    void ToolTouchEnd();

    // Step states beyond the tool indices (the packet's tap keeps its tool's).
    enum : int {
        kPacketArmed = 4,        // the packet is over the pan: a tap pours
        kKnobOnArmed = 8,        // the saucepan is set: a tap on the knob lights the stove
        kJugArmed = 9,           // the jug is over the pan: a tap pours
        kSoyArmed = 10,          // the bottle is over the pan: a tap pours
        kStirArmed = 11,         // the ladle is in the pan: a tap stirs
        kKnobOffArmed = 12,      // stirred: a tap on the knob puts the stove out
        kPanArmed = 13,          // the bowl is in: a tap on the saucepan tips it
        kJugTipping = 14,        // the jug has been tapped: it answers no second tap
        kPacketTipping = 15,     // the packet has been tapped: it answers no second tap
        kSlicedMeatCarried = 17,
    };
    // The board meat's opacity is its phase.
    static constexpr uint8_t kCutDown = 255, kCutRight = 250, kSliced = 251;

    eng::Sprite* board() const { return board_; }
    eng::Sprite* boardMeat() const { return boardMeat_; }
    eng::Sprite* knife() const { return chopping_.knife(); }
    eng::Sprite* meatBowl() const { return meatBowl_; }
    eng::Sprite* stove() const { return stove_.stove(); }
    eng::Sprite* knob() const { return stove_.knob(); }
    eng::Sprite* flame() const { return stove_.flame(); }
    eng::Sprite* saucepan() const { return saucepan_; }
    eng::Sprite* panWater() const { return panWater_; }
    const std::array<eng::Sprite*, 4>& bubbles() const { return bubbles_; }
    eng::ParticleSystem* fryingSteam() const { return stove_.steam(); }
    eng::Sprite* noodleBowl() const { return noodleBowl_; }
    int cuts() const { return chopping_.cutsDone(); }
    unsigned boilLoop() const { return boilLoop_; }

private:
    void buildProps();
    void buildPanel();
    void buildTableProps();

    void toolEntry(int k);
    void armed(eng::Vec2 p);
    void toolDone(int tool, float lock, float advanceAfter, std::function<void()> advance, int starZ = 250);
    void pouredOut(int tool, bool pointNow = false);

    // The meat.
    void carryRawMeat(eng::Vec2 p);
    void pressKnife(eng::Vec2 p);
    void cut(eng::Vec2 p);
    void pickSlicedMeat(eng::Vec2 p);
    void carrySlicedMeat(eng::Vec2 p);

    // The stove and the water.
    void knobOn();
    void startBoiling();
    void startBubbles();
    void pourWater();

    // Noodles, sauce, stirring, serving.
    void pourNoodles();
    void pourSauce();
    void stir();
    void knobOff();
    void tipPan();

    eng::Sprite* board_ = nullptr;
    kitchen::Stove stove_;
    eng::Sprite* saucepan_ = nullptr;
    eng::Sprite* panWater_ = nullptr;
    std::array<eng::Sprite*, 4> bubbles_{};
    eng::Sprite* panNoodles_ = nullptr;
    eng::Sprite* jugStream_ = nullptr;
    eng::Sprite* soyStream_ = nullptr;
    eng::Sprite* frontRim_ = nullptr;
    eng::Sprite* boardMeat_ = nullptr;
    eng::Sprite* meatBowl_ = nullptr;
    eng::Sprite* bowlMeat_ = nullptr;
    eng::Sprite* noodleBowl_ = nullptr;
    eng::Sprite* bowlNoodles_ = nullptr;
    eng::Sprite* pourStream_ = nullptr;
    eng::Sprite* packetBlock_ = nullptr;
    eng::Sprite* packetFront_ = nullptr;

    kitchen::ChoppingBoard chopping_;  // the knife and the meat
    int meat_ = 0;                 // the meat's food on the board
    unsigned boilLoop_ = 0;
};
