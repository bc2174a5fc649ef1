// The last burger kitchen screen: the bun cut with the knife, the top half set aside, the bottom
// half buttered with the brush (a rub drawn into a render texture), seven fillings dropped on, two
// sauces poured on the timing meter and the top half put back; then the score board.
#pragma once

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class BurgerView3 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(BurgerView3)
    static eng::Scene* createScene();
    static BurgerView3* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The release: what is carried and not dropped goes back.
    void ToolTouchEnd();
    // The end of the dish: the stack moved aside and the score board.
    void ViewComplet();
    // Does nothing.
    void DummyPointKinfeMove() {}

    static constexpr int kPatches = 14;
    eng::Sprite* knife() const { return knife_; }
    eng::Sprite* topBun() const { return topBun_; }
    eng::Sprite* brush() const { return brush_; }
    eng::Sprite* bottle(int i) const { return bottles_[i]; }
    eng::Sprite* patch(int i) const { return patches_[i]; }
    eng::Sprite* filling(int k) const { return fillings_[k - 1]; }
    eng::RenderTexture* cover() const { return cover_; }
    int patchesDone() const { return patchesDone_; }

private:
    void buildBurger();
    void bake();
    void toolEntry(int k);
    void heldToolTouch(eng::Vec2 p);
    void bottleAndBunTouch(eng::Vec2 p);
    void strokeMove(eng::Vec2 p);
    void rub(eng::Touch* touch, eng::Vec2 p);
    void brushDone();
    void fillingDone(int k);
    void bottleDropped(int i);
    void pour(int i);
    void bunOnTop();

    eng::Sprite* plate_ = nullptr;
    eng::Sprite* bottomBun_ = nullptr;
    eng::Sprite* topBun_ = nullptr;
    eng::Sprite* sidePlate_ = nullptr;
    eng::Sprite* panelKnife_ = nullptr;
    eng::Sprite* knife_ = nullptr;
    eng::Sprite* cutLine_ = nullptr;
    eng::Sprite* fillings_[7] = {};
    eng::Sprite* sauces_[2] = {};
    eng::Sprite* bottles_[2] = {};
    eng::Sprite* butter_ = nullptr;
    eng::RenderTexture* cover_ = nullptr;
    eng::Sprite* patches_[kPatches] = {};
    eng::Sprite* brush_ = nullptr;
    eng::RefPtr<eng::Sprite> stamp_;   // drawn into the cover, never added to the screen
    eng::Node* soundGate_ = nullptr;   // its delays pace the cutting and rubbing sounds
    bool stroking_ = false;
    bool bunCut_ = false;
    eng::Vec2 strokeStart_;
    int patchesDone_ = 0;
};
