/*
 * Mixes the dough in seven steps, 0 to 6, all but the cheese timed by a tap. toolEntry brings the
 * chosen tool in and arms it 0.6 s later together with the meter; the flour spoon must first be
 * dragged to the bowl. armedTaps then finds the armed tool under the finger and starts its pour,
 * stir or crack, which stops the meter for a rating. When the motion is over, endStep clears tool
 * and meter away, gives the star and sets the next item. A tool's opacity is its state, so
 * changing it can arm or disarm the tool.
 */
#include "dishes/pizza/pizza_view1.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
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

namespace {

const kitchen::HintTable kHints = {
    {1, 803, 500, 0},  // the flour spoon at the bag
    {2, 394, 659, 0},  // the bowl, while the spoon is carried
    {3, 133, 541, 0},
    {4, 255, 533, 2},
};

// kSpoonDrop goes to dropHit as it stands; the other points are put through S where they are used.
const Vec2 kSpoonRest(807, 397);
const Vec2 kSpoonDrop(506, 647);  // the drop square of the spoon (50 x 50)
const Vec2 kBowlBurst(434, 464);
const Vec2 kWhiskBurst(334, 593);

void play(const char* file) { eng::Audio::getInstance()->playEffect(file); }

// Three rounds of the stir path, its four legs taking these times.
eng::Action* stirring(float a, float b, float c, float d) {
    // With the first whisk's times a round takes 0.5 + 0.2 + 0.5 + 0.45 = 1.65 s, so three rounds
    // and the 0.1 s lead make 5.05 s, and stir cuts them off at 3.25 s. The second whisk's rounds
    // take 1.4 s each, 4.3 s in all, and are through before its stop at 5 s.
    eng::Action* round = eng::Sequence::create(eng::MoveTo::create(a, S(478, 582)), eng::MoveTo::create(b, S(478, 553)),
                                               eng::MoveTo::create(c, S(244, 553)), eng::MoveTo::create(d, S(244, 582)));
    return eng::Sequence::create(eng::DelayTime::create(0.1), eng::Repeat::create(round, 3));
}

// Endless, so whoever runs it must stop it; stir does so with stopAllActions.
eng::Action* mixerFrames() { return eng::RepeatForever::create(eng::Animate::create(frameRange("mixer_ani%d.png", 1, 2, 0.3f))); }

}  // namespace

eng::Scene* PizzaView1::createScene() { return eng::Scene::with<PizzaView1>(); }

PizzaView1* PizzaView1::create() { return eng::create<PizzaView1>(); }

