/*
 * Assembles the home screen in init, piece by piece, then leaves it to looping actions and a few
 * timers. Taps drive it: onTouchesBegan tests the hit boxes in a fixed order and toggles sound,
 * replays the title or leads through openLevelScreen to the level scene. The global effects and
 * music flags decide how the switches look and how loud the audio is. Three things hold taps back:
 * the action running on the background, the tag on the title and the enabled state of
 * touchListener_.
 */
#include "frame/main_screen.h"

#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/bridge/settings.h"
#include "frame/globals.h"
#include "frame/kit/kit.h"
#include "frame/kit/listeners.h"
#include "frame/more_app_btn.h"
#include "frame/screens.h"

using eng::Vec2;

namespace {

// Uniform in [0, 1).
double unit() { return eng::random32() / 4294967296.0; }
// Uniform in [lo, hi).
double between(double lo, double hi) { return lo + (hi - lo) * unit(); }

// A design position times the screen factors; shiftX (the wide-screen shift) is added after.
Vec2 at(float x, float y, float shiftX = 0) {
    const ScreenFactors f = screenFactors();
    return Vec2(x * f.sx + shiftX, y * f.sy);
}

eng::Sprite* addSprite(eng::Node* parent, const std::string& file, Vec2 pos, Vec2 anchor = Vec2(0.5f, 0.5f)) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setAnchorPoint(anchor);
    s->setPosition(pos);
    parent->addChild(s);
    return s;
}

struct ItemPlace {
    Vec2 position;
    int z;
    Vec2 shadow;  // in the item's space
};
// Entry 0 belongs to item picture 1, and so on up to 8. Positions place the item's bottom centre
// and go through at(), while shadow positions are used unscaled. A z of 0 means the item keeps its
// default order.
const ItemPlace kItemPlaces[MainScreen::kTableItems] = {
    {{49, 182}, 0, {512, 112}},       {{120, 73}, 20, {39.5f, -28}}, {{905, 55}, 20, {-390.5f, -41}},
    {{146, 170}, 0, {179, -120}},     {{287, 99}, 0, {709.5f, -95}}, {{438, 65}, 20, {512, 112}},
    {{982, 165}, 0, {25, -54}},       {{565, 121}, 0, {73, -42}},
};

}  // namespace

eng::Scene* MainScreen::createScene() {
    return eng::Scene::with<MainScreen>();
}

MainScreen* MainScreen::create() { return eng::create<MainScreen>(); }

MainScreen::MainScreen() : touchX_(0), touchY_(0) {}

MainScreen::~MainScreen() = default;

void MainScreen::update(float) {}

bool MainScreen::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tumblestewery : MainScreen");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();

    const eng::Size win = eng::Director::getInstance()->winSize();
    background_ = createSprite(this, "MainScreenbg.png", Vec2(win.width / 2, win.height / 2));
    // This action shows nothing: while it runs, onTouchesBegan ignores the switches, the title and
    // the play button, so they are blocked for the first second.
    background_->runAction(eng::DelayTime::create(1.0));

    // The layer is narrowed to 0.8, and buildTable widens the table to 1.25 to cancel it, since
    // 0.8 * 1.25 = 1. Change the two together.
    if (isIphone5) setScaleX(0.8f);

    buildTitle();
    buildChef();
    buildTable();

    play_ = addSprite(this, "MS_Play.png", at(767, 243));
    play_->setScale(0);
    // The button waits for the table: the last item finishes growing at 1.92 s and this one starts
    // at 2.02 s.
    play_->runAction(eng::Sequence::create(eng::DelayTime::create(2.02),
                                           eng::EaseBounceInOut(eng::ScaleTo::create(0.3, 1.0f)),
                                           eng::JumpBy::create(0.3, Vec2(0, 0), 150, 1)));

    buildSwitches();

    schedule([this](float dt) { IdleEffect(dt); }, "IdleEffect", kIdleInterval, kIdleRepeats, kIdleDelay);
    scheduleOnce([this](float dt) { ShowPopup(dt); }, 1.5f, "ShowPopup");
    schedule([this](float dt) { ViewScaleFirstTime(dt); }, "ViewScaleFirstTime", 0);

    keyListener_ = addKeyListener(this);
    scheduleOnce([this](float dt) { EnableKeyBack(dt); }, 1.0f, "EnableKeyBack");

    touchListener_ = addTouchListener(this);

    moreApps_ = MoreAppBTNCommon::create();
    if (moreApps_) {
        addChild(moreApps_, 100);
        moreApps_->button()->setPosition(1080, 660);
    }

    privacy_ = eng::Label::createWithSystemFont("PrivacyPolicy", "Arial Rounded MT Bold", 35, true);
    privacy_->setColor(eng::Color3B::black());
    privacy_->setAnchorPoint(Vec2(0.5f, 0));
    privacy_->setPosition(at(800, 20));
    addChild(privacy_);
    return true;
}

