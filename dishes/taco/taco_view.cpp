#include "dishes/taco/taco_view.h"

#include <iterator>

#include "dishes/taco/taco_screens.h"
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
using kitchen::ChoppingBoard;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

enum Food : int { kOnion, kChilli };

const char* const kTapRightTime = "Tap At The Right Time";
const char* const kAddSound = "ingredient add on ready noodles.mp3";
const char* const kFrySound = "puri add in frying bowl.mp3";
const char* const kOilLoop = "oil ideal in pan.mp3";

const kitchen::HintTable kHints = {
    {1, 517, 409, 2},  // the board, a food in hand
    {2, 587, 459, 0},  // the pile of the finished food
    {3, 133, 541, 0},  // the serving plate, a pile in hand
    {4, 451, 330, 0},  // the knob
    {5, 466, 589, 0},  // the big spoon
};

// The drag sprite's picture by slot (the pan and the oil bottle have their own sprites).
const char* const kCarried[12] = {
    "PizzaViewMainonion.png",     "TacoViewMainChilli.png",     "",
    "",                           "TacoView_Move_onionbowl.png", "TacoView_Move_chillibowl.png",
    "Taco_Move_Redpowder.png",    "TacoViewMainOregano.png",    "TacoView_Move_meatbowl.png",
    "MSV_water_jug_1.png",        "BurgerViewMainSolat.png",    "TacoView_SauseBottle.png",
};

// The props tipped over the pan at an addition's tap (TacoView::tilted_).
enum Tilted : int { kNoTilt = -1, kTiltedBowl, kTiltedPowder, kTiltedSauce };

// The touch off at the end of a tipped addition (the first and the last a little longer).
constexpr float kLongTippedHold = 3.5f;

// The pan additions, slots 4..11: where the carried item comes down (from 500 above), whether its
// meter is a hold (the shakers), and, for those tipped in by a tap, how their end goes: the prop
// tipped over the pan (hidden at the end; the sauce bottle rises instead), the splash in the oil
// with the fry sound, the corner bubbles, the touch off.
struct Addition {
    Vec2 dropSpot;
    bool hold = false;
    int tilted = kNoTilt;
    bool splash = false;
    bool bubbles = true;
    float endHold = kStepHold;
};
constexpr int kFirstAddition = 4;
constexpr int kMeatSlot = 8;
const Addition kAdditions[8] = {
    {{662, 551}, false, kTiltedBowl, true, false, kLongTippedHold},  // the onion bowl
    {{662, 551}, false, kTiltedBowl, true},                          // the chilli bowl
    {{629, 533}, false, kTiltedPowder},                              // the red powder
    {{664, 684}, true},                                              // the oregano
    {{662, 551}, false, kTiltedBowl, true},                          // the meat bowl
    {{630, 607}},                                                    // the water jug
    {{664, 684}, true},                                              // the salt
    {{622, 588}, false, kTiltedSauce, false, true, kLongTippedHold}, // the sauce bottle
};
const Addition& addition(int slot) { return kAdditions[slot - kFirstAddition]; }
// A pan addition's armed step is its slot plus this.
constexpr int kArmedFromSlot = TacoView::kOnionBowl - kFirstAddition;

// Where the shaker swings to and back while held.
const Vec2 kShakeTo(687, 697);
const Vec2 kShakeBack(664, 684);

void play(const char* file) { eng::Audio::getInstance()->playEffect(file); }

// A prop coming down onto the table with the panel's entry sound, after `wait` s.
eng::Action* comeDown(Vec2 by, double wait) {
    kitchen::Entry e = kitchen::Entry::withSound("panel entry.mp3");
    e.wait = wait;
    return kitchen::enterBy(by, e);
}

// A wobble for ever: by `by` and back, `half` seconds each way.
eng::Action* wobble(Vec2 by, float half) {
    return eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(half, by), eng::MoveBy::create(half, by * -1.0f)));
}

}  // namespace

eng::Scene* TacoView::createScene() { return eng::Scene::with<TacoView>(); }

TacoView* TacoView::create() { return eng::create<TacoView>(); }