bool PizzaView1::init() {
    if (!eng::Layer::init()) return false;
    pizza::begin(f_, this, "PizzaView1", 1.0f);
    f_.hints = kHints;
    f_.reHintStyle.holdOff = 0;

    kitchen::ToolPanel::Config panel;
    for (int k = 1; k <= 7; ++k) panel.pictures.push_back(getFormatedString("PizzaPart_2_panelItme_%d.png", k));
    panel.plateSlide = 500;
    f_.panel.build(this, panel);

    // The meter locks by the listener as it comes in; the marker goes back to its start 0.3 s
    // after the meter is parked.
    kitchen::TimingMeter::Config meter = kitchen::TimingMeter::Config::lockedStart(0);
    meter.bringIn = kitchen::TimingMeter::BringIn::TouchOffThenTick;
    meter.markerBackAfter = 0.3f;
    f_.meter.build(this, &f_.gate, meter);

    buildProps();

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

void PizzaView1::buildProps() {
    // Many props wait 1000 off their place and are shifted in by that amount: the bowl goes from
    // 1445 to 445, where its flour layer already lies unseen, the jug from 1617 to 617, the first
    // whisk from -756 to 244. Moving such a start moves the place of arrival too. The egg and the
    // cheese instead go to fixed points given in toolEntry.
    bowl_ = prop(this, "PizzaViewMainBowl.png", S(1445, 419));
    bowl_->runAction(kitchen::enterBy(Vec2(-1000, 0)));
    bowlFlour_ = prop(this, "MSV_bowl_flour.png", S(445, 419));
    bowlFlour_->setOpacity(0);
    spoon_ = prop(this, "PizzaViewMainFloorSpoon.png", S(kSpoonRest.x, kSpoonRest.y));
    CommonPanelExit(spoon_, 1);
    flourBag_ = prop(this, "PizzaViewMainFloor.png", S(783, 328));
    flourBag_->setScale(0.75f);
    CommonPanelExit(flourBag_, 1);
    bowlWater_ = prop(this, "Pizza_bowl_water.png", S(445, 480));
    bowlWater_->setOpacity(0);
    bowlMilk_ = prop(this, "Pizza_bowl_milk.png", S(447, 467));
    bowlMilk_->setOpacity(0);
    bowlFront_ = prop(this, "imgBowlFront.png", S(1445, 419));
    bowlFront_->runAction(kitchen::enterBy(Vec2(-1000, 0)));

    egg_ = prop(this, "Egg_Anim1.png", S(1423, 579));
    cheese_ = prop(this, "Pizzaview1_Cheeze_use.png", S(1463, 513));
    jug_ = prop(this, "MSV_water_jug.png", S(546, 1617));
    milk_ = prop(this, "MSV_milk_bottle.png", S(478, 1605));
    milkStream_ = kitchen::stoppedParticle(milk_, "MSV_milk_part.plist", S(117, 196));
    // The stream is a child of the bottle and turns with it: 70 here cancels the -70 of pourMilk,
    // so the stream keeps its own direction. The spoon's 20 and the jug's 64 do the same.
    milkStream_->setRotation(70);

    // A second sprite for the spoon: spoon_ lies at the bag, this one follows the finger, and
    // pickSpoon and ToolTouchEnd swap which of the two is seen.
    spoonInHand_ = prop(this, "PizzaViewFloorSpoonuse.png", S(538, 668));
    spoonInHand_->setVisible(false);
    spoonFlour_ = eng::Sprite::create("img_floor_in_spoon.png");
    spoonFlour_->setAnchorPoint(Vec2(1, 1));
    spoonFlour_->setPosition(S(144, 118));
    spoonInHand_->addChild(spoonFlour_);
    flourStream_ = kitchen::stoppedParticle(spoonInHand_, "flour_particle.plist", S(25, 29));
    flourStream_->setRotation(20);

    whisk1_ = prop(this, "mixer_ani1.png", S(-756, 582));
    whisk2_ = prop(this, "mixer_ani1.png", S(-645, 575));
}

// ---- touches ----------------------------------------------------------------------------------

bool PizzaView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    if (f_.items.answers(spoon_, p)) pickSpoon(p);
    armedTaps(p);
    return true;
}

void PizzaView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // toolEntry sets held for every tool, so the step id is what tells a carried spoon from a tool
    // that merely came in.
    if (!held || stepId != kSpoonInHand) return;
    spoonInHand_->setPosition(p);
    setSettingVisible(false);
    if (!kitchen::dropHit(spoonInHand_, kSpoonDrop)) return;
    // The spoon lands at the bowl: the meter for the flour.
    held = false;
    setSettingVisible(true);
    meterIn(spoonInHand_);
    f_.hideHint();
    // armedTaps looks for this opacity: from here on a tap on the spoon pours.
    spoonInHand_->setOpacity(kSetDown);
    spoonInHand_->setPosition(S(536, 647));
}

void PizzaView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (f_.gate.busy()) return;
    ToolTouchEnd();
}

