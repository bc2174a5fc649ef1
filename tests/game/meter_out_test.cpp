// A timing meter left alone loses the dish, on every screen with a meter: the screen is played to
// a meter (a tap step or a hold kept down), then nothing more is done. "Fail" is recorded after the
// words so far, the listener goes off, the failure board comes 1 s later, its button leads back
// to the level book without paying, and the dish's done flag stays as it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "dishes/macaroni/macaroni_view.h"
#include "dishes/milkshake/milkshake_view.h"
#include "dishes/panipuri/pani_puri_start1.h"
#include "dishes/panipuri/pani_puri_start2.h"
#include "dishes/panipuri/panipuri_view1.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "dishes/samosa/samosa_view3.h"
#include "dishes/spaghetti/spaghetti_view.h"
#include "dishes/spaghetti/spaghetti_view1.h"
#include "dishes/trifle/triffle_view.h"
#include "tests/game/noodles_driving.h"
#include "tests/game/burger_driving.h"
#include "tests/game/icecream_driving.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/score_board.h"
#include "tests/game/brownie_driving.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/macaroni_driving.h"
#include "tests/game/milkshake_driving.h"
#include "tests/game/panipuri_driving.h"
#include "tests/game/pizza_driving.h"
#include "tests/game/salad_driving.h"
#include "tests/game/spaghetti_driving.h"
#include "tests/game/trifle_driving.h"
#include "tests/game/taco_driving.h"

using namespace kitchen_testing;

