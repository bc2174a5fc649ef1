// Screenshots of the game's screens, compared by a few landmarks: the main screen (from the
// program's --screenshot and in the test) and the first samosa screen once its first arrow shows.
//
// A landmark is a node drawn where the scene graph puts it: at a point of its box the frame shows
// its placeholder laid over what the same frame shows with the node hidden.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dishes/samosa/samosa_view.h"
#include "engine/testing/driver.h"
#include "frame/kit/hint_animation.h"
#include "tests/desktop/desktop_test_util.h"

using namespace eng;
using desktest::Frame;
using desktest::show;

namespace {

Frame render(eng::testing::Driver& d) {
    desk::FrameRenderer r;
    EXPECT_TRUE(r.resize(1024, 768));
    r.drawScene(d.engine().director().runningScene(), d.engine().director().winSize());
    Frame f;
    f.w = 1024;
    f.h = 768;
    f.px = r.readPixels();
    EXPECT_EQ(f.px.size(), size_t(1024 * 768 * 4));
    return f;
}

bool drawsSomething(const Node* n) {
    if (auto* s = dynamic_cast<const Sprite*>(n)) return s->texture() != nullptr;
    return dynamic_cast<const Label*>(n) || dynamic_cast<const LayerColor*>(n) ||
           dynamic_cast<const ProgressTimer*>(n) || dynamic_cast<const RenderTexture*>(n);
}

// A point of the node's box that nothing drawn after it covers, off the placeholder's edge and
// the band in the middle where its name is written.
bool uncoveredPoint(Node* n, Vec2& out) {
    std::vector<Rect> above;
    bool after = false;
    forEachInDrawOrder(n->scene(), [&](Node* x) {
        if (x == n) after = true;
        else if (after && x->isEffectivelyVisible() && drawsSomething(x)) above.push_back(x->worldBoundingBox());
    });
    const Rect b = n->worldBoundingBox();
    for (float fy : {0.2f, 0.8f, 0.3f, 0.7f, 0.1f, 0.9f})
        for (float fx = 0.1f; fx < 0.95f; fx += 0.1f) {
            const Vec2 p(b.minX() + b.size.width * fx, b.minY() + b.size.height * fy);
            if (!(p.x > 0 && p.x < 1024 && p.y > 0 && p.y < 768)) continue;
            bool covered = false;
            for (const Rect& r : above) covered = covered || r.containsPoint(p);
            if (!covered) {
                out = p;
                return true;
            }
        }
    return false;
}

void expectLandmark(eng::testing::Driver& d, Node* n, const std::string& what) {
    ASSERT_NE(n, nullptr) << what;
    ASSERT_TRUE(n->isEffectivelyVisible()) << what;
    Vec2 p;
    ASSERT_TRUE(uncoveredPoint(n, p)) << what << " is off the screen or covered";
    const Frame shown = render(d);
    n->setVisible(false);
    const Frame hidden = render(d);
    n->setVisible(true);
    const uint8_t alpha = uint8_t(desk::kPlaceholderAlpha * n->opacity() / 255);
    const Color4B under = hidden.at(p);
    const Color3B fill = desk::placeholderColor(eng::testing::Driver::pictureOf(n)), below(under.r, under.g, under.b);
    const Color3B want = desktest::over(fill, alpha, below);
    EXPECT_TRUE(desktest::near(shown.at(p), want, 3))
        << what << " at (" << p.x << ", " << p.y << "): " << show(shown.at(p)) << ", hidden " << show(under);
    if (n->opacity() < 255) {
        EXPECT_FALSE(desktest::near(shown.at(p), desktest::over(fill, desk::kPlaceholderAlpha, below), 3))
            << what << " shows as if it were opaque";
    }
}

// A label drawn where the scene graph puts it and in its colour: with it hidden, only pixels around
// its box change, and inside the box its glyphs show its colour laid over what is under them.
void expectLabelLandmark(eng::testing::Driver& d, Label* l, const std::string& what) {
    ASSERT_NE(l, nullptr) << what;
    ASSERT_TRUE(l->isEffectivelyVisible()) << what;
    const Frame shown = render(d);
    l->setVisible(false);
    const Frame hidden = render(d);
    l->setVisible(true);
    // The box the engine measures, with room for the font's ascent and descent.
    const Rect box = l->worldBoundingBox();
    const float room = l->fontSize() / 2;
    const Rect around(box.minX() - room, box.minY() - room, box.size.width + 2 * room, box.size.height + 2 * room);
    int inColour = 0, changedBeyond = 0;
    for (int y = 0; y < shown.h; ++y)
        for (int x = 0; x < shown.w; ++x) {
            const Color4B a = shown.pixel(x, y), b = hidden.pixel(x, y);
            if (a == b) continue;
            const Vec2 p(float(x) + 0.5f, float(shown.h - y) - 0.5f);
            if (!around.containsPoint(p)) ++changedBeyond;
            else if (desktest::near(a, desktest::over(l->color(), l->opacity(), Color3B(b.r, b.g, b.b)), 3)) ++inColour;
        }
    EXPECT_EQ(changedBeyond, 0) << what << " draws beyond its box";
    EXPECT_GT(inColour, 20) << what << " does not show its colour";
}

eng::testing::DriverOptions package() {
    eng::testing::DriverOptions o;
    o.resources = GAME_RESOURCES;
    o.store = desktest::tempFile(".store");
    std::remove(o.store.c_str());
    return o;
}

constexpr int kMainScreenFrames = 400;

class Screens : public ::testing::Test {
protected:
    void TearDown() override { std::remove(o.store.c_str()); }
    const eng::testing::DriverOptions o = package();
};

int runProgram(std::vector<std::string> args) {
    args.insert(args.begin(), "desktop");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return desk::runDesktop(int(argv.size()), argv.data());
}

// The window (SDL's offscreen video driver stands in for a display here) plays the script and
// ends as the headless runner does.
TEST_F(Screens, WindowPlaysTheScriptAndEndsWithItsStatus) {
    struct Case {
        const char* script;
        std::vector<std::string> extra;
        int status;
    };
    const Case cases[] = {
        {"frames 5\nquit\n", {}, 0},
        {"frames 5\n", {"--frames", "5"}, 0},  // runs out: five more frames, then the end
        {"expect scene NoSuchScreen\n", {}, 1},
        {"tap 1 2 3\n", {}, 2},
    };
    desktest::displaylessDrivers();
    const std::string script = desktest::tempFile(".txt");
    for (const Case& c : cases) {
        std::ofstream(script) << c.script;
        std::vector<std::string> args = {"--script", script, "--resources", o.resources, "--store", o.store,
                                         "--fresh", "--size", "320x200"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(runProgram(args), c.status) << c.script;
    }
    std::remove(script.c_str());
}

TEST_F(Screens, MainScreenFromTheProgramAndItsLandmarks) {
    const std::string shot = desktest::tempFile(".png");
    std::remove(shot.c_str());
    ASSERT_EQ(runProgram({"--screenshot", shot, "--frames", std::to_string(kMainScreenFrames), "--resources",
                          o.resources, "--store", o.store, "--fresh"}),
              0);
    const Frame file = Frame::load(shot);
    std::remove(shot.c_str());
    ASSERT_EQ(file.w, 1024);
    ASSERT_EQ(file.h, 768);

    // The same run in the test draws the same frame.
    std::remove(o.store.c_str());
    eng::testing::Driver d(o);
    d.launchGame();
    d.frame(kMainScreenFrames);
    ASSERT_EQ(d.sceneClass(), "MainScreen");
    const Frame here = render(d);
    EXPECT_TRUE(here.px == file.px) << "the program's screenshot differs from the frame drawn here";

    expectLandmark(d, d.findVisible("MS_Play.png"), "the play button");
    expectLandmark(d, d.findVisible("MainScreenbg.png"), "the background");
}

TEST_F(Screens, LevelBookShowsThePricesInTheirColour) {
    eng::testing::Driver d(o);
    d.launchGame();
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "MainScreen"; }, 600));
    d.seconds(2.5);
    ASSERT_TRUE(d.tapNode("MS_Play.png"));
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "LevelScreen"; }, 600));
    d.seconds(3);
    Label* price = d.findLabel("10");
    ASSERT_NE(price, nullptr);
    ASSERT_FALSE(price->color() == Color3B::white()) << "the price is not coloured";
    expectLabelLandmark(d, price, "the price of the first dish");
}

