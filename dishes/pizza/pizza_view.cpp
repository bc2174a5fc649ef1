/*
 * Runs a drag, cut and serve loop over five foods, then a bowl. A touch takes a panel item or a
 * finished pile, moves carry it, and the landing fires during a move, as soon as the target is
 * reached; a release handles a miss and is passed on to the board. The chopping board reports a
 * cut food through its cleared callback, after which the pile goes to the plate and the star step
 * leads to the next item. Two values shared with the frame steer this: stepId says what is in
 * hand, itemHeld whether it is being carried.
 */
#include "dishes/pizza/pizza_view.h"

#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::ChoppingBoard;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

// The board's foods in the order they are built: the onion's set comes first.
enum Food : int { kOnion, kCapsicum, kBacon, kCheese, kButter };
// Indexed by panel item, giving the food's place on the board. Item 0, the capsicum, gives 1 and
// item 1, the onion, gives 0; the other three are the same in both orders. The addFood calls in
// buildFoods must follow the Food order, or an item brings on another food.
constexpr int kFoodOfItem[5] = {kCapsicum, kOnion, kBacon, kCheese, kButter};

const kitchen::HintTable kHints = {
    {1, 517, 409, 2},  // the board, while an item is carried
    {2, 587, 459, 0},  // the cut food's pile
    {3, 133, 541, 0},  // the serving plate, while a pile is carried
};

// The points from here to kPiles are unconverted. The burst and the rest points go through S where
// they are used, so storing them converted would apply S twice; the two drop targets are handed to
// dropHit as they stand.
const Vec2 kBoardMiddle(465, 331);  // where a food or the bowl lands (50 x 50)
const Vec2 kOverPlate(153, 518);    // where a pile lands (100 x 100)
const Vec2 kBoardBurst(509, 415);

// By panel item 0..4: the praise shown when its pile lands, its picture on the plate, and where
// a pile let go short of the plate jumps back to.
struct PileRow {
    const char* praise;
    const char* onPlate;
    Vec2 rest;
};
const PileRow kPiles[5] = {
    {"Great", "PizzaViewPlatItme1.png", {585, 411}},     {"Good Job", "PizzaViewPlatItme2.png", {550, 416}},
    {"Nice Work", "PizzaViewPlatItme3.png", {585, 411}}, {"Well Done", "PizzaViewPlatItme4.png", {570, 416}},
    {"Nice", "PizzaViewPlatItme5.png", {585, 411}},
};

ChoppingBoard::Pass cutPass(const char* timer, Vec2 at, float percent, int cuts, const char* slice,
                            std::vector<Vec2> to) {
    ChoppingBoard::Pass p;
    p.cuts = cuts;
    p.timer = timer;
    p.at = at;
    p.percent = percent;
    p.slice = slice;
    p.slices = 5;
    p.sliceTo = std::move(to);
    return p;
}

// The knife path carries one point per cut, over all passes together: the onion has 5 cuts and 5
// points, the cheese 4 + 4 cuts and 8 points. A change in the number of cuts needs the path
// changed too.
ChoppingBoard::Food food(std::vector<ChoppingBoard::Pass> passes, std::vector<Vec2> path, const char* pile,
                         Vec2 pileAt) {
    ChoppingBoard::Food f;
    f.passes = std::move(passes);
    f.knifePath = std::move(path);
    f.pile = pile;
    f.pileAt = pileAt;
    return f;
}

}  // namespace

eng::Scene* PizzaView::createScene() { return eng::Scene::with<PizzaView>(); }

PizzaView* PizzaView::create() { return eng::create<PizzaView>(); }

// There is no range check: k must be 0 to 4. The bowl is panel item 5 and has no food on the
// board.
int PizzaView::foodOfItem(int k) { return kFoodOfItem[k]; }

