// The runner's account of the dishes played (headless --dishes): for each dish, its name, the
// coins before it, what the level book took for it, what its shopping list cost, what its score
// board paid and the coins after. Read after every frame from the stored "CoinValue" and the dish
// the book chose; each change of the coins is put down to the screen it happened on.
#pragma once

#include <optional>
#include <string>

#include "engine/testing/driver.h"

class DishLedger {
public:
    explicit DishLedger(eng::testing::Driver& d);
    // After a frame: the lines of the dishes that ended in it (back in the book, or cut short by a
    // relaunch).
    std::string take();
    // At the end of the run: the line of a dish still under way.
    std::string finish();

private:
    struct Dish {
        int index = 0;
        int before = 0, price = 0, list = 0, reward = 0, other = 0;
        bool leftBook = false;
    };
    int coins() const;
    std::string close(const char* note);

    eng::testing::Driver& d_;
    std::optional<Dish> dish_;
    int coins_ = 0;
    int launch_ = -1;
};
