/*
 * Assembles the burger, from cutting the bun to laying its top half back on. The knife is dragged
 * to the bun and stroked, the top bun is set aside, and the panel enters with the brush and seven
 * fillings; two sauce bottles and the top bun's return follow. f_.stepState tells what is in hand
 * and f_.objectDrag whether it follows the finger, while the order of the late steps rests on
 * marks kept in the sprites, such as a tag or an opacity. The butter appears as the brush erases a
 * picture of the bun lying over it, so bake must come before the brushing.
 */
#include "dishes/burger/burger_view3.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "dishes/burger/burger_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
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

namespace {

// Current-tool codes beyond the panel items (0: the brush, 1..7: the fillings).
enum : int {
    // The two bottle codes must stay consecutive: f_.stepState - kBottle1 is used as the bottle's
    // index, so 11 gives 1, the second bottle.
    kBottle1 = 10,
    kBottle2 = 11,
    kTopBunBack = 12,
    kKnifeCarried = 20,
    kTopBunAside = 30,
};

// Set once the knife has landed on the bun. From then on it answers strokes and can no longer be
// picked up from the panel.
constexpr int kPlaced = 10;   // the cutting knife's tag
constexpr int kRubbed = 10;   // a rubbed patch's tag
// An opacity used as a mark that a bottle has been emptied. It is close enough to full to look the
// same, and must differ from the opacity of a bottle not yet poured.
constexpr uint8_t kPoured = 250;

// Rows are found by the number given to ShowHint, which is not the tool code: bottle 1 has code
// 10, but hint 5 at its rest and hint 6 in hand.
const kitchen::HintTable kHints = {
    {1, 687, 374, 2},  // the bun, the knife in hand
    {2, 415, 503, 0},  // the top bun on the cut bun
    {3, 211, 432, 2},  // the side plate
    {4, 474, 399, 2},  // the bottom bun, the brush in hand
    {5, 672, 530, 0},  // bottle 1
    {6, 489, 485, 2},  // the burger, bottle 1 in hand
    {7, 774, 532, 0},  // bottle 2
    {8, 603, 493, 2},  // the burger, bottle 2 in hand
};

// Starting points high above the burger. toolEntry lowers each filling by the same 895, so the
// differences between these heights become the stacking: as listed, 1241 comes down to 346 and
// 1311 to 416.
const Vec2 kFillingsAt[7] = {{516, 1241}, {507, 1251}, {514, 1269}, {521, 1277}, {515, 1299}, {521, 1305}, {511, 1311}};
// Spread over the cut face of the bottom bun. rub ends the buttering when all kPatches of them
// have been touched, so each must be within the brush's reach.
const Vec2 kPatchesAt[BurgerView3::kPatches] = {{442, 327}, {449, 343}, {482, 356}, {549, 357}, {575, 338},
                                                {540, 322}, {470, 321}, {510, 342}, {529, 322}, {588, 322},
                                                {488, 340}, {508, 349}, {446, 338}, {429, 343}};
const Vec2 kBottleRest[2] = {{725, 453}, {842, 456}};
// Where the top bun hovers after the cut, and where it returns if it is let go before reaching the
// side plate.
const Vec2 kTopBunCut(513, 424);
const Vec2 kTopBunAsideAt(148, 411);

// A bottle back at its rest: at z 4 with its picture with the shadow.
void standBottle(eng::Sprite* b, int i) {
    b->setLocalZOrder(4);
    b->setTexture(getFormatedString("BurgerViewBottle%d.png", i + 1));
}

// The brush's tip: 5 in from its left edge, 30 below its middle.
Vec2 brushTip(eng::Sprite* brush) {
    const eng::Rect b = brush->boundingBox();
    return {b.minX() + 5, b.midY() - 30};
}

}  // namespace

eng::Scene* BurgerView3::createScene() { return eng::Scene::with<BurgerView3>(); }

BurgerView3* BurgerView3::create() { return eng::create<BurgerView3>(); }

