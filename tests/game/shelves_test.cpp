// The thirteen shops as data: the rules the supermarket relies on, the odd positions and that the
// package holds every picture the shops name.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "supermarket/shelves.h"
#include "tests/game/package.h"

namespace {

// Walks the dishes by index and holds each shop against its row, first by exact counts, then by
// the rules its pictures, prices and list entries must keep.
TEST(Shelves, EveryShopKeepsTheRulesTheSupermarketReliesOn) {
    struct Expect {
        const char* dish;
        int sprites, images, entries;
    };
    // Rows are matched by position, so their order must be the dish order. A row left out would
    // leave a null name and zero counts to compare with.
    const Expect expect[kDishCount] = {
        {"samosa", 41, 29, 9},      {"pani puri", 41, 29, 11}, {"spaghetti", 41, 29, 7},
        {"macaroni", 41, 29, 13},   {"noodles", 41, 29, 5},    {"trifle", 39, 29, 6},
        {"brownie", 36, 27, 9},     {"milkshake", 38, 29, 7},  {"rainbow salad", 38, 28, 13},
        {"burger", 40, 25, 13},     {"taco", 35, 27, 13},      {"pizza", 42, 31, 18},
        {"ice cream", 38, 29, 10},
    };
    int sprites = 0;
    for (int dish = 0; dish < kDishCount; ++dish) {
        SCOPED_TRACE(dish);
        const DishShop* shop = shopFor(dish);
        ASSERT_NE(shop, nullptr);
        EXPECT_STREQ(shop->dish, expect[dish].dish);
        EXPECT_EQ(int(shop->shelves.size()), expect[dish].sprites);
        EXPECT_EQ(int(shop->list.size()), expect[dish].entries);
        sprites += int(shop->shelves.size());

        // Collects distinct pictures, since one may stand on several sprites: the samosa shop has
        // 41 sprites but 29 pictures. The list check below needs this set complete.
        std::set<int> onShelf;
        for (const ShelfSprite& s : shop->shelves) {
            EXPECT_TRUE(s.image >= 1 && s.image <= 86 && s.image != 43) << s.image;
            onShelf.insert(s.image);
        }
        EXPECT_EQ(int(onShelf.size()), expect[dish].images);

        // Noodles with 5 entries and pizza with 18 sit exactly on these bounds, so a shorter or
        // longer list needs them changed as well as its row.
        EXPECT_GE(shop->list.size(), 5u);
        EXPECT_LE(shop->list.size(), 18u);
        std::set<int> accepted;
        for (const ListEntry& e : shop->list) {
            EXPECT_TRUE(e.listImage >= 1 && e.listImage <= 77 && e.listImage != 32) << e.listImage;
            EXPECT_TRUE(e.price == 2 || e.price == 3 || e.price == 5) << e.price;
            EXPECT_TRUE(onShelf.count(e.shelfImage)) << "shelf image " << e.shelfImage << " not on the shelves";
            // insert reports false for a number already there, so no two entries of one list may
            // accept the same shelf picture.
            EXPECT_TRUE(accepted.insert(e.shelfImage).second) << "shelf image " << e.shelfImage << " twice";
        }

        // What the screen reads lines up entry by entry and sprite by sprite.
        EXPECT_EQ(shelfImages(dish).size(), shop->shelves.size());
        EXPECT_EQ(shelfPositions(dish, 1, 1).size(), shop->shelves.size());
        EXPECT_EQ(listImages(dish).size(), shop->list.size());
        EXPECT_EQ(acceptedImages(dish).size(), shop->list.size());
        EXPECT_EQ(prices(dish).size(), shop->list.size());
    }
    EXPECT_EQ(sprites, 511);
}

// Tries the index just below the range, the first one past it and one far beyond; the lookups must
// give null or an empty list.
TEST(Shelves, IndicesOutsideTheBookHaveNoShop) {
    for (int dish : {-1, kDishCount, 1000}) {
        EXPECT_EQ(shopFor(dish), nullptr);
        EXPECT_TRUE(shelfImages(dish).empty());
        EXPECT_TRUE(shelfPositions(dish, 1, 1).empty());
        EXPECT_TRUE(listImages(dish).empty());
        EXPECT_TRUE(acceptedImages(dish).empty());
        EXPECT_TRUE(prices(dish).empty());
    }
}

TEST(Shelves, PositionsFollowTheScreenFactors) {
    struct Case {
        int dish, sprite;
        float sx, sy;
        eng::Vec2 at;
    };
    // The factors multiply x and y separately: 129 * 2 = 258 and 287 * 0.5 = 143.5. The burger
    // sprite's x is 5 * sx - 10, giving -5 at 1 and 0 at 2; an offset scaled too would give -10.
    const Case cases[] = {
        {0, 1, 1, 1, {129, 287}},
        {0, 1, 2, 0.5f, {258, 143.5f}},
        // The burger's fourth sprite sits a fixed 10 units left of its scaled x.
        {9, 3, 1, 1, {-5, 556}},
        {9, 3, 2, 1, {0, 556}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shelfPositions(c.dish, c.sx, c.sy)[size_t(c.sprite)], c.at) << c.dish << "/" << c.sprite;
    }
    // Ties index 3 to its picture, so reordering the burger's shelves cannot quietly move the
    // fixed offset to another sprite.
    EXPECT_EQ(shelfImages(9)[3], "SuperMarketSamosaViewStandItme40.png");
}

TEST(Shelves, ThePackageHoldsEveryPictureTheShopsName) {
    std::ifstream in(game_testing::packageManifest());
    // Stops here if the manifest cannot be opened; otherwise each picture would be reported as
    // absent.
    ASSERT_TRUE(in);
    std::set<std::string> files;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        // The name runs up to the space after its extension, so names containing spaces stay
        // whole. For "CommonPanel1.png 7" the match is at 12 and the first 16 characters are kept.
        const size_t dot = line.find(".png ");
        if (dot != std::string::npos) files.insert(line.substr(0, dot + 4));
    }
    // Starts with pictures the shop lists don't supply; being a set, it checks a picture shared by
    // several shops once.
    std::set<std::string> named = {"SuperMarketViewBg.png", "CommonPanel1.png", "CommonPaneldownBtn.png",
                                   "CommonPanelupBtn.png", "commonToolBackPart.png"};
    for (int dish = 0; dish < kDishCount; ++dish) {
        for (const std::string& f : shelfImages(dish)) named.insert(f);
        for (const std::string& f : listImages(dish)) named.insert(f);
    }
    for (const std::string& f : named) EXPECT_TRUE(files.count(f)) << f;
}

}  // namespace
