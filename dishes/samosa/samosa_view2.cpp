/*
 * Runs one cooking screen as a fixed chain of steps in which the end of each step opens the next.
 * A tap on a panel tool goes to toolEntry(), which slides that tool's props in and arms them after
 * a delay; later touches pick up, drag or tap the props, and a successful gesture moves the chain
 * on. Progress is spread over several marks: the frame's step state and drag flag, the opacity of
 * the ball, pin and spoon, the ball's tag as roll count and the sheet's tag as stage. A changed
 * step has to leave all the marks that the touch handlers test in agreement.
 */
#include "dishes/samosa/samosa_view2.h"

#include "dishes/samosa/samosa_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;
using samosa::kTableMiddle;

namespace {


// The first column is the number given to ShowHint(). Numbers 4 to 6 are computed in
// shapeTapDone() from the sheet's stage, so the shaping rows have to stay consecutive.
const kitchen::HintTable kHints = {
    {1, 245, 431, 2},   // the dough ball on its plate
    {2, 562, 401, 2},   // the board, while the ball is carried
    {3, 497, 411, 2},   // shaping taps, first to fourth
    {4, 537, 411, 2},
    {5, 607, 411, 2},
    {6, 627, 411, 2},   // also: the closed piece
    {7, 756, 551, 0},   // the spoon in its bowl
    {8, 537, 419, 2},   // the filled sheet: the closing tap
    {9, 233, 259, 2},
    {10, 544, 434, 2},  // the sheet, while the spoon is carried
    {11, 227, 253, 2},  // the serving plate, while the piece is carried
};

// Where the knife swipe is armed (screen space, not scaled).
const eng::Rect kKnifeArea(353, 292, 337, 56);
// A release farther than this to either side of the knife guide cuts.
constexpr float kSwipeMin = 10;

constexpr int kRollsToDo = 5;     // the roll count at which the rolling is complete
constexpr int kRollCountMax = 7;  // contacts count up to this roll count
// Has to stay above kRollCountMax, because roll() starts no contact on a ball whose tag is over
// that limit.
constexpr int kRollCountCut = 15; // the ball's tag once the knife comes

}  // namespace

eng::Scene* SamosaView2::createScene() {
    return eng::Scene::with<SamosaView2>();
}

SamosaView2* SamosaView2::create() { return eng::create<SamosaView2>(); }

bool SamosaView2::init() {
    if (!eng::Layer::init()) return false;
    samosa::begin(f_, this, "SamosaView2");
    f_.hints = kHints;

    buildProps();
    buildPanel();

    // Touch is on from the start; the first arrow still comes at 2.5 s.
    kitchen::KitchenFrame::Finish finish;
    f_.finish(finish, this);
    return true;
}

