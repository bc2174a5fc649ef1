// The hint layer each kitchen screen adds once: a bouncing arrow that points at the next thing to
// use, plus hand, ring and blinking hints parked off-screen.
#pragma once

#include <array>

#include "engine/node.h"
#include "engine/sprite.h"

class HintAnimation : public eng::Layer {
public:
    ENG_CLASS(HintAnimation)
    static HintAnimation* create();
    static eng::Scene* scene();
    HintAnimation();
    ~HintAnimation() override;
    bool init() override;

    // The bouncing arrow at point (layer coordinates). dir 0..3 picks rotation, mirror and bob
    // direction; any other dir shows the arrow still, as it was.
    void Show_NewArrow_Hint(eng::Vec2 point, int dir);
    // Stops the arrow and makes it transparent where it is.
    void Hide_NewArrow_Hint();
    // Parks the hand, the ring, the top arrow and the hand copy; the bouncing arrow is left alone.
    void HideHint();

    void ShowArrowHint(eng::Vec2 point, float rotation, float delay, int kind);
    void HideArrowHint();
    void OneWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int duration);
    void OneWayHintAnimation2(float delay, float x1, float y1, float x2, float y2, int count, float duration);
    void TwoWayHintAnimation(float delay, float x1, float y1, float x2, float y2, int count, int duration);
    void ShowTapHintHand(eng::Vec2 point, float rotation, float delay);
    void ShowTapHintArrow(eng::Vec2 point, float rotation, float delay);
    void BlinkHint(eng::Vec2 point, int count);
    void BlinkHint(eng::Vec2 point, float rotation, int count);
    void RoundHint(eng::Vec2 point, float delay);
    void RoundHint_small(eng::Vec2 point, float delay);
    void HideRoundHint();
    void setScalingEffect(eng::Node* node);
    void StopScalingEffect(eng::Node* node);
    void RoundBlinkHint(eng::Vec2 point, float delay);
    void HideRoundBlinkHint();
    void ShowIndication(eng::Vec2 from, eng::Vec2 to, float rotation, float delay, int z);
    void HideIndication();

    eng::Sprite* hintArrow() const { return HintArrow; }
    eng::Sprite* topArrow() const { return TopArrow; }
    eng::Sprite* hand() const { return Hand; }
    eng::Sprite* ring() const { return Round; }
    eng::Sprite* handCopy() const { return HandCopy; }
    eng::Sprite* blinkHand() const { return BlinkHand; }
    eng::Sprite* secondHand() const { return SecondHand; }
    eng::Sprite* indicationArrow() const { return IndicationArrow; }

private:
    void roundHint(eng::Vec2 point, float delay, float size);

    eng::Vec2 LastTouch;
    eng::Sprite* IndicationArrow = nullptr;
    eng::Sprite* Hand = nullptr;
    eng::Sprite* Round = nullptr;
    eng::Sprite* HandCopy = nullptr;
    eng::Sprite* TopArrow = nullptr;
    eng::Sprite* HintArrow = nullptr;
    eng::Sprite* BlinkHand = nullptr;
    eng::Sprite* SecondHand = nullptr;
    int Angle = 0;
    // The arrow's bob for each direction, made on its first showing and run again after.
    std::array<eng::RefPtr<eng::Action>, 4> arrowBob_;
};
