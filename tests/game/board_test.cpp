// The end of a dish: the score board's two forms, its arithmetic over the thirteen dishes, the
// instruction lists and the two launchers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/instructions.h"
#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using game_testing::withPackage;
using Captions = std::vector<std::string>;

namespace {

// Gives each test its own driver with the package loaded, a running scene with one plain layer,
// and 200 coins. The boards read their input from globals, so tests set those first and then look
// the board up in the scene by class name.
class Board : public ::testing::Test {
protected:
    void SetUp() override {
        I5_Width = 120;
        scene = eng::Scene::create();
        screen = eng::Layer::create();
        scene->addChild(screen);
        d.run(scene);
        d.frame();
        // The balance that later checks build on: 328 in the success test is 200 plus the reward
        // of 128.
        d.store().setIntegerForKey("CoinValue", 200);
    }

    ScoreBoardView* board() { return static_cast<ScoreBoardView*>(d.findClass("ScoreBoardView")); }
    // The dish index and the ratings must be in their globals before AddScoreBord runs, because
    // the call itself passes only the parent layer. Gives null when no board turned up, so callers
    // assert on it before use.
    ScoreBoardView* finish(int dish, const Captions& captions) {
        ChoisePlayArea = dish;
        StoerString = captions;
        AddScoreBord(screen);
        return board();
    }
    // Steps until the reward has been shown and the button can be tapped.
    bool untilArmed(ScoreBoardView* b) {
        // All three conditions must hold in the same step: panel at full scale, its actions over,
        // and the busy marker's actions over. Comparing with exactly 1.0f relies on the scaling
        // ending on its target value. False means the step limit ran out.
        return d.until([&] {
            return b->rewardPanel()->scaleX() == 1.0f && b->rewardPanel()->numberOfRunningActions() == 0 &&
                   b->busyMarker()->numberOfRunningActions() == 0;
        });
    }
    // Sends a real tap at the node's position instead of calling its handler, so a button that is
    // not yet reachable really stays untapped.
    void tapOn(eng::Node* n) { d.tap(eng::testing::Driver::tapPoint(n)); }
    int coins() { return d.store().getIntegerForKey("CoinValue"); }
    bool done(int dish) { return d.store().getBoolForKey(doneFlagKey(dish)); }
    int plays(const std::string& file) { return game_testing::soundPlays(d, file); }
    int adverts() { return game_testing::javaCalls("showInterstitialAd"); }
    bool inLevelBook() { return game_testing::atScreen(d, "LevelScreen"); }

