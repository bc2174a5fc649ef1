// The supermarket played through the test driver with the package's picture sizes: picking,
// buying at the first touch, the ways an item comes back, paging and the hand-over to each dish.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/store.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/setting_panel.h"
#include "frame/reward_video.h"
#include "supermarket/shelves.h"
#include "supermarket/supermarket_view.h"
#include "tests/game/package.h"

using eng::Rect;
using eng::Vec2;
using eng::testing::Driver;
using game_testing::withPackage;

namespace {

class Supermarket : public ::testing::Test {
protected:
    // Opens the supermarket of a dish with a balance, as the game runs it (wide-screen branch).
    void open(int dish, int coins) {
        d.reset();  // one engine at a time
        d = std::make_unique<Driver>(withPackage());
        eng::appReset();
        isIphone5 = true;
        I5_Width = 120;
        BtnScaleY = 0.8f;
        ChoisePlayArea = dish;
        d->store().setIntegerForKey("CoinValue", coins);
        d->run(SupermarketView1::createScene());
        view = static_cast<SupermarketView1*>(d->findClass("SupermarketView1"));
        ASSERT_NE(view, nullptr);
    }
    // Past the start lock and the entries' rise.
    void settle() { d->seconds(2.2); }

    int coins() const { return d->store().getIntegerForKey("CoinValue"); }
    eng::Sprite* shelf(int i) const { return view->shelfSprites()[size_t(i)]; }
    int shelfCount() const { return int(view->shelfSprites().size()); }

    // A point of shelf sprite i that no later sprite, page button or the home button covers.
    Vec2 pickPoint(int i) const {
        const Rect box = shelf(i)->boundingBox();
        for (int gy = 1; gy < 10; ++gy)
            for (int gx = 1; gx < 10; ++gx) {
                const Vec2 p(box.minX() + box.size.width * float(gx) / 10,
                             box.minY() + box.size.height * float(gy) / 10);
                if (p.x < 1 || p.x > 1023 || p.y < 1 || p.y > 767) continue;
                bool covered = false;
                for (int j = i + 1; j < shelfCount() && !covered; ++j)
                    covered = shelf(j)->isVisible() && shelf(j)->boundingBox().containsPoint(p);
                for (eng::Node* n : {static_cast<eng::Node*>(view->nextPageButton()),
                                     static_cast<eng::Node*>(view->previousPageButton()),
                                     static_cast<eng::Node*>(setting->homeButton())})
                    covered = covered || n->worldBoundingBox().containsPoint(p);
                if (!covered) return p;
            }
        ADD_FAILURE() << "no free point on shelf sprite " << i;
        return box.center();
    }
    // The first shelf sprite showing a picture that is on the shelf (visible), or -1.
    int shelfShowing(const std::string& picture, int after = -1) const {
        for (int i = after + 1; i < shelfCount(); ++i)
            if (shelf(i)->name() == picture && shelf(i)->isVisible()) return i;
        return -1;
    }
    int shelfOfEntry(int e) const { return shelfShowing(view->entry(e)->name()); }
    // Where a finger drops an item onto entry e.
    Vec2 dropPoint(int e) const { return view->entry(e)->position(); }

    void tapNext() { d->tap(Driver::tapPoint(view->nextPageButton())); }
    void tapPrevious() { d->tap(Driver::tapPoint(view->previousPageButton())); }
    // Turns to the page of entry e and waits out the lock and the pop-in.
    void showPageOf(int e) {
        while (view->pageIndex() < e / 4) {
            tapNext();
            d->seconds(1.05);
        }
        while (view->pageIndex() > e / 4) {
            tapPrevious();
            d->seconds(1.05);
        }
    }
    // Drags shelf sprite s onto entry e and lets the bought item land.
    void dragOnto(int s, int e) {
        d->drag(pickPoint(s), dropPoint(e), 0.25);
        d->seconds(0.55);
    }
    void buy(int e) {
        showPageOf(e);
        const int s = shelfOfEntry(e);
        ASSERT_GE(s, 0) << "entry " << e;
        dragOnto(s, e);
        ASSERT_EQ(view->entry(e)->opacity(), 255) << "entry " << e;
    }

