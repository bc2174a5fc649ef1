// Nodes: rectangles and transforms, draw order, tags, boxes, conversions, life cycle, pause.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/render.h"
#include "engine/testing/driver.h"

using namespace eng;
using eng::testing::Driver;

namespace {

// Comparisons with NaN are false, so a box check written as "reject if outside" would let it
// through. The cases below guard against that.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Compares the lower-left corner and the size with a tolerance of 0.001, since rotated boxes carry
// rounding errors.
void expectRect(const Rect& r, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(r.minX(), x, 1e-3) << what;
    EXPECT_NEAR(r.minY(), y, 1e-3) << what;
    EXPECT_NEAR(r.size.width, w, 1e-3) << what;
    EXPECT_NEAR(r.size.height, h, 1e-3) << what;
}

Node* sized(float w, float h) {
    Node* n = Node::create();
    n->setContentSize(Size(w, h));
    return n;
}

// Records the order in which nodes draw (by name), for draw-order checks.
struct OrderRenderer : Renderer {
    std::vector<std::string> drawn;
    // The name is copied into the list at once, because the quad only points at it. A quad without
    // a name shows up as "?" instead of being lost.
    void quad(const Quad& q) override { drawn.push_back(q.name ? *q.name : "?"); }
    void text(const Affine&, const Rect&, const std::string& t, const std::string&, float, bool, Color3B, uint8_t,
              int) override {
        drawn.push_back(t);
    }
    void pixels(const Affine&, const RenderTexture&, uint8_t) override {}
};

// A node that draws its name, so the recording renderer can see it.
struct NamedNode : Node {
    void draw(Renderer& r, const Affine& t, uint8_t o) override {
        Quad q;
        q.toWorld = t;
        q.opacity = o;
        // Points at the node's own string, so it is valid only as long as the node lives and keeps
        // its name.
        q.name = &name_;
        r.quad(q);
    }
};

Node* named(const std::string& n) {
    Node* x = eng::create<NamedNode>();
    x->setName(n);
    return x;
}

// With one-letter names the result reads directly as the child order, for example "bca".
std::string childNames(const Node* parent) {
    std::string s;
    for (Node* c : parent->children()) s += c->name();
    return s;
}

// A node that records its life-cycle hooks into a shared log.
struct HookNode : Node {
    // Must be set before the node enters a stage, leaves one or is cleaned up: the hooks write
    // through it without a check.
    std::string* out = nullptr;
    // The name is written before the base call, so a parent's entry stands ahead of its
    // children's.
    void onEnter() override { *out += name() + ".enter "; Node::onEnter(); }
    void onExit() override { *out += name() + ".exit "; Node::onExit(); }
    void cleanup() override { *out += name() + ".cleanup "; Node::cleanup(); }
};

}  // namespace

// --- rectangles and affine transforms ---------------------------------------------------------

TEST(Rect, ContainsPointCountsEdgesAndRejectsEmptyAndNaN) {
    struct Case { Rect r; Vec2 p; bool in; const char* what; };
    // Edges count as inside: for x 10 and width 30, x = 40 is in and 40.01 is out. An empty
    // rectangle holds nothing, not even its own corner, which the edge comparisons alone would
    // accept.
    const Case cases[] = {
        {{10, 20, 30, 40}, {25, 30}, true, "inside"},
        {{10, 20, 30, 40}, {10, 20}, true, "lower-left corner"},
        {{10, 20, 30, 40}, {40, 60}, true, "upper-right corner"},
        {{10, 20, 30, 40}, {40, 35}, true, "right edge"},
        {{10, 20, 30, 40}, {40.01f, 35}, false, "just right of the edge"},
        {{10, 20, 30, 40}, {25, 19.99f}, false, "just below"},
        {{10, 20, 0, 40}, {10, 20}, false, "zero width at its own corner"},
        {{10, 20, 30, 0}, {10, 20}, false, "zero height at its own corner"},
        {{10, 20, -5, 40}, {8, 30}, false, "negative width"},
        {{0, 0, 0, 0}, {0, 0}, false, "empty at the origin"},
        {{10, 20, 30, 40}, {kNaN, 30}, false, "NaN x"},
        {{10, 20, 30, 40}, {25, kNaN}, false, "NaN y"},
        {{kNaN, 20, 30, 40}, {25, 30}, false, "NaN origin"},
        {{10, 20, kNaN, 40}, {10, 30}, false, "NaN width"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.r.containsPoint(c.p), c.in) << c.what;
}

TEST(Rect, IntersectsCountsTouchingEdgesAndRejectsEmptyAndNaN) {
    struct Case { Rect a, b; bool meet; const char* what; };
    // Sharing a side or a single corner is enough to meet, but a rectangle without area meets
    // nothing, even when it lies well inside the other.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, "overlap"},
        {{0, 0, 10, 10}, {10, 0, 10, 10}, true, "touching side"},
        {{0, 0, 10, 10}, {10, 10, 5, 5}, true, "touching corner"},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, true, "inside"},
        {{0, 0, 10, 10}, {10.5f, 0, 10, 10}, false, "apart"},
        {{0, 0, 10, 10}, {5, 5, 0, 0}, false, "empty inside"},
        {{5, 5, 0, 10}, {0, 0, 10, 20}, false, "zero width over another"},
        {{0, 0, 10, 10}, {kNaN, 0, 10, 10}, false, "NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersectsRect(c.b), c.meet) << c.what;
        // The answer must not depend on which rectangle is asked.
        EXPECT_EQ(c.b.intersectsRect(c.a), c.meet) << c.what << " (swapped)";
    }
}

