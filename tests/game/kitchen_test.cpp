// The kitchen-screen toolkit on its own: the meter's rating table and ticks, the tool panel's pages
// and hits, and the input gates; then the frame in the styles of the other screen shapes (the meter
// families, the panel with a next-tool index, the shape with kept tags), on a small test screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/input_gate.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/kitchen_screen.h"
#include "frame/kit/timing_meter.h"
#include "frame/kit/tool_panel.h"
#include "tests/game/records.h"

using eng::Vec2;
using eng::testing::Driver;
using kitchen::LowEdge;
using kitchen::MeterBand;

namespace {

// A bare screen carrying a meter, a panel and the gates, with counters for the touch handlers.
class Bench : public eng::Layer {
public:
    ENG_CLASS(Bench)
    static Bench* create() { return eng::create<Bench>(); }
    bool init() override {
        if (!eng::Layer::init()) return false;
        busyNode = eng::Sprite::create("Burger_bg.png");
        addChild(busyNode);
        gate.attach(this, busyNode);
        gate.listenTouches([this](eng::Touch*, eng::Event*) { ++began; return true; }, nullptr,
                           [this](eng::Touch*, eng::Event*) { ++ended; });
        gate.listenKeys([this](int, eng::Event*) { ++keys; });
        return true;
    }
    void update(float) override { meter.tick(); }

    eng::Sprite* busyNode = nullptr;
    kitchen::InputGate gate;
    kitchen::TimingMeter meter;
    kitchen::ToolPanel panel;
    int began = 0, ended = 0, keys = 0;
};

class KitchenKit : public ::testing::Test {
protected:
    void SetUp() override {
        eng::appReset();
        isIphone5 = true;
        I5_Width = 120;
        bench = Bench::create();
        eng::Scene* s = eng::Scene::create();
        s->addChild(bench);
        d.run(s);
    }

    void buildMeter(kitchen::TimingMeter::Config c = {}) { bench->meter.build(bench, &bench->gate, std::move(c)); }

    Driver d;
    Bench* bench = nullptr;
};

}  // namespace

// ---- the rating table ---------------------------------------------------------------------------

TEST(MeterTable, BandsAndEdges) {
    struct Row {
        float y;
        LowEdge edge;
        MeterBand band;
    };
    const Row rows[] = {
        {218, LowEdge::OkayFrom459, MeterBand::Low},
        {458.5f, LowEdge::OkayFrom459, MeterBand::Low},
        {459, LowEdge::OkayFrom459, MeterBand::Okay},
        {459, LowEdge::OkayAbove459, MeterBand::Low},
        {459.5f, LowEdge::OkayAbove459, MeterBand::Okay},
        {511.5f, LowEdge::OkayFrom459, MeterBand::Okay},
        {512, LowEdge::OkayFrom459, MeterBand::Perfect},
        {531.5f, LowEdge::OkayFrom459, MeterBand::Perfect},
        {532, LowEdge::OkayAbove459, MeterBand::Great},
        {564.5f, LowEdge::OkayFrom459, MeterBand::Great},
        {565, LowEdge::OkayFrom459, MeterBand::High},
        {651, LowEdge::OkayAbove459, MeterBand::High},
        {651.5f, LowEdge::OkayFrom459, MeterBand::Fail},
    };
    for (const Row& r : rows) EXPECT_EQ(kitchen::meterBand(r.y, r.edge), r.band) << "y = " << r.y;
}

TEST(MeterTable, WordsOfEachBand) {
    struct Row {
        MeterBand band;
        const char* odd;
        const char* even;
    };
    const Row rows[] = {
        {MeterBand::Low, "Bad", "Poor"},       {MeterBand::Okay, "Okay", "Nice"},
        {MeterBand::Perfect, "Perfect", "Perfect"}, {MeterBand::Great, "Great", "Not Bad"},
        {MeterBand::High, "Bad", "Poor"},      {MeterBand::Fail, "Fail", "Fail"},
    };
    for (const Row& r : rows) {
        EXPECT_STREQ(kitchen::meterWord(r.band, true), r.odd);
        EXPECT_STREQ(kitchen::meterWord(r.band, false), r.even);
        EXPECT_EQ(kitchen::meterBandIsPaired(r.band), std::string(r.odd) != r.even);
    }
}

// ---- the meter on a screen ----------------------------------------------------------------------

// A stop after n ticks from the bottom; the queued random value picks the word of a pair.
TEST_F(KitchenKit, MeterStopsAfterTicksRateTheirBand) {
    buildMeter();
    struct Row {
        int ticks;
        uint32_t random;  // 0: the band has one word, nothing is drawn
        const char* word;
    };
    const Row rows[] = {
        {0, 1, "Bad"},      {160, 2, "Poor"},    {161, 1, "Okay"},     {195, 2, "Nice"},  {196, 0, "Perfect"},
        {209, 0, "Perfect"}, {210, 1, "Great"},  {231, 2, "Not Bad"}, {232, 1, "Bad"},   {288, 2, "Poor"},
        {289, 0, "Fail"},
    };
    for (const Row& r : rows) {
        bench->meter.comeIn(0);
        d.frame(r.ticks);
        ASSERT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart + 1.5f * float(r.ticks));
        uint64_t draws = eng::Random::getInstance()->draws();
        if (r.random) eng::Random::getInstance()->queue({r.random});
        EXPECT_EQ(bench->meter.stop(), r.word) << r.ticks << " ticks";
        EXPECT_EQ(eng::Random::getInstance()->draws(), draws + (r.random ? 1 : 0));
        EXPECT_FALSE(bench->meter.ticking());
        bench->meter.goOut();
        EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart);
        d.seconds(1.0);  // the bring-in's busy lock and slide run out
    }
    EXPECT_TRUE(StoerString.empty());  // stopping records nothing by itself
}

TEST_F(KitchenKit, MeterLeftAloneFailsOnTick290) {
    for (bool touchOff : {false, true}) {
        SCOPED_TRACE(touchOff ? "fail switches touch off" : "fail keeps touch");
        eng::appReset();
        kitchen::TimingMeter::Config c;
        c.failTouchOff = touchOff;
        bench->meter.build(bench, &bench->gate, c);
        bench->meter.comeIn(0);
        d.frame(289);
        EXPECT_TRUE(bench->meter.ticking());
        EXPECT_FALSE(ViewFail);
        d.frame(1);
        EXPECT_FALSE(bench->meter.ticking());
        EXPECT_TRUE(ViewFail);
        EXPECT_EQ(StoerString, std::vector<std::string>{"Fail"});
        EXPECT_EQ(bench->gate.touchEnabled(), !touchOff);
        d.frame(10);
        EXPECT_FLOAT_EQ(bench->meter.markerY(), 651.5f);  // stays where it failed
        bench->gate.enableTouch();
    }
}

TEST_F(KitchenKit, BringInLocksOrDelaysTheTick) {
    buildMeter();
    bench->meter.comeIn(0);
    EXPECT_TRUE(bench->gate.busy());
    d.frame(1);
    EXPECT_FLOAT_EQ(bench->meter.markerY(), 219.5f);  // rises while it slides in
    bench->meter.halt();
    bench->meter.goOut();
    d.seconds(1.0);

    kitchen::TimingMeter::Config later;
    later.bringIn = kitchen::TimingMeter::BringIn::DelayedTick;
    bench->meter.build(bench, &bench->gate, later);
    bench->meter.comeIn(0);
    EXPECT_FALSE(bench->gate.busy());
    d.seconds(1.0);
    EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart);
    EXPECT_TRUE(d.until([&] { return bench->meter.markerY() > kitchen::kMeterStart; }, 5));
    EXPECT_TRUE(bench->meter.ticking());
}

// A tool held over the meter started a loop: a fail while it is held ends it (the let-go never
// comes, the listener being off); the let-go's stop, a halt or the meter leaving drop the ending, the
// release ending the loop its own way.
TEST_F(KitchenKit, AHeldToolsLoopEndsWithAFail) {
    struct Row {
        const char* what;
        std::function<void(kitchen::TimingMeter&)> then;  // null: left to the fail
        bool playing;                                     // the loop after it
    };
    const std::vector<Row> rows = {
        {"left held to the fail", nullptr, false},
        {"let go", [](kitchen::TimingMeter& m) { m.stop(); }, true},
        {"halted", [](kitchen::TimingMeter& m) { m.halt(); }, true},
        {"the meter goes out", [](kitchen::TimingMeter& m) {
             m.stopTick();
             m.goOut();
         }, true},
    };
    auto playing = [this](unsigned id) {
        for (unsigned p : d.audio().playingIds())
            if (p == id) return true;
        return false;
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        kitchen::TimingMeter::Config c;
        c.failTouchOff = true;
        int failed = 0;
        c.failed = [&failed] { ++failed; };
        buildMeter(c);
        kitchen::TimingMeter& m = bench->meter;
        m.comeIn(1);
        m.startTick();
        const unsigned loop = m.holdLoop("pour.mp3");
        EXPECT_TRUE(m.toolHeld());
        EXPECT_TRUE(playing(loop));
        d.frame(10);
        if (r.then) {
            r.then(m);
            EXPECT_FALSE(m.toolHeld());
            EXPECT_TRUE(playing(loop));
        }
        d.frame(300);
        EXPECT_FALSE(m.toolHeld());
        EXPECT_EQ(failed, r.then ? 0 : 1);
        EXPECT_EQ(playing(loop), r.playing);
        eng::Audio::getInstance()->stopAllEffects();
        bench->gate.enableTouch();
        ViewFail = false;
    }
}

TEST_F(KitchenKit, HoldModeRisesOnlyWhilePressed) {
    buildMeter();
    bench->meter.setHold(true);
    bench->meter.comeIn(1);
    d.seconds(2);
    EXPECT_FALSE(bench->meter.ticking());
    EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart);
    bench->meter.startTick();
    d.frame(40);
    bench->meter.stopTick();
    d.frame(20);
    EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart + 60);
}

