#include "dishes/macaroni/macarani_view_2.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::prop;
using namespace kitchen::names;

namespace {

// Object states, as opacities.

const kitchen::HintTable kHints = {
    {0, 542, 535, 2},  // the door
    {1, 140, 330, 2},  // the tray's place on the table
    {2, 510, 462, 0},  // the tray's place in the oven
    {3, 469, 250, 0},  // the open door
    {4, 833, 462, 2},  // the switch
};

const Vec2 kTable(140, 248);
const Vec2 kInOven(536, 410);
const Vec2 kMissedOut(536, 389);  // where a baked tray let go short of the table lands
constexpr int kTrayArmTag = 9440;  // the door's delayed arming of the tray

void playEffect(const char* file) { eng::Audio::getInstance()->playEffect(file); }

}  // namespace

eng::Scene* macarani_view_2::createScene() { return eng::Scene::with<macarani_view_2>(); }

macarani_view_2* macarani_view_2::create() { return eng::create<macarani_view_2>(); }

bool macarani_view_2::init() {
    if (!eng::Layer::init()) return false;
    kitchen::KitchenFrame::Start start;
    start.name = "macarani_view_2";
    start.namePanelZ = 112;
    start.background = "Pizza_bg.png";
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::FirstDish);
    f_.hints = kHints;

    // The tray goes between the glow and the door; opening and shutting sound the same, and the
    // bake ends with the bell.
    kitchen::Oven::Config oven;
    oven.doorZ = 15;
    oven.closeSound = "oven open.mp3";
    oven.bakedSound = "oven time finish bell.mp3";
    oven.bakedLoops = false;
    oven_.attach(this, oven);
    oven_.addBody();
    oven_.addSteam();
    oven_.addGlow();
    tray_ = prop(this, "mac_final_product.png", kTable);
    tray_->setScale(0.8f);
    tray_->setPositionX(tray_->position().x - 500);
    tray_->runAction(kitchen::enterBy(Vec2(500, 0)));
    oven_.addDoor();
    oven_.addTimer();
    oven_.addSwitch();

    taps_.food = tray_;
    taps_.open = [this] { openDoor("Great", 1, kFoodToLoad); };
    taps_.load = [this](Vec2 p) { pickTray(p, kIntoOven, 2); };
    taps_.shut = [this] { shutDoor(); };
    taps_.switchOn = [this] { switchOn(); };
    taps_.switchOff = [this] { switchOff(); };
    taps_.reopen = [this] { openDoor("Good Job", 2, kFoodToTakeOut); };
    taps_.takeOut = [this](Vec2 p) { pickTray(p, kOutOfOven, 1); };

    kitchen::KitchenFrame::Finish finish;
    finish.firstHintDelay = 1;
    f_.finish(
        finish,
        [this] {
            ShowHint(0);
            door()->setOpacity(kDoorToOpen);
        },
        [this](eng::Touch* t, eng::Event* e) { return onTouchesBegan(t, e); },
        [this](eng::Touch* t, eng::Event* e) { onTouchesMoved(t, e); },
        [this](eng::Touch* t, eng::Event* e) { onTouchesEnded(t, e); },
        [this](int k, eng::Event* e) { onKeyReleased(k, e); });
    return true;
}

void macarani_view_2::sparkle(eng::Node* at) {
    AddParticle(this, "ToolApplyParticle.plist", at->position(), false, true, 10);
}

// ---- touches ----------------------------------------------------------------------------------

// A step leaves the object it acted on at 255.
bool macarani_view_2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    oven_.tap(f_.touchAt(touch), f_.items, taps_);
    return true;
}

void macarani_view_2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (!isDragging_) return;
    tray_->setPosition(p);
    if (dragMode == kIntoOven && kitchen::dropHit(tray_, Vec2(490, 419)))
        trayIn();
    else if (dragMode == kOutOfOven && kitchen::dropHit(tray_, Vec2(99, 248)))
        trayOut();
}

void macarani_view_2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!isDragging_) return;
    f_.hideHint();
    isDragging_ = false;
    if (setting) setting->setVisible(true);
    if (dragMode == kIntoOven) {
        f_.items.goBack(tray_, kTable, kitchen::WayBack::jump(), [this] {
            ShowHint(1);
            tray_->setLocalZOrder(5);
        });
    } else {
        // Short of the table: it stays draggable where it lands, without a hint.
        f_.items.goBack(tray_, kMissedOut, kitchen::WayBack::jump());
    }
}

