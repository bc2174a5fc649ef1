// Actions, eases and the action manager.
#include "engine/action.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/widgets.h"

namespace eng {

namespace {

// Slack for sums of frame times: a step that falls short of an end by no more than this counts as
// having reached it.
constexpr double kTolerance = Action::kTolerance;

// The new action is handed to the autorelease pool, so a caller that wants to keep it has to
// retain it, as the lists and wrappers below do.
template <class T>
T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

// The comparison is false for NaN as well, so a negative or NaN duration becomes 0 and the action
// ends on its first step.
double sanitized(double d) { return d > 0 ? d : 0; }

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// Clamps before rounding, because an ease can push progress past the ends: a fade from 0 to 255 at
// progress 1.1 gives 280.5, which must become 255 and not wrap around. NaN fails the first test
// and gives 0.
uint8_t nearestByte(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    const int whole = int(v);  // v - whole is exact: halves round up, as lround does
    return uint8_t(whole + (v - whole >= 0.5));
}


// Runs inner again and again on rem seconds, each run starting on the time the one before left
// (restart: the next run has not started yet). Returns true when last(), asked after each
// completed run, ends the runs; rem is then the time the last run left. Otherwise it returns
// while a run goes on, after a zero-length run (one run per step), or when the step was
// interrupted (the time left goes to carry).
template <class Last>
bool runRepeatedly(Action* inner, Node* target, bool& restart, double& rem, double& carry, Last last) {
    // With an inner action of 0.3 s and rem 0.7, the first run leaves 0.4, the second leaves 0.1,
    // and the third takes that 0.1 and goes on in the next step.
    for (;;) {
        if (restart) {
            restart = false;
            inner->startWithTarget(target);
        }
        inner->step(rem);
        if (!inner->isDone()) return false;
        rem = inner->leftover();
        // The leftover is read first, then the run is closed; restart is set only after last() has
        // refused to end, so the inner action is not started again needlessly.
        inner->stop();
        if (last()) return true;
        restart = true;
        if (ActionManager::stepInterrupted()) {
            carry = rem;
            return false;
        }
        // A run without length uses up no time, so rem would never shrink and the loop would not
        // end.
        if (inner->duration() <= 0) return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Action, ActionInterval
// ---------------------------------------------------------------------------------------------

Action::~Action() = default;

// Everything a former run left behind is reset here, which is what lets Repeat and RepeatForever
// start the same inner action over and over.
void Action::startWithTarget(Node* target) {
    target_ = original_ = target;
    elapsed_ = 0;
    leftover_ = 0;
    firstTick_ = true;
    started_ = true;
    done_ = false;
}

void Action::stop() { done_ = true; }

// No time is used: all of dt is handed on as leftover, so an instant action inside a sequence does
// not delay the one after it.
void Action::step(double dt) {
    // A plain action has no length: it completes on its first step.
    if (passOnWhenDone(dt)) return;
    firstTick_ = false;
    update(1.0);
    done_ = true;
    leftover_ = dt;
}

bool ActionInterval::initWithDuration(double d) {
    duration_ = sanitized(d);
    return true;
}

// Progress is elapsed time over duration. With a duration of 0.5, 0.48 already elapsed and a dt of
// 0.03, the action ends with update(1.0) and leaves 0.01 for its successor.
void ActionInterval::step(double dt) {
    if (passOnWhenDone(dt)) return;
    firstTick_ = false;
    elapsed_ += dt;
    if (elapsed_ >= duration_ - kTolerance) {
        // May be a little below 0: the next action in a chain then starts that much later, so
        // the boundaries of a chain stay where the sum of the durations puts them.
        leftover_ = elapsed_ - duration_;
        // The final state is set before update(1.0) runs, so whatever that update triggers already
        // sees the action as done and at its full length.
        elapsed_ = duration_;
        done_ = true;
        update(1.0);
        return;
    }
    leftover_ = 0;
    // The time handed on by a previous action can be slightly negative; progress is then held at 0
    // instead of going below it.
    update(elapsed_ > 0 ? elapsed_ / duration_ : 0.0);
}

// ---------------------------------------------------------------------------------------------
// Sequence, Spawn, Repeat, RepeatForever
// ---------------------------------------------------------------------------------------------

void ActionList::assign(Action* const* a, size_t n) {
    // Null pointers are dropped, so the members can be walked without checks. They are counted
    // first because the count decides between the inline array and the heap; the choice must match
    // the one clear() makes from n_.
    clear();
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) k += a[i] != nullptr;
    Action** to = in_;
    if (k > kInline) {
        heap_.resize(k);
        to = heap_.data();
    }
    for (size_t i = 0; i < n; ++i)
        if (a[i]) {
            // The list owns one reference to each member, given back in clear().
            a[i]->retain();
            *to++ = a[i];
        }
    n_ = k;
}

void ActionList::clear() {
    // Releasing may destroy members whose destructors release lists of their own: this one is
    // emptied first.
    std::vector<Action*> heap;
    // The members are moved into locals and n_ is zeroed before the first release, so a destructor
    // that comes back to this list finds it empty and cannot release a member twice.
    heap.swap(heap_);
    Action* in[kInline];
    const size_t n = n_;
    if (n <= kInline) std::copy(in_, in_ + n, in);
    n_ = 0;
    for (size_t i = 0; i < n; ++i) (n <= kInline ? in[i] : heap[i])->release();
}

Sequence* Sequence::create(Action* const* actions, size_t n) {
    auto* s = new Sequence();
    s->actions_.assign(actions, n);
    // Summed over the stored list, where nulls are already gone. One endless member makes the
    // whole duration infinite.
    for (Action* a : s->actions_) s->duration_ += a->duration();
    return autoreleased(s);
}

// The members are not started here but each when its turn comes, so that a MoveTo in second place
// measures from where the first action left the node.
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    needStart_ = true;
    carry_ = 0;
}

// Time flows through the chain: each finished member's leftover is the next one's step. With a
// delay of 0.1, a callback and a move of 0.2, a step of 0.15 ends the delay, runs the callback and
// already moves for 0.05. An empty sequence ends at once and leaves all its time.
void Sequence::step(double dt) {
    if (passOnWhenDone(dt)) return;
    elapsed_ += dt;
    // Time saved when an earlier step was interrupted is added once, then cleared.
    double rem = dt + carry_;
    carry_ = 0;
    while (current_ < actions_.size()) {
        Action* a = actions_[current_];
        if (needStart_) {
            needStart_ = false;
            a->startWithTarget(target_);
            // Starting a member can itself remove or pause this entry. The member has been started
            // but not stepped, so its time is kept in carry_ for a later step.
            if (ActionManager::stepInterrupted()) {
                carry_ = rem;
                leftover_ = 0;
                return;
            }
        }
        a->step(rem);
        if (!a->isDone()) {
            leftover_ = 0;
            return;
        }
        rem = a->leftover();
        a->stop();
        // The index moves on before the interruption test, so that a callback which pauses its own
        // node is not run a second time when the node resumes.
        ++current_;
        needStart_ = true;
        if (ActionManager::stepInterrupted()) {
            carry_ = rem;
            leftover_ = 0;
            return;
        }
    }
    done_ = true;
    leftover_ = rem;
}

void Sequence::stop() { ActionInterval::stop(); }

Spawn* Spawn::create(Action* const* actions, size_t n) {
    auto* s = new Spawn();
    s->actions_.assign(actions, n);
    // A spawn lasts as long as its longest member.
    for (Action* a : s->actions_) s->duration_ = std::max(s->duration_, a->duration());
    return autoreleased(s);
}

// Unlike in a sequence, all members start together, so each reads the node's state before any of
// them has changed it.
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    for (Action* a : actions_) a->startWithTarget(t);
}

void Spawn::step(double dt) {
    if (passOnWhenDone(dt)) return;
    elapsed_ += dt;
    bool all = true;
    // Holds the smallest leftover among the members that end in this step, which belongs to the
    // one that ended last. For lengths 0.1 and 0.3 and a step of 0.35 the leftovers are 0.25 and
    // 0.05, and the spawn leaves 0.05.
    double left = std::numeric_limits<double>::infinity();
    for (Action* a : actions_) {
        // Members that ended in an earlier step are passed over, so their old leftover does not
        // enter the minimum.
        if (a->isDone()) continue;
        a->step(dt);
        if (a->isDone()) {
            left = std::min(left, a->leftover());
            a->stop();
        } else {
            all = false;
        }
        // Tested after each member, since any of them may have removed or paused the node; the
        // remaining members must then not act on it.
        if (ActionManager::stepInterrupted()) {
            leftover_ = 0;
            return;
        }
    }
    if (!all) {
        leftover_ = 0;
        return;
    }
    done_ = true;
    // Infinity means that no member ended in this step: the spawn is empty, or its last member
    // ended in a step that was interrupted. None of dt was used then, so all of it is passed on.
    leftover_ = std::isinf(left) ? dt : left;
}

void Spawn::stop() { ActionInterval::stop(); }

Repeat* Repeat::create(Action* inner, unsigned times) {
    auto* r = new Repeat();
    r->inner_ = inner;
    if (inner) inner->retain();
    r->times_ = times;
    // Without an inner action the length is 0, and step() completes straight away.
    r->duration_ = inner ? inner->duration() * double(times) : 0;
    return autoreleased(r);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_count_ = 0;
    restart_ = true;
    carry_ = 0;
}

// Several short runs can fit into one step, and the time left by the last of them goes to the next
// action. Zero repeats or a missing inner action use no time.
void Repeat::step(double dt) {
    if (passOnWhenDone(dt)) return;
    elapsed_ += dt;
    double rem = dt + carry_;
    carry_ = 0;
    if (!inner_ || times_ == 0) {
        done_ = true;
        leftover_ = rem;
        return;
    }
    // The counter goes up once for each completed run, inside the test that runRepeatedly asks, so
    // an interruption between two runs does not lose count.
    done_ = runRepeatedly(inner_, target_, restart_, rem, carry_,
                          [this] { return (done_count_ += 1) >= double(times_); });
    leftover_ = done_ ? rem : 0;
}

void Repeat::stop() { ActionInterval::stop(); }

RepeatForever* RepeatForever::create(Action* inner) {
    auto* r = new RepeatForever();
    r->inner_ = inner;
    if (inner) inner->retain();
    // An infinite length keeps any sequence or spawn around this one from looking finite.
    r->duration_ = std::numeric_limits<double>::infinity();
    r->endless_ = true;
    return autoreleased(r);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    restart_ = true;
    carry_ = 0;
}

// Never sets done_, so only removal from outside ends it, and members placed after it in a
// sequence are not reached. A zero-length inner action runs once per step.
void RepeatForever::step(double dt) {
    elapsed_ += dt;
    leftover_ = 0;
    if (!inner_) return;
    double rem = dt + carry_;
    carry_ = 0;
    // The ending test always refuses, so the return value carries nothing and is ignored.
    runRepeatedly(inner_, target_, restart_, rem, carry_, [] { return false; });
}

// ---------------------------------------------------------------------------------------------
// Instant actions, delay
// ---------------------------------------------------------------------------------------------

DelayTime* DelayTime::create(double d) {
    auto* a = new DelayTime();
    a->initWithDuration(d);
    return autoreleased(a);
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->fn_ = std::move(fn);
    return autoreleased(a);
}

// An empty function is allowed and does nothing.
void CallFunc::update(double) {
    if (fn_) fn_();
}

Place* Place::create(Vec2 p) {
    auto* a = new Place();
    a->p_ = p;
    return autoreleased(a);
}

void Place::update(double) {
    if (target_) target_->setPosition(p_);
}

Show* Show::create() { return autoreleased(new Show()); }

void Show::update(double) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }

void Hide::update(double) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }

void RemoveSelf::update(double) {
    // The manager keeps the node alive until the step is over.
    if (target_) target_->removeFromParent(true);
}

// ---------------------------------------------------------------------------------------------
// Moves
// ---------------------------------------------------------------------------------------------

void RelativePath::start(Node* n) {
    last = n->position();
    base = {last.x, last.y};
}

// Moves are applied as offsets from a base, so that several can run on one node and add up. With
// base 100 and offset 20 the node stands at 120; if something else puts it at 150, the base
// becomes 130 and an offset of 30 leads to 160.
void RelativePath::apply(Node* n, Vec2d offset) {
    Vec2 cur = n->position();
    if (cur != last) {
        base.x += double(cur.x) - double(last.x);
        base.y += double(cur.y) - double(last.y);
    }
    n->setPosition(Vec2(float(base.x + offset.x), float(base.y + offset.y)));
    // Read back from the node rather than kept from the sum, so that the next comparison reacts
    // only to changes made by others and not to float rounding. The base stays in double for the
    // same reason.
    last = n->position();
}

void RelativeAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (t) path_.start(t);
}

MoveBy* MoveBy::create(double d, Vec2 delta) {
    auto* a = new MoveBy();
    a->initWithDuration(d);
    a->delta_ = {delta.x, delta.y};
    return autoreleased(a);
}

