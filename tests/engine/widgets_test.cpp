// Labels, progress timers, render textures, clipping nodes and particle systems.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "engine/testing/driver.h"

using namespace eng;
using eng::testing::Driver;

namespace {

// Checks the exact sizes, pixels and frame counts that the engine's nodes report, often from
// tables of inputs and expected results. A test that makes nodes sets up its own Driver first and
// steps it by whole frames, sixty to a second. Picture files need no real content: their sizes are
// registered by name, and sprites made from them stamp solid rectangles that can be counted in a
// render texture. The longer erase tests compare two textures pixel by pixel, and the particle
// tests feed in plist text wrapped in one shared head and tail.
const char* kPlistHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n<dict>\n";
const char* kPlistTail = "</dict>\n</plist>\n";

// The body lands directly inside the top-level dict, which the head opens and the tail closes, so
// it has to consist of complete key and value pairs.
std::string plist(const std::string& body) { return kPlistHead + body + kPlistTail; }

// Holds traps as well as values: a duration of 5 inside a comment and a duration of 9 in a nested
// dict, neither of which may replace the top-level -1. The texture name carries an escaped
// ampersand that has to come back decoded.
const std::string kFullPlist = plist(
    "  <key>angle</key><real>90</real>\n"
    "  <key>duration</key><real>-1</real>\n"
    "  <!-- comment <key>duration</key><real>5</real> -->\n"
    "  <key>emitter</key><dict><key>duration</key><real>9</real></dict>\n"
    "  <key>maxParticles</key><integer>120</integer>\n"
    "  <key>particleLifespan</key><real>1.25</real>\n"
    "  <key>particleLifespanVariance</key><real>0.25</real>\n"
    "  <key>textureFileName</key><string>steam &amp; smoke.png</string>\n"
    "  <key>textureImageData</key><string>H4sIAAAAAAAAA+3d</string>\n");

// Steps one frame before returning, so the scene is already on stage and the frames a test counts
// start when it adds its own nodes.
Scene* runScene(Driver& d) {
    Scene* s = Scene::create();
    d.run(s);
    d.frame();
    return s;
}

// Registers the picture size under the file name before making the sprite, so no picture has to
// exist. The sprite is returned without a parent, and pos is where its anchor goes: the centre,
// unless the test moves the anchor.
Sprite* stamp(Driver& d, const std::string& file, Size size, Vec2 pos) {
    d.engine().files().setPictureSize(file, size);
    Sprite* s = Sprite::create(file);
    s->setPosition(pos);
    return s;
}

// Counts matching lines, not matches: a line that holds the text twice still adds one.
size_t countLines(const Logs& logs, const std::string& text) {
    size_t n = 0;
    for (const LogLine& l : logs.engine) n += l.text.find(text) != std::string::npos;
    return n;
}

}  // namespace

// --- labels ------------------------------------------------------------------------------------

TEST(Label, ContentSizeIsTheFixedMetric) {
    Driver d;
    struct Case { std::string text; float size; Size dims; Size want; };
    // A code point is half the font size wide and a line is as tall as the font size, so "Coins"
    // at 40 gives 5 x 20 = 100 by 40, and the seven code points of the accented text at 20 give
    // 70. A dimension of 0 leaves that side to the text: 300 replaces the width while the height
    // stays 35.
    const Case cases[] = {
        {"", 40, {}, {0, 40}},
        {"Coins", 40, {}, {100, 40}},
        {"Loading...", 50, {}, {250, 50}},
        {"cr\xc3\xa8me \xe4\xb8\xad", 20, {}, {70, 20}},  // code points, not bytes
        {"x", 35, {300, 0}, {300, 35}},                    // a set dimension replaces its side
        {"Well done", 40, {200, 80}, {200, 80}},
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF(c.text, "fonts/Marker Felt.ttf", c.size, c.dims, HAlign::Center, VAlign::Top);
        EXPECT_EQ(l->contentSize(), c.want) << c.text;
        Label* sys = Label::createWithSystemFont(c.text, "Arial", c.size, true);
        // The system font label is made without dimensions, so its size matches the expected one
        // just in the cases that set none.
        if (c.dims == Size()) {
            EXPECT_EQ(sys->contentSize(), c.want) << c.text;
        }
        EXPECT_TRUE(sys->isBold());
        EXPECT_EQ(sys->anchorPoint(), Vec2(0.5f, 0.5f));
    }
    // Zero width alone makes the box empty, although such a label is still 40 high.
    EXPECT_TRUE(Label::createWithTTF("", "f.ttf", 40)->boundingBox().isEmpty());
}

// With no dimensions there is no box to shrink into, so the size keeps following the text: three
// digits at 40 give 60, four give 80. No frame passes between setString and the reading, so a
// resize put off to the next frame would fail here.
TEST(Label, TextChangesResizeAtOnceAndShrinkWithoutDimensionsDoesNothing) {
    Driver d;
    Label* l = Label::createWithTTF("200", "font.ttf", 40, Size(), HAlign::Right, VAlign::Center);
    l->setOverflowShrink(true);
    l->setPosition(100, 100);
    EXPECT_EQ(l->contentSize(), Size(60, 40));
    l->setString("1000");
    EXPECT_EQ(l->contentSize(), Size(80, 40));
    EXPECT_EQ(l->string(), "1000");
    EXPECT_EQ(l->hAlign(), HAlign::Right);
    EXPECT_EQ(l->fontFile(), "font.ttf");
    EXPECT_EQ(l->fontSize(), 40);
    l->setString("");
    EXPECT_EQ(l->contentSize().width, 0);
    l->setTextColor(Color4B(32, 94, 40, 255));
    EXPECT_EQ(l->color(), Color3B(32, 94, 40));
}

// --- progress timers ----------------------------------------------------------------------------

