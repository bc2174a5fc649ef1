/*
 * Fries the samosa, serves it and ends the dish with the score board. Panel taps bring the
 * equipment in through toolEntry(); in between, the player taps the knob or the bottle, or drags
 * the samosa and the ladle. The step state tells which object a tap, move or release is meant for,
 * and the tool-in-use flag opens the taps on scene objects. The order is strict: the knob waits
 * for the pan, the oil for the lit stove, the samosa for the oil, and the ladle for the browned
 * samosa.
 */
#include "dishes/samosa/samosa_view3.h"

#include "dishes/samosa/samosa_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/store.h"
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
using kitchen::frameRange;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;
using samosa::above;

namespace {


// Step states beyond the tool indices.
enum : int {
    // These values have to stay clear of 0 and 1, which tapObject() reads as the knob and the oil
    // bottle.
    kSamosaCarried = 10,  // the frying samosa is carried, or has hopped back and waits
    kLadleCarried = 11,   // the ladle is carried, or has hopped back and waits
};

constexpr int kLadleReady = 5;  // the ladle's tag while it may be picked up

const kitchen::HintTable kHints = {
    {1, 451, 330, 0},  // the stove knob
    {2, 409, 591, 2},  // the ladle at its rest point
    {3, 235, 258, 2},  // the plate while the ladle is carried
    {8, 258, 278, 2},  // the samosa on the plate
    {9, 515, 521, 2},  // the pan while the samosa is carried
};

const Vec2 kLadleRest(418, 523);  // fixed, not scaled
// Passed through S() wherever it is used, unlike kLadleRest, which is already a final position.
const Vec2 kSamosaRest(219, 254);

}  // namespace

eng::Scene* SamosaView3::createScene() {
    return eng::Scene::with<SamosaView3>();
}

SamosaView3* SamosaView3::create() { return eng::create<SamosaView3>(); }

bool SamosaView3::init() {
    if (!eng::Layer::init()) return false;
    samosa::begin(f_, this, "SamosaView3");
    f_.hints = kHints;

    kitchen::TimingMeter::Config meter = samosa::guidedMeter();
    // A lost dish ends here too: the stove falls silent under the failure board.
    meter.failed = [this] { stopStove(); };
    f_.meter.build(this, &f_.gate, meter);
    buildProps();
    buildPanel();
    f_.moveImages.assign(6, "");
    f_.makeCarrier(this);

    // Touch is on from the first frame.
    kitchen::KitchenFrame::Finish finish;
    f_.finish(finish, this);
    return true;
}

void SamosaView3::buildProps() {
    stove_.build(this);
    bubbles_.build(this);

    pan_ = prop(this, "Samosa3_FryingPan.png", S(500, 468));
    CommonPanelExit(pan_, 1);
    // The bottle is parked 500 above its place, and toolEntry() brings it down by the same 500.
    // The two numbers have to change together.
    oilBottle_ = prop(this, "BurgerViewMainOilBottle.png", above(604, 595, 500));
    oilStream_ = prop(this, "oilpouranim1.png", S(515, 536));
    // The stream is animated all the time, even while hidden, so pourOil() only has to show it and
    // hide it again.
    oilStream_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("oilpouranim%d.png", 1, 3, 0.2f))));
    oilStream_->setVisible(false);
    plate_ = prop(this, "samosa_luva_plate.png", S(220, 220));
    CommonPanelExit(plate_, 0);
    ladle_ = prop(this, "SamosaView_handle.png", kLadleRest);
    CommonPanelExit(ladle_, 1);
    samosa_ = prop(this, "full_roti_cut_part5.png", S(kSamosaRest.x, kSamosaRest.y));
    samosa_->setScale(0.5f, -0.5f);  // upside down
    CommonPanelExit(samosa_, 0);
    panOil_ = prop(this, "SamosaViewPanOil.png", S(511, 469));
    // The oil is in the pan from the start but fully transparent; pourOil() fades it in.
    panOil_->setOpacity(0);
    panOil_->runAction(eng::RepeatForever::create(eng::Animate::create(frameRange("FFOilFrame%d.png", 1, 7, 0.3f))));
    // Order 3 puts the rim in front of the frying samosa, which fry() places one below it. Its
    // visibility also serves as the sign that the pan is in, which tapObject() checks before it
    // accepts the knob.
    panRim_ = prop(this, "Samosa3_FryingPanFront.png", S(500, 467), 3);
    panRim_->setVisible(false);
}

void SamosaView3::buildPanel() {
    kitchen::ToolPanel::Config c;
    for (int k = 1; k <= 4; ++k) c.pictures.push_back(getFormatedString("Samosa_4_panelItme_%d.png", k));
    c.slotY = 572;
    c.rowStep = 100;
    c.pagingButtons = false;
    c.panelSound = false;
    c.plateSlide = 850;
    f_.panel.build(this, c);
}

