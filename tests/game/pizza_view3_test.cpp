// The pizza's oven screen from its createScene: the door, the pizza and the switch by taps and drags,
// the bake, the end and the board. Pictures take the package's listed sizes.
#include "dishes/pizza/pizza_view3.h"

#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/pizza_driving.h"

using namespace pizza_testing;

namespace {

const std::vector<std::string> kEarlierWords = {"Perfect", "Good Job", "Perfect"};

class PizzaOven : public PizzaDriving {
protected:
    void SetUp() override {
        view = start<PizzaView3>(kDish, "PizzaView3", [] { StoerString = kEarlierWords; });
        ASSERT_NE(view, nullptr);
    }

    eng::Sprite* door() const { return view->door(); }
    eng::Sprite* pizza() const { return view->pizza(); }
    eng::Sprite* ovenSwitch() const { return view->ovenSwitch(); }
    Steps loadAndShut() { return oven.loadAndShut(noteCaption()); }
    Steps bakeAndOpen() { return oven.bakeAndOpen(noteCaption()); }

    // The id of the newest start of a sound (0 when it never started), and whether it was looped.
    std::pair<unsigned, bool> started(const std::string& file) const {
        std::pair<unsigned, bool> last{0, false};
        for (const eng::SoundEvent& e : d.audio().log())
            if (e.kind == eng::SoundEvent::Play && e.file == file) last = {e.id, e.loop};
        return last;
    }
    // The newest node showing the picture or particle file.
    eng::Node* newest(const std::string& file) const {
        const std::vector<eng::Node*> all = d.findAll(file);
        return all.empty() ? nullptr : all.back();
    }

    PizzaView3* view = nullptr;
    OvenPlay oven{d, [this] { return view; }};
};

}  // namespace

// The whole bake: seven praise words, none recorded; the oven hums from the bake's end until the
// switch-off; the plate's stars 2.25 s and the one board 4.15 s after the pizza is on the table.
TEST_F(PizzaOven, BakesThePizzaAndOpensOneBoardAfterTheEnd) {
    ASSERT_EQ(play(loadAndShut()), loadAndShut().size());
    EXPECT_EQ(playCount("oven close.mp3"), 2) << "opening and shutting";
    EXPECT_EQ(pizza()->localZ(), 9) << "behind the door";

    const Steps bake = oven.bake(noteCaption());
    ASSERT_EQ(play(bake), bake.size());
    expectBaked(*this, oven);
    EXPECT_EQ(Driver::pictureOf(pizza()), "Pizza_Anim3.png");

    // The hum loops past its own length until the switch-off stops every effect.
    const auto [hum, loops] = started("oven run sound.mp3");
    ASSERT_NE(hum, 0u);
    EXPECT_TRUE(loops);
    d.seconds(5);
    EXPECT_TRUE(d.audio().isPlaying(hum));
    expectSwitchedOff(*this, oven);
    EXPECT_FALSE(d.audio().isPlaying(hum));
    EXPECT_EQ(Driver::pictureOf(view->oven().glow()), "PizzaView3_Oven.png") << "the oven looks unlit again";

    const Steps out = {Step::tap(oven.door()), noteCaption(), oven.foodAt(253), oven.foodOut(), noteCaption()};
    ASSERT_EQ(play(out), out.size());
    EXPECT_EQ(pizza()->position(), Vec2(99, 248));
    ASSERT_TRUE(d.until([&] { return newest("ViewCmplt_StarParticle.plist") != nullptr; }, 300));
    EXPECT_NEAR(double(d.frameCount() - oven.placed()), 2.25 * 60, 2) << "1.0 s, 0.65 s and 0.6 s after the landing";
    eng::Node* stars = newest("ViewCmplt_StarParticle.plist");
    EXPECT_EQ(stars->parent(), view);
    EXPECT_EQ(stars->localZ(), 10000);
    EXPECT_EQ(stars->position(), Vec2(512, 100));
    EXPECT_EQ(Driver::pictureOf(pizza()), "final_pizza_plate.png");
    EXPECT_TRUE(played("ViewCmplt_StarParticle.mp3"));

    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 300));
    EXPECT_NEAR(double(d.frameCount() - oven.placed()), 4.15 * 60, 2);
    EXPECT_FALSE(ViewFail);
    EXPECT_EQ(pizza()->position(), Vec2(512 + 350, 384 + 30));
    EXPECT_FLOAT_EQ(pizza()->scaleX(), 0.7f);
    for (eng::Sprite* s : {door(), ovenSwitch(), view->oven().body()})
        EXPECT_GT(s->position().x, 1024) << "the oven left";

    EXPECT_EQ(captionsNoted, (std::vector<std::string>{"Great", "Nice", "Good", "Well Done", "Great Work",
                                                       "Good Job", "Outstanding"}));
    EXPECT_EQ(StoerString, kEarlierWords) << "no caption of this screen is recorded";
    d.seconds(5);
    EXPECT_EQ(boards(), 1);
    expectPackageComplete();
}

