/*
 * Runs the first noodles screen: meat is dragged to a board, cut and put in a bowl, then the
 * stove, pan, water, noodles, sauce and stirring follow, and the pan is emptied into a bowl before
 * NoodlesView1 takes over. toolEntry() starts a tool and, where a tap is needed, sets
 * f_.stepState; armed() matches the next tap against that state and calls the step, which animates
 * and hands on to the next tool. f_.toolInUse opens the way to armed() and cut(), f_.objectDrag
 * marks meat under the finger, and f_.gate turns touches away while an animation runs. Most steps
 * are chains of callbacks, so their lock times have to fit the lengths of those chains.
 */
#include "dishes/noodles/noodles_view.h"

#include "dishes/noodles/noodles_screens.h"
#include "dishes/noodles/noodles_view1.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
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
using noodles::kTapRightTime;

namespace {

const kitchen::HintTable kHints = {
    {1, 417, 409, 2},  // the board, while the raw meat is carried
    {2, 417, 409, 0},  // the sliced meat on the board
    {3, 214, 582, 2},  // the meat bowl, while the sliced meat is carried
    {4, 255, 533, 2},
    {5, 451, 330, 0},  // the stove knob
    {6, 633, 491, 1},  // the saucepan, for pouring
};

// These points are stored plain. Placing the meat wraps kMeatHome in S(), while the chopping pass,
// the drop tests and the burst take their points as they stand.
const Vec2 kMeatHome(468, 337);
const Vec2 kBoardDrop(465, 331);   // 50 x 50
const Vec2 kBowlDrop(165, 515);    // 100 x 100
const Vec2 kPanBurst(486, 416);

// A tool leaves upwards: 500 up in 0.5 s with an ease-back.
eng::Action* leave() { return eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 500))); }

}  // namespace

eng::Scene* NoodlesView::createScene() { return eng::Scene::with<NoodlesView>(); }

NoodlesView* NoodlesView::create() { return eng::create<NoodlesView>(); }

bool NoodlesView::init() {
    if (!eng::Layer::init()) return false;
    noodles::begin(f_, this, "NoodlesView");
    f_.hints = kHints;

    buildProps();
    buildPanel();
    buildTableProps();
    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::lockedStart());

    noodles::finish(f_, this);
    return true;
}

// The board, the stove with its knob and flame, the saucepan with its water, bubbles and
// noodles, the two streams and the pan's front rim.
void NoodlesView::buildProps() {
    board_ = prop(this, "BurgerViewChoppingBord.png", S(470, 309));
    // The board is sent out and straight back in, so it enters as the screen opens. The saucepan
    // and the two bowls are only sent out and wait for their step. An entry takes the same second
    // argument as the exit before it.
    CommonPanelExit(board_, 1);
    CommonPanelEntry(board_, 1);
    const eng::Size bs = board_->contentSize();
    // Half the content size centres the shadow on the board, and z -1 puts it behind its own
    // parent.
    prop(board_, "BurgerViewChoppingBordShadow.png", Vec2(bs.width / 2, bs.height / 2), -1);

    // Parked to the right, its steam (over the pan) stopped.
    stove_.build(this);

    saucepan_ = prop(this, "NoodleViewUsedSaucepan.png", S(592, 469));
    panWater_ = prop(saucepan_, "NoodlesViewPanWaterImg.png", S(117, 103));
    // Scale 0 keeps the water out of sight until pourWater() grows it to 1.
    panWater_->setScale(0);
    const Vec2 bubbleAt[4] = {{58, 123}, {186, 125}, {112, 119}, {106, 140}};
    for (size_t i = 0; i < bubbles_.size(); ++i) {
        eng::Sprite* b = prop(saucepan_, "WaterBubbleFrame_1.png", S(bubbleAt[i].x, bubbleAt[i].y), 1);
        b->setVisible(false);
        b->setScale(0);
        // Dividing by 2 to the power of 32 turns the random number into a share of a full turn:
        // 1073741824 gives 0.25, so 90 degrees.
        b->setRotation(float(eng::random32() / 4294967296.0 * 360));
        bubbles_[i] = b;
    }
    panNoodles_ = prop(saucepan_, "NoodleViewNoodleInPacket1.png", S(141, 133));
    panNoodles_->setScale(0);
    const eng::Size ps = saucepan_->contentSize();
    prop(saucepan_, "NoodleViewUsedSaucepanUpPart.png", Vec2(ps.width / 2, ps.height / 2));
    CommonPanelExit(saucepan_, 1);

    jugStream_ = prop(this, "MSV_water_jug_water_anim_1.png", S(460, 495));
    jugStream_->setScaleX(-1);
    jugStream_->setVisible(false);
    // The stream's three pictures loop from the start, even while it is hidden, so pourWater() has
    // only to switch its visibility.
    jugStream_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("MSV_water_jug_water_anim_%d.png", 1, 3, 0.2f))));
    soyStream_ = eng::Sprite::create("NoodleViewSoySucseFream.png");
    // With the anchor at the top left, growing the height from 0 makes the sauce run downwards
    // from a fixed upper end.
    soyStream_->setAnchorPoint(Vec2(0, 1));
    soyStream_->setPosition(S(425, 586));
    soyStream_->setScaleY(0);
    addChild(soyStream_);
    // A second rim, placed on the layer exactly where the saucepan stands. It does not follow the
    // pan, so knobOff() has to take it away before the pan moves.
    frontRim_ = prop(this, "NoodleViewUsedSaucepanUpPart.png", S(592, 469));
    frontRim_->setVisible(false);
}

