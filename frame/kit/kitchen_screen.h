// The frame shared by the kitchen screens, as a component a screen owns (KitchenFrame): the common
// start sequence, the hint layer and hint table, the tool carrier, taking a tool, the page turns, the
// drop test, the table items' touch gate and the way back to rest of a missed drop, the step-done
// sequence, the advance to the next tool, the re-hint and the move to the next screen. The screen
// keeps its props, its step machine, its hint table and its timings, and calls the frame from its own
// methods (ShowHint, ViewCompletAfterHint, ...).
// Where the screen shapes differ the frame takes a style (TakeStyle, ReHint, PageTurn), set once by
// the screen; the defaults are those of the first dish. See KITCHEN.md.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "frame/kit/input_gate.h"
#include "frame/kit/kitchen_names.h"
#include "frame/kit/timing_meter.h"
#include "frame/kit/tool_panel.h"

class HintAnimation;

namespace kitchen {

// Screen factors (window / design size, per axis) and a design point multiplied by them.
float sx();
float sy();
eng::Vec2 S(float x, float y);
eng::Vec2 windowCentre();

// Runs fn on the node after t seconds (a delay action and a call).
void after(eng::Node* node, float t, std::function<void()> fn);
// Whether a point of the screen's space lies in the node's box (taken in its parent's space).
bool hits(const eng::Node* screen, const eng::Node* n, eng::Vec2 screenPoint);
// The drop test: the node's box meets the rectangle (50 x 50 unless given) whose lower-left corner
// is the target (a design point, multiplied by the factors; the size is not).
bool dropHit(eng::Node* n, eng::Vec2 designTarget, eng::Size size = eng::Size(50, 50));
// A missed drop: the node jumps back to `to` (height 100, one jump) and then `then` runs.
void jumpBack(eng::Node* n, eng::Vec2 to, float seconds, std::function<void()> then);

// How an item let go short of its target goes back to its rest: a jump `height` high (one jump) or,
// with height 0, a glide in a straight line; in `seconds`, eased as given; scaling back to `scale`
// on the way where `rescale` is set.
struct WayBack {
    enum class Ease { None, BackOut, BackInOut };
    float seconds = 0.5f;
    float height = 100;
    Ease ease = Ease::None;
    bool rescale = false;
    eng::Vec2 scale{1, 1};

    // The missed drop's jump (0.5 s) and the hop (0.2 s): 100 high, one jump.
    static WayBack jump(float seconds = 0.5f);
    static WayBack glide(float seconds = 0.5f);
    WayBack& scalingTo(eng::Vec2 s) {
        rescale = true;
        scale = s;
        return *this;
    }
};
// The action tag of an item's way back to its rest.
constexpr int kWayBackTag = 9442;

// The things on a screen's table that a touch acts on, and the way back to rest of those the finger
// carries.
//  - `answers` is the one gate of a press on an item: it is on view (it and its parents visible), it
//    has not done its job (`retire`: used up, switched off), and the point lies in its box.
//  - An item let go short of its target goes back to its rest (`goBack`); what waits for it there
//    (its rest's picture shown again, the item parked, the arrow at the rest) runs as it lands.
//  - Taken again on its way (`retake`, or `stop` in the screen's own take), the way stops where the
//    item is and the finger carries it on from there: the landing never runs, so the step its drop
//    arms is armed on the item itself.
class TableItems {
public:
    void attach(eng::Node* screen) { screen_ = screen; }

    bool answers(const eng::Node* item, eng::Vec2 screenPoint) const;
    void retire(const eng::Node* item);
    // Takes touches again (a switch that serves a second time).
    void reuse(const eng::Node* item);
    bool retired(const eng::Node* item) const;

