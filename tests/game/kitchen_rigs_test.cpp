// The kitchen toolkit's rigs on a bare screen: the chopping board (its strokes, grab area, cuts,
// passes and the food leaving the board), the stove, the pour stream, the paced sound and the oven
// with its fridge form.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/chopping_board.h"
#include "frame/kit/kitchen_screen.h"
#include "frame/kit/oil_bubbles.h"
#include "frame/kit/oven.h"
#include "frame/kit/stove.h"
#include "tests/game/records.h"

using eng::Vec2;
using eng::testing::Driver;
using kitchen::ChoppingBoard;

namespace {

class Rigs : public ::testing::Test {
protected:
    void SetUp() override {
        eng::appReset();
        isIphone5 = true;
        I5_Width = 120;
        screen = eng::Layer::create();
        eng::Scene* s = eng::Scene::create();
        s->addChild(screen);
        d.run(s);
        d.frame();
    }
    int plays(const std::string& file) const { return game_testing::soundPlays(d, file); }
    // The frames (from now) at which the file started, over the next n frames while `each` runs
    // before every frame.
    std::vector<int> startsOver(const std::string& file, int n, const std::function<void()>& each) {
        std::vector<int> at;
        for (int f = 0; f < n; ++f) {
            const int before = plays(file);
            each();
            d.frame();
            if (plays(file) > before) at.push_back(f);
        }
        return at;
    }

    Driver d;
    eng::Layer* screen = nullptr;
};

// ---- the chopping board -------------------------------------------------------------------------

// A food of five cuts on a timer, 20 % each, its slices and pile, the knife stepping along its path.
ChoppingBoard::Food fiveCuts() {
    ChoppingBoard::Food f;
    ChoppingBoard::Pass p;
    p.cuts = 5;
    p.timer = "food.png";
    p.at = Vec2(500, 400);
    p.scale = 1.2f;
    p.percent = 20;
    p.slice = "slice.png";
    p.sliceScale = 1.2f;
    p.sliceTo = {{100000, 100000}, {620, 410}, {600, 410}, {580, 410}, {560, 410}};
    f.passes = {p};
    f.knifePath = {{600, 420}, {570, 420}, {540, 420}, {510, 420}, {480, 420}};
    f.pile = "pile.png";
    f.pileAt = Vec2(550, 416);
    return f;
}

class Chopping : public Rigs {
protected:
    void SetUp() override {
        Rigs::SetUp();
        d.engine().files().setPictureSize("CommonIndicaionKinfe1.png", eng::Size(40, 170));
    }
    // Builds the board with the foods, brings food i on from (300, 300) and waits until the knife shows.
    void open(float threshold, std::vector<ChoppingBoard::Food> foods, int i = 0) {
        ChoppingBoard::Config c;
        c.threshold = threshold;
        board.attach(screen, c);
        for (ChoppingBoard::Food& f : foods) board.addFood(std::move(f));
        board.addKnife();
        board.cleared = [this](int food) { cleared.push_back(food); };
        bringOn(i);
    }
    void bringOn(int i) {
        board.bringOn(i, Vec2(300, 300));
        ASSERT_TRUE(d.until([&] { return board.knife()->isVisible(); }, 60));
    }
    // A stroke: a grab at the knife's centre moved by `grab`, the release `by` away from the knife's
    // place at the grab.
    ChoppingBoard::Cut stroke(Vec2 by, Vec2 grab = Vec2(10, 10)) {
        const Vec2 k = board.knife()->position();
        const Vec2 centre = board.knife()->boundingBox().center();
        EXPECT_TRUE(board.grab(centre + grab));
        const ChoppingBoard::Cut c = board.release(k + by);
        board.letGo();
        return c;
    }
    ChoppingBoard board;
    std::vector<int> cleared;
};

using Cut = ChoppingBoard::Cut;

}  // namespace

// The release must lie more than the threshold beyond the knife's place at the grab, in the
// pass's direction; the touch's own start does not count.
TEST_F(Chopping, StrokesCutOnlyPastTheThresholdInTheirDirection) {
    struct Row {
        float threshold;
        ChoppingBoard::Stroke dir;
        Vec2 by;
        bool cuts;
    };
    using S = ChoppingBoard::Stroke;
    const Row rows[] = {
        {5, S::Down, {0, -5}, false},    {5, S::Down, {0, -5.5f}, true},  {10, S::Down, {0, -10}, false},
        {10, S::Down, {0, -10.5f}, true}, {5, S::Down, {40, 0}, false},   {5, S::Down, {0, 30}, false},
        {5, S::Right, {5, 0}, false},    {5, S::Right, {5.5f, 0}, true},  {5, S::Right, {0, -40}, false},
        {5, S::Right, {-30, 0}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.threshold) + (r.dir == S::Down ? " down " : " right ") +
                     std::to_string(r.by.x) + "," + std::to_string(r.by.y));
        SetUp();
        ChoppingBoard::Food f = fiveCuts();
        f.passes[0].stroke = r.dir;
        open(r.threshold, {f});
        const int before = plays("knife cut.mp3");
        // The grab lies well right of and above the knife: the stroke is measured from the knife.
        EXPECT_EQ(stroke(r.by, Vec2(200, 300)), r.cuts ? Cut::Cut : Cut::None);
        EXPECT_EQ(board.cutsDone(), r.cuts ? 1 : 0);
        EXPECT_EQ(plays("knife cut.mp3") - before, r.cuts ? 1 : 0);
    }
}

