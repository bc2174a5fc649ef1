// Driving any kitchen screen in tests: starting it for a dish, finding the pictures on view,
// tapping, dragging, rubbing and holding, reading the meter and the arrow, and a step table that
// plays a screen a row at a time. Pictures take the package's listed sizes (the manifest), so drop
// targets and hit boxes are those of play; every file a screen asks for can be checked against it.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_screen.h"
#include "frame/kit/timing_meter.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

namespace kitchen_testing {

using eng::Vec2;
using eng::testing::Driver;
using Words = std::set<std::string>;

inline const Words kPerfect{"Perfect"};
inline const Words kLow{"Bad", "Poor"};  // up to 459 (the later dishes; below 459 on the samosa) and from 565 to 651
inline const Words kOkay{"Okay", "Nice"};
inline const Words kGreat{"Great", "Not Bad"};
inline const Words kFail{"Fail"};

// The marker's height after n ticks of the meter (it starts at 218 and rises 1.5 a tick). Tick 202
// gives 521, the middle of the Perfect band; tick 290 is the first above 651, the fail.
inline float markerAtTick(int n) { return kitchen::kMeterStart + 1.5f * float(n); }
constexpr int kPerfectTick = 202;

// Where a step of the table aims: a picture on view (the first shown node with that picture), a
// design point, or a node the test finds itself.
struct Target {
    std::string picture;
    Vec2 point;
    std::function<eng::Node*()> node;
    Target() = default;
    Target(const char* pic) : picture(pic) {}         // NOLINT(google-explicit-constructor)
    Target(std::string pic) : picture(std::move(pic)) {}  // NOLINT(google-explicit-constructor)
    Target(Vec2 p) : point(p) {}                      // NOLINT(google-explicit-constructor)
    Target(std::function<eng::Node*()> n) : node(std::move(n)) {}  // NOLINT(google-explicit-constructor)
    // A design point the test works out when the row plays (where the screen's objects are then).
    static Target computed(std::function<Vec2()> fn) {
        Target t;
        t.where = std::move(fn);
        return t;
    }
    std::function<Vec2()> where;
    bool empty() const { return picture.empty() && !node && !where && point == Vec2(); }
};

// One row of a screen's play: what the player does, on what, and what the test waits for first.
struct Step {
    enum class Act {
        Tap,    // a tap on the target
        Drag,   // press the target, move toward `to` a frame at a time until `done` holds (or the way ends), let go
        Rub,    // press the target, move back and forth across `to` (`value` wide) until `done` holds, let go
        Hold,   // press the target, keep it down until the marker reaches `value` (or `done` holds), let go
        Swipe,  // press the target, let go at `to` a frame later (a knife stroke)
        Meter,  // wait for the marker to reach `value`, then tap the target
        Wait,   // `value` seconds
        Until,  // frames until `done` holds
        Do,     // run `run`
    };
    // What must hold before the act: Ready = touch listener on, no busy lock, the target on view;
    // Still = Ready and the target runs no action; None = act at once.
    enum class Gate { Ready, Still, None };

    Act act = Act::Tap;
    Target target;
    Gate gate = Gate::Ready;
    Target to;
    float value = 0;
    float height = 12;  // Rub: the rows of the rub span this much, 6 apart
    std::function<bool()> done;
    std::function<void()> run;
    std::function<bool()> when;  // the gate also waits for this (a tool made next, an object armed)
    std::string note;  // shown when the row fails

