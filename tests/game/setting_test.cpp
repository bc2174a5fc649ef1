// The settings and exit overlay on a wide-screen kitchen screen: the question, the freeze and
// thaw of the screen, touch swallowing, and the way back to the level book.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using game_testing::withPackage;

namespace {

class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        I5_Width = 120;
        scene = eng::Scene::create();
        screen = eng::Layer::create();
        screen->setScaleX(0.8f);  // the wide-screen branch of a kitchen screen
        scene->addChild(screen);
        prop = eng::Sprite::create("prop.png");
        prop->setPosition(300, 300);
        screen->addChild(prop);
        prop->runAction(eng::RepeatForever::create(eng::MoveBy::create(1, eng::Vec2(1, 0))));
        auto* l = eng::TouchListener::create();
        l->onTouchBegan = [this](eng::Touch*, eng::Event*) { return ++screenTouches, true; };
        d.engine().events().addListenerWithSceneGraphPriority(l, screen);
        panel = SettingPanel::create();
        screen->addChild(panel, 20000);
        setting = panel;
        d.run(scene);
        d.frame();
        loop = d.audio().playEffect("stove.mp3", true);
        d.audio().playBackgroundMusic("theme.mp3");
    }

    void tapOn(eng::Node* n) { d.tap(Driver::tapPoint(n)); }
    bool open() const { return panel->popupLayer()->position().y == 0; }
    bool closed() const { return panel->popupLayer()->position().y == 1500 && panel->homeButton()->opacity() == 255; }
    bool frozen() const { return screen->isPaused() && prop->isPaused() && d.audio().isPaused(loop); }
    bool running() const { return !screen->isPaused() && !prop->isPaused() && d.audio().isPlaying(loop); }
    int plays(const std::string& file) { return game_testing::soundPlays(d, file); }
    int adverts() { return game_testing::javaCalls("showInterstitialAd"); }
    // Frames until cond holds.
    int framesUntil(const std::function<bool()>& cond, int cap = 600) {
        for (int f = 1; f <= cap; ++f) {
            d.frame();
            if (cond()) return f;
        }
        return -1;
    }

    Driver d{withPackage()};
    eng::Scene* scene = nullptr;
    eng::Layer* screen = nullptr;
    eng::Sprite* prop = nullptr;
    SettingPanel* panel = nullptr;
    unsigned loop = 0;
    int screenTouches = 0;
};

TEST_F(Overlay, HomeButtonSitsNearTheLeftEdgeOfTheScaledScreen) {
    const eng::Rect box = panel->homeButton()->worldBoundingBox();
    EXPECT_NEAR(box.midX(), 512 + 0.8f * (-60 - 512), 0.01);
    EXPECT_GT(box.minX(), 0);
    EXPECT_NEAR(box.midY(), 708, 0.01);
    EXPECT_TRUE(closed());
}

// Home opens the question at once; the screen and its sounds freeze 1 s later; no closes it
// 0.6 s after the tap and the screen thaws 1 s after the close.
TEST_F(Overlay, NoClosesTheQuestionAndTheScreenThaws) {
    tapOn(panel->homeButton());
    EXPECT_EQ(screenTouches, 0);
    EXPECT_TRUE(open());
    EXPECT_TRUE(panel->swallowsTouches());
    EXPECT_EQ(panel->homeButton()->opacity(), 254);
    EXPECT_EQ(panel->dimBackground()->scale(), 5.0f);
    EXPECT_EQ(plays("your entry effect sound"), 1);
    EXPECT_EQ(plays("common pick.mp3"), 1);

    // Frames count from the frame that delivered the tap (two frames for a tap).
    const int freezeAt = framesUntil([&] { return frozen(); }) + 2;
    EXPECT_EQ(freezeAt, 1 + 60);
    EXPECT_FALSE(panel->isPaused());
    EXPECT_TRUE(d.audio().isMusicPlaying());

    // While open, the screen below gets nothing.
    d.tap({700, 100});
    EXPECT_EQ(screenTouches, 0);

    tapOn(panel->noButton());
    EXPECT_FALSE(panel->swallowsTouches());
    const int closeAt = framesUntil([&] { return closed(); }) + 2;
    EXPECT_EQ(closeAt, 1 + 36 + 1);  // the close's zero-length move lands a frame later
    EXPECT_EQ(panel->dimBackground()->scale(), 0.0f);
    EXPECT_EQ(plays("your exit effect sound"), 1);
    EXPECT_TRUE(frozen());
    const int thawAt = framesUntil([&] { return running(); }) + closeAt;
    EXPECT_EQ(thawAt, 1 + 36 + 60);

    d.tap({700, 100});
    EXPECT_EQ(screenTouches, 1);
    EXPECT_EQ(d.sceneClass(), "Layer");
}