    Driver d{withPackage()};
    eng::Scene* scene = nullptr;
    eng::Layer* screen = nullptr;
};

Captions repeat(const std::string& word, size_t n) { return Captions(n, word); }

// ---------------------------------------------------------------------------------------------
// Instruction lists and score arithmetic
// ---------------------------------------------------------------------------------------------

struct Dish {
    // Index passed to instructionTexts and ChoiseTheMaxCoin, and stored in ChoisePlayArea.
    int index;
    // Number of instructions. A full bar needs one rating fewer, so 15 texts are filled by 14
    // counting ratings.
    size_t texts;
    float maxCoins;
    // 100 / (texts - 1) cut to a whole number: 15 texts give 100 / 14 = 7.14, so 7; 6 texts give
    // 100 / 5 = 20.
    unsigned labelStep;
    const char* first;
    const char* last;
};
// The expected data of all thirteen dishes, used by the list test and by the reward test. First
// and last texts are compared byte for byte, so a change of case or spelling in a list has to be
// made here too.
const Dish kDishes[] = {
    {0, 15, 86, 7, "Add oil", "Pour Oil"},
    {1, 11, 116, 10, "Add flour", "Mix it up properly"},
    {2, 15, 102, 7, "Add Oil", "Spread Cheese"},
    {3, 18, 170, 5, "Pour Milk", "Mix It Up Properly"},
    {4, 6, 128, 20, "Pour Water", "Add Egg"},
    {5, 16, 156, 6, "Add brownie", "Add brownie"},
    {6, 15, 196, 7, "Pour Water", "Pout Mixture"},
    {7, 13, 202, 8, "Add Flour", "Pour Milk Shake"},
    {8, 14, 270, 7, "Add raspberries", "Pour Into The Cup"},
    {9, 9, 290, 12, "Add Oil", "Add Tomato Ketchup"},
    {10, 10, 310, 11, "Add Oil", "Add mixture"},
    {11, 7, 180, 16, "Add Flour", "Mix It Properly"},
    {12, 14, 332, 7, "Pour chocolate syrup", "Pour The Mixture"},
};

TEST(Instructions, ThirteenListsWithTheirMaximumRewards) {
    size_t total = 0;
    for (const Dish& dish : kDishes) {
        SCOPED_TRACE(dish.index);
        const auto& texts = instructionTexts(dish.index);
        // Must stop the test on a mismatch, since front() and back() on an empty list are
        // undefined.
        ASSERT_EQ(texts.size(), dish.texts);
        EXPECT_EQ(texts.front(), dish.first);
        EXPECT_EQ(texts.back(), dish.last);
        EXPECT_EQ(ChoiseTheMaxCoin(dish.index), dish.maxCoins);
        EXPECT_EQ(labelStep(dish.texts), dish.labelStep);
        total += texts.size();
    }
    // The thirteen text counts add up to 163, which also guards the table itself against a dropped
    // row.
    EXPECT_EQ(total, 163u);
    // Blanks and repeats are part of the texts.
    EXPECT_EQ(instructionTexts(12)[7], "Add chocolate sauce ");
    EXPECT_EQ(instructionTexts(12)[8], "Add choclate syrup ");
    // The same text three times in one list has to survive, so the lists cannot be reduced to
    // unique entries.
    int cream = 0;
    for (const auto& t : instructionTexts(5)) cream += t == "Add cream";
    EXPECT_EQ(cream, 3);
}

// Filling replaces the global list instead of appending to it: two calls for dish 4 leave 6 texts,
// not 12. An index outside 0 to 12 empties the list, and its maximum of 0 makes even a full bar
// pay nothing.
TEST(Instructions, FillingTwiceKeepsOneCopyAndBadIndicesGiveNothing) {
    AllViewInstrionSotre(4);
    AllViewInstrionSotre(4);
    EXPECT_EQ(InstructionStoerString.size(), 6u);
    for (int bad : {-1, 13, 1000}) {
        SCOPED_TRACE(bad);
        AllViewInstrionSotre(bad);
        EXPECT_TRUE(InstructionStoerString.empty());
        EXPECT_EQ(ChoiseTheMaxCoin(bad), 0.0f);
        EXPECT_EQ(scoreReward(100, bad), 0);
    }
    // Lists of one text or none have no step to divide by.
    for (size_t n : {0u, 1u}) {
        // The divisor is texts - 1, which is zero for one text and wraps around for an unsigned
        // zero, so both lengths need their own answer.
        EXPECT_TRUE(std::isfinite(barWeight(n)));
        // The figure climbs by this step, and with a step of 0 it would never move.
        EXPECT_GT(labelStep(n), 0u);
    }
}

// The match is exact: a different case or a trailing space is enough to make a word not count.
TEST(Instructions, OnlyTheFiveRatingWordsCountByteForByte) {
    for (const char* w : {"Great", "Perfect", "Not Bad", "Nice", "Okay"}) EXPECT_TRUE(isCountingRating(w)) << w;
    for (const char* w : {"great", "Not bad", "Bad", "Poor", "Fail", "Great ", ""}) EXPECT_FALSE(isCountingRating(w)) << w;
}

// The real board over every dish: a full set of counting ratings pays the dish's maximum; a few
// partial sets pay what the rules give. The figure beside the bar climbs in whole label steps but
// never reads more than the bar (a step of 7 would otherwise stop at 105 %).
TEST_F(Board, RewardAcrossTheDishes) {
    struct Case {
        int dish;
        Captions captions;
        int reward;
        std::string percent;
    };
    // The loop adds one full set per dish, texts - 1 ratings, which must reach exactly 100 %. The
    // rows after it fill the bar partly, overfill it or leave it empty. Rewards are cut to whole
    // coins: 90 % of 116 is 104.4 and pays 104, and 40 % of 128 is 51.2 and pays 51.
    std::vector<Case> cases;
    for (const Dish& dish : kDishes)
        cases.push_back({dish.index, repeat("Great", dish.texts - 1), int(dish.maxCoins), "100%"});
    cases.push_back({0, repeat("Okay", 15), 86, "100%"});                                 // more than the bar holds
    cases.push_back({0, repeat("Perfect", 7), 43, "50%"});                                // step 7: 49, then 50
    cases.push_back({1, repeat("Nice", 9), 104, "90%"});                                  // 90 % of 116
    cases.push_back({4, {"Great", "Great", "Bad", "Poor", "great", "Fail"}, 51, "40%"});  // 40 % of 128
    cases.push_back({9, {"Not bad", "Bad"}, 0, "0%"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dish);
        ScoreBoardView* b = finish(c.dish, c.captions);
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(untilArmed(b));
        EXPECT_EQ(b->reward(), c.reward);
        EXPECT_EQ(b->rewardLabel()->string(), std::to_string(c.reward));
        d.seconds(1);  // the figure has caught up with the bar
        EXPECT_EQ(b->percentLabel()->string(), c.percent);
        // The next round looks the board up by class name, so the old one has to be gone or it
        // could be found again.
        b->removeFromParent();
        d.frame();
    }
}

// ---------------------------------------------------------------------------------------------
// Success form
// ---------------------------------------------------------------------------------------------

TEST_F(Board, SuccessMarksTheDishDoneAndPaysOnceOnTheButton) {
    // Started only so that the end of the test can show that leaving the board silences it.
    const unsigned stove = d.audio().playEffect("stove.mp3", true);  // a loop of the kitchen screen
    // Dish 4 has 6 texts, so these five counting ratings fill the bar: 5 times 20 %.
    ScoreBoardView* b = finish(4, {"Perfect", "Great", "Nice", "Okay", "Not Bad"});
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->isFailureForm());
    EXPECT_FALSE(ViewFail);
    EXPECT_EQ(b->scale(), 0.93f);
    EXPECT_EQ(b->localZ(), 1000);
    EXPECT_EQ(CoinClass, b->coinBox());
    // Stored and flushed as the board opens.
    EXPECT_TRUE(done(4));
    EXPECT_FALSE(d.store().dirty());
    EXPECT_EQ(b->title()->string(), "Noodles");
    ASSERT_EQ(b->instructionLabels().size(), 6u);
    ASSERT_EQ(b->ratingLabels().size(), 5u);