// The grab area extends right and up from the centre of the knife's box, or from its lower-left
// corner; a hidden knife takes no grab; a release without a grab cuts nothing.
TEST_F(Chopping, GrabAreaAndHeldKnife) {
    ChoppingBoard::Food f = fiveCuts();
    ChoppingBoard::Pass small = f.passes[0];
    small.cuts = 1;
    small.grab = {eng::Size(500, 500), false};
    f.passes[0].cuts = 1;
    f.passes.push_back(small);
    open(5, {f});
    eng::Rect box = board.knife()->boundingBox();
    EXPECT_EQ(board.release(board.knife()->position() - Vec2(0, 40)), Cut::None) << "not held";
    struct Row {
        Vec2 at;
        bool grabs;
    };
    const Row centreRows[] = {{box.center(), true}, {box.center() + Vec2(999, 999), true},
                              {box.center() + Vec2(-1, 5), false}, {box.center() + Vec2(5, -1), false},
                              {box.center() + Vec2(1000.5f, 0), false}};
    for (const Row& r : centreRows) {
        EXPECT_EQ(board.grab(r.at), r.grabs) << r.at.x << "," << r.at.y;
        board.letGo();
    }
    EXPECT_EQ(stroke(Vec2(0, -40)), Cut::PassDone);
    box = board.knife()->boundingBox();
    const Row cornerRows[] = {{box.origin, true}, {box.origin + Vec2(5, 5), true}, {box.origin + Vec2(500, 500), true},
                              {box.origin + Vec2(501, 10), false}, {box.origin - Vec2(1, 0), false}};
    for (const Row& r : cornerRows) {
        EXPECT_EQ(board.grab(r.at), r.grabs) << r.at.x << "," << r.at.y;
        board.letGo();
    }
    board.knife()->setVisible(false);
    EXPECT_FALSE(board.grab(box.center()));
    EXPECT_FALSE(board.held());
}

// Five cuts eat the timer from the right, fly a slice each and move the knife along its path; the
// last one sends the food off the board and shows its pile, and nothing more is cut.
TEST_F(Chopping, CutsDownToThePileAndTheFoodLeaves) {
    open(5, {fiveCuts()});
    eng::ProgressTimer* t = board.timer(0);
    EXPECT_EQ(t->position(), Vec2(500, 400));
    EXPECT_EQ(board.knife()->position(), Vec2(600, 420));
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE("cut " + std::to_string(k + 1));
        const Vec2 knifeAt = board.knife()->position();
        EXPECT_EQ(stroke(Vec2(0, -20)), k < 4 ? Cut::Cut : Cut::FoodDone);
        eng::Sprite* s = board.slice(0, k);
        EXPECT_EQ(s->position(), knifeAt) << "the slice starts at the knife";
        d.seconds(0.6);
        EXPECT_EQ(s->position(), Vec2(board.food(0).passes[0].sliceTo[size_t(k)]));
        EXPECT_FLOAT_EQ(s->scaleX(), 1.2f);
        if (k < 4) {
            EXPECT_FLOAT_EQ(t->percentage(), 100 - 20 * float(k + 1));
            EXPECT_EQ(board.knife()->position(), Vec2(board.food(0).knifePath[size_t(k + 1)]));
            EXPECT_FALSE(board.pile(0)->isVisible());
        }
    }
    EXPECT_EQ(plays("knife cut.mp3"), 5);
    EXPECT_EQ(cleared, std::vector<int>{0});
    EXPECT_FALSE(board.knife()->isVisible());
    EXPECT_TRUE(board.pile(0)->isVisible());
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(board.slice(0, k)->isVisible());
    EXPECT_EQ(t->position(), Vec2(500 - 800, 400)) << "slid off to the left";
    EXPECT_FLOAT_EQ(t->scaleX(), 1.2f);
    board.knife()->setVisible(true);
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::None) << "a finished food takes no cut";
    EXPECT_EQ(plays("knife cut.mp3"), 5);
}

// A food left on the board after its last cut (the screen finishes it) takes no more cuts, and none
// while its pile shows.
TEST_F(Chopping, NoCutOnceAllAreDoneOrThePileShows) {
    ChoppingBoard::Food f = fiveCuts();
    f.finishOnLastCut = false;
    f.passes[0].cuts = 2;
    open(10, {f});
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::Cut);
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::FoodDone);
    EXPECT_TRUE(board.knife()->isVisible()) << "the screen finishes it";
    EXPECT_TRUE(cleared.empty());
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::None);

    bringOn(0);
    board.showPile(0);
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::None);
    EXPECT_EQ(plays("knife cut.mp3"), 2);
}

