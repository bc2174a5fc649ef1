// The rainbow salad's one kitchen screen: twenty-nine tools in a fixed order on eight panel pages.
// Five fruits and a sixth produce are cut on the tray with knife strokes and carried into the
// serving bowl or onto the cutting plate, three toppings are tipped in on the meter
// (rainbow_salad_fruit.cpp); two syrups are cooked in one pan on the stove (rainbow_salad_syrup.cpp);
// the syrups are spooned over the fruit, the mix is poured into the pineapple shell and the score
// board opens (rainbow_salad_serving.cpp).
//
// The frame (rainbow_salad_view.cpp) builds the whole scene once, every prop hidden, faded, at scale
// 0 or parked off-screen, takes the tools by a next-tool index and hands each touch to the armed
// step: what a touch on the scene means now.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class Rainbow_Salad_View : public kitchen::KitchenLayer {
public:
    ENG_CLASS(Rainbow_Salad_View)
    static eng::Scene* createScene();
    static Rainbow_Salad_View* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Ids 1 to 12 of the screen's table; any other id shows nothing.
    void ShowHint(int id) override;

    // What a touch on the scene means now (-1: nothing).
    int armedStep() const { return armed_; }
    // The produce the fruit cycle is on: -1, 0 apple .. 4 strawberry, 8 after it, 5 the sixth.
    int fruitIndex() const { return fruit_; }
    int cutCounter() const { return cuts_; }
    // The looped stove sound while the stove burns (0 before it is first lit).
    unsigned stoveSoundId() const { return stoveSound_; }
    eng::Sprite* carried() const { return f_.carrier; }
    eng::Sprite* knife() const { return knife_; }
    eng::ProgressTimer* fruit(int i) const { return fruits_[i]; }
    eng::Sprite* boardSlice(int i) const { return boardSlices_[i]; }
    eng::Sprite* spoon() const { return spoon_; }
    eng::Sprite* knob() const { return stove_.knob(); }
    eng::Sprite* flame() const { return stove_.flame(); }
    eng::Sprite* servingBowlFront() const { return servingFront_; }
    eng::ParticleSystem* steam() const { return steam_; }
    eng::Sprite* panWater() const { return panWater_; }
    eng::Sprite* panRed() const { return panRed_; }
    eng::ParticleSystem* sugarParticle() const { return sugarParticle_; }

