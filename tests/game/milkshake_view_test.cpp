// The milkshake's kitchen screen played by the test driver, aiming at nodes by picture name: its
// opening, the whole dish, the gates of its scene taps, the knife strokes, the returns of what is
// dropped away, the blender's switch and the held sugar released early.
#include "dishes/milkshake/milkshake_view.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "dishes/milkshake/milkshake_steps.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/milkshake_driving.h"

using namespace kitchen_testing;
using namespace milkshake_testing;
using namespace milkshake;

namespace {

const char* const kSpoonCarriedNote = "the flour spoon";

class MilkshakeScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = startMilkshake(*this);
        ASSERT_NE(view, nullptr);
    }

    // Plays the moves; true when every row was played.
    bool reach(const Moves& m) {
        const Steps s = steps(d, m);
        return KitchenDriving::play(s) == s.size();
    }
    // The dish from a fresh start up to the move with that note, and until that move may be made
    // (its state, the listener on, the meter rising where it has started).
    bool reachMove(const std::string& note) {
        view = startMilkshake(*this);
        if (!reach(movesBefore(dishMoves(), note))) return false;
        const Move& m = move(note);
        return d.until([&] { return (!m.when || m.when(*view)) && ready() && !f().meter.starting(); }, 900);
    }
    // The dish's move with that note (the first of two).
    static const Move& move(const std::string& note) {
        static const Moves all = dishMoves();
        for (const Move& m : all)
            if (m.note == note) return m;
        ADD_FAILURE() << "no move " << note;
        return all.front();
    }
    // The moves from the first with that note on (or after it).
    static Moves from(const std::string& note, bool including = true) {
        const Moves all = dishMoves();
        const size_t n = movesBefore(all, note).size() + (including ? 0 : 1);
        return Moves(all.begin() + long(n), all.end());
    }
    Vec2 screenPoint(Vec2 p) const { return view->convertToWorldSpace(p); }
    bool playing(const std::string& file) const {
        for (unsigned id : d.audio().playingIds())
            if (d.audio().fileOf(id) == file) return true;
        return false;
    }
    // Frames until the layer runs no action.
    int framesUntilIdle() {
        int n = 0;
        while (!view->idle() && n < 600) {
            d.frame();
            ++n;
        }
        return n;
    }

    // What is dropped away and goes back: the dish's move that carries it, where it is let go (the
    // screen's space), the node that goes back, where it lands, in how long, the state it waits
    // in again and its hint.
    struct DroppedAway {
        const char* move;
        Vec2 away;
        std::function<eng::Node*()> moving;
        Vec2 back;
        float seconds;
        std::function<bool()> waiting;
        int hint;
    };
    std::vector<DroppedAway> droppedAway() {
        return {
            {kSpoonCarriedNote, {300, 680}, [this] { return view->carried(); }, kFlourBack, 0.5f,
             [this] { return view->flourJar()->tag() == kJarReady && view->carried()->position() == kitchen::kParked &&
                             Driver::pictureOf(view->flourJar()) == "MSV_move_flour.png"; },
             1},
            {"a strawberry to the board", {160, 620}, [this] { return view->carried(); }, Vec2(239, 314), 0.5f,
             [this] { return view->sceneState() == kPlate && view->plateStrawberry(4)->isVisible(); }, 5},
            {"the sliced strawberry to the bowl", {650, 650}, [this] { return view->carried(); }, kSlicedAt, 0.5f,
             [this] { return view->sceneState() == kSliced && view->slicedStrawberry()->isVisible(); }, 6},
            {"the lid in state 13", {700, 650}, [this] { return view->blenderLid(); }, kLidOnBlender, 1,
             [this] { return view->sceneState() == kLidOff && view->blenderLid()->numberOfRunningActions() == 0; }, 8},
            {"the lid in state 19", {700, 650}, [this] { return view->blenderLid(); }, kLidBeside, 1,
             [this] { return view->sceneState() == kLidOn && view->blenderLid()->numberOfRunningActions() == 0; }, 5},
            {"the lid in state 22", {700, 650}, [this] { return view->blenderLid(); }, kLidOnBlender, 1,
             [this] { return view->sceneState() == kLidOffAgain && view->blenderLid()->numberOfRunningActions() == 0; }, 8},
            {"the jar over the glass", {250, 650}, [this] { return view->carried(); }, kJarAt, 1,
             [this] { return view->sceneState() == kLiftJar && view->blenderJar()->isVisible(); }, 13},
        };
    }

    milkshakeview* view = nullptr;
};

}  // namespace

