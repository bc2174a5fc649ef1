/*
 * Builds an oven or a fridge out of sprites on a screen and plays its door, bake and leaving
 * animations. attach comes first, as it stores the screen and the config that the other methods
 * read; the add methods, or build, then fill the part pointers. The door must be added before it
 * is opened or closed, and the switch before it is turned on or off, while a missing glow, steam
 * or dial is skipped. The screen steers play through the opacities of door, switch and food, which
 * tap reads to choose the handler to call.
 */
#include "frame/kit/oven.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

namespace {
const char* const kOven = "PizzaView3_Oven.png";
const char* const kSwitch = "img_oven_switch.png";
const char* const kSwitchOn = "img_oven_switch_on.png";

void slide(eng::Node* n, eng::Vec2 by) {
    n->runAction(eng::Sequence::create(eng::DelayTime::create(0.2), eng::EaseBackInOut(eng::MoveBy::create(0.5, by))));
}

void play(const std::string& sound) {
    if (!sound.empty()) eng::Audio::getInstance()->playEffect(sound);
}

}  // namespace

// Sounds, durations and the 9.7 s bake are not set here, so they keep the oven form's defaults.
Oven::Config Oven::Config::fridge() {
    Config c;
    c.form = Form::Fridge;
    c.bodyAt = eng::Vec2(305, 467);
    c.steamAt = eng::Vec2(300, 407);
    c.doorAt = eng::Vec2(296, 487);
    c.doorOpenAt = eng::Vec2(194, 469);
    c.doorZ = 0;
    c.timerAt = eng::Vec2(333, 332);
    c.switchAt = eng::Vec2(246, 333);
    c.slideIn = 0;
    return c;
}

// Old parts are only forgotten, not removed from their screen.
void Oven::attach(eng::Node* screen, Config c) {
    screen_ = screen;
    cfg_ = std::move(c);
    body_ = glow_ = door_ = timer_ = switch_ = nullptr;
    steam_ = nullptr;
}

eng::Sprite* Oven::part(const std::string& picture, eng::Vec2 at, int z, bool slides) {
    eng::Sprite* s = prop(screen_, picture, S(at.x, at.y), z);
    if (cfg_.scale != 1) s->setScale(cfg_.scale);
    if (slides && cfg_.slideIn != 0) {
        // The shift is added after the screen factors, so slideIn is not multiplied by them. With
        // 1000, a part parks 1000 to the right of its place and the slide by -1000 brings it back
        // exactly.
        s->setPositionX(s->position().x + cfg_.slideIn);
        if (cfg_.slideAtBuild) slide(s, eng::Vec2(-cfg_.slideIn, 0));
    }
    return s;
}

// Meant for slideAtBuild false: the move is relative, so parts that already slid in would end
// slideIn beyond their places.
void Oven::comeIn() {
    if (cfg_.form != Form::Oven || cfg_.slideIn == 0) return;
    for (eng::Sprite* s : {body_, door_, timer_, switch_})
        if (s) slide(s, eng::Vec2(-cfg_.slideIn, 0));
}

eng::Sprite* Oven::addBody() {
    body_ = cfg_.form == Form::Oven ? part(kOven, cfg_.bodyAt, 0, true) : part(cfg_.back, cfg_.bodyAt, 0, false);
    return body_;
}

eng::ParticleSystem* Oven::addSteam() {
    steam_ = stoppedParticle(screen_, "freezeSteamFeetInIce.plist", S(cfg_.steamAt.x, cfg_.steamAt.y));
    steam_->setScale(cfg_.steamScale.x * cfg_.scale, cfg_.steamScale.y * cfg_.scale);
    return steam_;
}

// Laid on the body's final place without a slide; at opacity 0 it stays unseen until switchOn
// fades it in.
eng::Sprite* Oven::addGlow() {
    glow_ = part("PizzaView3_Oven_red.png", cfg_.bodyAt, 0, false);
    glow_->setOpacity(0);
    return glow_;
}

eng::Sprite* Oven::addDoor() {
    if (cfg_.form == Form::Oven) {
        door_ = part("PizzaView3_Front.png", cfg_.doorAt, cfg_.doorZ, true);
        door_->setAnchorPoint(eng::Vec2(0.5f, 0));
    } else {
        door_ = part(cfg_.doorClosed, cfg_.doorAt, cfg_.doorZ, false);
    }
    return door_;
}

eng::Sprite* Oven::addTimer() {
    timer_ = part("timer_frame1.png", cfg_.timerAt, 0, cfg_.form == Form::Oven);
    return timer_;
}

