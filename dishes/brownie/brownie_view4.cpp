/*
 * Drives one cooking screen as a chain of steps held in f_.stepState, where low numbers are tool
 * indices and 12 to 17 mark the oven and cutting work between tools. A touch goes from
 * onTouchesBegan to the current step's handler, a drag runs through onTouchesMoved while
 * f_.objectDrag is set, and a release ends in ToolTouchEnd. Handlers start timed actions whose
 * callbacks set the next step, so much of the order lives in those callbacks. Sprites hold state
 * too: tags on the switch, the door and the carrier, and marker opacities on the door and the
 * tray. stepDone closes a tool's step and hands over to the next.
 */
#include "dishes/brownie/brownie_view4.h"

#include <functional>
#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

using KF = kitchen::KitchenFrame;

// Some ids serve two moments: 5 appears when the door opens and again while the baked tray is
// carried out, 8 before and after baking. Moving such an entry shifts the arrow in both.
const kitchen::HintTable kHints = {
    {1, 681, 383, 0},  // the serving plate while a piece is carried
    {2, 299, 370, 0},  // the first piece (also after a missed drop)
    {3, 259, 361, 0},  // the second piece
    {4, 305, 393, 1},  // the oven door
    {5, 700, 405, 0},  // the tray's place outside the oven
    {6, 163, 449, 3},  // into the oven; the door after baking
    {7, 145, 308, 0},  // the open door with the tray inside
    {8, 540, 494, 2},  // the oven switch
    {9, 105, 536, 0},  // the tray inside the oven
    {10, 214, 474, 2}, {11, 134, 486, 0}, {12, 470, 476, 0},
};

eng::CallFunc* call(std::function<void()> fn) { return eng::CallFunc::create(std::move(fn)); }
eng::DelayTime* wait(float t) { return eng::DelayTime::create(t); }
eng::Action* moveTo(float t, Vec2 to) { return eng::MoveTo::create(t, to); }
eng::Action* moveBy(float t, Vec2 by) { return eng::MoveBy::create(t, by); }
// A hop on the spot while turning to an angle.
eng::Action* hopTurning(float t, float angle) {
    // The jump has a zero offset, so it lands where it began and the moves that follow it start
    // from the same spot.
    return eng::Spawn::create(eng::JumpBy::create(t, Vec2(0, 0), 100, 1), eng::RotateTo::create(t, angle));
}

// The knife after each counted stroke, by the cut counter before it.
struct Slice {
    const char* plate;
    bool knifeShown;
    Vec2 knife;
    float turn, scale;
};
// Entry 0 is a filler, since counter 0 means that no stroke is due. Entries 1 and 3 place the
// knife for the second stroke of a pair, while 2 and 4 hide it because a piece is now loose.
// Pictures 3 and 6 are missing here because pickPiece sets them when the piece is lifted off.
const Slice kSlices[5] = {
    {},
    {"brownie_cut_plate_1.png", true, {336, 333}, 40, 0.5f},
    {"brownie_cut_plate_2.png", false, {}, 0, 0},
    {"brownie_cut_plate_4.png", true, {270, 332}, 35, 0.5f},
    {"brownie_cut_plate_5.png", false, {}, 0, 0},
};

}  // namespace

eng::Scene* BrownieView4::createScene() { return eng::Scene::with<BrownieView4>(); }

BrownieView4* BrownieView4::create() { return eng::create<BrownieView4>(); }

bool BrownieView4::init() {
    if (!eng::Layer::init()) return false;
    KF::Start start;
    start.name = "BrownieView4";
    start.hintZ = 50;
    start.settingZ = 20;
    start.startLock = 2;
    f_.begin(this, start);
    // The KeptTag shape goes with the keptTags panel below and with KF::Done::keptTag in stepDone;
    // change the three together.
    f_.useShape(kitchen::KitchenFrame::Shape::KeptTag);
    f_.hints = kHints;
    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::delayedStart(112));
    buildTray();

    f_.panel.build(
        this, kitchen::ToolPanel::Config::keptTags(
                  {"BrowniViewThumb1.png", "BrowniViewThumb4.png", "BrowniViewThumb3.png", "BrowniViewThumb2.png",
                   "BrowniViewThumb6.png", "BrowniViewThumb5.png", "BrowniViewThumb7.png", "BrowniViewThumb8.png"}));
    f_.makeCarrier(this, "", 120);
    buildScene();

    f_.pageStyle.click = kitchen::Click::Button;
    f_.reHintStyle.wait = 0.1f;
    f_.reHintStyle.pick = KF::ReHint::Pick::StepTool;
    f_.reHintStyle.touchOffDuringWait = true;

    KF::Finish finish;
    // Goes with the EnableTouch call in the callback below, which turns the touches on again.
    finish.touchStartsOff = true;
    finish.vocalAfter = 1;
    f_.finish(finish, this, [this] {
        ViewCompletAfterHint();
        EnableTouch();
    });
    return true;
}

