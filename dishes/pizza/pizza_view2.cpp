#include "dishes/pizza/pizza_view2.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

const kitchen::HintTable kHints = {
    {1, 218, 644, 2},  // the dough bowl come in; the rolled base, once the plate has come
    {2, 318, 664, 0},  // the bowl over the board
    {3, 171, 269, 0},  // the roller
    {4, 520, 453, 2},  // the plate, while the base is carried
    {5, 210, 448, 2},  // the spreader
};

const Vec2 kSpreaderRest(210, 392);
const Vec2 kPlateDrop(500, 409);   // where the base lands (50 x 50)
const Vec2 kSauceArea(488, 435);   // where the spreader's tip spreads (50 x 50)
const Vec2 kOnBoard(579, 421);     // the burst where the dough lies on the board
constexpr int kSauceStep = 10;     // the sauce's opacity gained by a move over the base
constexpr uint8_t kSauceDone = 250;

// By topping (items 4..7): the burst point as written (scaled or not), the praise and the wait
// before the next item.
struct ToppingRow {
    const char* picture;
    Vec2 at;
    Vec2 burst;
    bool burstScaled;
    const char* praise;
    float wait;
};
const ToppingRow kToppings[4] = {
    {"PizzaPart_use_capsicum.png", {502, 406}, {488, 496}, true, "Well Done", pizza::kNextItemAfter},
    {"PizzaPart_use_onion.png", {498, 426}, {576, 476}, true, "Nice", pizza::kNextItemAfter},
    {"PizzaPart_use_meat.png", {531, 436}, {540, 374}, false, "Good Job", pizza::kNextItemAfter},
    {"PizzaPart_use_chese.png", {424, 386}, {422, 417}, true, "Great", kHandOverAfter},
};

const char* const kPanelEntry = "panel entry.mp3";

// The squash of one rolling stage, 1.2 s, then the dough's tag moves on to the next stage.
eng::Action* squash(int nextStage) {
    const float t = 0.15f;
    return eng::Sequence::create(eng::ScaleTo::create(t, 0.9f, 1.1f), eng::ScaleTo::create(t, 1),
                                 eng::ScaleTo::create(t, 1.1f, 0.9f), eng::ScaleTo::create(t, 1),
                                 eng::ScaleTo::create(t, 0.9f, 1.1f), eng::ScaleTo::create(t, 1),
                                 eng::ScaleTo::create(t, 1.1f, 0.9f), eng::ScaleTo::create(t, 1),
                                 CCTagChange::create(unsigned(nextStage)));
}

// "<prefix>N.png" for the pictures numbered 1..count, made once.
const std::string& numbered(const char* format, int n, std::vector<std::string>& names, int count) {
    if (names.empty())
        for (int i = 1; i <= count; ++i) names.push_back(getFormatedString(format, i));
    return names[size_t(n - 1)];
}

eng::Action* moveAndShrink(Vec2 to) {
    return eng::Spawn::create(eng::MoveTo::create(0.8, to), eng::ScaleTo::create(0.8, 0.5f));
}

}  // namespace

eng::Scene* PizzaView2::createScene() { return eng::Scene::with<PizzaView2>(); }

PizzaView2* PizzaView2::create() { return eng::create<PizzaView2>(); }

