// The settings and exit overlay: a home button in the top-left corner and, behind it, the exit
// question. Opening the question freezes the screen under it and its sound effects 1 s later; no
// closes it (the screen thaws 1 s after the close); yes closes it and, after a full-screen advert,
// leads back to the level book through the round fade. While the home button or the overlay is
// hidden (a tool carried, a missed drop, a pick in the supermarket) the home button takes no tap.
#pragma once

#include "engine/input.h"
#include "engine/sprite.h"

class SettingPanel : public eng::Layer {
public:
    ENG_CLASS(SettingPanel)
    static eng::Scene* createScene();
    static SettingPanel* create();
    ~SettingPanel() override;
    bool init() override;

    void update(float dt) override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    void HideOnShare();
    void ShowOnShare();
    void ToolTouchEnd();
    void IsExitPopupVisible(bool open);
    void LevelScreenReplace(float dt = 0);
    void EnableKeyBack(float dt = 0);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void Start_Vocal(float dt = 0);
    void Appreciation();

    eng::Sprite* homeButton() const { return homeButton_; }
    eng::Layer* popupLayer() const { return popupLayer_; }
    eng::Sprite* yesButton() const { return yes_; }
    eng::Sprite* noButton() const { return no_; }
    eng::Sprite* dimBackground() const { return dim_; }
    bool isLeaving() const { return leaving_; }
    bool swallowsTouches() const;

private:
    // Pauses (freeze) or resumes (thaw) the screen under the overlay, its children one level down
    // and the sound effects; the overlay itself keeps running.
    void freeze();
    void thaw();
    // Whether point (in the popup layer's space) lies in button, and the button runs no action.
    static bool hitIdle(eng::Sprite* button, eng::Vec2 point);

    eng::KeyboardListener* keyListener_ = nullptr;
    eng::Vec2 lastTouch_;
    bool leaving_ = false;
    void* spare_ = nullptr;
    unsigned effectId_ = 0;
    eng::Sprite* homeButton_ = nullptr;  // opacity 255: question closed, 254: open
    eng::TouchListener* touchListener_ = nullptr;
    eng::Layer* popupLayer_ = nullptr;
    eng::Sprite* frame_ = nullptr;
    eng::Sprite* caption_ = nullptr;
    eng::Sprite* yes_ = nullptr;
    eng::Sprite* no_ = nullptr;
    eng::Sprite* dim_ = nullptr;
};

// Calls through `setting`; each does nothing while no overlay is set.
void hideSettingOnShare();
void showSettingOnShare();
// The older screens hide and show the whole overlay (not only its button) around a carried item.
void setSettingVisible(bool visible);
// Moves the overlay far off-screen (the end of a dish); neither hidden nor removed.
void parkSettingOffScreen();
