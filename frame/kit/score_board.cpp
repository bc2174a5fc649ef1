/*
 * Builds the result board in init(), which copies the recorded ratings and the outcome from
 * globals and then follows either the success or the failure path. Both paths hang their lists on
 * one page that rises from below, after which the rating labels pop up one by one. On success
 * update() watches those labels settle, fills the bar from them and lets the percentage climb
 * after it; the reward is read from the bar once the panel's delay has run out. Actions running on
 * busy_ act as the lock for taps, and leave() is the way out from either button.
 */
#include "frame/kit/score_board.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/store.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit.h"
#include "frame/kit/listeners.h"
#include "frame/screens.h"

namespace {

const char* const kFont = "ARLRDBD.TTF";
constexpr int kCountedTag = 10;
constexpr float kPageDrop = 1000;
// Seconds for which busy_ is held once a button is accepted. It has to outlast the longest wait
// before leave(), which is 5 s, or a second tap could pay or leave again.
constexpr double kLocked = 100.0;

// Indexed by dish number, so dishTitle(7) gives "Milkshake". If kDishCount grows without a new
// name here, the extra entries are null, and addLabel() cannot build its string from null.
const char* const kDishTitles[kDishCount] = {"Samosa",  "panipuri",      "Spaghetti", "Macroni", "Noodles",
                                             "Triffle", "Brownie",       "Milkshake", "Rainbow Salad",
                                             "Burger",  "Taco",          "Pizza",     "ice Cream"};

eng::Sprite* addPicture(eng::Node* parent, const char* file, eng::Vec2 at, int z = 0) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// The n-th row of a list: a column of ten, then a second column.
eng::Vec2 listRow(size_t i, float firstX, float secondX, float topY) {
    // Row 9 lies 324 below topY; row 10 starts the second column at topY again, and row 12 lies 72
    // below it. Rows from 20 on simply continue down the second column.
    if (i < 10) return {firstX, topY - 36.0f * static_cast<float>(i)};
    return {secondX, topY - 36.0f * static_cast<float>(i - 10)};
}

// A duration of 0 is used by the callers to jump to a large scale at once, before a second, timed
// call shrinks the node back to 1.
eng::Action* elasticScale(double seconds, float to) { return eng::EaseElasticInOut(eng::ScaleTo::create(seconds, to), 0.3); }

}  // namespace

const char* dishTitle(int dish) { return dish >= 0 && dish < kDishCount ? kDishTitles[dish] : ""; }

eng::Scene* ScoreBoardView::createScene() {
    return eng::Scene::with<ScoreBoardView>();
}

ScoreBoardView* ScoreBoardView::create() { return eng::create<ScoreBoardView>(); }

bool ScoreBoardView::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tumblestewery : ScoreBoardView");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();
    spare_ = 0;

    const eng::Size win = eng::Director::getInstance()->winSize();
    busy_ = createSprite(this, "Complete_PopupBg.png", win.width / 2, win.height / 2);
    // Taps are ignored for the first second, because busy() reports true while this delay runs.
    busy_->runAction(eng::DelayTime::create(1.0));

    // Comes before the size of InstructionStoerString is read: that count sets the number of rows,
    // the weight of one rating in the bar and the delay of the reward panel.
    AllViewInstrionSotre(ChoisePlayArea);
    instructionCount_ = InstructionStoerString.size();
    // A copy, so labels and ratings stay matched by index for as long as the board lives, even if
    // the global list changes.
    ratings_ = StoerString;
    barWeight_ = barWeight(instructionCount_);

    // Must be settled before the form is built and before any touch arrives, since
    // onTouchesBegan() uses it to choose between buttons of which only one form's exist.
    failure_ = ViewFail;
    if (failure_)
        buildFailure();
    else
        buildSuccess();

    scheduleOnce([this](float dt) { Start_Vocal(dt); }, 1.0f, "Start_Vocal");
    scheduleOnce([this](float dt) { EnableKeyBack(dt); }, 1.0f, "EnableKeyBack");

    keyListener_ = addKeyListener(this);

    touchListener_ = addTouchListener(this, true);
    return true;
}

void ScoreBoardView::addCoinBox() {
    coinBox_ = CoinCount::create();
    if (!coinBox_) return;
    addChild(coinBox_, 20);
    // The global is pointed at this board's box only after the box has been created and added.
    CoinClass = coinBox_;
}

