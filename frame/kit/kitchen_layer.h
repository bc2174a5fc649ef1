// The base of every kitchen screen: an engine layer that owns the screen's KitchenFrame (f_) and
// carries the frame methods every screen has by name, each a one-line call into the frame. A
// screen overrides only what differs (a ShowHint of its own, an update that does more than the
// meter's tick, a Tap_Sound with another click) and adds the spellings its class uses on top.
#pragma once

#include <string>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

class KitchenLayer : public eng::Layer {
public:
    // The meter's tick (screens with a per-frame update of their own call it too).
    void update(float dt) override;
    // The back key is ignored on every kitchen screen.
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    // Keys and touch. EnabledKeyBack and EnableKeyBack are the two spellings the screens use.
    void EnabledKeyBack();
    void EnableKeyBack();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void HoldTouchOff(float t);

    // "Other button.mp3".
    virtual void Tap_Sound();
    virtual void ShowHint(int id);
    virtual void HideHint();
    virtual void ViewCompletAfterHint();

    // The meter. ComeProgessBar and ComeProgressBar are the two spellings the screens use.
    virtual void ComeProgessBar(int mode);
    void ComeProgressBar(int mode) { ComeProgessBar(mode); }
    virtual void Go_Progressbar();
    virtual std::string StopProgressBar();
    // A random praise word, not recorded.
    void random_appreciation();

    // The older screens' extras: a silent effect, and the settings button hidden and shown
    // through the global overlay while a tool is held (nothing when there is none).
    void Start_Vocal();
    void HideOnShare();
    void ShowOnShare();
    // Two more of theirs that nothing calls: every effect stopped (and its own timer, "Appreciation",
    // dropped); and the screen silenced for good: the background busy for 100 s, the screen's
    // actions, timers and update stopped, both listeners off, every effect stopped.
    void Appreciation();
    void LevelScreenReplace();

    // The frame, for tests and tools that look inside the screen.
    const KitchenFrame& frame() const { return f_; }

protected:
    KitchenFrame f_;
};

}  // namespace kitchen
