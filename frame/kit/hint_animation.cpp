/*
 * Builds the sprites of a hint layer once in init, keeps them out of sight, and brings them out by
 * placing them and running looping or counted actions on them. Hiding is done in different ways
 * (parking far off-screen, zero opacity or the visible flag), and a show method has to undo the
 * one its sprite uses. Several hints share a sprite: the one-way, two-way and blink hints all
 * drive Hand, and the arrow and tap-arrow hints both drive TopArrow, so only one hint of such a
 * group can be shown at a time.
 */
#include "frame/kit/hint_animation.h"

#include "engine/action.h"
#include "frame/kit/kit_effects.h"

using namespace eng;

namespace {

constexpr const char* kArrow = "Common_ArrowIndication.png";
constexpr const char* kHand = "Common_Indication_Hand.png";
// Finite repeat counts that outlast any session: at one second a round, this many rounds take
// about 136 years.
constexpr unsigned kNearlyForever = 4294967294u;
constexpr unsigned kForever = 4294967295u;

// One bob of the hint arrow: out while growing, back while shrinking, a pause.
struct ArrowPose {
    float rotation;
    float restX, restY, bigX, bigY;
    Vec2 bob;
};

// Indexed by dir. A negative x scale mirrors the arrow, so the big scale of a mirrored pose is
// negative too; otherwise the arrow would flip over while growing.
const ArrowPose kPoses[4] = {
    {180, 1, 1, 1.1f, 1.1f, Vec2(15, -15)},
    {0, 1, 1, 1.1f, 1.1f, Vec2(-15, 15)},
    {-180, -1, 1, -1.1f, 1.1f, Vec2(-15, -15)},
    {0, -1, 1, -1.1f, 1.1f, Vec2(15, 15)},
};

// Repeat of n rounds, or nothing to run when n is not positive.
Action* rounds(Action* inner, int n) {
    // The check must come before the cast: as an unsigned count, -1 would become 4294967295
    // rounds. The zero delay gives the callers' sequences a valid action in its place.
    if (n <= 0) return DelayTime::create(0);
    return Repeat::create(inner, unsigned(n));
}

}  // namespace

HintAnimation* HintAnimation::create() { return eng::create<HintAnimation>(); }

Scene* HintAnimation::scene() {
    Scene* s = Scene::create();
    // If the layer cannot be made, the scene is still returned, just empty.
    if (s)
        if (HintAnimation* h = create()) s->addChild(h);
    return s;
}

HintAnimation::HintAnimation() = default;
HintAnimation::~HintAnimation() = default;

bool HintAnimation::init() {
    if (!Layer::init()) return false;
    const ScreenFactors f = screenFactors();

    Hand = Sprite::create(kHand);
    Hand->setScale(f.m);
    Hand->setPosition(1000000, 1000000);
    addChild(Hand);
    Hand->setOpacity(0);

    Round = Sprite::create("Common_Indication_Round.png");
    Round->setScale(f.m);
    Round->setPosition(1000000, 1000000);
    addChild(Round);
    Round->setOpacity(0);

    // Takes its texture from Hand, so Hand has to be created first. The anchor in the top left
    // corner makes the tap scaling shrink towards that corner.
    HandCopy = Sprite::createWithTexture(Hand->texture());
    HandCopy->setAnchorPoint(Vec2(0, 1));
    HandCopy->setScale(f.m);
    addChild(HandCopy);
    HandCopy->setVisible(false);

    TopArrow = Sprite::create(kArrow);
    addChild(TopArrow, 20);
    TopArrow->setPosition(10000, 10000);

    BlinkHand = Sprite::create("RoundBlinkHand.png");
    BlinkHand->setScale(f.sx, f.sy);
    BlinkHand->setPosition(100000, 100000);
    addChild(BlinkHand);
    BlinkHand->setOpacity(0);

    SecondHand = Sprite::create(kHand);
    SecondHand->setScale(f.sx, f.sy);
    SecondHand->setPosition(100000, 1000000);
    addChild(SecondHand);
    SecondHand->setOpacity(0);

    IndicationArrow = Sprite::create(kArrow);
    IndicationArrow->setPosition(100000, 100000);
    IndicationArrow->setScale(f.sx, f.sy);
    addChild(IndicationArrow, 3);

    HintArrow = Sprite::create(kArrow);
    HintArrow->setPosition(100000, 100000);
    HintArrow->setScale(f.sx, f.sy);
    addChild(HintArrow, 5);
    return true;
}

