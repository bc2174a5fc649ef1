// Driving the milkshake's kitchen screen in tests: its play as data (Move: what the player does,
// on which node, once the screen is in which state), turned into step rows for the screen's tests
// (steps) and played through the road's recording player by the road test. The rest is
// tests/game/kitchen_driving.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dishes/milkshake/milkshake_steps.h"
#include "dishes/milkshake/milkshake_view.h"
#include "tests/game/kitchen_driving.h"

namespace milkshake_testing {

using kitchen_testing::KitchenDriving;
using kitchen_testing::markerAtTick;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::Target;
using kitchen_testing::Vec2;
using eng::testing::Driver;
using View = milkshakeview;

constexpr int kDish = 7;
inline const float kPerfectStop = markerAtTick(kitchen_testing::kPerfectTick);

inline View* milkshake(const Driver& d) { return static_cast<View*>(d.findClass("milkshakeview")); }
inline View* startMilkshake(KitchenDriving& t) { return t.start<View>(kDish, "milkshakeview"); }

// One thing the player does. Take: panel tool `tool` (turning to its page first); Tap: a tap;
// Meter: a tap once the marker has reached the stop; Hold: a press kept down until the marker has
// reached the stop; Drag: a press moved toward `to` a frame at a time until `done` holds, let go
// there; Swipe: a press, one move to `to`, let go there. Each waits first until `when` holds and
// the screen takes touches.
struct Move {
    enum Kind { Take, Tap, Meter, Hold, Drag, Swipe };
    Kind kind = Tap;
    int tool = -1;
    std::function<bool(const View&)> when;
    // Where the press is: the node's centre (plus `offset`, design units), or a point of the
    // screen's space.
    std::function<eng::Node*(const View&)> node;
    Vec2 offset;
    Vec2 point;
    Vec2 to;  // a point of the screen's space
    std::function<bool(const View&)> done;
    std::string note;

