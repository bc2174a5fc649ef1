/*
 * Runs a drag-and-drop state machine in which f_.stepState tells what is in hand or on the board,
 * and f_.objectDrag whether a drag is on. A panel item rides the carrier to the board, board_
 * takes the knife strokes, and the pile, leaf or mince is then dragged off. A drag lands from
 * onTouchesMoved as soon as it hits its target, so a release with the drag still on is a miss and
 * ToolTouchEnd sends the thing back. Cabbage goes by way of two plates that share one lock.
 * Serving-plate landings finish in stepEnd, while the mince loads the next screen.
 */
#include "dishes/burger/burger_view.h"

#include "dishes/burger/burger_screens.h"
#include "engine/action.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::ChoppingBoard;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

// Foods on the board, in the order they are built.
enum Food : int { kTomato, kOnion, kLeaf1, kLeaf2, kCapsicum, kCheese, kMeat };

// Step ids beyond the panel items (0..4: items 1..5 in hand or their food on the board).
enum : int {
    // Pile ids are the panel index plus 5, so pileOnPlate can work out the item number by
    // subtracting 4. Id 5 is therefore taken here, although the meat is panel tool 5; the meat has
    // kMeatStep instead.
    kTomatoPile = 5,
    kOnionPile = 6,
    kCapsicumPile = 8,
    kCheesePile = 9,
    kCabbagePlate1 = 11,
    kCabbagePlate2 = 12,
    kLeaf1Carried = 13,
    kLeaf2Carried = 14,
    kMeatStep = 15,
    kMinceCarried = 17,
};

// One tag locks both plates: it is set when either is picked up and stays set while that plate's
// leaf is on the board. It is freed when the plate lands back at its rest or when the first leaf
// is on the serving plate.
constexpr int kPlateTaken = 10;    // the cabbage-plate lock (plate 1's tag) while a plate is out
constexpr int kPlateFree = 20;
// The same number as kPlateTaken, but kept on the leaves and not on a plate, so the two don't
// clash.
constexpr int kOnServingPlate = 10;  // a leaf's tag there
constexpr int kMeatCut = 11;        // the meat's tag once all ten cuts are made
constexpr uint8_t kMeatSecondPhase = 250;  // the meat's opacity from its seventh frame on

// The first number of a row is the one ShowHint is called with. ShowHint(0) has no row here; it is
// used when a panel item is due.
const kitchen::HintTable kHints = {
    {1, 417, 409, 2},  // the board, a food in hand
    {2, 417, 409, 0},  // the cut food
    {3, 750, 490, 0},  // the serving plate, a pile in hand
    {4, 255, 533, 2},  // the left plate
    {5, 642, 501, 3},
};

const Vec2 kPileRest(487, 344);  // where a pile falls back (the cheese's too)
// Where the cabbage plates, the leaves and the meat rest.
const Vec2 kPlateRest[2] = {{151, 431}, {233, 430}};
const Vec2 kLeafRest(396, 371);
const Vec2 kMeatRest(468, 337);
const Vec2 kServingDrop(788, 417);  // a pile, a leaf or the mince onto the serving plate

// Step 2 gives -1 on purpose: the cabbage item goes to the left plate, and its leaves reach the
// board under the two plate steps. Steps with a pile, a leaf or the mince in hand give -1 too,
// which stops knifeReleased from cutting.
int foodOfStep(int step) {
    switch (step) {
        case 0: return kTomato;
        case 1: return kOnion;
        case 3: return kCapsicum;
        case 4: return kCheese;
        case kCabbagePlate1: return kLeaf1;
        case kCabbagePlate2: return kLeaf2;
        case kMeatStep: return kMeat;
        default: return -1;
    }
}

// The pile of a pile step, by its food.
int foodOfPile(int step) {
    switch (step) {
        case kTomatoPile: return kTomato;
        case kOnionPile: return kOnion;
        case kCapsicumPile: return kCapsicum;
        case kCheesePile: return kCheese;
        default: return -1;
    }
}

