// Physics record, skeleton data and image menus.
#include <gtest/gtest.h>

#include <string>

#include "engine/extras.h"
#include "engine/testing/driver.h"

using namespace eng;
using eng::testing::Driver;

namespace {

// Three bones in a chain, two slots and three animations. Colours are eight hex digits in the
// order red, green, blue, alpha. The text must end with its closing brace: the test that cuts it
// short expects each shorter piece to be invalid, and a trailing newline would break that.
const char* kSkeleton = R"({
  "skeleton": {"hash": "x", "spine": "3.6.53"},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 5, "scaleX": 2, "scaleY": 0.5}
  ],
  "slots": [
    {"name": "arm_slot", "bone": "arm", "color": "ff000080"},
    {"name": "hand_tap_glow", "bone": "hand"}
  ],
  "animations": {
    "Idle": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.5, "angle": 20}]}}},
    "Tap_1": {"slots": {"hand_tap_glow": {"color": [{"time": 0.5, "color": "ffffff00"}]}}},
    "still": {}
  }
})";

}  // namespace

TEST(Physics, BodiesAreRecordedInPhysicsUnits) {
    Driver d;
    RefPtr<PhysicsWorld> world(PhysicsWorld::create());
    Sprite* box = Sprite::create("crate.png");
    // 32 pixels make one physics unit, so (320, 64) becomes (10, 2). The 64 x 32 size becomes 2 x
    // 1 around the body's centre, which puts the fixture's corner at (-1, -0.5).
    PhysicsBody* b = world->addBox(true, Vec2(320, 64), Size(64, 32), box);
    EXPECT_EQ(b->type, PhysicsBody::Type::Dynamic);
    EXPECT_EQ(b->position, Vec2(10, 2));
    ASSERT_EQ(b->fixtures.size(), 1u);
    EXPECT_EQ(b->fixtures[0].box, Rect(-1, -0.5f, 2, 1));
    EXPECT_FLOAT_EQ(b->fixtures[0].friction, 0.2f);
    EXPECT_EQ(b->userData, box);
    // The first argument picks dynamic or static; the body's owner may be left out.
    PhysicsBody* wall = world->addBox(false, Vec2(0, 0), Size(1024, 10));
    EXPECT_EQ(wall->type, PhysicsBody::Type::Static);
    EXPECT_EQ(world->bodies().size(), 2u);
    world->destroyBody(b);
    EXPECT_EQ(world->bodies().size(), 1u);
}

TEST(Physics, ShapeCacheReadsNamedShapesAndIgnoresBadFiles) {
    Driver d;
    d.addResource("shapes.plist", R"(<?xml version="1.0"?><plist version="1.0"><dict>
      <key>bodies</key><dict>
        <key>bowl</key><dict>
          <key>anchorpoint</key><string>{ 0.5,0.25 }</string>
          <key>fixtures</key><array><dict>
            <key>friction</key><real>0.4</real>
            <key>polygons</key><array><array>
              <string>{ -32,0 }</string><string>{ 32,0 }</string><string>{ 0,64 }</string>
            </array></array>
          </dict></array>
        </dict>
      </dict>
      <key>metadata</key><dict><key>format</key><integer>1</integer></dict>
    </dict></plist>)");
    d.addResource("broken.plist", "<plist><dict><key>bodies</key>");
    ShapeCache* cache = ShapeCache::getInstance();
    // Both failing loads come before the good one, showing that they leave the shared cache
    // usable.
    EXPECT_FALSE(cache->addShapesWithFile("missing.plist"));
    EXPECT_FALSE(cache->addShapesWithFile("broken.plist"));
    ASSERT_TRUE(cache->addShapesWithFile("shapes.plist"));
    EXPECT_TRUE(cache->hasShape("bowl"));
    EXPECT_EQ(cache->anchorPointForShape("bowl"), Vec2(0.5f, 0.25f));
    RefPtr<PhysicsWorld> world(PhysicsWorld::create());
    PhysicsBody* b = world->createBody(true, Vec2(64, 64));
    // An unknown name adds nothing to the body, which is why it holds exactly one fixture after
    // the next call.
    EXPECT_FALSE(cache->addFixturesToBody(b, "plate"));
    ASSERT_TRUE(cache->addFixturesToBody(b, "bowl"));
    ASSERT_EQ(b->fixtures.size(), 1u);
    // The recorded box is the bounds of the triangle: x from -32 to 32 and y from 0 to 64, divided
    // by 32.
    EXPECT_EQ(b->fixtures[0].box, Rect(-1, 0, 2, 2));
    EXPECT_FLOAT_EQ(b->fixtures[0].friction, 0.4f);
    EXPECT_EQ(b->fixtures[0].shape, "bowl");
}

