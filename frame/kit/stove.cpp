/*
 * Puts a burner on a screen and switches it on and off. turnKnob and growFlame light it in that
 * order and turnOff reverts both. The knob's x scale doubles as the on/off state that lit reads,
 * and loop_ carries the burner sound's id from lighting to stopping. build must run before the
 * nodes are used.
 */
#include "frame/kit/stove.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

void Stove::build(eng::Node* screen, const Config& c) {
    cfg_ = c;
    screen_ = screen;
    loop_ = 0;
    stove_ = prop(screen, "BurgerView2StoveImg.png", S(c.at.x, c.at.y));
    if (c.parked) CommonPanelExit(stove_, 1);
    knob_ = prop(c.knobOnScreen ? screen : stove_, "BurgerView2StoveImgBtn.png", S(c.knobAt.x, c.knobAt.y));
    // A knob inside the stove moves along with it; one on the screen needs its own shift.
    if (c.parked && c.knobOnScreen) CommonPanelExit(knob_, 1);
    flame_ = prop(stove_, "BurgerView2FlameFrame1.png", S(c.flameAt.x, c.flameAt.y));
    flame_->setScale(0);
    flame_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("BurgerView2FlameFrame%d.png", 1, 5, 0.5f))));
    steam_ = nullptr;
    if (c.steam) addSteam();
}

void Stove::addSteam() {
    steam_ = stoppedParticle(screen_, "FryPanSteamParticleNEW.plist", S(cfg_.steamAt.x, cfg_.steamAt.y), cfg_.steamZ);
    steam_->setScale(cfg_.steamScale);
}

bool Stove::knobHit(eng::Vec2 screenPoint) const { return hits(screen_, knob_, screenPoint); }

void Stove::lightUp() {
    turnKnob();
    growFlame();
}

// Leaves lit true even before growFlame. Stop a running loop first: a second call overwrites
// loop_, the id that could stop the earlier sound.
void Stove::turnKnob() {
    auto* audio = eng::Audio::getInstance();
    audio->playEffect("stove on off.mp3");
    if (!cfg_.loop.empty()) loop_ = audio->playEffect(cfg_.loop, true);
    knob_->setScaleX(-1);
}

void Stove::growFlame() {
    if (cfg_.flameGrow > 0)
        flame_->runAction(eng::EaseBackOut(eng::ScaleTo::create(cfg_.flameGrow, 1)));
    else
        flame_->setScale(1);
}

// Does nothing on a stove built without steam until addSteam has run.
void Stove::startSteam() {
    if (steam_) steam_->resetSystem();
}

void Stove::turnOff(const std::string& click) {
    eng::Audio::getInstance()->playEffect(click);
    stopLoop();
    flame_->setScale(0);
    knob_->setScaleX(1);
    if (steam_ && cfg_.offStopsSteam) steam_->stopSystem();
}

void Stove::stopLoop() {
    eng::Audio::getInstance()->stopEffect(loop_);
    loop_ = 0;
}

bool Stove::lit() const { return knob_ && knob_->scaleX() < 0; }

}  // namespace kitchen