eng::Sprite* Oven::addSwitch() {
    switch_ = part(kSwitch, cfg_.switchAt, cfg_.switchZ, cfg_.form == Form::Oven);
    return switch_;
}

void Oven::build() {
    addBody();
    addSteam();
    if (cfg_.form == Form::Oven) {
        addGlow();
        addDoor();
        addTimer();
        addSwitch();
    } else {
        addSwitch();
        addDoor();
        addTimer();
    }
}

void Oven::openDoor() { swingDoor(cfg_.openSound, cfg_.doorOpen, cfg_.doorOpenAt, cfg_.openTime, -0.5f); }

void Oven::closeDoor() { swingDoor(cfg_.closeSound, cfg_.doorClosed, cfg_.doorAt, cfg_.closeTime, 1); }

void Oven::swingDoor(const std::string& sound, const std::string& fridgePicture, eng::Vec2 to, float seconds,
                     float scaleY) {
    play(sound);
    if (cfg_.form == Form::Fridge) {
        door_->setTexture(fridgePicture);
        door_->setPosition(S(to.x, to.y));
        return;
    }
    // Both targets are absolute, so repeated swings do not drift. At scale 0.8, opening ends at y
    // scale -0.4 and closing at 0.8.
    door_->runAction(eng::Spawn::create(eng::MoveTo::create(seconds, S(to.x, to.y)),
                                        eng::ScaleTo::create(seconds, cfg_.scale, cfg_.scale * scaleY)));
}

void Oven::switchOn(std::function<void()> baked) {
    play(cfg_.switchSound);
    ScaleInOutEffectOnce(switch_);
    switch_->setTexture(kSwitchOn);
    if (steam_) steam_->resetSystem();
    if (timer_) timer_->runAction(eng::Animate::create(frameRange("timer_frame%d.png", 1, cfg_.timerFrames, cfg_.frameTime)));
    // The fridge's fade overwrites the opacity that tap reads as the switch's state. By default it
    // ends at 9.5 s, before the bake's 9.7 s, so a state set in `baked` stays.
    eng::Sprite* fading = cfg_.form == Form::Oven ? glow_ : switch_;
    if (fading) fading->runAction(eng::FadeTo::create(cfg_.glowFade, 255));
    eng::Node* carrier = cfg_.bakeCarrier ? cfg_.bakeCarrier : screen_;
    // The callback uses this oven, which must therefore live until the wait has run or its carrier
    // has dropped it.
    after(carrier, cfg_.bake, [this, baked = std::move(baked)] {
        if (!cfg_.bakedSound.empty()) eng::Audio::getInstance()->playEffect(cfg_.bakedSound, cfg_.bakedLoops);
        if (baked) baked();
    });
}

void Oven::switchOff() {
    // Stopped before the click is played, or the click would be cut off too.
    if (cfg_.switchOffStopsEffects) eng::Audio::getInstance()->stopAllEffects();
    play(cfg_.switchSound);
    ScaleInOutEffectOnce(switch_);
    switch_->setTexture(kSwitch);
    if (glow_) glow_->setTexture(kOven);
    if (steam_) steam_->stopSystem();
}

// The tests are not exclusive: each reads the opacity as it is by then. If open() sets the door to
// 250 at once, the same tap also reaches shut(), so a handler that wants one step per tap must set
// the next state later.
void Oven::tap(eng::Vec2 p, const TableItems& items, const Taps& t) const {
    auto at = [&](const eng::Sprite* part, uint8_t state) {
        return part && part->opacity() == state && hits(screen_, part, p);
    };
    auto food = [&](uint8_t state) { return t.food && t.food->opacity() == state && items.answers(t.food, p); };
    if (t.open && at(door_, kDoorToOpen)) t.open();
    if (t.load && food(kFoodToLoad)) t.load(p);
    if (t.shut && at(door_, kDoorToShut)) t.shut();
    if (t.switchOn && at(switch_, kSwitchToTurnOn)) t.switchOn();
    if (t.switchOff && at(switch_, kSwitchToTurnOff)) t.switchOff();
    if (t.reopen && at(door_, kDoorToReopen)) t.reopen();
    if (t.takeOut && food(kFoodToTakeOut)) t.takeOut(p);
}

void Oven::leave() {
    // The steam is not in this list and stays where it is; null entries cover parts not added,
    // such as the fridge's glow.
    for (eng::Sprite* s : {body_, glow_, door_, timer_, switch_}) {
        if (s) slide(s, cfg_.leaveBy);
    }
}

}  // namespace kitchen
