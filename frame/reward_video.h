// The reward popup: laid over the level book or the supermarket when the coins do not cover a
// price. Its watch button asks the Java part for a rewarded video and then polls the stored reward
// flag every frame; a reward pays 100 coins through the screen's coin box and closes the popup.
// Its close button closes it, and leaves the supermarket for the level book.
#pragma once

#include <string>

#include "engine/input.h"
#include "engine/sprite.h"

class RewardVideo : public eng::Layer {
public:
    ENG_CLASS(RewardVideo)
    static constexpr int kAlertTag = 555;
    static constexpr int kReward = 100;
    // The draw order the book and the supermarket open the popup at.
    static constexpr int kZ = 200;

    static eng::Scene* createScene();
    static RewardVideo* create();
    ~RewardVideo() override;
    bool init() override;

    // Never switched on.
    void update(float dt) override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    void CreateAlertLayer();
    // The watch button's action: music silent, the video asked for, the poll started.
    void CallShowAdd();
    // The per-frame poll of the reward flag.
    void CheckAdsFinished(float dt = 0);

    void Start_Vocal(float dt = 0);
    void EnableTouch();
    void DisableTouch();
    void EnableKeyBack(float dt = 0);
    void DisableKeyBack();
    void Appreciation();
    void LevelScreenReplace();
    void ToolTouchEnd();
    void ShowOnShare();
    void HideOnShare();

    bool isBusy() const;
    eng::Sprite* background() const { return background_; }
    eng::Layer* alertLayer() const { return alertLayer_; }
    eng::Sprite* panel() const { return panel_; }
    eng::Sprite* watchButton() const { return watch_; }
    eng::Sprite* closeButton() const { return close_; }
    eng::Sprite* textPicture() const { return text_; }
    const std::string& rewardKey() const { return rewardKey_; }
    eng::TouchListener* touchListener() const { return touchListener_; }
    eng::KeyboardListener* keyListener() const { return keyListener_; }

private:
    void storeTouch(eng::Touch* touch);
    void closeNow();

    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Vec2 touch_;
    std::string rewardKey_;
    eng::Layer* alertLayer_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* watch_ = nullptr;
    eng::Sprite* close_ = nullptr;
    eng::Sprite* text_ = nullptr;
    unsigned effectId_ = 0;  // only the shape's stop calls read it
};
