// The oven of the baking screens (and its fridge form): the body, the steam inside, the red glow,
// the door, the timer dial and the switch, with the door's opening and closing, the bake started
// by the switch and the switch-off. The screen keeps the order of play (which object waits for a
// touch), the captions, bursts and hints; the oven keeps its look and its sounds.
//
// The oven form folds its door, anchored at the middle of its bottom edge, below that edge by a
// scale to (1, -0.5) and back; the fridge form swaps the door's picture and place, and has no glow
// (its switch fades instead). Points are design units, multiplied by the screen factors.
#pragma once

#include <functional>
#include <string>

#include "engine/sprite.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_names.h"

namespace kitchen {

// The oven screens keep their order of play in the opacities of the door, the food and the switch
// (kIdle: no tap answers it).
inline namespace names {
constexpr uint8_t kDoorToOpen = 254;       // closed and empty: a tap opens it
constexpr uint8_t kDoorToShut = 250;       // open with the food inside: a tap shuts it
constexpr uint8_t kDoorToReopen = 253;     // the oven is off: a tap opens it again
constexpr uint8_t kFoodToLoad = 254;       // on the table, to go into the oven
constexpr uint8_t kFoodToTakeOut = 253;    // baked, in the open oven: to come out
constexpr uint8_t kSwitchToTurnOn = 254;   // loaded and shut: a tap switches it on
constexpr uint8_t kSwitchToTurnOff = 250;  // baking over: a tap switches it off
}  // namespace names

class TableItems;

class Oven {
public:
    enum class Form { Oven, Fridge };
    struct Config {
        Form form = Form::Oven;
        eng::Vec2 bodyAt{574, 397};        // the oven (the fridge's back)
        eng::Vec2 steamAt{516, 356};
        eng::Vec2 steamScale{0.65f, 0.2f};
        eng::Vec2 doorAt{543, 262};        // closed
        eng::Vec2 doorOpenAt{543, 289};
        int doorZ = 11;
        eng::Vec2 timerAt{804, 507};
        eng::Vec2 switchAt{798, 400};
        // Body, door, timer and switch start this far to the right (a negative value: to the left)
        // and slide in after 0.2 s (0: built in place): at once, or when the screen calls comeIn().
        float slideIn = 1000;
        bool slideAtBuild = true;
        // leave() moves them (and the glow) by this.
        eng::Vec2 leaveBy{1000, 0};
        // Every part drawn at this scale (the steam's scale multiplied by it; the door folds to
        // (scale, -scale / 2) and back to scale).
        float scale = 1;
        int switchZ = 0;
        // The door's sounds (empty: none), the switch's click, and whether the switch-off stops
        // every sound effect.
        std::string openSound = "oven open.mp3";
        std::string closeSound = "oven close.mp3";
        float openTime = 0.1f, closeTime = 0.3f;
        std::string switchSound = "oven on off.mp3";
        bool switchOffStopsEffects = true;
        // The fridge form's pictures.
        std::string back = "IceCream_Fridge_Back.png";
        std::string doorClosed = "IceCream_Fridge_DoorClose.png";
        std::string doorOpen = "IceCream_Fridge_DoorOpen.png";
        // The bake: the dial's frames, the glow's fade (the fridge: the switch's), the wait until
        // the bake is done, and the sound then (looping, or once).
        int timerFrames = 12;
        float frameTime = 0.8f;
        float glowFade = 9.5f;
        float bake = 9.7f;
        std::string bakedSound = "oven run sound.mp3";
        bool bakedLoops = true;
        eng::Node* bakeCarrier = nullptr;  // the node the wait runs on (null: the screen)

        // The fridge form where the ice cream's fridge stands: built in place, the door at z 0.
        static Config fridge();
    };

    Oven() = default;
    Oven(const Oven&) = delete;
    Oven& operator=(const Oven&) = delete;

    void attach(eng::Node* screen, Config c);
    // The parts, one by one, so that a screen puts its own props between them; build() adds them
    // all in the form's order (oven: body, steam, glow, door, timer, switch; fridge: back, steam,
    // switch, door, timer).
    eng::Sprite* addBody();
    eng::ParticleSystem* addSteam();
    eng::Sprite* addGlow();
    eng::Sprite* addDoor();
    eng::Sprite* addTimer();
    eng::Sprite* addSwitch();
    void build();

    // The door: its sound, then folded open (or shut) in the set time; the fridge's swaps picture.
    void openDoor();
    void closeDoor();
    // Switched on: the switch's click, a pulse on the switch, its lit picture, the steam, the dial's
    // frames once, the glow (the fridge's switch) fading in; after the bake the baked sound, then
    // `baked`.
    void switchOn(std::function<void()> baked);
    // Switched off: every effect stopped (the baked loop with them; unless the config keeps them), the
    // switch's click, a pulse, the
    // switch's plain picture, the glow's picture back to the oven's own, the steam stopped.
    void switchOff();
    // An oven screen's presses in the order of play: the door opened, the food loaded, the door
    // shut, the switch on and off, the door opened again, the food taken out. Each is tested on
    // what the one before left: the door or the switch in its state (the opacities above), the
    // food (the screen's) in its state and let through by `items`. A call left empty does nothing.
    struct Taps {
        eng::Sprite* food = nullptr;
        std::function<void()> open, shut, switchOn, switchOff, reopen;
        std::function<void(eng::Vec2)> load, takeOut;
    };
    void tap(eng::Vec2 p, const TableItems& items, const Taps& taps) const;

    // Body, door, timer and switch slide in (after a build that left them parked).
    void comeIn();
    // Body, glow, door, timer and switch leave (0.2 s, then an eased 0.5 s move by leaveBy).
    void leave();

    eng::Sprite* body() const { return body_; }
    eng::ParticleSystem* steam() const { return steam_; }
    eng::Sprite* glow() const { return glow_; }
    eng::Sprite* door() const { return door_; }
    eng::Sprite* dial() const { return timer_; }
    eng::Sprite* ovenSwitch() const { return switch_; }

private:
    eng::Sprite* part(const std::string& picture, eng::Vec2 at, int z, bool slides);
    void swingDoor(const std::string& sound, const std::string& fridgePicture, eng::Vec2 to, float seconds, float scaleY);

    Config cfg_;
    eng::Node* screen_ = nullptr;
    eng::Sprite* body_ = nullptr;
    eng::ParticleSystem* steam_ = nullptr;
    eng::Sprite* glow_ = nullptr;
    eng::Sprite* door_ = nullptr;
    eng::Sprite* timer_ = nullptr;
    eng::Sprite* switch_ = nullptr;
};

}  // namespace kitchen