// Nothing answers before the first arrow at 2.6 s; fourteen tools on four pages; the hint layer at
// z 101, the panel layer, the name panel and the meter's bar and marker at z 0 (its arrow at 3 in
// the bar); six stopped particles on the carried item; the hint table, every id switching the
// listener on.
TEST_F(MilkshakeScreen, OpensWithFourteenToolsAndItsHintTable) {
    const kitchen::ToolPanel& p = f().panel;
    ASSERT_EQ(p.count(), 14);
    EXPECT_EQ(p.pageCount(), 4);
    for (int k = 0; k < 14; ++k) EXPECT_EQ(p.isShown(k), k < 4) << k;
    EXPECT_EQ(p.pageOf(12), 3);
    EXPECT_EQ(p.pageOf(13), 3);
    EXPECT_EQ(f().hint->localZ(), 101);
    EXPECT_EQ(p.layer()->localZ(), 0);
    EXPECT_EQ(f().namePanel->localZ(), 0);
    EXPECT_EQ(f().meter.bar()->localZ(), 0);
    EXPECT_EQ(f().meter.arrow()->localZ(), 3);
    EXPECT_EQ(f().meter.marker()->localZ(), 0);
    EXPECT_EQ(view->carried()->localZ(), 100);
    EXPECT_EQ(view->sceneState(), kNothing);
    std::set<std::string> particles;
    for (eng::Node* c : view->carried()->children())
        if (auto* ps = dynamic_cast<eng::ParticleSystem*>(c)) {
            particles.insert(ps->file());
            EXPECT_FALSE(ps->isActive()) << ps->file();
        }
    EXPECT_EQ(particles, (std::set<std::string>{"flour_particle.plist", "MSV_milk_part.plist", "MSV_suger_part.plist",
                                                "MSV_nuts_part.plist", "MSV_straw_part.plist",
                                                "MSV_vanila_drop_part.plist"}));

    d.seconds(2.45);
    tapShown("MSV_panel_item_1.png");
    tapShown("CommonPaneldownBtn.png");
    EXPECT_EQ(playCount("common pick.mp3") + playCount("other button.mp3") + playCount("Vibrate sound.mp3"), 0);
    EXPECT_FALSE(arrowOnTool(0));
    d.seconds(0.2);
    EXPECT_TRUE(arrowOnTool(0));
    EXPECT_TRUE(ready());

    struct Row {
        int id;
        bool shown;
        Vec2 at;
    };
    const Row rows[] = {
        {1, true, {333, 476}},  {2, true, {580, 461}},  {3, true, {730, 421}},  {4, true, {730, 390}},
        {5, true, {320, 240}},  {6, true, {467, 254}},  {7, true, {236, 498}},  {8, true, {363, 576}},
        {9, true, {125, 390}},  {10, true, {386, 494}}, {11, true, {675, 504}}, {12, true, {374, 224}},
        {13, true, {325, 400}}, {14, true, {720, 468}}, {15, true, {660, 430}}, {16, false, {}},
        {-1, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        f().hint->Hide_NewArrow_Hint();
        view->DisableTouch();
        view->ShowHint(r.id);
        d.frame();
        EXPECT_TRUE(f().gate.touchEnabled());
        EXPECT_EQ(f().hint->hintArrow()->opacity(), r.shown ? 255 : 0);
        if (r.shown) {
            EXPECT_TRUE(arrowAt(r.at));
        }
    }
    view->ShowHint(0);
    EXPECT_TRUE(arrowOnTool(0));
    expectPackageComplete();
}

// The whole dish with every meter stopped in the Perfect band: thirteen words, a star for each of
// the fourteen tools and none for the lid, the blending or the pour; the table swept twice by the
// iris; the blend sprite left on its last frame; the board opens as the glass moves aside.
TEST_F(MilkshakeScreen, TheWholeDishToTheBoard) {
    const Steps all = dishSteps(d);
    ASSERT_EQ(KitchenDriving::play(all), all.size());
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 900));
    expectRatings(std::vector<Words>(13, kPerfect));
    EXPECT_EQ(playCount("ToolCompletionPar.mp3"), 14);
    EXPECT_EQ(Driver::pictureOf(view->blendSprite()), "MSV_mix_ani_9.png");
    EXPECT_FALSE(playing("mixer sound.mp3"));
    EXPECT_GT(f().panel.panel()->position().x, 1500);  // the panel has left
    d.seconds(1.05);
    EXPECT_EQ(view->glassFront()->position(), Vec2(855, 456));
    EXPECT_FLOAT_EQ(view->glassJuice()->percentage(), 100);
    expectPackageComplete();
}

