// The first samosa screen played by the test driver, aiming at nodes by picture name. Pictures are
// the engine's 80 x 80 placeholders.
#include "dishes/samosa/samosa_view.h"

#include "engine/testing/driver.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/samosa_driving.h"

using namespace samosa_testing;

namespace {

class SamosaScreen : public SamosaDriving {
protected:
    static std::string toolPicture(int k) { return picture("Samosa_1_panelItme_%d.png", k + 1); }

    void start(bool guided) {
        view = SamosaDriving::start<SamosaView>(guided, "SamosaView");
        ASSERT_NE(view, nullptr);
    }

    void tapTool(int k) { tapShown(toolPicture(k)); }

    // Here touch is back once the busy lock is over too.
    void waitTouch() {
        ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled() && !f().gate.busy(); }, 600));
    }
    // The moment a meter step may be stopped: at a marker height in normal play, when the guided
    // meter has stopped itself (and touch is back) in guided play.
    void stopPoint(bool guided, float y) {
        if (guided)
            waitTouch();
        else
            waitMarker(y);
    }

    // Plays the screen from its start up to the pan waiting to be carried to the bowl, or up to
    // the moment tool `upTo` may be taken.
    void play(bool guided, const std::vector<float>& stops, int upTo = 11) {
        size_t meterStep = 0;
        auto stop = [&] { stopPoint(guided, stops[meterStep++]); };

        d.seconds(2.5);
        tapTool(0);  // stove
        d.seconds(4.2);
        tapTool(1);  // pan
        d.seconds(4.2);
        EXPECT_TRUE(arrowAt(kitchen::S(451, 330)));
        tapShown("BurgerView2StoveImgBtn.png");  // knob on
        d.seconds(0.6);
        EXPECT_TRUE(arrowOnTool(2));

        if (upTo == 2) return;
        tapTool(2);  // oil
        d.seconds(1.6);
        stop();
        if (guided) {
            EXPECT_TRUE(arrowAt(kitchen::S(640, 607)));
        }
        tapShown("BurgerViewMainOilBottle.png");
        d.seconds(4.8);

        const char* bowls[] = {"SamosaView_Move_potatobowl.png", "SamosaView_Move_onionbowl.png",
                               "SamosaView_Move_greenchillibowl.png", "SamosaView_Move_corienderbowl.png"};
        for (int k = 3; k <= 6; ++k) {
            if (k == 4) {
                // Tool 4 waits on the next page: the arrow comes only once it is opened.
                EXPECT_FALSE(arrowOnTool(4));
                EXPECT_GT(f().panel.nextButton()->numberOfRunningActions(), 0);  // the pulse
                waitTouch();  // the re-hint of the advance holds touch for 1 s
                tapShown("CommonPaneldownBtn.png");
                EXPECT_EQ(f().panel.nextButton()->numberOfRunningActions(), 0);
                d.seconds(1.0);
                EXPECT_TRUE(arrowOnTool(4));
            }
            if (k == upTo) return;
            tapTool(k);
            d.seconds(1.0);
            if (k == 3 && !guided) {
                tapShown("CommonPaneldownBtn.png");  // no paging while a tool is in use
                EXPECT_EQ(f().panel.page(), 0);
                EXPECT_FALSE(f().panel.isShown(4));
            }
            stop();
            if (guided) {
                EXPECT_TRUE(arrowAt(kitchen::S(365, 616)));
            }
            tapShown(bowls[k - 3]);
            d.seconds(k == 3 ? 4.8 : 5.8);
        }

        for (int k = 7; k <= 8; ++k) {
            if (k == upTo) return;
            if (k == 8) {
                waitTouch();
                tapShown("CommonPaneldownBtn.png");
                d.seconds(1.0);
            }
            tapTool(k);
            d.seconds(0.8);
            EXPECT_TRUE(arrowAt(kitchen::S(307, 483)));
            eng::Node* spoon = shown("samosa_red_chilli_spoon.png");
            ASSERT_NE(spoon, nullptr);
            EXPECT_NE(dragUntil(spoon, world(644, 598), [&] { return spoon->opacity() == 250; }), 0u);
            d.seconds(1.0);
            stop();
            d.tap(Driver::tapPoint(spoon));
            d.seconds(4.8);
        }

        if (upTo == 9) return;
        tapTool(9);  // salt: press and hold
        d.seconds(1.0);
        Vec2 shaker = Driver::tapPoint(shown("BurgerViewMainSolat.png"));
        d.down(shaker);
        d.frame();
        if (guided)
            ASSERT_TRUE(d.until([&] { return !f().meter.ticking(); }, 600));
        else
            waitMarker(stops[meterStep++]);
        d.up(shaker);
        d.frame();
        d.seconds(4.8);

        if (upTo == 10) return;
        tapTool(10);  // mixer
        stop();
        if (guided) {
            EXPECT_TRUE(arrowAt(kitchen::S(639, 633)));
        }
        tapShown("SamosaView_Move_mixer.png");
        d.seconds(6.8);
        EXPECT_TRUE(arrowAt(kitchen::S(451, 330)));

        tapShown("BurgerView2StoveImgBtn.png");  // knob off
        d.seconds(2.6);
        EXPECT_TRUE(arrowAt(kitchen::S(321, 437)));
    }

    // Carries the pan onto the bowl; returns the frame of the drop.
    uint64_t pourIntoBowl() {
        eng::Node* pan = shown("BurgerView2PanImg.png");
        if (!pan) return 0;
        return dragUntil(pan, world(649, 520), [&] { return pan->opacity() == 250; });
    }

    // A fresh screen played on to the red chilli spoon at its rest; the spoon (null: not on view).
    eng::Node* redSpoonOut() {
        start(false);
        play(false, {520, 520, 520, 520, 520}, 7);
        tapTool(7);
        d.seconds(0.8);
        return shown("samosa_red_chilli_spoon.png");
    }

    SamosaView* view = nullptr;
};

}  // namespace