void NoodlesView::buildPanel() {
    f_.panel.build(this, kitchen::ToolPanel::Config::keptTags(
                             {"BurgerPart_1_panelItme_6.png", "BurgerView2PanelImg1.png", "NoodleViewPanelSaucepanImg.png",
                              "NoodleViewPanelWaterJugImg.png", "NoodleViewPanelNoodlesPekatImg.png",
                              "NoodleViewPanelBottlemg.png", "BurgerView1PanelImg6.png"}));
}

// The knife, the meat on the board, the two bowls and the carried item with the noodle packet.
void NoodlesView::buildTableProps() {
    // The meat is cut six times downwards, then four times to the right with the knife turned; its
    // picture follows the cuts, its tag counts them from 1 and its opacity tells the phase.
    boardMeat_ = prop(this, "BurgerViewMaiinmeat.png", S(kMeatHome.x, kMeatHome.y));
    // The tag is one more than the cuts made. It starts at 1 and reaches 11 after all ten, the
    // value pickSlicedMeat() waits for.
    boardMeat_->setTag(1);
    boardMeat_->setVisible(false);
    chopping_.attach(this, {});
    kitchen::ChoppingBoard::Food meat;
    kitchen::ChoppingBoard::Pass down;
    // The two passes share one series of pictures: cuts 1 to 6 use frames 1 to 6, and cuts 7 to 10
    // go on with frames 7 to 10.
    down.cuts = 6;
    down.at = kMeatHome;
    for (int k = 1; k <= 6; ++k) down.frames.push_back(getFormatedString("BurgerPartMeatFram%d.png", k));
    kitchen::ChoppingBoard::Pass right;
    right.cuts = 4;
    right.stroke = kitchen::ChoppingBoard::Stroke::Right;
    right.grab = {eng::Size(500, 500), false};
    right.knife = "CommonIndicaionKinfe2.png";
    for (int k = 7; k <= 10; ++k) right.frames.push_back(getFormatedString("BurgerPartMeatFram%d.png", k));
    meat.passes = {down, right};
    // Ten points for ten cuts, six for the downward pass and four for the one to the right.
    // Changing the number of cuts means changing this list, the frames and the tag 11 as well.
    meat.knifePath = {{549, 351}, {528, 357}, {486, 353}, {461, 351}, {417, 346},
                      {380, 342}, {441, 301}, {456, 323}, {463, 350}, {465, 386}};
    // The closing work is done by cut(), which hides the knife and brings in the bowl when the
    // last cut is reported.
    meat.finishOnLastCut = false;
    meat.body = boardMeat_;
    meat_ = chopping_.addFood(meat);
    chopping_.addKnife();

    meatBowl_ = prop(this, "BurgerViewUsedBowl.png", S(155, 439));
    meatBowl_->setScale(0.9f);
    const eng::Size mb = meatBowl_->contentSize();
    // The meat is made between the bowl and the bowl's upper part, and sits 20 above the centre.
    bowlMeat_ = prop(meatBowl_, "BurgerViewBowlmeat.png", Vec2(mb.width / 2, mb.height / 2 + 20));
    bowlMeat_->setVisible(false);
    prop(meatBowl_, "BurgerViewUsedBowlUppart.png", Vec2(mb.width / 2, mb.height / 2));
    CommonPanelExit(meatBowl_, 0);

    noodleBowl_ = prop(this, "NoodlesView1UsedBowl.png", S(395, 316));
    bowlNoodles_ = prop(noodleBowl_, "NoodleViewBowlInLastImg.png", S(169, 172));
    bowlNoodles_->setScale(0);
    pourStream_ = prop(noodleBowl_, "NoodlesViewLastFram1.png", S(171, 191));
    pourStream_->setScale(0);
    const eng::Size nb = noodleBowl_->contentSize();
    prop(noodleBowl_, "NoodlesView1UsedBowlUpPart.png", Vec2(nb.width / 2, nb.height / 2));
    CommonPanelExit(noodleBowl_, 0);

    // One entry for each panel tool, in the same order. The stove and the saucepan are not carried
    // and have none, and the ladle's picture is set later by toolEntry().
    f_.moveImages = {"BurgerViewMaiinmeat.png",    "", "", "MSV_water_jug_1.png", "NoodleViewNoodlesPaket.png",
                     "NoodleViewSoySucseBottleInImg.png", ""};
    f_.makeCarrier(this);
    // Both packet parts hang on the carried item and move with it. Tool 4 scales them up and
    // pourNoodles() puts them back to 0, so they do not show on the bottle or the ladle that use
    // the same item afterwards.
    packetBlock_ = prop(f_.carrier, "NoodleViewNoodleInPacket.png", S(127, 92));
    packetBlock_->setScale(0);
    packetFront_ = prop(f_.carrier, "NoodleViewNoodlesPaket1.png", S(86, 94));
    packetFront_->setScale(0);
}

