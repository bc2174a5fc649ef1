// The level book over time: page placement, arrow turns, drags and settling, taps on the entries,
// the home button and the back key.
#include <cmath>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/kit.h"
#include "frame/level_screen.h"
#include "frame/reward_video.h"
#include "frame/screens.h"

namespace {

// Moves the book frame by frame and turns touches into page turns, purchases or leaving. An arrow
// tap or the opening goes through jump, which starts two motions at once: the arrow step on
// turnFrom_ and the settle step on movingPage_. A drag turns the page by hand, and its release
// leaves the rest to the settle step. Either way the settle step ends the turn: it sets
// currentSpread_ and the pages that can be dragged next, and land gives the input back. Angles run
// from 0 (right) to -180 (left), and the touch handlers do nothing while isBusy reports a running
// action on background_.
constexpr float kArrowStep = 10;   // degrees per frame of an arrow turn
constexpr float kSettleStep = 3;   // degrees per frame of the settle step
constexpr float kDragSlack = 15;   // a drag moves the page only beyond this distance
constexpr float kTapSlack = 5;     // a release within this distance is a tap
constexpr float kDragTop = 570;    // a drag starts below this height

}  // namespace

// ---- per frame ------------------------------------------------------------------------------------

void LevelScreen::placePages() {
    const ScreenFactors f = screenFactors();
    for (int i = 0; i < pageCount_; ++i) {
        const float offset = static_cast<float>(i);
        // The two stacks are ordered in opposite ways: on the right a higher page index lies
        // higher, on the left lower. Page 2 is at 387 on the right and at 393 on the left (before
        // scaling).
        if (pages_[i]->rotation3D().y < -90)
            pages_[i]->setPosition(512 * f.sx, 395 * f.sy - offset);
        else
            pages_[i]->setPosition(512 * f.sx, 385 * f.sy + offset);
    }
    // The first and last page are the outer ones and get a fixed height, overriding what the loop
    // gave them.
    pages_[0]->setPosition(512 * f.sx, 395 * f.sy);
    pages_[pageCount_ - 1]->setPosition(512 * f.sx, 395 * f.sy);
}

// Called each frame so that the entries change sides as soon as the page passes -90 degrees; with
// no moving page (-1) it does nothing.
void LevelScreen::raiseMovingPage() {
    if (!validPage(movingPage_)) return;
    pages_[movingPage_]->setLocalZOrder(kTopPageZ);
    showSides(movingPage_);
}

// Call this only after currentSpread_ is set, since both arrows take their opacity from it. The -1
// in movingPage_ is what lets onTouchesBegan arm the next drag.
void LevelScreen::land() {
    Enable_Next();
    Enable_Prev();
    // Touch returns a little after the landing; jump cancels this timer by its key if another turn
    // starts first.
    scheduleOnce([this](float dt) { EnableTouch(dt); }, 0.1f, "EnableTouch");
    scheduleOnce([this](float dt) { Enable_Next(dt); }, 0.2f, "Enable_Next");
    scheduleOnce([this](float dt) { Enable_Prev(dt); }, 0.2f, "Enable_Prev");
    movingPage_ = -1;
    settling_ = false;
}

