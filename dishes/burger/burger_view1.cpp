/*
 * Mixes the mince in a bowl with six tools used in turn, most of them timed against a meter.
 * f_.toolInUse lets a press reach stepInPlay, where f_.stepState decides what it does; toolEntry
 * brings a tool in, and a press, drag or hold then works it. The carrier is one sprite that plays
 * each tool but the sauce spoon, so its picture, anchor and rotation have to be put right between
 * steps. The first five tools finish through the record built by stepEnd. The mixing spoon instead
 * goes on to a last drag, from stirDone to onPlate, which loads the next screen.
 */
#include "dishes/burger/burger_view1.h"

#include "dishes/burger/burger_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

// Step ids beyond the panel items (0..5: oil, egg, sauce, salt, pepper, spoon).
enum : int {
    // The sauce has two phases: step 2 while its spoon is dragged, then this one while it waits
    // over the bowl for a timed tap.
    kSauceSpoonInBowl = 13,
    kMixReady = 14,
};

// Shared by the steps that a single tap ends; the shakers are held and have a text of their own.
const char* const kTapRightTime = "Tap on the right time";

const Vec2 kSauceSpoonRest(227, 354);

const kitchen::HintTable kHints = {
    {1, 221, 424, 0},  // the sauce spoon
    {2, 445, 553, 0},  // the mixing bowl, the sauce spoon in hand
    {3, 445, 553, 0},  // the mix on the spoon
    {4, 824, 484, 2},  // the plate, the mix in hand
};

// Where each tool stands on the stage (500 above it when it is taken).
const Vec2 kStage[6] = {{624, 555}, {504, 472}, {0, 0}, {624, 608}, {624, 608}, {501, 394}};

// The tool rises out of sight (after a wait), then `then`.
eng::Action* liftOut(float wait, std::function<void()> then) {
    std::vector<eng::Action*> steps;
    // With no wait the delay is left out. With 0.6, as for the oil, `then` runs after about 1.1 s,
    // since the rise takes 0.5.
    if (wait > 0) steps.push_back(eng::DelayTime::create(wait));
    steps.push_back(eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 500))));
    steps.push_back(eng::CallFunc::create(std::move(then)));
    return eng::Sequence::create(std::move(steps));
}

}  // namespace

eng::Scene* BurgerView1::createScene() { return eng::Scene::with<BurgerView1>(); }

BurgerView1* BurgerView1::create() { return eng::create<BurgerView1>(); }

bool BurgerView1::init() {
    if (!eng::Layer::init()) return false;
    burger::begin(f_, this, "BurgerView1", true);
    f_.hints = kHints;
    // Paging answers whether or not a step is in play.
    f_.pageStyle.whileToolInUse = true;

    buildProps();
    f_.panel.build(this, burger::panel("BurgerView1PanelImg%d.png", 6));
    f_.makeCarrier(this, "BurgerViewMainSpoonMix.png");
    f_.moveImages = {"BurgerViewMainOilBottle.png", "BurgerViewEggFram1.png", "",
                     "BurgerViewMainSolat.png",     "BurgerViewMainPeper.png", "BurgerViewMainSpoonMix.png"};
    // The meter is given the gate when it is built. It is brought in anew for each timed step
    // through ComeProgessBar.
    kitchen::TimingMeter::Config meter = kitchen::TimingMeter::Config::lockedStart();
    meter.wideArrow = false;
    f_.meter.build(this, &f_.gate, meter);

    sauceBowl_ = prop(this, "ImgTomatoBowl.png", S(180, 266));
    CommonPanelExit(sauceBowl_, 0);
    prop(sauceBowl_, "ImgTomatoBowlpaste.png", S(113, 64))->setScale(0.9f);
    const eng::Size sb = sauceBowl_->contentSize();
    prop(sauceBowl_, "ImgTomatoBowlUpPart.png", Vec2(sb.width / 2, sb.height / 2));
    sauceSpoon_ = prop(this, "ImgTomatoBowlspoon.png", S(kSauceSpoonRest.x, kSauceSpoonRest.y));
    CommonPanelExit(sauceSpoon_, 0);
    spoonSauce_ = prop(sauceSpoon_, "BurgerViewImgSpoonTomato.png", S(36, 32));
    // A child of the carrier, so the grains fall from wherever the shaker is. It stays stopped
    // until pressShaker.
    sprinkle_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", S(46, 128), 102);
    sprinkle_->setRotation(-210);
    // Also carried by the spoon, at scale 0 until stirDone shows the mix on it.
    spoonLump_ = prop(f_.carrier, "BurgerView2SooopnItme.png", S(31, 25));
    spoonLump_->setScale(0);

    f_.finish(burger::finish(), this);
    return true;
}