    // Back to `rest` (the item's parent's space) by `way`, then `landed`. A way back already under
    // way is dropped first.
    void goBack(eng::Node* item, eng::Vec2 rest, const WayBack& way, std::function<void()> landed = {});
    bool goingBack(const eng::Node* item) const;
    // The item taken: its way back stops where it is and its landing is dropped. True when it was
    // on its way.
    bool stop(eng::Node* item);
    // A press on an item on its way back that answers the press: the way stops (true).
    bool retake(eng::Node* item, eng::Vec2 screenPoint);

private:
    eng::Node* screen_ = nullptr;
    std::vector<uint64_t> retired_;  // by the nodes' creation numbers
};

// Objects entering the scene of a large-panel screen: each node moves by `by` in 0.5 s
// (ease-back-out unless plain); after the last node's move `arrived` runs, and `released`
// kHandOverAfter (3.5 s) after that (either may be empty).
void slideIn(std::initializer_list<eng::Node*> nodes, eng::Vec2 by, bool ease, std::function<void()> arrived,
             std::function<void()> released);
void slideIn(const std::vector<eng::Node*>& nodes, eng::Vec2 by, bool ease, std::function<void()> arrived,
             std::function<void()> released);
// A step that carries its own end on a node (the next-index screens): `lead` runs on the node, then
// `done` (the step's end: its burst and star), and `gap` s later `next` (the hand-over).
void stepChain(eng::Node* node, std::vector<eng::Action*> lead, std::function<void()> done, std::function<void()> next,
               float gap = kHandOverAfter);
// Puts a node out of play, at kParked.
inline void park(eng::Node* n) { n->setPosition(kParked); }
// A prop coming onto the table: after `wait` s, an eased (back in-out) move in 0.5 s, with `sound`
// playing for the move's length where given (looped where `soundLoops`).
struct Entry {
    double wait = 0.2;
    std::string sound;
    bool soundLoops = false;