// A second pass on a timer of its own: the first slides off with its slices, the second shows at
// its opacity and moves by its shift; the knife keeps to one path across both passes.
TEST_F(Chopping, ACrushPassTakesOverOnItsOwnTimer) {
    ChoppingBoard::Food f = fiveCuts();
    f.passes[0].cuts = 2;
    ChoppingBoard::Pass crush;
    crush.cuts = 2;
    crush.timer = "crush.png";
    crush.at = Vec2(502, 415);
    crush.slice = "piece.png";
    crush.sliceTo = {{631, 414}, {591, 415}};
    crush.opacity = 250;
    crush.shift = Vec2(-60, 0);
    f.passes.push_back(crush);
    open(10, {f});
    EXPECT_FALSE(board.timer(0, 1)->isVisible());
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::Cut);
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::PassDone);
    EXPECT_EQ(board.passIndex(), 1);
    EXPECT_TRUE(board.knife()->isVisible());
    EXPECT_EQ(board.knife()->position(), Vec2(540, 420));
    EXPECT_TRUE(board.timer(0, 1)->isVisible());
    EXPECT_EQ(board.timer(0, 1)->opacity(), 250);
    EXPECT_TRUE(cleared.empty());
    EXPECT_FALSE(board.pile(0)->isVisible());
    d.seconds(0.6);
    EXPECT_EQ(board.timer(0, 1)->position(), Vec2(442, 415));
    EXPECT_EQ(board.timer(0, 0)->position(), Vec2(500 - 800, 400));
    EXPECT_FALSE(board.slice(0, 0, 0)->isVisible());
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::Cut);
    EXPECT_FLOAT_EQ(board.timer(0, 1)->percentage(), 80);
    EXPECT_FLOAT_EQ(board.timer(0, 0)->percentage(), 60) << "the first timer keeps what it had";
    EXPECT_EQ(board.knife()->position(), Vec2(510, 420));
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::FoodDone);
    EXPECT_EQ(cleared, std::vector<int>{0});
    d.seconds(0.6);
    EXPECT_EQ(board.timer(0, 1)->position(), Vec2(442 - 800, 415)) << "the crushed part slides off";
}

// A food without a timer steps its own sprite through pictures; its second pass strokes to the
// right with another knife and a smaller grab area.
TEST_F(Chopping, ASpriteFoodStepsItsPicturesAndChangesStroke) {
    eng::Sprite* meat = kitchen::prop(screen, "meat.png", Vec2(468, 337));
    meat->setVisible(false);
    ChoppingBoard::Food f;
    ChoppingBoard::Pass down;
    down.cuts = 2;
    down.at = Vec2(468, 337);
    down.frames = {"meat1.png", "meat2.png"};
    ChoppingBoard::Pass right = down;
    right.stroke = ChoppingBoard::Stroke::Right;
    right.grab = {eng::Size(500, 500), false};
    right.knife = "knife2.png";
    right.frames = {"meat3.png", "meat4.png"};
    f.passes = {down, right};
    f.knifePath = {{549, 351}, {528, 357}, {486, 353}, {461, 351}};
    f.body = meat;
    open(5, {f});
    EXPECT_TRUE(meat->isVisible());
    EXPECT_EQ(meat->position(), Vec2(468, 337));
    EXPECT_EQ(stroke(Vec2(40, 0)), Cut::None);
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::Cut);
    EXPECT_EQ(Driver::pictureOf(meat), "meat1.png");
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::PassDone);
    EXPECT_EQ(Driver::pictureOf(board.knife()), "knife2.png");
    EXPECT_EQ(stroke(Vec2(0, -20), Vec2(2, 2)), Cut::None) << "downward strokes no longer cut";
    EXPECT_EQ(stroke(Vec2(20, 0), Vec2(2, 2)), Cut::Cut);
    EXPECT_EQ(Driver::pictureOf(meat), "meat3.png");
    EXPECT_EQ(stroke(Vec2(20, 0), Vec2(2, 2)), Cut::FoodDone);
    EXPECT_EQ(Driver::pictureOf(meat), "meat4.png");
    EXPECT_FALSE(board.knife()->isVisible());
    EXPECT_EQ(cleared, std::vector<int>{0});
}

// The rest of the food as one more slice: the knife hides at the last cut, the timer empties half
// a second later and the food is finished as the slice sets off.
TEST_F(Chopping, TheRestFliesAsALastSlice) {
    ChoppingBoard::Food f = fiveCuts();
    f.passes[0].cuts = 4;
    f.restAsSlice = true;
    open(5, {f});
    for (int k = 0; k < 3; ++k) stroke(Vec2(0, -20));
    EXPECT_EQ(stroke(Vec2(0, -20)), Cut::FoodDone);
    EXPECT_FALSE(board.knife()->isVisible());
    EXPECT_TRUE(cleared.empty());
    EXPECT_FLOAT_EQ(board.timer(0)->percentage(), 20);
    const uint64_t last = d.frameCount();
    ASSERT_TRUE(d.until([&] { return !cleared.empty(); }, 60));
    EXPECT_NEAR(double(d.frameCount() - last), 30, 1) << "half a second after the last cut";
    EXPECT_FLOAT_EQ(board.timer(0)->percentage(), 0);
    EXPECT_TRUE(board.pile(0)->isVisible());
    EXPECT_FALSE(board.slice(0, 4)->isVisible());
    EXPECT_EQ(cleared, std::vector<int>{0});
}

// ---- the stove ----------------------------------------------------------------------------------

