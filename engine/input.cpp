/*
 * Turns raw touches and key presses into listener callbacks, topmost node first. A touch's begin
 * walks the running scene to fill touchOrder_ and records which listeners claim it; later moves
 * and the end go to those claimers until endTouch frees the finger. Each delivery iterates its own
 * retained list and rechecks live() before a call, so a handler may remove listeners or clear the
 * dispatcher midway. listeners_ and touchOrder_ hold separate references to the same listener, so
 * leaving one list does not give up the other's. A move or end counts only after a begin with the
 * same id.
 */
#include "engine/input.h"

#include <algorithm>

#include "engine/director.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Touch
// ---------------------------------------------------------------------------------------------

static Vec2 toGL(Vec2 view) {
    Director* d = Director::getInstance();
    // Without a director there is nothing to convert with, so the view point passes through
    // unchanged.
    return d ? d->convertToGL(view) : view;
}

Vec2 Touch::location() const { return toGL(loc_); }
Vec2 Touch::previousLocation() const { return toGL(prev_); }
Vec2 Touch::startLocation() const { return toGL(start_); }

// ---------------------------------------------------------------------------------------------
// Listeners
// ---------------------------------------------------------------------------------------------

TouchListener* TouchListener::create() {
    auto* l = new TouchListener();
    l->autorelease();
    return l;
}

KeyboardListener* KeyboardListener::create() {
    auto* l = new KeyboardListener();
    l->autorelease();
    return l;
}

// ---------------------------------------------------------------------------------------------
// Dispatcher
// ---------------------------------------------------------------------------------------------

EventDispatcher::~EventDispatcher() { clear(); }

void EventDispatcher::addListenerWithSceneGraphPriority(EventListener* l, Node* node) {
    // A listener belongs to one node at a time: adding it again while registered is ignored, and
    // it must be removed before it can move to another node.
    if (!l || !node || l->registered_) return;
    l->retain();
    l->node_ = node;
    l->registered_ = true;
    // Clearing the flag is enough even when the node is paused or off stage, because live() asks
    // the node as well.
    l->paused_ = false;
    l->order_ = next_++;
    listeners_.push_back(l);
}

void EventDispatcher::removeListener(EventListener* l) {
    // The pointer is compared before it is dereferenced, so removing an unregistered listener, or
    // removing one twice, does nothing.
    auto it = std::find(listeners_.begin(), listeners_.end(), l);
    if (it == listeners_.end()) return;
    listeners_.erase(it);
    l->registered_ = false;
    l->node_ = nullptr;
    if (auto* t = dynamic_cast<TouchListener*>(l)) t->claimed_ = -1;
    // Comes last, since it may destroy the listener; every field has to be reset before it.
    l->release();
}

void EventDispatcher::removeListenersForNode(Node* node) {
    if (!node) return;
    // Collect first: releasing may run destructors that touch the dispatcher.
    std::vector<EventListener*> gone;
    for (EventListener* l : listeners_)
        if (l->node_ == node) gone.push_back(l);
    for (EventListener* l : gone) removeListener(l);
}

void EventDispatcher::pauseNode(Node* n) {
    for (EventListener* l : listeners_)
        if (l->node_ == n) l->paused_ = true;
}

void EventDispatcher::resumeNode(Node* n) {
    for (EventListener* l : listeners_)
        if (l->node_ == n) l->paused_ = false;
}

std::vector<EventListener*> EventDispatcher::listenersFor(const Node* node) const {
    std::vector<EventListener*> out;
    for (EventListener* l : listeners_)
        if (l->node_ == node) out.push_back(l);
    return out;
}

bool EventDispatcher::live(const EventListener* l) {
    // paused_ mirrors the node's state at the last pauseNode or resumeNode call; the node itself
    // is asked below, which covers listeners added after that call.
    if (!l->registered_ || !l->enabled_ || l->paused_) return false;
    const Node* n = l->node_;
    return n && n->isRunning() && !n->isPaused();
}

template <class T>
void EventDispatcher::ordered(std::vector<T*>& out) {
    // Drops pointers without releasing them, so out must not hold retained entries on entry. For
    // touchOrder_ this holds because endTouch and clear empty it before a new touch can begin.
    out.clear();
    Director* d = Director::getInstance();
    Scene* root = d ? d->runningScene() : nullptr;
    if (!root) return;
    bool any = false;
    for (EventListener* l : listeners_)
        if (dynamic_cast<T*>(l)) { any = true; break; }
    // Spares the walk over the whole scene when no listener of this type exists.
    if (!any) return;
    // Draw index of every node of the running scene, stamped on the node by this walk; listeners
    // of nodes outside it (not stamped by it) get nothing.
    static uint64_t walks = 0;
    const uint64_t walk = ++walks;
    size_t k = 0;
    forEachInDrawOrder(root, [&](Node* n) {
        n->drawWalk_ = walk;
        n->drawIndex_ = k++;
    });
    std::vector<std::pair<size_t, T*>> found;
    for (EventListener* l : listeners_) {
        T* t = dynamic_cast<T*>(l);
        if (!t || !l->node_ || l->node_->drawWalk_ != walk) continue;
        found.emplace_back(l->node_->drawIndex_, t);
    }
    // Topmost node first; listeners of one node in the order they were added.
    std::stable_sort(found.begin(), found.end(),
                     [](const std::pair<size_t, T*>& a, const std::pair<size_t, T*>& b) { return a.first > b.first; });
    for (auto& f : found) {
        // The caller takes over this reference and must release each entry once.
        f.second->retain();
        out.push_back(f.second);
    }
}