    static Entry waiting(double seconds) {
        Entry e;
        e.wait = seconds;
        return e;
    }
    static Entry withSound(std::string file, bool loops = false) {
        Entry e;
        e.sound = std::move(file);
        e.soundLoops = loops;
        return e;
    }
};
// The entry's action: a move by `by`, or to `to`.
eng::Action* enterBy(eng::Vec2 by, const Entry& e = {});
eng::Action* enterTo(eng::Vec2 to, const Entry& e = {});

// A bowl tipped over a pan or a dish: the bowl and its front (drawn over the pieces) shown, the
// pieces shown and flying to their targets (screen points) in `flight` s, turning and shrinking
// on the way as set; `firstSound` as the first piece sets off, `landed` as the last one lands.
// `poured` runs `pouredAfter` s after the tip (on the front). Where the bowl `rises`, bowl and
// front go up by 1000 in 0.5 s after `riseAfter` s, the bowl taking `risePicture` (the next bowl's)
// as it goes; a front that rose with the previous bowl (`frontFromAbove`) comes back down first.
struct BowlTip {
    eng::Sprite* bowl = nullptr;
    eng::Sprite* front = nullptr;
    bool frontFromAbove = false;
    double flight = 1.0;
    bool turnTo = false;         // each piece turns to `turn` degrees, or by it where turnTo is off
    float turn = 0;
    float shrinkTo = 0;          // each piece scales to this (0: its size kept)
    std::string firstSound;
    std::function<void()> landed;
    std::function<void()> poured;
    double pouredAfter = 0.8;
    bool rises = false;
    double riseAfter = 1.0;
    std::string risePicture;
};
void tipBowl(const std::vector<eng::Sprite*>& pieces, const std::vector<eng::Vec2>& targets, const BowlTip& t);

// A bar progress timer of a picture that shows from its bottom edge up to its percentage (bar change
// rate (0, 1), midpoint (0.5, 0)), so that running it to a lower percentage drains it from the top.
eng::ProgressTimer* drainBar(eng::Node* parent, const std::string& picture, eng::Vec2 at, float percent = 100);

// The flour spoon taken from the bag's opening at `at`: the bag (tag kFlourSpoonOut) shows
// "MSV_flour_use.png", the spoon "MSV_flour_spoon_2.png" under the finger.
constexpr int kFlourSpoonOut = 1;
void takeFlourSpoon(eng::Sprite* bag, eng::Sprite* spoon, eng::Vec2 at);

// The flour spoon tipped over a bowl: it shows "MSV_flour_spoon_3.png", moved by (4, 30) and turned
// to -10; its dust (turned to 10) starts again; the spoonful, a drain bar of "MSV_flour_1.png" at
// (34, 47) on the spoon at 0.75, empties in 2 s.
void tipFlourSpoon(eng::Sprite* spoon, eng::ParticleSystem* dust);

// A sound that starts at most every `every` seconds however often it is asked for: it plays only
// while `gate` runs no action, and then a delay of `every` runs on the gate. True when it played.
bool pacedSound(eng::Node* gate, std::string_view file, float every);

// A shaker held over a bowl: the sprinkle restarts hidden, then the carrier swings to `a` and on to
// `b` (0.2 s each) for ever, the sprinkle showing on the way to `a`; "salt add.mp3" plays at most
// every 0.7 s (pacedSound on `soundGate`).
void shakeOver(eng::Node* carrier, eng::ParticleSystem* sprinkle, eng::Node* soundGate, eng::Vec2 a, eng::Vec2 b);

// The oil stream of a bottle tipped over a pan or a bowl: "BurgerViewOilDrops.png" (anchor (0.2, 1))
// grows from scale 0 at `from` in 0.1 s, falls to `to` in 0.5 s (with `fallSound` once as the fall
// starts, where given), runs `landed` and removes itself. Points of the screen's space.
eng::Sprite* pourStream(eng::Node* screen, eng::Vec2 from, eng::Vec2 to, std::function<void()> landed, int z = 0,
                        const std::string& fallSound = "");

// A target ring: "Common_Indication_Round.png" at a drop point, hidden, pulsing for ever (scale to
// 0.3 in 0.5 s, wait 0.01 s, to 0.8 in 0.5 s, wait 0.01 s; times the mean screen factor). It is
// shown while something is carried towards it; a ring that has been reached is parked (parkRing:
// hidden, stopped, far away), so it never shows or answers again.
eng::Sprite* targetRing(eng::Node* parent, eng::Vec2 at, int z = 20);
void parkRing(eng::Sprite* ring);
void showRings(const std::vector<eng::Sprite*>& rings, bool shown);
// The first ring (in order) whose box meets the rectangle, or -1.
int firstRingMet(const std::vector<eng::Sprite*>& rings, const eng::Rect& box);

// Props: a sprite added to parent at a point (z 0 unless given), a particle system added stopped,
// and the frame list of a numbered picture sequence (format with one %d, from..to inclusive).
eng::Sprite* prop(eng::Node* parent, const std::string& file, eng::Vec2 at, int z = 0);
eng::ParticleSystem* stoppedParticle(eng::Node* parent, const std::string& file, eng::Vec2 at, int z = 0);
eng::Animation* frameRange(const char* format, int from, int to, float delay);
// The same for numbers in a given order (repeats allowed), the whole list played `loops` times.
eng::Animation* frameList(const char* format, std::initializer_list<int> numbers, float delay, unsigned loops = 1);
// The four bubbling corners of a frying pan's oil (children of the oil at z 2, stopped).
std::vector<eng::ParticleSystem*> panOilBubbles(eng::Node* panOil);
// The frying pan of the stove screens: "BurgerView2PanImg.png" at (564, 461) on the screen, parked
// 900 to the right until the screen slides it in; its oil "BurgerView2PanOilImg.png" at (119, 65)
// in it, at opacity 0; and the oil's bubbles.
struct FryingPan {
    eng::Sprite* pan = nullptr;
    eng::Sprite* oil = nullptr;
    std::vector<eng::ParticleSystem*> bubbles;
};
FryingPan fryingPan(eng::Node* screen);

// Arrow hints by id: a design point (multiplied by the factors) and an arrow direction.
struct HintRow {
    int id;
    float x, y;
    int dir;
};
class HintTable {
public:
    HintTable() = default;
    HintTable(std::initializer_list<HintRow> rows) : rows_(rows) {}
    const HintRow* find(int id) const;

private:
    std::vector<HintRow> rows_;
};

// The click of a tap: TapButtonSound ("common pick.mp3"), TapSound ("other button.mp3") or none.
enum class Click { Pick, Button, None };
void playClick(Click c);

class KitchenFrame {
public:
    struct Start {
        std::string name;            // the screen's class name
        int hintZ = 20000;
        bool settings = true;        // the screen carries the settings overlay
        int settingZ = 20000;
        std::string guidedKey;       // while this stored bool is true the settings overlay stays at scale 0
        float startLock = 0;         // a busy lock from the start (0: none)
        bool iris = false;           // SceneTransitionFadeChild right after the bridge calls
        int namePanelZ = 0;
        bool namePanel = true;       // the name panel under the captions (the re-hint waits on the screen without it)
        std::string background = "Burger_bg.png";
    };
    struct Finish {
        float firstHintDelay = 2.5f; // the first hint after this (negative: none)
        float keysAfter = 1.0f;      // the keyboard listener is switched on after this
        float touchOffAtStart = 0;   // HoldTouchOff at the end of the start (0: none)
        bool touchStartsOff = false; // the touch listener is created off (the first hint switches it on)
        float vocalAfter = -1;       // the screen's Start_Vocal runs once after this (negative: never)
    };
    // Taking a tool.
    struct TakeStyle {
        enum class Effect { Jelly, Squash, None };  // BouncingJelly(tool, jellyStep, 0), TapEffect, nothing
        Click click = Click::Pick;
        Effect effect = Effect::Jelly;
        float jellyStep = 0.2f;
        bool plainPlates = true;     // every other back plate is set plain first
        bool hideArrow = false;
        bool clearEmptyMove = false; // a tool without a move image leaves the carrier without a picture
        // A tool's box is taken in the panel layer's own space and compared with the touch point
        // unconverted (the older screens: with the layer moved away its tools answer where they were).
        bool unconvertedHits = false;
        // The carried item is made ready for the tool (x scale 1, no rotation, visible); the screens
        // with a next-tool index leave it as their steps left it.
        bool resetCarrier = true;
    };
    // The re-hint (ViewCompletAfterHint).
    struct ReHint {
        enum class Pick {
            FirstShownNext,  // the first tool that may be taken and is on view
            StepTool,        // only the tool of the step state, read when the wait ends
            NextTool,        // only the panel's next-tool index, read when the wait ends
        };
        float holdOff = 1.0f;        // HoldTouchOff first (0: none)
        float wait = 0.8f;           // on the name panel, before the arrow
        Pick pick = Pick::FirstShownNext;
        int searchFirst = -1;        // FirstShownNext looks at the first n tools only (-1: all)
        bool adoptStep = true;       // FirstShownNext: the tool found becomes the step state
        bool touchOffDuringWait = false;  // listener off now, on again when the wait ends
    };
    // A tap on a paging button.
    struct PageTurn {
        Click click = Click::Pick;
        bool whileToolInUse = false; // the buttons answer while a tool is in use
        bool jellyButton = false;    // BouncingJelly(button, 0.2, 0) on the pressed button
        bool stopNext = true;        // the pressed next-page button's actions are stopped (its pulse ends)
        bool stopPrev = true;        // the pressed previous-page button's actions are stopped
        bool resetNextScale = false; // the pressed next-page button's scale back to 1
        float lock = 0;              // busy lock (0: none)
        float touchOff = 0;          // every callback of the screen cancelled, touch off for this long (0: none)
        float reHintAfter = 0;       // the re-hint runs on the screen this much later (0: at once)
        float forwardDelay = 0.1f;   // first pop-in delay of the page reached with the next-page button
        float backDelay = 0;         // ... with the previous-page button
        std::vector<float> backDelays;  // ... by the page reached, where given (else backDelay)
        float holdTouch = 0;         // the listener off for this long, callbacks left alone (0: none)
        float step = 0.1f;           // between the page's tools
    };
    // The hand-over to the next tool of the screens with a next-tool index.
    struct HandOver {
        bool pulseOnNewPage = true;  // the next-page button pulses when the next tool opens a page
        bool reHint = true;          // the arrow is pointed at the next tool (listener off for its wait)
    };
    // The meter brought in for a timed step (the large-panel screens): a burst at the carried item,
    // the staying instruction, the meter, and the listener off for a second.
    struct MeterStart {
        bool burst = true;           // AddParticle at the carried item (or at `at`)
        eng::Node* at = nullptr;     // null: the carrier
        int carrierZ = -1;           // the carrier's local z first (-1: unchanged)
        std::string caption = "Tap At The Right Time";
        int mode = 0;                // the meter's mode (1: hold)
        float touchOff = 1.0f;       // listener off, EnableTouch after this (0: left on)
        eng::Node* stopper = nullptr; // what a tap stops the meter on, where the screen names it
    };
    struct Done {
        std::function<void()> first; // the screen's own part of the step end, before the rest
        int tool = 0;
        bool burst = true;
        eng::Vec2 burstAt{502, 549}; // design point of the tool-done burst
        bool meter = false;          // the step used the meter: Go_Progressbar
        float holdOff = kStepHold;   // HoldTouchOff (0: none)
        float starDelay = 1.0f;
        int starZ = 100;
        float lock = kStepLock;      // busy lock (0: none)
        float advanceAfter = kAdvanceAfter;
        std::function<void()> advance;
        bool applyBurst = false;     // the burst is AddParticle (the tool-apply particle) at burstAt
        bool praise = false;         // a random praise word after the star
        bool plainPlate = false;     // the tool's back plate shows the plain picture again

