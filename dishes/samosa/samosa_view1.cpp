/*
 * Runs a dough-making screen as six tools used in order: bowl, water, flour, oil, salt and mixer.
 * Choosing a tool calls toolEntry, which brings its props in; the player's tap, drag or hold then
 * reaches a step method through the touch handlers. That method plays the animation and hands a
 * Done record to the frame, whose advance callback opens the next tool or, after the mixer, the
 * next screen. The steps share f_.stepState, f_.toolInUse and f_.objectDrag, which decide what a
 * touch means. Tools 1, 4 and 5 also share one sprite, f_.carrier, so what one of them sets on it
 * can carry over to the next.
 */
#include "dishes/samosa/samosa_view1.h"

#include "dishes/samosa/samosa_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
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
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;
using samosa::above;
using samosa::kTableMiddle;
using samosa::kTapRightTime;

namespace {

// Step states beyond the tool indices.
enum : int {
    // Tool indices run from 0 to 5 and share f_.stepState with these values, so new states must
    // stay clear of that range or tapObject would take them for a tool.
    kSpoonCarried = 8,   // the flour spoon is carried, or waits at its rest point to be picked up again
    // Handed to the frame by pressShaker; ToolTouchEnd looks for it to know that the lifted finger
    // was holding the shaker.
    kShakerHeld = 16,
    kWaterPouring = 17,  // the jug has been tapped: it answers no second tap
};

// The first number of a row is the one given to ShowHint: 1 when the spoon is waiting to be picked
// up, 2 while it is being carried.
const kitchen::HintTable kHints = {
    {1, 233, 587, 0},  // the flour spoon at its rest point
    {2, 564, 528, 0},  // the bowl while the spoon is carried
};

// Used both to place the spoon and as the target of its hop back, so the two always agree.
const Vec2 kSpoonRest(233, 511);  // fixed, not scaled
// dropHit gets these numbers as they are, while the snap in dragSpoon passes them through S().
const Vec2 kSpoonDrop(636, 525);

}  // namespace

eng::Scene* SamosaView1::createScene() {
    return eng::Scene::with<SamosaView1>();
}

SamosaView1* SamosaView1::create() { return eng::create<SamosaView1>(); }