void EventDispatcher::endTouch() {
    std::vector<TouchListener*> order;
    // Taking the list out of the member first means that a destructor run by release() finds
    // touchOrder_ already empty.
    order.swap(touchOrder_);
    for (TouchListener* l : order) {
        if (l->claimed_ == activeTouch_) l->claimed_ = -1;
        l->release();
    }
    for (EventListener* l : listeners_)
        if (auto* t = dynamic_cast<TouchListener*>(l)) t->claimed_ = -1;
    activeTouch_ = -1;
    touch_.reset();
}

std::vector<TouchListener*> EventDispatcher::snapshot() {
    std::vector<TouchListener*> v;
    if (!spare_.empty()) {
        // Takes over the capacity of a spare vector, so assign() need not allocate if the order
        // fits. A nested delivery finds that spare gone and takes another or starts a new one.
        v.swap(spare_.back());
        spare_.pop_back();
    }
    v.assign(touchOrder_.begin(), touchOrder_.end());
    return v;
}

void EventDispatcher::keepSpare(std::vector<TouchListener*> v) {
    v.clear();
    spare_.push_back(std::move(v));
}

bool EventDispatcher::dispatchTouch(Phase phase, int id, Vec2 viewPoint) {
    if (phase == Phase::Began) {
        if (activeTouch_ >= 0) return false;  // one finger at a time; this touch is ignored entirely
        if (id < 0) return false;
        activeTouch_ = id;
        auto* t = new Touch();
        t->id_ = id;
        t->loc_ = t->prev_ = t->start_ = viewPoint;
        touch_.reset(t);
        // touch_ now holds its own reference, so the one from creation is given back.
        t->release();
        if (!enabled_) return false;

        ordered(touchOrder_);
        // Keep this touch's state alive even if a handler clears the dispatcher.
        RefPtr<Touch> touch = touch_;
        std::vector<TouchListener*> order = snapshot();
        // These references are separate from those of touchOrder_, which a handler may release by
        // ending the touch or clearing the dispatcher.
        for (TouchListener* l : order) l->retain();
        bool delivered = false;
        Event ev;
        for (TouchListener* l : order) {
            if (!live(l)) continue;
            // Counts as delivered even when the listener has no began handler or does not claim.
            delivered = true;
            bool claim = false;
            if (l->onTouchBegan) {
                auto call = l->onTouchBegan;  // the handler may replace itself
                RefPtr<Node> keep(l->node_);  // the handler may remove its own node
                claim = call(touch.get(), &ev);
            }
            // The handler may have removed its listener or dropped the touch. Recording the claim
            // then would undo the reset made by removeListener or leave a claim on a touch that is
            // gone.
            if (claim && activeTouch_ == id && l->registered_) {
                l->claimed_ = id;
                if (l->swallow_) break;  // read after began returned
            }
            if (activeTouch_ != id) break;  // the touch was dropped meanwhile
        }
        for (TouchListener* l : order) l->release();
        keepSpare(std::move(order));
        return delivered;
    }

    if (id != activeTouch_ || !touch_) return false;  // not the finger that is down
    if (phase == Phase::Cancelled) {
        endTouch();  // dropped: no handler runs, claims are cleared
        return false;
    }
    // Positions advance even while the dispatcher is off. After a begin at (10, 10), a move to
    // (14, 12) gives prev_ (10, 10) and loc_ (14, 12), while start_ stays.
    touch_->prev_ = touch_->loc_;
    touch_->loc_ = viewPoint;
    bool delivered = false;
    if (enabled_) {
        RefPtr<Touch> touch = touch_;
        std::vector<TouchListener*> order = snapshot();
        for (TouchListener* l : order) l->retain();
        Event ev;
        for (TouchListener* l : order) {
            if (!l->claims(id)) continue;
            if (!live(l)) continue;  // a disabled claimer keeps its claim but gets nothing
            delivered = true;
            // Began and Cancelled have returned by now, so anything but Moved is Ended. The
            // handler is copied because it may replace itself while running.
            auto call = phase == Phase::Moved ? l->onTouchMoved : l->onTouchEnded;
            RefPtr<Node> keep(l->node_);
            if (call) call(touch.get(), &ev);
            if (l->swallow_) break;
            if (activeTouch_ != id) break;
        }
        for (TouchListener* l : order) l->release();
        keepSpare(std::move(order));
    }
    // A handler may already have ended this touch and another may be down, so the id is compared
    // again before the state is torn down.
    if (phase == Phase::Ended && activeTouch_ == id) endTouch();
    return delivered;
}

bool EventDispatcher::dispatchKey(int keyCode, bool pressed) {
    if (!enabled_) return false;
    std::vector<KeyboardListener*> order;
    ordered(order);
    bool delivered = false;
    Event ev;
    for (KeyboardListener* l : order) {
        // Checked just before each call, so a listener that an earlier handler removed or disabled
        // is skipped.
        if (live(l)) {
            delivered = true;
            auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
            if (fn) {
                auto call = fn;  // the handler may reset itself
                RefPtr<Node> keep(l->node_);
                call(keyCode, &ev);
            }
        }
    }
    for (KeyboardListener* l : order) l->release();
    return delivered;
}

void EventDispatcher::clear() {
    std::vector<TouchListener*> order;
    order.swap(touchOrder_);
    for (TouchListener* l : order) l->release();
    activeTouch_ = -1;
    touch_.reset();
    std::vector<EventListener*> all;
    // Destructors triggered by the releases below see an empty list, so their own removals find
    // nothing and cannot disturb this loop.
    all.swap(listeners_);
    for (EventListener* l : all) {
        l->registered_ = false;
        l->node_ = nullptr;
        l->release();
    }
}

}  // namespace eng
