// Nodes, the scene graph, transforms, boxes, layers and scenes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"

namespace eng {

class Action;
class Scene;
class EventListener;

using TimerFn = std::function<void(float)>;

// How a one-shot callback behaves when it is scheduled again while it is still pending.
enum class Reschedule {
    Keep,     // the pending call keeps its time (the default)
    Replace,  // the pending call is dropped and the new one counts from now
};

// Base of everything in the scene graph.
//
// Children are kept in draw order: local z ascending, ties by arrival; a change of local z counts
// as a new arrival. Negative z draws under the parent. Adding or removing children while the tree
// is being walked (updates, action steps, touch dispatch) is safe: walkers use snapshots.
//
// Node space starts at the content's lower-left corner. The node-to-parent transform is:
// translate to position, rotate (degrees, positive = clockwise on screen), Y rotation (x scaled by
// cos about the anchor, orthographic; an X rotation likewise scales y), scale, translate by
// -anchor*size. Multiples of 90 degrees are exact, so a page on its edge is exactly singular and
// converting through it gives NaN. Layers and scenes ignore
// the anchor for placement: their position is their lower-left corner and they scale and rotate
// about their anchor (default centre).
class Node;
// A node's children: their storage is kept for reuse as they come and go.
using NodeList = std::vector<Node*, KeptAllocator<Node*>>;

class Node : public Ref {
public:
    ENG_CLASS(Node)
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- tree --------------------------------------------------------------------------------
    void addChild(Node* child);
    void addChild(Node* child, int localZ);
    void addChild(Node* child, int localZ, int tag);
    void addChild(Node* child, int localZ, const std::string& name);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // The first child with that tag / name in child order, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const NodeList& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Node* parent() const { return parent_; }
    // The scene this node hangs under (itself for a scene), or null.
    Scene* scene() const;

    int localZ() const { return localZ_; }
    void setLocalZOrder(int z);  // re-sorts the parent's children at once
    // Stored and readable; draw and touch order do not use it.
    float globalZ() const { return globalZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    uint64_t arrival() const { return arrival_; }

    // --- properties ----------------------------------------------------------------------------
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }

    Vec2 position() const { return pos_; }
    virtual void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, pos_.y)); }
    void setPositionY(float y) { setPosition(Vec2(pos_.x, y)); }
    float positionZ() const { return posZ_; }
    void setPosition3D(Vec3 p) { setPosition(Vec2(p.x, p.y)); posZ_ = p.z; }
    Vec3 position3D() const { return {pos_.x, pos_.y, posZ_}; }

    Size contentSize() const { return size_; }
    virtual void setContentSize(Size s);
    Vec2 anchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a);
    // Layers and scenes: true (position is the lower-left corner).
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorForPosition(bool b) { ignoreAnchor_ = b; dirty_ = true; }

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    // Uniform scale; reads scaleX.
    float scale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float s) { setScale(s, scaleY_); }
    void setScaleY(float s) { setScale(scaleX_, s); }

    // 2D rotation in degrees, clockwise on screen. Equals rotation3D().z.
    float rotation() const { return rot3_.z; }
    void setRotation(float deg);
    Vec3 rotation3D() const { return rot3_; }
    void setRotation3D(Vec3 deg);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }
    // True when this node and every ancestor is visible.
    bool isEffectivelyVisible() const;

    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    Color3B color() const { return color_; }
    virtual void setColor(Color3B c) { color_ = c; }

    // Free-form user pointer (not owned).
    void* userData() const { return userData_; }
    void setUserData(void* p) { userData_ = p; }

    // --- transforms and boxes ------------------------------------------------------------------
    const Affine& nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;  // up to the root, scene included
    Affine worldToNodeTransform() const;
    Vec2 convertToWorldSpace(Vec2 p) const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;  // NaN through a singular transform
    // The box of (0,0,w,h) in the parent's space, whatever the visibility.
    Rect boundingBox() const;
    // The box in world (scene) space.
    Rect worldBoundingBox() const;

    // --- actions -------------------------------------------------------------------------------
    // Runs the action on this node, on stage or not (it waits until the node enters the stage).
    Action* runAction(Action* a);
    void stopAllActions();
    void stopAction(Action* a);
    void stopActionByTag(int tag);       // every top-level action with that tag
    Action* getActionByTag(int tag) const;  // the earliest started
    int numberOfRunningActions() const;

    // --- scheduler -----------------------------------------------------------------------------
    // Per-frame update(dt) with dt = 1/60, first call in the frame after scheduling.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt) { (void)dt; }

    // interval 0 = every frame; repeat r gives r + 1 calls (the first after delay).
    // repeat kRepeatForever = endless. Scheduling a key again updates its interval and restarts it.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(TimerFn fn, const std::string& key, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    // One call after delay. Scheduled again while pending: see Reschedule.
    void scheduleOnce(TimerFn fn, float delay, const std::string& key, Reschedule mode = Reschedule::Keep);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Cancels every timed callback of the node; the per-frame update stays.
    void unscheduleAllCallbacks();

    // --- life cycle ----------------------------------------------------------------------------
    // Entry (recursive): resumes actions, timers, update and listeners of the subtree.
    virtual void onEnter();
    // Called when the scene this node is in starts leaving through a transition (recursive).
    virtual void onExitTransitionDidStart();
    // Exit (recursive): suspends them.
    virtual void onExit();
    // Stops actions, timers, update and listeners (recursive).
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // A paused node freezes its own actions, timers, update and listeners (not its children's).
    // Actions and timers given to a paused node still run.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Draw walk (desktop host, render textures): visible subtree in draw order.
    virtual void visit(class Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity);
    virtual void draw(class Renderer& r, const Affine& toWorld, uint8_t opacity);

    // Internal: set by the scene graph.
    void setParentInternal(Node* p) { parent_ = p; }

protected:
    // Draws the children under z 0, then this node, then the rest (toWorld: this node's).
    void visitChildren(Renderer& r, const Affine& toWorld);
    void sortChildren();
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    NodeList children_;  // retained
    Node* parent_ = nullptr;
    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t arrival_ = 0;
    int tag_ = -1;
    std::string name_;

    Vec2 pos_;
    float posZ_ = 0;
    Size size_;
    Vec2 anchor_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    Vec3 rot3_;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    void* userData_ = nullptr;

    bool running_ = false;
    bool paused_ = false;

    mutable Affine transform_;
    mutable bool dirty_ = true;
    // The action manager's entries for this node that are not removed, kept by the manager so
    // that asking a node without actions costs nothing.
    friend class ActionManager;
    int managedActions_ = 0;
    friend class EventDispatcher;
    // The node's place in the draw order of the dispatcher's last walk stamped drawWalk_.
    uint64_t drawWalk_ = 0;
    size_t drawIndex_ = 0;
    mutable bool boxStale_ = true;  // box_ is older than transform_
    mutable Rect box_;
};

// A window-sized node placed by its lower-left corner; the base of every screen.
class Layer : public Node {
public:
    ENG_CLASS(Layer)
    static Layer* create();
    Layer();
    bool init() override;
};

// A coloured full-window layer (used by the plain fade).
class LayerColor : public Layer {
public:
    ENG_CLASS(LayerColor)
    static LayerColor* create(Color4B c);
    bool initWith(Color4B c);
    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;
};

// The root of a screen.
class Scene : public Node {
public:
    ENG_CLASS(Scene)
    static Scene* create();
    Scene();
    bool init() override;
    // True for transition scenes.
    virtual bool isTransition() const { return false; }
    // A new scene holding one new T (T::create()); empty when T's set-up fails.
    template <class T>
    static Scene* with() {
        Scene* s = create();
        if (T* t = T::create()) s->addChild(t);
        return s;
    }
};

}  // namespace eng