TEST(ProgressTimer, PercentageIsClampedOnEverySet) {
    Driver d;
    ProgressTimer* p = ProgressTimer::create(Sprite::create("bar.png"));
    EXPECT_EQ(p->percentage(), 0);
    struct Case { float set, read; };
    // NaN compares false with both bounds, so a plain pair of range checks would let it through;
    // it has to read as 0, while infinity is clamped to 100 like any value that is too large.
    const Case cases[] = {{42.5f, 42.5f}, {-5, 0}, {100, 100}, {150, 100}, {0, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0}, {INFINITY, 100}};
    for (const Case& c : cases) {
        p->setPercentage(c.set);
        EXPECT_EQ(p->percentage(), c.read) << c.set;
    }
}

// The rate picks the axis that the percentage scales, and an axis with rate 0 keeps its full
// length. The midpoint picks the edge from which the shown part grows: 30 percent of 200 from the
// left is x 0..60, while 25 percent from the right is 50 wide and starts at 150.
TEST(ProgressTimer, ShownPartFollowsMidpointAndRate) {
    Driver d;
    d.engine().files().setPictureSize("bar.png", Size(200, 50));
    struct Case { const char* what; Vec2 mid, rate; float pct; Rect shown; };
    const Case cases[] = {
        {"left part", {0, 1}, {1, 0}, 30, {0, 0, 60, 50}},
        {"left part, full", {0, 1}, {1, 0}, 100, {0, 0, 200, 50}},
        {"left part, empty", {0, 1}, {1, 0}, 0, {0, 0, 0, 50}},
        {"bottom up", {0.5f, 0}, {0, 1}, 40, {0, 0, 200, 20}},
        {"from the right", {1, 0}, {1, 0}, 25, {150, 0, 50, 50}},
    };
    for (const Case& c : cases) {
        ProgressTimer* p = ProgressTimer::create(Sprite::create("bar.png"));
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.pct);
        const Rect r = p->shownRect();
        // Products such as 0.3 x 200 need not be exact in float, hence the tolerance of a
        // thousandth.
        EXPECT_NEAR(r.minX(), c.shown.minX(), 1e-3) << c.what;
        EXPECT_NEAR(r.minY(), c.shown.minY(), 1e-3) << c.what;
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-3) << c.what;
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-3) << c.what;
    }
}

TEST(ProgressTimer, ReplacingTheSpriteKeepsThePercentageAndTakesItsSize) {
    Driver d;
    d.engine().files().setPictureSize("stuffing.png", Size(90, 40));
    d.engine().files().setPictureSize("Samosa_Stuffing_insamosa.png", Size(120, 70));
    ProgressTimer* p = ProgressTimer::create(Sprite::create("stuffing.png"));
    EXPECT_EQ(p->contentSize(), Size(90, 40));
    EXPECT_EQ(p->anchorPoint(), Vec2(0.5f, 0.5f));
    p->setPercentage(64);
    // The percentage is the timer's own state and outlives the swap, while the content size is
    // taken again from the new sprite.
    p->setSprite(Sprite::create("Samosa_Stuffing_insamosa.png"));
    EXPECT_EQ(p->percentage(), 64);
    EXPECT_EQ(p->contentSize(), Size(120, 70));
    EXPECT_EQ(p->sprite()->pictureName(), "Samosa_Stuffing_insamosa.png");
    p->setPosition(300, 300);
    // With the centre anchor and the new size the box spans 240..360 by 265..335 around the
    // position.
    EXPECT_TRUE(p->boundingBox().containsPoint({300, 300}));
}

// --- render textures ---------------------------------------------------------------------------

TEST(RenderTexture, CreatedTransparentAndPlacedByItsCentre) {
    Driver d;
    RenderTexture* rt = RenderTexture::create(1024, 768);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->contentSize(), Size(1024, 768));
    EXPECT_EQ(rt->anchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(rt->countOpaque(), 0u);
    // Coordinates outside the texture can be asked for and read as transparent, on either side of
    // it.
    EXPECT_EQ(rt->pixel(-1, 0), Color4B());
    EXPECT_EQ(rt->alphaAt({2000, 5}), 0);
    // A width of zero or less gives null instead of an empty texture, so callers with computed
    // sizes have to check the result.
    for (int bad : {0, -4}) EXPECT_EQ(RenderTexture::create(bad, 10), nullptr);
    // Components run from 0 to 1 and are rounded to bytes: 0.5 x 255 = 127.5 becomes 128.
    rt->clear(1, 0.5f, 0, 1);
    EXPECT_EQ(rt->pixel(1023, 767), Color4B(255, 128, 0, 255));
    EXPECT_EQ(rt->countOpaque(), size_t(1024 * 768));
    rt->clear(0, 0, 0, 0);
    EXPECT_EQ(rt->countOpaque(), 0u);
}

TEST(RenderTexture, ADrawnNodeUsesOnlyItsOwnTransform) {
    Driver d;
    Scene* s = runScene(d);
    Layer* layer = Layer::create();
    // Were this scale applied to the stamp, it would cover x 272..352 and count 80 x 60 = 4800
    // pixels instead of 6000.
    layer->setScaleX(0.8f);
    s->addChild(layer);
    Sprite* skin = stamp(d, "skin_potato.png", Size(100, 60), {390, 344});
    layer->addChild(skin);
    RenderTexture* rt = RenderTexture::create(1024, 768);
    layer->addChild(rt, 5);
    rt->begin();
    rt->drawNode(skin);
    rt->end();
    // At its own position, whatever its parent's scale: x 340..440, y 314..374.
    EXPECT_EQ(rt->countOpaque(), 100u * 60u);
    EXPECT_EQ(rt->alphaAt({390, 344}), 255);
    // Half coordinates are pixel centres, so these probes lie in the last pixel inside an edge,
    // and the ones below in the first pixel outside it.
    EXPECT_EQ(rt->alphaAt({340.5f, 314.5f}), 255);
    EXPECT_EQ(rt->alphaAt({439.5f, 373.5f}), 255);
    EXPECT_EQ(rt->alphaAt({339.5f, 344}), 0);
    EXPECT_EQ(rt->alphaAt({440.5f, 344}), 0);
    EXPECT_EQ(rt->alphaAt({390, 374.5f}), 0);
}

