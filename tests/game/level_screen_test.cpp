// The level book: the first visit and its hint, the opening and the arrow turns frame by frame, page
// drags, choosing and paying a dish, the reward popup when coins are short, the back key's busy
// windows, done stars and entry pictures the tables have no row for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/round_fade.h"
#include "frame/level_screen.h"
#include "frame/reward_video.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using game_testing::withPackage;

namespace {

// The running screen is name.
bool at(const Driver& d, const std::string& name) { return game_testing::atScreen(d, name); }

// Fixture for the book tests. drv owns the engine and its store, while book is a borrowed pointer
// to the screen that open() starts. The usual order is open(), ready(), then toSpreadOne() where a
// test needs the second spread. The ASSERT macros in these helpers return only from the helper
// itself, so a test body carries on after one fails.
class Book : public ::testing::Test {
public:  // the table cases below drive the fixture
    // Opens the book as the launch leaves the globals, with that many coins.
    void open(bool firstVisit = false, int coins = 200) {
        // These globals are set before the scene is created, so the book is built with known
        // values whatever an earlier test left in them.
        isIphone5 = true;
        I5_Width = 120;
        BtnScaleY = 0.8f;
        d().store().setIntegerForKey("CoinValue", coins);
        // A stored true means the hint has been shown. On a first visit the key is left unset,
        // which relies on the store being fresh.
        if (!firstVisit) d().store().setBoolForKey("FistTimeHint", true);
        d().run(LevelScreen::createScene());
        book = dynamic_cast<LevelScreen*>(d().findClass("LevelScreen"));
        ASSERT_NE(book, nullptr);
    }
    // Past the busy first 2.5 s; the opening has landed and touch is back.
    void ready() {
        // Three seconds leaves half a second of margin over the busy time. The two checks then
        // confirm that the book rests on spread 0 and takes touches, which the taps in the tests
        // depend on.
        d().seconds(3);
        ASSERT_EQ(book->currentSpread(), 0);
        ASSERT_TRUE(book->touchListener()->isEnabled());
    }
    void tapOn(eng::Node* n) { d().tap(Driver::tapPoint(n)); }
    // Frames until cond holds, or -1.
    int framesUntil(const std::function<bool()>& cond, int cap = 600) {
        // The condition is tested after a frame has run, so the result counts the frame that made
        // it true. A condition that already holds before the call gives 1, not 0.
        for (int f = 1; f <= cap; ++f) {
            d().frame();
            if (cond()) return f;
        }
        return -1;
    }
    // Read from the store rather than from the screen, so it still works after the book has been
    // left.
    int coins() const { return d().store().getIntegerForKey("CoinValue"); }
    RewardVideo* popup() const { return dynamic_cast<RewardVideo*>(d().findClass("RewardVideo")); }
    bool leftFor(const std::string& screen) {
        return d().until([&] { return at(d(), screen); }, 400);
    }
    // Angle about the vertical axis in degrees: 0 is a page lying on the right, -180 a page turned
    // over to the left, and values between are a page in motion.
    float turn(int page) const { return book->page(page)->rotation3D().y; }
    void toSpreadOne() {
        // Must start from spread 0 with touch enabled. It waits for both conditions because the
        // spread changes when the page lands, while touch returns about a second later; a tap in
        // between would be lost.
        tapOn(book->nextArrow());
        ASSERT_TRUE(d().until([&] { return book->currentSpread() == 1 && book->touchListener()->isEnabled(); }, 200));
    }

    // A fresh engine and store, for each case of a table.
    void restart() {
        // The order matters: book would dangle once its engine is gone, so it is cleared first.
        // The explicit reset destroys the old Driver before the new one is constructed; assigning
        // alone would build the second while the first was still alive.
        book = nullptr;
        drv.reset();
        drv = std::make_unique<Driver>(withPackage());
    }
    Driver& d() { return *drv; }
    const Driver& d() const { return *drv; }