void MainScreen::buildTitle() {
    title_ = eng::Sprite::create("MainScreenATitel1.png");
    std::vector<std::string> frames;
    for (int i = 2; i <= 5; ++i) frames.push_back("MainScreenATitel" + std::to_string(i) + ".png");
    title_->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, 0.1f))));
    title_->setPosition(at(763, 571, float(I5_Width)));
    title_->setScale(0);
    title_->setTag(kTitleBusyTag);
    addChild(title_);
    title_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5),
                                            eng::EaseBackInOut(eng::ScaleTo::create(1.0, 1.0f))));
    // The first 2.0 s pause outlasts the pop-in, which ends at 1.5 s, so the two do not fight over
    // the scale. The turns of 5, -10 and 5 add up to zero and the scale ends at 1.0, so the sway
    // repeats without drift.
    title_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(2.0), eng::RotateBy::create(0.5, 5), eng::RotateBy::create(1.0, -10),
        eng::RotateBy::create(0.5, 5), eng::ScaleTo::create(0.3, 1.1f), eng::ScaleTo::create(0.2, 0.95f),
        eng::ScaleTo::create(0.1, 1.0f))));
    playTitleSound();
}

void MainScreen::buildChef() {
    chef_ = eng::Layer::create();
    addChild(chef_);
    // With the anchor at the bottom centre, the breathing stretch goes upwards while the base
    // stays put. The body parts are children of this layer, so they stretch together.
    chef_->setAnchorPoint(Vec2(0.5f, 0));
    const double breath = 1 + 2 * unit();
    chef_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(breath), eng::ScaleTo::create(3.0, 1.0f, 1.015f), eng::ScaleTo::create(3.0, 1.0f, 1.0f))));

    backHand_ = addSprite(chef_, "MainScreenChbackhand.png", at(386, 382));
    body_ = addSprite(chef_, "MainScreenChBody.png", at(334, 50), Vec2(0.5f, 0.2f));
    face_ = addSprite(chef_, "MainScreenChFace.png", at(267, 471), Vec2(0.5f, 0));
    // The flour is optional: without a particle system the chef is still built. Its z of 2 draws
    // it over the hands and whisk, which are added later at the default order.
    if (eng::ParticleSystem* flour = eng::ParticleSystem::create("MainScrenFlourPaerticl.plist")) {
        flour->setPosition(at(389, 295));
        chef_->addChild(flour, 2);
    }
    bowlHand_ = addSprite(chef_, "MainScreenChHandbowl.png", at(465, 339));
    whisk_ = addSprite(chef_, "MainScreenChMOVER.png", at(453, 343));
    hand_ = addSprite(chef_, "MainScreenChHand.png", at(233, 405), Vec2(0.2f, 1));

    // These are children of the face, so they tilt with it, and their positions are in its space,
    // which is why they skip at(). Lids and eyes share one spot because the blink swaps their
    // visibility.
    hair_ = addSprite(face_, "MainScreenChHair.png", Vec2(83, 88));
    eyes_ = addSprite(face_, "MainScreenChEyes.png", Vec2(91, 94));
    lids_ = addSprite(face_, "ManiScreenChEb.png", Vec2(91, 94));
    lids_->setVisible(false);
    lip_ = addSprite(face_, "MainScreenChLip.png", Vec2(91, 36));

    const double tiltWait = 1 + 4 * unit();
    face_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(tiltWait), eng::RotateBy::create(5.0, -5),
                              eng::RotateBy::create(5.0, 5), eng::RotateBy::create(2.5, 0))));
    const double pulseWait = 2 + unit();
    body_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::DelayTime::create(pulseWait), eng::ScaleTo::create(0.5, 1.0f, 1.004f),
                              eng::ScaleTo::create(0.5, 1.0f, 1.0f))));

    // The blink keeps one pause for the life of the screen.
    const double blinkWait = 1 + 4 * double(eng::Random::getInstance()->next01());
    // The blink runs on the screen and its callbacks hold plain pointers, so both sprites must
    // stay alive for as long as it runs.
    eng::Sprite* eyes = eyes_;
    eng::Sprite* lids = lids_;
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::DelayTime::create(blinkWait), eng::CallFunc::create([eyes, lids] {
            lids->setVisible(true);
            eyes->setVisible(false);
        }),
        eng::DelayTime::create(0.2), eng::CallFunc::create([eyes, lids] {
            lids->setVisible(false);
            eyes->setVisible(true);
        }))));
}