TEST(Affine, ComposesRightToLeftAndInvertsOrGivesNaN) {
    // A new Affine is the identity, so only the fields that differ are set.
    Affine scale;
    scale.a = 2;
    scale.d = 3;
    Affine move;
    move.tx = 10;
    move.ty = -4;
    // move after scale: scale first.
    EXPECT_EQ((move * scale).apply({1, 1}), Vec2(12, -1));
    // Here the move comes first: (1, 1) goes to (11, -3) and is then scaled to (22, -9). The
    // product above scales to (2, 3) first and ends at (12, -1).
    EXPECT_EQ((scale * move).apply({1, 1}), Vec2(22, -9));

    const Affine m = move * scale;
    const Vec2 back = m.inverse().apply(m.apply({7, 5}));
    EXPECT_NEAR(back.x, 7, 1e-5);
    EXPECT_NEAR(back.y, 5, 1e-5);

    Affine flat = scale;
    // With d at 0 the y axis collapses and the matrix has no inverse. Instead of failing,
    // inverse() yields NaN, and a rectangle sent through it contains no point.
    flat.d = 0;
    EXPECT_TRUE(flat.inverse().apply({1, 1}).isNaN());
    EXPECT_FALSE(flat.inverse().applyRect(Rect(0, 0, 1, 1)).containsPoint({0, 0}));
}

// --- draw order and tags ------------------------------------------------------------------------

TEST(NodeTree, ChildOrderIsZThenArrivalAndReorderCountsAsArrival) {
    struct Step { const char* name; int z; };
    // First the children are added in the order of adds, then each reorder step sets a z by name.
    struct Case { std::vector<Step> adds; std::vector<Step> reorders; const char* order; };
    // In the case with two reorders, b goes to 5 first and a follows, so a ends on top and the
    // result is "cba".
    const Case cases[] = {
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {}, "abc"},
        {{{"a", 2}, {"b", 1}, {"c", -1}}, {}, "cba"},
        {{{"a", 1}, {"b", 0}, {"c", 1}}, {}, "bac"},
        // Re-ordered later lies above re-ordered earlier at the same z, even without a change.
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {{"a", 0}}, "bca"},
        {{{"a", 0}, {"b", 0}, {"c", 0}}, {{"b", 5}, {"a", 5}}, "cba"},
        {{{"a", 0}, {"b", 3}}, {{"b", -2}}, "ba"},
    };
    for (const Case& c : cases) {
        Driver d;
        Node* p = Node::create();
        for (const Step& s : c.adds) p->addChild(named(s.name), s.z);
        for (const Step& s : c.reorders) p->getChildByName(s.name)->setLocalZOrder(s.z);
        EXPECT_EQ(childNames(p), c.order);
        // The stored z must be the value asked for, even where arrival order decides the place.
        for (const Step& s : c.reorders) EXPECT_EQ(p->getChildByName(s.name)->localZ(), s.z);
    }
}