void BrownieView4::buildTray() {
    // Foil and chocolate are children of the tray, so they follow its moves and its shrinking to
    // 0.8 without actions of their own.
    tray_ = prop(this, "ImgChocolatePlat1.png", S(296, 346));
    CommonPanelExit(tray_, 0);
    foil_ = prop(tray_, "BrowniViewpaper_foil.png", S(198, 95), 1);
    trayChocolate_ = prop(tray_, "BrownieInPlatChocolate.png", S(313, 90), 1);
    // The anchor decides how the chocolate spreads: from zero width, 85 percent of it grows to the
    // left of this point and 15 percent to the right when pourBatter scales it to 1.
    trayChocolate_->setAnchorPoint(Vec2(0.85f, 0.5f));
    trayChocolate_->setScaleX(0);
    // Built 900 above its working place. toolEntry brings it down by the same 900, so both numbers
    // must change together.
    spray_ = prop(this, "Brownie_spray_111.png", Vec2(519 * kitchen::sx(), 377 * kitchen::sy() + 900));
    spray_->setScale(-1, 1);
    // Rotation turns about the anchor, so the bottle tilts around its corner in spray.
    spray_->setAnchorPoint(Vec2(0, 0));
    sprayParticles_ = kitchen::stoppedParticle(spray_, "spray.plist", S(32, 180), 10000);
}

void BrownieView4::buildScene() {
    // Waits 1000 above its working place; toolEntry lowers it by 1000 and batterPoured lifts it by
    // 1000 again.
    bowl_ = prop(this, "BrownieBowlInChocolate.png", Vec2(570 * kitchen::sx(), 534 * kitchen::sy() + 1000));
    bowlChocolate_ = prop(bowl_, "BrownieImgLquideChocolate.png", Vec2(10 * kitchen::sx() + 2, 126 * kitchen::sy()));
    // Anchored at its left edge, the chocolate shrinks towards that edge while it is poured out.
    bowlChocolate_->setAnchorPoint(Vec2(0, 0.5f));
    const eng::Size bowlSize = bowl_->contentSize();
    // Added after the chocolate so that the bowl's upper part covers it.
    prop(bowl_, "BrownieBowlInChocolateBowlUpPart.png", Vec2(bowlSize.width / 2, bowlSize.height / 2));
    stream_ = prop(this, "BrownieImgLquideChocolate.png", S(427, 420));
    stream_->setVisible(false);

    // The oven waits 1000 to the left, at nine tenths of its size, until its tool is taken.
    kitchen::Oven::Config oven;
    oven.bodyAt = Vec2(291, 449);
    oven.steamAt = Vec2(257, 289);
    oven.steamScale = Vec2(1, 1);
    // Both door places are equal, so opening does not shift the door.
    oven.doorAt = oven.doorOpenAt = Vec2(262, 324);
    // Lies between the tray's resting z of 3 inside the oven and its z of 100 while carried: the
    // tray passes in front of the door and then rests behind it.
    oven.doorZ = 15;
    oven.timerAt = Vec2(497, 546);
    oven.switchAt = Vec2(494, 449);
    oven.switchZ = 5;
    oven.slideIn = -1000;
    oven.slideAtBuild = false;
    oven.leaveBy = Vec2(-1000, 0);
    oven.scale = 0.9f;
    oven.openSound.clear();
    oven.closeSound.clear();
    oven.closeTime = 0.1f;
    oven.switchSound = "common pick.mp3";
    oven.switchOffStopsEffects = false;
    oven.bakedSound.clear();
    oven_.attach(this, oven);
    oven_.build();
    // With the idle tag the switch ignores taps; dragTrayIn makes it ready once the tray is
    // inside.
    oven_.ovenSwitch()->setTag(kSwitchIdle);
    // Not one of the oven's own parts, so toolEntry and ovenDone must move it separately by the
    // same 1000.
    ovenButton_ = prop(this, "BrowniOvenOnbutton.png", S(480, 359) - Vec2(1000, 0));

    cutPlate_ = prop(this, "brownie_cut_plate_0.png", Vec2(304, 345));
    cutPlate_->setVisible(false);
    // Starts 1000 too high; knifeOut brings it down to y 334.
    plate_ = prop(this, "brownie_simple_plate.png", Vec2(732, 1334));
    // The two pieces stand hidden at their final places above the plate. dragPiece also reads
    // these positions as the targets for the carried piece.
    firstPiece_ = prop(this, "brownie_piece_move.png", Vec2(780, 355));
    firstPiece_->setVisible(false);
    secondPiece_ = prop(this, "brownie_piece_move.png", Vec2(700, 337));
    secondPiece_->setVisible(false);
    knife_ = prop(this, "CommonIndicaionKinfe1.png", kParked, 5);
    knife_->setVisible(false);
    // The build order gives the layers: cup back, then the four toppings, then cup front, so the
    // toppings appear inside the cup. Cup parts come in from the left by 1000 (-748 becomes 252)
    // and toppings from above by 1000 (1419 becomes 419).
    cupBack_ = prop(this, "brownie_cup_back.png", Vec2(-748, 405));
    toppings_[0] = prop(this, "Brownie_cream.png", Vec2(250, 1419));
    toppings_[1] = prop(this, "Brownie_sause.png", Vec2(251, 1418));
    toppings_[2] = prop(this, "Brownie_powder.png", Vec2(248, 1399));
    toppings_[3] = prop(this, "Brownie_chocolates.png", Vec2(252, 1405));
    cupFront_ = prop(this, "brownie_cup_front.png", Vec2(-749, 340));
}

