// Driving the rainbow salad's screen in tests: its whole play as a step table, each row aimed at a
// node on view (a tool, the carried item, the knife, a board slice, the knob, the spoon), every
// meter stopped at a marker height (Perfect unless given). Rows that start a step or stop a meter
// are named (`note`), so that a test can play the table up to one of them (before()). The table
// reads the screen through a getter, so that a screen test and the road (through its recording
// player) play the same rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "dishes/salad/rainbow_salad_steps.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "tests/game/kitchen_driving.h"

namespace salad_testing {

using namespace kitchen_testing;

constexpr int kSalad = 8;

// A knife stroke's way from the knife's place (in the screen's own units).
enum class Way { Down, Right, Up };

class SaladPlay {
public:
    // The play reads the screen through `view` (null while another screen runs).
    SaladPlay(const Driver& d, std::function<Rainbow_Salad_View*()> view) : d_(d), view_(std::move(view)) {}

    Rainbow_Salad_View* view() const { return view_(); }
    const kitchen::KitchenFrame& f() const { return view()->frame(); }
    Vec2 world(Vec2 p) const { return view()->convertToWorldSpace(p); }
    Vec2 world(float x, float y) const { return world(Vec2(x, y)); }
    bool ready() const { return f().gate.touchEnabled() && !f().gate.busy(); }
    eng::Sprite* carried() const { return view()->carried(); }
    static Target node(std::function<eng::Node*()> n) { return Target(std::move(n)); }
    Target carriedNode() const {
        return node([this] { return static_cast<eng::Node*>(carried()); });
    }
    Target toolNode(int k) const {
        return node([this, k] { return static_cast<eng::Node*>(f().panel.tool(k)); });
    }
    Step armed(int a) const {
        return Step::until([this, a] { return view()->armedStep() == a; }, "armed step " + std::to_string(a));
    }
    // Tool k once it may be taken, turning to its page first where it opens one.
    Steps take(int k) const {
        Steps s{Step::until([this, k] { return !f().toolInUse && f().panel.nextIndex() == k; },
                            "tool " + std::to_string(k) + " next")};
        if (k % 4 == 0 && k > 0)
            s.push_back(Step::tap(node([this] { return static_cast<eng::Node*>(f().panel.nextButton()); }))
                            .because("page of tool " + std::to_string(k)));
        s.push_back(Step::until([this, k] { return f().panel.isShown(k); }, "tool " + std::to_string(k) + " on view"));
        s.push_back(Step::tap(toolNode(k)).because("tool " + std::to_string(k)));
        return s;
    }
    // A fruit (or the sixth produce) dragged from its tool onto the tray in the touch that takes it.
    Steps produce(int k) const {
        Steps s = take(k);
        s.back() = Step::drag(toolNode(k), world(548, 330), [this] { return view()->armedStep() != salad::kProduceCarried; });
        s.back().because("tool " + std::to_string(k));
        return s;
    }

    // A stroke of the knife, measured from its place: pressed 10 above it (in every press zone),
    // let go `by` units from it along the way (a rightward stroke at the height of the press).
    Step stroke(Way way, float by) const {
        auto press = [this] { return world(view()->knife()->position() + Vec2(0, 10)); };
        auto end = [this, way, by] {
            const Vec2 k = view()->knife()->position();
            switch (way) {
                case Way::Down: return world(k - Vec2(0, by));
                case Way::Right: return world(k + Vec2(by, 10));
                case Way::Up: break;
            }
            return world(k + Vec2(0, by));
        };
        return Step::swipe(Target::computed(press), Target::computed(end), Step::Gate::None);
    }
    // Waits for the knife over the phase (the carried item's tag), then strokes.
    Steps cut(int phase, Way way, float by = 20) const {
        return {Step::until([this, phase] {
                    return view()->armedStep() == salad::kKnife && view()->knife()->isVisible() &&
                           carried()->tag() == phase && ready();
                }, "knife on phase " + std::to_string(phase)),
                stroke(way, by).because("cut " + std::to_string(phase))};
    }
    Steps cuts(int phase, int n) const {
        Steps s;
        for (int i = 0; i < n; ++i) s = s + cut(phase, Way::Down);
        return s;
    }
    // The cut result carried from the tray into the bowl (or onto the plate).
    Steps slices(int fruit) const {
        const Vec2 to = fruit == salad::kSixth ? world(188, 312) : world(167, 415);
        return {armed(salad::kSlicesCarried),
                Step::drag(node([this, fruit] { return static_cast<eng::Node*>(view()->boardSlice(fruit)); }), to,
                           [this] { return !f().objectDrag; })
                    .because("slices " + std::to_string(fruit))};
    }
    Step meterTap(Target t, const std::string& note) const { return Step::meter(std::move(t), marker_).because(note); }
    Step meter(const std::string& note) const { return meterTap(carriedNode(), note); }
    Step knob(const std::string& note) const {
        return Step::tap(node([this] { return static_cast<eng::Node*>(view()->knob()); })).because(note);
    }
    Step spoonMeter(const std::string& note) const {
        return meterTap(node([this] { return static_cast<eng::Node*>(view()->spoon()); }), note);
    }
    Step carry(Target from, float x, float y, const std::string& note, Step::Gate g = Step::Gate::Ready) const {
        return Step::drag(std::move(from), world(x, y), [this] { return !f().objectDrag; }, g).because(note);
    }
    // Every meter of the table stops at this marker height.
    void stopAt(float marker) { marker_ = marker; }

