// The desktop program: starts the game like the headless runner does, then shows it in a window
// (mouse = the single touch, Escape and Backspace = the back key, focus = background and
// foreground) or renders a frame offscreen into a PNG.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// Set only in address-sanitizer builds, so other builds need neither the header above nor the leak
// checker's calls below.
#define DESKTOP_LSAN 1
#endif

#include "engine/host/desktop/desktop.h"
#include "engine/platform.h"
#include "engine/script.h"
#include "engine/testing/driver.h"

namespace desk {

namespace {

constexpr uint64_t kDefaultFrames = 600;  // a screenshot without a script or --frames: ten seconds in

const char* kUsage =
    "usage: desktop [--script FILE|-] [--store FILE] [--resources DIR] [--seed N] [--frames N]\n"
    "               [--trace] [--fresh] [--screenshot FILE] [--size WxH]\n"
    "  --frames N         stop N frames after the script (or the start) ends\n"
    "  --screenshot FILE  no window: run, then write the last frame as a PNG\n"
    "  --size WxH         window or screenshot size in pixels (default 1024x768)\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "desktop: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// The whole string has to be decimal digits: "12x" stops from_chars before the end, and a sign or
// a value past 64 bits fails too. Callers must not use out after a false, since "12x" has already
// put 12 in it.
bool parseU64(const std::string& s, uint64_t& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out, 10);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Splits at the first x, so "1024x768" gives 1024 and 768, while "10x20x30" fails on its second
// half "20x30". w and h change only on success, and the limit of 8192 keeps both well inside an
// int.
bool parseSize(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos) return false;
    uint64_t a, b;
    if (!parseU64(s.substr(0, x), a) || !parseU64(s.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > 8192 || b > 8192) return false;
    w = int(a);
    h = int(b);
    return true;
}

// An XDG_DATA_HOME or HOME that is set but empty counts as unset; with neither, the path is
// relative to the working directory.
std::string defaultStore() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/tumblestew/store";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/tumblestew/store";
}

// The space touches are given in: the GL view's frame when there is a view, else the director's
// window size.
Size frameSizeOf(eng::Engine& e) {
    if (eng::GLView* v = e.director().openGLView()) return v->frameSize();
    return e.director().winSize();
}

// Runs set-up of the window system's and sound system's libraries, which keep a few blocks for the
// life of the process: the leak checker of a sanitized build does not count them.
template <class F>
void systemLibraries(F&& fn) {
#ifdef DESKTOP_LSAN
    // Leak checking is switched off for this thread by a counter, so every disable needs its
    // enable after fn, or later leaks would go unreported.
    __lsan_disable();
#endif
    fn();
#ifdef DESKTOP_LSAN
    __lsan_enable();
#endif
}

// The window, its renderer and the pacing of frames to 60 a second.
class Window {
public:
    // A failed open() does not throw: the caller has to ask ok() and then error(). The clock
    // starts after the set-up, so the time that takes does not make the first frame late.
    Window(eng::testing::Driver& d, int w, int h) : d_(d) {
        systemLibraries([&] { open(w, h); });
        last_ = SDL_GetPerformanceCounter();
    }
    // Goes from the inside out, as the texture belongs to SDL's renderer and that renderer to the
    // window. Each part is tested because open() may have stopped after any step.
    ~Window() {
        renderer_.reset();
        if (shown_) SDL_DestroyTexture(shown_);
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (win_) SDL_DestroyWindow(win_);
        if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    // The frame and the texture are made in layout(), so this also catches a window that opened
    // but has nothing to show.
    bool ok() const { return renderer_ && renderer_->frame() && shown_; }
    const std::string& error() const { return error_; }
    bool closed() const { return closed_; }

    // After every engine frame: show it, wait for its time, take the input.
    void afterFrame() {
        // Once closed, the engine may still run frames, but they are neither shown nor paced and
        // no more input is read.
        if (closed_) return;
        eng::Engine& e = d_.engine();
        // The engine's design size can differ from the one last laid out. Both viewports depend on
        // it, so they are worked out again before anything is drawn.
        if (e.director().winSize() != design_) layout();
        renderer_->drawScene(e.director().runningScene(), design_);
        // The GL driver allocates as it shows the frame (the renderer's own leaks are checked).
        systemLibraries([&] {
            // The upload takes the whole surface, which works because layout() gives the frame and
            // the texture the same size.
            if (const SDL_Surface* f = renderer_->frame(); f && shown_)
                SDL_UpdateTexture(shown_, nullptr, f->pixels, f->pitch);
            // Clearing to black each time paints the bars around the picture, which the copy into
            // dst does not cover.
            SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
            SDL_RenderClear(sdl_);
            SDL_Rect dst{out_.x, out_.y, out_.w, out_.h};
            SDL_RenderCopy(sdl_, shown_, nullptr, &dst);
            SDL_RenderPresent(sdl_);
        });
        // Waiting comes before reading input, so events that arrive during the wait are already
        // queued for the next engine frame.
        pace();
        pump();
    }

private:
    // Each failing step leaves its reason in error_ and returns at once; what was made up to then
    // stays in the members for the destructor to free.
    void open(int w, int h) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error_ = SDL_GetError();
            return;
        }
        // From here on the destructor owes SDL a matching SDL_QuitSubSystem.
        video_ = true;
        // Without a display SDL falls back to drivers that show nothing: that is no window, unless
        // they were asked for.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) && !(asked && *asked)) {
            error_ = "no display";
            return;
        }
        // SDL reads this hint when a texture is created, so it has to be set before layout() makes
        // one.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        win_ = SDL_CreateWindow("Tumblestew", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!win_) {
            error_ = SDL_GetError();
            return;
        }
        // The frame is drawn in memory; the window's renderer only shows it: SDL's accelerated one
        // when there is one, else its software one.
        sdl_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl_) sdl_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_SOFTWARE);
        if (!sdl_) {
            error_ = SDL_GetError();
            return;
        }
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(sdl_, &info);
        std::fprintf(stderr, "desktop: %s renderer (%s)\n",
                     info.flags & SDL_RENDERER_ACCELERATED ? "accelerated" : "software", info.name ? info.name : "?");
        // layout() resizes this renderer, so it must exist first.
        renderer_ = std::make_unique<FrameRenderer>();
        layout();
    }

    // Works out two viewports, because a high-density display has more pixels than window units: a
    // 1024x768 window may have 2048x1536 pixels of output. Mouse positions come in window units
    // and use the first; drawing uses the second. Needs win_, sdl_ and renderer_ to be set.
    void layout() {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        SDL_GetRendererOutputSize(sdl_, &ow, &oh);
        design_ = d_.engine().director().winSize();
        input_.setViewport(letterbox(ww, wh, design_));
        out_ = letterbox(ow, oh, design_);
        if (!renderer_->resize(out_.w, out_.h)) return;
        int tw = 0, th = 0;
        if (shown_) SDL_QueryTexture(shown_, nullptr, nullptr, &tw, &th);
        // A texture of the right size is kept, so a change that leaves the picture's size alone
        // costs no new one.
        if (shown_ && tw == out_.w && th == out_.h) return;
        if (shown_) SDL_DestroyTexture(shown_);
        // SDL_UpdateTexture converts nothing, so the surface of FrameRenderer has to hold its
        // pixels in this same format.
        shown_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, out_.w, out_.h);
        // Without blending the frame's alpha has no effect, and the black underneath cannot show
        // through.
        if (shown_) SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
        else error_ = SDL_GetError();
    }

    // Counts in ticks of the performance counter. With 1,000,000 ticks a second a step is 16,666;
    // if 10,000 have passed since last_, the remaining 6,666 become a delay of 6 ms.
    void pace() {
        const uint64_t freq = SDL_GetPerformanceFrequency();
        const uint64_t step = freq / 60;
        const uint64_t now = SDL_GetPerformanceCounter();
        const uint64_t due = last_ + step;
        if (now < due) {
            SDL_Delay(uint32_t((due - now) * 1000 / freq));
            // Takes the due time and not the real one, so that rounding and oversleeping do not
            // add up from frame to frame.
            last_ = due;
        } else {
            // Behind by more than a quarter second: start counting from now.
            last_ = now - last_ > freq / 4 ? now : due;
        }
    }

    // Empties the whole queue even after a quit event; closed_ stays true once set. The layout is
    // redone before later events are handled, so mouse positions after a resize use the new
    // viewport.
    void pump() {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type == SDL_WINDOWEVENT && ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) layout();
            if (!input_.handle(ev, d_.engine())) closed_ = true;
        }
    }

    // In run() the window is destroyed after the driver, so the destructor must not use this
    // reference.
    eng::testing::Driver& d_;
    SDL_Window* win_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    SDL_Texture* shown_ = nullptr;  // the frame as the window's renderer shows it
    std::unique_ptr<FrameRenderer> renderer_;
    InputMapper input_;
    // The design size at the last layout(), compared in each afterFrame() to notice a change.
    Size design_;
    Viewport out_;  // output pixels
    std::string error_;
    bool video_ = false;
    bool closed_ = false;
    // When the last frame was due, in performance counter ticks; not always when it was really
    // shown.
    uint64_t last_ = 0;
};