// ---- the frame's parts ------------------------------------------------------------------------

void BrownieView4::ShowHint(int id) {
    if (id != 0) f_.showHint(id);
}

// Runs at the tap itself, so the rating depends on when the player tapped and not on how long the
// spraying or pouring then takes.
void BrownieView4::rate() { kitchen::showRating(this, StopProgressBar()); }

void BrownieView4::stepDone(int k, Vec2 burstAt, bool rated) {
    if (k <= 3)
        PlayParticleToolComplete(this, burstAt);
    else
        AddParticle(this, burstAt);
    // With eight tools, k = 7 is the last: no next tool is marked, no lock is set and no advance
    // callback is given.
    const bool last = k + 1 >= f_.panel.count();
    f_.markDone(k, kToolDone, last ? -1 : k + 1);
    KF::Done d = KF::Done::keptTag(k);
    // The burst has already been played above, so the frame must not add its own.
    d.burst = false;
    d.meter = rated;
    d.lock = last ? 0 : kStepLock;
    d.praise = !rated;
    if (!last) {
        d.advanceAfter = kStepHold;
        d.advance = [this, k] {
            // Sets the step only after kStepHold. Code that sets stepState itself, as ovenDone's
            // chain does, has to run later than this or it is overwritten.
            f_.stepState = k + 1;
            ViewCompletAfterHint();
        };
    }
    f_.stepDone(d);
}

// ---- touches ----------------------------------------------------------------------------------

bool BrownieView4::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    // One touch is offered to paging, the step, the tools and the oven in turn, with no stop at
    // the first that answers. A step handler must therefore leave tags and flags in a state where
    // the later checks do not take the same touch again.
    f_.tapPaging(p);
    if (f_.toolInUse) stepTouch(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    ovenControls(p);
    return true;
}

void BrownieView4::stepTouch(Vec2 p) {
    // Cases 1 to 3 are tool indices, reached only while that tool is in use. Tool 0 has no case
    // because its step finishes by itself.
    switch (f_.stepState) {
        case 1:
            if (f_.items.answers(spray_, p)) spray();
            break;
        case 2:
            if (f_.items.answers(bowl_, p)) pourBatter();
            break;
        case 3:
            if (f_.items.answers(oven_.door(), p)) openDoor();
            break;
        case kTrayToOven:
            if (f_.items.answers(tray_, p)) pickTray();
            break;
        case kTrayInside:
            // The tag lets the door be closed on the tray only once.
            if (oven_.door()->tag() != kDoorShut && f_.items.answers(oven_.door(), p)) closeDoor();
            break;
        case kSlicing:
            strokeBegins(p);
            break;
        case kFirstPiece:
        case kSecondPiece:
            pickPiece(p);
            break;
        default:
            break;
    }
}

