// The sauce screen played by the test driver from its own scene to the boiling screen: the eight
// rated steps, the prompt the tomato bowl comes without, the locked hand-over, the meat plate's
// single pour; and the next-page pulse of both spaghetti screens.
#include "dishes/spaghetti/spaghetti_view.h"

#include <string>
#include <vector>

#include "dishes/spaghetti/spaghetti_view1.h"
#include "engine/testing/driver.h"
#include "tests/game/spaghetti_driving.h"

using namespace kitchen_testing;
using namespace spaghetti_testing;

namespace {

const char* const kAddSound = "puri add in frying bowl.mp3";

class SauceScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<SpaghettiView>(2, "SpaghettiView");
        ASSERT_NE(view, nullptr);
    }
    // The frame of a tap's press: the tap's first frame, one before the last.
    uint64_t tappedAt() const { return d.frameCount() - 1; }

    SpaghettiView* view = nullptr;
};

// Every meter stopped on the mark: eight words (oil, onion, garlic, tomato, meat, chilli,
// coriander, spoon); every meter step but the tomato's brings the prompt. From the spoon's tap on,
// every touch is ignored; the stir leaves only the pan's sauce picture, and the boiling screen
// follows 9.33 s after the tap with the sizzle still playing.
TEST_F(SauceScreen, PlayedThroughToTheBoilingScreen) {
    Steps rows = saucePlay(*this);
    auto prompt = [this](bool shown, const std::string& when) {
        return Steps{Step::wait(0.1f), Step::call([this, shown, when] {
                         EXPECT_EQ(d.findLabel(kPrompt) != nullptr, shown) << when;
                     })};
    };
    rows = insertAfter(rows, "knob", {Step::wait(1.1f), prompt(true, "oil")[1]});
    for (int k = 2; k <= 8; ++k) rows = insertAfter(rows, "pick " + std::to_string(k), prompt(k != 4, "tool " + std::to_string(k)));
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t stirred = tappedAt();
    expectRatings(std::vector<Words>(8, kPerfect));

    // Taps on the spoon, on the panel and on the page buttons while the stir runs.
    const std::vector<Vec2> taps = {Driver::tapPoint(view->spoon()), Driver::tapPoint(f().panel.tool(8)),
                                    Driver::tapPoint(f().panel.prevButton()), Driver::tapPoint(f().panel.nextButton())};
    const int shakes = playCount("Vibrate sound.mp3");
    const int page = f().panel.page();
    for (size_t i = 0; d.frameCount() < stirred + 530; ++i) {
        d.tap(taps[i % taps.size()]);
        d.frame(20);
    }
    EXPECT_EQ(StoerString.size(), 8u);
    EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);
    EXPECT_EQ(f().panel.page(), page);
    EXPECT_EQ(playCount("stir in pan.mp3"), 1);
    for (eng::Sprite* s : view->pieces()) EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(view->panMixture()->pictureName(), "speghetti_pananim5.png");
    EXPECT_EQ(view->panMixture()->position(), Vec2(493, 455));
    EXPECT_EQ(f().panel.tool(8)->opacity(), 255);

    ASSERT_TRUE(d.until([&] { return d.sceneClass() == "SpaghettiView1"; }, 60));
    EXPECT_EQ(d.frameCount() - stirred, 560u);
    bool sizzling = false;
    for (unsigned id : d.audio().playingIds()) sizzling = sizzling || d.audio().fileOf(id) == kSizzle;
    EXPECT_TRUE(sizzling);
    expectRatings(std::vector<Words>(8, kPerfect));
    expectPackageComplete();
}