bool PizzaView::init() {
    if (!eng::Layer::init()) return false;
    pizza::begin(f_, this, "PizzaView", 1.0f);
    f_.hints = kHints;
    f_.takeStyle.effect = kitchen::KitchenFrame::TakeStyle::Effect::None;

    servingPlate_ = prop(this, "BurgerViewPlat.png", S(150, 518));
    // The plate waits outside until the board reports a cut food; then it slides in for the pile.
    CommonPanelExit(servingPlate_, 0);
    kitchen::ToolPanel::Config panel;
    for (int k = 1; k <= 6; ++k) panel.pictures.push_back(getFormatedString("PizzaPart_1_panelItme_%d.png", k));
    panel.plateSlide = 850;
    f_.panel.build(this, panel);

    choppingBoard_ = prop(this, "PizzaViewChoppingBord.png", S(522, 382));
    const eng::Size b = choppingBoard_->contentSize();
    prop(choppingBoard_, "PizzaViewChoppingBordShadow.png", Vec2(b.width / 2, b.height / 2), -1);
    CommonPanelExit(choppingBoard_, 1);
    CommonPanelEntry(choppingBoard_, 1);

    f_.makeCarrier(this, "BurgerViewCheeseDonePart.png");
    // In panel order, not board order: item 0 is the capsicum, item 5 the bowl.
    f_.moveImages = {"PizzaViewMaincapsicum.png", "PizzaViewMainonion.png",  "PizzaViewMainBacon.png",
                     "PizzaViewMaincheese.png",   "PizzaViewMainButter.png", "PizzaViewMainBowl.png"};
    buildFoods();

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

void PizzaView::buildFoods() {
    ChoppingBoard::Config c;
    c.threshold = 10;
    board_.attach(this, c);
    // The argument is not needed, because takePile finds the pile by the touch.
    board_.cleared = [this](int) {
        CommonPanelEntry(servingPlate_, 0);
        ShowHint(2);
    };
    const std::vector<Vec2> shortPath = {{581, 422}, {531, 416}, {485, 414}, {439, 414}};
    const std::vector<Vec2> wideSlices = {{651, 414}, {613, 415}, {577, 415}, {537, 421}};
    // The first onion and capsicum slices fly off the screen.
    board_.addFood(food({cutPass("PizzaViewMainonion.png", {509, 415}, 20, 5, "PizzaViewOnionSlice.png",
                                 {kParked, {633, 417}, {576, 420}, {528, 418}, {468, 416}})},
                        {{585, 422}, {544, 421}, {496, 420}, {443, 420}, {408, 419}}, "PizzaViewOnionDonePart.png",
                        {550, 416}));
    board_.addFood(food({cutPass("PizzaViewMaincapsicum.png", {509, 415}, 15, 5, "PizzaViewCapsicumSlice.png",
                                 {kParked, {660, 413}, {614, 412}, {569, 412}, {513, 412}})},
                        {{596, 419}, {558, 418}, {521, 418}, {483, 420}, {458, 416}}, "PizzaViewcapsicumDonePart.png",
                        {585, 411}));
    board_.addFood(food({cutPass("PizzaViewMainBacon.png", {509, 415}, 20, 4, "PizzaViewBaconSlice.png",
                                 {{618, 416}, {582, 418}, {536, 417}, {492, 417}})},
                        shortPath, "PizzaViewBaconDonePart.png", {585, 411}));
    // The cheese is cut, then its cut block is crushed on the same knife row.
    ChoppingBoard::Pass crush = cutPass("PizzaViewCheeseDonePart.png", {502, 415}, 20, 4,
                                        "PizzaViewButterSliceCut.png", {{631, 414}, {591, 415}, {552, 415}, {509, 421}});
    crush.opacity = 250;
    crush.shift = Vec2(-60, 0);
    std::vector<Vec2> cheesePath = shortPath;
    // The crush's four points follow the cutting's four, since the food has one path for both
    // passes.
    cheesePath.insert(cheesePath.end(), {{541, 422}, {491, 416}, {445, 414}, {369, 414}});
    board_.addFood(food({cutPass("PizzaViewMaincheese.png", {502, 415}, 20, 4, "PizzaViewCheeseSlice.png", wideSlices),
                         crush},
                        cheesePath, "PizzaViewCheeseCrushDonePart.png", {534, 415}));
    bowl_ = prop(this, "PizzaViewMainBowl.png", S(445, 419));
    // Stays hidden until bowlOnBoard runs Show on it.
    bowl_->setVisible(false);
    board_.addFood(food({cutPass("PizzaViewMainButter.png", {502, 415}, 20, 4, "PizzaViewButterSlice.png", wideSlices)},
                        shortPath, "PizzaViewButterDonePart.png", {570, 416}));
    board_.addKnife();
}

// ---- touches ----------------------------------------------------------------------------------

bool PizzaView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { takeItem(k); });
    board_.grab(p);
    takePile(p);
    return true;
}

