// Platform services: the manifest, file checks, picture sizes, logs, the random source, the
// main-thread queue, the application delegate and the JNI helper without a JVM.
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "engine/platform.h"
#include "engine/testing/driver.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// ---- a real PNG, made here: stored (uncompressed) deflate blocks, real CRCs -----------------------

uint32_t crc32(const std::string& s) {
    // The checksum PNG uses, worked bit by bit. The register starts as all ones and is inverted at
    // the end. In the inner step 0 - (c & 1) is all ones when the low bit is set and zero
    // otherwise, so the constant is mixed in only for a set bit, without a branch.
    uint32_t c = 0xffffffffu;
    for (unsigned char b : s) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return c ^ 0xffffffffu;
}

std::string be32(uint32_t v) {
    // Most significant byte first, as PNG stores its numbers: 3 becomes 00 00 00 03. Each cast
    // keeps only the low eight bits of the shifted value.
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the CRC covers the type and the data but not the
    // length.
    return be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
}

// Builds an 8-bit RGBA picture of opaque red. All rows go into one stored block whose length has
// 16 bits, so h * (1 + 4 * w) must stay within 65535; a 3 by 2 picture takes 26 bytes. A zero
// width or height still gives a complete file, which the tests use for sizes that must be refused.
std::string png(uint32_t w, uint32_t h) {
    std::string raw;
    for (uint32_t y = 0; y < h; ++y) {
        raw.push_back('\0');  // filter: none
        // The explicit length keeps the zero bytes; built from the literal alone, the string would
        // end after the first byte.
        for (uint32_t x = 0; x < w; ++x) raw += std::string("\xff\x00\x00\xff", 4);
    }
    // Adler-32 over the uncompressed rows, which the zlib stream carries at its end. The first sum
    // starts at 1, so no rows at all give the checksum 1.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    std::string z = "\x78\x01";
    z.push_back('\x01');  // final stored block
    const uint16_t len = uint16_t(raw.size());
    // Deflate wants the block length low byte first, followed by its complement, the opposite byte
    // order to be32. For 26 bytes this is 1a 00 e5 ff.
    z += {char(len & 0xff), char(len >> 8), char(~len & 0xff), char((~len >> 8) & 0xff)};
    z += raw + be32((b << 16) | a);
    // After width and height come bit depth 8, colour type 6 (RGBA), then zeros for compression,
    // filter and interlace. The length is given because three of these bytes are zero.
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

class Platform : public ::testing::Test {
protected:
    Files& files() { return d.engine().files(); }
    // The test framework builds a new fixture for each test, so manifests, test sizes and logs set
    // through this driver do not carry over to the next one.
    eng::testing::Driver d;
};

}  // namespace