TEST(NodeTree, NegativeZDrawsUnderTheParentAndHiddenSubtreesAreSkipped) {
    Driver d;
    Node* root = named("root");
    Node* under = named("under");
    Node* over = named("over");
    Node* hidden = named("hidden");
    hidden->addChild(named("hiddenChild"));
    hidden->setVisible(false);
    root->addChild(over, 1);
    // Added after "over" yet drawn before it: z decides, and a negative z also puts the child
    // before its parent.
    root->addChild(under, -1);
    root->addChild(hidden, 2);
    under->addChild(named("underChild"), 0);
    // The root never joins a scene, so the test holds its own reference while drawing and gives it
    // back at the end.
    root->retain();
    OrderRenderer r;
    root->visit(r, Affine::identity(), 255);
    // "under" draws with its whole subtree before the root draws itself. That includes underChild,
    // whose z of 0 counts only within "under". Hiding a node also drops its child, though the
    // child itself is visible.
    EXPECT_EQ(r.drawn, (std::vector<std::string>{"under", "underChild", "root", "over"}));
    root->release();
}

// A new object is told from a freed one by its serial, whatever address the allocator gives it.
TEST(RefSerial, GrowsWithEachObjectAndIsNeverGivenTwice) {
    // Made with new and not create(), so the test owns the only reference and release() frees the
    // node at once, leaving its address open for reuse.
    Node* a = new Node;
    const uint64_t first = a->serial();
    a->release();
    Node* b = new Node;
    Node* c = new Node;
    EXPECT_GT(b->serial(), first);
    EXPECT_GT(c->serial(), b->serial());
    b->release();
    c->release();
}

TEST(NodeTree, TagsNamesAndLookups) {
    Driver d;
    Node* p = Node::create();
    EXPECT_EQ(p->tag(), -1);
    EXPECT_EQ(p->name(), "");
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    p->addChild(a, 5, 7);
    p->addChild(b, 1, 7);
    // The constant is above the largest int and wraps: 4208917214 - 4294967296 = -86050082. Tags
    // are signed, so lookups must use the negative value.
    p->addChild(c, 1, int(0xFADEFADE));
    EXPECT_EQ(c->tag(), -86050082);
    // The first in child order: b (z 1) comes before a (z 5).
    EXPECT_EQ(p->getChildByTag(7), b);
    EXPECT_EQ(p->getChildByTag(-86050082), c);
    EXPECT_EQ(p->getChildByTag(8), nullptr);
    // Only the first match in child order goes, which is b; a carries the same tag and is found
    // next.
    p->removeChildByTag(7);
    EXPECT_EQ(p->getChildByTag(7), a);
    EXPECT_EQ(b->parent(), nullptr);

    Node* n = Node::create();
    p->addChild(n, 0, std::string("Cheese"));
    EXPECT_EQ(p->getChildByName("Cheese"), n);
    // Names are compared with regard to case.
    EXPECT_EQ(p->getChildByName("cheese"), nullptr);

    // A node with a parent cannot be added twice.
    Node* other = Node::create();
    other->addChild(n);
    EXPECT_EQ(n->parent(), p);
    EXPECT_EQ(other->childCount(), 0u);
}

// --- transforms and boxes -------------------------------------------------------------------------

