// The main screen: the busy first second, the switches, the title's gate, the way to the level
// book, the back key and the banner squeeze.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/driver.h"
#include "frame/bridge/settings.h"
#include "frame/globals.h"
#include "frame/kit/round_fade.h"
#include "frame/main_screen.h"
#include "tests/game/package.h"
#include "tests/game/records.h"

using eng::testing::Driver;
using game_testing::withPackage;

namespace {

int javaCalls(const std::string& method) { return game_testing::javaCalls(method, true); }

// Each test gets a driver of its own and starts on the first frame where the main screen is found,
// so the waits below count from about the moment the screen was built. The raw screen pointer
// belongs to the scene found in SetUp. A test that replaces the scene or relaunches must look the
// screen up again before using it.
class Main : public ::testing::Test {
protected:
    void SetUp() override {
        d.launchGame();
        ASSERT_TRUE(d.until([&] { return d.sceneClass() == "MainScreen"; }, 120));
        screen = dynamic_cast<MainScreen*>(d.findClass("MainScreen"));
        ASSERT_NE(screen, nullptr);
    }
    // Lets the busy first second pass.
    void settle() { d.seconds(1.1); }
    void tapOn(eng::Node* n) { d.tap(Driver::tapPoint(n)); }
    int plays(const std::string& file) const { return game_testing::soundPlays(d, file); }
    // Walks the whole log forwards and keeps overwriting its result, so the latest matching play
    // wins. It returns null if the file was never played, so callers must first make sure that
    // there was a play.
    const eng::SoundEvent* lastPlay(const std::string& file) const {
        const eng::SoundEvent* last = nullptr;
        for (const eng::SoundEvent& e : d.audio().log())
            if (e.kind == eng::SoundEvent::Play && e.file == file) last = &e;
        return last;
    }

    Driver d{withPackage()};
    MainScreen* screen = nullptr;
};

}  // namespace

TEST_F(Main, FirstSecondOnlyThePrivacyLinkReacts) {
    gameconfig::setPrivacyPolicyUrl("https://privacy.example/game");
    // Ten frames are about a sixth of a second, well inside the busy first second.
    d.frame(10);
    tapOn(screen->musicSwitch());
    tapOn(screen->effectsSwitch());
    tapOn(screen->playButton());
    EXPECT_EQ(music, 1);
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(d.audio().currentMusic(), "");
    EXPECT_TRUE(d.logs().urls.empty());

    tapOn(screen->privacyLabel());
    ASSERT_EQ(d.logs().urls.size(), 1u);
    EXPECT_EQ(d.logs().urls[0].text, "https://privacy.example/game");
    // An accepted play tap would leave this screen after half a second, so a three-second wait
    // shows that the early tap was dropped and not merely delayed.
    d.seconds(3);
    EXPECT_EQ(d.sceneClass(), "MainScreen");

    // Later the link still opens the configured address, and only that.
    tapOn(screen->privacyLabel());
    ASSERT_EQ(d.logs().urls.size(), 2u);
    EXPECT_EQ(d.logs().urls[1].text, "https://privacy.example/game");
}

TEST_F(Main, PopupAndMusicAfterOneAndAHalfSeconds) {
    // The two waits bracket the moment: nothing yet at 1.4 s, both the call and the music at 1.6
    // s.
    d.seconds(1.4);
    EXPECT_EQ(javaCalls("mainScreenTrue"), 0);
    EXPECT_EQ(d.audio().currentMusic(), "");
    d.seconds(0.2);
    EXPECT_EQ(javaCalls("mainScreenTrue"), 1);
    EXPECT_EQ(d.audio().currentMusic(), "main screen music.mp3");
    EXPECT_TRUE(d.audio().isMusicPlaying());
}