TEST(Manifest, LinesGiveNamesWithSizesOrLengths) {
    // Starts at a value no count can have, so the check at the end also shows that the parser
    // wrote its result.
    int bad = -1;
    // Names may hold spaces and even numbers, so a line is understood from its end: up to two
    // trailing plain numbers are taken off and the rest is the name. One number is a length, two
    // are a size. "three 1 2 3" therefore names "three 1" with size 2 by 3.
    auto m = Files::parseManifest(
        std::string("# the package\n"
        "Samosa_Bowl.png 120 80\n"
        "white liquid  add in bowl.mp3 2.5\n"
        "butter apply .mp3 1\n"
        "Sparkle 2.mp3\n"
        "Sparkle 3.mp3 0.75\n"
        "ToolApplyParticle.plist 1.2\n"
        "   indented.png\t10\t20   \r\n"
        "\n"
        "   # a comment too\n"
        "font.ttf\n"
        "a.png 1e3 5\n"
        "three 1 2 3\n"
        "dup.png 1 1\n"
        "dup.png 2 2\n"
        "huge.png 2000000 10\n") +
            std::string("nul\0.png 1 1\n", 13) + "last line.png 7 8",
        &bad);
    struct Case {
        const char* name;
        float w, h;      // -1: no size
        double seconds;  // -1: no length
    } cases[] = {
        {"Samosa_Bowl.png", 120, 80, -1},
        {"white liquid  add in bowl.mp3", -1, -1, 2.5},
        {"butter apply .mp3", -1, -1, 1},
        {"Sparkle 2.mp3", -1, -1, -1},
        {"Sparkle 3.mp3", -1, -1, 0.75},
        {"ToolApplyParticle.plist", -1, -1, 1.2},
        {"indented.png", 10, 20, -1},
        {"font.ttf", -1, -1, -1},
        {"a.png 1e3", -1, -1, 5},  // not a plain number: part of the name
        {"three 1", 2, 3, -1},
        {"dup.png", 2, 2, -1},
        {"last line.png", 7, 8, -1},
    };
    for (const Case& c : cases) {
        auto it = m.find(c.name);
        // Stops the test here, since the lines below dereference the iterator.
        ASSERT_NE(it, m.end()) << c.name;
        if (c.w < 0) {
            EXPECT_FALSE(it->second.size) << c.name;
        } else {
            ASSERT_TRUE(it->second.size) << c.name;
            EXPECT_EQ(*it->second.size, Size(c.w, c.h)) << c.name;
        }
        if (c.seconds < 0) {
            EXPECT_FALSE(it->second.seconds) << c.name;
        } else {
            EXPECT_EQ(it->second.seconds.value_or(-1), c.seconds) << c.name;
        }
    }
    // With every expected name found above, equal counts mean that comments, blank lines and
    // refused lines added no entry, and that dup.png takes one.
    EXPECT_EQ(m.size(), sizeof cases / sizeof cases[0]);
    EXPECT_EQ(bad, 2);  // huge.png and the name with a NUL
}

// Lengths are read to the same double as the C library reads them, short or long.
TEST(Manifest, LengthsReadAsTheCLibraryReadsThem) {
    // Covers a point with no digits after or before it, leading zeros, and more digits than a
    // double can hold. The last value is 2^53 + 1, which has no exact double and must round the
    // same way in both readers.
    for (const char* n : {"0.1", "0.7", "1.2", "0.25", "2.5", "3.", ".5", "00012", "0.333333333333333",
                          "123456789012345", "1234567890123456", "0.1234567890123456789", "9007199254740993"}) {
        const auto m = Files::parseManifest(std::string("x.mp3 ") + n + "\n");
        ASSERT_EQ(m.count("x.mp3"), 1u) << n;
        // Compared exactly, not within a tolerance. A missing length becomes -1, which none of
        // these inputs reads as, so it fails too.
        EXPECT_EQ(m.at("x.mp3").seconds.value_or(-1), std::strtod(n, nullptr)) << n;
    }
}

// A package of thousands of names, some listed twice, answers each with its later line.
TEST(Manifest, EveryNameOfALargePackageIsFoundWithItsLaterLine) {
    std::string text;
    // These widths run from 1 to 97, so they can't be mistaken for the 500 of the repeated lines
    // below.
    for (int i = 0; i < 3000; ++i) text += "pic_" + std::to_string(i) + ".png " + std::to_string(i % 97 + 1) + " 1\n";
    for (int i = 0; i < 3000; i += 7) text += "pic_" + std::to_string(i) + ".png 500 2\n";
    eng::testing::Driver d;
    d.engine().files().setManifest(Files::parseManifest(text));
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "pic_" + std::to_string(i) + ".png";
        const auto* e = d.engine().files().manifestEntry(name);
        ASSERT_NE(e, nullptr) << name;
        // Names whose number divides by 7 were listed again and take the later size: pic_14.png is
        // 500 by 2, while pic_15.png keeps 16 by 1.
        EXPECT_EQ(*e->size, i % 7 ? Size(float(i % 97 + 1), 1) : Size(500, 2)) << name;
    }
    EXPECT_EQ(d.engine().files().manifestEntry("pic_3000.png"), nullptr);
    // The 429 repeated lines replaced entries instead of adding any.
    EXPECT_EQ(d.engine().files().manifest().size(), 3000u);
}