TEST_F(SamosaScreen, NormalPlayRecordsEachMeterStepAndHandsOver) {
    start(false);
    EXPECT_EQ(setting->scale(), 1.0f);
    // oil, potato (stopped early), onion, chilli, coriander, red chilli, sugar, salt (high), mixer
    play(false, {520, 320, 520, 520, 520, 520, 520, 545, 520});
    expectRatings({kPerfect, kLow, kPerfect, kPerfect, kPerfect, kPerfect, kPerfect, kGreat, kPerfect});

    uint64_t dropped = pourIntoBowl();
    ASSERT_NE(dropped, 0u);
    EXPECT_TRUE(d.until([&] { return d.sceneClass() != "SamosaView"; }, 200));
    EXPECT_EQ(d.frameCount() - dropped, 90u);  // 1.5 s after the filling is poured
    EXPECT_FALSE(ViewFail);
}

TEST_F(SamosaScreen, GuidedPlayStopsEveryMeterAtPerfect) {
    start(true);
    play(true, std::vector<float>(9, 0));
    // The salt press held until the marker stopped itself counts as the ninth.
    expectRatings(std::vector<std::set<std::string>>(9, kPerfect));
    EXPECT_EQ(setting->scale(), 0.0f);  // the settings button never shows in guided play
    ASSERT_NE(pourIntoBowl(), 0u);
    d.seconds(1.6);
    EXPECT_NE(d.sceneClass(), "SamosaView");
}

TEST_F(SamosaScreen, OpeningIgnoresTouchesUntilTheFirstArrow) {
    start(false);
    d.seconds(2.0);
    tapTool(0);
    EXPECT_FALSE(f().toolInUse);
    EXPECT_FALSE(arrowOnTool(0));
    d.seconds(0.5);
    EXPECT_TRUE(arrowOnTool(0));
    d.back();
    EXPECT_EQ(d.sceneClass(), "SamosaView");
    tapTool(0);
    EXPECT_TRUE(f().toolInUse);
}

TEST_F(SamosaScreen, WrongToolShakesAndChangesNothing) {
    start(false);
    d.seconds(2.5);
    eng::Node* pan = shown(toolPicture(1));
    Vec2 rest = pan->position();
    d.audio().clearLog();
    tapTool(1);
    bool vibrated = false;
    for (const eng::SoundEvent& e : d.audio().log()) vibrated |= e.kind == eng::SoundEvent::Play && e.file == "Vibrate sound.mp3";
    EXPECT_TRUE(vibrated);
    EXPECT_NE(pan->position(), rest);  // mid-shake
    d.seconds(0.5);
    EXPECT_EQ(pan->position(), rest);
    EXPECT_FALSE(f().toolInUse);
    EXPECT_EQ(pan->tag(), -1);
    tapTool(0);
    EXPECT_TRUE(f().toolInUse);
}

TEST_F(SamosaScreen, TapsInTheSecondsAfterAStepAreIgnored) {
    start(false);
    d.seconds(2.5);
    tapTool(0);
    d.seconds(0.5);  // the stove step is done: touch off for 3.2 s, busy for 3.6 s
    d.seconds(1.0);
    EXPECT_FALSE(f().gate.touchEnabled());
    EXPECT_TRUE(f().gate.busy());
    tapTool(1);  // the listener is off
    d.seconds(2.3);
    EXPECT_TRUE(f().gate.touchEnabled());
    tapTool(1);  // the listener is on again, the busy lock still runs
    EXPECT_EQ(f().panel.tool(1)->opacity(), 255);
    EXPECT_EQ(f().stepState, 0);
    d.seconds(0.4);  // the advance has run
    EXPECT_EQ(f().stepState, 1);
    EXPECT_TRUE(arrowOnTool(1));
    tapTool(1);
    EXPECT_TRUE(f().toolInUse);
    EXPECT_EQ(f().stepState, 1);
}

