// The heating screen played by the test driver: the whole screen to the freezing screen, the tags
// the table's objects move through, the early taps that change nothing, a saucepan dropped short
// and the mixer's run; the batter and heating screens played one after the other.
#include "dishes/icecream/ice_cream_view1.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/icecream_driving.h"

using namespace kitchen_testing;
using namespace icecream_testing;

namespace {

class HeatingScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<IceCreamView1>(kDish, "IceCreamView1");
        ASSERT_NE(view, nullptr);
    }
    uint64_t tappedAt() const { return d.frameCount() - 1; }
    bool mixerLooping() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == "mixer sound.mp3") return id == view->mixerSoundId();
        return false;
    }
    bool homeShown() const { return setting && setting->homeButton()->isVisible(); }

    IceCreamView1* view = nullptr;
    HeatingPlay heating{[this] { return view; }};
};

// No touch in the first 2.5 s, then the arrow beside slot 0; eight words in play order; the
// freezing screen 2.84 s after the last pour.
TEST_F(HeatingScreen, PlayedThroughToTheFreezingScreen) {
    expectOpening(*this);
    expectHandOver(*this, heating.all(), 8, "IceCreamView2", 2.84);
}

// Records, every frame, the values a set of probes read (a value only where it changed).
class Trace : public Input {
public:
    Trace(Driver& d, std::map<std::string, std::function<int()>> probes) : d_(d), probes_(std::move(probes)) {
        sample();
    }
    void tap(Vec2 at, eng::Node*) override {
        d_.down(at);
        sample();
        d_.frame();
        sample();
        d_.up(at);
        sample();
        d_.frame();
        sample();
    }
    void down(Vec2 at) override {
        d_.down(at);
        sample();
        d_.frame();
        sample();
    }
    void move(Vec2 at) override {
        d_.move(at);
        sample();
        d_.frame();
        sample();
    }
    void up(Vec2 at) override {
        d_.up(at);
        sample();
        d_.frame();
        sample();
    }
    void seconds(double t) override {
        for (int i = 0; i < int(t * 60 + 0.5); ++i) {
            d_.frame();
            sample();
        }
    }
    bool until(const std::function<bool()>& cond, int cap) override {
        return d_.until(
            [&] {
                sample();
                return cond();
            },
            cap);
    }
    const std::vector<int>& of(const std::string& name) { return seen_[name]; }

private:
    void sample() {
        for (auto& [name, read] : probes_) {
            std::vector<int>& s = seen_[name];
            const int v = read();
            if (s.empty() || s.back() != v) s.push_back(v);
        }
    }
    Driver& d_;
    std::map<std::string, std::function<int()>> probes_;
    std::map<std::string, std::vector<int>> seen_;
};

// The step state over the screen, the tags of the table's objects and of the panel items as the
// screen is played through.
TEST_F(HeatingScreen, TheObjectsMoveThroughTheirTags) {
    using V = IceCreamView1;
    auto tagOf = [this](HeatingPlay::Part p) { return [this, p] { return (view->*p)()->tag(); }; };
    std::map<std::string, std::function<int()>> probes{
        {"step", [this] { return view->stepState; }},
        {"first bowl", tagOf(&V::firstBowl)},
        {"second bowl", tagOf(&V::secondBowl)},
        {"jar lid", tagOf(&V::jarLid)},
        {"saucepan", tagOf(&V::saucepan)},
        {"switch", tagOf(&V::mixerSwitch)},
        {"glass box lid", tagOf(&V::glassBoxLid)},
        {"handle", tagOf(&V::jarHandle)},
    };
    for (int k = 0; k < 7; ++k)
        probes["item " + std::to_string(k)] = [this, k] { return f().panel.tool(k)->tag(); };
    Trace trace(d, probes);
    StepRunner runner(d, [this] { return &f(); }, trace);
    const Steps rows = heating.all();
    ASSERT_EQ(runner.play(rows), rows.size());

    EXPECT_EQ(trace.of("step"), (std::vector<int>{0, 1, 21, 22, 23, 2, 24, 3, 25, 4, 26, 27, 5, 30, 28, 6, 31, 29}));
    const std::vector<int> bowl{0, 10, 11};
    EXPECT_EQ(trace.of("first bowl"), bowl);
    EXPECT_EQ(trace.of("second bowl"), bowl);
    EXPECT_EQ(trace.of("jar lid"), (std::vector<int>{0, 10, 11, 15, 11, 35, 40}));
    EXPECT_EQ(trace.of("saucepan"), (std::vector<int>{0, 10, 20, 25}));
    EXPECT_EQ(trace.of("switch"), (std::vector<int>{0, 20, 25, 30, 25}));
    EXPECT_EQ(trace.of("glass box lid"), (std::vector<int>{0, 10, 11}));
    EXPECT_EQ(trace.of("handle"), (std::vector<int>{0, 35, 40}));
    EXPECT_EQ(trace.of("item 0"), (std::vector<int>{777, 254}));
    for (int k = 1; k < 7; ++k) {
        SCOPED_TRACE(k);
        std::vector<int> want{0, 777, 254};
        if (k == 2 || k == 3) want.push_back(776);
        EXPECT_EQ(trace.of("item " + std::to_string(k)), want);
        EXPECT_EQ(f().panel.tool(k)->opacity(), 255);
    }
}