// The oven's switch, door and baked tray answer whatever the step.
void BrownieView4::ovenControls(Vec2 p) {
    eng::Sprite* sw = oven_.ovenSwitch();
    // The switch's tag runs 0, 10, 50, 11, 25: ready once the tray is in, on, baked, off. Only 10
    // and 11 answer a tap, and switchOn sets 50 at once, so the check on the next line cannot
    // match in the same touch.
    if (sw->tag() == kSwitchReady && f_.items.answers(sw, p)) switchOn();
    if (sw->tag() == kSwitchBaked && f_.items.answers(sw, p)) switchOff();
    // Opacity serves as a flag here. The else keeps a tap that reopens the door from also grabbing
    // the tray behind it.
    if (oven_.door()->opacity() == kDoorToReopen && f_.items.answers(oven_.door(), p))
        reopenDoor();
    else if (tray_->opacity() == kFoodToTakeOut && f_.items.answers(tray_, p))
        pickBakedTray(p);
}

void BrownieView4::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || !f_.objectDrag) return;
    switch (f_.stepState) {
        case kTrayToOven:
            dragTrayIn(p);
            break;
        case kTrayOut:
            dragTrayOut(p);
            break;
        case kFirstPiece:
        case kSecondPiece:
            dragPiece(p);
            break;
        default:
            break;
    }
}

// A release during the busy lock leaves the settings overlay as it is.
void BrownieView4::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    // The result is dropped on purpose: the call records the release point, which strokeEnds
    // receives through f_.lastTouch.
    f_.touchAt(touch);
    if (f_.gate.busy()) return;
    ToolTouchEnd();
}

void BrownieView4::ToolTouchEnd() {
    setSettingVisible(true);
    // A drop handler clears objectDrag as soon as the item reaches its target, so the release
    // after a successful drop sends nothing back.
    if (!f_.objectDrag) return;
    f_.hideHint();
    switch (f_.stepState) {
        case kTrayToOven:
            // An unbaked tray returns to its waiting place outside the oven and hint 5 points
            // there; a baked one returns into the oven with hint 9.
            trayBack(S(688, 279), 5);
            break;
        case kTrayOut:
            trayBack(S(259, 447), 9);
            break;
        case kSlicing:
            strokeEnds(f_.lastTouch);
            break;
        case kFirstPiece:
        case kSecondPiece:
            pieceBack();
            break;
        default:
            break;
    }
}

// A tray let go short of its place jumps back under a 1.2 s lock, and the arrow points at where
// it goes.
void BrownieView4::trayBack(Vec2 rest, int hint) {
    // objectDrag stays set until the jump ends, and the lock keeps onTouchesMoved from dragging
    // the tray meanwhile. A baked tray keeps its opacity kFoodToTakeOut, so ovenControls lets it
    // be picked up again.
    f_.gate.lock(1.2f);
    f_.items.goBack(tray_, rest, kitchen::WayBack::jump(), [this, hint] {
        f_.objectDrag = false;
        tray_->setLocalZOrder(1);
        ShowHint(hint);
    });
}

// ---- the tools ----------------------------------------------------------------------------------

void BrownieView4::toolEntry(int k) {
    switch (k) {
        case 0:
            CommonPanelEntry(tray_, 0);
            // The step is done while the tray is still sliding in.
            after(this, 0.5f, [this] {
                f_.toolInUse = false;
                stepDone(0, S(280, 372), false);
            });
            break;
        case 1:
        case 2: {
            // The meter rises at once; it waits on the bottle (the bowl) once that is in.
            eng::Sprite* item = k == 1 ? spray_ : bowl_;
            // The distances undo the offsets from buildTray and buildScene.
            item->runAction(eng::Sequence::create(
                eng::EaseElasticInOut(eng::MoveBy::create(1.0, Vec2(0, k == 1 ? -900 : -1000)), 0.3),
                call([this, item] { f_.meter.stopBy(item); })));
            ComeProgressBar(0);
            f_.caption("Tap on the right time", true, false);
            break;
        }
        case 3:
            // The button follows by itself and arrives after 0.2 + 0.5 = 0.7 s, so the arrow to
            // the door at 1.0 s does not come before it.
            oven_.comeIn();
            ovenButton_->runAction(
                eng::Sequence::create(wait(0.2f), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(1000, 0)))));
            after(this, 1.0f, [this] { ShowHint(4); });
            break;
        default:
            topping(k);
            break;
    }
}

// ---- tray, spray and batter ---------------------------------------------------------------------

