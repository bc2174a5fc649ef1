// The pani puri frying screen played from its step table: stove, pan, the oil on the meter, the
// knob and the lighter; five puris fried, lifted with the strainer and served; the filling screen.
#include "dishes/panipuri/pani_puri_start2.h"

#include <set>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/panipuri_driving.h"

using namespace panipuri_testing;

namespace {

const Vec2 kPlatePoints[5] = {{245, 358}, {245, 272}, {151, 253}, {145, 370}, {72, 309}};
const Vec2 kSpots[5] = {{567, 492}, {514, 517}, {513, 464}, {446, 465}, {446, 510}};

class PuriFrying : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<PaniPuriStart2>(1, "PaniPuriStart2");
        ASSERT_NE(view, nullptr);
    }
    bool looping(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    std::vector<std::string> lifts() const {
        std::vector<std::string> out;
        for (const eng::LogLine& l : d.logs().engine)
            if (l.text.rfind("kai puri 6 ", 0) == 0) out.push_back(l.text);
        return out;
    }
    int inPan() const {
        int n = 0;
        for (int k = 0; k < 5; ++k) n += view->puri(k)->isVisible() && view->puri(k)->tag() == PaniPuriStart2::kPuriInPan;
        return n;
    }
    // Up to the plate come in and its puris ready to be taken.
    Steps toThePuris() const {
        return fryingSteps(*this, view, 4) + fryingTake(*this, 4) +
               Steps{Step::until([this] { return ready() && view->puri(0)->tag() == PaniPuriStart2::kPuriReady; })};
    }

    PaniPuriStart2* view = nullptr;
};

}  // namespace

// The whole screen: the oil's word is the only one recorded; five lifts are logged; the served puris
// fill the plate points in serve order; the filling screen follows 4.1 s after the strainer meets
// the plate for the fifth time, and the sizzle plays on under it.
TEST_F(PuriFrying, OneWordFivePurisServedThenTheFillingScreen) {
    struct Row {
        float marker;
        Words word;
    };
    // 310 is the first height a tap reaches: the listener comes back a second after the marker starts.
    const Row rows[] = {{markerAtTick(kPerfectTick), kPerfect}, {310, kLow}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.marker);
        SetUp();
        const Steps all = fryingSteps(*this, view, 6, r.marker);
        ASSERT_EQ(play(all), all.size());
        const uint64_t met = d.frameCount() - 1;
        expectRatings({r.word});
        std::vector<std::string> logged = lifts();
        ASSERT_EQ(logged.size(), 5u);
        EXPECT_EQ(std::set<std::string>(logged.begin(), logged.end()).size(), 5u) << "each puri lifted once";
        d.seconds(0.6);
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(view->servedPuri(i)->isVisible()) << i;
            EXPECT_EQ(view->servedPuri(i)->position(), kPlatePoints[i]) << i;
        }
        ASSERT_TRUE(d.until([&] { return d.sceneClass() != "PaniPuriStart2"; }, 600));
        EXPECT_NEAR(double(d.frameCount() - met), 4.1 * 60, 2);
        EXPECT_EQ(d.sceneClass(), "PanipuriView1");
        EXPECT_TRUE(looping("oil ideal in pan.mp3"));
        EXPECT_EQ(StoerString.size(), 1u);
        expectPackageComplete();
    }
}

// Each puri slides to the frying spot of its landing: the first three from the start point, the
// fourth and fifth from where they were dropped, puffing up through four pictures in 2.5 s. A puri
// dropped beside the pan jumps home and every ring on the plate pulses again.
TEST_F(PuriFrying, PurisSlideToTheirSpotsAndPuff) {
    ASSERT_EQ(play(toThePuris()), toThePuris().size());
    carryAndRelease(view->puri(2), world(300, 650));
    d.seconds(0.5);
    EXPECT_LT(view->puri(2)->position().distance(kPlatePoints[2]), 0.01f);
    for (eng::Sprite* ring : view->rings()) EXPECT_TRUE(ring->isVisible() && ring->numberOfRunningActions() > 0);
    EXPECT_EQ(view->friedCount(), 0);

    const int order[5] = {3, 0, 1, 2, 4};
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        eng::Sprite* puri = view->puri(order[n - 1]);
        ASSERT_TRUE(d.until([&] { return ready(); }, 300));
        Vec2 landed;
        ASSERT_NE(dragUntil(puri, world(530, 521),
                            [&] {
                                if (view->friedCount() != n) return false;
                                landed = puri->position();
                                return true;
                            }),
                  0u);
        if (n <= 3)
            EXPECT_EQ(landed, Vec2(429, 469));
        else
            EXPECT_GT(landed.distance(Vec2(429, 469)), 20.0f);
        const uint64_t at = d.frameCount();
        EXPECT_EQ(Driver::pictureOf(puri), "Puri_anim1.png");
        // No puri is taken while this one puffs.
        d.frame(int(2.4 * 60) - int(d.frameCount() - at));
        EXPECT_FALSE(f().gate.touchEnabled());
        EXPECT_EQ(Driver::pictureOf(puri), "Puri_anim3.png");
        d.frame(int(2.5 * 60) - int(d.frameCount() - at));
        EXPECT_EQ(Driver::pictureOf(puri), "Puri_anim4.png");
        EXPECT_LT(puri->position().distance(kSpots[n - 1]), 0.01f);
        EXPECT_EQ(f().gate.touchEnabled(), n < 5);  // after the fifth, the star and the caption
    }
    EXPECT_EQ(inPan(), 5);
}