TEST(Manifest, AnyBytesParseWithoutHarm) {
    Random r;
    // A fixed seed makes the same 300 texts on each run, so a failure can be repeated.
    r.seed(7);
    // Mostly characters that mean something to the parser, so that short random texts often hit
    // separators, comments, numbers and line ends. A zero byte and a byte that is not ASCII are
    // among them.
    const char alphabet[] = {' ', '\t', '\n', '\r', '#', '.', '-', '0', '9', '1', 'a', '\0', '\xff'};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        const int n = r.rangeInt(0, 200);
        // The upper bound is itself a possible result, hence the - 1. The array is a list of
        // characters and not a string literal, so it has no terminator to leave out.
        for (int i = 0; i < n; ++i) text.push_back(alphabet[r.rangeInt(0, int(sizeof alphabet) - 1)]);
        int bad = 0;
        for (auto& kv : Files::parseManifest(text, &bad)) {
            EXPECT_FALSE(kv.first.empty());
            EXPECT_EQ(kv.first.find('\n'), std::string::npos);
            if (kv.second.size) {
                EXPECT_GE(kv.second.size->width, 0);
            }
        }
        EXPECT_GE(bad, 0);
    }
}

// The manifest as read from a file answers by name, also for a file shorter than a string's
// inline storage, and for the map tools read.
TEST_F(Platform, ManifestFromAFileAnswersEveryLookup) {
    for (const char* text : {"a.png 1 2\n", "b.mp3 0.5\nz.png 3 4\na.png 1 2\nz.png 5 6\n"}) {
        SCOPED_TRACE(text);
        // Both rounds write the same file name, so the second load reads new contents from a path
        // already used.
        d.addResource("m.txt", text);
        ASSERT_TRUE(files().loadManifest(d.resourcesDir() + "/m.txt"));
        EXPECT_TRUE(files().fileExists("a.png"));
        EXPECT_EQ(files().pictureSize("a.png"), Size(1, 2));
        // A name that is only the beginning of a listed one must not match.
        EXPECT_FALSE(files().fileExists("a.pn"));
        ASSERT_NE(files().manifestEntry("a.png"), nullptr);
        // The map and the lookup by name are two ways to the same data and have to agree.
        EXPECT_EQ(files().manifest().at("a.png").size, files().manifestEntry("a.png")->size);
    }
    EXPECT_EQ(files().pictureSize("z.png"), Size(5, 6));  // the later line
    EXPECT_EQ(files().soundLength("b.mp3"), 0.5);
    EXPECT_EQ(files().manifest().size(), 3u);
}

TEST_F(Platform, FileExistsAsksThePackageAndTheDiskEveryTime) {
    // Listed in the manifest but never written to disk, so the manifest alone must be enough for
    // the name to exist.
    files().setManifest(Files::parseManifest("LVLLevel_R_1_1.png 10 10\n"));
    d.addResource("Table shadow.png", "x");
    fs::create_directory(d.resourcesDir() + "/folder.png");
    const std::string fifo = d.resourcesDir() + "/pipe.png";
    // Only regular files count as existing. The pipe, like the folder above and the device in the
    // table, is on the disk under a usable name and must still be answered with false.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string abs = d.resourcesDir() + "/Table shadow.png";
    struct Case {
        std::string name;
        bool exists;
    } cases[] = {
        {"LVLLevel_R_1_1.png", true},
        {"LVLLevel_L_1_1.png", false},
        {"Table shadow.png", true},
        {"table shadow.png", false},
        {"folder.png", false},
        {"pipe.png", false},
        {"", false},
        {abs, true},
        {d.resourcesDir(), false},
        {"/dev/null", false},
        {"/no/such/file.png", false},
    };
    for (const Case& c : cases) EXPECT_EQ(files().fileExists(c.name), c.exists) << c.name;

    // Not cached: a file that appears later is seen, one that goes is gone.
    EXPECT_FALSE(files().fileExists("MoreApp.png"));
    d.addResource("MoreApp.png", "x");
    EXPECT_TRUE(files().fileExists("MoreApp.png"));
    fs::remove(d.resourcesDir() + "/MoreApp.png");
    EXPECT_FALSE(files().fileExists("MoreApp.png"));
}

