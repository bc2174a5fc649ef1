// The third burger screen played by the test driver: stove, pan, knob, oil on the meter, the patty
// fried and flipped with the spatula and carried to the plate. Pictures take the package's listed
// sizes.
#include "dishes/burger/burger_view2.h"

#include "engine/audio.h"
#include "frame/globals.h"
#include "tests/game/burger_driving.h"

using namespace burger_testing;
using kitchen_testing::kPerfect;
using kitchen_testing::Words;

namespace {

class BurgerFrying : public BurgerDriving {
protected:
    void SetUp() override {
        view = frying();
        ASSERT_NE(view, nullptr);
    }
    bool loopPlaying() const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == "stove ideal sound.mp3") return true;
        return false;
    }
    // A fresh screen played up to the row noted `before`; the node once it stands still (null when
    // it does not within 2 s).
    eng::Node* stillBefore(const Steps& steps, const char* before, const std::function<eng::Node*(BurgerView2*)>& node) {
        view = frying();
        playTo(steps, before);
        eng::Node* n = node(view);
        return d.until([&] { return ready() && !n->numberOfRunningActions(); }, 120) ? n : nullptr;
    }
    BurgerView2* view = nullptr;
};

}  // namespace

TEST_F(BurgerFrying, StoveOilPattyAndSpatulaToTheNextScreen) {
    const Steps steps = fryingPlay();
    ASSERT_EQ(play(steps), steps.size());
    const uint64_t dropped = d.frameCount();
    expectRatings({kPerfect});
    EXPECT_TRUE(loopPlaying());
    ASSERT_TRUE(d.until([&] { return atScreen("BurgerView3"); }, 600));
    EXPECT_NEAR(double(d.frameCount() - dropped), 3.6 * 60, 2) << "3.6 s after the drop";
    EXPECT_FALSE(loopPlaying()) << "the burner stops with the hand-over";
    expectPackageComplete();
}

// A page turned down and up while the raw patty waits leaves the patty step in play: it still
// drags into the pan, and the screen goes on to the spatula and the end.
TEST_F(BurgerFrying, PageTurnsWhileThePattyWaitsKeepItsStep) {
    const Steps steps = fryingPlay();
    playTo(steps, "the patty into the pan");
    ASSERT_TRUE(d.until([&] { return ready(); }, 120));
    for (const char* button : {"CommonPaneldownBtn.png", "CommonPanelupBtn.png"}) {
        tapShown(button);
        d.seconds(1.1);
        EXPECT_EQ(f().stepState, 8) << "after " << button;
    }
    const Steps rest(steps.begin() + long(rowOf(steps, "the patty into the pan")), steps.end());
    ASSERT_EQ(play(rest), rest.size());
    ASSERT_TRUE(d.until([&] { return atScreen("BurgerView3"); }, 600));
}

// Once the spatula is taken neither paging button answers; a tap on the spatula in the pan within
// 1.2 s of the second flip flips again, and the patty still comes onto the spatula on time.
TEST_F(BurgerFrying, SpatulaStepKeepsThePagesAndAThirdFlip) {
    const Steps steps = fryingPlay();
    playTo(steps, "flip");
    waitReady();
    EXPECT_EQ(f().panel.nextButton()->opacity(), 151);
    EXPECT_EQ(f().panel.prevButton()->opacity(), 254);
    const int page = f().panel.page();
    for (eng::Sprite* b : {f().panel.nextButton(), f().panel.prevButton()}) {
        d.tap(Driver::tapPoint(b));
        EXPECT_EQ(f().panel.page(), page);
        EXPECT_FALSE(f().gate.busy());
    }
    d.tap(Driver::tapPoint(view->panSpatula()));
    waitReady();
    d.tap(Driver::tapPoint(view->panSpatula()));
    const uint64_t second = d.frameCount();
    d.seconds(0.6);
    d.tap(Driver::tapPoint(view->panSpatula()));
    EXPECT_EQ(view->flips(), 3);
    ASSERT_TRUE(d.until([&] { return f().stepState == 11; }, 120));
    EXPECT_NEAR(double(d.frameCount() - second), 1.2 * 60, 2);
    EXPECT_EQ(view->panPatty()->scaleX(), 0);
    EXPECT_EQ(view->platePatty()->scaleX(), 1);
}

// Releases before a drop bring the patty, the spatula, or both back where they were taken.
TEST_F(BurgerFrying, MissedDropsFallBack) {
    struct Row {
        const char* before;
        std::function<eng::Node*(BurgerView2*)> node;
        Vec2 arrow;
    };
    const Row rows[] = {
        {"the patty into the pan", [](BurgerView2* v) -> eng::Node* { return v->platePatty(); }, {730, 487}},
        {"the spatula into the pan", [](BurgerView2* v) -> eng::Node* { return v->spatula(); }, {714, 590}},
        {"the patty onto the plate", [](BurgerView2* v) -> eng::Node* { return v->spatula(); }, {463, 600}},
    };
    const Steps steps = fryingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        eng::Node* n = stillBefore(steps, r.before, r.node);
        ASSERT_NE(n, nullptr);
        const Vec2 home = n->position(), pattyHome = view->platePatty()->position();
        carryAndRelease(n, world(150, 650));
        EXPECT_FALSE(f().gate.busy()) << "no lock after a fall-back";
        d.seconds(0.55);
        EXPECT_EQ(n->position(), home);
        EXPECT_EQ(view->platePatty()->position(), pattyHome);
        EXPECT_TRUE(arrowAtDesign(r.arrow.x, r.arrow.y));
    }
}

// Pressed again on its way back, the patty, the spatula, or the spatula with the patty stops where
// it is and follows the finger: the fall-back's arrow never comes, and the drop still lands.
TEST_F(BurgerFrying, TakenAgainOnTheWayBackTheyFollowTheFinger) {
    struct Row {
        const char* before;
        std::function<eng::Node*(BurgerView2*)> node;
        Vec2 to;     // the drop (design point)
        int dropped;  // the step state after the drop (-1: the busy lock of the landing)
        Vec2 arrow;  // the fall-back's arrow
    };
    const Row rows[] = {
        {"the patty into the pan", [](BurgerView2* v) -> eng::Node* { return v->platePatty(); }, {512, 510}, -1, {730, 487}},
        {"the spatula into the pan", [](BurgerView2* v) -> eng::Node* { return v->spatula(); }, {512, 480}, 10, {714, 590}},
        {"the patty onto the plate", [](BurgerView2* v) -> eng::Node* { return v->spatula(); }, {625, 480}, -1, {463, 600}},
    };
    const Steps steps = fryingPlay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.before);
        eng::Node* n = stillBefore(steps, r.before, r.node);
        ASSERT_NE(n, nullptr);
        pressOnTheWayBack(n, n, nullptr, world(150, 650));
        EXPECT_FALSE(f().items.goingBack(n));
        EXPECT_FALSE(f().items.goingBack(view->platePatty()));
        const Vec2 at = n->position(), pattyAt = view->platePatty()->position();
        d.seconds(0.6);
        EXPECT_EQ(n->position(), at) << "stopped where it was taken";
        EXPECT_EQ(view->platePatty()->position(), pattyAt);
        EXPECT_FALSE(arrowAtDesign(r.arrow.x, r.arrow.y)) << "no fall-back arrow";
        EXPECT_TRUE(carryOn(world(r.to.x, r.to.y),
                            [&] { return r.dropped < 0 ? f().gate.busy() : f().stepState == r.dropped; }));
    }
}
