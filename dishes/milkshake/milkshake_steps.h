// The milkshake screen's scene states and drag states, shared by its source files.
#pragma once

#include "engine/base.h"
#include "frame/kit/kitchen_names.h"

namespace milkshake {

using kitchen::kParked;

// The scene state: what the table waits for (kNothing at the start).
enum State : int {
    kNothing = -1,
    kBusy = 0,           // an animation runs; nothing to do on the scene
    kMilk = 2,           // milk bottle over the bowl, on the meter
    kSugarBag = 3,       // sugar bag over the bowl: press and hold it
    kWater = 4,
    kCream = 5,
    kMixer = 6,          // the hand mixer in the bowl: tap its head
    kPlate = 7,          // a strawberry to take from the plate (also while one is carried)
    kCut1 = 8,           // the three knife strokes
    kCut2 = 9,
    kCut3 = 10,
    kSliced = 11,        // the sliced strawberry on the board
    kSlicedCarried = 12,
    kLidOff = 13,        // the blender shown with its lid on
    kNuts = 14,
    kBlenderSugar = 15,  // sugar bag over the blender: press and hold it
    kStrawberries = 16,
    kBlenderMilk = 17,
    kVanilla = 18,
    kLidOn = 19,
    kSwitchOn = 20,
    kBlending = 21,
    kLidOffAgain = 22,
    kLiftJar = 23,
    kPourJar = 24,
    kSugarPouring = 90,
    kBlenderSugarPouring = 91,
};

// The flour jar's tag.
enum FlourJar : int { kJarDone = -1, kJarReady = 0, kSpoonCarried = 1, kSpoonOverBowl = 2 };
// A plate strawberry's tag while it is carried; the blender lid's while it is carried off, on and
// off again; the blender jar's while it is carried.
constexpr int kStrawberryCarried = 5;
constexpr int kLidCarriedOff = 5;
constexpr int kLidCarriedOn = 6;
constexpr int kLidCarriedOffAgain = 10;
constexpr int kJarCarried = 10;
constexpr int kAtRest = 0;

// Places and touch areas (design units of the screen's space).
inline const eng::Rect kFlourPick(199, 448, 200, 140);   // the flour jar's spoon
inline const eng::Vec2 kFlourOverBowl(600, 452);         // the spoon's drop point
inline const eng::Vec2 kFlourBack(295, 535);             // where a missed spoon jumps
inline const eng::Vec2 kBowlParticle(545, 326);          // the flour layer's place
inline const eng::Vec2 kMixerAt(464, 456);
inline const eng::Rect kMixerHead(428, 413, 54, 60);     // the mixing tap
inline const eng::Rect kPlatePick(100, 250, 225, 110);   // the strawberry plate
inline const eng::Rect kBoard(530, 280, 100, 100);       // a strawberry's drop on the board
inline const eng::Vec2 kPieceAt[5] = {{583, 397}, {559, 354}, {611, 355}, {560, 302}, {610, 303}};
inline const eng::Vec2 kSlicedAt(592, 335);
// The stroke rectangles of the three cuts (scene states 8, 9 and 10).
inline const eng::Rect kStroke[3] = {{500, 320, 300, 100}, {558, 375, 100, 300}, {500, 285, 300, 100}};
inline const eng::Vec2 kJarAt(443, 432);
inline const eng::Vec2 kLidOnBlender(443, 525);
inline const eng::Vec2 kLidBeside(193, 323);
inline const eng::Vec2 kGlassAt(652, 380);
inline const eng::Vec2 kJarOverGlass(560, 516);          // the jar's drop point

}  // namespace milkshake
