// The first pani puri kitchen screen: the puri dough made in a bowl (flour, salt, water, whisk,
// four of them on timing meters), tipped onto a board, rolled flat and cut into six discs.
#pragma once

#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class PaniPuriStart1 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(PaniPuriStart1)
    static eng::Scene* createScene();
    static PaniPuriStart1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The release of a carried flour spoon or shape machine away from its target.
    void ToolTouchEnd();

    // Step state beyond the tool indices: what is carried or held.
    enum : int {
        kSpoonCarried = 20,
        kRollerHeld = 21,    // also after it is let go, until the rolling is done
        kMachineCarried = 22,
        kShakerWaits = 30,   // the salt shaker waits to be held
        kShakerHeld = 32,
    };
    // Tags and opacities of the objects.
    enum : int { kBowlTips = 10, kBowlTipped = 11, kDoughRolled = 15 };

    int cutCount() const { return cutCount_; }
    int rollerFrame() const { return rollerFrame_; }
    eng::Sprite* bowl() const { return bowl_; }
    eng::Sprite* flourSpoon() const { return flourSpoon_; }
    eng::Sprite* spoonInUse() const { return spoonInUse_; }
    eng::Sprite* jug() const { return jug_; }
    eng::Sprite* whisk() const { return whisk_; }
    eng::Sprite* dough() const { return dough_; }
    eng::Sprite* rollArea() const { return rollArea_; }
    eng::Sprite* roller() const { return roller_; }
    eng::Sprite* machine() const { return machine_; }
    eng::Sprite* shaker() const { return f_.carrier; }
    const std::vector<eng::Sprite*>& rings() const { return rings_; }

private:
    void buildProps();
    void buildPanel();

    struct Arrival;
    void toolEntry(int k);
    void arrive(const Arrival& a);
    void toMeter(int k, eng::Sprite* prop, eng::Action* entry);

    void takeSpoon(eng::Vec2 p);
    void carrySpoon(eng::Vec2 p);
    void pourFlour();
    void holdShaker();
    void releaseShaker();
    void pourWater();
    void stir();
    void tipDough();
    void takeRoller(eng::Vec2 p);
    void roll(eng::Vec2 p);
    void rolled();
    void takeMachine(eng::Vec2 p);
    void carryMachine(eng::Vec2 p);
    void press(int ring);

    std::vector<eng::Sprite*> rings_;
    eng::Sprite* rollerArrow_ = nullptr;
    eng::Sprite* bowl_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* flourSpoon_ = nullptr;
    eng::Sprite* flourPack_ = nullptr;
    eng::Sprite* spoonInUse_ = nullptr;
    eng::Sprite* spoonFlour_ = nullptr;
    eng::ParticleSystem* flourDust_ = nullptr;
    eng::Sprite* bowlFlour_ = nullptr;
    eng::Sprite* bowlSalt_ = nullptr;
    eng::Sprite* bowlContent_ = nullptr;
    eng::Sprite* jug_ = nullptr;
    eng::Sprite* whisk_ = nullptr;
    eng::Sprite* board_ = nullptr;
    eng::Sprite* dough_ = nullptr;
    eng::Sprite* rollArea_ = nullptr;
    eng::Sprite* roller_ = nullptr;
    eng::Sprite* machine_ = nullptr;
    eng::ParticleSystem* salt_ = nullptr;

    int cutCount_ = 0;
    int rollerFrame_ = 0;
    int hitRing_ = 0;
    eng::Vec2 grabOffset_;
};
