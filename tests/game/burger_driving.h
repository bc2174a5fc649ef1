// Driving the burger screens in tests: the knife strokes on the chopping board, the drags that end
// in a landing, and each screen's whole play as a step table (every timed tap and hold at tick 202).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dishes/burger/burger_view.h"
#include "dishes/burger/burger_view1.h"
#include "dishes/burger/burger_view2.h"
#include "dishes/burger/burger_view3.h"
#include "tests/game/kitchen_driving.h"

namespace burger_testing {

using eng::Vec2;
using eng::testing::Driver;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::Target;

constexpr int kDish = 9;

using kitchen_testing::rowOf;

// Waits until panel tool k (from 0) may be taken and the screen takes touches, then taps it.
inline void takeTool(kitchen_testing::KitchenDriving& t, Steps& s, const std::string& picture, int k) {
    s.push_back(Step::until([&t, k] { return t.ready() && t.f().panel.isNext(k); }, "tool " + std::to_string(k + 1)));
    s.push_back(Step::tap(picture));
}
inline std::function<bool()> landedOn(kitchen_testing::KitchenDriving& t) {
    return [&t] { return t.f().gate.busy(); };
}

// The second screen up to the mix on the plate; every timed tap and hold at tick 202.
inline Steps mixingPlay(kitchen_testing::KitchenDriving& t) {
    auto at = [&t](float x, float y) { return Target(t.world(x, y)); };
    auto mixItem = [](int n) { return kitchen_testing::KitchenDriving::picture("BurgerView1PanelImg%d.png", n); };
    auto landed = [&t] { return landedOn(t); };
    Steps s;
    takeTool(t, s, mixItem(1), 0);
    s.push_back(Step::meter("BurgerViewMainOilBottle.png").because("oil tap"));
    takeTool(t, s, mixItem(2), 1);
    s.push_back(Step::meter("BurgerViewEggFram1.png").because("egg tap"));
    takeTool(t, s, mixItem(3), 2);
    s.push_back(Step::drag("ImgTomatoBowlspoon.png", at(513, 502), landed()).because("sauce spoon onto the bowl"));
    s.push_back(Step::meter("ImgTomatoBowlspoon.png").because("sauce tap"));
    takeTool(t, s, mixItem(4), 3);
    s.push_back(Step::hold(at(300, 150)).because("salt hold"));
    s.push_back(Step::tap("CommonPaneldownBtn.png").because("page 2"));
    takeTool(t, s, mixItem(5), 4);
    s.push_back(Step::hold(at(300, 150)).because("pepper hold"));
    takeTool(t, s, mixItem(6), 5);
    s.push_back(Step::meter("BurgerViewMainSpoonMix2.png").because("stir tap"));
    s.push_back(Step::drag("BurgerViewMainSpoonMix.png", at(817, 488), landed()).because("the mix onto the plate"));
    return s;
}

// A row aiming at a node the screen hands out.
template <class View>
Target nodeOf(kitchen_testing::KitchenDriving& t, eng::Node* (*get)(View*)) {
    return Target(std::function<eng::Node*()>([&t, get]() -> eng::Node* { return get(static_cast<View*>(t.screen_)); }));
}

// The third screen up to the spatula with the patty on the plate; the oil tapped at tick 202.
inline Steps fryingPlay(kitchen_testing::KitchenDriving& t) {
    auto at = [&t](float x, float y) { return Target(t.world(x, y)); };
    auto item = [](int n) { return kitchen_testing::KitchenDriving::picture("BurgerView2PanelImg%d.png", n); };
    auto state = [&t](int s) { return [&t, s] { return t.f().stepState == s; }; };
    const Target spatula = nodeOf<BurgerView2>(t, [](BurgerView2* v) -> eng::Node* { return v->spatula(); });
    const Target panSpatula = nodeOf<BurgerView2>(t, [](BurgerView2* v) -> eng::Node* { return v->panSpatula(); });
    Steps s;
    takeTool(t, s, item(1), 0);
    takeTool(t, s, item(2), 1);
    s.push_back(Step::until(state(7), "the knob's turn"));
    s.push_back(Step::tap("BurgerView2StoveImgBtn.png").because("the knob"));
    takeTool(t, s, item(3), 2);
    s.push_back(Step::meter("BurgerViewMainOilBottle.png").because("oil tap"));
    takeTool(t, s, item(4), 3);
    s.push_back(Step::drag("BurgerView2PlatPeti.png", at(512, 510), landedOn(t)).because("the patty into the pan"));
    s.push_back(Step::tap("CommonPaneldownBtn.png").because("page 2"));
    takeTool(t, s, item(5), 4);
    s.push_back(Step::drag(spatula, at(512, 480), state(10)).because("the spatula into the pan"));
    s.push_back(Step::tap(panSpatula).because("flip"));
    s.push_back(Step::tap(panSpatula).because("flip"));
    s.push_back(Step::until(state(11), "the patty on the spatula"));
    s.push_back(Step::drag(spatula, at(625, 480), landedOn(t)).because("the patty onto the plate"));
    return s;
}

class BurgerDriving : public kitchen_testing::KitchenDriving {
public:
    BurgerView* chopping() { return start<BurgerView>(kDish, "BurgerView"); }
    BurgerView1* mixing() { return start<BurgerView1>(kDish, "BurgerView1"); }
    BurgerView2* frying() { return start<BurgerView2>(kDish, "BurgerView2"); }
    BurgerView3* stacking() { return start<BurgerView3>(kDish, "BurgerView3"); }
    BurgerView3* bun() const { return static_cast<BurgerView3*>(screen_); }