TEST_F(Platform, ReadBytesHonoursTheLimitAndNeverBlocks) {
    d.addResource("ten.plist", "0123456789");
    const std::string fifo = d.resourcesDir() + "/pipe.plist";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string out = "old";
    EXPECT_TRUE(files().readBytes("ten.plist", out));
    EXPECT_EQ(out, "0123456789");
    // The limit is inclusive: ten bytes pass with a limit of 10 and fail with 9.
    EXPECT_TRUE(files().readBytes("ten.plist", out, 10));
    // Puts a known value back so that the refused read can be shown to leave the caller's string
    // as it was.
    out = "old";
    EXPECT_FALSE(files().readBytes("ten.plist", out, 9));
    EXPECT_EQ(out, "old");
    EXPECT_FALSE(files().readBytes("pipe.plist", out));  // a fifo with no writer would block
    EXPECT_FALSE(files().readBytes("missing.plist", out));
    EXPECT_FALSE(files().readBytes("", out));
    EXPECT_TRUE(files().readBytes(d.resourcesDir() + "/ten.plist", out));
}

TEST_F(Platform, PictureSizeFollowsTestThenManifestThenPngThenDefault) {
    d.addResource("real.png", png(3, 2));
    d.addResource("both.png", png(5, 6));
    d.addResource("photo.jpg", "\xff\xd8\xff\xe0 not a png");
    // Width and height end at byte 24: 8 of signature, 8 of chunk length and type, then 4 for each
    // number. One byte less gives no size.
    d.addResource("short.png", png(3, 2).substr(0, 23));
    d.addResource("zero.png", png(0, 4));
    files().setManifest(Files::parseManifest("both.png 50 60\nlisted.png 33 44\n"));
    files().setPictureSize("tested.png", Size(7, 9));
    // This name has all three sources: 1 by 2 set here, 50 by 60 in the manifest and 5 by 6 in the
    // file. Only the order of precedence decides the answer.
    files().setPictureSize("both.png", Size(1, 2));
    struct Case {
        const char* name;
        Size size;
    } cases[] = {
        {"tested.png", {7, 9}}, {"both.png", {1, 2}},   {"listed.png", {33, 44}}, {"real.png", {3, 2}},
        {"photo.jpg", {80, 80}}, {"short.png", {80, 80}}, {"zero.png", {80, 80}},  {"missing.png", {80, 80}},
    };
    // Unreadable, cut short, zero-sized and absent pictures all fall back to 80 by 80 instead of
    // failing.
    for (const Case& c : cases) EXPECT_EQ(files().pictureSize(c.name), c.size) << c.name;
}

TEST_F(Platform, NamesThePackageLacksAreRecordedOnce) {
    d.addResource("real.png", png(3, 2));
    d.addResource("burst.plist", "not a plist");
    files().setManifest(Files::parseManifest("listed.png 33 44\nlisted.mp3 1.5\nlisted.plist\n"));
    files().setPictureSize("tested.png", Size(7, 9));
    // A picture counts as present when any source knows it, so the one set by the test and the one
    // only on disk are not recorded. The absent one is asked for twice to show that it is recorded
    // once.
    for (const char* picture : {"listed.png", "tested.png", "real.png", "absent.png", "absent.png", ""})
        files().pictureSize(picture);
    for (const char* sound : {"listed.mp3", "absent.mp3"}) files().soundLength(sound);
    // Being on disk is enough here: burst.plist is not recorded although its contents are no
    // plist.
    for (const char* plist : {"listed.plist", "burst.plist", "absent.plist"}) files().noteAsked(plist);
    EXPECT_EQ(files().missing(), (std::set<std::string>{"absent.mp3", "absent.plist", "absent.png"}));
    files().clearMissing();
    EXPECT_TRUE(files().missing().empty());
}