    // The test framework builds a new fixture for each test, so a test that never calls restart()
    // also begins with its own engine and store.
    std::unique_ptr<Driver> drv = std::make_unique<Driver>(withPackage());
    // Not owned. It is valid only while that level screen is alive, so tests stop using it once
    // another screen has taken over.
    LevelScreen* book = nullptr;
};

// ---- first visit -----------------------------------------------------------------------------------

TEST_F(Book, FirstVisitShowsTheHintOnceAndOnlyTheSamosaAnswers) {
    open(true);
    EXPECT_TRUE(book->isHintMode());
    EXPECT_TRUE(d().store().getBoolForKey("FistTimeHint"));  // stored at once, chosen or not
    ASSERT_TRUE(d().until([&] { return book->currentSpread() == 0; }, 60));
    // The stencil has the samosa's own picture and is inverted, so what lies inside the clip is
    // drawn everywhere except over that entry. This is how the hint leaves one dish uncovered.
    auto* clip = dynamic_cast<eng::ClippingNode*>(d().findClass("ClippingNode"));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(Driver::pictureOf(clip->stencil()), "LVLLevel_L_2_2.png");
    EXPECT_NE(d().find("EP_Transparent_Bg.png", clip), nullptr);
    d().seconds(3);

    // Arrows, other entries and drags do nothing.
    tapOn(book->nextArrow());
    // This entry would cost 50 and the drag below follows the path that turns a page in the drag
    // cases, so unchanged coins, spread and angle show that the hint blocked them.
    tapOn(book->frontEntry(2, 0));
    d().drag(eng::Vec2(950, 300), eng::Vec2(250, 300), 0.5);
    d().frame(30);
    EXPECT_EQ(book->currentSpread(), 0);
    EXPECT_EQ(turn(2), 0);
    EXPECT_EQ(coins(), 200);

    // The samosa is dish 0 and costs 10, which takes the 200 coins to 190. Touch going off at once
    // shows that the choice was accepted.
    tapOn(book->backEntry(3, 0));
    EXPECT_EQ(coins(), 190);
    EXPECT_EQ(ChoisePlayArea, 0);
    EXPECT_FALSE(book->touchListener()->isEnabled());
    EXPECT_TRUE(leftFor("SupermarketView1"));
}

TEST_F(Book, LaterVisitsShowNoHint) {
    open(true);
    d().seconds(3);
    // The second book runs on the same store, where the first has already recorded the hint. The
    // pointer has to be fetched again because the old one belonged to the replaced scene.
    d().run(LevelScreen::createScene());
    d().frame();
    book = dynamic_cast<LevelScreen*>(d().findClass("LevelScreen"));
    ASSERT_NE(book, nullptr);
    EXPECT_FALSE(book->isHintMode());
    d().seconds(3);
    EXPECT_EQ(d().findClass("ClippingNode"), nullptr);
    toSpreadOne();  // the arrows answer
}

// ---- turning -----------------------------------------------------------------------------------------

TEST_F(Book, OpeningLandsInItsSixteenthFrame) {
    open();
    // Finds the first frame in which page 3 moves. That frame counts as number one, so the 15
    // further frames expected below make the landing the sixteenth.
    const int first = framesUntil([&] { return turn(3) != 0; });
    ASSERT_GT(first, 0);
    EXPECT_EQ(turn(3), -13);
    EXPECT_EQ(framesUntil([&] { return book->currentSpread() == 0; }), 15);
    EXPECT_EQ(turn(3), -180);
    EXPECT_EQ(book->backEntry(3, 0)->isVisible(), true);
    // Spread 0 is the first, so only the next arrow is visible; the previous arrow stays in place
    // with opacity 0.
    EXPECT_EQ(book->nextArrow()->opacity(), 255);
    EXPECT_EQ(book->prevArrow()->opacity(), 0);
}

TEST_F(Book, ArrowTurnsTakeTheirFramesAndTouchComesBackOneSecondAfterTheEnd) {
    open();
    ready();
    struct Case {
        const char* arrow;
        int landingFrame;  // counted from the release
        int spread;
        int page;
        float rest;
    };
    // The rows depend on their order: the first leaves the book on spread 1, where the second
    // begins. Page 2 is the one that turns both ways.
    const Case cases[] = {{"next", 16, 1, 2, -180}, {"previous", 36, 0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        eng::Sprite* arrow = c.spread == 1 ? book->nextArrow() : book->prevArrow();
        tapOn(arrow);  // its last frame is the release
        EXPECT_FALSE(book->touchListener()->isEnabled());
        // The release was frame 1 and has already run inside tapOn, so one is subtracted: landing
        // frame 16 leaves 15 to count, and 36 leaves 35.
        EXPECT_EQ(framesUntil([&] { return book->currentSpread() == c.spread; }), c.landingFrame - 1);
        EXPECT_EQ(turn(c.page), c.rest);
        // The page reached its end one frame before it landed; touch is back 1 s after that.
        d().frame(58);
        // One second is 60 frames from the page's end, and the landing used up the first of them.
        // Touch is therefore still off after 58 more frames and on after the 59th.
        EXPECT_FALSE(book->touchListener()->isEnabled());
        d().frame();
        EXPECT_TRUE(book->touchListener()->isEnabled());
        EXPECT_EQ(book->nextArrow()->opacity(), c.spread == 0 ? 255 : 0);
        EXPECT_EQ(book->prevArrow()->opacity(), c.spread == 1 ? 255 : 0);
    }
}

TEST_F(Book, DragsTurnAPageOnlyFromTheirHalfBelowTheLimit) {
    struct Case {
        const char* what;
        bool fromSpreadOne;
        eng::Vec2 from, to;
        int spread;  // after settling
    };
    // Pages are centred at x 512, so a start at 950 or 600 is on the right half and one at 450 or
    // 80 on the left. Height 300 lies below the limit and 600 above it. Spread 0 turns forward
    // from the right half, spread 1 back from the left.
    const Case cases[] = {
        {"far to the left turns the page over", false, {950, 300}, {250, 300}, 1},
        {"not past the middle falls back", false, {950, 300}, {650, 300}, 0},
        {"from above the limit", false, {950, 600}, {250, 600}, 0},
        {"from the left half on spread 0", false, {450, 300}, {50, 300}, 0},
        {"back from the left half", true, {80, 300}, {900, 300}, 0},
        {"from the right half on spread 1", true, {600, 300}, {1000, 300}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        open();
        ready();
        if (c.fromSpreadOne) toSpreadOne();
        const int before = book->currentSpread();
        d().drag(c.from, c.to, 0.5);
        // A movingPage of -1 means no page is in motion. A refused drag picks up no page, so this
        // wait also covers the cases where nothing should happen.
        ASSERT_TRUE(d().until([&] { return book->movingPage() == -1; }, 200));
        EXPECT_EQ(book->currentSpread(), c.spread);
        // Page 2 alone separates the two spreads, so its angle has to agree with the spread
        // number: -180 on spread 1 and 0 on spread 0.
        EXPECT_EQ(turn(2), c.spread == 1 ? -180 : 0);
        if (c.spread != before) {
            EXPECT_TRUE(d().until([&] { return book->touchListener()->isEnabled(); }, 10));
        }
    }
}

TEST_F(Book, PagesStackLeftAboveRightAndShowTheSideOnView) {
    open();
    const float sx = screenFactors().sx, sy = screenFactors().sy;
    // Before the first frame the first and last pages stand lower.
    EXPECT_EQ(book->page(0)->position(), eng::Vec2(512 * sx, 380 * sy));
    EXPECT_EQ(book->page(3)->position(), eng::Vec2(512 * sx, 380 * sy));
    d().frame();
    struct Place {
        int page;
        float y;
    };
    // Once frames run, the pages waiting on the right sit at 385 scaled, plus their index in
    // unscaled units, so page 2 is one unit above page 1. The outer pages 0 and 3 rise from 380 to
    // 395.
    for (const Place& p : {Place{0, 395 * sy}, Place{1, 385 * sy + 1}, Place{2, 385 * sy + 2}, Place{3, 395 * sy}})
        EXPECT_EQ(book->page(p.page)->position(), eng::Vec2(512 * sx, p.y)) << p.page;
    EXPECT_FALSE(book->backEntry(3, 0)->isVisible());  // page 3 has only begun to turn
    EXPECT_TRUE(book->frontEntry(2, 0)->isVisible());
    ready();
    toSpreadOne();
    d().frame();
    // Having turned, page 2 joins the left stack: the base becomes 395 scaled and its index is now
    // subtracted instead of added.
    EXPECT_EQ(book->page(2)->position(), eng::Vec2(512 * sx, 395 * sy - 2));
    EXPECT_EQ(book->page(1)->position(), eng::Vec2(512 * sx, 385 * sy + 1));
    // The visible side follows the turn: page 2 now shows its back and hides its front, and page
    // 1's front is uncovered on the right.
    EXPECT_TRUE(book->backEntry(2, 0)->isVisible());
    EXPECT_FALSE(book->frontEntry(2, 0)->isVisible());
    EXPECT_TRUE(book->frontEntry(1, 0)->isVisible());
}

TEST_F(Book, ADragReleasedNearItsStartLeavesThePageWhereItIs) {
    open();
    ready();
    d().down(eng::Vec2(900, 300));
    d().frame();
    // The finger first travels 200 units in small steps so that the page really lifts, then
    // returns to 895, only 5 from where it went down.
    for (float x = 880; x >= 700; x -= 20) {
        d().move(eng::Vec2(x, 300));
        d().frame();
    }
    d().move(eng::Vec2(895, 300));
    d().frame();
    const float angle = turn(2);
    EXPECT_LT(angle, 0);
    d().up(eng::Vec2(895, 300));
    d().frame(60);
    // The page neither falls back nor turns over: after 60 frames the angle is the same and page 2
    // still counts as the moving page, while the spread stays 0.
    EXPECT_EQ(turn(2), angle);
    EXPECT_EQ(book->movingPage(), 2);
    EXPECT_EQ(book->currentSpread(), 0);
    // The next arrow carries that page on from its angle.
    tapOn(book->nextArrow());
    EXPECT_TRUE(d().until([&] { return book->currentSpread() == 1; }, 30));
}

// ---- choosing and paying ---------------------------------------------------------------------------

TEST_F(Book, AChosenDishCostsItsPriceOnceAndLeadsToTheSupermarket) {
    struct Case {
        int page;
        bool back;
        int n;
        bool spreadOne;
        int dish;
    };
    // The noodles lie over the ice cream of the page beneath; only the spread on view counts.
    const Case cases[] = {{3, true, 0, false, 0}, {2, false, 0, false, 4}, {2, false, 3, false, 7},
                          {2, true, 1, true, 9}, {1, false, 0, true, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dish);
        restart();
        // Filled beforehand so that finding it empty later proves that choosing a dish clears it.
        StoerString = {"Perfect", "Nice"};
        open();
        ready();
        if (c.spreadOne) toSpreadOne();
        eng::Sprite* entry = c.back ? book->backEntry(c.page, c.n) : book->frontEntry(c.page, c.n);
        ASSERT_NE(entry, nullptr);
        // Prices rise by 10 with the dish number: dish 0 costs 10, dish 4 costs 50 and dish 12
        // costs 130, which leaves 70 of the 200 coins.
        const int price = 10 * (c.dish + 1);
        tapOn(entry);
        // A second charge would show in the coins: dish 4 must leave 150, not 100. For dish 12 the
        // remaining 70 would not cover another 130, so a popup would appear instead, which the
        // check below rules out.
        tapOn(entry);  // the book is busy once an entry is taken
        EXPECT_EQ(coins(), 200 - price);
        EXPECT_EQ(ChoisePlayArea, c.dish);
        EXPECT_TRUE(StoerString.empty());
        EXPECT_EQ(d().audio().currentMusic(), "play area music.mp3");
        EXPECT_EQ(popup(), nullptr);
        // The two waits bracket the one second between the choice and the fade: still the book at
        // 0.9 s, and the transition running by 1.1 s.
        d().seconds(0.9);
        EXPECT_EQ(d().sceneClass(), "LevelScreen");
        d().seconds(0.2);
        auto* fade = dynamic_cast<TransitionRoundFade*>(d().engine().director().runningScene());
        ASSERT_NE(fade, nullptr);
        EXPECT_DOUBLE_EQ(fade->duration(), 0.5);
        EXPECT_TRUE(leftFor("SupermarketView1"));
        EXPECT_EQ(coins(), 200 - price);
    }
}

TEST_F(Book, TooFewCoinsOpenTheRewardPopupAndChargeNothing) {
    struct Case {
        int coins;
        bool popup;
    };
    // The milkshake costs 80.
    for (const Case& c : {Case{80, false}, Case{79, true}, Case{0, true}}) {
        SCOPED_TRACE(c.coins);
        restart();
        // The tapped dish is number 7, so a value of 3 afterwards shows that the refused choice
        // was not recorded.
        ChoisePlayArea = 3;
        open(false, c.coins);
        ready();
        tapOn(book->frontEntry(2, 3));
        EXPECT_EQ(popup() != nullptr, c.popup);
        if (c.popup) {
            EXPECT_EQ(coins(), c.coins);
            EXPECT_EQ(ChoisePlayArea, 3);
            EXPECT_FALSE(book->isBusy());
            EXPECT_TRUE(book->touchListener()->isEnabled());
            // Longer than the one second after which a paid choice leaves, so a departure wrongly
            // scheduled behind the popup would show here.
            d().seconds(2);
            EXPECT_EQ(d().sceneClass(), "LevelScreen");
        } else {
            EXPECT_EQ(coins(), 0);
        }
    }
}

TEST_F(Book, FirstVisitShortOfCoinsKeepsTheBookAnsweringAfterThePopupPays) {
    open(true, 5);
    d().seconds(3);
    tapOn(book->backEntry(3, 0));
    RewardVideo* p = popup();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(coins(), 5);
    EXPECT_TRUE(book->touchListener()->isEnabled());
    d().seconds(1);
    tapOn(p->watchButton());
    // Stands in for the video's result by setting the flag directly in the store. Within two
    // frames the popup has closed and added 100 coins, taking 5 to 105.
    d().store().setBoolForKey("Item1", true);  // the video's reward arrives
    d().frame(2);
    ASSERT_EQ(popup(), nullptr);
    EXPECT_EQ(coins(), 105);
    // The same entry is tapped again, now with enough coins: 105 less 10 leaves 95, so the earlier
    // refusal did not use up the samosa's one chance under the hint.
    tapOn(book->backEntry(3, 0));
    EXPECT_EQ(coins(), 95);
    EXPECT_EQ(ChoisePlayArea, 0);
    EXPECT_TRUE(leftFor("SupermarketView1"));
}

// ---- back key and home button --------------------------------------------------------------------------

TEST_F(Book, BackKeyLeavesForTheMainScreenOutsideTheBusyWindows) {
    struct Case {
        const char* when;
        bool firstVisit;
        // Called after restart() and open(), with the fixture passed in, so each step reads the
        // current book rather than one from an earlier row.
        std::function<void(Book&)> before;
        bool leaves;
    };
    const Case cases[] = {
        {"in the first second", false, [](Book& t) { t.d().seconds(0.5); }, false},
        {"before 2.5 s", false, [](Book& t) { t.d().seconds(2.3); }, false},
        {"at rest", false, [](Book& t) { t.d().seconds(2.6); }, true},
        {"during a page turn", false,
         [](Book& t) {
             t.ready();
             t.tapOn(t.book->nextArrow());
             t.d().frame(3);
         },
         true},
        {"with the hint", true, [](Book& t) { t.d().seconds(3); }, true},
        {"over the reward popup", false,
         [](Book& t) {
             // Lowered after the book has opened, so this also relies on the price being checked
             // against the store at the moment of the tap: 1 coin against 50.
             t.d().store().setIntegerForKey("CoinValue", 1);
             t.ready();
             t.tapOn(t.book->frontEntry(2, 0));
             ASSERT_NE(t.popup(), nullptr);
         },
         true},
        {"once an entry is taken", false,
         [](Book& t) {
             t.ready();
             t.tapOn(t.book->frontEntry(2, 0));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        restart();
        open(c.firstVisit);
        c.before(*this);
        d().back();
        if (c.leaves) {
            // The transition is expected straight after the key, without the one second delay of
            // the home button. Its 1.5 s also tells it apart from the 0.5 s fade to the
            // supermarket.
            auto* fade = dynamic_cast<TransitionRoundFade*>(d().engine().director().runningScene());
            ASSERT_NE(fade, nullptr);
            EXPECT_DOUBLE_EQ(fade->duration(), 1.5);
            EXPECT_TRUE(leftFor("MainScreen"));
        } else {
            EXPECT_EQ(d().sceneClass(), "LevelScreen");
        }
    }
}

TEST_F(Book, HomeButtonLeavesOnceAfterOneSecond) {
    open();
    ready();
    tapOn(book->homeButton());
    tapOn(book->homeButton());
    // The tapped button keeps a slightly lowered opacity, 250 instead of 255, while the book waits
    // to leave.
    EXPECT_EQ(book->homeButton()->opacity(), 250);
    d().seconds(0.9);
    EXPECT_EQ(d().sceneClass(), "LevelScreen");
    EXPECT_TRUE(leftFor("MainScreen"));
    // Waits on after arriving, so that a second departure from the repeated tap would have time to
    // show.
    d().seconds(3);
    EXPECT_TRUE(at(d(), "MainScreen"));
}

// The first way out is the only one: once home is tapped the book is busy, so the back key or an
// entry in the second before the fade does nothing (one main screen, its title sound once, nothing
// paid); an entry taken first pays its price once and the supermarket follows.
TEST_F(Book, OnlyTheFirstWayOutIsTaken) {
    enum class Way { Home, Back, Entry };
    const struct {
        const char* what;
        Way first, second;
        const char* leavesFor;
        int coins;
    } cases[] = {
        {"home, then the back key", Way::Home, Way::Back, "MainScreen", 200},
        {"home, then an entry", Way::Home, Way::Entry, "MainScreen", 200},
        {"the back key, then home", Way::Back, Way::Home, "MainScreen", 200},
        {"an entry, then home", Way::Entry, Way::Home, "SupermarketView1", 190},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        open();
        ready();
        // The pause follows the first way only, since the two differ in each row. At 0.3 s the
        // second way falls inside the one second that home and an entry wait before their fade.
        for (Way w : {c.first, c.second}) {
            switch (w) {
                case Way::Home: tapOn(book->homeButton()); break;
                case Way::Back: d().back(); break;
                case Way::Entry: tapOn(book->backEntry(3, 0)); break;  // the samosa, 10 coins
            }
            if (w == c.first) d().seconds(0.3);
        }
        EXPECT_TRUE(leftFor(c.leavesFor));
        d().seconds(3);
        EXPECT_TRUE(at(d(), c.leavesFor));
        EXPECT_EQ(coins(), c.coins);
        // The std::string makes this a comparison of text; two plain character pointers would be
        // compared by address.
        EXPECT_EQ(game_testing::soundPlays(d(), "Pelmora.mp3"), std::string(c.leavesFor) == "MainScreen" ? 1 : 0);
    }
}

// ---- entries -------------------------------------------------------------------------------------------------

TEST_F(Book, EntriesShowTheirPricesAndTheDoneDishesTheirStars) {
    // The flags count dishes from 0 while the ids run in tens from 10, so flag 5 belongs to id 60
    // and flag 12 to id 130. They are stored before the book is built.
    d().store().setBoolForKey(doneFlagKey(5), true);   // trifle, 60
    d().store().setBoolForKey(doneFlagKey(12), true);  // ice cream, 130
    open();
    struct Side {
        int page;
        bool back;
        int count;
    };
    // Runs on across the sides, which are listed in reading order: page 3's back gives ids 10 to
    // 40, page 2's front 50 to 80, its back 90 to 120, and page 1's front 130.
    int seen = 0;
    for (const Side& s : {Side{3, true, 4}, Side{2, false, 4}, Side{2, true, 4}, Side{1, false, 1}}) {
        // Stops the test on a wrong count, because the loop below asks for that many entries and
        // uses them without a null check.
        ASSERT_EQ(s.back ? book->backCount(s.page) : book->frontCount(s.page), s.count);
        for (int n = 0; n < s.count; ++n) {
            eng::Sprite* entry = s.back ? book->backEntry(s.page, n) : book->frontEntry(s.page, n);
            const int id = s.back ? book->backLevelId(s.page, n) : book->frontLevelId(s.page, n);
            SCOPED_TRACE(id);
            EXPECT_EQ(id, 10 * (++seen)) << "book order";
            // Entries on a back side are mirrored, because a page turned by 180 degrees shows its
            // back reversed; the two reversals cancel and the picture reads the right way round.
            EXPECT_EQ(entry->scaleX(), s.back ? -1 : 1);
            // Only the top row differs between the sides, 470 on a back and 480 on a front; the
            // lower rows share their heights.
            const float rowY[] = {s.back ? 470.f : 480.f, 360, 240, 120};
            EXPECT_EQ(entry->position(), eng::Vec2(188, rowY[n]));
            eng::Label* price = d().findLabel(std::to_string(id), entry);
            ASSERT_NE(price, nullptr);
            EXPECT_EQ(price->color(), eng::Color3B(156, 0, 49));
            EXPECT_EQ(price->fontSize(), 20);
            EXPECT_EQ(d().find("LevleCompletstar.png", entry) != nullptr, id == 60 || id == 130);
        }
    }
    EXPECT_EQ(seen, 13);
    EXPECT_EQ(book->frontCount(3) + book->backCount(1) + book->frontCount(0) + book->backCount(0), 0);
}

TEST_F(Book, DoneFlagsAnswerOnlyForTheTableIds) {
    d().store().setBoolForKey(doneFlagKey(0), true);
    // Dish 13 lies just past the table and would be id 140. Its flag is set on purpose, so the
    // false expected for 140 shows that the id is checked and not just the flag.
    d().store().setBoolForKey(doneFlagKey(13), true);
    for (int id : {10, 20, 65, 0, -10, 140, 1000}) EXPECT_EQ(LevelScreen::CheckViewDone(id), id == 10) << id;
}

TEST_F(Book, PicturesBeyondASidesRowsAreIgnoredAndAMissingOneGivesUpItsRow) {
    // Page 3's front has no rows and page 1's front only one; the package also lacks one picture.
    auto manifest = eng::Files::getInstance()->manifest();
    manifest.erase("LVLLevel_R_2_2.png");
    manifest["LVLLevel_R_3_1.png"] = {eng::Size(300, 100), {}};
    manifest["LVLLevel_R_1_2.png"] = {eng::Size(300, 100), {}};
    manifest["LVLLevel_L_1_1.png"] = {eng::Size(300, 100), {}};
    // The edits above were made to a local copy, so they take effect only here, and that has to
    // come before open() builds the entries.
    eng::Files::getInstance()->setManifest(manifest);
    open();
    EXPECT_EQ(book->frontCount(3), 0);
    EXPECT_EQ(book->frontCount(1), 1);
    EXPECT_EQ(book->backCount(1), 0);
    ASSERT_EQ(book->frontCount(2), 3);
    EXPECT_EQ(book->frontEntry(2, 1)->pictureName(), "LVLLevel_R_2_3.png");
    // Ids and positions go by place on the page, not by picture: the third picture moves up into
    // the second row and takes that row's id 60 and height 360.
    EXPECT_EQ(book->frontLevelId(2, 1), 60);
    EXPECT_EQ(book->frontEntry(2, 1)->position(), eng::Vec2(188, 360));
    ready();
    toSpreadOne();
    tapOn(book->frontEntry(1, 0));
    // The row lost on page 2 does not shift the numbers of later sides: page 1's entry is still
    // dish 12, and its price of 130 is covered by the 200 coins.
    EXPECT_EQ(ChoisePlayArea, 12);
}

}  // namespace