void BurgerView1::buildProps() {
    plate_ = prop(this, "BurgerViewPlat.png", S(789, 407));
    CommonPanelExit(plate_, 1);
    // Empty at first: the patty slides in with the plate at scale 0, and onPlate shows it when the
    // mix drops.
    platePatty_ = prop(this, "BurgerView2PlatPeti.png", S(783, 415));
    platePatty_->setScale(0);
    CommonPanelExit(platePatty_, 1);
    bowl_ = prop(this, "BurgerViewUsedBowl.png", S(478, 341));
    CommonPanelExit(bowl_, 1);
    CommonPanelEntry(bowl_, 1);
    const eng::Size b = bowl_->contentSize();
    // The contents share one order number, so the order of adding decides what covers what. Those
    // that fade in start at opacity 0, and those that appear at once, the egg and the sauce, start
    // at scale 0.
    bowlMeat_ = prop(bowl_, "BurgerViewBowlmeat.png", Vec2(b.width / 2, b.height / 2 + 40), 2);
    bowlOil_ = prop(bowl_, "BurgerViewOilBowl.png", S(220, 172), 2);
    bowlOil_->setOpacity(0);
    bowlEgg_ = prop(bowl_, "BurgerViewEggBowl.png", S(179, 183), 2);
    bowlEgg_->setScale(0);
    bowlSauce_ = prop(bowl_, "BurgerViewImgSpoonTomato.png", S(219, 183), 2);
    bowlSauce_->setScale(0);
    prop(bowl_, "BurgerViewUsedBowlUppart.png", Vec2(b.width / 2, b.height / 2), 2);
    bowlSalt_ = prop(bowl_, "BurgerViewSaltInBowl.png", S(139, 177), 2);
    bowlSalt_->setOpacity(0);
    bowlPepper_ = prop(bowl_, "BurgerViewPepperInBowl.png", S(177, 180), 2);
    bowlPepper_->setOpacity(0);
    // A second rim over the stage, so that the stirring spoon sits inside the bowl; its delays pace
    // the shaker's sound.
    frontRim_ = prop(this, "BurgerViewUsedBowlUppart.png", S(478, 341), 10);
    frontRim_->setScale(0);
}

// Stopping the meter gives the result that is rated, so this must run once for each timed step and
// while its meter is still in.
void BurgerView1::rate() { kitchen::showRating(this, StopProgressBar()); }

// ---- touches ----------------------------------------------------------------------------------

bool BurgerView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    const bool paged = f_.tapPaging(p);
    // The step in play gets the press before the tools do. The other way round, the press that
    // picks a shaker could also start its hold, because that hold accepts a press anywhere.
    if (f_.toolInUse) stepInPlay(p, paged);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    return true;
}

void BurgerView1::stepInPlay(Vec2 p, bool paged) {
    eng::Sprite* stage = f_.carrier;
    switch (f_.stepState) {
        case 0:
            if (hits(this, stage, p)) pourOil();
            break;
        case 1:
            if (hits(this, stage, p)) crackEgg();
            break;
        case 2:
            // The drag starts only if the spoon answers. Stopping it first cancels a way back that
            // is still running, so it can be caught in the air.
            if (!f_.objectDrag && f_.items.answers(sauceSpoon_, p)) {
                f_.items.stop(sauceSpoon_);
                f_.objectDrag = true;
                setSettingVisible(false);
                TapSound();
                sauceSpoon_->setPosition(p);
                ShowHint(2);
            }
            break;
        case kSauceSpoonInBowl:
            if (hits(this, sauceSpoon_, p)) pourSauce();
            break;
        case 3:
        case 4:
            // A press anywhere starts the hold, but not the press that turned a page.
            if (!f_.objectDrag && !paged) pressShaker();
            break;
        case 5:
            // Only once the spoon has landed and its meter runs.
            if (f_.meter.ticking() && hits(this, stage, p)) stir();
            break;
        case kMixReady:
            if (!f_.objectDrag && f_.items.answers(stage, p)) {
                f_.items.stop(stage);
                f_.objectDrag = true;
                setSettingVisible(false);
                TapSound();
                ShowHint(4);
            }
            break;
        default: break;
    }
}