// ---- touches ----------------------------------------------------------------------------------

bool NoodlesView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // A busy screen still claims the touch but does nothing with it.
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    pressKnife(p);
    // Stands before tapTools(), so the tap that takes a tool is not read again as the tap its step
    // waits for.
    if (f_.toolInUse) armed(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    pickSlicedMeat(p);
    return true;
}

void NoodlesView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // Both drags end by clearing f_.objectDrag, so further moves of the same finger after a drop
    // do nothing.
    if (f_.gate.busy() || !f_.objectDrag) return;
    if (f_.stepState == 0)
        carryRawMeat(p);
    else if (f_.stepState == kSlicedMeatCarried)
        carrySlicedMeat(p);
}

void NoodlesView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // Comes before the busy test, so the settings control returns even when the rest of the
    // release is ignored.
    setSettingVisible(true);
    if (f_.gate.busy()) return;
    // The knife's release counts while a tool is in use and no other step has set a state.
    if (f_.toolInUse && f_.stepState == 0) cut(p);
    ToolTouchEnd();
}

void NoodlesView::ToolTouchEnd() {
    setSettingVisible(true);
    // A drop has cleared the flag already, so what follows is a release away from the target. The
    // meat goes back, and the flag falls only when it has arrived.
    if (!f_.objectDrag) return;
    f_.gate.lock(0.7f);
    // Raw meat returns to the panel, where the tool's opacity, made 0 when it was taken, is set
    // back so that it can be taken again. Sliced meat returns to the board instead.
    if (f_.stepState != kSlicedMeatCarried) {
        f_.hideHint();
        f_.items.goBack(f_.carrier, f_.panel.tool(0)->position(), kitchen::WayBack::jump(), [this] {
            f_.carrier->setVisible(false);
            ShowHint(0);
            f_.panel.tool(0)->setOpacity(kIdle);
            f_.panel.restorePlate(0);
            f_.objectDrag = false;
        });
        return;
    }
    f_.items.goBack(boardMeat_, S(kMeatHome.x, kMeatHome.y), kitchen::WayBack::jump(), [this] {
        f_.objectDrag = false;
        ShowHint(2);
    });
}

