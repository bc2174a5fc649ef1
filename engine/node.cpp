// Nodes: the tree, draw order, transforms, boxes, life cycle and the hooks into the managers.
#include "engine/node.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/render.h"

namespace eng {

namespace {

// Shared by all parents and only ever raised, so a later arrival has the larger number among
// siblings of equal z.
uint64_t g_arrival = 0;

// Sine and cosine of an angle in degrees, exact at multiples of 90 so that a quarter turn or a
// page standing on its edge gives an exactly singular (or exactly axis-aligned) transform.
void sinCosOf(float deg, float& s, float& c) {
    // The remainder keeps the sign of the angle. For -90, q is -1 and i becomes 3 after the wrap
    // below, giving sine -1 and cosine 0.
    const double r = std::fmod(double(deg), 360.0);
    const double q = r / 90.0;
    if (q == std::floor(q)) {
        static const float kSin[4] = {0, 1, 0, -1};
        static const float kCos[4] = {1, 0, -1, 0};
        int i = int(q) % 4;
        if (i < 0) i += 4;
        s = kSin[i];
        c = kCos[i];
        return;
    }
    const double rad = r * (M_PI / 180.0);
    s = float(std::sin(rad));
    c = float(std::cos(rad));
}

// The same for whole degrees in (-360, 360) from a table made on first use with sinCosOf (turns
// such as a brush's random angle take no library call).
void sinCosDeg(float deg, float& s, float& c) {
    if (deg == 0) {  // most nodes: no turn, no tilt
        s = 0;
        c = 1;
        return;
    }
    // The range is tested before the cast, because converting an out-of-range float to int is
    // undefined. A NaN fails these tests and falls through to sinCosOf.
    if (deg > -360 && deg < 360 && deg == float(int(deg))) {
        struct Turn {
            float s, c;
        };
        static const std::vector<Turn> kTurns = [] {
            // One entry per whole degree from -359 to 359, offset by 359: -359 is at index 0, 0 at
            // 359 and 359 at 718.
            std::vector<Turn> t(719);
            for (int d = -359; d <= 359; ++d) sinCosOf(float(d), t[size_t(d + 359)].s, t[size_t(d + 359)].c);
            return t;
        }();
        const Turn& t = kTurns[size_t(int(deg) + 359)];
        s = t.s;
        c = t.c;
        return;
    }
    sinCosOf(deg, s, c);
}

float cosDeg(float deg) {
    float s, c;
    sinCosDeg(deg, s, c);
    return c;
}

Size windowSize() {
    if (Engine* e = Engine::get()) return e->director().winSize();
    // Fallback size for layers and scenes built while no engine exists.
    return {1024, 768};
}

// Keeps a retained copy of a child list so the list may change while it is walked.
struct ChildSnapshot {
    explicit ChildSnapshot(const NodeList& v) {
        for (Node* n : v) nodes.pushBack(n);
    }
    RefVector<Node> nodes;
};

}  // namespace

Node* Node::create() { return eng::create<Node>(); }

Node::Node() = default;

Node::~Node() {
    for (Node* c : children_) {
        // A child that someone else still retains outlives this node, so its parent pointer is
        // cleared before the release. No exit or clean-up hook runs for the children here.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    // A node dropped without clean-up must not leave listeners pointing at it.
    if (Engine* e = Engine::get()) {
        if (e->events().listenerCount() > 0) e->events().removeListenersForNode(this);
    }
}

// --- tree ------------------------------------------------------------------------------------

void Node::addChild(Node* child) {
    // Keeps the z the child already has, for instance one given by setLocalZOrder before it had a
    // parent.
    if (child) addChild(child, child->localZ_);
}

void Node::addChild(Node* child, int localZ) {
    if (!child) return;
    // A child must be removed from its old parent first; a refused call leaves the tree as it was.
    if (child == this || child->parent_) {
        log("Node::addChild: %s", child == this ? "a node cannot be its own child" : "the child already has a parent");
        return;
    }
    child->retain();
    child->parent_ = this;
    insertChild(child, localZ);
    // Runs last, so the child's enter hook already finds its parent and its place among the
    // siblings. Under a parent that is off stage, the child waits for the parent's onEnter.
    if (running_) child->onEnter();
}

void Node::addChild(Node* child, int localZ, int tag) {
    if (!child) return;
    child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    addChild(child, localZ);
}

// Relies on children_ being sorted by z and keeps it so. Inserting z 0 into siblings with z 0, 0,
// 1 puts the child at index 2, before the 1.
void Node::insertChild(Node* child, int z) {
    child->localZ_ = z;
    child->arrival_ = ++g_arrival;
    // The newest arrival goes after every sibling of the same z.
    auto it = std::upper_bound(children_.begin(), children_.end(), z,
                               [](int zz, const Node* n) { return zz < n->localZ_; });
    children_.insert(it, child);
}

void Node::sortChildren() {
    std::stable_sort(children_.begin(), children_.end(), [](const Node* l, const Node* r) {
        // Arrival numbers settle equal z, so sorting restores the same order that insertChild
        // builds.
        return l->localZ_ != r->localZ_ ? l->localZ_ < r->localZ_ : l->arrival_ < r->arrival_;
    });
}

// Counts as a new arrival even when z is unchanged, so the node moves behind its siblings of equal
// z in the list and is drawn after them.
void Node::setLocalZOrder(int z) {
    if (!parent_) {
        localZ_ = z;
        arrival_ = ++g_arrival;
        return;
    }
    auto& sib = parent_->children_;
    auto it = std::find(sib.begin(), sib.end(), this);
    // Only the pointer moves within the list; the parent's reference goes along with it, so
    // nothing is retained or released.
    if (it != sib.end()) sib.erase(it);
    parent_->insertChild(this, z);
}

// Runs the exit and clean-up hooks while the child is still attached, then unlinks it and gives up
// the reference taken by addChild. Removal without cleanup leaves actions, timers and listeners
// registered, suspended until the node enters again.
void Node::detachChild(Node* child, size_t index, bool cleanup) {
    (void)index;
    // Hooks may drop the last other reference, yet the child is still read after them.
    RefPtr<Node> keep(child);
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // The hooks above may have re-parented or removed the child already.
    if (child->parent_ != this) return;
    // The position is looked up again because the hooks may have changed the list.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, size_t(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    if (children_.empty()) return;
    // A hook may release this node while its children are being removed, so it is held until the
    // loop ends.
    RefPtr<Node> self(this);
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) removeChild(c, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only and returns the first match in list order, which is the lowest z
// when tags repeat.
Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

// Walks up from the node itself, so a scene returns itself and a node outside any scene gets null.
Scene* Node::scene() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* s = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(s);
    return nullptr;
}

// --- properties --------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    // An equal value leaves the cached transform valid.
    if (p == pos_) return;
    pos_ = p;
    dirty_ = true;
}

void Node::setContentSize(Size s) {
    if (s == size_) return;
    size_ = s;
    dirty_ = true;
}

void Node::setAnchorPoint(Vec2 a) {
    if (a == anchor_) return;
    anchor_ = a;
    dirty_ = true;
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    dirty_ = true;
}

void Node::setRotation(float deg) {
    // Replaces only the turn about z; tilts set through setRotation3D stay.
    rot3_.z = deg;
    dirty_ = true;
}

void Node::setRotation3D(Vec3 deg) {
    rot3_ = deg;
    dirty_ = true;
}

bool Node::isEffectivelyVisible() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- transforms --------------------------------------------------------------------------------

const Affine& Node::nodeToParentTransform() const {
    if (!dirty_) return transform_;
    float s, c;
    sinCosDeg(rot3_.z, s, c);
    // Rotation about Y (and X) is projected orthographically: the axis shrinks by the cosine.
    const float kx = rot3_.y == 0 ? scaleX_ : scaleX_ * cosDeg(rot3_.y);
    // A tilt of 60 degrees halves the extent, as its cosine is 0.5; at 90 degrees it becomes
    // exactly 0.
    const float ky = rot3_.x == 0 ? scaleY_ : scaleY_ * cosDeg(rot3_.x);
    Affine m;
    // Clockwise on screen with y up.
    m.a = c * kx;
    m.b = -s * kx;
    m.c = s * ky;
    m.d = c * ky;
    const Vec2 ap(anchor_.x * size_.width, anchor_.y * size_.height);
    Vec2 t = pos_;
    // With the anchor ignored, the position names the lower left corner of the untransformed box,
    // while rotation and scale still act about the anchor.
    if (ignoreAnchor_) t += ap;
    // Places the anchor at t. A 100 by 50 node with anchor (0.5, 0.5) at (200, 100) has ap (50,
    // 25), so unrotated and unscaled its origin lands at (150, 75).
    m.tx = t.x - (m.a * ap.x + m.c * ap.y);
    m.ty = t.y - (m.b * ap.x + m.d * ap.y);
    transform_ = m;
    dirty_ = false;
    // The cached box belongs to the previous matrix; boundingBox rebuilds it when asked.
    boxStale_ = true;
    return transform_;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the node first and the
    // root last. The product is computed anew on each call, since only local matrices are cached.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(Vec2 p) const { return nodeToWorldTransform().apply(p); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }

Rect Node::boundingBox() const {
    // Must come before the stale test, because rebuilding the matrix is what marks the box stale.
    const Affine& t = nodeToParentTransform();
    if (boxStale_) {  // the box of the transform and size the transform was made with
        box_ = t.applyRect(Rect(0, 0, size_.width, size_.height));
        boxStale_ = false;
    }
    return box_;
}

Rect Node::worldBoundingBox() const {
    // Transforms the node's own rectangle once by the full matrix; carrying a box up through
    // rotated parents would enlarge it at each step.
    return nodeToWorldTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// --- actions -----------------------------------------------------------------------------------

Action* Node::runAction(Action* a) {
    Engine* e = Engine::get();
    if (!a || !e) return a;
    e->actions().add(a, this);
    // Off stage it waits and counts from the entry.
    if (!running_) e->actions().suspendTarget(this);
    return a;
}

void Node::stopAllActions() {
    if (Engine* e = Engine::get()) e->actions().removeAll(this);
}

void Node::stopAction(Action* a) {
    if (Engine* e = Engine::get(); e && a) e->actions().remove(a);
}

void Node::stopActionByTag(int tag) {
    if (Engine* e = Engine::get()) e->actions().removeByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Engine* e = Engine::get();
    return e ? e->actions().getByTag(tag, this) : nullptr;
}

int Node::numberOfRunningActions() const {
    Engine* e = Engine::get();
    return e ? e->actions().count(this) : 0;
}

// --- scheduler ---------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Engine* e = Engine::get();
    if (!e) return;
    e->scheduler().scheduleUpdate(this);
    // Holds the update back until onEnter; the timers below are treated the same way.
    if (!running_) e->scheduler().suspendTarget(this);
}

void Node::unscheduleUpdate() {
    if (Engine* e = Engine::get()) e->scheduler().unscheduleUpdate(this);
}

bool Node::isUpdateScheduled() const {
    Engine* e = Engine::get();
    return e && e->scheduler().hasUpdate(this);
}

void Node::schedule(TimerFn fn, const std::string& key, float interval, unsigned repeat, float delay) {
    Engine* e = Engine::get();
    if (!e) return;
    e->scheduler().schedule(this, key, std::move(fn), interval, repeat, delay);
    if (!running_) e->scheduler().suspendTarget(this);
}

void Node::scheduleOnce(TimerFn fn, float delay, const std::string& key, Reschedule mode) {
    Engine* e = Engine::get();
    if (!e) return;
    e->scheduler().scheduleOnce(this, key, std::move(fn), delay, mode);
    if (!running_) e->scheduler().suspendTarget(this);
}

void Node::unschedule(const std::string& key) {
    if (Engine* e = Engine::get()) e->scheduler().unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    Engine* e = Engine::get();
    return e && e->scheduler().isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (Engine* e = Engine::get()) e->scheduler().unscheduleAllCallbacks(this);
}

// --- life cycle --------------------------------------------------------------------------------

void Node::onEnter() {
    RefPtr<Node> keep(this);
    // Set before the children enter, so a child added by a hook is entered by addChild; the
    // running test below then keeps it from entering twice.
    running_ = true;
    if (Engine* e = Engine::get()) {
        e->actions().unsuspendTarget(this);
        e->scheduler().unsuspendTarget(this);
        // Leaving the stage and pausing share one flag on the listeners, so entering may clear it
        // only if the node is not paused. resume() makes the opposite check.
        if (!paused_) e->events().resumeNode(this);
    }
    if (children_.empty()) return;
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this && !c->running_ && running_) c->onEnter();
}

void Node::onExitTransitionDidStart() {
    if (children_.empty()) return;
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    RefPtr<Node> keep(this);
    // Cleared first, so children added by an exit hook do not enter. The loop also stops passing
    // the exit on if a hook brings this node back on stage.
    running_ = false;
    if (Engine* e = Engine::get()) {
        e->actions().suspendTarget(this);
        e->scheduler().suspendTarget(this);
        e->events().pauseNode(this);
    }
    if (children_.empty()) return;
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this && c->running_ && !running_) c->onExit();
}

