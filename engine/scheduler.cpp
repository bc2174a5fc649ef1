// Per-frame updates and timed callbacks.
#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/engine.h"

namespace eng {

struct Scheduler::Impl {
    struct Timer {
        Node* target = nullptr;  // retained while the slot is in use
        std::string key;
        size_t hash = 0;  // of key, compared first
        TimerFn fn;
        double interval = 0, delay = 0;
        uint64_t limit = 0;     // calls allowed, 0 = endless
        uint64_t calls = 0;     // calls made
        uint64_t active = 0;    // frames counted while on stage and not frozen
        uint64_t due = 1;       // value of active at which the next call is due
        uint64_t lastCall = 0;  // value of active at the last call
        uint64_t frame = 0;     // (re)scheduled in this frame: counts from the next one
        uint64_t order = 0;     // scheduling order
        uint32_t gen = 0;       // bumped on every (re)scheduling
        bool removed = false, frozen = false, suspended = false;
    };
    struct Update {
        Node* target;  // retained
        uint64_t frame;
        bool ran, removed, frozen, suspended;
    };
    struct Due {
        size_t index;
        uint32_t gen;
        double when;  // exact due time relative to this frame, in frames
        uint64_t order;
    };

    // Slots [0, used) are in use (live or removed until the next compaction); the rest are kept
    // for reuse so that re-scheduling does not allocate.
    std::vector<Timer> timers;
    size_t used = 0;
    std::vector<Update> updates;
    std::vector<Due> due;
    std::vector<Node*> trashTargets;
    std::vector<TimerFn> trashFns;
    uint64_t nextOrder = 0;
    uint64_t lastFrame = 0;       // frame of the last run (frame number without an engine)
    uint64_t lastTimerFrame = 0;  // frame of the last runTimers
    bool inRun = false, compacting = false, dirty = false;

    uint64_t now() const {
        Engine* e = Engine::get();
        return e ? e->frame() : lastFrame;
    }

    static bool waiting(const Node* n, bool removed, bool frozen, bool suspended) {
        return removed || frozen || suspended || !n->isRunning();
    }

    static size_t hashOf(const std::string& key) { return std::hash<std::string>()(key); }

    Timer* find(const Node* target, const std::string& key, size_t hash) {
        for (size_t i = 0; i < used; ++i) {
            Timer& t = timers[i];
            if (t.target == target && t.hash == hash && !t.removed && t.key == key) return &t;
        }
        return nullptr;
    }
    Timer* find(const Node* target, const std::string& key) { return find(target, key, hashOf(key)); }

    Timer& newSlot(Node* target, const std::string& key, size_t hash) {
        if (used == timers.size()) timers.emplace_back();
        Timer& t = timers[used++];
        target->retain();
        t.target = target;
        t.key = key;  // reuses the slot's buffer
        t.hash = hash;
        t.removed = false;
        return t;
    }

    static uint64_t dueFor(const Timer& t, uint64_t k) {
        return Scheduler::framesFor(t.delay + double(k) * t.interval);
    }

    // A timer or per-frame update; dropped at the next compaction.
    template <class Entry>
    void remove(Entry& e) {
        if (e.removed) return;
        e.removed = true;
        dirty = true;
    }

    // Calls fn on each timer slot in use and each per-frame update of target.
    template <class F>
    void eachOf(const Node* target, F fn) {
        for (size_t i = 0; i < used; ++i)
            if (timers[i].target == target) fn(timers[i]);
        for (Update& u : updates)
            if (u.target == target) fn(u);
    }

