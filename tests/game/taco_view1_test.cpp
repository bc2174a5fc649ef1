// The taco's oven screen played by the test driver from its own scene to the filling screen: the
// door, the three sprays and loads, the bake, the tortillas out; what it keeps on purpose (landings
// that ignore the door, the bake with tortillas still on the plate, the missed drop repeated in
// place); the switch that takes no tap once switched off; nothing rated.
#include "dishes/taco/taco_view1.h"

#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/taco_driving.h"

using namespace kitchen_testing;
using namespace taco_testing;

namespace {

class TacoOven : public TacoDriving {
protected:
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    void SetUp() override {
        view = start<TacoView1>(kDish, "TacoView1");
        ASSERT_NE(view, nullptr);
    }
    void playTo(const std::string& note) {
        const Steps rows = upTo(steps.ovenPlay(), note);
        ASSERT_EQ(play(rows), rows.size());
    }
    // Goes on from the row with the note `from` (played already) to the one with `to`.
    void playOn(const std::string& from, const std::string& to) {
        const Steps rows = upTo(rowsAfter(steps.ovenPlay(), from), to);
        ASSERT_EQ(play(rows), rows.size());
    }

    TacoView1* view = nullptr;
};

// The filling screen follows 0.5 s after the last tortilla lands on the plate; nothing is rated.
TEST_F(TacoOven, PlayedThroughToTheFillingScreen) {
    playTo("the arrow at tortilla 3, baked");
    waitReady();
    const uint64_t landed = dragUntil(view->tortilla(2), world(722, 330),
                                      [this] { return view->tortilla(2)->tag() == TacoView1::kServed; });
    ASSERT_NE(landed, 0u);
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "TacoView2"; }, 120));
    EXPECT_EQ(d.frameCount() - landed, 30u);
    EXPECT_TRUE(StoerString.empty());
    expectPackageComplete();
}


// The spray can's reward star comes with its third visit only.
TEST_F(TacoOven, SprayCanStarOnTheThirdVisit) {
    playTo("tortilla 2 in");
    d.seconds(3);
    EXPECT_FALSE(f().panel.mark(1)->isVisible());
    EXPECT_EQ(view->canVisits(), 2);
    playOn("tortilla 2 in", "tortilla 3 in");
    EXPECT_TRUE(d.until([&] { return f().panel.mark(1)->isVisible(); }, 300));
    EXPECT_EQ(view->sprays(), 3);
}

// A tortilla dropped in while the door is still shut lands all the same and makes the door ready
// to shut: its first opening never comes. Shut then, the oven bakes with two tortillas still on
// the plate, and the baked look comes to all three.
TEST_F(TacoOven, LandingIgnoresTheDoorAndTheBakeTakesAllThree) {
    const Steps rows = {
        Step::tap(KitchenDriving::picture(kOvenTool, 1)),
        steps.arrowOn(1), Step::tap(KitchenDriving::picture(kOvenTool, 2)),
        steps.arrowShownAt(650, 447, "the spray can"), Step::tap("Taciview_oilspray.png"),
        steps.arrowShownAt(781, 348, "the oiled tortilla"),
        Step::drag(steps.tortilla(0), steps.at(329, 415), steps.tagged(0, TacoView1::kInOven)),
    };
    ASSERT_EQ(play(rows), rows.size());
    eng::Sprite* door = view->oven().door();
    EXPECT_EQ(door->opacity(), kitchen::kDoorToShut);
    EXPECT_EQ(door->scaleY(), 1);
    waitReady();
    d.tap(Driver::tapPoint(door));
    EXPECT_TRUE(played("oven close.mp3"));
    ASSERT_EQ(play({steps.arrowShownAt(578, 462, "the switch"), Step::tap(steps.ovenSwitch())}), 2u);
    EXPECT_FALSE(played("oven open.mp3"));
    d.seconds(5.1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Driver::pictureOf(view->tortilla(i)), "Tacoimage_oven.png") << i;
        EXPECT_FALSE(view->oilLayer(i)->isVisible()) << i;
        EXPECT_FLOAT_EQ(view->tortilla(i)->scaleX(), 1) << i;
    }
    EXPECT_EQ(view->tortilla(1)->tag(), TacoView1::kOnPlate);
}

