// The key-value store: byte-exact round trips, damaged files, atomic writes, type conversion.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/store.h"
#include "engine/testing/driver.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Reads in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Replaces the whole content. The stream closes on return, so the next reader sees all the bytes.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// Gives each test a directory of its own under the system's temporary one, so the files a store
// puts beside path_ (.journal, .damaged) cannot meet those of another test. The driver is there
// for its log and for the tests that launch, kill or run frames.
class StoreFile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the six X's in place, so it needs a writable string;
        // tmpl holds the real path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ + "/store";
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Counts the reports since the log was last cleared; tests with several rounds clear it at the
    // start of each.
    int damagedReports() const {
        int n = 0;
        for (const LogLine& l : d.logs().engine)
            if (l.text.find("store: damaged file") != std::string::npos) ++n;
        return n;
    }

    eng::testing::Driver d;  // the engine whose log the store writes to
    std::string dir_, path_;
};

// Keys with bytes a line-based or C-string format would lose.
const std::string kAwkwardKeys[] = {
    "",
    std::string("\x10") + "ViewIsDone3",
    "1000",
    "two  blanks",
    "back\\slash\\x41",
    "line\nbreak\r\n",
    std::string("nul\0inside", 10),
    "\x7f\x80\xff",
    "end 0",
    "tumblestew-store 1",
};

}  // namespace

TEST_F(StoreFile, EveryKindOfKeyAndValueSurvivesARelaunch) {
    // One string with each of the 256 byte values, used as key and as value, so a byte the format
    // fails to escape shows up.
    std::string allBytes;
    for (int c = 0; c < 256; ++c) allBytes.push_back(char(c));
    {
        Store s;
        s.open(path_);
        int i = 0;
        // The value repeats the key and adds its index, which shows entries that got swapped: the
        // empty key holds "|0", the next one ends in "|1".
        for (const std::string& k : kAwkwardKeys) s.setStringForKey(k, k + "|" + std::to_string(i++));
        s.setStringForKey(allBytes, allBytes);
        s.setBoolForKey("b", true);
        s.setIntegerForKey("imin", INT_MIN);
        s.setIntegerForKey("imax", INT_MAX);
        // The smallest and the largest float and 0.85f must return bit for bit, so the text form
        // needs enough digits to name exactly one float.
        s.setFloatForKey("fsmall", FLT_TRUE_MIN);
        s.setFloatForKey("fbig", -FLT_MAX);
        s.setFloatForKey("fratio", 0.85f);
        s.setFloatForKey("finf", INFINITY);
        s.setStringForKey("empty", "");
        s.flush();
        EXPECT_FALSE(s.dirty());
    }
    // A second store on the same path knows nothing but what the first one put on disk.
    Store again;
    again.open(path_);
    int i = 0;
    for (const std::string& k : kAwkwardKeys) {
        ASSERT_TRUE(again.has(k)) << i;
        EXPECT_EQ(again.getStringForKey(k), k + "|" + std::to_string(i++));
    }
    EXPECT_EQ(again.getStringForKey(allBytes), allBytes);
    EXPECT_TRUE(again.getBoolForKey("b"));
    EXPECT_EQ(again.getIntegerForKey("imin"), INT_MIN);
    EXPECT_EQ(again.getIntegerForKey("imax"), INT_MAX);
    EXPECT_EQ(again.getFloatForKey("fsmall"), FLT_TRUE_MIN);
    EXPECT_EQ(again.getFloatForKey("fbig"), -FLT_MAX);
    EXPECT_EQ(again.getFloatForKey("fratio"), 0.85f);
    EXPECT_EQ(again.getFloatForKey("finf"), INFINITY);
    EXPECT_TRUE(again.has("empty"));
    // The type is stored with the text. Reading through the getters alone would not show its loss,
    // because they convert.
    EXPECT_EQ(again.find("fratio")->type, Store::Type::Float);
    EXPECT_EQ(again.find("imin")->type, Store::Type::Int);
    EXPECT_EQ(damagedReports(), 0);
}

TEST_F(StoreFile, AbsentKeysAndAMissingFileReadAsDefaults) {
    Store s;
    s.open(dir_ + "/never-written");
    EXPECT_TRUE(s.entries().empty());
    EXPECT_FALSE(s.getBoolForKey("x"));
    EXPECT_EQ(s.getIntegerForKey("x"), 0);
    EXPECT_EQ(s.getFloatForKey("x"), 0.0f);
    EXPECT_EQ(s.getStringForKey("x"), "");
    EXPECT_TRUE(s.getBoolForKey("x", true));
    EXPECT_EQ(s.getIntegerForKey("x", 200), 200);
    EXPECT_EQ(s.getFloatForKey("x", 1.5f), 1.5f);
    EXPECT_EQ(s.getStringForKey("x", "d"), "d");
    EXPECT_EQ(damagedReports(), 0);
    // Neither opening nor reading makes a file.
    EXPECT_FALSE(fs::exists(dir_ + "/never-written"));
}