void MoveBy::update(double t) {
    if (target_) path_.apply(target_, {delta_.x * t, delta_.y * t});
}

MoveTo* MoveTo::create(double d, Vec2 to) {
    auto* a = new MoveTo();
    a->initWithDuration(d);
    a->to_ = to;
    return autoreleased(a);
}

// The base start must come first, because it records the position from which the offset to the
// goal is measured. The offset is then fixed: if something else shifts the node on the way, the
// end point shifts with it.
void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    if (t) delta_ = path_.offsetTo(to_);
}

JumpBy* JumpBy::create(double d, Vec2 delta, float height, int jumps) {
    auto* a = new JumpBy();
    a->initWithDuration(d);
    a->delta_ = {delta.x, delta.y};
    a->height_ = height;
    a->jumps_ = std::max(jumps, 0);
    return autoreleased(a);
}

// Each hop is a parabola, 0 at both ends and height_ in the middle. With two jumps, t = 0.25 gives
// f = 0.5 and the full height; at t = 1 f is 0, so the node lands exactly on the end offset. With
// no jumps the path is a straight line.
void JumpBy::update(double t) {
    if (!target_) return;
    double f = std::fmod(t * jumps_, 1.0);
    // An ease can hand in a negative t, for which fmod gives a negative remainder; it is brought
    // back into the range 0 to 1.
    if (f < 0) f += 1.0;
    double hop = height_ * 4.0 * f * (1.0 - f);
    path_.apply(target_, {delta_.x * t, delta_.y * t + hop});
}

