// The noodles' two screens as a player plays them, from the first to the score board: the meat
// sliced along its line, the water, noodles, soy sauce and ladle on the meter, the pan tipped; then
// meat and eggs on the meter, the topping and the cup of tea. Played through the recording player.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "dishes/noodles/noodles_view.h"
#include "dishes/noodles/noodles_view1.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "tests/game/road_driving.h"

namespace road_testing {

// Where the six meters are stopped: the marker height at the tap (the jug is rated half a second
// later, when it has tipped, so its tap comes 45 units earlier).
struct NoodlesStops {
    float jug, packet, soy, ladle, meat, eggs;
};
constexpr NoodlesStops kNoodlesOnTheMark{476, 521, 521, 521, 521, 521};

class NoodlesKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // Both screens with every meter on the mark, up to the score board.
    void playKitchen() {
        inTurn({[this] { slicingAndBoiling(kNoodlesOnTheMark); }, [this] { bowlAndTea(kNoodlesOnTheMark); }});
    }

protected:
    void waitFor(const std::function<bool()>& cond, const std::string& what, int cap = 1200) {
        ASSERT_TRUE(p.until(cond, cap)) << what << " on " << d.sceneClass();
    }
    static bool ready(const kitchen::KitchenFrame& f) { return f.gate.touchEnabled() && !f.gate.busy(); }
    static bool arrowAt(const kitchen::KitchenFrame& f, Vec2 screenPoint) {
        const eng::Sprite* a = f.hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(screenPoint) < 25;
    }
    static bool arrowOnTool(const kitchen::KitchenFrame& f, int k) {
        return arrowAt(f, f.panel.slot(k) - Vec2(80, 50));
    }
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    // The arrow on tool k and the screen taking touches, then a tap on the tool.
    void takeTool(const kitchen::KitchenFrame& f, const char* picture, int k) {
        waitFor([&] { return arrowOnTool(f, k) && ready(f); }, std::string("the arrow on ") + picture);
        tapShown(picture);
    }
    void meterTap(const kitchen::KitchenFrame& f, eng::Node* n, float y) {
        waitFor([&] { return f.meter.markerY() >= y; }, "the marker at " + std::to_string(y));
        p.tapNode(n);
    }
    void meterTap(const kitchen::KitchenFrame& f, const char* picture, float y) {
        waitFor([&] { return f.meter.markerY() >= y; }, "the marker at " + std::to_string(y));
        tapShown(picture);
    }
    void pageOver(const kitchen::KitchenFrame& f) {
        waitFor([&] { return f.panel.nextButton()->getActionByTag(kPulseTag) != nullptr && ready(f); },
                "the next-page button pulsing");
        tapShown("CommonPaneldownBtn.png");
    }

