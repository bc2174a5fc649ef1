// The game's own timed actions, for use inside sequences and spawns.
//
// CCSoundAction plays an effect when it starts and stops that effect when it has run its
// duration; removed early (the target's actions stopped, the target cleaned up) it never stops
// it, so the effect plays on. The tag and draw-order actions have no duration: inside a sequence
// they take effect when the action before them ends.
#pragma once

#include <string>
#include <string_view>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/base.h"
#include "engine/extras.h"

class CCSoundAction : public eng::ActionInterval {
public:
    ENG_CLASS(CCSoundAction)
    // loop: any non-zero value loops the effect.
    static CCSoundAction* create(std::string_view file, float duration, int loop);
    ~CCSoundAction() override;
    virtual bool init(std::string_view file, float duration, int loop);

    void startWithTarget(eng::Node* target) override;
    void stop() override;

    virtual const std::string& getFileName() const { return file_.str(); }
    // The id of the effect last started (0 before the first start).
    virtual unsigned getID() const { return id_; }
    // The loop flag.
    virtual int getIDD() const { return loop_; }
    // A new action of the same file, duration and loop flag (there is nothing to reverse in a sound).
    virtual CCSoundAction* clone();
    virtual CCSoundAction* reverse();

private:
    eng::SoundName file_;  // kept by the engine's sounds, so that a sound made again copies no text
    unsigned id_ = 0;
    int loop_ = 0;
};

// Sets the target's tag (the 32 bits of the value as a signed tag).
class CCTagChange : public eng::ActionInterval {
public:
    ENG_CLASS(CCTagChange)
    static CCTagChange* create(const unsigned& value);
    virtual bool init(const unsigned& value);
    void startWithTarget(eng::Node* target) override;
    // The address of the stored value.
    virtual const unsigned* getFileName() const { return &value_; }

private:
    unsigned value_ = 0;
};

// Sets the target's local draw order (the 32 bits of the value as a signed order).
class CCZorderLocal : public eng::ActionInterval {
public:
    ENG_CLASS(CCZorderLocal)
    static CCZorderLocal* create(const unsigned& value);
    virtual bool init(const unsigned& value);
    void startWithTarget(eng::Node* target) override;
    virtual const unsigned* getFileName() const { return &value_; }

private:
    unsigned value_ = 0;
};

// Sets the target's global draw order (the value read as an unsigned number).
class CCZorderGlobal : public eng::ActionInterval {
public:
    ENG_CLASS(CCZorderGlobal)
    static CCZorderGlobal* create(const unsigned& value);
    virtual bool init(const unsigned& value);
    void startWithTarget(eng::Node* target) override;
    virtual const unsigned* getFileName() const { return &value_; }

private:
    unsigned value_ = 0;
};

// Skeleton actions: set (from the set-up pose) or queue an animation on track 0. They hold the
// skeleton and their own copy of the name, so they stay valid whatever the caller frees.
class CCSetAnimation : public eng::ActionInterval {
public:
    ENG_CLASS(CCSetAnimation)
    static CCSetAnimation* create(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    bool initWithAniamtion(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    void startWithTarget(eng::Node* target) override;
    void update(double t) override;
    eng::SkeletonAnimation* skeleton() const { return skeleton_.get(); }
    const std::string& animationName() const { return name_; }

private:
    eng::RefPtr<eng::SkeletonAnimation> skeleton_;
    std::string name_;
    bool loop_ = false;
};

class CCAddAnimation : public eng::ActionInterval {
public:
    ENG_CLASS(CCAddAnimation)
    static CCAddAnimation* create(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    bool initWithAniamtion(eng::SkeletonAnimation* skeleton, const std::string& name, bool loop);
    void startWithTarget(eng::Node* target) override;
    void update(double t) override;
    eng::SkeletonAnimation* skeleton() const { return skeleton_.get(); }
    const std::string& animationName() const { return name_; }

private:
    eng::RefPtr<eng::SkeletonAnimation> skeleton_;
    std::string name_;
    bool loop_ = false;
};

// A sprite that follows a bone of the skeleton it is a child of, every frame: the bone's world
// scale plus the scale offsets, the rotation offset minus the bone's rotation, and the bone's
// position plus the position offsets (each while its follow flag is on).
class CCSkeletonSprite : public eng::Sprite {
public:
    ENG_CLASS(CCSkeletonSprite)
    static CCSkeletonSprite* create();
    static CCSkeletonSprite* create(const std::string& file, eng::SkeletonAnimation* skeleton);
    static CCSkeletonSprite* create(const std::string& file, const eng::Rect& rect, eng::SkeletonAnimation* skeleton);
    CCSkeletonSprite();
    ~CCSkeletonSprite() override;
    using eng::Sprite::initWithFile;
    virtual bool initWithFile(const std::string& file, eng::SkeletonAnimation* skeleton);
    virtual bool initWithFile(const std::string& file, const eng::Rect& rect, eng::SkeletonAnimation* skeleton);
    void update(float dt) override;

    // False when the skeleton has no bone of that name (the sprite stays unattached).
    bool AttachBone(const std::string& boneName);
    bool AttachBone(const std::string& boneName, float x, float y);
    bool AttachBone(const std::string& boneName, float x, float y, float rotation, float scaleX, float scaleY);

    void SetOffsetPosition(float x, float y) { offX_ = x; offY_ = y; }
    void SetOffsetRotation(float r) { offRot_ = r; }
    void SetOffsetScaleX(float s) { offScaleX_ = s; }
    void SetOffsetScaleY(float s) { offScaleY_ = s; }
    void CanUpdatePosition(bool b) { followPos_ = b; }
    void CanUpdateRotation(bool b) { followRot_ = b; }
    void CanUpdateScaling(bool b) { followScale_ = b; }
    void SetForcedVisibility(bool b) { forcedVisible_ = b; }
    void SetTrack(int t) { track_ = t; }

    // The attached bone, or null.
    eng::SkeletonBone* GetBone() const;
    float GetOffsetX() const { return offX_; }
    float GetOffsetY() const { return offY_; }
    float GetOffsetRotation() const { return offRot_; }
    float GetOffsetScaleX() const { return offScaleX_; }
    float GetOffsetScaleY() const { return offScaleY_; }
    bool GetAttachedPosition() const { return followPos_; }
    bool GetAttachedRotation() const { return followRot_; }
    bool GetAttachedScaling() const { return followScale_; }
    bool GetForcedVisibility() const { return forcedVisible_; }
    int GetTrack() const { return track_; }
    eng::SkeletonAnimation* getSkeletonNode() const { return skeleton_; }

    bool ExcludedAnimationInList(const std::string& name) const;
    std::vector<std::string>& excludedAnimations() { return excluded_; }

private:
    bool bind(eng::SkeletonAnimation* skeleton);

    eng::SkeletonAnimation* skeleton_ = nullptr;  // the parent
    std::string bone_;
    float offX_ = 0, offY_ = 0, offScaleX_ = 0, offScaleY_ = 0, offRot_ = 0;
    bool followScale_ = true, followRot_ = true, followPos_ = true;
    bool forcedVisible_ = false;
    int track_ = 0;
    std::vector<std::string> excluded_;
};
