// The first noodles screen played by the test driver, aiming at nodes by picture name.
#include "dishes/noodles/noodles_view.h"

#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/noodles_driving.h"

using namespace noodles_testing;
using kitchen_testing::kPerfect;
using kitchen_testing::markerAtTick;

namespace {

class NoodlesScreen : public NoodlesDriving {
public:
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    int shakes() const { return playCount("Vibrate sound.mp3"); }
    // The meat on the board with the knife on view, after `cuts` strokes.
    void toBoard(int cuts = 0) {
        ASSERT_NE(startFirst(), nullptr);
        ASSERT_EQ(play({meatToBoard()}), 1u);
        for (int k = 0; k < cuts; ++k) {
            ASSERT_TRUE(boardReady());
            stroke(40);
        }
        ASSERT_TRUE(boardReady());
    }
    // Presses and releases at points beside the knife (taken where it stands at the press).
    void pressAndRelease(Vec2 press, Vec2 release) {
        const Vec2 at = knifeAt(press.x, press.y), to = knifeAt(release.x, release.y);
        d.down(at);
        d.frame();
        d.move(to);
        d.frame();
        d.up(to);
        d.frame();
    }
};

}  // namespace

TEST_F(NoodlesScreen, PlayedThroughItRecordsFourWordsAndHandsOver) {
    ASSERT_NE(startFirst(), nullptr);
    ASSERT_EQ(play(firstScreen()), firstScreen().size());
    const uint64_t tipped = d.frameCount();
    // The jug, the packet, the sauce and the ladle; the meat's word is not recorded.
    expectRatings({kPerfect, kPerfect, kPerfect, kPerfect});
    for (int k = 0; k < 7; ++k) EXPECT_EQ(f().panel.tool(k)->opacity(), 254) << k;
    ASSERT_TRUE(d.until([&] { return d.sceneClass() != "NoodlesView"; }, 600));
    EXPECT_NEAR(double(d.frameCount() - tipped), 2.2 * 60, 2);
    EXPECT_EQ(d.sceneClass(), "NoodlesView1");
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}

// Ten strokes along the line: the meat's pictures follow the cuts, the knife turns at the sixth, a
// word is shown but not recorded, and the bowl slides in.
TEST_F(NoodlesScreen, TenStrokesSliceTheMeat) {
    toBoard();
    EXPECT_EQ(d.findLabel("Slice Along The Line") != nullptr, true);
    EXPECT_GT(f().panel.layer()->position().x, 800.0f) << "the panel is out of view";
    for (int k = 1; k <= 10; ++k) {
        ASSERT_TRUE(boardReady()) << k;
        stroke(40);
        EXPECT_EQ(first()->boardMeat()->pictureName(), picture("BurgerPartMeatFram%d.png", k));
        EXPECT_EQ(first()->boardMeat()->tag(), k + 1);
        if (k < 10) {
            EXPECT_EQ(Driver::pictureOf(first()->knife()), k < 6 ? "CommonIndicaionKinfe1.png" : "CommonIndicaionKinfe2.png");
        }
    }
    EXPECT_EQ(playCount("knife cut.mp3"), 10);
    EXPECT_EQ(first()->boardMeat()->opacity(), NoodlesView::kSliced);
    EXPECT_FALSE(first()->knife()->isVisible());
    EXPECT_TRUE(d.findLabel("Great") || d.findLabel("Not Bad"));
    EXPECT_TRUE(StoerString.empty());
    d.seconds(1);
    EXPECT_TRUE(arrowAtDesign(417, 409));
    EXPECT_NEAR(first()->meatBowl()->position().x, 155, 0.01);
}