// ---- the frame's methods ----------------------------------------------------------------------

void SamosaView3::StopProgressBar2() { f_.meter.halt(); }

// pourOil() calls this at the moment of the tap, so the timing of the oil is what gets rated.
void SamosaView3::rate() {
    samosa::rate(this);
}

// Called when the dish is lost and again just before the score board; until one of these happens
// the stove's loop keeps running.
void SamosaView3::stopStove() { stove_.stopLoop(); }

// ---- touches ----------------------------------------------------------------------------------

// No busy lock here: taps are gated by the listener and the tool-in-use flag only.
bool SamosaView3::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // Comes before the panel test, so the flag is read as it stood before this touch could choose
    // a tool.
    if (f_.toolInUse) tapObject(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });

    // The samosa and the ladle answer whatever the flags say, on their hop back too.
    if (samosa_->opacity() == kArmed && f_.items.answers(samosa_, p)) pickSamosa(p);
    if (ladle_->tag() == kLadleReady && f_.items.answers(ladle_, p)) pickLadle(p);
    return true;
}

void SamosaView3::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    if (!f_.objectDrag) return;
    if (f_.stepState == kSamosaCarried)
        dragSamosa(p);
    else if (f_.stepState == kLadleCarried)
        dragLadle(p);
}

void SamosaView3::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!f_.objectDrag) return;
    // Only misses arrive here, because fry() and serve() clear objectDrag during the move. The
    // item hops home and stays armed, so the player can try as often as needed.
    switch (f_.stepState) {
        case kSamosaCarried:
            f_.objectDrag = false;
            f_.toolInUse = true;
            f_.hideHint();
            samosa_->setLocalZOrder(0);
            f_.items.goBack(samosa_, S(kSamosaRest.x, kSamosaRest.y), kitchen::WayBack::jump(0.2f), [this] { ShowHint(8); });
            break;
        case kLadleCarried:
            f_.objectDrag = false;
            f_.toolInUse = true;
            f_.hideHint();
            ladle_->setLocalZOrder(0);
            f_.items.goBack(ladle_, kLadleRest, kitchen::WayBack::jump(0.2f), [this] { ShowHint(2); });
            break;
        default: break;
    }
}

// The touch on the scene object the current step waits for.
void SamosaView3::tapObject(Vec2 p) {
    // These numbers are not tool indices: state 1 is the oil bottle, which comes in with tool 2.
    switch (f_.stepState) {
        case 0:
            // State 0 is also the stove's own step: the knob waits only once the pan is in.
            if (panRim_->isVisible() && stove_.knobHit(p)) knobOn();
            break;
        case 1:
            if (hits(this, oilBottle_, p)) pourOil();
            break;
        default: break;
    }
}

// ---- the tools --------------------------------------------------------------------------------

void SamosaView3::toolEntry(int k) {
    // Each case slides its prop in, waits 0.5 s and then opens the next action. That is another
    // tool only after the stove; the other three hand over to an object in the scene.
    switch (k) {
        case 0:
            CommonPanelEntry(stove_.stove(), 1);
            f_.hideHint();
            after(this, 0.5f, [this] {
                f_.caption("Great", false, false);
                f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
                kitchen::KitchenFrame::Done d = samosa::propIn(0);
                d.lock = 0;
                d.advance = [this] {
                    f_.toolInUse = false;
                    f_.advance(0, kToolDone, 1);
                };
                f_.stepDone(d);
            });
            break;
        case 1:
            CommonPanelEntry(pan_, 1);
            f_.hideHint();
            after(this, 0.5f, [this] {
                f_.panel.setDone(1, kToolDone);
                f_.caption("Good", false, false);
                kitchen::KitchenFrame::Done d = samosa::propIn(1);
                d.lock = 0;
                // The panel isn't advanced here. The flag, state 0 and the visible rim together
                // make the knob answer, and knobOn() then moves the panel on to the oil.
                d.advance = [this] {
                    // The knob comes before the next tool.
                    f_.toolInUse = true;
                    ShowHint(1);
                    panRim_->setVisible(true);
                    f_.stepState = 0;
                };
                f_.stepDone(d);
            });
            break;
        case 2:
            oilBottle_->runAction(kitchen::enterBy(Vec2(0, -500), kitchen::Entry::waiting(0)));
            f_.caption(samosa::kTapRightTime, true, false);
            f_.hideHint();
            after(this, 0.5f, [this] {
                f_.panel.restorePlate(2);
                f_.panel.setDone(2, kToolDone);
                // The meter is called up 0.5 s after the tap on the tool, but the bottle's state
                // is set a full second later, so the player first sees the meter and then has to
                // judge the moment.
                ComeProgessBar(0);
                f_.meter.stopBy(oilBottle_);
                after(this, 1.0f, [this] {
                    f_.toolInUse = true;
                    f_.stepState = 1;
                });
            });
            break;
        case 3:
            CommonPanelEntry(ladle_, 1);
            f_.hideHint();
            after(this, 0.5f, [this] {
                f_.caption("Good", false, false);
                f_.panel.tool(3)->setTag(kitchen::kTagDoneTool);
                kitchen::KitchenFrame::Done d = samosa::propIn(3);
                d.lock = 0;
                d.advance = [this] {
                    // The tool-in-use flag stays set: the ladle is dragged, not a tool.
                    f_.panel.tool(3)->setOpacity(kToolDone);
                    ShowHint(2);
                    // Set only in the advance callback, so the ladle can't be grabbed while it is
                    // still sliding in.
                    ladle_->setTag(kLadleReady);
                };
                f_.stepDone(d);
            });
            break;
        default: break;
    }
}