bool TacoView::init() {
    if (!eng::Layer::init()) return false;
    taco::begin(f_, this, "TacoView", 1.0f);
    f_.hints = kHints;
    // The re-hint points at the step id's slot, and only when the next tool is on view.
    f_.reHintStyle.adoptStep = false;
    f_.takeStyle.resetCarrier = false;
    f_.pageStyle.jellyButton = true;
    f_.pageStyle.whileToolInUse = true;
    f_.pageStyle.backDelays = {0.0f, 0.4f};

    kitchen::TimingMeter::Config meter = taco::meter();
    // A lost dish silences the pan's sizzle under the failure board.
    meter.failed = [this] { eng::Audio::getInstance()->stopEffect(oilLoop_); };
    f_.meter.build(this, &f_.gate, meter);
    buildProps();
    buildPanel();
    buildPanItems();
    buildFoods();
    panRim_ = prop(this, "BurgerView2PanUpPart.png", S(563, 460));
    panRim_->setVisible(false);

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

void TacoView::buildProps() {
    servingPlate_ = prop(this, "BurgerViewPlat.png", S(150, 518));
    CommonPanelExit(servingPlate_, 0);
    kitchen::Stove::Config stove;
    stove.loop = "";
    stove_.build(this, stove);
    const kitchen::FryingPan pan = kitchen::fryingPan(this);
    pan_ = pan.pan;
    panOil_ = pan.oil;
    oilBubbles_ = pan.bubbles;
    oilBottle_ = prop(this, "BurgerViewMainOilBottle.png", Vec2(604 * kitchen::sx(), 595 * kitchen::sy() + 500));
    cornerBubbles_ = kitchen::stoppedParticle(this, "FryPanCornerBubbleCont.plist", S(490, 467));
    vegSplash_ = kitchen::stoppedParticle(this, "FryPanThrowVeg.plist", S(503, 491), 2);
}

void TacoView::buildPanel() {
    kitchen::ToolPanel::Config c;
    for (int k = 1; k <= 12; ++k) c.pictures.push_back(getFormatedString("TacoView1_PanelItem%d.png", k));
    c.plateSlide = 500;
    c.endInactive = 250;
    f_.panel.build(this, c);
    f_.moveImages.assign(std::begin(kCarried), std::end(kCarried));

    eng::Sprite* board = prop(this, "PizzaViewChoppingBord.png", S(522, 382));
    prop(board, "PizzaViewChoppingBordShadow.png", Vec2(board->contentSize().width / 2, board->contentSize().height / 2),
         -1);
    CommonPanelExit(board, 1);
    CommonPanelEntry(board, 1);
    boardSprite_ = board;
}

// The pan's water, the drag sprite with its shaker flakes, and what goes into the pan.
void TacoView::buildPanItems() {
    panWater_ = prop(this, "TacoViewPanWater1.png", S(498, 446));
    panWater_->setScale(0);
    f_.makeCarrier(this, "BurgerViewCheeseDonePart.png");
    sprinkle_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", S(46, 128), 102);
    sprinkle_->setRotation(-210);

    auto hidden = [this](const char* picture, Vec2 at) {
        eng::Sprite* s = prop(this, picture, at);
        s->setVisible(false);
        return s;
    };
    tilted_[kTiltedBowl] = hidden("Taco_View_Crossplate.png", Vec2(662, 551));
    tilted_[kTiltedSauce] = hidden("TacoView_SauseBottle_Cross.png", Vec2(622, 558));
    tilted_[kTiltedPowder] = hidden("Taco_Move_Redpowder_Cross.png", Vec2(629, 533));
    tilted_[kTiltedPowder]->setRotation(-25);
    for (Vec2 at : {Vec2(650, 542), Vec2(700, 572)}) onionPieces_.push_back(hidden("Taco_bowl_onion.png", S(at.x, at.y)));
    for (Vec2 at : {Vec2(619, 524), Vec2(663, 535), Vec2(644, 540), Vec2(677, 581), Vec2(703, 559), Vec2(716, 596)})
        chilliPieces_.push_back(hidden("Taco_bowl_chilli.png", S(at.x, at.y)));
    powderBottle_ = hidden("Taco_RedBottlePowder.png", Vec2(541, 491));
    oreganoLayer_ = prop(this, "Tacoview_oreganoinpan.png", Vec2(504, 470));
    oreganoLayer_->setOpacity(0);
    oreganoLayer_->setRotation(52.83f);
    meatLayer_ = hidden("Tacoview_meatinpan.png", Vec2(669, 520));
    waterStream_ = hidden("MSV_water_jug_water_anim_1.png", S(540, 530));
    waterStream_->runAction(
        eng::RepeatForever::create(eng::Animate::create(kitchen::frameRange("MSV_water_jug_water_anim_%d.png", 1, 3, 0.2f))));
    saltLayer_ = prop(this, "Taco_SaltInPan.png", Vec2(488, 464));
    saltLayer_->setOpacity(0);
    sauceLayer_ = prop(this, "Taco_SauseInPan.png", Vec2(500, 469));
    sauceLayer_->setOpacity(0);
    bigSpoon_ = prop(this, "TacoBigSpoon.png", Vec2(476, 1018));
}

void TacoView::buildFoods() {
    ChoppingBoard::Config c;
    c.threshold = 10;
    board_.attach(this, c);
    board_.cleared = [this](int food) { foodCleared(food); };
    // Five strokes each on a bar timer at the board's place; the first slice of each food, its end,
    // leaves the screen.
    const Vec2 at(509, 415);
    ChoppingBoard::Food onion = ChoppingBoard::timerFood(
        "PizzaViewMainonion.png", at, 1, 20, 5, "PizzaViewOnionSlice.png",
        {kParked, {633, 417}, {576, 420}, {528, 418}, {468, 416}},
        {{585, 422}, {544, 421}, {496, 420}, {443, 420}, {408, 419}}, "TacoMainOnionDone.png", Vec2(547, 424));
    // The onion waits for the board-clearing tap after its last cut.
    onion.finishOnLastCut = false;
    board_.addFood(onion);
    board_.addFood(ChoppingBoard::timerFood(
        "TacoViewMainChilli.png", at, 1, 15, 5, "TacoViewChilliSlice.png",
        {kParked, {613, 417}, {546, 420}, {498, 418}, {438, 416}},
        {{608, 412}, {564, 398}, {523, 387}, {481, 394}, {438, 410}}, "TacoViewChilliDonePart.png",
        Vec2(551, 419)));
    board_.addKnife();
}

void TacoView::rate() { kitchen::showRating(this, StopProgressBar()); }

void TacoView::handOver(int finished, int next) {
    f_.markDone(finished, f_.panel.tool(finished)->opacity(), next);
    stepId = next;
    if (f_.panel.pageOf(next) == f_.panel.pageOf(finished)) {
        // Not on a slot of another page turned to during the step's end: its re-hint points then.
        f_.showStepHintOnView();
        return;
    }
    ScaleInOutEffect(f_.panel.nextButton());
    ViewCompletAfterHint();
}

// ---- touches ----------------------------------------------------------------------------------

// Every test runs on every touch, in this order; the busy lock is not looked at here (the listener's
// holds keep the screen quiet), except that no hold starts while it runs.
bool TacoView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    const bool paged = f_.tapPaging(p);
    if (armed) armedTap(p, paged);
    f_.tapTools(p, [this](int k) { pick(k); });
    if (bigSpoon_->opacity() == kArmed && hits(this, bigSpoon_, p)) stir();
    if (board_.grab(p)) armed = true;
    if (!clearBoard(p)) pickUpPile(p);
    return true;
}