// The sugar poured into the blender and let go within the first second of its press, while the
// marker's rise is still pending: the marker is rated at its start ("Bad" or "Poor"), it never
// rises after the rating, and the dish goes on to the board without a "Fail". (A release at 0.9 s
// rated before the pending rise would otherwise let the marker climb, parked, to the top.)
TEST_F(MilkshakeScreen, BlenderSugarLetGoInItsFirstSecond) {
    const std::string press = "the carried item in state 15";
    for (float held : {0.1f, 0.5f, 0.9f}) {
        SCOPED_TRACE(held);
        ASSERT_TRUE(reachMove(press));
        const size_t words = StoerString.size();
        const Vec2 bag = Driver::tapPoint(view->carried());
        d.down(bag);
        d.frame();
        EXPECT_EQ(view->sceneState(), kBlenderSugarPouring);
        EXPECT_TRUE(playing("flour pour.mp3"));
        EXPECT_TRUE(f().meter.starting());
        d.seconds(held - 1.0 / 60);
        d.move(bag + Vec2(-300, -200));  // the release counts wherever the finger is
        d.frame();
        d.up(bag + Vec2(-300, -200));
        d.frame();
        ASSERT_EQ(StoerString.size(), words + 1);
        EXPECT_TRUE(kLow.count(StoerString.back())) << StoerString.back();
        EXPECT_FALSE(playing("flour pour.mp3"));
        EXPECT_FALSE(f().meter.starting());
        d.seconds(1.5);
        EXPECT_FALSE(f().meter.ticking());
        EXPECT_FLOAT_EQ(f().meter.markerY(), kitchen::kMeterStart);

        ASSERT_TRUE(reach(from(press, false)));
        ASSERT_TRUE(d.until([&] { return boards() > 0; }, 900));
        std::vector<Words> want(13, kPerfect);
        want[7] = kLow;
        expectRatings(want);
        expectPackageComplete();
    }
}