// Drops the actions, timers and listeners of the whole subtree but leaves the children attached.
void Node::cleanup() {
    RefPtr<Node> keep(this);
    if (Engine* e = Engine::get()) {
        e->actions().removeAll(this);
        e->scheduler().unscheduleAll(this);
        e->events().removeListenersForNode(this);
    }
    if (children_.empty()) return;
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->cleanup();
}

// Affects this node alone; its children keep running.
void Node::pause() {
    paused_ = true;
    if (Engine* e = Engine::get()) {
        e->actions().pauseTarget(this);
        e->scheduler().pauseTarget(this);
        e->events().pauseNode(this);
    }
}

void Node::resume() {
    paused_ = false;
    if (Engine* e = Engine::get()) {
        e->actions().resumeTarget(this);
        e->scheduler().resumeTarget(this);
        if (running_) e->events().resumeNode(this);
    }
}

// --- drawing -----------------------------------------------------------------------------------

void Node::visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) {
    (void)parentOpacity;  // opacity does not cascade
    // Hiding a node skips its whole subtree, whatever the children's own flags say.
    if (!visible_) return;
    const Affine t = parentToWorld * nodeToParentTransform();
    visitChildren(r, t);
}

void Node::visitChildren(Renderer& r, const Affine& toWorld) {
    size_t i = 0;
    // Children with negative z are drawn behind the node's own content and the rest in front: with
    // z -1, 0 and 2 the order is -1, the node, 0, 2. This needs children_ sorted by z.
    for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(r, toWorld, opacity_);
    draw(r, toWorld, opacity_);
    for (; i < children_.size(); ++i) children_[i]->visit(r, toWorld, opacity_);
}

