// Window input as the engine's touches and keys: the letterbox between the window and the design
// space, the mouse as the single touch, the back key and the focus hooks.
#include <gtest/gtest.h>

#include <vector>

#include "engine/host/desktop/desktop.h"
#include "engine/testing/driver.h"

using namespace eng;

namespace {

struct BoxCase {
    int winW, winH;
    desk::Viewport expect;
};

TEST(Letterbox, KeepsTheDesignAspectCentred) {
    const BoxCase cases[] = {
        {1024, 768, {0, 0, 1024, 768}},   // exact
        {2048, 768, {512, 0, 1024, 768}}, // wide: bars left and right
        {800, 1000, {0, 200, 800, 600}},  // tall: bars above and below
        {1600, 1200, {0, 0, 1600, 1200}}, // larger, same shape
        {1, 1, {0, 0, 1, 1}},             // tiny never collapses to nothing
        {0, 600, {0, 0, 0, 0}},           // a minimised window
    };
    for (const BoxCase& c : cases) {
        const desk::Viewport vp = desk::letterbox(c.winW, c.winH, Size(1024, 768));
        EXPECT_EQ(vp.x, c.expect.x) << c.winW << "x" << c.winH;
        EXPECT_EQ(vp.y, c.expect.y) << c.winW << "x" << c.winH;
        EXPECT_EQ(vp.w, c.expect.w) << c.winW << "x" << c.winH;
        EXPECT_EQ(vp.h, c.expect.h) << c.winW << "x" << c.winH;
    }
}

struct MouseCase {
    const char* what;
    int winW, winH;
    Size frame;   // the GL view's frame
    Vec2 mouse;   // window points, y down
    Vec2 design;  // where the game sees it
};

TEST(Letterbox, MousePointsBecomeDesignPoints) {
    const MouseCase cases[] = {
        {"exact window, corner", 1024, 768, {1024, 768}, {0, 0}, {0, 768}},
        {"exact window, centre", 1024, 768, {1024, 768}, {512, 384}, {512, 384}},
        {"wide window", 2048, 768, {1024, 768}, {768, 192}, {256, 576}},
        {"wide window, left bar: pulled onto the edge", 2048, 768, {1024, 768}, {100, 300}, {0, 468}},
        {"tall window, centre", 800, 1000, {1024, 768}, {400, 500}, {512, 384}},
        {"tall window, below the design area", 800, 1000, {1024, 768}, {400, 990}, {512, 0}},
        {"larger window", 1600, 1200, {1024, 768}, {400, 300}, {256, 576}},
        {"view frame of another size", 1600, 1200, {2048, 1536}, {400, 300}, {256, 576}},
    };
    for (const MouseCase& c : cases) {
        eng::testing::Driver d;
        GLView* view = GLView::create("test");
        view->setDesignResolutionSize(1024, 768, GLView::Policy::ExactFit);
        view->setFrameSize(c.frame);
        d.engine().director().setOpenGLView(view);
        const desk::Viewport vp = desk::letterbox(c.winW, c.winH, Size(1024, 768));
        const Vec2 got = d.engine().director().convertToGL(desk::windowToView(c.mouse, vp, c.frame));
        EXPECT_NEAR(got.x, c.design.x, 0.01) << c.what;
        EXPECT_NEAR(got.y, c.design.y, 0.01) << c.what;
    }
}

// Counts the hooks the host runs on focus changes.
class HookApp : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { ++background; }
    void applicationWillEnterForeground() override { ++foreground; }
    int background = 0, foreground = 0;
};

struct Seen {
    char phase;  // b m e
    Vec2 at;
};

class InputMapperTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* s = Scene::create();
        Layer* l = Layer::create();
        s->addChild(l);
        auto* touch = TouchListener::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            seen.push_back({'b', t->location()});
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { seen.push_back({'m', t->location()}); };
        touch->onTouchEnded = [this](Touch* t, Event*) { seen.push_back({'e', t->location()}); };
        d.engine().events().addListenerWithSceneGraphPriority(touch, l);
        auto* keys = KeyboardListener::create();
        keys->onKeyPressed = [this](int k, Event*) { pressed.push_back(k); };
        keys->onKeyReleased = [this](int k, Event*) { released.push_back(k); };
        d.engine().events().addListenerWithSceneGraphPriority(keys, l);
        d.run(s);
        // A wide window: the design area starts 512 points in.
        in.setViewport(desk::letterbox(2048, 768, Size(1024, 768)));
    }

    void send(const SDL_Event& ev) {
        EXPECT_TRUE(in.handle(ev, d.engine()));
        d.frame();
    }
    static SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = which;
        ev.button.x = x;
        ev.button.y = y;
        return ev;
    }
    static SDL_Event motion(int x, int y) {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = x;
        ev.motion.y = y;
        return ev;
    }
    static SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.sym = k;
        ev.key.repeat = repeat;
        return ev;
    }
    static SDL_Event focus(Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        return ev;
    }
    std::string phases() const {
        std::string s;
        for (const Seen& x : seen) s += x.phase;
        return s;
    }

    eng::testing::Driver d;
    desk::InputMapper in;
    std::vector<Seen> seen;
    std::vector<int> pressed, released;
};

TEST_F(InputMapperTest, LeftButtonIsTheSingleTouch) {
    send(button(SDL_MOUSEBUTTONDOWN, 100, 300));  // in the bar: no touch
    send(motion(600, 300));
    send(button(SDL_MOUSEBUTTONUP, 600, 300));
    send(button(SDL_MOUSEBUTTONDOWN, 600, 300, SDL_BUTTON_RIGHT));  // other buttons: nothing
    EXPECT_EQ(phases(), "");

    send(button(SDL_MOUSEBUTTONDOWN, 768, 192));
    send(motion(900, 384));
    send(motion(2000, 384));  // out into the bar: held on the edge
    send(button(SDL_MOUSEBUTTONUP, 2000, 700));
    send(motion(800, 400));  // no button down: nothing
    ASSERT_EQ(phases(), "bmme");
    EXPECT_NEAR(seen[0].at.x, 256, 0.01);
    EXPECT_NEAR(seen[0].at.y, 576, 0.01);
    EXPECT_NEAR(seen[1].at.x, 388, 0.01);
    EXPECT_NEAR(seen[1].at.y, 384, 0.01);
    EXPECT_NEAR(seen[2].at.x, 1024, 0.01);
    EXPECT_NEAR(seen[3].at.y, 68, 0.01);
}

TEST_F(InputMapperTest, EscapeAndBackspaceAreTheBackKey) {
    send(key(SDL_KEYDOWN, SDLK_ESCAPE));
    send(key(SDL_KEYDOWN, SDLK_ESCAPE, 1));  // auto-repeat: nothing more
    send(key(SDL_KEYUP, SDLK_ESCAPE));
    send(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    send(key(SDL_KEYUP, SDLK_BACKSPACE));
    send(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(pressed, (std::vector<int>{kKeyBack, kKeyBack}));
    EXPECT_EQ(released, (std::vector<int>{kKeyBack, kKeyBack}));
}

TEST_F(InputMapperTest, FocusRunsTheBackgroundAndForegroundHooksOnce) {
    HookApp app;
    send(focus(SDL_WINDOWEVENT_FOCUS_GAINED));  // the first focus is no return from the background
    EXPECT_EQ(app.foreground, 0);
    send(button(SDL_MOUSEBUTTONDOWN, 768, 192));
    send(focus(SDL_WINDOWEVENT_FOCUS_LOST));
    send(focus(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(app.background, 1);
    EXPECT_TRUE(in.inBackground());
    // The touch that was down is cancelled: its release is not a touch end.
    EXPECT_FALSE(in.touchDown());
    send(button(SDL_MOUSEBUTTONUP, 768, 192));
    send(focus(SDL_WINDOWEVENT_FOCUS_GAINED));
    send(focus(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(app.foreground, 1);
    // And the finger is free for the next touch.
    send(button(SDL_MOUSEBUTTONDOWN, 768, 192));
    send(button(SDL_MOUSEBUTTONUP, 768, 192));
    EXPECT_EQ(phases(), "bbe");
}

TEST_F(InputMapperTest, QuitIsAskedFor) {
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    EXPECT_FALSE(in.handle(ev, d.engine()));
}

}  // namespace