TEST(StoreConversion, AValueReadAsAnotherTypeConvertsWhenItsTextParses) {
    // One row holds what the four getters return for one stored value. A number is true unless it
    // is 0, an int cuts off the fraction and clamps at its limits, and a text that does not parse
    // gives the caller's default. So "0.5" reads as true, as 0 and as 0.5f, while "abc" reads as
    // 42 and 4.5f, the defaults passed below.
    struct Case {
        const char* what;
        void (*set)(Store&);
        bool asBool;
        int asInt;
        float asFloat;
        const char* asString;
    } cases[] = {
        {"bool true", [](Store& s) { s.setBoolForKey("k", true); }, true, 1, 1.0f, "true"},
        {"bool false", [](Store& s) { s.setBoolForKey("k", false); }, false, 0, 0.0f, "false"},
        {"int 5", [](Store& s) { s.setIntegerForKey("k", 5); }, true, 5, 5.0f, "5"},
        {"int 0", [](Store& s) { s.setIntegerForKey("k", 0); }, false, 0, 0.0f, "0"},
        {"int -7", [](Store& s) { s.setIntegerForKey("k", -7); }, true, -7, -7.0f, "-7"},
        {"float 2.75", [](Store& s) { s.setFloatForKey("k", 2.75f); }, true, 2, 2.75f, "2.75"},
        {"float -2.75 truncates", [](Store& s) { s.setFloatForKey("k", -2.75f); }, true, -2, -2.75f, "-2.75"},
        {"float 1e20 clamps", [](Store& s) { s.setFloatForKey("k", 1e20f); }, true, INT_MAX, 1e20f, "1e+20"},
        {"float -1e20 clamps", [](Store& s) { s.setFloatForKey("k", -1e20f); }, true, INT_MIN, -1e20f, "-1e+20"},
        {"string 12", [](Store& s) { s.setStringForKey("k", "12"); }, true, 12, 12.0f, "12"},
        {"string 1e3", [](Store& s) { s.setStringForKey("k", "1e3"); }, true, 1000, 1000.0f, "1e3"},
        {"string 0.5", [](Store& s) { s.setStringForKey("k", "0.5"); }, true, 0, 0.5f, "0.5"},
        {"string true", [](Store& s) { s.setStringForKey("k", "true"); }, true, 1, 1.0f, "true"},
        {"string abc", [](Store& s) { s.setStringForKey("k", "abc"); }, true, 42, 4.5f, "abc"},
        {"string with a blank", [](Store& s) { s.setStringForKey("k", " 5"); }, true, 42, 4.5f, " 5"},
        {"string empty", [](Store& s) { s.setStringForKey("k", ""); }, true, 42, 4.5f, ""},
        {"string 99999999999", [](Store& s) { s.setStringForKey("k", "99999999999"); }, true, INT_MAX, 1e11f,
         "99999999999"},
    };
    for (const Case& c : cases) {
        // No open() here: the store works in memory and needs no file.
        Store s;
        c.set(s);
        // Defaults that the conversions never produce, so a fallback shows.
        EXPECT_EQ(s.getBoolForKey("k", true), c.asBool) << c.what;
        EXPECT_EQ(s.getIntegerForKey("k", 42), c.asInt) << c.what;
        EXPECT_EQ(s.getFloatForKey("k", 4.5f), c.asFloat) << c.what;
        EXPECT_EQ(s.getStringForKey("k", "def"), c.asString) << c.what;
    }
    // In the table the bool default is true, so a fallback looks the same as a value converted to
    // true. Asking with false tells them apart.
    Store s;
    s.setStringForKey("k", "abc");
    EXPECT_FALSE(s.getBoolForKey("k", false));
}

