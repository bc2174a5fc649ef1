/*
 * Shows the stored coin balance in a box and changes it. The store holds the true amount; label_
 * catches up with it by way of shown_, target_ and countDown_. AddCoin counts up in update,
 * CoinDeduct by a row of delayed actions, and CoinDeduct2 sets the number directly, the last two
 * after takeCoins has lowered the balance. The free functions at the end change the store directly
 * or go through the box that CoinClass points to.
 */
#include "frame/kit/coin_count.h"

#include <cmath>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit.h"
#include "frame/kit/listeners.h"

namespace {

const char* const kCoinKey = "CoinValue";

void storeCoins(int value) { eng::Store::getInstance()->setIntegerForKey(kCoinKey, value); }

// I5_Width plus the factor times the design number, in double, kept as a float.
float edgeX(float factor, double design) { return static_cast<float>(I5_Width + factor * design); }

}  // namespace

int storedCoins() { return eng::Store::getInstance()->getIntegerForKey(kCoinKey); }

eng::Scene* CoinCount::createScene() {
    return eng::Scene::with<CoinCount>();
}

CoinCount* CoinCount::create() { return eng::create<CoinCount>(); }

// Clears the pointer only if it is still this box, so another box registered in the meantime is
// kept.
CoinCount::~CoinCount() {
    if (CoinClass == this) CoinClass = nullptr;
}

bool CoinCount::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tumblestewery : CoinCount");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();

    const ScreenFactors f = screenFactors();
    box_ = eng::Sprite::create("commonCoinAddBox.png");
    box_->setPosition(edgeX(f.sx, 931), 722 * f.sy);
    addChild(box_);

    coin_ = eng::Sprite::create("ScoreBordCoin.png");
    coin_->setPosition(edgeX(f.sx, 868), 722 * f.sy);
    addChild(coin_);

    label_ = eng::Label::createWithTTF(std::to_string(storedCoins()), "ARLRDBD.TTF", 40);
    label_->setPosition(edgeX(f.sx, 952), 725 * f.sy);
    addChild(label_);
    label_->setColor(eng::Color3B(234, 209, 200));
    label_->setOverflowShrink(true);
    label_->setHorizontalAlignment(eng::HAlign::Right);
    label_->setVerticalAlignment(eng::VAlign::Center);

    scheduleOnce([this](float dt) { Start_Vocal(dt); }, 1.0f, "Start_Vocal");

    keyListener_ = addKeyListener(this);
    scheduleOnce([this](float dt) { EnableKeyBack(dt); }, 1.0f, "EnableKeyBack");

    touchListener_ = addTouchListener(this);
    return true;
}

void CoinCount::showNumber(int value) { label_->setString(std::to_string(value)); }

// Shows first and steps after: from 100 to 103 the frames show 100, 101, 102, 103, and shown_ ends
// at 104, where the update stops. The downward branch serves a deduction that comes while a
// count-up is still scheduled, as takeCoins schedules no update.
void CoinCount::update(float) {
    if (!countDown_) {
        if (shown_ > target_) {
            unscheduleUpdate();
            return;
        }
        showNumber(shown_);
        ++shown_;
    } else {
        if (shown_ < storedCoins()) {
            unscheduleUpdate();
            return;
        }
        showNumber(shown_);
        --shown_;
    }
}

void CoinCount::onKeyReleased(int, eng::Event*) {}

bool CoinCount::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    touchPoint_ = convertToNodeSpace(touch->location());
    return true;
}

void CoinCount::onTouchesMoved(eng::Touch* touch, eng::Event*) { touchPoint_ = convertToNodeSpace(touch->location()); }

void CoinCount::onTouchesEnded(eng::Touch* touch, eng::Event*) { touchPoint_ = convertToNodeSpace(touch->location()); }

// The count restarts from the stored balance: at 100, adding 50 and then 20 during the count jumps
// the label to 150 and aims at 170.
void CoinCount::AddCoin(int amount) {
    countDown_ = false;
    const int balance = storedCoins();
    shown_ = balance;
    target_ = balance + amount;
    scheduleUpdate();
    storeCoins(balance + amount);
}