    void compact() {
        if (inRun || compacting || !dirty) return;
        compacting = true;
        while (dirty) {
            dirty = false;
            size_t w = 0;
            for (size_t r = 0; r < used; ++r) {
                Timer& t = timers[r];
                if (t.removed) {
                    trashTargets.push_back(t.target);
                    t.target = nullptr;
                    if (t.fn) trashFns.push_back(std::move(t.fn));
                    t.fn = nullptr;
                    continue;
                }
                if (w != r) std::swap(timers[w], timers[r]);
                ++w;
            }
            used = w;
            w = 0;
            for (size_t r = 0; r < updates.size(); ++r) {
                if (updates[r].removed)
                    trashTargets.push_back(updates[r].target);
                else
                    updates[w++] = updates[r];
            }
            updates.resize(w);
            // Destroying callbacks and releasing targets may call back in: that only marks.
            trashFns.clear();
            for (size_t k = 0; k < trashTargets.size(); ++k) trashTargets[k]->release();
            trashTargets.clear();
        }
        compacting = false;
    }
};

Scheduler::~Scheduler() {
    clear();
    delete impl_;
}

Scheduler::Impl& Scheduler::impl() {
    if (!impl_) impl_ = new Impl();
    return *impl_;
}

uint64_t Scheduler::framesFor(double seconds) {
    if (!(seconds > 0)) return 1;
    double f = std::ceil(seconds * 60.0 - 0.001);
    if (!(f >= 1)) return 1;
    if (f > 1e18) return uint64_t(1e18);
    return uint64_t(f);
}

// --- per-frame update --------------------------------------------------------------------------

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) return;
    Impl& im = impl();
    for (const Impl::Update& u : im.updates)
        if (u.target == target && !u.removed) return;
    target->retain();
    im.updates.push_back(Impl::Update{target, im.now(), false, false, false, false});
}

void Scheduler::unscheduleUpdate(Node* target) {
    if (!impl_) return;
    for (Impl::Update& u : impl_->updates)
        if (u.target == target) impl_->remove(u);
    impl_->compact();
}

bool Scheduler::hasUpdate(const Node* target) const {
    if (!impl_) return false;
    for (const Impl::Update& u : impl_->updates)
        if (u.target == target && !u.removed) return true;
    return false;
}

// --- timed callbacks ---------------------------------------------------------------------------

void Scheduler::schedule(Node* target, const std::string& key, TimerFn fn, float interval, unsigned repeat,
                         float delay) {
    if (!target) return;
    Impl& im = impl();
    const size_t hash = Impl::hashOf(key);
    Impl::Timer* t = im.find(target, key, hash);
    if (!t) t = &im.newSlot(target, key, hash);
    t->fn = std::move(fn);
    t->interval = interval > 0 ? interval : 0;
    t->delay = delay > 0 ? delay : 0;
    t->limit = repeat == Node::kRepeatForever ? 0 : uint64_t(repeat) + 1;
    t->calls = 0;
    t->active = 0;
    t->lastCall = 0;
    t->due = Impl::dueFor(*t, 0);
    t->frame = im.now();
    t->order = im.nextOrder++;
    t->gen++;
    t->frozen = false;
    t->suspended = false;
}

void Scheduler::scheduleOnce(Node* target, const std::string& key, TimerFn fn, float delay, Reschedule mode) {
    if (!target) return;
    if (mode == Reschedule::Keep && impl_ && impl_->find(target, key)) return;
    schedule(target, key, std::move(fn), 0, 0, delay);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (!impl_) return;
    if (Impl::Timer* t = impl_->find(target, key)) impl_->remove(*t);
    impl_->compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return impl_ && impl_->find(target, key);
}

void Scheduler::unscheduleAllCallbacks(Node* target) {
    if (!impl_) return;
    for (size_t i = 0; i < impl_->used; ++i)
        if (impl_->timers[i].target == target) impl_->remove(impl_->timers[i]);
    impl_->compact();
}

void Scheduler::unscheduleAll(Node* target) {
    if (!impl_) return;
    impl_->eachOf(target, [this](auto& e) { impl_->remove(e); });
    impl_->compact();
}

// --- waiting and freezing ----------------------------------------------------------------------

void Scheduler::suspendTarget(Node* target) {
    if (impl_) impl_->eachOf(target, [](auto& e) { e.suspended = true; });
}

void Scheduler::unsuspendTarget(Node* target) {
    if (!impl_) return;
    const uint64_t f = impl_->now();
    for (size_t i = 0; i < impl_->used; ++i) {
        Impl::Timer& t = impl_->timers[i];
        if (t.target != target) continue;
        t.suspended = false;
        // Timers that waited for the stage from the start count from the entry.
        if (t.active == 0) t.frame = f;
    }
    for (Impl::Update& u : impl_->updates)
        if (u.target == target) {
            u.suspended = false;
            if (!u.ran) u.frame = f;
        }
}

void Scheduler::pauseTarget(Node* target) {
    if (impl_) impl_->eachOf(target, [](auto& e) { e.frozen = true; });
}

void Scheduler::resumeTarget(Node* target) {
    if (impl_) impl_->eachOf(target, [](auto& e) { e.frozen = false; });
}

// --- queries -----------------------------------------------------------------------------------

