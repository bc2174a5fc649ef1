// Reading a test run: the sounds started, the calls into the Java part and the running screen.
#pragma once

#include <string>

#include "engine/platform.h"
#include "engine/testing/driver.h"

namespace game_testing {

// How many times the sound was started.
inline int soundPlays(const eng::testing::Driver& d, const std::string& file) {
    int n = 0;
    for (const eng::SoundEvent& e : d.audio().log()) n += e.kind == eng::SoundEvent::Play && e.file == file;
    return n;
}

// How many calls into the Java part named the method; with foundOnly, only those that reached it.
inline int javaCalls(const std::string& method, bool foundOnly = false) {
    int n = 0;
    for (const eng::fakejava::Call& c : eng::fakejava::calls()) n += c.method == method && (c.found || !foundOnly);
    return n;
}

// The running screen is the named one.
inline bool atScreen(const eng::testing::Driver& d, const std::string& name) { return d.sceneClass() == name; }

}  // namespace game_testing
