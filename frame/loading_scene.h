// A loading screen that fills its bar for 2 s, shows a full-screen advert after 1 s and then
// opens the level book through the round fade. No screen opens it.
#pragma once

#include <array>

#include "engine/input.h"
#include "engine/widgets.h"

class LoadingScene : public eng::Layer {
public:
    ENG_CLASS(LoadingScene)
    static eng::Scene* createScene();
    static LoadingScene* create();
    LoadingScene();
    ~LoadingScene() override;
    bool init() override;

    virtual void onKeyReleased(int keyCode, eng::Event* event);
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    void Redirect(float dt = 0);
    // Starts an endless jump on the next letter (1 to 9; later calls do nothing).
    void TextEffect();
    void Tap_Sound();
    void EnableTouch();
    void DisableTouch();
    void EnabledKeyBack(float dt = 0);
    void DisableKeyBack();
    void ShowUI();
    void HideUI();
    void CompletePhase();

    static constexpr int kLetters = 9;

    eng::ProgressTimer* progressBar() const { return bar_; }
    eng::Sprite* letter(int i) const { return letters_.at(size_t(i)); }  // 0..8
    eng::TouchListener* touchListener() const { return touchListener_; }
    eng::KeyboardListener* keyListener() const { return keyListener_; }

private:
    eng::Sprite* background_ = nullptr;
    eng::Sprite* remote_ = nullptr;
    eng::Sprite* shadow_ = nullptr;
    eng::Sprite* progressBack_ = nullptr;
    eng::ProgressTimer* bar_ = nullptr;
    eng::Sprite* text_ = nullptr;
    std::array<eng::Sprite*, kLetters> letters_{};
    float letterPos_[kLetters][2];
    int letterCount_ = 0;
    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    float touchX_, touchY_;
};
