// The input gates of a kitchen screen:
//  - the busy lock: while a designated node (usually the background) runs actions, the screen
//    ignores touches; locking for n seconds runs a delay of n seconds on that node;
//  - the touch listener switched off, for good or for a time (HoldTouchOff);
//  - the keyboard listener, created off and switched on a little after the screen starts.
// The gate creates and registers the two listeners on the screen; timed switches are scheduled on
// the screen under the names of the screen methods they stand for ("EnableTouch", "EnabledKeyBack").
#pragma once

#include <functional>

#include "engine/input.h"

namespace kitchen {

class InputGate {
public:
    InputGate() = default;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

    // host: the screen (owner of the listeners and timers); busyNode: the node of the busy lock.
    void attach(eng::Node* host, eng::Node* busyNode);
    eng::Node* host() const { return host_; }
    eng::Node* busyNode() const { return busy_; }

    // Busy lock.
    void lock(float seconds);
    bool busy() const;

    // Touch listener: one by one, not swallowing, scene-graph priority; the event dispatcher is
    // switched on.
    void listenTouches(std::function<bool(eng::Touch*, eng::Event*)> began,
                       std::function<void(eng::Touch*, eng::Event*)> moved,
                       std::function<void(eng::Touch*, eng::Event*)> ended);
    void enableTouch();
    void disableTouch();
    bool touchEnabled() const;
    // Switches touch off now and on again after t seconds; a pending switch-on is dropped (or, with
    // dropPending false, keeps its own time, as a second scheduling of a pending one-shot does).
    void holdTouchOff(float t, bool dropPending = true);
    eng::TouchListener* touchListener() const { return touch_; }

    // Keyboard listener, created off; switched on `after` seconds later (a negative value: never).
    void listenKeys(std::function<void(int, eng::Event*)> released, float after = 1.0f);
    void enableKeys();
    void disableKeys();
    bool keysEnabled() const;
    eng::KeyboardListener* keyListener() const { return keys_; }

private:
    eng::Node* host_ = nullptr;
    eng::Node* busy_ = nullptr;
    eng::TouchListener* touch_ = nullptr;     // retained by the dispatcher
    eng::KeyboardListener* keys_ = nullptr;   // retained by the dispatcher
};

}  // namespace kitchen
