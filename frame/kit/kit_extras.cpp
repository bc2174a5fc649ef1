/*
 * Builds menu buttons, skeletons and physics bodies, and answers questions about a skeleton's
 * slots and animations. The creators pass null on when the engine object cannot be made, and
 * attach to a parent only if one is given. Sizes that depend on the window use the screen factors
 * of the kit effects. Bodies made from named shapes rely on the shared shape cache, so their shape
 * file has to be loaded first.
 */
#include "frame/kit/kit_extras.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/platform.h"
#include "frame/kit/kit_effects.h"

using namespace eng;

// Returns the item, not the menu that wraps it. The position is set on the menu and the scale on
// the item, so moving the whole button means moving the item's parent.
MenuItemImage* createButton(Node* parent, const std::string& normalFile, const std::string& selectedFile,
                            MenuItemImage::Handler handler, float x, float y) {
    MenuItemImage* item = MenuItemImage::create(normalFile, selectedFile, std::move(handler));
    if (!item) return nullptr;
    const ScreenFactors f = screenFactors();
    item->setScale(f.sx, f.sy);
    Menu* menu = Menu::createWithItem(item);
    if (!menu) return item;
    menu->setPosition(x, y);
    if (parent) parent->addChild(menu, 0);
    return item;
}

// ---------------------------------------------------------------------------------------------
// Skeletons
// ---------------------------------------------------------------------------------------------

SkeletonAnimation* createSkeletonAnimationWithData(Node* parent, SkeletonData* skeletonData, float scale,
                                                   Vec2 point, int z) {
    SkeletonAnimation* s = SkeletonAnimation::createWithData(skeletonData);
    if (!s) return nullptr;
    s->setScale(scale);
    // The pose is reset before "Idle" starts looping on track 0, so the animation begins from the
    // setup pose.
    s->setToSetupPose();
    s->setPosition(point);
    s->setAnimation(0, "Idle", true);
    if (parent) parent->addChild(s, z);
    return s;
}

SkeletonAnimation* createSkeletonAnimation(Node* parent, const std::string& jsonFile, const std::string& atlasFile,
                                           float scale, Vec2 point, int z) {
    // Loaded at 1 because the scale is applied to the node below; giving 0.5 in both places would
    // show it at a quarter of its size. No animation is started here, so the caller has to choose
    // one.
    SkeletonAnimation* s = SkeletonAnimation::createWithFile(jsonFile, atlasFile, 1.0f);
    if (!s) return nullptr;
    s->setScale(scale);
    s->setPosition(point);
    if (parent) parent->addChild(s, z);
    return s;
}

// Looks at track 0 only and needs the exact name; an empty track counts as not running it.
bool CompareRunningAnimation(SkeletonAnimation* skeleton, const std::string& name) {
    if (!skeleton) return false;
    const TrackEntry* cur = skeleton->getCurrent(0);
    return cur && cur->animation == name;
}

namespace {

void setSlotAlpha(SkeletonAnimation* skeleton, const std::string& name, float a) {
    if (!skeleton) return;
    // Only the alpha changes, and a name without a slot is ignored.
    if (SkeletonSlot* s = skeleton->findSlot(name)) s->a = a;
}

// The match is case-sensitive and may fall anywhere in the name. An empty part is found in every
// name, so it changes all slots.
void setSlotAlphaWhere(SkeletonAnimation* skeleton, const std::string& part, float a) {
    if (!skeleton) return;
    for (SkeletonSlot& s : skeleton->slots())
        if (s.name.find(part) != std::string::npos) s.a = a;
}

}  // namespace

void HideSlot(SkeletonAnimation* skeleton, const std::string& name) { setSlotAlpha(skeleton, name, 0); }
void ShowSlot(SkeletonAnimation* skeleton, const std::string& name) { setSlotAlpha(skeleton, name, 1); }
void HideSlotSubStr(SkeletonAnimation* skeleton, const std::string& part) { setSlotAlphaWhere(skeleton, part, 0); }
void ShowSlotSubStr(SkeletonAnimation* skeleton, const std::string& part) { setSlotAlphaWhere(skeleton, part, 1); }

void PrintAllAnimation(SkeletonAnimation*) {}
void PrintAllSlots(SkeletonAnimation*) {}
void PrintAllBones(SkeletonAnimation*) {}
void PrintAllBonesPosition(SkeletonAnimation*) {}

// Picks among the animations whose name contains "tap" in any letter case, and leaves the chosen
// index in the skeleton's user data, replacing what was there. If none match, the user data is
// untouched and the text "NOTFOUND" comes back.
std::string GetRandomTapAnimation(SkeletonAnimation* skeleton) {
    if (!skeleton) return "NOTFOUND";
    std::vector<std::string> taps;
    for (const std::string& n : skeleton->animationNames()) {
        std::string lower = n;
        // The unsigned char matters: tolower is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (lower.find("tap") != std::string::npos) taps.push_back(n);
    }
    if (taps.empty()) return "NOTFOUND";
    const size_t i = random32() % taps.size();
    // The index counts within the tap animations, not the full list. With Idle, Tap1 and Tap2, a
    // random 7 gives 7 % 2 = 1, so 1 is stored and Tap2 is returned.
    skeleton->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    return taps[i];
}

float GetAnimationDuration(SkeletonAnimation* skeleton, const std::string& name) {
    if (!skeleton) return 0.0f;
    const SkeletonAnimationInfo* a = skeleton->findAnimation(name);
    // An unknown name gives 0, the same as a missing skeleton, so a wait based on it ends at once.
    return a ? a->duration : 0.0f;
}

// ---------------------------------------------------------------------------------------------
// Physics
// ---------------------------------------------------------------------------------------------

Sprite* AddBox(PhysicsWorld* world, Node* parent, const std::string& file, float x, float y) {
    Sprite* s = Sprite::create(file);
    if (!s) return nullptr;
    const ScreenFactors f = screenFactors();
    s->setScale(f.sx, f.sy);
    s->setPosition(x, y);
    if (parent) parent->addChild(s, 10);
    if (world) {
        const Size c = s->contentSize();
        // The content size leaves out the node's scale, so the factors are applied again to match
        // the picture: 100 x 50 at factors of 2 gives a box of 200 x 100.
        world->addBox(true, Vec2(x, y), Size(c.width * f.sx, c.height * f.sy), s, 0.2f);
    }
    return s;
}

// Unlike AddBox, this takes the size as given, without screen factors, and creates no sprite.
PhysicsBody* AddWall(PhysicsWorld* world, float x, float y, float width, float height) {
    if (!world) return nullptr;
    return world->addBox(false, Vec2(x, y), Size(width, height));
}

bool AddGB2ShapeFile(const std::string& file) { return ShapeCache::getInstance()->addShapesWithFile(file); }

PhysicsBody* AddBodyUsingShapes(PhysicsWorld* world, Node* parent, const std::string& shapeName, float x, float y,
                                bool dynamic) {
    (void)parent;
    if (!world) return nullptr;
    PhysicsBody* b = world->createBody(dynamic, Vec2(x, y));
    // Fixtures are looked up by name in the cache that AddGB2ShapeFile fills. The body gets no
    // sprite here, so the caller has to link one to it.
    if (b) ShapeCache::getInstance()->addFixturesToBody(b, shapeName);
    return b;
}
