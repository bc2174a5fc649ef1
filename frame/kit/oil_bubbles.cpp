#include "frame/kit/oil_bubbles.h"

#include "engine/action.h"
#include "engine/platform.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

void OilBubbles::build(eng::Node* screen, const Draws& d) {
    auto unit = [] { return eng::Random::getInstance()->next01(); };
    const std::function<float()> a = d.place ? d.place : unit;
    const std::function<float()> r = d.timing ? d.timing : unit;
    bubbles_.clear();
    grow_ = 0.2f + 0.6f * r();
    for (int i = 0; i < 100; ++i) {
        const float x = 426 + 159 * a();
        const float y = 470 + 55 * a();
        const float turn = 360 * a();
        eng::Sprite* b = prop(screen, "FFOilBubbleFrame_1.png", eng::Vec2(x, y), i < 20 ? 5 : 7);
        b->setRotation(turn);
        b->setVisible(false);
        b->setScale(0);
        const float wait = 0.2f + 0.3f * r();
        eng::Vec2 jump(x, y);
        if (d.ownJump) {
            jump.x = 426 + 159 * a();
            jump.y = 470 + 55 * a();
        }
        const float size = 0.3f + 0.2f * r();
        b->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(wait), eng::Place::create(jump),
            eng::CallFunc::create([b] { b->setTexture("FFOilBubbleFrame_1.png"); }), eng::FadeIn::create(0),
            eng::ScaleTo::create(0, 0), eng::ScaleTo::create(grow_, size),
            eng::Animate::create(frameRange("FFOilBubbleFrame_%d.png", 2, 4, 0.1f)), eng::FadeOut::create(0.1))));
        bubbles_.push_back(b);
    }
}

void OilBubbles::show(int n) {
    for (int i = 0; i < n && i < int(bubbles_.size()); ++i) {
        bubbles_[size_t(i)]->setVisible(true);
        bubbles_[size_t(i)]->setLocalZOrder(1000);
    }
}

void OilBubbles::hide() {
    for (eng::Sprite* b : bubbles_) b->setVisible(false);
}

}  // namespace kitchen
