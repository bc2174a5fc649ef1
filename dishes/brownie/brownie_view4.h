// The brownie's oven screen: the batter poured into a sprayed foil tray, baked in the oven, cut
// along a line and two pieces plated, a cup decorated with cream, sauce, powder and chocolates;
// the dish ends with the score board.
#pragma once

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/oven.h"

class BrownieView4 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(BrownieView4)
    static eng::Scene* createScene();
    static BrownieView4* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;
    // The hint table has no id 0: the arrow on the next tool comes from ViewCompletAfterHint.
    void ShowHint(int id) override;
    void ToolTouchEnd();

    // Step numbers beyond the tool indices (the tool taken or next otherwise, -1 at the end).
    enum Step : int {
        kTrayToOven = 12,   // the door is open, the tray waits to be carried in
        kTrayInside = 13,   // the door may be closed, the switch turned on and off
        kTrayOut = 14,      // the baked tray is carried out
        kSlicing = 15,      // knife strokes
        kFirstPiece = 16,   // the first piece waits to be plated
        kSecondPiece = 17,  // the second piece waits to be plated
    };
    // The oven switch's tags.
    enum Switch : int { kSwitchIdle = 0, kSwitchReady = 10, kSwitchOn = 50, kSwitchBaked = 11, kSwitchOff = 25 };
    static constexpr int kDoorShut = 10;      // the door's tag once closed on the tray

    int step() const { return f_.stepState; }
    // 1, 2, 3, 4 while slicing (0 after each pair of strokes); kept as the carried item's tag.
    int cutCounter() const { return f_.carrier->tag(); }

    eng::Sprite* tray() const { return tray_; }
    eng::Sprite* sprayBottle() const { return spray_; }
    eng::Sprite* chocolateBowl() const { return bowl_; }
    eng::Sprite* ovenDoor() const { return oven_.door(); }
    eng::Sprite* ovenSwitch() const { return oven_.ovenSwitch(); }
    eng::Sprite* ovenGlow() const { return oven_.glow(); }
    eng::Sprite* knife() const { return knife_; }
    eng::Sprite* cutPlate() const { return cutPlate_; }
    eng::Sprite* servingPlate() const { return plate_; }
    eng::Sprite* piece(int n) const { return n == 0 ? firstPiece_ : secondPiece_; }

private:
    void buildTray();
    void buildScene();
    void toolEntry(int k);
    void stepTouch(eng::Vec2 p);
    void ovenControls(eng::Vec2 p);

    // The step-done sequence of tool k: the burst, the next tool tagged, this one dimmed, the busy
    // lock, the star, the praise (or the meter out after a rating), and the arrow on the next tool
    // 3.2 s later.
    void stepDone(int k, eng::Vec2 burstAt, bool rated);
    void rate();

    void spray();
    void pourBatter();
    void batterPoured();

    void openDoor();
    void pickTray();
    void dragTrayIn(eng::Vec2 p);
    void trayBack(eng::Vec2 rest, int hint);
    void closeDoor();
    void switchOn();
    void switchOff();
    void reopenDoor();
    void pickBakedTray(eng::Vec2 p);
    void dragTrayOut(eng::Vec2 p);
    void ovenDone();

    void knifeOut();
    void strokeBegins(eng::Vec2 p);
    void strokeEnds(eng::Vec2 p);
    void pickPiece(eng::Vec2 p);
    void dragPiece(eng::Vec2 p);
    void pieceBack();
    void cupArrives();

    void topping(int k);
    void dishEnds();

    kitchen::Oven oven_;
    eng::Sprite* tray_ = nullptr;  // opacity 253: may be taken out of the oven
    eng::Sprite* foil_ = nullptr;
    eng::Sprite* trayChocolate_ = nullptr;
    eng::Sprite* spray_ = nullptr;
    eng::ParticleSystem* sprayParticles_ = nullptr;
    eng::Sprite* bowl_ = nullptr;
    eng::Sprite* bowlChocolate_ = nullptr;
    eng::Sprite* stream_ = nullptr;
    eng::Sprite* ovenButton_ = nullptr;
    eng::Sprite* cutPlate_ = nullptr;
    eng::Sprite* plate_ = nullptr;
    eng::Sprite* firstPiece_ = nullptr;
    eng::Sprite* secondPiece_ = nullptr;
    eng::Sprite* knife_ = nullptr;
    eng::Sprite* cupBack_ = nullptr;
    eng::Sprite* toppings_[4] = {};  // cream, sauce, powder, chocolates
    eng::Sprite* cupFront_ = nullptr;
    eng::Vec2 strokeStart_, strokeEnd_;
};