void SamosaView2::buildProps() {
    upDown_ = prop(this, "Common_ArrowIndication.png", S(527, 241), 22000);
    upDown_->setVisible(false);
    // The two moves of 160 cancel out, so the arrow is back at its start after each second and
    // doesn't drift however long it loops. It already runs while hidden; the rolling step only
    // switches its visibility.
    upDown_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(0, 160)), eng::MoveBy::create(0.5, Vec2(0, -160)))));

    kitchen::TimingMeter::Config meter = samosa::guidedMeter();
    f_.meter.build(this, &f_.gate, meter);

    board_ = prop(this, "Samosa_rotimaker.png", S(529, 304));
    doughPlate_ = prop(this, "samosa_luva_plate.png", S(220, 380));
    servingPlate_ = prop(this, "samosa_luva_plate.png", S(220, 220));
    bowlBack_ = prop(this, "Samosa_Stuffing_bowlback.png", S(742, 429));
    spoon_ = eng::Sprite::create("Samosa_Stuffing_bowlspoon.png");
    // Anchored at its top right corner, the spoon hangs to the lower left of whatever point it is
    // placed at. That corner follows the finger, and the tilt in dragSpoon() turns about it.
    spoon_->setAnchorPoint(Vec2(1, 1));
    spoon_->setPosition(S(829, 559));
    addChild(spoon_);
    // A child of the spoon, so it travels, tilts and disappears together with it.
    spoonful_ = prop(spoon_, "Samosa1_spoon_stuffing.png", S(35, 34));
    // Stuffing and bowl front lie at order 2, above the resting spoon, which makes the spoon look
    // stuck into the bowl.
    bowlStuffing_ = prop(this, "Samosa_Stuffing_inbowl.png", S(745, 435), 2);
    bowlFront_ = prop(this, "Samosa_Stuffing_bowlfront.png", S(741, 431), 2);
    // The second argument has to match the one toolEntry() later passes to CommonPanelEntry() for
    // the same prop: 1 for the bowl parts, the pin and the board, 0 for the plates and the ball.
    for (eng::Node* n : {(eng::Node*)bowlBack_, (eng::Node*)spoon_, (eng::Node*)bowlStuffing_, (eng::Node*)bowlFront_})
        CommonPanelExit(n, 1);

    ball_ = prop(this, "Samosa2_rollimg1.png", S(214, 390));
    // The tag is the roll counter. It starts at 1 and also picks the ball's picture, so count 3
    // shows Samosa2_rollimg3.png.
    ball_->setTag(1);
    sheet_ = prop(this, "full_roti_1.png", S(526, 325));
    sheet_->setVisible(false);
    filling_ = eng::ProgressTimer::create(eng::Sprite::create("Samosa_Stuffing_inbowl.png"));
    filling_->setBarType();
    // Midpoint x 0 together with the change rate (1, 0) lets the stuffing appear from the left
    // edge across the width, with its full height from the start. At 0 percent nothing of it
    // shows.
    filling_->setMidpoint(Vec2(0, 0.5f));
    filling_->setBarChangeRate(Vec2(1, 0));
    filling_->setPercentage(0);
    filling_->setPosition(S(446, 386));
    addChild(filling_);
    cutOff_ = prop(this, "full_roti_2.png", S(526, 325));
    cutOff_->setVisible(false);
    // Stays invisible for the whole screen: only its bounding box matters, as the area the pin
    // must touch in roll(). Its scale therefore decides how exactly the player has to aim.
    spot_ = prop(this, "dummy_close.png", S(523, 336));
    spot_->setScale(0.7f);
    spot_->setVisible(false);
    pin_ = prop(this, "Pizza2_RollerAnim1.png", S(527, 328));
    pin_->setScale(0.7f);

    CommonPanelExit(pin_, 1);
    CommonPanelExit(board_, 1);
    CommonPanelExit(doughPlate_, 0);
    CommonPanelExit(servingPlate_, 0);
    CommonPanelExit(ball_, 0);

    // Every tool brings its own objects: the carrier stays parked.
    f_.makeCarrier(this);
}

void SamosaView2::buildPanel() {
    kitchen::ToolPanel::Config c;
    // Pictures count from 1 and tools from 0, so tool 3 in toolEntry() is the one drawn with
    // picture 4.
    for (int k = 1; k <= 4; ++k) c.pictures.push_back(getFormatedString("Samosa_3_panelItme_%d.png", k));
    c.slotY = 572;
    c.rowStep = 100;
    c.pagingButtons = false;
    c.panelSound = false;
    c.plateSlide = 850;
    f_.panel.build(this, c);
    f_.moveImages.assign(4, "");
}

void SamosaView2::starTo(int tool, int z) {
    Star_Particle(this, kStarDelay, kitchen::windowCentre(), f_.panel.tool(tool)->position(), f_.panel.mark(tool), z);
}

// ---- touches ----------------------------------------------------------------------------------

bool SamosaView2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // No busy lock here: each test acts on its own.
    f_.tapTools(p, [this](int k) { toolEntry(k); });

    // A carried item taken again on its way back stops there and follows the finger.
    if (ball_->opacity() == kArmed && f_.items.answers(ball_, p)) pickBall(p);
    // Opacity kArmed is the permission to pick an item up. A successful drop, or the end of the
    // rolling, replaces it with another value, and from then on the item can't be taken again.
    if (spoon_->opacity() == kArmed && f_.items.answers(spoon_, p)) pickSpoon(p);
    if (pin_->opacity() == kArmed && f_.items.answers(pin_, p)) {
        TapButtonSound();
        f_.hideHint();
        upDown_->setVisible(false);
        f_.objectDrag = true;
        f_.stepState = kPinHeld;
        // Keeps the pin from jumping under the finger. With the pin at (500, 300) and a touch at
        // (520, 310) the offset is (-20, -10), so a move to (520, 340) puts the pin at (500, 330).
        grabOffset_ = pin_->position() - p;
    }
    // The pointer is null until beginCut() creates the knife, so it is tested first. The
    // visibility test ends the swiping once the cut is made.
    if (knife_ && kKnifeArea.containsPoint(p) && knife_->isVisible()) {
        f_.toolInUse = true;
        f_.stepState = kSwipeArmed;
        // The guide's own position is stored, not the touch point: releaseSwipe() asks how far
        // from the guide the finger was lifted.
        swipeStart_ = knife_->position();
    }
    if (f_.items.answers(sheet_, p)) tapSheet(p);
    return true;
}