TEST_F(KitchenKit, GuidedMeterStopsItselfAtPerfect) {
    int hints = 0;
    kitchen::TimingMeter::Config c;
    c.guided = [] { return true; };
    c.guidedHint = [&] { ++hints; };
    buildMeter(c);
    bench->meter.comeIn(0);
    EXPECT_FALSE(bench->gate.touchEnabled());  // taps wait for the self-stop
    d.frame(196);
    EXPECT_TRUE(bench->meter.ticking());
    EXPECT_FALSE(bench->gate.touchEnabled());
    d.frame(1);
    EXPECT_FALSE(bench->meter.ticking());
    EXPECT_FLOAT_EQ(bench->meter.markerY(), 513.5f);
    EXPECT_EQ(StoerString, std::vector<std::string>{"Perfect"});
    EXPECT_TRUE(bench->gate.touchEnabled());
    EXPECT_EQ(hints, 1);

    // A guided hold step keeps touch on; its first tick hands over to the self-stop.
    StoerString.clear();
    bench->meter.goOut();
    d.seconds(1.0);
    bench->meter.setHold(true);
    bench->meter.comeIn(1);
    EXPECT_TRUE(bench->gate.touchEnabled());
    bench->meter.startTick();
    d.frame(197);
    EXPECT_FALSE(bench->meter.hold());
    EXPECT_FALSE(bench->meter.ticking());
    EXPECT_EQ(StoerString, std::vector<std::string>{"Perfect"});
}

// ---- the tool panel -----------------------------------------------------------------------------

namespace {
kitchen::ToolPanel::Config elevenTools() {
    kitchen::ToolPanel::Config c;
    for (int k = 1; k <= 11; ++k) c.pictures.push_back("tool" + std::to_string(k) + ".png");
    return c;
}
}  // namespace

TEST_F(KitchenKit, PanelSlotsAndFirstPage) {
    bench->panel.build(bench, elevenTools());
    kitchen::ToolPanel& p = bench->panel;
    ASSERT_EQ(p.count(), 11);
    EXPECT_EQ(p.pageCount(), 3);
    const float rows[] = {557, 467, 377, 287};
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(p.slot(k), Vec2(957 + 120, rows[k % 4])) << k;
        EXPECT_EQ(p.isShown(k), k < 4) << k;
        EXPECT_EQ(p.isNext(k), k == 0) << k;
        EXPECT_FALSE(p.mark(k)->isVisible());
    }
    // Parked at build time, the first page has slid in after its last tool's delay.
    EXPECT_NE(p.tool(3)->position(), p.slot(3));
    d.seconds(2.2);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(p.tool(k)->position(), p.slot(k)) << k;
        EXPECT_EQ(p.plate(k)->position(), p.slot(k)) << k;
    }
    EXPECT_EQ(p.prevButton()->opacity(), kitchen::kButtonInactive);
    EXPECT_EQ(p.nextButton()->opacity(), kitchen::kButtonActive);
}

// Pages by turns there and back; the button that cannot go further takes the panel's end opacity
// (150, or 250 where a screen sets it), and either way answers no tap.
TEST_F(KitchenKit, PanelPagesShowTheirToolsOnly) {
    // A panel tall enough that its two buttons lie apart.
    d.engine().files().setPictureSize("CommonPanel.png", eng::Size(130, 560));
    d.engine().files().setPictureSize("CommonPaneldownBtn.png", eng::Size(60, 40));
    d.engine().files().setPictureSize("CommonPanelupBtn.png", eng::Size(60, 40));
    for (uint8_t end : {kitchen::kButtonInactive, uint8_t(250)}) {
        SCOPED_TRACE("end opacity " + std::to_string(end));
        kitchen::ToolPanel::Config c = elevenTools();
        c.endInactive = end;
        bench->panel.build(bench, c);
        kitchen::ToolPanel& p = bench->panel;
        EXPECT_EQ(p.prevButton()->opacity(), kitchen::kButtonInactive) << "at the start";
        d.seconds(2.2);

        auto centreOf = [&](eng::Node* n) { return bench->convertToNodeSpace(Driver::tapPoint(n)); };
        struct Row {
            int page;
            uint8_t prev, next;
        };
        const Row rows[] = {{1, 255, 255}, {2, 255, end}, {1, 255, 255}, {0, end, 255}};
        for (const Row& r : rows) {
            p.turnTo(r.page, 0.1f);
            d.seconds(1.0);
            EXPECT_EQ(p.page(), r.page);
            EXPECT_EQ(p.prevButton()->opacity(), r.prev);
            EXPECT_EQ(p.nextButton()->opacity(), r.next);
            EXPECT_EQ(p.nextHit(centreOf(p.nextButton())), r.next == 255);
            EXPECT_EQ(p.prevHit(centreOf(p.prevButton())), r.prev == 255);
            for (int k = 0; k < p.count(); ++k) {
                bool onPage = p.pageOf(k) == r.page;
                EXPECT_EQ(p.isShown(k), onPage) << "page " << r.page << " tool " << k;
                // A tool of a hidden page has an empty box: a tap at its slot finds nothing or the tool on view.
                int at = p.toolAt(p.slot(k));
                EXPECT_EQ(at, r.page * 4 + k % 4 < p.count() ? r.page * 4 + k % 4 : -1);
            }
        }
        p.layer()->removeFromParent();
    }
}

// Tools from parkedFrom on stand far away with their plates and marks: the last page shows the
// tools before them only, and no tap reaches the parked ones.
TEST_F(KitchenKit, PanelParksTheToolsFromAnIndexOn) {
    kitchen::ToolPanel::Config c;
    for (int k = 0; k < 12; ++k) c.pictures.push_back("tool" + std::to_string(k) + ".png");
    c.parkedFrom = 9;
    c.platesFollowPages = true;
    bench->panel.build(bench, c);
    kitchen::ToolPanel& p = bench->panel;
    ASSERT_EQ(p.pageCount(), 3);
    const Vec2 far(kitchen::kFarAway, kitchen::kFarAway);
    EXPECT_EQ(p.slot(8), Vec2(957 + 120, 557));
    d.seconds(2.2);
    p.turnTo(2, 0.1f);
    d.seconds(1.0);
    for (int k = 8; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(p.isShown(k));  // popped in with the page, but out of view when parked
        const bool parked = k >= 9;
        EXPECT_EQ(p.slot(k) == far, parked);
        EXPECT_EQ(p.tool(k)->position().distance(far) < 1, parked);
        EXPECT_EQ(p.plate(k)->position().distance(far) < 1, parked);
        EXPECT_EQ(p.mark(k)->position().distance(far - Vec2(20, 20)) < 1, parked);
        EXPECT_EQ(p.toolAt(Vec2(957 + 120, 557 - 90 * float(k % 4))), k == 8 ? 8 : -1);
    }
}

// A panel built to enter later stays parked until enter(), then slides in as one built to enter at
// once; with kept tags a dimmed tool answers taps unless the panel says it takes none.
TEST_F(KitchenKit, PanelEntersLaterAndDimmedToolsAnswerAsSet) {
    for (bool dimmedAnswer : {true, false}) {
        SCOPED_TRACE(dimmedAnswer ? "dimmed tools answer" : "dimmed tools take no tap");
        kitchen::ToolPanel::Config c = kitchen::ToolPanel::Config::keptTags(elevenTools().pictures);
        c.entersLater = true;
        c.dimmedAnswer = dimmedAnswer;
        bench->panel.build(bench, c);
        kitchen::ToolPanel& p = bench->panel;
        d.seconds(3);
        EXPECT_EQ(p.tool(0)->position(), p.slot(0) + Vec2(900, 0));
        EXPECT_EQ(p.plate(0)->position(), p.slot(0) + Vec2(900, 0));
        EXPECT_EQ(p.panel()->position(), Vec2(955 + 120 + 900, 418));
        p.enter();
        d.seconds(2.2);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p.tool(k)->position(), p.slot(k)) << k;
        EXPECT_EQ(p.panel()->position(), Vec2(955 + 120, 418));
        p.setDone(0, 254);
        EXPECT_EQ(p.answers(0), dimmedAnswer);
        EXPECT_TRUE(p.answers(1));
        p.layer()->removeFromParent();
    }
}

TEST_F(KitchenKit, FirstShownNextSkipsHiddenAndDimmedTools) {
    bench->panel.build(bench, elevenTools());
    kitchen::ToolPanel& p = bench->panel;
    EXPECT_EQ(p.firstShownNext(), 0);
    p.setDone(0, 245);
    p.setNext(5);
    EXPECT_EQ(p.firstShownNext(), -1);  // on page 1, not on view
    p.turnTo(1, 0);
    d.seconds(1.0);
    EXPECT_EQ(p.firstShownNext(), 5);
    p.tool(5)->setOpacity(254);
    EXPECT_EQ(p.firstShownNext(), -1);
    EXPECT_EQ(p.tool(0)->tag(), kitchen::kTagDoneTool);
}

// Target rings: hidden and pulsing between 0.3 and 0.8; the first ring met by a box is the
// lowest-numbered, and a parked ring is never met again.
TEST_F(KitchenKit, TargetRingsPulseAndAParkedRingIsNeverMet) {
    d.engine().files().setPictureSize("Common_Indication_Round.png", eng::Size(100, 100));
    std::vector<eng::Sprite*> rings;
    for (Vec2 at : {Vec2(300, 300), Vec2(320, 300), Vec2(600, 300)}) rings.push_back(kitchen::targetRing(bench, at));
    EXPECT_FALSE(rings[0]->isVisible());
    EXPECT_EQ(rings[0]->localZ(), 20);
    d.seconds(0.5);
    EXPECT_NEAR(rings[0]->scaleX(), 0.3f, 1e-4);
    d.seconds(0.51);
    EXPECT_NEAR(rings[0]->scaleX(), 0.8f, 1e-4);
    kitchen::showRings(rings, true);
    EXPECT_TRUE(rings[2]->isVisible());
    const eng::Rect box(305, 295, 10, 10);  // over rings 0 and 1
    EXPECT_EQ(kitchen::firstRingMet(rings, box), 0);
    kitchen::parkRing(rings[0]);
    EXPECT_FALSE(rings[0]->isVisible());
    EXPECT_EQ(rings[0]->numberOfRunningActions(), 0);
    EXPECT_EQ(kitchen::firstRingMet(rings, box), 1);
    kitchen::parkRing(rings[1]);
    EXPECT_EQ(kitchen::firstRingMet(rings, box), -1);
}

