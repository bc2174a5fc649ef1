// The pani puri dough screen played from its step table: bowl, flour, salt, water and whisk (four
// of them on meters), the board, the rolling and the six cuts; the frying screen after.
#include "dishes/panipuri/pani_puri_start1.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/round_fade.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/panipuri_driving.h"

using namespace panipuri_testing;

namespace {

const Vec2 kRingPoints[6] = {{501, 380}, {600, 384}, {639, 311}, {566, 257}, {472, 301}, {554, 325}};

class PuriDough : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<PaniPuriStart1>(1, "PaniPuriStart1");
        ASSERT_NE(view, nullptr);
    }
    // The play up to tool k taken (its objects on their way).
    Steps upToTaken(int k) const { return doughSteps(*this, view, k) + doughTake(*this, k); }
    int shakes() const { return playCount("Vibrate sound.mp3"); }

    PaniPuriStart1* view = nullptr;
};

}  // namespace

// Four words in order (flour, salt, water, whisk), six discs at the ring points, and the frying
// screen 4.01 s after the sixth press.
TEST_F(PuriDough, FourWordsSixDiscsThenTheFryingScreen) {
    const Steps all = doughSteps(*this, view, 8, {521, 480, 545, 600});
    ASSERT_EQ(play(all), all.size());
    const uint64_t pressed = d.frameCount() - 1;
    expectRatings({kPerfect, kOkay, kGreat, kLow});
    d.seconds(1.0);
    std::vector<eng::Node*> discs = d.findAll("PaniPuri_cutpart.png");
    ASSERT_EQ(discs.size(), 6u);
    for (const Vec2& at : kRingPoints) {
        int here = 0;
        for (eng::Node* disc : discs) here += disc->position() == at;
        EXPECT_EQ(here, 1) << at.x << "," << at.y;
    }
    ASSERT_TRUE(d.until([&] { return d.sceneClass() != "PaniPuriStart1"; }, 600));
    EXPECT_NEAR(double(d.frameCount() - pressed), 4.01 * 60, 1);
    EXPECT_EQ(d.sceneClass(), "PaniPuriStart2");
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}

// Moves away from the roll area only turn the roller's frames; over it the dough takes exactly four
// squashes, and the first move after the fourth ends the rolling, wherever the roller is.
TEST_F(PuriDough, FourSquashesRollTheDough) {
    ASSERT_EQ(play(upToTaken(6)), upToTaken(6).size());
    ASSERT_TRUE(d.until([&] { return ready() && view->roller()->opacity() == kitchen::kArmed; }, 300));
    // A page turn now points at nothing: the re-hint looks at the first five tools only.
    tapShown("CommonPanelupBtn.png");
    d.seconds(1.0);
    EXPECT_FALSE(f().hint->hintArrow()->opacity() == 255);
    d.seconds(0.2);

    eng::Sprite* roller = view->roller();
    eng::Sprite* dough = view->dough();
    const Vec2 grip = Driver::tapPoint(roller);
    d.down(grip);
    d.frame();
    const Vec2 away = world(300, 680);
    for (int i = 0; i < 10; ++i) {
        d.move(away + Vec2(float(i), 0));
        d.frame();
    }
    EXPECT_EQ(view->rollerFrame(), 10);
    EXPECT_EQ(dough->tag(), 1);
    EXPECT_EQ(dough->numberOfRunningActions(), 0);
    EXPECT_EQ(Driver::pictureOf(roller), "Pizza2_RollerAnim1.png");

    const Vec2 over = Driver::tapPoint(view->rollArea());
    int moves = 0;
    while (!(dough->tag() == 4 && dough->numberOfRunningActions() > 0) && moves < 900) {
        d.move(over + Vec2(float(moves % 2) * 4, 0));
        d.frame();
        ++moves;
    }
    ASSERT_EQ(dough->tag(), 4);
    EXPECT_EQ(Driver::pictureOf(dough), "Samosa2_rollimg4.png");
    ASSERT_TRUE(d.until([&] { return dough->numberOfRunningActions() == 0; }, 120));
    EXPECT_EQ(dough->tag(), 5);
    EXPECT_TRUE(roller->isVisible());
    d.move(away);  // off the roll area
    d.frame();
    EXPECT_FALSE(roller->isVisible());
    EXPECT_EQ(Driver::pictureOf(dough), "Samosa2_rollimg5.png");
    d.up(away);
    d.frame();
    d.seconds(2.6);
    EXPECT_EQ(dough->tag(), PaniPuriStart1::kDoughRolled);
    EXPECT_TRUE(f().panel.isNext(7));
}

