/*
 * Runs each of the eight items through a chain: a panel tap reaches bringTool, the step's
 * animation ends in complete, and complete gives the frame a callback that ends in handOver. Six
 * items stop midway: bringTool arms a state and timingTap carries on when the tool is tapped,
 * while items 3 and 5 go to complete on a plain delay. stepState and busy are references into f_,
 * so a write here changes the frame's own state. stepState holds an item number between steps and
 * an armed value from 21 to 26 during one. handOver moves it to the next item, or replaces the
 * scene after item 7.
 */
#include "dishes/icecream/ice_cream_view.h"

#include "dishes/icecream/icecream_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"

using eng::Vec2;
using icecream::forever;
using icecream::hidden;
using icecream::kPour;
using icecream::kTapRightTime;
using icecream::moveAway;
using icecream::play;
using kitchen::after;
using kitchen::frameRange;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

const char* const kStir = "whisk stir.mp3";

// The six timed tools: the tool sprite's picture, where it comes to rest (it comes down from 500
// above), whether "panel entry.mp3" sounds as it comes, and the state it arms.
struct TimedTool {
    // Panel item number. Items 3 and 5 have no row, and complete relies on that to tell the frame
    // which steps used the meter.
    int item;
    const char* picture;
    // Unscaled design coordinates: bringTool passes them through S() and adds the 500 of height
    // afterwards.
    float x, y;
    bool sound;
    // Not derivable from the item number, since the rows skip 3 and 5: item 4 arms kSauce, which
    // is 24, and item 7 arms kMixer, which is 26.
    int armed;
};
const TimedTool kTimed[] = {
    {0, "Icecream_chocan.png", 533, 541, true, IceCreamView::kChocolate},
    {1, "MSV_water_jug_1.png", 573, 503, false, IceCreamView::kWater},
    {2, "IceCreamViewSpoon.png", 571, 455, false, IceCreamView::kSpoon},
    {4, "Icecream_sausebottle.png", 671, 498, true, IceCreamView::kSauce},
    {6, "IceCream_Milk_Glass.png", 656, 454, true, IceCreamView::kMilk},
    {7, "IceCream_Use_Mixer.png", 688, 423, false, IceCreamView::kMixer},
};

// Gives null for an item without a row. bringTool dereferences the result unchecked, so an untimed
// item has to return before that point.
const TimedTool* timedTool(int item) {
    for (const TimedTool& t : kTimed)
        if (t.item == item) return &t;
    return nullptr;
}

// The easing swings past both ends but the net shift is exactly dy, so the jug's dropBy(-500) on
// arrival and dropBy(500) on leaving cancel out.
eng::Action* dropBy(float dy) { return eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, dy))); }
// Three strokes to the left and back.
eng::Action* strokes(float half) {
    // Each pair of moves cancels, so the tool ends where it began. The whole takes six halves: 2.7
    // s for the spoon at 0.45 and 3.6 s for the mixer at 0.6.
    return eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(half, Vec2(-200, 0)), eng::MoveBy::create(half, Vec2(200, 0))), 3);
}

}  // namespace

eng::Scene* IceCreamView::createScene() { return eng::Scene::with<IceCreamView>(); }

IceCreamView* IceCreamView::create() { return eng::create<IceCreamView>(); }

