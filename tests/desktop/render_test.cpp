// The renderer without a display: small scenes drawn offscreen to a PNG, read back and checked at
// a few design points.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/testing/driver.h"
#include "engine/widgets.h"
#include "tests/desktop/desktop_test_util.h"

using namespace eng;
using desktest::Frame;
using desktest::near;
using desktest::show;

namespace {

const Color3B kBg(0, 0, 128);
const Color3B kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kYellow(255, 255, 0), kWhite(255, 255, 255);
// White at opacity 128 over the background.
const Color3B kHalf(128, 128, 192);

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dir = d.resourcesDir() + "/";
        // 80 x 80: red, green / blue, yellow quadrants (top row first).
        desktest::writePng(dir + "quadrants.png", 80, 80, [](int x, int y) {
            if (y < 40) return x < 40 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
            return x < 40 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 0, 255);
        });
        desktest::writePng(dir + "white.png", 40, 40, [](int, int) { return Color4B(255, 255, 255, 255); });
        // Opaque left half, clear right half.
        desktest::writePng(dir + "stencil.png", 80, 80,
                           [](int x, int) { return x < 40 ? Color4B(9, 9, 9, 255) : Color4B(9, 9, 9, 0); });
        scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(kBg.r, kBg.g, kBg.b, 255)));
        d.run(scene);
    }

    Sprite* sprite(Node* parent, const std::string& file, Vec2 pos, float scale = 1) {
        Sprite* s = Sprite::create(file);
        s->setPosition(pos);
        s->setScale(scale);
        parent->addChild(s);
        return s;
    }

    // Draws the running scene at the given canvas size, writes it as a PNG and reads it back.
    Frame shoot(int w, int h) {
        desk::FrameRenderer r;
        EXPECT_TRUE(r.resize(w, h));
        r.drawScene(d.engine().director().runningScene(), d.engine().director().winSize());
        const std::string path = desktest::tempFile(".png");
        std::string why;
        EXPECT_TRUE(r.savePNG(path, &why)) << why;
        Frame f = Frame::load(path);
        std::remove(path.c_str());
        EXPECT_EQ(f.w, w);
        EXPECT_EQ(f.h, h);
        return f;
    }

    eng::testing::Driver d;
    Scene* scene = nullptr;
};

struct Landmark {
    const char* what;
    Vec2 at;
    Color3B expect;
    int tolerance;
};