namespace {

struct MeterOutRow {
    const char* name;  // test name: the screen and its step
    int dish;
    // Starts the screen and plays it up to a running meter (a hold left pressed, where it holds).
    std::function<void(KitchenDriving&)> reach;
    std::vector<Words> before;  // the words recorded before the meter
    bool touchOff = true;       // the fail switches the listener off (not on the samosa's screens)
    // What else must hold once the board is up (a loop stopped, say), and after the book is back.
    std::function<void(KitchenDriving&)> onBoard = nullptr, inBook = nullptr;
};

std::ostream& operator<<(std::ostream& o, const MeterOutRow& r) { return o << r.name; }

bool playing(const KitchenDriving& t, const std::string& file) {
    for (unsigned id : t.d.audio().playingIds())
        if (t.d.audio().fileOf(id) == file) return true;
    return false;
}

const std::vector<MeterOutRow>& rows() {
    static const std::vector<MeterOutRow> all = {
        {"SamosaFryingOil", 0,
         [](KitchenDriving& t) {
             t.start<SamosaView3>(0, "SamosaView3");
             t.play({Step::wait(2.5), Step::tap("Samosa_4_panelItme_1.png"), Step::wait(4.2),
                     Step::tap("Samosa_4_panelItme_2.png"), Step::wait(4.2), Step::tap("BurgerView2StoveImgBtn.png"),
                     Step::wait(0.6), Step::tap("Samosa_4_panelItme_3.png")});
         },
         {},
         false,
         [](KitchenDriving& t) { EXPECT_FALSE(playing(t, "stove ideal sound.mp3")); },
         nullptr},
        {"TrifleBrowniePieces", trifle_testing::kTrifle,
         [](KitchenDriving& t) {
             trifle_testing::startTrifle(t);
             t.play(t.takeNext(0) + t.takeNext(1) + Steps{trifle_testing::armed(t, 1)});
         },
         {},
         true,
         nullptr,
         nullptr},
        {"PaniPuriDoughFlour", 1,
         [](KitchenDriving& t) {
             auto* v = t.start<PaniPuriStart1>(1, "PaniPuriStart1");
             t.play(panipuri_testing::doughSteps(t, v, 1) + panipuri_testing::doughTake(t, 1) +
                    Steps{panipuri_testing::doughUse(t, v, 1, 0).front()});
         },
         {},
         true,
         nullptr,
         nullptr},
        {"PaniPuriDoughSaltHeld", 1,
         [](KitchenDriving& t) {
             auto* v = t.start<PaniPuriStart1>(1, "PaniPuriStart1");
             t.play(panipuri_testing::doughSteps(t, v, 2) + panipuri_testing::doughTake(t, 2) +
                    Steps{Step::until([&t, v] { return t.ready() && v->shaker()->numberOfRunningActions() == 0; }),
                          Step::call([&t, v] { t.d.down(Driver::tapPoint(v->shaker())); })});
         },
         {kPerfect},
         true,
         // The finger comes up under the board: the screen, its listener off, never hears it.
         [](KitchenDriving& t) {
             t.d.up(Vec2(600, 600));
             t.d.frame();
             EXPECT_EQ(t.f().meter.markerY() > 651, true);
         },
         nullptr},
        {"PaniPuriFryingOil", 1,
         [](KitchenDriving& t) {
             auto* v = t.start<PaniPuriStart2>(1, "PaniPuriStart2");
             t.play(panipuri_testing::fryingSteps(t, v, 2) + panipuri_testing::fryingTake(t, 2));
         },
         {},
         true,
         nullptr,
         nullptr},
        {"PaniPuriFillingMash", 1,
         [](KitchenDriving& t) {
             auto* v = t.start<PanipuriView1>(1, "PanipuriView1");
             t.play(panipuri_testing::fillingSteps(t, v, 3) + panipuri_testing::fillingTake(t, 3));
         },
         {},
         true,
         nullptr,
         nullptr},
        {"PaniPuriFillingCoriander", 1,
         [](KitchenDriving& t) {
             auto* v = t.start<PanipuriView1>(1, "PanipuriView1");
             t.play(panipuri_testing::fillingSteps(t, v, 7) + panipuri_testing::fillingTake(t, 7));
         },
         std::vector<Words>(4, kPerfect),
         true,
         nullptr,
         nullptr},
        {"NoodlesSoySauce", noodles_testing::kDish,
         [](KitchenDriving& t) {
             noodles_testing::NoodlesSteps n(t);
             n.startFirst();
             Steps s = n.firstScreen(5);
             s.insert(s.end(), {n.untilArrowOnTool(5), n.tool(5)});
             t.play(s);
         },
         {kPerfect, kPerfect},
         true,
         {},
         {}},
        // The burner plays on under the board and stops when the board leaves for the book.
        {"BurgerFryingOil", 9,
         [](KitchenDriving& t) {
             t.start<BurgerView2>(9, "BurgerView2");
             const Steps steps = burger_testing::fryingPlay(t);
             t.play(Steps(steps.begin(), steps.begin() + long(burger_testing::rowOf(steps, "oil tap"))));
         },
         {},
         true,
         [](KitchenDriving& t) { EXPECT_TRUE(playing(t, "stove ideal sound.mp3")); },
         [](KitchenDriving& t) {
             EXPECT_FALSE(playing(t, "stove ideal sound.mp3"));
             unsigned loop = 0;
             bool stopped = false;
             for (const eng::SoundEvent& e : t.d.audio().log()) {
                 if (e.kind == eng::SoundEvent::Play && e.file == "stove ideal sound.mp3") loop = e.id;
                 stopped = stopped || (loop && e.kind == eng::SoundEvent::Stop && e.id == loop);
             }
             EXPECT_TRUE(stopped) << "the burner stopped by its id";
         }},
        {"BurgerMixingSaltHeld", 9,
         [](KitchenDriving& t) {
             t.start<BurgerView1>(9, "BurgerView1");
             const Steps steps = burger_testing::mixingPlay(t);
             const size_t salt = burger_testing::rowOf(steps, "salt hold");
             t.play(Steps(steps.begin(), steps.begin() + long(salt)));
             t.waitReady();
             t.d.down(t.world(300, 150));
             t.d.frame();
         },
         {kPerfect, kPerfect, kPerfect},
         true,
         // The finger comes off (the release is no longer taken) before the board's button.
         [](KitchenDriving& t) {
             t.d.up(t.world(300, 150));
             t.d.frame();
             EXPECT_EQ(StoerString.size(), 4u);
         },
         {}},
        // The sizzle started with the oil plays on under the failure board until it leaves.
        {"SpaghettiSauceOnion", 2,
         [](KitchenDriving& t) {
             t.start<SpaghettiView>(2, "SpaghettiView");
             t.play(spaghetti_testing::upTo(spaghetti_testing::saucePlay(t), "pick 2"));
         },
         {kPerfect},
         true,
         [](KitchenDriving& t) { EXPECT_TRUE(playing(t, spaghetti_testing::kSizzle)); },
         [](KitchenDriving& t) { EXPECT_FALSE(playing(t, spaghetti_testing::kSizzle)); }},
        // The sizzle started with the oil's tap stops with the fail.
        {"TacoFryingOnionBowl", taco_testing::kDish,
         [](KitchenDriving& t) {
             t.start<TacoView>(taco_testing::kDish, "TacoView");
             const taco_testing::TacoSteps steps([&t] { return t.screen_; });
             t.play(taco_testing::upTo(steps.fryingPlay(), "pick 4"));
             EXPECT_TRUE(playing(t, taco_testing::kSizzle)) << "since the oil's tap";
         },
         {kPerfect},
         true,
         [](KitchenDriving& t) { EXPECT_FALSE(playing(t, taco_testing::kSizzle)); },
         {}},
        {"TacoFillingGravyPan", taco_testing::kDish,
         [](KitchenDriving& t) {
             t.start<TacoView2>(taco_testing::kDish, "TacoView2");
             const taco_testing::TacoSteps steps([&t] { return t.screen_; });
             t.play(taco_testing::upTo(steps.fillingPlay(), "pick 0"));
         },
         {}},
        {"SpaghettiBoilingJug", 2,
         [](KitchenDriving& t) {
             t.start<SpaghettiView1>(2, "SpaghettiView1");
             t.play(spaghetti_testing::upTo(spaghetti_testing::boilingPlay(t), "pick 2"));
         },
         {}},
        // The dough's water jug, after the flour's rating.
        {"PizzaDoughWater", pizza_testing::kDish,
         [](KitchenDriving& t) {
             t.start<PizzaView1>(pizza_testing::kDish, "PizzaView1");
             t.play(pizza_testing::before(pizza_testing::doughPlay(t), "water tap"));
         },
         {kPerfect}},
        // The water jug of the first stove cycle, with the burner on: its loop plays on under the
        // board and stops when the board leaves.
        {"TrifleWaterJugBurnerOn", trifle_testing::kTrifle,
         [](KitchenDriving& t) {
             trifle_testing::startTrifle(t);
             t.play(trifle_testing::toolsSteps(t, 0, 5) + t.takeNext(6) + Steps{trifle_testing::armed(t, 5)});
         },
         {kPerfect, kPerfect},
         true,
         [](KitchenDriving& t) { EXPECT_TRUE(playing(t, "stove ideal sound.mp3")); },
         [](KitchenDriving& t) { EXPECT_FALSE(playing(t, "stove ideal sound.mp3")); }},
        // The milk's meter runs with the stove on: its loop plays on under the failure board.
        {"MacaroniMilk", 3,
         [](KitchenDriving& t) {
             auto* v = t.start<Macaroni_view>(3, "Macaroni_view");
             t.play(before(macaroni_testing::MacaroniPlay(t.d, [v] { return v; }).all(), "milk"));
         },
         {},
         true,
         [](KitchenDriving& t) { EXPECT_TRUE(playing(t, "stove ideal sound.mp3")); },
         [](KitchenDriving& t) { EXPECT_FALSE(playing(t, "stove ideal sound.mp3")); }},
        // The pepper shaker held down past the top.
        {"MacaroniPepperHeld", 3,
         [](KitchenDriving& t) {
             auto* v = t.start<Macaroni_view>(3, "Macaroni_view");
             macaroni_testing::MacaroniPlay m(t.d, [v] { return v; });
             t.play(before(m.all(), "pepper"));
             t.waitReady();
             t.d.down(Driver::tapPoint(m.carried()));
             t.d.frame();
         },
         std::vector<Words>(10, kPerfect),
         true,
         [](KitchenDriving& t) {
             // The finger comes off; the screen's listener is off and hears nothing of it.
             t.d.up(Vec2(512, 384));
             t.d.frame();
             EXPECT_FALSE(t.f().meter.ticking());
         },
         {}},
        {"MilkshakeBlenderLeftOn", milkshake_testing::kDish,
         [](KitchenDriving& t) {
             using namespace milkshake_testing;
             milkshakeview* v = startMilkshake(t);
             t.play(steps(t.d, movesBefore(dishMoves(), "the switch off")) +
                    Steps{Step::until([v] { return v->sceneState() == milkshake::kBlending; }, "the blending")});
         },
         std::vector<Words>(11, kPerfect),
         true,
         [](KitchenDriving& t) { EXPECT_TRUE(playing(t, "mixer sound.mp3")); },
         [](KitchenDriving& t) { EXPECT_FALSE(playing(t, "mixer sound.mp3")); }},
        // The sugar held over the pan past the top: the spoon goes on swinging (and sprinkling, with
        // its sound) under the board, and the finger lifted then is not heard.
        {"SaladSugarHeld", salad_testing::kSalad,
         [](KitchenDriving& t) {
             auto* v = t.start<Rainbow_Salad_View>(salad_testing::kSalad, "Rainbow_Salad_View");
             t.play(before(salad_testing::SaladPlay(t.d, [v] { return v; }).all(), "sugar"));
             t.waitReady();
             t.d.down(Driver::tapPoint(v->carried()));
             t.d.frame();
         },
         std::vector<Words>(3, kPerfect),
         true,
         [](KitchenDriving& t) {
             auto* v = static_cast<Rainbow_Salad_View*>(t.screen_);
             EXPECT_GT(v->carried()->numberOfRunningActions(), 0u);
             const int salt = t.playCount("salt add.mp3");
             t.d.seconds(1.5);
             EXPECT_GT(t.playCount("salt add.mp3"), salt);
             t.d.up(Vec2(512, 384));
             t.d.frame();
             EXPECT_EQ(StoerString.back(), "Fail");
             EXPECT_GT(v->carried()->numberOfRunningActions(), 0u);
         },
         {}},
        // The chocolate can comes down with the meter already rising (no lock on this screen).
        {"IceCreamBatterChocolate", icecream_testing::kDish,
         [](KitchenDriving& t) {
             auto* v = t.start<IceCreamView>(icecream_testing::kDish, "IceCreamView");
             const icecream_testing::BatterPlay batter([v] { return v; });
             t.play(upTo(batter.all(), "pick 0"));
         },
         {},
         true,
         {},
         {}},
        // The first chocolate bowl taken from the table and left over the saucepan.
        {"IceCreamHeatingFirstBowl", icecream_testing::kDish,
         [](KitchenDriving& t) {
             auto* v = t.start<IceCreamView1>(icecream_testing::kDish, "IceCreamView1");
             t.play(upTo(icecream_testing::HeatingPlay([v] { return v; }).all(), "pick bowl 1"));
         },
         {},
         true,
         {},
         {}},
        // The mixer left running: its loop stops with the fail, not only at the switch-off.
        {"IceCreamMixerLeftOn", icecream_testing::kDish,
         [](KitchenDriving& t) {
             auto* v = t.start<IceCreamView1>(icecream_testing::kDish, "IceCreamView1");
             t.play(upTo(icecream_testing::HeatingPlay([v] { return v; }).all(), "mixer on"));
             EXPECT_TRUE(playing(t, "mixer sound.mp3"));
         },
         std::vector<Words>(6, kPerfect),
         true,
         [](KitchenDriving& t) { EXPECT_FALSE(playing(t, "mixer sound.mp3")); },
         {}},
        // The salt shaker held on past the top of the meter (hold mode).
        {"BrownieSaltHeld", 6,
         [](KitchenDriving& t) {
             t.start<Brownie_View>(6, "Brownie_View");
             brownie_testing::FirstScreenSteps b(t);
             Steps s = b.firstScreen({}, 0, 20);
             s.pop_back();  // the hold itself
             ASSERT_EQ(t.play(s), s.size());
             eng::Node* shaker = t.shown("BurgerViewMainSolat.png");
             ASSERT_NE(shaker, nullptr);
             t.d.down(Driver::tapPoint(shaker));
             t.d.frame();
         },
         std::vector<Words>(10, kPerfect), true,
         // Lifted under the board, the finger rates nothing more.
         [](KitchenDriving& t) {
             t.d.up(Vec2(500, 480));
             t.d.frame();
             EXPECT_EQ(StoerString.size(), 11u);
         },
         {}},
        // The oven screen's spray bottle brought in and its meter left alone.
        {"BrownieOvenSpray", 6,
         [](KitchenDriving& t) {
             t.start<BrownieView4>(6, "BrownieView4");
             brownie_testing::OvenScreenSteps o(t);
             Steps s = o.ovenScreen({}, brownie_testing::OvenScreenSteps::kTray, brownie_testing::OvenScreenSteps::kBatter);
             s.pop_back();  // the spray bottle's tap
             ASSERT_EQ(t.play(s), s.size());
         },
         {},
         true,
         {},
         {}},
    };
    return all;
}

class MeterOut : public KitchenDriving, public ::testing::WithParamInterface<MeterOutRow> {};

TEST_P(MeterOut, LeftAloneLosesTheDish) {
    const MeterOutRow& r = GetParam();
    r.reach(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(frame_, nullptr) << "no screen";
    const std::string screen = d.sceneClass();
    const bool doneBefore = d.store().getBoolForKey(doneFlagKey(r.dish));
    const int coins = d.store().getIntegerForKey("CoinValue");
    expectRatings(r.before);
    EXPECT_FALSE(ViewFail);

    ASSERT_TRUE(d.until([] { return !StoerString.empty() && StoerString.back() == "Fail"; }, 900)) << "no fail";
    const uint64_t failedAt = d.frameCount();
    std::vector<Words> want = r.before;
    want.push_back(kFail);
    expectRatings(want);
    EXPECT_TRUE(ViewFail);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_EQ(f().gate.touchEnabled(), !r.touchOff);

    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 120));
    EXPECT_NEAR(double(d.frameCount() - failedAt), 60.0, 1.0) << "the board comes 1 s after the fail";
    EXPECT_EQ(d.sceneClass(), screen);  // the screen stays under the board
    auto* board = static_cast<ScoreBoardView*>(d.findClass("ScoreBoardView"));
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isFailureForm());
    if (r.onBoard) r.onBoard(*this);

    ASSERT_TRUE(d.until([&] { return board->stamp()->scaleX() == 1.0f; }, 600));
    d.tap(Driver::tapPoint(board->failureButton()));
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "LevelScreen"; }, 600));
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), coins) << "a lost dish pays nothing";
    EXPECT_EQ(d.store().getBoolForKey(doneFlagKey(r.dish)), doneBefore);
    EXPECT_EQ(boards(), 0);
    if (r.inBook) r.inBook(*this);
    expectPackageComplete();
}

INSTANTIATE_TEST_SUITE_P(Screens, MeterOut, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<MeterOutRow>& i) { return std::string(i.param.name); });

}  // namespace