void CoinCount::lossBurst() {
    const ScreenFactors f = screenFactors();
    AddParticle(this, "CoinDecparticle.plist", eng::Vec2(edgeX(f.sx, 864), 715 * f.sy + 10), false, false, 0);
}

void CoinCount::CoinDeduct(int amount) {
    // Nothing to take; the step delays below divide by the amount.
    if (amount == 0) return;
    takeCoins(amount);

    // takeCoins has set shown_ and target_. Taking 48 from 100 gives a step of -2; 24 steps reach
    // 52 and the 25th goes on to 50, so it ends by writing the stored balance. That also corrects
    // what truncation has lost along the way.
    const float step = static_cast<float>(target_ - shown_) / 24;
    float t = 0.1f;
    for (int k = 0; k < 25; ++k) {
        const bool last = k == 24;
        runAction(eng::Sequence::create(eng::DelayTime::create(t + 0.2f), eng::CallFunc::create([this, step, last] {
                                            shown_ = static_cast<int>(std::trunc(shown_ + step));
                                            showNumber(shown_);
                                            if (last) showNumber(storedCoins());
                                        })));
        // Larger amounts tick faster: 10 coins give 0.05 s between steps, from 0.3 s to 1.5 s.
        t += 0.5f / static_cast<float>(amount);
    }
}

void CoinCount::CoinDeduct2(int amount) {
    takeCoins(amount);
    showNumber(storedCoins());
}

// The stored balance goes down at once, the label is to count down from the old one, with a burst.
void CoinCount::takeCoins(int amount) {
    countDown_ = true;
    const int old = storedCoins();
    shown_ = old;
    target_ = old - amount;
    // Subtracts without a lower limit; GameCoinCheck is the test for whether the balance covers a
    // price.
    storeCoins(old - amount);
    lossBurst();
}

void CoinCount::Start_Vocal(float) { eng::Audio::getInstance()->playEffect(""); }

void CoinCount::EnableTouch() { touchListener_->setEnabled(true); }

void CoinCount::DisableTouch() { touchListener_->setEnabled(false); }

void CoinCount::EnableKeyBack(float) { keyListener_->setEnabled(true); }

void CoinCount::DisableKeyBack() { keyListener_->setEnabled(false); }

void CoinCount::Appreciation() {
    eng::Audio::getInstance()->stopAllEffects();
    unschedule("Appreciation");
}

// Stops what the box has pending. Deduction steps dropped here affect the label alone, as the
// balance was stored beforehand; unscheduling also drops the EnableKeyBack timer from init, which
// would turn the keys on again.
void CoinCount::LevelScreenReplace() {
    stopAllActions();
    DisableTouch();
    DisableKeyBack();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    eng::Audio::getInstance()->stopAllEffects();
}

void CoinCount::ToolTouchEnd() {}

void CoinCount::ShowOnShare() {}

void CoinCount::HideOnShare() {}

bool GameCoinCheck(int price) { return storedCoins() < price; }

// Dish 0 costs 10, dish 12 costs 130.
int PayCoin(int dish) { return 10 * dish + 10; }

void UsedCoinAdd() {
    const float total = static_cast<float>(storedCoins()) + ChoiseTheMaxCoin(ChoisePlayArea);
    storeCoins(static_cast<int>(total));
    eng::Store::getInstance()->flush();
}

void DeduceCoin() {
    storeCoins(storedCoins() - PayCoin(ChoisePlayArea));
    eng::Store::getInstance()->flush();
}

// One path or the other, not both: AddCoin stores the new balance itself, so storing here as well
// would count the coins twice.
void addCoinsThroughBox(int amount) {
    if (CoinClass)
        CoinClass->AddCoin(amount);
    else
        storeCoins(storedCoins() + amount);
}

void deductCoinsThroughBox(int amount) {
    if (CoinClass)
        CoinClass->CoinDeduct(amount);
    else
        storeCoins(storedCoins() - amount);
}

void deductCoinsAtOnceThroughBox(int amount) {
    if (CoinClass)
        CoinClass->CoinDeduct2(amount);
    else
        storeCoins(storedCoins() - amount);
}