// Hides the panel item while the carrier stands in for it. The item is shown again by foodOnBoard
// or bowlOnBoard, at the done opacity, or by ToolTouchEnd after its hop back.
void PizzaView::takeItem(int k) {
    ShowHint(1);
    f_.panel.tool(k)->setVisible(false);
    f_.carrier->setPosition(f_.lastTouch);
}

// Takes the first pile that answers, in panel order. The step id is 6 plus the item, so the bacon,
// item 2, gives 8, and onTouchesMoved gets 2 back by taking off the same 6.
bool PizzaView::takePile(Vec2 p) {
    for (int k = 0; k < 5; ++k) {
        eng::Sprite* pile = pileOfItem(k);
        if (!f_.items.answers(pile, p)) continue;
        // Taken again on its way back, it stops there and follows the finger.
        f_.items.stop(pile);
        TapButtonSound();
        stepId = kCapsicumPile + k;
        itemHeld = true;
        ShowHint(3);
        pile->setPosition(p);
        return true;
    }
    return false;
}

void PizzaView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // A landing clears itemHeld, so further moves of the same touch cannot land the thing again.
    if (f_.gate.busy() || !itemHeld) return;
    if (stepId < kBowlInHand) {
        f_.carrier->setPosition(p);
        setSettingVisible(false);
        if (kitchen::dropHit(f_.carrier, kBoardMiddle)) foodOnBoard(stepId);
    } else if (stepId == kBowlInHand) {
        f_.carrier->setPosition(p);
        setSettingVisible(false);
        if (kitchen::dropHit(f_.carrier, kBoardMiddle)) bowlOnBoard();
    } else if (stepId <= kButterPile) {
        const int k = stepId - kCapsicumPile;
        setSettingVisible(false);
        pileOfItem(k)->setPosition(p);
        if (kitchen::dropHit(pileOfItem(k), kOverPlate, eng::Size(100, 100))) pileOnPlate(k);
    }
}

void PizzaView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // While the gate is busy nothing below runs, so the landings show the settings again
    // themselves.
    if (f_.gate.busy()) return;
    // stepId keeps the food's number while the food lies on the board, so 0 to 4 also covers the
    // cutting. With the bowl or a pile in hand the board gets no release, but letGo runs either
    // way.
    if (board_.held() && stepId >= 0 && stepId < kBowlInHand) board_.release(p);
    board_.letGo();
    setSettingVisible(true);
    ToolTouchEnd();
}

// Only a miss gets past the first line, since foodOnBoard, bowlOnBoard and pileOnPlate all clear
// itemHeld. Ids 0 to 5 double as panel item numbers, so one branch sends back the foods and the
// bowl alike; 6 to 10 are the piles.
void PizzaView::ToolTouchEnd() {
    if (!itemHeld) return;
    itemHeld = false;
    if (stepId <= kBowlInHand) {
        // Back to its item; the item taken again meanwhile takes it on from where it is.
        const int k = stepId;
        f_.items.goBack(f_.carrier, f_.panel.tool(k)->position(), kitchen::WayBack::jump(), [this, k] {
            f_.carrier->setVisible(false);
            f_.panel.tool(k)->setVisible(true);
            ShowHint(0);
        });
    } else if (stepId <= kButterPile) {
        const PileRow& r = kPiles[stepId - kCapsicumPile];
        f_.items.goBack(pileOfItem(stepId - kCapsicumPile), S(r.rest.x, r.rest.y), kitchen::WayBack::jump(),
                        [this] { ShowHint(2); });
    }
}

