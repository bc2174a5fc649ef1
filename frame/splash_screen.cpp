/*
 * Shows one picture, and after a second starts the banner and promotion services and replaces the
 * scene with the main screen. CheckOBB() leads to the same step by way of a stored flag.
 */
#include "frame/splash_screen.h"

#include "engine/director.h"
#include "engine/store.h"
#include "engine/widgets.h"
#include "frame/bridge/demo_class.h"
#include "frame/kit/kit_effects.h"
#include "frame/main_screen.h"

eng::Scene* SplashScreen::createScene() {
    return eng::Scene::with<SplashScreen>();
}

SplashScreen* SplashScreen::create() { return eng::create<SplashScreen>(); }

SplashScreen::~SplashScreen() = default;

bool SplashScreen::init() {
    if (!eng::Layer::init()) return false;
    demoClass::VaskPromotion_HideMoreButton();

    const eng::Size win = eng::Director::getInstance()->winSize();
    const ScreenFactors f = screenFactors();
    splash_ = eng::Sprite::create("Splash.png");
    splash_->setPosition(win.width / 2, win.height / 2);
    // Width and height have separate factors, so a screen of another shape than the design
    // stretches the picture.
    splash_->setScale(f.sx, f.sy);
    addChild(splash_);

    eng::Label* loading = eng::Label::createWithSystemFont("Loading...", "Arial Rounded MT Bold", 50);
    loading->setColor(eng::Color3B::black());
    loading->setPosition(win.width / 2, 150);
    // Opacity 0 keeps the label in the scene but unseen.
    loading->setOpacity(0);
    addChild(loading);

    scheduleOnce([this](float dt) { RunMyScene(dt); }, 1.0f, "RunMyScene");
    return true;
}

void SplashScreen::RunMyScene(float) {
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadVaskPromotion();
    eng::Director::getInstance()->replaceScene(MainScreen::createScene());
}

void SplashScreen::CheckOBB(float) {
    eng::Store* store = eng::Store::getInstance();
    if (!store->getBoolForKey("isObbLoaded")) return;
    // Cleared and flushed before moving on, so the next check does not find the old value.
    store->setBoolForKey("isObbLoaded", false);
    store->flush();
    unschedule("CheckOBB");
    scheduleOnce([this](float dt) { RunMyScene(dt); }, 0.5f, "RunMyScene");
}
