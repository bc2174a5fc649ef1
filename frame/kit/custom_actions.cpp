/*
 * Provides engine actions that play a sound, set a tag or draw order, or switch a skeleton's
 * animation, and a sprite that follows a bone. The create functions with arguments allocate,
 * initialise and hand the result to made, so a failed init gives null. The sound, tag and order
 * actions act when they start, the skeleton actions in update. CCSkeletonSprite hangs itself under
 * its skeleton when created and, once AttachBone has named a bone, takes over that bone's
 * transform in update as its flags allow.
 */
#include "frame/kit/custom_actions.h"

#include "engine/audio.h"
#include "engine/node.h"
#include "engine/sprite.h"

using namespace eng;

namespace {

// Shared end of the create functions: a failed object is deleted, a good one goes to the
// autorelease pool, so the caller must retain it or hand it to an owner.
template <class T>
T* made(T* a, bool ok) {
    if (!ok) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CCSoundAction
// ---------------------------------------------------------------------------------------------

CCSoundAction* CCSoundAction::create(std::string_view file, float duration, int loop) {
    auto* a = new CCSoundAction();
    return made(a, a->init(file, duration, loop));
}

CCSoundAction::~CCSoundAction() = default;

bool CCSoundAction::init(std::string_view file, float duration, int loop) {
    if (!initWithDuration(double(duration))) return false;
    file_ = Audio::getInstance()->keptName(file);
    loop_ = loop;
    return true;
}

void CCSoundAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    id_ = Audio::getInstance()->playEffect(file_.str(), loop_ != 0, 1.0f, 0.0f, 1.0f);
}

// Stopping the action also stops the sound, looped or not; id_ is the one kept by the last start.
void CCSoundAction::stop() {
    Action::stop();
    Audio::getInstance()->stopEffect(id_);
}

// Built anew from the settings, so the copy has no playing sound of its own; reverse gives the
// same forward sound.
CCSoundAction* CCSoundAction::clone() { return create(file_.str(), float(duration()), loop_); }
CCSoundAction* CCSoundAction::reverse() { return create(file_.str(), float(duration()), loop_); }

// ---------------------------------------------------------------------------------------------
// Tag and draw-order actions
// ---------------------------------------------------------------------------------------------

CCTagChange* CCTagChange::create(const unsigned& value) {
    auto* a = new CCTagChange();
    return made(a, a->init(value));
}

bool CCTagChange::init(const unsigned& value) {
    value_ = value;
    return true;
}

void CCTagChange::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A negative tag survives the unsigned parameter: -1 is kept as 4294967295 and comes back as
    // -1.
    if (target) target->setTag(static_cast<int>(value_));
}

CCZorderLocal* CCZorderLocal::create(const unsigned& value) {
    auto* a = new CCZorderLocal();
    return made(a, a->init(value));
}

bool CCZorderLocal::init(const unsigned& value) {
    value_ = value;
    return true;
}

void CCZorderLocal::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setLocalZOrder(static_cast<int>(value_));
}

CCZorderGlobal* CCZorderGlobal::create(const unsigned& value) {
    auto* a = new CCZorderGlobal();
    return made(a, a->init(value));
}

bool CCZorderGlobal::init(const unsigned& value) {
    value_ = value;
    return true;
}

void CCZorderGlobal::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) target->setGlobalZOrder(static_cast<float>(value_));
}

// ---------------------------------------------------------------------------------------------
// Skeleton actions
// ---------------------------------------------------------------------------------------------

CCSetAnimation* CCSetAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    auto* a = new CCSetAnimation();
    return made(a, a->initWithAniamtion(skeleton, name, loop));
}

// A null skeleton is accepted; update then does nothing.
bool CCSetAnimation::initWithAniamtion(SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    skeleton_.reset(skeleton);
    name_ = name;
    loop_ = loop;
    return true;
}

void CCSetAnimation::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

// The setup pose comes first, as parts that the new animation does not key would otherwise keep
// the old one's pose. Each call starts the animation anew; init sets no duration that would spread
// the action over frames.
void CCSetAnimation::update(double) {
    if (!skeleton_) return;
    skeleton_->setToSetupPose();
    skeleton_->setAnimation(0, name_, loop_);
}

