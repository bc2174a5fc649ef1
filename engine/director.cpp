/*
 * Converts points between view pixels and design units, and moves scenes on and off the stage. A
 * scene request waits in next_ or, during a transition, in deferred_, until applyPendingScene
 * swaps it in, so code running inside the current scene can ask for a change without being torn
 * down under itself. A transition enters and draws its two scenes itself, then calls finish(),
 * which marks it in finishing_ for that same step to dismantle.
 */
#include "engine/director.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/engine.h"

namespace eng {

// ---------------------------------------------------------------------------------------------
// GL view
// ---------------------------------------------------------------------------------------------

static std::array<int, 7> gContextAttrs{};

GLView* GLView::create(const std::string& name) {
    auto* v = new GLView();
    v->name_ = name;
    v->autorelease();
    return v;
}

// The negated tests turn away NaN as well as zero and negative sizes, since viewport() divides by
// both. A rejected call leaves the old policy in place too.
void GLView::setDesignResolutionSize(float w, float h, Policy p) {
    if (!(w > 0) || !(h > 0)) return;
    design_ = Size(w, h);
    policy_ = p;
}

void GLView::setGLContextAttrs(const std::array<int, 7>& a) { gContextAttrs = a; }
std::array<int, 7> GLView::glContextAttrs() { return gContextAttrs; }

// ---------------------------------------------------------------------------------------------
// Director: design space and conversions
// ---------------------------------------------------------------------------------------------

Size Director::winSize() const { return view_ ? view_->designResolution() : Size(1024, 768); }

namespace {
struct Viewport {
    float sx, sy, ox, oy;  // view pixels per design unit, and the offset of the design area
};

// For a 1024x768 design in a 1920x1080 frame the raw scales are 1.875 and 1.40625. ShowAll takes
// 1.40625 for both, giving a 1440 wide picture and ox = 240. NoBorder takes 1.875, giving a 1440
// high picture and oy = -180. ExactFit keeps both scales, so its offsets are zero.
Viewport viewport(const GLView* v) {
    Size frame = v ? v->frameSize() : Size(1024, 768);
    Size design = v ? v->designResolution() : Size(1024, 768);
    GLView::Policy p = v ? v->policy() : GLView::Policy::ExactFit;
    float sx = frame.width / design.width, sy = frame.height / design.height;
    if (p == GLView::Policy::ShowAll) sx = sy = std::min(sx, sy);
    if (p == GLView::Policy::NoBorder) sx = sy = std::max(sx, sy);
    return {sx, sy, (frame.width - design.width * sx) / 2, (frame.height - design.height * sy) / 2};
}
}  // namespace

// Nothing is clamped: a point in a ShowAll side bar comes out with x below 0 or beyond the design
// width.
Vec2 Director::convertToGL(Vec2 view) const {
    Viewport vp = viewport(view_.get());
    Size design = winSize();
    return {(view.x - vp.ox) / vp.sx, design.height - (view.y - vp.oy) / vp.sy};
}

Vec2 Director::convertToUI(Vec2 gl) const {
    Viewport vp = viewport(view_.get());
    Size design = winSize();
    return {gl.x * vp.sx + vp.ox, (design.height - gl.y) * vp.sy + vp.oy};
}

// ---------------------------------------------------------------------------------------------
// Director: scenes
// ---------------------------------------------------------------------------------------------

namespace {
// Exit comes before cleanup, and a scene that is not running gets cleanup alone, so onExit is
// never sent twice.
void leave(Scene* s) {
    if (!s) return;
    if (s->isRunning()) s->onExit();
    s->cleanup();
}

// A scene that was asked for but never reached the stage: its actions and timers go with it.
void discard(Scene* s, const Scene* keep) {
    if (!s || s == keep || s->isRunning()) return;
    if (s->isTransition()) {
        // The incoming scene would have been started by this transition, so it is cleaned up too.
        // The outgoing one is left alone because it may still hold the stage.
        auto* t = static_cast<TransitionScene*>(s);
        Scene* in = t->inScene();
        if (in && in != keep && !in->isRunning()) in->cleanup();
    }
    s->cleanup();
}
}  // namespace

void Director::runWithScene(Scene* s) {
    if (!s) return;
    if (running_) {
        replaceScene(s);
        return;
    }
    running_.reset(s);
    s->onEnter();
}

void Director::replaceScene(Scene* s) {
    if (!s) return;
    // A transition that has already called finish() counts as over, so the request goes to next_
    // and is applied right after the hand-over.
    bool transitionRunning = running_ && running_->isTransition() && finishing_ != running_.get();
    RefPtr<Scene>& slot = transitionRunning ? deferred_ : next_;
    if (slot == s) return;
    // This reference keeps the replaced request alive past the slot's reset, so that it can still
    // be cleaned up.
    RefPtr<Scene> dropped = slot;
    slot.reset(s);
    discard(dropped.get(), s);
}

// Only records the wish, because finish() is typically called from an action inside the
// transition. A transition that is not on stage is ignored.
void Director::finishTransition(TransitionScene* t) {
    if (t && running_ == t) finishing_ = t;
}

void Director::applyPendingScene() {
    if (finishing_) {
        // The hand-over: the incoming scene takes the stage without a second entry.
        RefPtr<TransitionScene> t(finishing_);
        // Cleared before any exit hook runs: a scene requested from such a hook then lands in
        // deferred_, which is picked up below.
        finishing_ = nullptr;
        RefPtr<Scene> in = t->in_;
        RefPtr<Scene> out = t->out_;
        leave(out.get());
        t->out_.reset();
        // Needed for more than symmetry: the transition's onExit is what switches the event
        // dispatcher back on.
        if (t->isRunning()) t->onExit();
        t->cleanup();
        t->in_.reset();
        if (in) in->setVisible(true);
        running_ = in;
        // A request already in next_ came after finish() and is newer, so it wins over the
        // deferred one.
        if (deferred_) {
            if (!next_) next_ = deferred_;
            else discard(deferred_.get(), next_.get());
            deferred_.reset();
        }
    }
    if (!next_) return;
    if (running_ && running_->isTransition()) {
        // Asked for while a transition runs: wait for its end.
        RefPtr<Scene> n = next_;
        next_.reset();
        RefPtr<Scene> dropped = deferred_;
        deferred_ = n;
        discard(dropped.get(), n.get());
        return;
    }
    // The slot is emptied before the hooks run, so a request made from onExit or onEnter stays in
    // next_ for the following call.
    RefPtr<Scene> incoming = next_;
    next_.reset();
    RefPtr<Scene> old = running_;
    if (incoming->isTransition()) {
        auto* t = static_cast<TransitionScene*>(incoming.get());
        // The old outgoing scene is sent off unless it is also the incoming one, which is about to
        // be entered.
        if (old && t->out_ != old.get()) {
            // Made while another scene held the stage: the outgoing scene is the one on stage now.
            RefPtr<Scene> stale = t->out_;
            t->out_ = old;
            if (stale && stale != old.get() && stale != t->in_.get()) leave(stale.get());
        }
        running_ = incoming;
        incoming->onEnter();  // the outgoing scene keeps running inside the transition
        return;
    }
    // Asking for the scene already on stage changes nothing; it is neither exited nor entered
    // again.
    if (old == incoming.get()) return;
    leave(old.get());
    // Both references go before the new scene enters, so an old scene that nothing else holds is
    // destroyed first.
    running_.reset();
    old.reset();
    running_ = incoming;
    incoming->onEnter();
}

// Works on local references with the members emptied first, so runningScene() is null while the
// exit hooks run. Both scenes of a running transition leave, since no hand-over will follow.
void Director::purge() {
    RefPtr<Scene> run = running_;
    running_.reset();
    finishing_ = nullptr;
    if (run && run->isTransition()) {
        auto* t = static_cast<TransitionScene*>(run.get());
        RefPtr<Scene> in = t->in_, out = t->out_;
        leave(out.get());
        leave(in.get());
        if (t->isRunning()) t->onExit();
        t->cleanup();
        t->in_.reset();
        t->out_.reset();
    } else {
        leave(run.get());
    }
    run.reset();
    RefPtr<Scene> n = next_, d = deferred_;
    next_.reset();
    deferred_.reset();
    discard(n.get(), nullptr);
    discard(d.get(), nullptr);
    if (n && n->isTransition()) {
        auto* t = static_cast<TransitionScene*>(n.get());
        t->in_.reset();
        t->out_.reset();
    }
    if (d && d->isTransition()) {
        auto* t = static_cast<TransitionScene*>(d.get());
        t->in_.reset();
        t->out_.reset();
    }
    view_.reset();
    paused_ = false;
}

// ---------------------------------------------------------------------------------------------
// Transitions
// ---------------------------------------------------------------------------------------------

TransitionScene::~TransitionScene() = default;

bool TransitionScene::initWith(double duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    Director* d = Director::getInstance();
    Scene* running = d ? d->runningScene() : nullptr;
    if (running == incoming) return false;
    duration_ = duration;
    in_.reset(incoming);
    if (running) {
        out_.reset(running);
    } else {
        Scene* empty = Scene::create();
        if (!empty) return false;
        out_.reset(empty);
        empty->onEnter();
    }
    inOnTop_ = true;
    return true;
}

static void setDispatcher(bool on) {
    if (Engine* e = Engine::get()) e->events().setEnabled(on);
}

void TransitionScene::onEnter() {
    Node::onEnter();
    setDispatcher(false);
    if (out_) out_->onExitTransitionDidStart();
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionScene::onExit() {
    Node::onExit();
    setDispatcher(true);
}

// Leaves in_ and out_ alone: the director cleans up the outgoing scene, and the incoming one must
// keep its actions when it takes the stage.
void TransitionScene::cleanup() { Node::cleanup(); }

void TransitionScene::hideOutShowIn() {
    if (in_) in_->setVisible(true);
    if (out_) out_->setVisible(false);
}

void TransitionScene::finish() {
    if (Director* d = Director::getInstance()) d->finishTransition(this);
}

// The index carries over from the first loop to the last, which relies on children being sorted by
// z.
void TransitionScene::visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!isVisible()) return;
    Affine toWorld = parentToWorld * nodeToParentTransform();
    const auto& kids = children();
    size_t i = 0;
    (void)parentOpacity;  // opacity does not cascade
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) kids[i]->visit(r, toWorld, opacity());
    draw(r, toWorld, opacity());
    Scene* below = inOnTop_ ? out_.get() : in_.get();
    Scene* above = inOnTop_ ? in_.get() : out_.get();
    if (below) below->visit(r, toWorld, opacity());
    if (above) above->visit(r, toWorld, opacity());
    for (; i < kids.size(); ++i) kids[i]->visit(r, toWorld, opacity());
}

namespace {
constexpr int kFadeLayerTag = 0x7ADE;
}

TransitionFade* TransitionFade::create(double duration, Scene* incoming, Color3B color) {
    return createWith<TransitionFade>(duration, incoming, color);
}

bool TransitionFade::initWith(double duration, Scene* incoming, Color3B color) {
    if (!TransitionScene::initWith(duration, incoming)) return false;
    color_ = color;
    return true;
}

// The base step enters the incoming scene, which is then hidden until the swap. The cover's z of 2
// draws it over both scenes.
void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    if (in_) in_->setVisible(false);
    LayerColor* cover = LayerColor::create(Color4B(color_.r, color_.g, color_.b, 255));
    if (!cover) return;
    cover->setOpacity(0);
    addChild(cover, 2, kFadeLayerTag);
    double half = double(float(duration_) * 0.5f);
    // With a duration of 1 the cover is opaque at 0.5, which hides the swap, and finish() follows
    // at about 1. The callbacks hold a plain this, so the cover must not outlive the transition's
    // stay on stage.
    cover->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] { hideOutShowIn(); }),
                                      FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

// Removing the cover with cleanup also drops its sequence, so an interrupted fade does not call
// back later.
void TransitionFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kFadeLayerTag, true);
}

}  // namespace eng
