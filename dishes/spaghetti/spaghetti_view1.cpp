/*
 * Boils the noodles, plates them and adds the sauce and three toppings, up to the score board.
 * toolEntry puts a tool's object on the table and sets the awaited code, armedTap finds the step
 * for that code, and the step's nested timed callbacks end in a done description and in handTo,
 * which moves the state to the next tool. The jug, the packet, the spoon and the sauce pan are one
 * carrier sprite that changes its picture, and the topping bowls are likewise one sprite. The
 * steps therefore depend on running in panel order, since each leaves these sprites ready for the
 * next.
 */
#include "dishes/spaghetti/spaghetti_view1.h"

#include <functional>

#include "dishes/spaghetti/spaghetti_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"

using eng::Vec2;
using kitchen::after;
using kitchen::frameRange;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;
using spaghetti::play;

namespace {

const char* const kBowlBack = "speghatti_common_bowl_back.png";

// The topping bowl's working place and its place 1000 above, both as they stand.
const Vec2 kBowlPlace(642, 578);
// toolEntry lowers the bowl by exactly this difference of 1000, so the two places must be changed
// together.
const Vec2 kBowlParked(642, 1578);

// Where the toppings land on the dish, in piece order.
const Vec2 kCorianderOnDish[9] = {{397, 367}, {433, 391}, {487, 392}, {539, 384}, {566, 352},
                                  {541, 316}, {489, 308}, {435, 312}, {398, 332}};
// The tables are as long as the piece lists they serve, nine for the coriander and six for the
// others; topping pairs them by index.
const Vec2 kTomatoOnDish[6] = {{420, 372}, {473, 384}, {528, 376}, {428, 334}, {481, 328}, {541, 333}};
const Vec2 kCheeseOnDish[6] = {{439, 388}, {504, 388}, {560, 354}, {504, 324}, {430, 320}, {376, 349}};

float rnd() { return eng::Random::getInstance()->next01(); }

}  // namespace

eng::Scene* SpaghettiView1::createScene() { return eng::Scene::with<SpaghettiView1>(); }

SpaghettiView1* SpaghettiView1::create() { return eng::create<SpaghettiView1>(); }

// The carrier has to exist before the packet's parts, which are its children, and finishFrame
// comes last.
bool SpaghettiView1::init() {
    if (!eng::Layer::init()) return false;
    spaghetti::beginFrame(f_, this, "SpaghettiView1");
    buildProps();
    buildPanel();
    f_.makeCarrier(this);
    // Both packet parts ride on the carrier, which is also the jug, the spoon and the pan. Scale 0
    // keeps them out of sight until tool 3 makes the carrier the packet.
    packetNoodles_ = prop(f_.carrier, "NoodleViewNoodleInPacket.png", S(127, 92));
    packetNoodles_->setScale(0);
    packetPiece_ = prop(f_.carrier, "NoodleViewNoodlesPaket1.png", S(86, 94));
    packetPiece_->setScale(0);
    buildToppings();

    // The picture the carrier takes when tool i is accepted; an empty one leaves it without any.
    f_.moveImages = {"", "", "MSV_water_jug_1.png", "NoodleViewNoodlesPaket.png", "Speghetti_spoon_move.png",
                     "Speghetti_noodles_dish.png", "Speghatting_pan_with_meat.png", "", "", ""};
    f_.takeStyle.effect = kitchen::KitchenFrame::TakeStyle::Effect::Squash;
    f_.takeStyle.hideArrow = true;
    f_.takeStyle.clearEmptyMove = true;

    spaghetti::finishFrame(f_, this);
    return true;
}