// The tap a step waits for while its tool is in use: the step's target, and what its tap does.
void NoodlesView::armed(Vec2 p) {
    eng::Node* object = f_.carrier;
    eng::Node* knob = stove_.knob();
    const struct {
        int state;
        eng::Node* target;
        void (NoodlesView::*step)();
    } taps[] = {
        {kPacketArmed, object, &NoodlesView::pourNoodles}, {kKnobOnArmed, knob, &NoodlesView::knobOn},
        {kJugArmed, object, &NoodlesView::pourWater},      {kSoyArmed, object, &NoodlesView::pourSauce},
        {kStirArmed, object, &NoodlesView::stir},          {kKnobOffArmed, knob, &NoodlesView::knobOff},
        {kPanArmed, saucepan_, &NoodlesView::tipPan},
    };
    for (const auto& t : taps)
        if (t.state == f_.stepState) {
            // Once a state has matched, the search ends whether the tap hit the target or not. The
            // two tipping states are not in the table, so a second tap while the jug or the packet
            // tilts finds no step.
            if (hits(this, t.target, p)) (this->*t.step)();
            return;
        }
}

// A finished tool: the burst at the pan, its plate plain, the star to its check mark, a busy lock
// and the next part of the step later.
void NoodlesView::toolDone(int tool, float lock, float advanceAfter, std::function<void()> advance, int starZ) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(tool);
    d.burstAt = kPanBurst;
    d.starZ = starZ;
    d.lock = lock;
    d.advanceAfter = advanceAfter;
    d.advance = std::move(advance);
    f_.stepDone(d);
}

// A pour over: taps allowed again, the next tool tagged, and the arrow on it 3.2 s later (at once
// where `pointNow`).
void NoodlesView::pouredOut(int tool, bool pointNow) {
    // Clearing the flag closes armed(), so the finished step cannot be started again although its
    // armed state may still be set.
    f_.toolInUse = false;
    f_.markDone(tool, kToolDone, tool + 1);
    if (!pointNow) {
        toolDone(tool, 0, kStepHold, [this, tool] { f_.pointAt(tool + 1); });
        return;
    }
    // No callback and no wait are passed here, because the next tool is pointed at directly below.
    toolDone(tool, 0, 0, {});
    f_.pointAt(tool + 1);
}

void NoodlesView::toolEntry(int k) {
    eng::Sprite* carrier = f_.carrier;
    switch (k) {
        case 0:
            // The meat follows the finger out of the panel.
            f_.objectDrag = true;
            // Keeps armed() and cut() out of the drag; pressKnife() sets the flag again when the
            // knife is taken.
            f_.toolInUse = false;
            setSettingVisible(false);
            // The panel picture disappears while its copy is under the finger.
            f_.panel.tool(0)->setOpacity(0);
            carrier->setVisible(true);
            ShowHint(1);
            carrier->setPosition(f_.lastTouch);
            break;
        case 1:
            CommonPanelEntry(stove_.stove(), 1);
            after(this, 0.5f, [this] {
                f_.toolInUse = false;
                f_.markDone(1, kToolDone, 2);
                toolDone(1, kStepLock, kStepHold, [this] { f_.pointAt(2); });
            });
            break;
        case 2:
            CommonPanelEntry(saucepan_, 1);
            f_.gate.lock(4.3f);
            // Tool 2 gets its star here but is not marked done. It stays open through the turning
            // of the knob, and startBoiling() closes it and offers tool 3.
            after(this, 0.5f, [this] {
                // The tool stays in use: the knob is next.
                toolDone(2, kStepLock, kHandOverAfter, [this] { ShowHint(5); });
                f_.stepState = kKnobOnArmed;
            });
            break;
        case 3:
            carrier->setScaleX(-1);
            // The jug starts 500 above its place and enterBy() brings it down by the same 500, so
            // S(362, 582) is where it lands. The packet and the bottle come in the same way.
            carrier->setPosition(S(362, 582) + Vec2(0, 500));
            ComeProgessBar(0);
            // The carried item is both what stops the meter and the target armed() tests, so one
            // tap serves the timing and the pour.
            f_.meter.stopBy(carrier);
            frontRim_->setVisible(true);
            f_.caption(kTapRightTime, true, false);
            carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            f_.stepState = kJugArmed;
            break;
        case 4:
            carrier->setPosition(S(357, 608) + Vec2(0, 500));
            ComeProgessBar(0);
            f_.meter.stopBy(carrier);
            f_.caption(kTapRightTime, true, false);
            packetBlock_->setScale(1);
            packetFront_->setScale(1);
            frontRim_->setScale(1);
            carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            f_.stepState = kPacketArmed;
            break;
        case 5:
            carrier->setPosition(S(375, 603) + Vec2(0, 500));
            ComeProgessBar(0);
            f_.meter.stopBy(carrier);
            f_.caption(kTapRightTime, true, false);
            carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            f_.stepState = kSoyArmed;
            break;
        case 6:
            // The ladle falls without a picture and shows once it is in the pan.
            frontRim_->setLocalZOrder(6);
            carrier->setPosition(S(580, 549) + Vec2(0, 500));
            // The fall ends after 0.2 + 0.5 = 0.7 s. The picture, the caption, the meter and the
            // armed state all wait for that moment.
            carrier->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.2), eng::MoveBy::create(0.5, Vec2(0, -500)), eng::CallFunc::create([this] {
                    f_.carrier->setTexture("BurgerViewMainSpoonMix2.png");
                    f_.caption(kTapRightTime, true, false);
                    ComeProgessBar(0);
                    f_.meter.stopBy(f_.carrier);
                    f_.stepState = kStirArmed;
                })));
            break;
        default: break;
    }
}