void MainScreen::buildTable() {
    table_ = addSprite(this, "MainScreentable.png", at(512, 112));
    if (isIphone5) table_->setScaleX(1.25f);

    eng::Files* files = eng::Files::getInstance();
    char name[64];
    for (int i = 1; i <= kTableItems; ++i) {
        std::snprintf(name, sizeof name, "MainScreenTableItem%d.png", i);
        eng::Sprite* item = eng::Sprite::create(name);
        item->setAnchorPoint(Vec2(0.5f, 0));
        item->setScale(0);
        addChild(item);
        std::snprintf(name, sizeof name, "MainScreenTableToolShadow%d.png", i);
        eng::Sprite* shadow = nullptr;
        // An item without a shadow picture gets a null in shadows_, which keeps both arrays lined
        // up by index; the placing loop below checks for it. The shadow position set here is
        // temporary.
        if (files->fileExists(name)) {
            shadow = eng::Sprite::create(name);
            item->addChild(shadow, -1);
            shadow->setAnchorPoint(Vec2(0.5f, 0));
            shadow->setPosition(512, 112);
        }
        // Items pop up in turn, 0.2 s apart: item 1 starts at 0.22 s and item 8 at 1.62 s, ending
        // at 1.92 s.
        item->runAction(eng::Sequence::create(eng::DelayTime::create(0.02 + 0.2 * i),
                                              eng::EaseBounceInOut(eng::ScaleTo::create(0.3, 1.0f))));
        items_[size_t(i - 1)] = item;
        shadows_[size_t(i - 1)] = shadow;
    }
    for (int i = 0; i < kTableItems; ++i) {
        const ItemPlace& p = kItemPlaces[i];
        items_[size_t(i)]->setPosition(at(p.position.x, p.position.y));
        if (p.z != 0) items_[size_t(i)]->setLocalZOrder(p.z);
        if (shadows_[size_t(i)]) shadows_[size_t(i)]->setPosition(p.shadow);
    }
}

void MainScreen::buildSwitches() {
    const float shift = -float(I5_Width);
    musicSwitch_ = eng::Sprite::create("Setting_SoundOn.png");
    musicSwitch_->setPosition(at(53, 706, shift));
    addChild(musicSwitch_, 1);
    effectsSwitch_ = eng::Sprite::create("Setting_VocalOn.png");
    effectsSwitch_->setPosition(at(58, 590, shift));
    addChild(effectsSwitch_, 1);

    eng::Audio* audio = eng::Audio::getInstance();
    // The switches start with their On pictures, so only a 0 needs work here. Keep the flags to 0
    // or 1: a value such as 2 would show as on, and the first tap would merely set it to 1.
    if (effects == 0) {
        effectsSwitch_->setTexture("Setting_VocalOff.png");
        audio->setEffectsVolume(0);
    }
    if (music == 0) {
        musicSwitch_->setTexture("Setting_SoundOff.png");
        audio->setBackgroundMusicVolume(0);
    }
}

