// The director: window and design space, the running scene, scene changes, pause and transitions.
#pragma once

#include <array>
#include <string>

#include "engine/node.h"

namespace eng {

class GLView : public Ref {
public:
    ENG_CLASS(GLView)
    static GLView* create(const std::string& name);
    const std::string& name() const { return name_; }
    enum class Policy { ExactFit, NoBorder, ShowAll };
    void setDesignResolutionSize(float w, float h, Policy p);
    Size designResolution() const { return design_; }
    Policy policy() const { return policy_; }
    Size frameSize() const { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    // GL context attributes: red, green, blue, alpha, depth, stencil, multisampling.
    static void setGLContextAttrs(const std::array<int, 7>& a);
    static std::array<int, 7> glContextAttrs();

    std::string name_;
    Size design_{1024, 768};
    Policy policy_ = Policy::ExactFit;
    Size frame_{1024, 768};
};

class TransitionScene;

class Director {
public:
    static Director* getInstance();

    GLView* openGLView() const { return view_.get(); }
    void setOpenGLView(GLView* v) { view_.reset(v); }
    // The window in design units (1024 x 768 with the exact-fit policy).
    Size winSize() const;
    Vec2 visibleOrigin() const { return {}; }
    Size visibleSize() const { return winSize(); }
    // View (frame pixels, y down) to GL (design units, y up).
    Vec2 convertToGL(Vec2 view) const;
    Vec2 convertToUI(Vec2 gl) const;

    void setDisplayStats(bool b) { stats_ = b; }
    bool isDisplayStats() const { return stats_; }
    void setAnimationInterval(double s) { interval_ = s; }
    double animationInterval() const { return interval_; }

    // The running scene (a transition while one runs), null before the first.
    Scene* runningScene() const { return running_.get(); }
    void runWithScene(Scene* s);
    // Applied at the end of the frame; the last request in a frame wins. Asked while a transition
    // runs, it is applied after the transition finishes.
    void replaceScene(Scene* s);
    Scene* pendingScene() const { return next_.get(); }

    // Nothing advances (actions, updates, timers, particles) while paused; input is still delivered.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Internal, frame loop step 5.
    void applyPendingScene();
    // Internal: a transition hands the stage to its incoming scene at the end of this frame.
    void finishTransition(TransitionScene* t);
    void purge();

private:
    RefPtr<GLView> view_;
    RefPtr<Scene> running_, next_, deferred_;
    TransitionScene* finishing_ = nullptr;
    bool stats_ = true;
    double interval_ = 1.0 / 60;
    bool paused_ = false;
};

// Base of scene transitions. Holds the incoming scene and the outgoing one (the running scene at
// creation, or a new empty scene entered at once when none runs), both retained; they are not
// children. Entry: plain node entry, dispatcher off, the outgoing scene is told its exit transition
// has started, the incoming scene enters (subclasses hide it until their middle step).
// Exit switches the dispatcher back on. Both scenes run actions, updates and timers while it runs.
// Drawn: children below z 0, the two scenes (the one on top last), children at z 0 and above.
class TransitionScene : public Scene {
public:
    ENG_CLASS(TransitionScene)
    bool isTransition() const override { return true; }
    bool initWith(double duration, Scene* incoming);
    ~TransitionScene() override;
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    // The middle step: hides the outgoing scene and shows the incoming one.
    void hideOutShowIn();
    // The finish step: at the end of this frame the incoming scene becomes the running scene
    // (without a second entry), the outgoing one exits, is cleaned up and released.
    void finish();
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }
    double duration() const { return duration_; }
    bool isInSceneOnTop() const { return inOnTop_; }
    void setInSceneOnTop(bool b) { inOnTop_ = b; }
    // Plain node entry and exit, for subclasses that replace the base steps.
    void nodeOnEnter() { Node::onEnter(); }
    void nodeOnExit() { Node::onExit(); }

    void visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) override;

    // Internal: detaches the two scenes at the hand-over.
    RefPtr<Scene> in_, out_;

protected:
    double duration_ = 0;
    bool inOnTop_ = true;
};

// Fade to a colour over half the duration, swap, back over the other half, finish.
class TransitionFade : public TransitionScene {
public:
    ENG_CLASS(TransitionFade)
    static TransitionFade* create(double duration, Scene* incoming, Color3B color = Color3B::black());
    bool initWith(double duration, Scene* incoming, Color3B color);
    void onEnter() override;
    void onExit() override;

private:
    Color3B color_;
};

namespace detail {
template <class F>
void walkDrawOrder(Node* n, F& fn) {
    const auto& kids = n->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) walkDrawOrder(kids[i], fn);
    fn(n);
    for (; i < kids.size(); ++i) walkDrawOrder(kids[i], fn);
}
}  // namespace detail

// Visits root and everything under it in draw order: children below z 0, the node, the rest; a
// transition's two scenes as they are drawn. Hidden nodes are visited too. fn must not change the tree.
template <class F>
void forEachInDrawOrder(Node* root, F&& fn) {
    auto* t = dynamic_cast<TransitionScene*>(root);
    if (!t) {
        detail::walkDrawOrder(root, fn);
        return;
    }
    const auto& kids = t->children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->localZ() < 0; ++i) detail::walkDrawOrder(kids[i], fn);
    fn(root);
    Scene* below = t->isInSceneOnTop() ? t->outScene() : t->inScene();
    Scene* above = t->isInSceneOnTop() ? t->inScene() : t->outScene();
    if (below) detail::walkDrawOrder(below, fn);
    if (above) detail::walkDrawOrder(above, fn);
    for (; i < kids.size(); ++i) detail::walkDrawOrder(kids[i], fn);
}

}  // namespace eng