// ---- the gates ----------------------------------------------------------------------------------

TEST_F(KitchenKit, BusyLockLastsItsLength) {
    bench->gate.lock(1.0f);
    d.frame(59);
    EXPECT_TRUE(bench->gate.busy());
    d.frame(1);
    EXPECT_FALSE(bench->gate.busy());
}

TEST_F(KitchenKit, HoldTouchOffDropsTouchesAndTheLaterHoldWins) {
    Vec2 p(300, 300);
    bench->gate.holdTouchOff(2.5f);
    d.tap(p);
    EXPECT_EQ(bench->began, 0);
    bench->gate.holdTouchOff(0.5f);  // replaces the pending switch-on
    d.seconds(0.4);
    d.tap(p);
    EXPECT_EQ(bench->began, 0);
    d.seconds(0.1);
    d.tap(p);
    EXPECT_EQ(bench->began, 1);
    EXPECT_EQ(bench->ended, 1);
    d.seconds(2.5);
    EXPECT_TRUE(bench->gate.touchEnabled());
    // A later hold cancels the earlier one's switch-on.
    bench->gate.holdTouchOff(0.5f);
    bench->gate.holdTouchOff(3.0f);
    d.seconds(1.0);
    EXPECT_FALSE(bench->gate.touchEnabled());
    d.seconds(2.0);
    EXPECT_TRUE(bench->gate.touchEnabled());
}

// A hold that leaves a pending switch-on alone: the earlier switch-on keeps its time.
TEST_F(KitchenKit, HoldTouchOffCanKeepThePendingSwitchOn) {
    bench->gate.holdTouchOff(1.0f);
    d.seconds(0.5);
    bench->gate.holdTouchOff(2.0f, false);
    EXPECT_FALSE(bench->gate.touchEnabled());
    d.seconds(0.5);
    EXPECT_TRUE(bench->gate.touchEnabled());
    d.seconds(2.0);
    EXPECT_TRUE(bench->gate.touchEnabled());
    // With nothing pending it holds as long as asked.
    bench->gate.holdTouchOff(0.5f, false);
    d.seconds(0.4);
    EXPECT_FALSE(bench->gate.touchEnabled());
    d.seconds(0.1);
    EXPECT_TRUE(bench->gate.touchEnabled());
}

// The stove screens' frying pan: parked to the right of its place, its oil hidden in it with the
// four stopped bubble emitters inside the oil.
TEST_F(KitchenKit, FryingPanParkedWithItsOilAndBubbles) {
    const kitchen::FryingPan pan = kitchen::fryingPan(bench);
    EXPECT_EQ(pan.pan->parent(), bench);
    EXPECT_EQ(pan.pan->position(), kitchen::S(564, 461) + Vec2(900, 0));
    EXPECT_EQ(pan.oil->parent(), pan.pan);
    EXPECT_EQ(pan.oil->opacity(), 0);
    ASSERT_EQ(pan.bubbles.size(), 4u);
    for (eng::ParticleSystem* b : pan.bubbles) {
        EXPECT_EQ(b->parent(), pan.oil);
        EXPECT_FALSE(b->isActive());
    }
}

TEST_F(KitchenKit, KeysComeOnAfterASecond) {
    d.key(eng::kKeyBack);
    d.frame();
    EXPECT_EQ(bench->keys, 0);
    EXPECT_FALSE(bench->gate.keysEnabled());
    d.seconds(1.0);
    d.back();
    EXPECT_EQ(bench->keys, 1);
}

// ---- the drop test ------------------------------------------------------------------------------

TEST_F(KitchenKit, DropRectangleEdgesCount) {
    eng::Sprite* s = eng::Sprite::create("thing.png");  // 80 x 80 placeholder
    bench->addChild(s);
    struct Row {
        Vec2 at;  // centre of the 80 x 80 box
        eng::Size size;
        bool hit;
    };
    // Target (600, 500): the rectangle spans 600..650 x 500..550 (600..700 x 500..600 at 100 x 100,
    // 600..620 x 500..520 at 20 x 20).
    const eng::Size kit(50, 50), large(100, 100), small(20, 20);
    const Row rows[] = {
        {{560, 460}, kit, true},     // corners touch
        {{559, 525}, kit, false},    // one unit left of it
        {{690, 590}, kit, true},     // touches the far corner
        {{625, 591}, kit, false},    // one unit above
        {{625, 525}, kit, true},
        {{740, 640}, large, true},   // the far corner of the larger rectangle
        {{741, 640}, large, false},
        {{625, 591}, large, true},   // above the kit's rectangle, inside the larger one
        {{660, 560}, small, true},   // the far corner of the smaller one
        {{660, 561}, small, false},
        {{690, 590}, small, false},  // the kit's far corner misses the smaller one
    };
    for (const Row& r : rows) {
        s->setPosition(r.at);
        EXPECT_EQ(kitchen::dropHit(s, Vec2(600, 500), r.size), r.hit)
            << r.at.x << "," << r.at.y << " " << r.size.width << " x " << r.size.height;
    }
}

// ---- the meter families ------------------------------------------------------------------------

namespace {
struct MeterFamily {
    const char* name;
    kitchen::TimingMeter::Config config;
    bool busyAtCall, touchAtCall;
    int firstRise;        // frames from the call to the first rise
    bool touchAfterFail;
    const char* at459;    // the word of a stop at exactly 459 with an odd random number
    int barZ, arrowZ, markerZ;
};

kitchen::TimingMeter::Config touchHold() {
    kitchen::TimingMeter::Config c = kitchen::TimingMeter::Config::lockedStart();
    c.bringIn = kitchen::TimingMeter::BringIn::TouchOffThenTick;
    return c;
}
kitchen::TimingMeter::Config noLock() {
    kitchen::TimingMeter::Config c = kitchen::TimingMeter::Config::lockedStart();
    c.bringIn = kitchen::TimingMeter::BringIn::NoLockTick;
    return c;
}
}  // namespace

TEST_F(KitchenKit, MeterFamiliesBringInFailAndEdge) {
    const MeterFamily rows[] = {
        {"first dish", {}, true, true, 1, true, "Okay", 0, 3, 0},
        {"locked start", kitchen::TimingMeter::Config::lockedStart(), true, true, 1, false, "Bad", 10, 13, 10},
        {"locked start at z 0", kitchen::TimingMeter::Config::lockedStart(0), true, true, 1, false, "Bad", 0, 3, 0},
        {"delayed start", kitchen::TimingMeter::Config::delayedStart(), false, true, 61, false, "Bad", 112, 112, 112},
        {"touch hold", touchHold(), false, false, 1, false, "Bad", 10, 13, 10},
        {"no lock", noLock(), false, true, 1, false, "Bad", 10, 13, 10},
    };
    for (const MeterFamily& r : rows) {
        SCOPED_TRACE(r.name);
        eng::appReset();
        bench->gate.enableTouch();
        bench->meter.build(bench, &bench->gate, r.config);
        EXPECT_EQ(bench->meter.bar()->localZ(), r.barZ);
        EXPECT_EQ(bench->meter.arrow()->localZ(), r.arrowZ);
        EXPECT_EQ(bench->meter.marker()->localZ(), r.markerZ);

        bench->meter.comeIn(0);
        EXPECT_EQ(bench->gate.busy(), r.busyAtCall);
        EXPECT_EQ(bench->gate.touchEnabled(), r.touchAtCall);
        d.frame(r.firstRise - 1);
        EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart);
        d.frame(1);
        EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart + 1.5f);
        // 290 ticks from the bottom: the last one fails the dish.
        d.frame(288);
        EXPECT_TRUE(bench->meter.ticking());
        EXPECT_TRUE(bench->gate.touchEnabled());  // any hold of the bring-in is over
        EXPECT_FALSE(ViewFail);
        d.frame(1);
        EXPECT_FALSE(bench->meter.ticking());
        EXPECT_TRUE(ViewFail);
        EXPECT_EQ(StoerString, std::vector<std::string>{"Fail"});
        EXPECT_EQ(bench->gate.touchEnabled(), r.touchAfterFail);

        bench->meter.goOut();
        bench->meter.marker()->setPositionY(459);
        eng::Random::getInstance()->queue({1});
        EXPECT_EQ(bench->meter.stop(), r.at459);
        d.seconds(1.5);  // the failure board's delay and the bring-in's lock run out
    }
}

// Bar, arrow and marker with and without the wide-screen shift to the left.
TEST_F(KitchenKit, MeterPlacesFollowTheWideShift) {
    struct Row {
        bool wideArrow, wideBar;
        float arrowX, barX, markerX;
    };
    const Row rows[] = {
        {true, true, 21 - 120, 40 - 120, 50 - 120},
        {false, true, 21, 40 - 120, 50 - 120},
        {false, false, 21, 40, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.wideArrow) + std::to_string(r.wideBar));
        kitchen::TimingMeter::Config c = kitchen::TimingMeter::Config::lockedStart();
        c.wideArrow = r.wideArrow;
        c.wideBar = r.wideBar;
        buildMeter(c);
        bench->meter.comeIn(0);
        d.seconds(1);
        EXPECT_FLOAT_EQ(bench->meter.arrow()->position().x, r.arrowX);
        EXPECT_FLOAT_EQ(bench->meter.bar()->position().x, r.barX);
        EXPECT_FLOAT_EQ(bench->meter.marker()->position().x, r.markerX);
        bench->meter.goOut();
        EXPECT_FLOAT_EQ(bench->meter.marker()->position().x, r.markerX - 900);
        bench->meter.marker()->removeFromParent();
        bench->meter.bar()->removeFromParent();
    }
}

