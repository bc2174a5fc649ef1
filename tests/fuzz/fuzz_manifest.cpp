// The package manifest reader. Every line is an entry, a comment, blank or counted bad; names are
// trimmed and never empty; listed sizes and lengths are finite and not negative.
#include <cmath>
#include <string>

#include "engine/platform.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    int bad = -1;
    const auto m = eng::Files::parseManifest(text, &bad);
    FUZZ_REQUIRE(bad >= 0 && size_t(bad) + m.size() <= size_t(lines));
    for (const auto& [name, e] : m) {
        FUZZ_REQUIRE(!name.empty() && name[0] != '#' && name.find('\0') == std::string::npos);
        FUZZ_REQUIRE(name.front() != ' ' && name.front() != '\t' && name.back() != ' ' && name.back() != '\t');
        FUZZ_REQUIRE(!(e.size && e.seconds));
        if (e.size) {
            FUZZ_REQUIRE(std::isfinite(e.size->width) && std::isfinite(e.size->height));
            FUZZ_REQUIRE(e.size->width >= 0 && e.size->height >= 0);
        }
        if (e.seconds) FUZZ_REQUIRE(std::isfinite(*e.seconds) && *e.seconds >= 0);
    }
    return 0;
}
