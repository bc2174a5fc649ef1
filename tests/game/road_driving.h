// Playing the whole road as a player does, in tests: the input is sent through the driver and
// written down in the runner's script words as it goes (Player), so that a test's play becomes a
// road script the headless runner repeats frame for frame (scripts/<dish>.txt). Roadside holds
// the steps every dish shares: the main screen, choosing a dish in the level book, buying its list
// in the supermarket, collecting the reward on the score board, and writing the recording. A
// dish's kitchen (tests/game/<dish>_road.h) adds the steps of its screens; KitchenRoad is the test
// fixture that owns the driver and the player a kitchen plays on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "engine/script.h"
#include "engine/testing/driver.h"
#include "frame/globals.h"
#include "frame/kit/instructions.h"
#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"
#include "frame/level_screen.h"
#include "frame/main_screen.h"
#include "supermarket/supermarket_view.h"
#include "tests/game/kitchen_driving.h"
#include "tests/game/monkey.h"

namespace road_testing {

using eng::Vec2;
using eng::testing::Driver;

inline const std::set<std::string> kCounting{"Great", "Perfect", "Not Bad", "Nice", "Okay"};

inline std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

inline std::string escaped(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x21 || c > 0x7e) {
            char b[5];
            std::snprintf(b, sizeof b, "\\x%02x", c);
            out += b;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Sends input through the driver and writes it down in script words, one command per step, so
// that the runner's player repeats the play frame for frame.
class Player {
public:
    explicit Player(Driver& d) : d_(d) {}

    void note(const std::string& text) { line("# " + text); }
    void blank() { lines_.emplace_back(); }
    void wait(double seconds) {
        d_.seconds(seconds);
        line("wait " + number(seconds));
    }
    // Frames until cond holds (checked after each frame); false when cap ran out.
    bool until(const std::function<bool()>& cond, int cap = 1200) {
        int n = 0;
        bool ok = false;
        while (n < cap) {
            d_.frame();
            ++n;
            if (cond()) {
                ok = true;
                break;
            }
        }
        frames(n);
        return ok;
    }
    void tap(Vec2 p) {
        d_.tap(p);
        line("tap " + number(p.x) + " " + number(p.y));
    }
    // A tap on the node's centre: "tapnode" when the runner finds the same node by its picture.
    void tapNode(eng::Node* n) {
        const std::string pic = Driver::pictureOf(n);
        const Vec2 p = Driver::tapPoint(n);
        if (!pic.empty() && pic.find('\n') == std::string::npos && d_.findVisible(pic) == n) {
            d_.tap(p);
            line("tapnode " + pic);
        } else {
            tap(p);
        }
    }
    void down(Vec2 p) {
        d_.down(p);
        d_.frame();
        line("down " + number(p.x) + " " + number(p.y));
    }
    void move(Vec2 p) {
        d_.move(p);
        d_.frame();
        line("move " + number(p.x) + " " + number(p.y));
    }
    void up(Vec2 p) {
        d_.up(p);
        d_.frame();
        line("up " + number(p.x) + " " + number(p.y));
    }
    void drag(Vec2 from, Vec2 to, double seconds) {
        d_.drag(from, to, seconds);
        line("drag " + number(from.x) + " " + number(from.y) + " " + number(to.x) + " " + number(to.y) + " " +
             number(seconds));
    }
    // Presses the node, moves toward `to` a frame at a time until dropped() holds, lets go at `to`.
    // Returns the frame of the drop, 0 when it never happened.
    uint64_t dragUntil(eng::Node* n, Vec2 to, const std::function<bool()>& dropped) {
        return dragFrom(Driver::tapPoint(n), to, dropped);
    }
    // The same from a point (a thing taken where no node of its own is, say).
    uint64_t dragFrom(Vec2 from, Vec2 to, const std::function<bool()>& dropped) {
        down(from);
        uint64_t at = 0;
        for (int k = 1; k <= 30 && !at; ++k) {
            move(from + (to - from) * (float(k) / 30));
            if (dropped()) at = d_.frameCount();
        }
        up(to);
        return at;
    }
    void expectScene(const std::string& cls) {
        EXPECT_EQ(d_.sceneClass(), cls);
        line("expect scene " + cls);
    }
    void back() {
        d_.back();
        line("back");
    }
    // The app ended as the system ends it and started again over the same store.
    void relaunch() {
        d_.kill();
        d_.launchGame();
        line("relaunch");
    }
    void set(const std::string& key, const std::string& type, const std::string& value) {
        line("set " + escaped(key) + " " + type + " " + value);
    }
    void expectStore(const std::string& key, const std::string& value) {
        line("expect store " + escaped(key) + " " + value);
    }
    std::string script() const {
        std::string out;
        for (const std::string& l : lines_) out += l + "\n";
        return out;
    }

private:
    void frames(int n) {
        if (n <= 0) return;
        if (!lines_.empty() && lines_.back().rfind("frames ", 0) == 0) {
            n += std::atoi(lines_.back().c_str() + 7);
            lines_.pop_back();
        }
        line("frames " + std::to_string(n));
    }
    void line(const std::string& l) { lines_.push_back(l); }

    Driver& d_;
    std::vector<std::string> lines_;
};

// A kitchen screen's step table (tests/game/kitchen_driving.h) played through the recording
// player: a tap on a node the row names is written as a tap on its picture where the runner finds
// the same node by it.
class PlayerInput : public kitchen_testing::Input {
public:
    explicit PlayerInput(Player& p) : p_(p) {}
    void tap(Vec2 at, eng::Node* aimed) override {
        if (aimed)
            p_.tapNode(aimed);
        else
            p_.tap(at);
    }
    void down(Vec2 at) override { p_.down(at); }
    void move(Vec2 at) override { p_.move(at); }
    void up(Vec2 at) override { p_.up(at); }
    void seconds(double t) override { p_.wait(t); }
    bool until(const std::function<bool()>& cond, int cap) override { return p_.until(cond, cap); }

private:
    Player& p_;
};

class Roadside {
public:
    Roadside(Driver& driver, Player& player) : d(driver), p(player) {}

protected:
    int coins() const { return d.store().getIntegerForKey("CoinValue"); }
    template <class T>
    T* screen(const char* cls) const {
        return static_cast<T*>(d.findClass(cls));
    }
    // The node showing the picture that is visible and whose centre is on view.
    eng::Node* shown(const std::string& picture) const {
        for (eng::Node* n : d.findAll(picture)) {
            Vec2 c = Driver::tapPoint(n);
            if (n->isEffectivelyVisible() && c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768) return n;
        }
        return nullptr;
    }
    void tapShown(const std::string& picture) {
        eng::Node* n = shown(picture);
        ASSERT_NE(n, nullptr) << picture << " on " << d.sceneClass();
        p.tapNode(n);
    }
    void tapTool(const char* format, int k) {
        char b[64];
        std::snprintf(b, sizeof b, format, k + 1);
        tapShown(b);
    }
    bool arrive(const std::string& cls, int cap = 1200) { return p.until([&] { return d.sceneClass() == cls; }, cap); }
    // Plays a dish's screens one after another, up to the first that fails fatally.
    static void inTurn(std::initializer_list<std::function<void()>> screens) {
        for (const std::function<void()>& play : screens) {
            if (::testing::Test::HasFatalFailure()) return;
            play();
        }
    }

    // ---- frame screens -----------------------------------------------------------------------

    void mainScreenToBook() {
        ASSERT_TRUE(arrive("MainScreen", 300));
        p.expectScene("MainScreen");
        auto* main = screen<MainScreen>("MainScreen");
        ASSERT_NE(main, nullptr);
        p.wait(2.5);  // the play button grows in
        p.tapNode(main->playButton());
        ASSERT_TRUE(arrive("LevelScreen", 300));
        p.expectScene("LevelScreen");
    }

    // The first launch's hint in the level book answers only the samosa: a road for another dish
    // marks it as seen first (on a fresh store, before the book opens).
    void skipBookHint() {
        d.store().setBoolForKey("FistTimeHint", true);
        p.set("FistTimeHint", "bool", "true");
    }

    // The level book's entry sprite of a dish (level id 10 x (dish + 1)), front or back of its page.
    static eng::Sprite* bookEntry(LevelScreen* book, int dish) {
        const int id = 10 * (dish + 1);
        for (int page = 0; page < book->pageCount(); ++page) {
            for (int n = 0; n < book->frontCount(page); ++n)
                if (book->frontLevelId(page, n) == id) return book->frontEntry(page, n);
            for (int n = 0; n < book->backCount(page); ++n)
                if (book->backLevelId(page, n) == id) return book->backEntry(page, n);
        }
        return nullptr;
    }
    bool onView(eng::Node* n) const {
        const Vec2 c = Driver::tapPoint(n);
        return n->isEffectivelyVisible() && c.x > 0 && c.x < 1024 && c.y > 0 && c.y < 768;
    }
    // The spread on which a dish's entry answers taps: a front entry while its page lies on the right
    // on top, a back entry while it lies on the left on top (the ice cream's front entry shows under
    // the noodles' page on the first spread, but only the second spread takes it).
    static int entrySpread(LevelScreen* book, int dish) {
        const int id = 10 * (dish + 1);
        for (int page = 0; page < book->pageCount(); ++page) {
            for (int n = 0; n < book->frontCount(page); ++n)
                if (book->frontLevelId(page, n) == id) return book->pageCount() - 2 - page;
            for (int n = 0; n < book->backCount(page); ++n)
                if (book->backLevelId(page, n) == id) return book->pageCount() - 1 - page;
        }
        return -1;
    }

    // Takes a dish's entry once the book answers, turning to its spread with the arrow; the price
    // goes at once and the supermarket follows.
    void chooseDish(int dish, bool firstVisit) {
        auto* book = screen<LevelScreen>("LevelScreen");
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->isHintMode(), firstVisit);
        p.wait(3);  // the book's busy opening
        auto answers = [&] { return book->touchListener()->isEnabled() && !book->isBusy() && !book->isTurning() && !book->isSettling(); };
        ASSERT_TRUE(p.until(answers, 300));
        eng::Sprite* entry = bookEntry(book, dish);
        ASSERT_NE(entry, nullptr) << "no entry for dish " << dish;
        auto answering = [&] { return onView(entry) && book->currentSpread() == entrySpread(book, dish); };
        for (int turns = 0; turns < 4 && !answering(); ++turns) {
            p.tapNode(book->nextArrow());
            p.wait(0.5);
            ASSERT_TRUE(p.until(answers, 600));
        }
        ASSERT_TRUE(answering()) << "dish " << dish << " never came into view";
        const int before = coins();
        p.tapNode(entry);
        EXPECT_EQ(coins(), before - 10 * (dish + 1));
        EXPECT_EQ(ChoisePlayArea, dish);
        EXPECT_TRUE(StoerString.empty());
        p.expectStore("CoinValue", std::to_string(coins()));
        ASSERT_TRUE(arrive("SupermarketView1", 300));
        p.expectScene("SupermarketView1");
    }

    // A point of shelf sprite i that no later sprite, page button or the home button covers.
    Vec2 pickPoint(SupermarketView1* v, int i) const {
        const auto& shelves = v->shelfSprites();
        const eng::Rect box = shelves[size_t(i)]->worldBoundingBox();
        for (int gy = 1; gy < 10; ++gy)
            for (int gx = 1; gx < 10; ++gx) {
                const Vec2 q(box.minX() + box.size.width * float(gx) / 10, box.minY() + box.size.height * float(gy) / 10);
                if (q.x < 1 || q.x > 1023 || q.y < 1 || q.y > 767) continue;
                bool covered = false;
                for (size_t j = size_t(i) + 1; j < shelves.size() && !covered; ++j)
                    covered = shelves[j]->isVisible() && shelves[j]->worldBoundingBox().containsPoint(q);
                for (eng::Node* n : {static_cast<eng::Node*>(v->nextPageButton()),
                                     static_cast<eng::Node*>(v->previousPageButton()),
                                     static_cast<eng::Node*>(setting->homeButton())})
                    covered = covered || n->worldBoundingBox().containsPoint(q);
                if (!covered) return q;
            }
        ADD_FAILURE() << "no free point on shelf sprite " << i;
        return box.center();
    }

    // Buys the whole list, entry by entry, page by page; the dish's first kitchen screen follows.
    int shop(const std::string& firstScreen) {
        auto* v = screen<SupermarketView1>("SupermarketView1");
        EXPECT_NE(v, nullptr);
        if (!v) return 0;
        p.wait(2.2);  // the start lock and the entries' rise
        const int before = coins();
        int spent = 0;
        for (int e = 0; e < v->entryCount(); ++e) {
            while (v->pageIndex() < e / 4) {
                p.tapNode(v->nextPageButton());
                p.wait(1.05);
            }
            int s = -1;
            for (int i = 0; i < int(v->shelfSprites().size()) && s < 0; ++i)
                if (v->shelfSprites()[size_t(i)]->name() == v->entry(e)->name() &&
                    v->shelfSprites()[size_t(i)]->isVisible())
                    s = i;
            EXPECT_GE(s, 0) << "entry " << e;
            if (s < 0) return spent;
            p.drag(pickPoint(v, s), v->entry(e)->position(), 0.25);
            p.wait(0.55);
            EXPECT_EQ(v->entry(e)->opacity(), 255) << "entry " << e;
            spent += v->entry(e)->tag();
            EXPECT_EQ(coins(), before - spent) << "entry " << e;
        }
        p.expectStore("CoinValue", std::to_string(coins()));
        EXPECT_TRUE(arrive(firstScreen, 600));
        p.expectScene(firstScreen);
        return spent;
    }

    // The success board: waits for the reward, taps the button, returns to the book. The reward.
    int collect() {
        auto* b = screen<ScoreBoardView>("ScoreBoardView");
        EXPECT_NE(b, nullptr);
        if (!b) return 0;
        EXPECT_FALSE(b->isFailureForm());
        p.note("the score board: the reward on the button");
        EXPECT_TRUE(p.until([&] {
            return b->rewardPanel()->scaleX() == 1.0f && b->rewardPanel()->numberOfRunningActions() == 0 &&
                   b->busyMarker()->numberOfRunningActions() == 0;
        }));
        const int reward = b->reward();
        const int before = coins();
        p.tapNode(b->okButton());
        p.wait(0.5);
        EXPECT_EQ(coins(), before + reward);
        EXPECT_TRUE(arrive("LevelScreen", 900));
        p.expectScene("LevelScreen");
        return reward;
    }

    // The failure board: its button leads back to the book, paying nothing.
    void leaveFailureBoard() {
        ASSERT_TRUE(p.until([&] { return d.findClass("ScoreBoardView") != nullptr; }, 120));
        auto* board = screen<ScoreBoardView>("ScoreBoardView");
        EXPECT_TRUE(board->isFailureForm());
        ASSERT_TRUE(p.until([&] { return board->stamp()->scaleX() == 1.0f; }, 600));
        const int before = coins();
        p.tapNode(board->failureButton());
        EXPECT_TRUE(arrive("LevelScreen", 300));
        p.expectScene("LevelScreen");
        EXPECT_EQ(coins(), before);
    }

    // The book's done star on a dish's entry.
    bool doneStar(int dish) {
        auto* book = screen<LevelScreen>("LevelScreen");
        eng::Sprite* entry = book ? bookEntry(book, dish) : nullptr;
        return entry && d.find("LevleCompletstar.png", entry) != nullptr;
    }

    // The reward that recorded words earn on a dish with n instructions: each counting word adds
    // 100 / (n - 1) (a float), summed in double, the bar at most 100.
    static int earned(const std::vector<std::string>& words, int dish, int instructions) {
        double total = 0;
        const float weight = 100.0f / float(instructions > 1 ? instructions - 1 : 1);
        for (const std::string& w : words)
            if (kCounting.count(w)) total += double(weight);
        const float percent = float(std::min(total, 100.0));
        return int(percent * ChoiseTheMaxCoin(dish) / 100.0f);
    }

    // A recorded road, scripts/<road>.txt, as the runner reads it.
    static std::vector<eng::ScriptCommand> recordedRoad(const std::string& road) {
        std::vector<eng::ScriptCommand> out;
        const std::string path =
            (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "scripts" / (road + ".txt"))
                .string();
        EXPECT_TRUE(eng::testing::loadScript(path, "game_tests", out)) << path;
        return out;
    }

    // With ROAD_SCRIPT=FILE set, writes the recording there, closed by the summary line the build's
    // check reads (the frames of the run, the scene and the coins at the end). Returns the recording.
    std::string writeRoad() {
        const std::string road = p.script();
        if (const char* out = std::getenv("ROAD_SCRIPT")) {
            std::ofstream f(out);
            f << road << "\n# the runner's summary line after this road:\n# frames=" << d.runFrames()
              << " scene=" << d.sceneClass() << " coins=" << coins() << "\n";
        }
        return road;
    }
    // The recording played by the runner's player on a fresh game ends where this play ended.
    void expectReplayEndsTheSame(const std::string& road) {
        std::vector<eng::ScriptCommand> script;
        eng::ScriptError err;
        ASSERT_TRUE(eng::parseScript(road, script, err)) << err.line << ": " << err.reason;
        Driver again(monkey::packageOptions());
        again.launchGame();
        eng::testing::PlayResult r = eng::testing::play(again, script);
        EXPECT_EQ(r.status, 0) << r.message;
        EXPECT_EQ(again.runFrames(), d.runFrames());
        EXPECT_EQ(again.sceneClass(), d.sceneClass());
        EXPECT_EQ(again.store().getIntegerForKey("CoinValue"), coins());
    }

    Driver& d;
    Player& p;
};

// The driver (with the package's picture sizes) and the recording player of one road test.
struct RoadSeat {
    RoadSeat() : driver(monkey::packageOptions()), player(driver) {}
    Driver driver;
    Player player;
};

// The fixture of a road test whose dish's screens are played by Kitchen (a Roadside).
template <class Kitchen>
class KitchenRoad : public ::testing::Test, private RoadSeat, public Kitchen {
protected:
    KitchenRoad() : Kitchen(driver, player) {}
};

using RoadDriving = KitchenRoad<Roadside>;

}  // namespace road_testing
