// The trifle's one kitchen screen: twenty-nine tools in a fixed order on eight panel pages. A
// brownie base soaked with a spoonful of liquid, three cycles at the stove (chocolate sauce, cream,
// white chocolate) and the layering of the trifle bowl, then the score board.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class Triffle_View : public kitchen::KitchenLayer {
public:
    ENG_CLASS(Triffle_View)
    static eng::Scene* createScene();
    static Triffle_View* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Ids 1 to 10 of the screen's table; any other id shows nothing.
    void ShowHint(int id) override;

    // What a touch on the scene means now (-1: nothing).
    int armedStep() const { return armed_; }

private:
    void buildScene();
    void buildPanel();

    void takeTool(int k);
    void touchArmed(eng::Vec2 p);
    bool onCarrier(eng::Vec2 p);

    // The step forms the tools share.
    void slideIn(std::initializer_list<eng::Node*> nodes, std::function<void()> arrival,
                 std::function<void()> second);
    void arriveWithPraise(int tool, eng::Node* at, eng::Node* shadow = nullptr);
    void starWithoutPraise(int tool, eng::Node* at);
    void star(int tool, bool praise);
    void meterStart(int armed, bool carrierTo100);
    void rate();

    // The brownie base (tools 0 to 3).
    void tipBrowniePieces();
    void pickSpoon(eng::Vec2 p);
    void spoonOverBowl();
    void emptySpoon();

    // The stove cycles (tools 4 to 19).
    void stoveIn(int k);
    void panIn(int k);
    void burnerOn();
    void pourWater();
    void tipChocolate();
    void spatulaIn(bool rated);
    void stir();
    void creamIntoPan();
    void tipWhiteChocolate();
    void liquidBowlIn(int k);
    void burnerOff();
    void tipPan();

    // The layering (tools 20 to 28).
    void bowlDropIn(const char* picture, int armed);
    void walnuts();
    void creamIntoBowl();
    void mixerIn();
    void mix();
    void pourLayer();
    void lastPiece();
    void endOfTheDish();

    void smallBowl(bool shown);
    void smallBowlAt(eng::Vec2 at);
    // A pour or stream sprite added to the screen at a point, its frames played once `loops` times.
    eng::Sprite* pour(const char* format, eng::Vec2 at, unsigned loops);

    int armed_ = -1;
    int atWork_ = -1;         // the tool whose step runs (the one last taken)
    unsigned stirSound_ = 0;  // the stirring or mixing loop while it plays
    // Stove, knob, flame, steam and the burner's loop (its id kept while the burner is on).
    kitchen::Stove stove_;

    eng::Sprite* bowlBack_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* bowlShadow_ = nullptr;
    eng::Sprite* smallBowlBack_ = nullptr;
    eng::Sprite* smallBowlFront_ = nullptr;
    eng::Sprite* browniePieces_[8] = {};
    eng::Sprite* brownieLayer_ = nullptr;
    eng::Sprite* liquidBowlBack_ = nullptr;
    eng::Sprite* liquidBowlFront_ = nullptr;
    eng::Sprite* liquidBowlLiquid_ = nullptr;
    eng::Sprite* liquidBowlShadow_ = nullptr;
    eng::Sprite* spoonLiquid_ = nullptr;
    eng::Sprite* panBack_ = nullptr;
    eng::Sprite* panFront_ = nullptr;
    eng::Sprite* chocolatePieces_[6] = {};
    eng::Sprite* panContent_ = nullptr;
    eng::ProgressTimer* panFill_ = nullptr;
    eng::ProgressTimer* creamPour_ = nullptr;
    eng::ProgressTimer* walnutTimer_ = nullptr;
    eng::ProgressTimer* bowlTimer_ = nullptr;
    eng::Sprite* walnutLayer_ = nullptr;
    eng::Sprite* creamTop_ = nullptr;
    eng::Sprite* whiteMixLayer_ = nullptr;
    eng::Sprite* chocolateLayer_ = nullptr;
    eng::Sprite* mixLayer_ = nullptr;
    eng::Sprite* creamLayer_ = nullptr;
    eng::Sprite* lastPiece_ = nullptr;
};
