#include "engine/engine.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/render.h"

namespace eng {

static Engine* gCurrent = nullptr;

Engine* Engine::get() { return gCurrent; }

// ---------------------------------------------------------------------------------------------
// Singletons: the current engine's members. Without an engine the value holders fall back to
// process-wide instances, so small helpers work outside a frame loop; the director does not.
// ---------------------------------------------------------------------------------------------

Director* Director::getInstance() { return gCurrent ? &gCurrent->director() : nullptr; }

namespace {
// The current engine's part, else the process-wide one of its type.
template <class T>
T* currentOr(T& (Engine::*part)()) {
    if (gCurrent) return &(gCurrent->*part)();
    static T fallback;
    return &fallback;
}
}  // namespace

Audio* Audio::getInstance() { return currentOr(&Engine::audio); }
Store* Store::getInstance() { return currentOr(&Engine::store); }
Files* Files::getInstance() { return currentOr(&Engine::files); }
Logs* Logs::getInstance() { return currentOr(&Engine::logs); }
Random* Random::getInstance() { return currentOr(&Engine::random); }

// Engine-only programs have no game: these stand in until the game's own definitions are linked.
__attribute__((weak)) void appStart(JNIEnv* env) { (void)env; }
__attribute__((weak)) void appReset() {}

// ---------------------------------------------------------------------------------------------
// Native callbacks by name
// ---------------------------------------------------------------------------------------------

namespace {
using NativeFn = std::function<void(const std::vector<std::string>&)>;
std::mutex gCallbackMutex;
std::map<std::string, NativeFn>& callbacks() {
    static std::map<std::string, NativeFn> m;
    return m;
}
}  // namespace

void registerNativeCallback(const std::string& name, NativeFn fn) {
    std::lock_guard<std::mutex> lock(gCallbackMutex);
    if (fn) callbacks()[name] = std::move(fn);
    else callbacks().erase(name);
}

bool callNativeCallback(const std::string& name, const std::vector<std::string>& args) {
    NativeFn fn;
    {
        std::lock_guard<std::mutex> lock(gCallbackMutex);
        auto it = callbacks().find(name);
        if (it == callbacks().end()) return false;
        fn = it->second;
    }
    fn(args);
    return true;
}


// ---------------------------------------------------------------------------------------------
// Engine
// ---------------------------------------------------------------------------------------------

Engine::Engine(const EngineOptions& o) {
    prev_ = gCurrent;
    gCurrent = this;
    clearMainThreadQueue();  // nothing posted for an earlier engine runs on this one
    GLView::setGLContextAttrs({});
    files_.setResourcesDir(o.resources);
    std::string manifest = o.manifest;
    if (manifest.empty()) {
        std::string def = (o.resources.empty() ? std::string(".") : o.resources) + "/manifest.txt";
        if (Files::isRegularFile(def)) manifest = def;
    }
    if (!manifest.empty()) files_.loadManifest(manifest);
    random_.seed(o.seed);
    store_.open(o.store);
}

Engine::~Engine() {
    Engine* self = gCurrent;
    gCurrent = this;  // the purge below reaches the singletons
    input_.clear();
    director_.purge();
    drainAutoreleasePool();
    if (flushOnExit) {
        store_.endOfFrame();  // after the scenes' exits, which may still write
        store_.close();
    }
    actions_.clear();
    scheduler_.clear();
    events_.clear();
    drainAutoreleasePool();
    textures_.clear();
    animations_.clear();
    while (autoreleasePending()) drainAutoreleasePool();
    app_ = nullptr;
    gCurrent = self == this ? prev_ : self;
}

void Engine::queueTouch(TouchPhase phase, Vec2 view, int id) {
    input_.push_back(InputEvent{false, phase, view, id, 0, false});
}

void Engine::queueKey(int keyCode, bool released) {
    input_.push_back(InputEvent{true, TouchPhase::Began, Vec2(), 0, keyCode, released});
}

void Engine::setApplication(Application* a) { app_ = a; }

bool Engine::launch() {
    if (!app_) app_ = Application::getInstance();
    if (!app_) return false;
    app_->initGLContextAttrs();
    // The launch's flushes are written once, as it ends.
    Store::Held held(store_);
    return app_->applicationDidFinishLaunching();
}

void Engine::enterBackground() {
    if (!app_) app_ = Application::getInstance();
    if (app_) app_->applicationDidEnterBackground();
}

void Engine::enterForeground() {
    if (!app_) app_ = Application::getInstance();
    if (app_) app_->applicationWillEnterForeground();
}

static EventDispatcher::Phase toPhase(Engine::TouchPhase p) {
    switch (p) {
        case Engine::TouchPhase::Began: return EventDispatcher::Phase::Began;
        case Engine::TouchPhase::Moved: return EventDispatcher::Phase::Moved;
        case Engine::TouchPhase::Ended: return EventDispatcher::Phase::Ended;
        case Engine::TouchPhase::Cancelled: break;
    }
    return EventDispatcher::Phase::Cancelled;
}

void Engine::step() {
    ++frame_;
    Store::Held held(store_);  // the frame's flushes are written once, in (6)

    // (0) work posted from other threads
    drainMainThreadQueue();

    // (1) input queued before this frame, in arrival order; events a handler queues wait a frame
    delivered_.clear();
    for (size_t n = input_.size(); n > 0 && !input_.empty(); --n) {
        InputEvent e = input_.front();
        input_.pop_front();
        if (e.isKey) {
            bool d = events_.dispatchKey(e.key, !e.released);
            delivered_.push_back({TouchPhase::Began, d, true});
        } else {
            bool d = events_.dispatchTouch(toPhase(e.phase), e.id, e.view);
            delivered_.push_back({e.phase, d, false});
        }
    }

    if (!director_.isPaused()) {
        // (2) actions
        actions_.update(kDt);
        // (3) per-frame updates (particle systems schedule their own)
        scheduler_.runUpdates(kDt, frame_);
        // (4) timed callbacks, the sound clock
        scheduler_.runTimers(frame_);
        audio_.advance(kDt);
    }

    // (5) scene change
    director_.applyPendingScene();
    // (6) store
    held.release();
    // (7) autorelease pool
    drainAutoreleasePool();
    // (8) draw
    if (renderer_) render();

    if (afterFrame) afterFrame();
}

void Engine::render() {
    if (!renderer_) return;
    if (Scene* s = director_.runningScene()) s->visit(*renderer_, Affine::identity(), 255);
}

}  // namespace eng
