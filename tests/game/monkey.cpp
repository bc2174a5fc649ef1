/*
 * Drives the game with pseudo-random input from a seed and checks it after every frame until a
 * rule breaks or the frames run out. Gestures are planned ahead as a queue with one entry per
 * frame; each step takes the front entry, sends its events through the driver and then runs one
 * frame. Everything sent passes through one function, which keeps the finger and background state,
 * a short history for fault reports and, on request, a full recording that can be replayed. Java
 * video requests are noticed in the call record and answered some frames later. The last part
 * holds the table of starting points and brings the game to one of them, by building its scene or
 * by playing a dish's script up to it.
 */
#include "tests/game/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "dishes/brownie/brownie_view.h"
#include "dishes/brownie/brownie_view4.h"
#include "dishes/macaroni/macarani_view_2.h"
#include "dishes/macaroni/macaroni_view.h"
#include "dishes/milkshake/milkshake_view.h"
#include "dishes/noodles/noodles_view.h"
#include "dishes/noodles/noodles_view1.h"
#include "dishes/panipuri/panipuri_screens.h"
#include "dishes/pizza/pizza_screens.h"
#include "dishes/burger/burger_screens.h"
#include "dishes/burger/burger_view.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "dishes/icecream/icecream_screens.h"
#include "dishes/samosa/samosa_screens.h"
#include "dishes/spaghetti/spaghetti_screens.h"
#include "dishes/trifle/triffle_view.h"
#include "dishes/taco/taco_screens.h"
#include "engine/platform.h"
#include "engine/script.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/instructions.h"
#include "frame/kit/setting_panel.h"
#include "supermarket/dish_entry.h"

