/*
 * Runs a frying step as a chain of timed callbacks driven by touches. A tap on a panel tool
 * reaches toolEntry, which brings a prop in and, once it has arrived, sets the frame's step state
 * and toolInUse so that the next touch is read correctly. The oil bottle and the knob wait for
 * taps of their own; the puris and the strainer are then dragged, with objectDrag saying whether
 * moves count. friedCount_ and servedCount_ pick the target points, and reaching five ends the
 * frying and then the serving, which opens the next scene.
 */
#include "dishes/panipuri/pani_puri_start2.h"

#include "dishes/panipuri/panipuri_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::frameRange;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

// The first number is the id given to ShowHint. Ids 6 and 8 have no row because ShowHint works out
// their place from the strainer.
const kitchen::HintTable kHints = {
    {1, 451, 330, 0},  // the stove knob
    {5, 169, 412, 2},  // the plate, for the strainer carrying a puri
    {9, 512, 514, 2},  // the pan, for a puri or the empty strainer
};

// One index means one place in three vectors: puris_[k], servedPuris_[k] and rings_[k] are built
// from point k. Serving goes through the points by servedCount_, so the first puri brought back
// appears at (245, 358) whichever puri it was.
const Vec2 kPlatePoints[5] = {{245, 358}, {245, 272}, {151, 253}, {145, 370}, {72, 309}};
const Vec2 kPanDrop(505, 496);
const Vec2 kSlideStart(429, 469);  // where the first three puris start their slide to the spot
// Taken in the order of landing, not by the puri's number: land uses entry friedCount_ - 1, so the
// third puri to land slides to (513, 464) even if it was the fifth on the plate.
const Vec2 kFryingSpots[5] = {{567, 492}, {514, 517}, {513, 464}, {446, 465}, {446, 510}};
const Vec2 kLiftPoints[5] = {{531, 522}, {468, 548}, {409, 536}, {460, 500}, {406, 503}};
const Vec2 kServeOffset(-50, 130);
const Vec2 kStrainerRest(158, 482);

}  // namespace

eng::Scene* PaniPuriStart2::createScene() { return eng::Scene::with<PaniPuriStart2>(); }

PaniPuriStart2* PaniPuriStart2::create() { return eng::create<PaniPuriStart2>(); }

bool PaniPuriStart2::init() {
    if (!eng::Layer::init()) return false;
    // -1 means that no puri is selected. ToolTouchEnd tests for this before it uses the value as
    // an index.
    selectedPuri_ = -1;
    kitchen::KitchenFrame::Start start;
    start.name = "PaniPuriStart2";
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::FirstDish);
    f_.hints = kHints;
    f_.reHintStyle.holdOff = 0;
    f_.reHintStyle.searchFirst = 5;

    buildProps();
    buildPanel();
    kitchen::TimingMeter::Config meter;
    meter.bringIn = kitchen::TimingMeter::BringIn::TouchOffThenTick;
    meter.failTouchOff = true;
    meter.edge = kitchen::LowEdge::OkayAbove459;
    f_.meter.build(this, &f_.gate, meter);

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