void SamosaView2::pickBall(Vec2 p) {
    // Ends a jump home that may still be running; otherwise it would keep pulling the ball away
    // from the finger.
    f_.items.stop(ball_);
    f_.objectDrag = true;
    TapButtonSound();
    f_.stepState = kBallCarried;
    f_.hideHint();
    ShowHint(2);
    ball_->setPosition(p);
}

void SamosaView2::pickSpoon(Vec2 p) {
    f_.items.stop(spoon_);
    f_.hideHint();
    ShowHint(10);
    TapButtonSound();
    f_.stepState = kSpoonCarried;
    // Lifts the spoon over the bowl front at order 2 while it is carried.
    spoon_->setLocalZOrder(100);
    f_.objectDrag = true;
    spoon_->setPosition(p);
}

void SamosaView2::tapSheet(Vec2 p) {
    const int stage = sheet_->tag();
    // Tags 10 to 13 each wait for one shaping tap. At tag 12 the tap shows
    // full_roti_cut_part3.png, and 1.5 s later shapeTapDone(12) sets tag 13 and shows hint 6. At
    // tag 13 the picture is part 4 and the stage becomes kShaped.
    if (stage >= kShapeTap1 && stage < kShapeTap1 + 4) {
        f_.hideHint();
        TapButtonSound();
        sheet_->setTexture(getFormatedString("full_roti_cut_part%d.png", stage - kShapeTap1 + 1));
        PlayParticleToolComplete(this, sheet_->position());
        // The tag changes only when the timer fires, so touch has to stay off for the same 1.5 s.
        // With a shorter hold, a quick second tap would count for the same stage again.
        HoldTouchOff(1.5f);
        after(this, 1.5f, [this, stage] { shapeTapDone(stage); });
    } else if (stage == kFilled) {
        f_.hideHint();
        TapButtonSound();
        // topPart_ exists by now, because kFilled is set only at the end of the sequence that
        // dragSpoon() starts after creating it.
        topPart_->setVisible(false);
        filling_->setVisible(false);
        sheet_->setTexture("full_roti_cut_part5.png");
        PlayParticleToolComplete(this, sheet_->position());
        HoldTouchOff(1.5f);
        after(this, 1.5f, [this] {
            sheet_->setTag(kClosed);
            ShowHint(6);
        });
    } else if (stage == kClosed) {
        f_.items.stop(sheet_);
        f_.hideHint();
        TapButtonSound();
        f_.stepState = kPieceCarried;
        ShowHint(11);
        f_.objectDrag = true;
        sheet_->setPosition(p);
    }
}

void SamosaView2::shapeTapDone(int stage) {
    if (stage < kShapeTap1 + 3) {
        sheet_->setTag(stage + 1);
        ShowHint(stage - kShapeTap1 + 4);
        return;
    }
    // The fourth tap: the serving plate is next.
    sheet_->setTag(kShaped);
    // kShaped has no branch in tapSheet(), so the sheet ignores taps until the stuffing is in. The
    // panel leaves tool 1 only here, since rolling, cutting and shaping all belong to that tool.
    f_.advance(1, kToolDone, 2);
}

void SamosaView2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // A successful drop clears this flag while the finger is still down, so the rest of that same
    // gesture moves nothing.
    if (!f_.objectDrag) return;
    switch (f_.stepState) {
        case kBallCarried: dragBall(p); break;
        case kPinHeld: roll(p); break;
        case kSpoonCarried: dragSpoon(p); break;
        case kPieceCarried: dragPiece(p); break;
        default: break;
    }
}