// Both ends are included, so 1 to 6 gives six names; an end below the start gives an empty list.
std::vector<std::string> frames(const char* format, int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i <= to; ++i) v.push_back(getFormatedString(format, i));
    return v;
}

// Where the foods on bar timers lie on the board.
const Vec2 kTimerAt(365, 346);

// One pass of two cuts, with a frame and a knife point for each. The body is the view's own
// sprite, so the view can drag that same sprite away once it is cut.
ChoppingBoard::Food leafFood(eng::Sprite* leaf, const char* format, std::vector<Vec2> path) {
    ChoppingBoard::Pass p;
    p.cuts = 2;
    p.at = kLeafRest;
    p.frames = frames(format, 1, 2);
    ChoppingBoard::Food f;
    f.passes = {p};
    f.knifePath = std::move(path);
    f.body = leaf;
    return f;
}

}  // namespace

eng::Scene* BurgerView::createScene() { return eng::Scene::with<BurgerView>(); }

BurgerView* BurgerView::create() { return eng::create<BurgerView>(); }

bool BurgerView::init() {
    if (!eng::Layer::init()) return false;
    burger::begin(f_, this, "BurgerView", false);
    f_.hints = kHints;
    // Paging and the panel wait while the knife is held.
    f_.toolHeld = [this] { return board_.held(); };

    buildProps();
    f_.panel.build(this, burger::panel("BurgerPart_1_panelItme_%d.png", 6));
    eng::Sprite* board = prop(this, "BurgerViewChoppingBord.png", S(470, 309));
    prop(board, "BurgerViewChoppingBordShadow.png", Vec2(board->contentSize().width / 2, board->contentSize().height / 2),
         -1);
    // The exit comes before the entry so that the board slides in when the screen opens. The
    // serving plate and the bowl only get the exit at build time and wait for foodCleared to bring
    // them in.
    CommonPanelExit(board, 1);
    CommonPanelEntry(board, 1);
    buildFoods();
    f_.makeCarrier(this, "BurgerViewCheeseDonePart.png");
    // In panel order, tomato to meat, so the position in the list is the tool index.
    f_.moveImages = {"BurgerViewMainBtomato.png",   "BurgerViewMainonion.png", "BurgerViewMainCabbage.png",
                     "BurgerViewMaincapsicum.png", "BurgerViewMaincheese.png", "BurgerViewMaiinmeat.png"};

    f_.finish(burger::finish(), this);
    return true;
}

void BurgerView::buildProps() {
    servingPlate_ = prop(this, "BurgerViewPlat.png", S(789, 407));
    CommonPanelExit(servingPlate_, 1);
    // Later landings read the positions of the bowl and the serving plate at the moment of the
    // drop, so both must have slid in by then. foodCleared starts that slide when the food is cut.
    bowl_ = prop(this, "BurgerViewUsedBowl.png", S(770, 431));
    bowl_->setScale(0.7f);
    CommonPanelExit(bowl_, 1);
    const eng::Size b = bowl_->contentSize();
    // Hidden until minceInBowl swaps it for the dragged meat. It is added before the bowl's upper
    // part, which therefore covers its lower edge.
    bowlMeat_ = prop(bowl_, "BurgerViewBowlmeat.png", Vec2(b.width / 2, b.height / 2 + 20));
    bowlMeat_->setVisible(false);
    prop(bowl_, "BurgerViewUsedBowlUppart.png", Vec2(b.width / 2, b.height / 2));
}