void TacoView::armedTap(Vec2 p, bool paged) {
    switch (stepId) {
        case kKnob:
            if (stove_.knobHit(p)) knobOn();
            break;
        case kOil:
            if (hits(this, oilBottle_, p)) pourOil();
            break;
        case kOregano:
        case kSalt:
            // A press anywhere, but not the press that turned a page (its release would come while
            // the page turn holds the listener off) and not while the meter's lock runs (the release
            // would be ignored).
            if (!dragging && !paged && !f_.gate.busy()) pressShaker();
            break;
        case kWaterJug:
            // The jug pours once: it takes no tap again while its step stays armed.
            if (f_.items.answers(f_.carrier, p)) pourWater();
            break;
        case kOnionBowl:
        case kChilliBowl:
        case kRedPowder:
        case kMeatBowl:
        case kSauce:
            if (f_.items.answers(f_.carrier, p)) tipIn(stepId - kArmedFromSlot);
            break;
        default: break;
    }
}

// After the onion's last cut the turned knife lies across the board; a tap along it clears the board.
bool TacoView::clearBoard(Vec2 p) {
    eng::Sprite* knife = board_.knife();
    const Vec2 at = S(386, 426);
    if (!knife->isVisible() || knife->tag() != 10 || !eng::Rect(at.x, at.y, 329, 56).containsPoint(p)) return false;
    TapButtonSound();
    board_.slideOff(kOnion);
    armed = false;
    board_.letGo();
    board_.hideKnife();
    knife->setTag(11);
    CommonPanelEntry(servingPlate_, 0);
    after(this, 0.5f, [this] {
        board_.hideSlices(kOnion);
        ShowHint(2);
        board_.showPile(kOnion);
        board_.knife()->setRotation(0);
        board_.knife()->setScaleY(1);
    });
    return true;
}