        // The kept-tag screens' step end: no touch hold, the star after 1.3 s at z 250, the plate
        // plain, no lock, the advance 3.5 s later.
        static Done keptTag(int tool);
        // The next-index screens' star: no burst, no touch hold, the star after 1 s at z 250 (its
        // delay runs on the screen), no lock, a praise word where the step has no rating; the
        // screen's own chain goes on to the hand-over.
        static Done nextIndex(int tool, bool praise = false);
        // The star alone: no burst and no busy lock, the star after 1.3 s at z 250; the touch hold
        // and the advance at their defaults (the taco and pizza screens' step ends).
        static Done starOnly(int tool);
        // The step lock of the pani puri screens: no burst and no busy lock, the listener held off
        // for the whole lock (kStepLock) instead, the star after 1.3 s; `advance` as the lock ends.
        static Done stepLock(int tool, std::function<void()> advance = {});
    };

    KitchenFrame() = default;
    KitchenFrame(const KitchenFrame&) = delete;
    KitchenFrame& operator=(const KitchenFrame&) = delete;

    // Start, first half: analytics report and promotion calls, hint layer, settings overlay,
    // background (the busy-lock node) at the window centre and the name panel.
    void begin(eng::Layer* screen, const Start& s);
    // Start, second half: the first arrow, the wide-screen x scale, the keyboard listener (off,
    // switched on later), the touch listener and the opening touch hold.
    void finish(const Finish& f, std::function<void()> firstHint,
                std::function<bool(eng::Touch*, eng::Event*)> began,
                std::function<void(eng::Touch*, eng::Event*)> moved,
                std::function<void(eng::Touch*, eng::Event*)> ended,
                std::function<void(int, eng::Event*)> keyReleased);
    // The same with the screen's own methods: ShowHint(0) as the first arrow, onTouchesBegan,
    // onTouchesMoved, onTouchesEnded and onKeyReleased as the handlers, and Start_Vocal.
    template <class Screen>
    void finish(const Finish& f, Screen* s) {
        finish(f, s, [s] { s->ShowHint(0); });
    }
    // ... with a first hint of the screen's own (startTaps on the next-index screens).
    template <class Screen>
    void finish(const Finish& f, Screen* s, std::function<void()> firstHint) {
        if (f.vocalAfter >= 0) s->scheduleOnce([s](float) { s->Start_Vocal(); }, f.vocalAfter, "Start_Vocal");
        finish(
            f, std::move(firstHint), [s](eng::Touch* t, eng::Event* e) { return s->onTouchesBegan(t, e); },
            [s](eng::Touch* t, eng::Event* e) { s->onTouchesMoved(t, e); },
            [s](eng::Touch* t, eng::Event* e) { s->onTouchesEnded(t, e); },
            [s](int k, eng::Event* e) { s->onKeyReleased(k, e); });
    }