// A meter that parks its marker with the bar puts the marker back at its parked start only a while
// later; a bring-in meanwhile starts it from the bottom all the same.
TEST_F(KitchenKit, MeterMarkerParkedWithTheBarReturnsLater) {
    kitchen::TimingMeter::Config c = kitchen::TimingMeter::Config::lockedStart();
    c.markerBackAfter = 0.3f;
    buildMeter(c);
    for (bool comeBackEarly : {false, true}) {
        SCOPED_TRACE(comeBackEarly ? "brought in again within 0.3 s" : "left out");
        bench->meter.comeIn(0);
        d.seconds(1.5);
        const float y = bench->meter.markerY();
        ASSERT_GT(y, kitchen::kMeterStart + 100);
        bench->meter.halt();
        bench->meter.goOut();
        EXPECT_FLOAT_EQ(bench->meter.marker()->position().x, 50 - 120 - 900);
        EXPECT_FLOAT_EQ(bench->meter.markerY(), y) << "parked where it stood";
        EXPECT_FLOAT_EQ(bench->meter.bar()->position().x, 40 - 120 - 900);
        if (comeBackEarly) {
            d.seconds(0.1);
            bench->meter.comeIn(0);
            EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart);
            d.seconds(1.0);
            EXPECT_FLOAT_EQ(bench->meter.marker()->position().x, 50 - 120);
            EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart + 1.5f * 60);
            bench->meter.halt();
            bench->meter.goOut();
            d.seconds(1.0);
            continue;
        }
        d.seconds(0.25);
        EXPECT_FLOAT_EQ(bench->meter.markerY(), y);
        d.seconds(0.1);
        EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart);
        EXPECT_FLOAT_EQ(bench->meter.marker()->position().x, 50 - 120 - 900);
        d.seconds(1.0);
    }
}

// A stop or a send-off during the delayed start leaves the marker at the bottom for good: it never
// starts rising later and never fails the dish out of sight.
TEST_F(KitchenKit, DelayedMeterEndedBeforeItRisesStaysDown) {
    for (bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "sent out");
        eng::appReset();
        bench->meter.build(bench, &bench->gate, kitchen::TimingMeter::Config::delayedStart());
        bench->meter.comeIn(0);
        d.seconds(0.5);
        EXPECT_TRUE(bench->meter.starting());
        if (stop) {
            eng::Random::getInstance()->queue({2});
            EXPECT_EQ(bench->meter.stop(), "Poor");
        } else {
            bench->meter.goOut();
        }
        EXPECT_FALSE(bench->meter.starting());
        d.seconds(6);
        EXPECT_FALSE(bench->meter.ticking());
        EXPECT_FLOAT_EQ(bench->meter.markerY(), kitchen::kMeterStart);
        EXPECT_FALSE(ViewFail);
        EXPECT_TRUE(StoerString.empty());
    }
}

// ---- the other screen shapes on a test screen ---------------------------------------------------

namespace {

int played(const Driver& d, const std::string& file) { return game_testing::soundPlays(d, file); }

// A kitchen screen put together from the frame in one of two shapes: kept tags and a busy lock, or a
// next-tool index with a taps-allowed flag and the listener as the gate. Taken tools are recorded.
class ShapeScreen : public eng::Layer {
public:
    ENG_CLASS(ShapeScreen)
    enum class Kind { KeptTags, NextIndex };
    static ShapeScreen* create() { return eng::create<ShapeScreen>(); }

    void build(Kind kind, int tools) {
        using KF = kitchen::KitchenFrame;
        KF::Start st;
        st.name = "ShapeScreen";
        st.settings = false;
        std::vector<std::string> pictures;
        for (int k = 0; k < tools; ++k) pictures.push_back("tool" + std::to_string(k) + ".png");
        kitchen::ToolPanel::Config pc;
        if (kind == Kind::KeptTags) {
            st.hintZ = 50;
            st.startLock = 3;
            pc = kitchen::ToolPanel::Config::keptTags(pictures);
            f.useShape(kitchen::KitchenFrame::Shape::KeptTag);
        } else {
            st.hintZ = 100;
            pc = kitchen::ToolPanel::Config::nextIndex(pictures);
            f.useShape(kitchen::KitchenFrame::Shape::NextIndex);
        }
        f.begin(this, st);
        f.panel.build(this, pc);
        if (kind == Kind::KeptTags)
            f.makeCarrier(this);
        else
            f.makeCarrier(this, "", 100);
        f.moveImages = {"move0.png", ""};
        std::function<void()> first = [this] { f.showHint(0); };
        if (kind == Kind::NextIndex) first = [this] { f.startTaps(); };
        f.finish(
            KF::Finish{}, first,
            [this](eng::Touch* t, eng::Event*) {
                Vec2 p = f.touchAt(t);
                if (f.gate.busy()) return true;
                f.tapPaging(p);
                const bool carried = dragOnTake && !taken.empty();
                f.tapTools(p, [this](int k) {
                    taken.push_back(k);
                    if (dragOnTake) f.carrier->setPosition(kRest);
                });
                if (way) {
                    // Taken at rest or again on its way back: it stays where it is until the finger moves.
                    if (carried && !f.objectDrag && f.items.answers(f.carrier, p)) {
                        retaken += f.items.stop(f.carrier);
                        f.objectDrag = true;
                    }
                } else if (carried && !f.objectDrag && kitchen::hits(this, f.carrier, p)) {
                    f.objectDrag = true;
                }
                if (f.items.answers(bell, p)) ++rings;
                return true;
            },
            [this](eng::Touch* t, eng::Event*) {
                Vec2 p = f.touchAt(t);
                if (f.objectDrag) f.carrier->setPosition(p);
            },
            [this](eng::Touch* t, eng::Event*) {
                f.touchAt(t);
                if (f.gate.busy() || !f.objectDrag) return;
                if (way) {
                    f.objectDrag = false;
                    f.items.goBack(f.carrier, kRest, *way, [this] { ++jumpsBack; });
                    return;
                }
                // The older screens' ToolTouchEnd: a missed drop goes back under a lock.
                f.gate.lock(0.7f);
                kitchen::jumpBack(f.carrier, kRest, 0.5f, [this] {
                    f.objectDrag = false;
                    ++jumpsBack;
                });
            },
            [](int, eng::Event*) {});
        bell = kitchen::prop(this, "bell.png", kBell);
    }

    inline static const Vec2 kRest{300, 300};
    inline static const Vec2 kBell{500, 600};
    kitchen::KitchenFrame f;
    std::vector<int> taken;
    bool dragOnTake = false;  // a taken tool's object is carried by the finger from kRest
    // Set: a missed drop goes back by this way, without a lock, and the carried item may be taken
    // again on its way.
    std::optional<kitchen::WayBack> way;
    int jumpsBack = 0;
    int retaken = 0;          // takes that stopped a way back
    eng::Sprite* bell = nullptr;  // a table item that counts the presses it answers
    int rings = 0;
};

class KitchenShapes : public ::testing::Test {
protected:
    void SetUp() override {
        eng::appReset();
        isIphone5 = true;
        I5_Width = 120;
        // A panel tall enough that its two buttons lie apart from the tools.
        d.engine().files().setPictureSize("CommonPanel.png", eng::Size(130, 560));
        d.engine().files().setPictureSize("CommonPaneldownBtn.png", eng::Size(60, 40));
        d.engine().files().setPictureSize("CommonPanelupBtn.png", eng::Size(60, 40));
    }

    ShapeScreen* open(ShapeScreen::Kind kind, int tools) {
        screen = ShapeScreen::create();
        screen->build(kind, tools);
        eng::Scene* s = eng::Scene::create();
        s->addChild(screen);
        d.run(s);
        return screen;
    }
    kitchen::ToolPanel& panel() { return screen->f.panel; }
    eng::Sprite* arrow() { return screen->f.hint->hintArrow(); }
    // Shown and bobbing (by up to 15 each way) about tool k's arrow point.
    bool arrowAt(int k) {
        Vec2 off = arrow()->position() - (panel().slot(k) - Vec2(80, 50));
        return arrow()->opacity() == 255 && std::abs(off.x) <= 15 && std::abs(off.y) <= 15;
    }
    bool arrowHidden() { return arrow()->opacity() == 0; }
    // A point of the screen's own space (x-scaled by 0.8) in design coordinates.
    Vec2 world(float x, float y) { return screen->convertToWorldSpace(Vec2(x, y)); }
    void tapTool(int k) { d.tap(Driver::tapPoint(panel().tool(k))); }
    void tapNext() { d.tap(Driver::tapPoint(panel().nextButton())); }
    void tapPrev() { d.tap(Driver::tapPoint(panel().prevButton())); }

    Driver d;
    ShapeScreen* screen = nullptr;
};

}  // namespace