void SamosaView2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // The swipe carries no object and doesn't set objectDrag, so ToolTouchEnd() would pass over
    // it.
    if (f_.toolInUse && f_.stepState == kSwipeArmed) releaseSwipe(p);
    ToolTouchEnd();
}

void SamosaView2::ToolTouchEnd() {
    // Drops are detected during the move and clear the flag there. A release that gets past this
    // test is therefore a miss, or the pin being let go.
    if (!f_.objectDrag) return;
    f_.objectDrag = false;
    switch (f_.stepState) {
        case kBallCarried:
            f_.toolInUse = true;
            f_.hideHint();
            f_.items.goBack(ball_, S(214, 390), kitchen::WayBack::jump(), [this] { ShowHint(1); });
            break;
        case kSpoonCarried:
            f_.hideHint();
            // The order goes back to 0 only on landing: the spoon flies over the bowl and then
            // slips behind its front again.
            f_.items.goBack(spoon_, S(829, 559), kitchen::WayBack::jump(0.2f), [this] {
                spoon_->setLocalZOrder(0);
                ShowHint(7);
            });
            break;
        case kPieceCarried:
            sheet_->setTag(kClosed);
            f_.toolInUse = false;
            f_.items.goBack(sheet_, S(526, 325), kitchen::WayBack::jump(), [this] { ShowHint(6); });
            break;
        default:
            // The rolling pin stays where it was let go.
            break;
    }
}

// ---- tools ------------------------------------------------------------------------------------

void SamosaView2::toolEntry(int k) {
    // Each case waits 0.5 s for the slide before it shows its effects. Tools 0 and 2 then finish
    // through stepDone(), whose advance callback opens what follows; tools 1 and 3 stay in use,
    // because their real work starts once the pin or the spoon is armed.
    switch (k) {
        case 0:
            CommonPanelEntry(board_, 1);
            CommonPanelEntry(doughPlate_, 0);
            CommonPanelEntry(ball_, 0);
            f_.hideHint();
            after(this, 0.5f, [this] {
                PlayParticleToolComplete(this, S(kTableMiddle.x, kTableMiddle.y));
                f_.caption("Great", false, false);
                PlayParticleToolComplete(this, S(214, 395));
                kitchen::KitchenFrame::Done d;
                d.tool = 0;
                d.burst = false;
                d.starDelay = kStarDelay;
                d.advance = [this] {
                    ball_->setOpacity(kArmed);
                    f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
                    ShowHint(1);
                    f_.toolInUse = false;
                };
                f_.stepDone(d);
            });
            break;
        case 1:
            CommonPanelEntry(pin_, 1);
            f_.hideHint();
            after(this, 0.5f, [this] {
                PlayParticleToolComplete(this, S(kTableMiddle.x, kTableMiddle.y));
                f_.toolInUse = false;
                f_.panel.setDone(1, kToolDone);
                // The second 0.5 s means the pin can be grabbed one second after the tap on its
                // tool, not while it is still sliding in. The spoon of tool 3 is armed with the
                // same delay.
                after(this, 0.5f, [this] {
                    pin_->setOpacity(kArmed);
                    f_.caption("Move The Roller Up and Down", true, false);
                    upDown_->setVisible(true);
                    f_.toolInUse = true;
                });
            });
            break;
        case 2:
            CommonPanelEntry(servingPlate_, 0);
            f_.hideHint();
            after(this, 0.5f, [this] {
                kitchen::KitchenFrame::Done d;
                d.tool = 2;
                d.burst = false;
                PlayParticleToolComplete(this, servingPlate_->position());
                f_.caption("Great", false, false);
                d.starDelay = kStarDelay;
                d.advance = [this] {
                    f_.toolInUse = false;
                    f_.advance(2, kToolDone, 3);
                };
                f_.stepDone(d);
            });
            break;
        case 3:
            for (eng::Node* n :
                 {(eng::Node*)bowlBack_, (eng::Node*)spoon_, (eng::Node*)bowlStuffing_, (eng::Node*)bowlFront_})
                CommonPanelEntry(n, 1);
            f_.hideHint();
            after(this, 0.5f, [this] {
                PlayParticleToolComplete(this, bowlBack_->position());
                f_.toolInUse = false;
                f_.panel.setDone(3, kToolDone);
                after(this, 0.5f, [this] {
                    f_.toolInUse = true;
                    spoon_->setOpacity(kArmed);
                    ShowHint(7);
                });
            });
            break;
        default: break;
    }
}

