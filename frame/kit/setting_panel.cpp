/*
 * Puts a home button over a screen and asks before leaving it. A tap on the button lowers the
 * popup and, a second later, freezes the surrounding screen; No raises the popup and thaws the
 * screen, and Yes does the same and then moves to the level book. The home button's opacity
 * records whether the popup is open, and leaving_ shuts out further taps once Yes is chosen. The
 * free functions at the end reach the current panel through the global setting and do nothing when
 * it is null.
 */
#include "frame/kit/setting_panel.h"

#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/globals.h"
#include "frame/kit/kit.h"
#include "frame/kit/kitchen_names.h"
#include "frame/kit/listeners.h"
#include "frame/screens.h"

namespace {

// Height at which the popup waits while closed. The Yes and No tests do not ask whether the popup
// is open; this offset alone keeps the buttons out of reach. With the panel at the origin, a touch
// at y 328 becomes -1172 in the parked layer and misses both.
constexpr float kParkedY = 1500;
// Opacity of the home button used as a state flag. One step out of 255 is not noticeable on
// screen, yet lets onTouchesBegan() refuse the button while the popup is open.
constexpr uint8_t kClosed = 255;
constexpr uint8_t kOpen = 254;

eng::Sprite* addPicture(eng::Node* parent, const char* file, float x, float y) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(x, y);
    parent->addChild(s);
    return s;
}

}  // namespace

eng::Scene* SettingPanel::createScene() {
    return eng::Scene::with<SettingPanel>();
}

SettingPanel* SettingPanel::create() { return eng::create<SettingPanel>(); }

SettingPanel::~SettingPanel() {
    // Cleared only if it still points here, so destroying an old panel does not wipe the pointer
    // to a newer one.
    if (setting == this) setting = nullptr;
}

bool SettingPanel::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Quorrelwyn : SettingPanel");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();
    spare_ = nullptr;

    const eng::Size win = eng::Director::getInstance()->winSize();
    homeButton_ = addPicture(this, "SettingMenuBtn.png", static_cast<float>(60 - I5_Width), win.height - 60);

    popupLayer_ = eng::Layer::create();
    addChild(popupLayer_, 100);
    popupLayer_->setPositionY(kParkedY);

    dim_ = addPicture(popupLayer_, "Complete_PopupBg.png", 512, 384);
    dim_->setScale(0);
    frame_ = addPicture(popupLayer_, "Exit_bg.png", 512, 384);
    caption_ = addPicture(popupLayer_, "Exit_lbl.png", 514, 440.91f);
    yes_ = addPicture(popupLayer_, "Exit_yes.png", 382.21f, 328.09f);
    no_ = addPicture(popupLayer_, "Exit_No.png", 647.78f, 328.09f);

    scheduleOnce([this](float dt) { Start_Vocal(dt); }, 1.0f, "Start_Vocal");

    keyListener_ = addKeyListener(this);
    scheduleOnce([this](float dt) { EnableKeyBack(dt); }, 1.0f, "EnableKeyBack");

    touchListener_ = addTouchListener(this);
    return true;
}

void SettingPanel::update(float) {}

void SettingPanel::onKeyReleased(int, eng::Event*) {}

bool SettingPanel::swallowsTouches() const { return touchListener_->isSwallowTouches(); }

// The point must be in the space of the button's parent. Requiring no running action makes a quick
// second tap fail, since the first one leaves a 0.6 s sequence on the button.
bool SettingPanel::hitIdle(eng::Sprite* button, eng::Vec2 point) {
    return button->boundingBox().containsPoint(point) && button->numberOfRunningActions() == 0;
}

bool SettingPanel::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 world = touch->location();
    lastTouch_ = convertToNodeSpace(world);
    if (leaving_) return true;

    // A home button that is hidden, or sits on a hidden overlay, takes no tap.
    if (isVisible() && homeButton_->isVisible() && homeButton_->boundingBox().containsPoint(lastTouch_) &&
        homeButton_->opacity() == kClosed && homeButton_->numberOfRunningActions() == 0) {
        // Touches are kept from the screen below from the moment the popup is called. No turns
        // this off again at once, while Yes leaves it on until the scene changes.
        touchListener_->setSwallowTouches(true);
        TapButtonSound();
        TapEffect(homeButton_);
        IsExitPopupVisible(true);
        return true;
    }

    const eng::Vec2 inPopup = popupLayer_->convertToNodeSpace(world);
    if (hitIdle(yes_, inPopup)) {
        leaving_ = true;
        TapButtonSound();
        TapEffect(yes_);
        yes_->runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                              eng::CallFunc::create([this] { IsExitPopupVisible(false); })));
        // The order in time matters: the popup starts to close at 0.6 s, thaw() is due at 1.6 s,
        // and the scene change follows at 1.7 s, so the screen is running again before it is
        // replaced.
        scheduleOnce([this](float dt) { LevelScreenReplace(dt); }, 1.7f, "LevelScreenReplace");
        return true;
    }
    if (hitIdle(no_, inPopup)) {
        touchListener_->setSwallowTouches(false);
        leaving_ = false;
        TapButtonSound();
        TapEffect(no_);
        no_->runAction(eng::Sequence::create(eng::DelayTime::create(0.6),
                                             eng::CallFunc::create([this] { IsExitPopupVisible(false); })));
    }
    return true;
}

void SettingPanel::onTouchesMoved(eng::Touch* touch, eng::Event*) { lastTouch_ = convertToNodeSpace(touch->location()); }