eng::Label* ScoreBoardView::addLabel(eng::Node* parent, const std::string& text, float size, eng::Color3B colour,
                                     eng::Vec2 at) {
    eng::Label* label = eng::Label::createWithTTF(text, kFont, size);
    label->setOverflowShrink(true);
    label->setHorizontalAlignment(eng::HAlign::Right);
    label->setVerticalAlignment(eng::VAlign::Center);
    label->setColor(colour);
    label->setPosition(at);
    parent->addChild(label);
    return label;
}

void ScoreBoardView::addPageAndLists(float pageX) {
    const ScreenFactors f = screenFactors();
    // The page is placed 1000 below its resting height; the MoveBy in buildSuccess() or
    // buildFailure() adds the same kPageDrop back. Everything added to page_ travels with it.
    page_ = addPicture(this, "ScoreBordPage.png", eng::Vec2(pageX, 398 * f.sy - kPageDrop));
    ornament_ = addPicture(page_, "ImgScoreBordUpDesing.png", eng::Vec2(347 * f.sx, 642 * f.sy));
    divider_ = addPicture(page_, "ScoreBordLine.png", eng::Vec2(326 * f.sx, 406 * f.sy));

    // The fraction is dropped because the step is added to the percent label's tag, which is an
    // integer.
    labelStep_ = static_cast<int>(labelStep(instructionCount_));
    title_ = addLabel(page_, dishTitle(ChoisePlayArea), 40, eng::Color3B::black(), eng::Vec2(343 * f.sx, 643 * f.sy));

    for (size_t i = 0; i < instructionCount_; ++i) {
        eng::Label* l = addLabel(page_, InstructionStoerString[i], 20, eng::Color3B(0, 0, 255),
                                 listRow(i, 12, 337, 555 * f.sy));
        // Anchored at the left middle so that instructions of different lengths all start at the
        // same x. The rating labels are not given this anchor.
        l->setAnchorPoint(eng::Vec2(0, 0.5f));
        instructionLabels_.push_back(l);
    }
    for (size_t i = 0; i < ratings_.size(); ++i) {
        eng::Label* l = addLabel(page_, ratings_[i], 20, eng::Color3B(32, 94, 40), listRow(i, 282, 610, 553 * f.sy));
        // Scale 0 hides the rating until revealRatings() reaches it, and also keeps update() from
        // counting it, since that waits for scale 1.
        l->setScale(0);
        ratingLabels_.push_back(l);
    }
}

void ScoreBoardView::buildSuccess() {
    const ScreenFactors f = screenFactors();
    // Invisible from here on, but its actions still run, so it keeps serving as the tap lock. The
    // failure form leaves it at full scale.
    busy_->setScale(0);

    // The dish counts as done as soon as its board opens.
    eng::Store* store = eng::Store::getInstance();
    store->setBoolForKey(doneFlagKey(ChoisePlayArea), true);
    store->flush();

    addCoinBox();
    addPageAndLists(358 * f.sx);

    barBack_ = addPicture(page_, "ScoreBordProgressBarBack.png", eng::Vec2(312 * f.sx, 156 * f.sy - 20));
    bar_ = eng::ProgressTimer::create(eng::Sprite::create("ScoreBordProgressBar.png"));
    // Bar type, midpoint x 0 and change rate (1, 0) together make the bar grow in width only, from
    // its left edge to the right.
    bar_->setBarType();
    bar_->setMidpoint(eng::Vec2(0, 1));
    bar_->setBarChangeRate(eng::Vec2(1, 0));
    bar_->setPosition(barBack_->position());
    page_->addChild(bar_, 2);
    bar_->setPercentage(0);

    scoreCaption_ = addPicture(page_, "ScoreBordScoreText.png", eng::Vec2(158 * f.sx, 181 * f.sy));
    percentLabel_ = addLabel(page_, "0%", 25, eng::Color3B::black(), eng::Vec2(572 * f.sx, 138 * f.sy));
    // The tag is the counter that update() raises, so it must start at 0 like the bar.
    percentLabel_->setTag(0);

    rewardPanel_ = addPicture(this, "ScoreBordRewadedPopup.png", eng::Vec2(858 * f.sx, 192 * f.sy));
    rewardPanel_->setScale(0);
    okButton_ = addPicture(rewardPanel_, "ScoreBordPopupOkBtn.png", eng::Vec2(179 * f.sx, 105 * f.sy));
    rewardLabel_ = addLabel(rewardPanel_, "0", 50, eng::Color3B::black(), eng::Vec2(185 * f.sx, 180 * f.sy));
    spinningCoin_ = addPicture(rewardPanel_, "ScoreBordCoin.png", eng::Vec2(257 * f.sx, 184 * f.sy));
    spinningCoin_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5, -1, 1), eng::ScaleTo::create(0.5, 1))));

    // The page waits 1 s and rises for 1 s, and reveal() follows after another 0.5 s at the
    // earliest. The ratings therefore do not start popping while the page is still moving.
    page_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0),
        eng::Spawn::create(CCSoundAction::create("object entry.mp3", 0.5f, 1),
                           eng::EaseBackInOut(eng::MoveBy::create(1.0, eng::Vec2(0, kPageDrop)))),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this] { reveal(); })));
    // Requested by the success form alone: update() uses bar_ and percentLabel_ without a null
    // check, and the failure form creates neither.
    scheduleUpdate();
}

