/*
 * Cooks the meat sauce as a chain of timed steps. A tap on a panel tool goes to pick, which brings
 * the object onto the table and arms a tap code; armedTap matches the next press against the
 * object of that code and runs the step, and complete books the following tool. The knob and the
 * oil have no panel tool of their own, so they are chained in code after the pan. What falls into
 * the pan stays as single sprites until stir hides them behind a new picture of the mixture and
 * the next screen takes over.
 */
#include "dishes/spaghetti/spaghetti_view.h"

#include <functional>

#include "dishes/spaghetti/spaghetti_screens.h"
#include "dishes/spaghetti/spaghetti_view1.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;
using spaghetti::play;

namespace {

const char* const kAddSound = "puri add in frying bowl.mp3";
// The shake carries a tag so that stir can end it alone, without stopping the mixture's other
// actions.
constexpr int kMixtureShakeTag = 4107;  // the pan mixture's endless shake
constexpr int kOnionTool = 2;           // the panel tool after the oil (a tool index, not a tap code)

// The chilli has seven pieces, one more than the shared bowl points, so it brings its own starting
// points.
const Vec2 kChilliPoints[7] = {{607, 563}, {625, 576}, {642, 593}, {616, 561}, {635, 581}, {656, 600}, {647, 585}};

// Landing places in design points, scaled by tipBowl. Entry i belongs to piece i, so a table needs
// at least as many entries as its ingredient has pieces; no length is kept beside the pointer in
// BowlRow.
const Vec2 kOnionInPan[6] = {{451, 460}, {488, 466}, {523, 462}, {470, 440}, {503, 436}, {547, 444}};
const Vec2 kGarlicInPan[6] = {{466, 472}, {503, 458}, {547, 466}, {522, 445}, {456, 451}, {482, 435}};
const Vec2 kTomatoInPan[6] = {{423, 451}, {466, 441}, {495, 470}, {513, 446}, {555, 458}, {455, 468}};
const Vec2 kChilliInPan[7] = {{459, 474}, {496, 484}, {527, 485}, {459, 442}, {506, 454}, {554, 460}, {575, 483}};
// The ninth coriander piece fills the middle of the ring the other eight make.
const Vec2 kCorianderInPan[9] = {{456, 469}, {474, 475}, {494, 477}, {512, 475}, {479, 461},
                                 {488, 456}, {504, 452}, {524, 466}, {492, 465}};

// The five bowl ingredients, by step code.
struct BowlRow {
    // Two separate numberings: the code is what armedTap waits for, the tool is the index on the
    // panel. The chilli bowl is code 8 but tool 6.
    int code, tool;
    const Vec2* landing;
    Vec2 sizzle;            // the endless sizzle's offset (zero: none)
    float sizzleTime;
    bool turn, shrink;      // rotate to 90 and shrink to half (chilli), shrink only (coriander)
    int cornerZ;            // the corner bubbles restart (-1: not; 0: at their z)
    const char* nextBowl;   // the picture the bowl takes as it rises (null: none follows)
};
// The tomato row, read across: code 5, tool 4, a sizzle of 4 to the side and back at 0.06 s each
// way, corner bubbles restarted at the z they have, and the chilli picture for the rising bowl.
// The meat, tool 5, comes between the two but has its own plate, so the bowl skips it.
const BowlRow kBowls[] = {
    {SpaghettiView::kOnionBowl, 2, kOnionInPan, {2, 0}, 0.5f, false, false, -1, "speghatti_move_garlic_bowl.png"},
    {SpaghettiView::kGarlicBowl, 3, kGarlicInPan, {2, 0}, 0.03f, false, false, -1, "speghatti_move_tomato_bowl.png"},
    {SpaghettiView::kTomatoBowl, 4, kTomatoInPan, {4, 0}, 0.06f, false, false, 0, "speghatti_move_chilli_bowl.png"},
    {SpaghettiView::kChilliBowl, 6, kChilliInPan, {0, 1}, 0.06f, true, false, 25, "speghatti_move_corriender_bowl.png"},
    {SpaghettiView::kCorianderBowl, 7, kCorianderInPan, {0, 0}, 0, false, true, 30, nullptr},
};

// Null for a code that is no bowl. armedTap uses that as its test, while tipBowl uses the row
// directly and so must be given a bowl code.
const BowlRow* bowlRow(int code) {
    for (const BowlRow& r : kBowls)
        if (r.code == code) return &r;
    return nullptr;
}

}  // namespace