void BurgerView::buildFoods() {
    // The foods must be added in the order of the Food enum, because the enum value is the index
    // given to bringOn, pile and timer and the one that comes back in cleared. A food put in the
    // middle shifts those after it.
    board_.attach(this, ChoppingBoard::Config{});
    board_.cleared = [this](int food) { foodCleared(food); };
    board_.addFood(ChoppingBoard::timerFood(
        "BurgerViewMainBtomato.png", kTimerAt, 1.2f, 12, 5, "BurgerViewTomatoSlice.png",
        {{551, 349}, {513, 342}, {483, 337}, {467, 325}, {425, 329}},
        {{413, 344}, {397, 348}, {384, 351}, {369, 352}, {353, 352}}, "BurgerViewTomatoDonePart.png",
        kPileRest));
    // The first onion slice flies off the screen.
    board_.addFood(ChoppingBoard::timerFood(
        "BurgerViewMainonion.png", kTimerAt, 1.2f, 15, 6, "BurgerViewOnionSlice.png",
        {kParked, {560, 360}, {518, 352}, {490, 345}, {464, 336}, {421, 328}},
        {{399, 349}, {385, 357}, {371, 354}, {354, 349}, {340, 357}, {326, 353}},
        "BurgerViewOnionDonePart.png", kPileRest));

    leftPlate_ = prop(this, "BurgerViewPlat.png", S(190, 406));
    leftPlate_->setVisible(false);
    cabbagePlates_[0] = prop(this, "BurgerViewCabbageplat1.png", S(kPlateRest[0].x, kPlateRest[0].y));
    // Only this plate gets a tag, since it holds the lock for both. Any value other than
    // kPlateTaken means free, so 0 works at the start as kPlateFree does later.
    cabbagePlates_[0]->setTag(0);
    cabbagePlates_[1] = prop(this, "BurgerViewCabbageplat2.png", S(kPlateRest[1].x, kPlateRest[1].y));
    // Both leaves share one resting place. The plate lock keeps them from being on the board
    // together.
    leaves_[0] = prop(this, "BurgerViewChoiseFistCabbage.png", S(kLeafRest.x, kLeafRest.y));
    leaves_[1] = prop(this, "BurgerViewChoiseSecondCabbage.png", S(kLeafRest.x, kLeafRest.y));
    // The plates are shown by cabbageOnLeftPlate. The leaves stay hidden here and come on through
    // the board.
    for (eng::Sprite* s : {cabbagePlates_[0], cabbagePlates_[1], leaves_[0], leaves_[1]}) s->setVisible(false);
    leaves_[0]->setTag(0);
    leaves_[1]->setTag(0);
    // A leaf takes touches from its last cut until it is sent to the serving plate.
    f_.items.retire(leaves_[0]);
    f_.items.retire(leaves_[1]);
    board_.addFood(leafFood(leaves_[0], "BurgerViewFistBabbageFram%d.png", {{437, 363}, {383, 376}}));
    board_.addFood(leafFood(leaves_[1], "BurgerViewSecondBabbageFram%d.png", {{402, 386}, {352, 359}}));

    board_.addFood(ChoppingBoard::timerFood(
        "BurgerViewMaincapsicum.png", kTimerAt, 1.2f, 15, 5, "BurgerViewCapsicumSlice.png",
        {{535, 364}, {502, 358}, {479, 355}, {452, 351}, {413, 336}},
        {{424, 351}, {404, 356}, {383, 350}, {362, 354}, {342, 350}},
        "BurgerViewcapsicumDonePart.png", kPileRest));
    // The rest of the cheese block becomes a fifth slice.
    ChoppingBoard::Food cheese = ChoppingBoard::timerFood(
        "BurgerViewMaincheese.png", kTimerAt, 1.0f, 20, 4, "BurgerViewCheeseSlice.png",
        {{572, 330}, {535, 327}, {500, 326}, {463, 324}, {422, 324}},
        {{431, 355}, {388, 355}, {343, 351}, {302, 348}},
        "BurgerViewCheeseDonePart.png", Vec2(498, 321));
    cheese.restAsSlice = true;
    board_.addFood(cheese);

    // The meat: six cuts down, then four to the right with the second knife and a smaller grab.
    meat_ = prop(this, "BurgerViewMaiinmeat.png", S(kMeatRest.x, kMeatRest.y));
    meat_->setVisible(false);
    // The tag starts at frame 1 and goes up by one for each cut, so ten cuts end at 11, which is
    // kMeatCut. Starting at another number would move both the second phase and the moment the
    // mince can be picked up.
    meat_->setTag(1);
    ChoppingBoard::Pass down;
    down.cuts = 6;
    down.at = kMeatRest;
    down.frames = frames("BurgerPartMeatFram%d.png", 1, 6);
    // A copy of the first pass, so the meat stays in the same place; the count, stroke, grab,
    // knife and frames are then replaced.
    ChoppingBoard::Pass right = down;
    right.cuts = 4;
    right.stroke = ChoppingBoard::Stroke::Right;
    right.grab = {eng::Size(500, 500), false};
    right.knife = "CommonIndicaionKinfe2.png";
    right.frames = frames("BurgerPartMeatFram%d.png", 7, 10);
    ChoppingBoard::Food meat;
    meat.passes = {down, right};
    // One point for each cut across both passes: the first six go with the downward cuts and the
    // last four with the cuts to the right.
    meat.knifePath = {{549, 351}, {528, 357}, {486, 353}, {461, 351}, {417, 346},
                      {380, 342}, {441, 301}, {456, 323}, {463, 350}, {465, 386}};
    meat.body = meat_;
    board_.addFood(meat);
    board_.addKnife();
}