// The order is placement, arrow step, then settle step. In an arrow turn both steps act on the
// same page in one frame, so a forward turn makes 10 + 3 = 13 degrees per frame: from 0 it stands
// at -169 after 13 frames and at -182 after 14.
void LevelScreen::update(float) {
    placePages();

    // The arrow turn works on page turnFrom_.
    if (forwardTurn_ && validPage(turnFrom_)) {
        eng::Sprite* page = pages_[turnFrom_];
        const eng::Vec3 r = page->rotation3D();
        // The test is strict, so the page first goes past -180 and is put back a frame later.
        if (r.y < -180) {
            page->setRotation3D(eng::Vec3(r.x, -180, r.z));
            // When the target is a lower page, the turn goes on with the next page down; its arrow
            // step waits 0.1 seconds while the settle step already moves it.
            if (turnTo_ < turnFrom_) {
                unschedule("EnableTouch");
                DisableTouch();
                --turnFrom_;
                forwardTurn_ = false;
                scheduleOnce([this](float dt) { reset_NextOn(dt); }, 0.1f, "reset_NextOn");
                settling_ = true;
                dragArmed_ = false;
                settleLeft_ = true;
                movingPage_ = dragPage_ = turnFrom_;
            } else {
                forwardTurn_ = false;
                // On the first visit the hint takes over here and schedules the return of touch
                // itself.
                if (hintMode_) {
                    ShowHint();
                } else {
                    // The settle step has not landed an arrow turn from 0 yet, so currentSpread_
                    // is still the old one; land sets the arrows again for the new spread.
                    Enable_Next();
                    Enable_Prev();
                    scheduleOnce([this](float dt) { EnableTouch(dt); }, 1.0f, "EnableTouch");
                    scheduleOnce([this](float dt) { Enable_Next(dt); }, 0.2f, "Enable_Next");
                    scheduleOnce([this](float dt) { Enable_Prev(dt); }, 0.2f, "Enable_Prev");
                }
            }
        } else {
            page->setRotation3D(eng::Vec3(r.x, r.y - kArrowStep, r.z));
        }
    } else if (backTurn_ && validPage(turnFrom_)) {
        eng::log("Navi_Source : %d", turnFrom_);
        eng::Sprite* page = pages_[turnFrom_];
        const eng::Vec3 r = page->rotation3D();
        if (r.y >= 0) {
            page->setRotation3D(eng::Vec3(r.x, 0, 0));
            // Going back from spread 1 is Prev_Jump(1, 2). Page 1 already lies at 0, so the first
            // frame comes here at once and passes the turn to page 2, the page that really has to
            // come back.
            if (turnTo_ > turnFrom_ && turnFrom_ < pageCount_ - 1) {
                unschedule("EnableTouch");
                DisableTouch();
                ++turnFrom_;
                backTurn_ = false;
                scheduleOnce([this](float dt) { reset_PrevOn(dt); }, 0.1f, "reset_PrevOn");
                settling_ = true;
                dragArmed_ = false;
                settleLeft_ = false;
                movingPage_ = dragPage_ = turnFrom_;
            } else {
                backTurn_ = false;
                Enable_Next();
                Enable_Prev();
                scheduleOnce([this](float dt) { EnableTouch(dt); }, 1.0f, "EnableTouch");
                scheduleOnce([this](float dt) { Enable_Next(dt); }, 0.2f, "Enable_Next");
                scheduleOnce([this](float dt) { Enable_Prev(dt); }, 0.2f, "Enable_Prev");
            }
        } else {
            // A back turn uses the small step, so together with the settle step it makes 6 degrees
            // per frame, less than half the forward speed.
            page->setRotation3D(eng::Vec3(r.x, r.y + kSettleStep, r.z));
        }
    }

    ChangePageTexture();
    raiseMovingPage();

    // The settle step carries the moving page to -180 (left) or 0 (right) and lands it.
    if (!validPage(movingPage_)) return;
    raiseMovingPage();
    // During a drag movingPage_ is valid but settling_ is false, so the page stays where the
    // finger left it until release.
    if (!settling_) return;
    const int p = movingPage_;
    eng::Sprite* page = pages_[p];
    const eng::Vec3 r = page->rotation3D();
    if (settleLeft_) {
        if (r.y < -180) {
            page->setRotation3D(eng::Vec3(r.x, -180, 0));
            // Landing left with page 2 gives spread 4 - 1 - 2 = 1, with page 2 to drag back and
            // page 1 as the next one forward.
            pageDragBack_ = p;
            pageDragForward_ = p - 1;
            currentSpread_ = pageCount_ - 1 - p;
            land();
        } else {
            page->setRotation3D(eng::Vec3(r.x, r.y - kSettleStep, r.z));
        }
    } else {
        if (r.y > 0) {
            page->setRotation3D(eng::Vec3(r.x, 0, 0));
            // Landing right with page 2 gives spread 4 - 2 - 2 = 0, with page 3 on the left and
            // page 2 as the next to drag forward. Both landings must agree on these three values,
            // as the drags and arrows are worked out from them.
            pageDragBack_ = p + 1;
            pageDragForward_ = p;
            currentSpread_ = pageCount_ - 2 - p;
            land();
        } else {
            page->setRotation3D(eng::Vec3(r.x, r.y + kSettleStep, r.z));
        }
    }
}