    static Step tap(Target t, Gate g = Gate::Ready) {
        Step s;
        s.act = Act::Tap;
        s.target = std::move(t);
        s.gate = g;
        return s;
    }
    static Step drag(Target t, Target to, std::function<bool()> done = {}, Gate g = Gate::Ready) {
        Step s;
        s.act = Act::Drag;
        s.target = std::move(t);
        s.to = std::move(to);
        s.done = std::move(done);
        s.gate = g;
        return s;
    }
    static Step rub(Target t, Target over, float width, std::function<bool()> done, Gate g = Gate::Ready) {
        Step s;
        s.act = Act::Rub;
        s.target = std::move(t);
        s.to = std::move(over);
        s.value = width;
        s.done = std::move(done);
        s.gate = g;
        return s;
    }
    static Step hold(Target t, float marker = markerAtTick(kPerfectTick), Gate g = Gate::Ready) {
        Step s;
        s.act = Act::Hold;
        s.target = std::move(t);
        s.value = marker;
        s.gate = g;
        return s;
    }
    static Step swipe(Target from, Target to, Gate g = Gate::Ready) {
        Step s;
        s.act = Act::Swipe;
        s.target = std::move(from);
        s.to = std::move(to);
        s.gate = g;
        return s;
    }
    static Step meter(Target t, float marker = markerAtTick(kPerfectTick)) {
        Step s;
        s.act = Act::Meter;
        s.target = std::move(t);
        s.value = marker;
        s.gate = Gate::None;
        return s;
    }
    static Step wait(float seconds) {
        Step s;
        s.act = Act::Wait;
        s.value = seconds;
        s.gate = Gate::None;
        return s;
    }
    static Step until(std::function<bool()> cond, std::string note = {}) {
        Step s;
        s.act = Act::Until;
        s.done = std::move(cond);
        s.gate = Gate::None;
        s.note = std::move(note);
        return s;
    }
    static Step call(std::function<void()> fn) {
        Step s;
        s.act = Act::Do;
        s.run = std::move(fn);
        s.gate = Gate::None;
        return s;
    }
    Step& because(std::string n) {
        note = std::move(n);
        return *this;
    }
    Step& spanning(float h) {
        height = h;
        return *this;
    }
    Step& awaiting(std::function<bool()> cond) {
        when = std::move(cond);
        return *this;
    }
};
using Steps = std::vector<Step>;
// One play after the other.
inline Steps operator+(Steps a, const Steps& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows up to and including the one with the note.
inline Steps upTo(const Steps& all, const std::string& note) {
    Steps out;
    for (const Step& s : all) {
        out.push_back(s);
        if (s.note == note) return out;
    }
    ADD_FAILURE() << "no row " << note;
    return out;
}

// The rows after the one with the note (to go on from a moment upTo played to).
inline Steps rowsAfter(const Steps& all, const std::string& note) {
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].note == note) return Steps(all.begin() + long(i) + 1, all.end());
    ADD_FAILURE() << "no row " << note;
    return {};
}

// The n-th row whose note starts with `note` (the rows' count when there is none).
inline size_t rowOf(const Steps& steps, const std::string& note, int nth = 1) {
    size_t end = 0;
    for (int seen = 0; end < steps.size(); ++end)
        if (steps[end].note.rfind(note, 0) == 0 && ++seen == nth) break;
    EXPECT_LT(end, steps.size()) << "no row " << note;
    return end;
}

// The rows with `extra` played after the row with the note.
inline Steps insertAfter(Steps all, const std::string& note, const Steps& extra) {
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].note == note) {
            all.insert(all.begin() + long(i) + 1, extra.begin(), extra.end());
            return all;
        }
    ADD_FAILURE() << "no row " << note;
    return all;
}

// The rows before the one with the note (the rows up to the moment it would be played).
inline Steps before(const Steps& all, const std::string& note) {
    Steps out = upTo(all, note);
    if (!out.empty() && out.back().note == note) out.pop_back();
    return out;
}

// A knife stroke on a chopping board as a row: pressed `grab` off the box centre (or the lower-left
// corner) of the knife `knife` finds, let go `by` away from where it stands, once it is on view and
// the screen takes touches.
inline Step knifeStrokeRow(std::function<eng::Node*()> knife, Vec2 by = Vec2(0, -40), bool fromCorner = false,
                           Vec2 grab = Vec2(5, 5)) {
    Step s = Step::swipe(Target::computed([knife, fromCorner, grab] {
                             const eng::Rect box = knife()->worldBoundingBox();
                             return (fromCorner ? box.origin : box.center()) + grab;
                         }),
                         Target::computed([knife, by] { return Driver::tapPoint(knife()) + by; }));
    s.when = [knife] {
        eng::Node* k = knife();
        return k && k->isVisible();
    };
    return s;
}