bool PizzaView2::init() {
    if (!eng::Layer::init()) return false;
    pizza::begin(f_, this, "PizzaView2", 0);
    f_.hints = kHints;
    f_.reHintStyle.holdOff = 0;
    f_.pageStyle.jellyButton = true;

    kitchen::ToolPanel::Config panel;
    for (int k = 1; k <= 8; ++k) panel.pictures.push_back(getFormatedString("PizzaPart_3_panelItme_%d.png", k));
    panel.plateSlide = 500;
    panel.dimmedAnswer = false;  // a used topping item (254) takes no tap
    f_.panel.build(this, panel);

    buildProps();

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

void PizzaView2::buildProps() {
    board_ = prop(this, "PizzaView2_Roller_Base.png", Vec2(573 - 1500, 381));
    roller_ = prop(this, "PizzaView2_roller.png", Vec2(209 - 1500, 215));
    bowl_ = prop(this, "pizzaview2_stuffing_bowl.png", Vec2(171, 501 + 500));
    bowlOver_ = prop(this, "pizzaview2_stuffing_bowlcross.png", Vec2(274, 622));
    bowlOver_->setVisible(false);
    plate_ = prop(this, "pizzaview2_stuffing_plate.png", Vec2(500, 409 + 500));
    dough_ = prop(this, "Pizza2_rollimg1.png", S(563, 405) + Vec2(0, 500));
    dough_->setTag(1);
    // Made with the dough, so that rolling makes none.
    for (size_t stage = 1; stage < squashes_.size(); ++stage) squashes_[stage].reset(squash(int(stage) + 1));
    doughTarget_ = prop(this, "dummy_close.png", S(556, 416));
    doughTarget_->setVisible(false);
    sauceBowl_ = prop(this, "pizzaview2_chatanibowl.png", Vec2(156, 338 + 1000));
    spreader_ = prop(this, "img_chatanispreader.png", kSpreaderRest);
    spreader_->setVisible(false);
    spreader_->setScale(-0.6f, 0.6f);
    sauce_ = prop(this, "spreaded_chatani.png", S(493, 417));
    sauce_->setScale(0.9f);
    sauce_->setOpacity(0);
    tip_ = prop(this, "dummy_close.png", kSpreaderRest);
    tip_->setScale(0.2f);
    tip_->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        const ToppingRow& t = kToppings[i];
        toppings_[i] = prop(this, t.picture, S(t.at.x, t.at.y) + Vec2(0, 1000));
    }
}

// ---- touches ----------------------------------------------------------------------------------

bool PizzaView2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    if (bowl_->opacity() == kArmed && f_.items.answers(bowl_, p)) tapBowl();
    if (bowlOver_->opacity() == kArmed && f_.items.answers(bowlOver_, p)) tapBowlOverBoard();
    if (roller_->opacity() == kArmed && f_.items.answers(roller_, p)) takeRoller(p);
    if (dough_->opacity() == kArmed && f_.items.answers(dough_, p)) takeBase(p);
    if (spreader_->opacity() == kArmed && f_.items.answers(spreader_, p)) takeSpreader(p);
    return true;
}

void PizzaView2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (!dragging) return;
    switch (toolCode) {
        case kSpreader: moveSpreader(p); break;
        case kBase: moveBase(p); break;
        case kRoller: moveRoller(p); break;
        default: break;
    }
}

// A released roller or base stays where it was let go, still armed; the spreader jumps back.
void PizzaView2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!dragging) return;
    dragging = false;
    if (toolCode != kSpreader) return;
    f_.items.goBack(spreader_, kSpreaderRest, kitchen::WayBack::jump().scalingTo(Vec2(-0.6f, 0.6f)));
}

// ---- the panel items --------------------------------------------------------------------------

