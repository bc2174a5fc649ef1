// The first burger screen played by the test driver: the six fillings cut on the board, the strokes
// and the grab, wrong taps and missed drops. Pictures take the package's listed sizes.
#include "dishes/burger/burger_view.h"

#include "frame/globals.h"
#include "frame/kit/setting_panel.h"

#include <set>
#include <string>
#include "tests/game/burger_driving.h"

using namespace burger_testing;
using kitchen_testing::Words;

namespace {

class BurgerChopping : public BurgerDriving {
protected:
    void SetUp() override {
        view = chopping();
        ASSERT_NE(view, nullptr);
    }
    BurgerView* view = nullptr;
};

}  // namespace

TEST_F(BurgerChopping, SixFillingsToTheBowlAndTheNextScreen) {
    const Steps steps = choppingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t landed = d.frameCount();
    EXPECT_EQ(playCount("knife cut.mp3"), 34);
    ASSERT_TRUE(d.until([&] { return f().panel.mark(5)->isVisible(); }, 300));
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(f().panel.mark(k)->isVisible()) << "check mark " << k + 1;
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "BurgerView1"; }, 600));
    EXPECT_NEAR(double(d.frameCount() - landed), 300, 2) << "5 s after the mince lands";
    EXPECT_TRUE(StoerString.empty());
    expectPackageComplete();
}

// Strokes on the tomato: the release must lie more than 5 below where the knife stood, and the press
// must lie right of and above the knife's centre (anywhere in the 1000 x 1000 from there).
TEST_F(BurgerChopping, StrokesCutOnlyPastFiveBelowTheKnife) {
    const Steps tomatoOn = {Step::drag(item(1), at(470, 350), landed())};
    struct Row {
        Vec2 press;  // off the knife box's centre
        Vec2 by;     // the release off the knife
        bool cuts;
    };
    const Row rows[] = {
        {{5, 5}, {0, -5}, false},   {{5, 5}, {0, -5.5f}, true}, {{400, 300}, {0, -40}, true},
        {{-3, 5}, {0, -40}, false}, {{5, -3}, {0, -40}, false}, {{5, 5}, {40, 0}, false},
        {{5, 5}, {0, 30}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.press.x) + "," + std::to_string(r.press.y) + " by " + std::to_string(r.by.x) +
                     "," + std::to_string(r.by.y));
        view = chopping();
        ASSERT_EQ(play(tomatoOn), 1u);
        ASSERT_TRUE(d.until([&] { return knifeVisible() && ready(); }, 120));
        const float percent = view->board().timer(0)->percentage();
        stroke(r.by, false, r.press);
        EXPECT_EQ(playCount("knife cut.mp3"), r.cuts ? 1 : 0);
        EXPECT_FLOAT_EQ(view->board().timer(0)->percentage(), r.cuts ? percent - 12 : percent);
        EXPECT_FALSE(view->board().held()) << "every release that counts lets go of the knife";
    }
}

// The meat: six strokes down (rightward ones do nothing), then four to the right with the second
// knife, grabbed only within 500 x 500 of the knife box's lower-left corner (downward ones do nothing).
TEST_F(BurgerChopping, MeatCutsDownThenRightWithTheSmallerGrab) {
    const Steps steps = choppingPlay();
    const size_t meatOn = playTo(steps, "meat onto the board");
    ASSERT_EQ(play(Steps{steps[meatOn]}), 1u);
    ASSERT_TRUE(d.until([&] { return knifeVisible() && ready(); }, 120));
    eng::Sprite* meat = view->meat();
    const int before = playCount("knife cut.mp3");
    auto cutsMade = [&] { return playCount("knife cut.mp3") - before; };
    const Vec2 highAbove(30, 510);  // off the knife box's corner: in the large grab area, not in the small

    stroke(Vec2(40, 0));
    EXPECT_EQ(cutsMade(), 0) << "rightward in the first phase";
    stroke(Vec2(0, -40), true, highAbove);
    EXPECT_EQ(cutsMade(), 1);
    for (int k = 2; k <= 6; ++k) stroke(Vec2(0, -40));
    EXPECT_EQ(cutsMade(), 6);
    EXPECT_EQ(Driver::pictureOf(meat), "BurgerPartMeatFram6.png");
    EXPECT_EQ(meat->tag(), 7);
    EXPECT_EQ(meat->opacity(), 250);
    EXPECT_EQ(Driver::pictureOf(view->board().knife()), "CommonIndicaionKinfe2.png");

    stroke(Vec2(0, -40), true);
    EXPECT_EQ(cutsMade(), 6) << "downward in the second phase";
    stroke(Vec2(40, 0), true, highAbove);
    EXPECT_EQ(cutsMade(), 6) << "outside the smaller grab area";
    for (int k = 7; k <= 10; ++k) stroke(Vec2(40, 0), true);
    EXPECT_EQ(cutsMade(), 10);
    EXPECT_EQ(Driver::pictureOf(meat), "BurgerPartMeatFram10.png");
    EXPECT_EQ(meat->tag(), 11);
    EXPECT_FALSE(view->board().knife()->isVisible());
    d.seconds(0.8);
    EXPECT_TRUE(arrowAtDesign(417, 409));
    EXPECT_NE(shown("BurgerViewUsedBowl.png"), nullptr) << "the bowl slid in";
}