    // Tools 0 to 11: tray, bowl, the five fruits cut and carried into the bowl, the toppings, the
    // cutting plate and the sixth produce cut and carried onto it.
    Steps fruits() const {
        using namespace salad;
        return take(0) + take(1) + produce(2) + cut(kApple, Way::Down) + cuts(kHalfApple, 5) + slices(kApple) +
               produce(3) + cut(kPineapple, Way::Down) + cut(kPineapple2, Way::Down) + cut(kPineapple3, Way::Down) +
               cut(kPineapple4, Way::Right) + slices(kPineapple) + produce(4) + cut(kOrange, Way::Down) +
               cuts(kHalfOrange, 5) + slices(kOrange) + produce(5) +
               Steps{armed(kPeel), Step::tap(node([this] { return static_cast<eng::Node*>(view()->fruit(kBanana)); }))
                                       .because("peel")} +
               cuts(kBanana, 3) + slices(kBanana) + produce(6) + cut(kStrawberry, Way::Down) +
               cut(kStrawberry2, Way::Right) + slices(kStrawberry) + take(7) + Steps{armed(kRedBerries), meter("red berries")} +
               take(8) + Steps{armed(kBerries), meter("berries")} + take(9) + Steps{armed(kLeaves), meter("leaves")} +
               take(10) + produce(11) + cut(kSixth, Way::Right) + slices(kSixth);
    }
    // Tools 12 to 24: the two syrups.
    Steps syrups() const {
        using namespace salad;
        return take(12) + take(13) + Steps{armed(kKnobOn), knob("knob on")} + take(14) +
               Steps{armed(kSugar), Step::hold(carriedNode(), marker_).because("sugar")} + take(15) +
               Steps{armed(kWater), meter("water")} + take(16) + Steps{armed(kStirSugar), spoonMeter("stir sugar")} +
               take(17) + Steps{armed(kCutProduce), carry(carriedNode(), 411, 521, "cut produce")} + take(18) +
               Steps{armed(kGreenOnion), meter("green onion"), armed(kStirOnion), spoonMeter("stir onion"),
                     armed(kKnobOff), knob("knob off")} +
               take(19) + take(20) + Steps{armed(kKnobOn), knob("knob on again")} + take(21) +
               Steps{armed(kOrangeJuice), meter("orange juice")} + take(22) + Steps{armed(kRedJuice), meter("red juice")} +
               take(23) + Steps{armed(kSugar), Step::hold(carriedNode(), marker_).because("sugar again")} + take(24) +
               Steps{armed(kStirJuice), spoonMeter("stir juice"), armed(kKnobOff), knob("knob off again")};
    }
    // Tools 25 to 28: the syrups over the fruit, the mix, the shell, the pour and the board.
    Steps serving() const {
        using namespace salad;
        return take(25) + take(26) +
               Steps{armed(kOrangeSpoon), carry(carriedNode(), 238, 549, "orange spoon", Step::Gate::Still)} + take(27) +
               Steps{armed(kRedSpoon), carry(carriedNode(), 238, 549, "red spoon", Step::Gate::Still), armed(kMix),
                     meter("mix")} +
               take(28) +
               Steps{armed(kServingBowl),
                     carry(node([this] { return static_cast<eng::Node*>(view()->servingBowlFront()); }), 451, 481,
                           "serving bowl"),
                     armed(kPour), meter("pour"),
                     Step::until([this] { return d_.findClass("ScoreBoardView") != nullptr; }, "the score board")};
    }
    Steps all() const { return fruits() + syrups() + serving(); }

private:
    const Driver& d_;
    std::function<Rainbow_Salad_View*()> view_;
    float marker_ = markerAtTick(kPerfectTick);
};

}  // namespace salad_testing