void ScoreBoardView::buildFailure() {
    const ScreenFactors f = screenFactors();
    addCoinBox();
    addPageAndLists(358 * f.sx + 200);

    // The last rating is the one that lost the dish. There is none when nothing was recorded.
    if (!ratingLabels_.empty()) ratingLabels_.back()->setColor(eng::Color3B(255, 0, 0));

    stamp_ = addPicture(page_, "ImgScoreBordFaile.png", eng::Vec2(326 * f.sx, 406 * f.sy));
    stamp_->setScale(0);
    stamp_->setRotation(-30);
    failButton_ = addPicture(page_, "ScoreBordPopupOkBtn.png", eng::Vec2(318 * f.sx, 140 * f.sy));

    // The stamp's delay grows by 0.6 s per rating, the same pace at which revealRatings() shows
    // them, so a longer list pushes the stamp back equally. With three ratings it lands after 2.0
    // + 0.3 + 1.8 = 4.1 s.
    const double m = static_cast<double>(ratings_.size());
    stamp_->runAction(eng::Sequence::create(
        eng::DelayTime::create(2.0), eng::DelayTime::create(0.3 + 0.6 * m), elasticScale(0, 4.5f),
        eng::Spawn::create(CCSoundAction::create("fail_2 (stamp).mp3", 1.0f, 0), elasticScale(0.25, 1.0f)),
        eng::CallFunc::create([this] {
            eng::Audio::getInstance()->playEffect("fail_1.mp3");
            // The page swells to 1.1 and settles back as if struck; it runs from the callback so
            // that it starts when the stamp has shrunk to its final size.
            page_->runAction(eng::Sequence::create(elasticScale(0.2, 1.1f), elasticScale(0.3, 1.0f)));
        })));

    page_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.0),
        eng::Spawn::create(CCSoundAction::create("object entry.mp3", 0.5f, 1),
                           eng::EaseBackInOut(eng::MoveBy::create(0, eng::Vec2(0, kPageDrop)))),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this] { revealFailure(); })));
}

// Label i waits 0.3 + 0.6 * i seconds, so the third starts at 1.5 s. It jumps from 0 to the given
// scale and shrinks to 1; that end value must stay exactly 1, because update() compares against it
// to decide that a rating has landed.
void ScoreBoardView::revealRatings(float jump) {
    for (size_t i = 0; i < ratingLabels_.size(); ++i) {
        ratingLabels_[i]->runAction(eng::Sequence::create(
            eng::DelayTime::create(0.3 + 0.6 * static_cast<double>(i)), elasticScale(0, jump),
            eng::Spawn::create(CCSoundAction::create("great text sparkle.mp3", 0.25f, 0), elasticScale(0.25, 1.0f))));
    }
}