TEST(NodeTransform, BoundingBoxFollowsAnchorScaleRotationAndYRotation) {
    struct Case {
        const char* what;
        Size size;
        Vec2 anchor, pos;
        float sx, sy, rot, rotY;
        // The expected box is in the parent's space, given as lower-left corner and size.
        Rect box;
    };
    // Two traces. Rotated 90 and stretched: the height becomes 20 * 2 = 40, so the box is 40 by 40
    // and starts at 551 - 20 = 531 and 426 - 20 = 406. Page half turned: at -60 degrees the width
    // shrinks by the cosine, 300 * 0.5 = 150; at -180 the cosine is -1 and the page spans 212 to
    // 512.
    const Case cases[] = {
        {"anchor at the lower-left", {40, 20}, {0, 0}, {100, 50}, 1, 1, 0, 0, {100, 50, 40, 20}},
        {"anchor at the centre", {40, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, 0, {80, 40, 40, 20}},
        {"scaled about the anchor", {40, 20}, {0.5f, 0.5f}, {100, 50}, 2, 0.5f, 0, 0, {60, 45, 80, 10}},
        {"mirrored by a negative x scale", {40, 20}, {0, 0}, {100, 50}, -1, 1, 0, 0, {60, 50, 40, 20}},
        {"flipped below its bottom edge", {40, 20}, {0.5f, 0}, {100, 50}, 1, -0.5f, 0, 0, {80, 40, 40, 10}},
        {"rotated 90 and stretched", {40, 20}, {0.5f, 0.5f}, {551, 426}, 1, 2, 90, 0, {531, 406, 40, 40}},
        {"rotated 45 grows", {10, 10}, {0.5f, 0.5f}, {0, 0}, 1, 1, 45, 0,
         {-7.0711f, -7.0711f, 14.1421f, 14.1421f}},
        {"page at rest on the right", {300, 400}, {0, 0.5f}, {512, 384}, 1, 1, 0, 0, {512, 184, 300, 400}},
        {"page turned to -180 on the left", {300, 400}, {0, 0.5f}, {512, 384}, 1, 1, 0, -180, {212, 184, 300, 400}},
        {"page half turned", {300, 400}, {0, 0.5f}, {512, 384}, 1, 1, 0, -60, {512, 184, 150, 400}},
    };
    Driver d;
    for (const Case& c : cases) {
        Node* n = sized(c.size.width, c.size.height);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.pos);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rot);
        // The z part repeats the flat rotation, because both setters describe the same angle and a
        // 0 here would undo the line above.
        n->setRotation3D(Vec3(0, c.rotY, c.rot));
        expectRect(n->boundingBox(), c.box.minX(), c.box.minY(), c.box.size.width, c.box.size.height, c.what);
        // Never added: its world box is its box in its own position's space.
        expectRect(n->worldBoundingBox(), c.box.minX(), c.box.minY(), c.box.size.width, c.box.size.height, c.what);
        EXPECT_EQ(n->rotation(), c.rot) << c.what;
    }
}