// ---- touches ----------------------------------------------------------------------------------

bool BurgerView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // The touch is still claimed while the gate is busy, but nothing is picked up, so its later
    // moves find no new drag.
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    // A food carried from the panel is no tool in use: the panel answers on.
    f_.toolInUse = false;
    touchOnBoard(p);
    return true;
}

// The knife and the things on the board: the first that takes the touch.
bool BurgerView::touchOnBoard(Vec2 p) {
    // The knife has first claim, so a press that could mean either the knife or a thing under it
    // goes to the knife.
    if (board_.grab(p)) return true;
    // Starts a drag for the leaves and the mince. The caller must first stop any way back that is
    // still running, or that action would go on moving the node against the finger.
    auto pickUp = [&](eng::Node* n, int step, int hint, Vec2 at) {
        f_.objectDrag = true;
        f_.stepState = step;
        ShowHint(hint);
        setSettingVisible(false);
        n->setPosition(at);
    };
    for (int step : {kTomatoPile, kOnionPile, kCapsicumPile, kCheesePile}) {
        eng::Sprite* pile = board_.pile(foodOfPile(step));
        // A pile sent to the serving plate is retired; one on its way back is taken on from where it is.
        if (!f_.items.answers(pile, p)) continue;
        f_.items.stop(pile);
        f_.objectDrag = true;
        TapSound();
        f_.stepState = step;
        ShowHint(3);
        setSettingVisible(false);
        pile->setPosition(p);
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* plate = cabbagePlates_[i];
        // The lock is read from plate 1 whichever plate is touched. Unlike a pile, a plate on its
        // way back can't be caught in flight, because the lock is freed only when it lands.
        if (!f_.items.answers(plate, p) || cabbagePlates_[0]->tag() == kPlateTaken) continue;
        f_.items.stop(plate);
        cabbagePlates_[0]->setTag(kPlateTaken);
        f_.objectDrag = true;
        f_.stepState = i == 0 ? kCabbagePlate1 : kCabbagePlate2;
        // Raised while it is carried so that it passes over the other props; landing back at its
        // rest sets the order to 2 again.
        plate->setLocalZOrder(5);
        ShowHint(1);
        TapSound();
        setSettingVisible(false);
        plate->setPosition(p);
        return true;
    }
    for (int i = 0; i < 2; ++i) {
        eng::Sprite* leaf = leaves_[i];
        // A leaf lies under the knife while it is being cut, so it can be taken only once the
        // knife is hidden.
        if (!f_.items.answers(leaf, p) || board_.knife()->isVisible()) continue;
        f_.items.stop(leaf);
        pickUp(leaf, i == 0 ? kLeaf1Carried : kLeaf2Carried, 3, i == 0 ? p + Vec2(0, 50) : p);
        TapSound();
        return true;
    }
    // The tag check keeps the meat on the board until all ten cuts are made.
    if (f_.items.answers(meat_, p) && meat_->tag() == kMeatCut) {
        f_.items.stop(meat_);
        pickUp(meat_, kMinceCarried, 3, p);
        TapSound();
        return true;
    }
    return false;
}

