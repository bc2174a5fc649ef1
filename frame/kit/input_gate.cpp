/*
 * Keeps three independent gates on a screen's input: actions running on one node, and the enabled
 * flags of a touch and a keyboard listener. attach comes first, because the listeners and timers
 * are all tied to the host it stores. The switches and queries accept a listener that does not
 * exist yet: switching does nothing and the query gives false.
 */
#include "frame/kit/input_gate.h"

#include "engine/action.h"
#include "engine/engine.h"

namespace kitchen {

void InputGate::attach(eng::Node* host, eng::Node* busyNode) {
    host_ = host;
    busy_ = busyNode;
}

void InputGate::lock(float seconds) {
    if (busy_) busy_->runAction(eng::DelayTime::create(seconds));
}

// Counts whatever runs on the node, not only the delays from lock. Delays run side by side, so
// lock(2) followed at once by lock(1) stays busy for 2 s, not 3.
bool InputGate::busy() const { return busy_ && busy_->numberOfRunningActions() > 0; }

void InputGate::listenTouches(std::function<bool(eng::Touch*, eng::Event*)> began,
                              std::function<void(eng::Touch*, eng::Event*)> moved,
                              std::function<void(eng::Touch*, eng::Event*)> ended) {
    auto& events = eng::Engine::get()->events();
    touch_ = eng::TouchListener::create();
    touch_->onTouchBegan = std::move(began);
    touch_->onTouchMoved = std::move(moved);
    touch_->onTouchEnded = std::move(ended);
    touch_->setSwallowTouches(false);
    events.addListenerWithSceneGraphPriority(touch_, host_);
    events.setEnabled(true);
}

void InputGate::enableTouch() {
    if (touch_) touch_->setEnabled(true);
}

void InputGate::disableTouch() {
    if (touch_) touch_->setEnabled(false);
}

bool InputGate::touchEnabled() const { return touch_ && touch_->isEnabled(); }

void InputGate::holdTouchOff(float t, bool dropPending) {
    disableTouch();
    // Restarts the wait: holds of 2 s made at 0 s and 1 s bring touch back at 3 s.
    if (dropPending) host_->unschedule("EnableTouch");
    host_->scheduleOnce([this](float) { enableTouch(); }, t, "EnableTouch");
}

void InputGate::listenKeys(std::function<void(int, eng::Event*)> released, float after) {
    keys_ = eng::KeyboardListener::create();
    keys_->onKeyReleased = std::move(released);
    eng::Engine::get()->events().addListenerWithSceneGraphPriority(keys_, host_);
    keys_->setEnabled(false);
    if (after >= 0) host_->scheduleOnce([this](float) { enableKeys(); }, after, "EnabledKeyBack");
}

void InputGate::enableKeys() {
    if (keys_) keys_->setEnabled(true);
}

void InputGate::disableKeys() {
    if (keys_) keys_->setEnabled(false);
}

bool InputGate::keysEnabled() const { return keys_ && keys_->isEnabled(); }

}  // namespace kitchen