// The knob answers in the stove's own space wherever the stove stands; lighting it loops the burner
// by an id that stops it; a stove without a loop only clicks.
TEST_F(Rigs, StoveKnobLightsAndItsLoopStopsByItsId) {
    d.engine().files().setPictureSize("BurgerView2StoveImg.png", eng::Size(360, 240));
    d.engine().files().setPictureSize("BurgerView2StoveImgBtn.png", eng::Size(50, 50));
    kitchen::Stove stove;
    stove.build(screen);
    EXPECT_EQ(stove.stove()->position(), Vec2(486 + 900, 359)) << "parked until it slides in";
    EXPECT_EQ(stove.flame()->scaleX(), 0);
    EXPECT_FALSE(stove.steam()->isActive());
    stove.stove()->setPosition(Vec2(486, 359));
    stove.stove()->setScale(1.5f);
    const Vec2 knob = stove.stove()->convertToWorldSpace(Vec2(164, 87));
    EXPECT_TRUE(stove.knobHit(knob));
    EXPECT_TRUE(stove.knobHit(knob + Vec2(35, 35)));
    EXPECT_FALSE(stove.knobHit(knob + Vec2(40, 0)));
    EXPECT_FALSE(stove.knobHit(Vec2(164, 87)));

    stove.lightUp();
    d.seconds(0.3);
    EXPECT_FLOAT_EQ(stove.flame()->scaleX(), 1);
    EXPECT_EQ(stove.knob()->scaleX(), -1);
    EXPECT_TRUE(stove.lit());
    ASSERT_NE(stove.loopId(), 0u);
    EXPECT_EQ(d.audio().fileOf(stove.loopId()), "stove ideal sound.mp3");
    d.seconds(5);
    EXPECT_EQ(d.audio().playingCount(), 1u);
    stove.startSteam();
    EXPECT_TRUE(stove.steam()->isActive());
    const unsigned loop = stove.loopId();
    stove.turnOff();
    const std::vector<unsigned> playing = d.audio().playingIds();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), loop), 0) << "the loop stopped";
    EXPECT_EQ(stove.loopId(), 0u);
    EXPECT_EQ(stove.flame()->scaleX(), 0);
    EXPECT_EQ(stove.knob()->scaleX(), 1);
    EXPECT_FALSE(stove.steam()->isActive());
    EXPECT_EQ(plays("stove on off.mp3"), 2);

    kitchen::Stove quiet;
    kitchen::Stove::Config c;
    c.loop.clear();
    c.steam = false;
    c.parked = false;
    quiet.build(screen, c);
    EXPECT_EQ(quiet.steam(), nullptr);
    quiet.lightUp();
    EXPECT_EQ(quiet.loopId(), 0u);
    EXPECT_EQ(plays("stove ideal sound.mp3"), 1);

    // The knob turned first, the flame later (a lighter's work).
    kitchen::Stove later;
    later.build(screen, c);
    later.turnKnob();
    EXPECT_TRUE(later.lit());
    d.seconds(1);
    EXPECT_EQ(later.flame()->scaleX(), 0);
    later.growFlame();
    d.seconds(0.3);
    EXPECT_FLOAT_EQ(later.flame()->scaleX(), 1);
    EXPECT_EQ(plays("stove on off.mp3"), 4);
}

// ---- the oil bubbles ------------------------------------------------------------------------------

// The draws in their order (the growth time first; then each bubble's place, turn, wait, jump point
// and size), the cycle jumping to its own point or back to its place, and half of them shown.
TEST_F(Rigs, OilBubblesDrawOnceAndPopAtTheirPlace) {
    constexpr uint32_t kTop = 0xFFFFFFFFu;  // a draw of 1
    for (bool ownJump : {true, false}) {
        SCOPED_TRACE(ownJump ? "own jump point" : "back to its place");
        // growth 0.8; x 426, y 525, turn 0, wait 0.5, (jump 585, 470), size 0.3
        std::vector<uint32_t> first = {kTop, 0, kTop, 0, kTop};
        if (ownJump) first.insert(first.end(), {kTop, 0});
        first.push_back(0);
        eng::Random::getInstance()->queue(first);
        kitchen::OilBubbles b;
        kitchen::OilBubbles::Draws d;
        d.ownJump = ownJump;
        b.build(screen, d);
        ASSERT_EQ(b.sprites().size(), 100u);
        eng::Sprite* b0 = b.sprites()[0];
        EXPECT_FLOAT_EQ(b.growth(), 0.8f);
        EXPECT_EQ(b0->position(), Vec2(426, 525));
        EXPECT_FALSE(b0->isVisible());
        EXPECT_EQ(b0->scaleX(), 0);
        EXPECT_EQ(b0->localZ(), 5);
        EXPECT_EQ(b.sprites()[20]->localZ(), 7);
        this->d.seconds(0.5);
        this->d.frame();
        const Vec2 at = ownJump ? Vec2(585, 470) : Vec2(426, 525);
        EXPECT_EQ(b0->position(), at);
        this->d.seconds(0.8);
        EXPECT_FLOAT_EQ(b0->scaleX(), 0.3f);
        b.show(50);
        EXPECT_TRUE(b.sprites()[49]->isVisible());
        EXPECT_EQ(b.sprites()[49]->localZ(), 1000);
        EXPECT_FALSE(b.sprites()[50]->isVisible());
        b.hide();
        EXPECT_FALSE(b0->isVisible());
    }
}

