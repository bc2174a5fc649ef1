// The rainbow salad screen's step values, shared by its source files.
#pragma once

#include "engine/base.h"
#include "frame/kit/kitchen_names.h"

namespace salad {

using kitchen::kParked;

// What a touch on the scene means (the armed step).
enum Armed : int {
    kNone = -1,
    kProduceCarried = 1,  // a fruit (or the sixth produce) on its way to the tray
    kKnife = 2,           // a knife stroke
    kSlicesCarried = 3,   // the cut result on its way to the bowl or the plate
    kPeel = 4,            // the banana waits to be turned
    kRedBerries = 5,      // topping bowls over the serving bowl, on the meter
    kBerries = 6,
    kLeaves = 7,
    kKnobOn = 8,
    kKnobOff = 9,
    kSugar = 10,          // the sugar spoon held over the pan (hold mode)
    kWater = 11,
    kStirSugar = 12,
    kCutProduce = 13,     // the cut sixth produce carried from the plate into the pan
    kGreenOnion = 14,
    kStirOnion = 15,
    kOrangeJuice = 16,
    kRedJuice = 17,
    kStirJuice = 18,
    kOrangeSpoon = 19,    // a syrup spoon carried over the fruit
    kRedSpoon = 20,
    kMix = 21,
    kServingBowl = 22,    // the serving bowl carried to the shell
    kPour = 23,
};

// The produce by fruit index.
enum Fruit : int { kApple = 0, kPineapple = 1, kOrange = 2, kBanana = 3, kStrawberry = 4, kSixth = 5, kAfterFruits = 8 };

// Where each produce lies on the tray, and its whole and cut pictures (the cut result as it is
// carried into the bowl or onto the plate).
inline const eng::Vec2 kFruitPlaces[6] = {{553, 354}, {539, 372}, {570, 352}, {548, 338}, {544, 355}, {553, 332}};
inline const char* const kFullFruits[6] = {"rainbow_full_apple.png",  "rainbow_full_pinaple.png",
                                           "rainbow_full_orange.png", "rainbow_full_banana.png",
                                           "rainbow_full_strawbarry.png", "rainbow_unknown_veg_1.png"};
inline const char* const kCutResults[6] = {"rainbow_apple_done_slices.png",  "rainbow_pinaple_done_slices.png",
                                           "rainbow_orange_done_pieces.png", "rainbow_banana_done.png",
                                           "rainbow_strawbarry_done.png",    "rainbow_unknown_veg_2.png"};

// A prop slides in from the left, or comes down from 1000 above.
inline const eng::Vec2 kSlideIn(1000, 0);
inline const eng::Vec2 kDown(0, -1000);
// The stirring spoon above the pan, as built and before each stir comes down.
inline const eng::Vec2 kStirSpoonAbove(530, 1577);

// The carried item's tag while the knife cuts: the fruit index on the tray, then the phase.
enum Phase : int { kHalfApple = 15, kPineapple2 = 16, kPineapple3 = 17, kPineapple4 = 18, kHalfOrange = 19, kStrawberry2 = 20 };

// The knife's tag: which press zone starts a stroke.
enum KnifeTag : int { kKnifeAny = 0, kKnifeTurned = 11, kKnifeSideways = 12 };

}  // namespace salad
