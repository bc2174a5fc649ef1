// The runner's script reader and its escapes. A rejected script names a line that exists, the
// lines before it read fine, and that line alone is rejected too; an accepted one gives commands
// in line order with values in range.
#include <cmath>
#include <string>
#include <vector>

#include "engine/script.h"
#include "tests/fuzz/fuzz_check.h"

using eng::ScriptCommand;
using eng::ScriptError;

namespace {

// Offset of the first byte of 1-based line n.
size_t lineStart(const std::string& s, int n) {
    size_t pos = 0;
    for (int i = 1; i < n; ++i) pos = s.find('\n', pos) + 1;
    return pos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    std::vector<ScriptCommand> cmds;
    ScriptError err;
    if (parseScript(text, cmds, err)) {
        FUZZ_REQUIRE(err.line == 0);
        int prev = 0;
        for (const ScriptCommand& c : cmds) {
            FUZZ_REQUIRE(c.line > prev && c.line <= lines);
            prev = c.line;
            FUZZ_REQUIRE(std::isfinite(c.seconds) && c.seconds >= 0);
            FUZZ_REQUIRE(c.frames >= 0);
            FUZZ_REQUIRE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.x2) && std::isfinite(c.y2));
        }
    } else {
        FUZZ_REQUIRE(err.line >= 1 && err.line <= lines && !err.reason.empty());
        const size_t b = lineStart(text, err.line);
        std::vector<ScriptCommand> head;
        ScriptError headErr;
        FUZZ_REQUIRE(parseScript(text.substr(0, b), head, headErr));
        const size_t e = text.find('\n', b);
        const std::string bad = text.substr(b, e == std::string::npos ? std::string::npos : e - b);
        ScriptError lineErr;
        FUZZ_REQUIRE(!parseScript(bad, head, lineErr) && lineErr.line == 1 && lineErr.reason == err.reason);
    }

    std::string out;
    if (eng::unescape(text, out)) FUZZ_REQUIRE(out.size() <= text.size());
    return 0;
}
