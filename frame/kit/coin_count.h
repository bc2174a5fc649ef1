// The coin box: the stored coin balance in the top right corner of the screens that deal in coins,
// and the coin rules. Every change of the balance is stored at once (never flushed here); the
// label then follows: a count-up of one coin per frame, or 25 timed steps down.
#pragma once

#include "engine/input.h"
#include "engine/widgets.h"

class CoinCount : public eng::Layer {
public:
    ENG_CLASS(CoinCount)
    static eng::Scene* createScene();
    static CoinCount* create();
    ~CoinCount() override;
    bool init() override;

    // The counter tick.
    void update(float dt) override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    void AddCoin(int amount);
    void CoinDeduct(int amount);
    void CoinDeduct2(int amount);

    void Start_Vocal(float dt);
    void EnableTouch();
    void DisableTouch();
    void EnableKeyBack(float dt);
    void DisableKeyBack();
    void Appreciation();
    void LevelScreenReplace();
    void ToolTouchEnd();
    void ShowOnShare();
    void HideOnShare();

    eng::Label* label() const { return label_; }
    int shownValue() const { return shown_; }
    int targetValue() const { return target_; }
    bool countingDown() const { return countDown_; }
    eng::Vec2 lastTouch() const { return touchPoint_; }

private:
    void showNumber(int value);
    void lossBurst();
    void takeCoins(int amount);

    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::Vec2 touchPoint_;
    eng::Label* label_ = nullptr;
    eng::Sprite* box_ = nullptr;
    eng::Sprite* coin_ = nullptr;
    int target_ = 0;
    int shown_ = 0;
    bool countDown_ = false;
};

// The stored balance.
int storedCoins();
// True when the stored balance is below the price (the player cannot pay).
bool GameCoinCheck(int price);
// The price of a dish (its level id): 10 x dish + 10.
int PayCoin(int dish);
// Adds the current dish's maximum reward to the stored balance and flushes.
void UsedCoinAdd();
// Takes the current dish's price from the stored balance and flushes.
void DeduceCoin();

// Calls through CoinClass. Without a coin box the stored balance still changes, as the box
// would have changed it; nothing is shown.
void addCoinsThroughBox(int amount);
void deductCoinsThroughBox(int amount);
void deductCoinsAtOnceThroughBox(int amount);