void BurgerView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || !f_.objectDrag) return;
    const int step = f_.stepState;
    // Moves the thing first and then tests it, so the test uses the place under the finger. A hit
    // ends the drag at once: the landing runs one time, and the later release is not taken for a
    // miss.
    auto carried = [&](eng::Node* n, Vec2 target, float size) {
        n->setPosition(p);
        if (!kitchen::dropHit(n, target, eng::Size(size, size))) return false;
        f_.objectDrag = false;
        return true;
    };
    switch (step) {
        case 0:
        case 1:
        case 3:
        case 4:
        case kMeatStep:
            if (carried(f_.carrier, Vec2(465, 331), 50)) foodOnBoard(foodOfStep(step));
            break;
        case 2:
            if (carried(f_.carrier, Vec2(194, 412), 50)) cabbageOnLeftPlate();
            break;
        case kCabbagePlate1:
        case kCabbagePlate2: {
            const int i = step == kCabbagePlate1 ? 0 : 1;
            if (carried(cabbagePlates_[i], Vec2(454, 309), 50)) plateOnBoard(i);
            break;
        }
        case kTomatoPile:
        case kOnionPile:
        case kCapsicumPile:
        case kCheesePile:
            // The serving plate accepts a drop within a size of 100, twice the 50 used for the
            // board and the left plate.
            if (carried(board_.pile(foodOfPile(step)), kServingDrop, 100)) pileOnPlate(step);
            break;
        case kLeaf1Carried:
        case kLeaf2Carried: {
            const int i = step == kLeaf1Carried ? 0 : 1;
            if (carried(leaves_[i], kServingDrop, 100)) leafOnPlate(i);
            break;
        }
        case kMinceCarried:
            if (carried(meat_, kServingDrop, 100)) minceInBowl();
            break;
        default: break;
    }
}

void BurgerView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // Done before the gate is checked, so the settings button comes back even after a release that
    // is otherwise ignored.
    setSettingVisible(true);
    // An ignored release leaves the knife as it is: the next release that counts acts on it.
    if (f_.gate.busy()) return;
    // The cut must be worked out while the knife is still held, so this comes before letGo.
    // Holding the knife doesn't set objectDrag, so ToolTouchEnd then finds nothing to send back.
    if (board_.held()) knifeReleased(p);
    board_.letGo();
    ToolTouchEnd();
}

// Finds the food from stepState, which still has the value under which the food was brought to the
// board.
void BurgerView::knifeReleased(Vec2 p) {
    const int food = foodOfStep(f_.stepState);
    if (food < 0) return;
    const ChoppingBoard::Cut cut = board_.release(p);
    // A stroke that gives no cut must not move the meat's tag on, or the tag would get ahead of
    // the cuts made.
    if (cut == ChoppingBoard::Cut::None) return;
    if (food == kMeat) {
        // The meat's tag is its next frame; its opacity tells the second phase.
        meat_->setTag(meat_->tag() + 1);
        if (meat_->tag() == 7) meat_->setOpacity(kMeatSecondPhase);
    }
    // The leaves are left out because the cabbage has its praise elsewhere: foodCleared gives it
    // for the first leaf, and leafOnPlate can give it for the second.
    if (cut == ChoppingBoard::Cut::FoodDone && food != kLeaf1 && food != kLeaf2) rating();
}

void BurgerView::foodCleared(int food) {
    switch (food) {
        case kLeaf1:
        case kLeaf2:
            // Undoes the retire made in buildFoods, so the cut leaf can now be dragged.
            f_.items.reuse(leaves_[food == kLeaf1 ? 0 : 1]);
            ShowHint(2);
            // The first leaf cut brings the serving plate in.
            if (leaves_[0]->tag() != kOnServingPlate && leaves_[1]->tag() != kOnServingPlate) {
                rating();
                CommonPanelEntry(servingPlate_, 1);
            }
            break;
        case kMeat:
            ShowHint(2);
            CommonPanelEntry(bowl_, 1);
            break;
        default:
            CommonPanelEntry(servingPlate_, 1);
            ShowHint(2);
            break;
    }
}