TEST(PngHeader, OnlyAWellFormedHeaderGivesASize) {
    const std::string good = png(3, 2);
    std::string wideOk = good, tooWide = good, badSig = good, badChunk = good;
    // The width starts at byte 16. The chunk's CRC is not updated after this edit and a size is
    // still expected, so the header reader does not depend on the CRC.
    wideOk.replace(16, 4, be32(0x7fffffffu));
    tooWide.replace(16, 4, be32(0x80000000u));
    badSig[1] = 'p';
    // Byte 12 is where the first chunk's type stands, after the signature and the chunk length.
    badChunk.replace(12, 4, "IDAT");
    struct Case {
        const char* what;
        std::string bytes;
        bool ok;
        int w, h;
    } cases[] = {
        {"real", good, true, 3, 2},
        {"header only", good.substr(0, 24), true, 3, 2},
        {"largest width", wideOk, true, INT_MAX, 2},
        {"width above 2^31-1", tooWide, false, 0, 0},
        {"short", good.substr(0, 23), false, 0, 0},
        {"empty", "", false, 0, 0},
        {"signature", badSig, false, 0, 0},
        {"first chunk not IHDR", badChunk, false, 0, 0},
        {"zero height", png(4, 0), false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        EXPECT_EQ(Files::pngSize(c.bytes, w, h), c.ok) << c.what;
        // The outputs are checked only on success; the test promises nothing about them after a
        // refusal.
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.what;
            EXPECT_EQ(h, c.h) << c.what;
        }
    }
}

TEST_F(Platform, LogsAreStampedLineByLineAndEchoed) {
    std::vector<std::string> echoed;
    d.logs().echo = [&](const std::string& s) { echoed.push_back(s); };
    // Moves the frame counter to 3, the stamp expected on the engine lines below.
    d.frame(3);
    log("Navi_Source : %d", 4);
    log("two\nlines\n");
    // Long enough to show that a formatted line is not cut to a small fixed buffer.
    log("%s", std::string(2000, 'y').c_str());
    androidLog(ANDROID_LOG_DEBUG_, "main", "%s", "appStart");
    openURL("https://example.invalid/privacy");
    // The callback writes to a local vector that is destroyed before the driver, so it is taken
    // off before anything else can log through it.
    d.logs().echo = nullptr;

    const auto& e = d.logs().engine;
    // Three calls make four lines: the text with two line breaks is split in two, and its final
    // break adds no empty line.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(e[0].text, "Navi_Source : 4");
    EXPECT_EQ(e[1].text, "two");
    EXPECT_EQ(e[2].text, "lines");
    EXPECT_EQ(e[3].text, std::string(2000, 'y'));
    for (const LogLine& l : e) EXPECT_EQ(l.frame, 3u);
    EXPECT_TRUE(d.logs().contains("Source : 4"));
    EXPECT_FALSE(d.logs().contains("Source : 5"));
    ASSERT_EQ(d.logs().android.size(), 1u);
    EXPECT_EQ(d.logs().android[0].tag, "main");
    EXPECT_EQ(d.logs().android[0].priority, ANDROID_LOG_DEBUG_);
    EXPECT_EQ(d.logs().android[0].text, "appStart");
    ASSERT_EQ(d.logs().urls.size(), 1u);
    EXPECT_EQ(d.logs().urls[0].text, "https://example.invalid/privacy");
    // Four engine lines, one Android line and one URL: the echo hears all three kinds, in the
    // order they came.
    EXPECT_EQ(echoed.size(), 6u);
    EXPECT_EQ(echoed[4], "D/main: appStart");
}