bool BurgerView3::init() {
    if (!eng::Layer::init()) return false;
    burger::begin(f_, this, "BurgerView3", true);
    f_.hints = kHints;
    f_.pageStyle.whileToolInUse = true;
    // The current-tool code follows the tool the re-hint finds.
    f_.reHintStyle.adoptStep = true;

    kitchen::TimingMeter::Config meter = kitchen::TimingMeter::Config::lockedStart();
    meter.wideArrow = false;
    f_.meter.build(this, &f_.gate, meter);
    buildBurger();

    kitchen::KitchenFrame::Finish finish = burger::finish();
    finish.firstHintDelay = -1;  // the pulsing knife is the first cue
    f_.finish(finish, this);
    return true;
}

// Builds the pieces for the whole screen at once. Those needed later are moved out, made invisible
// or given no opacity, and the step that uses them brings them in.
void BurgerView3::buildBurger() {
    plate_ = prop(this, "BurgerView4BurgerPlat.png", S(518, 283));
    bottomBun_ = prop(this, "BurgerView4BurgerDownlPart.png", S(513, 302));
    topBun_ = prop(this, "BurgerView4BurgerUpPart.png", S(513, 354), 5);
    for (eng::Sprite* s : {plate_, bottomBun_, topBun_}) {
        // Moved out and straight back in, so the burger's parts slide onto the table as the screen
        // opens. The side plate below gets no entry until the bun is cut.
        CommonPanelExit(s, 1);
        CommonPanelEntry(s, 1);
    }
    sidePlate_ = prop(this, "BurgerView4BurgerPlat.png", S(153, 374));
    CommonPanelExit(sidePlate_, 0);
    panelKnife_ = prop(this, "BurgerViewPanelKinfe.png", S(152, 292));
    ScaleInOutEffect(panelKnife_);
    CommonPanelExit(panelKnife_, 0);
    CommonPanelEntry(panelKnife_, 0);
    // A second knife sprite, the one that is carried and cuts; it changes places with panelKnife_
    // by visibility.
    knife_ = prop(this, "BurgerViewPanelKinfeUSEd.png", kParked, 10);
    knife_->setVisible(false);
    cutLine_ = prop(this, "BurgerView3CutLine.png", S(511, 299), 10);
    cutLine_->setScale(0.85f);
    cutLine_->setVisible(false);

    kitchen::ToolPanel::Config panel = burger::panel("BurgerView3PanelImg%d.png", 8);
    panel.panelSound = false;
    panel.entersLater = true;    // it comes once the top bun is set aside
    panel.dimmedAnswer = false;  // used tools take no tap
    f_.panel.build(this, panel);

    // fillings_[k] belongs to panel tool k + 1, since tool 0 is the brush.
    for (int k = 0; k < 7; ++k)
        fillings_[k] = prop(this, getFormatedString("BurgerView3BurgerupItme%d.png", k + 1),
                            S(kFillingsAt[k].x, kFillingsAt[k].y), 2);
    sauces_[0] = prop(this, "BurgerView_Susause1.png", S(445, 401), 2);
    sauces_[1] = prop(this, "BurgerView_Susause2.png", S(549, 402), 2);
    for (int i = 0; i < 2; ++i) {
        sauces_[i]->setOpacity(0);
        bottles_[i] = prop(this, getFormatedString("BurgerViewBottle%d.png", i + 1), S(kBottleRest[i].x, kBottleRest[i].y), 2);
        CommonPanelExit(bottles_[i], 1);
    }
    // Invisible until bake has made the cover, because it would otherwise lie in plain view on the
    // bun.
    butter_ = prop(this, "BurgerViewButterImg.png", S(508, 333));
    butter_->setVisible(false);
    const eng::Size win = eng::Director::getInstance()->winSize();
    cover_ = eng::RenderTexture::create(int(win.width), int(win.height));
    cover_->setPosition(kitchen::windowCentre());
    addChild(cover_);
    // The wait lets the bottom bun finish sliding in; the copy is taken from wherever the bun
    // stands at that moment.
    after(this, 2.0f, [this] { bake(); });

    for (int j = 0; j < kPatches; ++j) {
        patches_[j] = prop(this, "DrawDummy.png", S(kPatchesAt[j].x, kPatchesAt[j].y), 100);
        patches_[j]->setScale(0.5f);
        // The patches are unseen markers whose boxes rub tests. Tag 1 means not yet rubbed, and
        // kRubbed replaces it.
        patches_[j]->setTag(1);
        patches_[j]->setVisible(false);
    }
    brush_ = prop(this, "BurgerViewBrushImg.png", kParked, 3);
    brush_->setVisible(false);

    // The stamp is not added to the layer; it is drawn into the cover by rub, where its blend mode
    // removes what is there instead of painting over it.
    stamp_ = eng::Sprite::create("DrawDummy.png");
    stamp_->setBlendFunc(eng::BlendFunc::erase());
    // An empty node handed to pacedSound by both the knife's strokes and the brush, to space out
    // their sounds.
    soundGate_ = eng::Node::create();
    addChild(soundGate_);
}