void BrownieView4::spray() {
    // The whole action takes 0.5 + 3 x 2.0 + 0.5 + 1.0 = 8 s, longer than this 5 s lock. For the
    // rest of it the cleared toolInUse keeps stepTouch from spraying again, and the tool's tag of
    // -1 keeps the bottle from being taken.
    f_.gate.lock(5.0f);
    sprayParticles_->resetSystem();
    f_.toolInUse = false;
    // The spray tool is no longer to be taken while its bottle sprays (the panel answers again).
    f_.panel.tool(1)->setTag(-1);
    rate();
    eng::Action* rounds =
        eng::Repeat::create(eng::Sequence::create(moveTo(0.5f, S(373, 454)), moveTo(0.5f, S(416, 497)),
                                                  moveTo(0.5f, S(556, 460)), moveTo(0.5f, S(497, 447))),
                            3);
    spray_->runAction(eng::Sequence::create(
        hopTurning(0.5f, -80), rounds, call([this] { sprayParticles_->stopSystem(); }), hopTurning(0.5f, 0),
        moveBy(1.0f, Vec2(0, 1000)), call([this] { stepDone(1, S(486, 416), true); })));
}

void BrownieView4::pourBatter() {
    rate();
    // Three frames of 0.3 s in three rounds last 2.7 s, as long as the two scalings. All three
    // start after 1.0 s, when the bowl has tilted, so the bowl empties while the tray fills, and
    // both end at 3.7 s.
    eng::Animation* pour = kitchen::frameList("BrowniChocolatePouringFream%d.png", {1, 2, 3}, 0.3f, 3);
    bowl_->runAction(hopTurning(1.0f, -50));
    trayChocolate_->runAction(eng::Sequence::create(wait(1.0f), eng::ScaleTo::create(2.7, 1)));
    f_.toolInUse = false;
    // The bowl tool is no longer to be taken while it pours (the panel answers again).
    f_.panel.tool(2)->setTag(-1);
    stream_->runAction(
        eng::Sequence::create(wait(1.0f), call([this] { stream_->setVisible(true); }), eng::Animate::create(pour)));
    f_.gate.lock(2.0f);
    bowlChocolate_->runAction(
        eng::Sequence::create(wait(1.0f), eng::ScaleTo::create(2.7, 0), call([this] { batterPoured(); })));
}

void BrownieView4::batterPoured() {
    stream_->setScale(0);
    bowl_->runAction(eng::Sequence::create(eng::RotateTo::create(0.5, 0), moveBy(1.0f, Vec2(0, 1000))));
    // The tray waits at the right of where the oven will stand.
    tray_->runAction(moveTo(1.0f, S(688, 279)));
    stepDone(2, S(422, 530), true);
}

// ---- the oven -----------------------------------------------------------------------------------

void BrownieView4::openDoor() {
    // toolInUse stays true from here, because stepTouch must go on answering for the tray and the
    // door. The new step number keeps further taps from opening the door again.
    oven_.openDoor();
    f_.hideHint();
    f_.stepState = kTrayToOven;
    ShowHint(5);
}

void BrownieView4::pickTray() {
    // Ends a jump back that may still be running; otherwise it would pull against the positions
    // set by the finger.
    f_.items.stop(tray_);
    f_.objectDrag = true;
    setSettingVisible(false);
    tray_->setLocalZOrder(100);
    f_.hideHint();
    ShowHint(6);
}

void BrownieView4::dragTrayIn(Vec2 p) {
    tray_->setPosition(p);
    // The drop counts during the drag, without waiting for the release.
    if (!kitchen::dropHit(tray_, Vec2(230, 452))) return;
    f_.objectDrag = false;
    // Needed here because a release during the lock below returns early and never reaches
    // ToolTouchEnd, which otherwise brings the settings back.
    setSettingVisible(true);
    f_.hideHint();
    f_.gate.lock(2.5f);
    tray_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.3, 0.8f), moveTo(0.3f, S(259, 447))), call([this] {
            tray_->setLocalZOrder(3);  // behind the door
            f_.stepState = kTrayInside;
            // The switch becomes ready together with the step, so the player may bake with the
            // door open or closed.
            oven_.ovenSwitch()->setTag(kSwitchReady);
            after(this, 0.5f, [this] { ShowHint(7); });
        })));
}

void BrownieView4::closeDoor() {
    f_.hideHint();
    oven_.closeDoor();
    oven_.door()->setTag(kDoorShut);
    ShowHint(8);
}