// Where a step table's input goes: straight to the driver, or through a recorder that writes it
// down as it is sent (the road's player). Each press, move and release is followed by a frame.
class Input {
public:
    virtual ~Input() = default;
    // A tap at a point; `aimed` is the node the row names (null for a bare point).
    virtual void tap(Vec2 at, eng::Node* aimed) = 0;
    virtual void down(Vec2 at) = 0;
    virtual void move(Vec2 at) = 0;
    virtual void up(Vec2 at) = 0;
    virtual void seconds(double t) = 0;
    // Frames until cond holds (checked after each frame); false when cap ran out.
    virtual bool until(const std::function<bool()>& cond, int cap) = 0;
};

class DriverInput : public Input {
public:
    explicit DriverInput(Driver& d) : d_(d) {}
    void tap(Vec2 at, eng::Node*) override { d_.tap(at); }
    void down(Vec2 at) override {
        d_.down(at);
        d_.frame();
    }
    void move(Vec2 at) override {
        d_.move(at);
        d_.frame();
    }
    void up(Vec2 at) override {
        d_.up(at);
        d_.frame();
    }
    void seconds(double t) override { d_.seconds(t); }
    bool until(const std::function<bool()>& cond, int cap) override { return d_.until(cond, cap); }

private:
    Driver& d_;
};

// Plays step tables on the running kitchen screen (its frame as `frame` returns it): finds each
// row's target on view, waits for its gate and sends the row's input.
class StepRunner {
public:
    StepRunner(const Driver& d, std::function<const kitchen::KitchenFrame*()> frame, Input& in)
        : d_(d), frame_(std::move(frame)), in_(in) {}

    const kitchen::KitchenFrame& f() const { return *frame_(); }
    // The listener is on and the busy lock is off.
    bool ready() const { return f().gate.touchEnabled() && !f().gate.busy(); }

    // The node showing a picture that is visible and whose centre is on the screen.
    eng::Node* shown(const std::string& picture) const {
        for (eng::Node* n : d_.findAll(picture)) {
            Vec2 c = Driver::tapPoint(n);
            if (n->isEffectivelyVisible() && c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768) return n;
        }
        return nullptr;
    }
    eng::Node* resolve(const Target& t) const {
        if (t.node) return t.node();
        if (!t.picture.empty()) return shown(t.picture);
        return nullptr;
    }
    // The target's point in design (world) coordinates.
    bool pointOf(const Target& t, Vec2& p) const {
        if (t.node || !t.picture.empty()) {
            eng::Node* n = resolve(t);
            if (!n) return false;
            p = Driver::tapPoint(n);
            return true;
        }
        p = t.where ? t.where() : t.point;
        return true;
    }
    static std::string describe(const Target& t) {
        if (!t.picture.empty()) return t.picture;
        if (t.node) return "(a node)";
        char b[64];
        std::snprintf(b, sizeof b, "(%g, %g)", double(t.point.x), double(t.point.y));
        return b;
    }

    // Presses at `from`, moves toward `to` a frame at a time until dropped() holds (or the way is
    // done), releases at `to`. Returns the frame of the drop, 0 when it never happened.
    uint64_t dragFrom(Vec2 from, Vec2 to, const std::function<bool()>& dropped, int steps = 30) {
        in_.down(from);
        uint64_t at = 0;
        for (int k = 1; k <= steps && !at; ++k) {
            in_.move(from + (to - from) * (float(k) / float(steps)));
            if (dropped && dropped()) at = d_.frameCount();
        }
        in_.up(to);
        return at;
    }
    // Presses at a point, rubs left and right across `over` (width wide, a move a frame, on rows 6
    // apart spanning `height`) until done() holds or `maxMoves` ran out, then lets go. Returns the
    // moves made.
    int rub(Vec2 from, Vec2 over, float width, const std::function<bool()>& done, int maxMoves = 1200,
            float height = 12) {
        const int rows = int(height / 6) + 1;
        in_.down(from);
        in_.move(over);
        int moves = 1;
        for (; moves < maxMoves && !(done && done()); ++moves) {
            const float phase = float(moves % 8) / 8.0f;
            const float dx = (phase < 0.5f ? phase * 4 - 1 : 3 - phase * 4) * width / 2;
            in_.move(over + Vec2(dx, float((moves / 8) % rows) * 6 - height / 2));
        }
        in_.up(over);
        return moves;
    }

