// Per-frame updates and timed callbacks.
//
// Due times come from the scheduling frame (call k at delay + k * interval), never accumulated.
// A callback runs at most once per frame. Callbacks due in one frame run by due time, then
// scheduling order; one cancelled earlier in the frame does not run. A timer of length d scheduled
// in frame N is due in frame N + max(1, ceil(60 d - 0.001)).
// Timers and updates of off-stage or paused nodes wait; clean-up removes them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/node.h"

namespace eng {

class Scheduler {
public:
    ~Scheduler();
    // Per-frame update of a node (first call in the next frame).
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    bool hasUpdate(const Node* target) const;

    void schedule(Node* target, const std::string& key, TimerFn fn, float interval, unsigned repeat, float delay);
    void scheduleOnce(Node* target, const std::string& key, TimerFn fn, float delay, Reschedule mode);
    void unschedule(Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void unscheduleAllCallbacks(Node* target);  // the update stays
    void unscheduleAll(Node* target);           // callbacks and update

    // Off stage (exit) / on stage again (entry): the target's timers and update wait / go on; time
    // does not pass for them while they wait (they count from the entry).
    void suspendTarget(Node* target);
    void unsuspendTarget(Node* target);
    // pause(): freezes the timers and update the target has now; resume() unfreezes them.
    // Timers added while paused run.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    // Frame numbers at which the node's pending callbacks are next due (for tests).
    std::vector<std::pair<std::string, uint64_t>> pending(const Node* target) const;

    // Internal: one frame. Updates run first (the frame's step 3), callbacks after (step 4).
    void runUpdates(double dt, uint64_t frame);
    void runTimers(uint64_t frame);
    void clear();
    size_t timerCount() const;
    // Timed callbacks that will run: not removed, frozen or waiting off stage (the checks of random play).
    size_t liveTimerCount() const;

    static uint64_t framesFor(double seconds);  // max(1, ceil(60 s - 0.001))

private:
    // Internals are the implementation's: a timer counts the frames it has been active and is due
    // when that count reaches framesFor(delay + k * interval) for its k-th call.
    struct Impl;
    Impl& impl();  // made on first use
    Impl* impl_ = nullptr;
};

}  // namespace eng
