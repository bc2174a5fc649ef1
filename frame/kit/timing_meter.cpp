/*
 * Moves a marker up a bar frame by frame and turns the height where it stops into a rating word.
 * build parks the parts off to the left, comeIn slides them in, and scheduling the screen's update
 * drives tick. A run ends in stop, which rates, in halt, which does not, or in fail at the top;
 * goOut then parks the parts again. The delayed actions run on the screen, so they carry tags by
 * which they can be dropped.
 */
#include "frame/kit/timing_meter.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/input_gate.h"
#include "frame/kit/instructions.h"
#include "frame/kit/captions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

// The upper limits of Okay, Perfect and Great are exclusive: 512 rates Perfect, 532 Great and 565
// High. At exactly 459 the edge decides: OkayFrom459 gives Okay, OkayAbove459 gives Low.
MeterBand meterBand(float y, LowEdge edge) {
    bool low = edge == LowEdge::OkayFrom459 ? y < 459 : y <= 459;
    if (low) return MeterBand::Low;
    if (y < 512) return MeterBand::Okay;
    if (y < 532) return MeterBand::Perfect;
    if (y < 565) return MeterBand::Great;
    if (y <= kMeterTop) return MeterBand::High;
    return MeterBand::Fail;
}

bool meterBandIsPaired(MeterBand b) { return b != MeterBand::Perfect && b != MeterBand::Fail; }

const char* meterWord(MeterBand b, bool odd) {
    switch (b) {
        case MeterBand::Low:
        case MeterBand::High: return odd ? "Bad" : "Poor";
        case MeterBand::Okay: return odd ? "Okay" : "Nice";
        case MeterBand::Perfect: return "Perfect";
        case MeterBand::Great: return odd ? "Great" : "Not Bad";
        case MeterBand::Fail: break;
    }
    return "Fail";
}

const char* praiseWord(int i) {
    static const char* const words[] = {"Superb", "Fantastic", "Great", "Good", "OutStanding"};
    return i >= 0 && i < 5 ? words[i] : "";
}

void showRandomPraise(eng::Node* screen) {
    showItemLabel(screen, praiseWord(eng::randomInt(0, 4)), captionPoint(), false, false, 0);
}

eng::Vec2 captionPoint() {
    eng::Size w = eng::Director::getInstance()->winSize();
    return {w.width / 2 - 900, w.height - 40};
}

void showRating(eng::Node* screen, const std::string& word) {
    showItemLabel(screen, word, captionPoint(), false, true, 0);
}

TimingMeter::Config TimingMeter::Config::lockedStart(int z) {
    Config c;
    c.bringIn = BringIn::LockThenTick;
    c.failTouchOff = true;
    c.edge = LowEdge::OkayAbove459;
    c.barZ = z;
    c.arrowZ = z + 3;
    c.markerZ = z;
    return c;
}

TimingMeter::Config TimingMeter::Config::delayedStart(int z) {
    Config c;
    c.bringIn = BringIn::DelayedTick;
    c.failTouchOff = true;
    c.edge = LowEdge::OkayAbove459;
    c.barZ = c.arrowZ = c.markerZ = z;
    return c;
}

void TimingMeter::build(eng::Node* screen, InputGate* gate, Config c) {
    cfg_ = std::move(c);
    screen_ = screen;
    gate_ = gate;
    hold_ = false;
    heldEnding_ = nullptr;
    bar_ = eng::Sprite::create("CommonProgressImg1.png");
    const float shift = cfg_.wideBar ? float(I5_Width) : 0;
    bar_->setPosition(40 * sx() - shift, 434 * sy());
    screen->addChild(bar_, cfg_.barZ);
    arrow_ = eng::Sprite::create("CommonProgressImgArrow.png");
    arrow_->setPosition(21 * sx() - (cfg_.wideArrow ? float(I5_Width) : 0), 310 * sy());
    bar_->addChild(arrow_, cfg_.arrowZ);
    marker_ = eng::Sprite::create("CommonProgressImgLing.png");
    marker_->setPosition(50 * sx() - shift, kMeterStart * sy());
    // The marker hangs on the screen, not in the bar, so it can rise by itself; it therefore needs
    // its own wide shift and its own slides.
    screen->addChild(marker_, cfg_.markerZ);
    CommonPanelExit(bar_, 0);
    CommonPanelExit(marker_, 0);
}

