// The third pani puri kitchen screen: a potato peeled by rubbing, mashed on a plate and tipped into
// a pan, tomato, onion, chana and coriander poured in from four bowls, and the filling mixed.
#pragma once

#include <functional>
#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

// The peeling: the potato's skin is drawn once into a render texture laid over the peeled potato,
// and brush stamps erase it along the path of the held peeler. Hidden checkpoints on the potato
// decide when it is peeled; each one a stamp covers lengthens the peel strip hanging from the
// peeler, which breaks off and falls once it is long enough.
class PeelEraser {
public:
    struct Hooks {
        std::function<void(int)> showHint;  // 1: the peeler, 2: the potato
        std::function<void()> hideHint;
        std::function<void()> gone;    // the peeler has left after the last checkpoint
        std::function<void()> peeled;  // 1.3 s after the last checkpoint
    };

    PeelEraser() = default;
    PeelEraser(const PeelEraser&) = delete;
    PeelEraser& operator=(const PeelEraser&) = delete;

    // The skin layer (1024 x 768, at the window centre) on the screen at z, the strip on the
    // peeler. The peel sound waits while soundGate runs an action.
    void build(eng::Node* screen, eng::Sprite* peeler, eng::Node* soundGate, Hooks hooks, int z = 5);
    // The skin drawn into the skin layer where it stands; then it is hidden and the peeled potato shown.
    void prepare(eng::Sprite* skin, eng::Sprite* peeled);
    // A touch on the peeler takes it (on its way home too), while the potato is not yet peeled.
    // True when it did.
    bool grab(eng::Vec2 p);
    // A move of the held peeler from `previous` to `p` (the screen's space).
    void rub(eng::Vec2 p, eng::Vec2 previous);
    // The finger lifted: the peeler goes home (the kit's way back) and the strip drops.
    void release();

    bool held() const { return held_; }
    void letGo() { held_ = false; }
    bool peeled() const { return points_.empty(); }
    const std::vector<eng::Vec2>& checkpoints() const { return points_; }
    eng::RenderTexture* skin() const { return skin_; }
    eng::Sprite* strip() const { return strip_; }

    // Where the peeler rests before and after a hold.
    static eng::Vec2 home();
    // The 33 checkpoints on the potato, in order.
    static const std::vector<eng::Vec2>& allCheckpoints();

private:
    void stamp(eng::Vec2 at);
    void dropPiece();
    void complete();

    eng::Node* screen_ = nullptr;
    eng::Sprite* peeler_ = nullptr;
    eng::Node* soundGate_ = nullptr;
    eng::RenderTexture* skin_ = nullptr;
    eng::Sprite* strip_ = nullptr;
    eng::Sprite* skinPotato_ = nullptr;
    eng::RefPtr<eng::Sprite> brush_;  // the erasing stamp, drawn at each point of a stroke
    Hooks hooks_;
    kitchen::TableItems items_;  // the peeler's touch gate (retired once peeled) and way home
    std::vector<eng::Vec2> points_;
    bool held_ = false;
};

class PanipuriView1 : public kitchen::KitchenLayer {
public:
    ENG_CLASS(PanipuriView1)
    static eng::Scene* createScene();
    static PanipuriView1* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The end of a peeler hold; nothing otherwise.
    void ToolTouchEnd();
    // This screen has no settings overlay.
    void HideOnShare() {}
    void ShowOnShare() {}

    // Step state beyond the tool indices: the plate of mashed potato waits to be tipped into the pan.
    static constexpr int kPlateRaised = 12;

    const PeelEraser& eraser() const { return eraser_; }
    bool isPeelerHeld() const { return eraser_.held(); }
    int pageIndex() const { return f_.panel.page(); }
    eng::Sprite* bowl(int k) const { return bowls_[size_t(k - 4)]; }
    eng::Sprite* potato() const { return potato_; }

private:
    void buildProps();
    void buildBowls();
    void buildPanel();

    void toolEntry(int k);
    void tapObject(eng::Vec2 p);
    // The end of tool k's step: its plate plain, the star to its check mark, tool k dimmed, the next
    // tool made next (none when negative), and `then` after a busy lock of `lock` seconds.
    void toolDone(int k, bool burst, eng::Vec2 burstAt, int next, float lock, std::function<void()> then);
    void rate();

    void mash();
    void raisePlate();
    void tipIntoPan();
    eng::Sprite* tilt(int k);
    void pourBowl(int k);
    void tipBowl(int k);
    void bowlDone(int k);
    void mix();

    PeelEraser eraser_;
    eng::Sprite* board_ = nullptr;
    eng::Sprite* potatoSkin_ = nullptr;
    eng::Sprite* potato_ = nullptr;  // the peeled potato: its tag is the next mash picture
    eng::Sprite* peeler_ = nullptr;
    eng::Sprite* plate_ = nullptr;
    eng::Sprite* masher_ = nullptr;
    eng::Sprite* pan_ = nullptr;
    eng::Sprite* panFilling_ = nullptr;
    std::vector<eng::Sprite*> panToppings_;  // onion 1, onion 2, coriander 1, coriander 2
    eng::Sprite* panRim_ = nullptr;
    std::vector<eng::Sprite*> bowls_;        // tomato, onion, chana, coriander
    std::vector<eng::Sprite*> tomatoes_, chana_;
    std::vector<eng::Sprite*> onions_, leaves_;
    eng::Sprite* spoon_ = nullptr;
};