// A stroke cuts when its release lies more than 5 units beyond the knife's place at the last
// accepted press, downwards while the knife cuts down, to the right once it has turned.
TEST_F(NoodlesScreen, StrokesCutOnlyBeyondFiveInThePhasesDirection) {
    struct Row {
        const char* what;
        int cutsBefore;
        Vec2 press, release;  // beside the knife
        int cuts;
    };
    const Row rows[] = {
        {"5 down cuts nothing", 0, {4, 40}, {4, -5}, 0},
        {"more than 5 down cuts", 0, {4, 40}, {4, -6}, 1},
        {"up cuts nothing", 0, {4, 40}, {4, 80}, 0},
        {"to the right cuts nothing while the knife cuts down", 0, {4, 40}, {80, 0}, 0},
        {"a press down and left of the knife's centre does not take it", 0, {-4, -40}, {-4, -80}, 0},
        {"once taken, a release anywhere is measured from the last accepted press", 1, {-10, -60}, {-10, -60}, 1},
        {"5 to the right cuts nothing", 6, {0, 0}, {5, 0}, 0},
        {"more than 5 to the right cuts", 6, {0, 0}, {6, 0}, 1},
        {"to the left cuts nothing", 6, {0, 0}, {-60, 0}, 0},
        {"down cuts nothing once the knife has turned", 6, {0, 0}, {0, -60}, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        toBoard(r.cutsBefore);
        ASSERT_EQ(first()->cuts(), r.cutsBefore);
        pressAndRelease(r.press, r.release);
        EXPECT_EQ(first()->cuts(), r.cutsBefore + r.cuts);
        EXPECT_EQ(playCount("knife cut.mp3"), r.cutsBefore + r.cuts);
        EXPECT_EQ(first()->boardMeat()->tag(), 1 + r.cutsBefore + r.cuts);
    }
}

// The touches around the meat, each from a fresh screen played to the stage the row names.
TEST_F(NoodlesScreen, MissedCarriesGoBackAndTheShiftedPanelStillShakes) {
    enum Stage { InPanel, OnBoard, Sliced, InBowl };
    struct Row {
        const char* what;
        Stage stage;
        std::function<void(NoodlesScreen&)> act;
    };
    const Row rows[] = {
        {"the raw meat let go away from the board goes back to its tool, which can be taken again", InPanel,
         [](NoodlesScreen& t) {
             t.carryAndRelease(t.shown(kTools[0]), Vec2(300, 620));
             EXPECT_EQ(setting->isVisible(), true);
             EXPECT_TRUE(t.f().gate.busy());
             t.d.seconds(0.6);
             EXPECT_FALSE(t.f().carrier->isVisible());
             EXPECT_FALSE(t.f().objectDrag);
             EXPECT_EQ(t.f().panel.tool(0)->opacity(), 255);
             EXPECT_EQ(t.f().panel.plate(0)->pictureName(), "commonToolBackPart.png");
             EXPECT_TRUE(t.arrowOnTool(0));
             EXPECT_EQ(t.play({t.meatToBoard()}), 1u);
         }},
        {"the sliced meat let go short of the bowl goes back to the board and can be carried again", Sliced,
         [](NoodlesScreen& t) {
             t.d.down(Driver::tapPoint(t.first()->boardMeat()));
             t.d.frame();
             EXPECT_FALSE(setting->isVisible());
             t.d.move(Vec2(700, 600));
             t.d.frame();
             t.d.up(Vec2(700, 600));
             t.d.frame();
             EXPECT_TRUE(setting->isVisible());
             t.d.seconds(0.6);
             EXPECT_EQ(t.first()->boardMeat()->position(), Vec2(468, 337));
             EXPECT_TRUE(t.arrowAtDesign(417, 409));
             t.waitReady();
             EXPECT_EQ(t.play({t.meatToBowl()}), 1u);
             t.d.seconds(0.6);
             EXPECT_TRUE(t.d.find("BurgerViewBowlmeat.png")->isVisible());
         }},
        {"a tap where a tool stood shakes it while the panel is out, until the knife is taken", OnBoard,
         [](NoodlesScreen& t) {
             const Vec2 tool3 = t.world(t.f().panel.slot(3));  // below the knife: no knife press
             const int before = t.shakes();
             t.d.tap(tool3);
             EXPECT_EQ(t.shakes(), before + 1);
             t.pressAndRelease(Vec2(4, 40), Vec2(4, 40));  // the knife taken, no stroke
             EXPECT_TRUE(t.f().toolInUse);
             t.d.seconds(0.5);
             t.d.tap(tool3);
             EXPECT_EQ(t.shakes(), before + 1);
         }},
        {"the meat in the bowl answers no touch where it vanished", InBowl,
         [](NoodlesScreen& t) {
             const Vec2 gone = Driver::tapPoint(t.first()->boardMeat());
             t.d.down(gone);
             t.d.frame();
             t.d.move(gone + Vec2(1, 1));
             t.d.frame();
             t.d.up(gone + Vec2(1, 1));
             t.d.seconds(6);
             EXPECT_EQ(t.f().stepState, 1);
             EXPECT_EQ(t.playCount("meat piece add in bowl.mp3"), 1);
             EXPECT_EQ(t.f().panel.layer()->position(), Vec2());
             EXPECT_TRUE(t.arrowOnTool(1));
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(startFirst(), nullptr);
        Steps to;
        if (r.stage >= OnBoard) to = {meatToBoard()};
        if (r.stage >= Sliced) to.push_back(slice());
        if (r.stage >= InBowl) to.insert(to.end(), {meatToBowl(), untilArrowOnTool(1)});
        ASSERT_EQ(play(to), to.size());
        if (r.stage == OnBoard) {
            ASSERT_TRUE(boardReady());
        }
        waitReady();
        r.act(*this);
    }
}

// The stove's knob answers only on itself while it is armed, the jug only once it has landed, and
// the packet's arrow waits for its page.
TEST_F(NoodlesScreen, KnobJugAndPacketAnswerWhenArmed) {
    ASSERT_NE(startFirst(), nullptr);
    Steps to = firstScreen(2);
    to.insert(to.end(), {untilArrowOnTool(2), tool(2), untilArrowAt(451, 330, "the arrow at the knob")});
    ASSERT_EQ(play(to), to.size());
    waitReady();
    EXPECT_EQ(f().stepState, NoodlesView::kKnobOnArmed);
    const int shakes = playCount("Vibrate sound.mp3");
    d.tap(Driver::tapPoint(first()->knob()) + Vec2(60, 0));
    tapShown(kTools[2]);  // the saucepan tool is still in use: not even a shake
    EXPECT_EQ(first()->flame()->scaleX(), 0.0f);
    EXPECT_EQ(playCount("stove on off.mp3"), 0);
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);

    tapShown(kKnob);
    d.seconds(0.3);
    EXPECT_EQ(first()->flame()->scaleX(), 1.0f);
    EXPECT_EQ(first()->knob()->scaleX(), -1.0f);
    EXPECT_TRUE(playing("stove ideal sound.mp3"));
    d.seconds(0.3);
    EXPECT_TRUE(first()->fryingSteam()->isActive());
    for (eng::Sprite* b : first()->bubbles()) EXPECT_FALSE(b->isVisible());  // no water yet

    ASSERT_EQ(play({untilArrowOnTool(3), tool(3)}), 2u);
    d.seconds(0.5);
    tapShown(kJug);  // still falling, inside the meter's lock
    EXPECT_TRUE(f().meter.ticking());
    ASSERT_EQ(play({Step::meter(kJug, markerAtTick(kJugPerfectTap))}), 1u);
    ASSERT_EQ(play({untilPagePulse()}), 1u);
    for (eng::Sprite* b : first()->bubbles()) EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(playing("water boil.mp3"));
    d.seconds(1);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0) << "the packet is on the hidden page";
    ASSERT_EQ(play({Step::tap(kNextPage), untilArrowOnTool(4)}), 2u);
}

// A second tap while the jug or the packet tips is not rated again.
TEST_F(NoodlesScreen, ATippingJugOrPacketTakesNoSecondTap) {
    struct Row {
        const char* what;
        int tool;
        const char* held;
        int tick;
        const char* sound;  // played once per pour
    };
    const Row rows[] = {
        {"the jug", 3, kJug, kJugPerfectTap, "water boil.mp3"},
        {"the packet", 4, kPacket, kitchen_testing::kPerfectTick, "noodles add in water.mp3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_NE(startFirst(), nullptr);
        Steps to = firstScreen(r.tool);
        if (r.tool == 4) to.insert(to.end(), {untilPagePulse(), Step::tap(kNextPage), untilArrowOnTool(4)});
        to.insert(to.end(), {untilArrowOnTool(r.tool), tool(r.tool), Step::meter(r.held, markerAtTick(r.tick))});
        ASSERT_EQ(play(to), to.size());
        const size_t words = StoerString.size();
        d.frame(10);
        tapShown(r.held);
        d.seconds(8);
        EXPECT_EQ(StoerString.size(), words + (r.tool == 4 ? 0 : 1));  // the packet rates at the tap
        EXPECT_EQ(StoerString.back(), "Perfect");
        EXPECT_EQ(playCount(r.sound), 1);
        EXPECT_TRUE(arrowOnTool(r.tool + 1) || (r.tool == 3 && f().panel.nextButton()->getActionByTag(kPulseTag)));
    }
}

// The stove's and the water's loops stop with the knob; the stirring sound stops after 2.4 s of
// the ladle's 3.6 s.
TEST_F(NoodlesScreen, TheLoopsStopAtTheKnobOff) {
    ASSERT_NE(startFirst(), nullptr);
    Steps to = firstScreen(6);
    to.insert(to.end(), {untilArrowOnTool(6), tool(6), Step::meter(kLadle)});
    ASSERT_EQ(play(to), to.size());
    EXPECT_TRUE(playing("ladle stir in bowl.mp3"));
    d.seconds(2.45);
    EXPECT_FALSE(playing("ladle stir in bowl.mp3"));
    EXPECT_GT(f().carrier->numberOfRunningActions(), 0) << "the ladle still stirs";
    ASSERT_EQ(play({untilArrowAt(451, 330, "the arrow at the knob")}), 1u);
    EXPECT_EQ(f().stepState, NoodlesView::kKnobOffArmed);
    EXPECT_TRUE(playing("stove ideal sound.mp3"));
    EXPECT_TRUE(playing("water boil.mp3"));
    for (eng::Sprite* b : first()->bubbles()) EXPECT_FALSE(b->isVisible());
    ASSERT_EQ(play({Step::tap(kKnob)}), 1u);
    EXPECT_EQ(first()->flame()->scaleX(), 0.0f);
    d.seconds(0.85);
    EXPECT_FALSE(playing("stove ideal sound.mp3"));
    EXPECT_FALSE(playing("water boil.mp3"));
    EXPECT_GT(first()->stove()->position().x, 1024.0f);
    EXPECT_EQ(f().stepState, NoodlesView::kPanArmed);
    EXPECT_TRUE(arrowAtDesign(633, 491));
}