TEST_F(StoreFile, FlushWritesOnlyWhenSomethingChanged) {
    Store s;
    s.open(path_);
    // Nothing has been set yet, so the flush has nothing to write and makes no file.
    s.flush();
    EXPECT_EQ(s.writes(), 0u);
    EXPECT_FALSE(fs::exists(path_));

    s.setIntegerForKey("CoinValue", 200);
    EXPECT_TRUE(s.dirty());
    // The end of a frame writes a pending change just as flush() does.
    s.endOfFrame();
    EXPECT_EQ(s.writes(), 1u);
    for (int i = 0; i < 5; ++i) {  // the same value again changes nothing
        s.setIntegerForKey("CoinValue", 200);
        s.flush();
        s.endOfFrame();
    }
    EXPECT_EQ(s.writes(), 1u);

    s.setFloatForKey("CoinValue", 200);  // the same text as another type is a change
    s.flush();
    EXPECT_EQ(s.writes(), 2u);
    // Erasing a key that is not there is no change, whereas erasing CoinValue below is one, even
    // though it leaves the store empty.
    s.erase("absent");
    s.flush();
    EXPECT_EQ(s.writes(), 2u);
    s.erase("CoinValue");
    s.flush();
    EXPECT_EQ(s.writes(), 3u);
    Store again;
    again.open(path_);
    EXPECT_TRUE(again.entries().empty());
}

TEST_F(StoreFile, ASetWithoutFlushIsOnDiskAfterTheFrame) {
    // There is no flush on purpose: the end of the frame alone has to bring the value to disk.
    d.store().setIntegerForKey("CoinValue", 315);
    d.frame();
    Store other;
    other.open(d.storePath());
    EXPECT_EQ(other.getIntegerForKey("CoinValue"), 315);
    // A kill right after that frame loses nothing.
    d.kill();
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 315);
}

namespace {
// What a relaunch would read.
std::map<std::string, Store::Value> onDisk(const std::string& path) {
    Store other;
    other.open(path);
    return other.entries();
}
// Reads through a store of its own, so it sees the disk and not what the tested store holds in
// memory. An absent key gives 0.
int storedCoins(const std::string& path) {
    Store other;
    other.open(path);
    return other.getIntegerForKey("CoinValue");
}

// Sets and flushes CoinValue to each value in turn.
void setAndFlush(Store& s, std::initializer_list<int> values) {
    for (int v : values) {
        s.setIntegerForKey("CoinValue", v);
        s.flush();
    }
}
}  // namespace

// The flushes made inside a frame or the launch are written once, as it ends; a frame that
// changes an entry and changes it back leaves the file alone.
TEST_F(StoreFile, TheFlushesOfAFrameOrOfTheLaunchAreOneWriteAtItsEnd) {
    struct App : Application {
        bool applicationDidFinishLaunching() override {
            setAndFlush(*Store::getInstance(), {1, 2, 3});
            // Still inside the launch, after three flushes: they are held back until it ends.
            EXPECT_FALSE(std::filesystem::exists(Store::getInstance()->path()));
            return true;
        }
    } app;
    Store& s = d.store();
    d.engine().setApplication(&app);
    ASSERT_TRUE(d.engine().launch());
    EXPECT_EQ(s.writes(), 1u);
    // The whole format in small: a header with the version, one line per entry with type letter,
    // key and value, then the number of entries. A single entry with the value 3 shows that 1 and
    // 2 were replaced before the write.
    EXPECT_EQ(readFile(d.storePath()), "tumblestew-store 1\ni CoinValue 3\nend 1\n");

    Scene* scene = Scene::create();
    d.run(scene);
    struct Case {
        const char* what;
        // The values are set and flushed in turn inside one frame. In the second case 7 differs
        // from the stored 6, but by the end of the frame the store is back at 6 and no write is
        // due.
        std::initializer_list<int> values;
        size_t writes;
        int stored;
    } cases[] = {
        {"three flushes", {4, 5, 6}, 1, 6},
        {"changed and changed back", {7, 6}, 0, 6},
        {"the same value", {6}, 0, 6},
    };
    for (const Case& c : cases) {
        // writes() counts from the start of the store, so each case compares with the count before
        // it.
        const size_t before = s.writes();
        const int was = storedCoins(d.storePath());
        // The action runs during the frame below, within this pass of the loop, so the references
        // it captures are still valid.
        scene->runAction(CallFunc::create([&] {
            setAndFlush(s, c.values);
            EXPECT_EQ(storedCoins(d.storePath()), was) << c.what;  // nothing written before the frame's end
        }));
        d.frame();
        EXPECT_FALSE(s.dirty()) << c.what;
        EXPECT_EQ(s.writes() - before, c.writes) << c.what;
        EXPECT_EQ(storedCoins(d.storePath()), c.stored) << c.what;
    }
    // Outside a frame a flush writes at once.
    setAndFlush(s, {8});
    EXPECT_EQ(storedCoins(d.storePath()), 8);
    // The engine holds a pointer to app, a local of this test, and must let go of it before it is
    // destroyed.
    d.engine().setApplication(nullptr);
}