// Nothing is armed before the door at 1 s: taps on the door, the pizza and the switch do nothing.
TEST_F(PizzaOven, TouchesInTheFirstSecondDoNothing) {
    expectNothingBeforeTheDoor(*this, oven, "oven close.mp3", "common pick.mp3");
    EXPECT_EQ(caption(), "Great");
}

// While it bakes the switch takes no tap; after the switch-off it takes none either, and the door
// waits alone.
TEST_F(PizzaOven, TheSwitchTakesNoTapWhileItBakesNorAfterItIsOff) {
    ASSERT_EQ(play(loadAndShut()), loadAndShut().size());
    d.tap(Driver::tapPoint(ovenSwitch()));
    EXPECT_EQ(playCount("oven on off.mp3"), 1);
    EXPECT_EQ(Driver::pictureOf(ovenSwitch()), "img_oven_switch_on.png");
    for (int k = 0; k < 18; ++k) {
        d.seconds(0.5);
        d.tap(Driver::tapPoint(ovenSwitch()));
    }
    EXPECT_EQ(playCount("oven on off.mp3"), 1) << "no tap was taken during the bake";
    EXPECT_FALSE(played("oven run sound.mp3"));
    EXPECT_EQ(ovenSwitch()->opacity(), 255);
    ASSERT_TRUE(d.until([&] { return ovenSwitch()->opacity() == 250; }, 30));
    EXPECT_EQ(caption(), "Great Work");

    d.tap(Driver::tapPoint(ovenSwitch()));
    EXPECT_EQ(playCount("oven on off.mp3"), 2);
    d.seconds(0.5);
    d.tap(Driver::tapPoint(ovenSwitch()));
    EXPECT_EQ(playCount("oven on off.mp3"), 2) << "a second off tap does nothing";
    EXPECT_EQ(Driver::pictureOf(ovenSwitch()), "img_oven_switch.png");
    EXPECT_EQ(ovenSwitch()->opacity(), 255);
    EXPECT_EQ(door()->opacity(), 253);
}

// A pizza let go away from its target jumps back in 0.2 s, still armed, with the arrow back on it;
// the listener is off for 0.5 s and the home button stays hidden until a drop lands.
TEST_F(PizzaOven, APizzaLetGoAwayFromItsTargetJumpsBack) {
    struct Row {
        const char* what;
        bool baked;
        Vec2 rest;
        uint8_t armed;
        Vec2 arrow;
    };
    const Row rows[] = {
        {"into the oven", false, {99, 248}, 254, {128, 330}},
        {"out of the oven", true, {536, 389}, 253, {510, 457}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.baked) SetUp();
        const Steps reach = r.baked ? loadAndShut() + bakeAndOpen() : oven.doorOpened();
        ASSERT_EQ(play(reach), reach.size());
        const Vec2 away = world(330, 620);
        d.down(Driver::tapPoint(pizza()));
        d.frame();
        d.move(away);
        d.frame();
        EXPECT_EQ(pizza()->localZ(), 12) << "carried over the door";
        EXPECT_FALSE(setting->isVisible());
        d.up(away);
        d.frame();
        const uint64_t released = d.frameCount();
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(f().gate.touchEnabled());

        d.seconds(0.25);
        EXPECT_EQ(pizza()->position(), r.rest);
        EXPECT_EQ(pizza()->opacity(), r.armed);
        EXPECT_EQ(pizza()->localZ(), 9);
        EXPECT_TRUE(arrowAtDesign(r.arrow.x, r.arrow.y));
        EXPECT_FALSE(setting->isVisible()) << "hidden until the next drop lands";
        d.tap(Driver::tapPoint(pizza()));
        EXPECT_FALSE(view->isDragging()) << "the listener is still off";
        ASSERT_TRUE(d.until([&] { return f().gate.touchEnabled(); }, 30));
        EXPECT_NEAR(double(d.frameCount() - released), 0.5 * 60, 2);

        const Steps again = {r.baked ? oven.foodOut() : oven.foodTo(515, 444)};
        ASSERT_EQ(play(again), again.size());
        EXPECT_EQ(pizza()->opacity(), 255);
        EXPECT_TRUE(setting->isVisible());
        EXPECT_EQ(boards(), 0);
    }
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 300));
}
