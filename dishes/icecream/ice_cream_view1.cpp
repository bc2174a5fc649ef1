#include "dishes/icecream/ice_cream_view1.h"

#include "dishes/icecream/icecream_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"

using eng::Vec2;
using icecream::forever;
using icecream::hidden;
using icecream::kPour;
using icecream::kTappable;
using icecream::kTapRightTime;
using icecream::moveAway;
using icecream::play;
using kitchen::after;
using kitchen::frameRange;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

const char* const kMilkPour = "milk pour.mp3";
const char* const kMixerLoop = "mixer sound.mp3";

// The stages the table objects move through (kTappable: a bowl, the jar lid to lift it, the
// saucepan to drag it, the glass box lid).
enum TableTag : int {
    kPicked = icecream::taken(icecream::kTappable),  // a bowl picked; a lid on its way
    kLidBack = 15,                                   // the jar lid, to put it back
    kOnTop = icecream::kSecondStage,   // the saucepan on the mixer; the switch, to start the mixer
    kPoured = 25,                      // the saucepan poured; the switch while the mixer runs or once it is off
    kMixerToStop = icecream::kThirdStage,  // the switch, to stop the mixer
    kJarOpen = 35,                     // the jar lid, to lift it again; the handle, to drag the jar
    kJarDone = icecream::kFourthStage,  // the jar lid lifted again; the jar on the glass box
};

// The milk, the cream and the spoon: where the tool sprite comes down to (from 500 above), its
// scale, the state it arms.
// (the spoon's point multiplied by the screen factors).
struct HeldTool {
    int item;
    Vec2 rest;
    bool scaled;
    float scale;
    int armed;
};
const HeldTool kHeld[] = {
    {2, {572, 622}, false, 0.85f, IceCreamView1::kMilk},
    {3, {583, 616}, false, 1.0f, IceCreamView1::kCream},
    {4, {580, 564}, true, 0.6f, IceCreamView1::kSpoon},
};

}  // namespace

eng::Scene* IceCreamView1::createScene() { return eng::Scene::with<IceCreamView1>(); }

IceCreamView1* IceCreamView1::create() { return eng::create<IceCreamView1>(); }