std::vector<std::pair<std::string, uint64_t>> Scheduler::pending(const Node* target) const {
    std::vector<std::pair<std::string, uint64_t>> out;
    if (!impl_) return out;
    const uint64_t now = impl_->now();
    for (size_t i = 0; i < impl_->used; ++i) {
        const Impl::Timer& t = impl_->timers[i];
        if (t.removed || t.target != target) continue;
        // The frame that counts next: this one if its timers have not run yet, else the next.
        uint64_t base = (t.frame == now || impl_->lastTimerFrame == now || now == 0) ? now : now - 1;
        uint64_t left = t.due > t.active ? t.due - t.active : 0;
        if (left == 0) left = 1;
        out.emplace_back(t.key, base + left);
    }
    return out;
}

size_t Scheduler::timerCount() const {
    if (!impl_) return 0;
    size_t n = 0;
    for (size_t i = 0; i < impl_->used; ++i)
        if (!impl_->timers[i].removed) ++n;
    return n;
}

size_t Scheduler::liveTimerCount() const {
    if (!impl_) return 0;
    size_t n = 0;
    for (size_t i = 0; i < impl_->used; ++i) {
        const Impl::Timer& t = impl_->timers[i];
        if (!Impl::waiting(t.target, t.removed, t.frozen, t.suspended)) ++n;
    }
    return n;
}

// --- the frame ---------------------------------------------------------------------------------

void Scheduler::runUpdates(double dt, uint64_t frame) {
    Impl& im = impl();
    if (im.inRun) return;
    im.lastFrame = frame;
    im.inRun = true;
    // Index loop: updates scheduled meanwhile start next frame; nothing is erased until the end.
    const size_t n = im.updates.size();
    for (size_t i = 0; i < n; ++i) {
        Impl::Update& u = im.updates[i];
        if (Impl::waiting(u.target, u.removed, u.frozen, u.suspended) || u.frame == frame) continue;
        u.ran = true;
        Node* target = u.target;  // retained by the entry until the compaction
        target->update(float(dt));
    }
    im.inRun = false;
    im.compact();
}

void Scheduler::runTimers(uint64_t frame) {
    Impl& im = impl();
    if (im.inRun) return;
    im.lastFrame = frame;
    im.lastTimerFrame = frame;
    im.inRun = true;
    im.due.clear();
    const size_t n = im.used;
    for (size_t i = 0; i < n; ++i) {
        Impl::Timer& t = im.timers[i];
        if (Impl::waiting(t.target, t.removed, t.frozen, t.suspended) || t.frame == frame) continue;
        ++t.active;
        if (t.active < t.due) continue;
        double exact = 60.0 * (t.delay + double(t.calls) * t.interval);
        im.due.push_back(Impl::Due{i, t.gen, exact - double(t.active), t.order});
    }
    // By due time, then scheduling order.
    std::sort(im.due.begin(), im.due.end(), [](const Impl::Due& a, const Impl::Due& b) {
        if (a.when != b.when) return a.when < b.when;
        return a.order < b.order;
    });
    for (size_t d = 0; d < im.due.size(); ++d) {
        const Impl::Due due = im.due[d];
        Impl::Timer& t = im.timers[due.index];
        // Cancelled, re-scheduled or frozen by an earlier callback of this frame.
        if (t.gen != due.gen || Impl::waiting(t.target, t.removed, t.frozen, t.suspended)) continue;
        const float since = float(double(t.active - t.lastCall) / 60.0);
        t.lastCall = t.active;
        ++t.calls;
        const bool last = t.limit != 0 && t.calls >= t.limit;
        // The callback may schedule more timers (the slots may move): call a local copy.
        TimerFn fn = std::move(t.fn);
        t.fn = nullptr;
        if (last)
            im.remove(t);
        else
            t.due = std::max(Impl::dueFor(t, t.calls), t.active + 1);
        fn(since);
        if (!last) {
            Impl::Timer& again = im.timers[due.index];
            if (!again.removed && again.gen == due.gen && !again.fn) again.fn = std::move(fn);
        }
    }
    im.inRun = false;
    im.compact();
}

void Scheduler::clear() {
    if (!impl_) return;
    for (size_t i = 0; i < impl_->used; ++i) impl_->remove(impl_->timers[i]);
    for (Impl::Update& u : impl_->updates) impl_->remove(u);
    impl_->compact();
}

}  // namespace eng