TEST_F(Main, SwitchesToggleVolumesAndSurviveBackgroundAndForeground) {
    struct Case {
        const char* name;
        bool musicSwitch;
        const char* off;
        const char* on;
        // Turning the music off leaves the effects volume at 1, so the click is still played;
        // turning the effects off plays no click.
        bool tapSoundWhenTurnedOff;
    } cases[] = {
        {"music", true, "Setting_SoundOff.png", "Setting_SoundOn.png", true},
        {"effects", false, "Setting_VocalOff.png", "Setting_VocalOn.png", false},
    };
    settle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Sprite* sw = c.musicSwitch ? screen->musicSwitch() : screen->effectsSwitch();
        // A reference to the global itself, so every check below reads the value as the latest tap
        // left it.
        int& flag = c.musicSwitch ? music : effects;
        auto volume = [&] { return c.musicSwitch ? d.audio().backgroundMusicVolume() : d.audio().effectsVolume(); };
        auto other = [&] { return c.musicSwitch ? d.audio().effectsVolume() : d.audio().backgroundMusicVolume(); };

        // The log keeps growing through both rows, so clicks are counted as a difference from
        // here.
        int taps = plays("other button.mp3");
        tapOn(sw);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(volume(), 0);
        EXPECT_EQ(other(), 1);
        EXPECT_EQ(sw->pictureName(), c.off);
        EXPECT_EQ(plays("other button.mp3"), taps + (c.tapSoundWhenTurnedOff ? 1 : 0));

        // A second tap inside the half-second debounce is ignored.
        tapOn(sw);
        EXPECT_EQ(flag, 0);
        EXPECT_EQ(sw->pictureName(), c.off);

        // Going to the background silences both channels. Coming back must restore each by its own
        // switch: the one turned off stays at 0 while the other returns to 1.
        d.background();
        EXPECT_EQ(volume(), 0);
        EXPECT_EQ(other(), 0);
        d.foreground();
        EXPECT_EQ(volume(), 0);
        EXPECT_EQ(other(), 1);
        EXPECT_EQ(flag, 0);

        d.seconds(0.5);
        taps = plays("other button.mp3");
        tapOn(sw);
        EXPECT_EQ(flag, 1);
        EXPECT_EQ(volume(), 1);
        EXPECT_EQ(sw->pictureName(), c.on);
        // Must be an ASSERT: it guarantees that lastPlay below finds a play and does not return
        // null.
        ASSERT_EQ(plays("other button.mp3"), taps + 1);
        // The click of a switch turned on must be logged at full volume. For the effects switch
        // this means the volume is raised before the click is played; in the other order it would
        // be logged at 0.
        EXPECT_EQ(lastPlay("other button.mp3")->volume, c.musicSwitch ? d.audio().effectsVolume() : 1.0f);

        d.background();
        d.foreground();
        EXPECT_EQ(volume(), 1);
        d.seconds(0.6);
    }
    // The switches live in the globals only; neither key is written to the store.
    EXPECT_EQ(d.store().has("music"), false);
    EXPECT_EQ(d.store().has("effects"), false);
}

TEST_F(Main, ANewMainScreenShowsTheSwitchesAsLeft) {
    settle();
    tapOn(screen->musicSwitch());
    d.seconds(0.6);
    // Half volume is a value that neither switch position sets, so finding it unchanged later
    // proves that the new screen did not write it.
    d.audio().setEffectsVolume(0.5f);
    // Taken before the scene is replaced, because the old screen may not be touched afterwards.
    // The serial also tells the two screens apart if the new one should land at the same address.
    const uint64_t first = screen->serial();
    d.engine().director().replaceScene(MainScreen::createScene());
    d.frame();
    auto* again = dynamic_cast<MainScreen*>(d.findClass("MainScreen"));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->serial(), first);
    EXPECT_EQ(again->musicSwitch()->pictureName(), "Setting_SoundOff.png");
    EXPECT_EQ(again->effectsSwitch()->pictureName(), "Setting_VocalOn.png");
    EXPECT_EQ(d.audio().backgroundMusicVolume(), 0);
    EXPECT_EQ(d.audio().effectsVolume(), 0.5f);  // an effects switch that is on leaves the volume alone
    d.seconds(1.6);
    // The music is started even with its switch off; only the volume of 0 keeps it silent.
    EXPECT_EQ(d.audio().currentMusic(), "main screen music.mp3");
    EXPECT_EQ(d.audio().backgroundMusicVolume(), 0);
}