    // The samosa's first item (5 coins) dropped on its entry with 4 coins: the reward popup, once
    // the 2 s lock is over.
    RewardVideo* shortOfCoins() {
        open(0, 4);
        settle();
        d->drag(pickPoint(shelfOfEntry(0)), dropPoint(0), 0.25);
        d->seconds(2.0);
        return static_cast<RewardVideo*>(d->findClass("RewardVideo"));
    }

    std::unique_ptr<Driver> d;
    SupermarketView1* view = nullptr;
};

TEST_F(Supermarket, OpensOnPageZeroWithTheListAndTheHint) {
    struct Case {
        int dish;
        Vec2 hintPoint;
    };
    // The hint starts at the last sprite of entry 0's shelf image.
    for (const Case& c : {Case{0, Vec2(129, 287)}, Case{5, Vec2(544, 386)}}) {
        SCOPED_TRACE(c.dish);
        open(c.dish, 200);
        EXPECT_TRUE(Supermarketviewstart);
        EXPECT_NE(CoinClass, nullptr);
        EXPECT_NE(setting, nullptr);
        EXPECT_TRUE(view->isBusy());
        EXPECT_EQ(view->previousPageButton()->opacity(), 150);
        EXPECT_EQ(view->nextPageButton()->opacity(), 255);
        EXPECT_EQ(Driver::pictureOf(view->movingHint()), acceptedImages(c.dish)[0]);
        EXPECT_EQ(view->movingHint()->position(), c.hintPoint);

        settle();
        EXPECT_FALSE(view->isBusy());
        const auto accepted = acceptedImages(c.dish);
        const auto price = prices(c.dish);
        for (int i = 0; i < view->entryCount(); ++i) {
            eng::Sprite* e = view->entry(i);
            EXPECT_EQ(e->position(), view->slotPoint(i % 4)) << i;
            EXPECT_EQ(e->opacity(), 150) << i;
            EXPECT_EQ(e->scaleX(), i < 4 ? 1.0f : 0.0f) << i;
            EXPECT_EQ(e->name(), accepted[size_t(i)]);
            EXPECT_EQ(e->tag(), price[size_t(i)]);
        }
        EXPECT_EQ(view->entry(view->entryCount()), nullptr);
        // The hint has begun its walk, visible, towards the list.
        EXPECT_EQ(view->movingHint()->scaleX(), 1.0f);
        EXPECT_NE(view->movingHint()->position(), c.hintPoint);

        d->back();
        d->frame(5);
        EXPECT_EQ(d->sceneClass(), "SupermarketView1");
    }
}

TEST_F(Supermarket, SamosaListBoughtItemByItemAtTheFirstTouch) {
    open(0, 200);
    settle();
    int expected = 200;
    for (int e = 0; e < view->entryCount(); ++e) {
        SCOPED_TRACE(e);
        showPageOf(e);
        const int s = shelfOfEntry(e);
        ASSERT_GE(s, 0);
        const Vec2 from = pickPoint(s), to = dropPoint(e);
        d->down(from);
        d->frame();
        ASSERT_TRUE(view->isDragging());
        EXPECT_FALSE(shelf(s)->isVisible());
        EXPECT_FALSE(setting->isVisible());
        // The charge falls in the very move where the item first meets its entry.
        bool met = false;
        for (int k = 1; k <= 30 && !met; ++k) {
            d->move(from + (to - from) * (float(k) / 30));
            d->frame();
            met = view->dragCopy()->boundingBox().intersectsRect(view->entry(e)->boundingBox());
            EXPECT_EQ(coins(), met ? expected - view->entry(e)->tag() : expected) << "move " << k;
        }
        ASSERT_TRUE(met);
        expected -= view->entry(e)->tag();
        EXPECT_FALSE(view->isDragging());
        EXPECT_TRUE(setting->isVisible());
        // Moving on over the entry and releasing charge nothing more.
        d->move(to);
        d->frame();
        d->up(to);
        d->frame();
        d->seconds(0.4);
        EXPECT_EQ(coins(), expected);
        EXPECT_EQ(view->entry(e)->opacity(), 255);
        EXPECT_FALSE(view->dragCopy()->isVisible());
        EXPECT_FALSE(shelf(s)->isVisible());
    }
    EXPECT_EQ(expected, 200 - 33);

    // The last purchase finished the list: input off, 2 s, then the round fade to the dish.
    EXPECT_FALSE(Supermarketviewstart);
    EXPECT_TRUE(view->isBusy());
    d->seconds(1.5);
    EXPECT_EQ(d->sceneClass(), "SupermarketView1");
    ASSERT_TRUE(d->until([&] { return d->sceneClass() == "SamosaView"; }, 200));
}

TEST_F(Supermarket, ADropThatBuysNothingJumpsBack) {
    struct Case {
        const char* what;
        int dish;
        int image;  // shelf image dragged
        int entry;  // entry dropped onto
    };
    const Case cases[] = {
        {"a decoy onto entry 0", 0, 1, 0},
        {"entry 1's item onto entry 0", 0, 23, 0},
        {"entry 4's item onto its slot while page 0 shows", 0, 5, 0},
        {"the second copy of a bought item", 1, 86, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.dish, 200);
        settle();
        const std::string picture = shelfImageName(c.image);
        int s = shelfShowing(picture);
        ASSERT_GE(s, 0);
        if (c.dish == 1) {  // buy the entry with the first copy; the second stays on the shelf
            dragOnto(s, c.entry);
            ASSERT_EQ(view->entry(c.entry)->opacity(), 255);
            s = shelfShowing(picture);
            ASSERT_GE(s, 0);
        }
        const int before = coins();
        const Vec2 from = pickPoint(s);
        d->drag(from, dropPoint(c.entry), 0.25);
        EXPECT_EQ(coins(), before);
        EXPECT_TRUE(view->isBusy());  // the half-second lock of a release that bought nothing
        EXPECT_TRUE(setting->isVisible());
        d->seconds(0.55);
        EXPECT_FALSE(view->isBusy());
        EXPECT_FALSE(view->isDragging());
        EXPECT_TRUE(shelf(s)->isVisible());
        EXPECT_FALSE(view->dragCopy()->isVisible());
        EXPECT_EQ(view->dragCopy()->position(), shelf(s)->position());
        EXPECT_EQ(view->entry(c.entry)->opacity(), c.dish == 1 ? 255 : 150);
    }
}

TEST_F(Supermarket, TooFewCoinsOpenThePopupAndChargeNothing) {
    // Entry 0 of the samosa list costs 5.
    for (int balance : {5, 4}) {
        SCOPED_TRACE(balance);
        open(0, balance);
        settle();
        const int s = shelfOfEntry(0);
        d->drag(pickPoint(s), dropPoint(0), 0.25);
        if (balance == 5) {
            d->seconds(0.4);
            EXPECT_EQ(coins(), 0);
            EXPECT_EQ(view->entry(0)->opacity(), 255);
            EXPECT_EQ(d->findClass("RewardVideo"), nullptr);
            continue;
        }
        EXPECT_EQ(coins(), 4);
        EXPECT_TRUE(view->isBusy());
        // The release inside the 2 s lock is ignored: the overlay stays hidden.
        EXPECT_FALSE(setting->isVisible());
        d->seconds(0.55);
        EXPECT_TRUE(shelf(s)->isVisible());
        EXPECT_FALSE(view->dragCopy()->isVisible());
        EXPECT_FALSE(view->isDragging());
        eng::Node* popup = d->findClass("RewardVideo");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->parent(), view);
        EXPECT_EQ(popup->localZ(), 200);
        EXPECT_EQ(view->entry(0)->opacity(), 150);
        EXPECT_EQ(coins(), 4);
        d->seconds(1.5);
        EXPECT_FALSE(view->isBusy());

        // A watched video pays 100 through this screen's coin box and the shopping goes on.
        d->tap(Driver::tapPoint(static_cast<RewardVideo*>(popup)->watchButton()));
        d->store().setBoolForKey("Item1", true);
        d->frame(2);
        EXPECT_EQ(d->findClass("RewardVideo"), nullptr);
        EXPECT_EQ(coins(), 104);
        buy(0);
        EXPECT_EQ(coins(), 99);
    }
}

