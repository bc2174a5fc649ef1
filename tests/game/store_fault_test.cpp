// A store file damaged between two runs: the next launch reports it, keeps it beside as
// "<file>.damaged", starts the game with the first-launch defaults and writes a sound file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "engine/testing/driver.h"
#include "frame/globals.h"

using eng::testing::Driver;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a missing file and an empty one look
// alike here. Binary mode keeps the bytes exact for the comparisons below.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Both maps are sorted by key, so walking them in step pairs equal keys. The size check must come
// first, since the loop tests only a's end.
bool sameEntries(const std::map<std::string, eng::Store::Value>& a, const std::map<std::string, eng::Store::Value>& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || i->second.type != j->second.type || i->second.text != j->second.text) return false;
    return true;
}

// Works in a fresh temporary directory per test. Successive Drivers given the same path_ play the
// part of successive launches.
class StoreFault : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "tumblestew-storefault-XXXXXX").string();
        // mkdtemp replaces the X's in place, so tmpl holds the real directory name only after this
        // call.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        path_ = dir_ / "store";
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    eng::testing::DriverOptions options() const {
        eng::testing::DriverOptions o;
        o.store = path_.string();
        return o;
    }
    // A store with a player's progress: coins spent and earned, the samosa done, the guided
    // play over.
    std::string playedStore() {
        Driver d(options());
        d.launchGame();
        d.frame();
        d.store().setIntegerForKey("CoinValue", 57);
        d.store().setBoolForKey(doneFlagKey(0), true);
        d.store().setBoolForKey("SamosaFistTime", false);
        d.store().setBoolForKey("FistTimeHint", true);
        d.frame();
        // Read while d is still alive, so the values must have reached the file by the end of the
        // second frame, not at shutdown.
        return readFile(path_);
    }

    fs::path dir_, path_;
};

}  // namespace

TEST_F(StoreFault, DamagedFileIsReportedKeptAndReplacedByFirstLaunchDefaults) {
    struct Case {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    } cases[] = {
        {"cut in the middle", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"end line missing", [](const std::string& s) { return s.substr(0, s.rfind("end ")); }},
        {"cut to nothing", [](const std::string&) { return std::string(); }},
        {"header garbled", [](const std::string& s) { return "tumblestew-stor3" + s.substr(16); }},
        {"record type garbled",
         [](const std::string& s) {
             std::string t = s;
             // The first character after the header's newline is the type of the first record.
             t[t.find('\n') + 1] = 'q';
             return t;
         }},
        {"count wrong",
         [](const std::string& s) {
             std::string t = s.substr(0, s.rfind("end "));
             // The first-launch defaults alone hold fifteen done flags, so 3 cannot be the true
             // count.
             return t + "end 3\n";
         }},
        {"bad escape",
         [](const std::string& s) {
             std::string t = s;
             size_t at = t.find("\\x");
             // Overwrites the first digit after "\x"; z is no hex digit. Without an escape in the
             // text, npos + 2 would wrap to 1 and garble the header instead, hence the check on
             // the good store below.
             t[at + 2] = 'z';
             return t;
         }},
        {"binary noise",
         [](const std::string& s) {
             std::string t(s.size(), '\0');
             // A fixed seed gives the same xorshift noise on each run, as long as the sound file.
             uint32_t x = 2463534242u;
             for (char& c : t) {
                 x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                 c = char(x & 0xff);
             }
             return t;
         }},
    };
    const std::string good = playedStore();
    ASSERT_NE(good.find("\\x"), std::string::npos);  // the done flags' escaped first byte
    std::map<std::string, eng::Store::Value> check;
    ASSERT_TRUE(eng::Store::parse(good, check));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bad = c.damage(good);
        // Proves the damage really breaks the format, so a harmless edit fails here and not in the
        // launch checks.
        ASSERT_FALSE(eng::Store::parse(bad, check));
        writeFile(path_, bad);
        // Clears the copy left by the previous case, so the one compared below must come from this
        // launch. Removing an absent file is no error.
        fs::remove(path_.string() + ".damaged");

        Driver d(options());
        d.launchGame();
        d.frame();
        EXPECT_TRUE(d.logs().contains("store: damaged file " + path_.string() + " kept as " + path_.string() +
                                      ".damaged"));
        EXPECT_EQ(readFile(path_.string() + ".damaged"), bad);

        // First-launch defaults, as on an empty store.
        eng::Store& s = d.store();
        // The played store held 57, so 200 shows that nothing was salvaged from the damaged file.
        EXPECT_EQ(s.getIntegerForKey("CoinValue"), 200);
        EXPECT_TRUE(s.getBoolForKey("FistTime"));
        for (int dish = 0; dish <= 14; ++dish) {
            // Presence is checked first, so that a false below is a stored value and not the
            // answer for a missing key.
            ASSERT_TRUE(s.has(doneFlagKey(dish)));
            EXPECT_FALSE(s.getBoolForKey(doneFlagKey(dish))) << dish;
        }
        EXPECT_TRUE(s.getBoolForKey("SamosaFistTime"));
        EXPECT_FALSE(s.has("FistTimeHint"));
        EXPECT_EQ(d.sceneClass(), "SplashScreen");

        // The new file is sound and holds the defaults; the next launch has nothing to report.
        std::map<std::string, eng::Store::Value> now;
        ASSERT_TRUE(eng::Store::parse(readFile(path_), now));
        EXPECT_TRUE(sameEntries(now, s.entries()));
        d.relaunch();
        d.frame();
        // The damage line was logged before the relaunch, so this also needs the log to start
        // afresh with it.
        EXPECT_FALSE(d.logs().contains("store: damaged"));
        EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 200);
        // A launch on a sound file must leave the earlier damaged copy untouched.
        EXPECT_EQ(readFile(path_.string() + ".damaged"), bad);
    }
}

TEST_F(StoreFault, SoundFileKeepsProgressAcrossALaunch) {
    const std::string good = playedStore();
    Driver d(options());
    d.launchGame();
    d.frame();
    EXPECT_FALSE(d.logs().contains("store: damaged"));
    EXPECT_FALSE(fs::exists(path_.string() + ".damaged"));
    // 57, the set done flag and the cleared samosa flag all differ from the first-launch defaults,
    // so a silent reset would show.
    EXPECT_EQ(d.store().getIntegerForKey("CoinValue"), 57);
    EXPECT_TRUE(d.store().getBoolForKey(doneFlagKey(0)));
    EXPECT_FALSE(d.store().getBoolForKey("SamosaFistTime"));
}