// The bottom bun drawn once into the cover, over the butter beneath it, so that the bun looks
// unbuttered until the brush erases the copy.
void BurgerView3::bake() {
    // The layer's horizontal scale is taken off while the bun is copied and put back at the end.
    // The cover is itself a child of the layer, so a copy taken narrowed would be narrowed again
    // on show.
    setScaleX(1);
    cover_->begin();
    cover_->drawNode(bottomBun_);
    cover_->end();
    cover_->render();
    butter_->setVisible(true);
    if (isIphone5) setScaleX(0.8f);
}

// ---- touches ----------------------------------------------------------------------------------

bool BurgerView3::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    // The panel knife only while it shows; the knife on its way back to it is taken on from where it is.
    const bool knifeRetaken = f_.items.retake(knife_, p);
    if (knifeRetaken || (knife_->tag() != kPlaced && f_.items.answers(panelKnife_, p))) {
        TapSound();
        ShowHint(1);
        panelKnife_->setVisible(false);
        knife_->setVisible(true);
        // A knife caught on its way back keeps its place until the finger moves; one fresh from
        // the panel starts under the finger.
        if (!knifeRetaken) knife_->setPosition(p);
        f_.objectDrag = true;
        f_.stepState = kKnifeCarried;
        setSettingVisible(false);
    }
    // A stroke has to begin on the knife itself. strokeStart_ is the point later moves are
    // compared with.
    if (knife_->tag() == kPlaced && !bunCut_ && hits(this, knife_, p)) {
        TapSound();
        stroking_ = true;
        strokeStart_ = p;
    }
    if (f_.toolInUse) heldToolTouch(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    bottleAndBunTouch(p);
    return true;
}

// A touch while a tool is held: the top bun to be set aside, or a placed bottle to pour.
void BurgerView3::heldToolTouch(Vec2 p) {
    // toolInUse is set by strokeMove and bottleDropped, so a bottle that is still being carried
    // does not pour here.
    switch (f_.stepState) {
        case kTopBunAside:
            if (!f_.objectDrag && f_.items.answers(topBun_, p)) {
                f_.items.stop(topBun_);
                f_.objectDrag = true;
                setSettingVisible(false);
                ShowHint(3);
                TapSound();
            }
            break;
        case kBottle1:
        case kBottle2:
            if (hits(this, bottles_[f_.stepState - kBottle1], p)) pour(f_.stepState - kBottle1);
            break;
        default: break;
    }
}

