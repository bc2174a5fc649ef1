// The rainbow salad's two syrups, cooked in one pan on the stove: stove, pan and knob, then the
// sugar held over the pan, water, a stir, the cut sixth produce, green onion and a stir; then orange
// and red juice, the sugar and a stir; each time the knob off sends stove and pan away.
#include <string>
#include <vector>

#include "dishes/salad/rainbow_salad_steps.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::S;
using namespace kitchen::names;
using namespace salad;

namespace {

const Vec2 kKnobBurst(418, 392);
const Vec2 kSugarRest(547, 647);
const Vec2 kSugarSwing(603, 679);
const Vec2 kBerryBowlOverPan(583, 597);
// The cutting plate comes back in by this for the syrup; the cut produce rests on it here.
const Vec2 kPlateBack(930, 0);
const Vec2 kCutProduceRest(115, 327);
// The cut produce is dropped into the pan when its box holds this point.
const Vec2 kIntoPan(411, 521);

}  // namespace

void Rainbow_Salad_View::syrupTool(int k) {
    switch (k) {
        case 12:
        case 19:
            play("object entry.mp3");
            kitchen::slideIn(
                {stove_.stove(), stove_.knob()}, kSlideIn, true, [this, k] { stepDone(k, stove_.stove(), true); },
                [this, k] { release(k, k + 1, k == 19); });
            break;
        case 13:
        case 20:
            play("object entry.mp3");
            kitchen::slideIn({panBack_, panFront_}, kSlideIn, true, [this, k] { stepDone(k, panBack_, true); },
                             [this, k] {
                                 f_.panel.restorePlate(k);
                                 ShowHint(3);
                                 armed_ = kKnobOn;
                             });
            break;
        case 14:
        case 23:
            play("object entry.mp3");
            f_.carrier->setPosition(kSugarRest + Vec2(0, 1000));
            f_.carrier->setTexture("rainbow_suger_use.png");
            f_.carrier->setAnchorPoint(Vec2(1, 0));
            f_.carrier->runAction(eng::Sequence::create(
                eng::Spawn::create(eng::EaseBackOut(eng::MoveTo::create(0.5, kSugarRest)), eng::RotateTo::create(0.5, -120)),
                eng::CallFunc::create([this] { meterStart(kSugar, true, 1); })));
            break;
        case 15:
            play("object entry.mp3");
            f_.carrier->setTexture("triffle_jug_anim_1.png");
            f_.carrier->setPosition(241, 1620);
            f_.carrier->setRotation(0);
            f_.carrier->setLocalZOrder(111);
            f_.carrier->runAction(eng::Sequence::create(eng::EaseBackOut(eng::MoveBy::create(0.5, kDown)),
                                                        eng::CallFunc::create([this] {
                                                            f_.carrier->setLocalZOrder(100);
                                                            meterStart(kWater);
                                                        })));
            break;
        case 16:
        case 24:
            play("object entry.mp3");
            if (k == 24) spoon_->setPosition(kStirSpoonAbove);
            spoonDown(k == 16 ? kStirSugar : kStirJuice);
            break;
        case 17:
            play("object entry.mp3");
            f_.carrier->setPosition(kCutProduceRest - kPlateBack);
            f_.carrier->setTexture(kCutResults[kSixth]);
            kitchen::slideIn({cuttingPlate_, f_.carrier}, kPlateBack, false,
                             [this] {
                                 AddParticle(this, f_.carrier->position());
                                 kitchen::after(this, 1.0f, [this] {
                                     armed_ = kCutProduce;
                                     ShowHint(8);
                                 });
                             },
                             {});
            break;
        case 18:
        case 21:
        case 22: {
            static const char* const kMoves[3] = {"rainbow_green_onion_move.png", "rainbow_orange_juice_move.png",
                                                  "rainbow_red_juice_move.png"};
            const int i = k == 18 ? 0 : k - 20;
            const int armed = k == 18 ? kGreenOnion : k == 21 ? kOrangeJuice : kRedJuice;
            if (k != 22) {
                berryBowlBack_->setPosition(kBerryBowlOverPan);
                berryBowlFront_->setPosition(kBerryBowlOverPan);
            }
            play("object entry.mp3");
            f_.carrier->setPosition(kBerryBowlOverPan - kDown);
            f_.carrier->setTexture(kMoves[i]);
            f_.carrier->runAction(eng::Sequence::create(eng::MoveBy::create(0.5, kDown), eng::CallFunc::create([this, armed] {
                                                            meterStart(armed, false, 0, 1.0f);
                                                            AddParticle(this, f_.carrier->position());
                                                        })));
            break;
        }
        default: break;
    }
}

