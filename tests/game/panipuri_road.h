// The pani puri's four screens as a player plays them, from the first to the score board: the
// dough cut six times, five puris fried and served, the potato peeled by rubbing and its filling,
// the chutneys and the dips, every meter stopped on the mark. Played through the recording player.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "dishes/panipuri/pani_puri_start1.h"
#include "dishes/panipuri/pani_puri_start2.h"
#include "dishes/panipuri/panipuri_view1.h"
#include "dishes/panipuri/panipuri_view2.h"
#include "frame/kit/kitchen_screen.h"
#include "tests/game/road_driving.h"

namespace road_testing {

// Each screen method fetches its view, then alternates between waiting for a state in that view
// and sending one touch, so the pace comes from the game and not from fixed delays. The waits are
// capped in frames, and a cap that runs out fails the test. The ASSERT macros return from the
// function they stand in, so the helpers and screen methods that use them must stay void.
class PaniPuriKitchen : public Roadside {
public:
    using Roadside::Roadside;

    // The four screens, up to the score board.
    void playKitchen() {
        // The order is fixed: dough, frying and filling each end by waiting for the scene that the
        // next one looks up in its first line.
        inTurn({[this] { dough(); }, [this] { frying(); }, [this] { filling(); }, [this] { serving(); }});
    }

protected:
    static constexpr float kPerfect = 521;  // the marker's height the player taps at

