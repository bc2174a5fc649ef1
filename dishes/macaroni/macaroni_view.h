// The first macaroni kitchen screen: twenty panel tools on five pages, used in a fixed order over
// three stages on one scene. The wok infuses the milk (macaroni_view_wok.cpp), the pan makes the
// cheese sauce (macaroni_view_sauce.cpp) and the cheeses and macaroni are mixed in and poured into
// the serving bowl (macaroni_view_bowl.cpp); the oven screen follows.
//
// The frame (macaroni_view.cpp) builds the whole scene once, with every piece of the later stages
// hidden or parked off-screen, takes the tools by a next-tool index, and dispatches each touch by
// stage and by the carried item's tag: the carried item is an image-less sprite that shows the
// tool in hand, and its tag is the current sub-step of the stage (0 or -1: nothing to do).
#pragma once

#include <functional>
#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/stove.h"

class Macaroni_view : public kitchen::KitchenLayer {
public:
    ENG_CLASS(Macaroni_view)
    static eng::Scene* createScene();
    static Macaroni_view* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // Ids 1 to 10 of the screen's table; others do nothing.
    void ShowHint(int id) override;

    // The stages on the one scene (-1 until the wok has arrived).
    enum Stage : int { kWokStage = 1, kSauceStage = 2, kBowlStage = 3 };
    // The sub-steps of each stage, kept in the carried item's tag; kNoStep (0) or kBusy (-1):
    // nothing to do. The wok and the pan stages start with the knob.
    enum SubStep : int { kBusy = -1, kNoStep = 0, kKnobOn = 1 };
    enum WokStep : int { kPourMilk = 2, kOnion = 3, kThyme = 4, kGarlic = 5, kWokKnobOff = 6, kLiftWok = 7 };
    enum SauceStep : int {
        kStirButter = 2,
        kFlourSpoon = 3,   // a spoonful from the bag (or the spoon taken again on its way back)
        kPourFlour = 4,
        kFetchMilk = 5,    // the set-aside wok taken to the strainer
        kStrainMilk = 6,
        kFirstMix = 7,
        kNutmeg = 8,
        kCayenne = 9,
        kPepper = 10,      // held shakers
        kSalt = 11,
        kSecondMix = 12,
        kSauceKnobOff = 13,
        kTakeMixer = 15,   // the hand mixer taken up again from its rest
    };
    enum BowlStep : int { kCheddar = 1, kParmesan = 2, kMacaroni = 3, kCubes = 4, kBowlMix = 5, kPourIntoBowl = 6 };

    int stage() const { return stage_; }
    // The carried item; its tag is the sub-step.
    eng::Sprite* carried() const { return f_.carrier; }
    // The looping stove and stir sounds while they play (0 before the first and after each stop).
    unsigned stoveSound() const { return stove_.loopId(); }
    unsigned stirSound() const { return stirSound_; }

private:
    using Pieces = std::vector<eng::Sprite*>;

    // ---- the frame (macaroni_view.cpp) ----
    void buildScene();
    void buildPanel();
    // Sprites of one picture at the points, hidden (z as given).
    Pieces pieces(const char* picture, const std::vector<eng::Vec2>& at, int z);
    // The tool's entry, by stage.
    void toolEntry(int k);
    // The carried item takes the picture and drops in onto `at` (ease-back-out); then `arrived`.
    void dropIn(const char* picture, eng::Vec2 at, std::function<void()> arrived);
    // A timed step's meter comes in (hold: the press starts the marker) and the sub-step is set; a
    // tap on `stopper` (the carried item unless given) stops it.
    void meterArrival(int subStep, bool hold = false, eng::Node* stopper = nullptr);
    // The meter stopped: its word shown and recorded.
    void rate();
    // A step's end: the burst, the meter out (when it ran), the star to the tool's check mark, and
    // `then` 3.5 s later (by default the next tool).
    void stepDone(int tool, eng::Vec2 burstAt, bool meter, bool praise = false, std::function<void()> then = {});
    // The tool's back plate plain, the next tool armed, the page-down pulse when it opens a page.
    void nextTool(int finished);
    // Parks the carried item far away.
    void park();
    // The carried item follows the finger; true when its box covers the drop point.
    bool carriedOver(eng::Vec2 touch, eng::Vec2 dropPoint);
    // The knob turned on or off (the stove lit or put out first): the arrow hidden, the sub-step
    // over, the burst at the knob.
    void knobTurned();
    // The wok or the pan comes onto the stove with a star and a praise word; 3.5 s later the stage
    // begins with the knob.
    void vesselOnStove(int tool, eng::Sprite* back, eng::Sprite* front, int stage);
    // The tipped bowl of the wok and bowl stages: it stays where the carried one stood while its
    // pieces fly in (1 s); the step's landing hides it.
    kitchen::BowlTip bowlTip() const;

