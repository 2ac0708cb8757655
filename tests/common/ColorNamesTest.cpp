/*
 * Checks the conversions between float colours and six-digit hex names, the rounding of channels
 * to tenths, and the lookup of a colour in a list. The cases sit on the borders where a small
 * change in arithmetic shows: exact halves, floats just beside a half, NaN and values outside 0 to
 * 1. Expected values are compared exactly, without tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/ColorNames.h"

using namespace cw;

using engine::Color;

// For example 0.1 gives 25.5 and goes up to 26 (1A), while 0.3 gives 76.5 and goes down to 76
// (4C).
TEST(ColorNames, TenthsTable) {
    // The products of odd tenths with 255 round to a half in float; halves go to even.
    const char* digits[] = {"00", "1A", "33", "4C", "66", "80", "99", "B2", "CC", "E6", "FF"};
    for (int i = 0; i <= 10; ++i) {
        const float c = static_cast<float>(i) / 10.0f;
        const std::string d = digits[i];
        EXPECT_EQ(colorName({c, c, c, 1}), d + d + d) << "channel " << c;
    }
}

TEST(ColorNames, ChannelsInOrderClampedAlphaIgnored) {
    struct Case {
        Color c;
        const char* name;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values below 0 and NaN become 00, values above 1 become FF. The last row starts from whole
    // bytes, which must come back unchanged.
    const Case cases[] = {
        {{0.1f, 0.5f, 0.9f, 1.0f}, "1A80E6"},
        {{-0.5f, 1.5f, 0.0f, 1.0f}, "00FF00"},
        {{1.0f, 0.0f, 0.0f, 0.25f}, "FF0000"},
        {{nan, 0.2f, 0.4f, 1.0f}, "003366"},
        {{128.0f / 255.0f, 26.0f / 255.0f, 230.0f / 255.0f, 1.0f}, "801AE6"},
    };
    for (const Case& c : cases) EXPECT_EQ(colorName(c.c), c.name);
}

TEST(ColorNames, RoundToTenthsHalvesToEven) {
    struct Case {
        float in, out;
    };
    // As floats 0.35, 0.45, 0.65 and 0.95 lie just below the half, 0.15, 0.55 and 0.85 just
    // above; 0.25 and 0.75 are exact halves.
    const Case cases[] = {{0.35f, 0.3f}, {0.45f, 0.4f},  {0.65f, 0.6f},  {0.95f, 0.9f},
                          {0.15f, 0.2f}, {0.55f, 0.6f},  {0.85f, 0.9f},  {0.25f, 0.2f},
                          {0.75f, 0.8f}, {0.349f, 0.3f}, {0.651f, 0.7f}, {0.049f, 0.0f},
                          {1.0f, 1.0f},  {0.0f, 0.0f}};
    // The product needs more than float precision: 0.35f times 10 rounds to exactly 3.5 in float,
    // which would give 0.4 instead of 0.3.
    for (const Case& c : cases) EXPECT_EQ(round1(c.in), c.out) << c.in;
    const Color r = round1(Color{0.25f, 0.75f, 0.5f, 0.37f});
    EXPECT_TRUE(sameColor(r, Color{0.2f, 0.8f, 0.5f, 0.37f})) << "alpha stays as it is";
    EXPECT_EQ(colorName(r), "33CC80");
}

TEST(ColorNames, ExactEqualityAndFirstIndex) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Color> list{{0.1f, 0.2f, 0.3f, 1}, {nan, 0, 0, 1}, {0.1f, 0.2f, 0.3f, 1}};
    EXPECT_EQ(indexOfColor(list, {0.1f, 0.2f, 0.3f, 1}), 0) << "the first equal entry wins";
    EXPECT_EQ(indexOfColor(list, {nan, 0, 0, 1}), 1) << "NaN equals NaN";
    EXPECT_EQ(indexOfColor(list, {0.1f, 0.2f, 0.3f, 0.999f}), -1) << "alpha takes part";
    EXPECT_EQ(indexOfColor(list, {std::nextafter(0.1f, 1.0f), 0.2f, 0.3f, 1}), -1)
        << "no tolerance";
}

TEST(ColorNames, HtmlColourParse) {
    const auto c = parseHtmlColor("#801AE6");
    ASSERT_TRUE(c);
    EXPECT_EQ(round1(*c).r, 0.5f);
    EXPECT_EQ(round1(*c).g, 0.1f);
    EXPECT_EQ(round1(*c).b, 0.9f);
    EXPECT_EQ(c->a, 1.0f);
    EXPECT_TRUE(parseHtmlColor("#ff00aa"));
    // In "#80 AE6" the middle pair is a space and a digit, which a lenient reader such as strtol
    // would accept.
    for (const char* bad : {"", "#", "801AE6", "#801AE", "#801AE6F", "#80 AE6", "#GG0000"})
        EXPECT_FALSE(parseHtmlColor(bad)) << bad;
}