// What keeps the layer busy, and so holds off the scene taps that wait for it: the opening's
// 2.5 s, a meter's first second, the second after a page turn and the second of a star's delay.
TEST_F(MilkshakeScreen, TheLayerIsBusyAfterTheOpeningAMeterAPageTurnAndAStar) {
    struct Row {
        const char* what;
        std::string before;          // the dish played up to this move ("": nothing played)
        std::function<bool()> at;    // then the frames until this holds
        int frames;                  // the layer's busy frames from there
    };
    const std::vector<Row> rows = {
        {"the opening", "", [] { return true; }, 150},
        {"a meter start", "the carried item in state 2", [this] { return view->sceneState() == kMilk; }, 60},
        {"a page turn", "tool 4",
         [this] {
             if (!ready() || f().toolInUse || f().panel.nextIndex() != 4) return false;
             d.tap(Driver::tapPoint(f().panel.nextButton()));
             return true;
         },
         60},
        {"a star", "tool 2", [this] { return view->sceneState() == kBusy && f().meter.bar()->position().x < -500; }, 60},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        view = startMilkshake(*this);
        if (!r.before.empty()) {
            ASSERT_TRUE(reach(movesBefore(dishMoves(), r.before)));
        }
        ASSERT_TRUE(d.until(r.at, 900));
        EXPECT_FALSE(view->idle());
        EXPECT_NEAR(framesUntilIdle(), r.frames, 2);
    }
}