TEST(Skeleton, DataBonesSlotsAndAnimations) {
    Driver d;
    d.addResource("chef.json", kSkeleton);
    // Only the JSON was put in the resources; the atlas does not exist and the skeleton is still
    // created.
    SkeletonAnimation* s = SkeletonAnimation::createWithFile("chef.json", "chef.atlas", 1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->animationNames(), (std::vector<std::string>{"Idle", "Tap_1", "still"}));
    struct Case { const char* name; bool found; float duration; };
    // A duration is the time of the last key, so an animation without keys lasts 0. Names match by
    // exact case.
    const Case anims[] = {{"Idle", true, 1.5f}, {"Tap_1", true, 0.5f}, {"still", true, 0}, {"idle", false, 0}};
    for (const Case& c : anims) {
        const SkeletonAnimationInfo* a = s->findAnimation(c.name);
        ASSERT_EQ(a != nullptr, c.found) << c.name;
        if (a) {
            EXPECT_FLOAT_EQ(a->duration, c.duration) << c.name;
        }
    }

    SkeletonBone* hand = s->findBone("hand");
    ASSERT_NE(hand, nullptr);
    // The arm is turned a quarter counter-clockwise, so the hand lies above it.
    EXPECT_NEAR(hand->worldX, 10, 1e-4);
    // The arm sits at (10, 0). Its quarter turn sends the hand's offset (5, 0) to (0, 5), which
    // gives (10, 5).
    EXPECT_NEAR(hand->worldY, 5, 1e-4);
    EXPECT_NEAR(hand->worldRotation, 90, 1e-3);
    EXPECT_NEAR(hand->worldScaleX, 2, 1e-4);
    EXPECT_EQ(s->findBone("leg"), nullptr);

    SkeletonSlot* arm = s->findSlot("arm_slot");
    ASSERT_NE(arm, nullptr);
    EXPECT_NEAR(arm->a, 128 / 255.f, 1e-6);
    EXPECT_EQ(arm->r, 1);
    EXPECT_EQ(arm->g, 0);
    // Changes the live slot only; the setup colour is kept apart, so the reset can bring alpha
    // back to 0x80 = 128 of 255.
    arm->a = 0;
    s->setToSetupPose();
    EXPECT_NEAR(arm->a, 128 / 255.f, 1e-6);

    EXPECT_EQ(s->getCurrent(0), nullptr);
    // An unknown animation is refused and leaves the track as it was, here empty.
    EXPECT_EQ(s->setAnimation(0, "Dance", true), nullptr);
    EXPECT_EQ(s->getCurrent(0), nullptr);
    ASSERT_NE(s->setAnimation(0, "Idle", true), nullptr);
    // Queued behind the current animation, not in place of it, so Idle is still the one playing.
    ASSERT_NE(s->addAnimation(0, "Tap_1", false, 0), nullptr);
    EXPECT_EQ(s->getCurrent(0)->animation, "Idle");
    EXPECT_TRUE(s->getCurrent(0)->loop);
    EXPECT_EQ(s->queuedCount(0), 1u);
    // Setting replaces the current animation and also drops what was queued on that track.
    s->setAnimation(0, "Tap_1", false);
    EXPECT_EQ(s->getCurrent(0)->animation, "Tap_1");
    EXPECT_EQ(s->queuedCount(0), 0u);
    EXPECT_EQ(s->setAnimation(-1, "Idle", true), nullptr);
}

TEST(Skeleton, MissingOrBrokenFilesGiveNoAnimations) {
    Driver d;
    // A missing file still gives an object, only one without animations, so the caller gets no
    // null to handle.
    SkeletonAnimation* s = SkeletonAnimation::createWithFile("none.json", "none.atlas");
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->animationNames().empty());
    EXPECT_EQ(s->setAnimation(0, "Idle", true), nullptr);
    const std::string text = kSkeleton;
    // Tries each length short of the full text, from empty to all but the last brace, so a cut at
    // any point must be turned down without a crash.
    for (size_t n = 0; n < text.size(); ++n) {
        SkeletonData* data = SkeletonData::createFromJson(text.substr(0, n));
        EXPECT_EQ(data, nullptr) << n;
    }
    // Nesting this deep would exhaust the stack of a recursive parser that sets no limit on depth.
    EXPECT_EQ(SkeletonData::createFromJson(std::string(100000, '[')), nullptr);
    ASSERT_NE(SkeletonData::createFromJson(text), nullptr);
}

TEST(Menu, ATapOnAnItemRunsItsHandlerAndIsSwallowed) {
    Driver d;
    Scene* scene = Scene::create();
    Layer* screen = Layer::create();
    scene->addChild(screen);
    int presses = 0, below = 0;
    auto* l = TouchListener::create();
    l->onTouchBegan = [&](Touch*, Event*) { ++below; return true; };
    d.engine().events().addListenerWithSceneGraphPriority(l, screen);
    // The item takes its size from the picture, so the size is set before the item is created.
    d.engine().files().setPictureSize("play.png", Size(100, 50));
    MenuItemImage* item = MenuItemImage::create("play.png", "play_on.png", [&](Ref* sender) {
        EXPECT_NE(sender, nullptr);
        ++presses;
    });
    Menu* menu = Menu::createWithItem(item);
    menu->setPosition(300, 200);
    screen->addChild(menu, 0);
    EXPECT_EQ(item->contentSize(), Size(100, 50));
    d.run(scene);
    d.frame();
    // This is 20 right and 10 up from the menu's position, on the 100 x 50 item. The layer's
    // listener sees nothing because the menu swallows the touch.
    d.tap({320, 210});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(below, 0);
    d.tap({400, 210});  // beside the item
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(below, 1);
    item->setEnabled(false);
    d.tap({320, 210});
    EXPECT_EQ(presses, 1);
}