void Rainbow_Salad_View::spoonDown(int armed) {
    spoon_->runAction(eng::Sequence::create(eng::MoveBy::create(0.5, kDown),
                                            eng::CallFunc::create([this] { AddParticle(this, spoon_->position()); }),
                                            eng::DelayTime::create(1.0),
                                            eng::CallFunc::create([this, armed] { meterStart(armed, false, 0, 0, spoon_); })));
}

// ---- the knob ---------------------------------------------------------------------------------

void Rainbow_Salad_View::knobOn() {
    armed_ = kNone;
    stove_.lightUp();
    stoveSound_ = stove_.loopId();
    knobTurned();
    const int pan = f_.panel.nextIndex();
    stove_.knob()->runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                                   eng::CallFunc::create([this, pan] { release(pan, pan + 1, false); })));
}

// The knob turned either way: the arrow away, the burst at the knob.
void Rainbow_Salad_View::knobTurned() {
    f_.hideHint();
    f_.carrier->setTag(0);
    AddParticle(this, S(kKnobBurst.x, kKnobBurst.y));
}

// Off: the stove stops (its loop, stopped by the stirring before, has nothing left to stop), then
// stove, pan and the pan's syrup leave: the red syrup when the spoon of the second syrup was the
// next tool, the water of the first syrup otherwise.
void Rainbow_Salad_View::knobOff() {
    armed_ = kNone;
    stove_.turnOff();
    knobTurned();
    const int next = f_.panel.nextIndex();
    eng::Sprite* syrup = next == 24 ? panRed_ : panWater_;
    runAction(eng::Sequence::create(
        eng::DelayTime::create(1.5), eng::CallFunc::create([this, syrup] {
            steam_->setVisible(false);
            slide({panFront_, panBack_, syrup, stove_.stove(), stove_.knob()}, kSlideIn * -1.0f);
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this, next] { release(next, next + 1, false); })));
}

// ---- the sugar --------------------------------------------------------------------------------

// Pressed: the meter starts rising and the spoon swings over the pan, sprinkling, with "salt
// add.mp3" at most every 0.7 s (the pan front's delay is its clock).
void Rainbow_Salad_View::pressSugar() {
    hideSettingOnShare();
    panFront_->setLocalZOrder(111);
    f_.pressShaker(sugarParticle_, panFront_, S(kSugarSwing.x, kSugarSwing.y), S(kSugarRest.x, kSugarRest.y), panSugar_);
    panSugar_->setTag(10);
}

// Let go, wherever the finger is: the hold is rated and the hold is over (the armed step cleared,
// so that the next tool's object coming down is not taken for the sugar spoon).
void Rainbow_Salad_View::releaseSugar() {
    sugarParticle_->stopSystem();
    panSugar_->setTag(0);
    f_.carrier->setAnchorPoint(Vec2(0.5f, 0.5f));
    f_.carrier->setTag(-1);
    f_.carrier->stopAllActions();
    panFront_->setLocalZOrder(1);
    rate();
    park(f_.carrier);
    armed_ = kNone;
    const int tool = f_.panel.nextIndex();
    kitchen::after(this, 1.0f, [this, tool] {
        Go_Progressbar();
        stepDone(tool, panSugar_, false, kHandOverAfter, [this, tool] { release(tool, tool + 1, false); });
    });
}

