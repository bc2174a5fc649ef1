/*
 * Turns a script's text into a list of commands without running them, and stops at the first bad
 * line. parseScript cuts the text at line breaks, splits a line with Words, skips blank lines and
 * comments, and hands the rest to parseLine, which picks the command by its first word and fills a
 * ScriptCommand. Parser carries the line number and the caller's ScriptError through the checks,
 * so a failing check reports itself and its false travels back to the caller. Words views the
 * script text, which must stay unchanged during the parse.
 */
#include "engine/script.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/whole_number.h"

namespace eng {

namespace {

constexpr long kMaxFrames = 1000000000L;           // about 190 days of game time
// The same limit as kMaxFrames at 60 frames a second: about 16.7 million seconds.
constexpr double kMaxSeconds = double(kMaxFrames) / 60;
// Below 2^24, so a whole-number coordinate converts to float without rounding.
constexpr double kMaxCoord = 1e7;

// '\n' is absent because parseScript has already cut there. '\r' counts as blank, so lines ending
// in \r\n read like those ending in \n.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// One line split into words; rest(i) is the text from word i to the end (inner blanks kept).
// One Words reads every line of a script, its lists kept from line to line.
struct Words {
    std::string_view line;
    // Word i runs from starts[i] up to but not including ends[i]. For "tap 5  70" starts is 0, 4,
    // 7 and ends is 3, 5, 9.
    std::vector<size_t> starts, ends;

    void split(std::string_view l) {
        line = l;
        starts.clear();
        ends.clear();
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && isBlank(line[i])) ++i;
            if (i >= line.size()) break;
            size_t b = i;
            while (i < line.size() && !isBlank(line[i])) ++i;
            starts.push_back(b);
            ends.push_back(i);
        }
    }
    size_t size() const { return starts.size(); }
    std::string at(size_t i) const { return std::string(line.substr(starts[i], ends[i] - starts[i])); }
    // Words first..last (inclusive) with the text between them.
    std::string span(size_t first, size_t last) const {
        return std::string(line.substr(starts[first], ends[last] - starts[first]));
    }
};

// Numbers in a script may carry a sign '+'.
std::string_view withoutPlus(const std::string& s) {
    // The result views s, so s must outlive it. One '+' is dropped: "+5" gives "5".
    std::string_view v(s);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    return v;
}

// Infinity and NaN are refused here; a NaN would pass the range checks that follow, as its
// comparisons with a limit are false.
bool parseDouble(const std::string& s, double& out) { return parseWhole(withoutPlus(s), out) && std::isfinite(out); }

bool parseLong(const std::string& s, long& out) { return parseWhole(withoutPlus(s), out); }

// Checks that return true, or fill err and return false. Chained with &&, the first failure ends
// the chain and its reason is the one kept.
struct Parser {
    ScriptError& err;
    int line;

    bool fail(const std::string& why) {
        err.line = line;
        err.reason = why;
        return false;
    }
    bool coord(const std::string& w, float& out, const char* what) {
        double v;
        if (!parseDouble(w, v) || std::fabs(v) > kMaxCoord) return fail(std::string("bad ") + what + " '" + w + "'");
        out = float(v);
        return true;
    }
    bool seconds(const std::string& w, double& out) {
        if (!parseDouble(w, out) || out < 0 || out > kMaxSeconds) return fail("bad seconds '" + w + "'");
        return true;
    }
    bool text(const std::string& raw, std::string& out, const char* what) {
        if (!unescape(raw, out)) return fail(std::string("bad escape in ") + what);
        return true;
    }
    bool count(const Words& w, size_t n, const char* usage) {
        if (w.size() != n) return fail(std::string("expected: ") + usage);
        return true;
    }
};