// Makes the props at their working places and then hides them or moves them out, so toolEntry
// needs no coordinates to bring most of them in. The second argument of CommonPanelExit must match
// the one toolEntry gives CommonPanelEntry for the same prop: 1 for the pan and the lighter, 0 for
// the plate and its puris.
void PaniPuriStart2::buildProps() {
    kitchen::Stove::Config stove;
    stove.loop.clear();  // the sizzle of the oil is this screen's burner sound
    stove_.build(this, stove);
    // Each bubble's place and turn are three draws of their own (one would line the bubbles up
    // across the pan), read as a raw 32-bit value over 2^32; the cycle jumps back to that place.
    kitchen::OilBubbles::Draws draws;
    // The division is done in double, which holds a 32-bit value exactly. The cast to float then
    // rounds the very largest draws up, so the result runs from 0 to 1 with 1 itself possible.
    draws.place = [] { return float(double(eng::random32()) / 4294967296.0); };
    draws.ownJump = false;
    bubbles_.build(this, draws);

    pan_ = prop(this, "Samosa3_FryingPan.png", S(500, 468));
    CommonPanelExit(pan_, 1);
    // The 500 added to y holds the bottle above its place until tool 2 moves it down by 500. Both
    // numbers are unscaled and must change together.
    oilBottle_ = prop(this, "BurgerViewMainOilBottle.png", Vec2(604 * kitchen::sx(), 595 * kitchen::sy() + 500));
    oilStream_ = prop(this, "oilpouranim1.png", S(515, 536));
    oilStream_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("oilpouranim%d.png", 1, 3, 0.2f))));
    // The pouring animation loops from now on while hidden, so pourOil has only to show the sprite
    // and hide it again.
    oilStream_->setVisible(false);
    lighter_ = prop(this, "Panipuri_Lighter.png", S(639, 325));
    lighter_->setScale(0.8f);
    CommonPanelExit(lighter_, 1);
    spark_ = kitchen::stoppedParticle(lighter_, "lighterpar.plist", S(7, 130));

    plate_ = prop(this, "PaniPuri_Plate.png", S(167, 300));
    CommonPanelExit(plate_, 0);
    for (const Vec2& at : kPlatePoints) {
        eng::Sprite* puri = prop(this, "Panipuri_kachipuri.png", S(at.x, at.y));
        CommonPanelExit(puri, 0);
        puris_.push_back(puri);
    }
    // A second set of puris waits hidden on the plate. A fried puri is not carried back as a
    // sprite: lift hides it in the pan, and carryToPlate shows one of these instead.
    for (const Vec2& at : kPlatePoints) {
        eng::Sprite* served = prop(this, "Puri_anim4.png", S(at.x, at.y));
        served->setVisible(false);
        servedPuris_.push_back(served);
    }
    for (const Vec2& at : kPlatePoints) rings_.push_back(kitchen::targetRing(this, S(at.x, at.y)));
    strainer_ = prop(this, "SamosaView_handle.png", S(167 - 1000, 300));
    panOil_ = prop(this, "SamosaViewPanOil.png", S(511, 469));
    // Present but fully transparent until pourOil fades it in to 255.
    panOil_->setOpacity(0);
    panFront_ = prop(this, "Samosa3_FryingPanFront.png", S(500, 467), 3);
    // Hidden until the pan's step is over; otherwise the front edge would stand on the stove with
    // no pan behind it.
    panFront_->setVisible(false);
    // carryPuri raises a held puri to 100, above the pan's front at 3. land uses this saved value
    // to put it back behind that front.
    puriRestZ_ = puris_[0]->localZ();
}

void PaniPuriStart2::buildPanel() {
    kitchen::ToolPanel::Config c;
    for (int k = 1; k <= 6; ++k) c.pictures.push_back(getFormatedString("PanipuriStart2_panelItem%d.png", k));
    f_.panel.build(this, c);
}

// The strainer can wait at its entry place, at a lift point or at its rest, so these two ids are
// computed at the moment of the call. With the strainer at (100, 200), id 6 points at (115, 270)
// and id 8 at (150, 300).
void PaniPuriStart2::ShowHint(int id) {
    if (id == 6 || id == 8) {
        const Vec2 off = id == 6 ? Vec2(15, 70) : Vec2(50, 100);
        f_.hint->Show_NewArrow_Hint(strainer_->position() + off, 2);
        return;
    }
    f_.showHint(id);
}

// A 25 by 25 square near the lower right corner of the picture, reaching past its edge. For a
// strainer box from (0, 0) to (200, 100) it spans x 190 to 215 and y 20 to 45.
eng::Rect PaniPuriStart2::hook() const {
    const eng::Rect box = strainer_->boundingBox();
    return eng::Rect(box.maxX() - 10, box.minY() + 20, 25, 25);
}

// The puri's centre is the corner of this box, not its middle: a centre at (500, 470) gives x 500
// to 510 and y 470 to 480. It is far smaller than the sprite, so the hook has to come close to the
// centre for a lift.
eng::Rect PaniPuriStart2::centreBox(int k) const {
    return eng::Rect(puris_[size_t(k)]->boundingBox().center(), eng::Size(10, 10));
}

// ---- touches ----------------------------------------------------------------------------------

