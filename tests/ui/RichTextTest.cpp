/*
 * Checks how marked-up text is split into runs that each carry a font size. A table pins exact
 * results and a seeded random loop checks properties that must hold for any input. The last test
 * changes one Text component step by step, so each expectation there depends on the setters called
 * before it.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace engine;

TEST(RichText, SizeMarkupTable) {
    struct Case {
        const char* in;
        std::vector<TextRun> runs;  // at base size 28
    };
    // Sizes nest: in a<size=10>b<size=20>c</size>d</size>e the first close returns to 10 for d and
    // the second to the base 28 for e. A tag whose number is missing, malformed, negative, zero or
    // out of range is kept as literal text.
    const Case cases[] = {
        {"Note :- <size=13> Block has already same color so select different color from "
         "Pallete.</size>",
         {{"Note :- ", 28},
          {" Block has already same color so select different color from Pallete.", 13}}},
        {"", {}},
        {"plain", {{"plain", 28}}},
        {"a<size=10>b<size=20>c</size>d</size>e",
         {{"a", 28}, {"b", 10}, {"c", 20}, {"d", 10}, {"e", 28}}},
        {"a<size=10>b", {{"a", 28}, {"b", 10}}},  // unclosed: to the end
        {"<size=12.5>x</size>", {{"x", 12.5f}}},
        {"<size=28>a</size>b", {{"ab", 28}}},  // same size as around it: one run
        {"<size=13></size>x", {{"x", 28}}},    // nothing inside: no run
        {"a</size>b", {{"a</size>b", 28}}},    // a stray close stays text
        {"<b>x</b>", {{"<b>x</b>", 28}}},      // other tags stay text
        {"<size=>x", {{"<size=>x", 28}}},
        {"<size=abc>x", {{"<size=abc>x", 28}}},
        {"<size=-3>x", {{"<size=-3>x", 28}}},
        {"<size=0>x", {{"<size=0>x", 28}}},
        {"<size=1e999>x", {{"<size=1e999>x", 28}}},
        {"<size=13 >x", {{"<size=13 >x", 28}}},
        {"x<size=13", {{"x<size=13", 28}}},
        {"<<size=13>x", {{"<", 28}, {"x", 13}}},
        {"<size=13>a</size></size>b", {{"a", 13}, {"</size>b", 28}}},
    };
    for (const Case& k : cases) EXPECT_EQ(parseRichText(k.in, 28), k.runs) << k.in;
    // The spaces on both sides of the removed tag survive, hence two in a row.
    EXPECT_EQ(stripRichText("Note :- <size=13> Block</size>"), "Note :-  Block");
}

// Garbage made of markup pieces never breaks the parser, and markup only ever removes text.
TEST(RichText, GarbageNeverBreaksIt) {
    const std::string pieces[] = {"<", ">", "/", "size", "=",        "1",       "0",
                                  ".", "-", "x", " ",    "<size=7>", "</size>", "é"};
    // The fixed seed repeats the same strings on each run, so a failure can be reproduced.
    std::mt19937 rng(12345);
    for (int n = 0; n < 3000; ++n) {
        std::string s;
        // Gives 0 to 23 pieces, so the empty string is tried too.
        const int len = static_cast<int>(rng() % 24);
        for (int i = 0; i < len; ++i) s += pieces[rng() % std::size(pieces)];
        std::size_t total = 0;
        for (const TextRun& r : parseRichText(s, 20)) {
            EXPECT_FALSE(r.text.empty()) << s;
            EXPECT_GT(r.size, 0.0f) << s;
            total += r.text.size();
        }
        // Both sides count bytes, so a two-byte é weighs the same in each.
        EXPECT_LE(total, s.size()) << s;
    }
}

TEST(RichText, TextKeepsItsRunsInStep) {
    Text t("Note :- <size=13>x</size>", 20);
    EXPECT_EQ(t.runs(), (std::vector<TextRun>{{"Note :- ", 20}, {"x", 13}}));
    t.setFontSize(24);
    // The first run lies outside the markup, so it follows the new base size.
    EXPECT_EQ(t.runs().front().size, 24);
    t.setRichText(false);
    EXPECT_EQ(t.plainText(), "Note :- <size=13>x</size>");
    t.setRichText(true);
    t.setText("");
    EXPECT_TRUE(t.runs().empty());
    EXPECT_EQ(t.text(), "");
}
