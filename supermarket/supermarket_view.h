// The supermarket: the chosen dish's goods on the shelves and its shopping list on a paged panel.
// Dragging the right item onto its list entry buys it the moment the two first touch; a complete
// list leads on to the dish's first kitchen screen.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/sprite.h"

class SupermarketView1 : public eng::Layer {
public:
    ENG_CLASS(SupermarketView1)
    static constexpr int kMaxEntries = 150;

    static eng::Scene* createScene();
    static SupermarketView1* create();
    ~SupermarketView1() override;

    void update(float dt) override;
    bool init() override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    virtual bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    void ToolTouchEnd();
    void ViewComplet();
    void ViewNextPrvBtnWork(int page);
    void EnableKeyBack();

    // Part of the screen shape; nothing here calls them.
    void Start_Vocal();
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void HideOnShare();
    void ShowOnShare();
    void LevelScreenReplace();
    void Appreciation();
    int Nevigation(int value);
    // A sprite of the picture; with clearBlack every exactly opaque black pixel becomes clear.
    eng::Sprite* getSprite(const std::string& file, bool clearBlack);

    // For tests and tools that look inside the screen.
    eng::Sprite* background() const { return background_; }
    eng::Sprite* movingHint() const { return hint_; }
    const eng::RefVector<eng::Sprite>& shelfSprites() const { return shelfSprites_; }
    eng::Layer* listPanelLayer() const { return listLayer_; }
    eng::Sprite* listPanel() const { return panel_; }
    eng::Sprite* nextPageButton() const { return nextButton_; }
    eng::Sprite* previousPageButton() const { return prevButton_; }
    int entryCount() const { return int(listImages_.size()); }
    eng::Sprite* entry(int i) const { return i >= 0 && i < kMaxEntries ? entries_[i] : nullptr; }
    eng::Sprite* backPlate(int i) const { return i >= 0 && i < kMaxEntries ? plates_[i] : nullptr; }
    eng::Vec2 slotPoint(int k) const { return slots_[k & 3]; }
    int pageIndex() const { return page_; }
    int lastIndex() const { return lastIndex_; }
    eng::Sprite* dragCopy() const { return dragCopy_; }
    bool isDragging() const { return dragging_; }
    int pickedIndex() const { return picked_; }
    bool isBusy() const;

private:
    void busyLock(double seconds);
    void storeTouch(eng::Touch* touch);
    bool pageButtonHit(eng::Sprite* button) const;
    void nextPage();
    void previousPage();
    void pick();
    void buy(int i);
    void shortOfCoins();
    void jumpBack();
    // The bought item flies to entry i and lands after the given time; then the entry shows bought.
    void fly(eng::Sprite* item, int i, double seconds);
    // A pick during a flight: the flight goes on with a sprite of its own, the drag copy is free.
    void handOverFlight();
    void completion();
    void buildMovingHint();

    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::Sprite* background_ = nullptr;
    eng::Vec2 touch_;
    eng::Sprite* hint_ = nullptr;
    std::vector<std::string> shelfImages_;
    eng::RefVector<eng::Sprite> shelfSprites_;
    std::vector<eng::Vec2> shelfPositions_;
    std::vector<std::string> listImages_;
    eng::Layer* listLayer_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* nextButton_ = nullptr;
    eng::Sprite* prevButton_ = nullptr;
    eng::Sprite* entries_[kMaxEntries] = {};
    eng::Sprite* plates_[kMaxEntries] = {};
    eng::Vec2 slots_[4];
    int page_ = 0;
    int lastIndex_ = 3;
    eng::Sprite* dragCopy_ = nullptr;
    bool dragging_ = false;
    int picked_ = 0;
    unsigned effectId_ = 0;
    // Entries paid for; an entry shows bought (opacity 255) only once its item has landed.
    bool paid_[kMaxEntries] = {};
    int flightEntry_ = -1;  // the entry the drag copy is flying to, or -1
};
