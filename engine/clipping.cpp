// Clipping nodes: children clipped by a stencil node that is not a child.
#include "engine/render.h"
#include "engine/widgets.h"

namespace eng {

ClippingNode* ClippingNode::create(Node* stencil) { return eng::createWith<ClippingNode>(stencil); }

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

bool ClippingNode::initWith(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* s) {
    if (s == stencil_.get()) return;
    // The stencil lives on stage with its clipping node, so its own actions run.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_.reset(s);
    if (stencil_ && running_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) {
    (void)parentOpacity;
    if (!visible_) return;
    const Affine t = parentToWorld * nodeToParentTransform();
    if (!stencil_) {
        visitChildren(r, t);
        return;
    }
    r.beginStencil(inverted_, alpha_);
    stencil_->visit(r, t, opacity_);
    r.beginClipped();
    visitChildren(r, t);
    r.endStencil();
}

}  // namespace eng
