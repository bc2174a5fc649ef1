// The second and last macaroni kitchen screen: the tray of macaroni cheese is baked in the oven by
// taps on the door and the switch and drags of the tray, and the score board opens. There is no
// panel, no meter and no input lock: each of the door, the tray and the switch keeps its state in
// its opacity, and a touch acts on an object only at the opacity its step expects (255: nothing).
#pragma once

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/oven.h"

class macarani_view_2 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(macarani_view_2)
    static eng::Scene* createScene();
    static macarani_view_2* create();

    bool init() override;
    // The meter's tick would be all the base does: this screen has none.
    void update(float) override {}
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    eng::Sprite* door() const { return oven_.door(); }
    eng::Sprite* tray() const { return tray_; }
    eng::Sprite* ovenSwitch() const { return oven_.ovenSwitch(); }
    bool isDragging() const { return isDragging_; }

private:
    enum DragMode { kIntoOven = 5, kOutOfOven = 6 };

    void openDoor(const char* caption, int trayHint, uint8_t trayState);
    void shutDoor();
    void switchOn();
    void switchOff();
    void pickTray(eng::Vec2 p, DragMode mode, int hint);
    void trayIn();
    void trayOut();
    void finale();
    // The tool-apply burst at a node's place.
    void sparkle(eng::Node* at);

    bool isDragging_ = false;
    int dragMode = 0;

    kitchen::Oven oven_;
    kitchen::Oven::Taps taps_;
    eng::Sprite* tray_ = nullptr;
};