void Node::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    (void)r;
    (void)toWorld;
    (void)opacity;
}

// --- layers and scenes ---------------------------------------------------------------------------

Layer* Layer::create() { return eng::create<Layer>(); }

Layer::Layer() {
    // A layer is positioned by its lower left corner but turns and scales about its centre.
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    size_ = windowSize();
}

bool Layer::init() {
    setContentSize(windowSize());
    return true;
}

LayerColor* LayerColor::create(Color4B c) { return eng::createWith<LayerColor>(c); }

bool LayerColor::initWith(Color4B c) {
    if (!Layer::init()) return false;
    color_ = Color3B(c.r, c.g, c.b);
    // Alpha becomes the node's opacity, so a later opacity change replaces the alpha given at
    // creation.
    opacity_ = c.a;
    return true;
}

void LayerColor::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    Quad q;
    q.toWorld = toWorld;
    q.rect = Rect(0, 0, size_.width, size_.height);
    q.color = color_;
    q.opacity = opacity;
    r.quad(q);
}

Scene* Scene::create() { return eng::create<Scene>(); }

Scene::Scene() {
    // Same placement rule as for layers: at position (0, 0) an unscaled, unrotated scene covers
    // the window from its lower left corner.
    ignoreAnchor_ = true;
    anchor_ = Vec2(0.5f, 0.5f);
    size_ = windowSize();
}

bool Scene::init() {
    setContentSize(windowSize());
    return true;
}

}  // namespace eng
