/*
 * Passes a screen's named calls on to its frame: input switches go to the gate, progress calls to
 * the meter, and hints to the frame itself. Sounds go straight to the audio engine. The layer has
 * no state of its own besides the frame, so an override that skips the base call also skips the
 * frame's part.
 */
#include "frame/kit/kitchen_layer.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/kit/setting_panel.h"

namespace kitchen {

// The elapsed time is not passed on, so the meter is told of a frame but not of its length.
void KitchenLayer::update(float) { f_.meter.tick(); }
void KitchenLayer::onKeyReleased(int, eng::Event*) {}
// Accepts the touch without looking at its position; a screen that reacts to touches overrides
// this.
bool KitchenLayer::onTouchesBegan(eng::Touch*, eng::Event*) { return true; }
void KitchenLayer::onTouchesMoved(eng::Touch*, eng::Event*) {}
void KitchenLayer::onTouchesEnded(eng::Touch*, eng::Event*) {}

void KitchenLayer::EnabledKeyBack() { f_.gate.enableKeys(); }
void KitchenLayer::EnableKeyBack() { f_.gate.enableKeys(); }
void KitchenLayer::DisableKeyBack() { f_.gate.disableKeys(); }
void KitchenLayer::EnableTouch() { f_.gate.enableTouch(); }
void KitchenLayer::DisableTouch() { f_.gate.disableTouch(); }
void KitchenLayer::HoldTouchOff(float t) { f_.gate.holdTouchOff(t); }

void KitchenLayer::Tap_Sound() { eng::Audio::getInstance()->playEffect("Other button.mp3"); }
void KitchenLayer::ShowHint(int id) { f_.showHint(id); }
void KitchenLayer::HideHint() { f_.hideHint(); }
void KitchenLayer::ViewCompletAfterHint() { f_.reHint(); }

void KitchenLayer::ComeProgessBar(int mode) { f_.meter.comeIn(mode); }
void KitchenLayer::Go_Progressbar() { f_.meter.goOut(); }
std::string KitchenLayer::StopProgressBar() { return f_.meter.stop(); }
void KitchenLayer::random_appreciation() { showRandomPraise(this); }

void KitchenLayer::Start_Vocal() { eng::Audio::getInstance()->playEffect(""); }
void KitchenLayer::HideOnShare() { hideSettingOnShare(); }
void KitchenLayer::ShowOnShare() { showSettingOnShare(); }


void KitchenLayer::Appreciation() {
    eng::Audio::getInstance()->stopAllEffects();
    unschedule("Appreciation");
}

void KitchenLayer::LevelScreenReplace() {
    // Without a background there is nothing to lock, but the rest of the shutdown still runs. The
    // old actions are cleared before the lock is set, so that clearing them can't undo it.
    if (f_.background) {
        f_.background->stopAllActions();
        f_.gate.lock(100);
    }
    stopAllActions();
    f_.gate.disableTouch();
    f_.gate.disableKeys();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    eng::Audio::getInstance()->stopAllEffects();
}

}  // namespace kitchen