// A flush is on disk by the end of the launch or the frame it was made in, or at once between
// frames: a kill or a relaunch right after loses nothing.
TEST_F(StoreFile, AFlushIsKeptByAKillOrARelaunchRightAfterIt) {
    // The three moments at which a flush can come. In the first two it waits for the launch or the
    // frame to end; between frames nothing would follow to write it, so it must write at once.
    enum class Where { Launch, Frame, BetweenFrames };
    struct Case {
        const char* what;
        Where where;
        bool kill;
    };
    const Case cases[] = {
        {"in the launch, killed", Where::Launch, true},
        {"in a frame, killed", Where::Frame, true},
        {"between frames, killed", Where::BetweenFrames, true},
        {"in a frame, relaunched", Where::Frame, false},
        {"in the launch, relaunched", Where::Launch, false},
    };
    int value = 40;
    for (const Case& c : cases) {
        // A new value for each case, 41 for the first, so that a number left on disk by the case
        // before cannot pass for this one.
        ++value;
        auto flush = [value] {
            Store::getInstance()->setIntegerForKey("CoinValue", value);
            Store::getInstance()->flush();
        };
        struct App : Application {
            std::function<void()> launch;
            bool applicationDidFinishLaunching() override {
                launch();
                return true;
            }
        } app;
        app.launch = flush;
        switch (c.where) {
        case Where::Launch:
            d.engine().setApplication(&app);
            ASSERT_TRUE(d.engine().launch()) << c.what;
            // app lives for one pass of the loop, so the engine is detached from it before the
            // pass ends.
            d.engine().setApplication(nullptr);
            break;
        case Where::Frame: {
            Scene* scene = Scene::create();
            d.run(scene);
            // The flush is made by an action so that it happens inside the frame and not before
            // it.
            scene->runAction(CallFunc::create(flush));
            d.frame();
            break;
        }
        case Where::BetweenFrames:
            flush();
            break;
        }
        if (c.kill)
            d.kill();
        else
            d.relaunch();
        EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), value) << c.what;
    }
}

TEST(StoreFormat, DamagedTextIsRejected) {
    const std::string h = "tumblestew-store 1\n";
    // Each text breaks one rule of the format. Lines end in a bare \n; an entry is a letter b, i,
    // f or s, a key and a value, set apart by single blanks; a byte that is not printable ASCII
    // must be escaped; numbers have one spelling, so 007 and +7 are refused; a key occurs once;
    // and the count after end matches the entries, with nothing behind it.
    struct Case {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"header only", h},
        {"no final newline", h + "end 0"},
        {"wrong version", "tumblestew-store 2\nend 0\n"},
        {"other header", "cocos-store 1\nend 0\n"},
        {"header with trailing blank", "tumblestew-store 1 \nend 0\n"},
        {"crlf", "tumblestew-store 1\r\nend 0\r\n"},
        {"count too high", h + "b a true\nend 2\n"},
        {"count too low", h + "b a true\nend 0\n"},
        {"count not canonical", h + "b a true\nend 01\n"},
        {"count negative", h + "end -0\n"},
        {"trailing garbage", h + "end 0\nx"},
        {"second end", h + "end 0\nend 0\n"},
        {"bad type", h + "q a 1\nend 1\n"},
        {"type word", h + "bool a true\nend 1\n"},
        {"missing value", h + "b a\nend 1\n"},
        {"missing fields", h + "b\nend 1\n"},
        {"blank line", h + "\nend 0\n"},
        {"extra field", h + "s a b c\nend 1\n"},
        {"duplicate key", h + "i a 1\ni a 2\nend 2\n"},
        {"duplicate key of other type", h + "i a 1\ns a 2\nend 2\n"},
        {"escape too short", h + "s a \\x4\nend 1\n"},
        {"escape at end", h + "s a \\\nend 1\n"},
        {"escape not hex", h + "s a \\xzz\nend 1\n"},
        {"escape other letter", h + "s a \\n\nend 1\n"},
        {"raw control byte", h + "s a b\x01\nend 1\n"},
        {"raw high byte", h + "s a \xc3\xa9\nend 1\n"},
        {"raw tab", h + "s a\tb\nend 1\n"},
        {"bool word", h + "b a yes\nend 1\n"},
        {"bool number", h + "b a 1\nend 1\n"},
        {"int overflow", h + "i a 2147483648\nend 1\n"},
        {"int leading zero", h + "i a 007\nend 1\n"},
        {"int plus sign", h + "i a +7\nend 1\n"},
        {"int fraction", h + "i a 1.5\nend 1\n"},
        {"float text", h + "f a abc\nend 1\n"},
        {"float empty", h + "f a \nend 1\n"},
        {"int empty", h + "i a \nend 1\n"},
    };
    for (const Case& c : cases) {
        // The output starts with an entry of its own; a parser that filled it while reading would
        // lose it or add to it before noticing the fault.
        std::map<std::string, Store::Value> out{{"kept", {}}};
        EXPECT_FALSE(Store::parse(c.data, out)) << c.what;
        EXPECT_EQ(out.size(), 1u) << c.what << ": a failed parse leaves the output alone";
    }
}