    // The screens' shapes, each a preset of the take, re-hint and page-turn styles and the page
    // pulse (KITCHEN.md). A screen states its shape first in init, then only where it differs.
    enum class Shape {
        // The older screens (the first dish's): every default.
        FirstDish,
        // Kept tags: the take with the button click and the squash, no plates made plain, the
        // arrow hidden, an empty move image clearing the carrier, tool boxes against the
        // unconverted point; the re-hint without a hold that keeps the step state; the page turn
        // with the button's jelly, a busy lock of 1 s, the previous-page button's actions left alone.
        KeptTag,
        // Next-tool index: the take with the button click and the jelly, no plates made plain, the
        // arrow hidden, the carried item left alone; the re-hint with the listener off for its
        // 0.1 s, on the next tool; the page turn with the jelly, every callback cancelled and the
        // listener off for 2 s, the re-hint 1 s later, the next-page button's pulse ended, the new
        // page's tools popping in at once; the pulse to 1.1 and back in 1 s; no taps until
        // startTaps().
        NextIndex,
        // A step code while a tool on the table waits for its tap: the defaults, the page reached
        // with the previous-page button popping in 0.4 s later on page 1.
        StepCode,
        // HoldTouchOff as the lock: the take hides the arrow, the re-hint keeps the step state.
        ListenerLocked,
    };
    void useShape(Shape s);
    // The next-index screens' call-back at 2.5 s: tool 0 next, taps allowed, the re-hint.
    void startTaps();