bool IceCreamView::init() {
    if (!eng::Layer::init()) return false;
    icecream::begin(f_, this, "IceCreamView", 0, false);
    buildProps();
    CommonPanelExit(firstBowl_, 0);
    CommonPanelEntry(firstBowl_, 0);
    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

// The table, the panel and the meter, in the order they are drawn.
void IceCreamView::buildProps() {
    secondBowl_ = prop(this, "IceCream1_UseBowl1.png", S(548, 318));
    CommonPanelExit(secondBowl_, 1);
    firstBowl_ = prop(this, "IceCream1_UseBowl1.png", S(478, 318));
    // Built between the bowls and the food, so with equal draw order the layers, streams and tool
    // that follow are drawn over the panel.
    f_.panel.build(this, icecream::panel("IceCream_panelItem%d.png", 8));

    // The chocolate, sauce and milk layers stand in place from the start at opacity 0; their
    // timing taps fade them in to 255.
    chocolateLayer_ = prop(this, "IceCream_Cho_inpan.png", Vec2(466, 369));
    chocolateLayer_->setOpacity(0);
    tiltedCan_ = hidden(prop(this, "Icecream_chocanCross.png", S(533, 541)));
    chocolateStream_ = hidden(prop(this, "Icecream_chocoCross.png", S(484, 446)));
    chocolateStream_->runAction(forever("ChocoAnim%d.png", 3, 0.2f));
    sauceLayer_ = prop(this, "IceCream_Sause_inpan.png", Vec2(555, 357));
    sauceLayer_->setOpacity(0);
    tiltedBottle_ = hidden(prop(this, "Icecream_SauseBottleCross.png", S(671, 498)));
    sauceStream_ = hidden(prop(this, "Icecream_SauseCross.png", S(558, 417)));
    sauceStream_->runAction(forever("ChocoSauseAnim%d.png", 3, 0.1f));
    milkLayer_ = prop(this, "Icecream_milkinbowl.png", Vec2(553, 373));
    milkLayer_->setOpacity(0);
    tiltedGlass_ = hidden(prop(this, "IceCream_milkglass_cross.png", S(656, 454)));
    milkStream_ = hidden(prop(this, "IcreCream_Milk_Cross.png", S(569, 404)));
    // Unlike the other layers, the water starts at scale 0, because waterPours grows it to 1
    // instead of fading it.
    waterLayer_ = prop(this, "IceCream_waterinBowl.png", S(476, 366));
    waterLayer_->setScale(0);
    firstRim_ = hidden(prop(this, "IceCream1_UseBowl1_upper.png", S(478, 318)));
    // Waits 1000 above its resting place, the same distance bringTool moves it down. It is created
    // between the two rims, so the second bowl's rim covers its lower edge when it lands.
    egg_ = prop(this, "Icecream_egg_inbowl.png", S(541, 333) + Vec2(0, 1000));
    secondRim_ = hidden(prop(this, "IceCream1_UseBowl1_upper.png", S(548, 317)));
    // The starting picture and place are only placeholders: bringTool sets texture, visibility and
    // position each time a timed tool is fetched.
    tool_ = prop(this, "BurgerViewCheeseDonePart.png", kParked);
    waterStream_ = hidden(prop(this, "MSV_water_jug_water_anim_1.png", S(480, 426)));
    waterStream_->runAction(forever("MSV_water_jug_water_anim_%d.png", 3, 0.2f));

    kitchen::TimingMeter::Config meter;
    meter.bringIn = kitchen::TimingMeter::BringIn::NoLockTick;
    meter.failTouchOff = true;
    f_.meter.build(this, &f_.gate, meter);
}

// ---- touches ----------------------------------------------------------------------------------

bool IceCreamView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    // The range test keeps plain item numbers 0 to 7 from counting as an armed tool. timingTap
    // clears busy, so by the time the same touch goes on to tapTools the panel is no longer held
    // shut by it.
    if (busy && stepState >= kChocolate && stepState <= kMixer && f_.items.answers(tool_, p)) timingTap();
    f_.tapTools(p, [this](int k) { bringTool(k); });
    return true;
}

void IceCreamView::onTouchesMoved(eng::Touch* touch, eng::Event*) { f_.touchAt(touch); }

void IceCreamView::onTouchesEnded(eng::Touch* touch, eng::Event*) { f_.touchAt(touch); }

// ---- the tools --------------------------------------------------------------------------------

// The panel tap on the next item (the frame has made it glow, bounced it and clicked).
void IceCreamView::bringTool(int item) {
    f_.hideHint();
    // The second bowl has no meter: it slides in and the step completes half a second later, with
    // stepState still at 3.
    if (item == 3) {
        CommonPanelEntry(secondBowl_, 1);
        after(this, 0.5f, [this] { complete(3); });
        return;
    }
    // The egg sprite itself is the moving part here, so tool_ stays untouched and no state is
    // armed.
    if (item == 5) {
        egg_->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.2),
            eng::Spawn::create(CCSoundAction::create("panel entry.mp3", 0.5f, 0), eng::MoveBy::create(0.5, Vec2(0, -1000)))));
        after(this, 0.5f, [this] { complete(5); });
        return;
    }
    const TimedTool& t = *timedTool(item);
    tool_->setTexture(t.picture);
    // Needed because the chocolate, sauce and milk taps hide this shared sprite in favour of a
    // tilted picture.
    tool_->setVisible(true);
    tool_->setPosition(S(t.x, t.y) + Vec2(0, 500));
    switch (item) {
        case 0: firstRim_->setVisible(true); break;
        case 1: tool_->setScaleX(1); break;
        case 4:
            // Sauce, milk and mixer items are tagged done as soon as they are fetched; items 0, 1
            // and 2 are tagged only at the timing tap. The mixer has no tagging in timingTap, so
            // it depends on the line below in this switch.
            f_.panel.tool(4)->setTag(kitchen::kTagDoneTool);
            secondRim_->setVisible(true);
            break;
        case 6: f_.panel.tool(6)->setTag(kitchen::kTagDoneTool); break;
        case 2:
        case 7:
            if (item == 7) f_.panel.tool(7)->setTag(kitchen::kTagDoneTool);
            // Undoes the -60 degrees the jug was tipped by, which the shared sprite would
            // otherwise carry into the spoon's step.
            tool_->setRotation(0);
            tool_->setScaleX(1);
            break;
        default: break;
    }
    ComeProgessBar(0);
    f_.meter.stopBy(tool_);
    f_.caption(kTapRightTime, true, false);
    eng::Action* down = dropBy(-500);
    if (t.sound) down = eng::Spawn::create(CCSoundAction::create("panel entry.mp3", 0.5f, 0), down);
    // The tool lands 0.7 s after the panel tap: 0.2 s of delay and 0.5 s of movement.
    tool_->runAction(eng::Sequence::create(eng::DelayTime::create(0.2), down));
    // Armed at once rather than on landing. From here until handOver, stepState names the waiting
    // tool and not a panel item.
    stepState = t.armed;
}