void SpaghettiView1::buildProps() {
    kitchen::Stove::Config stove;
    stove.loop = "";
    stove_.build(this, stove);

    // The water, the bubbles, the noodles and the front rim are children of the saucepan, so
    // knobOff can lift everything with a single move. The rim is added last to lie in front of the
    // rest.
    saucepan_ = prop(this, "NoodleViewUsedSaucepan.png", S(592, 469));
    CommonPanelExit(saucepan_, 1);
    panWater_ = prop(saucepan_, "NoodlesViewPanWaterImg.png", S(117, 103));
    panWater_->setScale(0);
    for (Vec2 at : {Vec2(58, 123), Vec2(186, 125), Vec2(112, 119), Vec2(106, 140)}) {
        eng::Sprite* b = prop(saucepan_, "WaterBubbleFrame_1.png", S(at.x, at.y), 1);
        // Kept invisible until the water is in: the bubbles' actions start earlier, when the knob
        // is turned on.
        b->setVisible(false);
        b->setScale(0);
        b->setRotation(360 * rnd());
        waterBubbles_.push_back(b);
    }
    noodlesInPan_ = prop(saucepan_, "NoodleViewNoodleInPacket1.png", S(141, 133));
    noodlesInPan_->setScale(0);
    const eng::Size pan = saucepan_->contentSize();
    prop(saucepan_, "NoodleViewUsedSaucepanUpPart.png", Vec2(pan.width / 2, pan.height / 2));

    jugStream_ = prop(this, "MSV_water_jug_water_anim_1.png", S(460, 495));
    jugStream_->setVisible(false);
    jugStream_->setScaleX(-1);
    // The three frames, 0.2 s each, loop from the start even while the stream is hidden. pourWater
    // just switches its visibility.
    jugStream_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("MSV_water_jug_water_anim_%d.png", 1, 3, 0.2f))));
    // A second front rim at the saucepan's place, but on the screen instead of in the pan. It does
    // not follow the pan's moves, so knobOff has to remove it separately.
    rimOverlay_ = prop(this, "NoodleViewUsedSaucepanUpPart.png", S(592, 469));
    rimOverlay_->setVisible(false);
}

void SpaghettiView1::buildPanel() {
    kitchen::ToolPanel::Config c;
    for (int k = 1; k <= 10; ++k) c.pictures.push_back(getFormatedString("Spaghetti_2_panelItme_%d.png", k));
    c.order = kitchen::ToolPanel::Order::TagsKept;
    c.plateSlide = 500;
    f_.panel.build(this, c);
}

void SpaghettiView1::buildToppings() {
    // Starts with the coriander picture because that topping comes first; topping sets the later
    // pictures as the bowl rises.
    toppingBowl_ = prop(this, "speghatti_move_corriender_bowl.png", kBowlParked);
    spaghetti::hiddenPieces(this, "Speghetti_bowl_corriender.png", spaghetti::kCorianderPoints, 9, coriander_, 100);
    spaghetti::hiddenPieces(this, "Speghetti_bowl_tomato.png", spaghetti::kBowlPoints, 6, tomato_, 100);
    spaghetti::hiddenPieces(this, "Speghetti_bowl_chese.png", spaghetti::kBowlPoints, 6, cheese_, 100);
    bowlFront_ = prop(this, "speghatti_common_bowl_front.png", kBowlPlace);
    bowlFront_->setVisible(false);
}