eng::Scene* SpaghettiView::createScene() { return eng::Scene::with<SpaghettiView>(); }

SpaghettiView* SpaghettiView::create() { return eng::create<SpaghettiView>(); }

// The order matters: the frame comes first, the props and pieces follow in the order they are
// drawn, and finishFrame closes the set-up once everything is in place.
bool SpaghettiView::init() {
    if (!eng::Layer::init()) return false;
    spaghetti::beginFrame(f_, this, "SpaghettiView");
    buildProps();
    buildPanel();
    buildPieces();
    spaghetti::finishFrame(f_, this);
    return true;
}

void SpaghettiView::buildProps() {
    kitchen::Stove::Config stove;
    stove.loop = "";
    stove_.build(this, stove);
    const kitchen::FryingPan pan = kitchen::fryingPan(this);
    pan_ = pan.pan;
    panOil_ = pan.oil;
    oilBubbles_ = pan.bubbles;
    // The bottle waits 500 above its working place. The 500 is not scaled, and knobOn lowers it by
    // the same unscaled 500, so it lands at 595 scaled.
    oilBottle_ = prop(this, "BurgerViewMainOilBottle.png", Vec2(604 * kitchen::sx(), 595 * kitchen::sy() + 500));
    // Built stopped and started again with resetSystem whenever something drops into the pan.
    vegetableBurst_ = kitchen::stoppedParticle(this, "FryPanThrowVeg.plist", S(503, 491), 2);
}

void SpaghettiView::buildPanel() {
    kitchen::ToolPanel::Config c;
    // The pictures count from 1 and the tools from 0: picture 3 is tool 2, the onion.
    for (int k = 1; k <= 9; ++k) c.pictures.push_back(getFormatedString("Spaghetti_1_panelItme_%d.png", k));
    c.plateSlide = 500;
    f_.panel.build(this, c);
}

// The bowl and what falls from it into the pan, the spoon and the meat plate, in drawing order.
void SpaghettiView::buildPieces() {
    // Parked 1000 above its working place at y 578. One sprite serves the five bowls in turn, and
    // pick lowers it by exactly 1000 each time.
    bowl_ = prop(this, "speghatti_move_onion_bowl.png", Vec2(642, 1578));
    spaghetti::hiddenPieces(this, "Speghetti_bowl_onion.png", spaghetti::kBowlPoints, 6, onion_);
    spaghetti::hiddenPieces(this, "Speghetti_bowl_garlic.png", spaghetti::kBowlPoints, 6, garlic_);
    cornerBubbles_ = kitchen::stoppedParticle(this, "FryPanCornerBubbleCont.plist", S(490, 467));
    spaghetti::hiddenPieces(this, "Speghetti_bowl_tomato.png", spaghetti::kBowlPoints, 6, tomato_);
    // Invisible until addMeat fades it in. It is built after the tomato and before the chilli,
    // which puts it between them in the drawing order.
    mixture_ = prop(this, "Speghetti_bowl_meat.png", S(493, 463));
    mixture_->setOpacity(0);
    spaghetti::hiddenPieces(this, "Speghetti_bowl_chilli.png", kChilliPoints, 7, chilli_);
    spaghetti::hiddenPieces(this, "Speghetti_bowl_corriender.png", spaghetti::kCorianderPoints, 9, coriander_);
    spoon_ = prop(this, "speghetti_spoon.png", S(428, 513));
    CommonPanelExit(spoon_, 1);
    // At z 100 the front of the pan covers the pieces at z 0 and the corner bubbles, which the
    // bowl rows lift to 25 and then 30. It is shown when the pan's completion is over.
    panRim_ = prop(this, "BurgerView2PanUpPart.png", S(564, 461), 100);
    panRim_->setVisible(false);
    // The front half of the bowl comes after the pieces, so they can lie between it and the back
    // picture that tipBowl puts on the bowl.
    bowlFront_ = prop(this, "speghatti_common_bowl_front.png", Vec2(642, 578));
    bowlFront_->setVisible(false);
    plate_ = prop(this, "speghetting_meat_plate.png", Vec2(642, 578));
    CommonPanelExit(plate_, 1);
    // A child of the plate, so it tilts and rises with it and its positions are in the plate's own
    // space. It is sent off separately from the plate, so pick has to bring both in.
    plateMeat_ = prop(plate_, "Speghetti_bowl_meat.png", S(180, 108));
    plateMeat_->setAnchorPoint(Vec2(1, 1));
    CommonPanelExit(plateMeat_, 1);
}