// A tap on the tool while the meter rises: the rating, then the tool's own part.
void IceCreamView::timingTap() {
    kitchen::showRating(this, StopProgressBar());
    // This is what stops a second tap from rating the tool again, because stepState keeps its
    // armed value until handOver: after the chocolate tap it stays 21 until it becomes 1.
    busy = false;
    switch (stepState) {
        case kChocolate:
            TapButtonSound();
            f_.hideHint();
            // Done at once: a tap on the can's item before its hand-over only shakes it.
            f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
            tool_->setVisible(false);
            HoldTouchOff(2.5f);
            play(kPour);
            tiltedCan_->setVisible(true);
            chocolateStream_->setVisible(true);
            // The fade and the call to complete share 1.83 s, so the stream is hidden just as the
            // layer becomes opaque. Change both together.
            chocolateLayer_->runAction(eng::FadeTo::create(1.83, 255));
            after(this, 1.83f, [this] { complete(0); });
            break;
        case kWater:
            f_.panel.tool(1)->setTag(kitchen::kTagDoneTool);
            HoldTouchOff(2.5f);
            play("water pour.mp3");
            tool_->runAction(eng::RotateTo::create(0.5, -60));
            // Waits for the tilt to finish. complete(1) is reached from the end of waterPours and
            // not from here.
            after(this, 0.5f, [this] { waterPours(); });
            break;
        case kSpoon:
            TapButtonSound();
            f_.hideHint();
            f_.panel.tool(2)->setTag(kitchen::kTagDoneTool);
            HoldTouchOff(2.8f);
            play(kStir);
            tool_->runAction(strokes(0.45f));
            // The water layer is drawn over the chocolate and plays the mixing frames, so the
            // separate chocolate can vanish partway through the stir.
            chocolateLayer_->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::Hide::create()));
            // Nine frames at 0.36 s make 3.24 s, the delay before complete(2).
            waterLayer_->runAction(eng::Animate::create(frameRange("waterchoco%d.png", 1, 9, 0.36f)));
            after(this, 3.24f, [this] { complete(2); });
            break;
        case kSauce:
            HoldTouchOff(1.1f);
            TapButtonSound();
            f_.panel.tool(4)->setTag(kitchen::kTagDoneTool);
            f_.hideHint();
            tool_->setVisible(false);
            tiltedBottle_->setVisible(true);
            sauceStream_->setVisible(true);
            play(kPour);
            sauceLayer_->runAction(eng::FadeTo::create(1.83, 255));
            after(this, 1.83f, [this] { complete(4); });
            break;
        case kMilk:
            f_.panel.tool(6)->setTag(kitchen::kTagDoneTool);
            TapButtonSound();
            f_.hideHint();
            HoldTouchOff(0.12f);
            tool_->setVisible(false);
            tiltedGlass_->setVisible(true);
            milkStream_->setVisible(true);
            milkLayer_->runAction(eng::FadeTo::create(0.8, 255));
            after(this, 1.0f, [this] { complete(6); });
            break;
        case kMixer:
            TapButtonSound();
            f_.hideHint();
            HoldTouchOff(2.8f);
            play(kStir);
            tool_->runAction(strokes(0.6f));
            // Egg and milk are drawn above the sauce layer. Hiding them after 1 s uncovers its
            // mixing frames, six at 0.54 s, which also add up to 3.24 s.
            for (eng::Sprite* s : {egg_, milkLayer_})
                s->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::Hide::create()));
            sauceLayer_->runAction(eng::Animate::create(frameRange("eggchoco%d.png", 1, 6, 0.54f)));
            after(this, 3.24f, [this] { complete(7); });
            break;
        default: break;
    }
}