    // Plays one row; false (with a test failure) when it could not be done.
    bool play(const Step& s, size_t row = 0) {
        const std::string where = "row " + std::to_string(row) + " " + describe(s.target) +
                                  (s.note.empty() ? "" : " (" + s.note + ")") + " on " + d_.sceneClass();
        if (s.gate != Step::Gate::None || s.when) {
            const bool ok = in_.until(
                [&] {
                    if (s.when && !s.when()) return false;
                    if (s.gate == Step::Gate::None) return true;
                    if (!ready()) return false;
                    eng::Node* n = resolve(s.target);
                    if ((s.target.node || !s.target.picture.empty()) && !n) return false;
                    return s.gate != Step::Gate::Still || !n || n->numberOfRunningActions() == 0;
                },
                1800);
            if (!ok) {
                ADD_FAILURE() << where << ": never ready";
                return false;
            }
        }
        Vec2 at, to;
        switch (s.act) {
            case Step::Act::Wait: in_.seconds(s.value); return true;
            case Step::Act::Until:
                if (!in_.until(s.done, 3600)) {
                    ADD_FAILURE() << where << ": never came";
                    return false;
                }
                return true;
            case Step::Act::Do: s.run(); return true;
            case Step::Act::Meter:
                if (!in_.until([&] { return f().meter.markerY() >= s.value; }, 900)) {
                    ADD_FAILURE() << where << ": marker below " << s.value;
                    return false;
                }
                break;
            default: break;
        }
        if (!pointOf(s.target, at)) {
            ADD_FAILURE() << where << ": not on view";
            return false;
        }
        switch (s.act) {
            case Step::Act::Tap:
            case Step::Act::Meter: in_.tap(at, resolve(s.target)); return true;
            case Step::Act::Drag:
                if (!pointOf(s.to, to)) {
                    ADD_FAILURE() << where << ": no drop point " << describe(s.to);
                    return false;
                }
                if (!dragFrom(at, to, s.done) && s.done) {
                    ADD_FAILURE() << where << ": never dropped at " << describe(s.to);
                    return false;
                }
                return true;
            case Step::Act::Swipe:
                if (!pointOf(s.to, to)) {
                    ADD_FAILURE() << where << ": no end point " << describe(s.to);
                    return false;
                }
                in_.down(at);
                in_.up(to);
                return true;
            case Step::Act::Rub:
                if (!pointOf(s.to, to)) {
                    ADD_FAILURE() << where << ": nothing to rub over " << describe(s.to);
                    return false;
                }
                rub(at, to, s.value, s.done, 1200, s.height);
                if (s.done && !s.done()) {
                    ADD_FAILURE() << where << ": rubbing never finished";
                    return false;
                }
                return true;
            case Step::Act::Hold: {
                in_.down(at);
                const bool ok = in_.until([&] { return s.done ? s.done() : f().meter.markerY() >= s.value; }, 900);
                in_.up(at);
                if (!ok) ADD_FAILURE() << where << ": hold never ended";
                return ok;
            }
            default: return true;
        }
    }
    // Plays the rows in order; stops at the first that fails. Returns the rows played.
    size_t play(const Steps& steps) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (!play(steps[i], i)) return i;
        return steps.size();
    }

private:
    const Driver& d_;
    std::function<const kitchen::KitchenFrame*()> frame_;
    Input& in_;
};

// The members are public so that tables of cases (lambdas outside the class) can drive it.
class KitchenDriving : public ::testing::Test {
protected:
    // Pictures at the package's listed sizes.
    KitchenDriving() : d(game_testing::withPackage()) {}
    explicit KitchenDriving(eng::testing::DriverOptions o) : d(std::move(o)) {}

public:

    // Starts a screen class (with its static createScene and frame()) as the dish's screen: the
    // globals reset, the wide-screen globals as every launch sets them, the dish in ChoisePlayArea,
    // no ratings yet. `before` runs after the reset, before the scene is made (store keys, say).
    template <class View>
    View* start(int dish, const std::string& className, const std::function<void()>& before = {}) {
        if (screen_) d.relaunch();  // a second start in one test gets a fresh engine
        eng::appReset();
        isIphone5 = true;
        I5_Width = 120;
        BtnScaleY = 0.8f;
        ChoisePlayArea = dish;
        StoerString.clear();
        eng::Files::getInstance()->clearMissing();
        if (before) before();
        d.run(View::createScene());
        View* v = static_cast<View*>(d.findClass(className));
        if (v) adopt(v, &v->frame());
        return v;
    }
    // Takes the running screen (after a hand-over) as the one the helpers read.
    template <class View>
    View* follow(const std::string& className) {
        View* v = static_cast<View*>(d.findClass(className));
        if (v) adopt(v, &v->frame());
        return v;
    }
    void adopt(eng::Node* screen, const kitchen::KitchenFrame* frame) {
        screen_ = screen;
        frame_ = frame;
    }