// ---- turns ----------------------------------------------------------------------------------------

void LevelScreen::Next_Jump(int from, int to) {
    // A negative page leaves everything as it was: no flag, no sound, and touch stays on.
    if (from < 0) return;
    forwardTurn_ = true;
    jump(from, to, true);
}

void LevelScreen::Prev_Jump(int from, int to) {
    backTurn_ = true;
    jump(from, to, false);
}

// A turn from page `from` to page `to` without a drag: touch off, the page settles to the left
// (forward) or to the right.
void LevelScreen::jump(int from, int to, bool left) {
    // Without this, the timer of an earlier landing could switch touch on again in the middle of
    // the turn.
    unschedule("EnableTouch");
    DisableTouch();
    settling_ = true;
    dragArmed_ = false;
    settleLeft_ = left;
    turnFrom_ = from;
    turnTo_ = to;
    // Both steps must start on the same page, or the arrow step would turn one page and the settle
    // step another.
    movingPage_ = dragPage_ = from;
    playKitSound("page turn.mp3");
}

void LevelScreen::reset_NextOn(float) { forwardTurn_ = true; }

void LevelScreen::reset_PrevOn(float) { backTurn_ = true; }

// At spread -1, before the first landing, neither arrow shows. The taps test for 255, so hiding an
// arrow also disables it.
void LevelScreen::Enable_Next(float) { nextArrow_->setOpacity(currentSpread_ == 0 ? 255 : 0); }

void LevelScreen::Enable_Prev(float) { prevArrow_->setOpacity(currentSpread_ == 1 ? 255 : 0); }

// ---- leaving --------------------------------------------------------------------------------------

void LevelScreen::leaveFor(eng::Scene* scene, float seconds) {
    if (TransitionRoundFade* fade = TransitionRoundFade::create(seconds, scene))
        eng::Director::getInstance()->replaceScene(fade);
}

// The music changes at once, the scene a second later. Id 10 chooses area 0 and id 130 area 12;
// any other id keeps the area chosen before, but the scene still changes.
void LevelScreen::Nevigation(int levelId) {
    eng::Audio::getInstance()->playBackgroundMusic("play area music.mp3", true);
    StoerString.clear();
    if (levelId >= 10 && levelId <= 130 && levelId % 10 == 0) ChoisePlayArea = levelId / 10 - 1;
    runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                    eng::CallFunc::create([this] { leaveFor(makeSupermarketScene(), 0.5f); })));
}

void LevelScreen::openRewardPopup() {
    if (RewardVideo* popup = RewardVideo::create()) addChild(popup, RewardVideo::kZ);
}

void LevelScreen::takeEntry(int levelId) {
    // True is the refusing answer: the coins do not cover the price, which equals the level id.
    // Nothing is paid or locked then, so the entry can be tapped again.
    if (GameCoinCheck(levelId)) {
        openRewardPopup();
        return;
    }
    // Far longer than the one-second delay before the scene change, so a second tap cannot pay for
    // another entry meanwhile.
    background_->runAction(eng::DelayTime::create(50.0));
    deductCoinsThroughBox(levelId);
    Nevigation(levelId);
}

void LevelScreen::onKeyReleased(int keyCode, eng::Event*) {
    // The hint does not hold this key back; only the busy lock does.
    if (keyCode != eng::kKeyBack || isBusy()) return;
    background_->runAction(eng::DelayTime::create(1.0));
    leaveFor(makeMainScreenScene(), 1.5f);
}