// Kept tags: a finished tool keeps tag 777 and only its dimmed opacity stops it being taken again.
TEST_F(KitchenShapes, KeptTagsTakeWrongTapsAndTheStartLock) {
    using Kind = ShapeScreen::Kind;
    open(Kind::KeptTags, 7);
    kitchen::ToolPanel& p = panel();
    d.seconds(2.5);
    ASSERT_TRUE(arrowAt(0));
    tapTool(0);  // inside the 3 s start lock
    EXPECT_TRUE(screen->taken.empty());
    EXPECT_EQ(played(d, "Vibrate sound.mp3"), 0);
    d.seconds(0.6);

    struct Row {
        const char* what;
        int tool;
        std::vector<int> taken;
        int shakes;
    };
    const Row rows[] = {
        {"a tool that is not next shakes", 1, {}, 1},
        {"the next tool is taken", 0, {0}, 1},
        {"no tool answers while one is in use", 1, {0}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tapTool(r.tool);
        EXPECT_EQ(screen->taken, r.taken);
        EXPECT_EQ(played(d, "Vibrate sound.mp3"), r.shakes);
    }
    // The take: squash, the button click, the arrow hidden, only its plate glowing, the move image.
    EXPECT_EQ(played(d, "other button.mp3"), 1);
    EXPECT_EQ(played(d, "common pick.mp3"), 0);
    EXPECT_TRUE(arrowHidden());
    EXPECT_NE(p.tool(0)->scaleX(), 1.0f);
    EXPECT_EQ(p.plate(0)->pictureName(), "commonToolBackPartGlow.png");
    EXPECT_EQ(screen->f.carrier->pictureName(), "move0.png");

    // Finished: tool 0 keeps its tag at 254 and shakes; tool 1 is taken and clears the carrier.
    screen->f.markDone(0, 254, 1);
    screen->f.toolInUse = false;
    d.seconds(1.0);
    EXPECT_EQ(p.tool(0)->tag(), kitchen::kTagNextTool);
    tapTool(0);
    EXPECT_EQ(played(d, "Vibrate sound.mp3"), 2);
    tapTool(1);
    EXPECT_EQ(screen->taken, (std::vector<int>{0, 1}));
    EXPECT_EQ(screen->f.carrier->pictureName(), "");
    EXPECT_EQ(p.plate(0)->pictureName(), "commonToolBackPartGlow.png");  // the earlier glow stays
}

// The re-hint's styles: which tool gets the arrow when the wait ends, and what touch does meanwhile.
// A tool set aside (its object out on the table) answers no tap: neither taken though next nor
// shaken though not; put back, it answers as before.
TEST_F(KitchenShapes, ASetAsideToolTakesNoTap) {
    using Kind = ShapeScreen::Kind;
    open(Kind::KeptTags, 7);
    kitchen::ToolPanel& p = panel();
    d.seconds(3.1);
    for (int k : {0, 1}) p.setAside(k, true);
    tapTool(0);
    tapTool(1);
    EXPECT_TRUE(screen->taken.empty());
    EXPECT_EQ(played(d, "Vibrate sound.mp3"), 0);
    for (int k : {0, 1}) p.setAside(k, false);
    tapTool(1);
    EXPECT_EQ(played(d, "Vibrate sound.mp3"), 1);
    tapTool(0);
    EXPECT_EQ(screen->taken, std::vector<int>{0});
}

TEST_F(KitchenShapes, ReHintStyles) {
    using Pick = kitchen::KitchenFrame::ReHint::Pick;
    open(ShapeScreen::Kind::KeptTags, 7);
    d.seconds(3.1);
    struct Row {
        const char* what;
        kitchen::KitchenFrame::ReHint style;
        int next, state, page;
        bool touchDuringWait;
        int arrow;      // -1: no arrow
        int stateAfter;
    };
    kitchen::KitchenFrame::ReHint first;  // the first dish's
    kitchen::KitchenFrame::ReHint kept;
    kept.holdOff = 0;
    kept.adoptStep = false;
    kitchen::KitchenFrame::ReHint quick;
    quick.holdOff = 0;
    quick.wait = 0.1f;
    quick.pick = Pick::StepTool;
    quick.touchOffDuringWait = true;
    kitchen::KitchenFrame::ReHint firstFive = first;
    firstFive.searchFirst = 5;
    const Row rows[] = {
        {"first shown next becomes the step", first, 2, 0, 0, false, 2, 2},
        {"kept step state", kept, 2, 2, 0, true, 2, 2},
        {"only the step's tool, shortly", quick, 2, 1, 0, false, 1, 1},
        {"the step's tool on a hidden page", quick, 2, 5, 0, false, -1, 5},
        {"a next tool beyond the first five", firstFive, 5, 0, 1, false, -1, 0},
        {"the same with all tools looked at", first, 5, 0, 1, false, 5, 5},
    };
    kitchen::KitchenFrame& f = screen->f;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (int k = 0; k < panel().count(); ++k) panel().tool(k)->setTag(k == r.next ? kitchen::kTagNextTool : -1);
        if (panel().page() != r.page) panel().turnTo(r.page, 0);
        d.seconds(1.0);
        f.hideHint();
        f.stepState = r.state;
        f.reHint(r.style);
        d.frame();
        EXPECT_EQ(f.gate.touchEnabled(), r.touchDuringWait);
        d.seconds(r.style.wait);
        EXPECT_TRUE(r.arrow < 0 ? arrowHidden() : arrowAt(r.arrow));
        EXPECT_EQ(f.stepState, r.stateAfter);
        d.seconds(1.0);
        EXPECT_TRUE(f.gate.touchEnabled());
    }
}

// The re-hint reads the tools as the frame its wait ends in leaves them, whether the wait or the
// page's pop-ins started first: turned back to page 1 with pop-ins after 0.4 to 0.7 s, tool 7
// reaches 0.6 of its size (over the half that puts it on view) in the frame at 0.8 s; with the
// pop-ins 0.05 s later it is still under half size then, and gets no arrow.
TEST_F(KitchenShapes, ReHintSeesThePopInsOfItsLastFrame) {
    open(ShapeScreen::Kind::KeptTags, 11);
    kitchen::ToolPanel& p = panel();
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.1);
    struct Row {
        const char* what;
        bool reHintFirst;
        float firstDelay;
        bool arrow;
    };
    const Row rows[] = {
        {"re-hint, then the page turn", true, 0.4f, true},
        {"page turn, then the re-hint", false, 0.4f, true},
        {"the next tool under half size at the end of the wait", true, 0.45f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        p.turnTo(2, 0);
        d.seconds(1.0);
        f.hideHint();
        for (int k = 0; k < p.count(); ++k) p.tool(k)->setTag(k == 7 ? kitchen::kTagNextTool : -1);
        const kitchen::KitchenFrame::ReHint firstDish;
        if (r.reHintFirst) f.reHint(firstDish);
        p.turnTo(1, r.firstDelay);
        if (!r.reHintFirst) f.reHint(firstDish);
        d.frame(47);
        EXPECT_TRUE(arrowHidden());
        d.frame();  // 0.8 s
        EXPECT_EQ(arrowAt(7), r.arrow);
        EXPECT_EQ(p.isShown(7), r.arrow);
        d.seconds(1.0);
        EXPECT_EQ(arrowAt(7), r.arrow);
    }
}

// The kept-tag step end: the plate plain at once, no lock or touch hold, the star on the check mark
// after 1.3 s and its flight, the advance 3.5 s later.
TEST_F(KitchenShapes, KeptTagStepDone) {
    open(ShapeScreen::Kind::KeptTags, 7);
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.1);
    tapTool(0);
    ASSERT_EQ(screen->taken, std::vector<int>{0});
    bool advanced = false;
    kitchen::KitchenFrame::Done done = kitchen::KitchenFrame::Done::keptTag(0);
    done.advance = [&advanced] { advanced = true; };
    f.stepDone(done);
    EXPECT_EQ(panel().plate(0)->pictureName(), "commonToolBackPart.png");
    EXPECT_FALSE(f.gate.busy());
    EXPECT_TRUE(f.gate.touchEnabled());
    d.seconds(3.25);
    EXPECT_TRUE(panel().mark(0)->isVisible());
    EXPECT_FALSE(advanced);
    d.seconds(0.3);
    EXPECT_TRUE(advanced);
}

// The next-index star: no burst, no lock, the listener left on; the screen runs the star's 1 s
// delay, the check mark shows when the star lands, a praise word only where asked for.
TEST_F(KitchenShapes, NextIndexStepDone) {
    open(ShapeScreen::Kind::NextIndex, 7);
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(2.7);
    for (bool praise : {false, true}) {
        SCOPED_TRACE(praise);
        const int k = praise ? 1 : 0;
        tapTool(k);
        ASSERT_EQ(screen->taken.back(), k);
        const int bursts = played(d, "ToolApplyParticle.mp3");
        f.stepDone(kitchen::KitchenFrame::Done::nextIndex(k, praise));
        EXPECT_EQ(played(d, "ToolApplyParticle.mp3"), bursts);
        EXPECT_FALSE(f.gate.busy());
        EXPECT_TRUE(f.gate.touchEnabled());
        EXPECT_EQ(screen->numberOfRunningActions(), 1);
        d.seconds(1.0);
        EXPECT_EQ(screen->numberOfRunningActions(), 0);
        bool praised = false;
        for (const char* w : {"Superb", "Fantastic", "Great", "Good", "OutStanding"}) praised = praised || d.findLabel(w);
        EXPECT_EQ(praised, praise);
        d.seconds(1.85);
        EXPECT_FALSE(panel().mark(k)->isVisible());
        d.seconds(0.1);
        EXPECT_TRUE(panel().mark(k)->isVisible());  // the star's 1.9 s after its delay
        f.handOver(k, k + 1);
        d.seconds(3);
    }
}

// Paging with kept tags: a busy lock of 1 s, the pulse ended, plates following their page.
TEST_F(KitchenShapes, KeptTagsPagingLocksAndStopsThePulse) {
    open(ShapeScreen::Kind::KeptTags, 7);
    kitchen::ToolPanel& p = panel();
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.1);
    f.hideHint();  // as a take does
    for (int k = 0; k < 4; ++k) f.markDone(k, 254, k + 1);
    f.pointAt(4);  // on the hidden page: no arrow, the next-page button pulses
    d.seconds(1.0);
    EXPECT_TRUE(arrowHidden());
    EXPECT_NE(p.nextButton()->getActionByTag(kPulseTag), nullptr);
    EXPECT_EQ(f.stepState, 4);

    tapNext();
    EXPECT_EQ(p.page(), 1);
    EXPECT_EQ(p.nextButton()->getActionByTag(kPulseTag), nullptr);
    EXPECT_TRUE(f.gate.busy());
    EXPECT_EQ(p.plate(0)->scaleX(), 0.0f);
    d.seconds(0.8);
    EXPECT_TRUE(arrowAt(4));
    d.seconds(0.2);
    EXPECT_FALSE(f.gate.busy());
    EXPECT_EQ(p.plate(4)->scaleX(), 1.0f);
    EXPECT_EQ(p.prevButton()->opacity(), kitchen::kButtonActive);
    EXPECT_EQ(p.nextButton()->opacity(), kitchen::kButtonInactive);

    // While a tool is in use the buttons do not answer.
    f.toolInUse = true;
    tapPrev();
    EXPECT_EQ(p.page(), 1);
    f.toolInUse = false;
    tapPrev();
    EXPECT_EQ(p.page(), 0);
    d.seconds(1.0);
    EXPECT_TRUE(arrowHidden());
}

