#include "dishes/pizza/pizza_view3.h"

#include "engine/action.h"
#include "frame/globals.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::S;
using namespace kitchen::names;

namespace {

// Object states, as opacities.

const kitchen::HintTable kHints = {
    {0, 542, 535, 2},  // the door
    {1, 128, 330, 2},  // the pizza's place on the table
    {2, 510, 457, 0},  // the inside of the oven
    {3, 469, 250, 0},  // the open door, to shut it
    {4, 833, 462, 2},  // the switch
};

const Vec2 kTable(99, 248);
const Vec2 kInOven(536, 389);
const Vec2 kOvenDrop(490, 419);  // lower-left corner of the drop square in the oven (50 x 50)

// Behind the door (11) once placed; above everything while carried.
constexpr int kPlacedZ = 9;
constexpr int kTakenZ = 10;
constexpr int kCarriedZ = 12;

}  // namespace

eng::Scene* PizzaView3::createScene() { return eng::Scene::with<PizzaView3>(); }

PizzaView3* PizzaView3::create() { return eng::create<PizzaView3>(); }

bool PizzaView3::init() {
    if (!eng::Layer::init()) return false;
    pizza::begin(f_, this, "PizzaView3", 0, false);
    f_.hints = kHints;

    // The pizza goes between the glow and the door; the door sounds the same opening and shutting.
    kitchen::Oven::Config oven;
    oven.openSound = "oven close.mp3";
    oven_.attach(this, oven);
    oven_.addBody();
    oven_.addSteam();
    oven_.addGlow();
    pizza_ = kitchen::prop(this, "Pizza_Anim1.png", kTable);
    pizza_->setPositionX(kTable.x - 500);
    pizza_->runAction(kitchen::enterBy(Vec2(500, 0)));
    oven_.addDoor();
    oven_.addTimer();
    oven_.addSwitch();

    taps_.food = pizza_;
    taps_.open = [this] { openDoor("Great", 1, kFoodToLoad); };
    taps_.load = [this](Vec2 p) { pickPizza(p, kIntoOven, 2); };
    taps_.shut = [this] { shutDoor(); };
    taps_.switchOn = [this] { switchOn(); };
    taps_.switchOff = [this] { switchOff(); };
    taps_.reopen = [this] { openDoor("Good Job", 2, kFoodToTakeOut); };
    taps_.takeOut = [this](Vec2 p) { pickPizza(p, kOutOfOven, 1); };

    // No start lock: nothing answers before the door is armed at 1 s.
    kitchen::KitchenFrame::Finish finish;
    finish.firstHintDelay = 1;
    f_.finish(finish, this, [this] {
        ShowHint(0);
        door()->setOpacity(kDoorToOpen);
    });
    return true;
}

// ---- touches ----------------------------------------------------------------------------------

// A step leaves the object it acted on at 255.
bool PizzaView3::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (!f_.gate.busy()) oven_.tap(p, f_.items, taps_);
    return true;
}

void PizzaView3::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (!dragging_) return;
    pizza_->setPosition(p);
    pizza_->setLocalZOrder(kCarriedZ);
    setSettingVisible(false);
    if (pizzaStep_ == kIntoOven && kitchen::dropHit(pizza_, kOvenDrop))
        pizzaIn();
    else if (pizzaStep_ == kOutOfOven && kitchen::dropHit(pizza_, kTable))
        pizzaOut();
}

// Let go short of its target: the pizza jumps back, still armed, and the home button stays hidden
// until a drop lands.
void PizzaView3::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!dragging_) return;
    dragging_ = false;
    f_.hideHint();
    HoldTouchOff(0.5f);
    const bool in = pizzaStep_ == kIntoOven;
    f_.items.goBack(pizza_, in ? kTable : S(kInOven.x, kInOven.y), kitchen::WayBack::jump(0.2f), [this, in] {
        pizza_->setLocalZOrder(kPlacedZ);
        ShowHint(in ? 1 : 2);
    });
}

// ---- the steps --------------------------------------------------------------------------------