// Needs at least one word, as w.at(0) is read unchecked, and a fresh c, as callback arguments are
// appended to c.args. On false c may be half filled; parseScript drops it.
bool parseLine(const Words& w, Parser& p, ScriptCommand& c) {
    const std::string cmd = w.at(0);
    if (cmd == "wait") {
        c.kind = ScriptCommand::Wait;
        return p.count(w, 2, "wait SECONDS") && p.seconds(w.at(1), c.seconds);
    }
    if (cmd == "frames") {
        c.kind = ScriptCommand::Frames;
        if (!p.count(w, 2, "frames N")) return false;
        if (!parseLong(w.at(1), c.frames) || c.frames < 0 || c.frames > kMaxFrames)
            return p.fail("bad frame count '" + w.at(1) + "'");
        return true;
    }
    if (cmd == "down" || cmd == "move" || cmd == "up" || cmd == "tap") {
        c.kind = cmd == "down" ? ScriptCommand::Down
                 : cmd == "move" ? ScriptCommand::Move
                 : cmd == "up"   ? ScriptCommand::Up
                                 : ScriptCommand::Tap;
        return p.count(w, 3, (cmd + " X Y").c_str()) && p.coord(w.at(1), c.x, "x") && p.coord(w.at(2), c.y, "y");
    }
    if (cmd == "drag") {
        c.kind = ScriptCommand::Drag;
        return p.count(w, 6, "drag X1 Y1 X2 Y2 SECONDS") && p.coord(w.at(1), c.x, "x") &&
               p.coord(w.at(2), c.y, "y") && p.coord(w.at(3), c.x2, "x") && p.coord(w.at(4), c.y2, "y") &&
               p.seconds(w.at(5), c.seconds);
    }
    if (cmd == "tapnode") {
        c.kind = ScriptCommand::TapNode;
        if (w.size() < 2) return p.fail("expected: tapnode PICTURE");
        return p.text(w.span(1, w.size() - 1), c.text, "picture");
    }
    if (cmd == "dragnode") {
        // The picture may hold blanks: the numbers are the last three words.
        c.kind = ScriptCommand::DragNode;
        if (w.size() < 5) return p.fail("expected: dragnode PICTURE X Y SECONDS");
        size_t n = w.size();
        // With "dragnode my pic.png 100 200 0.5" n is 6: the picture is words 1 to 2, X word 3, Y
        // word 4 and SECONDS word 5. The minimum of five words keeps n - 4 at 1 or more.
        return p.text(w.span(1, n - 4), c.text, "picture") && p.coord(w.at(n - 3), c.x, "x") &&
               p.coord(w.at(n - 2), c.y, "y") && p.seconds(w.at(n - 1), c.seconds);
    }
    if (cmd == "back") {
        c.kind = ScriptCommand::Back;
        return p.count(w, 1, "back");
    }
    if (cmd == "quit") {
        c.kind = ScriptCommand::Quit;
        return p.count(w, 1, "quit");
    }
    if (cmd == "relaunch") {
        c.kind = ScriptCommand::Relaunch;
        return p.count(w, 1, "relaunch");
    }
    if (cmd == "callback") {
        c.kind = ScriptCommand::Callback;
        if (w.size() < 2) return p.fail("expected: callback NAME ARGS...");
        if (!p.text(w.at(1), c.text, "callback name")) return false;
        for (size_t i = 2; i < w.size(); ++i) {
            std::string a;
            if (!p.text(w.at(i), a, "callback argument")) return false;
            c.args.push_back(std::move(a));
        }
        return true;
    }
    if (cmd == "set") {
        c.kind = ScriptCommand::Set;
        if (w.size() < 3) return p.fail("expected: set KEY bool|int|float|string VALUE");
        if (!p.text(w.at(1), c.text, "key")) return false;
        c.type = w.at(2);
        // With no words after the type the value is empty, which is valid for a string and fails
        // the count check below for other types.
        std::string raw = w.size() > 3 ? w.span(3, w.size() - 1) : std::string();
        if (c.type == "string") return p.text(raw, c.value, "value");
        if (w.size() != 4) return p.fail("expected one value for " + c.type);
        // Stored as typed, a '+' included; the parses below just check the text and their results
        // are dropped.
        c.value = raw;
        if (c.type == "bool") {
            if (raw != "true" && raw != "false" && raw != "1" && raw != "0") return p.fail("bad bool '" + raw + "'");
            return true;
        }
        if (c.type == "int") {
            long v;
            // long can be wider than int, so the int range needs its own check: 3000000000 may
            // parse and still be refused.
            if (!parseLong(raw, v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return p.fail("bad int '" + raw + "'");
            return true;
        }
        if (c.type == "float") {
            double v;
            if (!parseDouble(raw, v) || std::fabs(v) > std::numeric_limits<float>::max())
                return p.fail("bad float '" + raw + "'");
            return true;
        }
        return p.fail("unknown type '" + c.type + "' (bool, int, float or string)");
    }
    if (cmd == "expect") {
        if (w.size() < 2) return p.fail("expected: expect scene|store|node|nonode|log ...");
        const std::string what = w.at(1);
        if (what == "scene") {
            c.kind = ScriptCommand::ExpectScene;
            if (w.size() != 3) return p.fail("expected: expect scene CLASS");
            c.text = w.at(2);
            return true;
        }
        if (what == "store") {
            c.kind = ScriptCommand::ExpectStore;
            if (w.size() < 4) return p.fail("expected: expect store KEY VALUE");
            return p.text(w.at(2), c.text, "key") && p.text(w.span(3, w.size() - 1), c.value, "value");
        }
        if (what == "node" || what == "nonode") {
            c.kind = what == "node" ? ScriptCommand::ExpectNode : ScriptCommand::ExpectNoNode;
            if (w.size() < 3) return p.fail("expected: expect " + what + " PICTURE");
            return p.text(w.span(2, w.size() - 1), c.text, "picture");
        }
        if (what == "log") {
            c.kind = ScriptCommand::ExpectLog;
            if (w.size() < 3) return p.fail("expected: expect log TEXT");
            return p.text(w.span(2, w.size() - 1), c.text, "log text");
        }
        return p.fail("unknown expectation '" + what + "'");
    }
    return p.fail("unknown command '" + cmd + "'");
}

}  // namespace

// out is cleared before in is read, so the two must be different strings. On false out holds what
// was decoded before the bad escape.
bool unescape(const std::string& in, std::string& out) {
    out.clear();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= in.size()) return false;
        switch (in[i]) {
            case '\\': out += '\\'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // i is at the 'x' and two digits must follow: "\x4" has size 3 and i + 2 is 3, so
                // it fails.
                if (i + 2 >= in.size()) return false;
                int v = 0;
                for (int k = 1; k <= 2; ++k) {
                    char h = in[i + size_t(k)];
                    int d = h >= '0' && h <= '9' ? h - '0'
                            : h >= 'a' && h <= 'f' ? h - 'a' + 10
                            : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                   : -1;
                    if (d < 0) return false;
                    // "4a" gives 4, then 4 * 16 + 10 = 74, the letter J.
                    v = v * 16 + d;
                }
                out += char(v);
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& err) {
    out.clear();
    err = ScriptError();
    int line = 0;
    size_t pos = 0;
    out.reserve(size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    Words w;
    // With <= an empty last line is still read; after it pos is text.size() + 1 and the loop ends.
    // An empty text is one blank line and gives no commands.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        if (line == std::numeric_limits<int>::max()) {
            err.line = line;
            err.reason = "script too long";
            return false;
        }
        ++line;
        w.split(std::string_view(text).substr(pos, nl - pos));
        pos = nl + 1;
        // '#' starts a comment as the line's first non-blank character; later in a line it is
        // ordinary text.
        if (w.size() == 0 || w.line[w.starts[0]] == '#') continue;
        // A raw NUL is refused, while the escape \x00 passes this check and is decoded by
        // unescape.
        if (w.line.find('\0') != std::string_view::npos) {
            err.line = line;
            err.reason = "NUL byte in line";
            return false;
        }
        ScriptCommand c{};
        c.line = line;
        Parser p{err, line};
        // p has filled err; out keeps the commands from the lines before this one.
        if (!parseLine(w, p, c)) return false;
        out.push_back(std::move(c));
    }
    return true;
}

}  // namespace eng