// A Quit anywhere in the script counts, whatever stands after it.
bool hasQuit(const std::vector<eng::ScriptCommand>& script) {
    for (const auto& c : script)
        if (c.kind == eng::ScriptCommand::Quit) return true;
    return false;
}

}  // namespace

// Returns false only when the program is asked to close. Positions go through the viewport set by
// the last layout into the view size of the engine passed in, so nothing here is tied to one
// engine across a relaunch.
bool InputMapper::handle(const SDL_Event& ev, eng::Engine& e) {
    auto touch = [&](eng::Engine::TouchPhase ph, int x, int y) {
        e.queueTouch(ph, windowToView(Vec2(float(x), float(y)), vp_, frameSizeOf(e)));
    };
    switch (ev.type) {
        case SDL_QUIT: return false;
        case SDL_MOUSEBUTTONDOWN:
            // A touch begins only inside the picture, not on the bars, and only one can be down at
            // a time.
            if (ev.button.button == SDL_BUTTON_LEFT && !down_ &&
                vp_.contains(Vec2(float(ev.button.x), float(ev.button.y)))) {
                down_ = true;
                touch(eng::Engine::TouchPhase::Began, ev.button.x, ev.button.y);
            }
            break;
        case SDL_MOUSEMOTION:
            // Once begun, the touch is followed outside the picture as well, so a drag over the
            // edge still gets its moves and its end.
            if (down_) touch(eng::Engine::TouchPhase::Moved, ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && down_) {
                down_ = false;
                touch(eng::Engine::TouchPhase::Ended, ev.button.x, ev.button.y);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat is dropped, so holding the key queues one press, and letting go queues
            // the event with true as its second argument.
            if ((ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_BACKSPACE) && !ev.key.repeat)
                e.queueKey(eng::kKeyBack, ev.type == SDL_KEYUP);
            break;
        case SDL_WINDOWEVENT:
            // The background_ flag keeps the two calls in pairs: a second loss of focus, or a gain
            // without a loss before it, does nothing.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !background_) {
                if (down_) {
                    // The touch is cancelled ahead of the background call, and clearing down_
                    // means a button released later sends no Ended for it.
                    down_ = false;
                    e.queueTouch(eng::Engine::TouchPhase::Cancelled, Vec2());
                }
                background_ = true;
                e.enterBackground();
            } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && background_) {
                background_ = false;
                e.enterForeground();
            }
            break;
        default: break;
    }
    return true;
}