bool IceCreamView1::init() {
    if (!eng::Layer::init()) return false;
    icecream::begin(f_, this, "IceCreamView1", 1.0f, true);
    f_.takeStyle.effect = kitchen::KitchenFrame::TakeStyle::Effect::Squash;
    f_.takeStyle.hideArrow = true;
    f_.takeStyle.clearEmptyMove = true;
    f_.hints = kitchen::HintTable{
        {1, 451, 330, 0},  {2, 842, 700, 2},  {3, 700, 688, 2},  {4, 747, 591, 2},  {5, 175, 411, 2},
        {6, 565, 266, 2},  {7, 730, 311, 2},  {8, 336, 396, 2},  {9, 734, 485, 2},  {10, 853, 397, 2},
        {12, 856, 388, 2}, {13, 462, 465, 2}, {14, 586, 581, 0},
    };

    kitchen::TimingMeter::Config meter = kitchen::TimingMeter::Config::lockedStart(0);
    meter.failed = [this] { stopMixerSound(); };
    f_.meter.build(this, &f_.gate, meter);

    kitchen::Stove::Config stove;
    stove.loop = "";
    stove.offStopsSteam = false;
    stove_.build(this, stove);
    saucepan_ = prop(this, "NoodleViewUsedSaucepan.png", S(390, 464));
    saucepan_->setScaleX(-1);
    saucepan_->setTag(0);
    CommonPanelExit(saucepan_, 1);
    rim_ = hidden(prop(this, "NoodleViewUsedSaucepanUpPart.png", S(390, 464), 100));
    rim_->setScaleX(-1);

    f_.panel.build(this, icecream::panel("IceCream1_panelItem%d.png", 7));
    for (int k = 1; k < f_.panel.count(); ++k) f_.panel.tool(k)->setTag(0);

    chocolate_[0] = prop(this, "icecream1_bowl1_in_pan.png", Vec2(490, 472), 10);
    tiltedBowl_[0] = hidden(prop(this, "icecream1_bowl1_cross.png", S(588, 577), 105));
    bowlStream_[0] = hidden(prop(this, "icecream1_bowl1_part.png", S(525, 517), 106));
    bowlStream_[0]->runAction(forever("bowl1anim%d.png", 3, 0.2f));
    chocolate_[1] = prop(this, "icecream1_bowl2_in_pan.png", Vec2(490, 480), 10);
    tiltedBowl_[1] = hidden(prop(this, "icecream1_bowl2_cross.png", S(588, 577), 101));
    bowlStream_[1] = hidden(prop(this, "icecream1_bowl2_part.png", S(525, 517), 106));
    bowlStream_[1]->runAction(forever("bowl2anim%d.png", 3, 0.2f));
    for (eng::Sprite* s : chocolate_) s->setOpacity(0);
    milkLayer_ = prop(this, "IceCream1PanMilk.png", S(490, 493), 11);
    milkLayer_->setOpacity(0);
    creamLayer_ = prop(this, "IceCream_CreamInBowl.png", S(489, 510), 15);
    creamLayer_->setOpacity(0);
    tiltedCream_ = hidden(prop(this, "IceCream_CreamBowlCross.png", S(583, 616), 10));
    creamStream_ = hidden(prop(this, "MSV_cream_anim_1.png", S(528, 544), 10));
    creamStream_->runAction(forever("MSV_cream_anim_%d.png", 2, 0.2f));

    f_.makeCarrier(this, "BurgerViewCheeseDonePart.png", 18);
    f_.moveImages = {"", "", "MSV_milk_bottle.png", "MSV_cream_bowl.png", "BurgerViewMainSpoonMix2.png", "", ""};
    milkStream_ = kitchen::stoppedParticle(f_.carrier, "MSV_milk_part.plist", Vec2(117, 196));
    milkStream_->setRotation(70);

    bowl_[0] = prop(this, "icecream_selfbowl1.png", Vec2(817, 638), 101);
    bowl_[1] = prop(this, "icecream_selfbowl2.png", Vec2(684, 636), 101);
    for (eng::Sprite* s : bowl_) s->setTag(0);
    buildMixer();
    buildGlassBox();

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

// The jar, its stand and switch, the jar's liquid, handle and lid (all parked to the right but the
// liquid, which waits transparent in place), and the saucepan tipped over the jar.
void IceCreamView1::buildMixer() {
    jar_ = prop(this, "MSV_mixer_back.png", Vec2(713, 428), 2);
    stand_ = prop(this, "MSV_mixer_stand.png", Vec2(710, 299));
    switch_ = prop(this, "MSV_mixer_switch.png", Vec2(715, 273));
    onLabel_ = prop(this, "MSV_mixer_on.png", Vec2(654, 270));
    offLabel_ = prop(this, "MSV_mixer_off.png", Vec2(780, 270));
    jarLiquid_ = prop(this, "Liquid_In_Mixer1.png", Vec2(710, 390));
    jarLiquid_->setOpacity(0);
    handle_ = prop(this, "MSV_mixer_handle.png", Vec2(711, 400));
    lid_ = prop(this, "MSV_mixer_cap.png", Vec2(713, 525), 12);
    for (eng::Sprite* s : {jar_, stand_, switch_, onLabel_, offLabel_, handle_, lid_}) {
        s->setTag(0);
        CommonPanelExit(s, 1);
    }

    tiltedPanBack_ = hidden(prop(this, "icecream_panvross_back.png", Vec2(574, 606)));
    level_ = kitchen::drainBar(this, "icecream_panvross_liquid.png", Vec2(560, 590));
    level_->setVisible(false);
    panStream_ = hidden(prop(this, "Pantomixer1.png", Vec2(688, 491)));
    panStream_->runAction(forever("Pantomixer%d.png", 3, 0.2f));
    tiltedPanFront_ = hidden(prop(this, "icecream_panvross_front.png", Vec2(504, 638)));
}

// The glass box and its lid (parked to the left), and the jar tipped over the box.
void IceCreamView1::buildGlassBox() {
    box_ = prop(this, "IceCreamGlassBox.png", Vec2(318, 297));
    boxLid_ = prop(this, "IceCreamGlassBoxCap.png", Vec2(317, 364));
    boxLid_->setTag(0);
    jarStream_ = hidden(prop(this, "Mixer_Cross_PartAnim1.png", Vec2(406, 345)));
    jarStream_->runAction(forever("Mixer_Cross_PartAnim%d.png", 3, 0.2f));
    tiltedJar_ = hidden(prop(this, "Mixer_cross_back.png", Vec2(488, 450)));
    boxLiquid_ = prop(this, "Liquid_In_GlassBowl.png", Vec2(320, 281));
    boxLiquid_->setOpacity(0);
    boxFront_ = hidden(prop(this, "IceCreamGlassBoxFront.png", Vec2(320, 285)));
    CommonPanelExit(box_, 0);
    CommonPanelExit(boxLid_, 0);
}

// ---- touches ----------------------------------------------------------------------------------

bool IceCreamView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    if (busy && stepState >= kKnobOn && stepState <= kOnBox) armedTap(p);
    f_.tapTools(p, [this](int k) { pick(k); });
    tableTap(p);
    return true;
}