// After a drop with too few coins the overlay stays hidden through the paid video: a tap where its
// home button sits opens no question and freezes nothing; the tap's release shows the overlay
// again, and then home opens the question, freezes the screen and no thaws it as before.
TEST_F(Supermarket, AHiddenOverlayTakesNoTapUntilItShowsAgain) {
    RewardVideo* popup = shortOfCoins();
    ASSERT_NE(popup, nullptr);
    d->tap(Driver::tapPoint(popup->watchButton()));
    d->store().setBoolForKey("Item1", true);
    d->frame(2);
    ASSERT_EQ(d->findClass("RewardVideo"), nullptr);
    ASSERT_FALSE(setting->isVisible());

    const struct {
        const char* what;
        bool shownBefore, opens;
    } taps[] = {
        {"home on the hidden overlay", false, false},
        {"home on view again", true, true},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.what);
        EXPECT_EQ(setting->isVisible(), t.shownBefore);
        d->tap(Driver::tapPoint(setting->homeButton()));
        EXPECT_EQ(setting->popupLayer()->position().y, t.opens ? 0 : 1500);
        EXPECT_EQ(setting->homeButton()->opacity(), t.opens ? 254 : 255);
        d->seconds(1.2);
        EXPECT_EQ(view->isPaused(), t.opens);
    }
    d->tap(Driver::tapPoint(setting->noButton()));
    d->seconds(1.7);
    EXPECT_FALSE(view->isPaused());
    EXPECT_EQ(setting->homeButton()->opacity(), 255);
    EXPECT_EQ(coins(), 104);
    buy(0);
    EXPECT_EQ(coins(), 99);
}

