// Small facilities for code that only has to compile and hold data: a physics record, skeleton
// animation data, and image menus. Nothing here is simulated or animated over time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sprite.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// Physics: bodies and fixtures are recorded, never simulated. 32 design units per physics unit.
// ---------------------------------------------------------------------------------------------
constexpr float kPhysicsUnit = 32;

struct PhysicsFixture {
    Rect box;               // physics units, relative to the body's position
    float friction = 0.2f;
    float density = 1;
    std::string shape;      // the shape-cache entry it came from, if any
};

class PhysicsBody : public Ref {
public:
    ENG_CLASS(PhysicsBody)
    enum class Type { Static, Dynamic };
    Type type = Type::Static;
    Vec2 position;             // physics units
    std::vector<PhysicsFixture> fixtures;
    Node* userData = nullptr;  // the node the body stands for (not retained)
};

class PhysicsWorld : public Ref {
public:
    ENG_CLASS(PhysicsWorld)
    static PhysicsWorld* create(Vec2 gravity = Vec2(0, -10));
    // A body at a point given in design units.
    PhysicsBody* createBody(bool dynamic, Vec2 designPos, Node* userData = nullptr);
    // A body with one box fixture of the given size (design units) centred on the point.
    PhysicsBody* addBox(bool dynamic, Vec2 designPos, Size designSize, Node* userData = nullptr,
                        float friction = 0.2f);
    void destroyBody(PhysicsBody* b);
    const RefVector<PhysicsBody>& bodies() const { return bodies_; }
    Vec2 gravity() const { return gravity_; }

private:
    Vec2 gravity_;
    RefVector<PhysicsBody> bodies_;
};

// Named shapes from physics shape files (property lists with a "bodies" dictionary).
class ShapeCache {
public:
    static ShapeCache* getInstance();
    // False when the file is missing or unreadable.
    bool addShapesWithFile(const std::string& file);
    bool hasShape(const std::string& name) const;
    // Copies the named shape's fixtures onto the body; false for an unknown shape.
    bool addFixturesToBody(PhysicsBody* body, const std::string& name) const;
    Vec2 anchorPointForShape(const std::string& name) const;
    size_t size() const { return shapes_.size(); }
    void clear() { shapes_.clear(); }

private:
    struct Shape {
        std::string name;
        Vec2 anchor{0.5f, 0.5f};
        std::vector<PhysicsFixture> fixtures;
    };
    const Shape* find(const std::string& name) const;
    std::vector<Shape> shapes_;
};

// ---------------------------------------------------------------------------------------------
// Skeleton animation: data only. Bones keep their set-up pose; animations are names and lengths.
// ---------------------------------------------------------------------------------------------
struct SkeletonBone {
    std::string name;
    int parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  // local, rotation counter-clockwise
    // In the skeleton node's space (updateWorldTransform).
    float worldX = 0, worldY = 0, worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
};

struct SkeletonSlot {
    std::string name, bone;
    float r = 1, g = 1, b = 1, a = 1;
    float setupR = 1, setupG = 1, setupB = 1, setupA = 1;
};

struct SkeletonAnimationInfo {
    std::string name;
    float duration = 0;
};

class SkeletonData : public Ref {
public:
    ENG_CLASS(SkeletonData)
    static SkeletonData* create();
    // Reads skeleton JSON (bones, slots, animations); null when it is not readable.
    static SkeletonData* createFromJson(const std::string& json, float scale = 1);
    static SkeletonData* createFromFile(const std::string& jsonFile, float scale = 1);
    std::vector<SkeletonBone> bones;
    std::vector<SkeletonSlot> slots;
    std::vector<SkeletonAnimationInfo> animations;
};

struct TrackEntry {
    std::string animation;
    bool loop = false;
    float delay = 0;
};

class SkeletonAnimation : public Node {
public:
    ENG_CLASS(SkeletonAnimation)
    static SkeletonAnimation* createWithData(SkeletonData* data);
    // From a data file and an atlas file; a missing data file gives a skeleton without animations.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1);
    bool initWith(SkeletonData* data);

    void setToSetupPose();
    // Null (nothing changes) when the skeleton has no animation of that name.
    const TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues after the current one; on an empty track it becomes the current one.
    const TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay);
    const TrackEntry* getCurrent(int track = 0) const;
    size_t queuedCount(int track = 0) const;
    void clearTracks() { tracks_.clear(); }

    std::vector<std::string> animationNames() const;
    const SkeletonAnimationInfo* findAnimation(const std::string& name) const;
    std::vector<SkeletonSlot>& slots() { return data_.slots; }
    SkeletonSlot* findSlot(const std::string& name);
    std::vector<SkeletonBone>& bones() { return data_.bones; }
    SkeletonBone* findBone(const std::string& name);
    // Recomputes every bone's world values from the local ones.
    void updateWorldTransform();
    const std::string& dataFile() const { return jsonFile_; }
    const std::string& atlasFile() const { return atlasFile_; }

private:
    struct Track {
        bool has = false;
        TrackEntry current;
        std::vector<TrackEntry> queue;
    };
    Track* track(int i, bool make);
    const Track* track(int i) const;
    struct Data {
        std::vector<SkeletonBone> bones;
        std::vector<SkeletonSlot> slots;
        std::vector<SkeletonAnimationInfo> animations;
    } data_;
    std::vector<SkeletonBone> setupBones_;
    std::vector<Track> tracks_;
    std::string jsonFile_, atlasFile_;
};

// ---------------------------------------------------------------------------------------------
// Menus: an image item (normal and selected pictures, a handler) inside a menu layer that
// claims and swallows the touches landing on its items.
// ---------------------------------------------------------------------------------------------
class MenuItemImage : public Node {
public:
    ENG_CLASS(MenuItemImage)
    using Handler = std::function<void(Ref* sender)>;
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Handler h);
    MenuItemImage();
    Sprite* normalImage() const { return normal_; }
    Sprite* selectedImage() const { return selected_; }
    void selected();
    void unselected();
    bool isSelected() const { return isSelected_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }
    // Runs the handler (when enabled).
    void activate();

private:
    Sprite* normal_ = nullptr;    // children
    Sprite* selected_ = nullptr;
    Handler handler_;
    bool isSelected_ = false, enabled_ = true;
};

class Menu : public Layer {
public:
    ENG_CLASS(Menu)
    static Menu* create();
    static Menu* createWithItem(MenuItemImage* item);
    Menu();
    bool init() override;
    void onEnter() override;
    // The enabled, visible item under a world point, topmost first, or null.
    MenuItemImage* itemAt(Vec2 worldPoint) const;

private:
    RefPtr<MenuItemImage> current_;
};

}  // namespace eng
