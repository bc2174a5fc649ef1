// The first noodles screen played by the test driver, aiming at nodes by picture name.
#include "dishes/noodles/noodles_view.h"

#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/noodles_driving.h"

using namespace noodles_testing;
using kitchen_testing::kPerfect;

namespace {

class NoodlesScreen : public NoodlesDriving {
protected:
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
};

}  // namespace

TEST_F(NoodlesScreen, PlayedThroughItRecordsFourWordsAndHandsOver) {
    ASSERT_NE(startFirst(), nullptr);
    ASSERT_EQ(play(firstScreen()), firstScreen().size());
    const uint64_t tipped = d.frameCount();
    expectRatings({kPerfect, kPerfect, kPerfect, kPerfect});
    ASSERT_TRUE(d.until([&] { return d.sceneClass() != "NoodlesView"; }, 600));
    EXPECT_NEAR(double(d.frameCount() - tipped), 2.2 * 60, 2);
    EXPECT_EQ(d.sceneClass(), "NoodlesView1");
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}