    // Before the reward is shown the button is out of reach.
    d.seconds(1.5);
    // This early tap must be ignored, and the missing tap sound below is the proof.
    tapOn(b->okButton());
    d.seconds(0.5);
    EXPECT_EQ(plays("coin collect tap.mp3"), 0);

    ASSERT_TRUE(untilArmed(b));
    EXPECT_EQ(b->bar()->percentage(), 100.0f);
    EXPECT_EQ(b->percentLabel()->string(), "100%");
    EXPECT_EQ(b->rewardLabel()->string(), "128");
    // Showing the reward does not pay it; the balance moves only after the button is tapped.
    EXPECT_EQ(coins(), 200);

    tapOn(b->okButton());
    EXPECT_EQ(plays("coin collect tap.mp3"), 2);
    // The coins arrive a moment after the tap, not within it: still 200 here, 200 + 128 = 328
    // after 0.2 s.
    EXPECT_EQ(coins(), 200);
    d.seconds(0.2);
    EXPECT_EQ(coins(), 328);
    // A second tap while the board is leaving must neither pay again nor play the sound again, so
    // the counts stay as they were.
    tapOn(b->okButton());
    d.seconds(1);
    EXPECT_EQ(coins(), 328);
    EXPECT_EQ(plays("coin collect tap.mp3"), 2);
    EXPECT_EQ(plays("coin go in up panel.mp3"), 1);

    EXPECT_TRUE(d.until([&] { return inLevelBook(); }, 6 * 60));
    EXPECT_EQ(adverts(), 1);
    EXPECT_EQ(coins(), 328);
    EXPECT_FALSE(d.audio().isPlaying(stove));
}

// None of the three ratings counts, "great" because of its small g. The dish is still marked done,
// and the button goes to the level book without the coin sound or any payment.
TEST_F(Board, NoRewardLeavesWithoutCoins) {
    ScoreBoardView* b = finish(2, {"Bad", "Poor", "great"});
    ASSERT_TRUE(untilArmed(b));
    EXPECT_EQ(b->reward(), 0);
    EXPECT_EQ(b->percentLabel()->string(), "0%");
    tapOn(b->okButton());
    EXPECT_TRUE(d.until([&] { return inLevelBook(); }, 60));
    EXPECT_EQ(coins(), 200);
    EXPECT_EQ(plays("coin collect tap.mp3"), 0);
    EXPECT_TRUE(done(2));
}