// A finger kept down after a lift moves nothing more: sweeping the hook over the other puris lifts
// none of them; a strainer on its way to the plate is not taken again; every puri is served once
// and the screen hands over.
TEST_F(PuriFrying, AFingerKeptDownAfterALiftLiftsNothingMore) {
    const Steps reach = fryingSteps(*this, view, 5) + fryingTake(*this, 5) +
                        Steps{Step::until([this] { return ready() && view->strainer()->tag() == PaniPuriStart2::kStrainerEmpty; })};
    ASSERT_EQ(play(reach), reach.size());
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(d.until([&] { return ready() && view->strainer()->tag() == PaniPuriStart2::kStrainerEmpty; }, 600));
        const Vec2 from = Driver::tapPoint(view->strainer());
        const Vec2 to = world(hookOnto(view, nextInPan(view)));
        d.down(from);
        d.frame();
        for (int m = 1; m <= 30 && view->strainer()->tag() != PaniPuriStart2::kStrainerCarrying; ++m) {
            d.move(from + (to - from) * (float(m) / 30));
            d.frame();
        }
        ASSERT_EQ(view->strainer()->tag(), PaniPuriStart2::kStrainerCarrying);
        const int left = inPan();
        const Vec2 rest = view->strainer()->position();
        d.seconds(1.1);  // the listener is back; the finger is still down
        ASSERT_TRUE(f().gate.touchEnabled());
        for (int k = 0; k < 5; ++k) {
            if (!view->puri(k)->isVisible()) continue;
            d.move(world(hookOnto(view, k)));
            d.frame();
        }
        EXPECT_EQ(inPan(), left);
        EXPECT_EQ(view->strainer()->position(), rest);
        d.up(to);
        d.frame();
        // Met, it slides to the plate.
        ASSERT_NE(dragUntil(view->strainer(), Driver::tapPoint(view->plate()),
                            [&] { return view->strainer()->numberOfRunningActions() > 0; }),
                  0u);
        // On its way to the plate the strainer is not taken up again: one serve a lift.
        carryAndRelease(view->strainer(), Driver::tapPoint(view->plate()));
        d.seconds(0.6);
        EXPECT_EQ(view->servedCount(), n);
    }
    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "PanipuriView1"; }, 600));
    EXPECT_EQ(lifts().size(), 5u);
}

// After the lighter the next-page button pulses; two page turns within 0.8 s point the arrow once,
// 0.8 s after the second.
TEST_F(PuriFrying, PagingAfterTheLighter) {
    ASSERT_EQ(play(fryingSteps(*this, view, 4)), fryingSteps(*this, view, 4).size());
    ASSERT_TRUE(d.until([&] { return f().panel.isNext(4); }, 600));
    EXPECT_GT(f().panel.nextButton()->numberOfRunningActions(), 0);
    waitReady();
    tapShown("CommonPaneldownBtn.png");
    EXPECT_EQ(f().panel.nextButton()->numberOfRunningActions(), 0);
    d.seconds(1.0);
    EXPECT_TRUE(arrowOnTool(4));
    tapShown("CommonPanelupBtn.png");
    d.seconds(0.3);
    tapShown("CommonPaneldownBtn.png");
    d.seconds(0.6);
    EXPECT_FALSE(arrowOnTool(4)) << "the first turn's arrow never comes";
    d.seconds(0.25);
    EXPECT_TRUE(arrowOnTool(4));
}

// A tap in the one update the marker stands above 651 before the fail is seen: "Fail" is the word,
// the oil is poured and the dish goes on.
TEST_F(PuriFrying, ATapJustAboveTheTopRecordsFailAndGoesOn) {
    const Steps reach = fryingSteps(*this, view, 2) + fryingTake(*this, 2) +
                        Steps{Step::meter(nodeOf([this] { return view->oilBottle(); }), markerAtTick(289))
                                  .awaiting([this] { return f().stepState == PaniPuriStart2::kBottleWaits; })};
    ASSERT_EQ(play(reach), reach.size());
    EXPECT_EQ(StoerString, std::vector<std::string>{"Fail"});
    EXPECT_FALSE(ViewFail);
    const Steps on = {Step::tap(nodeOf([this] { return view->stove().knob(); })).awaiting([this] {
                          return f().stepState == PaniPuriStart2::kKnobWaits;
                      }),
                      toolTap(*this, fryingTool(3), 3), Step::until([this] { return f().panel.isNext(4); })};
    ASSERT_EQ(play(on), on.size());
    EXPECT_EQ(boards(), 0);
    EXPECT_TRUE(played("oil pour.mp3"));
    EXPECT_LT(view->oilBottle()->position().x, 0) << "the bottle has poured and gone";
}