// Which scene taps wait for an idle layer: with the layer running an action, the pours, the
// mixer and the switch-off do nothing until it is over; the presses of the sugar bags, the
// switch-on and the jar's lift act at once. The mixer counts only on its head.
TEST_F(MilkshakeScreen, ScenePoursWaitForAnIdleLayerPressesDoNot) {
    struct Row {
        const char* move;       // the move of the dish
        bool waitsForIdle;
        std::function<bool()> acted;
    };
    const std::vector<Row> rows = {
        {"the flour spoon over the bowl", true, [this] { return view->flourJar()->tag() == kJarDone; }},
        {"the carried item in state 2", true, [this] { return view->sceneState() != kMilk; }},
        {"the carried item in state 3", false, [this] { return view->sceneState() == kSugarPouring; }},
        {"the mixer's head", true, [this] { return view->sceneState() != kMixer; }},
        {"the carried item in state 16", true, [this] { return view->sceneState() != kStrawberries; }},
        {"the carried item in state 15", false, [this] { return view->sceneState() == kBlenderSugarPouring; }},
        {"the switch on", false, [this] { return view->sceneState() == kBlending; }},
        {"the switch off", true, [this] { return view->sceneState() != kBlending; }},
        {"the jar over the glass", false, [this] { return view->blenderJar()->tag() == kJarCarried; }},
        {"the carried item in state 24", true, [] { return !StoerString.empty() && StoerString.size() == 13; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.move);
        ASSERT_TRUE(reachMove(r.move));
        const Move* m = &move(r.move);
        const size_t words = StoerString.size();
        view->runAction(eng::DelayTime::create(0.5));
        d.down(m->pressAt(*view));
        d.frame();
        EXPECT_EQ(r.acted(), !r.waitsForIdle);
        d.up(m->pressAt(*view));
        d.frame();
        if (!r.waitsForIdle) continue;
        EXPECT_EQ(StoerString.size(), words);
        ASSERT_TRUE(d.until([&] { return view->idle(); }, 60));
        d.tap(m->pressAt(*view));
        EXPECT_TRUE(r.acted());
    }

    // The mixer: a tap on the bowl beside its head does nothing.
    ASSERT_TRUE(reachMove("the mixer's head"));
    for (Vec2 beside : {Vec2(546, 330), Vec2(480, 480), Vec2(420, 440)}) {
        d.tap(screenPoint(beside));
        EXPECT_EQ(view->sceneState(), kMixer) << beside.x << ", " << beside.y;
    }
    d.tap(screenPoint(Vec2(440, 420)));
    EXPECT_EQ(view->sceneState(), kNothing);
}

// The knife strokes, from the first strawberry on the board: a stroke that is too short, strays 40
// or more from its line or goes the wrong way does not cut; a stroke that begins outside the
// stroke's rectangle is measured from where the last one inside it began.
TEST_F(MilkshakeScreen, KnifeStrokes) {
    struct Stroke {
        Vec2 from, to;
    };
    struct Row {
        const char* what;
        int state;
        std::vector<Stroke> strokes;
        bool cuts;
    };
    const std::vector<Row> rows = {
        {"right, long enough", kCut1, {{{540, 375}, {580, 375}}}, true},
        {"right, too short", kCut1, {{{540, 375}, {570, 375}}}, false},
        {"right, 40 off the line", kCut1, {{{540, 375}, {640, 415}}}, false},
        {"right, 39 off the line", kCut1, {{{540, 375}, {640, 336}}}, true},
        {"left", kCut1, {{{640, 375}, {540, 375}}}, false},
        {"begun outside, from (0, 0)", kCut1, {{{300, 600}, {400, 600}}}, false},
        {"begun outside, from the last start", kCut1, {{{540, 375}, {545, 375}}, {{300, 600}, {600, 380}}}, true},
        {"down", kCut2, {{{585, 420}, {585, 340}}}, true},
        {"up", kCut2, {{{585, 380}, {585, 460}}}, false},
        {"down, 40 to the side", kCut2, {{{585, 420}, {625, 340}}}, false},
        {"down, begun below the rectangle", kCut2, {{{585, 360}, {585, 300}}}, false},
        {"right, the third", kCut3, {{{540, 335}, {640, 335}}}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        view = startMilkshake(*this);
        // The first strawberry on the board, and the strokes before the row's own.
        Moves before = movesBefore(dishMoves(), "the stroke of state 8");
        const Moves strokes = strawberryMoves();
        if (r.state >= kCut2) before.push_back(strokes[1]);
        if (r.state >= kCut3) before.push_back(strokes[2]);
        ASSERT_TRUE(reach(before));
        ASSERT_TRUE(d.until([&] { return view->sceneState() == r.state && ready(); }, 600));
        const int cuts = playCount("knife cut.mp3");
        for (const Stroke& s : r.strokes) {
            d.down(screenPoint(s.from));
            d.frame();
            d.move(screenPoint(s.to));
            d.frame();
            d.up(screenPoint(s.to));
            d.frame();
        }
        EXPECT_EQ(playCount("knife cut.mp3"), cuts + (r.cuts ? 1 : 0));
        EXPECT_EQ(view->sceneState(), r.cuts ? kBusy : r.state);
    }
}

// What is dropped away goes back and waits to be taken again: the flour spoon and a strawberry
// jump back, the sliced strawberry too, the lid on each of its three trips, and the jar moves back
// to the blender; each shows its hint again, and the next try carries it on.
TEST_F(MilkshakeScreen, WhatIsDroppedAwayGoesBackAndIsTakenAgain) {
    for (const DroppedAway& r : droppedAway()) {
        SCOPED_TRACE(r.move);
        ASSERT_TRUE(reachMove(r.move));
        const Move* m = &move(r.move);
        const Vec2 from = m->pressAt(*view);
        d.down(from);
        d.frame();
        EXPECT_FALSE(setting->homeButton()->isVisible());
        d.move(screenPoint(r.away));
        d.frame();
        EXPECT_EQ(r.moving()->position(), r.away);
        d.up(screenPoint(r.away));
        d.frame();
        EXPECT_TRUE(setting->homeButton()->isVisible());
        EXPECT_FALSE(r.waiting());
        d.seconds(r.seconds - 1.0 / 60);
        EXPECT_FALSE(r.waiting());
        EXPECT_LT(r.moving()->position().distance(r.back), 40);  // the last frame of the way back
        d.frame();
        EXPECT_TRUE(r.waiting());
        const kitchen::HintRow* hint = f().hints.find(r.hint);
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(arrowAtDesign(hint->x, hint->y));
        // Taken again, it is carried on.
        ASSERT_TRUE(reach(Moves{*m}));
        EXPECT_TRUE(m->done(*view));
        expectPackageComplete();
    }
}

// Pressed halfway back, what goes back stops under the finger and stays there, its landing never
// comes (no arrow at its place), and carried on from there it lands where it was meant to.
TEST_F(MilkshakeScreen, WhatGoesBackIsTakenAgainWhereItIs) {
    for (const DroppedAway& r : droppedAway()) {
        SCOPED_TRACE(r.move);
        ASSERT_TRUE(reachMove(r.move));
        const Move* m = &move(r.move);
        d.down(m->pressAt(*view));
        d.frame();
        d.move(screenPoint(r.away));
        d.frame();
        d.up(screenPoint(r.away));
        d.frame();
        d.seconds(r.seconds / 2);
        const Vec2 at = Driver::tapPoint(r.moving());
        ASSERT_GT(at.distance(screenPoint(r.back)), 40) << "already back";
        d.down(at);
        d.frame();
        const Vec2 held = r.moving()->position();
        EXPECT_LT(screenPoint(held).distance(at), 60) << "not under the finger";
        d.seconds(r.seconds);
        EXPECT_EQ(r.moving()->position(), held) << "it went on back";
        const kitchen::HintRow* hint = f().hints.find(r.hint);
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(arrowAtDesign(hint->x, hint->y)) << "the arrow at its place";
        const Vec2 to = m->endAt(*view);
        bool done = false;
        for (int k = 1; k <= 30 && !done; ++k) {
            d.move(at + (to - at) * (float(k) / 30));
            d.frame();
            done = m->done(*view);
        }
        d.up(to);
        d.frame();
        EXPECT_TRUE(done) << "never carried on";
        d.seconds(r.seconds + 0.5);
        EXPECT_FALSE(r.waiting()) << "it went back to its place after all";
    }
    ASSERT_TRUE(reach(from("the carried item in state 24")));
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 900));
    expectRatings(std::vector<Words>(13, kPerfect));
}