namespace {

// Plays the rows one at a time, looking for rating captions ("Great" or "Not Bad") on the screen
// for 1.5 s after each; the captions seen, each counted once.
int ratingCaptions(kitchen_testing::KitchenDriving& t, const Steps& rows) {
    std::set<uint64_t> seen;
    for (const Step& row : rows) {
        if (!t.play(row)) return -1;
        for (int f = 0; f < 90; ++f) {
            t.d.frame();
            for (const eng::testing::NodeInfo& i : t.d.nodes())
                if (i.type == "Label" && (i.picture == "Great" || i.picture == "Not Bad")) seen.insert(i.node->serial());
        }
    }
    return int(seen.size());
}

}  // namespace

// A tap on an item not yet due, or on a used one, only shakes it.
TEST_F(BurgerChopping, WrongTapsOnlyShake) {
    struct Row {
        const char* when;
        int foodsDone;  // the foods carried before the tap
        int item;
    };
    const Row rows[] = {{"at the start", 0, 2}, {"after the tomato", 1, 1}, {"after the tomato, not due", 1, 3}};
    const Steps steps = choppingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.when);
        view = chopping();
        if (r.foodsDone > 0) playTo(steps, "food onto the board", r.foodsDone + 1);
        ASSERT_TRUE(d.until([&] { return ready() && f().panel.isNext(r.foodsDone); }, 600));
        eng::Node* tool = f().panel.tool(r.item - 1);
        const int shakes = playCount("Vibrate sound.mp3");
        const Vec2 at = tool->position();
        d.tap(Driver::tapPoint(tool));
        d.seconds(0.6);
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes + 1);
        EXPECT_EQ(tool->position(), at);
        EXPECT_FALSE(f().objectDrag);
        EXPECT_TRUE(!f().carrier->isVisible() || f().carrier->position().x > 10000) << "nothing taken";
        EXPECT_FALSE(f().gate.busy());
    }
}

// Either cabbage plate may go first; the other is free once the first leaf lies on the serving
// plate. Plate 2 first gives two rating captions, plate 1 first one.
TEST_F(BurgerChopping, CabbagePlatesInEitherOrder) {
    struct Row {
        int first;
        int captions;
    };
    for (const Row& r : {Row{2, 2}, Row{1, 1}}) {
        SCOPED_TRACE("plate " + std::to_string(r.first) + " first");
        view = chopping();
        const Steps steps = choppingPlay();
        playTo(steps, "cabbage plate onto the board");
        Steps cabbage;
        for (int plate : {r.first, 3 - r.first}) {
            cabbage.push_back(plateFree());
            cabbage.push_back(Step::drag(picture("BurgerViewCabbageplat%d.png", plate), at(470, 330), landed()));
            cuts(cabbage, 2);
            cabbage.push_back(Step::drag(
                Target(std::function<eng::Node*()>([this, plate]() -> eng::Node* { return view->leaf(plate - 1); })),
                at(838, 467), landed()));
        }
        EXPECT_EQ(ratingCaptions(*this, cabbage), r.captions);
        ASSERT_TRUE(d.until([&] { return f().panel.mark(2)->isVisible(); }, 300)) << "the cabbage's check mark";
        EXPECT_TRUE(f().panel.isNext(3));
    }
}

