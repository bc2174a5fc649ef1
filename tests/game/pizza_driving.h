// Driving the pizza screens in tests: the knife strokes on the chopping board, each screen's whole
// play as a step table (every timed tap at tick 202), and the rows by their notes. The tables are
// free functions of any kitchen fixture, so that the meter-out table plays them too.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/pizza/pizza_screens.h"
#include "dishes/pizza/pizza_view.h"
#include "dishes/pizza/pizza_view1.h"
#include "dishes/pizza/pizza_view2.h"
#include "dishes/pizza/pizza_view3.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/oven_driving.h"

namespace pizza_testing {

using eng::Vec2;
using eng::testing::Driver;
using kitchen_testing::KitchenDriving;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::Target;
using kitchen_testing::Words;

constexpr int kDish = pizza::kDish;

// The words the dough screen records with every timed tap at tick 202.
inline std::vector<Words> doughWords() {
    using kitchen_testing::kPerfect;
    return {kPerfect, kPerfect, kPerfect, kPerfect, Words{"Good Job"}, kPerfect, kPerfect};
}

inline std::string item(int n) { return KitchenDriving::picture("PizzaPart_1_panelItme_%d.png", n); }
inline std::string doughItem(int n) { return KitchenDriving::picture("PizzaPart_2_panelItme_%d.png", n); }

template <class View>
View* viewOf(const KitchenDriving& t) {
    return dynamic_cast<View*>(t.screen_);
}
inline Target nodeOf(std::function<eng::Node*()> n) { return Target(std::move(n)); }

// Panel tool k (from 0) once it is the next one, on view, and the screen takes touches.
inline Step take(KitchenDriving& t, const std::string& picture, int k) {
    return Step::tap(picture)
        .awaiting([&t, k] { return t.f().panel.isNext(k) && t.f().panel.isShown(k); })
        .because("take " + std::to_string(k + 1));
}
// The page-down button once it pulses.
inline Step pageDown(KitchenDriving& t) {
    return Step::tap("CommonPaneldownBtn.png")
        .awaiting([&t] { return t.f().panel.nextButton()->numberOfRunningActions() > 0; })
        .because("page 2");
}
// Nothing is carried any more: the drag of a panel item or a pile has landed.
inline std::function<bool()> landed(KitchenDriving& t) {
    return [&t] { return !t.f().toolInUse; };
}

// ---- the chopping screen ------------------------------------------------------------------------

inline eng::Node* knifeOf(const KitchenDriving& t) {
    auto* v = viewOf<PizzaView>(t);
    return v ? static_cast<eng::Node*>(v->board().knife()) : nullptr;
}
// A stroke: pressed `grab` off the knife box's centre (or its lower-left corner), released `by`
// away from where the knife stood.
inline void stroke(KitchenDriving& t, Vec2 by, bool fromCorner = false, Vec2 grab = Vec2(5, 5)) {
    eng::Node* k = knifeOf(t);
    ASSERT_TRUE(k && k->isVisible()) << "no knife on the board";
    const eng::Rect box = k->worldBoundingBox();
    const Vec2 press = (fromCorner ? box.origin : box.center()) + grab;
    t.d.down(press);
    t.d.frame();
    t.d.up(Driver::tapPoint(k) + by);
    t.d.frame();
}
inline Step cut(KitchenDriving& t) {
    Step s = Step::call([&t] { stroke(t, Vec2(0, -40)); });
    s.gate = Step::Gate::Ready;
    s.target = nodeOf([&t]() -> eng::Node* {
        eng::Node* k = knifeOf(t);
        return k && k->isVisible() ? k : nullptr;
    });
    s.note = "cut";
    return s;
}
// Panel item k (from 0) dragged onto the board.
inline Step onBoard(KitchenDriving& t, int k, const std::string& note) {
    Step s = take(t, item(k + 1), k);
    s.act = Step::Act::Drag;
    s.to = Target(t.world(490, 356));
    s.done = landed(t);
    s.note = note;
    return s;
}
// The chopping screen up to the bowl where the board stood.
inline Steps choppingPlay(KitchenDriving& t) {
    Steps s;
    auto food = [&](int k, int strokes) {
        s.push_back(onBoard(t, k, "food " + std::to_string(k + 1) + " onto the board"));
        for (int i = 0; i < strokes; ++i) s.push_back(cut(t));
        s.push_back(Step::drag(nodeOf([&t, k]() -> eng::Node* { return viewOf<PizzaView>(t)->pileOfItem(k); }),
                               Target(t.world(203, 568)), landed(t))
                        .because("pile " + std::to_string(k + 1) + " onto the plate"));
    };
    food(0, 5);
    food(1, 5);
    food(2, 4);
    food(3, 8);
    s.push_back(pageDown(t));
    food(4, 4);
    s.push_back(onBoard(t, 5, "the bowl onto the board"));
    return s;
}

// ---- the dough screen -----------------------------------------------------------------------------

// The dough screen's seven steps, every timed tap at `tick`.
inline Steps doughPlay(KitchenDriving& t, int tick = kitchen_testing::kPerfectTick) {
    const float mark = kitchen_testing::markerAtTick(tick);
    auto dough = [&t] { return viewOf<PizzaView1>(t); };
    auto timed = [&](std::function<eng::Node*()> n, const char* what) {
        return Step::meter(nodeOf(std::move(n)), mark).because(what);
    };
    Steps s;
    s.push_back(take(t, doughItem(1), 0));
    s.push_back(Step::drag("PizzaViewMainFloorSpoon.png", Target(t.world(531, 672)),
                           [dough] { return dough()->spoonInHand()->opacity() == 250; }, Step::Gate::Still)
                    .because("spoon onto the bowl"));
    s.push_back(timed([dough] { return dough()->spoonInHand(); }, "flour tap"));
    s.push_back(take(t, doughItem(2), 1));
    s.push_back(timed([dough] { return dough()->waterJug(); }, "water tap"));
    s.push_back(take(t, doughItem(3), 2));
    s.push_back(timed([dough] { return dough()->whisk(1); }, "whisk tap"));
    s.push_back(take(t, doughItem(4), 3));
    s.push_back(timed([dough] { return dough()->milkBottle(); }, "milk tap"));
    s.push_back(pageDown(t));
    s.push_back(take(t, doughItem(5), 4));
    s.push_back(take(t, doughItem(6), 5));
    s.push_back(timed([dough] { return dough()->egg(); }, "egg tap"));
    s.push_back(take(t, doughItem(7), 6));
    s.push_back(timed([dough] { return dough()->whisk(2); }, "second whisk tap"));
    return s;
}

// ---- the rolling screen ---------------------------------------------------------------------------

inline std::string rollingItem(int n) { return KitchenDriving::picture("PizzaPart_3_panelItme_%d.png", n); }

// A prop of the rolling screen as a step target, and whether it waits for its touch.
using RollingProp = eng::Sprite* (PizzaView2::*)() const;
inline Target propOf(KitchenDriving& t, RollingProp get) {
    return nodeOf([&t, get]() -> eng::Node* { return (viewOf<PizzaView2>(t)->*get)(); });
}
inline std::function<bool()> armed(KitchenDriving& t, RollingProp get) {
    return [&t, get] { return (viewOf<PizzaView2>(t)->*get)()->opacity() == 254; };
}
// A point of the rolling screen's own space, where it is when the row plays.
inline Target spot(KitchenDriving& t, Vec2 p) {
    return Target::computed([&t, p] { return t.world(p); });
}
inline Target spotOf(KitchenDriving& t, RollingProp get) {
    return Target::computed([&t, get] { return t.world((viewOf<PizzaView2>(t)->*get)()->position()); });
}

// The rolling screen's whole play: the board, the dough tipped out and rolled, the base onto the
// plate, the sauce spread, page 2 and the four toppings.
inline Steps rollingPlay(KitchenDriving& t) {
    auto v = [&t] { return viewOf<PizzaView2>(t); };
    Steps s;
    s.push_back(take(t, rollingItem(1), 0));
    s.push_back(take(t, rollingItem(2), 1));
    s.push_back(Step::tap(propOf(t, &PizzaView2::doughBowl))
                    .awaiting(armed(t, &PizzaView2::doughBowl))
                    .because("the bowl"));
    s.push_back(Step::tap(propOf(t, &PizzaView2::bowlOverBoard))
                    .awaiting(armed(t, &PizzaView2::bowlOverBoard))
                    .because("the bowl over the board"));
    s.push_back(Step::rub(propOf(t, &PizzaView2::roller), spotOf(t, &PizzaView2::doughTarget), 80,
                          [v] { return !v()->roller()->isVisible(); })
                    .awaiting(armed(t, &PizzaView2::roller))
                    .because("rolling"));
    s.push_back(take(t, rollingItem(3), 2));
    s.push_back(Step::drag(propOf(t, &PizzaView2::dough), spot(t, Vec2(525, 434)),
                           [v] { return v()->dough()->opacity() == 255; })
                    .awaiting([&t, v] { return armed(t, &PizzaView2::dough)() && v()->plate()->numberOfRunningActions() == 0; })
                    .because("the base onto the plate"));
    s.push_back(take(t, rollingItem(4), 3));
    s.push_back(Step::rub(propOf(t, &PizzaView2::spreader), spot(t, Vec2(513, 460)), 16,
                          [v] { return v()->sauce()->opacity() == 255; })
                    .awaiting(armed(t, &PizzaView2::spreader))
                    .because("the sauce"));
    s.push_back(pageDown(t));
    for (int k = 4; k < 8; ++k) s.push_back(take(t, rollingItem(k + 1), k));
    return s;
}

// ---- the oven screen ------------------------------------------------------------------------------

// The shared oven rows with the pizza as the food.
class OvenPlay : public kitchen_testing::OvenSteps<PizzaView3> {
public:
    OvenPlay(const Driver& d, std::function<PizzaView3*()> view) : OvenSteps(d, std::move(view), &PizzaView3::pizza) {}
};

using kitchen_testing::before;
using kitchen_testing::rowOf;

class PizzaDriving : public KitchenDriving {
public:
    PizzaView* chopping() { return start<PizzaView>(kDish, "PizzaView"); }
    PizzaView1* dough() { return start<PizzaView1>(kDish, "PizzaView1"); }
    PizzaView2* rolling() { return start<PizzaView2>(kDish, "PizzaView2"); }

    eng::Node* knife() const { return knifeOf(*this); }
    eng::Node* knifeVisible() const {
        eng::Node* k = knife();
        return k && k->isVisible() ? k : nullptr;
    }
    void stroke(Vec2 by, bool fromCorner = false, Vec2 grab = Vec2(5, 5)) {
        pizza_testing::stroke(*this, by, fromCorner, grab);
    }
    Step cut() { return pizza_testing::cut(*this); }
    std::function<bool()> landed() { return pizza_testing::landed(*this); }
    Steps choppingPlay() { return pizza_testing::choppingPlay(*this); }
    Steps doughPlay(int tick = kitchen_testing::kPerfectTick) { return pizza_testing::doughPlay(*this, tick); }
    Steps rollingPlay() { return pizza_testing::rollingPlay(*this); }
    // Plays the rows before that row; the rows played.
    size_t playTo(const Steps& steps, const std::string& note, int nth = 1) {
        return play(Steps(steps.begin(), steps.begin() + long(rowOf(steps, note, nth))));
    }
};

}  // namespace pizza_testing