TEST_F(Supermarket, ClosingThePopupLeavesForTheLevelBook) {
    RewardVideo* popup = shortOfCoins();
    ASSERT_NE(popup, nullptr);
    d->tap(Driver::tapPoint(popup->closeButton()));
    ASSERT_TRUE(d->until([&] { return d->sceneClass() == "LevelScreen"; }, 200));
    EXPECT_EQ(coins(), 4);
}

TEST_F(Supermarket, PickTakesTheLaterOfTwoOverlappingSprites) {
    open(0, 200);
    settle();
    // Shelf sprites 3 and 4 show the same goods side by side and overlap; 4 lies above.
    const Rect a = shelf(3)->boundingBox(), b = shelf(4)->boundingBox();
    ASSERT_TRUE(a.intersectsRect(b));
    const Vec2 both((std::max(a.minX(), b.minX()) + std::min(a.maxX(), b.maxX())) / 2,
                    (std::max(a.minY(), b.minY()) + std::min(a.maxY(), b.maxY())) / 2);
    d->down(both);
    d->frame();
    EXPECT_EQ(view->pickedIndex(), 4);
    EXPECT_FALSE(shelf(4)->isVisible());
    EXPECT_TRUE(shelf(3)->isVisible());
    EXPECT_EQ(view->movingHint()->opacity(), 0);
    d->up(both);
    d->frame();
}

TEST_F(Supermarket, PagesThroughLongAndShortLists) {
    struct Case {
        int dish;
        int entries;
    };
    for (const Case& c : {Case{0, 9}, Case{4, 5}, Case{11, 18}}) {
        SCOPED_TRACE(c.dish);
        open(c.dish, 200);
        settle();
        ASSERT_EQ(view->entryCount(), c.entries);
        const int last = (c.entries - 1) / 4;
        auto expectPage = [&](int page) {
            EXPECT_EQ(view->pageIndex(), page);
            EXPECT_EQ(view->lastIndex(), 4 * page + 3);
            for (int i = 0; i < c.entries; ++i) {
                const bool onPage = i / 4 == page;
                EXPECT_EQ(view->entry(i)->scaleX(), onPage ? 1.0f : 0.0f) << i;
                EXPECT_EQ(view->backPlate(i)->scaleX(), onPage ? 1.0f : 0.0f) << i;
                EXPECT_EQ(view->entry(i)->position(), view->slotPoint(i % 4)) << i;
            }
            EXPECT_EQ(view->previousPageButton()->opacity(), page == 0 ? 150 : 255);
            EXPECT_EQ(view->nextPageButton()->opacity(), page == last ? 150 : 255);
        };
        for (int page = 1; page <= last; ++page) {
            tapNext();
            // A second tap inside the page's lock turns nothing.
            tapNext();
            d->seconds(1.05);
            expectPage(page);
        }
        // The dimmed button turns no page.
        tapNext();
        d->seconds(1.05);
        expectPage(last);
        for (int page = last - 1; page >= 0; --page) {
            tapPrevious();
            d->seconds(1.05);
            expectPage(page);
        }
        tapPrevious();
        d->seconds(1.05);
        expectPage(0);
    }
}