// ---- touches --------------------------------------------------------------------------------------

void LevelScreen::storeTouch(eng::Touch* touch) { touch_ = convertToNodeSpace(touch->location()); }

// An entry's box is in its page's space, so the point goes from the layer through the world to
// that page. The null test comes first, so a missing entry never leads to an access to pages_.
bool LevelScreen::entryHit(int page, eng::Sprite* entry) const {
    if (!entry || !entry->isVisible()) return false;
    const eng::Vec2 p = pages_[page]->convertToNodeSpace(convertToWorldSpace(touch_));
    return entry->boundingBox().containsPoint(p);
}

// Stops whatever runs on the entry, so call it before the squash or tap effect; called afterwards
// it would cancel them.
void LevelScreen::flash(eng::Sprite* entry) {
    entry->stopAllActions();
    entry->runAction(eng::Sequence::create(eng::FadeTo::create(0.2, 150), eng::FadeTo::create(0.2, 255)));
}

// The x scale stays negative throughout; a positive one would flip a back entry's picture over
// during the effect.
void LevelScreen::mirroredSquash(eng::Sprite* entry) {
    const ScreenFactors f = screenFactors();
    entry->runAction(eng::Sequence::create(eng::DelayTime::create(0),
                                           eng::ScaleTo::create(0.2, -1.2f * f.sx, 0.9f * f.sy),
                                           eng::ScaleTo::create(0.1, -0.85f * f.sx, f.sy),
                                           eng::ScaleTo::create(0.2, -f.sx, f.sy)));
}

// Returns true even when locked. A touch here only arms a drag; the page becomes the moving one
// once the finger has gone beyond the slack.
bool LevelScreen::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (isBusy() || hintMode_) return true;

    if (homeButton_->boundingBox().containsPoint(touch_) && homeButton_->opacity() == 255) {
        // 250 looks the same as 255 but fails the test above, so the button answers once.
        homeButton_->setOpacity(250);
        // The same busy lock as the back key's: the book answers nothing more while it leaves.
        background_->runAction(eng::DelayTime::create(1.0));
        TapEffect(homeButton_);
        TapButtonSound();
        runAction(eng::Sequence::create(eng::DelayTime::create(1.0),
                                        eng::CallFunc::create([this] { leaveFor(makeMainScreenScene(), 1.5f); })));
    }

    dragArmed_ = false;
    lastTouch_ = touchStart_ = touch_;

    // A drag can be armed only when no page is moving. The right half takes the next page forward
    // on spread 0, the left half takes the turned page back on spread 1.
    if (movingPage_ == -1) {
        const float limit = kDragTop * screenFactors().sy;
        const float half = eng::Director::getInstance()->winSize().width / 2;
        if (touch_.x > half) {
            if (touch_.y < limit && pageDragForward_ >= 0 && currentSpread_ == 0) {
                dragPage_ = pageDragForward_;
                dragArmed_ = true;
            }
        } else if (touch_.y < limit && pageDragBack_ < pageCount_ && currentSpread_ == 1) {
            dragPage_ = pageDragBack_;
            dragArmed_ = true;
        }
    }
    return true;
}

void LevelScreen::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (isBusy() || hintMode_) return;

    const float d = touch->location().distance(touch->previousLocation());
    if (dragPage_ != -1 && dragArmed_ && touch_.distance(touchStart_) > kDragSlack && validPage(dragPage_)) {
        movingPage_ = dragPage_;
        eng::Sprite* page = pages_[dragPage_];
        const eng::Vec3 r = page->rotation3D();
        // Only sideways movement turns the page. 60 units to the left make 10 degrees, 60 to the
        // right make 15. The limit is tested before the step, so a page may pass it briefly; the
        // next move in that direction or the settle step puts it back.
        if (lastTouch_.x > touch_.x) {
            if (r.y > -180)
                page->setRotation3D(eng::Vec3(r.x, r.y - d / 6, r.z));
            else
                page->setRotation3D(eng::Vec3(r.x, -180, 0));
        } else if (lastTouch_.x < touch_.x) {
            if (r.y < 0)
                page->setRotation3D(eng::Vec3(r.x, r.y + d * 0.25f, r.z));
            else
                page->setRotation3D(eng::Vec3(r.x, 0, 0));
        }
    }
    lastTouch_ = touch_;
}