// Handles the pieces that stand on the table rather than on the panel. The marks enforce the
// order: bottle 2 needs bottle 1 emptied and back, and the top bun needs bottle 2 emptied.
void BurgerView3::bottleAndBunTouch(Vec2 p) {
    auto take = [&](eng::Sprite* n, int code, int hint) {
        f_.items.stop(n);
        f_.objectDrag = true;
        setSettingVisible(false);
        // Lifted above the other pieces while carried; standBottle or the top bun's return puts
        // the old order back.
        n->setLocalZOrder(10);
        f_.stepState = code;
        ShowHint(hint);
    };
    // A placed bottle is retired.
    if (f_.items.answers(bottles_[0], p)) {
        bottles_[0]->setTexture("BurgerViewBottleWithOutShadow1.png");
        take(bottles_[0], kBottle1, 6);
    } else if (f_.items.answers(bottles_[1], p) && f_.items.retired(bottles_[0]) &&
               bottles_[0]->opacity() == kPoured && bottles_[0]->numberOfRunningActions() == 0) {
        // Only once bottle 1 is back: the first meter leaves with its return, and would take the
        // second one with it.
        bottles_[1]->setTexture("BurgerViewBottleWithOutShadow2.png");
        take(bottles_[1], kBottle2, 8);
    } else if (f_.items.answers(topBun_, p) && bottles_[1]->opacity() == kPoured) {
        take(topBun_, kTopBunBack, 2);
    }
}

void BurgerView3::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return;
    const eng::Size drop(20, 20);
    if (f_.objectDrag) {
        switch (f_.stepState) {
            case kKnifeCarried:
                knife_->setPosition(p);
                if (kitchen::dropHit(knife_, Vec2(646, 312), drop)) {
                    setSettingVisible(true);
                    f_.hideHint();
                    cutLine_->setVisible(true);
                    f_.objectDrag = false;
                    // The tag is set at the end of the slide, not at the drop, so no stroke can
                    // begin while the knife is still moving into place.
                    knife_->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, S(669, 259)), eng::CallFunc::create([this] {
                        knife_->setLocalZOrder(3);
                        knife_->setTag(kPlaced);
                    })));
                }
                break;
            case kTopBunAside:
                topBun_->setPosition(p);
                if (kitchen::dropHit(topBun_, Vec2(158, 390), drop)) {
                    f_.hideHint();
                    // Touches are held off while the bun hops aside and the panel comes in; the
                    // brush becomes the current tool 1.5 s later.
                    f_.gate.lock(3);
                    f_.objectDrag = false;
                    setSettingVisible(true);
                    f_.toolInUse = false;
                    topBun_->runAction(eng::JumpTo::create(0.3, S(kTopBunAsideAt.x, kTopBunAsideAt.y), 50, 1));
                    f_.panel.enter();
                    after(this, 1.5f, [this] {
                        f_.stepState = 0;
                        ShowHint(0);
                    });
                }
                break;
            // The brush has no drop target: each move while it is held rubs, until rub itself ends
            // the drag.
            case 0: rub(touch, p); break;
            case kBottle1:
            case kBottle2: {
                const int i = f_.stepState - kBottle1;
                bottles_[i]->setPosition(p);
                if (kitchen::dropHit(bottles_[i], Vec2(521, 410), drop)) bottleDropped(i);
                break;
            }
            case kTopBunBack:
                topBun_->setPosition(p);
                if (kitchen::dropHit(topBun_, Vec2(514, 446), drop)) bunOnTop();
                break;
            default: break;
        }
    }
    // Outside the objectDrag test because stroking is not a drag; the knife on the bun does not
    // follow the finger.
    strokeMove(p);
}

void BurgerView3::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    setSettingVisible(true);
    // Cleared even while the gate is busy, so the next stroke has to start on the knife again.
    stroking_ = false;
    if (!f_.gate.busy()) ToolTouchEnd();
}