// The hundred cycles, stepped together, against each bubble's cycle as a chain of engine actions
// built from the same draws: every bubble's place, scale, opacity and picture agree frame for frame
// over many rounds, including the frames where a part ends with time left over.
TEST_F(Rigs, OilBubblesCycleAsTheirActionChainsWould) {
    // Draws spread over [0, 1) by a fixed rule; each of the two sources counts on its own.
    auto source = [](uint32_t seed) {
        return [n = seed]() mutable {
            n = n * 1664525u + 1013904223u;
            return float(n >> 8) / float(1u << 24);
        };
    };
    kitchen::OilBubbles b;
    kitchen::OilBubbles::Draws d;
    d.place = source(7);
    d.timing = source(11);
    b.build(screen, d);

    // The same draws in their documented order, each bubble's cycle as the chain of actions.
    auto a = source(7), r = source(11);
    const float grow = 0.2f + 0.6f * r();
    std::vector<eng::Sprite*> chained;
    for (int i = 0; i < 100; ++i) {
        const float x = 426 + 159 * a(), y = 470 + 55 * a(), turn = 360 * a();
        const float wait = 0.2f + 0.3f * r();
        const float jumpX = 426 + 159 * a(), jumpY = 470 + 55 * a();
        const eng::Vec2 jump(jumpX, jumpY);
        const float size = 0.3f + 0.2f * r();
        eng::Sprite* c = eng::Sprite::create("FFOilBubbleFrame_1.png");
        c->setPosition(x, y);
        c->setRotation(turn);
        c->setScale(0);
        screen->addChild(c);
        c->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::DelayTime::create(wait), eng::Place::create(jump),
            eng::CallFunc::create([c] { c->setTexture("FFOilBubbleFrame_1.png"); }), eng::FadeIn::create(0),
            eng::ScaleTo::create(0, 0), eng::ScaleTo::create(grow, size),
            eng::Animate::create(kitchen::frameRange("FFOilBubbleFrame_%d.png", 2, 4, 0.1f)),
            eng::FadeOut::create(0.1))));
        chained.push_back(c);
    }
    ASSERT_FLOAT_EQ(b.growth(), grow);
    for (int f = 0; f < 1500; ++f) {
        this->d.frame();
        for (size_t i = 0; i < 100; ++i) {
            const eng::Sprite* x = b.sprites()[i];
            const eng::Sprite* y = chained[i];
            ASSERT_EQ(x->position(), y->position()) << "bubble " << i << ", frame " << f;
            ASSERT_EQ(x->scaleX(), y->scaleX()) << "bubble " << i << ", frame " << f;
            ASSERT_EQ(x->scaleY(), y->scaleY()) << "bubble " << i << ", frame " << f;
            ASSERT_EQ(x->opacity(), y->opacity()) << "bubble " << i << ", frame " << f;
            ASSERT_EQ(x->pictureName(), y->pictureName()) << "bubble " << i << ", frame " << f;
        }
    }
}

// The trifle's stove: its knob a node of the screen at a screen point, the flame at full size at
// once, and the steam left emitting when the burner goes off; the knob-off may click otherwise.
TEST_F(Rigs, StoveWithItsKnobOnTheScreen) {
    kitchen::Stove stove;
    kitchen::Stove::Config c;
    c.at = Vec2(410, 350);
    c.knobAt = Vec2(407, 286);
    c.knobOnScreen = true;
    c.flameGrow = 0;
    c.offStopsSteam = false;
    c.steamAt = Vec2(415, 498);
    c.steamZ = 1;
    stove.build(screen, c);
    EXPECT_EQ(stove.knob()->parent(), screen);
    EXPECT_EQ(stove.stove()->position(), Vec2(410 + 900, 350));
    EXPECT_EQ(stove.knob()->position(), Vec2(407 + 900, 286));
    stove.stove()->setPosition(Vec2(410, 350));
    stove.knob()->setPosition(Vec2(407, 286));
    EXPECT_TRUE(stove.knobHit(screen->convertToWorldSpace(Vec2(407, 286))));
    stove.lightUp();
    EXPECT_EQ(stove.flame()->scaleX(), 1);
    stove.startSteam();
    stove.turnOff();
    EXPECT_EQ(stove.flame()->scaleX(), 0);
    EXPECT_TRUE(stove.steam()->isActive());
    stove.lightUp();
    stove.turnOff("ingredient add in milk.mp3");
    EXPECT_EQ(plays("ingredient add in milk.mp3"), 1);
    EXPECT_EQ(plays("stove on off.mp3"), 3);
    EXPECT_EQ(stove.loopId(), 0u);
    EXPECT_FALSE(stove.lit());

    // The steam added later draws above the props added after the stove at its z.
    kitchen::Stove later;
    c.steam = false;
    later.build(screen, c);
    EXPECT_EQ(later.steam(), nullptr);
    eng::Sprite* rim = kitchen::prop(screen, "rim.png", Vec2(400, 500), 1);
    later.addSteam();
    ASSERT_NE(later.steam(), nullptr);
    EXPECT_EQ(later.steam()->parent(), screen);
    EXPECT_EQ(later.steam()->position(), Vec2(415, 498));
    EXPECT_EQ(later.steam()->localZ(), 1);
    EXPECT_FLOAT_EQ(later.steam()->scaleX(), 0.5f);
    EXPECT_FALSE(later.steam()->isActive());
    const eng::NodeList& drawn = screen->children();
    EXPECT_GT(std::find(drawn.begin(), drawn.end(), later.steam()) - std::find(drawn.begin(), drawn.end(), rim), 0);
    later.startSteam();
    EXPECT_TRUE(later.steam()->isActive());
}

// ---- the pour stream and the paced sound --------------------------------------------------------