bool PaniPuriStart2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    // The bottle and the knob answer only while their step has toolInUse set. pourOil and knobOn
    // clear it first thing, so a second tap does not repeat the step.
    if (f_.toolInUse) {
        if (f_.stepState == kBottleWaits && f_.items.answers(oilBottle_, p))
            pourOil();
        else if (f_.stepState == kKnobWaits && stove_.knobHit(p))
            knobOn();
    }
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    for (int k = 0; k < 5; ++k) {
        // The tag keeps out puris that are still coming in and those already in the pan. The break
        // lets one touch take one puri where two overlap.
        if (puris_[size_t(k)]->tag() == kPuriReady && f_.items.answers(puris_[size_t(k)], p)) {
            pickPuri(k, p);
            break;
        }
    }
    // A puri picked just above has set objectDrag, so the same touch cannot take the strainer as
    // well.
    if (!f_.objectDrag && f_.items.answers(strainer_, p)) pickStrainer(p);
    return true;
}

void PaniPuriStart2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    if (!f_.objectDrag) return;
    switch (f_.stepState) {
        case kPuriHeld: carryPuri(p); break;
        case kStrainerHeld: lift(p); break;
        case kStrainerFull: carryToPlate(p); break;
        default: break;
    }
}

void PaniPuriStart2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    ToolTouchEnd();
}

// Does nothing for a drag that has already succeeded: land, lift and carryToPlate clear objectDrag
// themselves, so lifting the finger afterwards sends nothing back. What remains is a miss, and the
// object returns to dragOrigin_, which was stored when it was picked.
void PaniPuriStart2::ToolTouchEnd() {
    showSettingOnShare();
    if (!f_.objectDrag) return;
    f_.objectDrag = false;
    HoldTouchOff(1);
    if (selectedPuri_ >= 0) {
        f_.hideHint();
        f_.items.goBack(puris_[size_t(selectedPuri_)], dragOrigin_, kitchen::WayBack::jump(),
                        [this] { kitchen::showRings(rings_, true); });
    }
    if (f_.stepState == kStrainerFull || f_.stepState == kStrainerHeld) {
        const bool full = f_.stepState == kStrainerFull;
        if (full) HoldTouchOff(1);
        f_.hideHint();
        // The flag is captured by value because the callback runs when the strainer is back, by
        // which time the step state may have changed.
        f_.items.goBack(strainer_, dragOrigin_, kitchen::WayBack::jump(), [this, full] {
            strainer_->setLocalZOrder(0);
            ShowHint(full ? 6 : 8);
        });
    }
}

// ---- the first stage: stove, pan, oil, knob, lighter -------------------------------------------

void PaniPuriStart2::stepLock(int tool, float starDelay, float advanceAfter, std::function<void()> then) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::stepLock(tool, std::move(then));
    d.starDelay = starDelay;
    d.advanceAfter = advanceAfter;
    f_.stepDone(d);
}