JumpTo* JumpTo::create(double d, Vec2 to, float height, int jumps) {
    auto* a = new JumpTo();
    a->initWithDuration(d);
    a->to_ = to;
    a->height_ = height;
    a->jumps_ = std::max(jumps, 0);
    return autoreleased(a);
}

void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    if (t) delta_ = path_.offsetTo(to_);
}

BezierBy* BezierBy::create(double d, Vec2 c1, Vec2 c2, Vec2 end) {
    auto* a = new BezierBy();
    a->initWithDuration(d);
    a->c1_ = {c1.x, c1.y};
    a->c2_ = {c2.x, c2.y};
    a->end_ = {end.x, end.y};
    return autoreleased(a);
}

// A cubic Bezier curve relative to the start, so the start point's own term is zero and left out.
// At t = 0.5 the weights are 0.375, 0.375 and 0.125.
void BezierBy::update(double t) {
    if (!target_) return;
    double u = 1.0 - t;
    double a = 3 * u * u * t, b = 3 * u * t * t, c = t * t * t;
    path_.apply(target_, {a * c1_.x + b * c2_.x + c * end_.x, a * c1_.y + b * c2_.y + c * end_.y});
}

BezierTo* BezierTo::create(double d, Vec2 c1, Vec2 c2, Vec2 end) {
    auto* a = new BezierTo();
    a->initWithDuration(d);
    a->toC1_ = c1;
    a->toC2_ = c2;
    a->toEnd_ = end;
    return autoreleased(a);
}

// The goal and both control points are given as positions and turned into offsets only now, when
// the start position is known.
void BezierTo::startWithTarget(Node* t) {
    BezierBy::startWithTarget(t);
    if (!t) return;
    c1_ = path_.offsetTo(toC1_);
    c2_ = path_.offsetTo(toC2_);
    end_ = path_.offsetTo(toEnd_);
}

// ---------------------------------------------------------------------------------------------
// Scale, rotate, fade, tint
// ---------------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(double d, float s) { return create(d, s, s); }

ScaleTo* ScaleTo::create(double d, float sx, float sy) {
    auto* a = new ScaleTo();
    a->initWithDuration(d);
    a->endX_ = sx;
    a->endY_ = sy;
    return autoreleased(a);
}

// The starting scale is read here, not in create(), so the action continues from whatever scale
// the node has when its turn comes.
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (!t) return;
    startX_ = t->scaleX();
    startY_ = t->scaleY();
}

void ScaleTo::update(double t) {
    if (target_) target_->setScale(scaleAt(startX_, endX_, t), scaleAt(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(double d, float s) { return create(d, s, s); }

ScaleBy* ScaleBy::create(double d, float sx, float sy) {
    auto* a = new ScaleBy();
    a->initWithDuration(d);
    a->fx_ = sx;
    a->fy_ = sy;
    return autoreleased(a);
}

// The end is the scale found at the start times the factor: 0.8 scaled by 1.5 ends at 1.2. Each
// repeat therefore multiplies again.
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    endX_ = startX_ * fx_;
    endY_ = startY_ * fy_;
}

RotateTo* RotateTo::create(double d, float deg) {
    auto* a = new RotateTo();
    a->initWithDuration(d);
    a->to_ = deg;
    return autoreleased(a);
}

// Takes the shorter way round. From 350 to 10 the difference is -340, which becomes +20. The
// result lies above -180 and up to 180, so an exact half turn goes in the positive direction.
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (!t) return;
    from_ = t->rotation();
    double diff = std::fmod(double(to_) - double(from_), 360.0);
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    diff_ = float(diff);
}

void RotateTo::update(double t) {
    if (!target_) return;
    // At the end the requested angle itself is set, so the node in that example finishes at 10 and
    // not at 370.
    target_->setRotation(t == 1.0 ? to_ : float(from_ + double(diff_) * t));
}

RotateBy* RotateBy::create(double d, float deg) {
    auto* a = new RotateBy();
    a->initWithDuration(d);
    a->by_ = Vec3(0, 0, deg);
    return autoreleased(a);
}

RotateBy* RotateBy::create(double d, Vec3 deg) {
    auto* a = new RotateBy();
    a->initWithDuration(d);
    a->by_ = deg;
    a->is3D_ = true;
    return autoreleased(a);
}

void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (t) from_ = t->rotation3D();
}

// Angles are computed from the start value each time, so unlike the moves this overwrites a
// rotation set by others meanwhile. The plain form leaves the x and y angles alone.
void RotateBy::update(double t) {
    if (!target_) return;
    auto at = [t](float from, float by) { return float(double(from) + double(by) * t); };
    if (is3D_)
        target_->setRotation3D(Vec3(at(from_.x, by_.x), at(from_.y, by_.y), at(from_.z, by_.z)));
    else
        target_->setRotation(at(from_.z, by_.z));
}