TEST(StoreFormat, EveryTruncationIsRejectedAndNoMutationCrashes) {
    std::map<std::string, Store::Value> m;
    Store s;
    s.setBoolForKey(std::string("\x10") + "ViewIsDone0", false);
    s.setBoolForKey("", true);
    s.setIntegerForKey("CoinValue", 200);
    s.setFloatForKey("Scale_Ratio", 0.85f);
    s.setStringForKey("1000", "a b\\c\n");
    const std::string good = Store::serialize(s.entries());
    ASSERT_TRUE(Store::parse(good, m));
    EXPECT_EQ(m.size(), 5u);

    // Cuts after 0, 1, 2 and so on up to all bytes but the last. Even a text that lacks just its
    // final newline is refused, which is how a file cut short is noticed.
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(Store::parse(good.substr(0, n), m)) << "cut at " << n;

    // Any file the parser accepts must come back the same through another write and read.
    const char kBytes[] = {'\0', '\n', ' ', '\\', 'x', '0', 'f', 'e', '\x10', '\xff'};
    // Puts each of the ten bytes at each position in turn, one changed byte at a time.
    for (size_t i = 0; i < good.size(); ++i) {
        for (char b : kBytes) {
            std::string bad = good;
            bad[i] = b;
            std::map<std::string, Store::Value> once, twice;
            // Being refused is a fine result. Some changes still give a valid text: with an x for
            // the C, CoinValue is merely another key.
            if (!Store::parse(bad, once)) continue;
            ASSERT_TRUE(Store::parse(Store::serialize(once), twice)) << i;
            // Equal sizes, together with each key of the first map being found in the second, mean
            // that both hold the same entries.
            ASSERT_EQ(once.size(), twice.size()) << i;
            for (auto& kv : once) {
                ASSERT_TRUE(twice.count(kv.first));
                EXPECT_EQ(twice[kv.first].text, kv.second.text);
                EXPECT_EQ(twice[kv.first].type, kv.second.type);
            }
        }
    }
}

TEST_F(StoreFile, ADamagedFileIsReportedOnceKeptBesideAndReplacedByAnEmptyStore) {
    Store good;
    good.setIntegerForKey("CoinValue", 950);
    good.setStringForKey("TempItem", "Item1");
    // Serialized from a store in memory, so the intact text never lies on disk and the file has
    // just the damaged content.
    const std::string bytes = Store::serialize(good.entries());
    const std::string damaged[] = {
        bytes.substr(0, bytes.size() / 2),                    // truncated
        "tumblestew-store 7\nend 0\n",                        // another version
        std::string("\x89PNG\r\n\x1a\n garbage \0 \xff", 20),  // garbled
    };
    for (const std::string& content : damaged) {
        writeFile(path_, content);
        // The log belongs to the driver and outlives the round; without clearing it the count
        // below would include earlier reports.
        d.logs().clear();
        Store s;
        s.open(path_);
        EXPECT_TRUE(s.entries().empty());
        EXPECT_EQ(damagedReports(), 1);
        EXPECT_TRUE(d.logs().contains("store: damaged file " + path_ + " kept as " + path_ + ".damaged"));
        // The kept copy has the same bytes as the damaged file, and the file itself is gone from
        // its old place. Each round replaces the copy kept by the one before.
        EXPECT_EQ(readFile(path_ + ".damaged"), content);
        EXPECT_FALSE(fs::exists(path_));

        // The store goes on working and never touches the kept file.
        s.setIntegerForKey("CoinValue", 200);
        s.flush();
        Store again;
        again.open(path_);
        EXPECT_EQ(again.getIntegerForKey("CoinValue"), 200);
        EXPECT_EQ(readFile(path_ + ".damaged"), content);
        // Opening the newly written file adds no second report.
        EXPECT_EQ(damagedReports(), 1);
        fs::remove(path_);
    }
}