// ---- the ball onto the board --------------------------------------------------------------------

void SamosaView2::dragBall(Vec2 p) {
    ball_->setPosition(p);
    hideSettingOnShare();
    // Tested on each move, so the ball snaps onto the board as soon as it reaches the target,
    // without waiting for the release.
    if (!kitchen::dropHit(ball_, Vec2(522, 327))) return;
    f_.objectDrag = false;
    showSettingOnShare();
    f_.hideHint();
    // No longer kArmed, so a touch on the board later takes the pin and not the ball beneath it.
    ball_->setOpacity(kSetDown);
    ball_->setPosition(S(527, 324));
    PlayParticleToolComplete(this, S(527, 324));
    f_.toolInUse = false;
    // Tool 0 keeps its look.
    f_.advance(0, f_.panel.tool(0)->opacity(), 1);
}

// ---- rolling ------------------------------------------------------------------------------------

void SamosaView2::roll(Vec2 p) {
    pin_->setPosition(p + grabOffset_);
    // The frame steps on with each move, touching or not. It runs 1 to 25 the first time; after
    // that 25 is reset to 1 and raised at once, so later rounds go from 2 to 25.
    if (rollerFrame_ == 25) rollerFrame_ = 1;
    ++rollerFrame_;

    const int count = ball_->tag();
    // One contact is a squash of eight steps of 0.15 s, 1.2 s in all, and only its last step
    // raises the tag. While it runs, the running-action test refuses another one, so wild rubbing
    // gains nothing: from tag 1 to kRollsToDo takes four contacts, at least 4.8 s.
    if (ball_->numberOfRunningActions() == 0 && count <= kRollCountMax &&
        pin_->boundingBox().intersectsRect(spot_->boundingBox())) {
        // The background's short delay keeps the sound at most every 0.4 s, and quiet while a
        // step's lock runs on it.
        if (f_.background->numberOfRunningActions() == 0) {
            f_.background->runAction(eng::DelayTime::create(0.4));
            eng::Audio::getInstance()->playEffect("rolling pin up.mp3");
        }
        pin_->setTexture(getFormatedString("Pizza2_RollerAnim%d.png", rollerFrame_));
        hideSettingOnShare();
        ball_->runAction(eng::Sequence::create(
            eng::ScaleTo::create(0.15, 0.9f, 1.1f), eng::ScaleTo::create(0.15, 1), eng::ScaleTo::create(0.15, 1.1f, 0.9f),
            eng::ScaleTo::create(0.15, 1), eng::ScaleTo::create(0.15, 0.9f, 1.1f), eng::ScaleTo::create(0.15, 1),
            eng::ScaleTo::create(0.15, 1.1f, 0.9f), eng::ScaleTo::create(0.15, 1), CCTagChange::create(unsigned(count + 1))));
        ball_->setTexture(getFormatedString("Samosa2_rollimg%d.png", count));
    }
    // The tag is raised by the action between two moves, so the end of the rolling is noticed at
    // the next move of the held pin.
    if (ball_->tag() == kRollsToDo) rollingDone();
}

void SamosaView2::rollingDone() {
    f_.caption("Great", false, false);
    starTo(1);
    HoldTouchOff(kStepHold);
    f_.gate.lock(kStepLock);
    showSettingOnShare();
    ball_->setTexture("Samosa2_rollimg5.png");
    // The call that found the tag at 5 may just have started one more contact. Left running, its
    // last step would change the tag again after the rolling is over.
    ball_->stopAllActions();
    pin_->stopAllActions();
    pin_->setVisible(false);
    // Together with the cleared objectDrag this keeps roll() from being entered again while the
    // tag still reads 5, which would run this method a second time.
    pin_->setOpacity(kIdle);
    f_.objectDrag = false;
    PlayParticleToolComplete(this, spot_->position());
    after(this, kAdvanceAfter, [this] { beginCut(); });
}

