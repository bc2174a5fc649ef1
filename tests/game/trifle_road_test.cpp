// The trifle's road as a player plays it from a first launch: the level book, the supermarket and
// the trifle's kitchen screen, every input aimed at a node on view with the package's picture sizes
// and recorded in the runner's script words as it is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishes/trifle/triffle_view.h"
#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"
#include "tests/game/trifle_road.h"
#include "tests/game/trifle_driving.h"

using eng::Vec2;
using eng::testing::Driver;
using road_testing::RoadDriving;

namespace {

constexpr int kTrifle = 5;

class TrifleRoad : public road_testing::KitchenRoad<road_testing::TrifleKitchen> {
protected:
    // A first launch to the trifle's screen: 60 coins for the dish, 18 for its list.
    void toTheTrifle() {
        d.launchGame();
        skipBookHint();
        mainScreenToBook();
        chooseDish(kTrifle, false);
        EXPECT_EQ(coins(), 140);
        EXPECT_EQ(shop("Triffle_View"), 18);
        EXPECT_EQ(coins(), 122);
        ASSERT_NE(trifle(), nullptr);
    }
};

}  // namespace

// From the book to the trifle's second page: two words recorded, the first-second taps ignored,
// and the next-page button pulsing for tool 4.
TEST_F(TrifleRoad, FromTheBookToTheSecondPage) {
    toTheTrifle();
    p.note("the trifle's first page, with a tap in each meter's first second");
    for (int k = 0; k <= 3; ++k) playTool(k, true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(StoerString, (std::vector<std::string>{"Perfect", "Perfect"}));
    ASSERT_TRUE(p.until([&] { return !f().toolInUse; }));
    EXPECT_EQ(f().panel.nextIndex(), 4);
    EXPECT_FALSE(f().panel.isShown(4));
    EXPECT_GT(f().panel.nextButton()->numberOfRunningActions(), 0);
    expectReplayEndsTheSame(p.script());
}

// The whole road of a first launch: the trifle bought and shopped, its 29 tools with every meter
// stopped in the Perfect band, the board's reward of 156 paid on its button (278 coins), the done
// star in the book; the burner's loop from each knob-on to each knob-off, every loop ended by its
// own step, none playing on in the book. The recording is scripts/trifle.txt.
TEST_F(TrifleRoad, TheWholeRoadFromTheFirstLaunch) {
    toTheTrifle();
    const char* const parts[] = {"the brownie base", nullptr, nullptr, nullptr, "the chocolate sauce", nullptr,
                                 nullptr, nullptr, nullptr, nullptr, "the cream", nullptr, nullptr, nullptr,
                                 nullptr, "the white chocolate", nullptr, nullptr, nullptr, nullptr,
                                 "the layering: white chocolate, walnuts, cream, the mixer", nullptr, nullptr,
                                 nullptr, "the brownie base back: chocolate, white mix, cream, the last piece"};
    for (int k = 0; k <= 28; ++k) {
        if (k < int(sizeof parts / sizeof *parts) && parts[k]) p.note(parts[k]);
        playTool(k, k == 1 || k == 3);
        ASSERT_FALSE(HasFatalFailure()) << "tool " << k;
    }
    ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    EXPECT_EQ(StoerString, std::vector<std::string>(16, "Perfect"));
    ASSERT_EQ(InstructionStoerString.size(), 16u);

    const int reward = collect();
    EXPECT_EQ(reward, 156);
    EXPECT_EQ(reward, earned(StoerString, kTrifle, 16));
    EXPECT_EQ(coins(), 278);
    p.expectStore("CoinValue", "278");
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(kTrifle)));
    p.expectStore(doneFlagKey(kTrifle), "true");
    EXPECT_TRUE(doneStar(kTrifle));

    // The burner's loop: started by each knob-on tap, stopped by each knob-off tap.
    std::vector<uint64_t> started, stopped;
    std::vector<unsigned> ids;
    for (const eng::SoundEvent& e : d.audio().log())
        if (e.kind == eng::SoundEvent::Play && e.file == "stove ideal sound.mp3") {
            started.push_back(e.frame);
            ids.push_back(e.id);
        }
    for (const eng::SoundEvent& e : d.audio().log())
        for (unsigned id : ids)
            if (e.kind == eng::SoundEvent::Stop && e.id == id) stopped.push_back(e.frame);
    ASSERT_EQ(burnerOn.size(), 3u);
    ASSERT_EQ(started.size(), 3u);
    ASSERT_EQ(stopped.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_LE(started[i] - burnerOn[i], 2u) << i;
        EXPECT_LE(stopped[i] - burnerOff[i], 2u) << i;
    }
    for (unsigned id : d.audio().playingIds())
        for (const char* loop : {"stove ideal sound.mp3", "ladle stir in bowl.mp3", "blender.mp3"})
            EXPECT_NE(d.audio().fileOf(id), loop) << "plays on in the book";

    const std::string road = writeRoad();
    expectReplayEndsTheSame(road);
}
