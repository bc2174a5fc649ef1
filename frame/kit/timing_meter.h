// The timing meter of the kitchen screens: a bar that slides in at the left edge and a marker that
// rises along it by ProgressBarSpeed every frame. Stopping it rates the marker's height; a marker
// left alone fails the dish at the top.
//
// The rating table is a pure function (meterBand / meterWord). The meter itself is a component a
// screen owns: the screen's per-frame update calls tick(), and its ComeProgessBar / Go_Progressbar /
// StopProgressBar methods call comeIn / goOut / stop. How the meter comes in, what a fail does to
// touch, where the 459 edge falls and whether a guided first play stops it by itself are
// parameters (Config); lockedStart() and delayedStart() are the two families of the later dishes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/sprite.h"

namespace kitchen {

class InputGate;

// Marker heights in design units (not multiplied by the screen factor when tested).
constexpr float kMeterStart = 218.0f;
constexpr float kMeterTop = 651.0f;
// Action tag of a delayed start on the screen.
constexpr int kMeterStartTag = 9431;
// ... and of the marker's delayed return to its parked start.
constexpr int kMeterBackTag = 9432;

enum class MeterBand { Low, Okay, Perfect, Great, High, Fail };

// Which band a marker standing exactly at 459 belongs to: the first dish's screens rate it "Okay",
// the meters of the later dishes "Bad".
enum class LowEdge { OkayFrom459, OkayAbove459 };

// below 459 (or up to 459) Low; then Okay up to 512; Perfect up to 532; Great up to 565;
// High up to and including 651; Fail above.
MeterBand meterBand(float y, LowEdge edge = LowEdge::OkayFrom459);
// Bands with two words.
bool meterBandIsPaired(MeterBand b);
// The word of a band; `odd` (the lowest bit of a fresh random number) picks the first of a pair.
const char* meterWord(MeterBand b, bool odd);

// The praise words of the screens without a rating (0..4).
const char* praiseWord(int i);
// Shows one random praise word as a caption that is not recorded.
void showRandomPraise(eng::Node* screen);

// Where the screens start their captions: they slide in by 900 to the top centre.
eng::Vec2 captionPoint();
// The rating caption: waits, slides in, stays 2 s, leaves, and is recorded for the score board.
void showRating(eng::Node* screen, const std::string& word);

class TimingMeter {
public:
    enum class BringIn {
        LockThenTick,       // busy lock, the marker starts rising at once (samosa, noodles)
        DelayedTick,        // no lock, the marker starts rising a while after the call (the other dishes)
        TouchOffThenTick,   // HoldTouchOff, the marker starts rising at once (the meters that lock by the listener)
        NoLockTick,         // no lock at all, the marker starts rising in the same frame
    };
    struct Config {
        BringIn bringIn = BringIn::LockThenTick;
        float bringInSeconds = 1.0f;  // length of the lock, the delay or the touch hold
        // A fail switches the touch listener off (every meter but the samosa screens' normal play).
        bool failTouchOff = false;
        LowEdge edge = LowEdge::OkayFrom459;
        int barZ = 0, arrowZ = 3, markerZ = 0;
        // The wide-screen shift (I5_Width to the left) of the Perfect-zone arrow inside the bar, and
        // of the bar and the marker on the screen; some screens place them without it.
        bool wideArrow = true;
        bool wideBar = true;
        // goOut parks the marker with the bar and puts it back at its parked start this much
        // later (0: at its parked start at once).
        float markerBackAfter = 0;
        // Guided first play: read every time it is needed. Null: never guided.
        std::function<bool()> guided;
        // Shown by stop() in guided play, before the rating (the screen's hint for the object to tap).
        std::function<void()> guidedHint;
        // Called once the marker has failed the dish (after the failure board is on its way).
        std::function<void()> failed;

        // The ComeProgessBar meters: 1 s busy lock, the marker rising at once, touch off on a fail,
        // 459 rates low; bar and marker at z (10 unless given), the arrow at z + 3.
        static Config lockedStart(int z = 10);
        // The ComeProgressBar meters: the marker starts 1 s after the call, touch off on a fail, 459
        // rates low; all three parts at z (the arrow inside the bar).
        static Config delayedStart(int z = 112);
    };

    TimingMeter() = default;
    TimingMeter(const TimingMeter&) = delete;
    TimingMeter& operator=(const TimingMeter&) = delete;

    // Builds bar, Perfect-zone arrow and marker on the screen and parks them 900 to the left.
    // The gate supplies the busy lock and the touch listener.
    void build(eng::Node* screen, InputGate* gate, Config c);

    // Brings the meter in. Mode 0 starts the marker; any other mode is the hold mode, in which the
    // screen starts it (startTick) when the player presses.
    void comeIn(int mode);
    // Parks the meter and puts the marker back at the bottom. A delayed start still pending is dropped.
    void goOut();
    // Stops the marker and rates it.
    std::string stop();
    // Stops the marker without a rating. A delayed start still pending is dropped, so a meter
    // stopped before it began to rise stays at its height.
    void halt();
    // One frame of the marker (the screen's per-frame update).
    void tick();

    void startTick();
    void stopTick();
    bool ticking() const;
    // A delayed start is still waiting.
    bool starting() const;

    // What the player taps to stop a meter brought in with mode 0 (the checks of random play look
    // for it on the screen; the meter never tests it). comeIn forgets it.
    void stopBy(eng::Node* n) { stopper_ = n; }
    eng::Node* stopper() const { return stopper_.get(); }
    // The mode of the last comeIn (0: a tap stops the marker, else a release).
    int mode() const { return mode_; }

    bool hold() const { return hold_; }
    void setHold(bool h) { hold_ = h; }

    // A tool held over the meter pressed: `ending` ends what the press started (its loop, its stream)
    // as the tool's let-go does. A fail while the tool is held runs it, so that nothing the tool
    // started outlives the dish under the failure board (the let-go never comes: the fail switches
    // the listener off). The let-go's stop, a halt or goOut drops it: the release ends things its
    // own way.
    void holdTool(std::function<void()> ending);
    // The held tool's looping sound, from the press: its ending stops it by its id. The id.
    unsigned holdLoop(const std::string& file);
    bool toolHeld() const { return bool(heldEnding_); }
    bool guided() const { return cfg_.guided && cfg_.guided(); }

    float markerY() const;
    eng::Sprite* bar() const { return bar_; }
    eng::Sprite* arrow() const { return arrow_; }
    eng::Sprite* marker() const { return marker_; }

private:
    void fail(bool touchOff);
    void parkMarker();

    Config cfg_;
    eng::Node* screen_ = nullptr;
    InputGate* gate_ = nullptr;
    eng::Sprite* bar_ = nullptr;
    eng::Sprite* arrow_ = nullptr;
    eng::Sprite* marker_ = nullptr;
    bool hold_ = false;
    int mode_ = 0;
    eng::RefPtr<eng::Node> stopper_;
    std::function<void()> heldEnding_;
};

}  // namespace kitchen
