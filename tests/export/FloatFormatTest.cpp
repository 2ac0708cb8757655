// The OBJ number format against C's printf("%.7G") in the C locale.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "export/FloatFormat.h"

using namespace cw;

namespace {

std::string ours(float v) {
    char buf[kG7MaxChars + 8];
    std::memset(buf, 'x', sizeof buf);
    return {buf, writeG7(buf, v)};
}

// What the files must hold: printf's digits, but zero of either sign is "0".
std::string reference(float v) {
    if (v == 0.0f) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(v));
    return buf;
}

struct Row {
    float value;
    const char* text;
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.text; }

std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    return "row" + std::to_string(row.index);
}

class FloatFormatRows : public ::testing::TestWithParam<Row> {};

TEST_P(FloatFormatRows, WritesTheRowsText) {
    EXPECT_EQ(ours(GetParam().value), GetParam().text);
    char buf[kG7MaxChars];
    EXPECT_EQ(std::string(buf, writeG7Exact(buf, GetParam().value)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, FloatFormatRows,
    // The floats nearest 0.0001 and 0.00001 lie just below them: the exponent form is chosen
    // after rounding to seven digits.
    ::testing::Values(Row{0.0f, "0"}, Row{-0.0f, "0"}, Row{1.0f, "1"}, Row{0.5f, "0.5"},
                      Row{-2.25f, "-2.25"}, Row{1.0f / 3.0f, "0.3333333"}, Row{0.0001f, "0.0001"},
                      Row{0.00001f, "1E-05"}, Row{-0.00001f, "-1E-05"},
                      Row{0.00009999999f, "9.999999E-05"}, Row{999999.94f, "999999.9"},
                      Row{9999999.0f, "9999999"}, Row{9999999.5f, "1E+07"},
                      Row{1234567.0f, "1234567"}, Row{12345678.0f, "1.234568E+07"},
                      Row{100.0f, "100"}, Row{0.57735026f, "0.5773503"}, Row{-3.0f, "-3"},
                      Row{std::numeric_limits<float>::max(), "3.402823E+38"},
                      Row{std::numeric_limits<float>::min(), "1.175494E-38"},
                      Row{std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
                      // Exact ties at the seventh digit round half to even, as printf does.
                      Row{10000005.0f, "1E+07"}, Row{10000015.0f, "1.000002E+07"}),
    rowName);

TEST(FloatFormat, MatchesPrintfOnRandomAndBoundaryFloats) {
    std::mt19937 rng(1234);
    std::uniform_int_distribution<std::uint32_t> bits;
    auto check = [](float v) {
        if (std::isnan(v)) return;
        ASSERT_EQ(ours(v), reference(v)) << "bits " << std::hex << std::bit_cast<std::uint32_t>(v);
    };
    for (int i = 0; i < 2'000'000; ++i) check(std::bit_cast<float>(bits(rng)));
    // Every float within a few steps of each power of ten and of each 7-digit rounding tie of
    // the model's usual range (multiples of 1/8 up to 1000, where ties are exact).
    for (int k = -45; k <= 38; ++k) {
        float p = std::pow(10.0f, static_cast<float>(k));
        if (!std::isfinite(p) || p == 0.0f) continue;
        for (int s = 0; s < 40; ++s) {
            check(p);
            check(-p);
            p = std::nextafter(p, 0.0f);
        }
        p = std::pow(10.0f, static_cast<float>(k));
        for (int s = 0; s < 40 && std::isfinite(p); ++s)
            check(p = std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    for (float v = 0.0f; v < 1000.0f; v += 0.125f) {
        check(v);
        check(std::nextafter(v, 0.0f));
        check(std::nextafter(v, 2000.0f));
        check(v * 0.5773503f);
    }
}

TEST(FloatFormat, KeepsThePointInAnyLocaleAndInfinitiesAsPrintf) {
    // Any locale with a decimal comma that this machine has; the text must not change.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    EXPECT_EQ(ours(0.5f), "0.5");
    EXPECT_EQ(ours(-1.25e-7f), "-1.25E-07");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(ours(std::numeric_limits<float>::infinity()), "INF");
    EXPECT_EQ(ours(-std::numeric_limits<float>::infinity()), "-INF");
}

}  // namespace
