// The pani puri serving screen played from its step table: the plate, two chutneys spooned onto
// the five puris, the five dips into the pani, and the score board.
#include "dishes/panipuri/panipuri_view2.h"

#include <string>

#include "engine/platform.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "tests/game/kitchen_driving.h"

using namespace kitchen_testing;

namespace {

class ServingScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<PanipuriView2>(1, "PanipuriView2");
        ASSERT_NE(view, nullptr);
    }

    static Target toolPicture(int k) { return picture("PanipuriView2Thumb%d.png", k + 1); }
    // A tap on tool k once it is the next one.
    Step tapTool(int k) const {
        return Step::tap(toolPicture(k)).awaiting([this, k] { return f().panel.isNext(k); });
    }
    Target node(std::function<eng::Node*()> fn) const { return Target(std::move(fn)); }
    Target spoon(int c) const {
        return node([this, c] { return view->spoon(c); });
    }
    // The first ring of chutney c that has not been reached (reached rings are parked far away).
    Target unreachedRing(int c) const {
        return node([this, c]() -> eng::Node* {
            for (eng::Sprite* r : view->rings(c))
                if (r->position().x < 10000) return r;
            return nullptr;
        });
    }
    Target puri(int i) const {
        return node([this, i] { return view->puri(i); });
    }
    Target pani() const {
        return node([this] { return view->pani(); });
    }

    Steps chutney(int c) const {
        Steps s{tapTool(c + 1)};
        for (int n = 1; n <= 5; ++n)
            s.push_back(Step::drag(spoon(c), unreachedRing(c), [this, n] { return view->chutneyCount() == n; })
                            .awaiting([this, c] { return view->spoon(c)->tag() == PanipuriView2::kSpoonReady; })
                            .because("chutney " + std::to_string(c + 1) + ", puri " + std::to_string(n)));
        return s;
    }
    Steps dips(int upTo = 5) const {
        Steps s{tapTool(3)};
        for (int n = 1; n <= upTo; ++n)
            s.push_back(Step::drag(puri(n - 1), pani(), [this, n] { return view->dipCount() == n; })
                            .awaiting([this, n] { return view->puri(n - 1)->tag() == PanipuriView2::kPuriReady; })
                            .because("dip " + std::to_string(n)));
        return s;
    }
    Steps upToTheChutneys() const { return {tapTool(0)}; }

    int logged(const std::string& line) const {
        int n = 0;
        for (const eng::LogLine& l : d.logs().engine) n += l.text == line;
        return n;
    }

    PanipuriView2* view = nullptr;
};

}  // namespace

TEST_F(ServingScreen, TwoChutneysAndFiveDipsOpenTheBoardRecordingNothing) {
    const Steps all = upToTheChutneys() + chutney(0) + chutney(1) + dips();
    ASSERT_EQ(play(all), all.size());
    // Each puri took each chutney once; only the second chutney counts in the log.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(logged("roti cut = " + std::to_string(i)), 2) << i;
        EXPECT_EQ(logged("puri_cnt = " + std::to_string(i + 1)), 1) << i + 1;
        for (int c = 0; c < 2; ++c) EXPECT_EQ(view->puri(i)->children()[size_t(c)]->scaleX(), 1.0f);
    }
    // The fifth puri goes home green; the board opens 4.0 s later.
    eng::Node* last = view->puri(4);
    ASSERT_TRUE(d.until([&] { return last->tag() == PanipuriView2::kPuriDipped; }, 120));
    EXPECT_EQ(Driver::pictureOf(last), "green_Puri.png");
    ASSERT_TRUE(d.until([&] { return last->position().distance(Vec2(422, 282)) < 0.01f; }, 120));
    const uint64_t home = d.frameCount();
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    EXPECT_NEAR(double(d.frameCount() - home), 4.0 * 60, 1);
    EXPECT_FALSE(ViewFail);
    EXPECT_TRUE(StoerString.empty());  // the four praise captions are not recorded
    d.seconds(0.1);  // the pani lands off the table just after
    EXPECT_EQ(playCount("ViewCmplt_StarParticle.mp3"), 1);
    expectPackageComplete();
}