// Each case waits for its prop's move before it reports anything, so the delays here follow the
// lengths of those moves. Tools 0 and 1 finish by themselves, tools 2 and 3 hand over to pourOil
// and lighter, and tools 4 and 5 only make their objects ready to be dragged.
void PaniPuriStart2::toolEntry(int k) {
    f_.hideHint();
    switch (k) {
        case 0:
            CommonPanelEntry(stove_.stove(), 1);
            after(this, 0.5f, [this] {
                PlayParticleToolComplete(this, S(486, 416));
                f_.caption("Superb", false, false);
                f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
                stepLock(0, 1.3f, kStepLock, [this] {
                    f_.toolInUse = false;
                    f_.stepState = 1;
                    ShowHint(0);
                    f_.markDone(0, kToolDone, 1);
                });
            });
            break;
        case 1:
            CommonPanelEntry(pan_, 1);
            after(this, 0.5f, [this] {
                f_.panel.tool(1)->setTag(kitchen::kTagDoneTool);
                PlayParticleToolComplete(this, S(486, 416));
                f_.caption("Good", false, false);
                stepLock(1, 1.3f, kStepLock, [this] {
                    panFront_->setVisible(true);
                    f_.stepState = 2;
                    f_.toolInUse = false;
                    ShowHint(0);
                    f_.markDone(1, kToolDone, 2);
                });
            });
            break;
        case 2:
            oilBottle_->runAction(eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, -500))));
            after(this, 0.5f, [this] {
                f_.panel.restorePlate(2);
                f_.panel.setDone(2, kToolDone);
                f_.caption("Tap At The Right Time", true, false);
                ComeProgessBar(0);
                f_.meter.stopBy(oilBottle_);
                // The bottle accepts its tap 1.5 s after the tool was taken: 0.5 s for its way
                // down and one more second in which the meter has been started.
                after(this, 1.0f, [this] {
                    f_.toolInUse = true;
                    f_.stepState = kBottleWaits;
                });
            });
            break;
        case 3:
            CommonPanelEntry(lighter_, 1);
            after(this, 0.5f, [this] { lighter(); });
            break;
        case 4:
            CommonPanelEntry(plate_, 0);
            for (eng::Sprite* puri : puris_) CommonPanelEntry(puri, 0);
            after(this, 1.0f, [this] {
                f_.panel.tool(4)->setTag(kitchen::kTagDoneTool);
                kitchen::showRings(rings_, true);
                PlayParticleToolComplete(this, S(167, 300));
                HoldTouchOff(0.5f);
                after(this, 0.5f, [this] {
                    f_.toolInUse = false;
                    f_.panel.setDone(4, kToolDone);
                    // The puris become touchable last, 1.5 s after the tool was taken. Tagging
                    // them sooner would let one be picked while it is still moving in, and
                    // dragOrigin_ would then be a point on the way.
                    for (eng::Sprite* puri : puris_) puri->setTag(kPuriReady);
                });
            });
            break;
        case 5:
            strainer_->runAction(eng::MoveBy::create(0.5, Vec2(1000, 0)));
            after(this, 0.5f, [this] {
                f_.panel.tool(5)->setTag(kitchen::kTagDoneTool);
                PlayParticleToolComplete(this, S(486, 416));
                HoldTouchOff(0.5f);
                after(this, 0.5f, [this] {
                    f_.toolInUse = false;
                    f_.stepState = 6;
                    f_.panel.setDone(5, kToolDone);
                    // pickStrainer ignores the strainer until it carries this tag, so it cannot be
                    // dragged during its entry.
                    strainer_->setTag(kStrainerEmpty);
                    ShowHint(8);
                });
            });
            break;
        default: break;
    }
}

// Several actions run side by side here. The stream shows for 0.94 s, the oil fades in over 1.5 s,
// and the bottle waits that 1.5 s before leaving in another 0.5 s. At 2 s the oil's own animation
// starts and the step lock begins, after which the knob is made ready. Tool 2 is marked done
// later, in knobOn.
void PaniPuriStart2::pourOil() {
    f_.toolInUse = false;
    HoldTouchOff(2.5f);
    kitchen::showRating(this, StopProgressBar());
    TapButtonSound();
    eng::Audio::getInstance()->playEffect("oil pour.mp3");
    oilBottle_->setTexture("BurgerViewMainOilBottleFallDown.png");
    oilStream_->setVisible(true);
    oilStream_->runAction(eng::Sequence::create(eng::DelayTime::create(0.94), eng::Hide::create()));
    PlayParticleToolComplete(this, S(502, 549));
    Go_Progressbar();
    panOil_->runAction(eng::FadeTo::create(1.5, 255));
    oilBottle_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.5), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(-1000, 0))),
        eng::CallFunc::create([this] {
            panOil_->runAction(
                eng::RepeatForever::create(eng::Animate::create(frameRange("FFOilFrame%d.png", 1, 7, 0.3f))));
            stepLock(2, 1.0f, kStepLock, [this] {
                after(f_.background, 0.5f, [this] {
                    f_.toolInUse = true;
                    ShowHint(1);
                    f_.stepState = kKnobWaits;
                });
            });
        })));
}

void PaniPuriStart2::knobOn() {
    stove_.turnKnob();
    f_.hideHint();
    PlayParticleToolComplete(this, S(478, 286));
    f_.toolInUse = false;
    after(this, 0.5f, [this] {
        f_.stepState = 3;
        ShowHint(0);
        f_.markDone(2, kToolDone, 3);
    });
}