TEST(NodeTransform, RotationIsClockwiseOnScreenAndInheritedByChildren) {
    Driver d;
    Node* bottle = sized(10, 10);
    bottle->setRotation(90);
    // Clockwise: the node's +x axis points down the screen.
    const Vec2 p = bottle->convertToWorldSpace({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);

    // A child at -90 under a parent at 90 is upright in the world.
    Node* drop = sized(10, 10);
    bottle->addChild(drop);
    // Rotations add up along the parent chain: 90 - 90 = 0, so the child's x axis points right
    // again.
    drop->setRotation(-90);
    const Vec2 q = drop->convertToWorldSpace({1, 0});
    EXPECT_NEAR(q.x, 1, 1e-6);
    EXPECT_NEAR(q.y, 0, 1e-6);
}

TEST(NodeTransform, EmptyBoxesCannotBeHit) {
    Driver d;
    struct Case { const char* what; Size size; float scale; };
    const Case cases[] = {
        {"scale 0", {80, 80}, 0},
        {"no size", {0, 0}, 1},
        {"zero width", {0, 80}, 1},
    };
    for (const Case& c : cases) {
        Node* n = sized(c.size.width, c.size.height);
        // The centred anchor puts the node's position in the middle of the box, the point most
        // likely to be hit by mistake once the box has shrunk to nothing.
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(557, 300);
        n->setScale(c.scale);
        const Rect box = n->boundingBox();
        EXPECT_TRUE(box.isEmpty()) << c.what;
        // Not even at the slot point it sits on.
        EXPECT_FALSE(box.containsPoint({557, 300})) << c.what;
        EXPECT_FALSE(box.intersectsRect(Rect(500, 250, 100, 100))) << c.what;
    }
}

TEST(NodeTransform, LayersAndScenesArePlacedByTheirCornerAndScaleAboutTheCentre) {
    Driver d;
    Layer* l = Layer::create();
    EXPECT_EQ(l->contentSize(), Size(1024, 768));
    EXPECT_EQ(l->position(), Vec2(0, 0));
    EXPECT_EQ(l->anchorPoint(), Vec2(0.5f, 0.5f));
    // Position (0, 0) with a centred anchor would shift a plain node by half its size. A layer is
    // not shifted: its anchor serves only as the pivot for scaling and turning.
    EXPECT_EQ(l->convertToWorldSpace({100, 100}), Vec2(100, 100));
    l->setScaleX(0.8f);
    const Vec2 p = l->convertToWorldSpace({0, 100});
    // The pivot is x = 512, so the left edge moves in to 512 - 409.6 = 102.4, while y is left
    // alone.
    EXPECT_NEAR(p.x, 512 - 0.8f * 512, 1e-3);
    EXPECT_NEAR(p.y, 100, 1e-3);

    // A squeezed scene keeps its top edge and moves what touches hit.
    Scene* s = Scene::create();
    Node* child = sized(10, 10);
    s->addChild(child);
    child->setPosition(0, 0);
    // Anchor y 1 makes the top edge the pivot, so squeezing lifts the bottom: y = 0 lands at 768 -
    // 652.8 = 115.2.
    s->setAnchorPoint({0.5f, 1});
    s->setScaleY(0.85f);
    EXPECT_NEAR(s->convertToWorldSpace({0, 768}).y, 768, 1e-3);
    EXPECT_NEAR(child->convertToWorldSpace({0, 0}).y, 768 - 0.85f * 768, 1e-3);
    // The parent's scale reaches the child's world box: 10 * 0.85 = 8.5.
    EXPECT_NEAR(child->worldBoundingBox().size.height, 8.5f, 1e-3);
}

TEST(NodeTransform, ConversionsRoundTripAndSingularGivesNaN) {
    Driver d;
    Node* root = sized(1024, 768);
    Node* panel = sized(200, 100);
    Node* item = sized(30, 30);
    root->addChild(panel);
    panel->addChild(item);
    panel->setPosition(300, 200);
    panel->setAnchorPoint({0.5f, 0.5f});
    panel->setRotation(30);
    // The uneven and mirrored scale, combined with turns on both levels, makes the round trip fail
    // if any part of the chain is inverted in the wrong order.
    panel->setScale(1.5f, -0.75f);
    item->setPosition(40, 20);
    item->setRotation3D(Vec3(0, -40, 10));
    const Vec2 w = item->convertToWorldSpace({5, 7});
    const Vec2 back = item->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 5, 1e-3);
    EXPECT_NEAR(back.y, 7, 1e-3);

    struct Case { const char* what; float sx; Vec3 rot; };
    // Each case flattens the panel to zero width: by scale, or by a turn whose cosine is 0.
    // Computed from radians that cosine comes out tiny and not 0, so these cases demand that
    // quarter turns are treated as exactly flat.
    const Case singular[] = {{"x scale 0", 0, {}}, {"page on its edge", 1, {0, -90, 0}}, {"y at 270", 1, {0, 270, 0}}};
    for (const Case& c : singular) {
        // Both values are set for each case, so nothing carries over from the case before.
        panel->setScaleX(c.sx);
        panel->setRotation3D(c.rot);
        const Vec2 p = item->convertToNodeSpace({300, 200});
        EXPECT_TRUE(p.isNaN()) << c.what;
        // Even an enormous rectangle must refuse the NaN point, so a hit test on a collapsed node
        // fails without a special check by the caller.
        EXPECT_FALSE(Rect(-1e6f, -1e6f, 2e6f, 2e6f).containsPoint(p)) << c.what;
        EXPECT_TRUE(item->worldBoundingBox().isEmpty()) << c.what;
    }
    root->retain();
    root->release();
}

TEST(NodeProperties, VisibilityOpacityAndColourDoNotCascade) {
    Driver d;
    Node* p = sized(10, 10);
    Node* c = sized(10, 10);
    p->addChild(c);
    p->setVisible(false);
    p->setOpacity(0);
    p->setColor(Color3B(156, 0, 49));
    EXPECT_TRUE(c->isVisible());
    // The child's own flag stays on; only the effective state takes the hidden parent into
    // account.
    EXPECT_FALSE(c->isEffectivelyVisible());
    EXPECT_EQ(c->opacity(), 255);
    EXPECT_EQ(c->color(), Color3B::white());
    // Hidden nodes keep their boxes.
    EXPECT_FALSE(p->boundingBox().isEmpty());
    // Each value must come back exactly, without rounding or clamping, including neighbours such
    // as 254 and 253.
    for (int o : {255, 254, 253, 251, 151, 150, 0}) {
        c->setOpacity(uint8_t(o));
        EXPECT_EQ(c->opacity(), o);
    }
}

// --- life cycle ------------------------------------------------------------------------------------