// A clear reaches every row anything was drawn into since the last one, far apart or after a
// coloured clear, and counting sees what is drawn after it.
TEST(RenderTexture, ClearingEmptiesEveryRowDrawnIntoSinceTheLastClear) {
    Driver d;
    Scene* s = runScene(d);
    Sprite* low = stamp(d, "skin_potato.png", Size(100, 60), {200, 40});
    Sprite* high = stamp(d, "skin_potato.png", Size(100, 60), {800, 700});
    s->addChild(low);
    s->addChild(high);
    RenderTexture* rt = RenderTexture::create(1024, 768);
    auto draw = [&](Sprite* n) {
        rt->begin();
        rt->drawNode(n);
        rt->end();
    };
    // The two stamps fill rows 10..70 and 670..730. A clear that kept track of just one of these
    // ranges would leave 6000 pixels behind.
    draw(low);
    draw(high);
    EXPECT_EQ(rt->countOpaque(), 2u * 100u * 60u);
    rt->clear(0, 0, 0, 0);
    EXPECT_EQ(rt->countOpaque(), 0u);
    EXPECT_EQ(rt->pixel(200, 40), Color4B());
    EXPECT_EQ(rt->pixel(800, 700), Color4B());
    draw(high);
    EXPECT_EQ(rt->countOpaque(), 100u * 60u);
    // The coloured clear fills every row, though the stamp after it touches just rows 10..70. The
    // next clear therefore has to empty the whole texture, which the probes in rows 384 and 767
    // confirm.
    rt->clear(0, 0, 1, 1);
    draw(low);
    rt->clear(0, 0, 0, 0);
    EXPECT_EQ(rt->countOpaque(), 0u);
    EXPECT_EQ(rt->pixel(512, 384), Color4B());
    EXPECT_EQ(rt->pixel(0, 767), Color4B());
}

TEST(RenderTexture, ScaledRotatedAndNestedStampsCoverTheirTransformedRectangle) {
    Driver d;
    struct Case { const char* what; float sx, sy, rot; size_t count; Vec2 in, out; };
    // The 40 by 20 brush is anchored at its lower left corner on (100, 100), so plain it covers x
    // 100..140 and y 100..120. With y pointing up, a quarter turn clockwise swings its long side
    // downwards, to x 100..120 and y 60..100. A half turn gives x 60..100 and y 80..100. Each
    // outside probe lies half a pixel past an edge, except at scale 0, where nothing is painted at
    // all.
    const Case cases[] = {
        {"plain", 1, 1, 0, 800, {139.5f, 119.5f}, {140.5f, 110}},
        {"x scale 0.5", 0.5f, 1, 0, 400, {119.5f, 119.5f}, {120.5f, 110}},
        {"quarter turn clockwise", 1, 1, 90, 800, {119.5f, 60.5f}, {110, 100.5f}},
        {"half turn", 1, 1, 180, 800, {60.5f, 80.5f}, {100.5f, 90}},
        {"mirrored", -1, 1, 0, 800, {60.5f, 119.5f}, {100.5f, 110}},
        {"scale 0", 0, 0, 0, 0, {100, 100}, {100, 100}},
    };
    for (const Case& c : cases) {
        RenderTexture* rt = RenderTexture::create(256, 256);
        Sprite* s = stamp(d, "brush.png", Size(40, 20), {100, 100});
        s->setAnchorPoint({0, 0});
        s->setScale(c.sx, c.sy);
        s->setRotation(c.rot);
        rt->begin();
        rt->drawNode(s);
        rt->end();
        EXPECT_EQ(rt->countOpaque(), c.count) << c.what;
        // The scale 0 case has no inside point, so its first probe is skipped.
        if (c.count) {
            EXPECT_EQ(rt->alphaAt(c.in), 255) << c.what;
        }
        EXPECT_EQ(rt->alphaAt(c.out), 0) << c.what;
    }

    // A subtree is drawn with the root's own transform and its children's.
    RenderTexture* rt = RenderTexture::create(256, 256);
    Sprite* bun = stamp(d, "bun.png", Size(20, 20), {50, 50});  // scaled 2: 30..70
    Sprite* seed = stamp(d, "seed.png", Size(4, 4), {10, 10});  // inside the bun
    // The seed's position is in the bun's own 20 by 20 space: 8..12 there becomes 30 + 2 x 8 = 46
    // up to 54, wholly under the bun's area, so the count stays 1600.
    bun->addChild(seed);
    bun->setScale(2);
    rt->begin();
    rt->drawNode(bun);
    rt->end();
    EXPECT_EQ(rt->countOpaque(), 40u * 40u);
    EXPECT_EQ(rt->alphaAt({69.5f, 69.5f}), 255);
    EXPECT_EQ(rt->alphaAt({70.5f, 50}), 0);
    // In the bun's space the seed now spans x 28..32, which maps to 30 + 2 x 28 = 86 up to 94: an
    // 8 by 8 square. The texture is not cleared in between, but the first drawing painted nothing
    // beyond the bun, so the total is 1600 + 64.
    seed->setPosition(30, 10);  // right of the bun: x 86..94 after the bun's transform
    rt->begin();
    rt->drawNode(bun);
    rt->end();
    EXPECT_EQ(rt->countOpaque(), 40u * 40u + 8u * 8u);
    EXPECT_EQ(rt->alphaAt({90, 50}), 255);
    EXPECT_EQ(rt->alphaAt({80, 50}), 0);
}