    const kitchen::KitchenFrame& f() const { return *frame_; }
    // A point of the screen's own space in design (world) coordinates.
    Vec2 world(float x, float y) const { return screen_->convertToWorldSpace(Vec2(x, y)); }
    Vec2 world(Vec2 p) const { return screen_->convertToWorldSpace(p); }

    // The node showing a picture that is visible and whose centre is on the screen.
    eng::Node* shown(const std::string& picture) const { return runner_.shown(picture); }
    void tapShown(const std::string& picture) {
        eng::Node* n = shown(picture);
        ASSERT_NE(n, nullptr) << picture << " not on view";
        d.tap(Driver::tapPoint(n));
    }
    // Taps a panel tool by its picture, a format with %d = k + 1.
    void tapTool(const char* format, int k) { tapShown(picture(format, k + 1)); }
    static std::string picture(const char* format, int n) {
        char buf[128];
        std::snprintf(buf, sizeof buf, format, n);
        return buf;
    }

    // The arrow shown at a point of the screen's space.
    bool arrowAt(Vec2 screenPoint) const {
        eng::Sprite* a = f().hint->hintArrow();
        return a->opacity() == 255 && a->position().distance(screenPoint) < 25;
    }
    bool arrowAtDesign(float x, float y) const { return arrowAt(kitchen::S(x, y)); }
    bool arrowOnTool(int k) const { return arrowAt(f().panel.slot(k) - Vec2(80, 50)); }

    // The screen's hint table: ShowHint(id) shows the arrow at the row's point, or nothing at all.
    struct HintCase {
        int id;
        bool shown;
        Vec2 at;
    };
    template <class View>
    void expectHints(View* view, const std::vector<HintCase>& rows) {
        for (const HintCase& r : rows) {
            SCOPED_TRACE(r.id);
            view->HideHint();
            view->ShowHint(r.id);
            d.frame();
            EXPECT_EQ(f().hint->hintArrow()->opacity(), r.shown ? 255 : 0);
            if (r.shown) {
                EXPECT_TRUE(arrowAt(r.at));
            }
        }
    }