void TacoView::pickUpPile(Vec2 p) {
    for (int food : {kOnion, kChilli}) {
        eng::Sprite* pile = board_.pile(food);
        if (!f_.items.answers(pile, p)) continue;
        // Taken again on its way back, it stops there and follows the finger.
        f_.items.stop(pile);
        dragging = true;
        TapButtonSound();
        stepId = food == kOnion ? kOnionPile : kChilliPile;
        ShowHint(3);
        pile->setPosition(p);
        return;
    }
}

void TacoView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || !dragging) return;
    switch (stepId) {
        case 0:
        case 1:
            f_.carrier->setPosition(p);
            HideOnShare();
            if (kitchen::dropHit(f_.carrier, Vec2(465, 331))) foodOnBoard(stepId);
            break;
        case kOnionPile:
        case kChilliPile: {
            const int food = stepId == kOnionPile ? kOnion : kChilli;
            eng::Sprite* pile = board_.pile(food);
            pile->setPosition(p);
            HideOnShare();
            const float side = food == kOnion ? 50 : 100;
            if (kitchen::dropHit(pile, Vec2(153, 518), eng::Size(side, side))) pileOnPlate(food);
            break;
        }
        default: break;
    }
}

void TacoView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return;
    if (armed) {
        switch (stepId) {
            case kSaltHeld:
            case kOreganoHeld: releaseShaker(); break;
            case 0:
            case 1: knifeReleased(p); break;
            default: break;
        }
    }
    ToolTouchEnd();
}

void TacoView::ToolTouchEnd() {
    if (!dragging) return;
    dragging = false;
    if (stepId == kOnionPile || stepId == kChilliPile) {
        f_.items.goBack(board_.pile(stepId == kOnionPile ? kOnion : kChilli), S(550, 416), kitchen::WayBack::jump());
        return;
    }
    // Back to its tool; the tool taken again meanwhile takes it on from where it is.
    const int slot = stepId;
    f_.items.goBack(f_.carrier, f_.panel.tool(slot)->position(), kitchen::WayBack::jump(), [this, slot] {
        f_.carrier->setVisible(false);
        f_.panel.tool(slot)->setVisible(true);
        ShowHint(0);
    });
}

// ---- the panel ----------------------------------------------------------------------------------

void TacoView::pick(int k) {
    eng::Sprite* carried = f_.carrier;
    switch (k) {
        case 0:
        case 1:
            // Carried by the finger: the knife's grab arms the step later.
            armed = false;
            f_.hideHint();
            dragging = true;
            ShowHint(1);
            f_.panel.tool(k)->setVisible(false);
            carried->setVisible(true);
            carried->setPosition(f_.lastTouch);
            break;
        case 2:
            CommonPanelEntry(pan_, 1);
            f_.hideHint();
            after(this, 0.5f, [this] { panDone(); });
            break;
        case 3:
            // Armed from the pick (the oil's own tap is armed a second after the meter comes in), so
            // that a second tap on the tool does not bring the bottle and the meter in twice.
            oilBottle_->runAction(comeDown(Vec2(0, -500), 0));
            f_.hideHint();
            f_.caption(kTapRightTime, true, false);
            after(this, 0.5f, [this] {
                ComeProgessBar(0);
                f_.meter.stopBy(oilBottle_);
                after(f_.background, 1.0f, [this] {
                    armed = true;
                    stepId = kOil;
                });
            });
            break;
        default: {
            const Addition& a = addition(k);
            if (k == 8 || k == 11) {
                carried->setAnchorPoint(Vec2(0.5f, 0.5f));
                carried->setRotation(0);
            }
            if (k == 9) {
                carried->setScale(1);
                carried->setRotation(0);
            }
            carried->setVisible(true);
            carried->setPosition(S(a.dropSpot.x, a.dropSpot.y) + Vec2(0, 500));
            ComeProgessBar(a.hold ? 1 : 0);
            if (!a.hold) f_.meter.stopBy(carried);
            f_.hideHint();
            armed = true;
            f_.caption(a.hold ? "Tap And Hold" : kTapRightTime, true, false);
            carried->runAction(comeDown(Vec2(0, -500), 0.2));
            if (a.hold) {
                carried->setAnchorPoint(Vec2(1, 0));
                carried->runAction(eng::RotateTo::create(0.5, -120));
            }
            stepId = kArmedFromSlot + k;
            break;
        }
    }
}