// One scene with each kind of drawing, checked at every canvas size: design space fills the
// canvas whatever its pixel size or shape.
class SceneAtSize : public RenderTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(SceneAtSize, LandmarksShowWhatTheNodesDraw) {
    // A picture at twice its size, and a mirrored one.
    sprite(scene, "quadrants.png", {200, 600}, 2);
    sprite(scene, "quadrants.png", {450, 600})->setFlippedX(true);
    sprite(scene, "quadrants.png", {450, 450})->setScaleY(-1);
    // A rotated parent (a quarter turn clockwise) with a child stretched along its own x.
    Node* arm = Node::create();
    arm->setPosition(700, 500);
    arm->setRotation(90);
    scene->addChild(arm);
    sprite(arm, "quadrants.png", {0, 0})->setScale(2, 1);
    // Half transparent.
    sprite(scene, "white.png", {500, 300})->setOpacity(128);
    // Turned 60 degrees about Y: half as wide.
    sprite(scene, "white.png", {500, 150}, 2)->setRotation3D(Vec3(0, 60, 0));
    // A picture the package does not hold.
    sprite(scene, "missing.png", {850, 650});
    // Children under and over their parent.
    Sprite* parent = sprite(scene, "white.png", {850, 400});
    Sprite* under = Sprite::create("quadrants.png");
    under->setPosition(20, 20);
    under->setScale(0.25f);
    parent->addChild(under, -1);
    Sprite* over = Sprite::create("quadrants.png");
    over->setPosition(40, 40);
    over->setScale(0.25f);
    parent->addChild(over, 1);
    // A bar at 50 %, filling from the left.
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("white.png"));
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(650, 150);
    bar->setScale(2);
    scene->addChild(bar);
    // A render texture with its lower half painted.
    RenderTexture* rt = RenderTexture::create(64, 32);
    rt->setPosition(150, 150);
    scene->addChild(rt);
    Sprite* paint = Sprite::create("white.png");
    paint->setScale(1.6f, 0.4f);
    paint->setPosition(32, 8);
    rt->begin();
    rt->drawNode(paint);
    rt->end();
    ParticleSystem* sparks = ParticleSystem::create("");
    sparks->setPosition(900, 100);
    scene->addChild(sparks);
    d.frame(3);
    ASSERT_GT(sparks->particleCount(), 0);

    const auto [w, h] = GetParam();
    const Frame f = shoot(w, h);
    const Landmark marks[] = {
        {"background", {40, 40}, kBg, 0},
        {"scaled top-left", {160, 640}, kRed, 0},
        {"scaled top-right", {240, 640}, kGreen, 0},
        {"scaled bottom-left", {160, 560}, kBlue, 0},
        {"scaled bottom-right", {240, 560}, kYellow, 0},
        {"beyond the scaled picture", {290, 600}, kBg, 0},
        {"mirrored top-left", {430, 620}, kGreen, 0},
        {"mirrored bottom-right", {470, 580}, kBlue, 0},
        {"upside down top-left", {430, 470}, kBlue, 0},
        {"upside down bottom-right", {470, 430}, kGreen, 0},
        {"rotated: top-left turns to top-right", {720, 540}, kRed, 0},
        {"rotated: top-right turns to bottom-right", {720, 460}, kGreen, 0},
        {"rotated: bottom-left turns to top-left", {680, 540}, kBlue, 0},
        {"rotated: bottom-right turns to bottom-left", {680, 460}, kYellow, 0},
        {"rotated: narrow across", {750, 500}, kBg, 0},
        {"rotated: long along", {710, 570}, kRed, 0},
        {"half transparent", {500, 300}, kHalf, 3},
        {"turned about Y: inside", {510, 150}, kWhite, 0},
        {"turned about Y: outside", {530, 150}, kBg, 0},
        {"placeholder fill", {880, 680}, desktest::over(desk::placeholderColor("missing.png"), desk::kPlaceholderAlpha, kBg), 2},
        {"child under its parent is hidden", {850, 400}, kWhite, 0},
        {"child over its parent shows", {865, 415}, kBlue, 0},
        {"bar: shown part", {625, 150}, kWhite, 0},
        {"bar: hidden part", {675, 150}, kBg, 0},
        {"render texture: painted lower half", {150, 140}, kWhite, 0},
        {"render texture: clear upper half", {150, 160}, kBg, 0},
    };
    for (const Landmark& m : marks) {
        const Color4B got = f.at(m.at);
        EXPECT_TRUE(near(got, m.expect, m.tolerance)) << m.what << " at " << w << "x" << h << ": " << show(got);
    }
    // The placeholder's name is written inside it; particles are dots of their colour.
    auto dark = [](Color4B c) { return c.r < 80 && c.g < 80 && c.b < 80; };
    EXPECT_GT(f.count(Rect(815, 640, 70, 20), dark), 0) << "placeholder name at " << w << "x" << h;
    auto white = [](Color4B c) { return c.r == 255 && c.g == 255 && c.b == 255; };
    EXPECT_GT(f.count(Rect(896, 96, 8, 8), white), 0) << "particles at " << w << "x" << h;
}

INSTANTIATE_TEST_SUITE_P(Canvas, SceneAtSize,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(512, 384),
                                           std::make_pair(1600, 900)));

// Large textured quads are drawn in pieces; the picture must come out whole and the right way round.
TEST_F(RenderTest, LargePicturesCoverTheScreenTheRightWayRound) {
    struct Case {
        float rotation, sx, sy;
        Color3B topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {0, 12.8f, 9.6f, kRed, kGreen, kBlue, kYellow},
        {90, 9.6f, 12.8f, kBlue, kRed, kYellow, kGreen},  // a quarter turn clockwise
        {180, 12.8f, 9.6f, kYellow, kBlue, kGreen, kRed},
    };
    Sprite* big = sprite(scene, "quadrants.png", {512, 384});
    for (const Case& c : cases) {
        big->setRotation(c.rotation);
        big->setScale(c.sx, c.sy);
        const Frame f = shoot(1024, 768);
        const struct {
            Vec2 at;
            Color3B want;
        } marks[] = {{{5, 763}, c.topLeft},     {{256, 576}, c.topLeft},     {{1019, 763}, c.topRight},
                     {{768, 576}, c.topRight},  {{5, 5}, c.bottomLeft},      {{256, 192}, c.bottomLeft},
                     {{1019, 5}, c.bottomRight}, {{768, 192}, c.bottomRight}};
        for (const auto& m : marks)
            EXPECT_TRUE(near(f.at(m.at), m.want, 0))
                << "turned " << c.rotation << " at (" << m.at.x << ", " << m.at.y << "): " << show(f.at(m.at));
    }
}