// No busy lock while it bakes: the switch (tag 50) does not answer meanwhile, a door left open
// may still be closed.
void BrownieView4::switchOn() {
    eng::Sprite* sw = oven_.ovenSwitch();
    oven_.switchOn([this] {
        AddParticle(this, "ToolApplyParticle.plist", oven_.glow()->position(), false, true, 10);
        f_.caption("Great Work", false, false);
        oven_.ovenSwitch()->setTag(kSwitchBaked);
        ShowHint(8);
    });
    f_.hideHint();
    sw->setOpacity(255);
    // Leaving kSwitchReady at once keeps a second tap from starting the baking twice.
    sw->setTag(kSwitchOn);
    AddParticle(this, "ToolApplyParticle.plist", sw->position(), false, true, 10);
    f_.caption("Well Done", false, false);
    trayChocolate_->runAction(eng::Animate::create(kitchen::frameRange("PlatOfChocolateAnim%d.png", 1, 3, 3.2f)));
}

void BrownieView4::switchOff() {
    oven_.switchOff();
    f_.hideHint();
    oven_.ovenSwitch()->setTag(kSwitchOff);
    // Marks the door for ovenControls, which then lets a tap reopen it, whether or not it was
    // closed before baking.
    oven_.door()->setOpacity(kDoorToReopen);
    after(this, 0.5f, [this] { ShowHint(6); });
}

void BrownieView4::reopenDoor() {
    TapButtonSound();
    f_.hideHint();
    eng::Sprite* door = oven_.door();
    // Full opacity removes the marker, so the door reopens once.
    door->setOpacity(255);
    AddParticle(this, "ToolApplyParticle.plist", door->position(), false, true, 10);
    oven_.openDoor();
    // The tray gets its own marker a little later, so it cannot be taken at the very moment the
    // door opens.
    after(door, 0.2f, [this] { tray_->setOpacity(kFoodToTakeOut); });
    after(this, 0.5f, [this] { ShowHint(9); });
}

void BrownieView4::pickBakedTray(Vec2 p) {
    f_.items.stop(tray_);
    TapButtonSound();
    f_.hideHint();
    tray_->setLocalZOrder(100);
    f_.objectDrag = true;
    // Set here because ovenControls works outside the step switch; without it, moves and releases
    // would not be treated as carrying the baked tray.
    f_.stepState = kTrayOut;
    setSettingVisible(false);
    tray_->setPosition(p);
    ShowHint(5);
}

void BrownieView4::dragTrayOut(Vec2 p) {
    tray_->setPosition(p);
    if (!kitchen::dropHit(tray_, Vec2(688, 279))) return;
    // Removes the take-out marker, so the tray cannot be picked up again on its way to the cutting
    // place.
    tray_->setOpacity(255);
    f_.hideHint();
    f_.objectDrag = false;
    setSettingVisible(true);
    f_.gate.lock(2.5f);
    tray_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.3, 0.8f), moveTo(0.3f, S(688, 279))), call([this] { ovenDone(); })));
}

void BrownieView4::ovenDone() {
    // stepDone must come first: its callback after kStepHold sets the step to 4, and the chain
    // below replaces that with kSlicing 1.0 s later, in knifeOut.
    stepDone(3, S(280, 372), false);
    // Right after the arrow's call: the oven leaves and the tray goes to the cutting place.
    after(this, kStepHold, [this] {
        f_.toolInUse = false;
        oven_.leave();
        ovenButton_->runAction(
            eng::Sequence::create(wait(0.2f), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(-1000, 0)))));
        // The cut plate stands hidden at this same point, so knifeOut can swap the two without a
        // visible jump.
        tray_->runAction(eng::Sequence::create(wait(0.5f), moveTo(0.5f, Vec2(304, 345)), call([this] { knifeOut(); })));
    });
}

// ---- cutting and plating ------------------------------------------------------------------------

void BrownieView4::knifeOut() {
    tray_->setVisible(false);
    cutPlate_->setVisible(true);
    knife_->setPosition(378, 333);
    knife_->setRotation(-25);
    knife_->setScale(0.4f);
    knife_->setVisible(true);
    f_.stepState = kSlicing;
    plate_->runAction(moveBy(0.5f, Vec2(0, -1000)));
    // The panel stays closed from here until the cup comes in.
    f_.toolInUse = true;
    // The carrier's tag is the cut counter: 1 and 2 for the first piece, then 3 and 4 for the
    // second.
    f_.carrier->setTag(1);
    f_.caption("Slice along the line", true, false);
}

