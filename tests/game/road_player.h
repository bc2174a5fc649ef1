// A hurried player on a dish's road: the gestures of scripts/<dish>.txt, played from a fresh store
// with the slips a player makes, each drawn from the seed:
//  - a gesture a little early or late (up to a second either way), or made twice at once (a double
//    tap, a second drag of the same item); a hold let go a little early or late;
//  - a drag let go short of its target, the item taken again at once on its way back;
//  - a stray tap near the next gesture, on a tool already used, or on the page buttons;
//  - the back key; the home button, answered "no" (now and then "yes"); the app sent to the
//    background and back (a touch that is down is cancelled, as the platform does); now and then
//    a relaunch on the same store.
// Before each gesture the player checks that the road still fits the screen: the screen the road
// had, how far the dish has got there (the ratings recorded and the reward stars flown on a kitchen
// screen, the list items bought in the supermarket) and the picture under the gesture's first
// touch. When it does not, the player waits a little, turns the panel's pages looking for the
// picture, then looks for the gesture that fits a few steps back or ahead and goes on from there;
// failing that it plays on as the ordinary monkey, looking for its place on the road every two
// seconds. The invariants are checked after every frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/testing/driver.h"
#include "tests/game/monkey.h"

namespace monkey {

// One gesture of a road: its frames of input, the frames the road waits before it, and what the
// screen showed when the road made it (played cleanly).
struct RoadGesture {
    struct Input {
        Event::Kind kind = Event::Down;
        eng::Vec2 at;
        std::string picture;  // a touch on this picture's node (its centre when the gesture starts)
        std::string name;     // a callback and its arguments
        std::vector<std::string> args;
    };
    std::vector<std::vector<Input>> frames;  // the inputs queued before each frame of the gesture
    std::vector<eng::ScriptCommand> sets;    // store entries the road sets before the gesture
    int gap = 0;                             // frames the road waits before it
    int line = 0;                            // its first script line
    // What it is: a drag (a press, three moves or more, a release somewhere else), a hold (a press
    // kept for frames and let go where it began) or neither.
    bool drag = false, hold = false;
    // Seen when the road made it: the screen, and how far the dish had got (see Progress).
    std::string screen;
    size_t ratings = 0;  // rating words recorded (kitchen screens)
    int stars = 0;       // reward stars flown on this screen (kitchen screens)
    int items = 0;       // list items bought since the dish was paid (the supermarket)
    std::string target;  // the picture under the first touch ("" where there is none to check)
    eng::Vec2 from;      // the first touch (resolved for a picture)
};

struct Road {
    std::string dish;
    std::vector<RoadGesture> gestures;
    int tail = 0;  // frames the road waits after its last gesture
    // The road's own end, played cleanly: frames run, the screen, the coins, and the first
    // invariant it broke ("" when none).
    uint64_t frames = 0;
    std::string screen;
    int coins = 0;
    std::string fault;
};

// The thirteen dishes with a road, in book order (the names of scripts/).
const std::vector<std::string>& roadDishes();
// The dish's road, read from scripts/<dish>.txt and played once cleanly (cached); null when there
// is no such road.
const Road* road(const std::string& dish);
// Turns a script into a road's gestures (nothing seen yet), its first mostFrames frames only (a
// wait or a drag of days is not spelt out frame by frame past what can be played).
constexpr uint64_t kMostCompiledFrames = 1000000;
Road compileRoad(const std::string& dish, const std::vector<eng::ScriptCommand>& script,
                 uint64_t mostFrames = kMostCompiledFrames);

// How often the player slips: per mille of the gestures and of the waits between them; then, in
// per cent of a gesture's slips, what the slip is (the rest of each kind: made early or late).
struct Slips {
    int gesture = 120;
    int dragShort = 55, dragTwice = 15;  // a drag let go short and taken again; made twice
    int holdTiming = 45, holdTrip = 25;  // a hold let go up to a second early or late; cut by a call
    int tapTwice = 35;                   // a tap made twice
    // Per mille of the waits; then the shares of what the slip there is.
    int gap = 90;
    int strayNear = 30, strayUsed = 20, strayPage = 18, back = 14, home = 8, appSwitch = 6, relaunch = 1;
    int homeYes = 150;  // per mille of the trips to the home button: "yes"
    static Slips hurried() { return {}; }
    static Slips frantic() {
        Slips s;
        s.gesture = 200;
        s.gap = 180;
        return s;
    }
    static Slips none() {
        Slips s;
        s.gesture = 0;
        s.gap = 0;
        return s;
    }
};

struct RoadReport : Report {
    size_t reached = 0;  // gestures of the road made, counted to the furthest one
    size_t length = 0;   // gestures in the road
    int slips = 0;       // slips made
    int lost = 0;        // times the player lost the road and played as the monkey
    int found = 0;       // times it found its place again after a slip
};

// Plays the road on a driver that has not launched the game yet (a fresh store), for `frames`
// frames in all, or until the road is done and the player back in the book when `frames` is 0.
RoadReport playRoad(eng::testing::Driver& d, const Road& road, uint64_t seed, uint64_t frames, Slips slips,
                    Mix mix = {}, bool record = false);

// Plays a road's gestures exactly as written, from a launch on a fresh store: no slips, no looking
// for its place (a gesture whose picture is not on view is left out), the invariants after every
// frame; at most `most` frames.
RoadReport playExactly(eng::testing::Driver& d, const Road& road, uint64_t most);

}  // namespace monkey