TEST(RandomSource, TheSeedDecidesTheSequenceAndQueuedValuesComeFirst) {
    auto draw = [](uint64_t seed, int n) {
        Random r;
        r.seed(seed);
        std::vector<uint32_t> v;
        for (int i = 0; i < n; ++i) v.push_back(r.next32());
        return v;
    };
    EXPECT_EQ(draw(1, 100), draw(1, 100));
    EXPECT_NE(draw(1, 100), draw(2, 100));
    std::set<uint32_t> distinct;
    for (uint32_t v : draw(3, 1000)) distinct.insert(v);
    // Leaves room for a few chance repeats among 1000 values.
    EXPECT_GT(distinct.size(), 990u);

    Random r;
    r.seed(1);
    r.queue({5, 0xffffffffu});
    // A second call adds to the queue and does not replace what is waiting.
    r.queue({0});
    EXPECT_EQ(r.next32(), 5u);
    // The largest raw value gives exactly 1, so callers must expect both ends of the range.
    EXPECT_EQ(r.next01(), 1.0f);
    EXPECT_EQ(r.next01(), 0.0f);
    EXPECT_EQ(r.next32(), draw(1, 1)[0]);  // the generator resumes where it was
    // Queued and generated values both count: three from the queue and one from the generator.
    EXPECT_EQ(r.draws(), 4u);

    r.queue({9});
    r.seed(1);  // a new seed drops what was queued
    EXPECT_EQ(r.next32(), draw(1, 1)[0]);
}