    // ---- the wok (macaroni_view_wok.cpp) ----
    void wokEntry(int k);
    void wokTouch(eng::Vec2 p);
    void wokDrag(eng::Vec2 p);
    void wokRelease();
    // The wok lifted off the stove (or taken again on its way back there) for its place.
    void liftWok(eng::Vec2 p);
    void showWok(bool shown);
    void tipBowl(const Pieces& pieces, const std::vector<eng::Vec2>& targets, int tool);

    // ---- the cheese sauce (macaroni_view_sauce.cpp) ----
    // What the finger holds on the sauce stage (a shaker: while it is pressed).
    enum class Held { Nothing, FlourSpoon, Wok, Mixer, Pepper, Salt };
    void sauceEntry(int k);
    void sauceTouch(eng::Vec2 p);
    enum class On;
    bool pressOn(On on, eng::Vec2 p) const;
    void panKnobOn();
    void stirButter();
    void takeSpoonful(eng::Vec2 p);
    void pourFlour();
    void fetchMilk(eng::Vec2 p);
    void strainMilk();
    void firstMix();
    void takeMixer(eng::Vec2 p);
    void secondMix();
    void panKnobOff();
    void sauceDrag(eng::Vec2 p);
    void sauceRelease();
    void addSpice(int tool, eng::ParticleSystem* dust, eng::Sprite* layer, const char* drainPicture);
    void pressShaker(Held shaker);
    void releaseShaker(int tool, eng::ParticleSystem* dust);
    // The carried item let go at its drop point: it settles there in 0.2 s, then `then`.
    void setDown(eng::Vec2 at, std::function<void()> then);
    void mix(const char* format, const std::vector<int>& frames, std::function<void()> then);
    void stopStir();
    void giveBack(eng::Vec2 place, bool jump, std::function<void()> then);
    void toTheBowlStage();

    // ---- the bowl (macaroni_view_bowl.cpp) ----
    void bowlEntry(int k);
    void bowlTouch(eng::Vec2 p);
    void tipIntoPan(const Pieces& pieces, const std::vector<eng::Vec2>& targets, float turn, int tool);
    void pour();

    int stage_ = -1;
    unsigned stirSound_ = 0;
    Held held_ = Held::Nothing;

    // In the carried item.
    eng::ParticleSystem* milkStream_ = nullptr;
    eng::ParticleSystem* flourDust_ = nullptr;
    eng::ParticleSystem* pepperDust_ = nullptr;
    eng::ParticleSystem* saltDust_ = nullptr;

    // The stove and the wok.
    kitchen::Stove stove_;  // its knob stands on the screen, apart from the stove
    eng::Sprite* wokBack_ = nullptr;
    eng::Sprite* wokMilk_ = nullptr;
    eng::ParticleSystem* wokSteam_ = nullptr;
    eng::Sprite* wokFront_ = nullptr;
    eng::Sprite* bowlBack_ = nullptr;
    Pieces onions_, thyme_, garlic_;
    eng::ProgressTimer* spiceDrain_ = nullptr;
    eng::ParticleSystem* nutmegDust_ = nullptr;
    eng::ParticleSystem* cayenneDust_ = nullptr;
    Pieces cheddar_, parmesan_, macaroni_, cubes_;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* setAsideWok_ = nullptr;
    eng::ParticleSystem* setAsideSteam_ = nullptr;

    // The pan.
    eng::Sprite* panBack_ = nullptr;
    eng::Sprite* panContents_ = nullptr;
    eng::Sprite* flourLayer_ = nullptr;
    eng::Sprite* butter_ = nullptr;
    eng::Sprite* nutmegLayer_ = nullptr;
    eng::Sprite* cayenneLayer_ = nullptr;
    eng::Sprite* pepperLayer_ = nullptr;
    eng::Sprite* saltLayer_ = nullptr;
    eng::Sprite* spoon_ = nullptr;
    eng::Sprite* panFront_ = nullptr;
    eng::Sprite* flourBag_ = nullptr;     // tag 0 the spoon in it, 1 the spoon out, -1 the spoon in the pan
    eng::Sprite* strainer_ = nullptr;
    eng::Sprite* strainerFront_ = nullptr;
    eng::Sprite* tiltedWokBack_ = nullptr;
    eng::ProgressTimer* milkDrain_ = nullptr;
    eng::Sprite* onionMix_ = nullptr;
    eng::ParticleSystem* milkPour_ = nullptr;
    eng::Sprite* tiltedWokFront_ = nullptr;
    eng::Sprite* handMixer_ = nullptr;

    // The serving bowl.
    eng::Sprite* finalShadow_ = nullptr;
    eng::Sprite* finalBack_ = nullptr;
    eng::Sprite* finalFront_ = nullptr;
};