FadeTo* FadeTo::create(double d, uint8_t to) {
    auto* a = new FadeTo();
    a->initWithDuration(d);
    a->to_ = to;
    return autoreleased(a);
}

void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (t) from_ = t->opacity();
}

uint8_t fadeAt(uint8_t from, uint8_t to, double t) { return t == 1.0 ? to : nearestByte(lerp(from, to, t)); }

void FadeTo::update(double t) {
    if (target_) target_->setOpacity(fadeAt(from_, to_, t));
}

// Starts from the opacity the node has, not from 0: a node that is already opaque shows no change
// unless its opacity is lowered first.
FadeIn* FadeIn::create(double d) {
    auto* a = new FadeIn();
    a->initWithDuration(d);
    a->to_ = 255;
    return autoreleased(a);
}

FadeOut* FadeOut::create(double d) {
    auto* a = new FadeOut();
    a->initWithDuration(d);
    a->to_ = 0;
    return autoreleased(a);
}

TintTo* TintTo::create(double d, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo();
    a->initWithDuration(d);
    a->to_ = Color3B(r, g, b);
    return autoreleased(a);
}

void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (t) from_ = t->color();
}

// The channels are blended separately, and each is clamped, so an overshooting ease cannot wrap a
// colour around.
void TintTo::update(double t) {
    if (!target_) return;
    if (t == 1.0) {
        target_->setColor(to_);
        return;
    }
    target_->setColor(Color3B(nearestByte(lerp(from_.r, to_.r, t)), nearestByte(lerp(from_.g, to_.g, t)),
                              nearestByte(lerp(from_.b, to_.b, t))));
}

// ---------------------------------------------------------------------------------------------
// Frame animation, progress
// ---------------------------------------------------------------------------------------------

Animate* Animate::create(Animation* anim) {
    auto* a = new Animate();
    a->anim_ = anim;
    if (anim) {
        anim->retain();
        a->initWithDuration(anim->duration());
    }
    return autoreleased(a);
}

Animate::~Animate() {
    if (anim_) anim_->release();
}

// The first frame is set at the start, before any time has passed. On a target that is not a
// sprite the action changes nothing but still takes its time.
void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    sprite_ = dynamic_cast<Sprite*>(t);
    shown_ = -1;
    if (sprite_ && anim_ && !anim_->frames().empty()) {
        shown_ = 0;
        sprite_->setTexture(anim_->frames()[0]);
    }
}

// Frame index for progress t, counted over all loops and then folded back by the modulo. With 4
// frames, a delay of 0.1, 2 loops and a duration of 0.8, t = 0.75 gives position 6 and so frame 2.
// Zero loops count as one.
long animationFrameAt(const Animation& a, double duration, double t) {
    const long n = long(a.frames().size());
    if (n == 0) return 0;
    const long total = n * long(a.loops() ? a.loops() : 1);
    // The last frame is the default: it holds at the end, for an overshooting t and for a delay of
    // 0.
    long k = total - 1;
    const double delay = a.delayPerUnit();
    if (t < 1.0 && delay > 0) {
        // The floor of the frame position, without a library call (it is asked every frame).
        const double v = (t * duration + kTolerance) / delay;
        if (v < double(total - 1)) {
            if (v > 0) {
                const long i = long(v);
                k = double(i) > v ? i - 1 : i;
            } else {
                k = 0;
            }
        }
    }
    return k % n;
}

void Animate::update(double t) {
    if (!sprite_ || !anim_ || anim_->frames().empty()) return;
    const auto& frames = anim_->frames();
    const long idx = animationFrameAt(*anim_, duration_, t);
    // The texture is set only when the index changes, since most steps stay within one frame.
    if (idx != shown_) {
        shown_ = idx;
        sprite_->setTexture(frames[size_t(idx)]);
    }
}

ProgressTo* ProgressTo::create(double d, float percent) {
    auto* a = new ProgressTo();
    a->initWithDuration(d);
    a->to_ = percent;
    return autoreleased(a);
}

// On a node that is not a progress timer timer_ stays null, and the action only lets its time
// pass.
void ProgressTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    timer_ = dynamic_cast<ProgressTimer*>(t);
    if (timer_) from_ = timer_->percentage();
}

void ProgressTo::update(double t) {
    if (timer_) timer_->setPercentage(float(lerp(from_, to_, t)));
}

ProgressFromTo* ProgressFromTo::create(double d, float from, float to) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(d);
    a->fromFixed_ = from;
    a->to_ = to;
    return autoreleased(a);
}

// The base start reads the timer's current percentage, so the fixed start value has to be put in
// after it.
void ProgressFromTo::startWithTarget(Node* t) {
    ProgressTo::startWithTarget(t);
    from_ = fromFixed_;
}

// ---------------------------------------------------------------------------------------------
// Eases
// ---------------------------------------------------------------------------------------------

