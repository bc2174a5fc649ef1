// Sprites: the picture size rule, pictures changed at run time, the texture cache, images, animations.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/driver.h"

using namespace eng;
using eng::testing::Driver;

namespace {

// The first 24 bytes of a PNG file of the given size.
std::string pngHeader(uint32_t w, uint32_t h) {
    // Eight bytes of signature, the chunk length 13 and the name IHDR make 16. The length is
    // passed because the literal holds NULs.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width, then height, each as four bytes with the highest first: 300 becomes 00 00 01 2c. Five
    // more header bytes follow, 29 in all.
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xff);
    return s + std::string("\x08\x06\0\0\0", 5);
}

}  // namespace

TEST(Sprite, SizeRuleSetSizeThenPngHeaderThenDefault) {
    Driver d;
    d.addResource("real.png", pngHeader(120, 45));
    d.addResource("listed.png", pngHeader(120, 45));
    d.addResource("photo.jpg", "\xff\xd8\xff\xe0 not a png");
    d.addResource("broken.png", "\x89PNG short");
    // The set size differs from the 120 x 45 in the header, so the result shows which of the two
    // was used.
    d.engine().files().setPictureSize("listed.png", Size(33, 44));
    struct Case { const char* file; Size size; };
    const Case cases[] = {
        {"listed.png", {33, 44}},   // a set size wins over the header
        {"real.png", {120, 45}},    // the header of an existing PNG
        {"photo.jpg", {80, 80}},    // another format
        {"broken.png", {80, 80}},   // unreadable header
        {"missing.png", {80, 80}},  // no file at all: still a sprite with a size
        {"Real.png", {80, 80}},     // names are case-sensitive
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::create(c.file);
        ASSERT_NE(s, nullptr) << c.file;
        EXPECT_EQ(s->contentSize(), c.size) << c.file;
        EXPECT_EQ(s->pictureName(), c.file);
        EXPECT_EQ(s->textureRect(), Rect(0, 0, c.size.width, c.size.height)) << c.file;
        // With the anchor in the middle the position is the centre of the box: an 80 x 80 sprite
        // at (200, 100) covers 160 to 240 across and 60 to 140 up.
        EXPECT_EQ(s->anchorPoint(), Vec2(0.5f, 0.5f));
        // It takes touches like any other node.
        s->setPosition(200, 100);
        EXPECT_TRUE(s->boundingBox().containsPoint({200, 100})) << c.file;
    }
}

TEST(Sprite, NoPictureMeansSizeZeroAndNeverHit) {
    Driver d;
    // No argument and an empty name must end in the same state.
    for (Sprite* s : {Sprite::create(), Sprite::create(std::string())}) {
        EXPECT_EQ(s->texture(), nullptr);
        EXPECT_EQ(s->pictureName(), "");
        EXPECT_EQ(s->contentSize(), Size(0, 0));
        s->setPosition(10, 10);
        // This is the sprite's own position, a point that a sprite with a picture does contain; a
        // box of size zero must not.
        EXPECT_FALSE(s->boundingBox().containsPoint({10, 10}));
    }
}

TEST(Sprite, RetexturingTakesTheNewPicturesSizeAndWholeArea) {
    Driver d;
    d.engine().files().setPictureSize("carrier_1.png", Size(100, 50));
    d.engine().files().setPictureSize("carrier_2.png", Size(40, 70));
    Sprite* s = Sprite::create("carrier_1.png", Rect(10, 10, 20, 20));
    // A sprite made with a rectangle takes its size from that, not from the 100 x 50 picture.
    EXPECT_EQ(s->contentSize(), Size(20, 20));
    EXPECT_EQ(s->textureRect(), Rect(10, 10, 20, 20));
    s->setScale(2);
    // The new picture drops the old 20 x 20 rectangle. The scale belongs to the node and stays 2,
    // while contentSize is given without it.
    s->setTexture("carrier_2.png");
    EXPECT_EQ(s->contentSize(), Size(40, 70));
    EXPECT_EQ(s->textureRect(), Rect(0, 0, 40, 70));
    EXPECT_EQ(s->pictureName(), "carrier_2.png");
    EXPECT_EQ(s->scaleX(), 2);

    // From another sprite's texture.
    Sprite* copy = Sprite::createWithTexture(s->texture());
    EXPECT_EQ(copy->contentSize(), Size(40, 70));
    EXPECT_EQ(copy->pictureName(), "carrier_2.png");

    // An empty name leaves no picture.
    s->setTexture("");
    EXPECT_EQ(s->texture(), nullptr);
    EXPECT_EQ(s->contentSize(), Size(0, 0));
    EXPECT_TRUE(s->boundingBox().isEmpty());
}

TEST(Sprite, FlipKeepsTheBoxAndBlendIsStored) {
    Driver d;
    Sprite* s = Sprite::create("switch.png");
    s->setPosition(50, 60);
    const Rect before = s->boundingBox();
    s->setFlippedX(true);
    EXPECT_TRUE(s->isFlippedX());
    // Flipping is kept apart from the scale; a flip done as scale -1 would fail here.
    EXPECT_EQ(s->scaleX(), 1);
    EXPECT_EQ(s->boundingBox(), before);
    EXPECT_EQ(s->blendFunc(), BlendFunc::alpha());
    s->setBlendFunc(BlendFunc::erase());
    // These factors add nothing of the source and keep 1 - alpha of what is below: alpha 1 clears
    // it, alpha 0 leaves it as it was.
    EXPECT_EQ(s->blendFunc().src, BlendFactor::Zero);
    EXPECT_EQ(s->blendFunc().dst, BlendFactor::OneMinusSrcAlpha);
}