// ---- the meat ---------------------------------------------------------------------------------

void NoodlesView::carryRawMeat(Vec2 p) {
    eng::Sprite* carrier = f_.carrier;
    carrier->setPosition(p);
    // The drop happens while the finger is still moving, as soon as the meat reaches the 50 x 50
    // area. Lifting the finger there is not needed.
    if (!kitchen::dropHit(carrier, kBoardDrop, eng::Size(50, 50))) return;
    f_.objectDrag = false;
    setSettingVisible(true);
    f_.hideHint();
    // Outlasts the 0.3 s the meat takes to settle on the board, so the knife cannot be taken
    // before.
    f_.gate.lock(0.5f);
    f_.panel.tool(0)->setVisible(true);
    f_.panel.tool(0)->setOpacity(kToolDone);
    carrier->setVisible(false);
    // The panel jumps out of view while the meat is on the board.
    CommonPanelExit(f_.panel.layer(), 1);
    f_.caption("Slice Along The Line", true, false);
    chopping_.bringOn(meat_, carrier->position(), 0.3f,
                      [this] { PlayParticleToolComplete(this, boardMeat_->position()); });
}

// Any touch may take the knife (up and right of its centre while it cuts down, of its lower-left
// corner once it has turned); the tool stays in use until the meat is in the bowl.
void NoodlesView::pressKnife(Vec2 p) {
    // The flag is what lets onTouchesEnded() pass the release on to cut().
    if (chopping_.grab(p)) f_.toolInUse = true;
}

// A release measured from the knife's place at the last accepted press.
void NoodlesView::cut(Vec2 p) {
    const kitchen::ChoppingBoard::Cut c = chopping_.release(p);
    if (c == kitchen::ChoppingBoard::Cut::None) return;
    // The sixth cut gives tag 7 and ends the first pass; the tenth gives 11 and ends the food.
    boardMeat_->setTag(1 + chopping_.cutsDone());
    if (c == kitchen::ChoppingBoard::Cut::PassDone) boardMeat_->setOpacity(kCutRight);
    if (c != kitchen::ChoppingBoard::Cut::FoodDone) return;
    // Sliced: the word is shown, not recorded.
    boardMeat_->setOpacity(kSliced);
    // The lowest bit of the random number picks one of the two words, so each is as likely as the
    // other.
    f_.caption((eng::random32() & 1u) ? "Great" : "Not Bad", false, false);
    ShowHint(2);
    chopping_.hideKnife();
    CommonPanelEntry(meatBowl_, 0);
}

// The sliced meat answers whatever the flags say, while it lies on view (or goes back onto the
// board: taken again, it stops there).
void NoodlesView::pickSlicedMeat(Vec2 p) {
    // Tag 11 means 1 plus all ten cuts, so half-cut meat cannot be picked up.
    if (boardMeat_->tag() != 11 || !f_.items.answers(boardMeat_, p)) return;
    f_.items.stop(boardMeat_);
    f_.stepState = kSlicedMeatCarried;
    // Raised so that it is carried over the bowl and the other props.
    boardMeat_->setLocalZOrder(10);
    f_.objectDrag = true;
    setSettingVisible(false);
    ShowHint(3);
    TapSound();
    boardMeat_->setPosition(p);
}