    // The bun knife's stroke: pressed on the placed knife, `moves` move events `step` apart to the
    // left (or to the right), released.
    void bunStroke(int moves, float step, Vec2 press = Vec2()) {
        const Vec2 from = press == Vec2() ? Driver::tapPoint(bun()->knife()) : press;
        d.down(from);
        d.frame();
        for (int k = 1; k <= moves; ++k) {
            d.move(from - Vec2(step * float(k), 0));
            d.frame();
        }
        d.up(from - Vec2(step * float(moves), 0));
        d.frame();
    }
    // Pressed on the brush's panel item, the brush carried over the bun row by row (a move a frame)
    // until `done` holds or the rows run out, then lifted.
    void butter(const std::function<bool()>& done, float rowStep = 8, float moveStep = 4) {
        const Vec2 from = Driver::tapPoint(f().panel.tool(0));
        d.down(from);
        d.frame();
        bool right = true;
        for (float y = 321; y <= 380 && !done(); y += rowStep, right = !right)
            for (float x = right ? 430 : 610; (right ? x <= 610 : x >= 430) && !done(); x += right ? moveStep : -moveStep) {
                d.move(world(x, y));
                d.frame();
            }
        d.up(world(520, 700));
        d.frame();
    }
    Step step(std::function<void()> fn, std::string note) {
        Step s = Step::call(std::move(fn));
        s.gate = Step::Gate::Ready;
        s.note = std::move(note);
        return s;
    }

    // The fourth screen up to the score board; the sauces poured at tick 202.
    Steps stackingPlay() {
        auto item = [](int n) { return picture("BurgerView3PanelImg%d.png", n); };
        Steps s;
        s.push_back(Step::drag("BurgerViewPanelKinfe.png", at(656, 322), [this] { return !f().objectDrag; })
                        .because("the knife onto the bun"));
        s.push_back(Step::until([this] { return bun()->knife()->tag() == 10; }, "the knife placed"));
        s.push_back(step([this] { bunStroke(135, 1); }, "the cut"));
        s.push_back(Step::drag("BurgerView4BurgerUpPart.png", at(168, 400), landed()).because("the top bun aside"));
        s.push_back(Step::until([this] { return ready() && f().stepState == 0 && f().panel.isShown(0); }, "the brush"));
        s.push_back(step([this] { butter([this] { return bun()->patchesDone() == BurgerView3::kPatches; }); },
                         "the butter"));
        for (int k = 1; k <= 7; ++k) {
            if (k == 4) {
                s.push_back(Step::until([this] { return ready() && f().panel.isNext(4); }));
                s.push_back(Step::tap("CommonPaneldownBtn.png").because("page 2"));
            }
            takeTool(s, item(k + 1), k);
        }
        s.push_back(Step::drag("BurgerViewBottle1.png", at(531, 420), landed()).because("bottle 1 onto the burger"));
        s.push_back(Step::meter("BurgerViewBottleUsed1.png").because("sauce 1"));
        s.push_back(Step::until([this] { return ready() && arrowAtDesign(774, 532); }, "sauce 1 poured, bottle 1 back"));
        s.push_back(Step::drag("BurgerViewBottle2.png", at(531, 420), landed()).because("bottle 2 onto the burger"));
        s.push_back(Step::meter("BurgerViewBottleUsed2.png").because("sauce 2"));
        s.push_back(Step::until([this] { return ready() && bun()->bottle(1)->opacity() == 250; }, "sauce 2 poured"));
        s.push_back(Step::drag("BurgerView4BurgerUpPart.png", at(524, 456), landed()).because("the top bun on top"));
        return s;
    }

    // A carried thing let go short of its drop at `miss` goes back; 0.2 s into its way the finger
    // presses `again` (what goes back, where null) and stays down.
    void pressOnTheWayBack(eng::Node* take, eng::Node* back, eng::Node* again, Vec2 miss) {
        carryAndRelease(take, miss);
        d.seconds(0.2);
        EXPECT_TRUE(f().items.goingBack(back)) << "on its way back";
        finger_ = Driver::tapPoint(again ? again : back);
        d.down(finger_);
        d.frame();
    }
    // The finger that is down moves to `to` a frame at a time until dropped() holds, and lifts.
    // True when it dropped.
    bool carryOn(Vec2 to, const std::function<bool()>& dropped, int steps = 30) {
        const Vec2 from = finger_;
        bool done = false;
        for (int k = 1; k <= steps && !done; ++k) {
            d.move(from + (to - from) * (float(k) / float(steps)));
            d.frame();
            done = dropped();
        }
        d.up(to);
        d.frame();
        return done;
    }
    Vec2 finger_;