TEST_F(Main, TitleIgnoresTapsWhileItsSoundPlays) {
    ASSERT_EQ(plays("Pelmora.mp3"), 1);
    eng::Sprite* title = screen->title();
    EXPECT_EQ(title->tag(), MainScreen::kTitleBusyTag);
    d.seconds(2.5);
    tapOn(title);
    EXPECT_EQ(plays("Pelmora.mp3"), 1);
    EXPECT_EQ(d.sceneClass(), "MainScreen");

    d.seconds(1.7);  // 4.1 s after the build
    EXPECT_EQ(title->tag(), MainScreen::kTitleIdleTag);
    tapOn(title);
    EXPECT_EQ(plays("Pelmora.mp3"), 2);
    EXPECT_EQ(title->tag(), MainScreen::kTitleBusyTag);
    d.seconds(1.0);
    EXPECT_LT(title->scaleY(), 1.0f);  // squashing
    tapOn(title);
    EXPECT_EQ(plays("Pelmora.mp3"), 2);
    // 1.0 + 3.2 gives 4.2 s since the accepted tap; the ignored tap in between does not count.
    d.seconds(3.2);
    EXPECT_EQ(title->tag(), MainScreen::kTitleIdleTag);
}

TEST_F(Main, PlayLeadsToTheLevelBook) {
    struct Case {
        bool advertFlag;
        const char* transition;
        double duration;
    } cases[] = {
        {false, "TransitionRoundFade", 1.0},
        {true, "TransitionFade", 0.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transition);
        // The first row ended in the level book, so the second needs a fresh main screen and a new
        // pointer to it.
        if (c.advertFlag) {
            d.relaunch();
            ASSERT_TRUE(d.until([&] { return d.sceneClass() == "MainScreen"; }, 120));
            screen = dynamic_cast<MainScreen*>(d.findClass("MainScreen"));
        }
        // Set after the relaunch, so that the new process cannot start with the flag cleared
        // again.
        isshowFullAdAtLevelScreenFromService = c.advertFlag;
        d.seconds(2.5);  // the play button has grown in
        const int hides = javaCalls("hideMore");
        tapOn(screen->playButton());
        EXPECT_EQ(d.audio().currentMusic(), "level screen.mp3");
        EXPECT_EQ(javaCalls("hideMore"), hides + 1);
        EXPECT_NE(d.findVisible("ToolApplyParticle.plist"), nullptr);
        EXPECT_FALSE(screen->touchListener()->isEnabled());

        // Input stays off: a switch tap does nothing.
        tapOn(screen->musicSwitch());
        EXPECT_EQ(music, 1);

        // The transition is itself the running scene while it lasts. It has to be caught under
        // way, and the short fade of 0.1 s is over in about six frames.
        const bool turned = d.until([&] { return d.engine().director().runningScene()->isTransition(); }, 60);
        ASSERT_TRUE(turned);
        auto* t = dynamic_cast<eng::TransitionScene*>(d.engine().director().runningScene());
        EXPECT_EQ(t->className(), std::string(c.transition));
        EXPECT_DOUBLE_EQ(t->duration(), c.duration);
        EXPECT_EQ(javaCalls("showInterstitialAd"), c.advertFlag ? 1 : 0);
        EXPECT_TRUE(d.until([&] { return d.sceneClass() == "LevelScreen"; }, 120));
    }
}

TEST_F(Main, PlayContinuesHalfASecondAfterTheTap) {
    d.seconds(2.5);
    tapOn(screen->playButton());
    // 0.45 s is just short of the half second and 0.55 s just past it. By then the running scene
    // may be the transition or already the book, so the last check only asks that it is no longer
    // the main screen.
    d.seconds(0.45);
    EXPECT_EQ(d.sceneClass(), "MainScreen");
    d.seconds(0.1);
    EXPECT_NE(d.sceneClass(), "MainScreen");
}

