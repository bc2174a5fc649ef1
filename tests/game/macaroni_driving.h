// Driving the first macaroni screen in tests: its three stages as step tables, each row aimed at
// a node on view, every meter stopped at a marker height (Perfect unless given). A stage's table
// ends where the next one begins; the timed rows are named (`note`) so that a test can play a
// table up to one of them (before()).
#pragma once

#include <string>
#include <vector>

#include "dishes/macaroni/macaroni_view.h"
#include "tests/game/kitchen_driving.h"

namespace macaroni_testing {

using namespace kitchen_testing;

inline std::string tool(int k) { return KitchenDriving::picture("mac_panel_tool_%d.png", k + 1); }

// The rows of a table before the first one with that note (all of them when none has it).
inline Steps before(const Steps& all, const std::string& note) {
    Steps out;
    for (const Step& s : all) {
        if (s.note == note) break;
        out.push_back(s);
    }
    return out;
}

class MacaroniPlay {
public:
    explicit MacaroniPlay(KitchenDriving& t) : t_(t) {}

    Macaroni_view* view() const { return static_cast<Macaroni_view*>(t_.screen_); }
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
        return Step::until([this, k] { return !t_.f().toolInUse && t_.f().panel.nextIndex() == k; },
                           "tool " + std::to_string(k) + " armed");
    }
    Step pageDown() const { return Step::tap("CommonPaneldownBtn.png").because("page down"); }
    Step meter(const std::string& note) const { return Step::meter(carriedNode(), marker_).because(note); }
    Step hold(const std::string& note) const { return Step::hold(carriedNode(), marker_).because(note); }
    Step dragTo(Target from, float x, float y) const {
        return Step::drag(std::move(from), t_.world(x, y), [this] { return !t_.f().objectDrag; });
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
                dragTo(t_.world(780, 470), 496, 585).because("flour spoon"), sub(4), meter("flour"),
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
                Step::until([this] { return t_.d.sceneClass() == "macarani_view_2"; }, "the oven screen")};
    }
    Steps all() const {
        Steps s = wok();
        for (const Steps& more : {sauce(), bowl()}) s.insert(s.end(), more.begin(), more.end());
        return s;
    }

private:
    KitchenDriving& t_;
    float marker_ = markerAtTick(kPerfectTick);
};

}  // namespace macaroni_testing
