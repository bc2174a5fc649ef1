// The PNG header reader: a size only from a real signature and header chunk, never zero or
// negative.
#include <cstring>
#include <string>

#include "engine/platform.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    int w = -7, h = -7;
    if (eng::Files::pngSize(bytes, w, h)) {
        FUZZ_REQUIRE(size >= 24 && std::memcmp(data + 1, "PNG", 3) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0);
        FUZZ_REQUIRE(w > 0 && h > 0);
    }
    return 0;
}
