// Driving the ice-cream screens in tests: each screen's play as a step table, every row aimed at a
// node on view, every meter stopped at a marker height (Perfect unless given). The panel takes are
// noted "pick k" and the timing taps by their step, so that a test can play a table up to a moment
// (upTo, before) or add rows after one (insertAfter). The tables read the screen through a getter,
// so that a screen test and the road (through its recording player) play the same rows.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "dishes/icecream/ice_cream_view.h"
#include "frame/kit/hint_animation.h"
#include "tests/game/kitchen_driving.h"

namespace icecream_testing {

using namespace kitchen_testing;

constexpr int kDish = 12;
inline const char* const kBatterTool = "IceCream_panelItem%d.png";
inline const char* const kPageDown = "CommonPaneldownBtn.png";
inline const char* const kPageUp = "CommonPanelupBtn.png";

inline std::string itemPicture(const char* format, int k) { return KitchenDriving::picture(format, k + 1); }

// The arrow shown at a point of the screen's space.
inline bool arrowAt(const kitchen::KitchenFrame& f, Vec2 p) {
    const eng::Sprite* a = f.hint->hintArrow();
    return a->opacity() == 255 && a->position().distance(p) < 25;
}
inline bool arrowOnItem(const kitchen::KitchenFrame& f, int k) {
    return arrowAt(f, f.panel.slot(k) - Vec2(80, 50));
}

template <class View>
Target nodeOf(std::function<View*()> view, eng::Sprite* (View::*part)() const) {
    return Target(std::function<eng::Node*()>([view, part]() -> eng::Node* { return (view()->*part)(); }));
}

// The batter screen, from its start to the mixer's timing tap (the heating screen follows 6.74 s
// later). Timed taps are noted "tap k" for item k.
class BatterPlay {
public:
    explicit BatterPlay(std::function<IceCreamView*()> view) : view_(std::move(view)) {}

    IceCreamView* view() const { return view_(); }
    const kitchen::KitchenFrame& f() const { return view()->frame(); }
    // Every meter of the table stops at this marker height.
    void stopAt(float marker) { marker_ = marker; }

    // The arrow on item k, the item next.
    Step arrowOn(int k) const {
        return Step::until([this, k] { return f().panel.isNext(k) && arrowOnItem(f(), k); },
                           "the arrow on item " + std::to_string(k));
    }
    Step pick(int k) const { return Step::tap(itemPicture(kBatterTool, k)).because("pick " + std::to_string(k)); }
    Step stop(int k) const {
        return Step::meter(nodeOf<IceCreamView>(view_, &IceCreamView::tool), marker_).because("tap " + std::to_string(k));
    }
    // The next-page button pulses; then a tap on it.
    Steps pageDown() const {
        return {Step::until([this] { return f().panel.nextButton()->numberOfRunningActions() > 0; }, "the page-down pulse"),
                Step::tap(kPageDown).because("page down")};
    }
    Steps item(int k) const {
        Steps s{arrowOn(k), pick(k)};
        if (k != 3 && k != 5) s.push_back(stop(k));
        return s;
    }
    Steps all() const {
        Steps s;
        for (int k = 0; k < 8; ++k) {
            if (k == 4) s = s + pageDown();
            s = s + item(k);
        }
        return s;
    }

private:
    std::function<IceCreamView*()> view_;
    float marker_ = markerAtTick(kPerfectTick);
};

}  // namespace icecream_testing