// While one plate is out, the other cannot be taken.
TEST_F(BurgerChopping, TheOtherCabbagePlateWaitsForTheFirstLeaf) {
    const Steps steps = choppingPlay();
    playTo(steps, "cabbage plate onto the board");
    ASSERT_EQ(play(Steps{Step::drag("BurgerViewCabbageplat1.png", at(470, 330), landed())}), 1u);
    waitReady();
    eng::Node* plate2 = view->cabbagePlate(1);
    const Vec2 rest = plate2->position();
    dragFrom(Driver::tapPoint(plate2), world(470, 330), nullptr);
    EXPECT_EQ(plate2->position(), rest);
    EXPECT_FALSE(f().gate.busy()) << "nothing landed";
}

// After the capsicum no arrow shows until page 2 is turned to; the down button pulses meanwhile,
// and 0.8 s after the turn the arrow points at the cheese.
TEST_F(BurgerChopping, AfterTheCapsicumTheArrowWaitsForPageTwo) {
    const Steps steps = choppingPlay();
    playTo(steps, "page 2");
    waitReady();
    d.seconds(1.0);
    EXPECT_FALSE(arrowOnTool(4));
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    eng::Sprite* down = f().panel.nextButton();
    EXPECT_GT(down->numberOfRunningActions(), 0) << "the pulse";
    d.tap(Driver::tapPoint(down));
    d.seconds(0.75);
    EXPECT_FALSE(arrowOnTool(4));
    d.seconds(0.1);
    EXPECT_TRUE(arrowOnTool(4));
    EXPECT_EQ(f().panel.page(), 1);
}

// Things released away from their drop square jump back (0.5 s), the screen takes nothing for
// 1.5 s and the matching arrow returns.
TEST_F(BurgerChopping, MissedDropsJumpBackAndReHint) {
    using NodeOf = std::function<eng::Node*(BurgerDriving&)>;
    auto carrier = [](BurgerDriving& t) -> eng::Node* { return t.f().carrier; };
    auto pictured = [](const char* p) { return [p](BurgerDriving& t) { return t.shown(p); }; };
    auto screen = [](BurgerDriving& t) { return static_cast<BurgerView*>(t.screen_); };
    struct Row {
        const char* what;
        const char* before;  // the row of the play the drop belongs to, and which of them
        int nth;
        NodeOf press, jumps;
        Vec2 rest;   // design point (negative x: the slot of panel tool -x - 1)
        Vec2 arrow;  // design point (zero: no arrow comes; negative x: at the slot of the tool)
    };
    const Row rows[] = {
        {"tomato", "food onto the board", 1, pictured("BurgerPart_1_panelItme_1.png"), carrier, {-1, 0}, {-1, 0}},
        {"meat", "meat onto the board", 1, pictured("BurgerPart_1_panelItme_6.png"), carrier, {-6, 0}, {}},
        {"tomato pile", "pile onto the serving plate", 1, pictured("BurgerViewTomatoDonePart.png"),
         pictured("BurgerViewTomatoDonePart.png"), {487, 344}, {417, 409}},
        {"cheese pile, not at its start", "pile onto the serving plate", 4, pictured("BurgerViewCheeseDonePart.png"),
         pictured("BurgerViewCheeseDonePart.png"), {487, 344}, {417, 409}},
        {"cabbage plate 2", "cabbage plate onto the board", 1, pictured("BurgerViewCabbageplat2.png"),
         pictured("BurgerViewCabbageplat2.png"), {233, 430}, {255, 533}},
        {"leaf 1", "leaf onto the serving plate", 1, [&](BurgerDriving& t) { return screen(t)->leaf(0); },
         [&](BurgerDriving& t) { return screen(t)->leaf(0); }, {396, 371}, {417, 409}},
        {"mince", "mince into the bowl", 1, [&](BurgerDriving& t) { return screen(t)->meat(); },
         [&](BurgerDriving& t) { return screen(t)->meat(); }, {468, 337}, {417, 409}},
    };
    const Steps steps = choppingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        view = chopping();
        playTo(steps, r.before, r.nth);
        ASSERT_TRUE(d.until([&] { return ready() && r.press(*this); }, 600));
        eng::Node* pressed = r.press(*this);
        carryAndRelease(pressed, world(150, 650));
        eng::Node* back = r.jumps(*this);
        ASSERT_NE(back, nullptr);
        const Vec2 rest = r.rest.x < 0 ? f().panel.tool(int(-r.rest.x) - 1)->position() : kitchen::S(r.rest.x, r.rest.y);
        d.seconds(0.6);
        EXPECT_EQ(back->position(), rest);
        if (r.arrow == Vec2())
            EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
        else if (r.arrow.x < 0)
            EXPECT_TRUE(arrowOnTool(int(-r.arrow.x) - 1));
        else
            EXPECT_TRUE(arrowAtDesign(r.arrow.x, r.arrow.y));
        if (r.rest.x < 0) {
            EXPECT_FALSE(back->isVisible());
            EXPECT_EQ(f().panel.tool(int(-r.rest.x) - 1)->opacity(), 255) << "the item is back";
        }
        d.seconds(0.8);
        EXPECT_TRUE(f().gate.busy());
        d.seconds(0.2);
        EXPECT_FALSE(f().gate.busy());
    }
}

