/*
 * Scales one iris picture through timed action sequences, either as a full scene change or as a
 * reveal laid on a single node. For the scene change, create() builds and initialises the
 * transition, onEnter() starts the sequence whose two callbacks swap the scenes and end the
 * transition, and onExit() takes the iris away again. SceneTransitionFadeChild() keeps no state
 * and leaves its iris to remove itself.
 */
#include "frame/kit/round_fade.h"

#include "engine/action.h"
#include "engine/sprite.h"

using namespace eng;

namespace {

template <class F>
TransitionRoundFade* made(TransitionRoundFade* t, F init) {
    // A failed init is undone with a plain delete, which fits only while autorelease() has not
    // been called yet.
    if (!init(t)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

}  // namespace

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene) {
    return made(new TransitionRoundFade(), [&](TransitionRoundFade* t) { return t->initWithDuration(duration, scene); });
}

TransitionRoundFade* TransitionRoundFade::create(float duration, Scene* scene, Color3B colour) {
    return made(new TransitionRoundFade(),
                [&](TransitionRoundFade* t) { return t->initWithDuration(duration, scene, colour); });
}

TransitionRoundFade::~TransitionRoundFade() = default;

bool TransitionRoundFade::initWithDuration(float duration, Scene* scene) {
    return initWithDuration(duration, scene, Color3B::black());
}

bool TransitionRoundFade::initWithDuration(float duration, Scene* scene, Color3B colour) {
    if (!TransitionScene::initWith(double(duration), scene)) return false;
    colour_ = Color4B(colour.r, colour.g, colour.b, 0);
    return true;
}

void TransitionRoundFade::onEnter() {
    TransitionScene::onEnter();
    Sprite* iris = Sprite::create("CCTransitionRoundFade.png");
    const Size win = Director::getInstance()->winSize();
    iris->setPosition(win.width / 2, win.height / 2);
    iris->setScale(kIrisOpen);
    // Hidden until hideOutShowIn() runs at scale 1, so the new scene does not show while the iris
    // is still shrinking.
    if (in_) in_->setVisible(false);
    addChild(iris, kRoundFadeZ, kRoundFadeTag);
    // A duration of 1 s gives each scaling 0.5 s, with the swap between them.
    const double half = double(float(duration_) * 0.5f);
    iris->runAction(Sequence::create(ScaleTo::create(half, 1.0f), CallFunc::create([this] { hideOutShowIn(); }),
                                     ScaleTo::create(half, kIrisOpen), CallFunc::create([this] { finish(); })));
}

void TransitionRoundFade::onExit() {
    TransitionScene::onExit();
    removeChildByTag(kRoundFadeTag, false);
}

void SceneTransitionFadeChild(Node* node) {
    if (!node) return;
    Sprite* iris = Sprite::create("CCTransitionRoundFade.png");
    iris->setPosition(512, 450);
    iris->setScale(1.0f);
    node->addChild(iris, kIrisRevealZ);
    iris->runAction(Sequence::create(DelayTime::create(0.1), ScaleTo::create(1.0, kIrisOpen), RemoveSelf::create()));
}
