// The pizza's four screens as a player plays them, from the first to the score board: the
// toppings chopped, the dough with every meter stopped on the mark, the base rolled and topped,
// the bake in the oven. Played through the recording player.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dishes/pizza/pizza_view.h"
#include "dishes/pizza/pizza_view1.h"
#include "dishes/pizza/pizza_view2.h"
#include "dishes/pizza/pizza_view3.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "tests/game/pizza_driving.h"
#include "tests/game/road_driving.h"

namespace road_testing {

class PizzaKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The four screens, up to the score board.
    void playKitchen() {
        inTurn({[this] { chopping(); }, [this] { dough(); },
                [this] {
                    ASSERT_TRUE(arrive("PizzaView2", 700));
                    p.expectScene("PizzaView2");
                },
                [this] { rolling(); }, [this] { baking(); }});
    }

protected:
    static constexpr float kMark = 521;  // the middle of the Perfect band

    void waitFor(const std::function<bool()>& cond, const std::string& what, int cap = 1200) {
        ASSERT_TRUE(p.until(cond, cap)) << what << " on " << d.sceneClass();
    }
    static bool ready(const kitchen::KitchenFrame& f) { return f.gate.touchEnabled() && !f.gate.busy(); }
    static bool arrowOnTool(const kitchen::KitchenFrame& f, int k) {
        const eng::Sprite* a = f.hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(f.panel.slot(k) - Vec2(80, 50)) < 25;
    }
    // The next tool on view with the screen taking touches.
    void waitTool(const kitchen::KitchenFrame& f, int k) {
        waitFor([&] { return f.panel.isNext(k) && f.panel.isShown(k) && arrowOnTool(f, k) && ready(f); },
                "tool " + std::to_string(k + 1));
    }
    void pageOver(const kitchen::KitchenFrame& f) {
        waitFor([&] { return f.panel.nextButton()->getActionByTag(kPulseTag) != nullptr && ready(f); },
                "the next-page button pulsing");
        p.tapNode(f.panel.nextButton());
    }
    Vec2 at(const kitchen::KitchenFrame& f, float x, float y) const { return f.screen->convertToWorldSpace(Vec2(x, y)); }

    // The chopping screen: five toppings cut and carried to the plate, then the bowl.
    void chopping() {
        auto* v = screen<PizzaView>("PizzaView");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        const int strokes[5] = {5, 5, 4, 8, 4};
        p.note("the chopping: capsicum, onion, bacon, cheese (cut and crushed), butter, each onto the");
        p.note("board, cut with strokes down from the knife and carried to the plate; then the bowl");
        auto landed = [&] { return !f.toolInUse; };
        for (int k = 0; k < 6; ++k) {
            if (k == 4) pageOver(f);
            waitTool(f, k);
            ASSERT_TRUE(p.dragUntil(f.panel.tool(k), at(f, 490, 356), landed)) << "item " << k + 1;
            if (k == 5) break;
            for (int s = 0; s < strokes[k]; ++s) {
                eng::Node* knife = v->board().knife();
                waitFor([&] { return knife->isVisible() && ready(f); }, "the knife");
                const Vec2 press = knife->worldBoundingBox().center() + Vec2(5, 5);
                p.down(press);
                p.up(Driver::tapPoint(knife) + Vec2(0, -40));
            }
            eng::Sprite* pile = v->pileOfItem(k);
            waitFor([&] { return pile->isVisible() && ready(f); }, "the pile");
            ASSERT_TRUE(p.dragUntil(pile, at(f, 203, 568), landed)) << "pile " << k + 1;
        }
        EXPECT_TRUE(arrive("PizzaView1", 120));
        p.expectScene("PizzaView1");
    }