// A praise word, shown and not recorded.
void BurgerView::rating() { f_.caption((eng::random32() & 1u) ? "Great" : "Not Bad", false, false); }

void BurgerView::ToolTouchEnd() {
    setSettingVisible(true);
    if (!f_.objectDrag) return;
    // The lock covers the way back, so nothing new is picked up while the thing is still flying
    // and its landing callback has yet to run.
    f_.gate.lock(1.5f);
    f_.objectDrag = false;
    const int step = f_.stepState;
    kitchen::ToolPanel& panel = f_.panel;
    const kitchen::WayBack jump = kitchen::WayBack::jump();
    // The landing callback does the clean-up. Until then the carrier must stay visible, since it
    // is the thing seen flying back to the panel.
    auto back = [this, &jump](eng::Node* n, Vec2 rest, std::function<void()> landed) {
        f_.items.goBack(n, rest, jump, std::move(landed));
    };
    switch (step) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
            f_.hideHint();
            back(f_.carrier, panel.tool(step)->position(), [this, step] {
                f_.carrier->setVisible(false);
                ShowHint(0);
                // toolEntry made the panel picture fully transparent, so a missed drop has to
                // bring it back or the item would seem to be gone.
                f_.panel.tool(step)->setOpacity(kIdle);
                f_.panel.restorePlate(step);
            });
            break;
        case kMeatStep:
            // The meat needs its own case because its step id, 15, is not a tool index as 0 to 4
            // are.
            back(f_.carrier, panel.tool(5)->position(), [this] {
                f_.carrier->setVisible(false);
                f_.panel.tool(5)->setVisible(true);
                f_.panel.tool(5)->setOpacity(kIdle);
                f_.panel.restorePlate(5);
            });
            break;
        case kTomatoPile:
        case kOnionPile:
        case kCapsicumPile:
        case kCheesePile:
            back(board_.pile(foodOfPile(step)), S(kPileRest.x, kPileRest.y), [this] { ShowHint(2); });
            break;
        case kCabbagePlate1:
        case kCabbagePlate2: {
            const int i = step == kCabbagePlate1 ? 0 : 1;
            // The lock is opened only on landing. Without this, neither cabbage plate could be
            // picked up again after a miss.
            back(cabbagePlates_[i], S(kPlateRest[i].x, kPlateRest[i].y), [this, i] {
                cabbagePlates_[0]->setTag(kPlateFree);
                cabbagePlates_[i]->setLocalZOrder(2);
                ShowHint(4);
            });
            break;
        }
        case kLeaf1Carried:
        case kLeaf2Carried:
            back(leaves_[step == kLeaf1Carried ? 0 : 1], S(kLeafRest.x, kLeafRest.y), [this] { ShowHint(2); });
            break;
        case kMinceCarried: back(meat_, S(kMeatRest.x, kMeatRest.y), [this] { ShowHint(2); }); break;
        default: break;
    }
}

// ---- the tools and their landings -----------------------------------------------------------------

void BurgerView::toolEntry(int k) {
    f_.objectDrag = true;
    // The panel picture is hidden by opacity while the carrier stands in for it. A miss sets kIdle
    // and a landing sets kToolDone; for the cabbage that waits until plate 1 reaches the board.
    f_.panel.tool(k)->setOpacity(0);
    setSettingVisible(false);
    f_.carrier->setPosition(f_.lastTouch);
    // The meat gets an id of its own since 5 would be read as the tomato pile. The other items
    // keep the stepState they were due under, which the move and release code uses as a tool
    // index.
    if (k == 2)
        ShowHint(4);
    else if (k == 5)
        f_.stepState = kMeatStep;
    else
        ShowHint(1);
}