// The second bowl takes no tap before the first is poured; a tap on the milk bottle while it comes
// down, before its meter rises, rates nothing and leaves it waiting; both steps then go on as usual.
TEST_F(HeatingScreen, EarlyTapsChangeNothing) {
    const Steps all = heating.all();
    const Steps toBowl = upTo(all, "knob on");
    ASSERT_EQ(play(toBowl), toBowl.size());
    waitReady();
    ASSERT_TRUE(d.until([&] { return view->firstBowl()->tag() == 10; }, 120));
    d.tap(Driver::tapPoint(view->secondBowl()));
    EXPECT_EQ(view->secondBowl()->tag(), 0);
    EXPECT_EQ(view->stepState, IceCreamView1::kKnobOn);
    EXPECT_FALSE(f().meter.ticking());
    d.tap(Driver::tapPoint(view->firstBowl()));
    ASSERT_EQ(view->stepState, IceCreamView1::kFirstBowl);
    d.seconds(1.2);
    d.tap(Driver::tapPoint(view->secondBowl()));
    EXPECT_EQ(view->stepState, IceCreamView1::kFirstBowl);
    EXPECT_EQ(view->secondBowl()->tag(), 0);

    const Steps toMilk = upTo(all, "pick 2");
    const Steps rest(toMilk.begin() + long(upTo(all, "pick bowl 1").size()), toMilk.end());
    ASSERT_EQ(play(rest), rest.size());
    ASSERT_EQ(StoerString.size(), 2u);
    d.frame(34);
    const Vec2 bottle = Driver::tapPoint(view->tool());
    ASSERT_LT(bottle.y, 768) << "the bottle on view";
    ASSERT_TRUE(f().gate.touchEnabled() && !f().gate.busy());
    d.tap(bottle);
    EXPECT_EQ(StoerString.size(), 2u);
    EXPECT_EQ(view->stepState, IceCreamView1::kMilk);
    EXPECT_EQ(view->tool()->rotation(), 0);
    EXPECT_TRUE(d.until([&] { return f().meter.ticking(); }, 60));

    const Steps after(all.begin() + long(toMilk.size()), all.end());
    ASSERT_EQ(play(after), after.size());
    expectRatings(std::vector<Words>(8, kPerfect));
}