// ---- water, stirring --------------------------------------------------------------------------

void Rainbow_Salad_View::pourWater() {
    TapSound();
    armed_ = kNone;
    rate();
    f_.carrier->runAction(eng::Animate::create(kitchen::frameList("triffle_jug_anim_%d.png", {1, 3}, 0.4f)));
    eng::Sprite* stream = kitchen::prop(this, "MSV_water_jug_water_anim_1.png", Vec2(331, 502), 100);
    stream->setScaleX(-1);
    stream->setVisible(false);
    play("water pour.mp3");
    panWater_->setTexture("triffle_pan_water.png");
    panWater_->setVisible(true);
    panWater_->setOpacity(0);
    panWater_->runAction(eng::Sequence::create(eng::DelayTime::create(0.8), eng::FadeIn::create(1.0)));
    panFront_->setLocalZOrder(111);
    const int tool = f_.panel.nextIndex();
    stream->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.8), eng::Show::create(),
        eng::Animate::create(kitchen::frameList("MSV_water_jug_water_anim_%d.png", {1, 2, 3}, 0.2f, 4)),
        eng::CallFunc::create([this, stream, tool] {
            stream->setVisible(false);
            steam_->resetSystem();
            Go_Progressbar();
            panFront_->setLocalZOrder(1);
            park(f_.carrier);
            stepDone(tool, panBack_, false);
        }),
        eng::DelayTime::create(kHandOverAfter), eng::CallFunc::create([this, tool] { release(tool, tool + 1, true); })));
}

// The spoon stirs until the pan's frames are done; then every sound stops (the stove's loop with
// them) and the step goes on by its kind.
void Rainbow_Salad_View::stir(int armed) {
    armed_ = kNone;
    TapSound();
    play("whisk stir.mp3");
    f_.carrier->setTag(0);
    rate();
    kitchen::after(this, 1.0f, [this] { Go_Progressbar(); });
    spoon_->setTexture("BurgerViewMainSpoonMix2.png");
    spoon_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(1.0, Vec2(-120, 0)), eng::MoveBy::create(1.0, Vec2(120, 0)))));
    panSugar_->runAction(eng::FadeOut::create(1.0));

    eng::Sprite* node = panWater_;
    eng::Animation* anim = nullptr;
    float wait = kHandOverAfter;
    std::function<void()> stopped, last;
    switch (armed) {
        case kStirSugar:
            steam_->setTotalParticles(200);
            anim = kitchen::frameRange("rainbow_water_salt_anim_%d.png", 1, 5, 0.3f);
            stopped = [this] { star(16); };
            last = [this] { release(16, 17, true); };
            break;
        case kStirOnion:
            panGreens_->setVisible(false);
            panOnion_->setVisible(false);
            panWater_->setPosition(408, 480);
            anim = kitchen::frameRange("rainbow_onion_anim_%d.png", 1, 6, 0.3f);
            wait = 1.0f;
            last = [this] {
                armed_ = kKnobOff;
                ShowHint(3);
            };
            break;
        default:
            node = panRed_;
            anim = kitchen::frameList("pan_red_lquid_%d.png", {1, 2, 3, 2, 1, 2}, 0.3f);
            stopped = [this] { star(24); };
            last = [this] {
                f_.panel.restorePlate(24);
                ShowHint(3);
                armed_ = kKnobOff;
            };
            break;
    }
    node->runAction(eng::Sequence::create(eng::Animate::create(anim), eng::CallFunc::create([this, node, stopped] {
                                              eng::Audio::getInstance()->stopAllEffects();
                                              spoon_->stopAllActions();
                                              park(spoon_);
                                              AddParticle(this, node->position());
                                              if (stopped) stopped();
                                          }),
                                          eng::DelayTime::create(wait), eng::CallFunc::create(last)));
}