// The next-tool index: only a tool at full opacity answers, and only the indexed one is taken.
TEST_F(KitchenShapes, NextIndexTakesOnlyTheIndexedTool) {
    open(ShapeScreen::Kind::NextIndex, 29);
    kitchen::ToolPanel& p = panel();
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(2.4);
    tapTool(0);  // taps are not allowed yet
    EXPECT_TRUE(screen->taken.empty());
    EXPECT_EQ(played(d, "Vibrate sound.mp3"), 0);
    d.seconds(0.1);
    EXPECT_FALSE(f.gate.touchEnabled());  // the re-hint's short wait
    d.seconds(0.1);
    EXPECT_TRUE(arrowAt(0));
    EXPECT_TRUE(f.gate.touchEnabled());

    p.tool(2)->setOpacity(254);
    struct Row {
        const char* what;
        int tool;
        std::vector<int> taken;
        int shakes;
    };
    const Row rows[] = {
        {"a dimmed tool does not answer", 2, {}, 0},
        {"a later tool shakes", 1, {}, 1},
        {"the indexed tool is taken", 0, {0}, 1},
        {"nothing answers during the step", 1, {0}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        tapTool(r.tool);
        EXPECT_EQ(screen->taken, r.taken);
        EXPECT_EQ(played(d, "Vibrate sound.mp3"), r.shakes);
    }
    EXPECT_EQ(p.tool(0)->tag(), -1);  // no tags with an index
    EXPECT_EQ(p.plate(0)->pictureName(), "commonToolBackPartGlow.png");

    // The hand-over: plate plain, taps allowed, the arrow on tool 1; the used tool 0 now shakes.
    f.handOver(0, 1);
    EXPECT_EQ(p.plate(0)->pictureName(), "commonToolBackPart.png");
    EXPECT_EQ(p.nextIndex(), 1);
    d.seconds(0.2);
    EXPECT_TRUE(arrowAt(1));
    tapTool(0);
    EXPECT_EQ(played(d, "Vibrate sound.mp3"), 2);
    tapTool(1);
    EXPECT_EQ(screen->taken, (std::vector<int>{0, 1}));
}

// Eight pages of four: a page turn keeps the next-tool index, switches touch off until the re-hint
// 1.1 s later, and the arrow comes back only on the page of the next tool.
TEST_F(KitchenShapes, NextIndexPagingKeepsTheIndex) {
    open(ShapeScreen::Kind::NextIndex, 29);
    kitchen::ToolPanel& p = panel();
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.0);
    tapTool(0);
    f.handOver(0, 4);  // tool 4 opens page 1: the next-page button pulses
    d.seconds(0.5);
    EXPECT_TRUE(arrowHidden());
    EXPECT_GT(p.nextButton()->scaleX(), 1.0f);
    EXPECT_EQ(p.nextButton()->getActionByTag(kPulseTag), nullptr);  // its own pulse, not the kit's

    struct Row {
        bool forward;
        int page;
        uint8_t prev, next;
        bool arrow;
    };
    // Presses in turn from page 0; a press on an inactive button changes nothing.
    const Row rows[] = {
        {true, 1, 255, 255, true},   {true, 2, 255, 255, false},  {true, 3, 255, 255, false},
        {true, 4, 255, 255, false},  {true, 5, 255, 255, false},  {true, 6, 255, 255, false},
        {true, 7, 255, 150, false},  {true, 7, 255, 150, false},  {false, 6, 255, 255, false},
        {false, 5, 255, 255, false}, {false, 4, 255, 255, false}, {false, 3, 255, 255, false},
        {false, 2, 255, 255, false}, {false, 1, 255, 255, true},  {false, 0, 150, 255, false},
        {false, 0, 150, 255, false},
    };
    int press = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE("press " + std::to_string(press++));
        bool turns = p.page() != r.page;
        r.forward ? tapNext() : tapPrev();
        EXPECT_EQ(p.page(), r.page);
        EXPECT_EQ(p.prevButton()->opacity(), r.prev);
        EXPECT_EQ(p.nextButton()->opacity(), r.next);
        EXPECT_EQ(f.gate.touchEnabled(), !turns);
        if (turns) {
            d.seconds(1.05);
            EXPECT_FALSE(f.gate.touchEnabled());
            d.seconds(0.1);
        }
        EXPECT_TRUE(f.gate.touchEnabled());
        EXPECT_EQ(arrowAt(4), r.arrow);
        EXPECT_EQ(p.nextIndex(), 4);
        for (int k = 0; k < p.count(); ++k) ASSERT_EQ(p.isShown(k), p.pageOf(k) == r.page) << k;
        if (press == 1) {
            EXPECT_FLOAT_EQ(p.nextButton()->scaleX(), 1.0f);  // the pulse ended with the press
        }
        d.seconds(1.0);  // the 2 s switch-on of the turn runs out
    }
}

// The older screens test a tool's box in the panel layer's own space against the touch point as it
// comes: with the layer moved away, the tools still answer at the places where they stood.
TEST_F(KitchenShapes, UnconvertedToolHitsAnswerWhereTheToolsStood) {
    using Kind = ShapeScreen::Kind;
    for (bool unconverted : {false, true}) {
        SCOPED_TRACE(unconverted ? "unconverted" : "converted");
        open(Kind::KeptTags, 4);
        screen->f.takeStyle.unconvertedHits = unconverted;
        d.seconds(3.1);  // the start lock
        const Vec2 tool0 = Driver::tapPoint(panel().tool(0)), tool1 = Driver::tapPoint(panel().tool(1));
        panel().layer()->setPositionX(panel().layer()->position().x + 900);
        const int shakes = played(d, "Vibrate sound.mp3");
        d.tap(tool1);  // not next: it shakes
        EXPECT_EQ(played(d, "Vibrate sound.mp3") - shakes, unconverted ? 1 : 0);
        d.tap(tool0);
        EXPECT_EQ(screen->taken, unconverted ? std::vector<int>{0} : std::vector<int>{});
        d.tap(tool1);  // once a tool is in use nothing answers there
        EXPECT_EQ(played(d, "Vibrate sound.mp3") - shakes, unconverted ? 1 : 0);
        EXPECT_EQ(screen->taken.size(), unconverted ? 1u : 0u);
    }
}

// While a tool's step runs the paging buttons are inert on the screens with a next-tool index
// (the taps-allowed flag) and on the kept-tag screens; the one screen whose buttons answer during a
// step turns its page, and its tools still do not answer.
TEST_F(KitchenShapes, PagingDuringAStep) {
    using Kind = ShapeScreen::Kind;
    struct Row {
        const char* what;
        Kind kind;
        bool whileToolInUse;
        int page;  // after the press
    };
    const Row rows[] = {
        {"next index", Kind::NextIndex, false, 0},
        {"kept tags", Kind::KeptTags, false, 0},
        {"kept tags, buttons live during a step", Kind::KeptTags, true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        open(r.kind, 7);
        screen->f.pageStyle.whileToolInUse = r.whileToolInUse;
        d.seconds(3.1);
        tapTool(0);
        ASSERT_EQ(screen->taken, std::vector<int>{0});
        const int clicks = played(d, "common pick.mp3");
        tapNext();
        EXPECT_EQ(panel().page(), r.page);
        EXPECT_EQ(played(d, "common pick.mp3") - clicks, r.page);  // the page click
        EXPECT_TRUE(screen->f.toolInUse);
        d.seconds(1.2);
        EXPECT_EQ(panel().isShown(4), r.page == 1);
        if (r.page == 1) {
            screen->f.markDone(0, 254, 4);
            tapTool(4);
            EXPECT_EQ(screen->taken, std::vector<int>{0}) << "a tool in use keeps the others still";
        }
    }
}

// The older screens' release of a missed drop: a busy lock of 0.7 s, and the carried thing jumps
// back to its rest in 0.5 s (100 high, one jump) before the screen's call-back runs.
TEST_F(KitchenShapes, MissedDropJumpsBackUnderALock) {
    open(ShapeScreen::Kind::KeptTags, 4);
    screen->dragOnTake = true;
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.1);
    tapTool(0);
    const Vec2 rest = ShapeScreen::kRest;
    d.down(Driver::tapPoint(f.carrier));
    d.frame();
    ASSERT_TRUE(f.objectDrag);
    d.move(world(600, 300));
    d.frame();
    EXPECT_EQ(f.carrier->position(), Vec2(600, 300));
    d.up(world(600, 300));
    d.frame();
    EXPECT_TRUE(f.gate.busy());
    float top = 0;
    for (int n = 0; n < 29; ++n) {
        d.frame();
        top = std::max(top, f.carrier->position().y);
        EXPECT_EQ(screen->jumpsBack, 0);
    }
    EXPECT_NEAR(top, rest.y + 100, 1.0f);
    d.frame();
    EXPECT_EQ(f.carrier->position(), rest);
    EXPECT_EQ(screen->jumpsBack, 1);
    EXPECT_FALSE(f.objectDrag);
    const int shakes = played(d, "Vibrate sound.mp3");
    tapTool(1);  // still inside the lock
    EXPECT_EQ(played(d, "Vibrate sound.mp3"), shakes);
    d.seconds(0.2);
    EXPECT_FALSE(f.gate.busy());
}