void BurgerView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || !f_.objectDrag) return;
    // Only the sauce spoon and the loaded mixing spoon follow the finger. For the shakers
    // objectDrag stands for a hold, so moving the finger changes nothing.
    if (f_.stepState == 2) {
        sauceSpoon_->setPosition(p);
        if (kitchen::dropHit(sauceSpoon_, Vec2(488, 477))) sauceLanded();
    } else if (f_.stepState == kMixReady) {
        f_.carrier->setPosition(p);
        if (kitchen::dropHit(f_.carrier, Vec2(792, 463))) onPlate();
    }
}

void BurgerView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    setSettingVisible(true);
    // A drag that has already landed has cleared objectDrag, so its release stops here and isn't
    // treated as a miss.
    if (f_.gate.busy() || !f_.objectDrag) return;
    f_.hideHint();
    f_.gate.lock(1.0f);
    switch (f_.stepState) {
        case 3:
        case 4: releaseShaker(); break;
        case 2:
            f_.objectDrag = false;
            f_.items.goBack(sauceSpoon_, S(kSauceSpoonRest.x, kSauceSpoonRest.y), kitchen::WayBack::jump(), [this] { ShowHint(1); });
            break;
        case kMixReady:
            f_.objectDrag = false;
            // home_ is where the stirring ended, as noted by stirDone, and not the place where the
            // spoon came in.
            f_.items.goBack(f_.carrier, home_, kitchen::WayBack::jump(),
                            [this] { after(this, 0.5f, [this] { ShowHint(3); }); });
            break;
        default: break;
    }
}

void BurgerView1::ToolTouchEnd() { setSettingVisible(true); }

// ---- the tools --------------------------------------------------------------------------------

void BurgerView1::toolEntry(int k) {
    eng::Sprite* stage = f_.carrier;
    // The egg is shown at 1.5, so the scale is set back for each tool before use.
    stage->setScale(1);
    // Set 500 above its place first; the matching move by -500 then brings it exactly to its
    // kStage position. liftOut takes it up by the same distance.
    stage->setPosition(S(kStage[k].x, kStage[k].y) + Vec2(0, 500));
    switch (k) {
        case 0:
        case 1:
            if (k == 1) stage->setScale(1.5f);
            f_.caption(kTapRightTime, true, false);
            // Steps ended by a tap bring the meter in with 0, and the held shakers with 1.
            ComeProgessBar(0);
            f_.meter.stopBy(stage);
            stage->runAction(kitchen::enterBy(Vec2(0, -500)));
            break;
        case 2:
            // The sauce leaves the carrier out of play: its own spoon and bowl slide in, and the
            // meter waits until the spoon is over the mixing bowl.
            CommonPanelEntry(sauceSpoon_, 0);
            CommonPanelEntry(sauceBowl_, 0);
            after(this, 0.5f, [this] { ShowHint(1); });
            break;
        case 3:
        case 4:
            f_.caption("Tap and hold till the right time", true, false);
            ComeProgessBar(1);
            stage->runAction(kitchen::enterBy(Vec2(0, -500)));
            // The shaker tips round its lower right corner. This pose is kept from salt to pepper
            // and undone in stepEnd after the pepper.
            stage->setAnchorPoint(Vec2(1, 0));
            stage->runAction(eng::RotateTo::create(0.5, -120));
            break;
        case 5:
            // The meter comes in only after the spoon has landed, about 0.7 s on, which is why
            // stepInPlay checks that it is ticking before it lets a tap stir.
            stage->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.2), eng::MoveBy::create(0.5, Vec2(0, -500)), eng::CallFunc::create([this] {
                    f_.carrier->setTexture("BurgerViewMainSpoonMix2.png");
                    f_.caption(kTapRightTime, true, false);
                    ComeProgessBar(0);
                    f_.meter.stopBy(f_.carrier);
                })));
            // Shown just for the stirring, in front of the spoon.
            frontRim_->setScale(1);
            break;
        default: break;
    }
}

void BurgerView1::pourOil() {
    // Cleared first, so a second tap can't pour again and stop the meter twice.
    f_.toolInUse = false;
    TapSound();
    rate();
    f_.carrier->setTexture("BurgerViewMainOilBottleFallDown.png");
    // The oil starts to fade in from the stream's callback, while the bottle leaves on its own
    // timer 0.6 s after the tap.
    kitchen::pourStream(this, S(552, 560), S(550, 444), [this] {
        bowlOil_->runAction(eng::FadeIn::create(0.5));
        PlayParticleToolComplete(this, S(552, 430));
    });
    f_.panel.tool(0)->setOpacity(kToolDone);
    f_.carrier->runAction(liftOut(0.6f, [this] { f_.stepDone(stepEnd(0)); }));
}

