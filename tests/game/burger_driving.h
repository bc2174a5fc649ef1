// Driving the burger screens in tests: the knife strokes on the chopping board, the drags that end
// in a landing, and each screen's whole play as a step table (every timed tap and hold at tick 202).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "dishes/burger/burger_view.h"
#include "dishes/burger/burger_view1.h"
#include "tests/game/kitchen_driving.h"

namespace burger_testing {

using eng::Vec2;
using eng::testing::Driver;
using kitchen_testing::Step;
using kitchen_testing::Steps;
using kitchen_testing::Target;

constexpr int kDish = 9;

// The n-th row whose note starts with `note`.
inline size_t rowOf(const Steps& steps, const std::string& note, int nth = 1) {
    size_t end = 0;
    for (int seen = 0; end < steps.size(); ++end)
        if (steps[end].note.rfind(note, 0) == 0 && ++seen == nth) break;
    EXPECT_LT(end, steps.size()) << "no row " << note;
    return end;
}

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

class BurgerDriving : public kitchen_testing::KitchenDriving {
public:
    BurgerView* chopping() { return start<BurgerView>(kDish, "BurgerView"); }
    BurgerView1* mixing() { return start<BurgerView1>(kDish, "BurgerView1"); }

    // A landing: the screen's busy lock starts as the carried thing lands.
    std::function<bool()> landed() {
        return [this] { return f().gate.busy(); };
    }
    // A point of the screen's own (design) space as a drag target.
    Target at(float x, float y) const { return Target(world(x, y)); }

    // A knife stroke on the board: pressed `grab` off the knife's box centre (or its lower-left
    // corner), released `by` away from where the knife stood.
    void stroke(Vec2 by, bool fromCorner = false, Vec2 grab = Vec2(5, 5)) {
        eng::Node* knife = knifeOf();
        ASSERT_TRUE(knife->isVisible()) << "no knife on the board";
        const eng::Rect box = knife->worldBoundingBox();
        const Vec2 press = (fromCorner ? box.origin : box.center()) + grab;
        const Vec2 release = eng::testing::Driver::tapPoint(knife) + by;
        d.down(press);
        d.frame();
        d.up(release);
        d.frame();
    }
    // Strokes as rows of the step table (after the busy lock).
    Step cut(Vec2 by = Vec2(0, -40), bool fromCorner = false) {
        Step s = Step::call([this, by, fromCorner] { stroke(by, fromCorner); });
        s.gate = Step::Gate::Ready;
        s.target = Target(std::function<eng::Node*()>([this]() -> eng::Node* { return knifeVisible(); }));
        return s;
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
};

}  // namespace burger_testing