// A missed drop hops the tortilla back and leaves it in hand: every later release hops it again in
// place (its hint with it), and a drag from anywhere carries it on and lands it.
TEST_F(TacoOven, MissedDropRepeatsUntilTheTortillaLands) {
    playTo("the arrow at the oiled tortilla");
    waitReady();
    eng::Sprite* t = view->tortilla(0);
    carryAndRelease(t, world(600, 600));
    EXPECT_TRUE(view->held());
    d.seconds(0.3);
    EXPECT_EQ(t->position(), kitchen::S(778, 320));
    EXPECT_TRUE(arrowAtDesign(279, 455));
    const Vec2 elsewhere = world(100, 700);
    d.tap(elsewhere);
    EXPECT_GT(t->numberOfRunningActions(), 0) << "no hop in place";
    d.seconds(0.3);
    EXPECT_EQ(t->position(), kitchen::S(778, 320));
    EXPECT_EQ(t->tag(), TacoView1::kOiled);
    EXPECT_TRUE(dragFrom(elsewhere, world(329, 415), [t] { return t->tag() == TacoView1::kInOven; }) != 0);
    EXPECT_FALSE(view->held());
    EXPECT_EQ(t->position(), kitchen::S(161, 392));
}

// A finger that did not take the tortilla again leaves its hop back alone: pressed elsewhere and
// moved over the oven during the hop, it lands nothing; the hop ends at the rest.
TEST_F(TacoOven, HopBackIsLeftAloneByAnotherFinger) {
    playTo("the arrow at the oiled tortilla");
    waitReady();
    eng::Sprite* t = view->tortilla(0);
    carryAndRelease(t, world(600, 600));
    ASSERT_TRUE(f().items.goingBack(t));
    d.down(world(100, 700));
    d.frame();
    d.move(world(329, 415));
    d.frame();
    EXPECT_EQ(t->tag(), TacoView1::kOiled) << "landed in the oven on its way back";
    EXPECT_NE(view->oven().door()->opacity(), kitchen::kDoorToShut);
    d.seconds(0.3);
    EXPECT_EQ(t->position(), kitchen::S(778, 320));
    EXPECT_TRUE(view->held());
    d.up(world(329, 415));
    d.seconds(0.3);
    EXPECT_EQ(t->position(), kitchen::S(778, 320));
    EXPECT_EQ(t->tag(), TacoView1::kOiled);
}

// The bake's loop plays from 9.7 s after the switch-on until the switch-off stops every effect; the
// switch has then done its job (opacity 255, as the other ovens): a second tap does nothing.
TEST_F(TacoOven, SwitchOffStopsTheBakeOnce) {
    playTo("switch on");
    const uint64_t on = d.frameCount() - 1;
    ASSERT_TRUE(d.until([&] { return playing("oven run sound.mp3"); }, 700));
    EXPECT_EQ(d.frameCount() - on, 582u);
    playOn("switch on", "switch off");
    EXPECT_FALSE(playing("oven run sound.mp3"));
    eng::Sprite* button = view->oven().ovenSwitch();
    EXPECT_EQ(button->opacity(), kitchen::kIdle);
    EXPECT_EQ(view->oven().door()->opacity(), kitchen::kDoorToReopen);
    const int clicks = playCount("oven on off.mp3");
    waitReady();
    d.tap(Driver::tapPoint(button));
    EXPECT_EQ(playCount("oven on off.mp3"), clicks);
    EXPECT_EQ(view->oven().door()->opacity(), kitchen::kDoorToReopen);
    EXPECT_TRUE(arrowAtDesign(287, 535));
}

}  // namespace
