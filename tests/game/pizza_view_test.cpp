// The first pizza screen played by the test driver: five toppings cut on the chopping board and
// carried to the plate, the bowl, the knife's strokes and grab, the page turns and the locks.
// Pictures take the package's listed sizes.
#include "dishes/pizza/pizza_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "tests/game/pizza_driving.h"

using namespace pizza_testing;

namespace {

class PizzaChopping : public PizzaDriving {
protected:
    void SetUp() override {
        v = chopping();
        ASSERT_NE(v, nullptr);
    }
    PizzaView* v = nullptr;
};

}  // namespace

TEST_F(PizzaChopping, FiveToppingsAndTheBowlToTheDoughScreen) {
    const Steps steps = choppingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t landed = d.frameCount();
    EXPECT_EQ(playCount("knife cut.mp3"), 5 + 5 + 4 + 8 + 4);
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(f().panel.mark(k)->isVisible()) << "check mark " << k + 1;
        EXPECT_EQ(f().panel.tool(k)->tag(), kitchen::kTagDoneTool);
    }
    EXPECT_EQ(f().panel.tool(5)->opacity(), 254) << "the bowl item, placed";
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "PizzaView1"; }, 120));
    EXPECT_NEAR(double(d.frameCount() - landed), 36, 1) << "0.6 s after the bowl lands";
    EXPECT_TRUE(StoerString.empty()) << "the praise words are only shown";
    expectPackageComplete();
}

// The bowl's star is still waiting when the dough screen replaces this one: it never flies, the
// two nodes it holds are let go with the old scene, and nothing is left when the engine goes.
TEST_F(PizzaChopping, TheBowlsStarNeverFlies) {
    d.relaunch();
    const long live = eng::Ref::liveCount();
    v = chopping();
    const Steps steps = choppingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const int stars = playCount("ToolCompletionPar.mp3");
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "PizzaView1"; }, 120));
    d.seconds(3);
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), stars);
    EXPECT_TRUE(d.findAll("ViewCmplt_StarParticle.png").empty());
    d.relaunch();
    EXPECT_EQ(eng::Ref::liveCount(), live) << "objects outlived the engine";
}