    // The tool carrier: parked far away, it takes the move image of a tool when the tool is taken.
    // An empty picture makes a carrier without a picture.
    void makeCarrier(eng::Node* parent, const std::string& picture = "NoodleViewSoySucseBottleInImg.png", int z = 0);

    // Stores the touch location in the screen's space and returns it.
    eng::Vec2 touchAt(eng::Touch* t);

    // Id `slotHint` (0 unless the screen says): the arrow at the slot of the step state - (80, 50),
    // direction 3 (nothing when the step state is no tool); on a screen without a panel, and for
    // other ids: the table.
    void showHint(int id);
    void hideHint();
    // The arrow at tool k's slot - (80, 50), direction 3.
    void showToolArrow(int k);
    // showHint(slotHint) while the step state's tool is on view; with another page on view the arrow
    // waits for the page turn's re-hint (a slot of that page would point at another tool).
    void showStepHintOnView();
    // After a wait, the arrow on the next tool (the style picks which); nothing when it is not on view.
    void reHint(const ReHint& r);
    void reHint() { reHint(reHintStyle); }

    // The paging buttons: a tap on an active one turns the page in the screen's style; true when a
    // page turned. The busy lock is the caller's to test.
    bool tapPaging(eng::Vec2 p);

    // The panel-tool loop of a tap: while no tool is in use, a tool under the point that answers
    // shakes unless it may be taken, in which case it is taken (take(), then the screen's entry).
    void tapTools(eng::Vec2 p, const std::function<void(int)>& entry);
    // Taking a tool in the screen's style: plates, the carrier's way back stopped, carrier reset and
    // move image, tool-in-use flag, step state, effect and click.
    void take(int k);

