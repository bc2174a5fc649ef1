/*
 * Builds the whole picture in init and lets timers started there do the rest: the bar fill, the
 * advert and the scene change run on separate delays and do not wait for one another. The bar
 * measures no real progress, so it is pure timing. Touch handlers just store the last position in
 * layer space. Endless actions keep the remote and the letters moving.
 */
#include "frame/loading_scene.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/listeners.h"
#include "frame/kit/round_fade.h"
#include "frame/screens.h"

using eng::Vec2;

namespace {

const float kLetterX[LoadingScene::kLetters] = {263, 322, 397, 468, 511, 569, 644, 710, 762};
constexpr float kLetterY = 433;

// Dividing a 32-bit random number by 2^32 keeps the fraction below 1, so hi itself is not drawn. A
// draw of 2147483648 gives 0.5, and between(1.2, 2.0) then returns 1.6.
double between(double lo, double hi) { return lo + (hi - lo) * (eng::random32() / 4294967296.0); }

// Only the size takes the scale factor; the position is passed on as given.
eng::Sprite* addScaled(eng::Node* parent, const char* file, Vec2 pos, float scale) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setScale(scale);
    s->setPosition(pos);
    parent->addChild(s);
    return s;
}

}  // namespace

eng::Scene* LoadingScene::createScene() {
    return eng::Scene::with<LoadingScene>();
}

LoadingScene* LoadingScene::create() { return eng::create<LoadingScene>(); }

LoadingScene::LoadingScene() : letterPos_{}, touchX_(0), touchY_(0) {}

LoadingScene::~LoadingScene() = default;

// If the base layer fails, nothing is built and the pointers stay null. TextEffect and the enable
// and disable methods use them unchecked, so they need a successful init first.
bool LoadingScene::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Brindlequest : LoadingScene");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();

    const eng::Size win = eng::Director::getInstance()->winSize();
    const ScreenFactors f = screenFactors();

    background_ = addScaled(this, "Loading_BG.png", Vec2(win.width / 2, win.height / 2), f.m);

    remote_ = addScaled(this, "Loading_Remote.png", Vec2(516, 594), f.m);
    // ScaleTo goes to absolute values, so the resting scale is read once and the peaks derive from
    // it. At a factor of 0.5 the peak is 0.55, and the last step returns to 0.5, so the 3 s cycle
    // repeats without drift.
    const float rx = remote_->scaleX(), ry = remote_->scaleY();
    remote_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(0.5), eng::ScaleTo::create(0.5, rx * 1.1f, ry * 1.1f), eng::ScaleTo::create(0.5, rx, ry * 1.1f),
        eng::ScaleTo::create(0.5, rx * 1.1f, ry), eng::ScaleTo::create(0.5, rx, ry * 1.1f), eng::ScaleTo::create(0.5, rx, ry))));

    shadow_ = addScaled(this, "Loading_Shadow.png", Vec2(513, 366), f.m);

    char name[32];
    for (int i = 0; i < kLetters; ++i) {
        letterPos_[i][0] = kLetterX[i];
        letterPos_[i][1] = kLetterY;
        std::snprintf(name, sizeof name, "Loading_Text_%d.png", i + 1);
        letters_[size_t(i)] = addScaled(this, name, Vec2(letterPos_[i][0], letterPos_[i][1]), f.m);
    }

    progressBack_ = addScaled(this, "Loading_ProgressBG.png", Vec2(523, 170), f.m);

    bar_ = eng::ProgressTimer::create(eng::Sprite::create("Loading_Progress.png"));
    bar_->setBarType();
    bar_->setPosition(523 * f.sx, 148 * f.sy);
    bar_->setAnchorPoint(Vec2(0.5f, 0));
    bar_->setMidpoint(Vec2(0, 1));
    bar_->setBarChangeRate(Vec2(1, 0));
    addChild(bar_, 3);
    // 0.2 s of waiting plus 2.0 s of filling ends at 2.2 s, the delay given to Redirect below.
    // Change both together, or the screen leaves with a part-filled bar or lingers on a full one.
    bar_->runAction(eng::Sequence::create(eng::DelayTime::create(0.2), eng::ProgressFromTo::create(2.0, 0, 100)));

    text_ = addScaled(this, "Loading_Text.png", Vec2(518, 232), f.m);

    scheduleOnce([this](float dt) { Redirect(dt); }, 2.2f, "Redirect");
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([] { demoClass::ShowFullScreenAd(); })));

    // Each letter keeps the pause it draws here.
    for (eng::Sprite* letter : letters_) {
        const double wait = between(1.2, 2.0);
        const float sx = letter->scaleX(), sy = letter->scaleY();
        // The jump ends 10 higher than it began, so the instant MoveBy takes those 10 off again
        // and the instant ScaleTo restores the saved scale. Without them the letter would climb a
        // little more each round.
        letter->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(wait),
            eng::Spawn::create(eng::ScaleTo::create(0.4, f.sx, 1.3f * f.sy), eng::JumpBy::create(0.4, Vec2(0, 10), 25, 1)),
            eng::MoveBy::create(0, Vec2(0, -10)), eng::ScaleTo::create(0, sx, sy))));
    }

    keyListener_ = addKeyListener(this);
    scheduleOnce([this](float dt) { EnabledKeyBack(dt); }, 1.0f, "EnabledKeyBack");

    touchListener_ = addTouchListener(this);
    touchListener_->setEnabled(false);
    eng::Engine::get()->events().setEnabled(true);
    return true;
}

void LoadingScene::onKeyReleased(int, eng::Event*) {}

bool LoadingScene::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
    return true;
}

void LoadingScene::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
}

void LoadingScene::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
}

void LoadingScene::Redirect(float) {
    // The level scene is made before the fade is tried; if no fade comes back, this scene stays.
    if (TransitionRoundFade* fade = TransitionRoundFade::create(1.0f, makeLevelScreenScene()))
        eng::Director::getInstance()->replaceScene(fade);
}

void LoadingScene::TextEffect() {
    // letterCount_ is the index of the next letter: the first call takes 0, the ninth takes 8, and
    // the tenth returns here before reading past the array.
    if (letterCount_ >= kLetters) return;
    eng::Sprite* letter = letters_[size_t(letterCount_++)];
    letter->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::JumpBy::create(0.7, Vec2(0, 0), 50, 1), eng::DelayTime::create(2.3))));
}

void LoadingScene::Tap_Sound() { eng::Audio::getInstance()->playEffect("Other button.mp3", false, 1.0f, 0.0f, 1.0f); }

void LoadingScene::EnableTouch() { touchListener_->setEnabled(true); }
void LoadingScene::DisableTouch() { touchListener_->setEnabled(false); }
void LoadingScene::EnabledKeyBack(float) { keyListener_->setEnabled(true); }
void LoadingScene::DisableKeyBack() { keyListener_->setEnabled(false); }
void LoadingScene::ShowUI() {}
void LoadingScene::HideUI() {}
void LoadingScene::CompletePhase() {}
