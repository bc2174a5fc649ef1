// The keyboard and touch listeners a screen or overlay puts on itself, wired to its own handlers
// (onKeyReleased; onTouchesBegan, onTouchesMoved, onTouchesEnded).
#pragma once

#include "engine/engine.h"
#include "engine/input.h"

// A keyboard listener on the screen, added switched off: the screen switches it on itself later.
template <class Screen>
eng::KeyboardListener* addKeyListener(Screen* screen) {
    eng::KeyboardListener* l = eng::KeyboardListener::create();
    l->onKeyReleased = [screen](int code, eng::Event* e) { screen->onKeyReleased(code, e); };
    l->setEnabled(false);
    eng::Engine::get()->events().addListenerWithSceneGraphPriority(l, screen);
    return l;
}

// A touch listener on the screen with its three handlers.
template <class Screen>
eng::TouchListener* addTouchListener(Screen* screen, bool swallow = false) {
    eng::TouchListener* l = eng::TouchListener::create();
    l->onTouchBegan = [screen](eng::Touch* t, eng::Event* e) { return screen->onTouchesBegan(t, e); };
    l->onTouchMoved = [screen](eng::Touch* t, eng::Event* e) { screen->onTouchesMoved(t, e); };
    l->onTouchEnded = [screen](eng::Touch* t, eng::Event* e) { screen->onTouchesEnded(t, e); };
    l->setSwallowTouches(swallow);
    eng::Engine::get()->events().addListenerWithSceneGraphPriority(l, screen);
    return l;
}
