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
#include "dishes/icecream/ice_cream_view1.h"
#include "dishes/icecream/ice_cream_view2.h"
#include "frame/kit/hint_animation.h"
#include "tests/game/kitchen_driving.h"

namespace icecream_testing {

using namespace kitchen_testing;

constexpr int kDish = 12;
inline const char* const kBatterTool = "IceCream_panelItem%d.png";
inline const char* const kHeatingTool = "IceCream1_panelItem%d.png";
inline const char* const kServingTool = "IceCream2_panelItem%d.png";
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

// The screen takes no touch in its first 2.5 s; then the first arrow stands beside slot 0.
inline void expectOpening(KitchenDriving& t) {
    const Vec2 firstArrow(877 + 120, 507);
    EXPECT_FALSE(t.f().gate.touchEnabled());
    t.d.frame(149);
    EXPECT_FALSE(t.f().gate.touchEnabled());
    EXPECT_FALSE(t.arrowAt(firstArrow));
    t.d.frame(2);
    EXPECT_TRUE(t.f().gate.touchEnabled());
    EXPECT_TRUE(t.arrowAt(firstArrow));
}

// Plays a screen's rows, every meter in Perfect: `words` "Perfect" recorded by then (this screen's
// and the earlier ones'), and `next` `seconds` after the last tap.
inline void expectHandOver(KitchenDriving& t, const Steps& rows, size_t words, const std::string& next,
                           double seconds) {
    ASSERT_EQ(t.play(rows), rows.size());
    const uint64_t last = t.d.frameCount() - 1;
    t.expectRatings(std::vector<Words>(words, kPerfect));
    ASSERT_TRUE(t.d.until([&] { return t.atScreen(next); }, int(60 * seconds) + 60)) << next;
    EXPECT_NEAR(double(t.d.frameCount() - last), 60 * seconds, 1.5);
    t.expectPackageComplete();
}

template <class View>
Target nodeOf(std::function<View*()> view, eng::Sprite* (View::*part)() const) {
    return Target(std::function<eng::Node*()>([view, part]() -> eng::Node* { return (view()->*part)(); }));
}

// What the screens' plays share: the screen (through a getter), the marker every meter of the
// table stops at, the arrow on the next panel item, the take of an item and the page turn.
template <class View>
class ScreenPlay {
public:
    ScreenPlay(std::function<View*()> view, const char* toolFormat) : view_(std::move(view)), tools_(toolFormat) {}

    View* view() const { return view_(); }
    const kitchen::KitchenFrame& f() const { return view()->frame(); }
    // Every meter of the table stops at this marker height.
    void stopAt(float marker) { marker_ = marker; }

    // The arrow on item k, the item next.
    Step arrowOn(int k) const {
        return Step::until([this, k] { return f().panel.isNext(k) && arrowOnItem(f(), k); },
                           "the arrow on item " + std::to_string(k));
    }
    Step pick(int k) const { return Step::tap(itemPicture(tools_, k)).because("pick " + std::to_string(k)); }
    // The next-page button pulses; then a tap on it.
    Steps pageDown() const {
        return {Step::until([this] { return f().panel.nextButton()->numberOfRunningActions() > 0; }, "the page-down pulse"),
                Step::tap(kPageDown).because("page down")};
    }
    using Part = eng::Sprite* (View::*)() const;
    Target part(Part p) const { return nodeOf<View>(view_, p); }
    // The part's tag is `tag`.
    std::function<bool()> tagIs(Part p, int tag) const {
        return [this, p, tag] { return (view()->*p)()->tag() == tag; };
    }
    // A tap on a part of the table once its tag is `tag`.
    Step tapWhen(Part p, int tag, const std::string& note) const {
        Step s = Step::tap(part(p));
        s.awaiting(tagIs(p, tag));
        return s.because(note);
    }
    // The meter stopped by a tap on a part of the screen.
    Step stop(Part p, const std::string& note) const {
        return Step::meter(part(p), marker_).because(note);
    }

protected:
    std::function<View*()> view_;
    const char* tools_;
    float marker_ = markerAtTick(kPerfectTick);
};

// The batter screen, from its start to the mixer's timing tap (the heating screen follows 6.74 s
// later). Timed taps are noted "tap k" for item k.
class BatterPlay : public ScreenPlay<IceCreamView> {
public:
    explicit BatterPlay(std::function<IceCreamView*()> view) : ScreenPlay(std::move(view), kBatterTool) {}

    Step stop(int k) const { return ScreenPlay::stop(&IceCreamView::tool, "tap " + std::to_string(k)); }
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
};

// The heating screen, from its start to the last pour (the freezing screen follows 2.84 s later).
// The table's objects are tapped once their tags let them answer; the saucepan and the jar are
// dragged onto their targets.
class HeatingPlay : public ScreenPlay<IceCreamView1> {
public:
    explicit HeatingPlay(std::function<IceCreamView1*()> view) : ScreenPlay(std::move(view), kHeatingTool) {}