// The meat plate's step stays armed until the meat is in the pan (2 s), past its 1.2 s locks; a
// second tap on the plate 1.5 s after the first records no second word and pours nothing more.
TEST_F(SauceScreen, MeatPlatePoursOnce) {
    const Steps rows = upTo(saucePlay(*this), "tap 5");
    ASSERT_EQ(play(rows), rows.size());
    const uint64_t tapped = tappedAt();
    const size_t words = StoerString.size();
    const int pours = playCount(kAddSound);
    ASSERT_TRUE(d.until([&] { return d.frameCount() >= tapped + 90; }, 120));
    EXPECT_TRUE(ready());
    EXPECT_TRUE(view->isArmed);
    EXPECT_EQ(view->stepType, SpaghettiView::kMeatPlate);
    d.tap(Driver::tapPoint(view->meatPlate()));
    d.seconds(1.5);
    EXPECT_EQ(StoerString.size(), words);
    EXPECT_EQ(playCount(kAddSound), pours + 1);
    EXPECT_FALSE(view->isArmed);
    EXPECT_TRUE(d.until([&] { return arrowOnTool(6); }, 300));
    EXPECT_EQ(playCount(kAddSound), pours + 1);
}

// ---- paging, on both screens ------------------------------------------------------------------

struct PagingRow {
    const char* name;
    bool sauce;         // the sauce screen, else the boiling screen
    const char* after;  // played up to this row: the step before a tool on the next page
    int next;           // that tool
    float backDelay;    // the first pop-in of the page the previous-page button reaches
};

std::ostream& operator<<(std::ostream& o, const PagingRow& r) { return o << r.name; }

class SpaghettiPaging : public KitchenDriving, public ::testing::WithParamInterface<PagingRow> {};

// The next-tool call pulses the page-down button and shows no arrow while the tool is not on view;
// the page turn ends the pulse and the arrow comes 0.8 s later at the tool's slot. Back one page,
// the page's tools pop in from the delay of that page.
TEST_P(SpaghettiPaging, NextToolOnTheNextPage) {
    const PagingRow& r = GetParam();
    Steps all;
    if (r.sauce) {
        ASSERT_NE(start<SpaghettiView>(2, "SpaghettiView"), nullptr);
        all = saucePlay(*this);
    } else {
        ASSERT_NE(start<SpaghettiView1>(2, "SpaghettiView1"), nullptr);
        all = boilingPlay(*this);
    }
    const Steps rows = upTo(all, r.after);
    ASSERT_EQ(play(rows), rows.size());
    eng::Sprite* down = f().panel.nextButton();
    ASSERT_TRUE(d.until([&] { return down->numberOfRunningActions() > 0; }, 600)) << "no pulse";
    for (int i = 0; i < 120; ++i) {
        d.frame();
        ASSERT_EQ(f().hint->hintArrow()->opacity(), 0) << "an arrow before the page turn";
    }
    waitReady();
    EXPECT_GT(down->numberOfRunningActions(), 0);
    const int page = f().panel.page();
    tapShown(kPageDown);
    const uint64_t turned = d.frameCount() - 1;
    EXPECT_EQ(f().panel.page(), page + 1);
    EXPECT_EQ(down->numberOfRunningActions(), 0);
    ASSERT_TRUE(d.until([&] { return f().hint->hintArrow()->opacity() == 255; }, 120));
    EXPECT_EQ(d.frameCount() - turned, 48u);
    EXPECT_TRUE(arrowOnTool(r.next));

    waitReady();
    tapShown(kPageUp);
    EXPECT_EQ(f().panel.page(), page);
    eng::Sprite* first = f().panel.tool(page * 4);
    const int wait = int(60 * r.backDelay + 0.5f);
    if (wait >= 2) {
        d.frame(wait - 2);
        EXPECT_EQ(first->scaleX(), 0.0f) << "popped in before " << r.backDelay << " s";
    }
    d.frame(4);
    EXPECT_GT(first->scaleX(), 0.0f) << "not popping in at " << r.backDelay << " s";
}

const PagingRow kPaging[] = {
    {"SauceAfterTheGarlic", true, "tap 3", 4, 0},
    {"SauceAfterTheCoriander", true, "tap 7", 8, 0.4f},
    {"BoilingAfterThePacket", false, "tap 3", 4, 0},
    {"BoilingAfterTheCoriander", false, "tap 7", 8, 0.4f},
};

INSTANTIATE_TEST_SUITE_P(Spaghetti, SpaghettiPaging, ::testing::ValuesIn(kPaging),
                         [](const ::testing::TestParamInfo<PagingRow>& i) { return std::string(i.param.name); });

}  // namespace