// Released away from every target, a spoon or a puri hops back in 0.2 s and can be taken again;
// nothing was counted.
TEST_F(ServingScreen, MissedDropsReturnWithCountsUnchanged) {
    struct Row {
        const char* what;
        Steps reach;
        Target held;
        Vec2 rest;  // in the screen's space
        std::function<int(const PanipuriView2&)> count;
    };
    const Row rows[] = {
        {"a chutney spoon", upToTheChutneys() + Steps{chutney(0).front()}, spoon(0), Vec2(809, 348),
         [](const PanipuriView2& v) { return v.chutneyCount(); }},
        {"a puri", upToTheChutneys() + chutney(0) + chutney(1) + Steps{dips(0).front()}, puri(2), Vec2(592, 317),
         [](const PanipuriView2& v) { return v.dipCount(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        ASSERT_EQ(play(r.reach), r.reach.size());
        ASSERT_TRUE(play(Step::until([&] { return ready() && resolve(r.held)->tag() > 0; })));
        eng::Node* n = resolve(r.held);
        const int before = r.count(*view);
        carryAndRelease(n, world(300, 650));  // the top left corner: no ring, no pani
        EXPECT_GT(n->position().distance(r.rest), 100.0f);
        d.seconds(0.2);
        EXPECT_LT(n->position().distance(r.rest), 0.01f);
        EXPECT_EQ(r.count(*view), before);
        EXPECT_FALSE(f().objectDrag);
        // Taken again, it reaches its target.
        const Target to = std::string(r.what) == "a puri" ? pani() : unreachedRing(0);
        ASSERT_TRUE(play(Step::drag(r.held, to, [&] { return r.count(*view) == before + 1; })));
        expectPackageComplete();
    }
}

// Pressed again a few frames into its hop home, a spoon or a puri stops where it is and follows the
// finger from there: the hop's landing (the arrow at the bowl, the pani arrow) never comes while it
// is held, and it reaches its target.
TEST_F(ServingScreen, TakenAgainOnItsHopItFollowsTheFinger) {
    struct Row {
        const char* what;
        Steps reach;
        Target held, to;
        std::function<int(const PanipuriView2&)> count;
        std::function<bool()> landed;  // what the hop's landing shows
    };
    const Row rows[] = {
        {"a chutney spoon", upToTheChutneys() + Steps{chutney(0).front()}, spoon(0), unreachedRing(0),
         [](const PanipuriView2& v) { return v.chutneyCount(); }, [this] { return arrowAtDesign(774, 402); }},
        {"a puri", upToTheChutneys() + chutney(0) + chutney(1) + Steps{dips(0).front()}, puri(2), pani(),
         [](const PanipuriView2& v) { return v.dipCount(); }, [this] { return view->paniArrow()->isVisible(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        ASSERT_EQ(play(r.reach), r.reach.size());
        ASSERT_TRUE(play(Step::until([&] { return ready() && resolve(r.held)->tag() > 0; })));
        eng::Node* n = resolve(r.held);
        const int before = r.count(*view);
        carryAndRelease(n, world(300, 650));
        d.frame(4);  // a third of the way home
        ASSERT_GT(n->numberOfRunningActions(), 0) << "no hop home";
        Vec2 finger = Driver::tapPoint(n);
        d.down(finger);
        d.frame();
        // Held on past the hop's length.
        for (int k = 0; k < 20; ++k) {
            finger = finger + Vec2(1, 0);
            d.move(finger);
            d.frame();
        }
        EXPECT_FALSE(r.landed()) << "the hop landed under the finger";
        EXPECT_LT(n->position().distance(view->convertToNodeSpace(finger)), 0.5f);
        Vec2 to;
        ASSERT_TRUE(pointOf(r.to, to));
        const Vec2 from = finger;
        for (int k = 1; k <= 30 && r.count(*view) == before; ++k) {
            d.move(from + (to - from) * (float(k) / 30));
            d.frame();
        }
        d.up(to);
        d.frame();
        EXPECT_EQ(r.count(*view), before + 1);
    }
}

// Two rings over one another: the spoon reaches the lower-numbered one, and the other the next time.
TEST_F(ServingScreen, OverlappingRingsGiveTheLowerUnreachedOne) {
    ASSERT_EQ(play(upToTheChutneys() + Steps{chutney(0).front()}), 2u);
    const std::vector<eng::Sprite*>& rings = view->rings(0);
    const Vec2 spot(700, 500);  // on no other ring's way from the bowl
    rings[1]->setPosition(spot);
    rings[4]->setPosition(spot);
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(play(Step::drag(spoon(0), world(spot), [&] { return view->chutneyCount() == n; })
                             .awaiting([&] { return view->spoon(0)->tag() == PanipuriView2::kSpoonReady; })));
    std::vector<std::string> cuts;
    for (const eng::LogLine& l : d.logs().engine)
        if (l.text.rfind("roti cut = ", 0) == 0) cuts.push_back(l.text);
    EXPECT_EQ(cuts, (std::vector<std::string>{"roti cut = 1", "roti cut = 4"}));
}

// Once every puri is dipped, none can be dipped again: one board, one star, one pani leaving.
TEST_F(ServingScreen, ADippedPuriCannotBeDippedAgain) {
    const Steps all = upToTheChutneys() + chutney(0) + chutney(1) + dips();
    ASSERT_EQ(play(all), all.size());
    // Touch comes back before the board; the player drags the puris to the pani again.
    waitTouch();
    EXPECT_EQ(boards(), 0);
    const int stars = playCount("ToolCompletionPar.mp3");
    for (int i = 0; i < 2; ++i) {
        dragUntil(view->puri(i), Driver::tapPoint(view->pani()), [&] { return view->dipCount() > 5; });
        EXPECT_EQ(view->dipCount(), 5);
        EXPECT_FALSE(f().objectDrag);
    }
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 600));
    d.seconds(6);
    EXPECT_EQ(boards(), 1);
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), stars);
    EXPECT_EQ(playCount("ViewCmplt_StarParticle.mp3"), 1);
}