void ScoreBoardView::reveal() {
    revealRatings(2.5f);
    // With five instructions the panel waits 4.3 s. A fifth rating starts at 2.7 s, settles at
    // 2.95 s and fills the bar in 0.2 s, so showReward() reads a bar that has come to rest.
    rewardPanel_->runAction(eng::Sequence::create(
        eng::DelayTime::create(1.3 + 0.6 * static_cast<double>(instructionCount_)),
        eng::CallFunc::create([this] { showReward(); }), elasticScale(0, 2.5f), elasticScale(0.25, 1.0f)));
}

void ScoreBoardView::revealFailure() { revealRatings(4.0f); }

void ScoreBoardView::showReward() {
    // Taken from the bar as it stands at this moment, not from runningTotal_. Until then reward_
    // is 0, which the OK button treats as nothing to pay.
    reward_ = scoreReward(bar_->percentage(), ChoisePlayArea);
    rewardLabel_->setString(std::to_string(reward_));
}

// Runs each frame and does two jobs: it counts ratings that have just settled, then moves the
// percentage towards the bar.
void ScoreBoardView::update(float) {
    for (size_t i = 0; i < ratingLabels_.size(); ++i) {
        eng::Label* l = ratingLabels_[i];
        if (l->scaleX() != 1.0f || l->tag() == kCountedTag) continue;
        // Marked before the rating is judged, so that each one is looked at once whether or not it
        // counts.
        l->setTag(kCountedTag);
        if (!isCountingRating(ratings_[i])) continue;
        // The target is kept as a running sum instead of being read from the bar, which may still
        // be moving. With a weight of 20, two counted ratings aim at 20 and then 40.
        runningTotal_ += barWeight_;
        busy_->runAction(eng::Sequence::create(CCSoundAction::create("progress bar fill.mp3", 0.42f, 0),
                                               CCSoundAction::create("progress bar fill end.mp3", 0.97f, 0)));
        bar_->runAction(eng::ProgressTo::create(0.2, static_cast<float>(runningTotal_)));
    }
    // With a step of 3 and the bar at 20 the tag goes 18, then 21, and stops; the label shows 20.
    if (bar_->percentage() > static_cast<float>(percentLabel_->tag()))
        percentLabel_->setTag(percentLabel_->tag() + labelStep_);
    // The tag climbs in whole steps and may pass the bar; the figure shown never does.
    const int shown = std::min(percentLabel_->tag(), static_cast<int>(std::lround(bar_->percentage())));
    if (shown != shownPercent_) {
        shownPercent_ = shown;
        percentLabel_->setString(std::to_string(shown) + "%");
    }
}

void ScoreBoardView::onKeyReleased(int, eng::Event*) {}

// Any action on busy_ counts as a lock: the opening delay, the fill sounds and the long hold after
// a button.
bool ScoreBoardView::busy() const { return busy_->numberOfRunningActions() > 0; }

bool ScoreBoardView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 world = touch->location();
    lastTouch_ = convertToNodeSpace(world);
    if (busy()) return true;

    if (failure_) {
        // The button is a child of page_, so its box is in page coordinates and the touch has to
        // be converted to match. The OK button below needs rewardPanel_ for the same reason.
        if (failButton_->boundingBox().containsPoint(page_->convertToNodeSpace(world))) {
            TapSound();
            TapEffect(failButton_);
            busy_->runAction(eng::DelayTime::create(kLocked));
            page_->runAction(
                eng::Sequence::create(eng::DelayTime::create(1.5), eng::CallFunc::create([this] { leave(); })));
        }
        return true;
    }

    if (okButton_->boundingBox().containsPoint(rewardPanel_->convertToNodeSpace(world))) {
        TapEffect(okButton_);
        TapSound();
        if (reward_ >= 1) {
            eng::Audio::getInstance()->playEffect("coin collect tap.mp3");
            AddCoinFromShop();
            // Copied into the callback by value, so the payment does not depend on the board's
            // field when it runs 0.1 s later.
            const int coins = reward_;
            runAction(eng::Sequence::create(eng::DelayTime::create(0.1),
                                            eng::CallFunc::create([coins] { addCoinsThroughBox(coins); })));
            // The long wait leaves room for the coin flight; with no reward the board leaves after
            // 0.5 s.
            runAction(eng::Sequence::create(eng::DelayTime::create(5.0), eng::CallFunc::create([this] { leave(); })));
        } else {
            runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::CallFunc::create([this] { leave(); })));
        }
        // The button works once.
        busy_->runAction(eng::DelayTime::create(kLocked));
    }
    return true;
}

