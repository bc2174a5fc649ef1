// The bowl mix: flour spooned from a jar dragged over the bowl, milk, water and cream poured on the
// meter, sugar poured while the bag is held, the hand mixer started with a tap on its head.
#include "dishes/milkshake/milkshake_steps.h"
#include "dishes/milkshake/milkshake_view.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using namespace kitchen::names;

using eng::Vec2;
using namespace milkshake;

namespace {

// Brings the bowl's ingredients and mixer in, then animates the pour or the mixing. bowlTool()
// starts a tool by its number and leaves the scene waiting, through a scene state or the flour
// jar's tag; the separate pour methods take over from there. Flour, milk, water, cream and the
// sugar release all end through twoCalls, whose first callback tidies up and gives the star and
// whose second hands over to the next tool. The carrier is shared by the ingredients, so it has to
// be parked or given a new picture before it can play another part.
void play(const char* file, bool loop = false) { eng::Audio::getInstance()->playEffect(file, loop); }

// A stream picture on the carried item showing its frames for ever.
eng::Sprite* stream(eng::Node* carrier, const char* format, int frames, Vec2 at, float rotation) {
    // The first frame is also the starting picture, so "MSV_cream_anim_%d.png" begins as
    // "MSV_cream_anim_1.png". The loop has no end of its own, which is why callers keep the
    // returned sprite and stop it when their pour finishes.
    eng::Sprite* s = kitchen::prop(carrier, getFormatedString(format, 1), at);
    s->setRotation(rotation);
    s->runAction(eng::RepeatForever::create(eng::Animate::create(kitchen::frameRange(format, 1, frames, 0.3f))));
    return s;
}

}  // namespace

void milkshakeview::bowlParticle() { AddParticle(this, kBowlParticle); }

// Takes tools 0 to 5 and ignores other numbers. Milk, water and cream go straight to the meter on
// arrival, the flour waits to be picked up, the sugar waits for a press, and the mixer comes in as
// its own node instead of on the carrier.
void milkshakeview::bowlTool(int k) {
    switch (k) {
        case 0:
            bringIn("MSV_move_flour.png", Vec2(-700, 429), Vec2(234, 429), [this] {
                AddParticle(this, f_.carrier->position());
                ShowHint(1);
                // The carrier only played the jar during the entry. It is parked and the real jar
                // shown in its place, which frees the carrier to become the spoon in pickFlour().
                park(f_.carrier);
                flourJar_->setVisible(true);
            });
            break;
        case 1: bringIn("MSV_milk_bottle.png", Vec2(664, 1469), Vec2(664, 469), [this] { meterStart(kMilk); }); break;
        case 2:
            f_.caption("Tap And Hold", true, false);
            f_.carrier->setTexture("MSV_suger_bag.png");
            f_.carrier->setPosition(659, 1509);
            ComeProgressBar(1);
            f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, Vec2(659, 509)),
                                                        eng::CallFunc::create([this] {
                                                            AddParticle(this, f_.carrier->position());
                                                            // The state is set on arrival and not earlier, so
                                                            // the bag is not announced as ready for pressing
                                                            // while it is still dropping from y 1509 to 509.
                                                            setState(kSugarBag);
                                                        })));
            break;
        case 3: bringIn("MSV_water_jug_1.png", Vec2(679, 1515), Vec2(679, 515), [this] { meterStart(kWater); }); break;
        case 4: bringIn("MSV_cream_bowl.png", Vec2(666, 1429), Vec2(666, 429), [this] { meterStart(kCream); }); break;
        case 5:
            // Starts 1000 units above its resting place, at (464, 1456), and drops to (464, 456)
            // in half a second.
            handMixer_->setPosition(kMixerAt + Vec2(0, 1000));
            handMixer_->setVisible(true);
            handMixer_->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, kMixerAt), eng::CallFunc::create([this] {
                                                            AddParticle(this, handMixer_->position());
                                                            ShowHint(10);
                                                            meterStart(kMixer, false, handMixer_);
                                                        })));
            break;
        default: break;
    }
}

// ---- tool 0: the flour ------------------------------------------------------------------------

void milkshakeview::pickFlour(Vec2 p) {
    TapSound();
    f_.hideHint();
    ShowHint(2);
    flourJar_->setTexture("MSV_flour_use.png");
    f_.carrier->setTexture("MSV_flour_spoon_2.png");
    f_.carrier->setPosition(p);
    // The flour step keeps its progress in the jar's tag, not in the scene state: ready, carried,
    // done, over the bowl.
    flourJar_->setTag(kSpoonCarried);
    hideSettingOnShare();
}

