// The stove of the frying screens: the stove with its knob and flame, the steam over the pan and
// the looping burner sound. The screen places it (its points are parameters), taps the knob and
// decides what lighting it starts; the stove keeps the sound's id so that the screen can stop it.
#pragma once

#include <string>

#include "engine/sprite.h"
#include "engine/widgets.h"

namespace kitchen {

class Stove {
public:
    struct Config {
        // Design points (multiplied by the screen factors): the stove on the screen, the knob and
        // the flame in the stove, the steam on the screen.
        eng::Vec2 at{486, 359};
        eng::Vec2 knobAt{164, 87};
        eng::Vec2 flameAt{172, 195};
        bool parked = true;                  // parked 900 to the right (CommonPanelExit, 1) until it slides in
        bool steam = true;
        eng::Vec2 steamAt{475, 479};
        float steamScale = 0.5f;
        int steamZ = 2;
        std::string loop = "stove ideal sound.mp3";  // the burner while it burns (empty: none)
        // The knob is a node of the screen at knobAt (a screen point) instead of the stove's; it is
        // parked and moved with the stove by the screen.
        bool knobOnScreen = false;
        float flameGrow = 0.2f;      // the flame's ease in on lighting (0: at full size at once)
        bool offStopsSteam = true;   // turning off stops the steam's emission
    };

    Stove() = default;
    Stove(const Stove&) = delete;
    Stove& operator=(const Stove&) = delete;

    // The stove, knob and flame (at scale 0, its five frames running for ever), then the steam
    // (stopped), added to the screen.
    void build(eng::Node* screen, const Config& c);
    void build(eng::Node* screen) { build(screen, Config{}); }
    // The steam (stopped) added to the screen now, at the config's point, scale and z: for a screen
    // whose props put it later in their drawing order than the stove (built with `steam` off).
    void addSteam();

    // A point of the screen's space on the knob (tested in the stove's space).
    bool knobHit(eng::Vec2 screenPoint) const;
    // Lit: "stove on off.mp3", the loop (its id kept), the flame grows in with an ease back out in
    // flameGrow s and the knob turns (x scale -1). The steam is the screen's to start.
    void lightUp();
    // The two halves of lightUp, for a stove whose knob is turned before a lighter lights it: the
    // knob turned (with the sound and the loop), then the flame grown in.
    void turnKnob();
    void growFlame();
    void startSteam();
    // Off: the click ("stove on off.mp3" unless given), the loop stopped, the flame at scale 0, the
    // knob back, the steam stopped (unless offStopsSteam is off).
    void turnOff(const std::string& click = "stove on off.mp3");
    // The loop stopped by its id (id 0, harmless, when it never started).
    void stopLoop();
    unsigned loopId() const { return loop_; }
    bool lit() const;

    eng::Sprite* stove() const { return stove_; }
    eng::Sprite* knob() const { return knob_; }
    eng::Sprite* flame() const { return flame_; }
    eng::ParticleSystem* steam() const { return steam_; }

private:
    Config cfg_;
    eng::Node* screen_ = nullptr;
    eng::Sprite* stove_ = nullptr;
    eng::Sprite* knob_ = nullptr;
    eng::Sprite* flame_ = nullptr;
    eng::ParticleSystem* steam_ = nullptr;
    unsigned loop_ = 0;
};

}  // namespace kitchen