TEST_F(StoreFile, ADamagedFileAtLaunchGivesTheGameAnEmptyStore) {
    // 12x is not an int, and one bad value condemns the whole file: no entry is taken from it.
    writeFile(d.storePath(), "tumblestew-store 1\ni CoinValue 12x\nend 1\n");
    d.relaunch();
    EXPECT_FALSE(d.store().has("CoinValue"));
    EXPECT_EQ(damagedReports(), 1);
    EXPECT_TRUE(fs::exists(d.storePath() + ".damaged"));
}

TEST_F(StoreFile, AnUnreadableStoreIsLeftAloneAndKeptInMemory) {
    fs::create_directory(path_);  // a directory where the file should be
    Store s;
    s.open(path_);
    // A file that cannot be read has its own message and is not moved aside, unlike one whose
    // content is damaged.
    EXPECT_TRUE(d.logs().contains("store: cannot read " + path_));
    EXPECT_EQ(damagedReports(), 0);
    s.setIntegerForKey("CoinValue", 5);
    s.flush();
    // The write cannot succeed with a directory in the way, yet the value stays available for the
    // rest of the run.
    EXPECT_EQ(s.getIntegerForKey("CoinValue"), 5);
    EXPECT_TRUE(fs::is_directory(path_));
}

TEST_F(StoreFile, AFailedWriteKeepsTheOldFileAndIsRetriedNextFrame) {
    Store s;
    s.open(path_);
    s.setIntegerForKey("CoinValue", 1);
    s.flush();

    // The journal's temporary file cannot be made.
    fs::create_directory(path_ + ".journal.tmp");
    // The file exists after the first write, so this change would go to the journal, and the
    // directory in place of its temporary file makes that fail.
    s.setIntegerForKey("CoinValue", 2);
    s.flush();
    // A second attempt that fails as well. The store stays dirty, the disk keeps 1, and the two
    // failures give one message in the log.
    s.endOfFrame();
    EXPECT_TRUE(s.dirty());
    EXPECT_EQ(storedCoins(path_), 1);
    int reports = 0;
    for (const LogLine& l : d.logs().engine)
        if (l.text == "store: cannot write " + path_) ++reports;
    EXPECT_EQ(reports, 1);

    fs::remove(path_ + ".journal.tmp");
    // No new set is needed: the change is still pending, so the end of a frame tries again and now
    // succeeds.
    s.endOfFrame();
    EXPECT_FALSE(s.dirty());
    Store again;
    again.open(path_);
    EXPECT_EQ(again.getIntegerForKey("CoinValue"), 2);
}

// A writer killed at any moment leaves the old or the new store, never a torn one.
TEST_F(StoreFile, AKilledWriterLeavesTheOldOrTheNewStore) {
    // 20000 equal bytes follow the number in each new value, so a write that was cut or mixed
    // would show in the length or the tail.
    const std::string big(20000, 'x');
    int sawNew = 0;
    // Kill points spread over the writes; go on until several kills came after a finished write.
    for (int round = 0; round < 40 && sawNew < 4; ++round) {
        {
            // Each round starts from the value "0", fully written, so that finding it later means
            // no write of the child had finished.
            Store s;
            s.open(path_);
            s.setStringForKey("v", "0");
            s.flush();
        }
        pid_t pid = fork();
        // This has to stop the test: a failed fork gives -1, and kill() with -1 would send the
        // signal to every process it may reach.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Store s;
            s.open(path_);
            // The loop has no end, so the child cannot return into the test runner; it leaves by
            // SIGKILL.
            for (int i = 1;; ++i) {
                s.setStringForKey("v", std::to_string(i) + big);
                s.flush();
            }
        }
        // The wait grows by 1.5 ms a round, from 1 ms to 59.5 ms in the last possible one, so the
        // kills fall at different points of the writing.
        usleep(useconds_t(1000 + round * 1500));
        kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone. Reading earlier could meet a writer still at work.
        waitpid(pid, &status, 0);

        d.logs().clear();
        std::map<std::string, Store::Value> m = onDisk(path_);
        ASSERT_EQ(damagedReports(), 0) << "round " << round;
        ASSERT_EQ(m.count("v"), 1u) << "round " << round;
        const std::string& v = m["v"].text;
        // The old value is a correct outcome, but it does not count towards the four kills wanted
        // after a finished write.
        if (v == "0") continue;
        ++sawNew;
        // A new value is at least one digit followed by all of big, unbroken up to the end.
        EXPECT_TRUE(v.size() > big.size() && v.compare(v.size() - big.size(), big.size(), big) == 0);
    }
    // Without this, a run in which no write of the child ever finished would pass and show
    // nothing.
    EXPECT_GE(sawNew, 4);
}