namespace {

// Returns 2 for a bad option or script, 3 when there is no window or the PNG could not be written,
// and otherwise the status of the script's play.
int run(int argc, char** argv) {
    std::string scriptPath, storePath = defaultStore(), resources = "resources", shot;
    uint64_t seed = 1, frames = 0;
    int width = 1024, height = 768;
    bool trace = false, fresh = false, haveScript = false, haveFrames = false;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument whatever it looks like and moves i past it, so the loop
        // does not read it again as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--script") {
            if (!value(scriptPath)) return usage("--script needs a file");
            haveScript = true;
        } else if (a == "--store") {
            if (!value(storePath) || storePath.empty()) return usage("--store needs a file");
        } else if (a == "--resources") {
            if (!value(resources) || resources.empty()) return usage("--resources needs a folder");
        } else if (a == "--seed") {
            if (!value(v) || !parseU64(v, seed)) return usage("--seed needs a whole number");
        } else if (a == "--frames") {
            if (!value(v) || !parseU64(v, frames)) return usage("--frames needs a whole number");
            haveFrames = true;
        } else if (a == "--screenshot") {
            if (!value(shot) || shot.empty()) return usage("--screenshot needs a file");
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, width, height)) return usage("--size needs WxH");
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--fresh") {
            fresh = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return usage("unknown option " + a);
        }
    }

    std::vector<eng::ScriptCommand> script;
    if (haveScript) {
        std::string text;
        if (scriptPath == "-") {
            // Standard input is read to its end before the game starts, so a script cannot be
            // typed along with the play.
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        } else {
            std::ifstream f(scriptPath, std::ios::binary);
            if (!f) {
                std::fprintf(stderr, "desktop: cannot read script %s\n", scriptPath.c_str());
                return 2;
            }
            text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        }
        eng::ScriptError err;
        if (!eng::parseScript(text, script, err)) {
            std::fprintf(stderr, "%s:%d: %s\n", scriptPath == "-" ? "stdin" : scriptPath.c_str(), err.line,
                         err.reason.c_str());
            return 2;
        }
    }
    const bool offscreen = !shot.empty();
    // An offscreen run must always have a frame count: the loop without one asks the window
    // whether it is closed, and here there is no window. With a script the default is 0, so the
    // picture shows the moment the script ends.
    if (offscreen && !haveFrames) {
        frames = haveScript ? 0 : kDefaultFrames;
        haveFrames = true;
    }

    eng::testing::prepareStore(storePath, fresh);

    // The host's parts outlive the engine, whose shutdown still stops sounds.
    std::unique_ptr<MixerOutput> mixer;

    eng::testing::DriverOptions opt;
    opt.resources = resources;
    opt.store = storePath;
    opt.seed = seed;
    std::unique_ptr<Window> window;
    eng::testing::Driver d(opt);
    if (!offscreen) {
        window = std::make_unique<Window>(d, width, height);
        if (!window->ok()) {
            std::fprintf(stderr, "desktop: no window: %s\n", window->error().c_str());
            return 3;
        }
        systemLibraries([&] { mixer = std::make_unique<MixerOutput>(); });
    }
    eng::testing::Tracer tracer(d);
    // Every engine the driver makes (a relaunch of the script makes a new one) gets the window's
    // frame hook and the sound output.
    d.onEngine([&](eng::Engine& e) {
        if (mixer && mixer->open()) e.audio().setOutput(mixer.get());
        e.afterFrame = [&] {
            if (trace) std::fputs(tracer.take().c_str(), stdout);
            if (window) window->afterFrame();
        };
    });
    d.launchGame();
    // Prints what the launch itself has left in the tracer, ahead of the frames that follow.
    if (trace) std::fputs(tracer.take().c_str(), stdout);

    eng::testing::PlayResult r;
    bool more = true;
    if (haveScript) {
        r = eng::testing::play(d, script, 0);
        if (r.status != 0) std::fprintf(stderr, "desktop: %s\n", r.message.c_str());
        // A script that quits or fails ends the program; one that runs out leaves the game open.
        more = r.status == 0 && !hasQuit(script);
    }
    if (more) {
        // The count starts where the script stopped: after 120 frames, --frames 60 ends at 180.
        const uint64_t end = d.frameCount() + frames;
        if (haveFrames) {
            while (d.frameCount() < end) d.frame();
        } else {
            while (!window->closed()) d.frame();
        }
    }

    int status = r.status;
    if (offscreen) {
        // Offscreen, nothing is drawn while the frames run; only the last state of the scene is
        // rendered, once, at the size asked for.
        FrameRenderer renderer;
        std::string why;
        if (!renderer.resize(width, height)) {
            why = "cannot make a frame of " + std::to_string(width) + "x" + std::to_string(height);
        } else {
            renderer.drawScene(d.engine().director().runningScene(), d.engine().director().winSize());
            renderer.savePNG(shot, &why);
        }
        // An empty reason stands for success. A failed script keeps its own status even if the
        // picture fails as well.
        if (!why.empty()) {
            std::fprintf(stderr, "desktop: cannot write %s: %s\n", shot.c_str(), why.c_str());
            if (status == 0) status = 3;
        }
    }

    std::printf("frames=%llu scene=%s coins=%d\n", static_cast<unsigned long long>(d.runFrames()),
                d.sceneClass().c_str(), d.store().getIntegerForKey("CoinValue"));
    std::fflush(stdout);
    // The tracer is destroyed before the driver, as it was declared after it. Without the hooks,
    // nothing the driver does while shutting down can reach it.
    d.onEngine(nullptr);
    d.engine().afterFrame = nullptr;
    d.audio().setOutput(nullptr);
    return status;
}

}  // namespace

// SDL_Quit has to wait until run() has returned, because the window and the mixer are freed by the
// end of that call.
int runDesktop(int argc, char** argv) {
    const int status = run(argc, argv);
    SDL_Quit();  // also lets go of what the window system's libraries still hold
    return status;
}

}  // namespace desk