TEST(RenderTexture, EraseBlendMultipliesByOneMinusTheBrushAlpha) {
    Driver d;
    RenderTexture* rt = RenderTexture::create(128, 128);
    rt->clear(1, 1, 1, 1);
    Sprite* brush = stamp(d, "DrawDummy.png", Size(20, 20), {50, 50});
    brush->setBlendFunc(BlendFunc::erase());
    brush->setOpacity(128);
    rt->begin();
    rt->drawNode(brush);
    // Every channel is scaled alike: 255 x (1 - 128/255) = 127, and the second stamp leaves 127 x
    // 127/255 = 63. The result can be read while the drawing is still open.
    EXPECT_EQ(rt->pixel(50, 50), Color4B(127, 127, 127, 127));
    rt->drawNode(brush);
    EXPECT_EQ(rt->pixel(50, 50).a, 63);
    brush->setOpacity(255);
    brush->setScaleX(0.5f);
    rt->drawNode(brush);
    rt->end();
    EXPECT_EQ(rt->pixel(50, 50).a, 0);
    EXPECT_EQ(rt->pixel(44, 50).a, 63);  // outside the narrowed stamp
    EXPECT_EQ(rt->pixel(30, 30).a, 255);  // untouched
    // countOpaque takes in any pixel whose alpha is not zero. The pixels left at 63 still count,
    // so just the 10 by 20 strip under the last, full opacity stamp is missing.
    EXPECT_EQ(rt->countOpaque(), size_t(128 * 128 - 10 * 20));
}

// Erasing stamps skip what earlier erasing already cleared; whatever draws or clears in between
// counts again: a rotated brush over paint laid after an erase, and over a cleared texture, still
// erases exactly what a brush on fresh pixels erases.
TEST(RenderTexture, ErasingAgainAfterOtherDrawingErasesAll) {
    Driver d;
    Sprite* brush = stamp(d, "DrawDummy.png", Size(40, 40), {64, 64});
    brush->setBlendFunc(BlendFunc::erase());
    Sprite* paint = stamp(d, "paint.png", Size(100, 100), {64, 64});
    // A pixel counts as erased when all four channels are zero, not just its alpha.
    auto erased = [&](RenderTexture* rt) {
        size_t n = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) n += rt->pixel(x, y) == Color4B();
        return n;
    };
    // The reference: one turned brush on a fresh opaque texture.
    RenderTexture* fresh = RenderTexture::create(128, 128);
    fresh->clear(1, 1, 1, 1);
    brush->setRotation(30);
    fresh->begin();
    fresh->drawNode(brush);
    fresh->end();
    const size_t once = erased(fresh);
    // A turned 40 by 40 square covers about 1600 pixels. The bound keeps the later comparisons
    // from passing against a reference that erased little or nothing.
    ASSERT_GT(once, 40u * 40u - 40u);

    RenderTexture* rt = RenderTexture::create(128, 128);
    rt->clear(1, 1, 1, 1);
    rt->begin();
    for (float turn : {0.0f, 10.0f, 20.0f}) {  // overlapping erases at one place
        brush->setRotation(turn);
        rt->drawNode(brush);
    }
    // The paint covers 14..114 both ways, and the brush's corners reach at most 28.3 from 64 at
    // any turn, so every erased pixel is covered. An untinted stamp is opaque white like the
    // clear, which is why the whole texture can be compared with the reference.
    rt->drawNode(paint);  // paint over all of it
    brush->setRotation(30);
    rt->drawNode(brush);
    rt->end();
    EXPECT_EQ(erased(rt), once) << "paint after an erase";
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) ASSERT_EQ(rt->pixel(x, y), fresh->pixel(x, y)) << x << ", " << y;

    // The brush is still turned by 30 degrees here, as in the reference, so the same count is
    // expected.
    rt->clear(1, 1, 1, 1);
    rt->begin();
    rt->drawNode(brush);
    rt->end();
    EXPECT_EQ(erased(rt), once) << "a clear after an erase";

    // Where the brush has been before, unturned or barely turned (held until its whole box is
    // clear): paint laid over it is erased again.
    for (float turn : {0.0f, 0.5f}) {
        brush->setRotation(turn);
        // The reference is made again for each turn, because the one above holds the 30 degree
        // brush.
        fresh->clear(1, 1, 1, 1);
        fresh->begin();
        fresh->drawNode(brush);
        fresh->end();
        rt->clear(1, 1, 1, 1);
        rt->begin();
        // Repeating the same stamp makes the later ones land on pixels that are already clear,
        // which is the state the paint then has to undo.
        for (int i = 0; i < 3; ++i) rt->drawNode(brush);
        rt->end();
        // The paint goes into a second begin and end pair, so whatever is remembered about cleared
        // pixels is also tested across separate drawings.
        rt->begin();
        rt->drawNode(paint);
        rt->drawNode(brush);
        rt->end();
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) ASSERT_EQ(rt->pixel(x, y), fresh->pixel(x, y)) << turn << ", " << x << ", " << y;
    }
}