void PizzaView1::ToolTouchEnd() {
    if (!held) return;
    held = false;
    if (stepId != kSpoonInHand) return;
    f_.hideHint();
    spoonInHand_->setVisible(false);
    spoon_->setVisible(true);
    // spoon_ was hidden where it was picked up and did not move with the finger, so the hop starts
    // there. busy is cleared only when it lands.
    f_.items.goBack(spoon_, S(kSpoonRest.x, kSpoonRest.y), kitchen::WayBack::jump(0.2f), [this] {
        busy = false;
        ShowHint(1);
    });
}

// Taken again on its hop back, the spoon stays in use: the hop's landing, which frees the panel
// and points at the spoon, does not come.
void PizzaView1::pickSpoon(Vec2 p) {
    f_.items.stop(spoon_);
    stepId = kSpoonInHand;
    held = true;
    TapButtonSound();
    f_.hideHint();
    ShowHint(2);
    spoon_->setVisible(false);
    spoonInHand_->setVisible(true);
    spoonInHand_->setPosition(p);
}

// ---- the tools --------------------------------------------------------------------------------

void PizzaView1::meterIn(eng::Node* stopper) {
    ComeProgessBar(0);
    f_.meter.stopBy(stopper);
    f_.caption("Tap At The Right Time", true, false);
}

// Each tool comes in when chosen; 0.6 s later (a call on its panel item) it is armed with the
// meter in, so that no timing tap rates the meter before it has come.
void PizzaView1::toolEntry(int k) {
    held = true;
    eng::Sprite* item = f_.panel.tool(k);
    switch (k) {
        case 0:
            // Once the spoon and the bag are out, the flour item is not taken again (a spoon let go
            // short of the bowl frees the panel while the spoon is still to be carried).
            f_.panel.setTaken(0);
            CommonPanelEntry(spoon_, 1);
            CommonPanelEntry(flourBag_, 1);
            // No meter yet: the flour's comes when the spoon is dropped at the bowl.
            after(item, 0.6f, [this] {
                pizza::burst(this, S(783, 328));
                ShowHint(1);
            });
            break;
        case 1:
        case 3: {
            eng::Sprite* tool = k == 1 ? jug_ : milk_;
            tool->runAction(kitchen::enterBy(Vec2(0, -1000)));
            after(item, 0.6f, [this, tool] {
                pizza::burst(this, tool->position());
                tool->setOpacity(kArmed);
                meterIn(tool);
            });
            break;
        }
        case 2:
        case 6: {
            eng::Sprite* whisk = k == 2 ? whisk1_ : whisk2_;
            whisk->setPosition(whisk->position() + Vec2(1000, 0));
            after(item, 0.6f, [this, whisk] {
                pizza::burst(this, S(kWhiskBurst.x, kWhiskBurst.y));
                whisk->setOpacity(kArmed);
                meterIn(whisk);
            });
            break;
        }
        case 4:
            cheese_->runAction(kitchen::enterTo(S(463, 513), kitchen::Entry::withSound("tool entry.mp3", true)));
            after(item, 0.6f, [this] {
                pizza::burst(this, S(463, 513));
                f_.caption("Good Job", true, true);
            });
            // The cheese has no meter and nothing to tap, so endPartA, which sends the meter out,
            // is passed over. The star step follows at 1.1 s, half a second after the burst.
            after(this, 1.1f, [this] { endPartB(4); });
            break;
        case 5:
            egg_->runAction(kitchen::enterTo(S(423, 579), kitchen::Entry::withSound("tool entry.mp3", true)));
            after(item, 0.6f, [this] {
                pizza::burst(this, S(446, 645));
                egg_->setOpacity(kArmed);
                meterIn(egg_);
            });
            break;
        default: break;
    }
}

void PizzaView1::armedTaps(Vec2 p) {
    // Each tool is disarmed inside the function started here, so one arming gives one rating.
    if (spoonInHand_->opacity() == kSetDown && hits(this, spoonInHand_, p)) pourFlour();
    if (jug_->opacity() == kArmed && hits(this, jug_, p)) pourWater();
    if (whisk1_->opacity() == kArmed && hits(this, whisk1_, p)) stir(whisk1_);
    if (milk_->opacity() == kArmed && hits(this, milk_, p)) pourMilk();
    if (egg_->opacity() == kArmed && hits(this, egg_, p)) crackEgg();
    if (whisk2_->opacity() == kArmed && hits(this, whisk2_, p)) stir(whisk2_);
}