namespace ease {
namespace {
constexpr double kPi = 3.14159265358979323846;
// Size of the overshoot: with this value the back curves go about a tenth beyond their ends.
constexpr double kBack = 1.70158;

// End points are exact whatever the curve's rounding.
template <class F>
double ends(double t, F f) {
    // Written as a negation so that NaN also gives 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    return f(t);
}

// Four parabolas of equal width factor, joined where each reaches 1, at 1, 2 and 2.5 parts of
// 2.75. The dips between them get shallower: 0.75, 0.9375 and 0.984375.
double bounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
}  // namespace

double backIn(double t) {
    return ends(t, [](double t) { return t * t * ((kBack + 1) * t - kBack); });
}

double backOut(double t) {
    return ends(t, [](double t) {
        double u = t - 1;
        return u * u * ((kBack + 1) * u + kBack) + 1;
    });
}

// Two half-size back curves that meet at 0.5, each with its own larger overshoot factor s.
double backInOut(double t) {
    return ends(t, [](double t) {
        const double s = kBack * 1.525;
        if (t < 0.5) {
            double u = 2 * t;
            return 0.5 * (u * u * ((s + 1) * u - s));
        }
        double u = 2 * t - 2;
        return 0.5 * (u * u * ((s + 1) * u + s) + 2);
    });
}

double bounceIn(double t) {
    // The bounce-out curve turned round in both time and value.
    return ends(t, [](double t) { return 1 - bounce(1 - t); });
}

double bounceOut(double t) { return ends(t, bounce); }

double bounceInOut(double t) {
    return ends(t, [](double t) {
        if (t < 0.5) return 0.5 * (1 - bounce(1 - 2 * t));
        return 0.5 * bounce(2 * t - 1) + 0.5;
    });
}

// A sine wave of period p under an exponential envelope. The shift of a quarter period makes the
// wave meet the end value exactly. p is a divisor and must not be 0.
double elasticIn(double t, double p) {
    return ends(t, [p](double t) {
        double s = p / 4, u = t - 1;
        return -std::pow(2.0, 10 * u) * std::sin((u - s) * 2 * kPi / p);
    });
}

double elasticOut(double t, double p) {
    return ends(t, [p](double t) {
        double s = p / 4;
        return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
    });
}

// With u running from -1 to 1, the wave is -1 at u = 0, so both halves give 0.5 there and join
// without a jump.
double elasticInOut(double t, double p) {
    return ends(t, [p](double t) {
        double s = p / 4, u = 2 * t - 1;
        double w = std::sin((u - s) * 2 * kPi / p);
        if (u < 0) return -0.5 * std::pow(2.0, 10 * u) * w;
        return 0.5 * std::pow(2.0, -10 * u) * w + 1;
    });
}

double sineIn(double t) {
    return ends(t, [](double t) { return 1 - std::cos(t * kPi / 2); });
}

double sineOut(double t) {
    return ends(t, [](double t) { return std::sin(t * kPi / 2); });
}

double sineInOut(double t) {
    return ends(t, [](double t) { return -0.5 * (std::cos(kPi * t) - 1); });
}

// Two mirrored parabolas: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
double quadInOut(double t) {
    return ends(t, [](double t) { return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); });
}
}  // namespace ease

// The wrapper takes over the inner action's length and keeps time for it. A null inner action
// gives an ease that does nothing, and an empty curve passes progress through unchanged.
EaseAction* EaseAction::create(Action* inner, std::function<double(double)> curve) {
    auto* e = new EaseAction();
    e->inner_ = inner;
    if (inner) {
        inner->retain();
        e->duration_ = inner->duration();
    }
    e->curve_ = std::move(curve);
    return autoreleased(e);
}

EaseAction::~EaseAction() {
    if (inner_) inner_->release();
}

void EaseAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    if (inner_) inner_->startWithTarget(t);
}

// The inner action gets its progress directly, not through its step(), so its own clock plays no
// part. Back and elastic curves hand it values below 0 or above 1, which is why the updates above
// cope with such values.
void EaseAction::update(double t) {
    if (inner_) inner_->update(curve_ ? curve_(t) : t);
}

// The inner action does not reach its end through its own step, so it has to be stopped from here.
void EaseAction::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