void ScoreBoardView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    lastTouch_ = convertToNodeSpace(touch->location());
    if (!busy() && dragged_) dragged_->setPosition(lastTouch_);
}

void ScoreBoardView::onTouchesEnded(eng::Touch* touch, eng::Event*) { lastTouch_ = convertToNodeSpace(touch->location()); }

void ScoreBoardView::leave() {
    demoClass::ShowFullScreenAd();
    // Loops a kitchen screen started (stove, oil, mixer) must not play on in the level book.
    eng::Audio::getInstance()->stopAllEffects();
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.1, makeLevelScreenScene()));
}

// Sends five coins from one point, drawn from z 100 down to 96. The first four start 0.1 s apart
// and flip on the way; the last starts at 0.5 s, carries the particle trail and plays the arrival
// sound. This is the show only: the amount is added by the caller.
void ScoreBoardView::AddCoinFromShop() {
    eng::Audio::getInstance()->playEffect("coin collect tap.mp3");
    const ScreenFactors f = screenFactors();
    const eng::Vec2 from(924, 308);
    const eng::Vec2 to(static_cast<float>(868 * f.sx + I5_Width), 722 * f.sy);
    for (int k = 0; k < 5; ++k) {
        eng::Sprite* coin = addPicture(this, "ScoreBordCoin.png", from, 100 - k);
        if (k < 4) {
            // Built anew for each coin, because a running action belongs to a single target.
            eng::Action* flip =
                eng::Sequence::create(eng::ScaleTo::create(0.1, -1, 1), eng::ScaleTo::create(0.1, 1, 1));
            coin->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.1 + 0.1 * k),
                eng::Spawn::create(eng::MoveTo::create(0.5, to), eng::Repeat::create(flip, 3)),
                eng::FadeOut::create(0.1), eng::RemoveSelf::create()));
        } else {
            eng::ParticleSystem* trail = eng::ParticleSystem::create("CoinMoveParticle.plist");
            const eng::Size s = coin->contentSize();
            trail->setPosition(s.width / 2, s.height / 2);
            coin->addChild(trail, -1);
            coin->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.5), eng::MoveTo::create(0.5, to), eng::FadeOut::create(0.1),
                eng::CallFunc::create([] { eng::Audio::getInstance()->playEffect("coin go in up panel.mp3"); }),
                eng::RemoveSelf::create()));
        }
    }
}

void ScoreBoardView::Start_Vocal(float) { eng::Audio::getInstance()->playEffect(""); }

void ScoreBoardView::EnableKeyBack(float) { keyListener_->setEnabled(true); }

void ScoreBoardView::DisableKeyBack() { keyListener_->setEnabled(false); }

void ScoreBoardView::EnableTouch() { touchListener_->setEnabled(true); }

void ScoreBoardView::DisableTouch() { touchListener_->setEnabled(false); }

void ScoreBoardView::ToolTouchEnd() {}

void ScoreBoardView::ShowOnShare() {}

void ScoreBoardView::HideOnShare() {}

void ScoreBoardView::LevelScreenReplace() {
    // The old actions are cleared first and the lock is set second; the other way round the lock
    // would be cleared too. The method quiets the board and its input but does not change the
    // scene.
    busy_->stopAllActions();
    busy_->runAction(eng::DelayTime::create(kLocked));
    stopAllActions();
    DisableTouch();
    DisableKeyBack();
    unscheduleAllCallbacks();
    unscheduleUpdate();
    eng::Audio::getInstance()->stopEffect(effectId_);
    eng::Audio::getInstance()->stopAllEffects();
}

void ScoreBoardView::Appreciation() {
    eng::Audio::getInstance()->stopAllEffects();
    unschedule("Appreciation");
    eng::Audio::getInstance()->stopEffect(effectId_);
}

// A single quick hop at fixed coordinates, without the screen factors that AddCoinFromShop()
// applies to its target.
void ScoreBoardView::CoinMove() {
    eng::Sprite* coin = addPicture(this, "ScoreBordCoin.png", eng::Vec2(924, 308));
    coin->runAction(eng::Sequence::create(eng::JumpTo::create(0.1, eng::Vec2(868, 722), 10, 1),
                                          eng::RemoveSelf::create()));
}