private:
    // ---- the frame (rainbow_salad_view.cpp) ----
    void buildPanel();
    void buildScene();
    void takeTool(int k);
    void touchArmed(eng::Vec2 p);

    // The forms the steps share.
    void play(const char* file) const;
    void park(eng::Node* n) const;
    void park(std::initializer_list<eng::Node*> nodes) const;
    // Each node moves by `by` in 0.5 s.
    void slide(std::initializer_list<eng::Node*> nodes, eng::Vec2 by) const;
    // The burst at the node, the star to the tool's check mark and, where the step has no rating, a
    // praise word; `then` after `wait` s.
    void stepDone(int tool, eng::Node* at, bool praise, float wait = 0, std::function<void()> then = {});
    void star(int tool);
    // The tool's back plate plain, the next tool, taps allowed, the arrow on the next tool (after
    // the pulse of the next-page button where the next tool opens a page and the step pulses).
    void release(int tool, int next, bool pulse);
    // A meter step's start: the burst at the carried item (unless none), the staying caption, the
    // meter in tap or hold mode, the listener off for 1 s; the armed step at once (or `armLater`
    // seconds later). A tap on `stopper` (the carried item unless given) stops the meter.
    void meterStart(int armed, bool burst = true, int mode = 0, float armLater = 0, eng::Node* stopper = nullptr);
    // The rating of a timed step: the meter stopped, its word shown and recorded.
    void rate();
    // A bowl tipped on its meter: its sound, the armed step cleared, the click, the carried bowl
    // swapped for the tipped bowl turning by -20 degrees, the rating; and, once emptied, the tipped
    // bowl hidden and set upright and the meter sent out.
    void tipBowl(const char* sound);
    void bowlEmptied();

    // ---- tray, bowl, fruits and toppings (rainbow_salad_fruit.cpp) ----
    void fruitTool(int k);
    void takeProduce(int fruit);
    void bringToppingBowl(const char* picture, int armed);
    void knifePress(eng::Vec2 p);
    void pickSlices(eng::Vec2 p);
    void peelBanana(eng::Vec2 p);
    void tipToppings(int armed);
    void dragProduce(eng::Vec2 p);
    void dragSlices(eng::Vec2 p);
    void releaseProduce();
    void retakeProduce(eng::Vec2 p);
    void releaseSlices();
    void layOnTray(int tag);
    void stroke(eng::Vec2 end);
    void reshape(int fruit);
    void cutSidePiece(int fruit);
    void slicesOnTray(int fruit);
    void cutSixth(int fruit);
    void halve(int fruit);
    void cutPiece(int fruit);
    void fruitInBowl();
    void fruitDone(int fruit);

    // ---- the syrup pan (rainbow_salad_syrup.cpp) ----
    void syrupTool(int k);
    void knobOn();
    void knobOff();
    void knobTurned();
    void pressSugar();
    void releaseSugar();
    void pourWater();
    void stir(int armed);
    void pickCutProduce(eng::Vec2 p);
    void dragCutProduce(eng::Vec2 p);
    void releaseCutProduce();
    void tipGreenOnion();
    void pourJuice(int armed);
    // The spoon comes down by itself, then its meter (armed step `armed`).
    void spoonDown(int armed);

    // ---- serving (rainbow_salad_serving.cpp) ----
    void servingTool(int k);
    void placePansAbove();
    void pickSyrupSpoon(eng::Vec2 p);
    void dragSyrupSpoon(eng::Vec2 p);
    void releaseSyrupSpoon();
    void syrupOverFruit();
    void mixFruit();
    void pickServingBowl(eng::Vec2 p);
    void dragServingBowl(eng::Vec2 p);
    void releaseServingBowl();
    void pourIntoShell();
    void endOfDish();

    int armed_ = -1;
    int fruit_ = -1;
    int cuts_ = 1;
    eng::Vec2 strokeStart_, strokeEnd_;
    unsigned stoveSound_ = 0;

    eng::ParticleSystem* sugarParticle_ = nullptr;
    eng::Sprite* trayShadow_ = nullptr;
    eng::Sprite* tray_ = nullptr;
    eng::Sprite* berryBowlBack_ = nullptr;
    eng::ProgressTimer* orangeSyrup_ = nullptr;
    eng::ProgressTimer* redSyrup_ = nullptr;
    eng::Sprite* berryBowlFront_ = nullptr;
    eng::Sprite* servingShadow_ = nullptr;
    eng::Sprite* servingBack_ = nullptr;
    eng::Sprite* bowlFruits_[5] = {};  // apple, pineapple, orange, banana, strawberry in the serving bowl
    eng::Sprite* redBerries_[5] = {};
    eng::Sprite* berries_[13] = {};
    eng::Sprite* leaves_[13] = {};
    eng::Sprite* fruitMix_ = nullptr;
    eng::Sprite* orangeSyrupBowl_ = nullptr;
    eng::Sprite* redSyrupBowl_ = nullptr;
    eng::Sprite* servingFront_ = nullptr;
    eng::ProgressTimer* fruits_[6] = {};
    eng::Sprite* boardSlices_[6] = {};
    eng::Sprite* waste_ = nullptr;
    eng::Sprite* pieces_[6] = {};
    eng::Sprite* knife_ = nullptr;
    eng::Sprite* cuttingPlate_ = nullptr;
    kitchen::Stove stove_;
    eng::Sprite* panBack_ = nullptr;
    eng::ParticleSystem* steam_ = nullptr;
    eng::Sprite* panWater_ = nullptr;
    eng::Sprite* panOrange_ = nullptr;
    eng::Sprite* panRed_ = nullptr;
    eng::Sprite* panSugar_ = nullptr;
    eng::Sprite* spoon_ = nullptr;
    eng::Sprite* panGreens_ = nullptr;
    eng::Sprite* panOnion_ = nullptr;
    eng::Sprite* panFront_ = nullptr;
    eng::Sprite* shellBack_ = nullptr;
    eng::Sprite* shellFront_ = nullptr;
};