void PizzaView2::toolEntry(int k) {
    TapButtonSound();
    dragging = true;
    eng::Sprite* item = f_.panel.tool(k);
    switch (k) {
        case 0:
            board_->runAction(kitchen::enterBy(Vec2(1500, 0), kitchen::Entry::withSound(kPanelEntry)));
            roller_->runAction(kitchen::enterBy(Vec2(1500, 0)));
            after(item, 0.6f, [this] {
                pizza::burst(this, Vec2(209, 215));
                pizza::burst(this, Vec2(573, 381));
                f_.caption("Great", false, false);
                after(this, 0.5f, [this] { stepDone(0, pizza::kNextItemAfter); });
            });
            break;
        case 1:
            bowl_->runAction(kitchen::enterBy(Vec2(0, -500), kitchen::Entry::withSound(kPanelEntry)));
            bowl_->setOpacity(kArmed);
            after(item, 0.6f, [this] {
                pizza::burst(this, Vec2(171, 501));
                after(this, 1.0f, [this] { ShowHint(1); });
            });
            break;
        case 2:
            plate_->runAction(kitchen::enterBy(Vec2(0, -500), kitchen::Entry::withSound(kPanelEntry)));
            dough_->setOpacity(kArmed);
            after(item, 0.6f, [this] {
                pizza::burst(this, Vec2(500, 409));
                after(this, 1.0f, [this] { ShowHint(1); });
            });
            break;
        case 3:
            sauceBowl_->runAction(kitchen::enterBy(Vec2(0, -1000), kitchen::Entry::withSound(kPanelEntry)));
            sauceBowl_->setOpacity(kArmed);
            after(this, 0.6f, [this] { spreader_->setVisible(true); });
            after(item, 0.6f, [this] {
                pizza::burst(this, Vec2(156, 338));
                after(this, 1.0f, [this] {
                    ShowHint(5);
                    spreader_->setOpacity(kArmed);
                });
            });
            break;
        default: {
            const ToppingRow& t = kToppings[k - 4];
            eng::Sprite* topping = toppings_[k - 4];
            topping->runAction(kitchen::enterBy(Vec2(0, -1000), kitchen::Entry::withSound(kPanelEntry)));
            topping->setOpacity(kArmed);
            item->setOpacity(kArmed);
            after(item, 0.6f, [this, k, t] {
                pizza::burst(this, t.burstScaled ? S(t.burst.x, t.burst.y) : t.burst);
                f_.caption(t.praise, false, false);
                if (k < 7) {
                    stepDone(k, t.wait);
                    return;
                }
                stepDone(k, t.wait, [this] {
                    f_.panel.setDone(7, kToolDone);
                    f_.replaceWith(makePizzaView3Scene());
                });
            });
            break;
        }
    }
}

void PizzaView2::stepDone(int k, float wait, std::function<void()> then) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::starOnly(k);
    d.advanceAfter = wait;
    d.advance = then ? std::move(then) : [this, k] { nextItem(k); };
    f_.stepDone(d);
    held = false;
}

// The next item on the same page: its arrow, but not on a slot of the other page where the player
// turned to (the turn back's re-hint points then).
void PizzaView2::nextItem(int k) {
    f_.markDone(k, f_.panel.tool(k)->opacity(), k + 1);
    toolCode = k + 1;
    f_.showStepHintOnView();
}

// ---- the dough --------------------------------------------------------------------------------

void PizzaView2::tapBowl() {
    f_.hideHint();
    TapButtonSound();
    ShowHint(2);
    bowl_->setOpacity(kIdle);
    bowl_->setVisible(false);
    bowlOver_->setVisible(true);
    pizza::burst(this, Vec2(274, 622));
    after(this, 1.0f, [this] { bowlOver_->setOpacity(kArmed); });
}

// The dough drops onto the board. Item 1 stays the next item until the rolling is done, but its
// step has run: it takes no tap again (a second run would drop the dough from the bowl again).
void PizzaView2::tapBowlOverBoard() {
    TapButtonSound();
    f_.hideHint();
    bowlOver_->setOpacity(kIdle);
    bowlOver_->setTexture("pizzaview2_stuffing_bowlempty.png");
    dough_->setPosition(dough_->position() - Vec2(0, 500));
    pizza::burst(this, kOnBoard);
    f_.panel.tool(1)->setOpacity(kToolDone);
    after(this, 0.5f, [this] { bowlOver_->setVisible(false); });
    after(this, 0.65f, [this] {
        stepDone(1, 2.8f, [this] {
            f_.caption("Move The Roller", false, false);
            ShowHint(3);
            roller_->setOpacity(kArmed);
        });
    });
}

void PizzaView2::takeRoller(Vec2 p) {
    TapButtonSound();
    toolCode = kRoller;
    f_.hideHint();
    dragging = true;
    grabOffset_ = roller_->position() - p;
}