void NoodlesView::carrySlicedMeat(Vec2 p) {
    boardMeat_->setPosition(p);
    if (!kitchen::dropHit(boardMeat_, kBowlDrop, eng::Size(100, 100))) return;
    f_.objectDrag = false;
    setSettingVisible(true);
    f_.toolInUse = false;
    f_.hideHint();
    playKitSound("meat piece add in bowl.mp3");
    // As long as the whole chain below: 0.5 s for the move, 0.5 s of rest and 4 s for the star
    // make 5 s, when tool 1 is offered. Change these times together.
    f_.gate.lock(5);
    boardMeat_->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, meatBowl_->position() + Vec2(0, 70)), eng::CallFunc::create([this] {
            // The board's meat is exchanged for the one inside the bowl, which then leaves the
            // screen with the bowl.
            boardMeat_->setVisible(false);
            bowlMeat_->setVisible(true);
            PlayParticleToolComplete(this, meatBowl_->position());
            f_.panel.tool(0)->setOpacity(kToolDone);
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this] {
            CommonPanelExit(board_, 0);
            CommonPanelExit(meatBowl_, 0);
            // Undoes the exit made when the raw meat was dropped, so that the star can fly to the
            // tool's check mark on a panel in view.
            CommonPanelEntry(f_.panel.layer(), 1);
            f_.panel.restorePlate(0);
            Star_Particle(this, kStarDelay, kitchen::windowCentre(), f_.panel.tool(0)->position(), f_.panel.mark(0), 250);
        }),
        eng::DelayTime::create(4), eng::CallFunc::create([this] { f_.advance(0, kToolDone, 1); })));
}

// ---- the stove and the water ------------------------------------------------------------------

void NoodlesView::knobOn() {
    f_.hideHint();
    // Keeps a second tap from lighting the stove again during the 0.5 s before startBoiling().
    f_.toolInUse = false;
    stove_.lightUp();
    after(this, 0.5f, [this] { startBoiling(); });
}

void NoodlesView::startBoiling() {
    stove_.startSteam();
    // The loops start now but stay unseen, since pourWater() makes the bubbles visible once there
    // is water.
    startBubbles();
    f_.advance(2, kToolDone, 3);
}

// Each bubble runs two endless loops on its scale and opacity, with times drawn once; it is seen
// only while the water is in the pan.
void NoodlesView::startBubbles() {
    eng::Random* rnd = eng::Random::getInstance();
    // Drawn once outside the loop, so the bubbles share one growing time between 0.2 and 0.8 s;
    // the other values are drawn for each bubble.
    const float grow = 0.2f + 0.6f * rnd->next01();
    for (eng::Sprite* b : bubbles_) {
        const float waitA = 0.5f + 1.5f * rnd->next01();
        const float size = 0.5f + 0.3f * rnd->next01();
        // With every draw at 0.5 this loop lasts 1.25 + 0.5 + 0.3 + 0.1 = 2.15 s, and the one
        // below 1 + 0.75 + 0.75 = 2.5 s. Both change the same scale and opacity, so their unequal
        // lengths make the bubbling irregular.
        b->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(waitA),
            eng::CallFunc::create([b] { b->setTexture("WaterBubbleFrame_1.png"); }), eng::FadeIn::create(0),
            eng::ScaleTo::create(0, 0), eng::ScaleTo::create(grow, size),
            eng::Animate::create(frameRange("WaterBubbleFrame_%d.png", 2, 4, 0.1f)), eng::FadeOut::create(0.1))));
        const float waitB = 0.5f + rnd->next01();
        const float rise = 0.5f + 0.5f * rnd->next01();
        const float dim = 0.5f + 0.5f * rnd->next01();
        const float fade = 0.5f + 0.5f * rnd->next01();
        const float swell = 0.5f + 0.5f * rnd->next01();
        b->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(waitB), eng::ScaleTo::create(0, 0), eng::FadeOut::create(0),
            eng::Spawn::create(eng::ScaleTo::create(rise, 1), eng::FadeTo::create(dim, 150)),
            eng::Spawn::create(eng::FadeOut::create(fade), eng::ScaleTo::create(swell, 1.1f)))));
    }
}