void PaniPuriStart2::lighter() {
    f_.panel.tool(3)->setTag(kitchen::kTagDoneTool);
    lighter_->setTexture("Panipuri_Lighter1.png");
    eng::Audio::getInstance()->playEffect("gas lighter ingnite flame.mp3");
    spark_->resetSystem();
    after(lighter_, 1.0f, [this] {
        lighter_->setTexture("Panipuri_Lighter.png");
        stove_.growFlame();
        stove_.startSteam();
        spark_->stopSystem();
        after(lighter_, 1.0f, [this] { CommonPanelExit(lighter_, 1); });
    });
    // The sizzle plays on under the next two screens.
    eng::Audio::getInstance()->playEffect("oil ideal in pan.mp3", true);
    PlayParticleToolComplete(this, S(486, 416));
    f_.caption("Great", false, false);
    stepLock(3, 2.0f, 4.3f, [this] {
        f_.toolInUse = false;
        f_.stepState = 4;
        ViewCompletAfterHint();
        f_.panel.pulseNext({});
        f_.markDone(3, kToolDone, 4);
    });
}

// ---- the second stage: five puris fried, lifted and served -------------------------------------

// A puri or the strainer taken again on its jump back goes on from where it is.
void PaniPuriStart2::pickPuri(int k, Vec2 p) {
    eng::Sprite* puri = puris_[size_t(k)];
    f_.items.stop(puri);
    TapButtonSound();
    // Read after the running action is stopped and before the puri jumps to the finger; in another
    // order a missed drop would send it back to the wrong place.
    dragOrigin_ = puri->position();
    f_.hideHint();
    selectedPuri_ = k;
    kitchen::showRings(rings_, false);
    f_.stepState = kPuriHeld;
    f_.objectDrag = true;
    ShowHint(9);
    puri->setPosition(p);
}

void PaniPuriStart2::carryPuri(Vec2 p) {
    eng::Sprite* puri = puris_[size_t(selectedPuri_)];
    puri->setPosition(p);
    hideSettingOnShare();
    puri->setLocalZOrder(100);
    // Tested on every move, so the puri drops in as soon as it reaches the pan's point, without
    // waiting for the release.
    if (kitchen::dropHit(puri, kPanDrop)) land();
}

// Turns a held puri into a frying one. The tag changes, so this puri cannot be picked again; that
// keeps friedCount_ at five or less and the index into kFryingSpots in range.
void PaniPuriStart2::land() {
    eng::Sprite* puri = puris_[size_t(selectedPuri_)];
    f_.objectDrag = false;
    kitchen::parkRing(rings_[size_t(selectedPuri_)]);
    eng::Audio::getInstance()->playEffect("puri add in frying bowl.mp3");
    puri->setScale(0.9f);
    puri->setLocalZOrder(puriRestZ_);
    showSettingOnShare();
    f_.hideHint();
    puri->setTag(kPuriLanded);
    ++friedCount_;
    bubbles_.show(50);
    // A copy for the callback below, which runs 2.5 s later and must know which landing it belongs
    // to.
    const int n = friedCount_;
    if (n <= 3) puri->setPosition(kSlideStart);
    // The slide and the picture change run together and both take 2.5 s (1.0 + 1.0 + 0.5), the
    // same time for which touches are held off. Changing one of these lengths means changing the
    // others.
    puri->runAction(eng::MoveTo::create(2.5, kFryingSpots[n - 1]));
    // The sprite is captured by value: these callbacks outlive the call to land, and selectedPuri_
    // may have been reset by then.
    auto picture = [puri](int i) {
        return eng::CallFunc::create([puri, i] { puri->setTexture(getFormatedString("Puri_anim%d.png", i)); });
    };
    puri->runAction(eng::Sequence::create(picture(1), eng::DelayTime::create(1.0), picture(2), eng::DelayTime::create(1.0),
                                          picture(3), eng::DelayTime::create(0.5), picture(4),
                                          eng::CallFunc::create([this, n] {
                                              if (n < 5) {
                                                  selectedPuri_ = -1;
                                                  kitchen::showRings(rings_, true);
                                              } else {
                                                  friedAll();
                                              }
                                          })));
    puri->setTag(kPuriInPan);
    HoldTouchOff(2.5f);
}

