// The milkshake's one kitchen screen: fourteen tools on four panel pages, and a kitchen table that
// changes in place. The bowl mix (tools 0 to 5, milkshake_bowl.cpp), two strawberries cut and put
// into a bowl (tool 6, milkshake_strawberries.cpp), the blender filled, switched on and off on the
// meter (tools 7 to 11, milkshake_blender.cpp), and the glass filled from the jar and topped
// (tools 12 and 13, milkshake_glass.cpp), then the score board.
//
// There is no armed step: the scene state (milkshake_steps.h) says what the table waits for, and a
// few props keep their drag state in their own tags. The touch handlers make their tests in a fixed
// order (milkshake_view.cpp); many scene taps also wait until the layer runs no action.
#pragma once

#include <functional>
#include <string>

#include "engine/input.h"
#include "dishes/milkshake/milkshake_steps.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class milkshakeview : public kitchen::KitchenLayer {
public:
    ENG_CLASS(milkshakeview)
    static eng::Scene* createScene();
    static milkshakeview* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Switches the listener on, then shows the arrow: id 0 on the next tool, 1 to 15 from the table.
    void ShowHint(int id) override;
    // Acts only while a tool is held, which no step of this screen does.
    void ToolTouchEnd();

    // The scene state (milkshake::State).
    int sceneState() const { return sceneState_; }
    // The layer runs no action (the gate of many scene taps).
    bool idle() const;
    int strawberries() const { return strawberries_; }
    eng::Vec2 strokeStart() const { return strokeStart_; }

    eng::Sprite* carried() const { return f_.carrier; }
    eng::Sprite* flourJar() const { return flourJar_; }
    eng::Sprite* handMixer() const { return handMixer_; }
    eng::Sprite* plateStrawberry(int i) const { return plateStraws_[i - 1]; }
    eng::Sprite* piece(int i) const { return pieces_[i - 1]; }
    eng::Sprite* slicedStrawberry() const { return sliced_; }
    eng::Sprite* strawberryBowlBack() const { return strawBowlBack_; }
    eng::Sprite* blenderJar() const { return jar_; }
    eng::Sprite* blenderLid() const { return lid_; }
    eng::Sprite* blenderSwitch() const { return switch_; }
    eng::Sprite* blendSprite() const { return blend_; }
    eng::Sprite* glassFront() const { return glassFront_; }
    eng::ProgressTimer* glassJuice() const { return glassJuice_; }

