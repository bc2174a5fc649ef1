// The engine instance: owns every subsystem and runs the frame.
//
// Frame order: (0) drain the main-thread queue; (1) deliver queued touch and key events in
// arrival order; (2) step actions; (3) per-frame updates (particle systems included); (4) timed
// callbacks; (5) apply a pending scene change; (6) write the store if it changed; (7) drain the
// autorelease pool; (8) draw (hosts with a window). While the director is paused steps 2 to 4 and
// the sound clock do nothing; input is still delivered.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/platform.h"
#include "engine/scheduler.h"
#include "engine/sprite.h"
#include "engine/store.h"
#include "engine/widgets.h"

namespace eng {

class Renderer;

struct EngineOptions {
    std::string resources = "resources";
    std::string manifest;  // default: <resources>/manifest.txt when it exists
    std::string store;     // "" = in memory
    uint64_t seed = 1;
};

class Engine {
public:
    explicit Engine(const EngineOptions& o = {});
    ~Engine();  // purges scenes, actions, timers, listeners and caches
    static Engine* get();  // the current engine (one at a time)

    // One frame of exactly 1/60 s.
    void step();
    uint64_t frame() const { return frame_; }
    static constexpr double kDt = 1.0 / 60.0;

    // Platform input (view coordinates), delivered at the start of the next frame.
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void queueTouch(TouchPhase phase, Vec2 view, int id = 0);
    void queueKey(int keyCode, bool released = true);

    // The application delegate made by the start function.
    void setApplication(Application* a);
    Application* application() const { return app_; }
    // Runs the host start-up: GL context attributes, then launch.
    bool launch();
    void enterBackground();
    void enterForeground();

    Director& director() { return director_; }
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    EventDispatcher& events() { return events_; }
    TextureCache& textures() { return textures_; }
    AnimationCache& animations() { return animations_; }
    ParticleFiles& particleFiles() { return particleFiles_; }
    Audio& audio() { return audio_; }
    Store& store() { return store_; }
    Files& files() { return files_; }
    Logs& logs() { return logs_; }
    Random& random() { return random_; }

    // The results of the last frame's input delivery (for the test driver).
    struct Delivery {
        TouchPhase phase;
        bool delivered;
        bool key = false;  // a key event (phase unused)
    };
    const std::vector<Delivery>& lastDeliveries() const { return delivered_; }

    void setRenderer(Renderer* r) { renderer_ = r; }
    Renderer* renderer() const { return renderer_; }
    void render();  // draws the running scene with the renderer, if any

    // Hook run at the end of every frame (the runner's invariants, traces).
    std::function<void()> afterFrame;
    // False: the destructor does not write pending store changes (the driver's kill).
    bool flushOnExit = true;

private:
    struct InputEvent {
        bool isKey;
        TouchPhase phase;
        Vec2 view;
        int id;
        int key;
        bool released;
    };
    uint64_t frame_ = 0;
    Director director_;
    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;
    TextureCache textures_;
    AnimationCache animations_;
    ParticleFiles particleFiles_;
    Audio audio_;
    Store store_;
    Files files_;
    Logs logs_;
    Random random_;
    Application* app_ = nullptr;
    std::deque<InputEvent> input_;
    std::vector<Delivery> delivered_;
    Renderer* renderer_ = nullptr;
    Engine* prev_ = nullptr;
};

}  // namespace eng