    void waitMarker(float y) {
        ASSERT_TRUE(d.until([&] { return f().meter.markerY() >= y; }, 900)) << "marker below " << y;
    }
    void waitTick(int n) { waitMarker(markerAtTick(n)); }
    void waitTouch() { ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled(); }, 900)); }
    // The listener is on and the busy lock is off.
    bool ready() const { return runner_.ready(); }
    void waitReady() { ASSERT_TRUE(d.until([&] { return ready(); }, 1800)) << "the screen never took touches again"; }

    // Presses the node, moves toward `to` a frame at a time until dropped() holds (or the way is
    // done), releases at `to`. Returns the frame of the drop, 0 when it never happened.
    uint64_t dragUntil(eng::Node* n, Vec2 to, const std::function<bool()>& dropped, int steps = 30) {
        return dragFrom(Driver::tapPoint(n), to, dropped, steps);
    }
    uint64_t dragFrom(Vec2 from, Vec2 to, const std::function<bool()>& dropped, int steps = 30) {
        return runner_.dragFrom(from, to, dropped, steps);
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
    // Presses at a point, rubs left and right across `over` (width wide, a move a frame, on rows 6
    // apart spanning `height`) until done() holds or `maxMoves` ran out, then lets go. Returns the
    // moves made.
    int rub(Vec2 from, Vec2 over, float width, const std::function<bool()>& done, int maxMoves = 1200,
            float height = 12) {
        return runner_.rub(from, over, width, done, maxMoves, height);
    }
    // A knife stroke on a chopping board: pressed `grab` off the knife's box centre (or its
    // lower-left corner), released `by` away from where the knife stands.
    void knifeStroke(eng::Node* knife, Vec2 by, bool fromCorner = false, Vec2 grab = Vec2(5, 5)) {
        ASSERT_TRUE(knife && knife->isVisible()) << "no knife on the board";
        const eng::Rect box = knife->worldBoundingBox();
        const Vec2 press = (fromCorner ? box.origin : box.center()) + grab;
        const Vec2 release = Driver::tapPoint(knife) + by;
        d.down(press);
        d.frame();
        d.up(release);
        d.frame();
    }
    // Presses the node, keeps it down until the marker reaches y (or `until` holds), lets go.
    void holdUntil(eng::Node* n, float y, const std::function<bool()>& until = {}) {
        const Vec2 at = Driver::tapPoint(n);
        d.down(at);
        d.frame();
        ASSERT_TRUE(d.until([&] { return until ? until() : f().meter.markerY() >= y; }, 900)) << "hold never ended";
        d.up(at);
        d.frame();
    }

    // ---- the step table ----------------------------------------------------------------------

    eng::Node* resolve(const Target& t) const { return runner_.resolve(t); }
    // The target's point in design (world) coordinates.
    bool pointOf(const Target& t, Vec2& p) const { return runner_.pointOf(t, p); }
    static std::string describe(const Target& t) { return StepRunner::describe(t); }
    // Plays one row; false (with a test failure) when it could not be done.
    bool play(const Step& s, size_t row = 0) { return runner_.play(s, row); }
    // Panel tool k as a step target (whatever its picture).
    Target toolNode(int k) const {
        return Target(std::function<eng::Node*()>([this, k]() -> eng::Node* { return f().panel.tool(k); }));
    }
    // The screens with a next-tool index: waits until tool k may be taken (taps allowed, k next),
    // turns to its page with the next-page button when it is on the next one, then taps it.
    Steps takeNext(int k) {
        const std::string which = "tool " + std::to_string(k);
        return {Step::until([this, k] { return !f().toolInUse && f().panel.nextIndex() == k && ready(); },
                            which + " usable"),
                Step::call([this, k] {
                    if (!f().panel.isShown(k)) d.tap(Driver::tapPoint(f().panel.nextButton()));
                }),
                Step::until([this, k] { return f().panel.isShown(k) && ready(); }, which + " on view"),
                Step::tap(toolNode(k))};
    }
    // Plays the rows in order; stops at the first that fails. Returns the rows played.
    size_t play(const Steps& steps) { return runner_.play(steps); }

    // ---- what a play left ----------------------------------------------------------------------

    void expectRatings(const std::vector<Words>& want) const {
        ASSERT_EQ(StoerString.size(), want.size()) << ::testing::PrintToString(StoerString);
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_TRUE(want[i].count(StoerString[i])) << i << ": " << StoerString[i];
    }
    // Every picture, sound and particle file the play asked for is in the package.
    void expectPackageComplete() const {
        const std::set<std::string>& missing = eng::Files::getInstance()->missing();
        EXPECT_TRUE(missing.empty()) << "not in resources/manifest.txt: " << ::testing::PrintToString(missing);
    }

    // The newest caption on the screen (empty when there is none).
    std::string caption() const {
        std::string text;
        for (eng::Node* n : screen_->children())
            if (n->tag() == kCaptionTag) text = Driver::pictureOf(n);
        return text;
    }

    // A row that notes the newest caption in captionsNoted when it is a new one.
    Step noteCaption() {
        return Step::call([this] {
            const std::string c = caption();
            if (!c.empty() && (captionsNoted.empty() || captionsNoted.back() != c)) captionsNoted.push_back(c);
        });
    }
    std::vector<std::string> captionsNoted;

    bool played(const std::string& file) const { return playCount(file) > 0; }
    // An effect of the file is playing now.
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    int playCount(const std::string& file) const { return game_testing::soundPlays(d, file); }
    int boards() const {
        int n = 0;
        for (const eng::testing::NodeInfo& i : d.nodes()) n += i.type == "ScoreBoardView";
        return n;
    }
    bool atScreen(const std::string& name) const { return game_testing::atScreen(d, name); }

    Driver d;
    eng::Node* screen_ = nullptr;
    const kitchen::KitchenFrame* frame_ = nullptr;

private:
    DriverInput direct_{d};
    StepRunner runner_{d, [this] { return frame_; }, direct_};
};

}  // namespace kitchen_testing