void IceCreamView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (dragging) follow(p);
}

void IceCreamView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!dragging) return;
    // Released away from its target: it jumps back and waits for another try, the home button
    // still hidden.
    dragging = false;
    HideOnShare();
    f_.hideHint();
    busy = true;
    if (stepState == kPanDrag) {
        saucepan_->setLocalZOrder(0);
        saucepan_->setTag(kTappable);
        f_.items.goBack(saucepan_, S(271, 308), kitchen::WayBack::jump(), [this] { ShowHint(5); });
        return;
    }
    handle_->setLocalZOrder(0);
    handle_->setTag(kJarOpen);
    f_.items.goBack(handle_, Vec2(711, 300), kitchen::WayBack::jump(), [this] { ShowHint(12); });
    f_.items.goBack(jar_, Vec2(713, 332), kitchen::WayBack::jump());
    f_.items.goBack(jarLiquid_, Vec2(710, 290), kitchen::WayBack::jump());
}

// The taps of the armed step states.
void IceCreamView1::armedTap(Vec2 p) {
    switch (stepState) {
        case kKnobOn:
            if (stove_.knobHit(p)) knobOn();
            break;
        case kFirstBowl:
        case kSecondBowl: {
            const int k = stepState - kFirstBowl;
            if (f_.items.answers(bowl_[k], p)) pourBowl(k);
            break;
        }
        // The milk, the cream and the spoon are rated only once their meter rises (it comes 0.6 s
        // after the panel tap).
        case kMilk:
            if (f_.meter.ticking() && f_.items.answers(tool(), p)) pourMilk();
            break;
        case kCream:
            if (f_.meter.ticking() && f_.items.answers(tool(), p)) pourCream();
            break;
        case kSpoon:
            if (f_.meter.ticking() && f_.items.answers(tool(), p)) stir();
            break;
        case kKnobOff:
            if (stove_.knobHit(p)) knobOff();
            break;
        case kOnMixer:
            if (saucepan_->tag() == kOnTop && f_.items.answers(saucepan_, p)) pourIntoMixer();
            break;
        case kOnBox:
            if (f_.items.answers(jar_, p)) pourIntoBox();
            break;
        default: break;
    }
}

// The objects on the table answer by their tags, whatever the busy flag says.
void IceCreamView1::tableTap(Vec2 p) {
    auto on = [this, p](eng::Sprite* s, int tag) { return s->tag() == tag && f_.items.answers(s, p); };
    for (int k = 0; k < 2; ++k)
        if (on(bowl_[k], kTappable)) pickBowl(k);
    if (on(lid_, kTappable)) lidOff();
    if (on(lid_, kLidBack)) lidOn();
    if (on(saucepan_, kTappable)) startDrag(true, p);
    if (on(switch_, kOnTop)) mixerOn();
    if (on(switch_, kMixerToStop)) mixerOff();
    if (on(boxLid_, kTappable)) boxLidOff();
    if (on(lid_, kJarOpen)) lidOffAgain();
    if (on(handle_, kJarOpen)) startDrag(false, p);
}

void IceCreamView1::rate() { kitchen::showRating(this, StopProgressBar()); }

// ---- the panel --------------------------------------------------------------------------------

