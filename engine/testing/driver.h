// The test driver: a fresh engine (and game) per test, frame stepping, touches and keys at design
// coordinates, node queries and the records of sound, Java calls and logs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/script.h"
#include "engine/widgets.h"

namespace eng::testing {

struct DriverOptions {
    std::string resources;  // default: a fresh temporary folder (empty package)
    std::string manifest;   // optional manifest file
    std::string store;      // default: a file in a fresh temporary folder
    uint64_t seed = 1;
};

// One node as the queries see it.
struct NodeInfo {
    Node* node = nullptr;
    std::string type;     // class name
    std::string picture;  // sprite picture or label text
    Vec2 position, worldPosition;
    Rect worldBox;
    bool visible = false, effectivelyVisible = false;
    int tag = -1, localZ = 0;
    uint8_t opacity = 255;
    int runningActions = 0;
    std::string name;
    Vec2 anchor;
    Size contentSize;
    float scaleX = 1, scaleY = 1, rotation = 0;
    Vec3 rotation3D;
    bool paused = false;
    int depth = 0;  // ancestors up to the queried root
};

class Driver {
public:
    explicit Driver(DriverOptions o = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    Engine& engine() { return *engine_; }
    // Starts the game through the start function and the launch hook, as the platform glue does.
    void launchGame();
    // Engine tests: runs a scene of their own.
    void run(Scene* s);
    // A new engine and game over the same store file (the old one shut down normally).
    void relaunch();
    // Drops the engine without the end-of-frame write (a kill), leaving a fresh engine over the same
    // store file without the game; relaunch() or launchGame() starts the game again.
    void kill();
    // Called at once with the current engine and then with every engine made after it (relaunch,
    // kill): a host attaches its per-frame hook and its outputs there so that they outlive a relaunch.
    void onEngine(std::function<void(Engine&)> attach);

    void frame(int n = 1);
    void seconds(double t);  // ceil(60 t) frames
    // Steps until cond holds (checked after each frame); false when maxFrames ran out.
    bool until(const std::function<bool()>& cond, int maxFrames = 6000);
    uint64_t frameCount() const;  // frames of the current engine
    uint64_t runFrames() const;   // frames of every engine this driver made, the current one included
    int launches() const { return launches_; }  // games started (launchGame, relaunch)

    // Input at design coordinates (y up); delivered in the next frame.
    void down(Vec2 p);
    void move(Vec2 p);
    void up(Vec2 p);
    void cancel(Vec2 p);
    void tap(Vec2 p);                                  // down, frame, up, frame
    void drag(Vec2 from, Vec2 to, double seconds);     // down, a move per frame, up
    void back();                                       // key code 6, then a frame
    void key(int code);
    // Whether the touch or key events of the last frame reached a listener: true when there was at
    // least one and every one reached a live listener (began: one was asked; moved and ended: a
    // claimer got it; keys: one listener got it).
    bool lastDelivered() const;

    // Node queries on the running scene (or a subtree), in draw order; each returns the first match
    // in draw order. A node's picture is a sprite's picture name, a label's text, a progress
    // timer's sprite picture or a particle system's file.
    std::vector<NodeInfo> nodes(Node* root = nullptr) const;
    static std::string pictureOf(const Node* n);
    Node* find(const std::string& picture, Node* root = nullptr) const;  // visible first, else any
    Node* findVisible(const std::string& picture, Node* root = nullptr) const;  // effectively visible only
    std::vector<Node*> findAll(const std::string& picture, Node* root = nullptr) const;
    Node* findByTag(int tag, Node* root = nullptr) const;
    Node* findByName(const std::string& name, Node* root = nullptr) const;
    Label* findLabel(const std::string& text, Node* root = nullptr) const;
    Node* findClass(const std::string& cls, Node* root = nullptr) const;
    static Vec2 tapPoint(const Node* n);  // the world box's centre
    // Taps / drags the visible node showing that picture; false when there is none.
    bool tapNode(const std::string& picture);
    bool dragNode(const std::string& picture, Vec2 to, double seconds);
    // The class of the running scene's screen layer, "Transition(A->B)", or "none".
    std::string sceneClass() const;
    void background() { engine_->enterBackground(); }
    void foreground() { engine_->enterForeground(); }

    Store& store() { return engine_->store(); }
    Audio& audio() { return engine_->audio(); }
    Logs& logs() { return engine_->logs(); }
    const Store& store() const { return engine_->store(); }
    const Audio& audio() const { return engine_->audio(); }
    const Logs& logs() const { return engine_->logs(); }
    const std::string& storePath() const { return storePath_; }
    const std::string& resourcesDir() const { return resources_; }
    // Writes a file into the resources folder (fixtures).
    void addResource(const std::string& name, const std::string& bytes);

private:
    void make();
    void replace(bool flush);
    DriverOptions opt_;
    std::string storePath_, resources_, tmp_;
    std::unique_ptr<Engine> engine_;
    std::function<void(Engine&)> attach_;
    uint64_t earlierFrames_ = 0;
    int launches_ = 0;
    bool launched_ = false;
};

// Visits every node under root (root included) in draw order.
void walk(Node* root, const std::function<void(Node*)>& fn);
// The class name of the screen of a scene (its first layer child), or the scene's own;
// "Transition(A->B)" for a transition, "none" for null.
std::string screenClass(Scene* s);

// Collects, frame by frame, what the runner's trace prints: scene changes, engine and Android log
// lines, Java calls and sounds started, each stamped with its frame of the run (counted on across
// relaunches). Deterministic: the same input and seed give the same text.
class Tracer {
public:
    explicit Tracer(Driver& d) : d_(d) {}
    // The lines added since the last call.
    std::string take();

private:
    Driver& d_;
    std::string scene_ = "none";
    size_t log_ = 0, android_ = 0, java_ = 0, sound_ = 0;
    int launch_ = 0;
};

// Plays script commands on a driver (the game already launched). Status 0: done or quit; 1: an
// expectation failed; 2: a command that cannot run (an unknown callback). message tells why, with the
// line. maxFrames > 0 stops the play once the run (every launch of it) has that many frames
// (status 0). A relaunch kills the engine and starts the game again over the store as written.
struct PlayResult {
    int status = 0;
    std::string message;
    bool stopped = false;  // the frame cap ended the play
};
PlayResult play(Driver& d, const std::vector<ScriptCommand>& script, uint64_t maxFrames = 0);
// Plays script commands a frame at a time (waits and frame counts split into single frames) until
// stop() holds after a frame; `stopped` tells whether it did before the script ran out.
PlayResult playUntil(Driver& d, const std::vector<ScriptCommand>& script, const std::function<bool()>& stop);

// What the runner programs share.
// A whole decimal number and nothing else.
bool parseU64(const std::string& s, uint64_t& out);
// The store file when none is given: $XDG_DATA_HOME/tumblestew/store, else under ~/.local/share.
std::string defaultStore();
// Reads and parses a script from a file, or from standard input for "-". On failure prints
// "<program>: cannot read script FILE" or "FILE:LINE: reason" (stdin for "-") and returns false.
bool loadScript(const std::string& path, const char* program, std::vector<ScriptCommand>& out);
// Makes the store file's folder; fresh removes the file and its journal.
void prepareStore(const std::string& path, bool fresh);

}  // namespace eng::testing
