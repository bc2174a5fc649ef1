#include "tests/game/road_player.h"

#include <algorithm>
#include <limits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "engine/director.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/setting_panel.h"

namespace monkey {

using eng::Vec2;
using eng::testing::Driver;

namespace {

constexpr float kWidth = 1024, kHeight = 768;
// Frames the player waits for a gesture that does not fit yet before it looks elsewhere.
constexpr int kPatience = 90;
// Gestures back and ahead the player looks at when the next one does not fit.
constexpr size_t kLookBack = 8, kLookAhead = 12;
// Frames between two looks for its place while it plays as the monkey.
constexpr int kLookEvery = 120;
// The most frames a play to the road's end may run (a road that never ends).
constexpr uint64_t kLongestRoad = 200000;
// Page turns while looking for a gesture's picture, and the frames between them.
constexpr int kMostPageTurns = 6, kPageEvery = 70;
// Times one gesture is made again after it did not take before the player gives the road up.
constexpr int kMostRetries = 6;

std::filesystem::path repoRoot() { return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path(); }

long framesOf(double seconds) { return long(eng::Scheduler::framesFor(seconds)); }

Vec2 clampToView(Vec2 p) { return Vec2(std::clamp(p.x, 0.0f, kWidth - 1), std::clamp(p.y, 0.0f, kHeight - 1)); }

bool shown(const eng::Node* n) {
    for (; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

bool inHintLayer(const eng::Node* n) {
    for (; n; n = n->parent())
        if (dynamic_cast<const HintAnimation*>(n)) return true;
    return false;
}

// The pictures the player aims at: sprites on view, not the hint layer's.
template <class F>
void eachAimable(Driver& d, F f) {
    eng::testing::walk(d.engine().director().runningScene(), [&](eng::Node* n) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        if (!s || s->pictureName().empty() || s->opacity() == 0 || !shown(s) || inHintLayer(s)) return;
        f(s);
    });
}

// The picture under a point that the player aims at: the smallest one there (an item rather than
// the shelf or the table it stands on).
std::string pictureUnder(Driver& d, Vec2 p) {
    std::string best;
    float area = 0;
    eachAimable(d, [&](eng::Sprite* s) {
        const eng::Rect box = s->worldBoundingBox();
        if (!box.containsPoint(p)) return;
        const float a = box.size.width * box.size.height;
        if (best.empty() || a < area) {
            best = s->pictureName();
            area = a;
        }
    });
    return best;
}

bool pictureAt(Driver& d, const std::string& picture, Vec2 p) {
    bool found = false;
    eachAimable(d, [&](eng::Sprite* s) {
        if (!found && s->pictureName() == picture && s->worldBoundingBox().containsPoint(p)) found = true;
    });
    return found;
}

bool kitchenScreen(Driver& d) {
    eng::Scene* s = d.engine().director().runningScene();
    if (!s || s->isTransition()) return false;
    for (eng::Node* c : s->children())
        if (dynamic_cast<eng::Layer*>(c)) return dynamic_cast<kitchen::KitchenLayer*>(c) != nullptr;
    return false;
}

uint64_t mix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Roads
// ---------------------------------------------------------------------------------------------

const std::vector<std::string>& roadDishes() {
    static const std::vector<std::string> all = {"samosa", "panipuri", "spaghetti", "macaroni", "noodles",
                                                 "trifle", "brownie",  "milkshake", "salad",    "burger",
                                                 "taco",   "pizza",    "icecream"};
    return all;
}

Road compileRoad(const std::string& dish, const std::vector<eng::ScriptCommand>& script, uint64_t mostFrames) {
    using C = eng::ScriptCommand;
    using In = RoadGesture::Input;
    Road r;
    r.dish = dish;
    // Frames compiled so far, gaps included; what is left of the budget (within an int's range,
    // as gaps are counted in ints).
    uint64_t compiled = 0;
    const uint64_t budget = std::min<uint64_t>(mostFrames, uint64_t(std::numeric_limits<int>::max() / 2));
    auto room = [&]() -> long { return compiled >= budget ? 0 : long(budget - compiled); };
    int gap = 0;
    std::vector<C> sets;
    bool open = false;  // a press of the script's own down/move/up lines is under way
    auto start = [&](int line) -> RoadGesture& {
        r.gestures.emplace_back();
        RoadGesture& g = r.gestures.back();
        g.gap = gap;
        g.line = line;
        g.sets = std::move(sets);
        sets.clear();
        gap = 0;
        return g;
    };
    auto input = [](Event::Kind k, Vec2 at, std::string picture = {}) {
        In i;
        i.kind = k;
        i.at = at;
        i.picture = std::move(picture);
        return i;
    };
    auto classify = [](RoadGesture& g) {
        int moves = 0, empty = 0;
        Vec2 first, last;
        bool haveFirst = false;
        for (const auto& f : g.frames) {
            if (f.empty()) ++empty;
            for (const In& i : f) {
                if (i.kind == Event::Move) ++moves;
                if (i.kind == Event::Down && !haveFirst) {
                    first = i.at;
                    haveFirst = true;
                }
                if (i.kind == Event::Up) last = i.at;
            }
        }
        const bool fromPicture = !g.frames.empty() && !g.frames[0].empty() && !g.frames[0][0].picture.empty();
        g.drag = moves >= 3 && (fromPicture || (last - first).length() > 40);
        g.hold = moves == 0 && empty >= 10 && (last - first).length() < 1;
    };
    for (const C& c : script) {
        if (room() == 0) {
            if (open) classify(r.gestures.back());
            break;
        }
        switch (c.kind) {
            case C::Wait:
            case C::Frames: {
                const long n = std::min(c.kind == C::Wait ? framesOf(c.seconds) : c.frames, room());
                compiled += uint64_t(n);
                if (open)
                    for (long k = 0; k < n; ++k) r.gestures.back().frames.emplace_back();
                else
                    gap += int(n);
                break;
            }
            case C::Down:
                if (open) classify(r.gestures.back());
                start(c.line).frames.push_back({input(Event::Down, {c.x, c.y})});
                open = true;
                ++compiled;
                break;
            case C::Move:
                if (!open) start(c.line);
                r.gestures.back().frames.push_back({input(Event::Move, {c.x, c.y})});
                open = true;
                ++compiled;
                break;
            case C::Up:
                if (!open) start(c.line);
                r.gestures.back().frames.push_back({input(Event::Up, {c.x, c.y})});
                classify(r.gestures.back());
                open = false;
                ++compiled;
                break;
            case C::Tap: {
                RoadGesture& g = start(c.line);
                g.frames.push_back({input(Event::Down, {c.x, c.y})});
                g.frames.push_back({input(Event::Up, {c.x, c.y})});
                compiled += 2;
                break;
            }
            case C::TapNode: {
                RoadGesture& g = start(c.line);
                g.frames.push_back({input(Event::Down, {}, c.text)});
                g.frames.push_back({input(Event::Up, {}, c.text)});
                compiled += 2;
                break;
            }
            case C::Drag:
            case C::DragNode: {
                RoadGesture& g = start(c.line);
                const std::string pic = c.kind == C::DragNode ? c.text : std::string();
                const Vec2 from(c.x, c.y), to = c.kind == C::DragNode ? Vec2(c.x, c.y) : Vec2(c.x2, c.y2);
                g.frames.push_back({input(Event::Down, from, pic)});
                const long n = std::max(1L, std::min(framesOf(c.seconds), room()));
                compiled += uint64_t(n) + 2;
                for (long k = 1; k <= n; ++k) {
                    In m = input(Event::Move, to, pic);
                    m.args = {std::to_string(double(k) / double(n))};  // the share of the way from the picture
                    if (pic.empty()) {
                        m.at = from + (to - from) * float(double(k) / double(n));
                        m.args.clear();
                    }
                    g.frames.push_back({m});
                }
                g.frames.push_back({input(Event::Up, to)});
                classify(g);
                break;
            }
            case C::Back:
                start(c.line).frames.push_back({input(Event::Back, {})});
                ++compiled;
                break;
            case C::Callback: {
                In i = input(Event::Callback, {});
                i.name = c.text;
                i.args = c.args;
                start(c.line).frames.push_back({i});
                ++compiled;
                break;
            }
            case C::Set: sets.push_back(c); break;
            case C::Quit: r.tail = gap; return r;
            default: break;  // the expectations: the player sees for itself
        }
    }
    r.tail = gap;
    return r;
}

RoadReport playRoadImpl(Driver& d, const Road& road, uint64_t seed, uint64_t frames, Slips slips, Mix mix,
                        bool record, Road* learn);

const Road* road(const std::string& dish) {
    static std::map<std::string, std::unique_ptr<Road>> roads;
    auto it = roads.find(dish);
    if (it != roads.end()) return it->second.get();
    std::unique_ptr<Road> r;
    if (std::find(roadDishes().begin(), roadDishes().end(), dish) != roadDishes().end()) {
        std::ifstream f(repoRoot() / "scripts" / (dish + ".txt"));
        const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::vector<eng::ScriptCommand> cmds;
        eng::ScriptError err;
        if (f && eng::parseScript(text, cmds, err)) {
            r = std::make_unique<Road>(compileRoad(dish, cmds));
            Driver clean(packageOptions());
            Road seen = *r;
            playRoadImpl(clean, *r, 0, 0, Slips::none(), Mix{}, false, &seen);
            *r = std::move(seen);
        }
    }
    return roads.emplace(dish, std::move(r)).first->second.get();
}

// ---------------------------------------------------------------------------------------------
// The player
// ---------------------------------------------------------------------------------------------

namespace {

// An input as it is sent; some are aimed when they are sent (the settings overlay's buttons).
struct Planned {
    enum Aim { Given, Home, Yes, No };
    Event e;
    Aim aim = Given;
};
using Frame = std::vector<Planned>;

class RoadPlayer {
public:
    RoadPlayer(Driver& d, const Road& road, uint64_t seed, Slips s, Mix mix, bool record, Road* learn,
               bool exact = false)
        : d_(d), road_(road), learn_(learn), exact_(exact), m_(d, seed, mix), inv_(d), s_(s), seed_(seed),
          state_(mix64(seed ^ 0x726f6164ULL)), setsDone_(road.gestures.size(), false),
          stalls_(0) {
        m_.record(record);
        r_.length = road.gestures.size();
        trace_ = std::getenv("ROAD_TRACE") != nullptr && !learn;
    }

    RoadReport run(uint64_t frames) {
        const uint64_t most = frames ? frames : kLongestRoad;
        d_.launchGame();
        inv_.rebase();
        coinsSeen_ = d_.store().getIntegerForKey("CoinValue");
        beginWait(0);
        uint64_t n = 0;
        for (; n < most; ++n) {
            if ((frames == 0 || exact_) && mode_ == Mode::Done && left_ <= 0 && aside_.empty()) break;
            step();
            if (!observe(d_, m_, inv_, r_, seed_) && !learn_) {
                ++n;
                break;
            }
        }
        r_.frames = n;
        tally(d_, m_, inv_, r_);
        if (learn_) {
            learn_->frames = n;
            learn_->screen = d_.sceneClass();
            learn_->coins = d_.store().getIntegerForKey("CoinValue");
            learn_->fault = r_.fault;
        }
        return r_;
    }

private:
    enum class Mode { Wait, Gesture, Search, Lost, Done };
    enum class GestureSlip { None, Twice, ShortDrop, HoldTiming, HoldTrip };

    uint64_t next() { return mix64(state_++); }
    int below(int n) { return n <= 1 ? 0 : int(next() % uint64_t(n)); }
    bool chance(int perMille) { return below(1000) < perMille; }
    float between(float lo, float hi) { return lo + (hi - lo) * float(double(next() >> 11) / double(1ULL << 53)); }

    // --- sending --------------------------------------------------------------------------

    static Planned plain(Event::Kind k, Vec2 at = {}) {
        Planned p;
        p.e.kind = k;
        p.e.at = at;
        return p;
    }

    static Vec2 centre(const eng::Node* n) { return Driver::tapPoint(n); }

    void sendFrame(const Frame& f) {
        for (Planned p : f) {
            if (p.aim != Planned::Given) {
                if (!setting) continue;
                const eng::Node* b = p.aim == Planned::Home  ? setting->homeButton()
                                     : p.aim == Planned::Yes ? setting->yesButton()
                                                             : setting->noButton();
                if (!b) continue;
                p.e.at = centre(b);
            }
            if ((p.e.kind == Event::Down) && m_.touchDown()) continue;  // a second finger is ignored anyway
            m_.send(p.e);
            if (p.e.kind == Event::Relaunch) inv_.relaunched();
        }
    }

    // --- the road -------------------------------------------------------------------------

    const RoadGesture& at(size_t g) const { return road_.gestures[g]; }

    // The first node with the picture that a player sees: shown, and not shrunk to nothing (the tools
    // of a page not on view keep their visibility at scale 0).
    const eng::Node* onView(const std::string& picture) const {
        for (const eng::Node* n : d_.findAll(picture)) {
            if (!n->isEffectivelyVisible()) continue;
            const eng::Rect box = n->worldBoundingBox();
            if (box.size.width > 0 && box.size.height > 0) return n;
        }
        return nullptr;
    }

    // Where a gesture's first touch lands now (a picture's centre), or false.
    bool firstPoint(const RoadGesture& g, Vec2& out) const {
        for (const auto& f : g.frames)
            for (const RoadGesture::Input& i : f) {
                if (i.kind != Event::Down && i.kind != Event::Move && i.kind != Event::Up) return false;
                if (!i.picture.empty()) {
                    const eng::Node* n = onView(i.picture);
                    if (!n) return false;
                    out = centre(n);
                } else {
                    out = i.at;
                }
                return true;
            }
        return false;
    }

    bool fits(size_t j) {
        const char* why = misfit(j);
        if (traceFits_ && why) std::fprintf(stderr, "[%llu] road: gesture %zu (line %d) does not fit: %s\n",
                                        static_cast<unsigned long long>(m_.now()), j, at(j).line, why);
        return why == nullptr;
    }

    // Why gesture j does not fit the screen now, or null. Its progress alone, or with its picture.
    const char* misfit(size_t j, bool picture = true) {
        const RoadGesture& g = at(j);
        if (inv_.screen() != g.screen) return "another screen";
        if (kitchenScreen(d_) && (StoerString.size() != g.ratings || stars_ != g.stars)) {
            if (traceFits_)
                std::fprintf(stderr, "  ratings %zu stars %d, the road had %zu and %d\n", StoerString.size(), stars_,
                             g.ratings, g.stars);
            return "the dish is elsewhere";
        }
        if (items_ != g.items && inv_.screen() == "SupermarketView1") {
            if (traceFits_) std::fprintf(stderr, "  items %d, the road had %d\n", items_, g.items);
            return "other items bought";
        }
        if (!picture || g.target.empty()) return nullptr;
        const bool onPicture = !g.frames.empty() && !g.frames[0].empty() && !g.frames[0][0].picture.empty();
        if (onPicture) return onView(g.target) ? nullptr : "its picture is not on view";
        if (pictureAt(d_, g.target, g.from)) return nullptr;
        if (traceFits_)
            std::fprintf(stderr, "  wanted \"%s\" at (%.0f, %.0f), found \"%s\"\n", g.target.c_str(), double(g.from.x),
                         double(g.from.y), pictureUnder(d_, g.from).c_str());
        return "its target is not under the touch";
    }

    bool progressFits(size_t j) { return misfit(j, false) == nullptr; }

    // How far the dish has got: stars flown on this screen ("ToolCompletionPar.mp3" plays with each)
    // and list items bought since the dish was paid. Read after every frame.
    void readProgress() {
        eng::Scene* s = d_.engine().director().runningScene();
        const uint64_t scene = s ? s->serial() : 0;
        const auto& log = d_.audio().log();
        if (log.size() < logSeen_) logSeen_ = 0;  // a relaunch: a new engine's log
        for (; logSeen_ < log.size(); ++logSeen_)
            if (log[logSeen_].kind == eng::SoundEvent::Play && log[logSeen_].file == "ToolCompletionPar.mp3") ++stars_;
        if (scene != progressScene_ && !(s && s->isTransition())) {
            progressScene_ = scene;
            stars_ = 0;
        }
        const int coins = d_.store().getIntegerForKey("CoinValue");
        const int spent = coinsSeen_ - coins;
        if (spent == 2 || spent == 3 || spent == 5) ++items_;
        else if (spent >= 10) items_ = 0;  // a dish paid in the book
        coinsSeen_ = coins;
    }

    void note(const char* what, size_t j) {
        if (trace_)
            std::fprintf(stderr, "[%llu] road: %s %zu (line %d) on %s\n", static_cast<unsigned long long>(m_.now()),
                         what, j, j < road_.gestures.size() ? at(j).line : 0, inv_.screen().c_str());
    }

    // The gesture's frames as they go out now, with its slip.
    std::deque<Frame> build(size_t j, GestureSlip slip) {
        const RoadGesture& g = at(j);
        std::deque<Frame> out;
        // A picture is found when the gesture starts; a drag from it moves its share of the way.
        Vec2 from;
        bool haveFrom = false;
        for (const auto& f : g.frames) {
            Frame fr;
            for (const RoadGesture::Input& i : f) {
                Planned p = plain(i.kind, i.at);
                if (i.kind == Event::Callback) {
                    p.e.name = i.name;
                    p.e.args = i.args;
                } else if (!i.picture.empty()) {
                    if (!haveFrom) {
                        const eng::Node* n = onView(i.picture);
                        if (!n) return {};
                        from = centre(n);
                        haveFrom = true;
                    }
                    p.e.at = i.kind == Event::Move && !i.args.empty() ? from + (i.at - from) * std::stof(i.args[0]) : from;
                }
                fr.push_back(p);
            }
            out.push_back(std::move(fr));
        }
        switch (slip) {
            case GestureSlip::Twice: {
                std::deque<Frame> again = out;
                for (int k = 1 + below(g.drag ? 6 : 4); k > 0; --k) out.emplace_back();
                out.insert(out.end(), again.begin(), again.end());
                break;
            }
            case GestureSlip::ShortDrop: shortDrop(out); break;
            case GestureSlip::HoldTiming: {
                // Let go up to a second early or late.
                const int shift = int(between(-60, 60));
                if (out.size() < 3) break;
                if (shift > 0)
                    out.insert(out.end() - 1, size_t(shift), Frame{});
                else
                    for (int k = 0; k < -shift && out.size() > 3; ++k) out.erase(out.end() - 2);
                break;
            }
            case GestureSlip::HoldTrip: {
                // A call comes in while the finger is down: the platform cancels the touch, the
                // app goes to the background and comes back; the rest of the hold presses nothing.
                if (out.size() < 4) break;
                const size_t k = 1 + size_t(below(int(out.size()) - 2));
                Vec2 down = out.front().empty() ? Vec2() : out.front().front().e.at;
                Frame trip = {plain(Event::Cancel, down), plain(Event::Background)};
                std::deque<Frame> away;
                away.push_back(trip);
                for (int w = 20 + below(160); w > 0; --w) away.emplace_back();
                away.push_back({plain(Event::Foreground)});
                out.insert(out.begin() + long(k), away.begin(), away.end());
                break;
            }
            case GestureSlip::None: break;
        }
        return out;
    }

    // A drag let go short of its target; the item taken again at once, on its way back, and
    // carried on to the target.
    void shortDrop(std::deque<Frame>& out) {
        std::vector<Vec2> path;
        for (const Frame& f : out)
            for (const Planned& p : f)
                if (p.e.kind == Event::Down || p.e.kind == Event::Move || p.e.kind == Event::Up) path.push_back(p.e.at);
        if (path.size() < 5) return;
        const Vec2 from = path.front(), to = path.back();
        const size_t moves = path.size() - 2;
        const size_t cut = std::max<size_t>(1, size_t(float(moves) * between(0.3f, 0.8f)));
        const Vec2 letGo = path[cut];
        std::deque<Frame> d;
        d.push_back({plain(Event::Down, from)});
        for (size_t k = 1; k < cut; ++k) d.push_back({plain(Event::Move, path[k])});
        d.push_back({plain(Event::Up, letGo)});
        const int wait = 1 + below(20);
        for (int k = 0; k < wait; ++k) d.emplace_back();
        // Where the player presses again: the item's rest, or a point on its way back.
        const Vec2 again =
            below(2) ? from : letGo + (from - letGo) * std::min(1.0f, float(wait + 1) / 30.0f);
        d.push_back({plain(Event::Down, again)});
        const int rest = std::max(4, int(moves - cut));
        for (int k = 1; k <= rest; ++k) d.push_back({plain(Event::Move, again + (to - again) * (float(k) / float(rest)))});
        d.push_back({plain(Event::Up, to)});
        out = std::move(d);
    }

    void learnGesture(size_t j) {
        RoadGesture& g = learn_->gestures[j];
        g.screen = inv_.screen();
        g.ratings = kitchenScreen(d_) ? StoerString.size() : 0;
        g.stars = kitchenScreen(d_) ? stars_ : 0;
        g.items = items_;
        Vec2 p;
        if (!firstPoint(at(j), p)) return;
        g.from = p;
        const bool onPicture = !g.frames.empty() && !g.frames[0].empty() && !g.frames[0][0].picture.empty();
        g.target = onPicture ? g.frames[0][0].picture : pictureUnder(d_, p);
    }

    // --- the road's clock ------------------------------------------------------------------

    void applySets(size_t j) {
        if (j >= setsDone_.size() || setsDone_[j]) return;
        setsDone_[j] = true;
        for (const eng::ScriptCommand& c : at(j).sets) {
            eng::Store& st = d_.store();
            if (c.type == "bool")
                st.setBoolForKey(c.text, c.value == "true" || c.value == "1");
            else if (c.type == "int")
                st.setIntegerForKey(c.text, int(std::strtol(c.value.c_str(), nullptr, 10)));
            else if (c.type == "float")
                st.setFloatForKey(c.text, float(std::strtod(c.value.c_str(), nullptr)));
            else
                st.setStringForKey(c.text, c.value);
        }
    }

    // Waits for gesture g after `gap` frames, drawing the slips of the wait and of the gesture.
    void beginWait(size_t g, int gap = -1) {
        g_ = g;
        if (g_ >= road_.gestures.size()) {
            mode_ = Mode::Done;
            left_ = road_.tail;
            return;
        }
        setsDue_ = g_;  // set as the next frame begins, as the runner does between frames
        mode_ = Mode::Wait;
        hunts_ = 0;
        left_ = gap >= 0 ? gap : at(g_).gap;
        slip_ = GestureSlip::None;
        if (chance(s_.gesture)) drawGestureSlip();
        if (chance(s_.gap)) drawGapSlip();
    }

    // The slip of a gesture, by what the gesture is: a drag is mostly let go short, a hold let go
    // early or late (or cut off by a call), a tap made early, late or twice.
    void drawGestureSlip() {
        const RoadGesture& g = at(g_);
        ++r_.slips;
        if (trace_) std::fprintf(stderr, "[%llu] road: a slip in gesture %zu\n", static_cast<unsigned long long>(m_.now()), g_);
        const int roll = below(100);
        auto shift = [&] { left_ = std::max(0, left_ + int(between(-60, 60))); };
        if (g.drag) {
            if (roll < s_.dragShort) slip_ = GestureSlip::ShortDrop;
            else if (roll < s_.dragShort + s_.dragTwice) slip_ = GestureSlip::Twice;
            else shift();
        } else if (g.hold) {
            if (roll < s_.holdTiming) slip_ = GestureSlip::HoldTiming;
            else if (roll < s_.holdTiming + s_.holdTrip) slip_ = GestureSlip::HoldTrip;
            else shift();
        } else {
            if (roll < s_.tapTwice) slip_ = GestureSlip::Twice;
            else shift();
        }
    }

    void drawGapSlip() {
        int roll = below(s_.strayNear + s_.strayUsed + s_.strayPage + s_.back + s_.home + s_.appSwitch + s_.relaunch);
        auto take = [&](int share) {
            if (roll < share) return true;
            roll -= share;
            return false;
        };
        if (left_ < 4) return;
        const int due = below(left_ - 2);
        ++r_.slips;
        if (trace_) std::fprintf(stderr, "[%llu] road: a slip before gesture %zu\n", static_cast<unsigned long long>(m_.now()), g_);
        Vec2 p;
        if (take(s_.strayNear)) {
            if (!firstPoint(at(g_), p)) return;
            const float r = between(25, 70), a = between(0, 6.2832f);
            strayTap(due, clampToView(p + Vec2(r * std::cos(a), r * std::sin(a))));
        } else if (take(s_.strayUsed)) {
            std::vector<Vec2> used;
            for (size_t j = 0; j < g_; ++j)
                if (at(j).screen == inv_.screen() && !at(j).target.empty()) used.push_back(at(j).from);
            if (used.empty()) return;
            strayTap(due, used[size_t(below(int(used.size())))]);
        } else if (take(s_.strayPage)) {
            std::vector<Vec2> buttons;
            for (const char* b : {"CommonPaneldownBtn.png", "CommonPanelupBtn.png"})
                if (const eng::Node* n = onView(b)) buttons.push_back(centre(n));
            if (buttons.empty()) return;
            strayTap(due, buttons[size_t(below(int(buttons.size())))]);
        } else if (take(s_.back)) {
            stray_.push_back({due, {plain(Event::Back)}});
        } else if (take(s_.home)) {
            const bool yes = chance(s_.homeYes);
            std::deque<Frame> f;
            Planned home = plain(Event::Down);
            home.aim = Planned::Home;
            f.push_back({home});
            home.e.kind = Event::Up;
            f.push_back({home});
            for (int k = 50 + below(40); k > 0; --k) f.emplace_back();
            Planned answer = plain(Event::Down);
            answer.aim = yes ? Planned::Yes : Planned::No;
            f.push_back({answer});
            answer.e.kind = Event::Up;
            f.push_back({answer});
            for (int k = 70; k > 0; --k) f.emplace_back();
            interlude(due, std::move(f));
        } else if (take(s_.appSwitch)) {
            std::deque<Frame> f;
            f.push_back({plain(Event::Background)});
            for (int k = 20 + below(160); k > 0; --k) f.emplace_back();
            f.push_back({plain(Event::Foreground)});
            for (int k = 10; k > 0; --k) f.emplace_back();
            interlude(due, std::move(f));
        } else {
            std::deque<Frame> f;
            f.push_back({plain(Event::Relaunch)});
            interlude(due, std::move(f));
        }
    }

    void strayTap(int due, Vec2 p) {
        stray_.push_back({due, {plain(Event::Down, p)}});
        stray_.push_back({due + 1, {plain(Event::Up, p)}});
    }

    void interlude(int due, std::deque<Frame> f) {
        pendingAside_ = std::move(f);
        asideDue_ = due;
    }

    // --- one frame ----------------------------------------------------------------------------

    void perform(size_t j) {
        if (trace_ && slip_ != GestureSlip::None)
            std::fprintf(stderr, "[%llu] road: gesture %zu with slip %d\n", static_cast<unsigned long long>(m_.now()), j,
                         int(slip_));
        doing_ = build(j, slip_);
        slip_ = GestureSlip::None;
        if (doing_.empty() && exact_) {
            // As written, or not at all: a picture that is not on view skips the gesture.
            g_ = j;
            gestureDone();
            return;
        }
        if (doing_.empty()) {
            mode_ = Mode::Search;
            searched_ = 0;
            return;
        }
        if (learn_) learnGesture(j);
        note("gesture", j);
        mode_ = Mode::Gesture;
        g_ = j;
        sendFrame(doing_.front());
        doing_.pop_front();
    }

    void gestureDone() {
        if (g_ + 1 > frontier_) {
            frontier_ = g_ + 1;
            stalls_ = 0;
        }
        r_.reached = std::max(r_.reached, g_ + 1);
        beginWait(g_ + 1);
    }

    // The gesture that fits near g, ahead first; else the nearest whose progress fits (its picture
    // may be on another page). Going back, each stall reaches one gesture further back among those
    // that fit (a step that did not take may lie behind one that looks the same).
    bool nearby(size_t g, size_t& out) {
        for (bool picture : {true, false}) {
            auto ok = [&](size_t j) { return picture ? fits(j) : progressFits(j); };
            for (size_t k = 1; k <= kLookAhead && g + k < road_.gestures.size(); ++k)
                if (ok(g + k)) return out = g + k, true;
            size_t skip = size_t(stalls_), last = 0;
            bool any = false;
            for (size_t k = 0; k <= kLookBack && k <= g; ++k) {
                if (!ok(g - k)) continue;
                out = last = g - k;
                any = true;
                if (skip-- == 0) return true;
            }
            if (any) return out = last, true;
        }
        return false;
    }

    // The gesture that fits anywhere on the road: from a little before the last place on, else
    // from the start.
    bool anywhere(size_t& out) {
        const size_t from = g_ > kLookBack ? g_ - kLookBack : 0;
        for (size_t j = from; j < road_.gestures.size(); ++j)
            if (fits(j)) return out = j, true;
        for (size_t j = 0; j < from; ++j)
            if (fits(j)) return out = j, true;
        return false;
    }

    // On the gesture's screen with the progress it expects, but its picture is not where it was: a
    // page button on view is tapped (down three times, then up). False when there is none.
    bool huntPage() {
        if (!progressFits(g_)) return false;
        return turnPage(hunts_ < kMostPageTurns / 2 ? "CommonPaneldownBtn.png" : "CommonPanelupBtn.png");
    }

    bool turnPage(const char* button) {
        const eng::Node* b = onView(button);
        if (!b || m_.touchDown()) return false;
        note(button, g_);
        const Vec2 p = centre(b);
        m_.send(plain(Event::Down, p).e);
        aside_.push_back({plain(Event::Up, p)});
        return true;
    }

    void lose() {
        note("lost at", g_);
        ++r_.lost;
        mode_ = Mode::Lost;
        nextLook_ = m_.now() + kLookEvery;
    }

    void step() {
        if (setsDue_ != ~size_t(0)) {
            applySets(setsDue_);
            setsDue_ = ~size_t(0);
        }
        readProgress();
        // An interlude stops the road's clock: the overlay's question, a trip to the background.
        if (!aside_.empty()) {
            sendFrame(aside_.front());
            aside_.pop_front();
            m_.idle();
            return;
        }
        switch (mode_) {
            case Mode::Wait: {
                if (!pendingAside_.empty() && asideDue_-- <= 0 && !m_.touchDown()) {
                    aside_ = std::move(pendingAside_);
                    pendingAside_.clear();
                    sendFrame(aside_.front());
                    aside_.pop_front();
                    m_.idle();
                    return;
                }
                for (auto it = stray_.begin(); it != stray_.end();) {
                    if (it->first-- <= 0) {
                        sendFrame(it->second);
                        it = stray_.erase(it);
                    } else {
                        ++it;
                    }
                }
                if (left_ > 0) {
                    --left_;
                    m_.idle();
                    return;
                }
                stray_.clear();
                pendingAside_.clear();
                m_.dropPlan();
                if (learn_ || exact_ || fits(g_)) {
                    perform(g_);
                } else {
                    mode_ = Mode::Search;
                    searched_ = 0;
                }
                m_.idle();
                if (mode_ == Mode::Gesture && doing_.empty()) gestureDone();
                return;
            }
            case Mode::Gesture:
                sendFrame(doing_.front());
                doing_.pop_front();
                m_.idle();
                if (doing_.empty()) gestureDone();
                return;
            case Mode::Search: {
                if (fits(g_)) {
                    perform(g_);
                } else if (++searched_ % kPageEvery == 0 && hunts_ < kMostPageTurns && huntPage()) {
                    // The picture may be on another page: turn one and look again.
                    ++hunts_;
                } else if (searched_ > kPatience + hunts_ * kPageEvery && triedAnyway_ != g_ && progressFits(g_)) {
                    // The dish is where the gesture expects it, but what is under the touch looks
                    // otherwise (an item back at its rest still showing the picture it was carried
                    // with): made anyway, once.
                    triedAnyway_ = g_;
                    note("makes anyway", g_);
                    perform(g_);
                } else if (searched_ > kPatience + hunts_ * kPageEvery) {
                    size_t j = 0;
                    traceFits_ = trace_;
                    const bool near = nearby(g_, j);
                    traceFits_ = false;
                    if (!near || (j <= g_ && stalls_ >= kMostRetries)) {
                        // Nothing fits, or gone back again and again without getting further: the
                        // road no longer fits this play.
                        lose();
                    } else {
                        note("goes on from", j);
                        ++r_.found;
                        // Made before and it did not take: the panel may show another page (the
                        // list's, the tools'): turn one, forward twice, then back, before trying again.
                        bool turned = false;
                        if (j <= g_ && ++stalls_ > 1)
                            turned = turnPage(stalls_ <= 3 ? "CommonPaneldownBtn.png" : "CommonPanelupBtn.png");
                        beginWait(j, turned ? kPageEvery : 10 + below(20));
                    }
                }
                m_.idle();
                if (mode_ == Mode::Gesture && doing_.empty()) gestureDone();
                return;
            }
            case Mode::Done:
                if (left_ > 0) {
                    --left_;
                    m_.idle();
                    return;
                }
                if (learn_ || exact_) {
                    m_.idle();
                    return;
                }
                // The road is done: the player goes on as the monkey, and may take the road up again.
                mode_ = Mode::Lost;
                nextLook_ = m_.now() + kLookEvery;
                [[fallthrough]];
            case Mode::Lost: {
                if (!m_.planned() && !m_.touchDown() && m_.now() >= nextLook_) {
                    nextLook_ = m_.now() + kLookEvery;
                    size_t j = 0;
                    if (anywhere(j)) {
                        note("found again at", j);
                        ++r_.found;
                        stalls_ = 0;
                        frontier_ = j;
                        beginWait(j, 20 + below(30));
                        m_.idle();
                        return;
                    }
                }
                m_.step();
                return;
            }
        }
    }

    Driver& d_;
    const Road& road_;
    Road* learn_;
    bool exact_;
    Monkey m_;
    Invariants inv_;
    Slips s_;
    uint64_t seed_;
    uint64_t state_;
    RoadReport r_;
    Mode mode_ = Mode::Wait;
    size_t g_ = 0;
    int left_ = 0;
    int searched_ = 0;
    int hunts_ = 0;
    size_t triedAnyway_ = ~size_t(0);
    size_t setsDue_ = ~size_t(0);  // the gesture whose store entries the next frame sets first
    uint64_t nextLook_ = 0;
    GestureSlip slip_ = GestureSlip::None;
    std::deque<Frame> doing_, aside_, pendingAside_;
    int asideDue_ = 0;
    std::vector<std::pair<int, Frame>> stray_;
    std::vector<bool> setsDone_;
    size_t frontier_ = 0;  // the furthest gesture made since the player last found its place
    int stalls_;  // times the player went back without getting past the furthest gesture
    bool trace_ = false, traceFits_ = false;
    // Progress (readProgress).
    size_t logSeen_ = 0;
    uint64_t progressScene_ = 0;
    int stars_ = 0, items_ = 0, coinsSeen_ = 0;
};

}  // namespace

RoadReport playRoadImpl(Driver& d, const Road& road, uint64_t seed, uint64_t frames, Slips slips, Mix mix,
                        bool record, Road* learn) {
    RoadPlayer p(d, road, seed, slips, mix, record, learn);
    return p.run(frames);
}

RoadReport playRoad(Driver& d, const Road& road, uint64_t seed, uint64_t frames, Slips slips, Mix mix, bool record) {
    return playRoadImpl(d, road, seed, frames, slips, mix, record, nullptr);
}

RoadReport playExactly(Driver& d, const Road& road, uint64_t most) {
    RoadPlayer p(d, road, 0, Slips::none(), Mix{}, false, nullptr, true);
    return p.run(most);
}

}  // namespace monkey