namespace monkey {

using eng::Vec2;
using eng::testing::Driver;

namespace {

// The number of sent events that are kept for the text of a fault; older ones drop off the front.
constexpr size_t kHistory = 48;
// The view's size in points. Valid positions end just below it, so random points and clamps stop
// at 1023 and 767.
constexpr float kWidth = 1024, kHeight = 768;

// An input event of a plan (its frame is set when it is sent).
Event input(Event::Kind k, Vec2 at) {
    Event e;
    e.kind = k;
    e.at = at;
    return e;
}

// The lower edges count as inside and the upper ones do not: x = 0 is on the view, x = 1024 is off
// it.
bool onView(Vec2 p) { return p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight; }

}  // namespace

std::string Event::text() const {
    // Large enough for the touch lines; snprintf would cut a longer one short instead of
    // overrunning.
    char b[96];
    switch (kind) {
        case Down: std::snprintf(b, sizeof b, "down %.1f %.1f", double(at.x), double(at.y)); break;
        case Move: std::snprintf(b, sizeof b, "move %.1f %.1f", double(at.x), double(at.y)); break;
        case Up: std::snprintf(b, sizeof b, "up %.1f %.1f", double(at.x), double(at.y)); break;
        case Cancel: std::snprintf(b, sizeof b, "# touch cancelled at %.1f %.1f", double(at.x), double(at.y)); break;
        case Back: std::snprintf(b, sizeof b, "back"); break;
        case Background: std::snprintf(b, sizeof b, "# to the background"); break;
        case Foreground: std::snprintf(b, sizeof b, "# back to the foreground"); break;
        case Relaunch: std::snprintf(b, sizeof b, "relaunch"); break;
        case Callback: {
            // Returns directly, because a callback's name and arguments have no length limit and
            // might not fit the buffer.
            std::string t = "callback " + name;
            for (const std::string& a : args) t += " " + a;
            return t;
        }
    }
    return b;
}

// ---------------------------------------------------------------------------------------------
// Sending one input
// ---------------------------------------------------------------------------------------------

namespace {

// Shared by the live run and by replay, so a recorded event reaches the game in the same way both
// times.
void sendTo(Driver& d, const Event& e) {
    switch (e.kind) {
        case Event::Down: d.down(e.at); break;
        case Event::Move: d.move(e.at); break;
        case Event::Up: d.up(e.at); break;
        case Event::Cancel: d.cancel(e.at); break;
        case Event::Back: d.key(eng::kKeyBack); break;
        case Event::Background: d.background(); break;
        case Event::Foreground: d.foreground(); break;
        case Event::Callback: eng::callNativeCallback(e.name, e.args); break;
        case Event::Relaunch:
            d.kill();
            d.relaunch();
            break;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Monkey
// ---------------------------------------------------------------------------------------------

namespace {
// Scrambles a seed into a starting state, so that neighbouring seeds give unrelated streams (the
// generator's states step by a constant: seed * constant would make seed n + 1 the stream of seed n
// one draw on).
uint64_t scramble(uint64_t x) {
    // The three lines below turn 0 into 0, so without this addition seed 0 would start from state
    // 0. Each step can be undone (an odd multiplier, a shift xored in), so two different seeds
    // never end in the same state.
    x += 0x2545f4914f6cdd1dULL;
    x = (x ^ (x >> 33)) * 0xff51afd7ed558ccdULL;
    x = (x ^ (x >> 33)) * 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
}
}  // namespace

// The frame count starts at the driver's and from then on is the monkey's own, so it keeps growing
// through a relaunch. Tracing is on when MONKEY_TRACE is set at all, whatever its value.
Monkey::Monkey(Driver& d, uint64_t seed, Mix mix)
    : d_(d), state_(scramble(seed)), mix_(mix), now_(d.frameCount()), traceInput_(std::getenv("MONKEY_TRACE") != nullptr) {}

uint64_t Monkey::next() {
    // splitmix64
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    // The stored state only moves by the constant; the mixing is done on a copy. Every random
    // choice draws from this one stream, so adding, removing or reordering a draw changes all that
    // a seed does afterwards.
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Gives 0 to n - 1, so below(3) is 0, 1 or 2. For n of 1 or less it returns 0 without drawing,
// which leaves the stream where it was.
int Monkey::below(int n) { return n <= 1 ? 0 : int(next() % uint64_t(n)); }

// The top 53 bits fill a double's precision and give a fraction below 1. Narrowing that to float
// can round it up to 1, so hi itself may come out and callers must accept it.
float Monkey::between(float lo, float hi) { return lo + (hi - lo) * float(double(next() >> 11) / double(1ULL << 53)); }

Vec2 Monkey::anywhere() { return Vec2(between(0, kWidth - 1), between(0, kHeight - 1)); }

Vec2 Monkey::aimed() {
    // Candidates are nodes that show a picture, are not fully transparent and have their centre on
    // the view. Every candidate is equally likely, whatever its size, so a small button is hit as
    // often as a full-screen background.
    std::vector<eng::Rect> boxes;
    for (const eng::testing::NodeInfo& i : d_.nodes()) {
        if (!i.effectivelyVisible || i.picture.empty() || i.opacity == 0 || i.worldBox.isEmpty()) continue;
        if (!onView(i.worldBox.center())) continue;
        boxes.push_back(i.worldBox);
    }
    // With nothing to aim at, for example on an empty scene, any point will do, and below() never
    // has to index an empty list.
    if (boxes.empty()) return anywhere();
    const eng::Rect& r = boxes[size_t(below(int(boxes.size())))];
    // Mostly near the middle, now and then towards an edge of the box.
    const float spread = below(4) == 0 ? 0.45f : 0.15f;
    // For a box 200 wide centred at x = 500, the usual spread of 0.15 gives 470 to 530, and the
    // wide one, taken one time in four, 410 to 590.
    Vec2 p(r.midX() + between(-spread, spread) * r.size.width, r.midY() + between(-spread, spread) * r.size.height);
    // Only the centre is known to be on the view. A box that reaches past the edge could otherwise
    // give a point outside it.
    p.x = std::clamp(p.x, 0.0f, kWidth - 1);
    p.y = std::clamp(p.y, 0.0f, kHeight - 1);
    return p;
}

// Looks for a node whose picture is the name of another node and gives the centres of both: the
// drag goes from the picture to the node that carries its name. When there is no such pair it
// returns false and leaves both points as they were.
bool Monkey::namedPair(Vec2& from, Vec2& to) {
    std::vector<eng::testing::NodeInfo> all = d_.nodes();
    std::vector<std::pair<size_t, size_t>> pairs;
    auto usable = [](const eng::testing::NodeInfo& i) {
        return i.effectivelyVisible && !i.worldBox.isEmpty() && onView(i.worldBox.center());
    };
    for (size_t a = 0; a < all.size(); ++a) {
        if (!usable(all[a]) || all[a].name.empty()) continue;
        // Several nodes may show the same picture, and each makes a pair of its own, stored as
        // picture first and named node second.
        for (size_t b = 0; b < all.size(); ++b)
            if (b != a && usable(all[b]) && all[b].picture == all[a].name) pairs.emplace_back(b, a);
    }
    if (pairs.empty()) return false;
    const auto& pick = pairs[size_t(below(int(pairs.size())))];
    from = all[pick.first].worldBox.center();
    to = all[pick.second].worldBox.center();
    return true;
}

void Monkey::addPause(int frames) {
    // An empty entry is still a frame: step() sends nothing for it but runs the game on.
    for (int i = 0; i < frames; ++i) plan_.emplace_back();
}

void Monkey::addPress(Vec2 at, int holdFrames) {
    plan_.push_back({input(Event::Down, at)});
    // The release comes holdFrames frames after the press. For 3, the entries are down, empty,
    // empty, up; for 1 or less, the up follows in the very next frame, so both never share a
    // frame.
    addPause(std::max(0, holdFrames - 1));
    plan_.push_back({input(Event::Up, at)});
}

void Monkey::addDrag(Vec2 from, Vec2 to, int frames) {
    plan_.push_back({input(Event::Down, from)});
    // One drag in three shakes by up to 12 points each way. The offsets are drawn even when the
    // wobble is 0, so both kinds use up the same number of draws for each move.
    const float wobble = below(3) == 0 ? 12.0f : 0.0f;
    for (int k = 1; k <= frames; ++k) {
        // Even steps that begin after the start point: from x = 100 to 200 in 4 frames, the moves
        // are at 125, 150, 175 and 200.
        Vec2 p = from + (to - from) * (float(k) / float(frames));
        // The last move is left unshaken, so the drag ends exactly on its target before the finger
        // lifts.
        if (k < frames) p = p + Vec2(between(-wobble, wobble), between(-wobble, wobble));
        p.x = std::clamp(p.x, 0.0f, kWidth - 1);
        p.y = std::clamp(p.y, 0.0f, kHeight - 1);
        plan_.push_back({input(Event::Move, p)});
        // A drag that stops on the way now and then (a held tool waiting over its target).
        if (below(40) == 0) addPause(below(60));
    }
    // One drag in 25 ends with the system taking the touch away rather than with a normal release.
    plan_.push_back({input(below(25) == 0 ? Event::Cancel : Event::Up, to)});
}

void Monkey::plan() {
    ++gestures_;
    // The mix's shares are thousandths. Each refused share is subtracted, so the next is compared
    // with what is left: with shares of 300 and 100 first, a roll of 350 fails the first, becomes
    // 50 and takes the second. Since take() changes the roll, the order of the branches is part of
    // the result.
    int roll = below(1000);
    auto take = [&](int share) {
        if (roll < share) return true;
        roll -= share;
        return false;
    };
    if (take(mix_.aimedTap)) {
        addPress(aimed(), 1 + below(3));
    } else if (take(mix_.randomTap)) {
        addPress(anywhere(), 1 + below(3));
    } else if (take(mix_.aimedDrag)) {
        Vec2 from = aimed();
        addDrag(from, aimed(), 4 + below(50));
    } else if (take(mix_.namedDrag)) {
        Vec2 from, to;
        // Many screens may have no matching pair at the moment; the share is then spent on a drag
        // between two aimed points.
        if (!namedPair(from, to)) {
            from = aimed();
            to = aimed();
        }
        addDrag(from, to, 4 + below(40));
    } else if (take(mix_.looseDrag)) {
        Vec2 from = below(2) ? aimed() : anywhere();
        addDrag(from, anywhere(), 2 + below(40));
    } else if (take(mix_.hold)) {
        const Vec2 at = aimed();
        // One hold in thirty sends the app to the background with the finger still down and lifts
        // it only after the return.
        if (below(30) == 0) {
            plan_.push_back({input(Event::Down, at)});
            addPause(below(30));
            plan_.push_back({input(Event::Background, {})});
            addPause(5 + below(120));
            plan_.push_back({input(Event::Foreground, {})});
            addPause(below(30));
            plan_.push_back({input(Event::Up, at)});
        } else {
            addPress(at, 15 + below(150));
        }
    } else if (take(mix_.back)) {
        plan_.push_back({input(Event::Back, {})});
    } else if (take(mix_.service)) {
        addService();
    } else if (take(mix_.appSwitch)) {
        plan_.push_back({input(Event::Background, {})});
        addPause(5 + below(180));
        plan_.push_back({input(Event::Foreground, {})});
    } else {
        // Whatever the shares leave over from 1000 becomes a pause of 1 to longestPause frames; a
        // limit of 0 or less still gives one frame.
        addPause(1 + below(std::max(1, mix_.longestPause)));
    }
    // Up to 4 quiet frames between gestures. Every branch above has added at least one entry, so
    // the plan is never empty here even when this adds none; step() relies on that when it takes
    // the front.
    addPause(below(5));
}

void Monkey::addService() {
    auto call = [](std::string name, std::vector<std::string> args = {}) {
        Event e;
        e.kind = Event::Callback;
        e.name = std::move(name);
        e.args = std::move(args);
        return e;
    };
    // Drawn before the case is chosen, so it uses up a draw even for the calls that take no flag.
    const char* flag = below(2) ? "true" : "false";
    // Values 0 to 4 are single calls; 5 falls to the default, the only one that spans several
    // frames.
    switch (below(6)) {
        case 0: plan_.push_back({call("ScaleMyView", {std::to_string(below(160))})}); break;
        case 1: plan_.push_back({call("isMoreAppShowFromService", {flag})}); break;
        case 2: plan_.push_back({call("isshowFullAdAtLevelScreenFromService", {flag})}); break;
        case 3: plan_.push_back({call("FullAdClosedCallback", {flag})}); break;
        case 4: plan_.push_back({call(below(2) ? "InternetTrueCallback" : "InternetFalseCallback")}); break;
        default:
            // An advert over the game: paused for a while, then resumed.
            plan_.push_back({call("PauseView")});
            addPause(5 + below(120));
            plan_.push_back({call("ResumeView")});
            break;
    }
}

void Monkey::answerJava() {
    // Runs at the start of each frame. The first loop turns new video requests into answers due
    // later, the second sends those that are due; javaSeen_ is the index of the first call not yet
    // looked at, so no request is answered twice.
    const auto& calls = eng::fakejava::calls();
    if (javaSeen_ > calls.size()) javaSeen_ = 0;  // a relaunch cleared the record
    for (; javaSeen_ < calls.size(); ++javaSeen_) {
        // The answer is due 30 to 429 frames from now, and seven in ten pay the reward. Other
        // methods are passed over.
        if (calls[javaSeen_].method != "showVideoAd") continue;
        // The video plays for a while; most end with the reward.
        answers_.push_back(Answer{now_ + 30 + uint64_t(below(400)), below(10) < 7});
    }
    for (size_t i = 0; i < answers_.size();) {
        // The index advances only here. After an erase the next answer has moved into the same
        // place and must be looked at too.
        if (answers_[i].frame > now_) {
            ++i;
            continue;
        }
        Event e;
        e.kind = Event::Callback;
        e.name = answers_[i].reward ? "getReward" : "videoFailCallback";
        if (answers_[i].reward) e.args = {"100"};
        // The entry is read again after this call, so sending a callback must not change the list
        // of answers; only a relaunch clears it.
        send(e);
        (answers_[i].reward ? rewards_ : fails_)++;
        answers_.erase(answers_.begin() + long(i));
    }
}

void Monkey::send(Event e) {
    // Stamped with the monkey's own count, because a relaunch resets the engine's. The event is
    // taken by value so that the stamp stays out of the caller's copy.
    e.frame = now_;
    if (e.kind == Event::Background) background_ = true;
    if (e.kind == Event::Foreground) background_ = false;
    if (e.kind == Event::Down) {
        down_ = true;
        // Only the place of the press is kept, not later moves.
        lastDown_ = e.at;
    }
    if (e.kind == Event::Up || e.kind == Event::Cancel) down_ = false;
    // A new launch knows nothing of the old finger, background state or pending videos, and its
    // record of Java calls starts empty, so the index goes back to 0.
    if (e.kind == Event::Relaunch) {
        down_ = false;
        background_ = false;
        answers_.clear();
        javaSeen_ = 0;
    }
    sendTo(d_, e);
    if (traceInput_) std::fprintf(stderr, "[%llu] %s\n", static_cast<unsigned long long>(now_), e.text().c_str());
    recent_.push_back(e);
    if (recent_.size() > kHistory) recent_.pop_front();
    // Callbacks sent by answerJava() pass here as well, so a recording holds the video answers and
    // replay needs no Java side of its own.
    if (recording_) recorded_.push_back(e);
}

void Monkey::step() {
    // Due answers go out before the planned input of the same frame, and the frame runs after
    // both. Replay keeps this order: events first, then the frame.
    answerJava();
    if (plan_.empty()) plan();
    // The entry is moved out before it is popped, so the events being sent no longer belong to the
    // queue.
    std::vector<Event> now = std::move(plan_.front());
    plan_.pop_front();
    for (const Event& e : now) send(e);
    d_.frame();
    ++now_;
}

void Monkey::idle() {
    // A frame without planned input: the plan waits where it is and a held finger stays down, but
    // videos are still answered and the count goes on.
    answerJava();
    d_.frame();
    ++now_;
}

void Monkey::dropPlan() {
    plan_.clear();
    // The release that would have ended the gesture was just thrown away with the plan. Without
    // this one the next gesture would press while the finger still counts as down.
    if (down_) send(input(Event::Up, lastDown_));
}

uint64_t Monkey::run(uint64_t frames, const std::function<bool()>& afterEach) {
    for (uint64_t i = 0; i < frames; ++i) {
        step();
        // The frame that made the check fail is counted: a stop after the first frame returns 1.
        // An empty function means no check.
        if (afterEach && !afterEach()) return i + 1;
    }
    return frames;
}

std::string Monkey::history() const {
    std::string out;
    for (size_t i = 0; i < recent_.size(); ++i) {
        const Event& e = recent_[i];
        // In a run of moves only the last is printed: moves at frames 10, 11 and 12 followed by an
        // up at 13 show as 12 and 13, which keeps a long drag from filling the report.
        if (e.kind == Event::Move && i + 1 < recent_.size() && recent_[i + 1].kind == Event::Move) continue;
        out += "  [" + std::to_string(e.frame) + "] " + e.text() + "\n";
    }
    return out;
}

void replay(Driver& d, const std::vector<Event>& events, uint64_t after, const std::function<bool()>& afterEach) {
    // Frames are counted here: a relaunch starts the engine's count again.
    const uint64_t start = events.empty() ? 0 : events.front().frame;
    uint64_t now = 0;
    size_t i = 0;
    auto frame = [&] {
        d.frame();
        ++now;
        return !afterEach || afterEach();
    };
    while (i < events.size()) {
        // The events must be in frame order. With events at 500, 500 and 503, the first two are
        // sent together and a frame runs; two more frames bring the count to 3, and the third
        // event is sent before the next.
        const uint64_t due = events[i].frame - start;
        while (now < due)
            if (!frame()) return;
        for (; i < events.size() && events[i].frame - start == now; ++i) sendTo(d, events[i]);
        if (!frame()) return;
    }
    // Extra frames let the effects of the last input play out, still under the check.
    for (uint64_t k = 0; k < after; ++k)
        if (!frame()) return;
}

// ---------------------------------------------------------------------------------------------
// A checked play
// ---------------------------------------------------------------------------------------------

bool observe(Driver& d, Monkey& m, Invariants& inv, Report& r, uint64_t seed) {
    // Must come before the check, which has to judge this frame knowing whether the app is in the
    // background.
    inv.setBackground(m.inBackground());
    const std::string& screen = inv.screen();
    // The list holds each screen once, in the order first seen. The comparison with the last entry
    // spares the search while the screen stays the same.
    if (r.screens.empty() || r.screens.back() != screen) {
        if (std::find(r.screens.begin(), r.screens.end(), screen) == r.screens.end()) r.screens.push_back(screen);
    }
    // The peaks are samples, one every 60 frames; a shorter rise between two samples does not show
    // in them.
    if (m.now() % 60 == 0) {
        eng::Engine& e = d.engine();
        r.peakActions = std::max(r.peakActions, e.actions().size());
        r.peakTimers = std::max(r.peakTimers, e.scheduler().timerCount());
        r.peakEffects = std::max(r.peakEffects, e.audio().playingCount());
        size_t nodes = 0;
        eng::testing::walk(e.director().runningScene(), [&](eng::Node*) { ++nodes; });
        r.peakNodes = std::max(r.peakNodes, nodes);
    }
    std::string why = inv.check();
    if (why.empty()) return true;
    // Only the first fault is kept, with the seed and frame needed to find it again. Returning
    // false then ends the run.
    if (r.fault.empty())
        r.fault = "seed " + std::to_string(seed) + ", frame " + std::to_string(m.now()) + ", screen " + inv.screen() +
                  ": " + why + "\nrecent input:\n" + m.history();
    return false;
}

void tally(Driver& d, const Monkey& m, const Invariants& inv, Report& r) {
    // Reads what is still sounding, so it belongs after the last frame of the run.
    for (unsigned id : d.audio().playingIds()) r.effectsAtEnd.push_back(d.audio().fileOf(id));
    r.gestures = m.gestures();
    r.dishesPaid = inv.dishesPaid();
    r.itemsBought = inv.itemsBought();
    r.videoRewards = inv.videoRewards();
    r.dishRewards = inv.dishRewards();
    r.boards = inv.boards();
    r.longestScreenDeaf = inv.longestScreenDeaf();
    r.longestScreenDeafOn = inv.longestScreenDeafOn();
    r.deafByScreen = inv.deafByScreen();
    r.meterDeafByScreen = inv.meterDeafByScreen();
    r.rewards = m.rewardsPaid();
    if (m.recording()) r.recorded = m.recorded();
}

Report playChecked(Driver& d, uint64_t seed, uint64_t frames, Mix mix, bool record) {
    Report r;
    Monkey m(d, seed, mix);
    // Recording has to be switched on before the run; events sent earlier would be absent from the
    // replay.
    m.record(record);
    Invariants inv(d);
    // Counts the frames really played, which is fewer than asked for when a fault stops the run.
    r.frames = m.run(frames, [&] { return observe(d, m, inv, r, seed); });
    tally(d, m, inv, r);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Starting points
// ---------------------------------------------------------------------------------------------

namespace {
// The table holds plain functions without arguments, so the call with its argument is wrapped
// here.
eng::Scene* firstSamosaScreen() { return createFirstKitchenScene(0); }
}  // namespace

const std::vector<Start>& starts() {
    // A row with a scene function starts straight on that screen, with its dish number and guided
    // flag. A row with a screen name plays the road script until that screen has appeared the
    // given number of times: "road-noodles-book-after-dish" waits for the second LevelScreen of
    // the noodles road. A row with neither stops at the launch. Being static, the table keeps the
    // pointers from findStart() valid.
    static const std::vector<Start> all = {
        {"launch", nullptr, false},
        {"filling", firstSamosaScreen, false},
        {"filling-guided", firstSamosaScreen, true},
        {"dough", makeSamosaView1Scene, false},
        {"dough-guided", makeSamosaView1Scene, true},
        {"rolling", makeSamosaView2Scene, false},
        {"rolling-guided", makeSamosaView2Scene, true},
        {"frying", makeSamosaView3Scene, false},
        {"frying-guided", makeSamosaView3Scene, true},
        {"panipuri-dough", makePaniPuriStart1Scene, false, nullptr, 1, 1},
        {"panipuri-frying", makePaniPuriStart2Scene, false, nullptr, 1, 1},
        {"panipuri-filling", makePanipuriView1Scene, false, nullptr, 1, 1},
        {"panipuri-serving", makePanipuriView2Scene, false, nullptr, 1, 1},
        {"noodles-slicing", NoodlesView::createScene, false, nullptr, 1, 4},
        {"noodles-bowl", NoodlesView1::createScene, false, nullptr, 1, 4},
        {"macaroni", &Macaroni_view::createScene, false, nullptr, 1, 3},
        {"macaroni-oven", &macarani_view_2::createScene, false, nullptr, 1, 3},
        {"milkshake", milkshakeview::createScene, false, nullptr, 1, 7},
        {"road-supermarket", nullptr, false, "SupermarketView1", 1},
        {"road-board", nullptr, false, "ScoreBoardView", 1},
        {"road-book-after-dish", nullptr, false, "LevelScreen", 2},
        {"road-dough-normal", nullptr, false, "SamosaView1", 2},
        {"road-frying-normal", nullptr, false, "SamosaView3", 2},
        {"road-failure-board", nullptr, false, "ScoreBoardView", 3},
        {"road-noodles-bowl", nullptr, false, "NoodlesView1", 1, 4, "noodles"},
        {"road-noodles-board", nullptr, false, "ScoreBoardView", 1, 4, "noodles"},
        {"road-noodles-book-after-dish", nullptr, false, "LevelScreen", 2, 4, "noodles"},
        {"burger-chopping", &BurgerView::createScene, false, nullptr, 1, 9},
        {"burger-mixing", makeBurgerView1Scene, false, nullptr, 1, 9},
        {"spaghetti-sauce", makeSpaghettiViewScene, false, nullptr, 1, 2},
        {"spaghetti-boiling", makeSpaghettiView1Scene, false, nullptr, 1, 2},
        {"road-spaghetti-boiling", nullptr, false, "SpaghettiView1", 1, 2, "spaghetti"},
        {"road-spaghetti-board", nullptr, false, "ScoreBoardView", 1, 2, "spaghetti"},
        {"road-spaghetti-book-after-dish", nullptr, false, "LevelScreen", 2, 2, "spaghetti"},
        {"trifle", &Triffle_View::createScene, false, nullptr, 1, 5},
        {"road-trifle-screen", nullptr, false, "Triffle_View", 1, 5, "trifle"},
        {"road-trifle-board", nullptr, false, "ScoreBoardView", 1, 5, "trifle"},
        {"road-trifle-book-after-dish", nullptr, false, "LevelScreen", 2, 5, "trifle"},
        {"road-macaroni-oven", nullptr, false, "macarani_view_2", 1, 3, "macaroni"},
        {"road-macaroni-board", nullptr, false, "ScoreBoardView", 1, 3, "macaroni"},
        {"road-macaroni-book-after-dish", nullptr, false, "LevelScreen", 2, 3, "macaroni"},
        {"burger-frying", makeBurgerView2Scene, false, nullptr, 1, 9},
        {"burger-stacking", makeBurgerView3Scene, false, nullptr, 1, 9},
        {"road-burger-frying", nullptr, false, "BurgerView2", 1, 9, "burger"},
        {"road-burger-buttering", nullptr, false, "BurgerView3", 1, 9, "burger"},
        {"road-burger-board", nullptr, false, "ScoreBoardView", 1, 9, "burger"},
        {"road-burger-book-after-dish", nullptr, false, "LevelScreen", 2, 9, "burger"},
        {"road-milkshake-board", nullptr, false, "ScoreBoardView", 1, 7, "milkshake"},
        {"road-milkshake-book-after-dish", nullptr, false, "LevelScreen", 2, 7, "milkshake"},
        {"road-panipuri-frying", nullptr, false, "PaniPuriStart2", 1, 1, "panipuri"},
        {"road-panipuri-serving", nullptr, false, "PanipuriView2", 1, 1, "panipuri"},
        {"road-panipuri-board", nullptr, false, "ScoreBoardView", 1, 1, "panipuri"},
        {"road-panipuri-book-after-dish", nullptr, false, "LevelScreen", 2, 1, "panipuri"},
        {"salad", &Rainbow_Salad_View::createScene, false, nullptr, 1, 8},
        {"road-salad-screen", nullptr, false, "Rainbow_Salad_View", 1, 8, "salad"},
        {"road-salad-board", nullptr, false, "ScoreBoardView", 1, 8, "salad"},
        {"road-salad-book-after-dish", nullptr, false, "LevelScreen", 2, 8, "salad"},
        {"icecream-batter", makeIceCreamViewScene, false, nullptr, 1, 12},
        {"icecream-heating", makeIceCreamView1Scene, false, nullptr, 1, 12},
        {"icecream-freezing", makeIceCreamView2Scene, false, nullptr, 1, 12},
        {"road-icecream-heating", nullptr, false, "IceCreamView1", 1, 12, "icecream"},
        {"road-icecream-freezing", nullptr, false, "IceCreamView2", 1, 12, "icecream"},
        {"road-icecream-board", nullptr, false, "ScoreBoardView", 1, 12, "icecream"},
        {"road-icecream-book-after-dish", nullptr, false, "LevelScreen", 2, 12, "icecream"},
        {"taco-frying", makeTacoViewScene, false, nullptr, 1, 10},
        {"taco-oven", makeTacoView1Scene, false, nullptr, 1, 10},
        {"taco-filling", makeTacoView2Scene, false, nullptr, 1, 10},
        {"road-taco-oven", nullptr, false, "TacoView1", 1, 10, "taco"},
        {"road-taco-filling", nullptr, false, "TacoView2", 1, 10, "taco"},
        {"road-taco-board", nullptr, false, "ScoreBoardView", 1, 10, "taco"},
        {"road-taco-book-after-dish", nullptr, false, "LevelScreen", 2, 10, "taco"},
        {"pizza-chopping", makePizzaViewScene, false, nullptr, 1, 11},
        {"pizza-dough", makePizzaView1Scene, false, nullptr, 1, 11},
        {"pizza-rolling", makePizzaView2Scene, false, nullptr, 1, 11},
        {"brownie", Brownie_View::createScene, false, nullptr, 1, 6},
        {"brownie-oven", BrownieView4::createScene, false, nullptr, 1, 6},
        {"road-brownie-oven", nullptr, false, "BrownieView4", 1, 6, "brownie"},
        {"road-brownie-board", nullptr, false, "ScoreBoardView", 1, 6, "brownie"},
        {"road-brownie-book-after-dish", nullptr, false, "LevelScreen", 2, 6, "brownie"},
        {"pizza-oven", makePizzaView3Scene, false, nullptr, 1, 11},
        {"road-pizza-rolling", nullptr, false, "PizzaView2", 1, 11, "pizza"},
        {"road-pizza-oven", nullptr, false, "PizzaView3", 1, 11, "pizza"},
        {"road-pizza-board", nullptr, false, "ScoreBoardView", 1, 11, "pizza"},
        {"road-pizza-book-after-dish", nullptr, false, "LevelScreen", 2, 11, "pizza"},
    };
    return all;
}

const Start* findStart(const std::string& name) {
    for (const Start& s : starts())
        if (name == s.name) return &s;
    // An unknown name gives null, so callers must test the result before passing the row to
    // enter().
    return nullptr;
}

eng::testing::DriverOptions packageOptions() {
    eng::testing::DriverOptions o;
    // Three steps up from this source file reach the project's root: tests/game/monkey.cpp,
    // tests/game, tests, root. Moving the file to another depth breaks this path and the scripts'
    // path below.
    o.manifest = (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "resources" /
                  "manifest.txt")
                     .string();
    return o;
}

namespace {

// A dish's road script (scripts/<name>.txt), read and parsed once.
const std::vector<eng::ScriptCommand>& roadScript(const std::string& name) {
    // Entries of a std::map do not move when others are added, so the returned references stay
    // valid.
    static std::map<std::string, std::vector<eng::ScriptCommand>> roads;
    auto it = roads.find(name);
    if (it != roads.end()) return it->second;
    std::ifstream f(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" /
                    (name + ".txt"));
    const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<eng::ScriptCommand> out;
    eng::ScriptError err;
    // A script that does not parse is kept as an empty list, not as the part read before the
    // error.
    if (!eng::parseScript(text, out, err)) out.clear();
    return roads.emplace(name, std::move(out)).first->second;
}

// Plays the road a command at a time (frame by frame through waits) until the screen shows for
// the visit-th time.
bool playRoadTo(Driver& d, const std::string& road, const std::string& screen, int visit) {
    auto showing = [&] { return d.sceneClass() == screen || d.findClass(screen) != nullptr; };
    // A screen already showing counts as the first visit, so a visit of 1 then needs no script at
    // all.
    bool was = showing();
    int seen = was ? 1 : 0;
    if (seen >= visit) return true;
    const eng::testing::PlayResult r = eng::testing::playUntil(d, roadScript(road), [&] {
        const bool now = showing();
        // Counts only the change from hidden to showing. A screen that stays up for 200 frames is
        // one visit; it must go and come back to count as the second.
        if (now && !was) ++seen;
        was = now;
        return seen >= visit;
    });
    // A script that runs to its end without the screen appearing often enough is a failure, even
    // if all its commands succeeded.
    return r.status == 0 && r.stopped;
}

}  // namespace

bool enter(Driver& d, const Start& s) {
    // Every start begins from a launched game, also those that then replace the scene.
    d.launchGame();
    if (s.roadScreen) return playRoadTo(d, s.road, s.roadScreen, s.visit);
    if (!s.scene) return true;
    // The dish, the emptied ratings and the guided flag are set before the scene is built, so that
    // it finds them in place from its creation on.
    ChoisePlayArea = s.dish;
    StoerString.clear();
    d.store().setBoolForKey("SamosaFistTime", s.guided);
    d.engine().director().replaceScene(s.scene());
    d.frame();
    return true;
}

}  // namespace monkey