// The way back to rest of a carried item let go short of its target, by its time, height, easing
// and scale: taken at rest it is taken as at first; taken again on its way it stops where it is
// (the press does not move it), its landing never comes, and it follows the finger from there; a
// press beside it on its way takes nothing. Let go again, it goes back the whole way.
TEST_F(KitchenShapes, ACarriedItemTakenAgainOnItsWayBackStopsWhereItIs) {
    using kitchen::WayBack;
    struct Row {
        const char* what;
        WayBack way;
        int frames;  // the way's length
        float peak;  // the highest point above the straight way
        bool overshoots;
        Vec2 scale;  // the carrier's scale at rest
    };
    WayBack eased = WayBack::glide(0.5f);
    eased.ease = WayBack::Ease::BackOut;
    eased.scalingTo(Vec2(0.5f, 0.5f));
    const Row rows[] = {
        {"the jump", WayBack::jump(), 30, 100, false, {1, 1}},
        {"the hop", WayBack::jump(0.2f), 12, 100, false, {1, 1}},
        {"the glide", WayBack::glide(), 30, 0, false, {1, 1}},
        {"an eased glide back to a scale", eased, 30, 0, true, {0.5f, 0.5f}},
    };
    const Vec2 rest = ShapeScreen::kRest;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        eng::appReset();
        d.relaunch();
        open(ShapeScreen::Kind::KeptTags, 4);
        screen->dragOnTake = true;
        screen->way = r.way;
        kitchen::KitchenFrame& f = screen->f;
        d.seconds(3.1);
        tapTool(0);
        ASSERT_EQ(f.carrier->position(), rest);

        // Taken at rest, let go short: the whole way back.
        const Vec2 away = world(600, 300);
        d.down(Driver::tapPoint(f.carrier));
        d.frame();
        ASSERT_TRUE(f.objectDrag);
        EXPECT_EQ(screen->retaken, 0);
        d.move(away);
        d.frame();
        d.up(away);
        d.frame();
        EXPECT_TRUE(f.items.goingBack(f.carrier));
        EXPECT_FALSE(f.gate.busy());
        float peak = 0, leftmost = 600;
        int frames = 0;  // after the release's own frame
        for (; screen->jumpsBack == 0 && frames < 60; ++frames) {
            d.frame();
            peak = std::max(peak, f.carrier->position().y - rest.y);
            leftmost = std::min(leftmost, f.carrier->position().x);
        }
        EXPECT_EQ(frames, r.frames);
        EXPECT_NEAR(peak, r.peak, 1.0f);
        EXPECT_EQ(leftmost < rest.x - 1, r.overshoots);
        EXPECT_EQ(f.carrier->position(), rest);
        EXPECT_FLOAT_EQ(f.carrier->scaleX(), r.scale.x);
        EXPECT_FALSE(f.items.goingBack(f.carrier));

        // Let go again; a press beside it on its way takes nothing.
        d.down(Driver::tapPoint(f.carrier));
        d.frame();
        d.move(away);
        d.frame();
        d.up(away);
        d.frame(2);
        d.tap(Driver::tapPoint(f.carrier) + Vec2(0, 150));
        EXPECT_FALSE(f.objectDrag);
        EXPECT_TRUE(f.items.goingBack(f.carrier));

        // Taken again half-way: it stays there, and then follows the finger.
        d.frame(r.frames / 2 - 3);
        const Vec2 halfway = f.carrier->position();
        ASSERT_GT(halfway.distance(rest), 20);
        d.down(Driver::tapPoint(f.carrier));
        d.frame();
        EXPECT_TRUE(f.objectDrag);
        EXPECT_EQ(screen->retaken, 1);
        EXPECT_FALSE(f.items.goingBack(f.carrier));
        d.seconds(1);
        EXPECT_EQ(f.carrier->position(), halfway);
        EXPECT_EQ(screen->jumpsBack, 1) << "the stopped way's landing came";
        d.move(world(450, 500));
        d.frame();
        EXPECT_EQ(f.carrier->position(), Vec2(450, 500));
        d.up(world(450, 500));
        d.seconds(r.way.seconds + 0.1);
        EXPECT_EQ(screen->jumpsBack, 2);
        EXPECT_EQ(f.carrier->position(), rest);
    }
}

// The gate of a press on a table item: it answers while it is on view and has not done its job;
// hidden, or retired (used up, switched off), it takes no touch until it is shown or reused.
TEST_F(KitchenShapes, AnItemThatHasDoneItsJobTakesNoTouch) {
    open(ShapeScreen::Kind::KeptTags, 4);
    kitchen::KitchenFrame& f = screen->f;
    eng::Sprite* bell = screen->bell;
    d.seconds(3.1);
    const Vec2 on = Driver::tapPoint(bell);
    struct Row {
        const char* what;
        std::function<void()> make;
        Vec2 at;
        int rings;
    };
    const std::vector<Row> rows = {
        {"on view", [] {}, on, 1},
        {"a press beside it", [] {}, on + Vec2(60, 0), 1},
        {"hidden", [bell] { bell->setVisible(false); }, on, 1},
        {"shown again", [bell] { bell->setVisible(true); }, on, 2},
        {"retired", [&f, bell] { f.items.retire(bell); }, on, 2},
        {"retired twice, shown", [&f, bell] { f.items.retire(bell); }, on, 2},
        {"reused", [&f, bell] { f.items.reuse(bell); }, on, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.make();
        d.tap(r.at);
        EXPECT_EQ(screen->rings, r.rings);
        EXPECT_EQ(f.items.retired(bell), std::string(r.what).rfind("retired", 0) == 0);
    }
    // A retired item stays itself: another node in its place answers.
    f.items.retire(bell);
    eng::Sprite* other = kitchen::prop(screen, "bell.png", ShapeScreen::kBell);
    EXPECT_TRUE(f.items.answers(other, screen->convertToNodeSpace(on)));
    EXPECT_FALSE(f.items.answers(bell, screen->convertToNodeSpace(on)));
}

// The arrow at the step's tool only while its page is on view: with the other page on view it
// waits for the turn back.
TEST_F(KitchenShapes, TheStepArrowOnlyOnItsPage) {
    open(ShapeScreen::Kind::KeptTags, 7);
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.1);
    f.stepState = 1;
    f.hideHint();
    f.showStepHintOnView();
    d.frame();
    EXPECT_TRUE(arrowAt(1));
    tapNext();
    d.seconds(2);
    ASSERT_EQ(panel().page(), 1);
    f.hideHint();
    f.showStepHintOnView();
    d.frame();
    EXPECT_TRUE(arrowHidden());
    f.stepState = 5;
    f.showStepHintOnView();
    d.frame();
    EXPECT_TRUE(arrowAt(5));
}

// Taking a tool readies the carried item (x scale 1, no rotation, visible) on the kept-tag screens;
// the screens with a next-tool index leave it as their last step left it.
TEST_F(KitchenShapes, TakeReadiesTheCarrierOnKeptTagsOnly) {
    using Kind = ShapeScreen::Kind;
    for (Kind kind : {Kind::KeptTags, Kind::NextIndex}) {
        const bool ready = kind == Kind::KeptTags;
        SCOPED_TRACE(ready ? "kept tags" : "next index");
        open(kind, 4);
        d.seconds(3.1);
        eng::Sprite* c = screen->f.carrier;
        c->setVisible(false);
        c->setRotation(30);
        c->setScaleX(-1);
        tapTool(0);
        ASSERT_EQ(screen->taken, std::vector<int>{0});
        EXPECT_EQ(c->isVisible(), ready);
        EXPECT_EQ(c->rotation(), ready ? 0.0f : 30.0f);
        EXPECT_EQ(c->scaleX(), ready ? 1.0f : -1.0f);
    }
}

// A hand-over without the re-hint: taps are allowed again at once, the listener is not switched
// and no arrow points at the next tool, which can still be taken.
TEST_F(KitchenShapes, HandOverWithoutTheReHint) {
    open(ShapeScreen::Kind::NextIndex, 8);
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.0);
    tapTool(0);
    kitchen::KitchenFrame::HandOver h;
    h.reHint = false;
    f.handOver(0, 1, h);
    EXPECT_FALSE(f.toolInUse);
    EXPECT_TRUE(f.gate.touchEnabled());
    d.seconds(0.5);
    EXPECT_TRUE(arrowHidden());
    tapTool(1);
    EXPECT_EQ(screen->taken, (std::vector<int>{0, 1}));
}

// Page turns: the previous-page button's pop-in delay by the page it reaches, and a plain hold of
// the listener that leaves the screen's callbacks alone (touchOff cancels them).
TEST_F(KitchenShapes, PageTurnBackDelayByPageAndAPlainListenerHold) {
    using Kind = ShapeScreen::Kind;
    open(Kind::KeptTags, 12);
    kitchen::KitchenFrame& f = screen->f;
    f.pageStyle.backDelays = {0, 0.4f};
    f.pageStyle.holdTouch = 1;
    d.seconds(3.1);
    tapNext();
    d.seconds(1.1);
    tapNext();
    d.seconds(1.1);
    ASSERT_EQ(panel().page(), 2);

    bool ran = false;
    screen->scheduleOnce([&ran](float) { ran = true; }, 0.5f, "probe");
    tapPrev();  // to page 1: its first tool pops in 0.4 s later
    EXPECT_FALSE(f.gate.touchEnabled());
    d.seconds(0.35);
    EXPECT_EQ(panel().tool(4)->scaleX(), 0.0f);
    d.seconds(0.25);
    EXPECT_GT(panel().tool(4)->scaleX(), 0.0f);
    EXPECT_TRUE(ran);  // a plain hold cancels nothing
    d.seconds(0.45);
    EXPECT_TRUE(f.gate.touchEnabled());

    d.seconds(0.1);
    tapPrev();  // to page 0: at once
    d.seconds(0.1);
    EXPECT_GT(panel().tool(0)->scaleX(), 0.0f);
}