void SamosaView3::knobOn() {
    Tap_Sound();
    f_.hideHint();
    stove_.lightUp();
    PlayParticleToolComplete(this, S(478, 286));
    // Shuts tapObject() at once, so a second tap during the next 0.5 s can't light the stove
    // again.
    f_.toolInUse = false;
    after(this, 0.5f, [this] {
        stove_.startSteam();
        f_.advance(1, kToolDone, 2);
    });
}

void SamosaView3::pourOil() {
    // Clearing the flag lets one tap pour once. The touch hold of 2.5 s also outlasts the bottle's
    // exit, which is over after 2 s.
    f_.toolInUse = false;
    HoldTouchOff(2.5f);
    rate();
    Tap_Sound();
    eng::Audio::getInstance()->playEffect("oil pour.mp3");
    oilBottle_->setTexture("BurgerViewMainOilBottleFallDown.png");
    oilStream_->setVisible(true);

    // An empty sprite that only carries the short sequence and removes itself afterwards.
    eng::Sprite* pour = eng::Sprite::create();
    addChild(pour);
    pour->runAction(eng::Sequence::create(eng::CallFunc::create([this] {
                                              PlayParticleToolComplete(this, S(502, 549));
                                              Go_Progressbar();
                                              panOil_->runAction(eng::FadeTo::create(1.5, 255));
                                          }),
                                          eng::RemoveSelf::create()));
    oilStream_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::Hide::create()));
    // The bottle waits 1.5 s, just as long as the oil takes to fade in, then leaves within 0.5 s.
    // Its last action finishes the tool, and only then do the plate and the samosa come in.
    oilBottle_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.5), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(-1000, 0))),
        eng::CallFunc::create([this] {
            kitchen::KitchenFrame::Done d;
            d.tool = 2;
            d.burst = false;
            d.lock = 0;
            d.advance = [this] {
                CommonPanelEntry(plate_, 0);
                CommonPanelEntry(samosa_, 0);
                samosa_->setOpacity(kArmed);
                after(f_.background, 0.5f, [this] { ShowHint(8); });
            };
            f_.stepDone(d);
        })));
}

// Taken again on its hop back, the samosa stops there and its landing's arrow never comes.
void SamosaView3::pickSamosa(Vec2 p) {
    f_.items.stop(samosa_);
    TapButtonSound();
    samosa_->setPosition(p);
    f_.stepState = kSamosaCarried;
    f_.objectDrag = true;
    ShowHint(9);
}

void SamosaView3::dragSamosa(Vec2 p) {
    samosa_->setPosition(p);
    hideSettingOnShare();
    samosa_->setLocalZOrder(100);
    // Checked on each move, so the frying starts as soon as the samosa reaches the pan, with the
    // finger still down.
    if (kitchen::dropHit(samosa_, Vec2(512, 471))) fry();
}