    // Frames until the screen takes touches (the listener on, no busy lock) and cond holds.
    void when(const kitchen::KitchenFrame& f, const std::function<bool()>& cond, const char* what) {
        // cond is asked again while waiting, so it must read live state, and the references the
        // lambdas capture must outlive the wait. The cap of 1200 frames is 20 s at 60 frames a
        // second.
        ASSERT_TRUE(p.until([&] { return f.gate.touchEnabled() && !f.gate.busy() && cond(); }, 1200)) << what;
    }
    // k counts from 0 and must be the tool the panel expects next. Its page must also be on view,
    // so a tool on a later page needs pageDownFor first or this wait runs out.
    void take(const kitchen::KitchenFrame& f, const std::string& picture, int k) {
        when(f, [&] { return f.panel.isNext(k) && f.panel.isShown(k) && shown(picture); }, picture.c_str());
        tapShown(picture);
    }
    // Asks for isNext but not isShown, because tool k is still on the page that this tap brings
    // in.
    void pageDownFor(const kitchen::KitchenFrame& f, int k) {
        when(f, [&] { return f.panel.isNext(k); }, "the page for the next tool");
        tapShown("CommonPaneldownBtn.png");
    }
    // Waits for the marker at the mark, then taps the node.
    void onTheMark(const kitchen::KitchenFrame& f, eng::Node* n) {
        // The comparison is "at or above" because the marker moves in steps and may pass 521
        // without standing on it: a step from 519 to 523 still ends the wait.
        ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= kPerfect; }, 900));
        p.tapNode(n);
    }
    // Positions written as numbers are in the screen's own space and go through here before a
    // touch. Points from Driver::tapPoint are passed to the player as they are.
    Vec2 world(eng::Node* screen, Vec2 at) const { return screen->convertToWorldSpace(at); }

    // ---- the four screens ----------------------------------------------------------------------

    void dough() {
        auto* v = screen<PaniPuriStart1>("PaniPuriStart1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto tool = [](int k) { return toolPicture("PanipuriStart_panelItem%d.png", k); };
        p.note("the dough: the bowl, the flour by the spoon");
        take(f, tool(0), 0);
        take(f, tool(1), 1);
        // A tool just taken may still be moving; waiting until no action runs lets the drag start
        // from where the spoon rests.
        when(f, [&] { return v->flourSpoon()->numberOfRunningActions() == 0; }, "the flour spoon");
        ASSERT_NE(p.dragUntil(v->flourSpoon(), world(v, Vec2(531, 712)),
                              [&] { return v->spoonInUse()->opacity() == kitchen::kSetDown; }),
                  0u);
        onTheMark(f, v->spoonInUse());
        p.note("the salt, held");
        take(f, tool(2), 2);
        when(f, [&] { return v->shaker()->numberOfRunningActions() == 0; }, "the shaker");
        // Taken once before the press, so the finger goes down and up at the same point. Here the
        // marker is stopped by letting go, not by a tap.
        const Vec2 shaker = Driver::tapPoint(v->shaker());
        p.down(shaker);
        ASSERT_TRUE(p.until([&] { return f.meter.markerY() >= kPerfect; }, 900));
        p.up(shaker);
        p.note("the water; the whisk on the next page");
        take(f, tool(3), 3);
        onTheMark(f, v->jug());
        pageDownFor(f, 4);
        take(f, tool(4), 4);
        ASSERT_TRUE(p.until([&] { return v->whisk()->opacity() == kitchen::kArmed; }, 300));
        onTheMark(f, v->whisk());
        p.note("the board, the dough tipped out, rolled and cut six times");
        take(f, tool(5), 5);
        when(f, [&] { return v->bowl()->tag() == PaniPuriStart1::kBowlTips; }, "the bowl");
        p.tapNode(v->bowl());
        take(f, tool(6), 6);
        when(f, [&] { return v->roller()->opacity() == kitchen::kArmed && v->roller()->numberOfRunningActions() == 0; },
             "the roller");
        const Vec2 grip = Driver::tapPoint(v->roller()), over = Driver::tapPoint(v->rollArea());
        p.down(grip);
        // The finger swings 20 to either side of the roll area's tap point, staying four moves on
        // each side: m = 0 to 3 gives -20, m = 4 to 7 gives +20. The roller being hidden ends the
        // rub, and 900 moves is the limit.
        for (int m = 0; m < 900 && v->roller()->isVisible(); ++m) p.move(over + Vec2(float((m / 4) % 2) * 40 - 20, 0));
        ASSERT_FALSE(v->roller()->isVisible());
        p.up(over);
        take(f, tool(7), 7);
        for (int n = 1; n <= 6; ++n) {
            when(f, [&] { return v->machine()->opacity() == kitchen::kArmed && v->machine()->numberOfRunningActions() == 0; },
                 "the shape machine");
            eng::Node* ring = nullptr;
            // A cut ring is parked beyond x = 10000, so this picks the first one still on the
            // board; the !ring test keeps later rings from replacing it.
            for (eng::Sprite* r : v->rings())
                if (!ring && r->position().x < 10000) ring = r;
            ASSERT_NE(ring, nullptr);
            ASSERT_NE(p.dragUntil(v->machine(), Driver::tapPoint(ring), [&] { return v->cutCount() == n; }), 0u) << n;
        }
        ASSERT_TRUE(arrive("PaniPuriStart2", 600));
        p.expectScene("PaniPuriStart2");
    }

    void frying() {
        auto* v = screen<PaniPuriStart2>("PaniPuriStart2");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto tool = [](int k) { return toolPicture("PanipuriStart2_panelItem%d.png", k); };
        p.note("frying: stove, pan, the oil on the meter, the knob, the lighter");
        take(f, tool(0), 0);
        take(f, tool(1), 1);
        take(f, tool(2), 2);
        // The bottle must be waiting and the listener on before the marker is watched, since
        // onTheMark checks neither.
        ASSERT_TRUE(p.until([&] { return f.stepState == PaniPuriStart2::kBottleWaits && f.gate.touchEnabled(); }, 600));
        onTheMark(f, v->oilBottle());
        when(f, [&] { return f.stepState == PaniPuriStart2::kKnobWaits; }, "the knob");
        p.tapNode(v->stove().knob());
        take(f, tool(3), 3);
        p.note("the plate of puris on the next page, the five into the pan");
        pageDownFor(f, 4);
        take(f, tool(4), 4);
        for (int k = 0; k < 5; ++k) {
            // The wait also covers the puri dropped before: touches stay off while it puffs up in
            // the pan.
            when(f, [&] { return v->puri(k)->tag() == PaniPuriStart2::kPuriReady; }, "a puri on the plate");
            ASSERT_NE(p.dragUntil(v->puri(k), world(v, Vec2(530, 521)), [&] { return v->friedCount() == k + 1; }), 0u) << k;
        }
        p.note("the strainer: each puri lifted and served");
        take(f, tool(5), 5);
        for (int n = 1; n <= 5; ++n) {
            when(f, [&] { return v->strainer()->tag() == PaniPuriStart2::kStrainerEmpty; }, "the empty strainer");
            // A lifted puri is hidden, so the first visible one is next: with 0 and 1 lifted, k
            // stops at 2. If none were left k would be 5, and the check below stops before it is
            // used as an index.
            int k = 0;
            while (k < 5 && !v->puri(k)->isVisible()) ++k;
            ASSERT_LT(k, 5);
            const Vec2 c = v->centreBox(k).origin;
            // The offset puts the strainer's hook, not the finger, on the puri: for a box origin
            // of (500, 490) the finger goes to (408, 495).
            ASSERT_NE(p.dragUntil(v->strainer(), world(v, Vec2(c.x - 92, c.y + 5)),
                                  [&] { return v->strainer()->tag() == PaniPuriStart2::kStrainerCarrying; }),
                      0u);
            when(f, [&] { return v->strainer()->tag() == PaniPuriStart2::kStrainerCarrying; }, "the full strainer");
            // The strainer begins to slide when it meets the plate, so a running action is the
            // sign that the serve has started. The next round's wait for the empty strainer covers
            // the rest of it.
            ASSERT_NE(p.dragUntil(v->strainer(), Driver::tapPoint(v->plate()),
                                  [&] { return v->strainer()->numberOfRunningActions() > 0; }),
                      0u);
        }
        ASSERT_TRUE(arrive("PanipuriView1", 600));
        p.expectScene("PanipuriView1");
    }

    void filling() {
        auto* v = screen<PanipuriView1>("PanipuriView1");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        p.note("the filling: the potato, peeled by rubbing");
        take(f, "PanipuriViewThumb2.png", 0);
        take(f, "PanipuriViewThumb1.png", 1);
        eng::Node* peeler = d.find("PanipuriViewPotatoSkinPeeler.png");
        when(f, [&] { return peeler->numberOfRunningActions() == 0 && f.panel.tool(1)->opacity() == 254; }, "the peeler");
        p.down(Driver::tapPoint(peeler));
        // Ten columns 16 apart and ten rows 10 apart make a pass of 100 moves, repeated up to 12
        // times. At m = 57 the blade is at (502, 360) and the finger at (552, 360).
        for (int m = 0; m < 1200 && !v->eraser().peeled(); ++m) {
            // Row by row over the potato; the finger 50 right of the blade.
            const float x = 390 + float(m % 10) * 16, y = 310 + float((m / 10) % 10) * 10;
            p.move(world(v, Vec2(x + 50, y)));
        }
        ASSERT_TRUE(v->eraser().peeled());
        p.up(world(v, Vec2(600, 400)));
        p.note("the plate, the masher on the meter, the potato into the pan");
        take(f, "PanipuriViewThumb3.png", 2);
        take(f, "PanipuriViewThumb4.png", 3);
        onTheMark(f, d.find("PanipuriViewPotatoMeshar2.png"));
        when(f, [&] { return f.stepState == PanipuriView1::kPlateRaised; }, "the raised plate");
        p.tapNode(d.find("PanipuriViewPotatoPlate.png"));
        p.note("tomato, onion, chana, coriander on the next page, each on the meter");
        pageDownFor(f, 4);
        const char* bowls[] = {"PanipuriViewThumb6.png", "PanipuriViewThumb7.png", "PanipuriViewThumb8.png",
                               "PanipuriViewThumb9.png"};
        // Tools 4 to 7 share one page, so a single page turn serves all four; k - 4 turns the tool
        // number into the picture's index, so tool 6 takes bowls[2].
        for (int k = 4; k <= 7; ++k) {
            take(f, bowls[k - 4], k);
            onTheMark(f, v->bowl(k));
        }
        p.note("the spoon on the last page: the mix");
        pageDownFor(f, 8);
        take(f, "PainpuriViewSoopn.png", 8);
        onTheMark(f, d.find("BurgerViewMainSpoonMix2.png"));
        ASSERT_TRUE(arrive("PanipuriView2", 900));
        p.expectScene("PanipuriView2");
    }

    void serving() {
        auto* v = screen<PanipuriView2>("PanipuriView2");
        ASSERT_NE(v, nullptr);
        const kitchen::KitchenFrame& f = v->frame();
        auto tool = [](int k) { return toolPicture("PanipuriView2Thumb%d.png", k); };
        p.note("serving: the plate, two chutneys on every puri, every puri into the pani");
        take(f, tool(0), 0);
        for (int c = 0; c < 2; ++c) {
            take(f, tool(c + 1), c + 1);
            // Each chutney has its own spoon and rings, but the count is expected to start again
            // from 1 for the second.
            for (int n = 1; n <= 5; ++n) {
                when(f, [&] { return v->spoon(c)->tag() == PanipuriView2::kSpoonReady; }, "the chutney spoon");
                eng::Node* ring = nullptr;
                for (eng::Sprite* r : v->rings(c))
                    if (!ring && r->position().x < 10000) ring = r;
                ASSERT_NE(ring, nullptr);
                ASSERT_NE(p.dragUntil(v->spoon(c), Driver::tapPoint(ring), [&] { return v->chutneyCount() == n; }), 0u);
            }
        }
        take(f, tool(3), 3);
        for (int i = 0; i < 5; ++i) {
            when(f, [&] { return v->puri(i)->tag() == PanipuriView2::kPuriReady; }, "a puri for the pani");
            ASSERT_NE(p.dragUntil(v->puri(i), Driver::tapPoint(v->pani()), [&] { return v->dipCount() == i + 1; }), 0u);
        }
        // The score board is looked for by class among the nodes, where the earlier screens end
        // with a wait for a new scene.
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 600));
    }

    // The pictures are numbered from 1 and the tools from 0, so k = 3 with
    // "PanipuriView2Thumb%d.png" gives "PanipuriView2Thumb4.png". The format must hold exactly one
    // %d, and a name longer than 63 characters would be cut short.
    static std::string toolPicture(const char* format, int k) {
        char b[64];
        std::snprintf(b, sizeof b, format, k + 1);
        return b;
    }
};

}  // namespace road_testing
