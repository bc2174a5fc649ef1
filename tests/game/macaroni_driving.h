// Driving the macaroni screens in tests: the first screen's three stages and the oven as step
// tables, each row aimed at a node on view, every meter stopped at a marker height (Perfect unless
// given). A table ends where the next one begins; the first screen's timed rows are named (`note`)
// so that a test can play a table up to one of them (before()). The tables read the screen through
// a getter, so that a screen test and the road (through its recording player) play the same rows.
#pragma once

#include <string>
#include <vector>

#include "dishes/macaroni/macarani_view_2.h"
#include "dishes/macaroni/macaroni_view.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/oven_driving.h"

namespace macaroni_testing {

using namespace kitchen_testing;

inline std::string tool(int k) { return KitchenDriving::picture("mac_panel_tool_%d.png", k + 1); }

class MacaroniPlay {
public:
    // The play reads the screen through `view` (null while another screen runs).
    MacaroniPlay(const Driver& d, std::function<Macaroni_view*()> view) : d_(d), view_(std::move(view)) {}

    Macaroni_view* view() const { return view_(); }
    const kitchen::KitchenFrame& f() const { return view()->frame(); }
    Vec2 world(float x, float y) const { return view()->convertToWorldSpace(Vec2(x, y)); }
    eng::Sprite* carried() const { return view()->carried(); }
    Target carriedNode() const {
        return Target(std::function<eng::Node*()>([this] { return static_cast<eng::Node*>(carried()); }));
    }
    // Frames until the carried item holds the sub-step.
    Step sub(int tag) const {
        return Step::until([this, tag] { return carried()->tag() == tag; }, "sub-step " + std::to_string(tag));
    }
    // Frames until tool k may be taken.
    Step armed(int k) const {
        return Step::until([this, k] { return !f().toolInUse && f().panel.nextIndex() == k; },
                           "tool " + std::to_string(k) + " armed");
    }
    Step pageDown() const { return Step::tap("CommonPaneldownBtn.png").because("page down"); }
    Step meter(const std::string& note) const { return Step::meter(carriedNode(), marker_).because(note); }
    Step hold(const std::string& note) const { return Step::hold(carriedNode(), marker_).because(note); }
    Step dragTo(Target from, float x, float y) const {
        return Step::drag(std::move(from), world(x, y), [this] { return !f().objectDrag; });
    }
    // Every meter of the tables stops at this marker height.
    void stopAt(float marker) { marker_ = marker; }

    // Tools 0 to 4, from the screen's start to the pan armed.
    Steps wok() const {
        return {armed(0), Step::tap(tool(0)), sub(1),         Step::tap("BurgerView2StoveImgBtn.png").because("knob on"),
                armed(1),             Step::tap(tool(1)), sub(2),          meter("milk"),
                armed(2),             Step::tap(tool(2)), sub(3),          meter("onion"),
                armed(3),             Step::tap(tool(3)), sub(4),          meter("thyme"),
                armed(4),             pageDown(),     Step::tap(tool(4)), sub(5),
                meter("garlic"),      sub(6),         Step::tap("BurgerView2StoveImgBtn.png").because("knob off"),
                sub(7),               dragTo("mac_kadai_front.png", 146, 426).because("wok set aside"),
                armed(5)};
    }
    // Tools 5 to 14, from the pan armed to the grated cheddar armed.
    Steps sauce() const {
        return {Step::tap(tool(5)), sub(1), Step::tap("BurgerView2StoveImgBtn.png").because("knob on"),
                armed(6), Step::tap(tool(6)), armed(7), Step::tap(tool(7)), sub(2),
                Step::meter("BurgerViewMainSpoonMix.png", marker_).because("butter"),
                armed(8), pageDown(), Step::tap(tool(8)), sub(3),
                dragTo(world(780, 470), 496, 585).because("flour spoon"), sub(4), meter("flour"),
                armed(9), Step::tap(tool(9)), sub(5), dragTo("mac_kadhai_done.png", 576, 653).because("milk fetched"),
                sub(6), meter("strain"),
                armed(10), Step::tap(tool(10)), sub(7), meter("first mixing"),
                armed(11), Step::tap(tool(11)), sub(8), meter("nutmeg"),
                armed(12), pageDown(), Step::tap(tool(12)), sub(9), meter("cayenne"),
                armed(13), Step::tap(tool(13)), sub(10), hold("pepper"),
                armed(14), Step::tap(tool(14)), sub(11), hold("salt"),
                sub(15), dragTo("MSV_hand_mixer.png", 515, 558).because("mixer back"), sub(12), meter("second mixing"),
                sub(13), Step::tap("BurgerView2StoveImgBtn.png").because("knob off"),
                armed(15)};
    }
    // Tools 15 to 19, from the grated cheddar armed to the oven screen.
    Steps bowl() const {
        return {Step::tap(tool(15)), sub(1), meter("cheddar"),
                armed(16), pageDown(), Step::tap(tool(16)), sub(2), meter("parmesan"),
                armed(17), Step::tap(tool(17)), sub(3), meter("macaroni"),
                armed(18), Step::tap(tool(18)), sub(4), meter("cubes"),
                armed(19), Step::tap(tool(19)), sub(5), meter("mixing"),
                sub(6), Step::tap("mac_pan_front.png").because("pour"),
                Step::until([this] { return d_.sceneClass() == "macarani_view_2"; }, "the oven screen")};
    }
    Steps all() const { return wok() + sauce() + bowl(); }

private:
    const Driver& d_;
    std::function<Macaroni_view*()> view_;
    float marker_ = markerAtTick(kPerfectTick);
};

// The oven screen: the shared oven rows with the tray as the food.
class OvenPlay : public OvenSteps<macarani_view_2> {
public:
    OvenPlay(const Driver& d, std::function<macarani_view_2*()> view)
        : OvenSteps<macarani_view_2>(d, std::move(view), &macarani_view_2::tray) {}
    Target tray() const { return food(); }
    Step trayOut() const { return foodOut(); }
    Step trayTo(float x, float y) const { return foodTo(x, y); }
};

}  // namespace macaroni_testing