void BurgerView3::ToolTouchEnd() {
    setSettingVisible(true);
    if (!f_.objectDrag) return;
    f_.hideHint();
    f_.objectDrag = false;
    const kitchen::WayBack jump = kitchen::WayBack::jump();
    switch (f_.stepState) {
        case kKnifeCarried:
            f_.items.goBack(knife_, panelKnife_->position(), jump, [this] {
                knife_->setVisible(false);
                panelKnife_->setVisible(true);
            });
            break;
        case kTopBunAside: f_.items.goBack(topBun_, S(kTopBunCut.x, kTopBunCut.y), jump, [this] { ShowHint(2); }); break;
        case 0:
            // The brush goes back to being an unpressed tool. Rubbed patches keep their tags and
            // the cover keeps its erased parts, so the next try carries on from there.
            f_.toolInUse = false;
            f_.items.goBack(brush_, f_.panel.tool(0)->position(), jump, [this] {
                brush_->setVisible(false);
                ShowHint(0);
            });
            break;
        case kBottle1:
        case kBottle2: {
            const int i = f_.stepState - kBottle1;
            f_.items.goBack(bottles_[i], S(kBottleRest[i].x, kBottleRest[i].y), jump, [this, i] {
                standBottle(bottles_[i], i);
                ShowHint(i == 0 ? 5 : 7);
            });
            break;
        }
        case kTopBunBack:
            f_.items.goBack(topBun_, S(kTopBunAsideAt.x, kTopBunAsideAt.y), jump, [this] {
                topBun_->setLocalZOrder(5);
                ShowHint(3);
            });
            break;
        default: break;
    }
}

// ---- the knife ----------------------------------------------------------------------------------

// Each move left of the stroke's start takes the knife 2 units on, however far the finger went.
void BurgerView3::strokeMove(Vec2 p) {
    // p is compared with the start of the stroke, not with the last point, so a move back to the
    // right still cuts while the finger is left of the start. If S left the knife's landing at x
    // 669, 135 moves would bring it to 399 and end the cut.
    if (knife_->tag() != kPlaced || !knife_->isVisible() || !stroking_ || bunCut_ || !(p.x < strokeStart_.x)) return;
    kitchen::pacedSound(soundGate_, "bun cut.mp3", 0.5f);
    knife_->setPositionX(knife_->position().x - 2);
    if (knife_->position().x > 400) return;
    // Cut once: the knife leaving the screen takes no second stroke.
    bunCut_ = true;
    topBun_->runAction(eng::MoveTo::create(0.5, S(kTopBunCut.x, kTopBunCut.y)));
    knife_->runAction(eng::MoveBy::create(1.0, Vec2(-700, 0)));
    CommonPanelEntryPanel(sidePlate_, 0);
    // With the code two lines below, this makes heldToolTouch answer for the top bun.
    f_.toolInUse = true;
    stroking_ = false;
    f_.stepState = kTopBunAside;
    cutLine_->setVisible(false);
    PlayParticleToolComplete(this, S(491, 324));
    ShowHint(2);
}

// ---- the butter -----------------------------------------------------------------------------------

void BurgerView3::rub(eng::Touch* touch, Vec2 p) {
    brush_->setPosition(p);
    // Read after the brush has moved, since the tip is worked out from its current box. With a
    // left edge at 400 and a middle at 360, the tip is (405, 330) and the working area covers x
    // 405 to 425 and y 330 to 355.
    const Vec2 tip = brushTip(brush_);
    const eng::Rect working(tip, eng::Size(20, 25));
    for (eng::Sprite* patch : patches_) {
        // The tag test makes a patch count once, however often the brush passes over it.
        if (patch->tag() != 1 || !patch->boundingBox().intersectsRect(working)) continue;
        kitchen::pacedSound(soundGate_, "butter apply .mp3", 0.5f);
        f_.hideHint();
        ++patchesDone_;
        patch->setTag(kRubbed);
        if (patchesDone_ != kPatches) continue;
        // The fourteenth patch clears the whole cover, however much of it was rubbed away.
        f_.gate.lock(0.5f);
        f_.objectDrag = false;
        setSettingVisible(true);
        f_.toolInUse = false;
        cover_->clear(0, 0, 0, 0);
        kitchen::jumpBack(brush_, f_.panel.tool(0)->position(), 0.5f, [this] { brushDone(); });
    }
    // Erase stamps at the tip, one for each whole unit the finger moved; none is kept.
    const Vec2 before = convertToNodeSpace(touch->previousLocation());
    const float d = before.distance(p);
    // A move of 7.6 units gives 7 stamps, all at the new tip and each turned at random; a move of
    // 1 unit or less gives none. The cover is begun without clearing it, so earlier erasing stays.
    if (d <= 1) return;
    cover_->begin();
    for (int k = 0; k < int(std::floor(d)); ++k) {
        stamp_->setPosition(tip);
        stamp_->setRotation(float(eng::randomInt(0, 359)));
        cover_->drawNode(stamp_.get());
    }
    cover_->end();
    cover_->render();
}