// ---- the cut produce into the pan -------------------------------------------------------------

void Rainbow_Salad_View::pickCutProduce(Vec2 p) {
    // Taken again on its way back onto the plate, it stops there.
    f_.items.stop(f_.carrier);
    TapSound();
    f_.objectDrag = true;
    hideSettingOnShare();
    f_.carrier->setPosition(p);
    ShowHint(7);
}

void Rainbow_Salad_View::dragCutProduce(Vec2 p) {
    f_.carrier->setPosition(p);
    if (!f_.carrier->boundingBox().containsPoint(kIntoPan)) return;
    f_.hideHint();
    f_.objectDrag = false;
    showSettingOnShare();
    armed_ = kNone;
    cuttingPlate_->runAction(eng::MoveBy::create(0.5, kPlateBack * -1.0f));
    f_.carrier->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, kIntoPan), eng::MoveBy::create(0.5, Vec2(0, -20)), eng::CallFunc::create([this] {
            park(f_.carrier);
            panGreens_->setVisible(true);
            stepDone(17, panGreens_, true);
        }),
        eng::DelayTime::create(kHandOverAfter), eng::CallFunc::create([this] { release(17, 18, false); })));
}

// Let go away from the pan: back onto the plate, to be picked up again.
void Rainbow_Salad_View::releaseCutProduce() {
    f_.hideHint();
    f_.items.goBack(f_.carrier, kCutProduceRest, kitchen::WayBack::glide(0.2f), [this] { ShowHint(8); });
}

// ---- bowls tipped over the pan ----------------------------------------------------------------

void Rainbow_Salad_View::tipGreenOnion() {
    tipBowl("ingredient add in mixer.mp3");
    panOnion_->setVisible(true);
    panOnion_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(1.0, S(413, 476)), eng::RotateTo::create(1.0, 0)),
        eng::CallFunc::create([this] {
            bowlEmptied();
            stepDone(18, panBack_, false, kHandOverAfter, [this] {
                // No tool for this spoon: it comes by itself.
                f_.panel.restorePlate(18);
                play("object entry.mp3");
                spoon_->setPosition(kStirSpoonAbove);
                spoonDown(kStirOnion);
            });
        })));
}

void Rainbow_Salad_View::pourJuice(int armed) {
    const bool orange = armed == kOrangeJuice;
    panFront_->setLocalZOrder(111);
    TapSound();
    armed_ = kNone;
    if (orange) play("water pour.mp3");
    rate();
    if (!orange) play("water pour.mp3");
    park(f_.carrier);
    eng::ProgressTimer* juice = orange ? orangeSyrup_ : redSyrup_;
    juice->setVisible(true);
    berryBowlBack_->setVisible(true);
    berryBowlFront_->setVisible(true);
    eng::ParticleSystem* falling =
        eng::ParticleSystem::create(orange ? "rainbow_orange_liquid.plist" : "rainbow_red_liquid.plist");
    falling->setPosition(550, 556);
    addChild(falling, 1);
    if (orange) {
        panOrange_->runAction(eng::FadeIn::create(2.0));
    } else {
        panOrange_->runAction(eng::FadeOut::create(2.1));
        panRed_->runAction(eng::FadeIn::create(2.0));
    }
    const int tool = f_.panel.nextIndex();
    juice->runAction(eng::Sequence::create(
        eng::ProgressTo::create(2.0, 0), eng::CallFunc::create([this, falling, orange, tool] {
            falling->setVisible(false);
            berryBowlBack_->setVisible(false);
            berryBowlFront_->setVisible(false);
            Go_Progressbar();
            panFront_->setLocalZOrder(1);
            park(f_.carrier);
            stepDone(tool, panBack_, false);
            if (orange) steam_->setVisible(true);
        }),
        eng::DelayTime::create(kHandOverAfter), eng::CallFunc::create([this, tool] { release(tool, tool + 1, false); })));
}
