// The gtest fixture over EditorHarness: a fresh editor for each test. Fixtures that draw, open
// another scene or use another screen size override options(); a screen that cannot draw
// here skips the test. It brings the headers that editor tests use nearly always.
#pragma once

#include <gtest/gtest.h>

#include "common/ColorNames.h"
#include "common/GlobalValues.h"
#include "editor/VoxelManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "support/EditorHarness.h"
#include "support/ModelRead.h"

namespace cw {

class EditorFixture : public ::testing::Test, public EditorHarness {
protected:
    virtual Options options() { return {}; }
    void SetUp() override {
        start(options());
        if (!skipReason().empty()) GTEST_SKIP() << skipReason();
    }
};

inline void expectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

}  // namespace cw