// The order matters: the move images are set before the carrier is made, and the sprinkle needs
// the carrier as its parent. A failed base init returns before anything is built.
bool SamosaView1::init() {
    if (!eng::Layer::init()) return false;
    samosa::begin(f_, this, "SamosaView1");
    f_.hints = kHints;

    buildProps();
    buildPanel();
    // One entry per tool index. Slots 1, 4 and 5 hold the jug, the shaker and the mixer, the tools
    // that toolEntry moves with the carrier.
    f_.moveImages = {"", "MSV_water_jug_1.png", "", "", "BurgerViewMainSolat.png", "mixer_ani1.png"};
    f_.makeCarrier(this);
    // A child of the carrier, so it travels and tilts with the shaker instead of being placed by
    // hand.
    sprinkle_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", S(46, 128), 102);
    sprinkle_->setRotation(-210);

    kitchen::TimingMeter::Config meter = samosa::guidedMeter();
    // The meter keeps working with the same gate that the touch handlers test, and both live in
    // f_.
    f_.meter.build(this, &f_.gate, meter);

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

// Creates the contents of the bowl up front and hides them, so that later steps only animate
// existing sprites. Water is hidden by zero scale; flour, oil and salt by zero opacity. Each
// CommonPanelExit here is matched in toolEntry by a CommonPanelEntry with the same second
// argument, and the pairs must be changed together.
void SamosaView1::buildProps() {
    bowl_ = prop(this, "samosa_view_1_bowl.png", Vec2(535, 316));
    CommonPanelExit(bowl_, 1);
    bowlWater_ = prop(this, "samosaview1_bowl_water.png", S(534, 316));
    bowlWater_->setScale(0);
    waterStream_ = prop(this, "MSV_water_jug_water_anim_1.png", S(502, 430));
    // The stream's frames loop from the start, so pourWater only has to switch its visibility.
    waterStream_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("MSV_water_jug_water_anim_%d.png", 1, 3, 0.2f))));
    waterStream_->setScaleX(-1);
    waterStream_->setVisible(false);
    // Parked 500 above its working place; the entry move of (0, -500) in toolEntry brings it down
    // to (648, 476).
    oilBottle_ = prop(this, "BurgerViewMainOilBottle.png", above(648, 476, 500));

    flourSpoon_ = prop(this, "PizzaViewMainFloorSpoon.png", kSpoonRest);
    CommonPanelExit(flourSpoon_, 0);
    loadedSpoon_ = prop(this, "PizzaViewFloorSpoonuse.png", S(538, 668));
    loadedSpoon_->setVisible(false);
    // The opacity of this sprite doubles as a state flag. kSetDown means the spoon lies over the
    // bowl and a tap pours it; kIdle means it does not answer. Fading this sprite for looks would
    // break that test.
    loadedSpoon_->setOpacity(kIdle);
    flourDust_ = kitchen::stoppedParticle(loadedSpoon_, "flour_particle.plist", S(25, 29));
    spoonFlour_ = prop(loadedSpoon_, "img_floor_in_spoon.png", S(144, 118));
    spoonFlour_->setAnchorPoint(Vec2(1, 1));
    flourSack_ = prop(this, "PizzaViewMainFloor.png", Vec2(206, 385));
    CommonPanelExit(flourSack_, 0);

    bowlFlour_ = prop(this, "samosa_view_1_floor_bowl.png", S(532, 317));
    bowlFlour_->setOpacity(0);
    bowlOil_ = prop(this, "Samosa1_bowl_oil_img.png", S(573, 356));
    bowlOil_->setOpacity(0);
    bowlSalt_ = prop(this, "BurgerViewSaltInBowl.png", S(570, 387), 2);
    bowlSalt_->setOpacity(0);
    bowlRim_ = prop(this, "samosa_view_1_bowl_front.png", Vec2(535, 316));
    bowlRim_->setVisible(false);
}

void SamosaView1::buildPanel() {
    kitchen::ToolPanel::Config c;
    // Picture numbers start at 1 and tool indices at 0, so tool 4 gets the picture numbered 5.
    for (int k = 1; k <= 6; ++k) c.pictures.push_back(getFormatedString("Samosa_2_panelItme_%d.png", k));
    c.panelSound = false;
    c.plateSlide = 500;
    f_.panel.build(this, c);
}

// Called at the very moment of the tap or release, ahead of the pouring or mixing animation, so
// the animation's length has no part in the rating.
void SamosaView1::rate() {
    samosa::rate(this);
}

// ---- touches ----------------------------------------------------------------------------------

// No busy lock here: taps are gated by the listener and the tool-in-use flag only.
bool SamosaView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // Page buttons answer only between steps, so a page cannot be turned while a tool is in use.
    if (!f_.toolInUse && f_.panel.nextHit(p))
        turnPage(true);
    else if (!f_.toolInUse && f_.panel.prevHit(p))
        turnPage(false);

    // Has to come before tapTools. toolEntry sets stepState at once for tools 1 and 4, so in the
    // reverse order the touch that chose the tool could also count as a tap on the object it
    // brought in.
    if (f_.toolInUse) tapObject(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });

    // The flour spoon answers whatever the flags say, on its hop back too.
    if (f_.items.answers(flourSpoon_, p))
        pickSpoon(p);
    else if (loadedSpoon_->opacity() == kSetDown && f_.items.answers(loadedSpoon_, p))
        pourFlour();
    return true;
}

void SamosaView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // Both tests are needed: the shaker hold also relies on objectDrag, but under kShakerHeld, and
    // must not move the spoon.
    if (f_.objectDrag && f_.stepState == kSpoonCarried) dragSpoon(p);
}

