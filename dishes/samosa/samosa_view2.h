// The third samosa kitchen screen: rolling the dough ball, cutting and shaping the sheet, spooning
// the stuffing in, closing the piece and serving it on a plate.
#pragma once

#include <string>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class SamosaView2 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(SamosaView2)
    static eng::Scene* createScene();
    static SamosaView2* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // Missed drops, after every release.
    void ToolTouchEnd();

    // Step states beyond the tool indices.
    enum : int {
        kBallCarried = 8,
        kPinHeld = 10,
        kSwipeArmed = 11,
        kSpoonCarried = 13,
        kPieceCarried = 20,
    };
    // Stages of the sheet, kept in its tag.
    enum : int {
        kShapeTap1 = 10,  // .. 13: waiting for the first to fourth shaping tap
        kShaped = 15,
        kFilled = 20,     // waiting for the closing tap
        kClosed = 21,     // waiting to be carried to the plate
        kServed = 23,
    };

    // For tests and tools that look inside the screen.
    const kitchen::KitchenFrame& frame() const { return f_; }
    eng::Sprite* doughBall() const { return ball_; }
    eng::Sprite* rollingPin() const { return pin_; }
    eng::Sprite* rollingSpot() const { return spot_; }
    eng::Sprite* sheet() const { return sheet_; }
    eng::Sprite* cutOffSheet() const { return cutOff_; }
    eng::Sprite* spoon() const { return spoon_; }
    eng::Sprite* knifeGuide() const { return knife_; }
    eng::Sprite* upDownArrow() const { return upDown_; }
    eng::ProgressTimer* fillingBar() const { return filling_; }
    eng::Sprite* topPart() const { return topPart_; }
    int rollerFrame() const { return rollerFrame_; }

private:
    void buildProps();
    void buildPanel();

    void toolEntry(int k);
    void pickBall(eng::Vec2 p);
    void pickSpoon(eng::Vec2 p);
    void tapSheet(eng::Vec2 p);
    void shapeTapDone(int stage);

    void dragBall(eng::Vec2 p);
    void roll(eng::Vec2 p);
    void rollingDone();
    void beginCut();
    void releaseSwipe(eng::Vec2 p);
    void dragSpoon(eng::Vec2 p);
    void dragPiece(eng::Vec2 p);

    void starTo(int tool, int z = 100);


    eng::Sprite* upDown_ = nullptr;
    eng::Sprite* board_ = nullptr;
    eng::Sprite* doughPlate_ = nullptr;
    eng::Sprite* servingPlate_ = nullptr;
    eng::Sprite* bowlBack_ = nullptr;
    eng::Sprite* spoon_ = nullptr;
    eng::Sprite* spoonful_ = nullptr;
    eng::Sprite* bowlStuffing_ = nullptr;
    eng::Sprite* bowlFront_ = nullptr;
    eng::Sprite* ball_ = nullptr;
    eng::Sprite* sheet_ = nullptr;
    eng::ProgressTimer* filling_ = nullptr;
    eng::Sprite* cutOff_ = nullptr;
    eng::Sprite* spot_ = nullptr;
    eng::Sprite* pin_ = nullptr;

    eng::Vec2 grabOffset_;
    int rollerFrame_ = 0;
    eng::Sprite* knife_ = nullptr;
    eng::Vec2 swipeStart_, swipeEnd_;
    eng::Sprite* topPart_ = nullptr;
};