// A spoon on its way back follows no finger until it is taken again.
void milkshakeview::dragFlour(Vec2 p) {
    if (f_.items.goingBack(f_.carrier)) return;
    f_.carrier->setPosition(p);
    // The test is on the spoon's bounding box, not on the finger: the drop counts as soon as the
    // box covers (600, 452), even if the finger is elsewhere.
    if (!f_.carrier->boundingBox().containsPoint(kFlourOverBowl)) return;
    showSettingOnShare();
    f_.hideHint();
    // The tag leaves kSpoonCarried before the spoon settles, and kSpoonOverBowl is set only after
    // the meter has started, so the two phases cannot be confused.
    flourJar_->setTag(kJarDone);
    f_.carrier->setPosition(kFlourOverBowl);
    // The spoon was already put on the drop point, so this move covers no distance and acts as a
    // 0.2 second wait before the meter.
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.2, kFlourOverBowl), eng::CallFunc::create([this] {
                                                    kitchen::KitchenFrame::MeterStart m;
                                                    m.stopper = f_.carrier;
                                                    f_.meterStart(m);
                                                    flourJar_->setTag(kSpoonOverBowl);
                                                })));
}

void milkshakeview::releaseFlour() {
    if (f_.items.goingBack(f_.carrier)) return;
    showSettingOnShare();
    // The tag stays kSpoonCarried during the jump back; the goingBack() tests here and in
    // dragFlour() are what keep the returning spoon from being dragged or released again. The jar
    // is ready only once the spoon is parked.
    f_.items.goBack(f_.carrier, kFlourBack, kitchen::WayBack::jump(), [this] {
        park(f_.carrier);
        flourJar_->setTexture("MSV_move_flour.png");
        flourJar_->setTag(kJarReady);
        ShowHint(1);
    });
}

void milkshakeview::pourFlour() {
    rate();
    // Leaves kSpoonOverBowl at once, so the tag no longer offers a pour while this one runs.
    flourJar_->setTag(kJarDone);
    f_.hideHint();
    f_.carrier->setTexture("MSV_flour_spoon_3.png");
    f_.carrier->setPosition(f_.carrier->position() + Vec2(4, 30));
    f_.carrier->setRotation(-10);
    flourDust_->setRotation(10);
    play("flour pour.mp3");
    // The flour leaves the spoon from the top.
    eng::ProgressTimer* spoonFlour = kitchen::drainBar(f_.carrier, "MSV_flour_1.png", Vec2(34, 47));
    spoonFlour->setScale(0.75f);
    // Drains to 0 in two seconds, the same time the flour layer takes to fade in, so the spoon
    // empties while the bowl fills. Change both times together.
    spoonFlour->runAction(eng::ProgressTo::create(2, 0));
    kitchen::prop(this, "MSV_flour_1.png", kParked);
    flourDust_->resetSystem();
    // The bowl's front is raised for the length of the pour and put back to 1 in the first
    // callback. The sugar pour uses the same pair of values.
    bowlFront_->setLocalZOrder(111);
    twoCalls(
        flourLayer_, eng::FadeIn::create(2),
        [this] {
            bowlParticle();
            finishPour();
            flourDust_->stopSystem();
            flourDust_->setVisible(false);
            flourJar_->setVisible(false);
            park(flourJar_);
            bowlFront_->setLocalZOrder(1);
            star(0);
        },
        [this] { handOver(0, 1); });
}

// ---- tools 1 to 4: milk, sugar, water, cream ----------------------------------------------------

void milkshakeview::pourMilk() {
    play("water pour.mp3");
    // Replaces kMilk before the animation starts, so the scene no longer waits for the milk while
    // it is being poured.
    setState(kBusy);
    f_.hideHint();
    f_.carrier->setRotation(-70);
    milkStream_->resetSystem();
    milkStream_->setRotation(70);
    rate();
    twoCalls(
        milkLayer_, eng::FadeIn::create(2),
        [this] {
            bowlParticle();
            finishPour();
            milkStream_->setVisible(false);
            milkStream_->stopSystem();
            setState(kBusy);
            star(1);
        },
        [this] { handOver(1, 2); });
}