// A node's colour multiplies its picture channel by channel, also under its opacity; a flat colour
// turned with its node covers its turned shape only.
TEST_F(RenderTest, ColouredPicturesAndTurnedColours) {
    sprite(scene, "white.png", {100, 650})->setColor(kRed);
    sprite(scene, "quadrants.png", {300, 650})->setColor(Color3B(0, 255, 255));
    Sprite* faded = sprite(scene, "white.png", {500, 650});
    faded->setColor(kGreen);
    faded->setOpacity(128);
    // A 100 x 100 square turned by 45 degrees about its middle: a diamond.
    Node* turn = Node::create();
    turn->setPosition(700, 300);
    turn->setRotation(45);
    scene->addChild(turn);
    LayerColor* square = LayerColor::create(Color4B(255, 255, 0, 255));
    square->setContentSize(Size(100, 100));
    square->setPosition(-50, -50);
    turn->addChild(square);

    const Frame f = shoot(1024, 768);
    const Landmark marks[] = {
        {"white tinted red", {100, 650}, kRed, 1},
        {"yellow tinted cyan", {320, 630}, kGreen, 1},
        {"red tinted cyan", {280, 670}, Color3B(0, 0, 0), 1},
        {"tinted at half opacity", {500, 650}, desktest::over(kGreen, 128, kBg), 2},
        {"diamond: middle", {700, 300}, kYellow, 0},
        {"diamond: towards a corner", {760, 300}, kYellow, 0},
        {"diamond: beside an edge", {745, 345}, kBg, 0},
    };
    for (const Landmark& m : marks) {
        const Color4B got = f.at(m.at);
        EXPECT_TRUE(near(got, m.expect, m.tolerance)) << m.what << ": " << show(got);
    }
}

TEST_F(RenderTest, LabelsDrawTheirTextInTheirColourInsideTheirBox) {
    Label* sys = Label::createWithSystemFont("Hello", "Arial", 40);
    sys->setPosition(300, 300);
    scene->addChild(sys);
    Label* ttf = Label::createWithTTF("Hello", "ARLRDBD.TTF", 40);  // not in the package: Debian's font
    ttf->setPosition(300, 500);
    ttf->setColor(Color3B(255, 0, 0));
    ttf->setOpacity(128);
    scene->addChild(ttf);

    const Frame f = shoot(1024, 768);
    auto bright = [](Color4B c) { return c.r > 200 && c.g > 200 && c.b > 200; };
    // Half-transparent red over the background.
    auto halfRed = [](Color4B c) { return c.r > 100 && c.g < 20 && c.b < 100; };
    EXPECT_GT(f.count(Rect(230, 270, 140, 60), bright), 200);
    EXPECT_EQ(f.count(Rect(230, 270, 140, 60), halfRed), 0);
    EXPECT_GT(f.count(Rect(230, 470, 140, 60), halfRed), 200);
    EXPECT_EQ(f.count(Rect(230, 470, 140, 60), bright), 0);
    // Nothing beyond the boxes.
    EXPECT_EQ(f.count(Rect(0, 360, 1024, 80), [](Color4B c) { return c.r > 0; }), 0);
}