EaseAction* EaseBackIn(Action* a) { return EaseAction::create(a, ease::backIn); }
EaseAction* EaseBackOut(Action* a) { return EaseAction::create(a, ease::backOut); }
EaseAction* EaseBackInOut(Action* a) { return EaseAction::create(a, ease::backInOut); }
EaseAction* EaseBounceIn(Action* a) { return EaseAction::create(a, ease::bounceIn); }
EaseAction* EaseBounceOut(Action* a) { return EaseAction::create(a, ease::bounceOut); }
EaseAction* EaseBounceInOut(Action* a) { return EaseAction::create(a, ease::bounceInOut); }
EaseAction* EaseElasticIn(Action* a, double p) {
    return EaseAction::create(a, [p](double t) { return ease::elasticIn(t, p); });
}
EaseAction* EaseElasticOut(Action* a, double p) {
    return EaseAction::create(a, [p](double t) { return ease::elasticOut(t, p); });
}
EaseAction* EaseElasticInOut(Action* a, double p) {
    return EaseAction::create(a, [p](double t) { return ease::elasticInOut(t, p); });
}
EaseAction* EaseSineIn(Action* a) { return EaseAction::create(a, ease::sineIn); }
EaseAction* EaseSineOut(Action* a) { return EaseAction::create(a, ease::sineOut); }
EaseAction* EaseSineInOut(Action* a) { return EaseAction::create(a, ease::sineInOut); }

// ---------------------------------------------------------------------------------------------
// ActionManager
// ---------------------------------------------------------------------------------------------

namespace {
// The manager stepping now and the index of the entry it steps (for stepInterrupted()).
ActionManager* g_stepping = nullptr;
// An index, not a pointer, because a callback may add actions and so move the entries in memory.
size_t g_index = 0;
}  // namespace

// s_changes goes up with each removal, suspension or pause, and s_changesAtStep is its value when
// the current entry's step began. A difference means that something was taken out of play during
// that step, perhaps the entry itself.
uint64_t ActionManager::s_changes = 0;
uint64_t ActionManager::s_changesAtStep = 0;

// Room for the actions of a busy screen from the start, so that play does not grow the lists.
ActionManager::ActionManager() {
    entries_.reserve(256);
    trash_.reserve(256);
    marked_.reserve(256);
}

ActionManager::~ActionManager() { clear(); }

// Without an engine the manager's own update count stands in for the frame number.
uint64_t ActionManager::now() const {
    Engine* e = Engine::get();
    return e ? e->frame() : ticks_;
}

// Only marks: the references are kept until compact(), so an action can remove itself while its
// own code runs. managed_ is cleared at once, so the action can be added again straight away. The
// entry must lie in entries_, as its index is worked out from its address.
void ActionManager::markRemoved(Entry& e) {
    if (e.removed) return;
    e.removed = true;
    e.action->managed_ = false;
    --e.target->managedActions_;
    dirty_ = true;
    ++s_changes;
    marked_.push_back(size_t(&e - entries_.data()));
}

// Removed entries are never stepped again: only a node's live entries change, and the walk stops
// at the last of them.
template <class F>
void ActionManager::eachLive(const Node* target, F&& f) {
    // The count is taken before the walk because f may lower it by marking entries.
    int left = target->managedActions_;
    for (size_t i = 0; left > 0 && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.target != target || e.removed) continue;
        f(e);
        --left;
    }
}

// An action can be managed only once at a time; adding it again, or passing null, is ignored. Both
// action and node are retained until the entry is compacted, so the node outlives its actions'
// steps.
void ActionManager::add(Action* a, Node* target) {
    if (!a || !target || a->managed_) return;
    a->retain();
    target->retain();
    a->managed_ = true;
    ++target->managedActions_;
    // The current frame is stored so that update() skips the entry until the next one: an action
    // added in frame 41 starts in frame 42, and does not receive time that passed before it was
    // added.
    entries_.push_back(Entry{a, target, now(), false, false, false, false});
}

void ActionManager::removeAll(Node* target) {
    if (target->managedActions_ == 0) return;
    eachLive(target, [this](Entry& e) { markRemoved(e); });
    // During a step this returns without doing anything, and update() compacts at its end.
    compact();
}

void ActionManager::remove(Action* a) {
    for (Entry& e : entries_)
        if (e.action == a && !e.removed) {
            markRemoved(e);
            // An action has at most one live entry, so the search can stop here.
            break;
        }
    compact();
}

void ActionManager::removeByTag(int tag, Node* target) {
    if (target->managedActions_ == 0) return;
    for (Entry& e : entries_)
        if (e.target == target && !e.removed && e.action->tag() == tag) markRemoved(e);
    compact();
}

Action* ActionManager::getByTag(int tag, const Node* target) const {
    if (target->managedActions_ == 0) return nullptr;
    // The removed flag is tested before the action is touched, since a gap left by compact() holds
    // null pointers. If several actions share the tag, the one added first is returned.
    for (const Entry& e : entries_)
        if (e.target == target && !e.removed && e.action->tag() == tag) return e.action;
    return nullptr;
}

int ActionManager::count(const Node* target) const { return target->managedActions_; }

// Suspension and pause use separate flags, and an entry runs only when both are clear. Undoing one
// therefore does not wake a node that the other still holds.
void ActionManager::suspendTarget(Node* target) {
    if (target->managedActions_ == 0) return;
    ++s_changes;
    eachLive(target, [](Entry& e) { e.suspended = true; });
}