TEST_F(SamosaScreen, MissedSpoonDropJumpsBackAndRearms) {
    eng::Node* spoon = redSpoonOut();
    ASSERT_NE(spoon, nullptr);
    Vec2 rest = spoon->position();

    Vec2 from = Driver::tapPoint(spoon);
    d.down(from);
    d.frame();
    d.move(world(450, 300));
    d.frame();
    EXPECT_FALSE(setting->homeButton()->isVisible());  // hidden while carried
    d.up(world(450, 300));
    d.frame();
    EXPECT_TRUE(f().gate.busy());
    d.seconds(0.25);
    EXPECT_EQ(spoon->position(), rest);
    EXPECT_TRUE(arrowAt(kitchen::S(307, 483)));
    EXPECT_FALSE(setting->homeButton()->isVisible());  // shown again only by a drop on target
    EXPECT_EQ(f().stepState, 6);
    EXPECT_TRUE(f().toolInUse);

    // The hidden home button takes no tap: no question, and the screen does not freeze.
    d.seconds(1.0);
    d.tap(Driver::tapPoint(setting->homeButton()));
    EXPECT_EQ(setting->popupLayer()->position().y, 1500);
    EXPECT_FALSE(setting->swallowsTouches());
    d.seconds(1.2);
    EXPECT_FALSE(view->isPaused());

    EXPECT_NE(dragUntil(spoon, world(644, 598), [&] { return spoon->opacity() == 250; }), 0u);
    EXPECT_TRUE(setting->homeButton()->isVisible());
    EXPECT_EQ(f().stepState, 7);
}

TEST_F(SamosaScreen, MeterLeftAloneFailsTheDish) {
    start(false);
    d.seconds(2.5);
    tapTool(0);
    d.seconds(4.2);
    tapTool(1);
    d.seconds(4.2);
    tapShown("BurgerView2StoveImgBtn.png");
    d.seconds(0.6);
    tapTool(2);
    ASSERT_TRUE(d.until([&] { return ViewFail; }, 600));
    EXPECT_EQ(StoerString, std::vector<std::string>{"Fail"});
    EXPECT_TRUE(f().gate.touchEnabled());
    d.seconds(0.9);
    EXPECT_EQ(d.findClass("ScoreBoardView"), nullptr);
    d.seconds(0.2);
    EXPECT_NE(d.findClass("ScoreBoardView"), nullptr);
}

// The arrow comes back to the next tool with its page: turned back to page 1, tool 7 pops in last
// (0.7 s after the previous-page tap) and has the arrow at 0.8 s, whether the player looked at page 2
// with tool 7 already next, or turned there in the free moment after the coriander bowl was tapped
// and the step then handed over to tool 7 out of view.
TEST_F(SamosaScreen, ArrowComesBackWithThePageOfTheNextTool) {
    const struct {
        const char* what;
        bool duringStep;
    } roads[] = {
        {"page 2 and back with tool 7 next", false},
        {"page 2 in the free moment after the last bowl, back after the hand-over", true},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.what);
        start(false);
        play(false, {520, 520, 520, 520, 520}, road.duringStep ? 6 : 7);
        if (road.duringStep) {
            tapTool(6);
            d.seconds(1.0);
            waitMarker(520);
            tapShown("SamosaView_Move_corienderbowl.png");
            d.seconds(0.5);
            tapShown("CommonPaneldownBtn.png");
            ASSERT_EQ(f().panel.page(), 2);
            d.seconds(6.0);  // the step ends and hands over to tool 7
            EXPECT_EQ(f().stepState, 7);
            EXPECT_FALSE(arrowOnTool(7));
        } else {
            EXPECT_TRUE(arrowOnTool(7));
            waitTouch();
            tapShown("CommonPaneldownBtn.png");
            ASSERT_EQ(f().panel.page(), 2);
        }
        waitTouch();
        tapShown("CommonPanelupBtn.png");
        ASSERT_EQ(f().panel.page(), 1);
        d.frame(46);
        EXPECT_FALSE(arrowOnTool(7));
        d.frame();  // 0.8 s after the frame of the tap
        EXPECT_TRUE(arrowOnTool(7));
        d.seconds(0.5);
        tapTool(7);
        EXPECT_TRUE(f().toolInUse);
        EXPECT_EQ(f().stepState, 6);  // the red chilli spoon waits to be carried
    }
}

