// The application package's file list, for tests that run screens on the real picture sizes.
#pragma once

#include <filesystem>
#include <string>

#include "engine/testing/driver.h"

namespace game_testing {

// The manifest file in the source tree (this header sits two folders below its root).
inline std::filesystem::path packageManifest() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "resources" / "manifest.txt";
}

// Driver options that load the package's manifest.
inline eng::testing::DriverOptions withPackage() {
    eng::testing::DriverOptions o;
    o.manifest = packageManifest().string();
    return o;
}

}  // namespace game_testing