// A saucepan let go away from the mixer jumps back to (271, 308) with the arrow on it, the home
// button staying hidden until the next drag lands it on the mixer.
TEST_F(HeatingScreen, ASaucepanDroppedShortJumpsBack) {
    const Steps all = heating.all();
    const Steps rows = upTo(all, "lid off");
    ASSERT_EQ(play(rows), rows.size());
    ASSERT_TRUE(d.until([&] { return ready() && view->saucepan()->tag() == 10; }, 300));
    EXPECT_TRUE(homeShown());
    dragFrom(Driver::tapPoint(view->saucepan()), world(300, 500), {});
    EXPECT_FALSE(view->dragging);
    EXPECT_FALSE(homeShown());
    d.seconds(0.6);
    EXPECT_EQ(view->saucepan()->position(), kitchen::S(271, 308));
    EXPECT_EQ(view->saucepan()->tag(), 10);
    EXPECT_EQ(view->stepState, IceCreamView1::kPanDrag);
    EXPECT_TRUE(arrowAtDesign(175, 411));
    EXPECT_FALSE(homeShown());

    const Steps again(all.begin() + long(rows.size()), all.end());
    ASSERT_TRUE(play(again.front()));
    EXPECT_EQ(view->stepState, IceCreamView1::kOnMixer);
    EXPECT_EQ(view->saucepan()->position(), Vec2(456, 574));
    EXPECT_TRUE(homeShown());
    EXPECT_TRUE(f().meter.ticking());
}

// The saucepan and the jar (with its handle and liquid) let go short of their targets and pressed
// halfway back: they stop under the finger and stay there, the arrow does not come back to their
// place, and carried on from there they drop onto the target and the meter rises.
TEST_F(HeatingScreen, TakenAgainOnTheWayBackTheyStopThere) {
    using V = IceCreamView1;
    struct Row {
        const char* what;
        const char* upTo;          // the row after which it is armed
        HeatingPlay::Part part;    // what is pressed
        int armed;
        Vec2 to;                   // over the target (the screen's space)
        int landed;                // the step state once it is there
        Vec2 arrow;                // the arrow at its place (design point)
    };
    const Row rows[] = {
        {"the saucepan", "lid off", &V::saucepan, 10, {648, 690}, V::kOnMixer, {175, 411}},
        {"the jar", "lid off again", &V::jarHandle, 35, {488, 482}, V::kOnBox, {856, 388}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        view = start<IceCreamView1>(kDish, "IceCreamView1");
        const Steps reach = upTo(heating.all(), r.upTo);
        ASSERT_EQ(play(reach), reach.size());
        eng::Sprite* pressed = (view->*r.part)();
        ASSERT_TRUE(d.until([&] { return ready() && pressed->tag() == r.armed; }, 300));
        const Vec2 rest = pressed->position();
        dragFrom(Driver::tapPoint(pressed), world(300, 500), {});
        d.frame(15);
        ASSERT_GT(pressed->position().distance(rest), 20) << "already back";
        const std::vector<eng::Sprite*> moving{pressed, view->jar(), view->jarLiquid()};
        const Vec2 at = Driver::tapPoint(pressed);
        d.down(at);
        d.frame();
        std::vector<Vec2> held;
        for (eng::Sprite* s : moving) held.push_back(s->position());
        d.seconds(0.7);
        for (size_t i = 0; i < moving.size(); ++i) EXPECT_EQ(moving[i]->position(), held[i]) << "it went on back " << i;
        EXPECT_FALSE(arrowAtDesign(r.arrow.x, r.arrow.y)) << "the arrow at its place";
        const Vec2 to = world(r.to);
        for (int k = 1; k <= 30 && view->stepState != r.landed; ++k) {
            d.move(at + (to - at) * (float(k) / 30));
            d.frame();
        }
        d.up(to);
        d.frame();
        EXPECT_EQ(view->stepState, r.landed) << "never dropped";
        EXPECT_TRUE(d.until([&] { return f().meter.ticking(); }, 60));
        d.seconds(0.7);
        EXPECT_NE(pressed->position(), rest);
    }
}

// The mixer's loop is kept by its id and runs until the switch-off; the screen takes no touch for
// 2.5 s after the mixer started, so the switch cannot stop it before.
TEST_F(HeatingScreen, TheMixerRunsUntilItIsSwitchedOff) {
    const Steps rows = upTo(heating.all(), "mixer on");
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t on = tappedAt();
    EXPECT_TRUE(mixerLooping());
    EXPECT_TRUE(view->mixerSwitch()->isFlippedX());
    EXPECT_EQ(view->mixerSwitch()->scaleX(), 1);
    d.seconds(1.5);
    EXPECT_TRUE(f().gate.busy());
    d.tap(Driver::tapPoint(view->mixerSwitch()));
    EXPECT_TRUE(f().meter.ticking());
    EXPECT_EQ(StoerString.size(), 6u);
    ASSERT_TRUE(d.until([&] { return view->mixerSwitch()->tag() == 30; }, 120));
    EXPECT_NEAR(double(d.frameCount() - on), 150, 1.5);
    EXPECT_TRUE(mixerLooping());
    d.tap(Driver::tapPoint(view->mixerSwitch()));
    EXPECT_FALSE(mixerLooping());
    EXPECT_EQ(StoerString.size(), 7u);
}

// The batter and the heating screens one after the other: fourteen words in play order, the
// heating screen 6.74 s after the mixer's tap and the freezing screen 2.84 s after the last pour.
class IceCreamScreens : public KitchenDriving {};

TEST_F(IceCreamScreens, BatterThenHeating) {
    auto* batterView = start<IceCreamView>(kDish, "IceCreamView");
    ASSERT_NE(batterView, nullptr);
    const BatterPlay batter([batterView] { return batterView; });
    expectHandOver(*this, batter.all(), 6, "IceCreamView1", 6.74);
    ASSERT_FALSE(HasFatalFailure());
    auto* heatingView = follow<IceCreamView1>("IceCreamView1");
    ASSERT_NE(heatingView, nullptr);
    const HeatingPlay heating([heatingView] { return heatingView; });
    expectHandOver(*this, heating.all(), 14, "IceCreamView2", 2.84);
}

}  // namespace