// The two endless sequences of every water bubble, side by side. The random numbers are drawn
// once, as the sequences are built, so each one repeats its own timings.
void SpaghettiView1::startBubbles() {
    // Drawn once for the four bubbles, 0.2 to 0.8 s, while the other numbers are drawn anew for
    // each bubble.
    const float grow = 0.2f + 0.6f * rnd();
    for (eng::Sprite* b : waterBubbles_) {
        const float pop = 0.5f + 1.5f * rnd();
        const float size = 0.5f + 0.3f * rnd();
        // One round waits, goes back to the first picture at full opacity and size 0, grows,
        // bursts through frames 2 to 4 and fades. With every random number at 0.5 that is 1.25 +
        // 0.5 + 0.3 + 0.1 = 2.15 s. The first picture must be set again because the burst has
        // replaced it.
        b->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(pop), eng::CallFunc::create([b] { b->setTexture("WaterBubbleFrame_1.png"); }),
            eng::FadeIn::create(0), eng::ScaleTo::create(0, 0), eng::ScaleTo::create(grow, size),
            eng::Animate::create(frameRange("WaterBubbleFrame_%d.png", 2, 4, 0.1f)), eng::FadeOut::create(0.1))));
        const float swell = 0.5f + rnd();
        const float rise = 0.5f + 0.5f * rnd();
        const float fade = 0.5f + 0.5f * rnd();
        // The second loop works on the same scale and opacity. With random numbers of 0.5 it lasts
        // 1 + 0.75 + 0.75 = 2.5 s against 2.15 s for the first, so the two shift against each
        // other and the bubbling looks irregular.
        b->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(swell), eng::Spawn::create(eng::ScaleTo::create(0, 0), eng::FadeOut::create(0)),
            eng::Spawn::create(eng::ScaleTo::create(rise, 1), eng::FadeTo::create(rise, 150)),
            eng::Spawn::create(eng::FadeOut::create(fade), eng::ScaleTo::create(fade, 1.1f)))));
    }
}

// ---- touches ----------------------------------------------------------------------------------

void SpaghettiView1::armedTap(Vec2 p) {
    // The table is built anew at each tap, so it holds the current targets. Four codes share the
    // carrier and three share the bowl: the position alone cannot tell the steps apart, the code
    // must match too.
    eng::Node* object = f_.carrier;
    eng::Node* knob = stove_.knob();
    const struct {
        int code;
        eng::Node* target;
        std::function<void()> step;
    } taps[] = {
        {kPacket, object, [this] { addNoodles(); }},
        {kSpoon, object, [this] { stir(); }},
        {kKnobOn, knob, [this] { knobOn(); }},
        {kJug, object, [this] { pourWater(); }},
        {kKnobOff, knob, [this] { knobOff(); }},
        {kSaucePan, object, [this] { pourSauce(); }},
        {kCorianderBowl, toppingBowl_, [this] { topping(coriander_, 7); }},
        {kTomatoBowl, toppingBowl_, [this] { topping(tomato_, 8); }},
        {kCheeseBowl, toppingBowl_, [this] { topping(cheese_, 9); }},
    };
    for (const auto& t : taps)
        if (t.code == stepType && t.target && hits(this, t.target, p)) {
            // The search ends here because the step may already have changed the state the loop
            // compares with.
            t.step();
            return;
        }
}

// The carrier placed 500 above its place on the table (the lift unscaled), then dropped onto it.
void SpaghettiView1::dropCarrier(float x, float y) {
    f_.carrier->setPosition(x * kitchen::sx(), y * kitchen::sy() + 500);
    f_.carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
}

// The step-done sequence as this screen runs it: a burst at the saucepan, touch held 3.2 s, the star
// 1.3 s later (z 250, 100 for the bowls); no busy lock and no advance unless the step adds them.
kitchen::KitchenFrame::Done SpaghettiView1::done(int tool) const {
    kitchen::KitchenFrame::Done d;
    d.tool = tool;
    d.burstAt = spaghetti::kPanBurst;
    d.starDelay = 1.3f;
    d.starZ = tool <= 6 ? 250 : 100;
    // Steps go on in one of two ways. Tools 0, 1, 3 and 7 to 9 set a lock and an advance on top of
    // this, while tools 2, 4, 5 and 6 leave both out and wait with a delay on the background.
    d.lock = 0;
    return d;
}

// The next-tool call without its arrow: the finished tool tagged used and dimmed, the next one
// tagged next and the step state on it.
void SpaghettiView1::handTo(int finished, int next) {
    // handTo(4, 5) marks the spoon as used and makes the dish the next tool. stepType then holds a
    // tool index again, so isArmed is cleared with it, or the index would be taken for a tap code.
    f_.panel.tool(next)->setTag(kitchen::kTagNextTool);
    f_.panel.tool(finished)->setTag(kitchen::kTagDoneTool);
    f_.panel.tool(finished)->setOpacity(kToolDone);
    stepType = next;
    isArmed = false;
}