std::vector<eng::Sprite*> SpaghettiView::pieces() const {
    std::vector<eng::Sprite*> all;
    for (const auto* v : {&onion_, &garlic_, &tomato_, &chilli_, &coriander_}) all.insert(all.end(), v->begin(), v->end());
    return all;
}

// Any code that is not listed gets the coriander, so callers must pass a bowl code.
std::vector<eng::Sprite*>& SpaghettiView::piecesOf(int code) {
    switch (code) {
        case kOnionBowl: return onion_;
        case kGarlicBowl: return garlic_;
        case kTomatoBowl: return tomato_;
        case kChilliBowl: return chilli_;
        default: return coriander_;
    }
}

// ---- touches ----------------------------------------------------------------------------------

void SpaghettiView::armedTap(Vec2 p) {
    // Reached only while a step is armed. A press that misses the awaited object changes nothing,
    // so the step stays armed and the player can tap again.
    switch (stepType) {
        case kOil:
            if (hits(this, oilBottle_, p)) pourOil();
            break;
        case kKnob:
            if (stove_.knobHit(p)) knobOn();
            break;
        case kMeatPlate:
            // The code stays armed until the meat is in the pan; the plate is retired at its tap.
            if (f_.items.answers(plate_, p)) addMeat();
            break;
        case kSpoon:
            if (hits(this, spoon_, p)) stir();
            break;
        default:
            // The row is looked up first because this branch gets every code without a case of its
            // own.
            if (bowlRow(stepType) && hits(this, bowl_, p)) tipBowl(stepType);
            break;
    }
}

// The step completion of a panel tool: the star to its check mark, the busy lock, and 3.2 s later
// `next` (by default the next tool, the page-down button pulsing when that one is on the next
// page). The stove and the pan come with a burst.
void SpaghettiView::complete(int tool, std::function<void()> next, bool burst) {
    // With no `next`, finishing tool 4 dims it and hands over to tool 5. A given `next` replaces
    // that hand-over completely, so the pan's has to arm the knob itself. The default captures the
    // tool by value because it runs long after this call has returned.
    kitchen::KitchenFrame::Done d;
    d.tool = tool;
    d.burst = burst;
    d.burstAt = spaghetti::kPanBurst;
    d.holdOff = 0;
    d.starDelay = 1.3f;
    d.advanceAfter = kStepHold;
    if (next)
        d.advance = std::move(next);
    else
        d.advance = [this, tool] { f_.advance(tool, kToolDone, tool + 1); };
    f_.stepDone(d);
}

// ---- the tools --------------------------------------------------------------------------------