// ---- the knife and the shaping ------------------------------------------------------------------

void SamosaView2::beginCut() {
    ball_->setTag(kRollCountCut);
    knife_ = eng::Sprite::create("CommonIndicaionKinfe1.png");
    knife_->setPosition(S(529, 318));
    knife_->setScaleY(2);
    addChild(knife_, 5);
    knife_->setRotation(90);
    knife_->setVisible(true);
    // Both parts of the cut sheet are shown now, but the ball stays visible until releaseSwipe()
    // hides it.
    cutOff_->setVisible(true);
    sheet_->setVisible(true);
}

void SamosaView2::releaseSwipe(Vec2 p) {
    swipeEnd_ = p;
    // Only the distance along x counts, in either direction. With the guide at x 529, a release at
    // 545 gives -16 and cuts, while one at 535 gives -6 and doesn't. After a miss the knife stays
    // visible, so the next touch can try again.
    float d = swipeStart_.x - p.x;
    if (!(d > kSwipeMin || d < -kSwipeMin)) return;
    ball_->setVisible(false);
    cutOff_->runAction(eng::MoveBy::create(0.5, Vec2(0, -500)));
    eng::Audio::getInstance()->playEffect("dough cut.mp3");
    PlayParticleToolComplete(this, sheet_->position());
    f_.caption("Good", false, false);
    knife_->setVisible(false);
    sheet_->setTag(kShapeTap1);
    f_.toolInUse = false;
    ShowHint(3);
}

// ---- stuffing and serving -----------------------------------------------------------------------

void SamosaView2::dragSpoon(Vec2 p) {
    spoon_->setLocalZOrder(100);
    hideSettingOnShare();
    spoon_->setPosition(p);
    if (!kitchen::dropHit(spoon_, Vec2(522, 398))) return;
    f_.objectDrag = false;
    showSettingOnShare();
    spoon_->setRotation(-20);
    f_.hideHint();
    filling_->setSprite(eng::Sprite::create("Samosa_Stuffing_insamosa.png"));
    // Takes the spoon out of play: the drop can't happen twice.
    spoon_->setOpacity(kIdle);
    filling_->setPosition(S(526, 390));
    filling_->setLocalZOrder(101);
    spoon_->setPosition(Vec2(552 * kitchen::sx(), 541 * kitchen::sy() + 10));
    // The spoon waits 0.5 s and tilts for 2 s, and the filling bar below uses the same two times,
    // so the stuffing is complete just as the spoon vanishes. Change both together.
    spoon_->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.5), eng::RotateTo::create(2, -50), eng::Hide::create()));
    topPart_ = eng::Sprite::create("samosa_up_part.png");
    topPart_->setPosition(525, 324);
    // The orders build on each other: spoon 100, filling 101, this top part 106, and the star at
    // 110 above them all.
    addChild(topPart_, 106);
    filling_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::ProgressTo::create(2, 100)));
    PlayParticleToolComplete(this, S(536, 554));
    f_.caption("Good", false, false);
    // The star comes after 3 s and the closing tap is accepted after 6.25 s. Until then the sheet
    // keeps kShaped and ignores taps.
    runAction(eng::Sequence::create(eng::DelayTime::create(3), eng::CallFunc::create([this] { starTo(3, 110); }),
                                    eng::DelayTime::create(3.25), eng::CallFunc::create([this] {
                                        ShowHint(8);
                                        sheet_->setTag(kFilled);
                                    })));
}

void SamosaView2::dragPiece(Vec2 p) {
    sheet_->setPosition(p);
    hideSettingOnShare();
    if (!kitchen::dropHit(sheet_, Vec2(222, 240))) return;
    f_.objectDrag = false;
    f_.hideHint();
    showSettingOnShare();
    // No branch of tapSheet() answers to kServed, so the piece can't be picked up again during the
    // second before the scene changes.
    sheet_->setTag(kServed);
    sheet_->setScaleY(-1);
    sheet_->setPosition(S(224, 278));
    PlayParticleToolComplete(this, S(224, 278));
    f_.caption("Fantastic", false, false);
    after(f_.background, 1.0f, [this] { f_.replaceWith(makeSamosaView3Scene()); });
}
