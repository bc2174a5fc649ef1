// The test driver: a fresh engine (and game) per test, frame stepping, touches and keys at design
// coordinates, node queries and the records of sound, Java calls and logs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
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
    // Drops the engine without the end-of-frame write (a kill).
    void kill();

    void frame(int n = 1);
    void seconds(double t);  // ceil(60 t) frames
    // Steps until cond holds (checked after each frame); false when maxFrames ran out.
    bool until(const std::function<bool()>& cond, int maxFrames = 6000);
    uint64_t frameCount() const;

    // Input at design coordinates (y up); delivered in the next frame.
    void down(Vec2 p);
    void move(Vec2 p);
    void up(Vec2 p);
    void cancel(Vec2 p);
    void tap(Vec2 p);                                  // down, frame, up, frame
    void drag(Vec2 from, Vec2 to, double seconds);     // down, a move per frame, up
    void back();                                       // key code 6, then a frame
    void key(int code);
    // Whether the touch or key events of the last frame reached a listener.
    bool lastDelivered() const;

    // Node queries on the running scene (or a subtree), in draw order.
    std::vector<NodeInfo> nodes(Node* root = nullptr) const;
    Node* find(const std::string& picture, Node* root = nullptr) const;  // visible first, else any
    std::vector<Node*> findAll(const std::string& picture, Node* root = nullptr) const;
    Node* findByTag(int tag, Node* root = nullptr) const;
    Node* findByName(const std::string& name, Node* root = nullptr) const;
    Label* findLabel(const std::string& text, Node* root = nullptr) const;
    Node* findClass(const std::string& cls, Node* root = nullptr) const;
    static Vec2 tapPoint(const Node* n);  // the world box's centre
    // Taps / drags the visible node showing that picture; false when there is none.
    bool tapNode(const std::string& picture);
    bool dragNode(const std::string& picture, Vec2 to, double seconds);
    // The class of the running scene's screen layer, or "Transition(A->B)".
    std::string sceneClass() const;

    Store& store() { return engine_->store(); }
    Audio& audio() { return engine_->audio(); }
    Logs& logs() { return engine_->logs(); }
    const std::string& storePath() const { return storePath_; }
    const std::string& resourcesDir() const { return resources_; }
    // Writes a file into the resources folder (fixtures).
    void addResource(const std::string& name, const std::string& bytes);

private:
    void make();
    DriverOptions opt_;
    std::string storePath_, resources_, tmp_;
    std::unique_ptr<Engine> engine_;
    bool launched_ = false;
};

// Visits every node under root (root included) in draw order.
void walk(Node* root, const std::function<void(Node*)>& fn);
// The class name of the screen of a scene (its first layer child), or the scene's own.
std::string screenClass(Scene* s);

}  // namespace eng::testing