// The panel tap on the next item (the frame has squashed it, clicked and readied the tool sprite).
void IceCreamView1::pick(int item) {
    f_.panel.tool(item)->setTag(kTagUsedTool);
    switch (item) {
        case 0:
            CommonPanelEntry(stove_.stove(), 1);
            after(this, 0.5f, [this] { complete(0); });
            return;
        case 1:
            CommonPanelEntry(saucepan_, 1);
            after(this, 0.5f, [this] { complete(1); });
            return;
        case 5:
            for (eng::Sprite* s : {jar_, stand_, switch_, onLabel_, offLabel_, handle_, lid_}) CommonPanelEntry(s, 1);
            after(this, 0.5f, [this] { complete(5); });
            return;
        case 6:
            CommonPanelEntry(boxLid_, 0);
            CommonPanelEntry(box_, 0);
            after(this, 0.5f, [this] { complete(6); });
            return;
        default: break;
    }
    for (const HeldTool& h : kHeld) {
        if (h.item != item) continue;
        eng::Sprite* t = tool();
        t->setPosition((h.scaled ? S(h.rest.x, h.rest.y) : h.rest) + Vec2(0, 500));
        t->setScale(h.scale);
        t->runAction(kitchen::enterBy(Vec2(0, -500)));
        t->setTag(kTagUsedTool);
        stepState = h.armed;
        after(f_.panel.tool(item), 0.6f, [this] {
            ComeProgessBar(0);
            f_.meter.stopBy(tool());
            f_.caption(kTapRightTime, true, false);
        });
    }
}

// The step end of a panel item: burst, star, plates plain, input held 3.2 s, the busy lock, and
// the hand-over after the wait. Each item's row: the burst (a design point; none where the step
// makes its own), the star's delay and draw order, the busy lock, the wait to the hand-over, and
// the step's own parts, first and at the hand-over.
void IceCreamView1::complete(int item) {
    struct StepEnd {
        bool burst;
        Vec2 burstAt;
        float starDelay;
        int starZ;
        float lock;
        float wait;
        std::function<void()> first;
        std::function<void()> advance;
    };
    const StepEnd ends[7] = {
        {true, {486, 416}, kStarDelay, 250, kStepLock, kStepHold,
         [this] {
             busy = false;
             f_.panel.setNext(1);
             f_.panel.tool(0)->setTag(kTagUsedTool);
         },
         [this] {
             stepState = 1;
             ShowHint(0);
         }},
        {true, {486, 416}, kStarDelay, 250, kStepLock, kHandOverAfter, [this] { stepState = kKnobOn; },
         [this] {
             ShowHint(1);
             rim_->setVisible(true);
         }},
        {false, {}, kStarDelay, 250, 0, 3.0f, {},
         [this] {
             f_.panel.tool(2)->setTag(kitchen::kTagDoneTool);
             f_.panel.setNext(3);
             stepState = 3;
             ShowHint(0);
         }},
        {true, {472, 371}, 1.0f, 100, kStepLock, kAdvanceAfter,
         [this] {
             tiltedCream_->runAction(moveAway(Vec2(0, 1000)));
             creamStream_->setVisible(false);
         },
         [this] {
             f_.panel.tool(3)->setTag(kitchen::kTagDoneTool);
             f_.panel.setNext(4);
             stepState = 4;
             // The spoon is on the second page: the arrow waits for the page to be shown.
             ViewCompletAfterHint();
             ScaleInOutEffect(f_.panel.nextButton());
         }},
        {true, {472, 371}, 1.0f, 100, kStepLock, kAdvanceAfter, [this] { tool()->runAction(moveAway(Vec2(0, 1000))); },
         [this] {
             stepState = kKnobOff;
             ShowHint(1);
             busy = true;
         }},
        {false, {}, kStarDelay, 250, kStepLock, kStepHold,
         [this] {
             PlayParticleToolComplete(this, jar_->position());
             busy = false;
             f_.panel.tool(5)->setTag(kTagUsedTool);
         },
         [this] {
             ShowHint(4);
             lid_->setTag(kTappable);
         }},
        {true, {486, 416}, kStarDelay, 1000000, 1.2f, 1.2f,
         [this] {
             busy = false;
             f_.panel.tool(6)->setTag(kTagUsedTool);
         },
         [this] {
             ShowHint(8);
             boxLid_->setTag(kTappable);
         }},
    };
    const StepEnd& e = ends[item];
    kitchen::KitchenFrame::Done d;
    d.tool = item;
    d.burst = e.burst;
    d.burstAt = e.burstAt;
    d.meter = item == 3 || item == 4;
    d.plainPlate = true;
    d.starDelay = e.starDelay;
    d.starZ = e.starZ;
    d.lock = e.lock;
    d.advanceAfter = e.wait;
    d.first = e.first;
    d.advance = e.advance;
    f_.stepDone(d);
}