TEST(NodeLifeCycle, HooksRunInOrderForAddRemoveAndReparent) {
    Driver d;
    std::string log;
    auto hook = [&](const char* name) {
        auto* n = eng::create<HookNode>();
        n->out = &log;
        n->setName(name);
        return n;
    };
    Scene* s = Scene::create();
    d.run(s);
    d.frame();
    HookNode* a = hook("a");
    a->addChild(hook("b"));
    // Joining a parent that is itself off stage runs no hooks; they wait until the whole branch
    // enters.
    EXPECT_EQ(log, "");
    s->addChild(a);
    EXPECT_EQ(log, "a.enter b.enter ");
    EXPECT_TRUE(a->isRunning());
    log.clear();
    // Removal drops the scene's reference, so the test holds one until the scene has taken the
    // node back.
    a->retain();
    a->removeFromParent(false);
    EXPECT_EQ(log, "a.exit b.exit ");
    log.clear();
    s->addChild(a);
    a->release();
    EXPECT_EQ(log, "a.enter b.enter ");
    log.clear();
    a->removeFromParent();
    // Plain removeFromParent() cleans up as well. The whole branch leaves first, and only then
    // does clean-up start at the top.
    EXPECT_EQ(log, "a.exit b.exit a.cleanup b.cleanup ");
}

TEST(NodeLifeCycle, ActionsAndTimersWaitOffStageAndResumeOnReentry) {
    Driver d;
    Scene* s = Scene::create();
    d.run(s);
    d.frame();

    // Given before entry: waits, counts from the entry.
    Node* n = Node::create();
    n->runAction(MoveBy::create(10.0 / 60, Vec2(10, 0)));
    int calls = 0;
    n->scheduleOnce([&](float) { ++calls; }, 5.0f / 60, "once");
    // Twenty frames is longer than both the move and the timer, so either would have finished if
    // off-stage time counted.
    d.frame(20);
    EXPECT_EQ(n->position().x, 0);
    EXPECT_EQ(calls, 0);
    s->addChild(n);
    d.frame(5);
    // Five of the ten frames have passed, so half of the 10 units are covered, and the one-shot
    // timer of five frames has fired.
    EXPECT_NEAR(n->position().x, 5, 1e-4);
    EXPECT_EQ(calls, 1);

    // Removed without clean-up: the move waits; added again it goes on.
    n->retain();
    n->removeFromParent(false);
    d.frame(10);
    EXPECT_NEAR(n->position().x, 5, 1e-4);
    // The action is still held, only waiting, which is why the last five frames below complete the
    // move to 10.
    EXPECT_EQ(n->numberOfRunningActions(), 1);
    s->addChild(n);
    n->release();
    d.frame(5);
    EXPECT_NEAR(n->position().x, 10, 1e-4);

    // Clean-up stops actions and timers.
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    n->schedule([&](float) { ++calls; }, "tick");
    // Keeps the node alive past its removal so that its actions and timers can still be asked
    // about.
    RefPtr<Node> keep(n);
    n->removeFromParent(true);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    EXPECT_FALSE(n->isScheduled("tick"));
}