    // The first screen: the meat sliced and put in the bowl, the water boiled, noodles, sauce, a
    // stir, the stove off and the pan tipped into the bowl.
    void slicingAndBoiling(const NoodlesStops& s) {
        auto* v = screen<NoodlesView>("NoodlesView");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto world = [&](Vec2 q) { return v->convertToWorldSpace(q); };

        p.note("the meat onto the board in the touch that takes it");
        waitFor([&] { return arrowOnTool(f, 0) && ready(f); }, "the arrow on the meat");
        ASSERT_NE(p.dragUntil(shown("BurgerPart_1_panelItme_6.png"), world(Vec2(468, 337)),
                              [&] { return v->boardMeat()->isVisible(); }),
                  0u);
        p.note("ten strokes along the line: six down, four to the right");
        for (int k = 0; k < 10; ++k) {
            waitFor([&] { return ready(f) && v->knife()->isVisible(); }, "the knife");
            const Vec2 knife = v->knife()->position();
            const bool down = v->boardMeat()->opacity() == NoodlesView::kCutDown;
            p.down(world(knife + (down ? Vec2(4, 40) : Vec2())));
            const Vec2 to = world(knife + (down ? Vec2(4, -40) : Vec2(40, 0)));
            p.move(to);
            p.up(to);
        }
        ASSERT_EQ(v->cuts(), 10);
        p.note("the sliced meat into the bowl");
        waitFor([&] { return ready(f); }, "the sliced meat");
        ASSERT_NE(p.dragUntil(v->boardMeat(), world(Vec2(214, 565)), [&] { return !f.objectDrag; }), 0u);

        p.note("the stove, the saucepan, the knob; the water from the jug on the meter");
        takeTool(f, "BurgerView2PanelImg1.png", 1);
        takeTool(f, "NoodleViewPanelSaucepanImg.png", 2);
        waitFor([&] { return arrowAt(f, Vec2(451, 330)) && ready(f); }, "the arrow at the knob");
        tapShown("BurgerView2StoveImgBtn.png");
        takeTool(f, "NoodleViewPanelWaterJugImg.png", 3);
        meterTap(f, "MSV_water_jug_1.png", s.jug);

        p.note("the noodles on the next page, the soy sauce and the ladle, each on the meter");
        pageOver(f);
        takeTool(f, "NoodleViewPanelNoodlesPekatImg.png", 4);
        meterTap(f, "NoodleViewNoodlesPaket.png", s.packet);
        takeTool(f, "NoodleViewPanelBottlemg.png", 5);
        meterTap(f, "NoodleViewSoySucseBottleInImg.png", s.soy);
        takeTool(f, "BurgerView1PanelImg6.png", 6);
        meterTap(f, "BurgerViewMainSpoonMix2.png", s.ladle);

        p.note("the stove off (its sound and the water's stop), the pan tipped into the bowl");
        waitFor([&] { return arrowAt(f, Vec2(451, 330)) && ready(f); }, "the arrow at the knob");
        EXPECT_TRUE(playing("stove ideal sound.mp3"));
        EXPECT_TRUE(playing("water boil.mp3"));
        tapShown("BurgerView2StoveImgBtn.png");
        p.wait(0.85);
        EXPECT_FALSE(playing("stove ideal sound.mp3"));
        EXPECT_FALSE(playing("water boil.mp3"));
        waitFor([&] { return arrowAt(f, Vec2(633, 491)) && ready(f); }, "the arrow at the saucepan");
        tapShown("NoodleViewUsedSaucepan.png");
        const uint64_t tipped = d.frameCount();
        ASSERT_TRUE(arrive("NoodlesView1", 300));
        EXPECT_NEAR(double(d.frameCount() - tipped), 2.2 * 60, 2);
        p.expectScene("NoodlesView1");
    }

    // The second screen: meat and eggs on the meter, the topping, the tea and its bag; the board.
    void bowlAndTea(const NoodlesStops& s) {
        auto* v = screen<NoodlesView1>("NoodlesView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto world = [&](Vec2 q) { return v->convertToWorldSpace(q); };

        p.note("the spoon of meat and the egg bowl to the noodle bowl, each tapped on the meter");
        takeTool(f, "NoodleViewl1PanelImg1.png", 0);
        waitFor([&] { return arrowAt(f, Vec2(301, 566)) && ready(f) && v->spoon()->numberOfRunningActions() == 0; },
                "the spoon");
        ASSERT_NE(p.dragUntil(v->spoon(), world(Vec2(637, 496)), [&] { return !f.objectDrag; }), 0u);
        meterTap(f, v->spoon(), s.meat);
        takeTool(f, "NoodleViewl1PanelImg2.png", 1);
        waitFor([&] { return arrowAt(f, Vec2(301, 546)) && ready(f) && v->eggBowl()->numberOfRunningActions() == 0; },
                "the egg bowl");
        ASSERT_NE(p.dragUntil(v->eggBowl(), world(Vec2(637, 496)), [&] { return !f.objectDrag; }), 0u);
        meterTap(f, v->eggBowl(), s.eggs);

        p.note("the topping, the tea cup, and the tea bag on the next page");
        takeTool(f, "NoodleViewl1PanelImg3.png", 2);
        takeTool(f, "NoodleViewl1PanelImg4.png", 3);
        pageOver(f);
        takeTool(f, "NoodleViewl1PanelImg5.png", 4);
        const uint64_t dipped = d.frameCount();
        waitFor([&] { return d.findClass("ScoreBoardView") != nullptr; }, "the score board", 900);
        EXPECT_NEAR(double(d.frameCount() - dipped), 7.7 * 60, 2);
    }
};

}  // namespace road_testing