// ---- the stove and the bowls ------------------------------------------------------------------

void IceCreamView1::knobOn() {
    stove_.lightUp();
    HoldTouchOff(0.5f);
    f_.hideHint();
    busy = false;
    after(f_.background, 0.5f, [this] {
        stove_.startSteam();
        f_.panel.tool(1)->setTag(kTagUsedTool);
        ShowHint(2);
        bowl_[0]->setTag(kTappable);
    });
}

// A chocolate bowl taken from the table: it comes over the saucepan as the meter starts.
void IceCreamView1::pickBowl(int k) {
    TapButtonSound();
    bowl_[k]->setLocalZOrder(102);
    f_.gate.lock(0.8f);
    busy = true;
    f_.caption(kTapRightTime, true, false);
    ComeProgessBar(0);
    f_.meter.stopBy(bowl_[k]);
    f_.hideHint();
    bowl_[k]->setTag(kPicked);
    bowl_[k]->runAction(eng::MoveTo::create(0.5, Vec2(605, 559)));
    stepState = kFirstBowl + k;
}

void IceCreamView1::pourBowl(int k) {
    busy = false;
    TapButtonSound();
    f_.hideHint();
    rate();
    bowl_[k]->setVisible(false);
    HoldTouchOff(1.2f);
    tiltedBowl_[k]->setVisible(true);
    bowlStream_[k]->setVisible(true);
    play(kPour);
    chocolate_[k]->runAction(eng::FadeTo::create(1.83, 255));
    after(this, 1.83f, [this, k] {
        PlayParticleToolComplete(this, S(472, 371));
        tiltedBowl_[k]->runAction(moveAway(Vec2(0, 1000)));
        bowlStream_[k]->setVisible(false);
        Go_Progressbar();
        f_.gate.lock(1.0f);
        after(this, 1.0f, [this, k] {
            if (k == 0) {
                ShowHint(3);
                bowl_[1]->setTag(kTappable);
                return;
            }
            stepState = 2;
            f_.panel.setNext(2);
            ShowHint(0);
        });
    });
}

// ---- milk, cream and spoon ----------------------------------------------------------------------

void IceCreamView1::pourMilk() {
    f_.gate.lock(4.5f);
    TapButtonSound();
    rate();
    HoldTouchOff(2.1f);
    tool()->setRotation(-70);
    milkStream_->resetSystem();
    play(kMilkPour);
    milkLayer_->runAction(eng::FadeTo::create(1.93, 255));
    after(this, 1.93f, [this] {
        tool()->stopAllActions();
        tool()->setOpacity(255);
        milkStream_->stopSystem();
        milkLayer_->setOpacity(255);
        after(this, 0.5f, [this] {
            tool()->setPosition(tool()->position() + Vec2(1000, 0));
            Go_Progressbar();
            AddParticle(this, "ToolApplyParticle.plist", S(434, 464), false, true, 10);
            busy = false;
            complete(2);
        });
    });
}

void IceCreamView1::pourCream() {
    busy = false;
    TapButtonSound();
    f_.hideHint();
    rate();
    tool()->setVisible(false);
    tiltedCream_->setVisible(true);
    creamStream_->setVisible(true);
    HoldTouchOff(1.2f);
    creamLayer_->runAction(eng::FadeTo::create(1.83, 255));
    play(kMilkPour);
    after(this, 1.83f, [this] { complete(3); });
}

// Three strokes to the left and back, "stir in water.mp3" played whole at the start of each.
void IceCreamView1::stir() {
    busy = false;
    TapButtonSound();
    f_.hideHint();
    rate();
    HoldTouchOff(2.85f);
    auto stroke = [](float dx) {
        return eng::Spawn::create(eng::CallFunc::create([] { play("stir in water.mp3"); }),
                                  eng::MoveBy::create(0.5, Vec2(dx, 0)));
    };
    tool()->runAction(eng::Repeat::create(eng::Sequence::create(stroke(-140), stroke(140)), 3));
    for (eng::Sprite* s : {chocolate_[0], chocolate_[1], creamLayer_}) s->setVisible(false);
    milkLayer_->runAction(eng::Animate::create(frameRange("PanAnim%d.png", 1, 5, 0.3f)));
    after(this, 2.8f, [this] { complete(4); });
}

