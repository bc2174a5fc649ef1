// Driving a samosa kitchen screen in tests: starting it in normal or guided play, finding the
// pictures on view, tapping, dragging, holding and reading the meter and the arrow. Pictures are
// the engine's 80 x 80 placeholders.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/records.h"

namespace samosa_testing {

using eng::Vec2;
using eng::testing::Driver;
using Words = std::set<std::string>;

inline const char* const kGuided = "SamosaFistTime";
inline const Words kPerfect{"Perfect"};
inline const Words kLow{"Bad", "Poor"};  // below 459 and from 565 to 651
inline const Words kOkay{"Okay", "Nice"};
inline const Words kGreat{"Great", "Not Bad"};
inline const Words kFail{"Fail"};

class SamosaDriving : public ::testing::Test {
protected:
    // Starts a screen class (with its static createScene and frame()) in normal or guided play.
    template <class View>
    View* start(bool guided, const std::string& className) {
        if (screen_) d.relaunch();  // a second start in one test gets a fresh engine
        eng::appReset();
        isIphone5 = true;
        I5_Width = 120;
        d.store().setBoolForKey(kGuided, guided);
        d.run(View::createScene());
        View* v = static_cast<View*>(d.findClass(className));
        if (v) {
            screen_ = v;
            frame_ = &v->frame();
        }
        return v;
    }

    const kitchen::KitchenFrame& f() const { return *frame_; }
    // A point of the screen's own space in design (world) coordinates.
    Vec2 world(float x, float y) const { return screen_->convertToWorldSpace(Vec2(x, y)); }

    // The node showing a picture that is visible and on the screen.
    eng::Node* shown(const std::string& picture) const {
        for (eng::Node* n : d.findAll(picture)) {
            Vec2 c = Driver::tapPoint(n);
            if (n->isEffectivelyVisible() && c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768) return n;
        }
        return nullptr;
    }
    void tapShown(const std::string& picture) {
        eng::Node* n = shown(picture);
        ASSERT_NE(n, nullptr) << picture;
        d.tap(Driver::tapPoint(n));
    }
    // Taps a panel tool by its picture, "<prefix>%d.png" with %d = k + 1.
    void tapTool(const char* format, int k) { tapShown(picture(format, k + 1)); }
    static std::string picture(const char* format, int n) {
        char buf[96];
        std::snprintf(buf, sizeof buf, format, n);
        return buf;
    }

    bool arrowAt(Vec2 screenPoint) const {
        eng::Sprite* a = f().hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(screenPoint) < 25;
    }
    bool arrowAtDesign(float x, float y) const { return arrowAt(kitchen::S(x, y)); }
    bool arrowOnTool(int k) const { return arrowAt(f().panel.slot(k) - Vec2(80, 50)); }

    void waitMarker(float y) {
        ASSERT_TRUE(d.until([&] { return f().meter.markerY() >= y; }, 600)) << "marker below " << y;
    }
    void waitTouch() { ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled(); }, 600)); }
    // The moment a meter step may be stopped: at a marker height in normal play, when the guided
    // meter has stopped itself (and touch is back) in guided play.
    void stopPoint(bool guided, float y) {
        if (guided) {
            ASSERT_TRUE(d.until([&] { return !f().meter.ticking() && f().gate.touchEnabled(); }, 600));
        } else {
            waitMarker(y);
        }
    }

    // Presses the node, moves toward `to` a frame at a time until dropped() holds (or the way is
    // done), releases at `to`. Returns the frame of the drop, 0 when it never happened.
    uint64_t dragUntil(eng::Node* n, Vec2 to, const std::function<bool()>& dropped) {
        Vec2 from = Driver::tapPoint(n);
        d.down(from);
        d.frame();
        uint64_t at = 0;
        for (int k = 1; k <= 30 && !at; ++k) {
            d.move(from + (to - from) * (float(k) / 30));
            d.frame();
            if (dropped()) at = d.frameCount();
        }
        d.up(to);
        d.frame();
        return at;
    }
    // Carries a node to `to` and lets go there without a drop test (a missed drop).
    void carryAndRelease(eng::Node* n, Vec2 to) {
        Vec2 from = Driver::tapPoint(n);
        d.down(from);
        d.frame();
        d.move(to);
        d.frame();
        d.up(to);
        d.frame();
    }

    void expectRatings(const std::vector<Words>& want) const {
        ASSERT_EQ(StoerString.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(want[i].count(StoerString[i])) << i << ": " << StoerString[i];
    }

    bool played(const std::string& file) const { return playCount(file) > 0; }
    int playCount(const std::string& file) const { return game_testing::soundPlays(d, file); }
    int boards() const {
        int n = 0;
        for (const eng::testing::NodeInfo& i : d.nodes()) n += i.type == "ScoreBoardView";
        return n;
    }

    Driver d;
    eng::Node* screen_ = nullptr;
    const kitchen::KitchenFrame* frame_ = nullptr;
};

}  // namespace samosa_testing
