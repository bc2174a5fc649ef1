// The last pani puri kitchen screen: the puris served on a plate, two chutneys spooned onto each,
// each dipped into the pani, and the score board.
#pragma once

#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class PanipuriView2 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(PanipuriView2)
    static eng::Scene* createScene();
    static PanipuriView2* create();

    bool init() override;
    // Nothing runs by the frame on this screen.
    void update(float dt) override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The release of a held spoon or puri away from its target.
    void ToolTouchEnd();
    // These two do nothing here: the screen calls the overlay itself while something is held.
    void HideOnShare() {}
    void ShowOnShare() {}

    // Step state beyond the tool indices: what is held.
    enum : int { kFirstSpoonHeld = 20, kSecondSpoonHeld = 21, kPuriHeld = 22 };
    // Tags of the objects.
    enum : int { kSpoonReady = 10, kSpoonDone = 11, kPuriReady = 21, kPuriDipped = 31 };

    int chutneyCount() const { return chutneyCount_; }
    int dipCount() const { return dipCount_; }
    eng::Sprite* puri(int i) const { return puris_[size_t(i)]; }
    eng::Sprite* spoon(int c) const { return chutneys_[size_t(c)].spoon; }
    eng::Sprite* pani() const { return pani_.liquid; }
    eng::Sprite* paniArrow() const { return paniArrow_; }
    const std::vector<eng::Sprite*>& rings(int c) const { return chutneys_[size_t(c)].rings; }

private:
    // A bowl on the table: back, liquid, front (and a spoon for the two chutneys).
    struct Bowl {
        eng::Sprite* back = nullptr;
        eng::Sprite* liquid = nullptr;
        eng::Sprite* spoon = nullptr;
        eng::Sprite* front = nullptr;
        std::vector<eng::Sprite*> rings;    // one per puri, for the chutney spoon
        std::vector<eng::Sprite*> onPuris;  // its chutney on each puri (shown by the spoon)
        void enter() const;
        void leave() const;
    };

    void buildProps();
    void toolEntry(int k);
    void arrived(int k);

    void pickSpoon(int c, eng::Vec2 p);
    void carrySpoon(int c, eng::Vec2 p);
    void spoonOnPuri(int c, int i);
    void spoonBack(int c, int i);
    void pickPuri(int i, eng::Vec2 p);
    void carryPuri(eng::Vec2 p);
    void dip();
    void finishDish();

    eng::Sprite* plate_ = nullptr;
    std::vector<eng::Sprite*> puris_;
    std::vector<eng::Vec2> homes_;
    Bowl chutneys_[2];
    Bowl pani_;
    eng::Sprite* paniArrow_ = nullptr;

    int chutneyCount_ = 0;
    int hitPuri_ = 0;
    int carriedPuri_ = 0;  // index + 1
    int dipCount_ = 0;
    bool secondChutneyStarted_ = false;
};
