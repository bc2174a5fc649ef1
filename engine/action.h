// Timed actions and eases.
//
// Time: the manager steps each running action once per frame by exactly 1/60 s. An action started
// during frame N first advances in frame N+1 and an action of length d completes in frame
// N + max(1, ceil(60 d - 0.001)). Inside, time is elapsed seconds in double. Sequences, spawns and
// repeats hand time to their members by duration and carry the rest into the next member, so long
// chains never drift. The completing step passes progress exactly 1 and sets exact end values.
//
// start() runs when the action begins on its target (first step, or when a sequence, spawn or
// repeat reaches or restarts it); stop() runs only on natural completion: stopping a node's actions
// early, clean-up and scene replacement drop actions without calling stop().
//
// Relative actions (move-by, jump, move-to after its start) add their change since the previous
// step to the node's current position, so they add up with anything else moving the node.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base.h"

namespace eng {

class Node;
class Animation;

class Action : public Ref {
public:
    ENG_CLASS(Action)
    // A step completes an action when at most this much of its time is still missing (0.001
    // frame), so float durations such as 0.1 x 60 do not slip a frame.
    static constexpr double kTolerance = 0.001 / 60.0;
    ~Action() override;
    // Begins on target. Subclasses call the base first.
    virtual void startWithTarget(Node* target);
    // Natural completion. Subclasses call the base.
    virtual void stop();
    // Advance by dt seconds (called by the manager and by containers).
    virtual void step(double dt);
    // Progress 0..1 (exactly 1 at the end).
    virtual void update(double t) { (void)t; }
    // An endless action (a repeat for ever) is never done, also once stopped.
    bool isDone() const { return done_ && !endless_; }