TEST_F(RenderTest, LabelsUseTheGameFontWhenThePackageHoldsIt) {
    // The lit width of a row of narrow letters: wide in a monospaced font, narrow in DejaVu Sans.
    auto litWidth = [&]() {
        Label* l = Label::createWithTTF("iiiiii", "ARLRDBD.TTF", 40);
        l->setPosition(512, 384);
        scene->addChild(l);
        const Frame f = shoot(1024, 768);
        l->removeFromParent();
        int lo = 1024, hi = -1;
        for (int x = 0; x < f.w; ++x)
            for (int y = 300; y < 468; ++y)
                if (f.pixel(x, y).r > 128) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
        return hi - lo;
    };
    const int fallback = litWidth();
    std::ifstream mono("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
    if (!mono) GTEST_SKIP() << "no monospaced font to stand in for the game's";
    d.addResource("ARLRDBD.TTF", std::string(std::istreambuf_iterator<char>(mono), {}));
    const int own = litWidth();
    EXPECT_GT(fallback, 20);
    EXPECT_GT(own, fallback * 3 / 2) << "fallback " << fallback << ", own " << own;
}

TEST_F(RenderTest, ShrinkingLabelTextKeepsInsideItsDimensions) {
    Label* l = Label::createWithTTF("A rather long caption", "ARLRDBD.TTF", 40, Size(200, 50), HAlign::Center);
    l->setOverflowShrink(true);
    l->setPosition(512, 384);
    scene->addChild(l);
    const Frame f = shoot(1024, 768);
    auto lit = [](Color4B c) { return c.r > 100; };
    EXPECT_GT(f.count(Rect(412, 359, 200, 50), lit), 100);
    EXPECT_EQ(f.count(Rect(0, 0, 400, 768), lit), 0);
    EXPECT_EQ(f.count(Rect(624, 0, 400, 768), lit), 0);
}

struct ClipCase {
    const char* what;
    bool inverted;
    float threshold;
    Color3B left, right, outside;  // stencil's opaque half, its clear half, beyond it
};

class ClipTest : public RenderTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTest, StencilShapeLimitsTheContent) {
    const ClipCase& c = GetParam();
    Sprite* stencil = Sprite::create("stencil.png");
    stencil->setPosition(512, 384);
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    clip->setAlphaThreshold(c.threshold);
    scene->addChild(clip);
    // Half-transparent content keeps its colour through the clipping pass.
    sprite(clip, "white.png", {512, 384}, 10)->setOpacity(128);

    const Frame f = shoot(1024, 768);
    EXPECT_TRUE(near(f.at({492, 384}), c.left, 3)) << c.what << " left: " << show(f.at({492, 384}));
    EXPECT_TRUE(near(f.at({532, 384}), c.right, 3)) << c.what << " right: " << show(f.at({532, 384}));
    EXPECT_TRUE(near(f.at({650, 384}), c.outside, 3)) << c.what << " outside: " << show(f.at({650, 384}));
}

INSTANTIATE_TEST_SUITE_P(Stencil, ClipTest,
                         ::testing::Values(ClipCase{"inside, alpha tested", false, 0.5f, kHalf, kBg, kBg},
                                           ClipCase{"inverted, alpha tested", true, 0.5f, kBg, kHalf, kHalf},
                                           ClipCase{"inside, no alpha test", false, 1, kHalf, kHalf, kBg}));

TEST_F(RenderTest, PicturesFromEnginePixelsAndFramesInARow) {
    // A texture made from engine pixels draws those pixels, also when the same name is a file.
    Image* img = Image::createBlank(20, 20, Color4B(0, 255, 0, 255));
    Texture* t = Texture::createFromImage(img, "white.png");
    Sprite* s = Sprite::createWithTexture(t);
    s->setPosition(100, 100);
    scene->addChild(s);
    sprite(scene, "white.png", {200, 100});

    desk::FrameRenderer r;
    ASSERT_TRUE(r.resize(1024, 768));
    // A label whose text changes every frame does not pile up textures.
    Label* counter = Label::createWithSystemFont("0", "Arial", 20);
    counter->setPosition(500, 500);
    scene->addChild(counter);
    for (int i = 0; i < 200; ++i) {
        counter->setString(std::to_string(i));
        d.frame();
        r.drawScene(scene, Size(1024, 768));
    }
    EXPECT_LT(r.textCacheSize(), 100u);
    const std::string path = desktest::tempFile(".png");
    ASSERT_TRUE(r.savePNG(path));
    const Frame f = Frame::load(path);
    std::remove(path.c_str());
    EXPECT_TRUE(near(f.at({100, 100}), kGreen, 0)) << show(f.at({100, 100}));
    EXPECT_TRUE(near(f.at({200, 100}), kWhite, 0)) << show(f.at({200, 100}));
}

TEST(Placeholder, ColourFollowsTheName) {
    EXPECT_TRUE(desk::placeholderColor("a.png") == desk::placeholderColor("a.png"));
    EXPECT_FALSE(desk::placeholderColor("a.png") == desk::placeholderColor("b.png"));
    // Light enough for the black name written inside.
    for (const char* n : {"a.png", "Splash.png", "LevleScreenpage.png", "EP_Transparent_Bg.png"}) {
        const Color3B c = desk::placeholderColor(n);
        EXPECT_GT(int(c.r) + c.g + c.b, 3 * 100) << n;
    }
}

}  // namespace