// The cases around the steps, each played to its moment on a fresh screen.
TEST_F(PuriDough, MissesEarlyTapsAndAQuickRelease) {
    struct Row {
        const char* what;
        std::function<Steps()> reach;
        std::function<void()> act, check;
    };
    int shakesBefore = 0;
    const Row rows[] = {
        {"a salt hold released at once rates the bottom of the meter",
         [&] {
             return upToTaken(2) + Steps{Step::until([&] { return ready() && view->shaker()->numberOfRunningActions() == 0; })};
         },
         [&] { d.tap(Driver::tapPoint(view->shaker())); },
         [&] {
             EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart + 0) << "stopped before it rose";
             expectRatings({kPerfect, kLow});
         }},
        {"the flour spoon dropped beside the bowl hops back and the panel stays locked",
         [&] { return upToTaken(1) + Steps{Step::until([&] { return ready() && view->flourSpoon()->numberOfRunningActions() == 0; })}; },
         [&] {
             carryAndRelease(view->flourSpoon(), world(800, 600));
             d.seconds(0.2);
             EXPECT_LT(view->flourSpoon()->position().distance(Vec2(807, 397)), 0.01f);
             EXPECT_TRUE(view->flourSpoon()->isVisible());
             d.seconds(1.0);
             shakesBefore = shakes();
             tapShown(doughTool(2));
         },
         [&] {
             EXPECT_EQ(shakes(), shakesBefore) << "no tool answers while the flour step runs";
             EXPECT_TRUE(f().toolInUse);
             ASSERT_EQ(play(doughUse(*this, view, 1, markerAtTick(kPerfectTick))), 2u);
             expectRatings({kPerfect});
         }},
        {"the shape machine released away from every ring jumps back",
         [&] {
             return upToTaken(7) + Steps{Step::until([&] { return ready() && view->machine()->opacity() == kitchen::kArmed; })};
         },
         [&] { carryAndRelease(view->machine(), world(900, 650)); },
         [&] {
             d.seconds(0.2);
             EXPECT_LT(view->machine()->position().distance(Vec2(800, 252)), 0.01f);
             EXPECT_EQ(view->cutCount(), 0);
             ASSERT_EQ(play(doughUse(*this, view, 7, 0)), 6u);
         }},
        {"a tap on the bowl before the board has come does nothing",
         [&] { return doughSteps(*this, view, 5) + Steps{Step::until([&] { return ready() && f().panel.isNext(5); })}; },
         [&] { d.tap(Driver::tapPoint(view->bowl())); },
         [&] {
             EXPECT_EQ(view->bowl()->rotation(), 0);
             EXPECT_NE(view->bowl()->tag(), PaniPuriStart1::kBowlTipped);
             EXPECT_GT(view->dough()->position().y, 768);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        const Steps reach = r.reach();
        ASSERT_EQ(play(reach), reach.size());
        r.act();
        d.frame();
        r.check();
    }
}

// Touch starts 2.5 s after the screen enters, also when it enters inside the supermarket's round
// fade (which holds every touch for its own 1.5 s).
TEST_F(PuriDough, TouchFromTwoAndAHalfSecondsAfterEntry) {
    for (bool fade : {false, true}) {
        SCOPED_TRACE(fade ? "inside the round fade" : "on its own");
        if (fade) {
            d.relaunch();
            eng::appReset();
            isIphone5 = true;
            I5_Width = 120;
            ChoisePlayArea = 1;
            eng::Scene* before = eng::Scene::create();
            before->addChild(eng::Layer::create());
            d.run(before);
            eng::Scene* dough = PaniPuriStart1::createScene();
            view = static_cast<PaniPuriStart1*>(dough->children().front());
            adopt(view, &view->frame());
            d.engine().director().replaceScene(TransitionRoundFade::create(1.5, dough));
            d.frame();  // the fade and the screen enter
        } else {
            SetUp();
        }
        const uint64_t entered = d.frameCount();
        d.frame(int(2.5 * 60) - 2 - int(d.frameCount() - entered));
        const Vec2 tool = Driver::tapPoint(f().panel.tool(0));
        d.tap(tool);
        EXPECT_FALSE(f().toolInUse) << "too early";
        d.frame(2);
        d.tap(tool);
        EXPECT_TRUE(f().toolInUse);
    }
}

// A machine carried over two rings lying one over the other cuts the lower-numbered uncut one.
TEST_F(PuriDough, OverlappingRingsCutTheLowerUncutOne) {
    ASSERT_EQ(play(upToTaken(7)), upToTaken(7).size());
    const std::vector<eng::Sprite*>& rings = view->rings();
    const Vec2 spot(760, 420);  // on no other ring's way from the machine's rest
    rings[1]->setPosition(spot);
    rings[4]->setPosition(spot);
    const Vec2 far(kitchen::kFarAway, kitchen::kFarAway);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(play(Step::drag(nodeOf([this] { return view->machine(); }), world(spot),
                                    [&] { return view->cutCount() == n; }, Step::Gate::Still)
                             .awaiting([this] { return view->machine()->opacity() == kitchen::kArmed; })));
        d.seconds(1.0);
        EXPECT_EQ(rings[1]->position() == far, true);
        EXPECT_EQ(rings[4]->position() == far, n == 2);
    }
}
