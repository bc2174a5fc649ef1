// The kitchen-screen toolkit on its own: the meter's rating table and ticks, the tool panel's pages
// and hits, and the input gates.
#include <gtest/gtest.h>

#include <set>

#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/input_gate.h"
#include "frame/kit/kitchen_screen.h"
#include "frame/kit/timing_meter.h"
#include "frame/kit/tool_panel.h"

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

TEST_F(KitchenKit, PanelPagesShowTheirToolsOnly) {
    // A panel tall enough that its two buttons lie apart.
    d.engine().files().setPictureSize("CommonPanel.png", eng::Size(130, 560));
    d.engine().files().setPictureSize("CommonPaneldownBtn.png", eng::Size(60, 40));
    d.engine().files().setPictureSize("CommonPanelupBtn.png", eng::Size(60, 40));
    bench->panel.build(bench, elevenTools());
    kitchen::ToolPanel& p = bench->panel;
    d.seconds(2.2);

    auto centreOf = [&](eng::Node* n) { return bench->convertToNodeSpace(Driver::tapPoint(n)); };
    struct Row {
        int page;
        uint8_t prev, next;
    };
    const Row rows[] = {{1, 255, 255}, {2, 255, 150}, {1, 255, 255}, {0, 150, 255}};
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
        bool hit;
    };
    // Target (600, 500): the rectangle spans 600..650 x 500..550.
    const Row rows[] = {
        {{560, 460}, true},   // corners touch
        {{559, 525}, false},  // one unit left of it
        {{690, 590}, true},   // touches the far corner
        {{625, 591}, false},  // one unit above
        {{625, 525}, true},
    };
    for (const Row& r : rows) {
        s->setPosition(r.at);
        EXPECT_EQ(kitchen::dropHit(s, Vec2(600, 500)), r.hit) << r.at.x << "," << r.at.y;
    }
}
