// What the supermarket sells for each dish: the shelf layout (which goods stand where) and the
// shopping list (which goods the dish needs and what each costs), by dish index 0..12.
#pragma once

#include <string>
#include <vector>

#include "engine/base.h"

// One shelf sprite: a shelf image number and its design position. The x of the screen is
// x * sx + xOffset (one sprite sits a fixed distance past the left edge).
struct ShelfSprite {
    int image;
    float x, y;
    float xOffset = 0;
};

// One shopping-list entry: its picture on the list, the one shelf image that buys it, its price.
struct ListEntry {
    int listImage;
    int shelfImage;
    int price;
};

struct DishShop {
    const char* dish;
    std::vector<ShelfSprite> shelves;  // in draw order: a later sprite lies above an earlier one
    std::vector<ListEntry> list;       // entry i sits on list page i / 4, slot i % 4
};

constexpr int kDishCount = 13;

// The shop of a dish, or null for an index outside 0..12.
const DishShop* shopFor(int dish);

// "SuperMarketSamosaViewStandItme<n>.png" and "SuperMarketSamosaViewPenalImg<n>.png".
std::string shelfImageName(int n);
std::string listImageName(int n);

// What the screen reads for a dish, in order; empty for an index outside 0..12.
std::vector<std::string> shelfImages(int dish);
// Positions on a screen with the design factors sx, sy.
std::vector<eng::Vec2> shelfPositions(int dish, float sx, float sy);
std::vector<std::string> listImages(int dish);
// The accepted shelf image file and the price of each entry.
std::vector<std::string> acceptedImages(int dish);
std::vector<int> prices(int dish);
