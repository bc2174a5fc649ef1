// Driving the rainbow salad's screen in tests: its whole play as a step table, each row aimed at a
// node on view (a tool, the carried item, the knife, a board slice, the knob, the spoon), every
// meter stopped at a marker height (Perfect unless given). Rows that start a step or stop a meter
// are named (`note`), so that a test can play the table up to one of them (before()).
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
    explicit SaladPlay(KitchenDriving& t) : t_(t) {}

    Rainbow_Salad_View* view() const { return static_cast<Rainbow_Salad_View*>(t_.screen_); }
    eng::Sprite* carried() const { return view()->carried(); }
    Target node(std::function<eng::Node*()> n) const { return Target(std::move(n)); }
    Target carriedNode() const {
        return node([this] { return static_cast<eng::Node*>(carried()); });
    }
    Step armed(int a) const {
        return Step::until([this, a] { return view()->armedStep() == a; }, "armed step " + std::to_string(a));
    }
    // Tool k once it may be taken, turning to its page first where it opens one.
    Steps take(int k) const {
        Steps s{Step::until([this, k] { return !t_.f().toolInUse && t_.f().panel.nextIndex() == k; },
                            "tool " + std::to_string(k) + " next")};
        if (k % 4 == 0 && k > 0)
            s.push_back(Step::tap(node([this] { return static_cast<eng::Node*>(t_.f().panel.nextButton()); }))
                            .because("page of tool " + std::to_string(k)));
        Steps rest = t_.takeNext(k);
        s.insert(s.end(), rest.begin(), rest.end());
        s.back().because("tool " + std::to_string(k));
        return s;
    }
    // A fruit (or the sixth produce) dragged from its tool onto the tray in the touch that takes it.
    Steps produce(int k) const {
        Steps s = take(k);
        s.back() = Step::drag(t_.toolNode(k), t_.world(548, 330), [this] { return view()->armedStep() != salad::kProduceCarried; });
        s.back().because("tool " + std::to_string(k));
        return s;
    }

    // A stroke of the knife from its place: pressed at the knife (a little above its centre for a
    // downward stroke, in the large box), let go `by` units along the way.
    void strokeNow(Way way, float by) const {
        const eng::Vec2 k = view()->knife()->position();
        eng::Vec2 press = k, end = k;
        switch (way) {
            case Way::Down:
                press = k + eng::Vec2(0, 10);
                end = k - eng::Vec2(0, by);
                break;
            case Way::Right: end = k + eng::Vec2(by, 0); break;
            case Way::Up:
                press = k + eng::Vec2(0, 10);
                end = k + eng::Vec2(0, by);
                break;
        }
        t_.d.down(t_.world(press));
        t_.d.frame();
        t_.d.up(t_.world(end));
        t_.d.frame();
    }
    // Waits for the knife over the phase (the carried item's tag), then strokes.
    Steps cut(int phase, Way way, float by = 20) const {
        return {Step::until([this, phase] {
                    return view()->armedStep() == salad::kKnife && view()->knife()->isVisible() &&
                           carried()->tag() == phase && t_.ready();
                }, "knife on phase " + std::to_string(phase)),
                Step::call([this, way, by] { strokeNow(way, by); }).because("cut " + std::to_string(phase))};
    }
    Steps cuts(int phase, int n) const {
        Steps s;
        for (int i = 0; i < n; ++i) s = s + cut(phase, Way::Down);
        return s;
    }
    // The cut result carried from the tray into the bowl (or onto the plate).
    Steps slices(int fruit) const {
        const eng::Vec2 to = fruit == salad::kSixth ? t_.world(188, 312) : t_.world(167, 415);
        return {armed(salad::kSlicesCarried),
                Step::drag(node([this, fruit] { return static_cast<eng::Node*>(view()->boardSlice(fruit)); }), to,
                           [this] { return !t_.f().objectDrag; })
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
        return Step::drag(std::move(from), t_.world(x, y), [this] { return !t_.f().objectDrag; }, g).because(note);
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
                     Step::until([this] { return t_.boards() > 0; }, "the score board")};
    }
    Steps all() const { return fruits() + syrups() + serving(); }

private:
    KitchenDriving& t_;
    float marker_ = markerAtTick(kPerfectTick);
};

}  // namespace salad_testing