void BurgerView3::brushDone() {
    brush_->setVisible(false);
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(0);
    d.first = [this] {
        f_.panel.tool(0)->setOpacity(kToolDone);
        f_.panel.setNext(1);
    };
    d.burstAt = Vec2(534, 337);
    d.lock = kStepLock;
    d.advanceAfter = kStepHold;
    d.advance = [this] {
        f_.stepState = 1;
        ShowHint(0);
    };
    f_.stepDone(d);
}

// ---- the fillings ---------------------------------------------------------------------------------

void BurgerView3::toolEntry(int k) {
    // The brush is in hand from the press itself: the same touch that opens the tool goes on as
    // the drag, with no second tap to pick it up.
    if (k == 0) {
        ShowHint(4);
        f_.objectDrag = true;
        setSettingVisible(false);
        // The brush may still be jumping back from an earlier release; left running, that jump
        // would pull it off the finger and its callback would hide it.
        f_.items.stop(brush_);
        brush_->setVisible(true);
        brush_->setPosition(f_.lastTouch);
        return;
    }
    // The step ends when the filling has landed, 1.0 s after the press.
    fillings_[k - 1]->runAction(eng::Sequence::create(eng::EaseBackInOut(eng::JumpBy::create(1.0, Vec2(0, -895), 200, 1)),
                                                      eng::CallFunc::create([this, k] { fillingDone(k); })));
}

void BurgerView3::fillingDone(int k) {
    f_.gate.lock(3);
    f_.gate.lock(4);
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(k);
    d.first = [this, k] {
        f_.panel.tool(k)->setOpacity(kToolDone);
        // With eight tools, k = 7 gives 8 < 8, so no tool is opened after the last filling.
        if (k + 1 < f_.panel.count()) f_.panel.setNext(k + 1);
    };
    d.burstAt = Vec2(534, 337);
    d.starZ = 20;
    d.advanceAfter = kStepHold;
    d.advance = [this] { ViewCompletAfterHint(); };
    f_.stepDone(d);
    // The fourth filling waits on page 2: its button pulses until pressed.
    if (k == 3) ScaleInOutEffect(f_.panel.nextButton());
    f_.toolInUse = false;
    if (k != 7) return;
    // The last filling hands over to the bottles: after the wait they come in as the panel leaves,
    // and the hint for bottle 1 follows 1.5 s later.
    f_.gate.lock(kHandOverAfter);
    after(this, kHandOverAfter, [this] {
        CommonPanelEntry(bottles_[0], 1);
        CommonPanelEntry(bottles_[1], 1);
        CommonPanelExit(f_.panel.layer(), 1);
        after(this, 1.5f, [this] { ShowHint(5); });
    });
}

// ---- the sauces and the top bun --------------------------------------------------------------------

