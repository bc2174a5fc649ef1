// The board that ends every dish, laid over the last kitchen screen. The success form marks the
// dish done as it opens, lists the instructions beside the recorded ratings, fills its bar and
// pays the reward on its button; the failure form shows the lists with the last rating in red,
// stamps the page and pays nothing. Both leave for the level book after a full-screen advert.
#pragma once

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/widgets.h"

class CoinCount;

class ScoreBoardView : public eng::Layer {
public:
    ENG_CLASS(ScoreBoardView)
    static eng::Scene* createScene();
    static ScoreBoardView* create();
    bool init() override;

    // The tally of the success form.
    void update(float dt) override;
    virtual void onKeyReleased(int keyCode, eng::Event* event);
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event);
    void onTouchesMoved(eng::Touch* touch, eng::Event* event);
    void onTouchesEnded(eng::Touch* touch, eng::Event* event);

    // The coin flight from the reward panel to the coin box.
    void AddCoinFromShop();

    void Start_Vocal(float dt = 0);
    void EnableKeyBack(float dt = 0);
    void DisableKeyBack();
    void EnableTouch();
    void DisableTouch();
    void ToolTouchEnd();
    void ShowOnShare();
    void HideOnShare();
    void LevelScreenReplace();
    void Appreciation();
    void CoinMove();

    bool isFailureForm() const { return failure_; }
    int reward() const { return reward_; }
    int labelStepValue() const { return labelStep_; }
    eng::Sprite* busyMarker() const { return busy_; }
    eng::Sprite* page() const { return page_; }
    eng::Sprite* okButton() const { return okButton_; }
    eng::Sprite* failureButton() const { return failButton_; }
    eng::Sprite* rewardPanel() const { return rewardPanel_; }
    eng::Sprite* stamp() const { return stamp_; }
    eng::ProgressTimer* bar() const { return bar_; }
    eng::Label* percentLabel() const { return percentLabel_; }
    eng::Label* rewardLabel() const { return rewardLabel_; }
    eng::Label* title() const { return title_; }
    const std::vector<eng::Label*>& instructionLabels() const { return instructionLabels_; }
    const std::vector<eng::Label*>& ratingLabels() const { return ratingLabels_; }
    CoinCount* coinBox() const { return coinBox_; }

private:
    bool busy() const;
    void addCoinBox();
    void addPageAndLists(float pageX);
    eng::Label* addLabel(eng::Node* parent, const std::string& text, float size, eng::Color3B colour,
                         eng::Vec2 at);
    void buildSuccess();
    void buildFailure();
    void reveal();
    void revealFailure();
    void revealRatings(float jump);
    void showReward();
    void leave();

    eng::KeyboardListener* keyListener_ = nullptr;
    eng::TouchListener* touchListener_ = nullptr;
    eng::Node* dragged_ = nullptr;  // never set
    eng::Sprite* busy_ = nullptr;   // while it runs an action, taps are ignored
    eng::Vec2 lastTouch_;
    int reward_ = 0;
    int spare_ = 0;
    unsigned effectId_ = 0;
    int labelStep_ = 0;
    int shownPercent_ = 0;  // the figure the percent label shows
    eng::Sprite* stamp_ = nullptr;
    eng::Sprite* failButton_ = nullptr;
    eng::Sprite* page_ = nullptr;
    eng::Sprite* ornament_ = nullptr;
    eng::Sprite* divider_ = nullptr;
    std::vector<eng::Label*> instructionLabels_;
    std::vector<eng::Label*> ratingLabels_;
    std::vector<eng::Label*> spareLabels_;
    eng::Label* title_ = nullptr;
    eng::ProgressTimer* bar_ = nullptr;
    eng::Sprite* barBack_ = nullptr;
    double runningTotal_ = 0;
    eng::Sprite* scoreCaption_ = nullptr;
    eng::Label* percentLabel_ = nullptr;  // its tag holds the figure shown
    eng::Sprite* rewardPanel_ = nullptr;
    eng::Sprite* okButton_ = nullptr;
    eng::Label* rewardLabel_ = nullptr;
    eng::Sprite* spinningCoin_ = nullptr;

    bool failure_ = false;
    CoinCount* coinBox_ = nullptr;
    std::vector<std::string> ratings_;  // the recorded captions as the board opened
    size_t instructionCount_ = 0;
    float barWeight_ = 0;
};

// The dish names of the board's title, in book order ("" outside 0..12).
const char* dishTitle(int dish);