void LevelScreen::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (isBusy()) return;

    if (hintMode_) {
        // Only the samosa entry answers.
        eng::Sprite* samosa = backEntry(3, 0);
        if (!entryHit(3, samosa)) return;
        flash(samosa);
        mirroredSquash(samosa);
        playKitSound("item panel tap.mp3");
        // hintMode_ stays set and touch stays on here.
        if (GameCoinCheck(10)) {
            // The book keeps answering, so the entry can be taken once the popup has paid.
            openRewardPopup();
            return;
        }
        DisableTouch();
        background_->runAction(eng::DelayTime::create(50.0));
        Nevigation(10);
        deductCoinsThroughBox(10);
        return;
    }

    if (validPage(movingPage_)) {
        dragPage_ = -1;
        if (touch_.distance(touchStart_) > kDragSlack) {
            settling_ = true;
            // The page goes to the side it is nearer to: released at -100 it goes on to -180, at
            // -70 it falls back to 0.
            settleLeft_ = pages_[movingPage_]->rotation3D().y < -90;
            dragArmed_ = false;
        }
    }

    // Spread 0 gives pages 2 and 3, spread 1 gives 1 and 2. Next_Jump turns the first of them;
    // Prev_Jump starts on the first and moves on to the second.
    const int from = pageCount_ - 2 - currentSpread_;
    const int to = pageCount_ - 1 - currentSpread_;
    // A drag released over the arrow has just set settling_, so it does not start a second turn.
    if (nextArrow_->boundingBox().containsPoint(touch_) && !settling_ && nextArrow_->opacity() == 255) {
        TapEffect(nextArrow_);
        TapSound();
        Next_Jump(from, to);
        return;
    }
    if (prevArrow_->boundingBox().containsPoint(touch_) && !settling_ && prevArrow_->opacity() == 255) {
        TapEffect(prevArrow_);
        TapSound();
        Prev_Jump(from, to);
        return;
    }

    // A release 5 to 15 units away is neither a tap nor a drag and does nothing to the entries.
    if (touch_.distance(touchStart_) > kTapSlack) return;

    // Which page sides answer on which spread.
    struct Side {
        int page;
        bool back;
        int spread;
    };
    // Visibility alone is not enough: on spread 0 page 1 lies under page 2 with its front entry
    // visible at the same place as page 2's first row, and the loop reaches page 1 first. Without
    // this table that tap would take id 130 instead of 50.
    static const Side kSides[] = {{2, false, 0}, {1, false, 1}, {3, true, 0}, {2, true, 1}};
    auto counts = [&](int page, bool back) {
        for (const Side& s : kSides)
            if (s.page == page && s.back == back && s.spread == currentSpread_) return true;
        return false;
    };

    for (int i = 0; i < pageCount_; ++i) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool back = pass == 1;
            const int n = back ? backCount(i) : frontCount(i);
            for (int k = 0; k < n; ++k) {
                eng::Sprite* entry = back ? backSprites_[i][k] : frontSprites_[i][k];
                if (!entryHit(i, entry) || !counts(i, back)) continue;
                playKitSound("item panel tap.mp3");
                // Comes before the squash or tap effect because it stops the entry's running
                // actions.
                flash(entry);
                if (back)
                    mirroredSquash(entry);
                else
                    TapEffect(entry);
                takeEntry(back ? backIds_[i][k] : frontIds_[i][k]);
                // The first hit ends the search, so one tap takes at most one entry.
                return;
            }
        }
    }
}
