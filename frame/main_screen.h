// The title screen between the splash and the level book: the animated title and chef, the table
// of eight items, the play button, the music and effects switches, the privacy-policy link and the
// more-apps button. It also squeezes the scene for the banner once per process.
#pragma once

#include <array>

#include "engine/input.h"
#include "engine/widgets.h"

class MoreAppBTNCommon;

class MainScreen : public eng::Layer {
public:
    ENG_CLASS(MainScreen)
    static eng::Scene* createScene();
    static MainScreen* create();
    MainScreen();
    ~MainScreen() override;

    void update(float dt) override;
    bool init() override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    // Scheduled steps.
    void playTitleSound();
    void IdleEffect(float dt = 0);
    void ShowPopup(float dt = 0);
    void ViewScaleFirstTime(float dt = 0);

    void EnableTouch(float dt = 0);
    void DisableTouch();
    void EnableKeyBack(float dt = 0);
    void DisableKeyBack();

    void show_more();
    int EyeExpression();
    void Start_Vocal();
    void HideOnShare();
    void ShowOnShare();

    // Idle ticks: the first after 5 s, then every 2 s, this many repeats after the first.
    static constexpr float kIdleDelay = 5.0f;
    static constexpr float kIdleInterval = 2.0f;
    static constexpr unsigned kIdleRepeats = 155;
    static constexpr int kTableItems = 8;
    // The title's tag while its sound plays (taps on it are ignored), and after.
    static constexpr int kTitleBusyTag = 10;
    static constexpr int kTitleIdleTag = 1;

    eng::Sprite* background() const { return background_; }
    eng::Sprite* title() const { return title_; }
    eng::Sprite* playButton() const { return play_; }
    eng::Sprite* musicSwitch() const { return musicSwitch_; }
    eng::Sprite* effectsSwitch() const { return effectsSwitch_; }
    eng::Label* privacyLabel() const { return privacy_; }
    eng::Sprite* tableItem(int i) const { return items_.at(size_t(i)); }    // 0..7
    eng::Sprite* tableShadow(int i) const { return shadows_.at(size_t(i)); }  // null when missing
    eng::Layer* chef() const { return chef_; }
    MoreAppBTNCommon* moreApps() const { return moreApps_; }
    eng::TouchListener* touchListener() const { return touchListener_; }
    eng::KeyboardListener* keyListener() const { return keyListener_; }

private:
    void buildTitle();
    void buildChef();
    void buildTable();
    void buildSwitches();
    // The play tap's continuation: to the level book, with the advert when the service asks.
    void openLevelScreen();
    // Switches touch off and back on 0.5 s later (a switch tap's debounce).
    void holdTouch();
    void toggleEffects();
    void toggleMusic();

    eng::Sprite* background_ = nullptr;  // runs the 1 s busy delay
    eng::Sprite* title_ = nullptr;
    eng::Sprite* play_ = nullptr;
    eng::Sprite* musicSwitch_ = nullptr;
    eng::Sprite* effectsSwitch_ = nullptr;
    eng::Label* privacy_ = nullptr;

    eng::Layer* chef_ = nullptr;
    eng::Sprite* backHand_ = nullptr;
    eng::Sprite* body_ = nullptr;
    eng::Sprite* face_ = nullptr;
    eng::Sprite* bowlHand_ = nullptr;
    eng::Sprite* whisk_ = nullptr;
    eng::Sprite* hand_ = nullptr;
    eng::Sprite* hair_ = nullptr;
    eng::Sprite* eyes_ = nullptr;
    eng::Sprite* lids_ = nullptr;
    eng::Sprite* lip_ = nullptr;

    eng::Sprite* table_ = nullptr;
    std::array<eng::Sprite*, kTableItems> items_{};
    std::array<eng::Sprite*, kTableItems> shadows_{};

    MoreAppBTNCommon* moreApps_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::KeyboardListener* keyListener_ = nullptr;
    float touchX_, touchY_;
};
