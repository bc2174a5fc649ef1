/*
 * Keeps a sprite parked and hidden, and polls every frame until the service flag is set and the
 * picture file exists. The poll ends once the picture is shown. A touch-down inside the sprite's
 * box calls the Java-side click handler, while the moved and ended handlers just record the
 * position.
 */
#include "frame/more_app_btn.h"

#include "engine/engine.h"
#include "engine/platform.h"
#include "frame/bridge/demo_class.h"
#include "frame/globals.h"
#include "frame/kit/listeners.h"

eng::Scene* MoreAppBTNCommon::createScene() {
    return eng::Scene::with<MoreAppBTNCommon>();
}

MoreAppBTNCommon* MoreAppBTNCommon::create() { return eng::create<MoreAppBTNCommon>(); }

MoreAppBTNCommon::MoreAppBTNCommon() : touchX_(0), touchY_(0) {}

MoreAppBTNCommon::~MoreAppBTNCommon() = default;

bool MoreAppBTNCommon::init() {
    if (!eng::Layer::init()) return false;
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();

    imgMoreAppBTN_ = eng::Sprite::create();
    // Far off the screen, so a touch does not reach the box before the creator has placed the
    // button.
    imgMoreAppBTN_->setPosition(10000, 10000);
    addChild(imgMoreAppBTN_, 20);
    imgMoreAppBTN_->setVisible(false);

    touchListener_ = addTouchListener(this);

    eng::log("MoreAppBTNCommon init");
    scheduleUpdate();
    return true;
}

bool MoreAppBTNCommon::pictureReady() {
    // The path comes from the Java part: it is only ever tested and loaded as a picture file.
    return eng::Files::getInstance()->fileExists(MoreAppPath);
}

void MoreAppBTNCommon::update(float) {
    // Either condition can come true long after init(), so both are tested again each frame. The
    // flag goes first and spares the file lookup.
    if (!isMoreAppShowFromService) return;
    if (!pictureReady()) return;
    imgMoreAppBTN_->setTexture(MoreAppPath);
    imgMoreAppBTN_->setVisible(true);
    // Without this the picture would be looked up and set again every frame.
    unscheduleUpdate();
}

bool MoreAppBTNCommon::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
    if (imgMoreAppBTN_->boundingBox().containsPoint(p)) {
        eng::log("imgMoreAppBTN Touch");
        demoClass::MoreAppBTNOnClickListener(false);
    }
    return true;
}

void MoreAppBTNCommon::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
}

void MoreAppBTNCommon::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
    eng::log("%f,%f", double(touchX_), double(touchY_));
}

void MoreAppBTNCommon::EnableTouch(float) { touchListener_->setEnabled(true); }

void MoreAppBTNCommon::DisableTouch() { touchListener_->setEnabled(false); }

void MoreAppBTNCommon::Touch_Method(float t) {
    DisableTouch();
    // A pending re-enable is dropped first, so the latest call decides: calls at 0 s and 0.3 s
    // with t = 0.5 bring touch back at 0.8 s, not at 0.5 s.
    unschedule("EnableTouch");
    scheduleOnce([this](float dt) { EnableTouch(dt); }, t, "EnableTouch");
}
