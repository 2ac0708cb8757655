/*
 * Checks that colours compare exactly, channel by channel, except that NaN equals NaN, and that
 * they default to opaque white and survive the trip through a vec4.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/Color.h"

using engine::Color;

TEST(Color, EqualityTable) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The next float above 0.5, the smallest difference possible there; it shows that equality has
    // no tolerance.
    const float justAbove = std::nextafter(0.5f, 1.0f);
    struct Row {
        const char* label;
        Color a, b;
        bool equal;
    };
    const Row rows[] = {
        {"same values", {0.1f, 0.2f, 0.3f, 1}, {0.1f, 0.2f, 0.3f, 1}, true},
        {"plus and minus zero", {0, -0.0f, 0, 1}, {-0.0f, 0, 0, 1}, true},
        {"NaN equals NaN", {nan, 0, 0, 1}, {nan, 0, 0, 1}, true},
        {"NaN alpha equals NaN alpha", {1, 1, 1, nan}, {1, 1, 1, nan}, true},
        {"NaN differs from a number", {nan, 0, 0, 1}, {0, 0, 0, 1}, false},
        {"alpha alone differs", {0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 0.9f}, false},
        {"one ulp apart", {0.5f, 0, 0, 1}, {justAbove, 0, 0, 1}, false},
        {"blue alone differs", {0, 0, 0.1f, 1}, {0, 0, 0.2f, 1}, false},
    };
    for (const Row& r : rows) {
        // Equality is tried both ways round and against its negation. Plain float comparison would
        // fail the NaN rows, since NaN is unequal to itself there.
        EXPECT_EQ(r.a == r.b, r.equal) << r.label;
        EXPECT_EQ(r.b == r.a, r.equal) << r.label;
        EXPECT_EQ(r.a != r.b, !r.equal) << r.label;
    }
}

TEST(Color, DefaultsToOpaqueWhiteAndConvertsWithVec4) {
    EXPECT_EQ(Color{}, (Color{1, 1, 1, 1}));
    EXPECT_EQ((Color{0.2f, 0.4f, 0.6f}), (Color{0.2f, 0.4f, 0.6f, 1.0f}));  // alpha defaults to 1
    const Color c{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(c.vec4(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Color::fromVec4(c.vec4()), c);
}