void SamosaView3::fry() {
    f_.objectDrag = false;
    showSettingOnShare();
    f_.hideHint();
    // Turns the samosa upright and to full size in one go, since it was held at (0.5, -0.5) until
    // now.
    samosa_->setScale(1);
    eng::Audio::getInstance()->playEffect("samosa put in frying bowl.mp3");
    bubbles_.show(50);
    samosa_->setTexture("full_roti_cut_part6.png");
    samosa_->setLocalZOrder(panRim_->localZ() - 1);
    // No longer kArmed, so the frying samosa can't be lifted out by hand.
    samosa_->setOpacity(kIdle);
    samosa_->setPosition(S(472, 498));
    PlayParticleToolComplete(this, S(472, 498));
    // The drift lasts 10 s and runs side by side with the browning below. Its moves add up to 30
    // to the right and 0 in height, so the samosa ends near where it was dropped.
    samosa_->runAction(eng::Sequence::create(
        eng::MoveBy::create(3.5, Vec2(70, 10)), eng::MoveBy::create(2.5, Vec2(-70, -5)),
        eng::MoveBy::create(2.0, Vec2(50, -10)), eng::MoveBy::create(2.0, Vec2(-20, 5))));
    // The lambda keeps only the pointer. This works because the pictures are string literals,
    // which live as long as the program; a name from a temporary string would be gone when the
    // action runs.
    auto brown = [this](const char* picture) {
        return eng::CallFunc::create([this, picture] { samosa_->setTexture(picture); });
    };
    // The pauses add up to 7 s, after which the ladle tool opens. The drift still has 3 s left
    // then, so the samosa goes on moving until the ladle takes it.
    samosa_->runAction(eng::Sequence::create(
        brown("Samosa_Anim1.png"), eng::DelayTime::create(1.0), brown("Samosa_Anim2.png"), eng::DelayTime::create(1.5),
        brown("Samosa_Anim3.png"), eng::DelayTime::create(3.0), brown("Samosa_Anim4.png"), eng::DelayTime::create(1.5),
        brown("Samosa_Anim5.png"), eng::CallFunc::create([this] {
            f_.toolInUse = false;
            f_.advance(2, kToolDone, 3);
        })));
    after(this, 0.5f, [this] { f_.panel.tool(2)->setOpacity(kToolDone); });
}

void SamosaView3::pickLadle(Vec2 p) {
    f_.items.stop(ladle_);
    TapButtonSound();
    f_.hideHint();
    ladle_->setPosition(p);
    f_.stepState = kLadleCarried;
    f_.objectDrag = true;
    ShowHint(3);
    // The samosa in the pan gives way to the copy on the ladle. After a missed drop the ladle
    // carries that copy home, so the pan stays empty.
    samosa_->setVisible(false);
    // The samosa scooped onto the ladle once, however often the ladle is taken.
    if (!ladleSamosa_) ladleSamosa_ = prop(ladle_, "Samosa_Anim5.png", S(139, 46));
}

void SamosaView3::dragLadle(Vec2 p) {
    ladle_->setPosition(p);
    hideSettingOnShare();
    ladle_->setLocalZOrder(100);
    if (kitchen::dropHit(ladle_, Vec2(220, 236))) serve();
}

void SamosaView3::serve() {
    // Ends the drag first: further moves of the same finger would otherwise reach dragLadle() and
    // serve again.
    f_.objectDrag = false;
    // Served once: the ladle takes no touch while it leaves.
    f_.items.retire(ladle_);
    showSettingOnShare();
    f_.hideHint();
    ladle_->setPosition(S(166, 264));
    ladleSamosa_->setVisible(false);
    eng::Audio::getInstance()->playEffect("samosa put in plate.mp3");
    // A third picture takes over from the one on the ladle, because the ladle is about to fly off
    // while the samosa has to stay on the plate.
    platedSamosa_ = prop(this, "Samosa_Anim5.png", S(221, 236));
    ladle_->runAction(eng::MoveBy::create(0.5, Vec2(0, 1000)));
    for (eng::Node* n : {static_cast<eng::Node*>(stove_.stove()), static_cast<eng::Node*>(stove_.knob()),
                         static_cast<eng::Node*>(panOil_), static_cast<eng::Node*>(pan_)})
        CommonPanelExit(n, 1);
    panRim_->setVisible(false);
    stove_.steam()->stopSystem();
    bubbles_.hide();

    // The ending is a chain of timers: the finished plate after 1.2 s, the completion effect 1.5 s
    // later and the score board after 1 more second, 3.7 s from the drop in all.
    after(f_.background, 1.2f, [this] {
        // The new plate picture already shows the finished dish, so the separate samosa on top is
        // hidden in the same step.
        plate_->setTexture("samosa_ready.png");
        plate_->runAction(eng::MoveTo::create(0.5, Vec2(522, 373)));
        platedSamosa_->setVisible(false);
        after(f_.background, 1.5f, [this] {
            ViewCompletParticl(this, 10000, true);
            // The guided flag is stored as false only once the dish is finished; a player who
            // leaves this screen earlier doesn't change it here.
            eng::Store::getInstance()->setBoolForKey(samosa::kGuidedKey, false);
            after(f_.background, 1.0f, [this] {
                CommonPanelExit(f_.panel.layer(), 1);
                // Both actions run at the same time, so the plate shrinks to 0.7 while it moves
                // aside.
                plate_->runAction(eng::MoveBy::create(0.5, Vec2(350, 0)));
                plate_->runAction(eng::ScaleTo::create(0.5, 0.7f));
                stopStove();
                AddScoreBord(this);
            });
        });
    });
}