TEST(RandomSource, RangeIsClosedAndUsesOneDrawEach) {
    // The result is the lower bound plus the raw value modulo the number of values in the range.
    // For 0 to 4, raw 7 gives 7 % 5 = 2. Bounds in the wrong order are swapped, so 4 to 0 with raw
    // 6 gives 1. The full int range has 2^32 values, a count that does not fit in 32 bits.
    struct Case {
        int lo, hi;
        std::vector<uint32_t> raw;
        std::vector<int> expect;
    } cases[] = {
        {0, 4, {0, 4, 5, 7, 0xffffffffu}, {0, 4, 0, 2, 0}},
        {0, 359, {359, 360, 719}, {359, 0, 359}},
        {3, 3, {12345}, {3}},
        {4, 0, {6}, {1}},
        {-5, 5, {0, 10, 11}, {-5, 5, -5}},
        {INT_MIN, INT_MAX, {0, 0xffffffffu, 0x80000000u}, {INT_MIN, INT_MAX, 0}},
    };
    for (const Case& c : cases) {
        Random r;
        r.seed(1);
        r.queue(c.raw);
        for (int want : c.expect) EXPECT_EQ(r.rangeInt(c.lo, c.hi), want) << c.lo << ".." << c.hi;
        // One raw value for each result keeps queued sequences in step with the calls that use
        // them.
        EXPECT_EQ(r.draws(), c.raw.size());
    }
    Random r;
    r.seed(11);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.rangeInt(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(Platform, WorkPostedFromAnotherThreadRunsInOrderAtTheStartOfAFrame) {
    std::vector<int> ran;  // touched by the main thread only
    std::atomic<bool> go{false};
    std::thread poster([&] {
        while (!go) std::this_thread::yield();
        // The index is captured by value, because the work runs later on the main thread, when the
        // loop has moved on.
        for (int i = 0; i < 2000; ++i) runOnMainThread([&ran, i] { ran.push_back(i); });
    });
    go = true;
    while (ran.size() < 2000) d.frame();
    poster.join();
    // One more frame after the poster has ended, so that work run twice would show in the count
    // below.
    d.frame();
    ASSERT_EQ(ran.size(), 2000u);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(ran[size_t(i)], i);

    // Posted from inside the queue's own work: the next frame.
    uint64_t inner = 0;
    // The outer work runs in the next frame, now + 1. What it posts from there waits for the frame
    // after, now + 2, so work that keeps posting itself can't hold up a frame for ever.
    runOnMainThread([&] { runOnMainThread([&] { inner = d.frameCount(); }); });
    const uint64_t now = d.frameCount();
    d.frame(2);
    EXPECT_EQ(inner, now + 2);
}

TEST_F(Platform, TheLatestDelegateIsTheApplication) {
    struct App : Application {
        bool applicationDidFinishLaunching() override { return true; }
    };
    {
        App first;
        EXPECT_EQ(Application::getInstance(), &first);
        EXPECT_EQ(d.engine().application(), &first);
        {
            App second;
            EXPECT_EQ(Application::getInstance(), &second);
            EXPECT_EQ(d.engine().application(), &second);
        }
        // The first delegate is still alive but does not come back: destroying the current one
        // leaves no application.
        EXPECT_EQ(d.engine().application(), nullptr);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(Platform, WithoutAJvmTheHelperSpeaksToTheStandIn) {
    ASSERT_EQ(javaVM(), nullptr);
    EXPECT_EQ(jniEnv(), fakejava::env());

    StaticMethod m;
    ASSERT_TRUE(getStaticMethod(m, "com/example/Main", "hideMore", "()V"));
    EXPECT_EQ(m.env, fakejava::env());
    m.env->CallStaticVoidMethod(m.classID, m.methodID);
    // After a successful lookup the caller owns the class reference and has to release it; the
    // count of live objects below depends on this.
    m.env->DeleteLocalRef(m.classID);

    fakejava::setMissing("com/example/Main", "mainScreenTrue");
    fakejava::setMissing("com/example/Gone", "");
    EXPECT_FALSE(getStaticMethod(m, "com/example/Main", "mainScreenTrue", "()V"));
    EXPECT_FALSE(fakejava::exceptionPending());  // the miss leaves no Java exception behind
    EXPECT_FALSE(getStaticMethod(m, "com/example/Gone", "anything", "()V"));
    EXPECT_FALSE(fakejava::exceptionPending());
    // A failed lookup also clears the environment that the earlier success left in the same
    // struct.
    EXPECT_EQ(m.env, nullptr);
    EXPECT_EQ(fakejava::liveObjects(), 0u);  // every class reference was released
    const auto& calls = fakejava::calls();
    // Lookups that fail are recorded as well, in order, and calling the found method adds no entry
    // of its own.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(calls[0].method, "hideMore");
    EXPECT_FALSE(calls[1].found);
    EXPECT_EQ(calls[1].method, "mainScreenTrue");
    EXPECT_FALSE(calls[2].found);
    EXPECT_EQ(calls[2].cls, "com/example/Gone");
}

TEST(JavaStrings, ModifiedUtf8ComesBackAsUtf8) {
    // Java's modified UTF-8 writes a zero character as the two bytes c0 80, and characters above
    // U+FFFF as two surrogates of three bytes each. The conversion turns these into a real zero
    // byte and one four-byte sequence. The literal before "b" is split because b would otherwise
    // be read as part of the hex escape.
    struct Case {
        std::string java, native;
    } cases[] = {
        {"Item1", "Item1"},
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"a\xc0\x80" "b", std::string("a\0b", 3)},
        {"\xed\xa0\xbd\xed\xb8\x80", "\xf0\x9f\x98\x80"},  // U+1F600 as two surrogates
        {"\xed\xa0\xbd", "\xed\xa0\xbd"},                  // a lone surrogate stays as it was
    };
    for (const Case& c : cases) {
        jstring s = fakejava::newString(c.java);
        EXPECT_EQ(jstringToString(fakejava::env(), s), c.native);
    }
    EXPECT_EQ(jstringToString(fakejava::env(), nullptr), "");
    // Every conversion gave back the characters it borrowed from the Java string.
    EXPECT_EQ(fakejava::pinned(), 0u);
    fakejava::reset();
}
