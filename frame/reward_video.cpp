/*
 * Builds a popup with a watch button and a close button, and keeps its state in running actions
 * and one string. A watch tap mutes the music, stores the reward key and starts a poll; when the
 * poll finds the reward, it turns the music up, clears the flag, pays and removes the popup. A
 * close tap goes through closeNow(), which uses the same string to tell whether a video was asked
 * for. An action on the background locks the whole popup, and an action on a button locks that
 * button.
 */
#include "frame/reward_video.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/kit.h"
#include "frame/kit/listeners.h"
#include "frame/level_screen.h"

namespace {

const char* const kRewardItem = "Item1";

}  // namespace

eng::Scene* RewardVideo::createScene() {
    return eng::Scene::with<RewardVideo>();
}

RewardVideo* RewardVideo::create() { return eng::create<RewardVideo>(); }

RewardVideo::~RewardVideo() = default;

bool RewardVideo::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Velmoravia : RewardVideo");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();

    const eng::Size win = eng::Director::getInstance()->winSize();
    background_ = createSprite(this, "Complete_PopupBg.png", win.width / 2, win.height / 2, 0);
    background_->setScale(isIphone5 ? 1.55f : 1.26f);
    // isBusy() counts the actions on this sprite, so this empty delay makes the popup ignore taps
    // for its first second.
    background_->runAction(eng::DelayTime::create(1.0));

    CreateAlertLayer();

    scheduleOnce([this](float dt) { Start_Vocal(dt); }, 1.0f, "Start_Vocal");

    keyListener_ = addKeyListener(this);
    scheduleOnce([this](float dt) { EnableKeyBack(dt); }, 1.0f, "EnableKeyBack");

    touchListener_ = addTouchListener(this, true);
    eng::Engine::get()->events().setEnabled(true);
    return true;
}

void RewardVideo::CreateAlertLayer() {
    const eng::Size win = eng::Director::getInstance()->winSize();
    const ScreenFactors f = screenFactors();

    alertLayer_ = eng::Layer::create();
    addChild(alertLayer_, 1, kAlertTag);
    // The layer starts 1500 above its place and the move takes it back by the same amount: 1500 -
    // 1500 = 0. The two numbers must change together.
    alertLayer_->setPosition(0, 1500);
    alertLayer_->runAction(eng::EaseBackOut(eng::MoveBy::create(0, eng::Vec2(0, -1500))));
    alertLayer_->runAction(
        eng::Sequence::create(eng::DelayTime::create(0), CCSoundAction::create("your entry effect sound", 0.5f, 0)));

    panel_ = createSprite(alertLayer_, "Exit_bg.png", win.width / 2, win.height / 2, 0);
    watch_ = createSprite(alertLayer_, "Reward_VideoBtn1.png", 383.21f * f.sx, 325.14f * f.sy, 0);
    close_ = createSprite(alertLayer_, "Reward_VideoBtn2.png", 619.78f * f.sx, 315 * f.sy, 0);
    text_ = createSprite(alertLayer_, "ImgVedioShowtext_2.png", win.width / 2, 457.79f, 0);
}

bool RewardVideo::isBusy() const { return background_->numberOfRunningActions() > 0; }

void RewardVideo::storeTouch(eng::Touch* touch) { touch_ = convertToNodeSpace(touch->location()); }

void RewardVideo::update(float) {}

void RewardVideo::onKeyReleased(int, eng::Event*) {}

bool RewardVideo::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (isBusy()) return true;

    // A button that still runs an action ignores the tap, which drops a second tap landing during
    // the tap effect.
    if (watch_->boundingBox().containsPoint(touch_) && watch_->numberOfRunningActions() == 0) {
        TapSound();
        TapEffect(watch_);
        CallShowAdd();
        return true;
    }
    if (close_->boundingBox().containsPoint(touch_) && close_->numberOfRunningActions() == 0) {
        TapSound();
        TapEffect(close_);
        // Closing waits half a second, which leaves time for the tap effect before the popup goes.
        runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::CallFunc::create([this] { closeNow(); })));
    }
    return true;
}

void RewardVideo::closeNow() {
    // A watch tap silenced the music; closing without a reward must not leave it silent.
    if (!rewardKey_.empty() && music == 1) eng::Audio::getInstance()->setBackgroundMusicVolume(1);
    // SupermarketView1 sets this flag when it opens and clears it when its list is complete. While
    // it is set, closing also changes the scene; otherwise only the popup goes.
    if (Supermarketviewstart) {
        if (TransitionRoundFade* fade = TransitionRoundFade::create(1.0f, LevelScreen::createScene()))
            eng::Director::getInstance()->replaceScene(fade);
    }
    removeFromParent();
}

void RewardVideo::onTouchesMoved(eng::Touch* touch, eng::Event*) { storeTouch(touch); }

void RewardVideo::onTouchesEnded(eng::Touch* touch, eng::Event*) { storeTouch(touch); }

void RewardVideo::CallShowAdd() {
    eng::Audio::getInstance()->setBackgroundMusicVolume(0);
    // A non-empty key also records that a video was asked for, which closeNow() needs to know
    // before it touches the music volume.
    rewardKey_ = kRewardItem;
    demoClass::showVideoAd(kRewardItem);
    schedule([this](float dt) { CheckAdsFinished(dt); }, "CheckAdsFinished");
}

void RewardVideo::CheckAdsFinished(float) {
    // Until the reward is there each frame ends here, so a video that is never finished pays
    // nothing and the close button remains the way out.
    if (!demoClass::isItemUnlock(rewardKey_)) return;
    if (music == 1) eng::Audio::getInstance()->setBackgroundMusicVolume(1);
    unschedule("CheckAdsFinished");
    char key[16];
    std::snprintf(key, sizeof key, "Item%d", 1);
    eng::Store* store = eng::Store::getInstance();
    // The key is "Item1", the same text as kRewardItem. If the flag stayed true, the first poll
    // after the next watch tap would pay again at once.
    store->setBoolForKey(key, false);
    store->flush();
    addCoinsThroughBox(kReward);
    removeFromParent();
}

void RewardVideo::Start_Vocal(float) { eng::Audio::getInstance()->playEffect(""); }

void RewardVideo::EnableTouch() { touchListener_->setEnabled(true); }

void RewardVideo::DisableTouch() { touchListener_->setEnabled(false); }

void RewardVideo::EnableKeyBack(float) { keyListener_->setEnabled(true); }

void RewardVideo::DisableKeyBack() { keyListener_->setEnabled(false); }

void RewardVideo::Appreciation() {
    eng::Audio::getInstance()->stopAllEffects();
    unschedule("Appreciation");
    eng::Audio::getInstance()->stopEffect(effectId_);
}

void RewardVideo::LevelScreenReplace() {
    background_->stopAllActions();
    // This delay keeps isBusy() true for 100 s, so taps are ignored while the screen is being
    // left. It must follow the stop above, which would remove it too.
    background_->runAction(eng::DelayTime::create(100.0));
    stopAllActions();
    DisableTouch();
    DisableKeyBack();
    // This also ends the reward poll, so a flag set later pays nothing through this popup.
    unscheduleAllCallbacks();
    unscheduleUpdate();
    eng::Audio::getInstance()->stopEffect(effectId_);
    eng::Audio::getInstance()->stopAllEffects();
}

void RewardVideo::ToolTouchEnd() {}

void RewardVideo::ShowOnShare() {}

void RewardVideo::HideOnShare() {}