void BurgerView::foodOnBoard(int food) {
    // stepState is 15 for the meat, so its panel index has to be given by hand.
    const int tool = food == kMeat ? 5 : f_.stepState;
    f_.gate.lock(0.5f);
    if (food != kMeat) f_.hideHint();
    f_.panel.tool(tool)->setOpacity(kToolDone);
    f_.carrier->setVisible(false);
    setSettingVisible(true);
    CommonPanelExit(f_.panel.layer(), 1);
    f_.caption("Swap On Food", true, false);
    // The food comes on from where the carrier was dropped. The callback picks the node to sparkle
    // at: the meat is the view's own sprite, while the foods that reach this point otherwise have
    // a timer on the board.
    board_.bringOn(food, f_.carrier->position(), 0.3f, [this, food] {
        eng::Node* n = food == kMeat ? static_cast<eng::Node*>(meat_) : board_.timer(food);
        PlayParticleToolComplete(this, n->position());
    });
    // Cheese and meat wait on the next page: its button pulses until pressed.
    if (food == kCapsicum) ScaleInOutEffect(f_.panel.nextButton());
}

// Brings nothing to the board yet: it shows the two plates, and a second later the hint asks for
// one of them. The panel item isn't marked as used here.
void BurgerView::cabbageOnLeftPlate() {
    f_.gate.lock(0.5f);
    setSettingVisible(true);
    f_.hideHint();
    f_.carrier->setVisible(false);
    CommonPanelExit(f_.panel.layer(), 1);
    for (eng::Sprite* s : {leftPlate_, cabbagePlates_[0], cabbagePlates_[1]}) s->setVisible(true);
    kitchen::after(this, 1.0f, [this] {
        PlayParticleToolComplete(this, S(184, 441));
        ShowHint(4);
    });
}

void BurgerView::plateOnBoard(int i) {
    f_.gate.lock(0.5f);
    if (i == 0) f_.panel.tool(2)->setOpacity(kToolDone);
    f_.caption("Swap On Food", true, false);
    setSettingVisible(true);
    f_.hideHint();
    cabbagePlates_[i]->setVisible(false);
    // The plate is hidden and its leaf starts from the same spot, so the plate seems to turn into
    // the leaf. The lock stays on, which keeps the other plate off the board until this leaf is
    // served.
    board_.bringOn(i == 0 ? kLeaf1 : kLeaf2, cabbagePlates_[i]->position(), 0.5f);
}

void BurgerView::pileOnPlate(int step) {
    const int food = foodOfPile(step);
    // Step 5 gives item 1, 6 gives 2, 8 gives 4 and 9 gives 5. Item 3 is the cabbage, which
    // leafOnPlate finishes.
    const int item = step - 4;  // items 1, 2, 4, 5
    f_.gate.lock(food == kTomato || food == kOnion ? 0.5f : 1.0f);
    f_.hideHint();
    setSettingVisible(true);
    eng::Sprite* pile = board_.pile(food);
    // Retired before it moves, so a touch can't catch the pile on its way and run the landing
    // twice.
    f_.items.retire(pile);
    // The plate pictures are numbered without the cabbage, so capsicum is picture 3 although it is
    // item 4.
    const int platePicture = food == kTomato ? 1 : food == kOnion ? 2 : food == kCapsicum ? 3 : 4;
    // Half a second to the plate, the picture swap, then half a second to look at it: stepEnd
    // comes about 1.0 s after the drop. The pile and the plate leave together, and the next food
    // cut brings the plate back.
    pile->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, servingPlate_->position()), eng::CallFunc::create([this, pile, platePicture] {
            pile->setTexture(getFormatedString("BurgerViewPlatItme%d.png", platePicture));
            PlayParticleToolComplete(this, pile->position());
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this, pile, item] {
            CommonPanelExit(pile, 1);
            CommonPanelExit(servingPlate_, 1);
            stepEnd(item);
        })));
}

