// The frame shared by the kitchen screens, as a component a screen owns (KitchenFrame): the common
// start sequence, the hint layer and hint table, the tool carrier, taking a tool, the drop test and
// the jump back of a missed drop, the step-done sequence, the advance to the next tool, the re-hint
// and the move to the next screen. The screen keeps its props, its step machine, its hint table and
// its timings, and calls the frame from its own methods (ShowHint, ViewCompletAfterHint, ...).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "frame/kit/input_gate.h"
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
bool hits(eng::Node* screen, eng::Node* n, eng::Vec2 screenPoint);
// The drop test: the node's box meets the 50 x 50 rectangle whose lower-left corner is the target
// (a design point, multiplied by the factors; the size is not).
bool dropHit(eng::Node* n, eng::Vec2 designTarget);
// A missed drop: the node jumps back to `to` (height 100, one jump) and then `then` runs.
void jumpBack(eng::Node* n, eng::Vec2 to, float seconds, std::function<void()> then);

// Props: a sprite added to parent at a point (z 0 unless given), a particle system added stopped,
// and the frame list of a numbered picture sequence (format with one %d, from..to inclusive).
eng::Sprite* prop(eng::Node* parent, const std::string& file, eng::Vec2 at, int z = 0);
eng::ParticleSystem* stoppedParticle(eng::Node* parent, const std::string& file, eng::Vec2 at, int z = 0);
eng::Animation* frameRange(const char* format, int from, int to, float delay);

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

class KitchenFrame {
public:
    struct Start {
        std::string name;            // the screen's class name
        int hintZ = 20000;
        bool settings = true;        // the screen carries the settings overlay
        int settingZ = 20000;
        std::string guidedKey;       // while this stored bool is true the settings overlay stays at scale 0
        float startLock = 0;         // a busy lock from the start (0: none)
    };
    struct Finish {
        float firstHintDelay = 2.5f; // ShowHint(0) after this (negative: none)
        float keysAfter = 1.0f;      // the keyboard listener is switched on after this
        float touchOffAtStart = 0;   // HoldTouchOff at the end of the start (0: none)
    };
    struct ReHint {
        float holdOff = 1.0f;        // HoldTouchOff first (0: none)
        float wait = 0.8f;           // on the name panel, before the arrow
    };
    struct Done {
        int tool = 0;
        bool burst = true;
        eng::Vec2 burstAt{502, 549}; // design point of the tool-done burst
        bool meter = false;          // the step used the meter: Go_Progressbar
        float holdOff = 3.2f;        // HoldTouchOff (0: none)
        float starDelay = 1.0f;
        int starZ = 100;
        float lock = 3.6f;           // busy lock (0: none)
        float advanceAfter = 3.6f;
        std::function<void()> advance;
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

    // The tool carrier: parked far away, it takes the move image of a tool when the tool is taken.
    void makeCarrier(eng::Node* parent);

    // Stores the touch location in the screen's space and returns it.
    eng::Vec2 touchAt(eng::Touch* t);

    // Id 0: the arrow at the slot of the step state - (80, 50), direction 3; other ids: the table.
    void showHint(int id);
    void hideHint();
    // After a wait, the first next tool on view becomes the step state and gets the arrow.
    void reHint(const ReHint& r);
    void reHint() { reHint(ReHint{}); }

    // The panel-tool loop of a tap: while no tool is in use, a tool under the point shakes unless
    // it is the next one, which is taken (take(), then the screen's entry for it).
    void tapTools(eng::Vec2 p, const std::function<void(int)>& entry);
    // Taking a tool: plates, carrier reset and move image, tool-in-use flag, step state, jelly, sound.
    void take(int k);

    // The step-done sequence: burst, meter out, touch hold, star to the tool's check mark, busy
    // lock, and the advance after a delay.
    void stepDone(const Done& d);
    // The advance: step state = next, next tool tagged, finished tool tagged done and dimmed, the
    // arrow on the next tool, or the re-hint and a pulse on the next-page button when it is on
    // another page. A negative next only dims the finished tool.
    void advance(int finished, uint8_t dim, int next);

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
    InputGate gate;
    ToolPanel panel;
    TimingMeter meter;

    eng::Vec2 lastTouch;
    int stepState = 0;
    bool toolInUse = false;
    bool objectDrag = false;
};

}  // namespace kitchen