// Stops the meter and rates the value it returns, so it belongs once in each timed step, while the
// meter is in.
void PizzaView1::rate() { kitchen::showRating(this, StopProgressBar()); }

void PizzaView1::pourFlour() {
    TapButtonSound();
    spoonInHand_->setOpacity(kIdle);
    rate();
    spoonInHand_->setRotation(-20);
    flourStream_->resetSystem();
    spoonFlour_->runAction(eng::MoveTo::create(2.11, S(112, 89)));
    bowlFlour_->setVisible(true);
    bowlFlour_->runAction(eng::FadeTo::create(2.0, 255));
    play("flour pour.mp3");
    // The step ends at 1.52 s, before the 2 s fade is through. endPartA hides the spoon but leaves
    // the bowl's flour alone, so the fade runs on.
    after(this, 1.52f, [this] { endStep(0); });
}

void PizzaView1::pourWater() {
    rate();
    TapButtonSound();
    jug_->setRotation(-64);
    jug_->setOpacity(kIdle);
    // Made only at the pour, so waterStream_ must not be used earlier; endPartA reaches it through
    // the callback below.
    waterStream_ = prop(jug_, "MSV_water_jug_water_anim_1.png", S(-21, 160));
    waterStream_->setRotation(64);
    play("water pour.mp3");
    waterStream_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("MSV_water_jug_water_anim_%d.png", 1, 3, 0.3f))));
    // The step end rides on this fade: stopping bowlWater_'s actions before 1.94 s would lose it
    // and leave the step open.
    bowlWater_->runAction(
        eng::Sequence::create(eng::FadeIn::create(1.94), eng::CallFunc::create([this] { endStep(1); })));
}

// Either whisk: the first stirs the flour into the water, the second the egg and cheese into the
// milk. A whisk is disarmed by its tap, so that a second tap rates nothing.
void PizzaView1::stir(eng::Sprite* whisk) {
    const bool first = whisk == whisk1_;
    whisk->setOpacity(kIdle);
    HoldTouchOff(first ? 3.1f : 4.9f);
    TapButtonSound();
    rate();
    // Each stir hides the loose ingredients and plays frames on the liquid's sprite instead: the
    // egg and cheese give way to the milk's frames, the flour to the water's.
    if (!first) {
        egg_->setVisible(false);
        cheese_->setVisible(false);
    }
    whisk->runAction(mixerFrames());
    if (first) {
        bowlFlour_->setVisible(false);
        eng::Animation* frames = frameRange("Pizza_bowl_waterfloor%d.png", 1, 3, 0.3f);
        frames->setLoops(6);
        bowlWater_->runAction(eng::Animate::create(frames));
        whisk->runAction(stirring(0.5f, 0.2f, 0.5f, 0.45f));
    } else {
        bowlMilk_->runAction(eng::Animate::create(frameRange("MilkEggAnim%d.png", 1, 8, 0.81f)));
        whisk->runAction(stirring(0.5f, 0.2f, 0.5f, 0.2f));
    }
    play("whisk stir.mp3");
    if (first) {
        // The whisk's frames loop for ever and have to be stopped here. The step ends 0.5 s later,
        // 3.75 s after the tap.
        after(this, 3.25f, [this] {
            whisk1_->stopAllActions();
            bowlWater_->stopAllActions();
            after(this, 0.5f, [this] { endStep(2); });
        });
        return;
    }
    // The longer stir plays its sound again at 3.25 s and cuts it off at 5 s; stopAllEffects
    // silences other effects playing at that moment as well.
    after(this, 3.25f, [] { play("whisk stir.mp3"); });
    after(this, 5.0f, [this] {
        whisk2_->stopAllActions();
        eng::Audio::getInstance()->stopAllEffects();
        bowlMilk_->stopAllActions();
        after(this, 0.5f, [this] { endStep(6); });
    });
}

