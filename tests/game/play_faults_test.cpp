// Faults found by playing the dishes as a new player would, a row each, each played from its screen
// through the dish's step table and then the moves that showed the fault: an item taken again on
// its way back to its rest, an item that has done its job pressed again, a held tool's loop under
// the failure board, a page turned just before a hand-over.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio.h"
#include "frame/globals.h"
#include "tests/game/icecream_driving.h"
#include "tests/game/macaroni_driving.h"
#include "tests/game/milkshake_driving.h"
#include "tests/game/noodles_driving.h"
#include "tests/game/pizza_driving.h"
#include "tests/game/taco_driving.h"

using namespace kitchen_testing;

namespace {

struct FaultRow {
    const char* name;
    std::function<void(KitchenDriving&)> play;
};

std::ostream& operator<<(std::ostream& o, const FaultRow& r) { return o << r.name; }

// Presses at `from`, goes to `to` in `moves` moves (a frame each) and lets go there.
void swipe(KitchenDriving& t, Vec2 from, Vec2 to, int moves) {
    t.d.down(from);
    t.d.frame();
    for (int k = 1; k <= moves; ++k) {
        t.d.move(from + (to - from) * (float(k) / float(moves)));
        t.d.frame();
    }
    t.d.up(to);
    t.d.frame();
}

bool parked(const eng::Node* n) { return n->position().x > 50000; }

// Frames (at most `cap`) until the point of the screen lies on the node; false when it never did.
bool untilOver(KitchenDriving& t, const eng::Node* n, Vec2 screenPoint, int cap) {
    return t.d.until([&] { return n->boundingBox().containsPoint(screenPoint); }, cap);
}

// The macaroni's set-aside wok lifted for the strainer and let go short of it. Pressed again at
// its place early in the jump back (the carried wok elsewhere), the hidden wok takes nothing; taken
// again as the carried wok passes over its place, the wok follows the finger to the strainer, and
// the strainer's meter is armed on it there, not on a parked item.
void macaroniWokToTheStrainer(KitchenDriving& t) {
    auto* v = t.start<Macaroni_view>(3, "Macaroni_view");
    macaroni_testing::MacaroniPlay m(t.d, [v] { return v; });
    const Steps reach = m.wok() + before(m.sauce(), "milk fetched");
    ASSERT_EQ(t.play(reach), reach.size());
    eng::Node* wok = t.shown("mac_kadhai_done.png");
    ASSERT_NE(wok, nullptr);
    const Vec2 place = Driver::tapPoint(wok);
    const Vec2 placeHere = wok->position();
    const Vec2 strainer = t.world(576, 653);

    t.carryAndRelease(wok, t.world(420, 640));
    t.d.frame(2);
    swipe(t, place, strainer, 4);
    ASSERT_TRUE(t.d.until([&] { return parked(m.carried()) && t.shown("mac_kadhai_done.png"); }, 60));
    t.d.seconds(1.2);
    EXPECT_EQ(m.carried()->tag(), 5) << "the strainer's step armed by a press on the hidden wok";
    EXPECT_FALSE(t.f().meter.starting() || t.f().meter.ticking());

    ASSERT_EQ(t.shown("mac_kadhai_done.png"), wok);
    t.carryAndRelease(wok, t.world(420, 640));
    ASSERT_TRUE(untilOver(t, m.carried(), placeHere, 40));
    ASSERT_FALSE(parked(m.carried()));
    swipe(t, place, strainer, 4);
    ASSERT_TRUE(t.play(m.sub(6))) << "the wok never came over the strainer";
    EXPECT_EQ(m.carried()->position(), Vec2(576, 653));
    EXPECT_EQ(t.shown("mac_kadhai_done.png"), m.carried()) << "the set-aside wok shown again beside the carried one";
    const size_t words = StoerString.size();
    ASSERT_TRUE(t.play(m.meter("strain")));
    ASSERT_EQ(StoerString.size(), words + 1);
    EXPECT_EQ(StoerString.back(), "Perfect");
    EXPECT_FALSE(ViewFail);
}

// The macaroni oven's raw tray let go short of the oven and taken again on its jump back: it stops
// there, follows the finger into the oven and stays in it.
void macaroniTrayTakenAgain(KitchenDriving& t) {
    auto* v = t.start<macarani_view_2>(3, "macarani_view_2");
    macaroni_testing::OvenPlay oven(t.d, [v] { return v; });
    const Steps reach = oven.doorOpened();
    ASSERT_EQ(t.play(reach), reach.size());
    t.carryAndRelease(v->tray(), t.world(300, 330));
    t.d.frame(8);
    ASSERT_TRUE(v->tray()->numberOfRunningActions() > 0) << "no jump back";
    const uint64_t dropped = t.dragUntil(v->tray(), t.world(515, 444), [v] { return v->tray()->opacity() == 255; });
    ASSERT_NE(dropped, 0u) << "the tray never went into the oven";
    t.d.seconds(0.6);
    EXPECT_EQ(v->tray()->position(), Vec2(536, 410));
    EXPECT_FALSE(t.arrowAtDesign(140, 330)) << "the arrow on the table";
    EXPECT_TRUE(t.arrowAtDesign(469, 250)) << "the arrow at the open door";
    EXPECT_EQ(v->door()->opacity(), 250);
}

// The noodles' spoon let go short of the bowl and pressed again 10 frames into its hop home: it
// follows the finger to the bowl, and the arrow stays away from its home.
void noodlesSpoonTakenAgain(KitchenDriving& t) {
    noodles_testing::NoodlesSteps n(t);
    NoodlesView1* v = n.startSecond();
    const Steps all = n.secondScreen(1);
    const Steps reach = before(all, "the spoon to the bowl");
    ASSERT_EQ(t.play(reach), reach.size());
    t.waitReady();
    t.carryAndRelease(v->spoon(), t.world(450, 600));
    t.d.frame(10);
    ASSERT_GT(v->spoon()->numberOfRunningActions(), 0) << "no hop home";
    const uint64_t at = t.dragUntil(v->spoon(), t.world(637, 496), [&t] { return !t.f().objectDrag; });
    EXPECT_NE(at, 0u) << "the spoon never reached the bowl";
    t.d.seconds(0.6);
    EXPECT_EQ(v->frame().stepState, NoodlesView1::kSpoonTap);
    EXPECT_FALSE(t.arrowAtDesign(301, 566)) << "the arrow at the spoon's home";
    ASSERT_TRUE(t.play(Step::meter(noodles_testing::nodeOf([v] { return static_cast<eng::Node*>(v->spoon()); }))));
    EXPECT_EQ(StoerString.back(), "Perfect");
}

// The milkshake's sugar bags (the bowl's, then the blender's) held until their meters fail: the
// pour's loop ends with the fail, as the release would have ended it, and stays off under the board.
void milkshakeSugarHeldToTheFail(KitchenDriving& t) {
    using namespace milkshake_testing;
    for (int state : {milkshake::kSugarBag, milkshake::kBlenderSugar}) {
        SCOPED_TRACE(state);
        milkshakeview* v = startMilkshake(t);
        const std::string hold = "the carried item in state " + std::to_string(state);
        const Steps reach = steps(t.d, movesBefore(dishMoves(), hold)) +
                            Steps{Step::until([v, state] { return v->sceneState() == state; }, "the bag"), Step::wait(0.6)};
        ASSERT_EQ(t.play(reach), reach.size());
        t.waitReady();
        t.d.down(Driver::tapPoint(v->carried()));
        t.d.frame();
        ASSERT_TRUE(t.playing("flour pour.mp3"));
        ASSERT_TRUE(t.d.until([] { return !StoerString.empty() && StoerString.back() == "Fail"; }, 900));
        EXPECT_FALSE(t.playing("flour pour.mp3")) << "the pour loops on after the fail";
        ASSERT_TRUE(t.d.until([&t] { return t.boards() > 0; }, 120));
        t.d.seconds(1);
        EXPECT_FALSE(t.playing("flour pour.mp3")) << "the pour loops under the failure board";
        t.d.up(Driver::tapPoint(v->carried()));
        t.d.frame();
    }
}

// The taco oven: once the first baked tortilla is on its plate, the switch that has been switched
// off takes no tap, so the door does not open again and tool 2 does not bring the plate a second
// time.
void tacoSwitchAfterTheBake(KitchenDriving& t) {
    t.start<TacoView1>(taco_testing::kDish, "TacoView1");
    const taco_testing::TacoSteps steps([&t] { return t.screen_; });
    const Steps reach = upTo(steps.ovenPlay(), "tortilla 1 out");
    ASSERT_EQ(t.play(reach), reach.size());
    TacoView1* v = steps.oven();
    const float plateY = v->rotiPlate()->position().y;
    t.waitReady();
    const int clicks = t.playCount("oven on off.mp3");
    const int stars = t.playCount("ToolCompletionPar.mp3");
    t.d.tap(Driver::tapPoint(v->oven().ovenSwitch()));
    EXPECT_EQ(t.playCount("oven on off.mp3"), clicks) << "the switched-off switch answered";
    t.d.seconds(0.3);
    t.d.tap(Driver::tapPoint(v->oven().door()));
    t.d.seconds(0.3);
    t.d.tap(Driver::tapPoint(v->frame().panel.tool(2)));
    t.d.seconds(1.5);
    EXPECT_EQ(v->rotiPlate()->position().y, plateY) << "the plate brought in a second time";
    EXPECT_EQ(t.playCount("ToolCompletionPar.mp3"), stars) << "a second star for tool 2";
}

// The pizza's roller, hidden once the rolling is done, takes no touch: a press where it lies and a
// move while the board and the dough move aside do not run the rolling's finish again.
void pizzaHiddenRoller(KitchenDriving& t) {
    auto* v = t.start<PizzaView2>(pizza_testing::kDish, "PizzaView2");
    const Steps reach = upTo(pizza_testing::rollingPlay(t), "rolling");
    ASSERT_EQ(t.play(reach), reach.size());
    ASSERT_FALSE(v->roller()->isVisible());
    ASSERT_TRUE(t.d.until([v] { return v->dough()->numberOfRunningActions() > 0; }, 120)) << "the dough never moved aside";
    t.d.frame(6);
    const Vec2 at = Driver::tapPoint(v->roller());
    const int picks = t.playCount("common pick.mp3");
    t.d.down(at);
    t.d.frame();
    t.d.move(at + Vec2(10, 0));
    t.d.frame();
    t.d.up(at + Vec2(10, 0));
    t.d.frame();
    EXPECT_EQ(t.playCount("common pick.mp3"), picks) << "the hidden roller was taken";
    EXPECT_GT(v->dough()->numberOfRunningActions(), 0) << "the dough stopped on its way";
    ASSERT_TRUE(t.d.until([v] { return v->dough()->tag() == PizzaView2::kRolled; }, 120));
    EXPECT_EQ(v->dough()->position(), Vec2(130, 527));
    EXPECT_EQ(v->toolCode, 2);
    t.d.seconds(2);
    EXPECT_EQ(v->toolCode, 2);
}

// The ice cream's batter: the page turned down between the can's step lock and its hand-over. The
// arrow waits for the water jug's page (it is not put at the egg's slot); back on page 1 it points
// at the jug.
void iceCreamPageTurnBeforeTheHandOver(KitchenDriving& t) {
    using namespace icecream_testing;
    auto* v = t.start<IceCreamView>(kDish, "IceCreamView");
    const BatterPlay batter([v] { return v; });
    const Steps reach = upTo(batter.all(), "tap 0");
    ASSERT_EQ(t.play(reach), reach.size());
    ASSERT_TRUE(t.d.until([&t] { return t.f().gate.touchEnabled(); }, 400));
    ASSERT_FALSE(t.f().panel.isNext(1)) << "the hand-over came with the listener";
    t.tapShown(kPageDown);
    ASSERT_TRUE(t.d.until([&t] { return t.f().panel.isNext(1); }, 60));
    EXPECT_EQ(t.f().panel.page(), 1);
    t.d.seconds(2.5);
    EXPECT_FALSE(arrowOnItem(t.f(), 1)) << "the arrow at the egg's slot";
    t.waitReady();
    t.tapShown(kPageUp);
    ASSERT_TRUE(t.d.until([&t] { return arrowOnItem(t.f(), 1); }, 200)) << "no arrow on the water jug";
    ASSERT_EQ(t.play(batter.item(1)), batter.item(1).size());
}

const std::vector<FaultRow>& rows() {
    static const std::vector<FaultRow> all = {
        {"MacaroniWokToTheStrainer", macaroniWokToTheStrainer},
        {"MacaroniTrayTakenAgain", macaroniTrayTakenAgain},
        {"NoodlesSpoonTakenAgain", noodlesSpoonTakenAgain},
        {"MilkshakeSugarHeldToTheFail", milkshakeSugarHeldToTheFail},
        {"TacoSwitchAfterTheBake", tacoSwitchAfterTheBake},
        {"PizzaHiddenRoller", pizzaHiddenRoller},
        {"IceCreamPageTurnBeforeTheHandOver", iceCreamPageTurnBeforeTheHandOver},
    };
    return all;
}

class PlayFaults : public KitchenDriving, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(PlayFaults, PlayedAsAPlayerWould) {
    GetParam().play(*this);
    expectPackageComplete();
}

INSTANTIATE_TEST_SUITE_P(Dishes, PlayFaults, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<FaultRow>& i) { return std::string(i.param.name); });

}  // namespace
