/*
 * Puts one centred text label on an otherwise empty layer. createScene() wraps that layer in a
 * scene, and initWith() keeps its own copy of the caption for caption() to return.
 */
#include "frame/stand_in.h"

#include "engine/director.h"
#include "engine/widgets.h"

eng::Scene* StandInScene::createScene(const std::string& caption) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(create(caption));
    return scene;
}

StandInScene* StandInScene::create(const std::string& caption) { return eng::createWith<StandInScene>(caption); }

bool StandInScene::initWith(const std::string& caption) {
    if (!eng::Layer::init()) return false;
    caption_ = caption;
    eng::Size win = eng::Director::getInstance()->winSize();
    eng::Label* label = eng::Label::createWithSystemFont(caption, "Arial", 40);
    label->setPosition(win.width / 2, win.height / 2);
    addChild(label);
    return true;
}