    // The step-done sequence: burst, meter out, touch hold, star to the tool's check mark, busy
    // lock, and the advance after a delay.
    void stepDone(const Done& d);
    // A held shaker pressed: the meter starts rising, the carrier swings over the bowl (shakeOver,
    // its sound paced on `soundGate`), the salt shown in the bowl fades in after 0.2 s over 1 s, and
    // the carrier is held (objectDrag, and the step state `held` unless it is negative).
    void pressShaker(eng::ParticleSystem* sprinkle, eng::Node* soundGate, eng::Vec2 a, eng::Vec2 b, eng::Node* salt,
                     int held = -1);
    // A held shaker let go: the sprinkle stops, the meter goes out (or, with meterOutNow false, in
    // the step-done sequence when d.meter says so), a burst at the pan, the carrier lifts away and
    // then the step-done sequence runs.
    void releaseShaker(eng::ParticleSystem* sprinkle, const Done& d, bool meterOutNow = true);
    // The advance: step state = next, next tool tagged, finished tool tagged done and dimmed, the
    // arrow on the next tool, or the re-hint and a pulse on the next-page button when it is on
    // another page. A negative next only dims the finished tool.
    void advance(int finished, uint8_t dim, int next);
    // The two halves of the advance: the finished tool dimmed (and tagged) and the next one made
    // next, without the arrow; then the step state and the arrow, or the re-hint and the pulse.
    void markDone(int finished, uint8_t dim, int next);
    void pointAt(int next);
    // Screens with a next-tool index: the finished tool's plate plain, the next tool, taps allowed
    // again (tool-in-use flag cleared), the pulse when the next tool opens a page, the re-hint.
    void handOver(int finished, int next, const HandOver& h);
    void handOver(int finished, int next) { handOver(finished, next, HandOver{}); }

    // The large-panel screens' drop-in: the carrier takes the picture (and the local z when z >= 0),
    // is placed 1000 above `at` and comes down onto it in 0.5 s (ease-back-out unless plain); then
    // `landed` runs.
    void dropIn(const std::string& picture, eng::Vec2 at, bool ease, int z, std::function<void()> landed);
    // A meter step's start, in the large-panel screens' form.
    void meterStart(const MeterStart& m);
    void meterStart() { meterStart(MeterStart{}); }

    // A caption at the screens' caption point.
    void caption(const std::string& text, bool stay, bool record);
    // Replaces the running scene without a transition.
    void replaceWith(eng::Scene* next);

    eng::Layer* screen = nullptr;
    HintAnimation* hint = nullptr;
    eng::Sprite* background = nullptr;
    eng::Sprite* namePanel = nullptr;
    eng::Sprite* carrier = nullptr;
    std::vector<std::string> moveImages;
    HintTable hints;
    int slotHint = 0;                // the hint id of the arrow at the step state's tool slot
    TakeStyle takeStyle;
    ReHint reHintStyle;
    PageTurn pageStyle;
    ToolPanel::Pulse pagePulse;      // the next-page button's pulse when the next tool is on another page
    InputGate gate;
    ToolPanel panel;
    TimingMeter meter;
    TableItems items;

    eng::Vec2 lastTouch;
    int stepState = 0;
    // A tool's step is under way: tools and paging buttons do not answer. Screens with a taps-allowed
    // flag keep it as the opposite of this one (set it at the start until taps are allowed).
    bool toolInUse = false;
    // A tool the screen holds without a take (the chopping board's knife): while it holds, tools
    // and paging buttons do not answer, as while toolInUse.
    std::function<bool()> toolHeld;
    bool objectDrag = false;

private:
    bool toolBusy() const { return toolInUse || (toolHeld && toolHeld()); }
    void useKeptTagStyles();
    void useNextIndexStyles();
};

}  // namespace kitchen