// Where a step leaves touch on and no tool in use for a moment (after the knob, the oil bottle and
// a bowl are tapped), the tool that was taken stays out of reach until its step hands over.
TEST_F(SamosaScreen, ATakenToolCannotBeTakenAgainDuringItsStep) {
    start(false);
    d.seconds(2.5);
    tapTool(0);
    d.seconds(4.2);
    tapTool(1);
    d.seconds(4.2);
    tapShown("BurgerView2StoveImgBtn.png");  // knob on
    d.seconds(0.2);
    tapTool(1);
    EXPECT_FALSE(f().toolInUse);
    d.seconds(4.2);
    int loops = 0;
    for (const eng::SoundEvent& e : d.audio().log()) loops += e.kind == eng::SoundEvent::Play && e.file == "stove ideal sound.mp3";
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(f().stepState, 2);
    EXPECT_TRUE(arrowOnTool(2));

    const struct {
        int tool;
        const char* object;
    } steps[] = {{2, "BurgerViewMainOilBottle.png"}, {3, "SamosaView_Move_potatobowl.png"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.tool);
        tapTool(s.tool);
        d.seconds(1.6);
        waitMarker(520);
        tapShown(s.object);
        d.seconds(0.5);
        ASSERT_TRUE(f().gate.touchEnabled());
        ASSERT_FALSE(f().gate.busy());
        tapTool(s.tool);
        EXPECT_FALSE(f().toolInUse);
        EXPECT_FALSE(f().meter.ticking());
        d.seconds(4.3);
        EXPECT_EQ(StoerString.size(), size_t(s.tool - 1));
        EXPECT_EQ(f().stepState, s.tool + 1);
    }
}

// A spoon or the pan let go short of its target and pressed again on its jump back stops there
// and follows the finger (the missed drop's busy lock takes that one press): set down on its
// target it stays there, and the jump's landing never puts the arrow or the waiting state back at
// its rest.
TEST_F(SamosaScreen, AMissedItemTakenAgainOnItsJumpBackIsCarriedOnFromThere) {
    const struct {
        const char* item;
        int upTo;           // where play() stops (11: the pan waiting)
        Vec2 target;        // world point of the drop
        Vec2 setDown;       // design point where the drop puts it
        Vec2 restHint;      // design point of the arrow at its rest
    } rows[] = {
        {"samosa_red_chilli_spoon.png", 7, {644, 598}, {619, 573}, {307, 483}},
        {"BurgerView2PanImg.png", 11, {649, 520}, {755, 519}, {321, 437}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.item);
        start(false);
        play(false, std::vector<float>(9, 520), r.upTo);
        if (r.upTo == 7) {
            tapTool(7);
            d.seconds(0.8);
        }
        eng::Node* item = shown(r.item);
        ASSERT_NE(item, nullptr);
        const Vec2 rest = item->position();
        carryAndRelease(item, world(450, 300));
        d.frame(3);
        ASSERT_TRUE(f().items.goingBack(item));
        ASSERT_NE(dragUntil(item, world(r.target.x, r.target.y), [&] { return item->opacity() == 250; }), 0u);
        d.seconds(0.3);
        EXPECT_EQ(item->position(), kitchen::S(r.setDown.x, r.setDown.y));
        EXPECT_NE(item->position(), rest);
        EXPECT_FALSE(arrowAtDesign(r.restHint.x, r.restHint.y));
        if (r.upTo == 7) {
            EXPECT_EQ(f().stepState, 7);
            EXPECT_TRUE(f().meter.ticking());
            waitMarker(520);
            d.tap(Driver::tapPoint(item));
            EXPECT_EQ(StoerString.size(), 6u);
        } else {
            EXPECT_TRUE(d.until([&] { return d.sceneClass() == "SamosaView1"; }, 120));
        }
    }
}

// A finger pressed beside the jumping spoon and dragged to the pan leaves the jump alone: the spoon
// lands at its rest and waits there, with no meter.
TEST_F(SamosaScreen, AFingerBesideTheJumpingSpoonLeavesItAlone) {
    eng::Node* spoon = redSpoonOut();
    ASSERT_NE(spoon, nullptr);
    const Vec2 rest = spoon->position();
    carryAndRelease(spoon, world(450, 300));
    d.frame();
    dragFrom(world(600, 150), world(644, 598), [] { return false; }, 20);
    d.seconds(0.3);
    EXPECT_EQ(spoon->position(), rest);
    EXPECT_EQ(spoon->opacity(), 255);
    EXPECT_FALSE(f().meter.ticking());
    EXPECT_EQ(f().stepState, 6);
    EXPECT_TRUE(arrowAt(kitchen::S(307, 483)));
}
