/*
 * Drives an engine frame by frame beside a fake Java side, feeds it touches and keys, and looks up
 * what its scene shows. Input is only queued; the next step takes it, so each gesture is a series
 * of queue, step, queue, step. A relaunch or kill drops the engine and makes another over the same
 * store path, and the frames of dropped engines are added up so that run time goes on. The tracer
 * turns new log records into text, while play() and playUntil() carry out parsed script commands
 * through the same driver.
 */
#include "engine/testing/driver.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <iterator>

#include "engine/platform.h"
#include "engine/whole_number.h"

namespace eng::testing {

namespace fs = std::filesystem;

namespace {

// Frames for t seconds: ceil(60 t), with a little room for float round-off (0.1 * 60).
long framesFor(double seconds) {
    // Written as a negated comparison so that NaN gives 0 frames too, like zero and negative
    // times.
    if (!(seconds > 0)) return 0;
    // 0.51 s is 30.6 frames and gives 31; 0.5 s gives 30. The subtracted millionth keeps a product
    // a hair above a whole number from costing one more frame.
    return long(std::ceil(seconds * 60 - 1e-6));
}

// Gives the new directory's path, or an empty string when it cannot be made.
std::string makeTempDir() {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/tumblestew-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, zero-terminated buffer
    // of its own.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) return {};
    return buf.data();
}

// Printable one-line form of arbitrary bytes.
std::string printable(const std::string& s) {
    std::string out;
    // Unsigned, so that bytes from 0x80 up are not negative and taken for control characters; they
    // pass unchanged, which keeps UTF-8 text readable.
    for (unsigned char c : s) {
        // The backslash is doubled so that a real newline, shown as \x0a, differs from the four
        // characters \x0a in the text, shown as \\x0a.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            // Room for the four characters of one escape and the terminating zero.
            char b[5];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Engine and game
// ---------------------------------------------------------------------------------------------

Driver::Driver(DriverOptions o) : opt_(std::move(o)) {
    // A directory is made only when the caller left out one of the two paths. A non-empty tmp_
    // also tells the destructor that there is a directory to remove; paths given by the caller are
    // left in place.
    if (opt_.resources.empty() || opt_.store.empty()) tmp_ = makeTempDir();
    if (opt_.resources.empty()) {
        resources_ = tmp_ + "/resources";
        std::error_code ec;
        fs::create_directories(resources_, ec);
    } else {
        resources_ = opt_.resources;
    }
    storePath_ = opt_.store.empty() ? tmp_ + "/store" : opt_.store;
    make();
}

// The engine goes first, while the fake Java side and the directory that may hold its store still
// exist. The directory goes last.
Driver::~Driver() {
    engine_.reset();
    // Work queued by callbacks of this test must not run in the next one.
    clearMainThreadQueue();
    fakejava::reset();
    if (!tmp_.empty()) {
        std::error_code ec;
        fs::remove_all(tmp_, ec);
    }
}

// Builds an engine from the stored options, with the Java records cleared before its constructor
// can add to them. The attach function runs last, on a complete engine; it is not set yet when the
// constructor calls this.
void Driver::make() {
    fakejava::reset();
    EngineOptions eo;
    eo.resources = resources_;
    eo.manifest = opt_.manifest;
    eo.store = storePath_;
    eo.seed = opt_.seed;
    engine_ = std::make_unique<Engine>(eo);
    if (attach_) attach_(*engine_);
}

// Adds up the old engine's frames before it is gone: 100 frames, a replacement and 20 more give
// runFrames() 120 and frameCount() 20.
void Driver::replace(bool flush) {
    earlierFrames_ += engine_->frame();
    // Read when the engine goes: true is a clean exit, false leaves the store as a killed app
    // would.
    engine_->flushOnExit = flush;
    // Dropped before make(), so that the old engine has finished with the store file when the new
    // one opens it. Assigning the new engine straight over it would have both alive at once.
    engine_.reset();
    make();
}

// The function is kept for the engines of later relaunches and also called now, as the present
// engine was made before it was known. An empty function ends the attaching.
void Driver::onEngine(std::function<void(Engine&)> attach) {
    attach_ = std::move(attach);
    if (attach_) attach_(*engine_);
}

// The app's state is reset before each start, since it outlives the engine within one process. The
// launch count is how the tracer learns that a new game began.
void Driver::launchGame() {
    appReset();
    appStart(fakejava::env());
    engine_->launch();
    drainAutoreleasePool();
    launched_ = true;
    ++launches_;
}

void Driver::run(Scene* s) {
    engine_->director().runWithScene(s);
    drainAutoreleasePool();
}

// Launches a game again only if one was launched before; a driver that just ran a scene of its own
// gets a bare new engine.
void Driver::relaunch() {
    replace(true);
    if (launched_) launchGame();
}

// Leaves the new engine without a game, whatever ran before; the caller follows with launchGame()
// when it wants one.
void Driver::kill() { replace(false); }

// ---------------------------------------------------------------------------------------------
// Frames and input
// ---------------------------------------------------------------------------------------------

void Driver::frame(int n) {
    for (int i = 0; i < n; ++i) engine_->step();
}

void Driver::seconds(double t) { frame(int(framesFor(t))); }

// Steps first and asks afterwards, so a condition that already holds still costs one frame, and
// maxFrames 0 gives false without asking.
bool Driver::until(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        engine_->step();
        if (cond()) return true;
    }
    return false;
}

uint64_t Driver::frameCount() const { return engine_->frame(); }

// Frames over all engines of this driver, where frameCount() starts again with each engine.
uint64_t Driver::runFrames() const { return earlierFrames_ + engine_->frame(); }

// The touch queue takes view coordinates, while callers give points in the scene's coordinates.
static Vec2 toView(Engine& e, Vec2 p) { return e.director().convertToUI(p); }

void Driver::down(Vec2 p) { engine_->queueTouch(Engine::TouchPhase::Began, toView(*engine_, p)); }
void Driver::move(Vec2 p) { engine_->queueTouch(Engine::TouchPhase::Moved, toView(*engine_, p)); }
void Driver::up(Vec2 p) { engine_->queueTouch(Engine::TouchPhase::Ended, toView(*engine_, p)); }
void Driver::cancel(Vec2 p) { engine_->queueTouch(Engine::TouchPhase::Cancelled, toView(*engine_, p)); }

// Press and release go into separate frames, so that the game runs a frame with the finger down. A
// tap takes two frames.
void Driver::tap(Vec2 p) {
    down(p);
    frame();
    up(p);
    frame();
}

// Takes one frame for the press, one for each move and one for the release: 0.5 s gives 30 moves
// and 32 frames.
void Driver::drag(Vec2 from, Vec2 to, double seconds) {
    down(from);
    frame();
    // At least one move, so that a drag of no duration still travels and the division below has no
    // zero divisor.
    long n = std::max(1L, framesFor(seconds));
    // Counts from 1 to n, so the first move already leaves the start and the last has the fraction
    // 1, at the target.
    for (long k = 1; k <= n; ++k) {
        float f = float(double(k) / double(n));
        move(from + (to - from) * f);
        frame();
    }
    up(to);
    frame();
}

// Queues both halves of a key press but runs no frame; the caller steps, as back() does.
void Driver::key(int code) {
    engine_->queueKey(code, false);
    engine_->queueKey(code, true);
}

void Driver::back() {
    key(kKeyBack);
    frame();
}

// True only when there was something to deliver and all of it arrived; an empty list counts as not
// delivered.
bool Driver::lastDelivered() const {
    const auto& d = engine_->lastDeliveries();
    if (d.empty()) return false;
    for (const auto& x : d)
        if (!x.delivered) return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

void walk(Node* root, const std::function<void(Node*)>& fn) {
    if (!root) return;
    // The nodes are gathered before the first call, so fn may change the tree without upsetting
    // the traversal. The pointers are plain, so fn must not destroy a node that is still to come.
    std::vector<Node*> all;
    forEachInDrawOrder(root, [&](Node* n) { all.push_back(n); });
    for (Node* n : all) fn(n);
}

std::string screenClass(Scene* s) {
    if (!s) return "none";
    // A transition names both its sides, each found by the same rule, as in
    // "Transition(MenuLayer->GameLayer)".
    if (s->isTransition()) {
        auto* t = static_cast<TransitionScene*>(s);
        return "Transition(" + screenClass(t->outScene()) + "->" + screenClass(t->inScene()) + ")";
    }
    // The first child that is a Layer names the screen, as scenes are often plain containers;
    // without one the scene's own class does.
    for (Node* c : s->children())
        if (dynamic_cast<Layer*>(c)) return c->className();
    return s->className();
}

namespace {
// shownBy() returns references, so its empty result must be an object that outlives the call.
const std::string kNothingShown;

// What pictureOf gives, without a copy.
const std::string& shownBy(const Node* n) {
    // A label's text counts as its picture, which is why tapNode() and the script commands can
    // find a button by its caption.
    if (auto* s = dynamic_cast<const Sprite*>(n)) return s->pictureName();
    if (auto* l = dynamic_cast<const Label*>(n)) return l->string();
    if (auto* p = dynamic_cast<const ProgressTimer*>(n)) return p->sprite() ? p->sprite()->pictureName() : kNothingShown;
    if (auto* ps = dynamic_cast<const ParticleSystem*>(n)) return ps->file();
    return kNothingShown;
}
}  // namespace

std::string Driver::pictureOf(const Node* n) { return shownBy(n); }

// May still give null when no scene runs; walk() accepts that, and findAll() checks for it.
static Node* rootOr(Engine& e, Node* root) { return root ? root : e.director().runningScene(); }

std::vector<NodeInfo> Driver::nodes(Node* root) const {
    std::vector<NodeInfo> out;
    // Replaced by the actual root, because the depth count below stops there.
    root = rootOr(*engine_, root);
    walk(root, [&](Node* n) {
        NodeInfo i;
        i.node = n;
        i.type = n->className();
        i.picture = pictureOf(n);
        i.position = n->position();
        // A position is in the parent's space, so the parent converts it; a node without a parent
        // is already in world space.
        i.worldPosition = n->parent() ? n->parent()->convertToWorldSpace(n->position()) : n->position();
        i.worldBox = n->worldBoundingBox();
        i.visible = n->isVisible();
        i.effectivelyVisible = n->isEffectivelyVisible();
        i.tag = n->tag();
        i.localZ = n->localZ();
        i.opacity = n->opacity();
        i.runningActions = n->numberOfRunningActions();
        i.name = n->name();
        i.anchor = n->anchorPoint();
        i.contentSize = n->contentSize();
        i.scaleX = n->scaleX();
        i.scaleY = n->scaleY();
        i.rotation = n->rotation();
        i.rotation3D = n->rotation3D();
        i.paused = n->isPaused();
        // Counts the steps up to the root: the root has depth 0, its children 1, even when the
        // root given is itself inside a larger tree.
        for (Node* p = n; p && p != root; p = p->parent()) ++i.depth;
        out.push_back(std::move(i));
    });
    return out;
}

// Matches come in draw order, hidden ones included. Names are compared through references, without
// building a NodeInfo or copying a string for each node.
std::vector<Node*> Driver::findAll(const std::string& picture, Node* root) const {
    std::vector<Node*> out;
    Node* from = rootOr(*engine_, root);
    if (from) forEachInDrawOrder(from, [&](Node* n) {
        if (shownBy(n) == picture) out.push_back(n);
    });
    return out;
}

// Of several visible matches this is the one drawn first, not the topmost.
Node* Driver::findVisible(const std::string& picture, Node* root) const {
    for (Node* n : findAll(picture, root))
        if (n->isEffectivelyVisible()) return n;
    return nullptr;
}

// Prefers a visible match and falls back to the first hidden one, so a result is no proof that the
// node can be seen.
Node* Driver::find(const std::string& picture, Node* root) const {
    auto all = findAll(picture, root);
    for (Node* n : all)
        if (n->isEffectivelyVisible()) return n;
    return all.empty() ? nullptr : all.front();
}

// walk() cannot stop early, so the check on hit keeps the first match and spares the later nodes
// the test.
template <class Pred>
static Node* firstWhere(Node* root, Pred pred) {
    Node* hit = nullptr;
    walk(root, [&](Node* n) {
        if (!hit && pred(n)) hit = n;
    });
    return hit;
}

Node* Driver::findByTag(int tag, Node* root) const {
    return firstWhere(rootOr(*engine_, root), [&](Node* n) { return n->tag() == tag; });
}

Node* Driver::findByName(const std::string& name, Node* root) const {
    return firstWhere(rootOr(*engine_, root), [&](Node* n) { return n->name() == name; });
}

// The cast holds because the test accepts nothing but labels; null stays null.
Label* Driver::findLabel(const std::string& text, Node* root) const {
    return static_cast<Label*>(firstWhere(rootOr(*engine_, root), [&](Node* n) {
        auto* l = dynamic_cast<Label*>(n);
        return l && l->string() == text;
    }));
}

// Compares the reported class name exactly, so a base class's name does not find derived nodes
// that report their own.
Node* Driver::findClass(const std::string& cls, Node* root) const {
    return firstWhere(rootOr(*engine_, root), [&](Node* n) { return cls == n->className(); });
}

Vec2 Driver::tapPoint(const Node* n) { return n->worldBoundingBox().center(); }

// True means that a visible node was found and its centre tapped, not that this node took the
// touch. When none is found, no frame runs.
bool Driver::tapNode(const std::string& picture) {
    Node* n = findVisible(picture);
    if (!n) return false;
    tap(tapPoint(n));
    return true;
}

bool Driver::dragNode(const std::string& picture, Vec2 to, double seconds) {
    Node* n = findVisible(picture);
    if (!n) return false;
    drag(tapPoint(n), to, seconds);
    return true;
}

std::string Driver::sceneClass() const { return screenClass(engine_->director().runningScene()); }

// The name may contain subdirectories, which are made as needed. An existing file is replaced,
// also in a resource directory the caller supplied.
void Driver::addResource(const std::string& name, const std::string& bytes) {
    fs::path p = fs::path(resources_) / name;
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// Trace
// ---------------------------------------------------------------------------------------------

std::string Tracer::take() {
    std::string out;
    Engine& e = d_.engine();
    // The frames of engines before this one. Records carry their own engine's frame, so after 100
    // earlier frames a record of frame 5 is stamped [105].
    const uint64_t earlier = d_.runFrames() - e.frame();
    char stamp[32];
    auto line = [&](uint64_t frame, const std::string& text) {
        std::snprintf(stamp, sizeof stamp, "[%llu] ", static_cast<unsigned long long>(earlier + frame));
        out += stamp;
        out += text;
        out += '\n';
    };
    // Records of the former engine that were not taken before the relaunch are gone, so a complete
    // trace needs a take() before it. The first launch prints no "relaunch" line.
    if (d_.launches() != launch_) {
        // A new game on a new engine: its records start empty.
        if (launch_ > 0) line(0, "relaunch");
        launch_ = d_.launches();
        // These are positions in the logs, each the number of records already reported. The scene
        // is forgotten too, so the new game's first screen is reported even if it has the same
        // name.
        log_ = android_ = java_ = sound_ = 0;
        scene_ = "none";
    }

    // Only the scene at the time of the call is seen, stamped with the current frame. Output is
    // grouped by source, not sorted by frame across sources, so calling this after each frame
    // gives a trace in time order.
    std::string scene = d_.sceneClass();
    if (scene != scene_) {
        scene_ = scene;
        line(e.frame(), "scene " + scene);
    }
    const Logs& logs = e.logs();
    // A log shorter than the position was cleared in between, so it is read from its start; the
    // other logs below are treated alike.
    if (log_ > logs.engine.size()) log_ = 0;
    for (; log_ < logs.engine.size(); ++log_) line(logs.engine[log_].frame, "log " + printable(logs.engine[log_].text));
    if (android_ > logs.android.size()) android_ = 0;
    for (; android_ < logs.android.size(); ++android_) {
        const auto& a = logs.android[android_];
        line(a.frame, "android " + std::to_string(a.priority) + " " + printable(a.tag) + ": " + printable(a.text));
    }
    const auto& calls = fakejava::calls();
    if (java_ > calls.size()) java_ = 0;
    for (; java_ < calls.size(); ++java_) {
        const auto& c = calls[java_];
        std::string t = "java " + printable(c.cls) + "." + printable(c.method) + " " + printable(c.signature);
        for (const auto& a : c.args) t += " \"" + printable(a) + "\"";
        if (!c.found) t += " (missing)";
        line(c.frame, t);
    }
    const auto& sounds = e.audio().log();
    if (sound_ > sounds.size()) sound_ = 0;
    for (; sound_ < sounds.size(); ++sound_) {
        const auto& s = sounds[sound_];
        // Other kinds of sound event print nothing, but the position still moves past them.
        if (s.kind == SoundEvent::Play) {
            line(s.frame, "sound \"" + printable(s.file) + "\" id=" + std::to_string(s.id) + (s.loop ? " loop" : "") +
                              (s.silent ? " silent" : ""));
        } else if (s.kind == SoundEvent::MusicPlay) {
            line(s.frame, "music \"" + printable(s.file) + "\"" + (s.loop ? " loop" : "") + (s.silent ? " silent" : ""));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Script player
// ---------------------------------------------------------------------------------------------

namespace {

// The comma expressions store the value and then return true for success, so "false" is a
// successful parse; v is untouched on failure.
bool parseBool(const std::string& s, bool& v) {
    if (s == "true" || s == "1") return v = true, true;
    if (s == "false" || s == "0") return v = false, true;
    return false;
}

bool parseNumber(const std::string& s, double& v) {
    // strtod reads an empty string as 0 with its end at the terminator, which the check below
    // would accept.
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    // The whole text must be a finite number: "12x", "inf" and "nan" are refused.
    return end && *end == '\0' && std::isfinite(v);
}

// Empty when the stored entry matches, else why not.
std::string compareStored(Store& st, const std::string& key, const std::string& want) {
    const Store::Value* v = st.find(key);
    if (!v) return "\"" + printable(key) + "\" is not stored";
    std::string have;
    bool same = false;
    // The type of the stored entry decides how the text is compared: "1.0" matches an Int 1, but
    // not a String "1".
    switch (v->type) {
        case Store::Type::Bool: {
            bool b = st.getBoolForKey(key), w;
            have = b ? "true" : "false";
            // w has a value only when the parse succeeded, so it is read after that; the number
            // cases below keep the same order.
            same = parseBool(want, w) && w == b;
            break;
        }
        case Store::Type::Int: {
            int i = st.getIntegerForKey(key);
            double w;
            have = std::to_string(i);
            // Compared as doubles, which hold a 32-bit int exactly: "3.0" matches 3, and "3.5" is
            // not cut down to it.
            same = parseNumber(want, w) && w == double(i);
            break;
        }
        case Store::Type::Float: {
            float f = st.getFloatForKey(key);
            double w;
            char b[48];
            std::snprintf(b, sizeof b, "%g", double(f));
            have = b;
            // The wanted number is narrowed to float first; 0.1 as a double differs from the
            // stored 0.1f and would not match.
            same = parseNumber(want, w) && float(w) == f;
            break;
        }
        case Store::Type::String:
            have = st.getStringForKey(key);
            same = have == want;
            break;
    }
    if (same) return {};
    return "\"" + printable(key) + "\" is \"" + printable(have) + "\", expected \"" + printable(want) + "\"";
}

// Looks for the text anywhere within a line; of the Android records only the text is searched, not
// the tag.
bool logged(const Logs& logs, const std::string& text) {
    if (logs.contains(text)) return true;
    for (const auto& a : logs.android)
        if (a.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace

// Status 0 means no command failed, 1 an unmet expectation or a node not found, 2 an unknown
// callback. The first failure ends the script.
PlayResult play(Driver& d, const std::vector<ScriptCommand>& script, uint64_t maxFrames) {
    PlayResult r;
    auto steps = [&](long n) {
        for (long i = 0; i < n; ++i) {
            // The limit is on the driver's whole run, relaunches and frames before this call
            // included; 0 means no limit. Reaching it sets stopped but leaves the status at 0.
            if (maxFrames && d.runFrames() >= maxFrames) {
                r.stopped = true;
                return false;
            }
            d.frame();
        }
        return true;
    };
    auto fail = [&](const ScriptCommand& c, int status, const std::string& why) {
        r.status = status;
        r.message = "line " + std::to_string(c.line) + ": " + why;
        return r;
    };
    // Touches are queued here instead of through Driver::tap() and drag(), which step by
    // themselves and would pass over the frame limit.
    auto touch = [&](Engine::TouchPhase ph, Vec2 p) {
        d.engine().queueTouch(ph, d.engine().director().convertToUI(p));
        return steps(1);
    };
    auto drag = [&](Vec2 from, Vec2 to, double seconds) {
        if (!touch(Engine::TouchPhase::Began, from)) return false;
        long n = std::max(1L, framesFor(seconds));
        for (long k = 1; k <= n; ++k)
            if (!touch(Engine::TouchPhase::Moved, from + (to - from) * float(double(k) / double(n)))) return false;
        return touch(Engine::TouchPhase::Ended, to);
    };

    for (const ScriptCommand& c : script) {
        bool go = true;
        switch (c.kind) {
            case ScriptCommand::Wait: go = steps(framesFor(c.seconds)); break;
            case ScriptCommand::Frames: go = steps(c.frames); break;
            case ScriptCommand::Down: go = touch(Engine::TouchPhase::Began, {c.x, c.y}); break;
            case ScriptCommand::Move: go = touch(Engine::TouchPhase::Moved, {c.x, c.y}); break;
            case ScriptCommand::Up: go = touch(Engine::TouchPhase::Ended, {c.x, c.y}); break;
            case ScriptCommand::Tap:
                // When the limit stops the press, the release is not queued.
                go = touch(Engine::TouchPhase::Began, {c.x, c.y}) && touch(Engine::TouchPhase::Ended, {c.x, c.y});
                break;
            case ScriptCommand::Drag: go = drag({c.x, c.y}, {c.x2, c.y2}, c.seconds); break;
            case ScriptCommand::TapNode:
            case ScriptCommand::DragNode: {
                Node* n = d.findVisible(c.text);
                if (!n) return fail(c, 1, "no visible node shows \"" + printable(c.text) + "\"");
                // The point is taken once, before the press, so a node that moves during the
                // gesture is not followed.
                Vec2 p = Driver::tapPoint(n);
                if (c.kind == ScriptCommand::TapNode)
                    go = touch(Engine::TouchPhase::Began, p) && touch(Engine::TouchPhase::Ended, p);
                else
                    go = drag(p, {c.x, c.y}, c.seconds);
                break;
            }
            case ScriptCommand::Back:
                d.key(kKeyBack);
                go = steps(1);
                break;
            case ScriptCommand::Callback:
                if (!callNativeCallback(c.text, c.args))
                    return fail(c, 2, "unknown callback \"" + printable(c.text) + "\"");
                break;
            case ScriptCommand::Set: {
                Store& st = d.store();
                if (c.type == "bool") {
                    // Preset, so a value that parseBool() refuses is stored as false.
                    bool b = false;
                    parseBool(c.value, b);
                    st.setBoolForKey(c.text, b);
                } else if (c.type == "int") {
                    st.setIntegerForKey(c.text, int(std::strtol(c.value.c_str(), nullptr, 10)));
                } else if (c.type == "float") {
                    st.setFloatForKey(c.text, float(std::strtod(c.value.c_str(), nullptr)));
                } else {
                    st.setStringForKey(c.text, c.value);
                }
                break;
            }
            case ScriptCommand::ExpectScene: {
                std::string s = d.sceneClass();
                // The text is the form screenClass() gives, so a script that checks during a
                // transition must name both sides.
                if (s != c.text) return fail(c, 1, "expected scene " + c.text + ", the running scene is " + s);
                break;
            }
            case ScriptCommand::ExpectStore: {
                std::string why = compareStored(d.store(), c.text, c.value);
                if (!why.empty()) return fail(c, 1, "expect store: " + why);
                break;
            }
            case ScriptCommand::ExpectNode:
                if (!d.findVisible(c.text))
                    return fail(c, 1, "expected a visible node showing \"" + printable(c.text) + "\"");
                break;
            case ScriptCommand::ExpectNoNode:
                if (d.findVisible(c.text))
                    return fail(c, 1, "expected no visible node showing \"" + printable(c.text) + "\"");
                break;
            case ScriptCommand::ExpectLog:
                // Searches what the logs hold so far, not just the lines since the last command.
                if (!logged(d.logs(), c.text)) return fail(c, 1, "no log line contains \"" + printable(c.text) + "\"");
                break;
            case ScriptCommand::Relaunch:
                // Ends the game as a killed app, not through relaunch(), so only entries already
                // written survive. The launch follows even if no game had been started before.
                d.kill();
                d.launchGame();
                break;
            case ScriptCommand::Quit: return r;
        }
        // Reached with go false when the frame limit was hit; the rest of the script is left out.
        if (!go) return r;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// Runner programs
// ---------------------------------------------------------------------------------------------

PlayResult playUntil(Driver& d, const std::vector<ScriptCommand>& script, const std::function<bool()>& stop) {
    PlayResult r;
    // A copy, since waits are rewritten below; it keeps its line number, so failure messages still
    // name the line in the script.
    for (ScriptCommand c : script) {
        long frames = 1;
        if (c.kind == ScriptCommand::Wait) {
            // A wait is played as single frames so that stop() is asked after each: 0.5 s becomes
            // 30 commands of one frame. Other commands, such as a drag, run to their end before it
            // is asked, and a wait of no frames does not ask.
            frames = framesFor(c.seconds);
            c.kind = ScriptCommand::Frames;
            c.frames = 1;
        } else if (c.kind == ScriptCommand::Frames) {
            frames = long(c.frames);
            c.frames = 1;
        }
        for (long i = 0; i < frames; ++i) {
            r = play(d, {c});
            if (r.status != 0) return r;
            if (stop()) {
                r.stopped = true;
                return r;
            }
        }
    }
    return r;
}

bool parseU64(const std::string& s, uint64_t& out) { return parseWhole(s, out); }

// A variable set to nothing counts as unset. With neither variable the store goes below the
// current directory.
std::string defaultStore() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/tumblestew/store";
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/tumblestew/store";
}

// The path "-" reads standard input to its end. Errors go to stderr, those of the parser as file,
// line and reason.
bool loadScript(const std::string& path, const char* program, std::vector<ScriptCommand>& out) {
    std::string text;
    if (path == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        std::ifstream f(path, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "%s: cannot read script %s\n", program, path.c_str());
            return false;
        }
        std::ostringstream all;
        all << f.rdbuf();  // in blocks, not a character at a time
        text = std::move(all).str();
    }
    ScriptError err;
    if (!parseScript(text, out, err)) {
        std::fprintf(stderr, "%s:%d: %s\n", path == "-" ? "stdin" : path.c_str(), err.line, err.reason.c_str());
        return false;
    }
    return true;
}

// Must run before the driver is made, as its engine opens the store.
void prepareStore(const std::string& path, bool fresh) {
    std::error_code ec;
    fs::path store(path);
    // A bare file name has no parent, and there is no directory to make for it.
    if (store.has_parent_path()) fs::create_directories(store.parent_path(), ec);
    // Removes the journal along with the file, so the next run starts with no entries.
    if (fresh) FileStoreBackend::remove(path);
}

}  // namespace eng::testing