// The delays that steps run on the background gate releases only.
void SamosaView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    // A spoon dropped on the bowl has already cleared objectDrag in dragSpoon, so lifting the
    // finger afterwards does not send it back.
    if (f_.gate.busy() || !f_.objectDrag) return;
    f_.hideHint();
    f_.gate.lock(1.0f);
    ToolTouchEnd();
}

// Handles a finger lifted during a drag or hold. For the spoon it undoes the pick-up: the sprites
// are swapped back, the raised z-order is reset, and hint 1 returns on landing. stepState stays at
// kSpoonCarried, which does no harm because dragging also needs objectDrag.
void SamosaView1::ToolTouchEnd() {
    f_.objectDrag = false;
    switch (f_.stepState) {
        case kSpoonCarried:
            f_.hideHint();
            loadedSpoon_->setVisible(false);
            flourSpoon_->setVisible(true);
            loadedSpoon_->setLocalZOrder(0);
            f_.items.goBack(flourSpoon_, kSpoonRest, kitchen::WayBack::jump(0.2f), [this] { ShowHint(1); });
            break;
        case kShakerHeld: releaseShaker(); break;
        default: break;
    }
}

void SamosaView1::turnPage(bool forward) {
    kitchen::ToolPanel& panel = f_.panel;
    eng::Sprite* button = forward ? panel.nextButton() : panel.prevButton();
    BouncingJelly(button, 0.2f, 0);
    if (forward) TapButtonSound();
    button->stopAllActions();
    f_.namePanel->stopAllActions();
    f_.hideHint();
    ViewCompletAfterHint();
    if (!forward) TapButtonSound();
    // The targets are fixed pages, not steps: forward means page 1 and back means page 0. A third
    // page would need a current page number here.
    if (forward)
        panel.turnTo(1, 0.1f);
    else
        panel.turnTo(0, 0.0f);
}

// The touch on the scene object the current step waits for.
void SamosaView1::tapObject(Vec2 p) {
    // Tool 0 finishes without a tap, and tool 2 is missing because the flour spoon is handled
    // directly in onTouchesBegan.
    switch (f_.stepState) {
        case 1:
            if (hits(this, f_.carrier, p)) pourWater();
            break;
        case 3:
            // pourOil leaves stepState at 3, so oilArmed_ is what limits the bottle to one pour
            // and keeps it deaf while it is still coming in.
            if (oilArmed_ && hits(this, oilBottle_, p)) pourOil();
            break;
        case 4:
            // While the shaker is held, a second finger must not start the hold again.
            if (!f_.objectDrag && hits(this, f_.carrier, p)) pressShaker();
            break;
        case 5:
            if (hits(this, f_.carrier, p)) mix();
            break;
        default: break;
    }
}

// ---- the tools --------------------------------------------------------------------------------