void TimingMeter::comeIn(int mode) {
    mode_ = mode;
    stopper_.reset();
    // A marker return still pending from goOut would fire during the new run and throw the marker
    // back out. It is dropped and done now, so that the slide in starts from the parked point.
    if (screen_->getActionByTag(kMeterBackTag)) {
        screen_->stopActionByTag(kMeterBackTag);
        parkMarker();
    }
    if (cfg_.bringIn == BringIn::LockThenTick) {
        // A guided run ends by itself, so touch goes off here; tick switches it on again once it
        // has rated the marker.
        if (guided() && !hold_) gate_->disableTouch();
        gate_->lock(cfg_.bringInSeconds);
    } else if (cfg_.bringIn == BringIn::TouchOffThenTick) {
        gate_->holdTouchOff(cfg_.bringInSeconds);
    }
    CommonPanelEntry(bar_, 0);
    CommonPanelEntry(marker_, 0);
    if (mode != 0) return;
    if (cfg_.bringIn != BringIn::DelayedTick) {
        startTick();
        return;
    }
    eng::Action* start = eng::Sequence::create(eng::DelayTime::create(cfg_.bringInSeconds),
                                               eng::CallFunc::create([this] { startTick(); }));
    start->setTag(kMeterStartTag);
    screen_->runAction(start);
}

void TimingMeter::holdTool(std::function<void()> ending) { heldEnding_ = std::move(ending); }

unsigned TimingMeter::holdLoop(const std::string& file) {
    const unsigned id = eng::Audio::getInstance()->playEffect(file, true);
    holdTool([id] { eng::Audio::getInstance()->stopEffect(id); });
    return id;
}

// Does not end the tick: stop or halt comes first, or the parked marker would go on rising.
void TimingMeter::goOut() {
    heldEnding_ = nullptr;
    screen_->stopActionByTag(kMeterStartTag);
    screen_->stopActionByTag(kMeterBackTag);
    CommonPanelExit(bar_, 0);
    if (cfg_.markerBackAfter <= 0) {
        parkMarker();
        return;
    }
    CommonPanelExit(marker_, 0);
    eng::Action* back = eng::Sequence::create(eng::DelayTime::create(cfg_.markerBackAfter),
                                              eng::CallFunc::create([this] { parkMarker(); }));
    back->setTag(kMeterBackTag);
    screen_->runAction(back);
}

void TimingMeter::parkMarker() {
    marker_->setPosition(50 * sx() - ((cfg_.wideBar ? float(I5_Width) : 0) + 900), kMeterStart * sy());
}

// Rates but shows nothing; the word goes to showRating separately, as in tick. A marker at 520
// gives Perfect without a random draw, one at 480 gives Okay or Nice by the drawn bit.
std::string TimingMeter::stop() {
    if (guided() && cfg_.guidedHint) cfg_.guidedHint();
    halt();
    MeterBand b = meterBand(markerY(), cfg_.edge);
    bool odd = meterBandIsPaired(b) ? (eng::random32() & 1u) != 0 : false;
    return meterWord(b, odd);
}

void TimingMeter::halt() {
    heldEnding_ = nullptr;
    screen_->stopActionByTag(kMeterStartTag);
    stopTick();
    marker_->stopAllActions();
}

// The height is tested before the step, so the marker can pass 651 by part of a step and fails one
// frame later: at a speed of 2 it goes from 650 to 652, and the next tick fails it.
void TimingMeter::tick() {
    float y = markerY();
    if (!guided()) {
        if (y < kMeterTop) {
            marker_->setPositionY(y + ProgressBarSpeed);
            return;
        }
        fail(cfg_.failTouchOff);
        return;
    }
    if (hold_) {
        // The guided hold: the first tick of the press hands over to the guided rules.
        hold_ = false;
        if (y < kMeterTop) {
            marker_->setPositionY(y + ProgressBarSpeed);
            return;
        }
        // A hold pressed with the marker at the top turns touch off whatever failTouchOff says.
        fail(true);
        return;
    }
    if (y >= kMeterTop) {
        fail(cfg_.failTouchOff);
        return;
    }
    y += ProgressBarSpeed;
    marker_->setPositionY(y);
    // Guided play stops at the first step past 512: at a speed of 2 the marker goes from 511 to
    // 513 and rates Perfect. A step of 20 or more could jump over that band.
    if (y > 512) {
        std::string word = stop();
        showRating(screen_, word);
        gate_->enableTouch();
    }
}

void TimingMeter::fail(bool touchOff) {
    ViewFail = true;
    if (touchOff) gate_->disableTouch();
    showRating(screen_, "Fail");
    ViewIsNotComplet();
    stopTick();
    if (heldEnding_) {
        // The ending is moved out and the member cleared before the call, so it runs once and may
        // itself call holdTool or halt without destroying the function being run.
        std::function<void()> ending = std::move(heldEnding_);
        heldEnding_ = nullptr;
        ending();
    }
    if (cfg_.failed) cfg_.failed();
}

void TimingMeter::startTick() { screen_->scheduleUpdate(); }

// Takes the whole per-frame update away from the screen, so anything else done there stops with
// the marker.
void TimingMeter::stopTick() { screen_->unscheduleUpdate(); }

bool TimingMeter::ticking() const { return screen_ && screen_->isUpdateScheduled(); }

bool TimingMeter::starting() const { return screen_ && screen_->getActionByTag(kMeterStartTag) != nullptr; }

float TimingMeter::markerY() const { return marker_->position().y; }

}  // namespace kitchen