// After the first write of a run the writes go into the journal beside the file; the journal
// counts only over the file it followed, so an edited or removed file is what the next launch
// reads, and a file made again never takes up an earlier journal.
TEST_F(StoreFile, TheJournalCountsOnlyOverTheFileItFollows) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
        bool hasCoins;
        int coins;
    } cases[] = {
        {"left alone", [](const std::string&) {}, true, 2},
        {"copied over by the same bytes", [](const std::string& p) { writeFile(p, readFile(p)); }, true, 2},
        {"edited", [](const std::string& p) { writeFile(p, "tumblestew-store 1\ni CoinValue 7\nend 1\n"); }, true, 7},
        {"removed", [](const std::string& p) { fs::remove(p); }, false, 0},
    };
    for (const Case& c : cases) {
        // File and journal both go, so the first write of the case makes a new file.
        fs::remove(path_);
        fs::remove(path_ + ".journal");
        {
            Store s;  // dropped without close(), as by a kill
            s.open(path_);
            // 1 goes into the file and 2 into the journal. Reading 2 afterwards shows that the
            // journal was used, 1 that it was passed over.
            setAndFlush(s, {1, 2});
            EXPECT_EQ(s.writes(), 2u) << c.what;
            EXPECT_TRUE(fs::exists(path_ + ".journal")) << c.what;
        }
        c.change(path_);
        {
            Store s;
            s.open(path_);
            EXPECT_EQ(s.has("CoinValue"), c.hasCoins) << c.what;
            EXPECT_EQ(s.getIntegerForKey("CoinValue"), c.coins) << c.what;
            // Where the file was removed, this makes one with the same bytes as the file that the
            // journal holding 2 followed. If that journal were matched by the file's content
            // alone, the old 2 would return; the check below wants 1.
            setAndFlush(s, {1});  // what the first file held
        }
        EXPECT_EQ(storedCoins(path_), 1) << c.what;
    }
    EXPECT_EQ(damagedReports(), 0);
}

// A write torn by a crash leaves the one before it; a journal that cannot be read leaves the file.
TEST_F(StoreFile, ATornJournalWriteLeavesTheWriteBeforeIt) {
    // Flips one bit in the first byte of the given text: C (0x43) becomes c (0x63). The length
    // stays the same and the entry would still parse, under the key coinValue, so the text format
    // by itself cannot notice the damage.
    auto tear = [](const std::string& journal, const std::string& inside) {
        std::string bytes = readFile(journal);
        const size_t at = bytes.find(inside);
        // A text that is not found would leave the journal whole and the case without meaning.
        // ASSERT returns from the lambda, not from the test.
        ASSERT_NE(at, std::string::npos) << inside;
        bytes[at] ^= 0x20;
        writeFile(journal, bytes);
    };
    struct Case {
        const char* what;
        std::function<void(const std::string& journal)> damage;
        // The value that must survive: the file holds 1, the journal 2 and then 3. With the 3 torn
        // the 2 still counts; with both torn, or no journal to read, the 1 in the file is left.
        int coins;
    } cases[] = {
        {"the last write torn", [&](const std::string& j) { tear(j, "CoinValue 3"); }, 2},
        {"both writes torn",
         [&](const std::string& j) {
             tear(j, "CoinValue 3");
             tear(j, "CoinValue 2");
         },
         1},
        {"cut short", [](const std::string& j) { fs::resize_file(j, fs::file_size(j) / 2 + 100); }, 1},
        {"emptied", [](const std::string& j) { fs::resize_file(j, 0); }, 1},
        {"a directory", [](const std::string& j) {
             fs::remove(j);
             fs::create_directory(j);
         }, 1},
    };
    for (const Case& c : cases) {
        // remove_all, since a case can leave a directory under this name.
        fs::remove_all(path_ + ".journal");
        fs::remove(path_);
        {
            Store s;
            s.open(path_);
            setAndFlush(s, {1, 2, 3});  // the file, then two journal writes
        }
        c.damage(path_ + ".journal");
        {
            Store s;
            s.open(path_);
            EXPECT_EQ(s.getIntegerForKey("CoinValue"), c.coins) << c.what;
            // The store must go on after the damage. Two values, so that a second write following
            // the repair is tried as well.
            setAndFlush(s, {4, 5});
            EXPECT_EQ(s.getIntegerForKey("CoinValue"), 5) << c.what;
        }
        // With a directory in place of the journal neither 4 nor 5 reaches the disk and the file
        // keeps its 1, though the store in memory has moved on to 5.
        if (fs::is_directory(path_ + ".journal")) {
            EXPECT_EQ(storedCoins(path_), c.coins) << c.what << ": no journal, no later write";
        } else {
            EXPECT_EQ(storedCoins(path_), 5) << c.what;
        }
    }
    // A torn journal is passed over without being reported as a damaged file.
    EXPECT_EQ(damagedReports(), 0);
}