void NoodlesView::pourWater() {
    // armed() has no entry for this state, which keeps further taps out during the 0.5 s tilt. The
    // armed state returns in the callback that also sets the lock.
    f_.stepState = kJugTipping;
    TapSound();
    eng::Sprite* jug = f_.carrier;
    jug->runAction(eng::Sequence::create(eng::RotateTo::create(0.5, 60), eng::CallFunc::create([this, jug] {
        f_.stepState = kJugArmed;
        jugStream_->setVisible(true);
        playKitSound("water pour.mp3");
        kitchen::showRating(this, StopProgressBar());
        jug->setTexture("MSV_water_jug.png");
        // Covers 1 s of filling, 1.5 s of rest and 0.5 s of leaving; pouredOut() then runs at 3 s,
        // with 3.8 s of the lock to go.
        f_.gate.lock(6.8f);
        panWater_->runAction(eng::Sequence::create(eng::ScaleTo::create(1, 1), eng::CallFunc::create([this, jug] {
            jugStream_->setVisible(false);
            jug->runAction(eng::Sequence::create(
                eng::DelayTime::create(1.5), leave(), eng::CallFunc::create([this] {
                    // The id is kept because the boiling goes on through the next tools, until
                    // knobOff() stops it.
                    boilLoop_ = eng::Audio::getInstance()->playEffect("water boil.mp3", true);
                    Go_Progressbar();
                    for (eng::Sprite* b : bubbles_) b->setVisible(true);
                    // The packet is on the next page: the button pulses until it is turned.
                    pouredOut(3, true);
                })));
        })));
    })));
}

// ---- noodles, sauce, stirring, serving --------------------------------------------------------

void NoodlesView::pourNoodles() {
    f_.stepState = kPacketTipping;
    kitchen::showRating(this, StopProgressBar());
    TapSound();
    f_.carrier->runAction(eng::Sequence::create(eng::RotateTo::create(0.5, 10), eng::CallFunc::create([this] {
        // The block slides out of the tilted packet, in the packet's own coordinates. When it
        // arrives it is scaled away and the noodles in the pan take its place.
        packetBlock_->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, S(222, 38)), eng::CallFunc::create([this] {
            f_.stepState = kPacketArmed;
            Go_Progressbar();
            playKitSound("noodles add in water.mp3");
            panNoodles_->setScale(1);
            panNoodles_->setTexture("NoodleViewNoodleInPacket1.png");
            packetBlock_->setScale(0);
            packetFront_->setScale(0);
            // pouredOut(4) runs 0.5 + 0.5 = 1 s later and the arrow 3.2 s after that, at 4.2 s, so
            // the arrow is there before touches are allowed at 5.2 s.
            f_.gate.lock(5.2f);
            panNoodles_->runAction(eng::MoveTo::create(0.2, S(141, 114)));
            f_.carrier->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), leave(),
                                                        eng::CallFunc::create([this] { pouredOut(4); })));
        })));
    })));
}

void NoodlesView::pourSauce() {
    kitchen::showRating(this, StopProgressBar());
    TapSound();
    // Set at the tap itself, so this step needs no tipping state to keep out a second tap.
    f_.gate.lock(5.9f);
    f_.carrier->setTexture("NoodleViewSoySucseBottle1.png");
    // The stream takes 1 + 0.5 + 0.5 = 2 s: a wait, the growth downwards, then a slide of 80 after
    // which it vanishes. The bottle rests 0.5 s and leaves in another 0.5 s, so pouredOut(5) comes
    // at 3 s.
    soyStream_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1), eng::ScaleTo::create(0.5, 1), eng::MoveBy::create(0.5, Vec2(0, -80)),
        eng::ScaleTo::create(0, 0), eng::CallFunc::create([this] {
            f_.carrier->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), leave(), eng::CallFunc::create([this] {
                Go_Progressbar();
                pouredOut(5);
            })));
        })));
}