    double duration() const { return duration_; }
    double elapsed() const { return elapsed_; }
    Node* target() const { return target_; }
    Node* originalTarget() const { return original_; }
    void setTarget(Node* t) { target_ = t; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    bool isStarted() const { return started_; }

    // Time this action's last step did not use (containers carry it on).
    double leftover() const { return leftover_; }

protected:
    // A finished action hands the whole step on to what follows it: true when it has finished.
    bool passOnWhenDone(double dt) {
        if (done_) leftover_ = dt;
        return done_;
    }

    double duration_ = 0;
    double elapsed_ = 0;
    double leftover_ = 0;
    bool firstTick_ = true;
    bool started_ = false;
    bool done_ = false;
    bool endless_ = false;  // set by actions that never end
    Node* target_ = nullptr;
    Node* original_ = nullptr;
    int tag_ = -1;

private:
    friend class ActionManager;
    bool managed_ = false;  // held by the action manager now
};

// A point in double precision (relative actions keep their path in it).
struct Vec2d {
    double x = 0, y = 0;
};

// The path of a relative action: the node is put at base + offset; what else moved the node
// since the previous step is added to base first, so relative actions add up with anything else
// that moves the node. Alone, the last step lands exactly on start + offset.
struct RelativePath {
    Vec2d base;
    Vec2 last;  // position set last
    void start(Node* n);
    void apply(Node* n, Vec2d offset);
    // The offset from base to p (a move-to's path once it has started).
    Vec2d offsetTo(Vec2 p) const { return {double(p.x) - base.x, double(p.y) - base.y}; }
};

// An action with a duration (zero allowed: it completes on its first step).
class ActionInterval : public Action {
public:
    ENG_CLASS(ActionInterval)
    bool initWithDuration(double d);
    void step(double dt) override;
};

// Zero-length actions.
class ActionInstant : public ActionInterval {
public:
    ENG_CLASS(ActionInstant)
    ActionInstant() { duration_ = 0; }
};

// An interval action that moves its target along a relative path begun at its start.
class RelativeAction : public ActionInterval {
public:
    ENG_CLASS(RelativeAction)
    void startWithTarget(Node* t) override;

protected:
    RelativePath path_;
};

// The members of a sequence or spawn, retained: up to kInline held in place (a sequence made and
// dropped again and again allocates nothing for them), more on the heap.
class ActionList {
public:
    ActionList() = default;
    ActionList(const ActionList&) = delete;
    ActionList& operator=(const ActionList&) = delete;
    ~ActionList() { clear(); }
    // The non-null ones of a[0..n), retained.
    void assign(Action* const* a, size_t n);
    void clear();  // releases them
    size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    Action* operator[](size_t i) const { return data()[i]; }
    Action* const* begin() const { return data(); }
    Action* const* end() const { return data() + n_; }

private:
    static constexpr size_t kInline = 10;
    Action* const* data() const { return n_ <= kInline ? in_ : heap_.data(); }
    Action* in_[kInline] = {};
    std::vector<Action*> heap_;
    size_t n_ = 0;
};

class Sequence : public ActionInterval {
public:
    ENG_CLASS(Sequence)
    static Sequence* create(Action* const* actions, size_t n);
    static Sequence* create(const std::vector<Action*>& actions) { return create(actions.data(), actions.size()); }
    template <class... A>
    static Sequence* create(A*... a) {
        Action* const list[] = {a..., nullptr};
        return create(list, sizeof...(a));
    }
    void startWithTarget(Node* t) override;
    void step(double dt) override;
    void stop() override;
    const ActionList& actions() const { return actions_; }

private:
    ActionList actions_;
    size_t current_ = 0;
    bool needStart_ = false;  // actions_[current_] has not started yet
    double carry_ = 0;        // time left over when a step was interrupted
};

class Spawn : public ActionInterval {
public:
    ENG_CLASS(Spawn)
    static Spawn* create(Action* const* actions, size_t n);
    static Spawn* create(const std::vector<Action*>& actions) { return create(actions.data(), actions.size()); }
    template <class... A>
    static Spawn* create(A*... a) {
        Action* const list[] = {a..., nullptr};
        return create(list, sizeof...(a));
    }
    void startWithTarget(Node* t) override;
    void step(double dt) override;
    void stop() override;

private:
    ActionList actions_;
};

// n full repetitions (n up to 2^32 - 1, totals in double). Each repetition restarts the inner action.
class Repeat : public ActionInterval {
public:
    ENG_CLASS(Repeat)
    static Repeat* create(Action* inner, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* t) override;
    void step(double dt) override;
    void stop() override;
    Action* inner() const { return inner_; }

private:
    Action* inner_ = nullptr;
    unsigned times_ = 1;
    double done_count_ = 0;
    bool restart_ = false;
    double carry_ = 0;
};

class RepeatForever : public ActionInterval {
public:
    ENG_CLASS(RepeatForever)
    static RepeatForever* create(Action* inner);
    ~RepeatForever() override;
    void startWithTarget(Node* t) override;
    void step(double dt) override;
    Action* inner() const { return inner_; }

private:
    Action* inner_ = nullptr;
    bool restart_ = false;
    double carry_ = 0;
};

class DelayTime : public ActionInterval {
public:
    ENG_CLASS(DelayTime)
    static DelayTime* create(double d);
};

class CallFunc : public ActionInstant {
public:
    ENG_CLASS(CallFunc)
    static CallFunc* create(std::function<void()> fn);
    void update(double t) override;

private:
    std::function<void()> fn_;
};

class Place : public ActionInstant {
public:
    ENG_CLASS(Place)
    static Place* create(Vec2 p);
    void update(double t) override;

private:
    Vec2 p_;
};

class Show : public ActionInstant {
public:
    ENG_CLASS(Show)
    static Show* create();
    void update(double t) override;
};

class Hide : public ActionInstant {
public:
    ENG_CLASS(Hide)
    static Hide* create();
    void update(double t) override;
};

// Removes the target from its parent with clean-up.
class RemoveSelf : public ActionInstant {
public:
    ENG_CLASS(RemoveSelf)
    static RemoveSelf* create();
    void update(double t) override;
};

class MoveBy : public RelativeAction {
public:
    ENG_CLASS(MoveBy)
    static MoveBy* create(double d, Vec2 delta);
    void update(double t) override;

protected:
    Vec2d delta_;
};

// Takes offset = target - start when it starts, then acts like a move-by.
class MoveTo : public MoveBy {
public:
    ENG_CLASS(MoveTo)
    static MoveTo* create(double d, Vec2 to);
    void startWithTarget(Node* t) override;

private:
    Vec2 to_;
};

// Linear move plus height * 4 f (1 - f), f the fraction of the current jump. Relative.
class JumpBy : public RelativeAction {
public:
    ENG_CLASS(JumpBy)
    static JumpBy* create(double d, Vec2 delta, float height, int jumps);
    void update(double t) override;

protected:
    Vec2d delta_;
    double height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    ENG_CLASS(JumpTo)
    static JumpTo* create(double d, Vec2 to, float height, int jumps);
    void startWithTarget(Node* t) override;

private:
    Vec2 to_;
};

// Cubic Bezier from the start through two control points to the end point. Relative.
class BezierBy : public RelativeAction {
public:
    ENG_CLASS(BezierBy)
    static BezierBy* create(double d, Vec2 c1, Vec2 c2, Vec2 end);
    void update(double t) override;

protected:
    Vec2d c1_, c2_, end_;  // relative to the start
};

class BezierTo : public BezierBy {
public:
    ENG_CLASS(BezierTo)
    static BezierTo* create(double d, Vec2 c1, Vec2 c2, Vec2 end);
    void startWithTarget(Node* t) override;

private:
    Vec2 toC1_, toC2_, toEnd_;
};

// From the current scale to (sx, sy); always ends exactly at (sx, sy).
class ScaleTo : public ActionInterval {
public:
    ENG_CLASS(ScaleTo)
    static ScaleTo* create(double d, float s);
    static ScaleTo* create(double d, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(double t) override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Multiplies the scale at its start by the factor.
class ScaleBy : public ScaleTo {
public:
    ENG_CLASS(ScaleBy)
    static ScaleBy* create(double d, float s);
    static ScaleBy* create(double d, float sx, float sy);
    void startWithTarget(Node* t) override;

private:
    float fx_ = 1, fy_ = 1;
};

// The short way: path = (target - current) brought into (-180, 180]; ends exactly at the target.
class RotateTo : public ActionInterval {
public:
    ENG_CLASS(RotateTo)
    static RotateTo* create(double d, float deg);
    void startWithTarget(Node* t) override;
    void update(double t) override;

private:
    float to_ = 0, from_ = 0, diff_ = 0;
};

// From the rotation at its start, by the given angle.
class RotateBy : public ActionInterval {
public:
    ENG_CLASS(RotateBy)
    static RotateBy* create(double d, float deg);
    // Rotation about the three axes (the book's page turn uses y).
    static RotateBy* create(double d, Vec3 deg);
    void startWithTarget(Node* t) override;
    void update(double t) override;

private:
    Vec3 by_, from_;
    bool is3D_ = false;
};

// Opacity to a byte; in between the nearest byte of the interpolated value; exact at the end.
class FadeTo : public ActionInterval {
public:
    ENG_CLASS(FadeTo)
    static FadeTo* create(double d, uint8_t to);
    void startWithTarget(Node* t) override;
    void update(double t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeIn : public FadeTo {
public:
    ENG_CLASS(FadeIn)
    static FadeIn* create(double d);
};

class FadeOut : public FadeTo {
public:
    ENG_CLASS(FadeOut)
    static FadeOut* create(double d);
};

class TintTo : public ActionInterval {
public:
    ENG_CLASS(TintTo)
    static TintTo* create(double d, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* t) override;
    void update(double t) override;

private:
    Color3B to_, from_;
};

// The values the interval actions set at progress t (exact at 0 and 1), for code that steps the
// same changes without action objects.
uint8_t fadeAt(uint8_t from, uint8_t to, double t);  // the nearest byte; exactly `to` at 1
inline float scaleAt(float from, float to, double t) { return float(from + (double(to) - from) * t); }
// The frame an animation of the given duration shows at progress t (an index into its frames).
long animationFrameAt(const Animation& a, double duration, double t);

// Plays an animation on a sprite: frame = floor(elapsed / delay) over accumulated time; the first
// frame is set at the start; the last frame stays at the end.
class Animate : public ActionInterval {
public:
    ENG_CLASS(Animate)
    static Animate* create(Animation* a);
    ~Animate() override;
    void startWithTarget(Node* t) override;
    void update(double t) override;
    Animation* animation() const { return anim_; }

private:
    Animation* anim_ = nullptr;
    class Sprite* sprite_ = nullptr;
    long shown_ = -1;
};

// Progress timers: to a percentage from the value at start, or from one to another.
class ProgressTo : public ActionInterval {
public:
    ENG_CLASS(ProgressTo)
    static ProgressTo* create(double d, float percent);
    void startWithTarget(Node* t) override;
    void update(double t) override;

protected:
    float to_ = 100, from_ = 0;
    class ProgressTimer* timer_ = nullptr;
};

class ProgressFromTo : public ProgressTo {
public:
    ENG_CLASS(ProgressFromTo)
    static ProgressFromTo* create(double d, float from, float to);
    void startWithTarget(Node* t) override;

private:
    float fromFixed_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Eases: wrap an interval action and remap its progress. Each returns exactly 0 at 0 and 1 at 1.
// ---------------------------------------------------------------------------------------------

namespace ease {
double backIn(double t);
double backOut(double t);
double backInOut(double t);
double bounceIn(double t);
double bounceOut(double t);
double bounceInOut(double t);
double elasticIn(double t, double period);
double elasticOut(double t, double period);
double elasticInOut(double t, double period);
double sineIn(double t);
double sineOut(double t);
double sineInOut(double t);
double quadInOut(double t);
}  // namespace ease

class EaseAction : public ActionInterval {
public:
    ENG_CLASS(EaseAction)
    static EaseAction* create(Action* inner, std::function<double(double)> curve);
    ~EaseAction() override;
    void startWithTarget(Node* t) override;
    void update(double t) override;
    void stop() override;
    Action* inner() const { return inner_; }

private:
    Action* inner_ = nullptr;
    std::function<double(double)> curve_;
};

EaseAction* EaseBackIn(Action* a);
EaseAction* EaseBackOut(Action* a);
EaseAction* EaseBackInOut(Action* a);
EaseAction* EaseBounceIn(Action* a);
EaseAction* EaseBounceOut(Action* a);
EaseAction* EaseBounceInOut(Action* a);
EaseAction* EaseElasticIn(Action* a, double period = 0.3);
EaseAction* EaseElasticOut(Action* a, double period = 0.3);
EaseAction* EaseElasticInOut(Action* a, double period = 0.3);
EaseAction* EaseSineIn(Action* a);
EaseAction* EaseSineOut(Action* a);
EaseAction* EaseSineInOut(Action* a);

// ---------------------------------------------------------------------------------------------
// The action manager: steps every running action once per frame, in the order they started.
// ---------------------------------------------------------------------------------------------
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    // Adds a running action. It waits while the target is off stage (see suspendTarget); it is not
    // frozen even when the target is paused (actions given to a paused node run).
    void add(Action* a, Node* target);
    void removeAll(Node* target);
    void remove(Action* a);
    void removeByTag(int tag, Node* target);
    Action* getByTag(int tag, const Node* target) const;
    int count(const Node* target) const;
    // Off stage (exit) / on stage again (entry): the target's actions wait / go on.
    void suspendTarget(Node* target);
    void unsuspendTarget(Node* target);
    // pause(): freezes the actions the target has now; resume() unfreezes them.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    // One frame: every action that is not waiting or frozen advances by dt, in the order they were
    // started. An action removed during the step is not stepped again; one added during the step
    // first advances next frame. An action counts as running until the step that completes it is over.
    void update(double dt);
    void clear();
    size_t size() const;
    // Actions that step: not removed, frozen or waiting off stage (the checks of random play).
    size_t liveCount() const;

    // Internal, for containers: true when the top-level action being stepped now was removed,
    // frozen or sent off stage during this step (the container stops handing on time).
    static bool stepInterrupted() { return s_changes != s_changesAtStep && entryInterrupted(); }

private:
    struct Entry {
        Action* action;  // retained
        Node* target;    // retained
        uint64_t frame;  // added (or entered the stage) in this frame: first step in the next
        bool started, removed, suspended, frozen;
    };
    uint64_t now() const;
    void markRemoved(Entry& e);
    static bool entryInterrupted();
    template <class F>
    void eachLive(const Node* target, F&& f);
    // Removals, suspensions and freezes so far, and their count when the entry being stepped
    // began its step: while they are equal nothing can have interrupted it.
    static uint64_t s_changes;
    static uint64_t s_changesAtStep;
    static constexpr size_t kMaxGaps = 32;
    // Releases removed entries, closing their gaps once there are many (deferred while stepping;
    // safe against re-entry).
    void compact();
    std::vector<Entry> entries_;
    std::vector<Entry> trash_;
    std::vector<size_t> marked_;  // entries marked removed since the last compaction
    size_t gaps_ = 0;             // removed entries released and still in the list
    uint64_t ticks_ = 0;  // frame count when no engine runs
    bool stepping_ = false;
    bool compacting_ = false;
    bool dirty_ = false;
};

}  // namespace eng