// Strokes on the capsicum: the release must lie more than 10 below where the knife stood at the
// grab (not below the press), and the press must lie right of and above the knife's centre.
TEST_F(PizzaChopping, StrokesCutOnlyPastTenBelowTheKnife) {
    const Steps capsicumOn = upTo(choppingPlay(), "food 1 onto the board");
    struct Row {
        Vec2 press;  // off the knife box's centre
        Vec2 by;     // the release off the knife
        bool cuts;
    };
    const Row rows[] = {
        {{5, 5}, {0, -10}, false},   {{5, 5}, {0, -10.5f}, true},  {{400, 300}, {0, -40}, true},
        {{-5, -5}, {0, -40}, false}, {{-3, 5}, {0, -40}, false},   {{5, -3}, {0, -40}, false},
        {{5, 100}, {0, -5}, false},  {{5, 5}, {40, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("press " + std::to_string(r.press.x) + "," + std::to_string(r.press.y) + " release " +
                     std::to_string(r.by.x) + "," + std::to_string(r.by.y));
        v = chopping();
        ASSERT_EQ(play(capsicumOn), capsicumOn.size());
        ASSERT_TRUE(d.until([&] { return knifeVisible() && ready(); }, 120));
        const float percent = v->board().timer(PizzaView::foodOfItem(0))->percentage();
        const Vec2 knifeAt = knife()->position();
        stroke(r.by, false, r.press);
        EXPECT_EQ(playCount("knife cut.mp3"), r.cuts ? 1 : 0);
        EXPECT_FLOAT_EQ(v->board().timer(PizzaView::foodOfItem(0))->percentage(), r.cuts ? percent - 15 : percent);
        EXPECT_EQ(knife()->position() != knifeAt, r.cuts) << "the knife moves on only after a cut";
        EXPECT_FALSE(v->board().held());
    }
}

// The first capsicum and onion slices fly off the screen; four of five stay on the board.
TEST_F(PizzaChopping, TheFirstSliceOfCapsicumAndOnionLeavesTheScreen) {
    const Steps steps = choppingPlay();
    for (int k : {0, 1}) {
        SCOPED_TRACE(k == 0 ? "capsicum" : "onion");
        v = chopping();
        playTo(steps, "cut", k == 0 ? 1 : 6);
        Steps cuts;
        for (int i = 0; i < 4; ++i) cuts.push_back(cut());
        ASSERT_EQ(play(cuts), cuts.size());
        d.seconds(0.6);
        const int food = PizzaView::foodOfItem(k);
        EXPECT_GT(v->board().slice(food, 0)->position().x, 10000);
        for (int s = 1; s < 4; ++s) {
            const Vec2 at = v->board().slice(food, s)->position();
            EXPECT_TRUE(at.x > 400 && at.x < 700) << "slice " << s;
        }
    }
}

// The cheese: four cuts leave the cut block at 250 with the knife at (541, 422), no plate and no
// arrow; four more crush it, and then the plate comes and the arrow points at the pile.
TEST_F(PizzaChopping, CheeseIsCutThenCrushed) {
    const Steps steps = choppingPlay();
    playTo(steps, "cut", 15);
    const int cheese = PizzaView::foodOfItem(3);
    Steps four;
    for (int i = 0; i < 4; ++i) four.push_back(cut());
    ASSERT_EQ(play(four), 4u);
    d.seconds(0.6);
    eng::ProgressTimer* block = v->board().timer(cheese, 1);
    EXPECT_TRUE(block->isVisible());
    EXPECT_EQ(block->opacity(), 250);
    EXPECT_EQ(block->position(), kitchen::S(442, 415)) << "moved 60 to the left";
    EXPECT_EQ(knife()->position(), kitchen::S(541, 422));
    EXPECT_FALSE(v->pileOfItem(3)->isVisible());
    EXPECT_LT(v->servingPlate()->position().x, 0) << "the plate waits";
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    ASSERT_EQ(play(four), 4u);
    EXPECT_TRUE(v->pileOfItem(3)->isVisible());
    EXPECT_FALSE(knife()->isVisible());
    d.seconds(0.8);
    EXPECT_EQ(v->servingPlate()->position(), kitchen::S(150, 518));
    EXPECT_TRUE(arrowAtDesign(587, 459));
    EXPECT_EQ(playCount("knife cut.mp3"), 5 + 5 + 4 + 8);
}

// A pile let go short of the plate jumps back (the crushed cheese to (570, 416), not where it was
// shown) and the arrow points at (587, 459) again; an item let go short of the board goes back to
// its slot.
TEST_F(PizzaChopping, MissedDropsJumpBack) {
    struct Row {
        const char* what;
        const char* before;  // the row of the play the drop belongs to
        int item;            // 0..4: the pile of that item; -1: the capsicum's panel item
        Vec2 rest;           // design point (the item: its slot)
    };
    const Row rows[] = {
        {"capsicum item", "food 1 onto the board", -1, {}},
        {"capsicum pile", "pile 1 onto the plate", 0, {585, 411}},
        {"crushed cheese pile", "pile 4 onto the plate", 3, {570, 416}},
    };
    const Steps steps = choppingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        v = chopping();
        playTo(steps, r.before);
        waitReady();
        eng::Node* n = r.item < 0 ? shown(item(1)) : v->pileOfItem(r.item);
        ASSERT_NE(n, nullptr);
        carryAndRelease(n, world(380, 650));
        EXPECT_FALSE(v->itemHeld);
        d.seconds(0.55);
        if (r.item < 0) {
            EXPECT_FALSE(f().carrier->isVisible());
            EXPECT_TRUE(f().panel.tool(0)->isVisible());
            EXPECT_EQ(f().carrier->position(), f().panel.tool(0)->position());
            EXPECT_TRUE(arrowOnTool(0));
        } else {
            EXPECT_EQ(n->position(), kitchen::S(r.rest.x, r.rest.y));
            EXPECT_TRUE(arrowAtDesign(587, 459));
        }
    }
}

// A tap on an item not yet due, or on one whose food is done, shakes it and takes nothing.
TEST_F(PizzaChopping, WrongTapsOnlyShake) {
    struct Row {
        const char* when;
        int foodsDone;
        int item;  // from 0
    };
    const Row rows[] = {{"at the start", 0, 1}, {"after the capsicum, the capsicum", 1, 0}, {"after the capsicum", 1, 2}};
    const Steps steps = choppingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.when);
        v = chopping();
        if (r.foodsDone > 0) playTo(steps, "food 2 onto the board");
        ASSERT_TRUE(d.until([&] { return ready() && f().panel.isNext(r.foodsDone); }, 600));
        eng::Node* tool = f().panel.tool(r.item);
        const int shakes = playCount("Vibrate sound.mp3");
        d.tap(Driver::tapPoint(tool));
        d.seconds(0.6);
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes + 1);
        EXPECT_TRUE(tool->isVisible());
        EXPECT_FALSE(v->itemHeld);
        EXPECT_FALSE(f().carrier->isVisible() && f().carrier->position().x < 10000) << "nothing taken";
    }
}