// ---- the tools --------------------------------------------------------------------------------

void SpaghettiView1::toolEntry(int k) {
    // Tools 0, 1 and 5 need no tap on the table and go on by themselves when their object has
    // arrived. The others start the meter and set the code that armedTap will look for.
    switch (k) {
        case 0:
            CommonPanelEntry(stove_.stove(), 1);
            after(this, 0.5f, [this] { stoveDone(); });
            break;
        case 1:
            f_.panel.tool(1)->setTag(kitchen::kTagDoneTool);
            CommonPanelEntry(saucepan_, 1);
            after(this, 0.5f, [this] { saucepanDone(); });
            break;
        case 2:
        case 3:
        case 4:
            if (k == 2) {
                // The jug is shown mirrored, like the stream that will run from it.
                f_.carrier->setScaleX(-1);
                rimOverlay_->setVisible(true);
            }
            if (k == 3) {
                // The carrier is the packet from here on, so its two parts become visible;
                // addNoodles hides them again.
                packetNoodles_->setScale(1);
                packetPiece_->setScale(1);
            }
            f_.panel.tool(k)->setTag(kitchen::kTagDoneTool);
            spaghetti::timedTap(f_, f_.carrier);
            if (k == 2) dropCarrier(362, 582);
            if (k == 3) dropCarrier(357, 608);
            if (k == 4) dropCarrier(428, 568);
            // Tool index to tap code: 2 waits for the jug, 3 for the packet, 4 for the spoon.
            stepType = k == 2 ? kJug : k == 3 ? kPacket : kSpoon;
            break;
        case 5:
            // The step stays armed while the dish comes in, so that a second tap on its tool
            // brings no second dish.
            dish_ = prop(this, "Speghetti_noodles_dish.png", Vec2(483 * kitchen::sx(), 321 * kitchen::sy() + 1000));
            // The dish is created 1000 above its place and lowered by the same amount. dishLanded
            // runs on arrival, so this step has neither a meter nor a tap code.
            dish_->runAction(eng::Sequence::create(kitchen::enterBy(Vec2(0, -1000)), eng::CallFunc::create([this] { dishLanded(); })));
            break;
        case 6:
            spaghetti::timedTap(f_, f_.carrier);
            dropCarrier(746, 570);
            stepType = kSaucePan;
            break;
        case 7:
        case 8:
        case 9:
            // The bowl already shows the right topping: buildToppings gave it the coriander, and
            // each earlier topping changed the picture on the way up.
            toppingBowl_->runAction(kitchen::enterBy(Vec2(0, -1000)));
            spaghetti::timedTap(f_, toppingBowl_);
            stepType = k == 7 ? kCorianderBowl : k == 8 ? kTomatoBowl : kCheeseBowl;
            break;
        default: break;
    }
}

void SpaghettiView1::stoveDone() {
    isArmed = false;
    f_.caption("Nice", false, false);
    // The saucepan is tagged as next at once, but stepType moves to it only in the advance below,
    // together with the arrow.
    f_.panel.tool(1)->setTag(kitchen::kTagNextTool);
    f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
    f_.panel.tool(0)->setOpacity(kToolDone);
    kitchen::KitchenFrame::Done d = done(0);
    d.lock = kStepLock;
    d.advanceAfter = kStepHold;
    d.advance = [this] {
        stepType = 1;
        ShowHint(0);
    };
    f_.stepDone(d);
}

// The knob is awaited from here on: the step stays armed.
void SpaghettiView1::saucepanDone() {
    f_.caption("Great", false, false);
    // Tool 1 is not dimmed yet: knobOn does that when it hands over to the jug, because turning
    // the knob belongs to this tool's step.
    stepType = kKnobOn;
    kitchen::KitchenFrame::Done d = done(1);
    d.lock = kStepLock;
    d.advanceAfter = kHandOverAfter;
    d.advance = [this] { ShowHint(1); };
    f_.stepDone(d);
}