// ---- landings ---------------------------------------------------------------------------------

void PizzaView::foodOnBoard(int k) {
    setSettingVisible(true);
    f_.caption("Swap On Food", true, false);
    // The panel leaves for the cutting and comes back in foodDone.
    CommonPanelExit(f_.panel.layer(), 1);
    eng::Audio::getInstance()->playEffect("panel exit.mp3");
    pizza::burst(this, S(kBoardBurst.x, kBoardBurst.y));
    itemHeld = false;
    f_.hideHint();
    f_.panel.tool(k)->setVisible(true);
    f_.panel.tool(k)->setOpacity(kToolDone);
    f_.carrier->setVisible(false);
    // The hidden carrier still has its drop position, so the food starts from where the finger
    // brought it.
    board_.bringOn(foodOfItem(k), f_.carrier->position(), 0.3f);
}

// The bowl where the board stood: its star is still waiting when the dough screen replaces this one.
void PizzaView::bowlOnBoard() {
    itemHeld = false;
    setSettingVisible(true);
    f_.caption("Well Done", false, false);
    pizza::burst(this, bowl_->position());
    kitchen::ToolPanel& panel = f_.panel;
    panel.tool(5)->setVisible(true);
    f_.carrier->setVisible(false);
    panel.tool(5)->setOpacity(kToolDone);
    f_.hideHint();
    bowl_->runAction(eng::Sequence::create(eng::Show::create(), eng::DelayTime::create(0.5),
                                           eng::CallFunc::create([this] {
                                               HoldTouchOff(kStepHold);
                                               Star_Particle(this, 1.3f, kitchen::windowCentre(),
                                                             f_.panel.tool(5)->position(), f_.panel.mark(5), 250);
                                               HoldTouchOff(kStepHold);
                                               kitchen::after(this, 0.1f,
                                                              [this] { f_.replaceWith(makePizzaView1Scene()); });
                                           })));
}

void PizzaView::pileOnPlate(int k) {
    eng::Sprite* pile = pileOfItem(k);
    // On the plate it is not picked up again.
    f_.items.retire(pile);
    itemHeld = false;
    setSettingVisible(true);
    f_.hideHint();
    f_.caption(kPiles[k].praise, false, false);
    pizza::burst(this, servingPlate_->position());
    const char* onPlate = kPiles[k].onPlate;
    // The move takes 0.5 s, then the picture changes and stays 0.5 s, so foodDone runs about 1 s
    // after the drop. onPlate points to a string literal, which is why the later callback may
    // still use it.
    pile->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, servingPlate_->position()),
        eng::CallFunc::create([pile, onPlate] { pile->setTexture(onPlate); }), eng::DelayTime::create(0.5),
        eng::CallFunc::create([this, k] { foodDone(k); })));
}

// The plate leaves with the food, the panel comes back, the star flies to the item's check mark,
// and the next item is due.
void PizzaView::foodDone(int k) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::starOnly(k);
    d.first = [this, k] {
        CommonPanelExit(pileOfItem(k), 0);
        CommonPanelExit(servingPlate_, 0);
        CommonPanelEntry(f_.panel.layer(), 1);
    };
    d.advanceAfter = pizza::kNextItemAfter;
    d.advance = [this, k] { nextItem(k); };
    f_.stepDone(d);
    f_.markDone(k, kToolDone, k + 1);
}

void PizzaView::nextItem(int k) {
    // Set before ShowHint(0), which points at the slot of this step. After the butter it becomes
    // 5, which is both kBowlInHand and the bowl's panel item.
    stepId = k + 1;
    if (k == 3) {
        // The butter lies on page 2: the down button pulses until the page is turned.
        ViewCompletAfterHint();
        ScaleInOutEffect(f_.panel.nextButton());
        return;
    }
    // The board makes room for the bowl, whose drop target is the same spot.
    if (k == 4) choppingBoard_->setPosition(kParked);
    ShowHint(0);
}