// Erasing brushes take a way of their own through the rows: whatever their turn, scale and place,
// and however many go over one another along a stroke, they clear exactly the pixels the same
// brushes paint.
TEST(RenderTexture, ErasingBrushesClearExactlyWhatTheyWouldPaint) {
    Driver d;
    Sprite* brush = stamp(d, "DrawDummy.png", Size(40, 40), {0, 0});
    struct Case {
        const char* what;
        float sx, sy;
        std::vector<Vec2> path;  // a brush at each point, turned by 0, turn, 2 turn, ... degrees
        float turn = 7;
        float first = 0;  // the first brush's turn
    };
    // Unturned brushes going back and forth, as a finger rubs: most of them land on what the
    // stroke has cleared already.
    std::vector<Vec2> rubbing, climbing;
    // Builds a triangle wave: i % 10 from 0 to 9 gives x 40, 44, 48, 52, 56, 60, 56, 52, 48, 44,
    // repeated four times at a fixed y.
    for (int i = 0; i < 40; ++i) rubbing.push_back(Vec2(40 + 4.0f * float(i % 10 < 5 ? i % 10 : 10 - i % 10), 60));
    // y climbs from 30 to 57.5 in twelve steps of 2.5 and then jumps back to 30, while x sways
    // between 60 and 62.
    for (int i = 0; i < 30; ++i) climbing.push_back(Vec2(60 + float(i % 3), 30 + 2.5f * float(i % 12)));
    // A turned brush rubbing until whole boxes of its stroke are clear, held at its ends, then
    // drawn a little beyond them each way.
    std::vector<Vec2> beyond = rubbing;
    // The case using this path turns by 13 degrees a stamp, so these eight stamps span 7 x 13 = 91
    // degrees, just past the quarter turn after which a square brush repeats itself.
    for (int i = 0; i < 8; ++i) beyond.push_back(Vec2(56, 60));
    // Each point is put in twice, so the brush lands there at two turns 13 degrees apart.
    for (Vec2 step : {Vec2(57, 60), Vec2(56, 61), Vec2(55, 59), Vec2(40, 60), Vec2(39, 60), Vec2(40, 58)})
        beyond.insert(beyond.end(), {step, step});
    // Cases that leave the turn out step by 7 degrees, so the 52 stamps at one place run from 0 to
    // 357 degrees. Those with turn 0 keep their first angle for the whole path, which is 0.5
    // degrees in the last case and 0 in the others. The half outside cases check that a brush cut
    // off by the texture's edge still matches.
    const Case cases[] = {
        {"one place, every turn", 1, 1, std::vector<Vec2>(52, Vec2(64.3f, 61.7f))},
        {"a stroke", 1, 1, {{30, 60}, {38.5f, 60.2f}, {47, 61}, {55.25f, 61}, {64, 62}, {72.9f, 62.5f}, {81, 63}}},
        {"narrowed and mirrored along a slope", -0.5f, 1.2f, {{20, 20}, {35, 34}, {50.5f, 49}, {66, 63.3f}, {81, 78}}},
        {"half outside", 1, 1, {{2, 3}, {125, 120}, {-10, 64}}},
        {"rubbing back and forth", 1, 1, rubbing, 0},
        {"climbing, a little aside", 1, 1, climbing, 0},
        {"rubbing, half outside", 1, 1, {{10, 10}, {12, 10}, {8, 10}, {10, 12}, {10, 8}, {11, 11}}, 0},
        {"rubbing, a pixel down once", 1, 1, {{40, 60}, {44, 60}, {48, 60}, {44, 60}, {44, 61}, {45, 60}}, 0},
        {"turned, rubbing, then a pixel beyond", 1, 1, beyond, 13},
        {"barely turned, held, then a pixel aside each way", 1, 1,
         {{60, 60}, {60, 60}, {61, 60}, {60, 60}, {59, 60}, {60, 60}, {60, 61}, {60, 60}, {60, 59}}, 0, 0.5f},
    };
    for (const Case& c : cases) {
        RenderTexture* erased = RenderTexture::create(128, 128);
        RenderTexture* painted = RenderTexture::create(128, 128);
        // Just the erased texture starts out white. The painted one stays transparent as created,
        // so any alpha of 255 in it comes from a brush.
        erased->clear(1, 1, 1, 1);
        brush->setScale(c.sx, c.sy);
        float turn = c.first;
        for (Vec2 at : c.path) {
            brush->setPosition(at);
            brush->setRotation(turn);
            turn += c.turn;
            // One sprite serves both textures and just its blend changes in between, so the two
            // stamps share exactly the same transform. Each texture has to be drawn under its own
            // blend, or the comparison loses its meaning.
            brush->setBlendFunc(BlendFunc::erase());
            erased->begin();
            erased->drawNode(brush);
            erased->end();
            brush->setBlendFunc(BlendFunc::alpha());
            painted->begin();
            painted->drawNode(brush);
            painted->end();
        }
        size_t n = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                const bool clear = erased->pixel(x, y) == Color4B();
                n += clear;
                // The test runs both ways: a pixel cleared but not painted fails, and so does one
                // painted but not fully cleared.
                ASSERT_EQ(clear, painted->pixel(x, y).a == 255) << c.what << " at " << x << ", " << y;
            }
        // If neither texture had been touched, every pixel would still agree, so at least one
        // cleared pixel is required.
        EXPECT_GT(n, 0u) << c.what;
    }
}

// A brush held at one place, many stamps a frame, jittering a pixel or two or stroking back and
// forth, turned at random or barely turned (its boxes then nearly the brush, so a stamp a pixel
// past a box found clear still has pixels of its own): it clears exactly what it would paint.
TEST(RenderTexture, ABrushHeldOverWhatItClearedClearsExactlyWhatItWouldPaint) {
    Driver d;
    Sprite* brush = stamp(d, "DrawDummy.png", Size(40, 40), {0, 0});
    // The fixed seed makes each run draw the same strokes, so the round number in a failure is
    // enough to find it again. Adding or removing a call to rng changes all the rounds after it.
    std::mt19937 rng(7);
    for (int round = 0; round < 32; ++round) {
        // The two flags go through all four pairs every four rounds, so the 32 rounds give each
        // pair eight times.
        const bool jitter = round % 2 == 0, barely = round % 4 < 2;
        const float y = float(60 + rng() % 80), step = float(1 + rng() % 12);
        const int perFrame = int(1 + rng() % 12);
        // About one round in three scales the brush, from 0.5 up to 0.5 + 99/60 = 2.15; the others
        // keep it at 1.
        brush->setScale(rng() % 3 == 0 ? 0.5f + float(rng() % 100) / 60.0f : 1.0f);
        RenderTexture* erased = RenderTexture::create(300, 200);
        RenderTexture* painted = RenderTexture::create(300, 200);
        erased->clear(1, 1, 1, 1);
        float x = 60, dir = 1;
        for (int frame = 0; frame < 120; ++frame) {
            x = jitter ? float(100 + rng() % 4) : x + dir * step;
            // The direction flips after the step, so a stroke may pass an end by less than one
            // step before it comes back. Jitter rounds pick x afresh from 100 to 103 and ignore
            // the direction.
            if (x > 240 || x < 60) dir = -dir;
            // The remainder is cast to int before 2 is taken off, since in unsigned arithmetic 0 -
            // 2 would wrap to a huge number. A quarter of the frames draw an offset of -2 to 2
            // this way.
            const float at = y + (rng() % 4 == 0 ? float(int(rng() % 5) - 2) : 0.0f);
            // Both textures are open at once, so drawing state has to belong to each texture and
            // not be shared.
            erased->begin();
            painted->begin();
            for (int k = 0; k < perFrame; ++k) {
                brush->setPosition(Vec2(x, at));
                // Barely turned means -1.5, -0.5, 0.5, 1.5 or 2.5 degrees, never exactly 0.
                // Otherwise any whole degree below 360 can come up.
                brush->setRotation(barely ? float(int(rng() % 5) - 2) + 0.5f : float(rng() % 360));
                brush->setBlendFunc(BlendFunc::erase());
                erased->drawNode(brush);
                brush->setBlendFunc(BlendFunc::alpha());
                painted->drawNode(brush);
            }
            erased->end();
            painted->end();
        }
        for (int py = 0; py < 200; ++py)
            for (int px = 0; px < 300; ++px)
                ASSERT_EQ(erased->pixel(px, py) == Color4B(), painted->pixel(px, py).a == 255)
                    << "round " << round << " at " << px << ", " << py;
    }
}