// Marks the title busy and sets it back to idle after 4.1 s, so taps in between cannot stack a
// second copy of the sound. It uses title_, so buildTitle calls it last.
void MainScreen::playTitleSound() {
    title_->setTag(kTitleBusyTag);
    eng::Audio::getInstance()->playEffect("Pelmora.mp3", false, 1.0f, 0.0f, 1.0f);
    title_->runAction(eng::Sequence::create(eng::DelayTime::create(4.1), CCTagChange::create(unsigned(kTitleIdleTag))));
}

// Music starts even when the music flag is 0, because buildSwitches has already set its volume to
// 0; toggleMusic then only needs to raise the volume.
void MainScreen::ShowPopup(float) {
    demoClass::VaskPromotion_ShowHomeScreenPopup(true);
    eng::Audio::getInstance()->playBackgroundMusic("main screen music.mp3", true);
}

void MainScreen::IdleEffect(float) {
    // Each sprite draws its own two times, so a pulse lasts between 0.3 and 1.1 s and the four
    // fall out of step.
    for (eng::Sprite* s : {play_, title_, effectsSwitch_, musicSwitch_}) {
        const double t1 = between(0.15, 0.55);
        const double t2 = between(0.15, 0.55);
        s->runAction(eng::Sequence::create(eng::ScaleTo::create(t1, 0.95f), eng::ScaleTo::create(t2, 1.0f)));
    }
    // Each tick adds one more endless pulse per item; they run side by side with the earlier ones.
    for (eng::Sprite* item : items_) {
        const double wait = 5 + 3 * unit();
        item->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::DelayTime::create(wait), eng::EaseBounceInOut(eng::ScaleTo::create(0.5, 0.95f)),
                                  eng::EaseBounceInOut(eng::ScaleTo::create(1.0, 1.0f)))));
    }
}

void MainScreen::ViewScaleFirstTime(float) {
    eng::Scene* running = eng::Director::getInstance()->runningScene();
    if (!running || isFirstTimeScale) return;
    isFirstTimeScale = true;
    unschedule("ViewScaleFirstTime");
    running->setScaleY(0.85f);
    eng::Store* store = eng::Store::getInstance();
    store->setFloatForKey("Scale_Ratio", 0.85f);
    store->flush();
}

void MainScreen::EnableTouch(float) { touchListener_->setEnabled(true); }
void MainScreen::DisableTouch() { touchListener_->setEnabled(false); }
void MainScreen::EnableKeyBack(float) { keyListener_->setEnabled(true); }
void MainScreen::DisableKeyBack() { keyListener_->setEnabled(false); }

void MainScreen::show_more() { demoClass::VaskPromotion_ShowMoreButton(); }
int MainScreen::EyeExpression() { return eng::randomInt(1, 4); }
void MainScreen::Start_Vocal() {}
void MainScreen::HideOnShare() {}
void MainScreen::ShowOnShare() {}

void MainScreen::onKeyReleased(int keyCode, eng::Event*) {
    if (keyCode == eng::kKeyBack) demoClass::getInstance();
}

// Blocks touches for 0.5 s after a switch is tapped, so a quick double tap does not flip it
// straight back. Cancelling the pending timer first makes the half second count from the latest
// call.
void MainScreen::holdTouch() {
    DisableTouch();
    unschedule("EnableTouch");
    scheduleOnce([this](float dt) { EnableTouch(dt); }, 0.5f, "EnableTouch");
}