// A pile (or a leaf) on its way to the serving plate, or waiting there for the step's end, is not
// taken again: the step ends once and the panel comes back to its place.
TEST_F(BurgerChopping, APileOnThePlateIsNotTakenAgain) {
    struct Row {
        const char* before;
        int nth;
        std::function<eng::Node*(BurgerView*)> thing;
        float after;  // the second press this long after the landing (the landing's lock is over)
    };
    const Row rows[] = {
        {"pile onto the serving plate", 1, [](BurgerView* v) -> eng::Node* { return v->board().pile(0); }, 0.6f},
        {"leaf onto the serving plate", 2, [](BurgerView* v) -> eng::Node* { return v->leaf(1); }, 0.6f},
    };
    const Steps steps = choppingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        view = chopping();
        playTo(steps, r.before, r.nth);
        ASSERT_EQ(play(Steps{steps[rowOf(steps, r.before, r.nth)]}), 1u);
        d.seconds(r.after);
        ASSERT_FALSE(f().gate.busy());
        eng::Node* n = r.thing(view);
        dragFrom(Driver::tapPoint(n), world(838, 467), nullptr);
        EXPECT_FALSE(f().objectDrag) << "not taken";
        d.seconds(4.5);
        EXPECT_EQ(f().panel.layer()->position(), Vec2(0, 0)) << "the panel back in its place";
        EXPECT_TRUE(ready());
        dragFrom(world(300, 600), world(320, 620), nullptr);
        d.seconds(1.0);
        EXPECT_EQ(f().panel.layer()->position(), Vec2(0, 0)) << "no second step end";
    }
}

// The first leaf, once on the serving plate, takes no touch: pressed there after the second leaf
// is cut, it is not landed a second time, and the cabbage waits for the second leaf.
TEST_F(BurgerChopping, ALeafOnTheServingPlateIsNotTakenAgain) {
    const Steps steps = choppingPlay();
    const size_t secondLeaf = rowOf(steps, "leaf onto the serving plate", 2);
    playTo(steps, "leaf onto the serving plate", 2);
    waitReady();
    eng::Node* first = view->leaf(0);
    const Vec2 at = first->position();
    d.down(Driver::tapPoint(first));
    d.frame();
    EXPECT_FALSE(f().objectDrag) << "not taken";
    d.move(world(838, 467));
    d.frame();
    d.up(world(838, 467));
    d.frame();
    d.seconds(3.0);
    EXPECT_EQ(first->position(), at);
    EXPECT_FALSE(f().panel.mark(2)->isVisible()) << "the cabbage waits for the second leaf";
    ASSERT_EQ(play(Steps{steps[secondLeaf]}), 1u);
    ASSERT_TRUE(d.until([&] { return f().panel.mark(2)->isVisible(); }, 300));
    EXPECT_TRUE(f().panel.isNext(3));
}