// Ends tool 4's step, which toolEntry left open when the plate arrived. The star flies to that
// tool's mark, and after kAdvanceAfter the strainer becomes the next tool.
void PaniPuriStart2::friedAll() {
    Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(4)->position(), f_.panel.mark(4), 100);
    f_.caption("Good", false, false);
    HoldTouchOff(kStepHold);
    after(this, kAdvanceAfter, [this] {
        f_.toolInUse = false;
        f_.stepState = 5;
        ShowHint(0);
        f_.panel.pulseNext({});
        f_.markDone(4, kToolDone, 5);
        selectedPuri_ = -1;
    });
}

// The strainer's tag decides what the drag is for: empty, it is led to the pan and moves go to
// lift; carrying, it is led to the plate and moves go to carryToPlate.
void PaniPuriStart2::pickStrainer(Vec2 p) {
    const int tag = strainer_->tag();
    if (tag != kStrainerEmpty && tag != kStrainerCarrying) return;
    f_.items.stop(strainer_);
    dragOrigin_ = strainer_->position();
    TapButtonSound();
    f_.hideHint();
    strainer_->setPosition(p);
    f_.objectDrag = true;
    if (tag == kStrainerEmpty) {
        f_.stepState = kStrainerHeld;
        ShowHint(9);
    } else {
        f_.stepState = kStrainerFull;
        ShowHint(5);
        strainer_->setLocalZOrder(100);
    }
}

void PaniPuriStart2::lift(Vec2 p) {
    strainer_->setPosition(p);
    strainer_->setLocalZOrder(20);
    hideSettingOnShare();
    if (strainer_->tag() != kStrainerEmpty) return;
    const eng::Rect h = hook();
    for (int k = 0; k < 5; ++k) {
        // Lifted puris stay in puris_ and are merely hidden, so the visibility test keeps one from
        // being lifted twice. If the hook meets two at once, the lower index wins.
        if (!puris_[size_t(k)]->isVisible() || !h.intersectsRect(centreBox(k))) continue;
        strainer_->setLocalZOrder(0);
        liftedPuri_ = k;
        eng::log("kai puri 6 %d", k);
        strainer_->setTexture("SamosaView_handle1.png");
        puris_[size_t(k)]->setVisible(false);
        strainer_->setPosition(S(kLiftPoints[k].x, kLiftPoints[k].y));
        dragOrigin_ = strainer_->position();
        // From here the next pick takes the carrying branch. Until then the strainer stays at the
        // lift point with its puri.
        strainer_->setTag(kStrainerCarrying);
        // The drag ends here: a finger kept down moves nothing until the strainer is taken again.
        f_.objectDrag = false;
        HoldTouchOff(1);
        ShowHint(6);
        return;
    }
}

void PaniPuriStart2::carryToPlate(Vec2 p) {
    strainer_->setPosition(p);
    hideSettingOnShare();
    if (!strainer_->boundingBox().intersectsRect(plate_->boundingBox())) return;
    strainer_->setLocalZOrder(0);
    f_.objectDrag = false;
    f_.hideHint();
    // On its way to the plate it carries its puri still, but takes no touch until it rests again.
    f_.items.retire(strainer_);
    // servedCount_ is still the number served before this one, so it is the index of the free
    // place: with two served, the target is the third point plus the offset. The callback uses the
    // same value to show the puri and raises it only afterwards.
    const Vec2 to = S(kPlatePoints[servedCount_].x, kPlatePoints[servedCount_].y) + kServeOffset;
    strainer_->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, to), eng::CallFunc::create([this] {
        f_.items.reuse(strainer_);
        servedPuris_[size_t(servedCount_)]->setVisible(true);
        strainer_->setPosition(S(kStrainerRest.x, kStrainerRest.y));
        strainer_->setTexture("SamosaView_handle.png");
        strainer_->setTag(kStrainerEmpty);
        ++servedCount_;
        if (servedCount_ < 5) {
            ShowHint(6);
            return;
        }
        Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(5)->position(), f_.panel.mark(5), 100);
        f_.caption("Good", false, false);
        HoldTouchOff(kStepHold);
        // Reached with the fifth puri served; no later step state is set because the scene is
        // replaced.
        after(f_.background, kAdvanceAfter, [this] { f_.replaceWith(makePanipuriView1Scene()); });
    })));
}