// The door folds below its bottom edge at half height; the pizza answers 0.2 s later.
void PizzaView3::openDoor(const char* caption, int pizzaHint, uint8_t pizzaState) {
    oven_.openDoor();
    f_.hideHint();
    door()->setOpacity(kIdle);
    pizza::burst(this, door()->position());
    f_.caption(caption, false, false);
    after(door(), 0.2f, [this, pizzaHint, pizzaState] {
        ShowHint(pizzaHint);
        pizza_->setOpacity(pizzaState);
    });
}

void PizzaView3::pickPizza(Vec2 p, int step, int hint) {
    f_.items.stop(pizza_);
    TapButtonSound();
    f_.hideHint();
    ShowHint(hint);
    pizzaStep_ = step;
    pizza_->setLocalZOrder(kTakenZ);
    dragging_ = true;
    pizza_->setPosition(p);
}

void PizzaView3::pizzaIn() {
    dragging_ = false;
    pizza_->setLocalZOrder(kPlacedZ);
    setSettingVisible(true);
    f_.hideHint();
    pizza_->setPosition(S(kInOven.x, kInOven.y));
    pizza::burst(this, pizza_->position());
    f_.caption("Nice", false, false);
    pizza_->setOpacity(kIdle);
    ShowHint(3);
    door()->setOpacity(kDoorToShut);
}

void PizzaView3::shutDoor() {
    oven_.closeDoor();
    f_.hideHint();
    door()->setOpacity(kIdle);
    pizza::burst(this, door()->position());
    f_.caption("Good", false, false);
    after(door(), 0.36f, [this] {
        ShowHint(4);
        ovenSwitch()->setOpacity(kSwitchToTurnOn);
    });
}

// The dial's frames over 9.6 s (it stays on the last), the pizza browning in three frames, the glow
// over 9.5 s; at 9.7 s the oven hums until it is switched off.
void PizzaView3::switchOn() {
    oven_.switchOn([this] {
        pizza::burst(this, oven_.glow()->position());
        f_.caption("Great Work", false, false);
        ovenSwitch()->setOpacity(kSwitchToTurnOff);
        ShowHint(4);
    });
    f_.hideHint();
    ovenSwitch()->setOpacity(kIdle);
    pizza::burst(this, ovenSwitch()->position());
    f_.caption("Well Done", false, false);
    pizza_->runAction(eng::Animate::create(kitchen::frameRange("Pizza_Anim%d.png", 1, 3, 3.2f)));
}

// The switch is left at 255: a second tap after the switch-off does nothing.
void PizzaView3::switchOff() {
    oven_.switchOff();
    f_.hideHint();
    ovenSwitch()->setOpacity(kIdle);
    ShowHint(0);
    door()->setOpacity(kDoorToReopen);
}

void PizzaView3::pizzaOut() {
    dragging_ = false;
    pizza_->setLocalZOrder(kPlacedZ);
    setSettingVisible(true);
    f_.hideHint();
    pizza_->setPosition(S(kTable.x, kTable.y));
    f_.caption("Outstanding", false, false);
    pizza::burst(this, pizza_->position());
    pizza_->setOpacity(kIdle);
    after(this, 1.0f, [this] { theEnd(); });
}

// The oven leaves, the pizza comes to the middle as a plate (the stars burst 0.6 s later, on the
// background, which locks touches meanwhile), moves aside, and the board opens: 3.15 s in all.
void PizzaView3::theEnd() {
    oven_.leave();
    auto plate = eng::CallFunc::create([this] {
        pizza_->setTexture("final_pizza_plate.png");
        after(f_.background, 0.6f, [this] { ViewCompletParticl(this, 10000, true); });
    });
    auto aside = eng::CallFunc::create([this] {
        pizza_->runAction(eng::Spawn::create(eng::ScaleTo::create(0.5, 0.7f), eng::MoveBy::create(0.5, Vec2(350, 30))));
    });
    pizza_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.65), eng::Spawn::create(eng::MoveTo::create(0.5, Vec2(512, 384)), plate),
        eng::DelayTime::create(1.0), aside, eng::DelayTime::create(1.0),
        eng::CallFunc::create([this] { AddScoreBord(this); })));
}