TEST(RenderTexture, NormalBlendUsesStraightAlphaOnEveryChannel) {
    Driver d;
    RenderTexture* rt = RenderTexture::create(16, 16);
    Sprite* s = stamp(d, "dot.png", Size(4, 4), {8, 8});
    s->setColor(Color3B(255, 0, 0));
    // Alpha is weighted like the colours: red becomes 255 x 128/255 = 128, but alpha 128 x 128/255
    // = 64. One half opaque stamp on an empty texture therefore leaves alpha 64, not 128.
    s->setOpacity(128);
    rt->begin();
    rt->drawNode(s);
    rt->end();
    // src * srcAlpha + dst * (1 - srcAlpha), alpha included.
    EXPECT_EQ(rt->pixel(8, 8), Color4B(128, 0, 0, 64));
    // At full opacity the destination's weight is zero, so nothing of the red stamp below remains.
    s->setOpacity(255);
    s->setColor(Color3B(0, 0, 255));
    rt->begin();
    rt->drawNode(s);
    rt->end();
    EXPECT_EQ(rt->pixel(8, 8), Color4B(0, 0, 255, 255));
}

TEST(RenderTexture, PicturePixelsAreSampledWithFlip) {
    Driver d;
    Image* img = Image::createBlank(2, 1, Color4B(255, 0, 0, 255));
    img->setPixel(1, 0, Color4B(0, 0, 255, 255));
    Sprite* s = Sprite::createWithTexture(Texture::createFromImage(img, "two"));
    s->setAnchorPoint({0, 0});
    s->setPosition(0, 0);
    // The 2 by 1 picture becomes 16 by 8 and fills the texture, each source pixel covering 8
    // columns. Columns 2 and 13 lie well away from the seam at 8, so they show plainly which
    // colour is on which side.
    s->setScale(8);
    for (bool flip : {false, true}) {
        RenderTexture* rt = RenderTexture::create(16, 8);
        s->setFlippedX(flip);
        rt->begin();
        rt->drawNode(s);
        rt->end();
        EXPECT_EQ(rt->pixel(2, 4), flip ? Color4B(0, 0, 255, 255) : Color4B(255, 0, 0, 255));
        EXPECT_EQ(rt->pixel(13, 4), flip ? Color4B(255, 0, 0, 255) : Color4B(0, 0, 255, 255));
    }
}

TEST(RenderTexture, BeginAndEndOutOfTurnLogOnceAndDrawNothing) {
    Driver d;
    RenderTexture* rt = RenderTexture::create(64, 64);
    Sprite* s = stamp(d, "stamp.png", Size(10, 10), {20, 20});
    rt->drawNode(s);  // not drawing
    EXPECT_EQ(rt->countOpaque(), 0u);
    // An end with nothing open is logged and otherwise ignored, and the begin below still works.
    rt->end();
    EXPECT_EQ(countLines(d.logs(), "end without begin"), 1u);
    rt->begin();
    // The second begin neither restarts nor nests the drawing: it is logged, the texture stays
    // open, and a single end closes it.
    rt->begin();
    EXPECT_EQ(countLines(d.logs(), "begin while drawing"), 1u);
    EXPECT_TRUE(rt->isDrawing());
    // Many stamps in one drawing.
    for (int i = 0; i < 5; ++i) {
        // The stamps are 10 wide and 12 apart, from x 1..11 to 49..59. They never overlap and lie
        // wholly inside the texture, so five of them give exactly 500 pixels.
        s->setPosition(6 + 12 * i, 20);
        rt->drawNode(s);
    }
    rt->end();
    EXPECT_EQ(rt->countOpaque(), 500u);
    // The completion ends the drawing: the rest of the move draws nothing.
    s->setPosition(40, 50);
    // This spot is empty, since the earlier stamps all lie in rows 15..25, so any paint laid here
    // would raise the count.
    rt->drawNode(s);
    EXPECT_EQ(rt->countOpaque(), 500u);
    EXPECT_FALSE(rt->isDrawing());
}

// --- clipping ----------------------------------------------------------------------------------