// The tool is taken (plates, jelly, click); the step is armed when it is on the table.
void SpaghettiView::pick(int k) {
    // The lock of 1.2 s outlasts the arming at 0.5 s and the bowl's landing at 0.7 s (0.2 s wait
    // and 0.5 s fall), so an early press does not reach an object still on its way.
    f_.gate.lock(1.2f);
    isArmed = false;
    // Sets the code and the armed flag together once the object has had 0.5 s to come in. Until
    // then stepType still holds the tool index. Both arguments are captured by value, since the
    // lambda outlives pick.
    auto arm = [this](int code, std::function<void()> more) {
        after(this, 0.5f, [this, code, more] {
            stepType = code;
            isArmed = true;
            if (more) more();
        });
    };
    switch (k) {
        case 0:
            CommonPanelEntry(stove_.stove(), 1);
            f_.hideHint();
            after(this, 0.5f, [this] { stoveDone(); });
            break;
        case 1:
            CommonPanelEntry(pan_, 1);
            // Tagged as done at once, while its dimming waits for panDone.
            f_.panel.tool(1)->setTag(kitchen::kTagDoneTool);
            f_.hideHint();
            after(this, 0.5f, [this] { panDone(); });
            break;
        case 5:
            // The meat was sent off on its own in buildPieces, so the plate's entry alone would
            // not bring it back.
            CommonPanelEntry(plateMeat_, 1);
            CommonPanelEntry(plate_, 1);
            spaghetti::timedTap(f_, plate_);
            f_.hideHint();
            arm(kMeatPlate, nullptr);
            break;
        case 8:
            CommonPanelEntry(spoon_, 1);
            f_.hideHint();
            spaghetti::timedTap(f_, spoon_);
            // When the spoon is armed, the mixture goes one z above it, so the spoon's end is
            // drawn as dipped into the sauce.
            arm(kSpoon, [this] {
                vegetableBurst_->resetSystem();
                mixture_->setLocalZOrder(spoon_->localZ() + 1);
            });
            break;
        default: {
            // A bowl comes down showing its ingredient; the tomato's comes without the prompt.
            bowl_->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.2),
                eng::Spawn::create(CCSoundAction::create("panel entry.mp3", 0.5f, 0),
                                   eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, -1000))))));
            spaghetti::timedTap(f_, bowl_, k != 4);
            f_.hideHint();
            // Indexed by the panel tool: tool 6 gives kChilliBowl. The zeros stand at tools 0, 1
            // and 5, which have cases of their own. A new bowl needs an entry here, a row in
            // kBowls and a case in piecesOf.
            const int codes[] = {0, 0, kOnionBowl, kGarlicBowl, kTomatoBowl, 0, kChilliBowl, kCorianderBowl};
            arm(codes[k], nullptr);
            break;
        }
    }
}

// Runs 0.5 s after the tool is taken. No `next` is passed, so the pan, tool 1, follows by the
// default hand-over.
void SpaghettiView::stoveDone() {
    f_.caption("Great", false, false);
    f_.panel.restorePlate(0);
    isArmed = false;
    complete(0, nullptr, true);
}

// The knob is armed when the pan's completion is over.
void SpaghettiView::panDone() {
    f_.panel.restorePlate(1);
    f_.panel.tool(1)->setOpacity(kToolDone);
    f_.caption("Good", false, false);
    complete(
        1,
        [this] {
            isArmed = true;
            panRim_->setVisible(true);
            ShowHint(1);
        },
        true);
    // Stored right away, although the knob answers only after `next` has set isArmed 3.2 s later.
    // The rim and the arrow appear at that same moment.
    stepType = kKnob;
}

// From the tap: the flame at once, the steam after 0.5 s, the bottle on its way and armed after 1
// s. The lock is taken at 0.5 s for 1.2 s and so ends at 1.7 s, when the bottle has had time to
// arrive.
void SpaghettiView::knobOn() {
    stove_.lightUp();
    f_.hideHint();
    PlayParticleToolComplete(this, S(478, 286));
    // Disarmed before the waits begin, so another tap on the knob does not start the chain a
    // second time.
    isArmed = false;
    after(this, 0.5f, [this] {
        stove_.startSteam();
        f_.gate.lock(1.2f);
        after(f_.background, 0.5f, [this] {
            oilBottle_->runAction(kitchen::enterBy(Vec2(0, -500)));
            stepType = kOil;
            spaghetti::timedTap(f_, oilBottle_);
            isArmed = true;
        });
    });
}