// A second touch while a missed spoon jumps back, or while the lifted jar goes back to the
// blender, takes nothing: the spoon is not dragged off its jump, the hidden jar is not lifted.
TEST_F(MilkshakeScreen, NothingIsTakenWhileItGoesBack) {
    ASSERT_TRUE(reachMove(kSpoonCarriedNote));
    const Vec2 pick = move(kSpoonCarriedNote).pressAt(*view);
    d.down(pick);
    d.frame();
    d.up(screenPoint(Vec2(300, 680)));
    d.frame();
    d.down(screenPoint(Vec2(450, 600)));
    d.frame();
    for (int i = 1; i <= 10; ++i) {
        d.move(screenPoint(Vec2(450 + 15 * float(i), 600 - 15 * float(i))));
        d.frame();
    }
    EXPECT_NE(view->flourJar()->tag(), kJarDone) << "the jumping spoon reached the bowl";
    d.up(screenPoint(Vec2(600, 450)));
    d.seconds(0.6);
    EXPECT_EQ(view->flourJar()->tag(), kJarReady);
    EXPECT_EQ(view->carried()->position(), kitchen::kParked);
    EXPECT_FALSE(f().meter.starting() || f().meter.ticking());

    ASSERT_TRUE(reachMove("the jar over the glass"));
    const Vec2 jar = Driver::tapPoint(view->blenderJar());
    d.down(jar);
    d.frame();
    d.move(screenPoint(Vec2(250, 650)));
    d.frame();
    d.up(screenPoint(Vec2(250, 650)));
    d.frame();
    d.seconds(0.3);
    d.down(jar);
    d.frame();
    EXPECT_EQ(view->blenderJar()->tag(), kAtRest);
    d.up(jar);
    d.seconds(0.8);
    EXPECT_EQ(view->carried()->position(), kitchen::kParked);
    EXPECT_TRUE(view->blenderJar()->isVisible());
    ASSERT_TRUE(reach(from("the jar over the glass")));
    ASSERT_TRUE(d.until([&] { return boards() > 0; }, 900));
}