void SpaghettiView1::knobOn() {
    f_.hideHint();
    stove_.lightUp();
    isArmed = false;
    // The state moves to tool 2 before the hint is asked for, the same order as in the later
    // steps. The bubbles begin their loops here but stay invisible until there is water.
    after(this, 0.5f, [this] {
        handTo(1, 2);
        stove_.startSteam();
        startBubbles();
        ShowHint(0);
    });
}

// From the tap: 0.5 s to tilt the jug, 1 s for the water to rise, 1.93 s of waiting and 0.5 s for
// the jug to leave, so the completion starts after 3.93 s. The packet is offered 3.2 s later, at
// 7.13 s.
void SpaghettiView1::pourWater() {
    rate();
    TapButtonSound();
    isArmed = false;
    HoldTouchOff(2.6f);
    eng::Sprite* jug = f_.carrier;
    jug->runAction(eng::Sequence::create(eng::RotateTo::create(0.5, 60), eng::CallFunc::create([this, jug] {
        jugStream_->setVisible(true);
        // The picture changes when the tilt is over, in the same moment as the stream appears.
        jug->setTexture("MSV_water_jug.png");
        play("water pour.mp3");
        panWater_->runAction(eng::Sequence::create(eng::ScaleTo::create(1.0, 1), eng::CallFunc::create([this, jug] {
            jugStream_->setVisible(false);
            jug->runAction(eng::Sequence::create(
                eng::DelayTime::create(1.93), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 500))),
                eng::CallFunc::create([this] {
                    kitchen::KitchenFrame::Done d = done(2);
                    d.meter = true;
                    f_.stepDone(d);
                    // There is water in the pan by now, so the bubbles running since the knob was
                    // turned may be seen.
                    for (eng::Sprite* b : waterBubbles_) b->setVisible(true);
                    // The background's delay is the busy lock of this step.
                    after(f_.background, kStepHold, [this] {
                        handTo(2, 3);
                        ShowHint(0);
                    });
                })));
        })));
    })));
}

void SpaghettiView1::addNoodles() {
    rate();
    HoldTouchOff(2.1f);
    isArmed = false;
    TapButtonSound();
    eng::Sprite* packet = f_.carrier;
    packet->runAction(eng::Sequence::create(eng::RotateTo::create(0.5, 10), eng::CallFunc::create([this, packet] {
        packetNoodles_->runAction(eng::Sequence::create(
            eng::MoveTo::create(0.5, S(222, 38)), eng::CallFunc::create([this, packet] {
                // The noodles in the packet and those in the saucepan are two sprites with
                // different parents. They change places here at the end of the slide, and the new
                // one then sinks 19 design units into the water.
                noodlesInPan_->setScale(1);
                noodlesInPan_->setTexture("NoodleViewNoodleInPacket1.png");
                packetNoodles_->setScale(0);
                packetPiece_->setScale(0);
                noodlesInPan_->runAction(eng::MoveTo::create(0.2, S(141, 114)));
                packet->runAction(eng::Sequence::create(
                    eng::DelayTime::create(0.5),
                    eng::Spawn::create(eng::CallFunc::create([] { play("noodles add in pan.mp3"); }),
                                       eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 500)))),
                    eng::CallFunc::create([this] {
                        kitchen::KitchenFrame::Done d = done(3);
                        d.meter = true;
                        d.lock = kStepHold;
                        d.advanceAfter = kStepHold;
                        // The spoon is on the next page: no arrow until it is on view.
                        d.advance = [this] {
                            handTo(3, 4);
                            ViewCompletAfterHint();
                            f_.panel.pulseNext(f_.pagePulse);
                        };
                        f_.stepDone(d);
                    })));
            })));
    })));
}