TEST_F(Supermarket, PageTurnDuringTheRiseLeavesTheEntriesOnTheirSlots) {
    open(0, 200);
    d->seconds(1.05);  // the start lock is over, entries 1..3 are still below or rising
    ASSERT_FALSE(view->isBusy());
    ASSERT_NE(view->entry(3)->position(), view->slotPoint(3));
    tapNext();
    d->seconds(1.05);
    tapPrevious();
    d->seconds(1.05);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(view->entry(i)->position(), view->slotPoint(i)) << i;
    for (int e = 0; e < 4; ++e) buy(e);
    EXPECT_EQ(coins(), 200 - 5 - 2 - 5 - 5);
}

TEST_F(Supermarket, PickDuringAFlightKeepsTheNewDragAndPaysOnce) {
    // Pani puri: shelf image 86 stands twice; entry 2 accepts it.
    open(1, 200);
    settle();
    const int first = shelfOfEntry(2);
    const int second = shelfShowing(view->entry(2)->name(), first);
    ASSERT_GE(second, 0);
    const Vec2 to = dropPoint(2);
    const int price = view->entry(2)->tag();

    const Vec2 from = pickPoint(first);
    d->down(from);
    d->frame();
    for (int k = 1; k <= 10 && view->isDragging(); ++k) {
        d->move(from + (to - from) * (float(k) / 10));
        d->frame();
    }
    ASSERT_FALSE(view->isDragging());
    ASSERT_EQ(coins(), 200 - price);
    d->up(to);
    d->frame();

    // The second copy is picked while the first is still flying and reaches the entry at once.
    const Vec2 from2 = pickPoint(second);
    d->down(from2);
    d->frame();
    ASSERT_TRUE(view->isDragging());
    for (int k = 1; k <= 6; ++k) {
        d->move(from2 + (to - from2) * (float(k) / 6));
        d->frame();
    }
    EXPECT_TRUE(view->isDragging());
    d->seconds(0.4);  // the first item has landed
    EXPECT_EQ(view->entry(2)->opacity(), 255);
    EXPECT_EQ(coins(), 200 - price);
    EXPECT_TRUE(view->dragCopy()->isVisible());
    EXPECT_EQ(view->dragCopy()->position(), to);
    // The new drag still follows the finger and goes back to its shelf on release.
    const Vec2 away(800, 500);
    d->move(away);
    d->frame();
    EXPECT_EQ(view->dragCopy()->position(), away);
    d->up(away);
    d->frame();
    d->seconds(0.55);
    EXPECT_TRUE(shelf(second)->isVisible());
    EXPECT_FALSE(view->dragCopy()->isVisible());
    EXPECT_EQ(coins(), 200 - price);
}

TEST_F(Supermarket, EveryDishHandsOverToItsFirstKitchenScreen) {
    const char* const screens[kDishCount] = {
        "SamosaView",
        "PaniPuriStart1",
        "SpaghettiView",
        "Macaroni_view",
        "NoodlesView",
        "Triffle_View",
        "Brownie_View",
        "milkshakeview",
        "Rainbow_Salad_View",
        "BurgerView",
        "TacoView",
        "PizzaView",
        "IceCreamView",
    };
    for (int dish = 0; dish < kDishCount; ++dish) {
        SCOPED_TRACE(dish);
        open(dish, 500);
        settle();
        int total = 0;
        for (int e = 0; e < view->entryCount(); ++e) {
            total += view->entry(e)->tag();
            buy(e);
            if (HasFatalFailure()) return;
        }
        EXPECT_EQ(coins(), 500 - total);
        EXPECT_FALSE(Supermarketviewstart);
        ASSERT_TRUE(d->until([&] { return d->sceneClass().rfind("Transition(", 0) == 0; }, 200));
        EXPECT_EQ(d->sceneClass(), std::string("Transition(SupermarketView1->") + screens[dish] + ")");
        ASSERT_TRUE(d->until([&] { return d->sceneClass() == screens[dish]; }, 200));
    }
}

}  // namespace