// The stove off; the saucepan moves aside and the stove leaves.
void IceCreamView1::knobOff() {
    stove_.turnOff();
    f_.hideHint();
    HoldTouchOff(0.5f);
    f_.gate.lock(1.5f);
    after(this, 0.5f, [this] {
        const Vec2 by(-120, -150);
        for (eng::Node* n : {static_cast<eng::Node*>(rim_), static_cast<eng::Node*>(milkLayer_),
                             static_cast<eng::Node*>(stove_.steam())})
            n->runAction(eng::MoveBy::create(0.3, by));
        saucepan_->runAction(eng::Sequence::create(eng::MoveBy::create(0.3, by), eng::CallFunc::create([this] {
            CommonPanelExit(stove_.stove(), 1);
            f_.panel.setNext(5);
            f_.panel.tool(4)->setTag(kTagUsedTool);
            stepState = 5;
            busy = false;
            ShowHint(0);
        })));
    });
}

// ---- the mixer --------------------------------------------------------------------------------

// A lid lifted off or put back: the click, the lid drawn over the rest, a 0.8 s lock, the arrow
// hidden, the lid's new tag and its move; 0.6 s later the arrow `hint` and `then`.
void IceCreamView1::moveLid(eng::Sprite* lid, int tag, eng::Action* move, int hint, std::function<void()> then) {
    TapButtonSound();
    lid->setLocalZOrder(102);
    f_.gate.lock(0.8f);
    f_.hideHint();
    lid->setTag(tag);
    after(f_.background, 0.6f, [this, hint, then] {
        ShowHint(hint);
        if (then) then();
    });
    lid->runAction(move);
}

void IceCreamView1::lidOff() {
    saucepan_->setTexture("IceCreamPanWithMixer.png");
    rim_->setVisible(false);
    milkLayer_->setVisible(false);
    busy = true;
    moveLid(lid_, kPicked, eng::MoveTo::create(0.5, Vec2(540, 204)), 5, [this] { saucepan_->setTag(kTappable); });
}

// A drag of the saucepan (to the mixer) or of the jar (to the glass box) starts.
void IceCreamView1::startDrag(bool saucepan, Vec2 p) {
    TapButtonSound();
    f_.hideHint();
    dragging = true;
    // Taken again on its way back: it stops there and follows the finger.
    for (eng::Node* n : {static_cast<eng::Node*>(saucepan_), static_cast<eng::Node*>(handle_),
                         static_cast<eng::Node*>(jar_), static_cast<eng::Node*>(jarLiquid_)})
        f_.items.stop(n);
    if (saucepan) {
        ShowHint(14);
        saucepan_->setPosition(p);
        stepState = kPanDrag;
        return;
    }
    ShowHint(13);
    handle_->setPosition(p);
    jarLiquid_->setPosition(p);
    jar_->setPosition(p + Vec2(0, 27));
    stepState = kJarDrag;
}

void IceCreamView1::follow(Vec2 p) {
    HideOnShare();
    if (stepState == kPanDrag) {
        saucepan_->setPosition(p);
        saucepan_->setLocalZOrder(30);
        if (!kitchen::dropHit(saucepan_, Vec2(598, 640), eng::Size(100, 100))) return;
        saucepan_->setPosition(Vec2(456, 574));
        saucepan_->setTag(kOnTop);
        stepState = kOnMixer;
    } else {
        handle_->setPosition(p);
        jarLiquid_->setPosition(p);
        jar_->setPosition(p + Vec2(0, 27));
        if (!kitchen::dropHit(handle_, Vec2(438, 432), eng::Size(100, 100))) return;
        handle_->setPosition(Vec2(468, 432));
        jar_->setPosition(Vec2(468, 459));
        jarLiquid_->setPosition(Vec2(468, 432));
        handle_->setTag(kJarDone);
        stepState = kOnBox;
    }
    ShowOnShare();
    f_.hideHint();
    busy = true;
    dragging = false;
    ComeProgessBar(0);
    f_.meter.stopBy(stepState == kOnMixer ? saucepan_ : jar_);
    f_.caption(kTapRightTime, true, false);
}

