// The particle file reader (property lists). A rejected file gives exactly the defaults; an
// accepted one gives values the particle model can run with.
#include <cmath>
#include <string>

#include "engine/widgets.h"
#include "tests/fuzz/fuzz_check.h"

using eng::ParticleSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ParticleSystem::Config c;
    c.duration = 7;
    c.lifespan = 7;
    c.totalParticles = 7;
    c.texture = "left over";
    const ParticleSystem::Config d;
    if (ParticleSystem::parse(text, c)) {
        FUZZ_REQUIRE(c.duration >= 0 || c.duration == -1);
        FUZZ_REQUIRE(c.lifespan >= 0 && c.lifespanVariance >= 0);
        FUZZ_REQUIRE(c.totalParticles >= 0 && c.totalParticles <= 10000000);
    } else {
        FUZZ_REQUIRE(c.duration == d.duration && c.lifespan == d.lifespan &&
                     c.lifespanVariance == d.lifespanVariance && c.totalParticles == d.totalParticles &&
                     c.texture == d.texture);
    }
    return 0;
}
