/*
 * Feeds script texts to eng::parseScript and escaped words to eng::unescape, and compares what
 * comes back with values written out by hand. A text that parses is judged by the kind and fields
 * of its commands; a refused one by the line number and a part of the reason in its ScriptError.
 * Each parse starts with a new command list and error, so nothing carries over between cases, and
 * no engine has to run. The random texts come from a fixed seed, which makes a failing round
 * repeatable.
 */
#include "engine/script.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using eng::ScriptCommand;

TEST(Script, ParsesEveryCommand) {
    const std::string text =
        "# a comment\n"
        "\n"
        "  wait 1.5  \n"
        "frames 12\n"
        "down 10 20\n"
        "move -1.5 2e2\n"
        "up 0 768\n"
        "tap 512 384\n"
        "drag 1 2 3 4 0.5\n"
        "tapnode white liquid  add in bowl.png\n"
        "dragnode Samosa Tool.png 100 200 1\n"
        "back\n"
        "callback getReward 5 two\\x20words\n"
        "set \\x10ViewIsDone0 bool true\n"
        "set name string  a b  \n"
        "expect scene MainScreen\n"
        "expect store CoinValue 200\n"
        "expect node Level.png\n"
        "expect nonode Gone.png\n"
        "expect log Navi_Source : 3\n"
        "quit\r\n";
    std::vector<ScriptCommand> cmds;
    eng::ScriptError err;
    ASSERT_TRUE(eng::parseScript(text, cmds, err)) << err.line << ": " << err.reason;
    // 21 lines, less the comment and the blank one, give 19 commands. ASSERT stops here on another
    // count, since the indexes below would then run past the end.
    ASSERT_EQ(cmds.size(), 19u);

    EXPECT_EQ(cmds[0].kind, ScriptCommand::Wait);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_DOUBLE_EQ(cmds[0].seconds, 1.5);
    EXPECT_EQ(cmds[1].frames, 12);
    EXPECT_EQ(cmds[3].kind, ScriptCommand::Move);
    EXPECT_FLOAT_EQ(cmds[3].x, -1.5f);
    EXPECT_FLOAT_EQ(cmds[3].y, 200.f);
    EXPECT_EQ(cmds[6].kind, ScriptCommand::Drag);
    EXPECT_FLOAT_EQ(cmds[6].x2, 3.f);
    EXPECT_FLOAT_EQ(cmds[6].y2, 4.f);
    EXPECT_DOUBLE_EQ(cmds[6].seconds, 0.5);
    // Pictures keep their inner blanks; the numbers of dragnode are the last three words.
    EXPECT_EQ(cmds[7].text, "white liquid  add in bowl.png");
    EXPECT_EQ(cmds[8].text, "Samosa Tool.png");
    EXPECT_FLOAT_EQ(cmds[8].x, 100.f);
    EXPECT_DOUBLE_EQ(cmds[8].seconds, 1.0);
    EXPECT_EQ(cmds[10].text, "getReward");
    // The escape is decoded after the line is split at its blanks, so \x20 puts a blank inside one
    // argument instead of starting another.
    EXPECT_EQ(cmds[10].args, (std::vector<std::string>{"5", "two words"}));
    EXPECT_EQ(cmds[11].text, std::string("\x10") + "ViewIsDone0");
    EXPECT_EQ(cmds[11].type, "bool");
    EXPECT_EQ(cmds[11].value, "true");
    // Blanks around a string value are dropped, the one inside stays.
    EXPECT_EQ(cmds[12].value, "a b");
    EXPECT_EQ(cmds[13].kind, ScriptCommand::ExpectScene);
    EXPECT_EQ(cmds[14].kind, ScriptCommand::ExpectStore);
    EXPECT_EQ(cmds[14].text, "CoinValue");
    EXPECT_EQ(cmds[14].value, "200");
    EXPECT_EQ(cmds[15].kind, ScriptCommand::ExpectNode);
    EXPECT_EQ(cmds[16].kind, ScriptCommand::ExpectNoNode);
    EXPECT_EQ(cmds[17].text, "Navi_Source : 3");
    EXPECT_EQ(cmds[17].line, 20);
    // The last line ends in \r\n; the carriage return must not become part of the word.
    EXPECT_EQ(cmds[18].kind, ScriptCommand::Quit);
}

TEST(Script, BadLineGivesItsNumberAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;  // a part of the reason
    };
    const Case cases[] = {
        {"jump 1 2", 1, "unknown command 'jump'"},
        {"wait 1\n\nwait", 3, "wait SECONDS"},
        {"wait -1", 1, "bad seconds"},
        {"wait nan", 1, "bad seconds"},
        {"wait inf", 1, "bad seconds"},
        {"wait 1e300", 1, "bad seconds"},
        {"frames 1.5", 1, "bad frame count"},
        {"frames -3", 1, "bad frame count"},
        {"frames 99999999999999999999", 1, "bad frame count"},
        {"tap 1", 1, "tap X Y"},
        {"tap 1 2 3", 1, "tap X Y"},
        {"down x 2", 1, "bad x"},
        {"move 1 1e400", 1, "bad y"},
        {"drag 1 2 3 4", 1, "drag X1 Y1 X2 Y2 SECONDS"},
        {"tapnode", 1, "tapnode PICTURE"},
        {"dragnode a.png 1 2", 1, "dragnode PICTURE X Y SECONDS"},
        {"dragnode a.png 1 2 z", 1, "bad seconds"},
        {"back now", 1, "back"},
        {"callback", 1, "callback NAME"},
        {"callback f \\q", 1, "bad escape"},
        {"set k", 1, "set KEY"},
        {"set k double 1", 1, "unknown type 'double'"},
        {"set k bool yes", 1, "bad bool"},
        {"set k int 2147483648", 1, "bad int"},
        {"set k int 1 2", 1, "one value"},
        {"set k float 1e39", 1, "bad float"},
        {"set \\x1 int 1", 1, "bad escape"},
        {"expect", 1, "expect scene"},
        {"expect colour red", 1, "unknown expectation 'colour'"},
        {"expect scene", 1, "expect scene CLASS"},
        {"expect store k", 1, "expect store KEY VALUE"},
        {"expect node", 1, "expect node PICTURE"},
        {"expect log", 1, "expect log TEXT"},
        {"# ok\nquit\nquit 1", 3, "quit"},
        {"relaunch\nrelaunch now", 2, "expected: relaunch"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> cmds;
        eng::ScriptError err;
        EXPECT_FALSE(eng::parseScript(c.text, cmds, err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.reason.find(c.reason), std::string::npos) << c.text << " -> " << err.reason;
    }
}

TEST(Script, NulByteInsideALineIsReported) {
    // The length 16 (7 bytes for the first line, 9 for the second) is needed because a string
    // built from the bare literal would end at the NUL.
    std::string text("wait 1\nta\0p 1 2\n", 16);
    std::vector<ScriptCommand> cmds;
    eng::ScriptError err;
    EXPECT_FALSE(eng::parseScript(text, cmds, err));
    EXPECT_EQ(err.line, 2);
}

TEST(Script, Unescape) {
    struct Case {
        std::string in;
        bool ok;
        std::string out;
    };
    const Case cases[] = {
        {"plain", true, "plain"},
        {"\\x10ViewIsDone3", true, std::string("\x10") + "ViewIsDone3"},
        {"a\\\\b\\nc\\td", true, "a\\b\nc\td"},
        {"\\x00\\xff\\xAb", true, std::string("\0\xff\xab", 3)},
        {"", true, ""},
        {"end\\", false, ""},
        {"\\x1", false, ""},
        {"\\xg0", false, ""},
        {"\\r", false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(eng::unescape(c.in, out), c.ok) << c.in;
        // After a failure the content of out is left open, so it is compared on success alone.
        if (c.ok) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

// Any bytes at all give either commands or an error with a line inside the text.
TEST(Script, ArbitraryBytesNeverBreakTheReader) {
    std::mt19937 gen(7);
    const std::string alphabet = "waitframesdownmovetapdragnodebackcallbacksetexpectscenestorelogquit 0123456789.-+e#\\x\n\t\r";
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        size_t n = gen() % 200;
        // About one byte in four can have any value; the others come from letters and signs of
        // real commands, so that some lines get beyond the first word.
        for (size_t i = 0; i < n; ++i)
            text += (gen() % 4 == 0) ? char(gen() % 256) : alphabet[gen() % alphabet.size()];
        std::vector<ScriptCommand> cmds;
        eng::ScriptError err;
        if (eng::parseScript(text, cmds, err)) continue;
        long lines = 1;
        for (char ch : text) lines += ch == '\n';
        EXPECT_GE(err.line, 1);
        EXPECT_LE(err.line, lines);
        EXPECT_FALSE(err.reason.empty());
    }
}

}  // namespace
