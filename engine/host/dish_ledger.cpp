/*
 * Turns changes in the stored coins into one line of text for each dish. After every frame take()
 * compares the coins with the last count and books the difference to the open dish by the current
 * screen. A fall in LevelScreen opens a dish; coming back there, a new purchase or a relaunch
 * closes it, and finish() closes one left over.
 */
#include "engine/host/dish_ledger.h"

#include <cstdio>

#include "frame/globals.h"
#include "supermarket/shelves.h"

DishLedger::DishLedger(eng::testing::Driver& d) : d_(d) {}

int DishLedger::coins() const { return d_.store().getIntegerForKey("CoinValue"); }

std::string DishLedger::close(const char* note) {
    // Needs an open dish. The "after" figure is coins_, so take() must have it right before
    // closing.
    const Dish& x = *dish_;
    const DishShop* shop = shopFor(x.index);
    const std::string name = shop ? shop->dish : "dish " + std::to_string(x.index);
    char b[256];
    std::snprintf(b, sizeof b, "dish %s: before %d, book %d, list %d, reward %d", name.c_str(), x.before, x.price,
                  x.list, x.reward);
    std::string out = b;
    if (x.other) out += (x.other > 0 ? ", other +" : ", other ") + std::to_string(x.other);
    out += ", after " + std::to_string(coins_);
    if (note) out += std::string(" (") + note + ")";
    dish_.reset();
    return out + "\n";
}

std::string DishLedger::take() {
    std::string out;
    // launch_ starts at -1, so the first call only takes the starting count.
    if (d_.launches() != launch_) {
        if (dish_) out += close("cut short by a relaunch");
        launch_ = d_.launches();
        coins_ = coins();
        return out;
    }
    const int now = coins(), change = now - coins_;
    const std::string screen = d_.sceneClass();
    if (change < 0 && screen == "LevelScreen") {
        // The book takes a dish's price as the dish is chosen.
        if (dish_) out += close(nullptr);
        // Going from 500 coins to 450 gives before 500 and price 50.
        dish_ = Dish{ChoisePlayArea, coins_, -change, 0, 0, 0, false};
        coins_ = now;
        return out;
    }
    coins_ = now;
    if (!dish_) return out;
    if (change < 0 && screen == "SupermarketView1") {
        dish_->list -= change;
    } else if (change > 0 && d_.findClass("ScoreBoardView")) {
        dish_->reward += change;
    } else {
        dish_->other += change;  // a rewarded video, say
    }
    // Without this flag the dish would close on the next frame, while the book is still on screen.
    if (screen != "LevelScreen") dish_->leftBook = true;
    else if (dish_->leftBook) out += close(nullptr);
    return out;
}

std::string DishLedger::finish() { return dish_ ? close("still under way") : std::string(); }