TEST(NodeLifeCycle, ANodeRemovingItselfOrItsParentInItsOwnCallbackStaysAlive) {
    Driver d;
    Scene* s = Scene::create();
    d.run(s);
    struct Case { const char* what; int mode; };
    const Case cases[] = {{"self in an action callback", 0},
                          {"parent in an action callback", 1},
                          {"self in its update", 2},
                          {"self in a timer", 3},
                          {"self in its touch handler", 4},
                          {"self in its key handler", 5}};
    for (const Case& c : cases) {
        // Only mode 2 schedules update(); in the other modes the node removes itself from a
        // lambda.
        struct Self : Node {
            int mode = 0;
            void update(float) override {
                removeFromParent();
                setTag(46);  // still alive here
            }
        };
        // The test holds the parent but not the node, so the node's life during the callback
        // depends on the engine alone. It also allows the parent's child count to be read
        // afterwards.
        RefPtr<Node> parent(Node::create());
        auto* n = eng::create<Self>();
        n->mode = c.mode;
        n->setTag(42);
        parent->addChild(n);
        s->addChild(parent.get());
        switch (c.mode) {
            case 0:
                // The delay of 0.05 s is three frames, so the removal happens well after the node
                // was created. The tag set after it would write to freed memory if the engine let
                // go of the node too early.
                n->runAction(Sequence::create(DelayTime::create(0.05), CallFunc::create([n] {
                    n->removeFromParent();
                    n->setTag(43);
                })));
                break;
            case 1:
                n->runAction(CallFunc::create([n] {
                    // Takes the whole branch off the scene while the node stays a child of its
                    // parent. That is why this mode expects an empty scene and skips the parent's
                    // child count.
                    n->parent()->removeFromParent();
                    n->setTag(44);
                }));
                break;
            case 2: n->scheduleUpdate(); break;
            case 3:
                n->scheduleOnce([n](float) {
                    n->removeFromParent();
                    n->setTag(45);
                }, 0, "gone");
                break;
            case 4:
            case 5: {
                // The parent holds the only reference: the handler runs on after the removal.
                auto gone = [n](int tag) {
                    n->removeFromParent();
                    n->setTag(tag);
                };
                auto* touch = TouchListener::create();
                touch->onTouchBegan = [gone](Touch*, Event*) {
                    gone(47);
                    return true;
                };
                auto* keys = KeyboardListener::create();
                keys->onKeyReleased = [gone](int, Event*) { gone(48); };
                // Both listeners are built, but only the one for this mode is attached.
                if (c.mode == 4)
                    d.engine().events().addListenerWithSceneGraphPriority(touch, n);
                else
                    d.engine().events().addListenerWithSceneGraphPriority(keys, n);
                d.frame();  // the autorelease pool lets go of the new node
                if (c.mode == 4)
                    d.tap({1, 1});
                else
                    d.back();
                break;
            }
        }
        d.frame(10);
        EXPECT_EQ(s->childCount(), c.mode == 1 ? 0u : 1u) << c.what;
        if (c.mode != 1) {
            EXPECT_EQ(parent->childCount(), 0u) << c.what;
        }
        // Clears the scene for the next case; the child count check above relies on starting from
        // an empty one.
        parent->removeFromParent();
        d.frame();
    }
}

TEST(NodeLifeCycle, PauseIsPerNodeAndActionsGivenWhilePausedRun) {
    Driver d;
    Scene* s = Scene::create();
    Node* p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    s->addChild(p);
    d.run(s);
    d.frame();
    p->runAction(MoveBy::create(1, Vec2(60, 0)));
    c->runAction(MoveBy::create(1, Vec2(60, 0)));
    int ticks = 0;
    p->schedule([&](float) { ++ticks; }, "tick");
    d.frame(10);
    // Stops the actions and timers p has at this moment; the child c is not affected.
    p->pause();
    EXPECT_TRUE(p->isPaused());
    EXPECT_FALSE(c->isPaused());
    // Given while paused: runs.
    p->runAction(MoveBy::create(10.0 / 60, Vec2(0, 10)));
    const int ticksAtPause = ticks;
    d.frame(10);
    // At 60 units per second each frame moves one unit. The old move stays at the 10 units made
    // before the pause, the new one covers its 10 in y, and the child has reached 20.
    EXPECT_NEAR(p->position().x, 10, 1e-3);
    EXPECT_NEAR(p->position().y, 10, 1e-3);
    EXPECT_NEAR(c->position().x, 20, 1e-3);
    EXPECT_EQ(ticks, ticksAtPause);
    p->resume();
    d.frame(10);
    // The paused move picks up where it stopped, 10 + 10 = 20, with no jump for the time spent
    // paused.
    EXPECT_NEAR(p->position().x, 20, 1e-3);
    EXPECT_GT(ticks, ticksAtPause);
}

TEST(NodeLifeCycle, ShutdownLeavesNoLiveObjects) {
    // Taken before the Driver exists, so the comparison holds whatever was alive beforehand.
    const long before = Ref::liveCount();
    {
        // The inner block ends the Driver's life before the count is read again.
        Driver d;
        Scene* s = Scene::create();
        for (int i = 0; i < 20; ++i) {
            Node* n = Node::create();
            s->addChild(n, i % 3);
            // This action never finishes and the timer below keeps repeating, so shutdown finds
            // both still active and has to release them itself.
            n->runAction(RepeatForever::create(MoveBy::create(0.5, Vec2(1, 1))));
            n->schedule([](float) {}, "tick", 0.1f);
            Node* off = Node::create();  // never added: only the pool holds it
            off->runAction(DelayTime::create(5));
        }
        d.run(s);
        d.frame(30);
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
