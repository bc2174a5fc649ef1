// The pani puri filling screen played from its step table, and its peeling on a small fixture.
#include "dishes/panipuri/panipuri_view1.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/platform.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/setting_panel.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/panipuri_driving.h"

using namespace panipuri_testing;

namespace {

// ---- the peeling on its own ---------------------------------------------------------------------

// A bare layer with the potato, the peeler and the panel sprite the peel sound waits on.
class PeelBench : public eng::Layer {
public:
    ENG_CLASS(PeelBench)
    bool init() override {
        if (!eng::Layer::init()) return false;
        gate = kitchen::prop(this, "CommonPanel.png", Vec2(1075, 418));
        skin = kitchen::prop(this, "PanipuriViewPotato1.png", Vec2(390, 344), 2);
        skin->setAnchorPoint(Vec2(0, 0.5f));
        peeled = kitchen::prop(this, "PanipuriViewPotato2.png", Vec2(390, 344), 2);
        peeled->setAnchorPoint(Vec2(0, 0.5f));
        peeled->setVisible(false);
        peeler = kitchen::prop(this, "PanipuriViewPotatoSkinPeeler.png", PeelEraser::home(), 7);
        peeler->setScale(1.2f);
        PeelEraser::Hooks h;
        h.showHint = [this](int id) { hints.push_back(id); };
        h.hideHint = [this] { ++hidden; };
        h.gone = [this] { ++gone; };
        h.peeled = [this] { ++peeledCalls; };
        eraser.build(this, peeler, gate, h);
        return true;
    }
    PeelEraser eraser;
    eng::Sprite *gate = nullptr, *skin = nullptr, *peeled = nullptr, *peeler = nullptr;
    std::vector<int> hints;
    int hidden = 0, gone = 0, peeledCalls = 0;
};

class Peeling : public ::testing::Test {
protected:
    void SetUp() override {
        eng::appReset();
        eng::Files& files = d.engine().files();
        // Sizes of the test's own: a potato 150 x 110, a brush 10 x 20 (a stamp 5 x 20).
        files.setPictureSize("PanipuriViewPotato1.png", eng::Size(150, 110));
        files.setPictureSize("PanipuriViewPotato2.png", eng::Size(150, 110));
        files.setPictureSize("Pencil_Brush.png", eng::Size(10, 20));
        files.setPictureSize("FFPotatoParticle.png", eng::Size(60, 12));
        files.setPictureSize("PanipuriViewPotatoSkinPeeler.png", eng::Size(120, 80));
        bench = eng::create<PeelBench>();
        eng::Scene* s = eng::Scene::create();
        s->addChild(bench);
        d.run(s);
        eraser().prepare(bench->skin, bench->peeled);
    }
    PeelEraser& eraser() { return bench->eraser; }
    eng::RenderTexture* skin() { return eraser().skin(); }
    // A potato pixel column and row: x 390..540, y 289..399.
    static bool onPotato(int x, int y) { return x >= 390 && x < 540 && y >= 289 && y < 399; }
    // Grabs the peeler and moves the finger through the points, one move a frame.
    void rubThrough(const std::vector<Vec2>& points) {
        Vec2 prev = points.front();
        if (!eraser().held()) {
            ASSERT_TRUE(eraser().grab(PeelEraser::home()));
        }
        for (Vec2 p : points) {
            eraser().rub(p, prev);
            prev = p;
            d.frame();
        }
    }
    // Finger points sweeping the potato row by row (the stamps fall 50 left of the finger).
    static std::vector<Vec2> raster() {
        std::vector<Vec2> pts;
        for (float y = 300; y <= 400; y += 10)
            for (float x = 430; x <= 600; x += 17) pts.emplace_back(x, y);
        return pts;
    }
    bool logged(const std::string& part) const { return d.logs().contains(part); }

    Driver d;
    PeelBench* bench = nullptr;
};

}  // namespace

TEST_F(Peeling, PreparationDrawsTheSkinWhereThePotatoStands) {
    EXPECT_FALSE(bench->skin->isVisible());
    EXPECT_TRUE(bench->peeled->isVisible());
    EXPECT_EQ(skin()->countOpaque(), size_t(150 * 110));
    EXPECT_EQ(skin()->alphaAt(Vec2(390.5f, 289.5f)), 255);
    EXPECT_EQ(skin()->alphaAt(Vec2(389.5f, 300)), 0);
    EXPECT_EQ(eraser().checkpoints().size(), 33u);
    EXPECT_EQ(eraser().strip()->scaleX(), 0.0f);
}