// ---- the board ----------------------------------------------------------------------------------

void TacoView::foodOnBoard(int food) {
    dragging = false;
    ShowOnShare();
    f_.caption("Swap On Food", true, false);
    CommonPanelExit(f_.panel.layer(), 1);
    AddParticle(this, "ToolApplyParticle.plist", S(509, 415), false, true, 10);
    f_.hideHint();
    eng::Sprite* tool = f_.panel.tool(food);
    tool->setVisible(true);
    tool->setOpacity(kToolDone);
    f_.carrier->setVisible(false);
    board_.bringOn(food, f_.carrier->position(), 0.3f);
}

void TacoView::knifeReleased(Vec2 p) {
    const bool onion = board_.current() == kOnion;
    if (board_.release(p) == ChoppingBoard::Cut::FoodDone && onion) onionCut();
}

// The onion's last cut turns the knife across the board; the board-clearing tap takes it away.
void TacoView::onionCut() {
    eng::Sprite* knife = board_.knife();
    knife->setRotation(90);
    knife->setPosition(S(551, 426));
    knife->setScaleY(2);
    knife->setTag(10);
    armed = false;
    board_.letGo();
    HoldTouchOff(1.0f);
}

// The chilli's last cut: the rest slides off, the pile shows, the plate comes in.
void TacoView::foodCleared(int) {
    CommonPanelEntry(servingPlate_, 0);
    ShowHint(2);
    armed = false;
    board_.letGo();
}

void TacoView::pileOnPlate(int food) {
    dragging = false;
    // On the plate it is not picked up again.
    f_.items.retire(board_.pile(food));
    ShowOnShare();
    f_.caption("Good Job", false, false);
    AddParticle(this, "ToolApplyParticle.plist", servingPlate_->position(), false, true, 10);
    eng::Sprite* pile = board_.pile(food);
    const char* onPlate = food == kOnion ? "tacoViewPlatItme1.png" : "tacoViewPlatItme2.png";
    pile->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, servingPlate_->position()),
        eng::CallFunc::create([pile, onPlate] { pile->setTexture(onPlate); }),
        eng::DelayTime::create(food == kOnion ? 1.2 : 0.5), eng::CallFunc::create([this, food] { plated(food); })));
}

void TacoView::plated(int food) {
    eng::Sprite* pile = board_.pile(food);
    CommonPanelExit(pile, 0);
    CommonPanelExit(servingPlate_, 0);
    CommonPanelEntry(f_.panel.layer(), 1);
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::starOnly(food);
    d.holdOff = 3.15f;
    d.advanceAfter = 3.0f;
    d.advance = [this, food] {
        stepId = food + 1;
        ShowHint(0);
        if (food == kChilli) {
            board_.hideKnife();
            CommonPanelExit(boardSprite_, 1);
            CommonPanelEntry(stove_.stove(), 1);
        }
    };
    f_.stepDone(d);
    pile->setVisible(false);
    f_.markDone(food, f_.panel.tool(food)->opacity(), food + 1);
}

// ---- the stove and the oil ------------------------------------------------------------------------

// The knob is armed (the pick's armed flag still set) once the pan's completion is over.
void TacoView::panDone() {
    f_.caption("Good", false, false);
    kitchen::KitchenFrame::Done d;
    d.tool = 2;
    d.burstAt = Vec2(486, 416);
    d.holdOff = 0;
    d.starDelay = kStarDelay;
    d.advance = [this] {
        ShowHint(4);
        stepId = kKnob;
    };
    f_.stepDone(d);
}

void TacoView::knobOn() {
    stove_.lightUp();
    f_.hideHint();
    panRim_->setVisible(true);
    PlayParticleToolComplete(this, S(478, 286));
    armed = false;
    after(this, 0.5f, [this] {
        stove_.startSteam();
        stepId = 3;
        ShowHint(0);
        f_.markDone(2, f_.panel.tool(2)->opacity(), 3);
    });
}