// Order matters when switching on: the volume is raised before TapSound so that the tap can be
// heard. Switching off plays no tap.
void MainScreen::toggleEffects() {
    eng::Audio* audio = eng::Audio::getInstance();
    if (effects == 1) {
        effects = 0;
        effectsSwitch_->setTexture("Setting_VocalOff.png");
        audio->setEffectsVolume(0);
    } else {
        effects = 1;
        effectsSwitch_->setTexture("Setting_VocalOn.png");
        audio->setEffectsVolume(1);
        TapSound();
    }
}

// Muting sets the volume to 0 and leaves the track running, so switching on again does not restart
// it from the beginning.
void MainScreen::toggleMusic() {
    eng::Audio* audio = eng::Audio::getInstance();
    if (music == 1) {
        music = 0;
        audio->setBackgroundMusicVolume(0);
        TapSound();
        musicSwitch_->setTexture("Setting_SoundOff.png");
    } else {
        music = 1;
        TapSound();
        audio->setBackgroundMusicVolume(1);
        musicSwitch_->setTexture("Setting_SoundOn.png");
    }
}

bool MainScreen::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // The point is in this layer's space, which is also that of its direct children's bounding
    // boxes. A target nested deeper, such as a part of chef_, would need its own conversion.
    const Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;

    // Only the configured address is ever opened.
    if (privacy_->boundingBox().containsPoint(p)) {
        const std::string url = gameconfig::privacyPolicyUrl();
        if (!url.empty()) eng::openURL(url);
    }

    // The privacy label has been tested by now, so it works during the first second too; the
    // targets below wait for the background's action to end.
    if (background_->numberOfRunningActions() > 0) return true;

    if (effectsSwitch_->boundingBox().containsPoint(p)) {
        TapEffect(effectsSwitch_);
        holdTouch();
        toggleEffects();
        return true;
    }
    if (musicSwitch_->boundingBox().containsPoint(p)) {
        TapEffect(musicSwitch_);
        holdTouch();
        toggleMusic();
        return true;
    }
    if (title_->boundingBox().containsPoint(p) && title_->tag() != kTitleBusyTag) {
        playTitleSound();
        // The squash lasts 1.5 s in total, well within the 4.1 s busy time, so two of them cannot
        // overlap, and it ends at full scale.
        title_->runAction(eng::Sequence::create(eng::ScaleTo::create(0.5, 0.5f, 0.5f), eng::ScaleTo::create(0.4, 1.0f, 0.5f),
                                                eng::ScaleTo::create(0.3, 0.75f, 1.0f), eng::ScaleTo::create(0.2, 1.0f, 0.75f),
                                                eng::ScaleTo::create(0.1, 1.0f, 1.0f)));
        return true;
    }
    if (play_->boundingBox().containsPoint(p)) {
        eng::Audio* audio = eng::Audio::getInstance();
        audio->stopAllEffects();
        audio->stopBackgroundMusic();
        audio->playBackgroundMusic("level screen.mp3", true);
        AddParticle(this, "ToolApplyParticle.plist", play_->position(), false, true, play_->localZ() + 1);
        demoClass::VaskPromotion_HideMoreButton();
        // Unlike holdTouch, this sets no timer to turn touches on again, so a second tap cannot
        // queue another scene change. The 0.5 s below gives the particles time to show.
        DisableTouch();
        scheduleOnce([this](float) { openLevelScreen(); }, 0.5f, "LevelScreenReplace");
    }
    return true;
}

void MainScreen::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
}

void MainScreen::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = convertToNodeSpace(touch->location());
    touchX_ = p.x;
    touchY_ = p.y;
}

void MainScreen::openLevelScreen() {
    eng::Director* director = eng::Director::getInstance();
    // With the flag set, the advert is requested first and the scene changes through a 0.1 s fade.
    // Otherwise the 1 s round fade is used, and if that cannot be made this screen stays.
    if (isshowFullAdAtLevelScreenFromService) {
        demoClass::ShowFullScreenAd();
        director->replaceScene(eng::TransitionFade::create(0.1, makeLevelScreenScene()));
    } else if (TransitionRoundFade* fade = TransitionRoundFade::create(1.0f, makeLevelScreenScene())) {
        director->replaceScene(fade);
    }
}