void SamosaView1::toolEntry(int k) {
    f_.panel.setTaken(k);
    switch (k) {
        case 0:
            CommonPanelEntry(bowl_, 1);
            f_.hideHint();
            // The bowl asks nothing of the player: half a second after it starts to enter, the
            // step completes itself.
            after(this, 0.5f, [this] {
                PlayParticleToolComplete(this, S(kTableMiddle.x, kTableMiddle.y));
                f_.caption("Great", false, false);
                f_.panel.restorePlate(0);
                kitchen::KitchenFrame::Done d;
                d.tool = 0;
                d.burst = false;
                d.holdOff = 0;
                d.starDelay = kStarDelay;
                d.advance = [this] {
                    // Each step clears this before opening the next tool; left set, it would keep
                    // the page buttons blocked.
                    f_.toolInUse = false;
                    f_.advance(0, kToolDone, 1);
                };
                f_.stepDone(d);
            });
            break;
        case 1:
            f_.hideHint();
            f_.carrier->setScaleX(-1);
            // Starts 500 above (408, 510) and the entry move takes it down by the same 500.
            // Changing one number without the other would leave the jug in the wrong place.
            f_.carrier->setPosition(above(408, 510, 500));
            ComeProgessBar(0);
            f_.meter.stopBy(f_.carrier);
            f_.caption(kTapRightTime, true, false);
            bowlRim_->setVisible(true);
            f_.carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            f_.stepState = 1;
            break;
        case 2:
            CommonPanelEntry(flourSpoon_, 0);
            CommonPanelEntry(flourSack_, 0);
            // The delay runs on the tool's own node, not on the background, because a background
            // delay would count as busy and hold back releases.
            after(f_.panel.tool(2), 0.6f, [this] {
                AddParticle(this, "ToolApplyParticle.plist", flourSack_->position(), false, true, 10);
                ShowHint(1);
            });
            break;
        case 3:
            oilBottle_->runAction(kitchen::enterBy(Vec2(0, -500), kitchen::Entry::waiting(0)));
            f_.hideHint();
            f_.caption(kTapRightTime, true, false);
            // The bottle becomes tappable in two stages: 0.5 s until the meter appears, then 1.0 s
            // more until the step is armed, 1.5 s in all. toolInUse, stepState and oilArmed_ are
            // set together at the end, so earlier taps find no oil step.
            after(this, 0.5f, [this] {
                f_.panel.tool(2)->setOpacity(kToolDone);
                ComeProgessBar(0);
                f_.meter.stopBy(oilBottle_);
                f_.gate.lock(1.0f);
                after(this, 1.0f, [this] {
                    f_.toolInUse = true;
                    f_.stepState = 3;
                    oilArmed_ = true;
                });
            });
            break;
        case 4:
            f_.carrier->setPosition(above(689, 531, 500));
            f_.hideHint();
            f_.caption("Tap And Hold", true, false);
            // Switches the meter to holding before it is shown, as this step is judged on a press
            // and release instead of one tap.
            f_.meter.setHold(true);
            ComeProgessBar(1);
            f_.panel.tool(4)->setTag(kitchen::kTagDoneTool);
            f_.toolInUse = true;
            f_.carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            // Moves the pivot to the lower right corner, so the tilt to -120 degrees turns about
            // that corner. The positions used in pressShaker refer to it too.
            f_.carrier->setAnchorPoint(Vec2(1, 0));
            f_.carrier->runAction(eng::RotateTo::create(0.5, -120));
            f_.stepState = 4;
            break;
        case 5:
            // The carrier keeps the anchor the shaker gave it.
            samosa::meterToolIn(f_, this, 526, 286, 5);
            break;
        default: break;
    }
}

// Runs as a chain in which each callback starts the next part: tilt 0.5 s, water growing 1.0 s,
// pause 1.0 s, jug leaving 0.5 s. The step is therefore reported 3.0 s after the tap, and the next
// tool opens kStepHold later.
void SamosaView1::pourWater() {
    f_.stepState = kWaterPouring;
    rate();
    HoldTouchOff(2.5f);
    TapButtonSound();
    eng::Sprite* jug = f_.carrier;
    jug->runAction(eng::Sequence::create(eng::RotateTo::create(0.5, 60), eng::CallFunc::create([this, jug] {
        waterStream_->setVisible(true);
        eng::Audio::getInstance()->playEffect("water pour.mp3");
        jug->setTexture("MSV_water_jug.png");
        // The stream is switched off by the end of the water's growth, so changing that duration
        // keeps the two in step.
        bowlWater_->runAction(eng::Sequence::create(eng::ScaleTo::create(1.0, 1), eng::CallFunc::create([this, jug] {
            waterStream_->setVisible(false);
            jug->runAction(eng::Sequence::create(
                eng::DelayTime::create(1.0), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 500))),
                eng::CallFunc::create([this] {
                    Go_Progressbar();
                    kitchen::KitchenFrame::Done d;
                    d.tool = 1;
                    d.burstAt = kTableMiddle;
                    d.starDelay = kStarDelay;
                    d.starZ = 250;
                    d.lock = 0;
                    f_.stepDone(d);
                    // The background's delay is the busy lock of this step.
                    after(f_.background, kStepHold, [this] {
                        f_.toolInUse = false;
                        f_.advance(1, kToolDone, 2);
                    });
                })));
        })));
    })));
}