void TacoView::pourOil() {
    armed = false;
    TapButtonSound();
    HoldTouchOff(1.5f);
    rate();
    play("oil drop.mp3");
    f_.hideHint();
    oilBottle_->setTexture("BurgerViewMainOilBottleFallDown.png");
    kitchen::pourStream(this, S(526, 602), S(526, 489), [this] {
        for (eng::ParticleSystem* b : oilBubbles_) b->resetSystem();
        PlayParticleToolComplete(this, S(502, 549));
        Go_Progressbar();
        panOil_->runAction(eng::FadeIn::create(0.5));
    });
    // The sizzle loops until the stir stops every effect (or the dish is lost).
    oilLoop_ = eng::Audio::getInstance()->playEffect(kOilLoop, true);
    oilBottle_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(-1000, 0))),
        eng::CallFunc::create([this] {
            kitchen::KitchenFrame::Done d;
            d.tool = 3;
            d.burst = false;
            d.advance = [this] { handOver(3, 4); };
            f_.stepDone(d);
        })));
}

// ---- the pan additions ----------------------------------------------------------------------------

// A timed tap on a bowl or bottle over the pan; 1.1 s later its completion.
void TacoView::tipIn(int slot) {
    armed = false;
    TapButtonSound();
    f_.hideHint();
    rate();
    HoldTouchOff(1.5f);
    f_.carrier->setVisible(false);
    auto pour = [](eng::Sprite* s, Vec2 to, float rotate) {
        s->setVisible(true);
        s->runAction(eng::Spawn::create(eng::RotateTo::create(1.0, rotate), eng::MoveTo::create(1.0, to)));
    };
    switch (slot) {
        case 4:
        case 5: {
            const bool onion = slot == 4;
            tilted_[kTiltedBowl]->setVisible(true);
            play(kAddSound);
            const std::vector<Vec2> onionTo = {{470, 457}, {526, 458}};
            const std::vector<Vec2> chilliTo = {{440, 460}, {481, 449}, {479, 483}, {525, 451}, {470, 457}, {525, 485}};
            const std::vector<eng::Sprite*>& pieces = onion ? onionPieces_ : chilliPieces_;
            const std::vector<Vec2>& to = onion ? onionTo : chilliTo;
            for (size_t i = 0; i < pieces.size(); ++i) {
                pieces[i]->setVisible(true);
                pieces[i]->runAction(eng::Sequence::create(
                    eng::Spawn::create(eng::RotateTo::create(1.0, 20), eng::MoveTo::create(1.0, S(to[i].x, to[i].y))),
                    onion ? wobble(Vec2(2, 0), 0.5f) : wobble(Vec2(0, 2), 0.03f)));
            }
            break;
        }
        case 6:
            tilted_[kTiltedPowder]->setVisible(true);
            pour(powderBottle_, Vec2(505, 476), 50);
            play(kAddSound);
            break;
        case 8:
            tilted_[kTiltedBowl]->setVisible(true);
            meatLayer_->setVisible(true);
            meatLayer_->runAction(eng::RotateTo::create(2.0, 0));
            meatLayer_->runAction(eng::MoveTo::create(1.0, Vec2(503, 450)));
            play(kAddSound);
            break;
        case 11:
            tilted_[kTiltedSauce]->setVisible(true);
            play("bottle sauce add.mp3");
            sauceLayer_->runAction(eng::FadeTo::create(0.5, 255));
            break;
        default: break;
    }
    after(this, 1.1f, [this, slot] { tipped(slot); });
}

void TacoView::tipped(int slot) {
    const Addition& a = addition(slot);
    kitchen::KitchenFrame::Done d;
    d.first = [this, slot, a] {
        if (slot == kMeatSlot) {
            // The meat covers the chilli pieces and simmers.
            for (eng::Sprite* s : chilliPieces_) s->setVisible(false);
            meatLayer_->runAction(wobble(Vec2(0, 2), 0.03f));
        }
        if (a.splash) {
            vegSplash_->resetSystem();
            play(kFrySound);
        }
        if (a.tilted == kTiltedSauce)
            tilted_[kTiltedSauce]->runAction(eng::MoveBy::create(0.5, Vec2(0, 1000)));
        else if (a.tilted != kNoTilt)
            tilted_[a.tilted]->setVisible(false);
        if (a.bubbles) {
            cornerBubbles_->resetSystem();
            cornerBubbles_->setLocalZOrder(25);
        }
    };
    d.tool = slot;
    d.meter = true;
    d.holdOff = a.endHold;
    if (slot == 11)
        d.advance = [this] { sauceDone(); };
    else
        d.advance = [this, slot] { handOver(slot, slot + 1); };
    f_.stepDone(d);
}