    Vec2 pressAt(const View& v) const {
        return node ? Driver::tapPoint(node(v)) + offset : v.convertToWorldSpace(point);
    }
    Vec2 endAt(const View& v) const { return v.convertToWorldSpace(to); }
    bool plainNodeTap() const { return node && offset == Vec2() && (kind == Tap || kind == Meter); }
};
using Moves = std::vector<Move>;

inline std::function<bool(const View&)> inState(int s) {
    return [s](const View& v) { return v.sceneState() == s; };
}
inline eng::Node* carried(const View& v) { return v.carried(); }

inline Move take(int k) {
    Move m;
    m.kind = Move::Take;
    m.tool = k;
    m.note = "tool " + std::to_string(k);
    return m;
}
inline Move onCarrier(Move::Kind kind, int state) {
    Move m;
    m.kind = kind;
    m.when = inState(state);
    m.node = carried;
    m.note = "the carried item in state " + std::to_string(state);
    return m;
}
inline Move drag(std::function<bool(const View&)> when, std::function<eng::Node*(const View&)> node, Vec2 offset,
                 Vec2 to, std::function<bool(const View&)> done, std::string note) {
    Move m;
    m.kind = Move::Drag;
    m.when = std::move(when);
    m.node = std::move(node);
    m.offset = offset;
    m.to = to;
    m.done = std::move(done);
    m.note = std::move(note);
    return m;
}
inline Move swipe(int state, Vec2 from, Vec2 to) {
    Move m;
    m.kind = Move::Swipe;
    m.when = inState(state);
    m.point = from;
    m.to = to;
    m.note = "the stroke of state " + std::to_string(state);
    return m;
}
inline Move tapNode(int state, std::function<eng::Node*(const View&)> node, std::string note) {
    Move m;
    m.kind = Move::Tap;
    m.when = inState(state);
    m.node = std::move(node);
    m.note = std::move(note);
    return m;
}
inline Move tapPoint(int state, Vec2 at, std::string note) {
    Move m;
    m.kind = Move::Tap;
    m.when = inState(state);
    m.point = at;
    m.note = std::move(note);
    return m;
}

// ---- the dish, part by part ---------------------------------------------------------------------

// Tools 0 to 5: the flour spoon from its jar to the bowl and its meter, milk, sugar held, water,
// cream, and the hand mixer tapped on its head.
inline Moves bowlMoves() {
    using namespace milkshake;
    Move flour = drag([](const View& v) { return v.flourJar()->isVisible() && v.flourJar()->tag() == kJarReady &&
                                                 v.carried()->numberOfRunningActions() == 0; },
                      // the jar's upper part lies in the spoon's pick rectangle
                      [](const View& v) -> eng::Node* { return v.flourJar(); }, Vec2(0, 70), kFlourOverBowl,
                      [](const View& v) { return v.flourJar()->tag() != kSpoonCarried; }, "the flour spoon");
    Move spoon = onCarrier(Move::Meter, kBusy);
    spoon.when = [](const View& v) { return v.flourJar()->tag() == kSpoonOverBowl; };
    spoon.note = "the flour spoon over the bowl";
    Move mixer = tapPoint(kMixer, kMixerAt, "the mixer's head");
    mixer.kind = Move::Meter;
    return {take(0), flour, spoon,
            take(1), onCarrier(Move::Meter, kMilk),
            take(2), onCarrier(Move::Hold, kSugarBag),
            take(3), onCarrier(Move::Meter, kWater),
            take(4), onCarrier(Move::Meter, kCream),
            take(5), mixer};
}

// The plate strawberry a pick takes next (4, then 3).
inline eng::Node* nextPlateStrawberry(const View& v) { return v.plateStrawberry(v.strawberries() == 0 ? 4 : 3); }

// One strawberry: from the plate to the board, three strokes (right, down, right), into the bowl.
inline Moves strawberryMoves() {
    using namespace milkshake;
    const auto carriedToBoard = [](const View& v) {
        return v.plateStrawberry(4)->tag() != kStrawberryCarried && v.plateStrawberry(3)->tag() != kStrawberryCarried;
    };
    return {drag([](const View& v) { return v.sceneState() == kPlate && v.carried()->numberOfRunningActions() == 0; },
                 nextPlateStrawberry, Vec2(), Vec2(580, 330), carriedToBoard, "a strawberry to the board"),
            swipe(kCut1, Vec2(540, 375), Vec2(640, 375)),
            swipe(kCut2, Vec2(585, 420), Vec2(585, 340)),
            swipe(kCut3, Vec2(540, 335), Vec2(640, 335)),
            drag([](const View& v) { return v.sceneState() == kSliced && v.carried()->numberOfRunningActions() == 0; },
                 [](const View& v) -> eng::Node* { return v.slicedStrawberry(); }, Vec2(), Vec2(313, 421),
                 [](const View& v) { return v.sceneState() != kSlicedCarried; }, "the sliced strawberry to the bowl")};
}

// The lid carried from the blender top (or back onto it) in a scene state.
inline Move lidMove(int state, Vec2 to) {
    using namespace milkshake;
    return drag([state](const View& v) { return v.sceneState() == state && v.blenderLid()->numberOfRunningActions() == 0; },
                [](const View& v) -> eng::Node* { return v.blenderLid(); }, Vec2(), to,
                [](const View& v) { return v.blenderLid()->tag() == kAtRest; }, "the lid in state " + std::to_string(state));
}

// The lid off, tools 7 to 11 into the blender, the lid on, the switch on and off on the meter.
inline Moves blenderMoves() {
    using namespace milkshake;
    Move off = tapNode(kBlending, [](const View& v) -> eng::Node* { return v.blenderSwitch(); }, "the switch off");
    off.kind = Move::Meter;
    return {lidMove(kLidOff, kLidBeside),
            take(7), onCarrier(Move::Meter, kNuts),
            take(8), onCarrier(Move::Hold, kBlenderSugar),
            take(9), onCarrier(Move::Meter, kStrawberries),
            take(10), onCarrier(Move::Meter, kBlenderMilk),
            take(11), onCarrier(Move::Meter, kVanilla),
            lidMove(kLidOn, kLidOnBlender),
            tapNode(kSwitchOn, [](const View& v) -> eng::Node* { return v.blenderSwitch(); }, "the switch on"),
            off};
}

// The lid off again, the jar lifted over the glass and poured on the meter, the two toppings.
inline Moves glassMoves() {
    using namespace milkshake;
    return {lidMove(kLidOffAgain, kLidBeside),
            drag(inState(kLiftJar), [](const View& v) -> eng::Node* { return v.blenderJar(); }, Vec2(), Vec2(600, 516),
                 [](const View& v) { return v.blenderJar()->tag() != kJarCarried; }, "the jar over the glass"),
            onCarrier(Move::Meter, kPourJar),
            take(12), take(13)};
}

inline Moves strawberriesMoves() {
    Moves all{take(6)};
    for (int i = 0; i < 2; ++i)
        for (const Move& m : strawberryMoves()) all.push_back(m);
    return all;
}

inline Moves dishMoves() {
    Moves all = bowlMoves();
    for (const Moves& part : {strawberriesMoves(), blenderMoves(), glassMoves()}) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The moves before the first with that note (all of them when none has it).
inline Moves movesBefore(const Moves& all, const std::string& note) {
    Moves out;
    for (const Move& m : all) {
        if (m.note == note) break;
        out.push_back(m);
    }
    return out;
}

// ---- the moves as step rows ---------------------------------------------------------------------

// The rows of the moves, played by the screen's tests on the driver and by the road test through
// the recording player (kitchen_testing::StepRunner). A take turns to the tool's page first where
// the tool opens one, once the next-page button pulses for it and no arrow shows.
inline Steps steps(const Driver& d, const Moves& moves, float stop = kPerfectStop) {
    const auto frame = [&d] { return &milkshake(d)->frame(); };
    const auto takesTouches = [frame] { return frame()->gate.touchEnabled(); };
    Steps out;
    for (const Move& m : moves) {
        if (m.kind == Move::Take) {
            const int k = m.tool;
            const std::string which = "tool " + std::to_string(k);
            out.push_back(Step::until(
                [frame, takesTouches, k] {
                    return !frame()->toolInUse && frame()->panel.nextIndex() == k && takesTouches();
                },
                which + " usable"));
            if (k > 0 && k % 4 == 0) {
                const Target next(std::function<eng::Node*()>([frame]() -> eng::Node* { return frame()->panel.nextButton(); }));
                out.push_back(Step::until(
                    [frame] {
                        return frame()->panel.nextButton()->numberOfRunningActions() > 0 &&
                               frame()->hint->hintArrow()->opacity() == 0;
                    },
                    "the next-page button pulsing for " + which));
                out.push_back(Step::tap(next, Step::Gate::None).because("the page of " + which));
                out.push_back(Step::until([frame, takesTouches, k] { return frame()->panel.isShown(k) && takesTouches(); },
                                          which + " on view"));
            }
            out.push_back(Step::tap(Target(std::function<eng::Node*()>(
                                        [frame, k]() -> eng::Node* { return frame()->panel.tool(k); })),
                                    Step::Gate::None)
                              .because(m.note));
            continue;
        }
        out.push_back(Step::until(
            [&d, takesTouches, m] { return milkshake(d) && (!m.when || m.when(*milkshake(d))) && takesTouches(); },
            m.note + ", ready"));
        // A plain tap on a node is aimed at it (the road writes it down by its picture).
        const Target at = m.plainNodeTap()
                              ? Target(std::function<eng::Node*()>([&d, m] { return m.node(*milkshake(d)); }))
                              : Target::computed([&d, m] { return m.pressAt(*milkshake(d)); });
        const Target to = Target::computed([&d, m] { return m.endAt(*milkshake(d)); });
        switch (m.kind) {
            case Move::Tap: out.push_back(Step::tap(at, Step::Gate::None).because(m.note)); break;
            case Move::Meter: out.push_back(Step::meter(at, stop).because(m.note)); break;
            case Move::Hold: out.push_back(Step::hold(at, stop, Step::Gate::None).because(m.note)); break;
            case Move::Drag:
                out.push_back(Step::drag(at, to, [&d, m] { return m.done(*milkshake(d)); }, Step::Gate::None).because(m.note));
                break;
            // A press, one move, the release at the stroke's end.
            case Move::Swipe: out.push_back(Step::drag(at, to, [] { return true; }, Step::Gate::None).because(m.note)); break;
            case Move::Take: break;
        }
    }
    return out;
}

// The iris laid over the screen (a table change).
inline Step sweep(const Driver& d) {
    return Step::until(
        [&d] {
            for (eng::Node* n : d.findAll("CCTransitionRoundFade.png"))
                if (n->parent() == milkshake(d) && n->isVisible()) return true;
            return false;
        },
        "the iris over the table");
}

// The whole dish, the two table changes included.
inline Steps dishSteps(const Driver& d, float stop = kPerfectStop) {
    using kitchen_testing::operator+;
    return steps(d, bowlMoves(), stop) + Steps{sweep(d)} + steps(d, strawberriesMoves(), stop) + Steps{sweep(d)} +
           steps(d, blenderMoves(), stop) + steps(d, glassMoves(), stop);
}

}  // namespace milkshake_testing
