// Driving the noodles screens in tests: the first screen's meat (carried onto the board, cut by
// knife strokes, carried into the bowl) and its steps as a table, the second screen's steps, with
// the package's picture sizes.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "dishes/noodles/noodles_view.h"
#include "dishes/noodles/noodles_view1.h"
#include "engine/testing/driver.h"
#include "frame/kit/kit_effects.h"
#include "tests/game/kitchen_driving.h"

namespace noodles_testing {

using eng::Vec2;
using eng::testing::Driver;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::Words;

constexpr int kDish = 4;
inline const char* const kTool = "NoodleViewl1PanelImg%d.png";  // the second screen's tools
inline const char* const kTools[7] = {"BurgerPart_1_panelItme_6.png",       "BurgerView2PanelImg1.png",
                                      "NoodleViewPanelSaucepanImg.png",     "NoodleViewPanelWaterJugImg.png",
                                      "NoodleViewPanelNoodlesPekatImg.png", "NoodleViewPanelBottlemg.png",
                                      "BurgerView1PanelImg6.png"};
inline const char* const kKnob = "BurgerView2StoveImgBtn.png";
inline const char* const kJug = "MSV_water_jug_1.png";
inline const char* const kPacket = "NoodleViewNoodlesPaket.png";
inline const char* const kBottle = "NoodleViewSoySucseBottleInImg.png";
inline const char* const kLadle = "BurgerViewMainSpoonMix2.png";
inline const char* const kSaucepan = "NoodleViewUsedSaucepan.png";
inline const char* const kNextPage = "CommonPaneldownBtn.png";
inline const char* const kPrevPage = "CommonPanelupBtn.png";

// A step target found by the test (a node that may change between rows).
inline kitchen_testing::Target nodeOf(std::function<eng::Node*()> fn) { return kitchen_testing::Target(std::move(fn)); }

// The jug is rated when it has tipped, half a second (30 ticks) after the tap: a tap at this tick
// stops the marker in the middle of the Perfect band.
constexpr int kJugPerfectTap = kitchen_testing::kPerfectTick - 30;

struct Ticks {
    int jug = kJugPerfectTap, packet = kitchen_testing::kPerfectTick, soy = kitchen_testing::kPerfectTick,
        ladle = kitchen_testing::kPerfectTick;
};

// The steps of both screens for any kitchen test fixture; they read the fixture's running screen.
class NoodlesSteps {
public:
    explicit NoodlesSteps(kitchen_testing::KitchenDriving& t) : t_(t) {}

    NoodlesView* startFirst() { return t_.start<NoodlesView>(kDish, "NoodlesView"); }
    NoodlesView1* startSecond() { return t_.start<NoodlesView1>(kDish, "NoodlesView1"); }
    NoodlesView* first() const { return dynamic_cast<NoodlesView*>(t_.screen_); }
    NoodlesView1* second() const { return dynamic_cast<NoodlesView1*>(t_.screen_); }

    // ---- the first screen ------------------------------------------------------------------

    // The world point whose touch the screen reads as exactly this point of its space (the 0.8
    // x scale does not always bring a point back to itself).
    Vec2 exactly(Vec2 screenPoint) const {
        Vec2 w = t_.world(screenPoint);
        for (int i = 0; i < 16 && t_.screen_->convertToNodeSpace(w).x != screenPoint.x; ++i)
            w.x = std::nextafter(w.x, t_.screen_->convertToNodeSpace(w).x < screenPoint.x ? 2048.0f : -2048.0f);
        return w;
    }
    // A point beside the knife, in design (world) coordinates.
    Vec2 knifeAt(float dx, float dy) const { return exactly(first()->knife()->position() + Vec2(dx, dy)); }
    // A knife stroke: pressed a little up and right of the knife, released `length` beyond the
    // knife's own point in the phase's direction (down, or right once the knife has turned).
    void stroke(float length) {
        const bool down = first()->boardMeat()->opacity() == NoodlesView::kCutDown;
        const Vec2 press = down ? knifeAt(4, 40) : knifeAt(0, 0);
        const Vec2 release = down ? knifeAt(4, -length) : knifeAt(length, 0);
        t_.d.down(press);
        t_.d.frame();
        t_.d.move(release);
        t_.d.frame();
        t_.d.up(release);
        t_.d.frame();
    }
    bool boardReady() { return t_.d.until([&] { return t_.ready() && first()->knife()->isVisible(); }, 600); }