// The last addition: the big spoon comes down for the stir.
void TacoView::sauceDone() {
    f_.panel.setDone(11, f_.panel.tool(11)->opacity());
    bigSpoon_->setOpacity(kArmed);
    bigSpoon_->runAction(
        kitchen::enterBy(Vec2(0, -500)));
    after(this, 0.5f, [this] { ShowHint(5); });
}

void TacoView::pressShaker() {
    const bool oregano = stepId == kOregano;
    TapButtonSound();
    if (oregano) sprinkle_->setTexture(oreganoLayer_->texture());
    f_.pressShaker(sprinkle_, pan_, S(kShakeTo.x, kShakeTo.y), S(kShakeBack.x, kShakeBack.y),
                   oregano ? oreganoLayer_ : saltLayer_, oregano ? kOreganoHeld : kSaltHeld);
    armed = true;
}

void TacoView::releaseShaker() {
    const int slot = stepId == kOreganoHeld ? 7 : 10;
    rate();
    HoldTouchOff(1.5f);
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::starOnly(slot);
    d.lock = kStepLock;
    d.advanceAfter = kStepHold;
    d.advance = [this, slot] { handOver(slot, slot + 1); };
    f_.releaseShaker(sprinkle_, d);
}

// The jug tips, pours for 1.93 s, waits as long with the stream gone, and rises.
void TacoView::pourWater() {
    f_.items.retire(f_.carrier);
    rate();
    HoldTouchOff(2.5f);
    TapButtonSound();
    eng::Sprite* jug = f_.carrier;
    jug->runAction(eng::Sequence::create(
        {eng::RotateTo::create(0.5, -60), eng::CallFunc::create([this, jug] {
             waterStream_->setVisible(true);
             vegSplash_->resetSystem();
             play(kFrySound);
             cornerBubbles_->resetSystem();
             cornerBubbles_->setLocalZOrder(35);
             play("water pour.mp3");
             jug->setTexture("MSV_water_jug.png");
             panWater_->runAction(eng::ScaleTo::create(1.93, 1));
         }),
         eng::DelayTime::create(1.93), eng::CallFunc::create([this] { waterStream_->setVisible(false); }),
         eng::DelayTime::create(1.93), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 500))),
         eng::CallFunc::create([this] { waterDone(); })}));
}

void TacoView::waterDone() {
    kitchen::KitchenFrame::Done d;
    d.first = [this] {
        Go_Progressbar();
        play("water boil.mp3");
    };
    d.tool = 9;
    d.burstAt = Vec2(486, 416);
    d.starDelay = kStarDelay;
    d.starZ = 250;
    d.lock = kStepHold;
    d.advanceAfter = kStepHold;
    d.advance = [this] {
        // The carried item serves the next additions.
        f_.items.reuse(f_.carrier);
        f_.markDone(9, f_.panel.tool(9)->opacity(), 10);
        stepId = 10;
        armed = false;
        ShowHint(0);
    };
    f_.stepDone(d);
}

// The stir: every effect stops a frame later (the sizzle with it) and the oven screen follows 3.1 s on.
void TacoView::stir() {
    f_.hideHint();
    TapButtonSound();
    bigSpoon_->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(100, 0)), eng::MoveBy::create(0.5, Vec2(-100, 0))), 3));
    play("stir in pan.mp3");
    runAction(eng::Spawn::create(
        eng::CallFunc::create([this] {
            meatLayer_->runAction(eng::Animate::create(kitchen::frameRange("meatwateranim%d.png", 1, 3, 1.0f)));
        }),
        eng::CallFunc::create([this] {
            eng::Audio::getInstance()->stopAllEffects();
            for (eng::Sprite* s : {saltLayer_, oreganoLayer_, sauceLayer_, onionPieces_[0], onionPieces_[1]})
                s->runAction(eng::FadeTo::create(0.5, 0));
            after(f_.background, 3.1f, [this] { f_.replaceWith(makeTacoView1Scene()); });
        })));
}
