/*
 * Watches a driven game for broken rules: check() takes a snapshot of what is on screen, runs the
 * rules switched on in a bit mask and returns the first complaint as text, or an empty string. The
 * rules compare the snapshot with the one kept from the call before, and count frames in a row for
 * waits that are allowed to last a while. Those counts assume one check() per frame. Facts about
 * the running scene are cached under its serial, so refresh() has to run before they are read.
 * rebase() and relaunched() drop state that belonged to an earlier run.
 */
#include "tests/game/invariants.h"

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "frame/globals.h"
#include "frame/more_app_btn.h"
#include "frame/reward_video.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"

namespace monkey {

using eng::testing::Driver;

namespace {

constexpr float kWidth = 1024, kHeight = 768;
// Calibration: every limit off (MONKEY_MEASURE set), the longest stretches kept.
const bool kMeasure = std::getenv("MONKEY_MEASURE") != nullptr;

// The screen of a scene: its first layer child.
eng::Node* screenOf(eng::Scene* s) {
    if (!s || s->isTransition()) return nullptr;
    for (eng::Node* c : s->children())
        if (dynamic_cast<eng::Layer*>(c)) return c;
    return nullptr;
}

// A node's own flag is not enough, because a hidden ancestor hides it too, so the walk goes up to
// the root. A null node counts as shown.
bool shown(const eng::Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// The right and top edges are outside: x = 0 is on view, x = 1024 is not.
bool onView(eng::Vec2 p) { return p.x >= 0 && p.x < kWidth && p.y >= 0 && p.y < kHeight; }

// Judges the point a tap would hit, not the node's whole area, so a picture that is half off the
// screen passes while that point is inside. Opacity is read from the node alone, not from its
// parents.
bool visibleOnView(const eng::Node* n) {
    return n->isRunning() && shown(n) && n->opacity() > 0 && onView(Driver::tapPoint(n));
}

}  // namespace

// Tells whether one step of the coin value is possible at all; coins() then checks that it came at
// the right place. A step of -5 passes on any dish, -4 only where it is the price of the current
// dish. The range test on dish comes before PayCoin, so a value outside 0 to 12 is never looked
// up.
bool allowedCoinChange(int delta, int dish) {
    if (delta == 0) return true;
    if (delta < 0) {
        const int paid = -delta;
        return paid == 2 || paid == 3 || paid == 5 || (dish >= 0 && dish <= 12 && paid == PayCoin(dish));
    }
    // Tested ahead of the dish's maximum, so that +100 passes even on a dish whose maximum is
    // lower.
    if (delta == 100) return true;
    return delta >= 1 && float(delta) <= ChoiseTheMaxCoin(dish);
}

// The exception loops() makes for a sound carried from one kitchen screen into the next. Both the
// file and the screen name must match exactly, and the exception lapses once a screen that is no
// kitchen is running.
bool Invariants::outlivesItsScreen(const std::string& file, const std::string& startedOn) {
    return file == "oil ideal in pan.mp3" && (startedOn == "PaniPuriStart2" || startedOn == "SpaghettiView");
}

Invariants::Invariants(Driver& d, unsigned rules) : d_(d), rules_(rules) { rebase(); }

// Takes the present state as the new starting point: the coins held now are accepted whatever they
// were before, and the board and reward counts of the current dish start again.
void Invariants::rebase() {
    const eng::Store& s = d_.store();
    haveCoins_ = s.has("CoinValue");
    coins_ = s.getIntegerForKey("CoinValue");
    writes_ = s.writes();
    deafFrames_ = 0;
    screenDeaf_ = 0;
    loops_.clear();
    meterDeaf_ = meterHidden_ = 0;
    meterRising_ = false;
    attemptBoards_ = attemptRewards_ = 0;
    // Has to be emptied before placeNow(): refresh() keeps the cache when the serial matches, and
    // would then go on using pointers into an earlier scene.
    run_ = Running{};
    listenerKinds_.clear();
    havePrev_ = false;
    prev_ = placeNow();
    havePrev_ = true;
}

// Unlike rebase(), leaves the coin value and the dish's board and reward counts alone, so coins
// that differ after the relaunch are still noticed by the next check().
void Invariants::relaunched() {
    writes_ = d_.store().writes();
    deafFrames_ = 0;
    screenDeaf_ = 0;
    loops_.clear();
    meterDeaf_ = meterHidden_ = 0;
    meterRising_ = false;
    run_ = Running{};
    listenerKinds_.clear();
    prev_ = placeNow();
}

// Looks the scene up once per serial and returns early while it stays the same, which spares the
// casts on later calls. A layer added to a scene after that first look is not picked up as its
// screen.
void Invariants::refresh() {
    eng::Scene* s = d_.engine().director().runningScene();
    const uint64_t serial = s ? s->serial() : 0;
    if (serial == run_.serial) return;
    run_ = Running{};
    run_.serial = serial;
    run_.name = eng::testing::screenClass(s);
    if (!s) return;
    run_.transition = s->isTransition();
    run_.scenes[0] = s;
    if (run_.transition) {
        // During a transition both scenes are kept, the outgoing one first, so that a board on
        // either is found. The kitchen stays null until the transition is over, which also makes
        // meter() start afresh.
        auto* t = static_cast<eng::TransitionScene*>(s);
        run_.scenes[0] = t->outScene();
        run_.scenes[1] = t->inScene();
    }
    for (int i = 0; i < 2; ++i) run_.screens[i] = screenOf(run_.scenes[i]);
    if (!run_.transition) run_.kitchen = dynamic_cast<kitchen::KitchenLayer*>(run_.screens[0]);
}

const std::string& Invariants::screenName() {
    refresh();
    return run_.name;
}

Invariants::Place Invariants::placeNow() {
    Place p;
    refresh();
    if (!run_.scenes[0]) return p;
    p.scene = run_.serial;
    p.transition = run_.transition;
    p.kitchen = run_.kitchen != nullptr;
    p.book = run_.name.find("LevelScreen") != std::string::npos;
    p.market = run_.name.find("SupermarketView1") != std::string::npos;
    // A board or the reward popup stands on the screen (a dish's end, the book, the supermarket) or,
    // for a lost dish, on the scene itself; both at a draw order of their own, above the screen's
    // props, so the look stops at the first child below them (children are kept in draw order).
    auto look = [&p](eng::Node* parent) {
        // Outside a transition the second scene and its screen are null.
        if (!parent) return;
        const eng::NodeList& kids = parent->children();
        for (auto it = kids.rbegin(); it != kids.rend() && (*it)->localZ() >= RewardVideo::kZ; ++it) {
            if (auto* board = dynamic_cast<ScoreBoardView*>(*it)) {
                p.board = true;
                ++p.boards;
                p.failureBoard = board->isFailureForm();
            } else if (dynamic_cast<RewardVideo*>(*it)) {
                p.video = true;
            }
        }
    };
    for (int i = 0; i < 2; ++i) {
        look(run_.scenes[i]);
        look(run_.screens[i]);
    }
    return p;
}

// Checks a change of the coin value against the place it happened on. The places of this frame and
// the one before both count, since a payment can fall in the same frame as the scene change or the
// closing popup that follows it.
std::string Invariants::coins(const Place& now) {
    const eng::Store& s = d_.store();
    if (!s.has("CoinValue")) {
        if (haveCoins_) return "\"CoinValue\" was removed";
        return {};
    }
    const int value = s.getIntegerForKey("CoinValue");
    const int before = coins_;
    const bool had = haveCoins_;
    // Stored before any complaint is returned, so a bad step is reported once and the next frame
    // is compared with the new value. A value that appears for the first time is no step.
    haveCoins_ = true;
    coins_ = value;
    if (value < 0) return "\"CoinValue\" is negative: " + std::to_string(value);
    if (!had || value == before) return {};
    const int delta = value - before;
    auto went = [&](const std::string& where) {
        return "\"CoinValue\" went from " + std::to_string(before) + " to " + std::to_string(value) + " (dish " +
               std::to_string(ChoisePlayArea) + ")" + where;
    };
    if (!allowedCoinChange(delta, ChoisePlayArea)) return went("");
    const Place& was = prev_;
    if (delta == -2 || delta == -3 || delta == -5) {
        ++itemsBought_;
        if (!now.market && !was.market) return went(" outside the supermarket, on " + screenName());
    } else if (delta < 0) {
        ++dishesPaid_;
        // A payment opens a new attempt: from here one score board and one reward are allowed
        // until the next dish is paid.
        attemptBoards_ = attemptRewards_ = 0;
        // The counts above are updated even when the place turns out wrong.
        if (!now.book && !was.book) return went(" outside the level book, on " + screenName());
    } else if (delta == 100 && (now.video || was.video)) {
        // Comes before the board's branch, so +100 with the popup open over a score board is not
        // taken for the dish's reward.
        ++videoRewards_;
    } else if (now.board || was.board) {
        ++dishRewards_;
        if (rules_ & Boards) {
            if (++attemptRewards_ > 1) return went(": a second reward for one dish");
            if (now.failureBoard || was.failureBoard) return went(": a reward on the failure board");
        }
    } else {
        if (delta == 100) ++videoRewards_;
        return went(delta == 100 ? " without the reward popup, on " + screenName()
                                 : " without a score board, on " + screenName());
    }
    return {};
}

// Compares the store in memory with what is on disk. The reading and parsing happen only when the
// write count has moved, which keeps the check cheap on the other frames.
std::string Invariants::storeFile() {
    const eng::Store& st = d_.store();
    if (st.dirty()) return "the store changed after the frame's write";
    if (st.writes() == writes_) return {};
    writes_ = st.writes();
    const std::string& path = d_.storePath();
    std::ifstream f(path, std::ios::binary);
    // A missing file is accepted as long as the store holds nothing.
    if (!f) return st.entries().empty() ? std::string() : "the store file " + path + " is missing";
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::map<std::string, eng::Store::Value> on;
    if (!eng::Store::parse(data, on)) return "the store file does not parse (" + std::to_string(data.size()) + " bytes)";
    // What a relaunch reads: the file and the journal beside it.
    eng::Store relaunched;
    relaunched.open(path);
    on = relaunched.entries();
    const auto& held = st.entries();
    // Equal sizes are needed before the walk below, which moves both iterators together and tests
    // only one for the end.
    if (on.size() != held.size()) {
        return "a relaunch reads " + std::to_string(on.size()) + " entries, the store " +
               std::to_string(held.size());
    }
    auto b = held.begin();
    for (auto a = on.cbegin(); a != on.cend(); ++a, ++b) {
        if (a->first != b->first || a->second.type != b->second.type || a->second.text != b->second.text)
            return "a relaunch reads another entry than the store at key \"" + b->first + "\"";
    }
    return {};
}

// Finds a game that no longer takes input, by two counts: deafFrames_ for frames where no live
// listener hears at all, screenDeaf_ for frames where nothing that belongs to the screen does.
// Keys and the listeners set aside by kindOf() reset the first count but not the second, so a
// screen can be locked while the coin counter still answers.
std::string Invariants::stuck(const Place& now) {
    eng::Engine& e = d_.engine();
    eng::Scene* running = e.director().runningScene();
    if (!running) return "no scene is running";
    // Input is expected to rest during a scene change, so both counts start again after it.
    if (running->isTransition() || e.director().pendingScene()) {
        deafFrames_ = 0;
        screenDeaf_ = 0;
        return {};
    }
    // A kitchen screen that is busy takes no touch, though its listener hears.
    refresh();
    const eng::TouchListener* busyScreen =
        run_.kitchen && run_.kitchen->frame().gate.busy() ? run_.kitchen->frame().gate.touchListener() : nullptr;
    bool hearing = false, screenHearing = false;
    if (e.events().isEnabled()) {
        for (const eng::EventListener* l : e.events().listeners()) {
            if (!eng::EventDispatcher::isLive(l)) continue;
            hearing = true;
            if (l == busyScreen) continue;
            switch (kindOf(l)) {
                case Heard::Keys:
                case Heard::Aside: break;
                case Heard::Settings:
                    // The settings panel counts as the screen's way out only while its home button
                    // has opacity 254.
                    if (static_cast<const SettingPanel*>(l->node())->homeButton()->opacity() == 254) screenHearing = true;
                    break;
                case Heard::Screen: screenHearing = true; break;
            }
        }
    }
    // Live actions or timers may still bring input back, so they earn the longer wait; with
    // neither, the complaint comes on the first deaf frame.
    const bool moving = e.actions().liveCount() > 0 || e.scheduler().liveTimerCount() > 0;
    deafFrames_ = hearing ? 0 : deafFrames_ + 1;
    // A score board fills its bar before its button answers: that wait is the board's own.
    // Each screen's waits are its own: a new screen starts the count again.
    screenDeaf_ = screenHearing || now.board || now.scene != prev_.scene ? 0 : screenDeaf_ + 1;
    const std::string& name = screenName();
    if (screenDeaf_ > longestScreenDeaf_) {
        longestScreenDeaf_ = screenDeaf_;
        longestScreenDeafOn_ = name;
    }
    if (screenDeaf_ > 0) {
        int& longest = deafByScreen_[name];
        if (screenDeaf_ > longest) longest = screenDeaf_;
        // Equality rather than a greater-than test prints one line per stretch, at 540 frames.
        if (kMeasure && screenDeaf_ == 9 * 60)
            std::fprintf(stderr, "measure: %s deaf from frame %llu\n", name.c_str(),
                         static_cast<unsigned long long>(d_.frameCount() - 9 * 60));
    }
    if (!hearing && !moving) return "stuck: no listener hears input and nothing is running on " + name;
    if (deafFrames_ > kLongestDeafFrames)
        return "stuck: no listener has heard input for " + std::to_string(deafFrames_ / 60) + " s on " + name;
    if ((rules_ & SoftLock) && screenDeaf_ > kSoftLockFrames && !kMeasure)
        return "soft lock: " + name + " has taken no touch for " + std::to_string(screenDeaf_ / 60) + " s";
    return {};
}

// Finds looping sounds that play on after their screen was left or under a score board. A loop is
// entered when first heard, with the scene of the frame before, and must be late for more than
// kLoopGraceFrames frames in a row before it is reported; one frame in order sets the count back
// to 0.
std::string Invariants::loops(const Place& now) {
    eng::Audio& a = d_.audio();
    ++sweep_;
    std::string why;
    a.eachEffect([&](unsigned id, const std::string& file, bool loop, bool, uint64_t) {
        if (!loop || !why.empty()) return;
        auto it = loops_.find(id);
        if (it == loops_.end()) {
            // Started during the frame just run: on the scene that ran it.
            it = loops_.emplace(id, Loop{prev_.scene, outlivesItsScreen(file, prevScreen_), prev_.board, 0, sweep_, checked_})
                     .first;
        }
        Loop& l = it->second;
        l.seen = sweep_;
        const bool left = !now.transition && now.scene != l.scene && !(l.outlives && now.kitchen);
        // Under the failure board the screen stays as the fail left it (a stove still burning): only
        // what a held tool started with its meter (a pour) must have ended with the fail, as its
        // release would have ended it.
        const bool underBoard = now.board && !l.afterBoard && !l.outlives &&
                                (!now.failureBoard || (riseHeld_ && l.started + kLoopGraceFrames + 1 >= riseStart_));
        if (!left && !underBoard) {
            l.late = 0;
            return;
        }
        if (++l.late <= kLoopGraceFrames) return;
        why = "the loop \"" + file + "\" still plays " +
              (left ? "after its screen was left, on " + screenName() : "under the score board of " + screenName());
    });
    // Entries of sounds that have ended stay until the map passes 8; then those not heard in this
    // sweep are dropped.
    if (loops_.size() > 8) {
        for (auto it = loops_.begin(); it != loops_.end();)
            it = it->second.seen == sweep_ ? std::next(it) : loops_.erase(it);
    }
    return why;
}

// Sorts a listener by its type and its node, and remembers the answer by serial, since an address
// can be used again by a later listener. Anything not recognised counts as the screen's own.
// Clearing the cache at its limit costs only new casts.
Invariants::Heard Invariants::kindOf(const eng::EventListener* l) {
    if (listenerKinds_.size() > 512) listenerKinds_.clear();
    auto it = listenerKinds_.find(l->serial());
    if (it != listenerKinds_.end()) return it->second;
    const eng::Node* n = l->node();
    Heard h = Heard::Screen;
    if (!dynamic_cast<const eng::TouchListener*>(l))
        h = Heard::Keys;
    else if (dynamic_cast<const CoinCount*>(n) || dynamic_cast<const MoreAppBTNCommon*>(n))
        h = Heard::Aside;
    else if (dynamic_cast<const SettingPanel*>(n))
        h = Heard::Settings;
    listenerKinds_.emplace(l->serial(), h);
    return h;
}

// Checks that a rising meter which a tap should stop can be stopped: the screen takes touches, and
// the thing to tap is on view. Meters with another mode, held ones and guided ones are left out,
// though the start of their rise is still noted for loops().
std::string Invariants::meter() {
    eng::Engine& e = d_.engine();
    refresh();
    kitchen::KitchenLayer* k = run_.kitchen;
    if (!k) {
        meterDeaf_ = meterHidden_ = 0;
        meterRising_ = false;
        return {};
    }
    const kitchen::KitchenFrame& f = k->frame();
    const kitchen::TimingMeter& m = f.meter;
    const bool rising = m.bar() && (m.ticking() || m.starting());
    // Only the first frame of a rise is recorded; later frames find meterRising_ already set.
    if (rising && !meterRising_) {
        riseStart_ = checked_;
        riseHeld_ = m.mode() != 0 || m.hold();
    }
    if (!rising || m.mode() != 0 || m.hold() || m.guided()) {
        meterDeaf_ = meterHidden_ = 0;
        meterRising_ = rising;
        return {};
    }
    // The settings overlay's question freezes the screen and its meter with it.
    if (k->isPaused()) return {};
    const bool answers = e.events().isEnabled() && f.gate.touchEnabled() && !f.gate.busy();
    meterDeaf_ = answers ? 0 : meterDeaf_ + 1;
    if (meterDeaf_ > 0) {
        int& longest = meterDeafByScreen_[screenName()];
        if (meterDeaf_ > longest) longest = meterDeaf_;
        if (kMeasure && meterDeaf_ == kMeterDeafFrames + 1)
            std::fprintf(stderr, "measure: meter deaf on %s from frame %llu (listener %d, busy %d)\n",
                         screenName().c_str(), static_cast<unsigned long long>(d_.frameCount() - kMeterDeafFrames),
                         int(f.gate.touchEnabled()), int(f.gate.busy()));
    }
    if (meterDeaf_ > kMeterDeafFrames && !kMeasure)
        return "a rising meter on " + screenName() + " has taken no tap for " + std::to_string(meterDeaf_) + " frames";
    // What the tap is aimed at: what the screen names, else the carried item where it was on view
    // as the meter came in (the large panels' timed steps stop on it).
    const bool begun = !meterRising_;
    meterRising_ = true;
    const eng::Node* target = m.stopper();
    if (!target && f.carrier) {
        // Decided once per rise. A carrier that was on view at the start stays the target even if
        // it then slips off the screen, which is the case to report; one that was hidden at the
        // start is not asked for.
        if (begun) meterOnCarrier_ = visibleOnView(f.carrier);
        if (meterOnCarrier_) target = f.carrier;
    }
    if (!target) return {};
    const eng::Vec2 at = Driver::tapPoint(target);
    const bool drawn = target->isRunning() && shown(target) && target->opacity() > 0;
    meterHidden_ = drawn && onView(at) ? 0 : meterHidden_ + 1;
    if (meterHidden_ > kMeterHiddenFrames) {
        char where[64];
        std::snprintf(where, sizeof where, " at (%.0f, %.0f)", double(at.x), double(at.y));
        return "a rising meter on " + screenName() + " waits for a tap on \"" + Driver::pictureOf(target) + "\"" +
               where + (drawn ? ", off the screen" : ", not shown");
    }
    return {};
}

// Counts boards as they appear, by the growth since the last frame, so a board that stays up is
// counted once. The count per dish is cleared in coins() when a dish is paid, which runs earlier
// in the same check().
std::string Invariants::boardsRule(const Place& now) {
    if (now.boards <= prev_.boards) return {};
    boards_ += now.boards - prev_.boards;
    attemptBoards_ += now.boards - prev_.boards;
    if (attemptBoards_ > 1) return "a second score board for one dish bought, on " + screenName();
    return {};
}

std::string Invariants::check() {
    ++checked_;
    const Place now = placeNow();
    std::string why;
    if (rules_ & Coins) why = coins(now);
    if (why.empty() && (rules_ & StoreFile)) why = storeFile();
    // With the game in the background or the director paused nothing is meant to answer, so the
    // input rules are skipped and their counts stand still.
    const bool still = background_ || d_.engine().director().isPaused();
    if (why.empty() && (rules_ & (Stuck | SoftLock)) && !still) why = stuck(now);
    if (why.empty() && (rules_ & Loops)) why = loops(now);
    if (why.empty() && (rules_ & Meter) && !still) why = meter();
    if (why.empty()) {
        // Called even with the Boards rule off, to keep the totals right; the mask decides only
        // whether its complaint is used.
        std::string b = boardsRule(now);
        if (rules_ & Boards) why = b;
    }
    // Must come after the rules, which read prev_ and prevScreen_ as the state of the frame
    // before. loops() in particular uses them to name the screen a new sound started on.
    prev_ = now;
    if (prevScreenScene_ != now.scene) {
        prevScreenScene_ = now.scene;
        prevScreen_ = screenName();
    }
    return why;
}

}  // namespace monkey