void ActionManager::unsuspendTarget(Node* target) {
    if (target->managedActions_ == 0) return;
    const uint64_t f = now();
    eachLive(target, [f](Entry& e) {
        e.suspended = false;
        // Actions that waited for the stage count from the entry.
        if (!e.started) e.frame = f;
    });
}

void ActionManager::pauseTarget(Node* target) {
    if (target->managedActions_ == 0) return;
    // Counted as a change so that a sequence or repeat in the middle of its step notices and stops
    // there. Resuming needs no such signal.
    ++s_changes;
    eachLive(target, [](Entry& e) { e.frozen = true; });
}

void ActionManager::resumeTarget(Node* target) {
    if (target->managedActions_ == 0) return;
    eachLive(target, [](Entry& e) { e.frozen = false; });
}

// Tells whether the entry being stepped may no longer go on. The index stays valid because entries
// are not erased during a step.
bool ActionManager::entryInterrupted() {
    if (!g_stepping) return false;
    const Entry& e = g_stepping->entries_[g_index];
    return e.removed || e.frozen || e.suspended || !e.target->isRunning();
}

void ActionManager::update(double dt) {
    // A callback that calls update() on the same manager is ignored; otherwise entries would be
    // stepped twice within one pass.
    if (stepping_) return;
    if (!Engine::get()) ++ticks_;
    const uint64_t frame = now();
    // A callback may run another manager's update, so the outer step's state is saved here and
    // restored at the end.
    ActionManager* prevMgr = g_stepping;
    size_t prevIndex = g_index;
    const uint64_t prevChanges = s_changesAtStep;
    stepping_ = true;
    g_stepping = this;
    // Index loop: entries appended during the step wait for the next frame; nothing is erased
    // before the step is over.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        {
            // The reference is confined to this block: once actions run, the list may grow and
            // move, so later lines index it afresh.
            const Entry& e = entries_[i];
            if (e.removed || e.frozen || e.suspended || e.frame == frame || !e.target->isRunning()) continue;
        }
        g_index = i;
        s_changesAtStep = s_changes;
        Action* a = entries_[i].action;
        if (!entries_[i].started) {
            // Set before the start runs, so that a suspension lifted from inside it does not treat
            // the entry as still waiting.
            entries_[i].started = true;
            a->startWithTarget(entries_[i].target);
            if (entries_[i].removed) continue;
        }
        a->step(dt);
        // An action removed during its own step is not stopped here and is not marked again.
        if (entries_[i].removed || !a->isDone()) continue;
        a->stop();  // natural completion; the action still counts as running in its stop hook
        markRemoved(entries_[i]);
    }
    // Cleared before compact(), which refuses to work while a step is running.
    stepping_ = false;
    g_stepping = prevMgr;
    g_index = prevIndex;
    s_changesAtStep = prevChanges;
    compact();
}

void ActionManager::compact() {
    if (stepping_ || compacting_ || !dirty_) return;
    compacting_ = true;
    // Releases below may mark further entries, so the work repeats until a pass leaves nothing
    // marked.
    while (dirty_) {
        dirty_ = false;
        // Released in list order; their places stay as gaps, closed once there are many of them,
        // so that a list losing an entry a frame is not shifted every frame.
        std::sort(marked_.begin(), marked_.end());
        for (size_t i : marked_) {
            Entry& e = entries_[i];
            trash_.push_back(e);
            // The reference moves to the trash list; the gap keeps its removed flag, and walks
            // skip it by that flag.
            e.action = nullptr;
            e.target = nullptr;
        }
        gaps_ += marked_.size();
        // Emptied before the list is closed up, because the stored indices would be wrong
        // afterwards.
        marked_.clear();
        // Of 10 places, 4 gaps are left alone (8 < 10) and 5 are closed, unless kMaxGaps is
        // reached earlier. Closing keeps the remaining entries in order, and so the order in which
        // actions run.
        if (gaps_ >= kMaxGaps || 2 * gaps_ >= entries_.size()) {
            size_t w = 0;
            for (size_t r = 0; r < entries_.size(); ++r)
                if (!entries_[r].removed) entries_[w++] = entries_[r];
            entries_.resize(w);
            gaps_ = 0;
        }
        // Releasing may destroy nodes and actions whose destructors call back in: they only mark.
        for (size_t k = 0; k < trash_.size(); ++k) {
            trash_[k].action->release();
            trash_[k].target->release();
        }
        trash_.clear();
    }
    compacting_ = false;
}

void ActionManager::clear() {
    // Gaps are already marked as removed, so markRemoved() turns back before it would touch their
    // null pointers.
    for (Entry& e : entries_) markRemoved(e);
    compact();
}

size_t ActionManager::size() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (!e.removed) ++n;
    return n;
}

// Counts the entries that are free to run, leaving out those suspended, paused or off stage, which
// size() includes.
size_t ActionManager::liveCount() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (!e.removed && !e.suspended && !e.frozen && e.target->isRunning()) ++n;
    return n;
}

}  // namespace eng
