// The first brownie kitchen screen: chocolate and butter cut with the knife, melted over a double
// boiler and mixed, then the batter (cocoa, sugar, vanilla, eggs, flour, salt, walnuts) with the hand
// mixer after each group; it hands over to the oven screen through the round fade.
#pragma once

#include <functional>
#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class Brownie_View : public kitchen::KitchenLayer {
public:
    ENG_CLASS(Brownie_View)
    static eng::Scene* createScene();
    static Brownie_View* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // The hint table has no id 0.
    void ShowHint(int id) override;

    // What a touch on the scene means now (-1: nothing).
    enum Armed : int {
        kNone = -1,
        kCutChocolate = 1,
        kDragChocolate = 2,
        kCutButter = 3,
        kDragButter = 4,
        kKnobOn = 5,
        kKnobOff = 6,
        kPourWater = 7,
        kTipChocolate = 8,
        kTipButter = 9,
        kMixer = 10,
        kCocoaSpoon = 11,
        kPourSugar = 12,
        kCrackEgg = 13,
        kPourVanilla = 14,
        kFlourSpoon = 15,
        kPourFlour = 16,
        kShakeSalt = 17,
        kTipWalnuts = 18,
    };
    int armed() const { return armed_; }
    int cutCounter() const { return cuts_; }
    int eggCount() const { return eggCount_; }
    int cocoaSpoonfuls() const { return spoonfuls_; }

    eng::Sprite* knife() const { return knife_; }
    eng::Sprite* knob() const { return stove_.knob(); }
    eng::Sprite* flame() const { return stove_.flame(); }
    eng::Sprite* chocolate() const { return chocolate_; }
    eng::Sprite* butter() const { return butter_; }
    eng::Sprite* flourBag() const { return flourBag_; }
    eng::Sprite* egg(int n) const { return eggs_[size_t(n)]; }
    const std::vector<eng::Sprite*>& bubbles() const { return bubbles_; }

private:
    struct SlideIn;
    struct TimedDrop;

    void buildScene();
    void buildBubbles();
    void startBubbles();
    void toolEntry(int k);
    void slideIn(const SlideIn& s);
    void timedDrop(const TimedDrop& d);
    void knobNext(int k, int armedAs);
    void sceneTouch(eng::Vec2 p);

    // A step's end: a burst at burstAt (when given), the star to tool k's check mark and the praise
    // word (none after a rating); the step's own chain goes on to the next tool 3.5 s later.
    void stepDone(int k, eng::Node* burstAt, bool rated);
    // A timed step's end: the meter out, the carried item parked, then as stepDone after a rating.
    void timedDone(int k, eng::Node* burstAt);
    void handOver(int k) { f_.handOver(k, k + 1); }
    // A timed step's tap: the step's own sound (if any), the click, nothing armed, the rating shown
    // (and recorded).
    void rate(const char* sound, kitchen::Click click = kitchen::Click::Button, bool record = true);

    // The knife and the brownie bowl.
    void foodArrives(int k);
    void strokeBegins(eng::Vec2 p);
    void strokeEnds(eng::Vec2 p);
    void pickFood(eng::Vec2 p);
    void dragFood(eng::Vec2 p);
    void foodBack();

    // The double boiler.
    void knobOn();
    void knobOff();
    void pourWater();
    void batterBowlReady();
    void butterPieceReady();
    void tipPieces();
    void mix();
    void mixed(int k);

    // The batter.
    void cocoaSpoonArrives();
    void sugarBowlArrives();
    void vanillaArrives();
    void flourBagArrives();
    void shakerArrives();
    void pickCocoaSpoon(eng::Vec2 p);
    void dragCocoaSpoon(eng::Vec2 p);
    void cocoaSpoonBack();
    void spoonfulDrops();
    void spoonfulDone();
    void pourSugar();
    void pourVanilla();
    void eggArrives();
    void crackEgg();
    void eggCracked();
    void takeFlourSpoon(eng::Vec2 p);
    void dragFlourSpoon(eng::Vec2 p);
    void flourSpoonBack();
    void pourFlour();
    void pressSalt();
    void releaseSalt();
    void tipWalnuts();

    int armed_ = kNone;
    int atWork_ = kNone;  // the tool whose step runs (the one last taken)
    int cuts_ = 0;
    int spoonfuls_ = 0;
    int eggCount_ = 0;
    eng::Vec2 knifeStart_;

    eng::ParticleSystem* flourParticle_ = nullptr;
    eng::ParticleSystem* saltParticle_ = nullptr;
    kitchen::Stove stove_;  // the knob beside it, on the screen
    eng::Sprite* board_ = nullptr;
    eng::Sprite* chocolate_ = nullptr;
    eng::Sprite* butter_ = nullptr;
    eng::Sprite* knife_ = nullptr;
    eng::Sprite* bowlShadow_ = nullptr;
    eng::Sprite* bowlBack_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* panBack_ = nullptr;
    eng::Sprite* panFront_ = nullptr;
    eng::Sprite* panWater_ = nullptr;
    std::vector<eng::Sprite*> bubbles_;
    eng::Sprite* meltBack_ = nullptr;
    eng::Sprite* meltFront_ = nullptr;
    eng::Sprite* tipBack_ = nullptr;
    eng::Sprite* tipFront_ = nullptr;
    eng::Sprite* batter_ = nullptr;
    eng::Sprite* meltedButter_ = nullptr;
    std::vector<eng::Sprite*> spoonfulSprites_;
    eng::Sprite* bowlSugar_ = nullptr;
    std::vector<eng::Sprite*> pieces_;
    eng::Sprite* bowlVanilla_ = nullptr;
    std::vector<eng::Sprite*> eggs_;
    eng::ProgressTimer* sugarStream_ = nullptr;
    eng::ParticleSystem* sugarParticle_ = nullptr;
    eng::Sprite* bowlFlour_ = nullptr;
    eng::Sprite* bowlSalt_ = nullptr;
    std::vector<eng::Sprite*> walnuts_;
    eng::Sprite* cocoaShadow_ = nullptr;
    eng::Sprite* cocoaBack_ = nullptr;
    eng::Sprite* cocoaPowder_ = nullptr;
    eng::Sprite* cocoaFront_ = nullptr;
    eng::Sprite* flourBag_ = nullptr;  // tag: 0 the spoon waits, 1 in hand, -1 dropped on the bowl
    eng::Sprite* vanillaDrop_ = nullptr;
};
