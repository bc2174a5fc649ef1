// The more-apps button: hidden until the service allows it and its picture is a readable file,
// then shown; a tap asks the Java part for its offer and still reaches the screen below.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/level_screen.h"
#include "frame/more_app_btn.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using eng::testing::DriverOptions;

namespace {

// Runs the button in a driven engine scene, one frame at a time, and judges it by its visibility,
// the picture name it holds and the Java calls that offers() counts. The tests steer it through
// two globals, MoreAppPath and isMoreAppShowFromService, and through files placed in the driver's
// resources directory. The fixture lays the button over a layer that counts touches, so one tap
// shows both whether the button answered and whether the touch went on. The last test builds
// LevelScreen instead, to check the button inside a scaled layer.
int offers() { return game_testing::javaCalls("MoreAppBTNOnClickListenerF"); }

class MoreApps : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Scene* scene = eng::Scene::create();
        screen = eng::Layer::create();
        scene->addChild(screen);
        auto* l = eng::TouchListener::create();
        // Counts the touch, then claims it by returning true. The button sits above this layer, so
        // the count grows only if the button lets the touch through.
        l->onTouchBegan = [this](eng::Touch*, eng::Event*) { return ++screenTouches, true; };
        d.engine().events().addListenerWithSceneGraphPriority(l, screen);
        button = MoreAppBTNCommon::create();
        screen->addChild(button, 100);
        button->button()->setPosition(1080, 660);
        d.run(scene);
        d.frame();
        // Only the path is made here; the file is absent until a test calls addResource.
        picture = d.resourcesDir() + "/more_button.png";
    }
    bool shown() const { return button->button()->isVisible(); }

    Driver d;
    eng::Layer* screen = nullptr;
    MoreAppBTNCommon* button = nullptr;
    std::string picture;
    int screenTouches = 0;
};

TEST_F(MoreApps, ShowsOnceTheServiceAllowsItAndThePictureArrives) {
    MoreAppPath = picture;
    isMoreAppShowFromService = true;
    // Permission alone, over several frames, must not show the button; once the file exists, a
    // single frame is enough.
    d.frame(5);
    EXPECT_FALSE(shown());
    d.addResource("more_button.png", "picture");
    d.frame();
    EXPECT_TRUE(shown());
    EXPECT_EQ(button->button()->pictureName(), picture);
    // Once shown, the button stops its per-frame check.
    EXPECT_FALSE(button->isUpdateScheduled());
}

TEST_F(MoreApps, APathThatIsNoReadableFileShowsNothing) {
    d.addResource("more_button.png", "picture");
    std::filesystem::create_directory(d.resourcesDir() + "/folder.png");
    struct Case {
        const char* what;
        std::string path;
        bool service;
        bool shows;
    };
    const Case cases[] = {
        {"a picture file", picture, true, true},
        {"the service not asking", picture, false, false},
        {"no path", "", true, false},
        {"a missing file", d.resourcesDir() + "/none.png", true, false},
        {"a directory", d.resourcesDir() + "/folder.png", true, false},
        {"a device", "/dev/null", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MoreAppPath = c.path;
        isMoreAppShowFromService = c.service;
        // Each row needs a fresh button, because one that has been shown no longer updates and
        // would stay visible in the rows that expect nothing.
        MoreAppBTNCommon* b = MoreAppBTNCommon::create();
        screen->addChild(b, 100);
        d.frame(2);
        EXPECT_EQ(b->button()->isVisible(), c.shows);
        EXPECT_EQ(b->button()->pictureName(), c.shows ? c.path : "");
        b->removeFromParent();
    }
    if (geteuid() != 0) {  // root reads any file
        const std::string locked = d.resourcesDir() + "/locked.png";
        d.addResource("locked.png", "picture");
        chmod(locked.c_str(), 0);
        MoreAppPath = locked;
        EXPECT_FALSE(MoreAppBTNCommon::pictureReady());
    }
}

TEST_F(MoreApps, ATapAsksForTheOfferOnlyWhenShownAndReachesTheScreen) {
    d.tap(eng::Vec2(1080, 660));
    EXPECT_EQ(offers(), 0);
    EXPECT_EQ(screenTouches, 1);

    d.addResource("more_button.png", "picture");
    MoreAppPath = picture;
    isMoreAppShowFromService = true;
    d.frame();
    ASSERT_TRUE(shown());
    d.tap(Driver::tapPoint(button->button()));
    EXPECT_EQ(offers(), 1);
    EXPECT_TRUE(d.logs().contains("imgMoreAppBTN Touch"));
    EXPECT_EQ(screenTouches, 2);
    // This point misses the button, so the count of offers stays at 1.
    d.tap(eng::Vec2(200, 200));
    EXPECT_EQ(offers(), 1);
}

TEST(MoreAppsInTheBook, ItsPlaceAnswersThroughTheBooksNarrowedLayer) {
    Driver d;
    isIphone5 = true;
    I5_Width = 120;
    d.addResource("more_button.png", "picture");
    MoreAppPath = d.resourcesDir() + "/more_button.png";
    isMoreAppShowFromService = true;
    d.run(LevelScreen::createScene());
    d.frame();
    auto* book = dynamic_cast<LevelScreen*>(d.findClass("LevelScreen"));
    ASSERT_NE(book, nullptr);
    ASSERT_NE(book->moreApps(), nullptr);
    EXPECT_EQ(book->moreApps()->button()->position(), eng::Vec2(1060, 620));
    EXPECT_TRUE(book->moreApps()->button()->isVisible());
    // The layer is narrowed to 0.8 in x about 512, so the button's x of 1060 appears at 512 + 548
    // * 0.8 = 950.4; y is unchanged.
    d.tap(eng::Vec2(512 + (1060 - 512) * 0.8f, 620));
    EXPECT_EQ(offers(), 1);
}

}  // namespace