TEST_F(Main, BackKeyCallsTheExitPromptFromTheFirstSecondOn) {
    // Half a second in, the back key is still ignored; the next wait brings the total to about 1.1
    // s.
    d.frame(30);
    d.back();
    EXPECT_EQ(javaCalls("getInstance"), 0);
    d.seconds(0.6);
    // This plain key press must not count as the back key, although the screen already answers
    // d.back() by now.
    d.key(4);
    d.frame();
    EXPECT_EQ(javaCalls("getInstance"), 0);
    d.back();
    EXPECT_EQ(javaCalls("getInstance"), 1);
    // A second press calls the prompt again: the first one leaves no lock behind.
    d.back();
    EXPECT_EQ(javaCalls("getInstance"), 2);
    EXPECT_EQ(d.sceneClass(), "MainScreen");
}

TEST_F(Main, BannerSqueezeOncePerProcess) {
    // The squeeze is not part of building the screen; it comes with the next frame, which also
    // sets the flag and ends the scheduled callback.
    EXPECT_FALSE(isFirstTimeScale);
    d.frame();
    eng::Scene* first = d.engine().director().runningScene();
    EXPECT_FLOAT_EQ(first->scaleY(), 0.85f);
    EXPECT_TRUE(isFirstTimeScale);
    EXPECT_FLOAT_EQ(d.store().getFloatForKey("Scale_Ratio"), 0.85f);
    EXPECT_FALSE(screen->isScheduled("ViewScaleFirstTime"));
    const uint64_t firstScreen = screen->serial();

    // Through the level book and back by its back key.
    d.store().setFloatForKey("Scale_Ratio", 1.0f);
    d.seconds(2.5);
    tapOn(screen->playButton());
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "LevelScreen"; }, 120));
    d.seconds(2.6);
    d.back();
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "MainScreen"; }, 180));
    d.frame(3);
    auto* again = dynamic_cast<MainScreen*>(d.findClass("MainScreen"));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->serial(), firstScreen);
    EXPECT_FLOAT_EQ(d.engine().director().runningScene()->scaleY(), 1.0f);
    EXPECT_FLOAT_EQ(d.store().getFloatForKey("Scale_Ratio"), 1.0f);
    // On the first screen the callback was gone once it had squeezed. Here it is still scheduled
    // after three frames, yet neither the scale nor the stored ratio has changed.
    EXPECT_TRUE(again->isScheduled("ViewScaleFirstTime"));

    // A new process squeezes its first main screen again.
    d.relaunch();
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "MainScreen"; }, 120));
    d.frame();
    EXPECT_FLOAT_EQ(d.engine().director().runningScene()->scaleY(), 0.85f);
    // The store last held 1, so 0.85 can only come from a new squeeze.
    EXPECT_FLOAT_EQ(d.store().getFloatForKey("Scale_Ratio"), 0.85f);
}

TEST_F(Main, TableItemsPopInAndMissingShadowsAreLeftOut) {
    // The items start at scale 0 and must all have reached full size by the check at 1.95 s.
    for (int i = 0; i < MainScreen::kTableItems; ++i) EXPECT_EQ(screen->tableItem(i)->scaleX(), 0) << i;
    // Items 0 and 5 have no shadow and give null, so code that goes through the shadows has to
    // check each one.
    EXPECT_EQ(screen->tableShadow(0), nullptr);
    EXPECT_EQ(screen->tableShadow(5), nullptr);
    ASSERT_NE(screen->tableShadow(1), nullptr);
    EXPECT_EQ(screen->tableShadow(1)->position(), eng::Vec2(39.5f, -28));
    EXPECT_EQ(screen->tableShadow(1)->localZ(), -1);
    EXPECT_EQ(screen->tableItem(1)->localZ(), 20);
    d.seconds(1.95);
    for (int i = 0; i < MainScreen::kTableItems; ++i) EXPECT_FLOAT_EQ(screen->tableItem(i)->scaleX(), 1.0f) << i;
}