// Taken again on its hop back, the spoon stops there and its landing's arrow never comes.
void SamosaView1::pickSpoon(Vec2 p) {
    // Must come first, since a hop still running would go on moving the spoon and then show hint 1
    // over the carrying hint.
    f_.items.stop(flourSpoon_);
    f_.objectDrag = true;
    TapButtonSound();
    f_.stepState = kSpoonCarried;
    f_.hideHint();
    ShowHint(2);
    // Two sprites play one spoon: this one rests beside the sack, while the loaded one follows the
    // finger. They are swapped here and swapped back in ToolTouchEnd.
    flourSpoon_->setVisible(false);
    loadedSpoon_->setVisible(true);
    loadedSpoon_->setPosition(p);
}

// Follows the finger until the spoon reaches the drop point. The drag then ends at once, without
// waiting for the finger to lift: the spoon snaps into place, the meter starts, and kSetDown makes
// the next tap on it call pourFlour.
void SamosaView1::dragSpoon(Vec2 p) {
    loadedSpoon_->setPosition(p);
    hideSettingOnShare();
    loadedSpoon_->setLocalZOrder(10);
    if (!kitchen::dropHit(loadedSpoon_, kSpoonDrop)) return;
    f_.objectDrag = false;
    showSettingOnShare();
    ComeProgessBar(0);
    f_.meter.stopBy(loadedSpoon_);
    f_.caption(kTapRightTime, true, false);
    f_.hideHint();
    loadedSpoon_->setOpacity(kSetDown);
    loadedSpoon_->setPosition(S(kSpoonDrop.x, kSpoonDrop.y));
}

void SamosaView1::pourFlour() {
    TapButtonSound();
    HoldTouchOff(2.5f);
    // Cleared before the pour starts, so another tap on the spoon cannot pour a second time.
    loadedSpoon_->setOpacity(kIdle);
    rate();
    loadedSpoon_->setRotation(-20);
    eng::Audio::getInstance()->playEffect("flour pour.mp3");
    flourDust_->resetSystem();
    spoonFlour_->runAction(eng::MoveTo::create(2.11, S(112, 89)));
    bowlFlour_->setVisible(true);
    bowlFlour_->runAction(eng::FadeTo::create(2.0, 255));
    // Matches the 2.0 s fade of the flour in the bowl, so the spoon leaves when the flour is fully
    // visible. Change both together.
    after(this, 2.0f, [this] {
        flourDust_->stopSystem();
        CommonPanelExit(loadedSpoon_, 0);
        CommonPanelExit(flourSack_, 0);
        loadedSpoon_->setOpacity(kIdle);
        loadedSpoon_->setVisible(false);
        Go_Progressbar();
        AddParticle(this, "ToolApplyParticle.plist", bowlFlour_->position(), false, true, 10);
        kitchen::KitchenFrame::Done d;
        d.tool = 2;
        // The completion particles were just added at the flour, so the frame is told not to play
        // its own burst.
        d.burst = false;
        d.starDelay = kStarDelay;
        d.starZ = 250;
        d.lock = 0;
        d.advanceAfter = 3.0f;
        d.advance = [this] {
            // Tool 2 is dimmed later, when the oil comes in.
            f_.toolInUse = false;
            f_.advance(2, f_.panel.tool(2)->opacity(), 3);
        };
        f_.stepDone(d);
    });
}