void SettingPanel::onTouchesEnded(eng::Touch* touch, eng::Event*) { lastTouch_ = convertToNodeSpace(touch->location()); }

// Both directions are relative moves of 1500, so calls must alternate: opening goes from 1500 to
// 0, and a second opening in a row would end at -1500. The opacity flag and hitIdle() guard
// against that.
void SettingPanel::IsExitPopupVisible(bool open) {
    if (open) {
        // Set at once on opening, but restored only after the closing move has ended, so the home
        // button cannot reopen a popup still on its way out.
        homeButton_->setOpacity(kOpen);
        popupLayer_->runAction(eng::EaseBackOut(eng::MoveBy::create(0, eng::Vec2(0, -kParkedY))));
        popupLayer_->runAction(eng::Sequence::create(eng::DelayTime::create(0),
                                                     CCSoundAction::create("your entry effect sound", 0.5f, 0)));
        dim_->runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::ScaleTo::create(0, 5)));
        // Delayed so that the opening effects can play before everything stands still.
        runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([this] { freeze(); })));
    } else {
        popupLayer_->runAction(
            eng::Sequence::create(eng::EaseBackIn(eng::MoveBy::create(0, eng::Vec2(0, kParkedY))),
                                  eng::CallFunc::create([this] { homeButton_->setOpacity(kClosed); })));
        popupLayer_->runAction(eng::Sequence::create(eng::DelayTime::create(0),
                                                     CCSoundAction::create("your exit effect sound", 0.5f, 0)));
        dim_->runAction(eng::Sequence::create(eng::DelayTime::create(0), eng::ScaleTo::create(0, 0)));
        runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([this] { thaw(); })));
    }
}

// Subclasses count as well. For other kinds of node, freeze() and thaw() handle the node itself
// but do not go into its children.
static bool holdsChildrenToPause(eng::Node* n) {
    return dynamic_cast<eng::Layer*>(n) != nullptr || dynamic_cast<eng::Sprite*>(n) != nullptr;
}

// Pauses the parent screen, its children and, for layers and sprites, their children. Deeper nodes
// are not visited by these loops.
void SettingPanel::freeze() {
    eng::Node* screen = parent();
    if (!screen) return;
    const eng::NodeList kids = screen->children();
    for (eng::Node* child : kids) {
        if (holdsChildrenToPause(child)) {
            const eng::NodeList grandchildren = child->children();
            for (eng::Node* g : grandchildren) g->pause();
        }
        child->pause();
    }
    screen->pause();
    eng::Audio::getInstance()->pauseAllEffects();
    // This panel is one of the screen's children and was paused with them. Without this call its
    // own timers and actions, including the one that calls thaw(), would stay stopped.
    resume();
}

// Mirrors freeze() level by level; a change to the nodes visited in one has to be made in the
// other.
void SettingPanel::thaw() {
    eng::Node* screen = parent();
    if (!screen) return;
    const eng::NodeList kids = screen->children();
    for (eng::Node* child : kids) {
        if (holdsChildrenToPause(child)) {
            const eng::NodeList grandchildren = child->children();
            for (eng::Node* g : grandchildren) g->resume();
        }
        child->resume();
    }
    eng::Audio::getInstance()->resumeAllEffects();
    screen->resume();
}

void SettingPanel::LevelScreenReplace(float) {
    // Actions, input and timers are stopped before the advert and the scene change, so no pending
    // freeze() or thaw() and no further tap can act on the outgoing screen.
    stopAllActions();
    DisableTouch();
    DisableKeyBack();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    eng::Audio::getInstance()->stopEffect(effectId_);
    eng::Audio::getInstance()->stopAllEffects();
    demoClass::ShowFullScreenAd();
    // create() can return null, and then the current scene simply stays.
    if (TransitionRoundFade* fade = TransitionRoundFade::create(0.1f, makeLevelScreenScene()))
        eng::Director::getInstance()->replaceScene(fade);
}

// Hides the button alone, not the panel; onTouchesBegan() checks this visibility, so the hidden
// button takes no taps either.
void SettingPanel::HideOnShare() { homeButton_->setVisible(false); }

void SettingPanel::ShowOnShare() { homeButton_->setVisible(true); }

void SettingPanel::ToolTouchEnd() { ShowOnShare(); }

void SettingPanel::EnableKeyBack(float) { keyListener_->setEnabled(true); }

void SettingPanel::DisableKeyBack() { keyListener_->setEnabled(false); }

void SettingPanel::EnableTouch() { touchListener_->setEnabled(true); }

void SettingPanel::DisableTouch() { touchListener_->setEnabled(false); }

void SettingPanel::Start_Vocal(float) { eng::Audio::getInstance()->playEffect(""); }

void SettingPanel::Appreciation() {
    eng::Audio::getInstance()->stopAllEffects();
    unschedule("Appreciation");
    eng::Audio::getInstance()->stopEffect(effectId_);
}

void hideSettingOnShare() {
    if (setting) setting->HideOnShare();
}

void showSettingOnShare() {
    if (setting) setting->ShowOnShare();
}

// Affects the whole panel, and a hidden panel also refuses the home tap.
void setSettingVisible(bool visible) {
    if (setting) setting->setVisible(visible);
}

// Moves the panel without hiding it. Touches are converted to the panel's own space, so the tap
// areas move along with the pictures.
void parkSettingOffScreen() {
    if (setting) setting->setPosition(kitchen::kParked);
}