// The large-panel screens' meter start: a burst at the carried item, the staying instruction, the
// meter brought in, and the listener off for a second.
TEST_F(KitchenShapes, MeterStartBurstsInstructsAndHoldsTheListener) {
    using Kind = ShapeScreen::Kind;
    open(Kind::NextIndex, 4);
    kitchen::KitchenFrame& f = screen->f;
    f.meter.build(screen, &f.gate, kitchen::TimingMeter::Config::delayedStart());
    d.seconds(2.6);
    f.carrier->setPosition(400, 300);
    const int bursts = played(d, "ToolApplyParticle.mp3");
    kitchen::KitchenFrame::MeterStart m;
    m.carrierZ = 100;
    f.meterStart(m);
    EXPECT_EQ(played(d, "ToolApplyParticle.mp3") - bursts, 1);
    eng::Node* burst = d.find("ToolApplyParticle.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->position(), Vec2(400, 300));
    EXPECT_EQ(f.carrier->localZ(), 100);
    EXPECT_NE(d.findLabel("Tap At The Right Time"), nullptr);
    EXPECT_FALSE(f.gate.touchEnabled());
    EXPECT_TRUE(f.meter.starting());
    d.seconds(1.05);
    EXPECT_TRUE(f.gate.touchEnabled());
    EXPECT_TRUE(f.meter.ticking());
    d.seconds(3);
    EXPECT_NE(d.findLabel("Tap At The Right Time"), nullptr);  // it stays
}

// A screen without a panel reads hint 0 from its table; its background is its own picture. It may
// go without the name panel too: then none is made, and a re-hint waits on the screen itself.
TEST_F(KitchenShapes, NoPanelHintZeroAndTheBackground) {
    class Bare : public eng::Layer {
    public:
        ENG_CLASS(Bare)
        kitchen::KitchenFrame f;
    };
    for (bool namePanel : {true, false}) {
        SCOPED_TRACE(namePanel ? "with the name panel" : "without the name panel");
        auto* bare = eng::create<Bare>();
        kitchen::KitchenFrame::Start st;
        st.name = "Bare";
        st.settings = false;
        st.background = "Pizza_bg.png";
        st.namePanel = namePanel;
        bare->f.begin(bare, st);
        bare->f.hints = {{0, 542, 535, 2}};
        eng::Scene* s = eng::Scene::create();
        s->addChild(bare);
        d.run(s);
        EXPECT_EQ(Driver::pictureOf(bare->f.background), "Pizza_bg.png");
        bare->f.showHint(0);
        d.frame();
        EXPECT_EQ(bare->f.hint->hintArrow()->opacity(), 255);
        EXPECT_LT(bare->f.hint->hintArrow()->position().distance(Vec2(542, 535)), 25);
        EXPECT_EQ(d.findAll("TextNamePanel.png").empty(), !namePanel);
        bare->f.reHint();
        eng::Node* waiter = namePanel ? static_cast<eng::Node*>(bare->f.namePanel) : bare;
        EXPECT_GT(waiter->numberOfRunningActions(), 0) << "the re-hint's wait";
        d.seconds(1);
        EXPECT_EQ(waiter->numberOfRunningActions(), 0);
    }
}

// A screen whose panel arrow has another hint id: that id points at the step state's slot, and
// hint 0 comes from the table like any other.
TEST_F(KitchenShapes, SlotHintUnderAnotherId) {
    open(ShapeScreen::Kind::KeptTags, 3);
    kitchen::KitchenFrame& f = screen->f;
    f.slotHint = 1;
    f.hints = {{0, 287, 535, 2}, {2, 781, 348, 2}};
    f.stepState = 2;
    f.showHint(1);
    d.frame();
    EXPECT_TRUE(arrowAt(2));
    f.showHint(0);
    d.frame();
    EXPECT_LT(arrow()->position().distance(Vec2(287, 535)), 25);
    f.stepState = 7;  // no tool: the panel arrow stays where it was
    f.showHint(1);
    d.frame();
    EXPECT_LT(arrow()->position().distance(Vec2(287, 535)), 25);
}

// The older screens' LevelScreenReplace, which nothing calls, leaves the screen silent for good:
// no touch, no key, no meter, no timed call, no first arrow and no sound.
TEST_F(KitchenShapes, LevelScreenReplaceSilencesTheScreen) {
    class Older : public kitchen::KitchenLayer {
    public:
        ENG_CLASS(Older)
        bool init() override {
            if (!eng::Layer::init()) return false;
            kitchen::KitchenFrame::Start st;
            st.name = "Older";
            st.settings = false;
            f_.begin(this, st);
            f_.hints = {{0, 500, 400, 3}};
            f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::lockedStart());
            f_.finish(kitchen::KitchenFrame::Finish{}, this);
            return true;
        }
        bool onTouchesBegan(eng::Touch*, eng::Event*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    auto* older = eng::create<Older>();
    eng::Scene* s = eng::Scene::create();
    s->addChild(older);
    d.run(s);
    d.seconds(1.1);
    bool timer = false;
    older->scheduleOnce([&timer](float) { timer = true; }, 0.5f, "probe");
    const unsigned loop = eng::Audio::getInstance()->playEffect("stove ideal sound.mp3", true);
    older->ComeProgessBar(0);
    d.seconds(0.2);
    ASSERT_TRUE(older->frame().meter.ticking());
    const float marker = older->frame().meter.markerY();
    older->LevelScreenReplace();
    EXPECT_TRUE(older->frame().gate.busy());
    EXPECT_FALSE(older->frame().gate.keysEnabled());
    EXPECT_FALSE(d.audio().isPlaying(loop));
    d.seconds(2);
    d.tap(Vec2(500, 400));
    EXPECT_EQ(older->began, 0);
    EXPECT_FALSE(timer);
    EXPECT_FLOAT_EQ(older->frame().meter.markerY(), marker);
    EXPECT_GT(older->frame().hint->hintArrow()->position().distance(Vec2(500, 400)), 100)
        << "the 2.5 s arrow never comes";
}

// Objects coming into a large-panel scene: a slide-in moves every node by the offset in 0.5 s
// (overshooting on the ease-back, not when plain), calls back on the last one's arrival and once
// more 3.5 s later; the carried item's drop-in lands from 1000 above with its picture and z.
TEST_F(KitchenShapes, SlideInAndDropInCallBackOnArrival) {
    open(ShapeScreen::Kind::NextIndex, 4);
    kitchen::KitchenFrame& f = screen->f;
    d.seconds(3.0);
    for (bool ease : {true, false}) {
        SCOPED_TRACE(ease ? "ease-back" : "plain");
        eng::Sprite* a = kitchen::prop(screen, "a.png", Vec2(-500, 300));
        eng::Sprite* b = kitchen::prop(screen, "b.png", Vec2(-400, 200));
        int arrived = 0, released = 0;
        float far = -1000;
        kitchen::slideIn({a, b}, Vec2(1000, 0), ease, [&] { ++arrived; }, [&] { ++released; });
        for (int n = 0; n < 29; ++n) {
            d.frame();
            far = std::max(far, b->position().x);
        }
        EXPECT_EQ(arrived, 0);
        d.frame();
        EXPECT_EQ(arrived, 1);
        EXPECT_EQ(a->position(), Vec2(500, 300));
        EXPECT_EQ(b->position(), Vec2(600, 200));
        EXPECT_EQ(far > 600, ease);
        d.seconds(3.45);
        EXPECT_EQ(released, 0);
        d.seconds(0.05);
        EXPECT_EQ(released, 1);
    }

    bool landed = false;
    f.dropIn("pan.png", Vec2(300, 400), false, 111, [&] { landed = true; });
    EXPECT_EQ(Driver::pictureOf(f.carrier), "pan.png");
    EXPECT_EQ(f.carrier->localZ(), 111);
    EXPECT_EQ(f.carrier->position(), Vec2(300, 1400));
    d.seconds(0.45);
    EXPECT_FALSE(landed);
    d.seconds(0.05);
    EXPECT_TRUE(landed);
    EXPECT_EQ(f.carrier->position(), Vec2(300, 400));

    // A drain bar shows its picture from the bottom edge up to its percentage.
    eng::ProgressTimer* bar = kitchen::drainBar(screen, "stream.png", Vec2(200, 200));
    EXPECT_FLOAT_EQ(bar->percentage(), 100);
    bar->runAction(eng::ProgressTo::create(1.0, 20));
    d.seconds(1.0);
    const eng::Rect shown = bar->shownRect();
    EXPECT_FLOAT_EQ(shown.minY(), 0);
    EXPECT_NEAR(shown.size.height, bar->contentSize().height * 0.2f, 0.01f);
}

// A frame list plays its numbers in their order, repeats and all, the whole list `loops` times, and
// keeps its last frame.
TEST_F(KitchenKit, FrameListPlaysItsOrderAndKeepsTheLastFrame) {
    eng::Sprite* s = eng::Sprite::create("f1.png");
    bench->addChild(s);
    s->runAction(eng::Animate::create(kitchen::frameList("f%d.png", {1, 2, 1, 3}, 0.1f, 2)));
    std::vector<std::string> seen;
    for (int n = 0; n < 54; ++n) {
        d.frame();
        const std::string pic = Driver::pictureOf(s);
        if (seen.empty() || seen.back() != pic) seen.push_back(pic);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"f1.png", "f2.png", "f1.png", "f3.png", "f1.png", "f2.png", "f1.png",
                                              "f3.png"}));
}

// A held shaker: pressed, the meter rises while the carrier swings between its two points and the
// salt fades in, its sound paced; let go, the meter stops and leaves and the carrier lifts away
// before the step's end runs.
TEST_F(KitchenShapes, HeldShakerPressedAndLetGo) {
    open(ShapeScreen::Kind::KeptTags, 4);
    kitchen::KitchenFrame& f = screen->f;
    f.meter.build(screen, &f.gate, {});
    eng::ParticleSystem* sprinkle = kitchen::stoppedParticle(f.carrier, "SugarParticle.plist", Vec2(46, 128));
    eng::Sprite* salt = kitchen::prop(screen, "salt.png", Vec2(400, 300));
    salt->setOpacity(0);
    eng::Sprite* pace = kitchen::prop(screen, "pace.png", Vec2(0, 0));
    f.carrier->setPosition(600, 600);
    f.meter.comeIn(1);
    d.seconds(1.1);
    EXPECT_FALSE(f.meter.ticking());
    f.pressShaker(sprinkle, pace, Vec2(500, 500), Vec2(600, 600), salt, 32);
    EXPECT_TRUE(f.objectDrag);
    EXPECT_EQ(f.stepState, 32);
    EXPECT_TRUE(f.meter.ticking());
    d.frame(12);
    EXPECT_LT(f.carrier->position().distance(Vec2(500, 500)), 0.01f);
    d.seconds(1.1);
    EXPECT_EQ(salt->opacity(), 255);
    EXPECT_EQ(played(d, "salt add.mp3"), 2);  // at the press and 0.7 s later
    f.stepState = 3;
    f.pressShaker(sprinkle, pace, Vec2(500, 500), Vec2(600, 600), salt);
    EXPECT_EQ(f.stepState, 3) << "a press without a held state keeps the step's";

    bool ended = false;
    kitchen::KitchenFrame::Done done;
    done.burst = false;
    done.advanceAfter = 0.1f;
    done.advance = [&] { ended = true; };
    const Vec2 at = f.carrier->position();
    f.releaseShaker(sprinkle, done);
    EXPECT_FALSE(f.objectDrag);
    EXPECT_FALSE(f.meter.ticking());
    d.seconds(1.1);
    EXPECT_LT(f.carrier->position().distance(at + Vec2(0, 500)), 0.01f);
    EXPECT_FALSE(ended);
    d.seconds(0.2);
    EXPECT_TRUE(ended);
}
