// Our floating-point text reader gives what std::from_chars gives on this machine, for the
// numbers the project reads: project records (fixed), the edit journal (shortest round trip),
// script arguments and markup sizes (general), and the faults among them.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/FloatText.h"

namespace {

template <class T>
void expectSame(const std::string& text, std::chars_format format) {
    T ours = T(-7), theirs = T(-7);
    const char* b = text.data();
    const char* e = b + text.size();
    const auto a = engine::floatFromChars(b, e, ours, format);
    const auto s = std::from_chars(b, e, theirs, format);
    EXPECT_EQ(a.ec, s.ec) << text;
    EXPECT_EQ(a.ptr - b, s.ptr - b) << text;
    if (std::isnan(theirs))
        EXPECT_TRUE(std::isnan(ours)) << text;
    else
        EXPECT_EQ(std::memcmp(&ours, &theirs, sizeof(T)), 0) << text << ": " << ours << " vs " << theirs;
}

void expectSameBoth(const std::string& text) {
    for (auto f : {std::chars_format::general, std::chars_format::fixed,
                   std::chars_format::scientific}) {
        expectSame<float>(text, f);
        expectSame<double>(text, f);
    }
}

TEST(FloatText, TheCasesOfRecordsJournalsAndScriptsReadAsFromChars) {
    for (const char* text : {
             // records: two decimals, signs, the lattice
             "12.50", "-0.00", "0.5", "-3.25", "100.00", "9999.99", "1.", ".5", "-.5", "00012",
             // the journal and print state: shortest round-trip forms
             "0.1", "0.2", "0.3", "179.99998", "1e-05", "3.4028235e+38", "1.1754944e-38",
             "2.3", "-0.7", "1e-3", "1E3", "0.1e-2x",
             // faults a reader must refuse or stop at
             "", "+1", " 1", "-", ".", "e5", "abc", "1e", "1e+", "0x10", "1,5", "--1", "1..2",
             // infinities, not-a-numbers and the ends of the range
             "inf", "-inf", "infinity", "INF", "nan", "NaN", "nan(123)", "-nan", "1e400",
             "-1e400", "1e-400", "4.9e-324", "2e-324", "1e-310", "3.4e39", "1e-46", "1e-40",
             "1.7976931348623157e308", "1.7976931348623159e308", "0e5000", "-0e-5000",
             "0.000000000000000000000000000000000000000000000000001"}) {
        expectSameBoth(text);
    }
}

TEST(FloatText, RandomNumbersInEveryFormReadAsFromChars) {
    std::mt19937_64 random(20261231);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-330, 330);
    char buf[64];
    for (int i = 0; i < 4000; ++i) {
        const double d = mantissa(random) * std::pow(10.0, exponent(random) / 10);
        const float f = static_cast<float>(d);
        for (auto form : {std::chars_format::general, std::chars_format::scientific,
                          std::chars_format::fixed}) {
            auto r = std::to_chars(buf, buf + sizeof buf, d, form);
            if (r.ec == std::errc()) expectSameBoth(std::string(buf, r.ptr));
            r = std::to_chars(buf, buf + sizeof buf, f, form);
            if (r.ec == std::errc()) expectSameBoth(std::string(buf, r.ptr));
        }
        std::snprintf(buf, sizeof buf, "%.2f", d);  // a record's two decimals
        expectSameBoth(buf);
    }
}

}  // namespace

// The quick path for whole and half numbers writes what std::to_chars writes: every half step
// up to and past its bounds, and the numbers next to them that take the general path.
TEST(FloatText, ShortestCharsWritesWhatToCharsWrites) {
    auto same = [](float v) {
        char ours[32], theirs[32];
        const auto a = engine::shortestChars(ours, ours + sizeof ours, v);
        const auto b = std::to_chars(theirs, theirs + sizeof theirs, v);
        EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << v;
    };
    for (int halves = -20010; halves <= 20010; ++halves) same(static_cast<float>(halves) * 0.5f);
    for (float v : {-0.0f, 0.25f, -0.75f, 0.1f, 9999.75f, 1e5f, 1e6f, -1e7f, 123456.5f, 1e-8f,
                    std::nextafter(0.5f, 1.0f), std::nextafter(-49.5f, 0.0f)})
        same(v);
}