// Rows are 36 apart and a column holds ten. Text 9 sits at y = 555 - 324 = 231, and text 10 starts
// again at 555 in the next column. Ratings wrap at the same index.
TEST_F(Board, ListsLongerThanTenWrapToASecondColumn) {
    ScoreBoardView* b = finish(3, repeat("Nice", 12));
    ASSERT_EQ(b->instructionLabels().size(), 18u);
    EXPECT_EQ(b->instructionLabels()[9]->position(), eng::Vec2(12, 555 - 36 * 9));
    EXPECT_EQ(b->instructionLabels()[10]->position(), eng::Vec2(337, 555));
    EXPECT_EQ(b->ratingLabels()[10]->position(), eng::Vec2(610, 553));
    EXPECT_EQ(b->ratingLabels()[11]->position(), eng::Vec2(610, 553 - 36));
}

// The listener on the layer below counts each touch that reaches it. One tap comes right after the
// board is added and one after two seconds, so the board has to hold touches back from the start.
TEST_F(Board, TouchesStopAtTheBoard) {
    int screenTouches = 0;
    auto* l = eng::TouchListener::create();
    l->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++screenTouches, true; };
    d.engine().events().addListenerWithSceneGraphPriority(l, screen);
    finish(0, {});
    d.tap({100, 100});
    d.seconds(2);
    d.tap({100, 100});
    EXPECT_EQ(screenTouches, 0);
}

// ---------------------------------------------------------------------------------------------
// Failure form and the launchers
// ---------------------------------------------------------------------------------------------

TEST_F(Board, FailureShowsTheLastRatingRedAndPaysNothing) {
    // The empty set covers a dish lost before any rating was given, where there is no last label
    // to colour red.
    for (const Captions& captions : {Captions{"Perfect", "Fail"}, Captions{}}) {
        SCOPED_TRACE(captions.size());
        ChoisePlayArea = 6;
        StoerString = captions;
        ViewIsNotComplet();
        EXPECT_TRUE(ViewFail);
        // ViewFail is set at once but the board comes about a second later: not there at 0.9 s,
        // there at 1.1 s.
        d.seconds(0.9);
        EXPECT_EQ(board(), nullptr);
        d.seconds(0.2);
        ScoreBoardView* b = board();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->parent(), scene);
        EXPECT_TRUE(b->isFailureForm());
        EXPECT_EQ(b->scale(), 0.93f);
        EXPECT_FALSE(done(6));
        if (!captions.empty()) {
            EXPECT_EQ(b->ratingLabels().back()->color(), eng::Color3B(255, 0, 0));
            EXPECT_EQ(b->ratingLabels().front()->color(), eng::Color3B(32, 94, 40));
        }
        // The stamp lands 2.3 + 0.6 M s after set-up.
        EXPECT_TRUE(d.until([&] { return b->stamp()->scaleX() == 1.0f; }, 6 * 60));
        tapOn(b->failureButton());
        d.seconds(1.0);
        EXPECT_FALSE(inLevelBook());
        EXPECT_TRUE(d.until([&] { return inLevelBook(); }, 60));
        EXPECT_EQ(coins(), 200);
        EXPECT_FALSE(done(6));

        // The first round ended in the level book, so the next one needs a new scene and layer.
        // The fixture's pointers must follow, because the parent check compares with scene.
        scene = eng::Scene::create();
        screen = eng::Layer::create();
        scene->addChild(screen);
        d.engine().director().replaceScene(scene);
        d.frame(2);
    }
}

// The scene is replaced half a second into the one-second wait, so the pending launch has to end
// with its scene and not open a board over the next one.
TEST_F(Board, FailureBoardBelongsToTheSceneThatLostTheDish) {
    StoerString = {"Fail"};
    ViewIsNotComplet();
    d.seconds(0.5);
    d.engine().director().replaceScene(eng::Scene::create());
    d.seconds(2);
    EXPECT_EQ(board(), nullptr);
}

TEST_F(Board, SuccessParksTheOverlayWhenThereIsOne) {
    SettingPanel* panel = SettingPanel::create();
    screen->addChild(panel, 20000);
    setting = panel;
    ViewFail = true;
    finish(0, {"Great"});
    // The overlay is moved far out of view, but stays visible and attached to its parent.
    EXPECT_EQ(panel->position(), eng::Vec2(100000, 100000));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->parent(), screen);

    // Without an overlay the global is null, and the board has to open all the same. The first
    // board is removed so that the lookup can only find the second.
    setting = nullptr;
    board()->removeFromParent();
    finish(0, {"Great"});
    EXPECT_NE(board(), nullptr);
}

}  // namespace