// Places the arrow, then runs the bob kept for dir. The bob moves by offsets, so one kept action
// serves any point: from (400, 300) with dir 0 the arrow goes to (415, 285) in 0.3 s while growing
// to 1.1, returns in 0.3 s and rests 0.3 s.
void HintAnimation::Show_NewArrow_Hint(Vec2 point, int dir) {
    HintArrow->stopAllActions();
    HintArrow->setPosition(point);
    HintArrow->setOpacity(255);
    if (dir < 0 || dir > 3) return;
    const ArrowPose& p = kPoses[dir];
    HintArrow->setRotation(p.rotation);
    if (dir >= 2) HintArrow->setScaleX(-1);
    // A reference into arrowBob_, so the reset below fills the member. The counted reference keeps
    // the action alive after stopAllActions takes it off the arrow.
    RefPtr<Action>& kept = arrowBob_[size_t(dir)];
    if (!kept) {
        Action* bob = Sequence::create(
            Spawn::create(MoveBy::create(0.3, p.bob), ScaleTo::create(0.3, p.bigX, p.bigY)),
            Spawn::create(MoveBy::create(0.3, Vec2(-p.bob.x, -p.bob.y)), ScaleTo::create(0.3, p.restX, p.restY)),
            DelayTime::create(0.3));
        // The zero-time ScaleTo comes first because the arrow may still have the scale from init,
        // a half-finished bob or a mirrored pose.
        kept.reset(Sequence::create(ScaleTo::create(0, p.restX, p.restY), Repeat::create(bob, kForever)));
    }
    HintArrow->runAction(kept.get());  // stopped above, so free to start again
}

void HintAnimation::Hide_NewArrow_Hint() {
    // Stopping first leaves the arrow wherever its bob had got to; the next showing sets position
    // and opacity again.
    HintArrow->stopAllActions();
    HintArrow->setOpacity(0);
}

void HintAnimation::HideHint() {
    Hand->stopAllActions();
    Hand->setPosition(10000, 100000);
    Hand->setOpacity(0);
    Round->stopAllActions();
    Round->setPosition(10000, 100000);
    Round->setOpacity(0);
    TopArrow->stopAllActions();
    TopArrow->setPosition(10000, 10000);
    // Undoes the top-edge anchor that ShowTapHintArrow sets, so that the arrow is again placed by
    // its centre.
    TopArrow->setAnchorPoint(Vec2(0.5f, 0.5f));
    HandCopy->stopAllActions();
    HandCopy->setPosition(10000, 10000);
}

// ---------------------------------------------------------------------------------------------
// Hint forms that no screen shows at present
// ---------------------------------------------------------------------------------------------

void HintAnimation::ShowArrowHint(Vec2 point, float rotation, float delay, int kind) {
    static const Vec2 kOffsets[8] = {Vec2(0, -15),  Vec2(0, 15),  Vec2(15, 0),   Vec2(-15, 0),
                                     Vec2(-15, -15), Vec2(15, 15), Vec2(15, -15), Vec2(-15, 15)};
    // A kind outside 0..7 gives a zero offset, so the arrow appears at point but stands still.
    const Vec2 off = kind >= 0 && kind < 8 ? kOffsets[kind] : Vec2(0, 0);
    TopArrow->stopAllActions();
    TopArrow->setRotation(rotation);
    // Place runs after the delay, so until then the arrow stays where it was, normally parked.
    // Each round lasts one second, half out and half back.
    TopArrow->runAction(Sequence::create(
        DelayTime::create(delay), Place::create(point),
        Repeat::create(Sequence::create(MoveBy::create(0.5, off), MoveBy::create(0.5, Vec2(-off.x, -off.y))),
                       kNearlyForever)));
}

void HintAnimation::HideArrowHint() {
    TopArrow->stopAllActions();
    TopArrow->setPosition(10000, 10000);
}