void BurgerView1::crackEgg() {
    f_.toolInUse = false;
    rate();
    TapSound();
    eng::Audio::getInstance()->playEffect("egg crack.mp3");
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5), CCSoundAction::create("egg part fall in bowl.mp3", 0.5f, 0)));
    eng::Sprite* egg = f_.carrier;
    egg->runAction(eng::Animate::create(kitchen::frameRange("BurgerViewEggFram%d.png", 1, 6, 0.2f)));
    PlayParticleToolComplete(this, egg->position());
    f_.panel.tool(1)->setOpacity(kToolDone);
    // Runs beside the frame animation: the egg shows in the bowl after 1.0 s, the shell is out of
    // sight at about 1.5 s, and only then does the step end.
    egg->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([this] { bowlEgg_->setScale(1); }),
                                         liftOut(0, [this] { f_.stepDone(stepEnd(1)); })));
}

void BurgerView1::sauceLanded() {
    sauceSpoon_->runAction(eng::MoveTo::create(0.5, S(601, 565)));
    f_.objectDrag = false;
    // With this id the spoon answers taps and no longer drags. objectDrag is cleared as well, so
    // the moves of the finger still down don't land it again.
    f_.stepState = kSauceSpoonInBowl;
    f_.caption(kTapRightTime, true, false);
    setSettingVisible(true);
    ComeProgessBar(0);
    f_.meter.stopBy(sauceSpoon_);
    f_.hideHint();
}

void BurgerView1::pourSauce() {
    f_.toolInUse = false;
    rate();
    TapSound();
    // Used from the tap on: with no lock after it, the item would answer again until the sauce is in.
    f_.panel.tool(2)->setOpacity(kToolDone);
    sauceSpoon_->runAction(eng::RotateTo::create(0.5, -20));
    // The sauce is a child of the spoon, so it slides in the spoon's own tilted space. After 0.8 s
    // it is hidden and the bowl's own sauce appears in its place, which looks like one drop
    // falling.
    spoonSauce_->runAction(eng::Sequence::create(eng::MoveBy::create(0.8, Vec2(-20, -50)), eng::CallFunc::create([this] {
        spoonSauce_->setScale(0);
        eng::Audio::getInstance()->playEffect("ingredient put in burger.mp3");
        bowlSauce_->setScale(1);
        PlayParticleToolComplete(this, S(538, 451));
        sauceSpoon_->runAction(kitchen::enterBy(Vec2(900, 0)));
        f_.stepDone(stepEnd(2));
    })));
    CommonPanelExit(sauceBowl_, 0);
}

void BurgerView1::pressShaker() {
    const bool pepper = f_.stepState == 4;
    TapSound();
    // Salt comes first with the picture the particles were made with. The pepper borrows the
    // texture of its layer in the bowl, so the grains match what builds up there.
    if (pepper) sprinkle_->setTexture(bowlPepper_->texture());
    // The position (624, 608) is the shakers' place in kStage, so a change to one needs the same
    // change to the other.
    f_.pressShaker(sprinkle_, frontRim_, S(680, 640), S(624, 608), pepper ? bowlPepper_ : bowlSalt_);
    setSettingVisible(false);
}

void BurgerView1::releaseShaker() {
    rate();
    // Used from the release on: the release's lock ends before the step end.
    f_.panel.tool(f_.stepState)->setOpacity(kToolDone);
    // The meter goes out with the step end.
    f_.releaseShaker(sprinkle_, stepEnd(f_.stepState), false);
}

void BurgerView1::stir() {
    TapSound();
    rate();
    stirSound_ = eng::Audio::getInstance()->playEffect("mixture stir bowl.mp3", true);
    // The spoon's path takes 3.3 s in all, so the lock outlasts it. toolInUse stays on here, and
    // the lock is what keeps a second tap from starting the stir again.
    f_.gate.lock(6);
    auto to = [](float x, float y, float t) -> eng::Action* { return eng::MoveTo::create(t, S(x, y)); };
    auto mixFrame = [this](int n) {
        return eng::CallFunc::create([this, n] {
            // The first mixed picture already shows the oil, egg and sauce blended in, so their
            // separate layers must go at that same moment.
            if (n == 1) {
                bowlOil_->setOpacity(0);
                bowlEgg_->setScale(0);
                bowlSauce_->setScale(0);
            }
            bowlMeat_->setTexture(getFormatedString("BurgerViewBolMixFram%d.png", n));
        });
    };
    // The mix pictures change about 0.5, 1.1 and 2.2 s after the tap, each at the end of a stroke.
    // The last one is set in stirDone.
    f_.carrier->runAction(eng::Sequence::create(
        {to(471, 473, 0.2f), to(585, 494, 0.3f), mixFrame(1), to(522, 425, 0.3f), to(480, 482, 0.3f), mixFrame(2),
         to(522, 425, 0.3f), to(480, 482, 0.3f), to(471, 473, 0.2f), to(585, 494, 0.3f), mixFrame(3),
         to(522, 425, 0.3f), to(480, 482, 0.3f), to(471, 473, 0.2f), to(585, 494, 0.3f),
         eng::CallFunc::create([this] { stirDone(); })}));
}