    // The meat from the panel onto the board, in the touch that takes it.
    Step meatToBoard() {
        return Step::drag(kTools[0], t_.world(468, 337), [this] { return first()->boardMeat()->isVisible(); })
            .because("the raw meat onto the board");
    }
    Step slice() {
        return Step::call([this] {
            for (int k = 0; k < 10; ++k) {
                ASSERT_TRUE(boardReady()) << "cut " << k;
                stroke(40);
            }
            ASSERT_EQ(first()->cuts(), 10);
        });
    }
    Step meatToBowl() {
        return Step::drag(nodeOf([this] { return static_cast<eng::Node*>(first()->boardMeat()); }), t_.world(214, 565),
                          [this] { return !t_.f().objectDrag; })
            .because("the sliced meat into the bowl");
    }
    Step untilArrowOnTool(int k) {
        return Step::until([this, k] { return t_.arrowOnTool(k); }, "the arrow on tool " + std::to_string(k));
    }
    Step untilArrowAt(float x, float y, std::string what) {
        return Step::until([this, x, y] { return t_.arrowAtDesign(x, y); }, std::move(what));
    }
    Step tool(int k) { return Step::tap(kTools[k]); }
    // The next tool waits on the other page: its button pulses.
    Step untilPagePulse() {
        return Step::until([this] { return t_.f().panel.nextButton()->getActionByTag(kPulseTag) != nullptr; },
                           "the next-page button pulsing");
    }

    // The first screen from its start up to (and without) the step of tool `upTo` (7: the whole
    // screen, the ladle's step ending with the knob off and the tip into the bowl), the meters
    // stopped at these ticks.
    Steps firstScreen(int upTo = 7, const Ticks& t = Ticks()) {
        using kitchen_testing::markerAtTick;
        Steps s = {meatToBoard(), slice(), meatToBowl()};
        auto add = [&](int k, Steps more) {
            if (k < upTo) s.insert(s.end(), more.begin(), more.end());
        };
        add(1, {untilArrowOnTool(1), tool(1)});
        add(2, {untilArrowOnTool(2), tool(2), untilArrowAt(451, 330, "the arrow at the knob"), Step::tap(kKnob)});
        add(3, {untilArrowOnTool(3), tool(3), Step::meter(kJug, markerAtTick(t.jug))});
        add(4, {untilPagePulse(), Step::tap(kNextPage), untilArrowOnTool(4), tool(4), Step::meter(kPacket, markerAtTick(t.packet))});
        add(5, {untilArrowOnTool(5), tool(5), Step::meter(kBottle, markerAtTick(t.soy))});
        add(6, {untilArrowOnTool(6), tool(6), Step::meter(kLadle, markerAtTick(t.ladle)),
                untilArrowAt(451, 330, "the arrow at the knob"), Step::tap(kKnob),
                untilArrowAt(633, 491, "the arrow at the saucepan"), Step::tap(kSaucepan)});
        return s;
    }

    // ---- the second screen -----------------------------------------------------------------

    // The spoon or the egg bowl dragged onto the noodle bowl.
    Step toNoodleBowl(bool spoon) {
        return Step::drag(nodeOf([this, spoon]() -> eng::Node* { return spoon ? second()->spoon() : second()->eggBowl(); }),
                          t_.world(637, 496), [this] { return !t_.f().objectDrag; })
            .because(spoon ? "the spoon to the bowl" : "the egg bowl to the bowl");
    }
    Steps secondScreen(int upTo = 5, int meatTick = kitchen_testing::kPerfectTick,
                       int eggTick = kitchen_testing::kPerfectTick) {
        using kitchen_testing::markerAtTick;
        Steps s;
        auto add = [&](int k, Steps more) {
            if (k < upTo) s.insert(s.end(), more.begin(), more.end());
        };
        auto spoon = nodeOf([this]() -> eng::Node* { return second()->spoon(); });
        auto eggs = nodeOf([this]() -> eng::Node* { return second()->eggBowl(); });
        add(0, {untilArrowOnTool(0), Step::tap(kitchen_testing::KitchenDriving::picture(kTool, 1)), untilArrowAt(301, 566, "the arrow at the spoon"),
                toNoodleBowl(true), Step::meter(spoon, markerAtTick(meatTick))});
        add(1, {untilArrowOnTool(1), Step::tap(kitchen_testing::KitchenDriving::picture(kTool, 2)), untilArrowAt(301, 546, "the arrow at the egg bowl"),
                toNoodleBowl(false), Step::meter(eggs, markerAtTick(eggTick))});
        add(2, {untilArrowOnTool(2), Step::tap(kitchen_testing::KitchenDriving::picture(kTool, 3))});
        add(3, {untilArrowOnTool(3), Step::tap(kitchen_testing::KitchenDriving::picture(kTool, 4))});
        add(4, {untilPagePulse(), Step::tap(kNextPage), untilArrowOnTool(4), Step::tap(kitchen_testing::KitchenDriving::picture(kTool, 5))});
        return s;
    }

private:
    kitchen_testing::KitchenDriving& t_;
};

class NoodlesDriving : public kitchen_testing::KitchenDriving, public NoodlesSteps {
public:
    NoodlesDriving() : NoodlesSteps(static_cast<kitchen_testing::KitchenDriving&>(*this)) {}
};

}  // namespace noodles_testing