// The switch: the touch that starts the blender does not stop it; the blending runs its 46 frames
// once with the mixer's loop and the meter, taps in the meter's first second do nothing, and a
// tap on the switch later stops it on its rating, ending the loop and leaving the last frame.
TEST_F(MilkshakeScreen, TheSwitchStartsTheBlenderAndALaterTapStopsIt) {
    ASSERT_TRUE(reachMove("the switch on"));
    const size_t words = StoerString.size();
    tapShown("MSV_mixer_switch.png");
    EXPECT_EQ(view->sceneState(), kBlending);
    EXPECT_TRUE(playing("mixer sound.mp3"));
    EXPECT_EQ(playCount("mixer on off.mp3"), 0);
    EXPECT_FLOAT_EQ(view->blenderSwitch()->scaleX(), -1);
    EXPECT_NE(d.findLabel("Tap At The Right Time"), nullptr);
    d.seconds(0.5);
    tapShown("MSV_mixer_switch.png");
    EXPECT_EQ(view->sceneState(), kBlending);
    d.seconds(4.1);
    EXPECT_EQ(Driver::pictureOf(view->blendSprite()), "MSV_mix_ani_9.png");
    EXPECT_EQ(view->blendSprite()->numberOfRunningActions(), 0);
    EXPECT_TRUE(playing("mixer sound.mp3"));
    waitTick(kPerfectTick);
    tapShown("MSV_mixer_switch.png");
    EXPECT_EQ(StoerString.size(), words + 1);
    EXPECT_EQ(view->sceneState(), kBusy);
    EXPECT_FALSE(playing("mixer sound.mp3"));
    EXPECT_EQ(playCount("mixer on off.mp3"), 1);
    EXPECT_FLOAT_EQ(view->blenderSwitch()->scaleX(), 1);
    d.seconds(1.15);
    EXPECT_EQ(view->sceneState(), kLidOffAgain);
    EXPECT_TRUE(arrowAtDesign(363, 576));
    EXPECT_EQ(Driver::pictureOf(view->blendSprite()), "MSV_mix_ani_9.png");
}

// No tool can be taken and no page turned from the strawberries' end until the lid is off, and
// from the vanilla until the glass is filled; after the pour the next-page button pulses and the
// arrow comes only once page 3 is shown.
TEST_F(MilkshakeScreen, NoToolBetweenTheSetUpsAndTheArrowOnlyOnPageThree) {
    for (const char* move : {"the lid in state 13", "the lid in state 19", "the carried item in state 24"}) {
        SCOPED_TRACE(move);
        ASSERT_TRUE(reachMove(move));
        const int shakes = playCount("Vibrate sound.mp3");
        const int page = f().panel.page();
        tapShown("CommonPaneldownBtn.png");
        for (int k = 0; k < 14; ++k)
            if (f().panel.isShown(k)) d.tap(Driver::tapPoint(f().panel.tool(k)));
        EXPECT_EQ(f().panel.page(), page);
        EXPECT_EQ(playCount("Vibrate sound.mp3"), shakes);
        EXPECT_TRUE(f().toolInUse);
    }
    d.tap(Driver::tapPoint(view->carried()));
    ASSERT_TRUE(d.until([&] { return !f().toolInUse; }, 600));
    EXPECT_EQ(f().panel.nextIndex(), 12);
    EXPECT_EQ(view->sceneState(), kPourJar);
    EXPECT_GT(f().panel.nextButton()->numberOfRunningActions(), 0);
    d.seconds(0.5);
    EXPECT_NEAR(f().panel.nextButton()->scaleX(), 1.1f, 0.02f);  // the half-second pulse
    d.seconds(2);
    EXPECT_EQ(f().hint->hintArrow()->opacity(), 0);
    tapShown("CommonPaneldownBtn.png");
    d.seconds(1.05);
    EXPECT_FALSE(arrowOnTool(12));
    d.seconds(0.1);
    EXPECT_TRUE(arrowOnTool(12));
    // A tap where the jug was does nothing now.
    d.tap(screenPoint(Vec2(510, 516)));
    EXPECT_EQ(StoerString.size(), 13u);
}