    // The dough screen: seven tools, the spoon carried from the flour bag, six meters on the mark.
    void dough() {
        auto* v = screen<PizzaView1>("PizzaView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto take = [&](int k) {
            waitTool(f, k);
            p.tapNode(f.panel.tool(k));
        };
        auto stop = [&](eng::Node* n) {
            waitFor([&] { return f.meter.markerY() >= kMark; }, "the marker on the mark");
            p.tapNode(n);
        };
        p.note("the dough: flour (the spoon from the bag to the bowl), water, whisk, milk, cheese, egg,");
        p.note("whisk, each meter stopped on the mark");
        take(0);
        waitFor([&] { return v->spoon()->numberOfRunningActions() == 0 && ready(f); }, "the spoon");
        ASSERT_TRUE(p.dragUntil(v->spoon(), at(f, 531, 672), [&] { return v->spoonInHand()->opacity() == 250; }));
        stop(v->spoonInHand());
        take(1);
        stop(v->waterJug());
        take(2);
        stop(v->whisk(1));
        take(3);
        stop(v->milkBottle());
        pageOver(f);
        take(4);
        take(5);
        stop(v->egg());
        take(6);
        stop(v->whisk(2));
    }

    // The rolling screen: the board, the dough tipped out and rolled flat, the base onto the plate,
    // the sauce spread, the four toppings from page 2.
    void rolling() {
        auto* v = screen<PizzaView2>("PizzaView2");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto take = [&](int k) {
            waitTool(f, k);
            p.tapNode(f.panel.tool(k));
        };
        auto armed = [&](eng::Sprite* s, const std::string& what) {
            waitFor([&] { return s->opacity() == 254 && ready(f); }, what);
        };
        // Moves back and forth across a point of the screen, a move a frame, until done holds.
        auto rub = [&](eng::Sprite* s, Vec2 over, float half, const std::function<bool()>& done) {
            p.down(Driver::tapPoint(s));
            for (int i = 0; i < 1200 && !done(); ++i) p.move(at(f, over.x + (i % 2 ? half : -half), over.y));
            p.up(at(f, over.x, over.y));
        };
        p.note("the rolling: the board and roller, the dough bowl tipped out, the dough rolled flat, the");
        p.note("base onto the plate, the sauce spread, capsicum, onion, meat and cheese");
        take(0);
        take(1);
        armed(v->doughBowl(), "the dough bowl");
        p.tapNode(v->doughBowl());
        armed(v->bowlOverBoard(), "the bowl over the board");
        p.tapNode(v->bowlOverBoard());
        armed(v->roller(), "the roller");
        rub(v->roller(), v->doughTarget()->position(), 50, [&] { return !v->roller()->isVisible(); });
        take(2);
        waitFor([&] { return v->dough()->opacity() == 254 && v->plate()->numberOfRunningActions() == 0 && ready(f); },
                "the base");
        ASSERT_TRUE(p.dragUntil(v->dough(), at(f, 525, 434), [&] { return v->dough()->opacity() == 255; }));
        take(3);
        armed(v->spreader(), "the spreader");
        rub(v->spreader(), Vec2(513, 460), 8, [&] { return v->sauce()->opacity() == 255; });
        pageOver(f);
        for (int k = 4; k < 8; ++k) take(k);
        EXPECT_TRUE(arrive("PizzaView3", 300));
        p.expectScene("PizzaView3");
    }

    // The oven: the door, the pizza in, the bake, the pizza out onto the table; the board follows.
    void baking() {
        p.note("the oven: the door opened, the pizza in, the door shut, the switch on for the bake and");
        p.note("off, the door opened again, the pizza out onto the table");
        auto view = [this] { return screen<PizzaView3>("PizzaView3"); };
        const pizza_testing::OvenPlay oven(d, view);
        kitchen_testing::StepRunner play(d, [view]() -> const kitchen::KitchenFrame* { return view() ? &view()->frame() : nullptr; }, in);
        const kitchen_testing::Steps bake = oven.loadAndShut() + oven.bakeAndOpen() + kitchen_testing::Steps{oven.foodOut()};
        ASSERT_EQ(play.play(bake), bake.size());
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600)) << "no score board";
    }

    PlayerInput in{p};
};

}  // namespace road_testing