// A page turn hides the other page's items and check marks at once and pops the new page's in
// 0.1 s apart (page 2 from 0.1 s, page 1 from 0 s).
TEST_F(PizzaChopping, PagingHidesAtOnceAndPopsInOneTenthApart) {
    waitReady();
    d.seconds(1.5);  // the first page's slide-ins are over
    struct Row {
        bool down;
        std::vector<int> items;  // the new page's, from 0
        float first;             // the first one's pop-in delay
    };
    for (const Row& r : {Row{true, {4, 5}, 0.1f}, Row{false, {0, 1, 2, 3}, 0}}) {
        SCOPED_TRACE(r.down ? "down" : "up");
        waitReady();
        d.down(Driver::tapPoint(r.down ? f().panel.nextButton() : f().panel.prevButton()));
        d.frame();  // the press turns the page
        const uint64_t pressed = d.frameCount();
        d.up(Vec2(5, 5));
        auto scaleAt = [&](int k, float seconds) {
            while (d.frameCount() < pressed + uint64_t(seconds * 60 + 0.5f)) d.frame();
            return f().panel.tool(k)->scaleX();
        };
        for (int k = 0; k < 6; ++k)
            if (std::find(r.items.begin(), r.items.end(), k) == r.items.end()) {
                EXPECT_EQ(f().panel.tool(k)->scaleX(), 0) << "item " << k + 1 << " hidden at once";
            }
        for (size_t j = 0; j < r.items.size(); ++j) {
            const int k = r.items[j];
            const float popIn = r.first + 0.1f * float(j);
            if (popIn > 0) {
                EXPECT_EQ(scaleAt(k, popIn - 1.0f / 60), 0) << "item " << k + 1 << " before its turn";
            }
            EXPECT_GT(scaleAt(k, popIn + 3.0f / 60), 0) << "item " << k + 1 << " on its turn";
            EXPECT_GT(f().panel.mark(k)->scaleX(), 0) << "its check mark with it";
        }
        d.seconds(1.2);
    }
}

// No touch reaches the screen before 2.5 s, nor for 3.2 s after a finished food.
TEST_F(PizzaChopping, TouchesWaitAtTheStartAndAfterEachFood) {
    d.seconds(2.4);
    d.tap(Driver::tapPoint(f().panel.tool(0)));
    EXPECT_FALSE(v->itemHeld);
    EXPECT_EQ(playCount("common pick.mp3"), 0);
    d.seconds(0.1);
    EXPECT_TRUE(f().gate.touchEnabled());

    const Steps steps = choppingPlay();
    ASSERT_EQ(play(upTo(steps, "pile 1 onto the plate")), rowOf(steps, "pile 1 onto the plate") + 1);
    ASSERT_TRUE(d.until([&] { return !f().gate.touchEnabled(); }, 120)) << "the step's listener hold";
    const uint64_t off = d.frameCount();
    ASSERT_TRUE(d.until([&] { return arrowOnTool(1); }, 300));
    EXPECT_NEAR(double(d.frameCount() - off), 180, 2) << "the arrow 3 s after the star's call";
    const int picks = playCount("common pick.mp3");
    d.tap(Driver::tapPoint(f().panel.tool(1)));
    EXPECT_FALSE(v->itemHeld);
    EXPECT_EQ(playCount("common pick.mp3"), picks);
    ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled(); }, 60));
    EXPECT_NEAR(double(d.frameCount() - off), 192, 2) << "3.2 s";
}

// After the cheese no arrow shows until the pulsing down button is pressed; 0.8 s after the page
// turn the arrow points at the butter (slot 5).
TEST_F(PizzaChopping, AfterTheCheeseTheArrowWaitsForPageTwo) {
    const Steps steps = choppingPlay();
    playTo(steps, "page 2");
    eng::Sprite* down = f().panel.nextButton();
    ASSERT_TRUE(d.until([&] { return down->numberOfRunningActions() > 0; }, 300)) << "the pulse";
    waitReady();
    d.seconds(1.0);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    d.tap(Driver::tapPoint(down));
    d.seconds(0.75);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    d.seconds(0.1);
    EXPECT_TRUE(arrowOnTool(4));
    EXPECT_EQ(down->numberOfRunningActions(), 0) << "the pulse ended";
}

// A pile on its way to the plate is not taken again: one star, and the panel comes back to its
// place (a second landing would move it off the screen for good).
TEST_F(PizzaChopping, ALandedPileIsNotTakenAgain) {
    const Steps steps = choppingPlay();
    playTo(steps, "pile 1 onto the plate");
    waitReady();
    eng::Sprite* pile = v->pileOfItem(0);
    ASSERT_TRUE(dragUntil(pile, world(203, 568), landed()));
    d.seconds(0.2);
    dragFrom(Driver::tapPoint(pile), world(210, 580), nullptr, 6);
    EXPECT_FALSE(v->itemHeld);
    d.seconds(3.5);
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), 1);
    EXPECT_EQ(f().panel.layer()->position(), Vec2(0, 0));
    EXPECT_TRUE(f().panel.isNext(1));
}