// One move of ten units stamps ten brushes one unit apart, back from the blade along the path, and
// erases the skin under them and nowhere else; the checkpoints under them are peeled.
TEST_F(Peeling, AMoveErasesExactlyUnderItsStamps) {
    ASSERT_TRUE(eraser().grab(PeelEraser::home()));
    const Vec2 from(500, 356), to(510, 356);  // stamps at x 450..459
    eraser().rub(from, from);  // a move of nothing: erases nothing
    EXPECT_EQ(skin()->countOpaque(), size_t(150 * 110));
    eraser().rub(to, from);
    EXPECT_EQ(bench->peeler->position(), Vec2(460, 356));
    std::vector<eng::Rect> stamps;
    for (int s = 0; s < 10; ++s) stamps.emplace_back(460 - s - 2.5f, 356 - 10, 5, 20);
    size_t wrong = 0;
    for (int y = 280; y < 410; ++y)
        for (int x = 380; x < 550; ++x) {
            const Vec2 c(float(x) + 0.5f, float(y) + 0.5f);
            const bool under = std::any_of(stamps.begin(), stamps.end(), [&](const eng::Rect& r) {
                return c.x >= r.minX() && c.x < r.maxX() && c.y >= r.minY() && c.y < r.maxY();
            });
            wrong += (skin()->pixel(x, y).a == 0) != (under || !onPotato(x, y));
        }
    EXPECT_EQ(wrong, 0u);
    // The stamps' boxes span x 448.5..462.5, y 346..366: (459, 353) and (461, 359) are peeled,
    // (459, 373) is not.
    std::vector<Vec2> left = eraser().checkpoints();
    EXPECT_EQ(left.size(), 31u);
    EXPECT_EQ(std::count(left.begin(), left.end(), Vec2(459, 353)), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), Vec2(461, 359)), 0);
    EXPECT_EQ(std::count(left.begin(), left.end(), Vec2(459, 373)), 1);
    EXPECT_GT(bench->hidden, 0);
    EXPECT_GT(eraser().strip()->scaleX(), 0.19f);
}

// Moves of one unit or less erase nothing and peel nothing, but move the peeler and may sound.
TEST_F(Peeling, AMoveOfOneUnitOrLessErasesNothing) {
    rubThrough({{500, 356}, {501, 356}, {501.5f, 356.5f}, {501.5f, 355.5f}});
    EXPECT_EQ(skin()->countOpaque(), size_t(150 * 110));
    EXPECT_EQ(eraser().checkpoints().size(), 33u);
    EXPECT_EQ(bench->peeler->position(), Vec2(451.5f, 355.5f));
    EXPECT_EQ(game_testing::soundPlays(d, "potato peel.mp3"), 1);
}

// A rub to and fro for three seconds: the peel sound starts at most once every 0.68 s.
TEST_F(Peeling, ThePeelSoundNeverTwiceWithinItsGate) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 180; ++i) pts.emplace_back(i % 2 ? 700.0f : 702.0f, 600);  // off the potato
    rubThrough(pts);
    std::vector<uint64_t> frames;
    for (const eng::SoundEvent& e : d.audio().log())
        if (e.kind == eng::SoundEvent::Play && e.file == "potato peel.mp3") frames.push_back(e.frame);
    ASSERT_GE(frames.size(), 4u);
    for (size_t i = 1; i < frames.size(); ++i) EXPECT_GE(frames[i] - frames[i - 1], 41u) << i;
    EXPECT_EQ(eraser().checkpoints().size(), 33u);
}

// A release sends the peeler home with the strip dropped; what was peeled stays peeled.
TEST_F(Peeling, AReleaseKeepsTheProgress) {
    rubThrough({{500, 356}, {560, 356}, {560, 380}});
    const size_t left = eraser().checkpoints().size(), opaque = skin()->countOpaque();
    ASSERT_LT(left, 33u);
    eraser().release();
    EXPECT_TRUE(eraser().held());  // until it is home
    d.seconds(0.3);
    EXPECT_EQ(bench->peeler->position(), PeelEraser::home());
    EXPECT_FALSE(eraser().held());
    EXPECT_EQ(bench->hints.back(), 1);
    EXPECT_EQ(eraser().strip()->scaleX(), 0.0f);
    EXPECT_EQ(eraser().checkpoints().size(), left);
    EXPECT_EQ(skin()->countOpaque(), opaque);
    // Taken again, it goes on from there.
    rubThrough(raster());
    EXPECT_TRUE(eraser().peeled());
}

