// The more-apps button: a small overlay that stays hidden until the promotion service allows it
// and has delivered its picture as a file; then it shows that picture, and a tap asks the Java part
// to open its more-apps offer. The creator adds it at z 100 and places button().
#pragma once

#include "engine/input.h"
#include "engine/sprite.h"

class MoreAppBTNCommon : public eng::Layer {
public:
    ENG_CLASS(MoreAppBTNCommon)
    static eng::Scene* createScene();
    static MoreAppBTNCommon* create();
    MoreAppBTNCommon();
    ~MoreAppBTNCommon() override;

    // Polls the service flag and the picture file until both are there.
    void update(float dt) override;
    bool init() override;
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    void EnableTouch(float dt = 0);
    void DisableTouch();
    // Touch off now, back on after t seconds.
    void Touch_Method(float t);

    // Whether MoreAppPath names a picture the button may show: a package file or an existing,
    // readable regular file. Nothing else is done with the path.
    static bool pictureReady();

    eng::Sprite* button() const { return imgMoreAppBTN_; }
    eng::TouchListener* touchListener() const { return touchListener_; }
    eng::Vec2 lastTouch() const { return eng::Vec2(touchX_, touchY_); }

private:
    eng::Sprite* imgMoreAppBTN_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    float touchX_, touchY_;
};