// Two sequences run side by side on the spoon: five strokes of 0.5 s, and a wait of 2.5 s that
// lets them finish before the spoon rises. The strokes add up to 100, so it leaves from the right
// side. The completion starts at 3 s.
void SpaghettiView1::stir() {
    rate();
    isArmed = false;
    HoldTouchOff(2.75f);
    TapButtonSound();
    eng::Sprite* spoon = f_.carrier;
    auto stroke = [](float dx) {
        return eng::Spawn::create(eng::CallFunc::create([] { play("stir in water.mp3"); }),
                                  eng::MoveBy::create(0.5, Vec2(dx, 0)));
    };
    spoon->runAction(eng::Sequence::create(stroke(100), stroke(-100), stroke(100), stroke(-100), stroke(100)));
    spoon->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.5), eng::MoveBy::create(0.5, Vec2(0, 500)), eng::CallFunc::create([this] {
            kitchen::KitchenFrame::Done d = done(4);
            d.meter = true;
            f_.stepDone(d);
            // The knob is awaited when the busy lock ends.
            after(f_.background, 2.5f, [this] {
                // The tap disarmed the step, so the code and the flag are both set again, 5.5 s
                // after it. The spoon's tool stays open until knobOff hands over to the dish.
                stepType = kKnobOff;
                isArmed = true;
                ShowHint(1);
            });
        })));
}

void SpaghettiView1::knobOff() {
    play("stove on off.mp3");
    f_.hideHint();
    stove_.flame()->setScale(0);
    rimOverlay_->setScale(0);
    // isArmed stays true until handTo runs 0.8 s later (0.5 s wait and 0.3 s lift). The 2 s lock
    // keeps a second tap on the knob from running this step again in between.
    f_.gate.lock(2.0f);
    stove_.knob()->setScaleX(1);
    // The stove's steam goes on: it is parked, not stopped.
    after(this, 0.5f, [this] {
        // The water, the bubbles and the noodles go up with the pan as its children. The stove
        // leaves once the pan is gone, and then the dish is offered.
        saucepan_->runAction(eng::Sequence::create(eng::MoveBy::create(0.3, Vec2(0, 1000)), eng::CallFunc::create([this] {
            CommonPanelExit(stove_.stove(), 1);
            handTo(4, 5);
            ShowHint(0);
        })));
    });
}

void SpaghettiView1::dishLanded() {
    isArmed = false;
    kitchen::KitchenFrame::Done d = done(5);
    // The burst is moved from the stove to the place where the dish stands.
    d.burstAt = Vec2(483, 321);
    f_.stepDone(d);
    after(f_.background, kStepHold, [this] {
        handTo(5, 6);
        ShowHint(0);
    });
}

// Touch stays off 3.2 s from the tap: the second hold replaces the first.
void SpaghettiView1::pourSauce() {
    f_.hideHint();
    TapButtonSound();
    eng::Sprite* pan = f_.carrier;
    pan->setTexture("Speghetti_noodles_pan.png");
    rate();
    HoldTouchOff(1.5f);
    isArmed = false;
    // Created here and kept, because finishDish moves it aside with the dish. It fades in over 1 s
    // while the smaller copy below flies from the pan and vanishes on arrival at 0.5 s, so the
    // sauce seems to spread where it lands.
    dishTopping_ = prop(this, "Speghetti_noodles_dish_decoration.png", S(481, 341));
    dishTopping_->setOpacity(0);
    dishTopping_->runAction(eng::FadeTo::create(1.0, 255));
    pan->setRotation(-32);
    eng::Sprite* copy = prop(this, "Speghetti_noodles_dish_decoration.png", Vec2(677, 542));
    copy->setScale(0.75f);
    copy->setRotation(-40);
    copy->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, S(528, 408)), eng::Hide::create()));
    // The pan waits 0.5 s, the time the copy needs to reach the dish, and then rises out of view.
    pan->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::MoveBy::create(0.5, Vec2(0, 1000))));
    play("mixture add on noodles.mp3");
    kitchen::KitchenFrame::Done d = done(6);
    f_.stepDone(d);
    // The meter stays on view until the pour's completion.
    after(f_.background, kStepHold, [this] {
        Go_Progressbar();
        handTo(6, 7);
        ShowHint(0);
    });
}