// Taken again on its way home, the peeler stops where it is and goes on peeling: the way's landing
// (the arrow at the peeler, the let-go) never comes. A release while it is on its way (a finger that
// did not take it) leaves the way alone: one landing.
TEST_F(Peeling, TakenAgainOnItsWayHomeItGoesOnPeeling) {
    rubThrough({{500, 356}, {560, 356}, {560, 380}});
    eraser().release();
    d.frame(6);
    const Vec2 at = bench->peeler->position();
    ASSERT_GT(at.distance(PeelEraser::home()), 10.0f);
    ASSERT_TRUE(eraser().grab(at));
    d.seconds(0.4);
    EXPECT_TRUE(eraser().held());
    EXPECT_EQ(bench->hints.back(), 2);
    EXPECT_EQ(bench->peeler->position(), at);

    eraser().release();
    d.frame(6);
    eraser().release();
    d.seconds(0.5);
    EXPECT_EQ(bench->peeler->position(), PeelEraser::home());
    EXPECT_EQ(std::count(bench->hints.begin(), bench->hints.end(), 1), 1);
    rubThrough(raster());
    EXPECT_TRUE(eraser().peeled());
}

// A raster rub peels all 33 checkpoints; the rest of the skin vanishes at once, the peeler leaves,
// and a grab afterwards does nothing.
TEST_F(Peeling, AllCheckpointsPeeledClearTheSkinAndEndTheHolds) {
    rubThrough(raster());
    ASSERT_TRUE(eraser().peeled());
    EXPECT_FALSE(eraser().held());
    EXPECT_EQ(skin()->countOpaque(), 0u);
    EXPECT_FALSE(skin()->isDrawing());
    EXPECT_FALSE(logged("RenderTexture:"));
    EXPECT_EQ(bench->peeler->opacity(), 253);
    EXPECT_EQ(game_testing::soundPlays(d, "ToolApplyParticle.mp3") + game_testing::soundPlays(d, "sparkle 1.mp3") +
                  game_testing::soundPlays(d, "sparkle 2.mp3") + game_testing::soundPlays(d, "sparkle 3.mp3") +
                  game_testing::soundPlays(d, "sparkle 4.mp3"),
              1);
    d.seconds(0.5);
    EXPECT_EQ(bench->gone, 1);
    EXPECT_LT(bench->peeler->position().x, 0);
    d.seconds(0.8);
    EXPECT_EQ(bench->peeledCalls, 1);

    const int picks = game_testing::soundPlays(d, "common pick.mp3");
    EXPECT_FALSE(eraser().grab(bench->peeler->position()));
    EXPECT_FALSE(eraser().held());
    EXPECT_EQ(game_testing::soundPlays(d, "common pick.mp3"), picks);
    eraser().rub(Vec2(500, 356), Vec2(400, 356));
    EXPECT_EQ(bench->peeler->position().x < 0, true);
    d.seconds(2);
    EXPECT_EQ(bench->gone, 1);
    EXPECT_EQ(bench->peeledCalls, 1);
}

// ---- the screen -----------------------------------------------------------------------------------

namespace {

class FillingScreen : public KitchenDriving {
protected:
    void SetUp() override {
        view = start<PanipuriView1>(1, "PanipuriView1");
        ASSERT_NE(view, nullptr);
    }
    int shakes() const { return playCount("Vibrate sound.mp3"); }

    PanipuriView1* view = nullptr;
};

}  // namespace

// The six meters record their words in order (each aimed by the marker's height); the serving
// screen follows 11.2 s after the mix tap.
TEST_F(FillingScreen, SixWordsInOrderThenTheServingScreen) {
    EXPECT_TRUE(f().gate.touchEnabled());  // on from the start
    d.seconds(2.5);
    EXPECT_TRUE(arrowOnTool(0));
    const Steps all = fillingSteps(*this, view, 9, {521, 320, 480, 545, 600, 521});
    ASSERT_EQ(play(all), all.size());
    const uint64_t tapped = d.frameCount();
    expectRatings({kPerfect, kLow, kOkay, kGreat, kLow, kPerfect});
    EXPECT_EQ(setting, nullptr);
    ASSERT_TRUE(d.until([&] { return d.sceneClass() != "PanipuriView1"; }, 900));
    EXPECT_NEAR(double(d.frameCount() - tapped), 11.2 * 60, 2);
    EXPECT_EQ(d.sceneClass(), "PanipuriView2");
    EXPECT_FALSE(ViewFail);
    expectPackageComplete();
}