// A clean end writes the file as the store holds it; a kill leaves that to the next clean end and
// loses nothing. A store grown past the journal's slots goes on being kept.
TEST_F(StoreFile, ACleanEndBringsTheFileUpToTheJournal) {
    // Parses the file by itself. Opening a store would also take in the journal and hide the
    // difference this test is about.
    auto fileEntries = [&] {
        std::map<std::string, Store::Value> m;
        EXPECT_TRUE(Store::parse(readFile(d.storePath()), m));
        return m;
    };
    const std::string big(9000, 'q');
    d.store().setIntegerForKey("CoinValue", 200);
    d.frame();  // makes the file
    d.store().setIntegerForKey("CoinValue", 150);
    d.frame();
    d.store().setStringForKey("Note", big);
    d.frame();
    EXPECT_EQ(fileEntries().at("CoinValue").text, "200");  // the journal holds the rest
    d.kill();
    // Both changes had gone to the journal alone, and the start after the kill takes them from
    // there, the 9000-byte note included.
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 150);
    EXPECT_EQ(d.store().getStringForKey("Note"), big);
    // Neither the kill nor the start after it has rewritten the file.
    EXPECT_EQ(fileEntries().at("CoinValue").text, "200");
    // relaunch() ends the run cleanly first, and that is when the file receives what the journal
    // held.
    d.relaunch();
    EXPECT_TRUE(fileEntries() == d.store().entries());
    d.store().setIntegerForKey("CoinValue", 90);
    d.frame();
    d.relaunch();
    EXPECT_EQ(fileEntries().at("CoinValue").text, "90");
    EXPECT_EQ(d.store().getStringForKey("Note"), big);
}

namespace {
// A backend standing in for the Java side's preferences: entries live in a map the test owns.
struct MapBackend : StoreBackend {
    // Points to a map that must outlive the backend. load copies from it, and save replaces all of
    // it, so an erased key disappears there too.
    std::map<std::string, Store::Value>* shared;
    // Counts the calls of save, from which the test sees whether a frame wrote anything.
    int saves = 0;
    explicit MapBackend(std::map<std::string, Store::Value>* m) : shared(m) {}
    void load(std::map<std::string, Store::Value>& out) override { out = *shared; }
    bool save(const std::map<std::string, Store::Value>& e) override {
        *shared = e;
        ++saves;
        return true;
    }
};
}  // namespace

TEST(StoreBackendSwap, AnotherBackendSeesTheSameKeysAndTypesAtFrameEnd) {
    // Declared before the driver and so destroyed after it: the backend inside the driver's store
    // points to this map until then.
    std::map<std::string, Store::Value> prefs;
    prefs["Ad_Gravity_Bottom"] = {Store::Type::Bool, "true"};
    eng::testing::Driver d;
    Store& s = d.store();
    // The store takes ownership on the next line. This plain pointer is kept to read the counter
    // and is valid as long as the store holds the backend.
    auto* b = new MapBackend(&prefs);
    s.setBackend(std::unique_ptr<StoreBackend>(b));
    // The entry was in the map before the swap, so setting a backend loads what it has without a
    // relaunch.
    EXPECT_TRUE(s.getBoolForKey("Ad_Gravity_Bottom"));
    // The path belongs to the file; with another backend there is none.
    EXPECT_EQ(s.path(), "");

    const std::string doneKey = std::string("\x10") + "ViewIsDone0";
    s.setIntegerForKey("CoinValue", 190);
    s.setBoolForKey(doneKey, true);
    EXPECT_EQ(b->saves, 0);  // not before the frame ends
    d.frame();
    EXPECT_EQ(b->saves, 1);
    ASSERT_EQ(prefs.count(doneKey), 1u);
    // The type arrives beside the text, so a backend can keep a bool apart from the string "true".
    EXPECT_EQ(prefs[doneKey].type, Store::Type::Bool);
    EXPECT_EQ(prefs["CoinValue"].text, "190");
    d.frame();
    EXPECT_EQ(b->saves, 1);  // nothing changed, nothing written
}