TEST(ClippingNode, StencilIsNotAChildAndRunsWithItsNode) {
    Driver d;
    Scene* s = runScene(d);
    // Holds a reference of its own, so the stencil can still be asked whether it runs after the
    // clipping node has left the scene.
    RefPtr<Sprite> stencil(Sprite::create("iris.png"));
    ClippingNode* clip = ClippingNode::create(stencil.get());
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(true);
    Sprite* content = Sprite::create("black.png");
    clip->addChild(content);
    s->addChild(clip, 1002);
    EXPECT_EQ(clip->stencil(), stencil.get());
    // The stencil has no parent and is not in the child count, so the clipping node itself has to
    // start and stop it.
    EXPECT_EQ(stencil->parent(), nullptr);
    EXPECT_EQ(clip->childCount(), 1u);
    EXPECT_FLOAT_EQ(clip->alphaThreshold(), 0.5f);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_EQ(clip->contentSize(), Size(0, 0));
    // The stencil's own actions run while its node is on stage.
    stencil->runAction(ScaleTo::create(5.0 / 60, 3));
    // Five frames are exactly the action's 5/60 s, so the scale has reached its target.
    d.frame(5);
    EXPECT_EQ(stencil->scaleX(), 3);
    clip->removeFromParent();
    EXPECT_FALSE(stencil->isRunning());
}

// --- particles ---------------------------------------------------------------------------------

TEST(ParticleSystem, ParseReadsTopLevelKeysAndFallsBackPerKey) {
    struct Case {
        const char* what;
        std::string text;
        bool ok;
        float duration, lifespan, variance;
        int total;
        std::string texture;
    };
    // A value that can't be used falls back alone and the parse still succeeds: a duration of -3
    // is refused although -1 is accepted, and 1e30 does not fit the particle count. Text that is
    // broken as a whole fails and leaves every default, so the duration of 3 in the unclosed dict
    // is dropped.
    const Case cases[] = {
        {"full file", kFullPlist, true, -1, 1.25f, 0.25f, 120, "steam & smoke.png"},
        {"no keys", plist(""), true, 0.1f, 0.5f, 0, 10, ""},
        {"bad values", plist("<key>duration</key><real>-3</real><key>particleLifespan</key><string>soon</string>"
                             "<key>maxParticles</key><real>1e30</real><key>particleLifespanVariance</key>"
                             "<real>nan</real>"),
         true, 0.1f, 0.5f, 0, 10, ""},
        {"numbers as strings and reals", plist("<key>maxParticles</key><real>60.0</real><key>duration</key>"
                                               "<string> 2.5 </string>"),
         true, 2.5f, 0.5f, 0, 60, ""},
        {"empty text", "", false, 0.1f, 0.5f, 0, 10, ""},
        {"not xml", "particleLifespan = 3", false, 0.1f, 0.5f, 0, 10, ""},
        {"a png", "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", false, 0.1f, 0.5f, 0, 10, ""},
        {"root is an array", "<plist><array><real>1</real></array></plist>", false, 0.1f, 0.5f, 0, 10, ""},
        {"unclosed dict", std::string(kPlistHead) + "<key>duration</key><real>3</real>", false, 0.1f, 0.5f, 0, 10, ""},
    };
    for (const Case& c : cases) {
        ParticleSystem::Config cfg;
        // Set to a value that no case expects, so a parse that left the old duration in place,
        // even on failure, would show up.
        cfg.duration = 99;
        EXPECT_EQ(ParticleSystem::parse(c.text, cfg), c.ok) << c.what;
        EXPECT_FLOAT_EQ(cfg.duration, c.duration) << c.what;
        EXPECT_FLOAT_EQ(cfg.lifespan, c.lifespan) << c.what;
        EXPECT_FLOAT_EQ(cfg.lifespanVariance, c.variance) << c.what;
        EXPECT_EQ(cfg.totalParticles, c.total) << c.what;
        EXPECT_EQ(cfg.texture, c.texture) << c.what;
    }
}

TEST(ParticleSystem, ParseSurvivesEveryTruncationAndDeepNesting) {
    ParticleSystem::Config cfg;
    // Just returning from each call is required here. The longest cut drops no more than the final
    // newline and so still holds a whole document, which is why no common result is asserted.
    for (size_t n = 0; n < kFullPlist.size(); ++n) ParticleSystem::parse(kFullPlist.substr(0, n), cfg);
    std::string deep = kPlistHead;
    // A parser that calls itself for each level would need 100000 nested calls, enough to run out
    // of stack, so depth has to be bounded or handled without recursion.
    for (int i = 0; i < 100000; ++i) deep += "<key>k</key><dict>";
    EXPECT_FALSE(ParticleSystem::parse(deep, cfg));
    std::string arrays = "<plist>";
    for (int i = 0; i < 100000; ++i) arrays += "<array>";
    EXPECT_FALSE(ParticleSystem::parse(arrays, cfg));
    // The last parse failed, so the configuration is back at its defaults whatever the truncated
    // texts had put in it.
    EXPECT_FLOAT_EQ(cfg.lifespan, 0.5f);
}

TEST(ParticleSystem, FileDefaultsAndManifestLifetime) {
    Driver d;
    d.addResource("Steam.plist", kFullPlist);
    d.addResource("junk.plist", "<plist><dict><key>duration");
    // auto makes a copy of the manifest, so the edit takes effect just through setManifest below.
    auto m = d.engine().files().manifest();
    m["ViewCmplt_StarParticle.plist"].seconds = 2.0;
    d.engine().files().setManifest(m);
    struct Case { const char* file; float duration; int total; };
    // A missing or unreadable file still gives a working system with the defaults, 0.1 s and 10
    // particles. The file known just from the manifest takes its 2 seconds as duration and keeps
    // the default count.
    const Case cases[] = {{"Steam.plist", -1, 120},
                          {"missing.plist", 0.1f, 10},
                          {"junk.plist", 0.1f, 10},
                          {"ViewCmplt_StarParticle.plist", 2, 10},
                          {"", 0.1f, 10}};
    for (const Case& c : cases) {
        ParticleSystem* p = ParticleSystem::create(c.file);
        ASSERT_NE(p, nullptr) << c.file;
        EXPECT_EQ(p->file(), c.file);
        EXPECT_FLOAT_EQ(p->duration(), c.duration) << c.file;
        EXPECT_EQ(p->totalParticles(), c.total) << c.file;
        EXPECT_TRUE(p->isActive());
        EXPECT_FALSE(p->isAutoRemoveOnFinish());
        EXPECT_EQ(p->contentSize(), Size(0, 0));
    }
    ParticleSystem* steam = ParticleSystem::create("Steam.plist");
    ASSERT_NE(steam->texture(), nullptr);
    EXPECT_EQ(steam->texture()->file(), "steam & smoke.png");
    steam->setTotalParticles(200);
    EXPECT_EQ(steam->totalParticles(), 200);
    steam->setTexture(Sprite::create("flame.png")->texture());
    EXPECT_EQ(steam->texture()->file(), "flame.png");
}