TEST_F(Screens, FirstSamosaScreenShowsThePanelAndTheArrowOnTheFirstTool) {
    eng::testing::Driver d(o);
    d.launchGame();
    d.engine().director().replaceScene(SamosaView::createScene());
    d.frame();
    auto* view = static_cast<SamosaView*>(d.findClass("SamosaView"));
    ASSERT_NE(view, nullptr);
    const kitchen::KitchenFrame& f = view->frame();
    Sprite* arrow = f.hint->hintArrow();
    const Vec2 onTool0 = f.panel.slot(0) - Vec2(80, 50);
    ASSERT_TRUE(d.until([&] { return arrow->opacity() == 255 && arrow->position().distance(onTool0) < 25; }, 600))
        << "no arrow on tool 0";

    expectLandmark(d, f.panel.panel(), "the panel on the right");
    EXPECT_GT(f.panel.panel()->worldBoundingBox().midX(), 512) << "the panel is not on the right";
    expectLandmark(d, arrow, "the arrow on tool 0");
    expectLandmark(d, f.panel.tool(0), "tool 0");
    // The paging button that has nothing to page to is dimmed: what lies under it shows through.
    Node* up = d.findVisible("CommonPanelupBtn.png");
    ASSERT_NE(up, nullptr);
    ASSERT_LT(up->opacity(), 255) << "the button up is not dimmed on the first page";
    expectLandmark(d, up, "the dimmed button up");
}

}  // namespace