void HintAnimation::OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count,
                                        int duration) {
    // Both ends get the same shift, so the path keeps its length and direction.
    const Vec2 from(x1 + 36, y1 - 70), to(x2 + 36, y2 - 70);
    Hand->setRotation(float(Angle));
    Hand->setPosition(from);
    // The hand is hidden before it jumps back, so the return is not seen. A round takes duration +
    // 0.2 s: three rounds of 2 s end 6.6 s after the delay, and then the hand is parked.
    Hand->runAction(Sequence::create(
        DelayTime::create(delay),
        rounds(Sequence::create(MoveTo::create(duration, to), Hide::create(), Place::create(from),
                                DelayTime::create(0.2), Show::create()),
               count),
        Place::create(Vec2(10000, 10000))));
}

void HintAnimation::OneWayHintAnimation2(float delay, float x1, float y1, float x2, float y2, int count,
                                         float duration) {
    const Vec2 from(x1, y1), to(x2, y2);
    // Both control points lie halfway across, 250 above the height of their own end. From (100,
    // 200) to (500, 300) they are (300, 450) and (300, 550), and the arc passes through (300,
    // 437.5), which is 187.5 above the middle of the straight line.
    const float midX = x1 + (x2 - x1) / 2;
    Hand->setAnchorPoint(Vec2(0.4f, 1.0f));
    Hand->setRotation(float(Angle));
    Hand->setPosition(from);
    // The hand turns to Angle - 90 along the arc, and the zero-time RotateTo turns it back while
    // it is faded out. A round takes duration + 0.6 s.
    Hand->runAction(Sequence::create(
        DelayTime::create(delay),
        rounds(Sequence::create(Spawn::create(BezierTo::create(duration, Vec2(midX, y1 + 250), Vec2(midX, y2 + 250), to),
                                              RotateTo::create(duration, float(Angle - 90))),
                                FadeOut::create(0.2), Place::create(from), RotateTo::create(0, float(Angle)),
                                DelayTime::create(0.2), FadeIn::create(0.2)),
               count),
        Place::create(Vec2(10000, 10000))));
}

void HintAnimation::TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count,
                                        int duration) {
    const Vec2 from(x1, y1), to(x2, y2);
    Hand->setRotation(float(Angle));
    Hand->setPosition(from);
    Hand->setVisible(true);
    // A round ends where it began, so no jump has to be hidden. The hand is not parked afterwards;
    // it stays at the start point until a hide or another hint moves it.
    Hand->runAction(Sequence::create(
        DelayTime::create(delay),
        rounds(Sequence::create(MoveTo::create(duration, to), MoveTo::create(duration, from)), count)));
}

void HintAnimation::ShowTapHintHand(Vec2 point, float rotation, float delay) {
    const float m = screenFactors().m;
    HandCopy->setVisible(true);
    HandCopy->setRotation(rotation);
    HandCopy->setPosition(point);
    // The hand stands at point at once, and only the tapping waits for delay. ScaleTo takes
    // absolute scales, hence the factor m in both. Running actions are not stopped here, so call
    // HideHint before showing it again.
    HandCopy->runAction(Sequence::create(
        DelayTime::create(delay),
        Repeat::create(Sequence::create(ScaleTo::create(0.3, 0.8f * m), ScaleTo::create(0.3, m)), kNearlyForever)));
}

void HintAnimation::ShowTapHintArrow(Vec2 point, float rotation, float delay) {
    const float m = screenFactors().m;
    // With the anchor at the middle of the top edge, point is where that edge sits, and it stays
    // put while the arrow shrinks and grows.
    TopArrow->setAnchorPoint(Vec2(0.5f, 1.0f));
    TopArrow->setVisible(true);
    TopArrow->setRotation(rotation);
    TopArrow->setPosition(point);
    TopArrow->runAction(Sequence::create(
        DelayTime::create(delay),
        Repeat::create(Sequence::create(ScaleTo::create(0.3, 0.8f * m), ScaleTo::create(0.3, m)), kNearlyForever)));
}

void HintAnimation::BlinkHint(Vec2 point, int count) {
    Hand->stopAllActions();
    Hand->setPosition(point);
    // Each round takes 1.5 s and ends faded out, so the hand is transparent after the last one
    // without being parked.
    Hand->runAction(rounds(
        Sequence::create(FadeIn::create(0.5), DelayTime::create(0.5), FadeOut::create(0.3), DelayTime::create(0.2)),
        count));
}