// One of the three topping bowls (tools 7, 8, 9): its pieces fly from the bowl to the dish and
// the bowl rises, taking the next bowl's picture. Touch stays off 3.2 s from the tap.
void SpaghettiView1::topping(const std::vector<eng::Sprite*>& pieces, int tool) {
    // The tool number alone selects the landing table, the bowl's next picture and the way on, so
    // the pieces passed in must belong to that tool, as they do in armedTap's table.
    isArmed = false;
    rate();
    HoldTouchOff(1.5f);
    TapButtonSound();
    toppingBowl_->setTexture(kBowlBack);
    kitchen::BowlTip tip;
    tip.bowl = toppingBowl_;
    tip.front = bowlFront_;
    tip.frontFromAbove = tool != 7;  // it rose with the previous bowl
    tip.shrinkTo = tool == 7 ? 0.5f : 0;  // only the coriander shrinks on its way
    tip.poured = [this] {
        Go_Progressbar();
        play("mixture add on noodles.mp3");
        PlayParticleToolComplete(this, S(476, 356));
    };
    tip.rises = true;
    // The coriander bowl comes back as the tomato and the tomato bowl as the cheese. After the
    // cheese the bowl is not lowered again.
    tip.risePicture = tool == 7 ? "speghatti_move_tomato_bowl.png" : "speghatti_move_chese_bowl.png";
    const Vec2* targets = tool == 7 ? kCorianderOnDish : tool == 8 ? kTomatoOnDish : kCheeseOnDish;
    std::vector<Vec2> landing;
    for (size_t i = 0; i < pieces.size(); ++i) landing.push_back(S(targets[i].x, targets[i].y));
    kitchen::tipBowl(pieces, landing, tip);

    kitchen::KitchenFrame::Done d = done(tool);
    // No burst at the stove: the poured callback plays one on the dish instead.
    d.burst = false;
    d.lock = kStepLock;
    d.advanceAfter = kStepHold;
    d.advance = [this, tool] {
        // Tool 9 is the last on the panel, so it must leave before handTo, which would ask for a
        // tool 10.
        if (tool == 9) {
            finishDish();
            return;
        }
        handTo(tool, tool + 1);
        if (tool == 7) {
            // The tomato bowl is on the last page: no arrow until it is on view.
            ViewCompletAfterHint();
            f_.panel.pulseNext(f_.pagePulse);
        } else {
            ShowHint(0);
        }
    };
    f_.stepDone(d);
}

// The plate shrinks aside under the score board; the completion burst follows 0.6 s later.
void SpaghettiView1::finishDish() {
    // Does by hand what handTo does for a finished tool, since no tool follows. kFinished has no
    // row in armedTap's table, so no step can start from it.
    isArmed = false;
    stepType = kFinished;
    f_.panel.tool(9)->setTag(kitchen::kTagDoneTool);
    f_.panel.tool(9)->setOpacity(kToolDone);
    after(f_.background, 0.6f, [this] { ViewCompletParticl(this, 10000, true); });
    CommonPanelExit(f_.panel.layer(), 1);
    // The dish, the sauce and the toppings are separate sprites on the screen, so each gets the
    // same shift of 370 and 30 to keep the plate together. dish_ and dishTopping_ are created
    // during play, hence the null test.
    std::vector<eng::Sprite*> plate = {dish_, dishTopping_};
    for (const auto* pieces : {&coriander_, &tomato_, &cheese_}) plate.insert(plate.end(), pieces->begin(), pieces->end());
    for (eng::Sprite* s : plate)
        if (s) s->runAction(eng::Spawn::create(eng::ScaleTo::create(0.5, 0.7f), eng::MoveBy::create(0.5, Vec2(370, 30))));
    AddScoreBord(this);
}