// Two chains run side by side. The stream's callback shows the oil in the bowl, while the bottle's
// sequence reports the step after 0.6 + 0.5 = 1.1 s, just inside the 1.2 s for which touches are
// held off.
void SamosaView1::pourOil() {
    f_.toolInUse = false;
    oilArmed_ = false;
    rate();
    HoldTouchOff(1.2f);
    TapButtonSound();
    eng::Audio::getInstance()->playEffect("oil drop.mp3");
    oilBottle_->setTexture("BurgerViewMainOilBottleFallDown.png");
    kitchen::pourStream(this, S(574, 470), S(574, 376), [this] {
        PlayParticleToolComplete(this, bowlOil_->position());
        Go_Progressbar();
        bowlOil_->runAction(eng::FadeIn::create(0.5));
    });
    oilBottle_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(-1000, 0))),
        eng::CallFunc::create([this] {
            kitchen::KitchenFrame::Done d;
            d.tool = 3;
            d.burst = false;
            d.advance = [this] {
                // Tool 4 is on the next page: the button pulses until it is opened.
                f_.toolInUse = false;
                f_.advance(3, kToolDoneDim, 4);
            };
            f_.stepDone(d);
        })));
}

void SamosaView1::pressShaker() {
    TapButtonSound();
    // The particle's own delay keeps the shaking sound at most every 0.7 s.
    f_.pressShaker(sprinkle_, sprinkle_, above(711, 509, 70), above(689, 501, 70), bowlSalt_, kShakerHeld);
}

// Reached from ToolTouchEnd when the finger lifts. The Done record goes through the frame's
// releaseShaker together with the particle, not straight to stepDone as in the other steps.
void SamosaView1::releaseShaker() {
    rate();
    kitchen::KitchenFrame::Done d;
    d.tool = 4;
    d.burst = false;
    d.holdOff = 0;
    d.starDelay = kStarDelay;
    d.starZ = 250;
    d.advanceAfter = kStepHold;
    d.advance = [this] {
        f_.toolInUse = false;
        f_.advance(4, kToolDone, 5);
    };
    f_.releaseShaker(sprinkle_, d);
}

void SamosaView1::mix() {
    rate();
    // tapObject is reached only while this is set, so clearing it at once makes a second tap on
    // the mixer do nothing.
    f_.toolInUse = false;
    TapButtonSound();
    HoldTouchOff(2.5f);
    eng::Sprite* mixer = f_.carrier;
    mixer->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(120, 0)), eng::MoveBy::create(0.5, Vec2(-120, 0))), 3));
    // The sound loops, so its id is kept; without the stopEffect call below it would play on after
    // the mixing.
    mixerSound_ = eng::Audio::getInstance()->playEffect("blender mix.mp3", true);
    mixer->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::create({"mixer_ani2.png", "mixer_ani1.png"}, 0.1f))));
    f_.background->runAction(eng::Spawn::create(
        eng::CallFunc::create([this] {
            bowlFlour_->runAction(eng::Animate::create(frameRange("samosa_floor_anim%d.png", 1, 5, 0.6f)));
        }),
        eng::CallFunc::create([this] {
            // The flour sprite's frames now stand for the whole mixture, so the separate oil, salt
            // and water are hidden.
            bowlOil_->setVisible(false);
            bowlSalt_->setVisible(false);
            bowlWater_->setVisible(false);
        })));
    after(this, 3.0f, [this] {
        // Ends the endless picture loop. It must precede the lift, which it would otherwise cancel
        // as well.
        f_.carrier->stopAllActions();
        f_.carrier->runAction(eng::MoveBy::create(0.5, Vec2(0, 500)));
        PlayParticleToolComplete(this, bowlFlour_->position());
        Go_Progressbar();
        eng::Audio::getInstance()->stopEffect(mixerSound_);
        kitchen::KitchenFrame::Done d;
        d.tool = 5;
        d.burst = false;
        d.advance = [this] {
            f_.panel.tool(5)->setOpacity(kToolDoneDim);
            // Set again instead of cleared, because no tool follows: the page buttons stay blocked
            // while the next screen replaces this one.
            f_.toolInUse = true;
            f_.replaceWith(makeSamosaView2Scene());
        };
        f_.stepDone(d);
    });
}