// The tap stops the meter and shows its word at once; the meter leaves only when the stream has
// reached the pan, together with the burst and the oil fading in.
void SpaghettiView::pourOil() {
    isArmed = false;
    HoldTouchOff(1.2f);
    rate();
    TapButtonSound();
    oilBottle_->setTexture("BurgerViewMainOilBottleFallDown.png");
    kitchen::pourStream(
        this, S(526, 602), S(526, 489),
        [this] {
            for (eng::ParticleSystem* b : oilBubbles_) b->resetSystem();
            PlayParticleToolComplete(this, S(502, 549));
            Go_Progressbar();
            // The sizzle plays on under the next screen: nothing on this dish stops it.
            eng::Audio::getInstance()->playEffect("oil ideal in pan.mp3", true);
            panOil_->runAction(eng::FadeIn::create(0.5));
        },
        0, "oil drop.mp3");
    // The bottle waits 0.6 s and slides out in 0.5 s, then 1.2 s more pass: the onion is offered
    // 2.3 s after the tap. The oil has no panel tool, so complete is not used, and the pan's tool,
    // left open until now, is marked done here.
    oilBottle_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(1000, 0))),
        eng::CallFunc::create([this] {
            // The busy lock, and the onion as the next tool at its end.
            after(f_.background, 1.2f, [this] {
                isArmed = false;
                // The onion's tool index is the same number as kOil, so isArmed must be false
                // before it is stored; otherwise it would be read as the oil's tap code.
                stepType = kOnionTool;
                ShowHint(0);
                f_.panel.setDone(1, kToolDone);
                f_.panel.setNext(kOnionTool);
            });
        })));
}

// The code picks both the row and the pieces. The meter is stopped first, then the bowl changes to
// its back picture and the shared kitchen::tipBowl moves the pieces, with the differences between
// ingredients taken from the row.
void SpaghettiView::tipBowl(int code) {
    const BowlRow& row = *bowlRow(code);
    const std::vector<eng::Sprite*>& pieces = piecesOf(code);
    HoldTouchOff(1.2f);
    rate();
    TapButtonSound();
    bowl_->setTexture("speghatti_common_bowl_back.png");
    kitchen::BowlTip tip;
    tip.bowl = bowl_;
    tip.front = bowlFront_;
    tip.frontFromAbove = code != kOnionBowl;  // it rose with the previous bowl
    // The chilli turns to 90 and shrinks to half, the coriander shrinks to half without turning,
    // and the other three get 0 for both.
    tip.turnTo = row.turn;
    tip.turn = row.turn ? 90 : 0;
    tip.shrinkTo = row.turn || row.shrink ? 0.5f : 0;
    tip.firstSound = "ingredient add on ready noodles.mp3";
    // Runs later, when the pieces have been poured, so it keeps its own copy of the row.
    tip.poured = [this, row] {
        vegetableBurst_->resetSystem();
        if (row.cornerZ >= 0) {
            cornerBubbles_->resetSystem();
            if (row.cornerZ > 0) cornerBubbles_->setLocalZOrder(row.cornerZ);
        }
        PlayParticleToolComplete(this, pan_->position());
        play(kAddSound);
        Go_Progressbar();
    };
    // The bowl goes back up so that the next pick can lower it again, by then showing the next
    // ingredient. The coriander is the last and names no picture.
    tip.rises = true;
    if (row.nextBowl) tip.risePicture = row.nextBowl;
    std::vector<Vec2> landing;
    // Piece i is paired with landing place i, both in the order in which the pieces were built.
    for (size_t i = 0; i < pieces.size(); ++i) landing.push_back(S(row.landing[i].x, row.landing[i].y));
    kitchen::tipBowl(pieces, landing, tip);
    // The sizzle moves out by the offset and back by the same amount, so a piece does not drift
    // however long it runs: an onion piece goes 2 right in 0.5 s and 2 left in the next. The
    // coriander has time 0 and gets no action.
    if (row.sizzleTime > 0)
        for (eng::Sprite* s : pieces)
            s->runAction(eng::RepeatForever::create(eng::Sequence::create(
                eng::MoveBy::create(row.sizzleTime, row.sizzle), eng::MoveBy::create(row.sizzleTime, row.sizzle * -1.0f))));
    // The panel needs the tool index here, not the tap code that started the step.
    complete(row.tool);
    isArmed = false;
}