    // The knob, once the step state waits for it.
    Step knob(int state, const std::string& note) const {
        Step s = Step::tap(part(&IceCreamView1::knob));
        s.awaiting([this, state] { return view()->stepState == state; });
        return s.because(note);
    }
    // A part dragged from where it stands towards a point of the screen's space until the step
    // state says it landed.
    Step dragTo(Part p, int tag, Vec2 to, int landed, const std::string& note) const {
        Step s = Step::drag(part(p), Target::computed([this, to] { return view()->convertToWorldSpace(to); }),
                            [this, landed] { return view()->stepState == landed; });
        s.awaiting(tagIs(p, tag));
        return s.because(note);
    }
    Steps all() const {
        using V = IceCreamView1;
        const Steps first{
            arrowOn(0), pick(0), arrowOn(1), pick(1), knob(V::kKnobOn, "knob on"),
            tapWhen(&V::firstBowl, 10, "pick bowl 1"), stop(&V::firstBowl, "tap bowl 1"),
            tapWhen(&V::secondBowl, 10, "pick bowl 2"), stop(&V::secondBowl, "tap bowl 2"),
            arrowOn(2), pick(2), stop(&V::tool, "tap 2"),
            arrowOn(3), pick(3), stop(&V::tool, "tap 3"),
        };
        const Steps second{
            arrowOn(4), pick(4), stop(&V::tool, "tap 4"),
            knob(V::kKnobOff, "knob off"),
            arrowOn(5), pick(5),
            tapWhen(&V::jarLid, 10, "lid off"),
            dragTo(&V::saucepan, 10, Vec2(648, 690), V::kOnMixer, "saucepan on"),
            stop(&V::saucepan, "pour into the mixer"),
            tapWhen(&V::jarLid, 15, "lid on"),
            tapWhen(&V::mixerSwitch, 20, "mixer on"),
            stop(&V::mixerSwitch, "mixer off"),
            arrowOn(6), pick(6),
            tapWhen(&V::glassBoxLid, 10, "box lid off"),
            tapWhen(&V::jarLid, 35, "lid off again"),
            dragTo(&V::jarHandle, 35, Vec2(488, 482), V::kOnBox, "jar on"),
            stop(&V::jar, "pour into the box"),
        };
        return first + pageDown() + second;
    }
};

// The freezing and serving screen, from its start to the sticks' tap (the board opens 6.2 s
// later). The fridge's rows are noted "door", "box in", "door shut", "switch on", "switch off",
// "door again" and "box out"; then "pick k" for the panel items, "lid", and for each scoop n the
// spoon's take "spoon n" and its drop "scoop n". Each row waits for the tag that arms its object.
class FreezingPlay : public ScreenPlay<IceCreamView2> {
public:
    using V = IceCreamView2;
    explicit FreezingPlay(std::function<IceCreamView2*()> view) : ScreenPlay(std::move(view), kServingTool) {}

    // A design point of the screen's space where the window shows it (the layer is narrowed).
    Target at(float x, float y) const {
        return Target::computed([this, x, y] { return view()->convertToWorldSpace(kitchen::S(x, y)); });
    }
    // Carries a part once its tag is `tag` toward `to` until its tag tells the drop.
    Step carry(Part p, int tag, Target to, int dropped, const std::string& note) const {
        return Step::drag(part(p), std::move(to), tagIs(p, dropped)).awaiting(tagIs(p, tag)).because(note);
    }
    // Item k, once it may be taken and is on view (noted "pick k" unless given).
    Step pick(int k, const std::string& note = {}) const {
        return ScreenPlay::pick(k)
            .awaiting([this, k] {
                const kitchen::ToolPanel& p = f().panel;
                return !f().toolInUse && p.isNext(k) && p.isShown(k) && !p.isAside(k);
            })
            .because(note.empty() ? "pick " + std::to_string(k) : note);
    }

    Steps fridge() const {
        return {tapWhen(&V::fridgeDoor, V::kDoorShut, "door"),
                carry(&V::glassBox, V::kBoxOnTable, at(351, 527), V::kBoxInside, "box in"),
                tapWhen(&V::fridgeDoor, V::kDoorLoaded, "door shut"),
                tapWhen(&V::fridgeSwitch, V::kSwitchOff, "switch on"),
                tapWhen(&V::fridgeSwitch, V::kSwitchDone, "switch off"),
                tapWhen(&V::fridgeDoor, V::kDoorFrozen, "door again"),
                carry(&V::glassBox, V::kBoxFrozen, at(776, 371), V::kBoxBack, "box out")};
    }
    // The spoon brought for scoop n and carried onto the cup.
    Steps scoop(int n) const {
        const std::string m = std::to_string(n);
        return {pick(1, "spoon " + m), carry(&V::spoon, V::kSpoonLoaded + n, at(370, 511), V::kSpoonDropped, "scoop " + m)};
    }
    Steps serving() const {
        Steps s{pick(0), tapWhen(&V::glassBox, V::kBoxLidOn, "lid")};
        for (int n = 1; n <= 3; ++n) s = s + scoop(n);
        return s + Steps{pick(2), pick(3)} + pageDown() + Steps{pick(4)};
    }
    Steps all() const { return fridge() + serving(); }
};

}  // namespace icecream_testing