// The flour spoon taken from the bag, then tipped: its tipped picture and pose, the dust going
// again, the spoonful on the spoon draining from the top to nothing in 2 s.
TEST_F(Rigs, FlourSpoonTipsAndItsSpoonfulDrains) {
    eng::Sprite* bag = kitchen::prop(screen, "MSV_move_flour.png", Vec2(300, 400));
    eng::Sprite* spoon = kitchen::prop(screen, "", Vec2(100000, 100000));
    eng::ParticleSystem* dust = kitchen::stoppedParticle(spoon, "flour_particle.plist", Vec2(35, 50), 1);
    kitchen::takeFlourSpoon(bag, spoon, Vec2(506, 500));
    EXPECT_EQ(bag->tag(), 1);
    EXPECT_EQ(Driver::pictureOf(bag), "MSV_flour_use.png");
    EXPECT_EQ(Driver::pictureOf(spoon), "MSV_flour_spoon_2.png");
    EXPECT_EQ(spoon->position(), Vec2(506, 500));
    kitchen::tipFlourSpoon(spoon, dust);
    EXPECT_EQ(Driver::pictureOf(spoon), "MSV_flour_spoon_3.png");
    EXPECT_EQ(spoon->position(), Vec2(510, 530));
    EXPECT_EQ(spoon->rotation(), -10);
    EXPECT_EQ(dust->rotation(), 10);
    EXPECT_TRUE(dust->isActive());
    eng::ProgressTimer* spoonful = nullptr;
    for (eng::Node* n : spoon->children())
        if (auto* t = dynamic_cast<eng::ProgressTimer*>(n)) spoonful = t;
    ASSERT_NE(spoonful, nullptr);
    EXPECT_EQ(spoonful->position(), Vec2(34, 47));
    EXPECT_FLOAT_EQ(spoonful->scale(), 0.75f);
    EXPECT_EQ(spoonful->midpoint(), Vec2(0.5f, 0));
    d.seconds(1);
    EXPECT_NEAR(spoonful->percentage(), 50, 1);
    d.seconds(1);
    EXPECT_EQ(spoonful->percentage(), 0);
}

TEST_F(Rigs, PourStreamGrowsFallsLandsOnceAndGoes) {
    int landed = 0;
    eng::Sprite* drops = kitchen::pourStream(screen, Vec2(552, 560), Vec2(550, 444), [&] { ++landed; });
    EXPECT_EQ(Driver::pictureOf(drops), "BurgerViewOilDrops.png");
    EXPECT_EQ(drops->anchorPoint(), Vec2(0.2f, 1));
    EXPECT_EQ(drops->scaleX(), 0);
    d.seconds(0.1);
    EXPECT_FLOAT_EQ(drops->scaleX(), 1);
    EXPECT_EQ(drops->position(), Vec2(552, 560));
    EXPECT_EQ(landed, 0);
    d.seconds(0.5);
    EXPECT_EQ(landed, 1);
    d.frame(3);
    EXPECT_EQ(d.find("BurgerViewOilDrops.png"), nullptr);
    EXPECT_EQ(landed, 1);
}

// A stream with a sound plays it once, as the fall starts in the frame the 0.1 s growth ends.
TEST_F(Rigs, PourStreamSoundStartsWithTheFall) {
    kitchen::pourStream(screen, Vec2(526, 602), Vec2(526, 489), nullptr, 0, "oil drop.mp3");
    d.frame(5);
    EXPECT_EQ(plays("oil drop.mp3"), 0);
    d.frame(1);
    EXPECT_EQ(plays("oil drop.mp3"), 1);
    d.seconds(1);
    EXPECT_EQ(plays("oil drop.mp3"), 1);
}

// A prop's entry waits, then moves in 0.5 s with its sound for the move's length.
TEST_F(Rigs, EntryWaitsThenMovesWithItsSound) {
    eng::Sprite* prop = kitchen::prop(screen, "tool0.png", Vec2(100, 600));
    prop->runAction(kitchen::enterBy(Vec2(0, -500), kitchen::Entry::withSound("panel entry.mp3")));
    d.frame(11);
    EXPECT_EQ(prop->position(), Vec2(100, 600));
    EXPECT_EQ(plays("panel entry.mp3"), 0);
    d.frame(1);
    EXPECT_EQ(plays("panel entry.mp3"), 1);
    d.seconds(0.5);
    EXPECT_EQ(prop->position(), Vec2(100, 100));
    eng::Sprite* other = kitchen::prop(screen, "tool1.png", Vec2(0, 0));
    other->runAction(kitchen::enterTo(Vec2(300, 200), kitchen::Entry::waiting(0)));
    d.seconds(0.5);
    EXPECT_EQ(other->position(), Vec2(300, 200));
    EXPECT_EQ(plays("panel entry.mp3"), 1);
}