void BurgerView1::stirDone() {
    // The stirring sound was started as a loop, so it plays on until it is stopped by the id kept
    // in stir.
    eng::Audio::getInstance()->stopEffect(stirSound_);
    PlayParticleToolComplete(this, S(474, 396));
    Go_Progressbar();
    bowlMeat_->setTexture("BurgerViewBolMixFram4.png");
    CommonPanelEntry(plate_, 1);
    CommonPanelEntry(platePatty_, 1);
    f_.carrier->setTexture("BurgerViewMainSpoonMix.png");
    spoonLump_->setScale(1);
    f_.stepState = kMixReady;
    f_.panel.tool(5)->setOpacity(kToolDone);
    // A press has to reach stepInPlay for the spoon to be picked up, so the tool counts as in use
    // although its panel item is already marked done.
    f_.toolInUse = true;
    // Taken after the last stroke, so a missed drop brings the spoon back to where the player last
    // saw it.
    home_ = f_.carrier->position();
    f_.panel.restorePlate(5);
    Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(5)->position(), f_.panel.mark(5), 20);
    f_.gate.lock(kStepLock);
    after(this, kStepHold, [this] {
        ShowHint(3);
        CommonPanelExit(f_.panel.layer(), 1);
    });
}

void BurgerView1::onPlate() {
    f_.objectDrag = false;
    setSettingVisible(true);
    f_.hideHint();
    // The lock is longer than the whole ending, which takes about 3.3 s to the next screen, so no
    // touch can break into it.
    f_.gate.lock(10);
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, S(838, 650)), eng::CallFunc::create([this] {
        spoonLump_->runAction(eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(-20, -70)),
                                                    eng::CallFunc::create([this] { spoonLump_->setScale(0); })));
        PlayParticleToolComplete(this, platePatty_->position());
        f_.carrier->runAction(eng::RotateTo::create(0.23, -20));
        // Timed to the falling lump: both take 0.5 s, so the patty appears as the lump vanishes.
        // The spoon leaves half a second later, and the scene changes 2 s after that.
        platePatty_->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.5), eng::CallFunc::create([this] { platePatty_->setScale(1); }),
            eng::DelayTime::create(0.5), eng::CallFunc::create([this] { CommonPanelExit(f_.carrier, 1); }),
            eng::DelayTime::create(2.0), eng::CallFunc::create([this] { f_.replaceWith(makeBurgerView2Scene()); })));
    })));
}

// Only builds the record; nothing happens until the caller hands it to stepDone or releaseShaker.
// It is used for tools 0 to 4.
kitchen::KitchenFrame::Done BurgerView1::stepEnd(int k) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(k);
    d.first = [this, k] {
        f_.panel.setNext(k + 1);
        if (k == 1) {
            f_.carrier->setAnchorPoint(Vec2(0.5f, 0.5f));
            f_.carrier->setRotation(0);
        }
        // The mixing spoon comes next on the same sprite, so the shaker's tilt and corner anchor
        // are taken off. With them left on, the spoon would come in turned and out of place.
        if (k == 4) {
            f_.carrier->setRotation(0);
            f_.carrier->setAnchorPoint(Vec2(0.5f, 0.5f));
            f_.carrier->setTexture("BurgerViewMainSpoonMix.png");
        }
    };
    d.burst = false;
    d.meter = true;
    d.lock = kStepLock;
    d.advanceAfter = kStepHold;
    d.advance = [this, k] {
        // The step number moves on only in this later callback. After the oil, k is 0, so
        // stepState becomes 1 and the egg is the item due.
        f_.stepState = k + 1;
        if (k == 3) {
            // The pepper waits on the next page: its button pulses until pressed.
            ViewCompletAfterHint();
            ScaleInOutEffect(f_.panel.nextButton());
        } else {
            ShowHint(0);
        }
    };
    return d;
}