void PizzaView2::moveRoller(Vec2 p) {
    const Vec2 at = p + grabOffset_;
    if (p.x != 384) roller_->setPositionY(at.y);
    if (p.y < 200 || p.y > 600)
        roller_->setPositionX(at.x);
    else
        roller_->setPosition(at);

    if (rollerFrame_ == 25) rollerFrame_ = 1;
    ++rollerFrame_;

    if (dough_->numberOfRunningActions() == 0 && dough_->tag() <= 7 &&
        roller_->boundingBox().intersectsRect(doughTarget_->boundingBox())) {
        static std::vector<std::string> rollerNames, doughNames;
        roller_->setTexture(numbered("Pizza2_RollerAnim%d.png", rollerFrame_, rollerNames, 25));
        setSettingVisible(false);
        kitchen::pacedSound(board_, "rolling pin up.mp3", 0.47f);
        const int stage = dough_->tag();
        if (stage >= 1 && stage <= 7) {
            dough_->runAction(squashes_[size_t(stage)].get());  // the dough runs nothing now
            dough_->setTexture(numbered("Pizza2_rollimg%d.png", stage, doughNames, 7));
        } else {
            dough_->runAction(squash(stage + 1));
            dough_->setTexture(getFormatedString("Pizza2_rollimg%d.png", stage));
        }
    }
    if (dough_->tag() == 5) rollingDone();
}

void PizzaView2::rollingDone() {
    eng::Audio::getInstance()->stopAllEffects();
    dough_->setTexture("Pizza2_rollimg5.png");
    dough_->stopAllActions();
    roller_->stopAllActions();
    setSettingVisible(true);
    roller_->setVisible(false);
    dragging = false;
    pizza::burst(this, kOnBoard);
    after(this, 1.55f, [this] {
        board_->runAction(moveAndShrink(Vec2(135, 517)));
        dough_->runAction(moveAndShrink(Vec2(130, 527)));
        roller_->setOpacity(kArmed);
    });
    after(this, 2.55f, [this] {
        f_.panel.tool(1)->setOpacity(kIdle);
        dough_->setTag(kRolled);
        nextItem(1);
    });
}

// ---- the base and the sauce -------------------------------------------------------------------

void PizzaView2::takeBase(Vec2 p) {
    TapButtonSound();
    dough_->setScale(0.9f);
    toolCode = kBase;
    f_.hideHint();
    ShowHint(4);
    dragging = true;
    dough_->setPosition(p);
}

void PizzaView2::moveBase(Vec2 p) {
    dough_->setPosition(p);
    setSettingVisible(false);
    if (!kitchen::dropHit(dough_, kPlateDrop)) return;
    dough_->setPosition(Vec2(491, 418));
    pizza::burst(this, kPlateDrop);
    f_.caption("Smart", false, false);
    dragging = false;
    setSettingVisible(true);
    dough_->setOpacity(kIdle);
    board_->runAction(eng::MoveBy::create(0.5, Vec2(-500, 0)));
    f_.hideHint();
    after(this, 0.5f, [this] { stepDone(2, pizza::kNextItemAfter); });
}

void PizzaView2::takeSpreader(Vec2 p) {
    TapButtonSound();
    toolCode = kSpreader;
    f_.hideHint();
    dragging = true;
    f_.items.stop(spreader_);
    spreader_->setScale(1);
    spreader_->setPosition(p);
}

// The sauce spreads by the moves of the spreader's tip over the base; the 25th finishes it. The
// listener is then off for 3.2 s, so that the rest of the same stroke is not heard.
void PizzaView2::moveSpreader(Vec2 p) {
    spreader_->setPosition(p);
    spreader_->setLocalZOrder(10);
    setSettingVisible(false);
    tip_->setPosition(p);
    if (!kitchen::dropHit(tip_, kSauceArea)) return;
    sauce_->setOpacity(uint8_t(std::min(255, sauce_->opacity() + kSauceStep)));
    if (sauce_->opacity() != kSauceDone) return;
    sauce_->setOpacity(255);
    setSettingVisible(true);
    tip_->setPosition(kParked);
    spreader_->setPosition(kParked);
    pizza::burst(this, Vec2(500, 409));
    f_.caption("Outstanding", false, false);
    sauceBowl_->runAction(eng::MoveBy::create(0.5, Vec2(-500, 0)));
    spreader_->setOpacity(kIdle);
    stepDone(3, pizza::kNextItemAfter, [this] {
        f_.markDone(3, kIdle, 4);
        toolCode = 4;
        // The capsicum waits on page 2: the down button pulses until the page is turned.
        ViewCompletAfterHint();
        f_.panel.pulseNext({});
    });
}