// The marker rises while the bag is held; the pour's loop ends with the release (or a fail).
void milkshakeview::pressSugar() {
    // Only starts the pour: the loop sound, the stream and the ticking meter go on until
    // releaseSugar(), which does the rating, the star and the handover.
    f_.meter.holdLoop("flour pour.mp3");
    setState(kSugarPouring);
    f_.hideHint();
    f_.carrier->setRotation(-85);
    sugarStream_->setRotation(85);
    bowlFront_->setLocalZOrder(111);
    sugarStream_->resetSystem();
    f_.meter.startTick();
    // The sugar in the bowl appears over a fixed second, however long the bag is held.
    sugarLayer_->runAction(eng::FadeIn::create(1));
}

// A release anywhere ends the pour.
void milkshakeview::releaseSugar() {
    // Stops every effect that is playing, not just the pour's loop.
    eng::Audio::getInstance()->stopAllEffects();
    showSettingOnShare();
    // Leaves kSugarPouring straight away, so a further release does not find a pour to end.
    setState(kNothing);
    // The rating comes with the release, since that is what fixes the amount; the other pours rate
    // as they begin.
    rate();
    twoCalls(
        sugarLayer_, eng::DelayTime::create(0.2),
        [this] {
            bowlParticle();
            finishPour();
            bowlFront_->setLocalZOrder(1);
            sugarStream_->setVisible(false);
            setState(kBusy);
            star(2);
        },
        [this] { handOver(2, 3); });
}

void milkshakeview::pourWater() {
    setState(kBusy);
    rate();
    f_.hideHint();
    play("water pour.mp3");
    f_.carrier->setTexture("MSV_water_jug.png");
    f_.carrier->setRotation(-64);
    // Turned by 64 against the jug's -64, so the water falls straight although its carrier is
    // tilted. The cream does the same with 58 and -58.
    eng::Sprite* water = stream(f_.carrier, "MSV_water_jug_water_anim_%d.png", 3, Vec2(-18, 156), 64);
    twoCalls(
        waterLayer_, eng::FadeIn::create(3),
        [this, water] {
            // The frame loop repeats for ever, so it is stopped here by hand before the sprite is
            // hidden.
            water->stopAllActions();
            water->setVisible(false);
            finishPour();
            bowlParticle();
            star(3);
        },
        [this] { handOver(3, 4); });  // tool 4 opens page 1: the next-page button pulses
}

void milkshakeview::pourCream() {
    setState(kBusy);
    play("cream pour.mp3");
    f_.hideHint();
    rate();
    f_.carrier->setRotation(-58);
    eng::Sprite* cream = stream(f_.carrier, "MSV_cream_anim_%d.png", 2, Vec2(10, 68), 58);
    twoCalls(
        creamLayer_, eng::FadeIn::create(2),
        [this, cream] {
            bowlParticle();
            finishPour();
            cream->stopAllActions();
            cream->setVisible(false);
            setState(kBusy);
            star(4);
        },
        [this] { handOver(4, 5); });
}

// ---- tool 5: the hand mixer -------------------------------------------------------------------

void milkshakeview::mix(Vec2 p) {
    setState(kNothing);
    f_.hideHint();
    // The mixer jumps to the tapped point, then sweeps at height 456 between x 564 and x 464, a
    // second each way.
    handMixer_->setPosition(p);
    handMixer_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveTo::create(1, Vec2(564, 456)), eng::MoveTo::create(1, kMixerAt))));
    play("ladle stir in bowl.mp3");
    // The water layer is reused as the batter: it is moved into place and given the mixing frames
    // while the cream fades out over it.
    waterLayer_->setPosition(544, 349);
    waterLayer_->runAction(
        eng::RepeatForever::create(eng::Animate::create(kitchen::frameRange("MSV_flour_anim_%d.png", 1, 2, 0.5f))));
    creamLayer_->runAction(eng::FadeOut::create(0.5));
    rate();
    // The carrier serves only as a timer here. The progress bar goes at 0.2 seconds and the mixing
    // ends at 2.2.
    f_.carrier->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.2), eng::CallFunc::create([this] { Go_Progressbar(); }), eng::DelayTime::create(2),
        eng::CallFunc::create([this] {
            waterLayer_->stopAllActions();  // the batter keeps its last frame
            bowlParticle();
            setState(kNothing);
            handMixer_->setTag(0);
            park(handMixer_);
            handMixer_->setVisible(false);
            star(5);
            // The last bowl tool does not use handOver(): the scene itself changes, by a sweep to
            // the strawberries.
            kitchen::after(this, kHandOverAfter, [this] { sweepToStrawberries(); });
        })));
}