// From the tap: the plate tilts for 0.5 s, the meat slides towards the pan from 0.5 s and is
// hidden at 0.7 s, and the mixture fades in between 0.5 and 1 s to take its place. The plate
// leaves at 1.5 s, and at 2 s the step completes.
void SpaghettiView::addMeat() {
    // Needed because isArmed stays true for those 2 s: a retired plate does not answer a second
    // tap.
    f_.items.retire(plate_);
    f_.gate.lock(1.2f);
    rate();
    HoldTouchOff(1.2f);
    TapButtonSound();
    plate_->runAction(eng::RotateTo::create(0.5, -32));
    plateMeat_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5),
        eng::Spawn::create(eng::CallFunc::create([] { play(kAddSound); }), eng::MoveTo::create(0.5, Vec2(35, 83)))));
    plateMeat_->runAction(eng::Sequence::create(eng::DelayTime::create(0.7), eng::Hide::create()));
    mixture_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::FadeTo::create(0.5, 255)));
    // 2 up and 2 down, 0.03 s each, so the mixture keeps its place. It starts at once, while the
    // mixture is still invisible.
    eng::Action* shake = eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.03, Vec2(0, 2)), eng::MoveBy::create(0.03, Vec2(0, -2))));
    shake->setTag(kMixtureShakeTag);
    mixture_->runAction(shake);
    plate_->runAction(eng::Sequence::create(eng::DelayTime::create(1.5), eng::MoveBy::create(0.5, Vec2(0, 1000)),
                                            eng::CallFunc::create([this] {
                                                PlayParticleToolComplete(this, S(502, 549));
                                                Go_Progressbar();
                                                complete(5);
                                                isArmed = false;
                                            })));
}

// Every touch is ignored from the tap to the hand-over 9.33 s later.
void SpaghettiView::stir() {
    HoldTouchOff(1.2f);
    rate();
    TapButtonSound();
    play("stir in pan.mp3");
    spoon_->setTexture("Speghetti_spoon_move.png");
    // Six strokes of 50 right and back, 1 s each: 6 s in all. The change of picture at 5.83 s
    // falls just before the last one ends.
    spoon_->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(50, 0)), eng::MoveBy::create(0.5, Vec2(-50, 0))), 6));
    cornerBubbles_->stopSystem();
    PlayParticleToolComplete(this, pan_->position());
    mixture_->runAction(eng::Sequence::create(eng::DelayTime::create(5.83), eng::CallFunc::create([this] {
        // The new mixture picture stands for everything in the pan, so the single pieces are
        // hidden in the same moment.
        for (eng::Sprite* s : pieces()) s->setVisible(false);
        // The shake ends before the new position is set, or its relative moves would go on from
        // there.
        mixture_->stopActionByTag(kMixtureShakeTag);
        mixture_->setPosition(493, 455);
        mixture_->setTexture("speghetti_pananim5.png");
        vegetableBurst_->resetSystem();
        play(kAddSound);
    })));
    // The spoon is the last tool and has no next one to hand over to, so the completion is filled
    // in here instead of going through complete. It starts at 5.83 s, and the remaining 3.5 s to
    // the hand-over are its advance time.
    after(f_.background, 5.83f, [this] {
        kitchen::KitchenFrame::Done d;
        d.tool = 8;
        d.burst = false;
        d.meter = true;
        d.holdOff = 0;
        d.starDelay = 1.3f;
        d.advanceAfter = kHandOverAfter;
        // Runs last on this screen: the tool is dimmed and the scene replaced, so nothing that
        // belongs to this screen should be booked for later than this.
        d.advance = [this] {
            f_.panel.tool(8)->setOpacity(kToolDone);
            f_.replaceWith(SpaghettiView1::createScene());
        };
        isArmed = false;
        f_.stepDone(d);
    });
}