// A stroke starts anywhere above the knife's centre, within 500 to either side.
void BrownieView4::strokeBegins(Vec2 p) {
    // A hidden knife means that no stroke is due, as while a piece is being plated.
    if (!knife_->isVisible()) return;
    const Vec2 c = knife_->boundingBox().center();
    if (!eng::Rect(c.x - 500, c.y, 1000, 1000).containsPoint(p)) return;
    f_.objectDrag = true;
    setSettingVisible(false);
    HideOnShare();
    // The stroke is measured from the knife, not from where the finger touched down. With the
    // knife at y 333, a release at 327 cuts (6 > 5) and one at 328 does not.
    strokeStart_ = knife_->position();
}

// A stroke cuts when the finger is lifted more than 5 below where the knife stood; no sound.
void BrownieView4::strokeEnds(Vec2 p) {
    strokeEnd_ = p;
    f_.objectDrag = false;
    ShowOnShare();
    // A stroke that is too short changes neither counter nor knife, so the player can simply try
    // again.
    if (!(strokeStart_.y - strokeEnd_.y > 5)) return;
    const int n = f_.carrier->tag();
    // Keeps the table index within the four real entries.
    if (n < 1 || n > 4) return;
    const Slice& s = kSlices[n];
    cutPlate_->setTexture(s.plate);
    if (s.knifeShown) {
        knife_->setPosition(s.knife);
        knife_->setRotation(s.turn);
        knife_->setScale(s.scale);
        f_.carrier->setTag(n + 1);
        return;
    }
    knife_->setVisible(false);
    f_.carrier->setTag(0);
    // Only 2 and 4 get this far, since 1 and 3 returned above with the knife shown again.
    if (n == 2) {
        f_.stepState = kFirstPiece;
        ShowHint(2);
    } else {
        ShowHint(3);
        f_.stepState = kSecondPiece;
    }
}

// A piece is taken at its place on the cut plate, or again on its way back there: it stops where
// it is and follows the finger.
void BrownieView4::pickPiece(Vec2 p) {
    const bool first = f_.stepState == kFirstPiece;
    // Covers x 290 to 415 for the first piece and 230 to 355 for the second, with y from 280 to
    // 380.
    const eng::Rect where(first ? 290 : 230, 280, 125, 100);
    eng::Sprite* piece = f_.carrier;
    // While the piece glides back, only a touch that retakes the piece itself counts. The plate
    // rectangle is refused then, because the cut plate still shows the gap.
    if (!f_.items.retake(piece, p) && (f_.items.goingBack(piece) || !where.containsPoint(p))) return;
    f_.hideHint();
    cutPlate_->setTexture(first ? "brownie_cut_plate_3.png" : "brownie_cut_plate_6.png");
    piece->setTexture("brownie_piece_move.png");
    piece->setPosition(p);
    ShowHint(1);
    f_.objectDrag = true;
    setSettingVisible(false);
}

void BrownieView4::dragPiece(Vec2 p) {
    eng::Sprite* piece = f_.carrier;
    piece->setPosition(p);
    if (!piece->boundingBox().intersectsRect(plate_->boundingBox())) return;
    const bool first = f_.stepState == kFirstPiece;
    // Stops the step handlers at once, until cupArrives sets step 4 after 0.5 + 1.0 + 0.5 = 2.0 s.
    if (!first) f_.stepState = -1;
    f_.hideHint();
    f_.objectDrag = false;
    setSettingVisible(true);
    if (first) {
        piece->runAction(eng::Sequence::create(moveTo(0.5f, firstPiece_->position()), call([this] {
                                                   AddParticle(this, f_.carrier->position());
                                                   // The carrier leaves as the fixed piece appears in
                                                   // the same spot, which frees it to carry the second
                                                   // piece.
                                                   f_.carrier->setPosition(kParked);
                                                   firstPiece_->setVisible(true);
                                               }),
                                               wait(1.0f), call([this] {
                                                   knife_->setPosition(306, 335);
                                                   knife_->setRotation(-25);
                                                   knife_->setScale(0.4f);
                                                   knife_->setVisible(true);
                                                   f_.stepState = kSlicing;
                                                   // Resumes the counter at the second pair of strokes;
                                                   // the knife was placed before the step opens to
                                                   // strokes.
                                                   f_.carrier->setTag(3);
                                               })));
        return;
    }
    // A fixed caption, not a rating: it is not recorded.
    f_.caption("Nice", false, false);
    piece->runAction(eng::Sequence::create(moveTo(0.5f, secondPiece_->position()), call([this] {
                                               AddParticle(this, f_.carrier->position());
                                               f_.carrier->setPosition(kParked);
                                               secondPiece_->setVisible(true);
                                           }),
                                           wait(1.0f), call([this] {
                                               cutPlate_->runAction(moveBy(0.5f, Vec2(-1000, 0)));
                                               // Plate and pieces are separate sprites, so they
                                               // need the same offset to stay together.
                                               for (eng::Sprite* s : {plate_, firstPiece_, secondPiece_})
                                                   s->runAction(moveBy(0.5f, Vec2(-240, -10)));
                                           }),
                                           wait(0.5f), call([this] { cupArrives(); })));
}