void IceCreamView1::pourIntoMixer() {
    stove_.steam()->setVisible(false);
    busy = false;
    saucepan_->setTag(kPoured);
    TapButtonSound();
    HoldTouchOff(2.2f);
    f_.hideHint();
    rate();
    saucepan_->setVisible(false);
    for (eng::Node* n : {static_cast<eng::Node*>(tiltedPanFront_), static_cast<eng::Node*>(tiltedPanBack_),
                         static_cast<eng::Node*>(level_), static_cast<eng::Node*>(panStream_)})
        n->setVisible(true);
    play(kPour);
    level_->runAction(eng::ProgressTo::create(1.83, 0));
    jarLiquid_->runAction(eng::FadeTo::create(1.83, 255));
    after(this, 1.84f, [this] {
        PlayParticleToolComplete(this, S(472, 371));
        tiltedPanFront_->runAction(moveAway(Vec2(0, 1000)));
        tiltedPanBack_->runAction(moveAway(Vec2(0, 1000)));
        panStream_->setVisible(false);
        Go_Progressbar();
        f_.gate.lock(1.0f);
        after(this, 1.0f, [this] {
            ShowHint(6);
            lid_->setTag(kLidBack);
        });
    });
}

void IceCreamView1::lidOn() {
    moveLid(lid_, kPicked, eng::MoveTo::create(0.5, Vec2(713, 525)), 7, [this] { switch_->setTag(kOnTop); });
}

// The mixer runs: its loop, the meter, the liquid turning; the switch answers again after 2.5 s.
void IceCreamView1::mixerOn() {
    TapButtonSound();
    switch_->setFlippedX(true);
    f_.hideHint();
    switch_->setTag(kPoured);
    mixerSound_ = eng::Audio::getInstance()->playEffect(kMixerLoop, true);
    f_.caption(kTapRightTime, true, false);
    ComeProgessBar(0);
    f_.meter.stopBy(switch_);
    jarLiquid_->runAction(forever("Liquid_In_Mixer%d.png", 5, 0.1f));
    HoldTouchOff(1.0f);
    after(f_.background, 2.5f, [this] {
        ShowHint(7);
        switch_->setTag(kMixerToStop);
    });
}

void IceCreamView1::stopMixerSound() {
    eng::Audio::getInstance()->stopEffect(mixerSound_);
    mixerSound_ = 0;
}

void IceCreamView1::mixerOff() {
    TapButtonSound();
    f_.hideHint();
    switch_->setTag(kPoured);
    rate();
    stopMixerSound();
    after(f_.background, 0.5f, [this] {
        Go_Progressbar();
        jarLiquid_->stopAllActions();
        jarLiquid_->setTexture("Liquid_In_Mixer5.png");
        for (eng::Sprite* s : {stand_, onLabel_, offLabel_, switch_}) CommonPanelExit(s, 1);
        for (eng::Sprite* s : {jarLiquid_, jar_, handle_, lid_}) s->runAction(moveAway(Vec2(0, -100)));
        stepState = 6;
        ShowHint(0);
        f_.panel.setNext(6);
    });
}

// ---- the glass box ----------------------------------------------------------------------------

void IceCreamView1::boxLidOff() {
    moveLid(boxLid_, kPicked, moveAway(Vec2(0, 1000)), 9, {});
    lid_->setTag(kJarOpen);
}

void IceCreamView1::lidOffAgain() {
    moveLid(lid_, kJarDone, moveAway(Vec2(0, 1000)), 10, [this] { handle_->setTag(kJarOpen); });
}

// The last pour: the jar empties into the glass box and the freezing screen follows 2.84 s later.
void IceCreamView1::pourIntoBox() {
    for (eng::Sprite* s : {stand_, jar_, jarLiquid_, handle_}) s->setVisible(false);
    HoldTouchOff(2.2f);
    busy = false;
    TapButtonSound();
    f_.hideHint();
    play(kPour);
    rate();
    for (eng::Sprite* s : {boxFront_, tiltedJar_, jarStream_}) s->setVisible(true);
    boxLiquid_->runAction(eng::FadeTo::create(1.83, 255));
    after(this, 1.84f, [this] {
        PlayParticleToolComplete(this, S(320, 281));
        tiltedJar_->runAction(moveAway(Vec2(0, 1000)));
        jarStream_->setVisible(false);
        Go_Progressbar();
        f_.gate.lock(1.0f);
        after(this, 1.0f, [this] { f_.replaceWith(makeIceCreamView2Scene()); });
    });
}