void HintAnimation::BlinkHint(Vec2 point, float rotation, int count) {
    const ScreenFactors f = screenFactors();
    Hand->setRotation(rotation);
    Hand->setScale(f.sx, f.sy);
    // Rotation and scale are not touched by the other overload, so what is set above holds during
    // the blinking.
    BlinkHint(point, count);
}

void HintAnimation::roundHint(Vec2 point, float delay, float size) {
    Round->stopAllActions();
    Round->setLocalZOrder(100000);
    Round->setRotation(float(Angle));
    Round->setPosition(point);
    Round->setScale(size);
    Round->setVisible(true);
    // A ring hidden earlier has zero opacity, so it stays unseen until the zero-time FadeTo makes
    // it opaque after the delay. size is a scale, not a length: with 0.5 the ring pulses between
    // 0.5 and 0.55 once a second.
    Round->runAction(Sequence::create(
        DelayTime::create(delay), FadeTo::create(0, 255),
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5, 1.1f * size), ScaleTo::create(0.5, size)))));
}

void HintAnimation::RoundHint(Vec2 point, float delay) { roundHint(point, delay, screenFactors().m); }
void HintAnimation::RoundHint_small(Vec2 point, float delay) { roundHint(point, delay, screenFactors().m * 0.5f); }

void HintAnimation::HideRoundHint() {
    // The actions go on running. If the delay has not yet passed, FadeTo still makes the ring
    // opaque, so it is the parked position that keeps it out of view.
    Round->setPosition(10000, 100000);
    Round->setOpacity(0);
}

void HintAnimation::setScalingEffect(Node* node) {
    if (!node) return;
    const float m = screenFactors().m;
    // Stops every action on the node, not just an earlier pulse, and gives it the uniform scale m.
    // Use it on nodes that rest at that scale and run nothing else.
    node->stopAllActions();
    node->setScale(m);
    node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.3, 1.1f * m), ScaleTo::create(0.3, m))));
}

void HintAnimation::StopScalingEffect(Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->setScale(screenFactors().m);
}

void HintAnimation::RoundBlinkHint(Vec2 point, float delay) {
    for (Sprite* s : {BlinkHand, SecondHand}) {
        s->stopAllActions();
        s->setPosition(point);
        s->setVisible(true);
    }
    // Both loops last 1.5 s and so stay in step. BlinkHand is full at 0.5 s and holds to 0.7 s;
    // SecondHand starts 0.2 s later and is full at 0.7 s, from where both fade out together.
    BlinkHand->runAction(Sequence::create(
        DelayTime::create(delay),
        RepeatForever::create(Sequence::create(FadeIn::create(0.5), DelayTime::create(0.2), FadeOut::create(0.3),
                                               DelayTime::create(0.5)))));
    SecondHand->runAction(Sequence::create(
        DelayTime::create(delay),
        RepeatForever::create(Sequence::create(DelayTime::create(0.2), FadeIn::create(0.5), FadeOut::create(0.3),
                                               DelayTime::create(0.5)))));
}

void HintAnimation::HideRoundBlinkHint() {
    for (Sprite* s : {BlinkHand, SecondHand}) {
        // Stopped before the opacity is set, or a running fade would overwrite it. Zero opacity
        // also keeps both unseen through the delay of the next showing.
        s->stopAllActions();
        s->setPosition(10000, 100000);
        s->setOpacity(0);
    }
}

void HintAnimation::ShowIndication(Vec2 from, Vec2 to, float rotation, float delay, int z) {
    IndicationArrow->stopAllActions();
    IndicationArrow->setLocalZOrder(z);
    IndicationArrow->setRotation(rotation);
    IndicationArrow->setPosition(from);
    // Hidden until Show runs after the delay, though already in place at from.
    IndicationArrow->setVisible(false);
    IndicationArrow->runAction(Sequence::create(
        DelayTime::create(delay), Show::create(),
        Repeat::create(Sequence::create(MoveTo::create(0.5, to), MoveTo::create(0.5, from)), kForever)));
    // The arrow's own order ranks it among this layer's children; this one ranks the whole layer
    // among its siblings, so the other hints move with it.
    setLocalZOrder(z);
}

void HintAnimation::HideIndication() {
    IndicationArrow->stopAllActions();
    IndicationArrow->setVisible(false);
}