// A tool whose step has begun is not taken again: a tap on it while its objects come in or go
// shakes it, starts no second meter and moves nothing a second time.
TEST_F(FillingScreen, AToolWhoseStepHasBegunShakes) {
    struct Row {
        const char* what;
        int tool;
        float first, last;  // seconds after the tool's last row (its take, or its bowl's tap)
        std::function<eng::Node*()> object;
        Vec2 rest;  // where the object stands once its step is over
    };
    const Row rows[] = {
        {"potato", 0, 0.1f, 0.9f, [this] { return d.find("PanipuriViewPotato1.png"); }, Vec2(390, 344)},
        {"plate", 2, 0.1f, 0.9f, [this] { return d.find("PanipuriViewPotatoPlate.png"); }, Vec2(466, 318)},
        {"tomato", 4, 1.35f, 2.15f, [this] { return view->bowl(4); }, Vec2(598 + 900, 529)},
        {"onion", 5, 1.35f, 1.65f, [this] { return view->bowl(5); }, Vec2(658 + 900, 539)},
        {"chana", 6, 1.35f, 2.15f, [this] { return view->bowl(6); }, Vec2(598 + 900, 529)},
        {"coriander", 7, 1.35f, 1.65f, [this] { return view->bowl(7); }, Vec2(598 + 900, 539)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        SetUp();
        const Steps reach = fillingSteps(*this, view, r.tool) + fillingTake(*this, r.tool) +
                            fillingUse(*this, view, r.tool, markerAtTick(kPerfectTick));
        ASSERT_EQ(play(reach), reach.size());
        const size_t words = StoerString.size();
        const int before = shakes();
        d.seconds(r.first);
        ASSERT_TRUE(ready());
        tapShown(fillingTool(r.tool));
        d.seconds(r.last - r.first);
        ASSERT_TRUE(ready());
        tapShown(fillingTool(r.tool));
        EXPECT_EQ(shakes(), before + 2);
        ASSERT_TRUE(d.until([&] { return f().panel.isNext(r.tool + 1); }, 600));
        d.seconds(3.5);
        EXPECT_EQ(StoerString.size(), words);
        EXPECT_FALSE(f().meter.ticking());
        EXPECT_LT(r.object()->position().distance(r.rest), 0.5f);
    }
}

// The last page shows the spoon alone; the three items after it never come into view.
TEST_F(FillingScreen, TheLastPageShowsTheSpoonAlone) {
    const Steps turns = {Step::tap("CommonPaneldownBtn.png"), Step::wait(1.0), Step::tap("CommonPaneldownBtn.png"),
                         Step::wait(1.0)};
    ASSERT_EQ(play(turns), turns.size());
    EXPECT_EQ(view->pageIndex(), 2);
    auto onView = [&](int k) { return f().panel.isShown(k) && shown(fillingTool(k)) != nullptr; };
    for (int k = 0; k < 12; ++k) EXPECT_EQ(onView(k), k == 8) << k;
    EXPECT_EQ(f().panel.nextButton()->opacity(), kitchen::kButtonInactive);
    // Back to the middle page: its items pop in 0.4 s after the tap.
    tapShown("CommonPanelupBtn.png");
    d.seconds(0.3);
    EXPECT_FALSE(onView(4));
    d.seconds(0.3);
    EXPECT_TRUE(onView(4));
    expectPackageComplete();
}

// The screen has no settings overlay: the one of the screen before went with its scene.
TEST_F(FillingScreen, NoOverlayIsLeftInTheGlobal) {
    eng::Scene* before = eng::Scene::create();
    eng::Layer* layer = eng::Layer::create();
    before->addChild(layer);
    setting = SettingPanel::create();
    layer->addChild(setting);
    d.run(before);
    ASSERT_NE(setting, nullptr);
    d.engine().director().replaceScene(PanipuriView1::createScene());
    d.frame(2);
    EXPECT_EQ(d.sceneClass(), "PanipuriView1");
    EXPECT_EQ(setting, nullptr);
}