// Three rounds of the ladle in the pan; the sound loops for 2.4 s of them.
void NoodlesView::stir() {
    kitchen::showRating(this, StopProgressBar());
    TapSound();
    f_.gate.lock(6.3f);
    runAction(CCSoundAction::create("ladle stir in bowl.mp3", 2.4f, 10));
    // Builds a fresh sequence for each round, lasting 0.2 + 0.3 + 0.3 + 0.2 + 0.2 = 1.2 s. The
    // liquid therefore changes at 1.2 and 2.4 s, and the noodles at 3.6 s.
    auto round = [] {
        return eng::Sequence::create(eng::MoveTo::create(0.2, S(483, 555)), eng::MoveTo::create(0.3, S(486, 574)),
                                     eng::MoveTo::create(0.3, S(542, 598)), eng::MoveTo::create(0.2, S(594, 587)),
                                     eng::MoveTo::create(0.2, S(545, 556)));
    };
    f_.carrier->runAction(eng::Sequence::create(
        round(), eng::CallFunc::create([this] { panWater_->setTexture("NoodleViewliquidPan1.png"); }), round(),
        eng::CallFunc::create([this] { panWater_->setTexture("NoodleViewliquidPan2.png"); }), round(),
        eng::CallFunc::create([this] {
            panNoodles_->setTexture("NoodleViewliquidPanNoodles.png");
            f_.carrier->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), leave(), eng::CallFunc::create([this] {
                Go_Progressbar();
                for (eng::Sprite* b : bubbles_) b->setVisible(false);
            })));
            // The tool stays in use: the knob is next.
            toolDone(6, kHandOverAfter, kHandOverAfter, [this] {
                ShowHint(5);
                f_.stepState = kKnobOffArmed;
            }, 20);
            // Tool 6 is the last on the panel, so it is marked done by itself, with no next tool
            // to offer.
            f_.panel.setDone(6, kToolDone);
        })));
}

void NoodlesView::knobOff() {
    // The stove goes out, but its loop stops with the water's once the pan has moved, and its steam
    // goes on.
    f_.hideHint();
    stove_.flame()->setScale(0);
    TapSound();
    // The rim belongs to the layer and would be left hanging in the air when the pan moves off.
    frontRim_->setScale(0);
    // The pan has moved and is armed after 0.5 + 0.3 = 0.8 s. The lock runs on to 2 s, and until
    // the state changes it also keeps the knob from answering twice.
    f_.gate.lock(2);
    stove_.knob()->setScaleX(1);
    playKitSound("stove on off.mp3");
    after(this, 0.5f, [this] {
        saucepan_->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, S(641, 563)), eng::CallFunc::create([this] {
            // Stops the loop that pourWater() started, using the id kept there.
            eng::Audio::getInstance()->stopEffect(boilLoop_);
            stove_.stopLoop();
            CommonPanelExit(stove_.stove(), 1);
            CommonPanelEntry(noodleBowl_, 0);
            // f_.toolInUse has stayed true since the ladle, so this state alone is enough for
            // armed() to take a tap on the pan.
            f_.stepState = kPanArmed;
            ShowHint(6);
        })));
    });
}

void NoodlesView::tipPan() {
    // A second tap would otherwise start the tipping again, as the state stays kPanArmed and no
    // lock is set here.
    f_.toolInUse = false;
    f_.hideHint();
    TapSound();
    saucepan_->runAction(eng::Sequence::create(eng::RotateTo::create(0.3, -40), eng::CallFunc::create([this] {
        // With the anchor on the middle of the left edge, the water and the noodles shrink towards
        // that side of the tipped pan. A new anchor shifts the picture, so both get a new position
        // to go with it.
        panNoodles_->setAnchorPoint(Vec2(0, 0.5f));
        panWater_->setAnchorPoint(Vec2(0, 0.5f));
        panWater_->setPosition(S(19, 111));
        panWater_->runAction(eng::ScaleTo::create(0.4, 0));
        panNoodles_->setPosition(S(31, 120));
        bowlNoodles_->runAction(eng::ScaleTo::create(0.5, 1));
        // The stream is shown by its scale and hidden the same way when the pan is empty; its
        // picture loop runs on until the scene is replaced.
        pourStream_->setScale(1);
        pourStream_->runAction(
            eng::RepeatForever::create(eng::Animate::create(frameRange("NoodlesViewLastFram%d.png", 1, 3, 0.2f))));
        // This chain also times the end of the screen: 0.3 s of tipping, 0.4 s of shrinking and
        // 1.5 s of rest bring the next scene 2.2 s after the tap.
        panNoodles_->runAction(eng::Sequence::create(
            eng::ScaleTo::create(0.4, 0), eng::CallFunc::create([this] { pourStream_->setScale(0); }),
            eng::DelayTime::create(1.5), eng::CallFunc::create([this] { f_.replaceWith(NoodlesView1::createScene()); })));
    })));
}
