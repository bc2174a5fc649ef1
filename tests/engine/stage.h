// A driver running an empty scene: engine tests put their nodes on it and read timelines off frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/testing/driver.h"

namespace eng::testing {

// The engine's frame counter now.
inline uint64_t frameNow() { return Engine::get()->frame(); }

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene_ = Scene::create();
        d.run(scene_);
    }
    // A new T (a node class with create()) on the running scene.
    template <class T = Node>
    T* onStage() {
        T* n = T::create();
        scene_->addChild(n);
        return n;
    }
    uint64_t now() const { return d.frameCount(); }

    Driver d;
    Scene* scene_ = nullptr;
};

}  // namespace eng::testing