// The bottle is disarmed by its tap, so that a second tap rates nothing.
void PizzaView1::pourMilk() {
    milk_->setOpacity(kIdle);
    TapButtonSound();
    rate();
    milk_->setRotation(-70);
    milkStream_->resetSystem();
    play("milk pour.mp3");
    bowlMilk_->runAction(eng::FadeTo::create(2.0, 255));
    // The water is gone at 1.7 s and the milk full at 2 s, so one replaces the other in the bowl.
    // The callback at 2.05 s sets 255 once more, which fixes the end value.
    bowlWater_->runAction(eng::FadeTo::create(1.7, 0));
    after(this, 2.05f, [this] {
        milk_->stopAllActions();
        milkStream_->stopSystem();
        bowlMilk_->setOpacity(255);
        after(this, 0.5f, [this] { endStep(3); });
    });
}

void PizzaView1::crackEgg() {
    play("egg crack.mp3");
    egg_->setOpacity(kIdle);
    rate();
    egg_->runAction(eng::Animate::create(frameRange("Egg_Anim%d.png", 1, 4, 0.3f)));
    // A separate action, so the 1.5 s run alongside the frames. The cracked egg stays in the bowl
    // until the second stir hides it.
    egg_->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::CallFunc::create([this] { endStep(5); })));
}

// ---- step ends --------------------------------------------------------------------------------

void PizzaView1::endStep(int k) {
    endPartA(k);
    endPartB(k);
}

// The tool's own part of the step end, then the meter out and the burst at the bowl.
void PizzaView1::endPartA(int k) {
    switch (k) {
        case 0:
            flourStream_->stopSystem();
            CommonPanelExit(spoonInHand_, 1);
            CommonPanelExit(flourBag_, 1);
            spoonInHand_->setOpacity(kIdle);
            spoonInHand_->setVisible(false);
            break;
        case 1:
            waterStream_->stopAllActions();
            waterStream_->setVisible(false);
            jug_->setRotation(0);
            jug_->setPosition(kParked);
            break;
        case 2:
            CommonPanelExit(whisk1_, 1);
            whisk1_->setPosition(S(1478, 1605));
            break;
        case 3: milk_->setPosition(milk_->position() + Vec2(1000, 0)); break;
        case 6:
            CommonPanelExit(whisk2_, 1);
            whisk2_->setVisible(false);
            egg_->setVisible(false);
            cheese_->setVisible(false);
            break;
        // The egg's step comes here: it stays in the bowl, and only the meter and the burst below
        // apply.
        default: break;
    }
    Go_Progressbar();
    pizza::burst(this, S(kBowlBurst.x, kBowlBurst.y));
}

void PizzaView1::endPartB(int k) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::starOnly(k);
    d.advanceAfter = k == 6 ? kHandOverAfter : pizza::kNextItemAfter;
    // Runs after the delay, 3 s for steps 0 to 5 and kHandOverAfter for the last; the next item is
    // not marked before then.
    d.advance = [this, k] {
        if (k == 6) {
            // The last step has no next item, so only its own mark is set before the scene
            // changes.
            f_.panel.setDone(6, kIdle);
            f_.replaceWith(makePizzaView2Scene());
            return;
        }
        f_.markDone(k, kIdle, k + 1);
        stepId = k + 1;
        if (k == 3) {
            // The cheese lies on page 2: the down button pulses until the page is turned.
            ViewCompletAfterHint();
            f_.panel.pulseNext({});
        } else {
            ShowHint(0);
        }
    };
    f_.stepDone(d);
    // Cleared right away, without waiting for advance.
    busy = false;
}