// A tipped bowl: its pieces land on their targets and the landing runs once, with the last; a
// rising bowl goes up with its front and takes the next bowl's picture, a front that rose with
// the bowl before coming back down first; a staying bowl stays where it is.
TEST_F(Rigs, TippedBowlFliesItsPiecesAndRisesOrStays) {
    for (bool rises : {true, false}) {
        SCOPED_TRACE(rises ? "rising" : "staying");
        eng::Sprite* bowl = kitchen::prop(screen, "bowl.png", Vec2(600, 500));
        eng::Sprite* front = kitchen::prop(screen, "front.png", Vec2(600, 1500));
        front->setVisible(false);
        std::vector<eng::Sprite*> pieces;
        for (int i = 0; i < 3; ++i) {
            pieces.push_back(kitchen::prop(screen, "piece.png", Vec2(600, 500)));
            pieces.back()->setVisible(false);
        }
        const std::vector<Vec2> targets = {{400, 300}, {420, 310}, {440, 320}};
        int landed = 0, poured = 0;
        kitchen::BowlTip tip;
        tip.bowl = bowl;
        tip.front = front;
        tip.frontFromAbove = rises;
        tip.turn = 30;
        tip.shrinkTo = 0.5f;
        tip.landed = [&] { ++landed; };
        tip.poured = [&] { ++poured; };
        tip.rises = rises;
        tip.risePicture = "next bowl.png";
        kitchen::tipBowl(pieces, targets, tip);
        EXPECT_TRUE(front->isVisible());
        for (eng::Sprite* p : pieces) EXPECT_TRUE(p->isVisible());
        d.seconds(0.8);
        EXPECT_EQ(poured, 1);
        EXPECT_EQ(landed, 0);
        d.seconds(0.2);
        EXPECT_EQ(landed, 1);
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->position(), targets[i]);
            EXPECT_FLOAT_EQ(pieces[i]->rotation(), 30);
            EXPECT_FLOAT_EQ(pieces[i]->scaleX(), 0.5f);
        }
        d.seconds(0.5);
        EXPECT_EQ(bowl->position(), rises ? Vec2(600, 1500) : Vec2(600, 500));
        EXPECT_EQ(front->position(), rises ? Vec2(600, 1500) : Vec2(600, 500 + 1000));
        EXPECT_EQ(Driver::pictureOf(bowl), rises ? "next bowl.png" : "bowl.png");
        EXPECT_EQ(landed, 1);
        EXPECT_EQ(poured, 1);
    }
}

// Asked for on every frame, the sound starts at most once per its pace; asked for now and then, it
// starts whenever the gate is free again.
TEST_F(Rigs, PacedSoundStartsAtMostOncePerItsPace) {
    eng::Node* gate = eng::Node::create();
    screen->addChild(gate);
    struct Row {
        float every;
        std::vector<int> starts;  // frames of 90
    };
    const Row rows[] = {{0.5f, {0, 30, 60}}, {0.47f, {0, 29, 58, 87}}, {0.7f, {0, 42, 84}}};
    for (const Row& r : rows) {
        d.frame(60);
        const std::string file = "paced " + std::to_string(r.every) + ".mp3";
        EXPECT_EQ(startsOver(file, 90, [&] { kitchen::pacedSound(gate, file, r.every); }), r.starts) << r.every;
    }
    d.frame(60);
    std::vector<int> sparse = startsOver("sparse.mp3", 90, [&, n = 0]() mutable {
        if (n++ % 20 == 0) kitchen::pacedSound(gate, "sparse.mp3", 0.5f);
    });
    EXPECT_EQ(sparse, (std::vector<int>{0, 40, 80}));
}

// ---- the oven -----------------------------------------------------------------------------------