CCAddAnimation* CCAddAnimation::create(SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    auto* a = new CCAddAnimation();
    return made(a, a->initWithAniamtion(skeleton, name, loop));
}

bool CCAddAnimation::initWithAniamtion(SkeletonAnimation* skeleton, const std::string& name, bool loop) {
    skeleton_.reset(skeleton);
    name_ = name;
    loop_ = loop;
    return true;
}

void CCAddAnimation::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }

// Queues the animation on track 0 behind the current one, where CCSetAnimation replaces it; the
// pose is left alone.
void CCAddAnimation::update(double) {
    if (skeleton_) skeleton_->addAnimation(0, name_, loop_, 0);
}

// ---------------------------------------------------------------------------------------------
// CCSkeletonSprite
// ---------------------------------------------------------------------------------------------

CCSkeletonSprite* CCSkeletonSprite::create() { return eng::create<CCSkeletonSprite>(); }

CCSkeletonSprite* CCSkeletonSprite::create(const std::string& file, SkeletonAnimation* skeleton) {
    auto* s = new CCSkeletonSprite();
    return made(s, s->initWithFile(file, skeleton));
}

CCSkeletonSprite* CCSkeletonSprite::create(const std::string& file, const Rect& rect, SkeletonAnimation* skeleton) {
    auto* s = new CCSkeletonSprite();
    return made(s, s->initWithFile(file, rect, skeleton));
}

CCSkeletonSprite::CCSkeletonSprite() = default;
CCSkeletonSprite::~CCSkeletonSprite() = default;

// Makes the sprite a child of the skeleton, so bone coordinates can be used as positions directly.
// The init functions call it last: made deletes a sprite whose init failed, and by then it must
// not be in the tree.
bool CCSkeletonSprite::bind(SkeletonAnimation* skeleton) {
    if (!skeleton) return false;
    skeleton_ = skeleton;
    skeleton->addChild(this);
    scheduleUpdate();
    return true;
}

bool CCSkeletonSprite::initWithFile(const std::string& file, SkeletonAnimation* skeleton) {
    if (!skeleton || !Sprite::initWithFile(file)) return false;
    return bind(skeleton);
}

bool CCSkeletonSprite::initWithFile(const std::string& file, const Rect& rect, SkeletonAnimation* skeleton) {
    if (!skeleton || !Sprite::initWithFile(file)) return false;
    setTextureRect(rect);
    return bind(skeleton);
}

// An unknown name returns false and leaves the earlier bone attached.
bool CCSkeletonSprite::AttachBone(const std::string& boneName) {
    if (!skeleton_ || !skeleton_->findBone(boneName)) return false;
    bone_ = boneName;
    return true;
}

bool CCSkeletonSprite::AttachBone(const std::string& boneName, float x, float y) {
    if (!AttachBone(boneName)) return false;
    SetOffsetPosition(x, y);
    return true;
}

bool CCSkeletonSprite::AttachBone(const std::string& boneName, float x, float y, float rotation, float scaleX,
                                  float scaleY) {
    if (!AttachBone(boneName, x, y)) return false;
    offRot_ = rotation;
    offScaleX_ = scaleX;
    offScaleY_ = scaleY;
    return true;
}

// Looked up by name on each call; null until a bone is attached, and update then leaves the sprite
// alone.
SkeletonBone* CCSkeletonSprite::GetBone() const {
    if (!skeleton_ || bone_.empty()) return nullptr;
    return skeleton_->findBone(bone_);
}

void CCSkeletonSprite::update(float) {
    const SkeletonBone* b = GetBone();
    if (!b) return;
    // Offsets are added, not multiplied: bone scale 1 with offset 0.5 gives 1.5, and 0 keeps the
    // bone's scale.
    if (followScale_) setScale(b->worldScaleX + offScaleX_, b->worldScaleY + offScaleY_);
    // The bone's angle counts negatively: 30 with an offset of 10 gives -20.
    if (followRot_) setRotation(offRot_ - b->worldRotation);
    if (followPos_) setPosition(b->worldX + offX_, b->worldY + offY_);
}

bool CCSkeletonSprite::ExcludedAnimationInList(const std::string& name) const {
    for (const std::string& n : excluded_)
        if (n == name) return true;
    return false;
}