// The jug tipped: the water pours for 1.93 s, its stream stops, and 1.93 s later the jug rises.
void IceCreamView::waterPours() {
    waterStream_->setVisible(true);
    tool_->setTexture("MSV_water_jug.png");
    waterLayer_->runAction(eng::Sequence::create(eng::ScaleTo::create(1.93, 1), eng::CallFunc::create([this] {
        waterStream_->setVisible(false);
        // Counted from the tap, the step completes after 0.5 s of tilt, 1.93 s of pouring, 1.93 s
        // of waiting and 0.5 s of rising: 4.86 s.
        tool_->runAction(eng::Sequence::create(eng::DelayTime::create(1.93), dropBy(500),
                                               eng::CallFunc::create([this] { complete(1); })));
    })));
}

// Each item's step end: the star's delay and draw order, the wait to the hand-over, the finished
// item's opacity then, the burst (at the bowl, unless the step makes its own), whether the panel
// stays shut until the hand-over, and the step's own part first.
IceCreamView::StepEnd IceCreamView::stepEnd(int item) {
    // Shared burst point; the water row gives its own.
    const Vec2 bowl(472, 371);
    // Rows are picked by position, so their order must follow the panel items 0 to 7. The table is
    // rebuilt on each call and the item is not range checked.
    const StepEnd ends[8] = {
        {1.0f, 100, kAdvanceAfter, kToolDoneDim, true, bowl, false,
         [this] {
             tiltedCan_->runAction(moveAway(Vec2(0, 1000)));
             chocolateStream_->setVisible(false);
         }},
        {kStarDelay, 250, kStepHold, kToolDone, true, Vec2(486, 416), false, {}},
        {1.0f, 100, kAdvanceAfter, kToolDoneDim, true, bowl, true,
         [this] {
             tool_->runAction(moveAway(Vec2(0, 1000)));
             // Clears the first bowl with its rim and contents off to the left before item 3
             // brings in the second one.
             for (eng::Sprite* s : {firstBowl_, firstRim_, waterLayer_}) s->runAction(moveAway(Vec2(-300, 0)));
         }},
        {1.0f, 100, kAdvanceAfter, kToolDoneDim, true, bowl, true, [this] { f_.caption("Great", false, false); }},
        {1.0f, 100, kAdvanceAfter, kToolDoneDim, false, bowl, false,
         [this] {
             PlayParticleToolComplete(this, sauceStream_->position());
             tiltedBottle_->runAction(moveAway(Vec2(0, 1000)));
             sauceStream_->setVisible(false);
         }},
        {1.0f, 100, kAdvanceAfter, kToolDoneDim, false, bowl, true,
         [this] {
             PlayParticleToolComplete(this, egg_->position());
             f_.caption("Good", false, false);
         }},
        {1.0f, 100, kAdvanceAfter, kToolDoneDim, false, bowl, false,
         [this] {
             PlayParticleToolComplete(this, milkStream_->position());
             tiltedGlass_->runAction(moveAway(Vec2(0, 1000)));
             milkStream_->setVisible(false);
         }},
        {1.0f, 100, kHandOverAfter, kToolDoneDim, true, bowl, false, [this] { tool_->runAction(moveAway(Vec2(0, 1000))); }},
    };
    return ends[item];
}

// The step end of an item: burst, star, the input held 3.2 s, the hand-over after the wait.
void IceCreamView::complete(int item) {
    const StepEnd e = stepEnd(item);
    kitchen::KitchenFrame::Done d;
    d.tool = item;
    // True for the six items with a row in kTimed, false for the second bowl and the egg.
    d.meter = timedTool(item) != nullptr;
    d.starDelay = e.starDelay;
    d.starZ = e.starZ;
    d.lock = 0;
    d.advanceAfter = e.wait;
    // Captures the item by value, since the call comes after complete has returned.
    d.advance = [this, item] { handOver(item); };
    d.burst = e.burst;
    d.burstAt = e.burstAt;
    d.first = e.first;
    f_.stepDone(d);
    // Items 2, 3 and 5 skip this and have busy cleared in handOver instead.
    if (!e.shutTillHandOver) busy = false;
}

void IceCreamView::handOver(int item) {
    // Fetched again for the opacity and the shut flag only; the step's own part in first is not
    // run a second time.
    const StepEnd e = stepEnd(item);
    // The last item leaves before the code below, which would otherwise mark an item 8 as next.
    if (item == 7) {
        f_.panel.tool(7)->setOpacity(e.dim);
        f_.replaceWith(makeIceCreamView1Scene());
        return;
    }
    if (item == 1 || e.shutTillHandOver) busy = false;
    f_.markDone(item, e.dim, item + 1);
    // Replaces the armed value with the next item's number, for example 22 with 2 after the water,
    // which ends the timing state.
    stepState = item + 1;
    if (item == 3) {
        // The sauce bottle is on the second page: the arrow waits for the page to be shown.
        ViewCompletAfterHint();
        ScaleInOutEffect(f_.panel.nextButton());
        return;
    }
    // A page turned since the step's lock ended leaves the arrow to that turn's re-hint.
    f_.showStepHintOnView();
}