TEST_F(Rigs, OvenSlidesInFoldsItsDoorAndBakes) {
    kitchen::Oven oven;
    oven.attach(screen, {});
    oven.build();
    EXPECT_EQ(oven.door()->anchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(oven.door()->localZ(), 11);
    EXPECT_EQ(oven.glow()->opacity(), 0);
    EXPECT_EQ(oven.body()->position(), Vec2(574 + 1000, 397));
    d.seconds(0.75);
    for (eng::Sprite* s : {oven.body(), oven.door(), oven.dial(), oven.ovenSwitch()})
        EXPECT_EQ(s->numberOfRunningActions(), 0);
    EXPECT_EQ(oven.body()->position(), Vec2(574, 397));
    EXPECT_EQ(oven.door()->position(), Vec2(543, 262));
    EXPECT_EQ(oven.ovenSwitch()->position(), Vec2(798, 400));

    oven.openDoor();
    d.seconds(0.1);
    EXPECT_EQ(oven.door()->position(), Vec2(543, 289));
    EXPECT_FLOAT_EQ(oven.door()->scaleY(), -0.5f);
    EXPECT_FLOAT_EQ(oven.door()->scaleX(), 1);
    oven.closeDoor();
    d.seconds(0.3);
    EXPECT_EQ(oven.door()->position(), Vec2(543, 262));
    EXPECT_FLOAT_EQ(oven.door()->scaleY(), 1);
    EXPECT_EQ(plays("oven open.mp3"), 1);
    EXPECT_EQ(plays("oven close.mp3"), 1);

    int baked = 0;
    const uint64_t on = d.frameCount();
    oven.switchOn([&] { ++baked; });
    EXPECT_EQ(Driver::pictureOf(oven.ovenSwitch()), "img_oven_switch_on.png");
    EXPECT_TRUE(oven.steam()->isActive());
    d.seconds(9.5);
    EXPECT_EQ(oven.glow()->opacity(), 255);
    EXPECT_EQ(Driver::pictureOf(oven.dial()), "timer_frame12.png");
    EXPECT_EQ(baked, 0);
    ASSERT_TRUE(d.until([&] { return baked > 0; }, 60));
    EXPECT_EQ(d.frameCount() - on, 582u) << "9.7 s";
    EXPECT_EQ(plays("oven run sound.mp3"), 1);
    d.seconds(3);
    EXPECT_EQ(d.audio().playingCount(), 1u) << "the run sound loops";
    oven.switchOff();
    d.frame();
    EXPECT_EQ(Driver::pictureOf(oven.ovenSwitch()), "img_oven_switch.png");
    EXPECT_EQ(Driver::pictureOf(oven.glow()), "PizzaView3_Oven.png");
    EXPECT_FALSE(oven.steam()->isActive());
    EXPECT_EQ(plays("oven on off.mp3"), 2);
    for (unsigned id : d.audio().playingIds()) EXPECT_NE(d.audio().fileOf(id), "oven run sound.mp3");

    oven.leave();
    d.seconds(0.75);
    EXPECT_EQ(oven.body()->position(), Vec2(574 + 1000, 397));
    EXPECT_EQ(oven.glow()->position(), Vec2(574 + 1000, 397));
}

// The fridge form: no glow, the door swaps picture and place, its switch fades in, and the wait
// runs on the node the screen gives (its busy lock); a bell once instead of the loop.
TEST_F(Rigs, FridgeSwapsItsDoorAndWaitsOnTheGivenNode) {
    eng::Node* lockNode = eng::Node::create();
    screen->addChild(lockNode);
    kitchen::Oven::Config c = kitchen::Oven::Config::fridge();
    c.bakedSound = "bell.mp3";
    c.bakedLoops = false;
    c.bakeCarrier = lockNode;
    kitchen::Oven fridge;
    fridge.attach(screen, c);
    fridge.build();
    EXPECT_EQ(fridge.glow(), nullptr);
    EXPECT_EQ(Driver::pictureOf(fridge.body()), "IceCream_Fridge_Back.png");
    EXPECT_EQ(fridge.door()->position(), Vec2(296, 487));
    fridge.openDoor();
    EXPECT_EQ(Driver::pictureOf(fridge.door()), "IceCream_Fridge_DoorOpen.png");
    EXPECT_EQ(fridge.door()->position(), Vec2(194, 469));
    fridge.closeDoor();
    EXPECT_EQ(Driver::pictureOf(fridge.door()), "IceCream_Fridge_DoorClose.png");
    EXPECT_EQ(fridge.door()->position(), Vec2(296, 487));

    fridge.ovenSwitch()->setOpacity(100);
    int baked = 0;
    fridge.switchOn([&] { ++baked; });
    EXPECT_EQ(lockNode->numberOfRunningActions(), 1);
    d.seconds(9.5);
    EXPECT_EQ(fridge.ovenSwitch()->opacity(), 255);
    ASSERT_TRUE(d.until([&] { return baked > 0; }, 60));
    EXPECT_EQ(plays("bell.mp3"), 1);
    d.seconds(2);
    EXPECT_EQ(d.audio().playingCount(), 0u);
}

// An oven drawn smaller, waiting to the left until it is asked in and leaving the same way; its
// door folds at its scale without a sound, the switch clicks as given and its switch-off leaves
// the other sounds playing.
TEST_F(Rigs, OvenAtAScaleComesInWhenAskedAndLeavesOtherSounds) {
    kitchen::Oven::Config c;
    c.bodyAt = Vec2(291, 449);
    c.doorAt = c.doorOpenAt = Vec2(262, 324);
    c.switchAt = Vec2(494, 449);
    c.switchZ = 5;
    c.slideIn = -1000;
    c.slideAtBuild = false;
    c.leaveBy = Vec2(-1000, 0);
    c.scale = 0.9f;
    c.steamScale = Vec2(1, 1);
    c.openSound.clear();
    c.closeSound.clear();
    c.closeTime = 0.1f;
    c.switchSound = "common pick.mp3";
    c.switchOffStopsEffects = false;
    c.bakedSound.clear();
    kitchen::Oven oven;
    oven.attach(screen, c);
    oven.build();
    for (eng::Sprite* s : {oven.body(), oven.glow(), oven.door(), oven.dial(), oven.ovenSwitch()})
        EXPECT_FLOAT_EQ(s->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(oven.steam()->scaleX(), 0.9f);
    EXPECT_EQ(oven.ovenSwitch()->localZ(), 5);
    d.seconds(1);
    EXPECT_EQ(oven.body()->position(), Vec2(291 - 1000, 449)) << "it waits until asked";
    EXPECT_EQ(oven.glow()->position(), Vec2(291, 449));
    oven.comeIn();
    d.seconds(0.75);
    EXPECT_EQ(oven.body()->position(), Vec2(291, 449));
    EXPECT_EQ(oven.door()->position(), Vec2(262, 324));
    EXPECT_EQ(oven.ovenSwitch()->position(), Vec2(494, 449));

    oven.openDoor();
    d.seconds(0.1);
    EXPECT_FLOAT_EQ(oven.door()->scaleX(), 0.9f);
    EXPECT_FLOAT_EQ(oven.door()->scaleY(), -0.45f);
    oven.closeDoor();
    d.seconds(0.1);
    EXPECT_FLOAT_EQ(oven.door()->scaleY(), 0.9f);
    EXPECT_EQ(d.audio().log().size(), 0u) << "a silent door";

    const unsigned other = d.audio().playEffect("other loop.mp3", true);
    int baked = 0;
    oven.switchOn([&] { ++baked; });
    EXPECT_EQ(plays("common pick.mp3"), 1);
    ASSERT_TRUE(d.until([&] { return baked > 0; }, 600));
    oven.switchOff();
    EXPECT_EQ(plays("common pick.mp3"), 2);
    EXPECT_EQ(plays("oven on off.mp3"), 0);
    const std::vector<unsigned> playing = d.audio().playingIds();
    EXPECT_EQ(std::count(playing.begin(), playing.end(), other), 1) << "the other sound plays on";

    oven.leave();
    d.seconds(0.75);
    EXPECT_EQ(oven.body()->position(), Vec2(291 - 1000, 449));
    EXPECT_EQ(oven.glow()->position(), Vec2(291 - 1000, 449));
}
