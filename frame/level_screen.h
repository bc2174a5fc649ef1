// The level book: four pages turned about their left edge, two spreads of priced dish entries with
// their done stars, the coin box, the home button, the arrows and the more-apps button. The book
// opens by turning its first page; the arrows or a drag turn between the spreads; a tap on an
// entry pays the dish and leads to the supermarket, or opens the reward popup when coins are short.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/sprite.h"

class MoreAppBTNCommon;

class LevelScreen : public eng::Layer {
public:
    ENG_CLASS(LevelScreen)
    static constexpr int kMaxPages = 100;
    static constexpr int kMaxEntries = 100;  // per page side
    static constexpr int kPageSprites = 20;
    static constexpr int kTopPageZ = 64;     // page count + 60

    static eng::Scene* createScene();
    static LevelScreen* create();
    LevelScreen();
    ~LevelScreen() override;
    bool init() override;

    // The page placement, turn and settle steps; fixed steps per frame.
    void update(float dt) override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    // Building.
    void setObjects();
    void Create_BookPage();
    void ChangePageTexture();
    void ShowHint();
    // The stored done flag of the dish with that level id (10..130); false for any other id.
    static bool CheckViewDone(int levelId);

    // Turning and choosing.
    void Next_Jump(int from, int to);
    void Prev_Jump(int from, int to);
    void reset_NextOn(float dt = 0);
    void reset_PrevOn(float dt = 0);
    void Enable_Next(float dt = 0);
    void Enable_Prev(float dt = 0);
    void Nevigation(int levelId);

    // The screen shape.
    void Start_Vocal(float dt = 0);
    void EnableTouch(float dt = 0);
    void DisableTouch();
    void EnableKeyBack(float dt = 0);
    void DisableKeyBack();
    void ToolTouchEnd();
    void ShowOnShare();
    void HideOnShare();
    void Appreciation();
    void LevelScreenReplace();

    // For tests and tools that look inside the book.
    bool isBusy() const;
    eng::Sprite* background() const { return background_; }
    eng::Sprite* homeButton() const { return homeButton_; }
    eng::Sprite* nextArrow() const { return nextArrow_; }
    eng::Sprite* prevArrow() const { return prevArrow_; }
    eng::Layer* bookLayer() const { return bookLayer_; }
    eng::Sprite* cover() const { return cover_; }
    eng::Sprite* page(int i) const { return i >= 0 && i < pageCount_ ? pages_[i] : nullptr; }
    int pageCount() const { return pageCount_; }
    int frontCount(int page) const;
    int backCount(int page) const;
    eng::Sprite* frontEntry(int page, int n) const;
    eng::Sprite* backEntry(int page, int n) const;
    int frontLevelId(int page, int n) const;
    int backLevelId(int page, int n) const;
    int currentSpread() const { return currentSpread_; }
    int movingPage() const { return movingPage_; }
    int dragPage() const { return dragPage_; }
    bool isHintMode() const { return hintMode_; }
    bool isSettling() const { return settling_; }
    bool isTurning() const { return forwardTurn_ || backTurn_; }
    eng::TouchListener* touchListener() const { return touchListener_; }
    eng::KeyboardListener* keyListener() const { return keyListener_; }
    MoreAppBTNCommon* moreApps() const { return moreApps_; }

private:
    void storeTouch(eng::Touch* touch);
    void placePages();
    // Front entries show while their page lies on the right, back entries while it lies on the left.
    void showSides(int page);
    void raiseMovingPage();
    void land();
    void jump(int from, int to, bool left);
    void addEntryDecorations(eng::Sprite* entry, int levelId);
    // Whether the touch point lies on a visible entry of that page.
    bool entryHit(int page, eng::Sprite* entry) const;
    void mirroredSquash(eng::Sprite* entry);
    void flash(eng::Sprite* entry);
    // The tap on an entry, once it counts: pay and go, or the reward popup.
    void takeEntry(int levelId);
    void openRewardPopup();
    void leaveFor(eng::Scene* scene, float seconds);
    bool validPage(int p) const { return p >= 0 && p < pageCount_; }

    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Vec2 touch_;
    eng::Sprite* homeButton_ = nullptr;
    eng::Layer* bookLayer_ = nullptr;
    eng::Sprite* cover_ = nullptr;
    eng::Sprite* pages_[kPageSprites] = {};
    int pageCount_ = 4;
    int turnFrom_ = 0, turnTo_ = 0;
    bool forwardTurn_ = false, backTurn_ = false, dragArmed_ = false, settleLeft_ = false, settling_ = false;
    int movingPage_ = 3;
    int dragPage_ = 3;
    int currentSpread_ = -1;
    bool hintMode_ = false;
    eng::Sprite* nextArrow_ = nullptr;
    eng::Sprite* prevArrow_ = nullptr;
    eng::Vec2 lastTouch_, touchStart_;
    int pageDragBack_ = 0, pageDragForward_ = 0;

    // Entry tables, per page.
    std::vector<std::string> frontPictures_[kMaxPages];
    std::vector<int> frontOrders_[kMaxPages];
    std::vector<eng::Vec2> frontPositions_[kMaxPages];
    eng::Sprite* backSprites_[kMaxPages][kMaxEntries] = {};
    eng::Sprite* frontSprites_[kMaxPages][kMaxEntries] = {};
    std::vector<int> frontIds_[kMaxPages];
    std::vector<int> backIds_[kMaxPages];
    std::vector<std::string> backPictures_[kMaxPages];
    std::vector<int> backOrders_[kMaxPages];
    std::vector<eng::Vec3> backPositions_[kMaxPages];

    MoreAppBTNCommon* moreApps_ = nullptr;
};