void BurgerView3::bottleDropped(int i) {
    eng::Sprite* b = bottles_[i];
    f_.hideHint();
    f_.caption("Tap on the right time", true, false);
    ComeProgessBar(0);
    f_.meter.stopBy(b);
    // Retired, the bottle can no longer be picked up; toolInUse, set below, makes the next tap on
    // it pour instead.
    f_.items.retire(b);
    f_.objectDrag = false;
    setSettingVisible(true);
    f_.toolInUse = true;
    b->setTexture(getFormatedString("BurgerViewBottleUsed%d.png", i + 1));
    b->runAction(eng::MoveTo::create(0.3, i == 0 ? S(555, 554) : S(651, 543)));
}

void BurgerView3::pour(int i) {
    TapSound();
    kitchen::showRating(this, StopProgressBar());
    // Cleared at once, so a second tap on the bottle while it pours does not reach heldToolTouch.
    f_.toolInUse = false;
    eng::Sprite* stream = prop(this, i == 0 ? "BurgerViewBottleUsedFistBottleFram.png" : "BurgerViewBottleUsedSecondBottleFram.png",
                               i == 0 ? S(454, 523) : S(546, 512), 2);
    stream->setAnchorPoint(Vec2(0, 1));
    eng::Audio::getInstance()->playEffect("sauce add.mp3");
    // A spawn lasts as long as its longest part, so the sauce appears after 0.6 s. The bottle
    // waits 0.1 s more and jumps for 0.5 s, which puts it back 1.2 s after the tap.
    stream->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::ScaleTo::create(0.3, 1), eng::MoveBy::create(0.6, Vec2(0, -35))),
        eng::CallFunc::create([this, stream, i] {
            stream->setScale(0);
            PlayParticleToolComplete(this, S(534, 387));
            sauces_[i]->runAction(eng::FadeIn::create(0.2));
            eng::Sprite* b = bottles_[i];
            // Bottle 1 is marked before its way back, so bottleAndBunTouch also checks that it has
            // no action running. Bottle 2 is marked on landing, and that mark alone frees the top
            // bun.
            if (i == 0) b->setOpacity(kPoured);
            b->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.1), eng::JumpTo::create(0.5, S(kBottleRest[i].x, kBottleRest[i].y), 100, 1),
                eng::CallFunc::create([this, b, i] {
                    standBottle(b, i);
                    if (i == 1) b->setOpacity(kPoured);
                    ShowHint(i == 0 ? 7 : 3);
                    Go_Progressbar();
                    if (i == 1) {
                        CommonPanelExit(bottles_[0], 1);
                        CommonPanelExit(bottles_[1], 1);
                    }
                })));
        })));
}

void BurgerView3::bunOnTop() {
    f_.hideHint();
    f_.gate.lock(10);
    f_.objectDrag = false;
    setSettingVisible(true);
    // The score comes 3.5 s after the drop: 0.5 s for the jump and 3.0 s of particles. The gate's
    // lock of 10 s spans both.
    topBun_->runAction(eng::Sequence::create(eng::JumpTo::create(0.5, S(514, 446), 150, 1), eng::CallFunc::create([this] {
        CommonPanelExit(sidePlate_, 0);
        ViewCompletParticl(this);
        after(this, 3.0f, [this] { ViewComplet(); });
    })));
}

void BurgerView3::ViewComplet() {
    unscheduleUpdate();
    unscheduleAllCallbacks();
    CommonPanelExit(f_.panel.layer(), 1);
    AddScoreBord(this);
    // Gathers the finished burger, 13 sprites in all, to move it aside by one shared offset.
    // cover_ is left out because rub cleared it when the buttering ended; a new layer of the
    // burger has to be added here or it stays behind.
    std::vector<eng::Sprite*> stack = {plate_, bottomBun_, topBun_};
    stack.insert(stack.end(), std::begin(fillings_), std::end(fillings_));
    stack.insert(stack.end(), {sauces_[0], sauces_[1], butter_});
    for (eng::Sprite* s : stack)
        s->runAction(eng::Spawn::create(eng::MoveTo::create(0.3, s->position() + Vec2(320, 100)), eng::ScaleTo::create(0.3, 0.7f)));
}