namespace {

// ---- the meter's bands at their edges -----------------------------------------------------------

struct HeatingEdge {
    const char* name;
    const char* upTo;  // the row that stops the meter
    int tick;          // the marker's tick at the tap (-1: the row is played to the one before, and
                       // the switch is tapped at its first chance)
    Words words;
};

std::ostream& operator<<(std::ostream& o, const HeatingEdge& r) { return o << r.name; }

class HeatingMeterEdge : public KitchenDriving, public ::testing::WithParamInterface<HeatingEdge> {};

// A tap on the 196th tick (marker 512) rates "Perfect", one tick earlier "Okay" or "Nice"; the
// mixer stopped as soon as the switch answers stands at 443, "Bad" or "Poor".
TEST_P(HeatingMeterEdge, TheTapRatesTheMarkerWhereItStands) {
    const HeatingEdge& r = GetParam();
    auto* v = start<IceCreamView1>(kDish, "IceCreamView1");
    HeatingPlay heating([v] { return v; });
    if (r.tick >= 0) {
        heating.stopAt(markerAtTick(r.tick));
        const Steps rows = upTo(heating.all(), r.upTo);
        ASSERT_EQ(play(rows), rows.size());
        EXPECT_EQ(f().meter.markerY(), markerAtTick(r.tick));
    } else {
        const Steps rows = before(heating.all(), r.upTo);
        ASSERT_EQ(play(rows), rows.size());
        ASSERT_TRUE(d.until([&] { return v->mixerSwitch()->tag() == 30; }, 200));
        d.tap(Driver::tapPoint(v->mixerSwitch()));
        EXPECT_NEAR(f().meter.markerY(), 443, 1.6);
    }
    EXPECT_FALSE(f().meter.ticking());
    ASSERT_FALSE(StoerString.empty());
    EXPECT_TRUE(r.words.count(StoerString.back())) << StoerString.back();
}

const HeatingEdge kHeatingEdges[] = {
    {"FirstBowlAtTheFirstPerfectTick", "tap bowl 1", 196, kPerfect},
    {"FirstBowlATickEarlier", "tap bowl 1", 195, kOkay},
    {"MixerAtItsFirstChance", "mixer off", -1, kLow},
};

INSTANTIATE_TEST_SUITE_P(Screens, HeatingMeterEdge, ::testing::ValuesIn(kHeatingEdges),
                         [](const ::testing::TestParamInfo<HeatingEdge>& i) { return std::string(i.param.name); });

}  // namespace