void BurgerView::leafOnPlate(int i) {
    eng::Sprite* leaf = leaves_[i];
    f_.gate.lock(i == 0 ? 1.0f : 0.5f);
    f_.hideHint();
    leaf->setScale(0.5f);
    // Set before the test below, so the leaf being dropped counts as served. foodCleared reads the
    // same tag to tell the first leaf from the second.
    leaf->setTag(kOnServingPlate);
    f_.items.retire(leaf);
    const bool both = leaves_[0]->tag() == kOnServingPlate && leaves_[1]->tag() == kOnServingPlate;
    if (both) CommonPanelEntry(leftPlate_, 1);
    setSettingVisible(true);
    // Both on the plate: the cabbage is done (a rating when leaf 1 came last); else the other plate is free.
    auto done = [this, i] {
        if (leaves_[0]->tag() == kOnServingPlate && leaves_[1]->tag() == kOnServingPlate) {
            if (i == 0) rating();
            CommonPanelExit(leaves_[0], 1);
            CommonPanelExit(servingPlate_, 1);
            CommonPanelExit(leaves_[1], 1);
            stepEnd(3);
        } else {
            cabbagePlates_[0]->setTag(kPlateFree);
            ShowHint(4);
        }
    };
    // The leaves land side by side, leaf 1 at x 755 and leaf 2 at x 824. Either way done runs
    // about a second after the drop; as the other plate is locked until then, the two runs can't
    // overlap and the cabbage is finished once.
    if (i == 0) {
        leaf->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(0.5, S(755, 421)), eng::ScaleTo::create(0.5, 0.5f)),
            eng::CallFunc::create([this, leaf] {
                leaf->setScale(0.5f);
                PlayParticleToolComplete(this, leaf->position());
            }),
            eng::DelayTime::create(0.5), eng::CallFunc::create(done)));
    } else {
        leaf->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(0.5, S(824, 419)), eng::ScaleTo::create(0.5, 0.5f)),
            eng::DelayTime::create(0.5), eng::CallFunc::create([this, leaf, done] {
                PlayParticleToolComplete(this, leaf->position());
                done();
            })));
    }
}

void BurgerView::minceInBowl() {
    f_.gate.lock(0.5f);
    f_.gate.lock(2.0f);
    f_.hideHint();
    setSettingVisible(true);
    f_.items.retire(meat_);
    meat_->runAction(eng::Sequence::create(
        eng::MoveTo::create(0.5, bowl_->position()), eng::CallFunc::create([this] {
            // The swap happens where the two overlap. From here the mince is a child of the bowl,
            // so it leaves with the bowl.
            meat_->setVisible(false);
            bowlMeat_->setVisible(true);
            PlayParticleToolComplete(this, bowl_->position());
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this] {
            // As the last item, the meat skips stepEnd: no next item is due. The scene changes
            // about 5 s after the drop, which is 0.5 for the move, 0.5 for the pause and 4.0 for
            // the star.
            CommonPanelExit(bowl_, 1);
            CommonPanelEntry(f_.panel.layer(), 1);
            Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(5)->position(), f_.panel.mark(5), 250);
        }),
        eng::DelayTime::create(4.0), eng::CallFunc::create([this] { f_.replaceWith(makeBurgerView1Scene()); })));
}

// Items 1 to 5: the panel back, the star to the check mark, the next item due; the arrow 3.2 s later.
void BurgerView::stepEnd(int item) {
    CommonPanelEntry(f_.panel.layer(), 1);
    // Items count from 1 and panel tools from 0. The onion pile, step 6, arrives as item 2, marks
    // tool 1, and then sets stepState to 2, the index of the cabbage.
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(item - 1);
    d.burst = false;
    d.plainPlate = false;  // the plate keeps its glow
    d.lock = kStepLock;
    d.advanceAfter = kStepHold;
    d.advance = [this, item] {
        if (item > 1) f_.stepState = item;
        // The cheese, due after item 4, is on the next panel page, so the player is pointed to the
        // page and not to an item.
        if (item == 4)
            ViewCompletAfterHint();
        else
            ShowHint(0);
    };
    f_.stepDone(d);
    f_.markDone(item - 1, kToolDone, item);
}