void BrownieView4::pieceBack() {
    const bool first = f_.stepState == kFirstPiece;
    // Cleared at once, unlike in trayBack, so the piece can be caught again during the glide.
    f_.objectDrag = false;
    f_.items.goBack(f_.carrier, first ? Vec2(360, 322) : Vec2(289, 330), kitchen::WayBack::glide(), [this, first] {
        f_.carrier->setPosition(kParked);
        // The whole picture returns only when the piece has arrived; earlier, the piece would be
        // seen twice.
        cutPlate_->setTexture(first ? "brownie_cut_plate_2.png" : "brownie_cut_plate_5.png");
        ShowHint(2);
    });
}

void BrownieView4::cupArrives() {
    cupBack_->runAction(moveBy(0.5f, Vec2(1000, 0)));
    cupFront_->runAction(moveBy(0.5f, Vec2(1000, 0)));
    // Step 4 is the cream's tool index, and clearing toolInUse opens the panel that knifeOut
    // closed.
    f_.stepState = 4;
    f_.toolInUse = false;
    ScaleInOutEffect(f_.panel.nextButton());
    ViewCompletAfterHint();  // the cream is on the hidden page: no arrow
}

// ---- the cup ------------------------------------------------------------------------------------

void BrownieView4::topping(int k) {
    eng::Audio::getInstance()->playEffect("object entry.mp3");
    // Tools 4 to 7 map to toppings 0 to 3.
    eng::Sprite* item = toppings_[k - 4];
    std::vector<eng::Action*> steps = {moveBy(0.5f, Vec2(0, -1000)), call([this, k, item] {
                                           // Runs after the fall, so the burst appears where the
                                           // topping landed: the cream at (250, 419).
                                           stepDone(k, item->position(), false);
                                           if (k == 6) f_.toolInUse = false;
                                       }),
                                       wait(kHandOverAfter), call([this, k] {
                                           // Tools 4 and 5 free the panel only here, while 6 did
                                           // so on landing and gets its next step from stepDone.
                                           // Tool 7 ends the steps and sends the panel away.
                                           if (k == 4 || k == 5) {
                                               f_.toolInUse = false;
                                               f_.stepState = k + 1;
                                               ViewCompletAfterHint();
                                           } else if (k == 7) {
                                               f_.stepState = -1;
                                               f_.toolInUse = false;
                                               ViewCompletParticl(this);
                                               CommonPanelExit(f_.panel.layer(), 1);
                                           }
                                       })};
    if (k == 7) {
        steps.push_back(wait(1.0f));
        steps.push_back(call([this] { dishEnds(); }));
    }
    item->runAction(eng::Sequence::create(steps));
}

// The cup and the plate gather at half size; the board comes at once, without waiting for them.
void BrownieView4::dishEnds() {
    struct Gather {
        eng::Sprite* prop;
        Vec2 to;
    };
    // The distances between parts shrink with the scale, so the pictures still fit: the cup's back
    // and front stand 65 apart in y (405 and 340) and end 32 apart (421 and 389).
    const Gather all[] = {{toppings_[0], {808, 433}}, {toppings_[1], {809, 436}}, {toppings_[2], {805, 430}},
                          {toppings_[3], {808, 428}}, {secondPiece_, {916, 398}}, {firstPiece_, {954, 414}},
                          {plate_, {931, 397}},       {cupBack_, {808, 421}},     {cupFront_, {808, 389}}};
    for (const Gather& g : all)
        g.prop->runAction(eng::Spawn::create(moveTo(0.5f, g.to), eng::ScaleTo::create(0.5, 0.5f)));
    AddScoreBord(this);
}