TEST(TextureCache, HitsAreCachedMissesAreNot) {
    Driver d;
    TextureCache& tc = d.engine().textures();
    // An empty name gives no texture, unlike a missing file, which gives one of the default size.
    EXPECT_EQ(tc.get(""), nullptr);
    d.addResource("page.png", pngHeader(300, 400));
    Texture* t = tc.get("page.png");
    EXPECT_EQ(tc.get("page.png"), t);
    EXPECT_EQ(t->size(), Size(300, 400));

    // A missing file is not remembered: once it appears, the next lookup sees it.
    Texture* before = tc.get("MoreApp.png");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->size(), Size(80, 80));
    // Taken after the miss, so the one entry added below can only come from the lookup that found
    // the file.
    const size_t cached = tc.size();
    d.addResource("MoreApp.png", pngHeader(64, 32));
    Texture* after = tc.get("MoreApp.png");
    EXPECT_EQ(after->size(), Size(64, 32));
    EXPECT_EQ(tc.size(), cached + 1);

    // Setting the cached texture again keeps the sprite as it is.
    Sprite* s = Sprite::create("page.png");
    s->setTexture(tc.get("page.png"));
    EXPECT_EQ(s->texture(), t);
    EXPECT_EQ(s->contentSize(), Size(300, 400));
}

TEST(Image, BlankAndPictureImagesAndTexturesFromThem) {
    Driver d;
    // Unequal sides show a mix-up of width and height; the last pixel is then (5, 3), and x = 6 is
    // the first column outside.
    d.engine().files().setPictureSize("shelf.png", Size(6, 4));
    Image* img = Image::create("shelf.png");
    ASSERT_EQ(img->width(), 6);
    ASSERT_EQ(img->height(), 4);
    EXPECT_EQ(img->pixel(5, 3), Color4B(255, 255, 255, 255));
    // Outside the image: transparent, and writes are ignored.
    EXPECT_EQ(img->pixel(6, 0), Color4B());
    EXPECT_EQ(img->pixel(-1, 0), Color4B());
    img->setPixel(7, 7, Color4B(1, 2, 3, 4));
    // Opaque black becomes transparent, as the shelf routine does it.
    img->setPixel(2, 1, Color4B(0, 0, 0, 255));
    for (int y = 0; y < img->height(); ++y)
        for (int x = 0; x < img->width(); ++x)
            if (img->pixel(x, y) == Color4B(0, 0, 0, 255)) img->setPixel(x, y, Color4B(0, 0, 0, 0));
    EXPECT_EQ(img->pixel(2, 1).a, 0);
    Texture* t = Texture::createFromImage(img, "shelf_clear");
    EXPECT_EQ(t->size(), Size(6, 4));
    EXPECT_EQ(t->file(), "shelf_clear");
    ASSERT_NE(t->pixels(), nullptr);
    // The cleared pixel is read back through the texture, which shows that it carries the image as
    // edited and not the picture it was loaded from.
    EXPECT_EQ(t->pixels()->pixel(2, 1).a, 0);
    Sprite* s = Sprite::createWithTexture(t);
    EXPECT_EQ(s->contentSize(), Size(6, 4));

    // A negative side counts as 0, and 0 x 2 leaves no pixels.
    Image* blank = Image::createBlank(-3, 2, Color4B(1, 2, 3, 4));
    EXPECT_EQ(blank->width(), 0);
    EXPECT_TRUE(blank->pixels().empty());
}

TEST(Animation, FramesDelaysLoopsAndTheNamedCache) {
    Driver d;
    struct Case { std::vector<std::string> frames; float delay; unsigned loops; double duration; };
    // The duration is frames x delay x loops: 9 x 0.1 x 1 = 0.9 and 2 x 0.3 x 6 = 3.6. A picture
    // listed twice counts twice.
    const Case cases[] = {
        {{"1.png", "2.png", "3.png", "4.png", "3.png", "4.png", "5.png", "4.png", "5.png"}, 0.1f, 1, 0.9},
        {{"a.png", "b.png"}, 0.3f, 6, 3.6},
        {{"a.png"}, 0.04f, 0, 0.04},  // 0 loops plays once
    };
    for (const Case& c : cases) {
        Animation* a = Animation::create(c.frames, c.delay, c.loops);
        EXPECT_EQ(a->frames(), c.frames);
        // The delay is a float, and 0.1f is not exactly 0.1, hence the tolerance.
        EXPECT_NEAR(a->duration(), c.duration, 1e-6);
    }
    Animation* a = Animation::create();
    a->addFrame("mac_butter_anim_5.png");
    a->setDelayPerUnit(0.2f);
    d.engine().animations().add(a, "butter");
    EXPECT_EQ(d.engine().animations().get("butter"), a);
    // Names in this cache are case-sensitive, and an unknown one gives null.
    EXPECT_EQ(d.engine().animations().get("Butter"), nullptr);
}