// ---- the steps --------------------------------------------------------------------------------

// The door flips below its bottom edge at half height; the tray answers 0.2 s later.
void macarani_view_2::openDoor(const char* caption, int trayHint, uint8_t trayState) {
    oven_.openDoor();
    f_.hideHint();
    door()->setOpacity(kIdle);
    sparkle(door());
    f_.caption(caption, true, false);
    eng::Action* arm = eng::Sequence::create(eng::DelayTime::create(0.2),
                                             eng::CallFunc::create([this, trayHint, trayState] {
                                                 ShowHint(trayHint);
                                                 tray_->setOpacity(trayState);
                                             }));
    arm->setTag(kTrayArmTag);
    runAction(arm);
}

// Taken again on its way back, the tray stops there and follows the finger.
void macarani_view_2::pickTray(Vec2 p, DragMode mode, int hint) {
    f_.items.stop(tray_);
    f_.hideHint();
    TapSound();
    ShowHint(hint);
    dragMode = mode;
    tray_->setLocalZOrder(20);
    isDragging_ = true;
    if (setting) setting->setVisible(false);
    tray_->setPosition(p);
}

void macarani_view_2::trayIn() {
    isDragging_ = false;
    if (setting) setting->setVisible(true);
    tray_->setLocalZOrder(5);  // behind the door
    f_.hideHint();
    tray_->setPosition(kInOven);
    sparkle(tray_);
    f_.caption("Nice", true, false);
    tray_->setOpacity(kIdle);
    ShowHint(3);
    door()->setOpacity(kDoorToShut);
}

void macarani_view_2::shutDoor() {
    f_.hideHint();
    oven_.closeDoor();
    door()->setOpacity(kIdle);
    sparkle(door());
    f_.caption("Good", true, false);
    after(this, 0.36f, [this] {
        ShowHint(4);
        ovenSwitch()->setOpacity(kSwitchToTurnOn);
    });
}

// 9.6 s of timer frames (it stays on the last), the glow over 9.5 s, the bell at 9.7 s.
void macarani_view_2::switchOn() {
    f_.hideHint();
    ovenSwitch()->setOpacity(kIdle);
    oven_.switchOn([this] {
        sparkle(oven_.glow());
        f_.caption("Great Work", true, false);
        ovenSwitch()->setOpacity(kSwitchToTurnOff);
        ShowHint(4);
    });
    sparkle(ovenSwitch());
    f_.caption("Well Done", true, false);
}

// The switch keeps its state, so a later tap repeats this step (and re-arms the door) while the
// tray is inside.
void macarani_view_2::switchOff() {
    oven_.switchOff();
    f_.hideHint();
    ShowHint(0);
    door()->setOpacity(kDoorToReopen);
}

// On the table: nothing re-arms the oven any more, not even a door opened again just before, so
// the tray cannot be taken out twice.
void macarani_view_2::trayOut() {
    stopActionByTag(kTrayArmTag);
    isDragging_ = false;
    if (setting) setting->setVisible(true);
    f_.hideHint();
    tray_->setPosition(kTable);
    f_.caption("Outstanding", true, false);
    sparkle(tray_);
    tray_->setOpacity(kIdle);
    ovenSwitch()->setOpacity(kIdle);
    door()->setOpacity(kIdle);
    after(this, 1.0f, [this] { finale(); });
}

// The oven leaves, the tray comes to the middle, the stars burst and the board opens 1.25 s later.
void macarani_view_2::finale() {
    oven_.leave();
    tray_->runAction(eng::Sequence::create(eng::DelayTime::create(0.65), eng::CallFunc::create([this] {
                                               tray_->setScale(1.1f);
                                               after(f_.background, 0.6f, [this] {
                                                   playEffect("ViewCmplt_StarParticle.mp3");
                                                   eng::ParticleSystem* stars =
                                                       eng::ParticleSystem::create("ViewCmplt_StarParticle.plist");
                                                   stars->setPosition(512, 100);
                                                   stars->setScale(kitchen::sx(), kitchen::sy());
                                                   tray_->runAction(eng::Spawn::create(
                                                       eng::ScaleTo::create(0.5, 0.7f), eng::MoveBy::create(0.5, Vec2(350, 70))));
                                                   AddScoreBord(this);
                                                   addChild(stars, 10000);
                                               });
                                           }),
                                           eng::MoveTo::create(0.5, Vec2(512, 384))));
}