// A file is read once, but every system of it starts as the package says: a change made to one
// system stays with it, a file the package lacked is read once it is there, and a new manifest's
// lifetime holds for the next system.
TEST(ParticleSystem, EverySystemOfAFileStartsAsThePackageSays) {
    Driver d;
    // This first lookup finds no file, and the miss must not be remembered, or the system made
    // after addResource would also have 10 particles.
    EXPECT_EQ(ParticleSystem::create("Steam.plist")->totalParticles(), 10);  // not in the package yet
    d.addResource("Steam.plist", kFullPlist);
    ParticleSystem* steam = ParticleSystem::create("Steam.plist");
    EXPECT_EQ(steam->totalParticles(), 120);
    steam->setTotalParticles(200);
    // Had the change to 200 been written into shared data, this new system would start with it
    // instead of 120.
    EXPECT_EQ(ParticleSystem::create("Steam.plist")->totalParticles(), 120);
    // The second round matters most: a lifetime of 2 kept from the first would hide the 4.
    for (double seconds : {2.0, 4.0}) {
        auto m = d.engine().files().manifest();
        m["ViewCmplt_StarParticle.plist"].seconds = seconds;
        d.engine().files().setManifest(m);
        EXPECT_FLOAT_EQ(ParticleSystem::create("ViewCmplt_StarParticle.plist")->duration(), float(seconds));
    }
}

TEST(ParticleSystem, AutoRemoveTimelines) {
    // Defaults: 0.1 s of emission (6 frames), then 0.5 s (30 frames) for the last particles.
    struct Case { const char* what; bool stopAtOnce, autoRemove; int finishedAfter; };
    // A burst needs 6 + 30 = 36 frames to finish. One stopped before its first frame skips the
    // emission but still waits the 30 frames of particle life.
    const Case cases[] = {
        {"burst removes itself", false, true, 36},
        {"created and stopped at once", true, true, 30},
        {"not auto-removing stays empty", false, false, 36},
    };
    for (const Case& c : cases) {
        Driver d;
        Scene* s = runScene(d);
        ParticleSystem* p = ParticleSystem::create("ToolCompletionPar.plist");
        p->setAutoRemoveOnFinish(c.autoRemove);
        if (c.stopAtOnce) p->stopSystem();
        // A system that removes itself loses its parent's reference, so this one keeps it alive
        // for the checks that follow and is given back at the end.
        p->retain();
        s->addChild(p);
        d.frame(5);
        EXPECT_EQ(p->isActive(), !c.stopAtOnce) << c.what;
        // With the 5 frames above this reaches the last frame before the end, 5 + 30 = 35 for a
        // burst and 5 + 24 = 29 for a stopped system. The single frame below then has to finish
        // it, so being one frame early or late fails.
        d.frame(c.finishedAfter - 6);
        EXPECT_FALSE(p->isActive()) << c.what;
        EXPECT_FALSE(p->isFinished()) << c.what;
        EXPECT_EQ(p->parent(), s) << c.what;
        d.frame();
        EXPECT_TRUE(p->isFinished()) << c.what;
        EXPECT_EQ(p->parent(), c.autoRemove ? nullptr : s) << c.what;
        EXPECT_EQ(p->particleCount(), 0) << c.what;
        p->release();
    }
}

TEST(ParticleSystem, EndlessResetPauseAndHidden) {
    Driver d;
    Scene* s = runScene(d);
    d.addResource("steam.plist", plist("<key>duration</key><real>-1</real>"));
    ParticleSystem* steam = ParticleSystem::create("steam.plist");
    steam->setAutoRemoveOnFinish(true);
    steam->setVisible(false);
    steam->setPosition(100000, 100000);
    s->addChild(steam);
    // Ten seconds is a hundred times the default emission, so a duration of -1 has to mean that it
    // never ends by itself, even with auto-removal on.
    d.frame(600);
    EXPECT_TRUE(steam->isActive());
    EXPECT_EQ(steam->particleCount(), 10);  // runs while hidden and parked

    // Stopped: particles play out; restarted: it emits again.
    steam->retain();
    steam->stopSystem();
    d.frame(30);
    EXPECT_EQ(steam->parent(), nullptr);
    s->addChild(steam);
    steam->release();
    // Emission has to be restarted explicitly, because adding a finished system back to the scene
    // is not what makes it active.
    steam->resetSystem();
    EXPECT_TRUE(steam->isActive());
    EXPECT_FALSE(steam->isFinished());

    // A paused node's system stands still; so does everything while the director is paused.
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    s->addChild(burst);
    // This system has the default 6 frames of emission, so 60 unpaused frames would end it many
    // times over.
    burst->pause();
    d.frame(60);
    EXPECT_TRUE(burst->isActive());
    burst->resume();
    d.engine().director().pause();
    d.frame(60);
    EXPECT_TRUE(burst->isActive());
    d.engine().director().resume();
    // Exactly 6 frames use up the emission, which shows that none of the 120 paused frames counted
    // towards it.
    d.frame(6);
    EXPECT_FALSE(burst->isActive());
}
