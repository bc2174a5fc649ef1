// The second ice-cream kitchen screen: heating and mixing. The stove and the saucepan come from
// the panel and the knob lights the stove; the two chocolate bowls on the table, then the milk,
// the cream and the spoon are rated on the meter; the knob goes off, the mixer comes, its lid is
// lifted, the saucepan is dragged onto it and poured, the lid goes back, the mixer runs and is
// switched off on the meter; the glass box comes, both lids come off, the jar is dragged onto the
// box and poured. The objects on the table keep their own state in their tags. The freezing
// screen follows 2.84 s after the last pour.
#pragma once

#include <functional>

#include "dishes/icecream/icecream_screens.h"
#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class IceCreamView1 : public icecream::IceCreamLayer {
public:
    ENG_CLASS(IceCreamView1)
    static eng::Scene* createScene();
    static IceCreamView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The step states besides the panel item indices 0..6.
    enum Sub : int {
        kKnobOn = 21,
        kFirstBowl,
        kSecondBowl,
        kMilk,
        kCream,
        kSpoon,
        kKnobOff,
        kOnMixer,    // the saucepan on the mixer, then the mixer's run
        kOnBox,      // the jar on the glass box
        kPanDrag,
        kJarDrag,
    };

    int& stepState = f_.stepState;
    // A tool or a picked bowl waits for its tap: the panel and the paging buttons do not answer,
    // the armed taps are tested.
    bool& busy = f_.toolInUse;
    bool& dragging = f_.objectDrag;
    unsigned mixerSoundId() const { return mixerSound_; }

    const kitchen::Stove& stove() const { return stove_; }
    eng::Sprite* knob() const { return stove_.knob(); }
    eng::Sprite* tool() const { return f_.carrier; }
    eng::Sprite* firstBowl() const { return bowl_[0]; }
    eng::Sprite* secondBowl() const { return bowl_[1]; }
    eng::Sprite* saucepan() const { return saucepan_; }
    eng::Sprite* jar() const { return jar_; }
    eng::Sprite* jarLid() const { return lid_; }
    eng::Sprite* jarHandle() const { return handle_; }
    eng::Sprite* jarLiquid() const { return jarLiquid_; }
    eng::Sprite* mixerSwitch() const { return switch_; }
    eng::Sprite* glassBox() const { return box_; }
    eng::Sprite* glassBoxLid() const { return boxLid_; }
    eng::ProgressTimer* saucepanLevel() const { return level_; }

private:
    void buildMixer();
    void buildGlassBox();
    void pick(int item);
    void armedTap(eng::Vec2 p);
    void tableTap(eng::Vec2 p);
    void rate();
    void complete(int item);
    void knobOn();
    void pickBowl(int k);
    void pourBowl(int k);
    void pourMilk();
    void pourCream();
    void stir();
    void knobOff();
    void moveLid(eng::Sprite* lid, int tag, eng::Action* move, int hint, std::function<void()> then);
    void lidOff();
    void pourIntoMixer();
    void lidOn();
    void mixerOn();
    void mixerOff();
    void boxLidOff();
    void lidOffAgain();
    void startDrag(bool saucepan, eng::Vec2 p);
    void follow(eng::Vec2 p);
    void pourIntoBox();
    void stopMixerSound();

    kitchen::Stove stove_;
    eng::Sprite* saucepan_ = nullptr;
    eng::Sprite* rim_ = nullptr;
    eng::Sprite* chocolate_[2] = {nullptr, nullptr};
    eng::Sprite* tiltedBowl_[2] = {nullptr, nullptr};
    eng::Sprite* bowlStream_[2] = {nullptr, nullptr};
    eng::Sprite* bowl_[2] = {nullptr, nullptr};
    eng::Sprite* milkLayer_ = nullptr;
    eng::Sprite* creamLayer_ = nullptr;
    eng::Sprite* tiltedCream_ = nullptr;
    eng::Sprite* creamStream_ = nullptr;
    eng::ParticleSystem* milkStream_ = nullptr;
    eng::Sprite* jar_ = nullptr;
    eng::Sprite* stand_ = nullptr;
    eng::Sprite* switch_ = nullptr;
    eng::Sprite* onLabel_ = nullptr;
    eng::Sprite* offLabel_ = nullptr;
    eng::Sprite* jarLiquid_ = nullptr;
    eng::Sprite* handle_ = nullptr;
    eng::Sprite* lid_ = nullptr;
    eng::Sprite* tiltedPanBack_ = nullptr;
    eng::ProgressTimer* level_ = nullptr;
    eng::Sprite* panStream_ = nullptr;
    eng::Sprite* tiltedPanFront_ = nullptr;
    eng::Sprite* box_ = nullptr;
    eng::Sprite* boxLid_ = nullptr;
    eng::Sprite* jarStream_ = nullptr;
    eng::Sprite* tiltedJar_ = nullptr;
    eng::Sprite* boxLiquid_ = nullptr;
    eng::Sprite* boxFront_ = nullptr;
    unsigned mixerSound_ = 0;
};
