// Touches, keys, listeners and the event dispatcher.
//
// Single touch: while one touch is down every other touch is ignored, its end included. A touch
// cancelled by the platform is dropped (no handler runs, claims are cleared).
// Scene-graph priority: listeners are asked in reverse draw order of their nodes (topmost first),
// taken when the touch begins. began() returning true claims the touch; the listener's swallow flag
// is read after began() returns, and a claimed, swallowed touch reaches no lower listener (its moved
// and ended included). Moved and ended go to the claimers in priority order.
// A disabled listener receives nothing; re-enabled while its claimed touch is still down, it gets
// that touch's later moved and ended. Listeners of paused or off-stage nodes receive nothing;
// listeners of hidden nodes still do. While the dispatcher is off no event reaches anyone and events
// are dropped, not queued (the touch that is down is still tracked, so its end frees the finger).
// Keys go to every live keyboard listener, topmost node first, and are never swallowed.
#pragma once

#include <functional>
#include <vector>

#include "engine/node.h"

namespace eng {

class Touch : public Ref {
public:
    ENG_CLASS(Touch)
    int id() const { return id_; }
    // View coordinates: frame pixels, y down.
    Vec2 locationInView() const { return loc_; }
    Vec2 previousLocationInView() const { return prev_; }
    Vec2 startLocationInView() const { return start_; }
    // GL coordinates (design units, y up), converted by the director.
    Vec2 location() const;
    Vec2 previousLocation() const;
    Vec2 startLocation() const;

    int id_ = 0;
    Vec2 loc_, prev_, start_;
};

class Event {
public:
    bool stopped = false;
};

class EventListener : public Ref {
public:
    ENG_CLASS(EventListener)
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    Node* node() const { return node_; }
    uint64_t order() const { return order_; }

    Node* node_ = nullptr;  // not retained; the node's clean-up removes the listener
    bool enabled_ = true;
    bool registered_ = false;
    bool paused_ = false;   // set by EventDispatcher::pauseNode
    uint64_t order_ = 0;
};

class TouchListener : public EventListener {
public:
    ENG_CLASS(TouchListener)
    static TouchListener* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    bool isSwallowTouches() const { return swallow_; }
    void setSwallowTouches(bool s) { swallow_ = s; }
    bool claims(int touchId) const { return claimed_ == touchId; }

    bool swallow_ = false;
    int claimed_ = -1;  // the touch this listener claimed, or -1
};

class KeyboardListener : public EventListener {
public:
    ENG_CLASS(KeyboardListener)
    static KeyboardListener* create();
    std::function<void(int keyCode, Event*)> onKeyPressed;
    std::function<void(int keyCode, Event*)> onKeyReleased;
};

constexpr int kKeyBack = 6;

class EventDispatcher {
public:
    ~EventDispatcher();
    // The listener is retained by the dispatcher until removed or its node is cleaned up.
    void addListenerWithSceneGraphPriority(EventListener* l, Node* node);
    void removeListener(EventListener* l);
    void removeListenersForNode(Node* node);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    void pauseNode(Node* n);   // listeners of the node get nothing until resumed
    void resumeNode(Node* n);
    std::vector<EventListener*> listenersFor(const Node* node) const;
    size_t listenerCount() const { return listeners_.size(); }
    const std::vector<EventListener*>& listeners() const { return listeners_; }
    // Whether the listener may receive anything now (registered, enabled, node on stage, unpaused).
    static bool isLive(const EventListener* l) { return live(l); }

    enum class Phase { Began, Moved, Ended, Cancelled };
    // Delivery, called by the frame loop. Returns true when a listener received the event.
    bool dispatchTouch(Phase phase, int id, Vec2 viewPoint);
    bool dispatchKey(int keyCode, bool pressed);
    bool touchDown() const { return activeTouch_ >= 0; }
    int activeTouch() const { return activeTouch_; }
    Touch* currentTouch() const { return touch_.get(); }
    void clear();

private:
    // Whether the listener may receive anything now (registered, enabled, node on stage, unpaused).
    static bool live(const EventListener* l);
    // The listeners of type T in priority order (topmost node first), retained into out.
    template <class T>
    void ordered(std::vector<T*>& out);
    void endTouch();
    // A copy of the claim order for one delivery (handlers may change the order meanwhile), made in
    // storage kept from an earlier delivery, so that a move allocates nothing; keepSpare returns it.
    std::vector<TouchListener*> snapshot();
    void keepSpare(std::vector<TouchListener*> v);

    std::vector<EventListener*> listeners_;  // retained
    bool enabled_ = true;
    int activeTouch_ = -1;
    RefPtr<Touch> touch_;
    std::vector<TouchListener*> touchOrder_;  // the current touch's priority order, retained
    std::vector<std::vector<TouchListener*>> spare_;  // storage for snapshots, one per nested delivery
    uint64_t next_ = 0;
};

}  // namespace eng