private:
    // ---- the frame (milkshake_view.cpp) ----
    void buildCarrier();
    void buildPanel();
    void buildScene();
    void takeTool(int k);
    void setState(int s);
    bool onCarrier(eng::Vec2 p);
    bool lidAnswers(eng::Vec2 p);
    bool onNode(eng::Node* n, eng::Vec2 p);

    // The forms the steps share.
    void park(eng::Node* n) const;
    // The carried item takes the picture at `from` and moves to `to` in 0.5 s; then `arrived`.
    void bringIn(const std::string& picture, eng::Vec2 from, eng::Vec2 to, std::function<void()> arrived);
    // A timed step's start: the burst at the carried item (unless none), the staying caption, the
    // meter rising 1 s later and stopped by a tap on `stopper` (null: the carried item), the
    // listener off for that second; then the scene state.
    void meterStart(int state, bool burst = true, eng::Node* stopper = nullptr);
    // The stopped meter's word, shown and recorded.
    void rate();
    // The meter leaves, the carried item stands upright again, parked.
    void finishPour();
    // The star on tool k's check mark, with a praise word where the step has no rating.
    void star(int k, bool praise = false);
    // Tool k's plate plain, tool `next` next, taps allowed, the arrow on it (the pulse where it
    // opens a page).
    void handOver(int k, int next, bool reHint = true);
    // A chain of the node's: `first` after `wait`, then `second` 3.5 s later.
    void twoCalls(eng::Node* n, eng::Action* wait, std::function<void()> first, std::function<void()> second);
    void sweepToStrawberries();
    void sweepToBlender();

    // ---- the bowl (milkshake_bowl.cpp) ----
    void bowlTool(int k);
    void pickFlour(eng::Vec2 p);
    void dragFlour(eng::Vec2 p);
    void releaseFlour();
    void pourFlour();
    void pourMilk();
    void pressSugar();
    void releaseSugar();
    void pourWater();
    void pourCream();
    void mix(eng::Vec2 p);
    void bowlParticle();

    // ---- the strawberries (milkshake_strawberries.cpp) ----
    void bringPlate();
    void pickStrawberry(eng::Vec2 p);
    void dragStrawberry(eng::Sprite* taken, eng::Vec2 p);
    void releaseStrawberry(eng::Sprite* taken);
    void strokeBegins(eng::Vec2 p);
    void strokeEnds(eng::Vec2 p);
    void firstCut();
    void secondCut();
    void thirdCut();
    void pickSliced(eng::Vec2 p);
    void dragSliced(eng::Vec2 p);
    void releaseSliced();
    void strawberryInBowl();

    // ---- the blender (milkshake_blender.cpp) ----
    void blenderTool(int k);
    // The lid taken (tag), dragged onto a place and released away from it.
    void pickLid(eng::Vec2 p, int tag, int hint);
    void dragLid(eng::Vec2 p);
    void releaseLid();
    void lidLanded(int tag);
    void pourIntoBlender(int state);
    void pressBlenderSugar();
    void releaseBlenderSugar();
    void switchOn();
    void switchOff();

    // ---- the glass (milkshake_glass.cpp) ----
    void glassTool(int k);
    void glassArrives();
    void liftJar(eng::Vec2 p);
    void dragJar(eng::Vec2 p);
    void releaseJar();
    void pourJar();
    void endOfDish();

    int sceneState_ = milkshake::kNothing;
    int strawberries_ = 0;
    eng::Vec2 strokeStart_;

    eng::ParticleSystem* flourDust_ = nullptr;
    eng::ParticleSystem* milkStream_ = nullptr;
    eng::ParticleSystem* sugarStream_ = nullptr;
    eng::ParticleSystem* nutFall_ = nullptr;
    eng::ParticleSystem* strawFall_ = nullptr;
    eng::ParticleSystem* vanillaDrops_ = nullptr;

    eng::Sprite* bowlShadow_ = nullptr;
    eng::Sprite* bowlBack_ = nullptr;
    eng::Sprite* milkLayer_ = nullptr;
    eng::Sprite* flourLayer_ = nullptr;
    eng::Sprite* sugarLayer_ = nullptr;
    eng::Sprite* waterLayer_ = nullptr;
    eng::Sprite* creamLayer_ = nullptr;
    eng::Sprite* handMixer_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* flourJar_ = nullptr;
    eng::Sprite* boardShadow_ = nullptr;
    eng::Sprite* board_ = nullptr;
    eng::Sprite* strawBowlShadow_ = nullptr;
    eng::Sprite* strawBowlBack_ = nullptr;
    eng::Sprite* bowlStraws_ = nullptr;
    eng::Sprite* strawBowlFront_ = nullptr;
    eng::Sprite* plateShadow_ = nullptr;
    eng::Sprite* plate_ = nullptr;
    eng::Sprite* plateStraws_[4] = {};
    eng::Sprite* pieces_[5] = {};
    eng::Sprite* guide2_ = nullptr;
    eng::Sprite* guide1_ = nullptr;
    eng::Sprite* sliced_ = nullptr;
    eng::Sprite* jar_ = nullptr;
    eng::Sprite* stand_ = nullptr;
    eng::Sprite* switch_ = nullptr;
    eng::Sprite* onLabel_ = nullptr;
    eng::Sprite* offLabel_ = nullptr;
    eng::Sprite* jarNuts_ = nullptr;
    eng::Sprite* jarSugar_ = nullptr;
    eng::Sprite* jarStraws_ = nullptr;
    eng::ProgressTimer* jarMilk_ = nullptr;
    eng::Sprite* jarVanilla_ = nullptr;
    eng::Sprite* handle_ = nullptr;
    eng::Sprite* lid_ = nullptr;
    eng::Sprite* glassBack_ = nullptr;
    eng::ProgressTimer* glassJuice_ = nullptr;
    eng::Sprite* creamTopping_ = nullptr;
    eng::Sprite* strawTopping_ = nullptr;
    eng::Sprite* glassFront_ = nullptr;
    eng::Sprite* blend_ = nullptr;
};