    // A landing: the screen's busy lock starts as the carried thing lands.
    std::function<bool()> landed() {
        return [this] { return f().gate.busy(); };
    }
    // A point of the screen's own (design) space as a drag target.
    Target at(float x, float y) const { return Target(world(x, y)); }

    // A knife stroke on the board (see knifeStroke).
    void stroke(Vec2 by, bool fromCorner = false, Vec2 grab = Vec2(5, 5)) {
        knifeStroke(knifeOf(), by, fromCorner, grab);
    }
    // Strokes as rows of the step table (after the busy lock).
    Step cut(Vec2 by = Vec2(0, -40), bool fromCorner = false) {
        return kitchen_testing::knifeStrokeRow([this] { return knifeOf(); }, by, fromCorner);
    }
    void cuts(Steps& steps, int n, Vec2 by = Vec2(0, -40), bool fromCorner = false) {
        for (int i = 0; i < n; ++i) steps.push_back(cut(by, fromCorner));
    }
    eng::Node* knifeOf() const {
        auto* v = dynamic_cast<BurgerView*>(screen_);
        return v ? static_cast<eng::Node*>(v->board().knife()) : nullptr;
    }
    eng::Node* knifeVisible() const {
        eng::Node* k = knifeOf();
        return k && k->isVisible() ? k : nullptr;
    }

    // Until a cabbage plate may be taken (the lock on plate 1's tag is not 10).
    Step plateFree() {
        return Step::until([this] { return static_cast<BurgerView*>(screen_)->cabbagePlate(0)->tag() != 10; },
                           "a cabbage plate free");
    }

    static std::string item(int n) { return picture("BurgerPart_1_panelItme_%d.png", n); }
    static std::string mixItem(int n) { return picture("BurgerView1PanelImg%d.png", n); }

    // The first screen up to the mince in the bowl.
    Steps choppingPlay() {
        Steps s;
        auto food = [&](int n, const char* pile, int strokes) {
            s.push_back(Step::drag(item(n), at(470, 350), landed()).because("food onto the board"));
            cuts(s, strokes);
            s.push_back(Step::drag(pile, at(838, 467), landed()).because("pile onto the serving plate"));
        };
        food(1, "BurgerViewTomatoDonePart.png", 5);
        food(2, "BurgerViewOnionDonePart.png", 6);
        s.push_back(Step::drag(item(3), at(219, 437), landed()).because("cabbage onto the left plate"));
        for (int plate = 1; plate <= 2; ++plate) {
            s.push_back(plateFree());
            s.push_back(Step::drag(picture("BurgerViewCabbageplat%d.png", plate), at(470, 330), landed())
                            .because("cabbage plate onto the board"));
            cuts(s, 2);
            s.push_back(Step::drag(Target(std::function<eng::Node*()>([this, plate]() -> eng::Node* {
                                       return static_cast<BurgerView*>(screen_)->leaf(plate - 1);
                                   })),
                                   at(838, 467), landed())
                            .because("leaf onto the serving plate"));
        }
        food(4, "BurgerViewcapsicumDonePart.png", 5);
        s.push_back(Step::tap("CommonPaneldownBtn.png").because("page 2"));
        food(5, "BurgerViewCheeseDonePart.png", 4);
        s.push_back(Step::drag(item(6), at(470, 350), landed()).because("meat onto the board"));
        cuts(s, 6);
        cuts(s, 4, Vec2(40, 0), true);
        s.push_back(Step::drag(Target(std::function<eng::Node*()>(
                                   [this]() -> eng::Node* { return static_cast<BurgerView*>(screen_)->meat(); })),
                               at(820, 440), landed())
                        .because("mince into the bowl"));
        return s;
    }

    static size_t rowOf(const Steps& steps, const std::string& note, int nth = 1) {
        return burger_testing::rowOf(steps, note, nth);
    }
    // Plays the rows before that row; the rows played.
    size_t playTo(const Steps& steps, const std::string& note, int nth = 1) {
        return play(Steps(steps.begin(), steps.begin() + long(rowOf(steps, note, nth))));
    }

    // Waits until panel tool k (from 0) may be taken and the screen takes touches, then taps it.
    void takeTool(Steps& s, const std::string& picture, int k) { burger_testing::takeTool(*this, s, picture, k); }
    // The second screen up to the mix on the plate; every timed tap and hold at tick 202.
    Steps mixingPlay() { return burger_testing::mixingPlay(*this); }
    Steps fryingPlay() { return burger_testing::fryingPlay(*this); }
};

}  // namespace burger_testing