// Yes closes the question after 0.6 s, the screen thaws at 1.6 s, and at 1.7 s the advert and
// the round fade to the level book follow; nothing can be tapped in between.
TEST_F(Overlay, YesLeavesForTheLevelBook) {
    tapOn(panel->homeButton());
    d.seconds(1.2);
    ASSERT_TRUE(frozen());
    tapOn(panel->yesButton());
    EXPECT_TRUE(panel->isLeaving());
    tapOn(panel->noButton());
    tapOn(panel->homeButton());
    EXPECT_EQ(plays("common pick.mp3"), 2);
    EXPECT_TRUE(panel->isLeaving());

    // Frames count from the frame that delivered the yes tap (three taps of two frames).
    const int closeAt = framesUntil([&] { return closed(); }) + 6;
    EXPECT_EQ(closeAt, 1 + 36 + 1);
    EXPECT_EQ(adverts(), 0);
    const int thawAt = framesUntil([&] { return running(); }) + closeAt;
    EXPECT_EQ(thawAt, 1 + 36 + 60);
    EXPECT_EQ(adverts(), 0);
    d.frame(1 + 101 - thawAt);  // the leaving is due 1.7 s after the tap
    EXPECT_EQ(adverts(), 0);
    d.frame();
    EXPECT_EQ(adverts(), 1);
    EXPECT_FALSE(d.audio().isPlaying(loop));
    EXPECT_NE(d.sceneClass().find("Transition"), std::string::npos);
    EXPECT_TRUE(d.until([&] { return d.sceneClass() == "LevelScreen"; }, 30));
    EXPECT_EQ(adverts(), 1);
}

// Only a home button on view answers: hidden by HideOnShare, or on an overlay that is hidden, it
// takes no tap, the question stays parked and the screen below gets the touch.
TEST_F(Overlay, OnlyAHomeButtonOnViewOpensTheQuestion) {
    const struct {
        const char* what;
        bool overlayShown, homeShown, opens;
    } rows[] = {
        {"home button hidden", true, false, false},
        {"overlay hidden", false, true, false},
        {"both hidden", false, false, false},
        {"both on view", true, true, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        panel->setVisible(r.overlayShown);
        panel->homeButton()->setVisible(r.homeShown);
        const int touches = screenTouches;
        tapOn(panel->homeButton());
        EXPECT_EQ(open(), r.opens);
        EXPECT_EQ(panel->swallowsTouches(), r.opens);
        EXPECT_EQ(screenTouches, touches + (r.opens ? 0 : 1));
        EXPECT_EQ(plays("your entry effect sound"), r.opens ? 1 : 0);
        d.seconds(1.2);
        EXPECT_EQ(frozen(), r.opens);
        EXPECT_EQ(running(), !r.opens);
    }
    tapOn(panel->noButton());
    d.seconds(1.7);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(running());
}

TEST_F(Overlay, SecondHomeTapAndTheBackKeyDoNothing) {
    d.back();
    d.seconds(1.5);
    d.back();
    EXPECT_TRUE(closed());

    tapOn(panel->homeButton());
    tapOn(panel->homeButton());
    d.seconds(1.5);
    tapOn(panel->homeButton());
    EXPECT_EQ(plays("common pick.mp3"), 1);
    EXPECT_EQ(plays("your entry effect sound"), 1);
    d.back();
    EXPECT_TRUE(open());
}

// The global is cleared with its overlay, and the calls through it are then harmless.
TEST_F(Overlay, HidingThroughTheGlobalIsSafeAfterTheScreenGoes) {
    hideSettingOnShare();
    EXPECT_FALSE(panel->homeButton()->isVisible());
    showSettingOnShare();
    EXPECT_TRUE(panel->homeButton()->isVisible());
    panel->HideOnShare();
    panel->ToolTouchEnd();
    EXPECT_TRUE(panel->homeButton()->isVisible());

    d.engine().director().replaceScene(eng::Scene::create());
    d.frame(3);
    EXPECT_EQ(setting, nullptr);
    hideSettingOnShare();
    showSettingOnShare();
    parkSettingOffScreen();
}

}  // namespace
