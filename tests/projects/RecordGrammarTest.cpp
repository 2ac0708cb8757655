// The record text on its own: the writer's number format and grammar, and what the reader
// accepts and refuses, as tables of cases.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <locale>
#include <random>
#include <string>
#include <vector>

#include "projects/ProjectRecord.h"
#include "projects/RecordReader.h"

using namespace cw;

namespace {

// Checks the record text with no editor running: single numbers through appendFixed2, whole
// records through writeProjectRecord, and parsing through readProjectRecord. Expected number texts
// come from a small table written by hand and from a to_chars reference fed the same floats as the
// writer. Accepted records are compared by the project they parse to, refused ones by a fragment
// of the error message. The tests share no mutable state except the global locale, which one of
// them swaps and puts back.
struct Fixed2Case {
    float value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its text
// instead of the raw bytes of the struct.
void PrintTo(const Fixed2Case& c, std::ostream* os) { *os << c.text; }

class RecordFixed2 : public ::testing::TestWithParam<Fixed2Case> {};

TEST_P(RecordFixed2, WritesTwoDecimalsWithAPointAndNoNegativeZero) {
    // The leading "x" proves that the number is appended and that text already in the string
    // survives.
    std::string out = "x";
    appendFixed2(out, GetParam().value);
    EXPECT_EQ(out, std::string("x") + GetParam().text);
}

// The sign follows the rounded text, not the value: -0.004 rounds to zero and loses its minus,
// while -0.006 rounds to -0.01 and keeps it.
INSTANTIATE_TEST_SUITE_P(Numbers, RecordFixed2,
                         ::testing::Values(Fixed2Case{0.0f, "0.00"}, Fixed2Case{-0.0f, "0.00"},
                                           Fixed2Case{-0.004f, "0.00"}, Fixed2Case{0.004f, "0.00"},
                                           Fixed2Case{0.5f, "0.50"}, Fixed2Case{-1.5f, "-1.50"},
                                           Fixed2Case{-0.5f, "-0.50"}, Fixed2Case{12.0f, "12.00"},
                                           Fixed2Case{-0.006f, "-0.01"},
                                           Fixed2Case{1234567.5f, "1234567.50"}));

// Correct rounding to two decimals with to_chars, the sign of a zero dropped: the text every
// float must have in a record.
std::string reference(float v) {
    // The longest finite float, about -3.4e38, needs a sign, 39 digits, a point and two decimals,
    // 43 characters in all, so to_chars cannot run out of room and its error code needs no check.
    char buf[64];
    // Widening a float to double is exact, so the only rounding is the one to two decimals.
    // to_chars also ignores the locale.
    auto r =
        std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 2);
    std::string t(buf, r.ptr);
    return t == "-0.00" ? std::string("0.00") : t;
}

// Lattice values, values drifted by a few ulps (paint and merge leave 0.49999997), large, tiny
// and negative ones, and random floats of every magnitude.
std::vector<float> everyFloatKind() {
    // 0.125 is an exact tie between 0.12 and 0.13, while 0.005f only lies close to one. The 1e-30
    // pair rounds to zero from both sides, which tests the dropped sign.
    std::vector<float> values{0.0f,   -0.0f,   0.25f,       -0.75f,  0.125f,
                              1e6f,   -1e6f,   16777216.0f, 3.4e38f, -3.4e38f,
                              1e-30f, -1e-30f, 0.005f,      -0.005f, 0.015f};
    // Covers -150 to 150 in steps of one half. Each lattice point adds seven values: itself and
    // its three nearest floats on either side.
    for (int i = -300; i <= 300; ++i) {
        const float lattice = static_cast<float>(i) * 0.5f;
        values.push_back(lattice);
        float up = lattice, down = lattice;
        for (int k = 0; k < 3; ++k) {
            up = std::nextafter(up, INFINITY);
            down = std::nextafter(down, -INFINITY);
            values.push_back(up);
            values.push_back(down);
        }
    }
    // The fixed seed repeats the same floats on every run with a given standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261224);
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread over all exponents, whereas a uniform range of reals would
        // hardly ever give a tiny value.
        const float v = std::bit_cast<float>(bits(random));
        // Infinities and NaNs have no two-decimal text, so they are dropped and this loop may add
        // fewer than 20000 values.
        if (std::isfinite(v)) values.push_back(v);
    }
    std::uniform_real_distribution<float> near(-1000.0f, 1000.0f);
    // Gives the float nearest to a whole number of hundredths: 12.3456 is scaled to about 1234.56,
    // rounded to 1235 and divided back to 12.35.
    for (int i = 0; i < 20000; ++i) values.push_back(std::round(near(random) * 100.0f) / 100.0f);
    return values;
}

// The writer's fast path for exact hundredths must give byte for byte what correct rounding
// with to_chars gives.
TEST(RecordFixed2, MatchesCorrectRoundingForEveryFloatKind) {
    for (float v : everyFloatKind()) {
        std::string out;
        appendFixed2(out, v);
        // Stops at the first mismatch, since a systematic error could otherwise print thousands of
        // failures. The hexfloat form shows the exact float, which a short decimal could hide.
        ASSERT_EQ(out, reference(v)) << std::hexfloat << v;
    }
}

// The record writer remembers the texts of numbers it has written; a whole record must still
// be the numbers' own texts, whatever repeats (a zero after a negative zero, long numbers,
// values that share a slot of its table) and in whatever order.
TEST(RecordWriter, NumbersOfAWholeRecordMatchCorrectRounding) {
    std::vector<float> values = everyFloatKind();
    // Taken before the vector grows, so that the repeats below are drawn from the original values
    // only.
    const std::size_t kinds = values.size();
    std::mt19937 random(7);
    // Adds twice as many random repeats as there are originals, so a number often returns after
    // many others have been written in between. The padding that follows makes the count a
    // multiple of three, which keeps i + 2 in range when the blocks are built.
    for (std::size_t i = 0; i < 2 * kinds; ++i)
        values.push_back(values[std::uniform_int_distribution<std::size_t>(0, kinds - 1)(random)]);
    while (values.size() % 3) values.push_back(-0.0f);
    ProjectData data;
    data.textureIdentifier = 4;
    data.groups.push_back({"FF0000", {}, {}});
    std::string expected = "FF0000/";
    for (std::size_t i = 0; i < values.size(); i += 3) {
        data.groups[0].blocks.push_back({values[i], values[i + 1], values[i + 2]});
        expected += reference(values[i]) + "," + reference(values[i + 1]) + "," +
                    reference(values[i + 2]) + ":";
    }
    // Every block was added with a ":" after it; the last of these becomes the "|" in front of the
    // texture number.
    expected.back() = '|';
    expected += "4";
    EXPECT_EQ(writeProjectRecord(data), expected);
}

// A comma as the decimal point in the program's global locale must not reach the record.
struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The characters of a grouping string are counts, so "\3" means groups of three digits. A
    // stream using this locale would write -1234.5 with two decimals as "-1.234,50", so both the
    // point and the grouping would show up in the result.
    std::string do_grouping() const override { return "\3"; }
};

TEST(RecordWriter, IgnoresTheLocale) {
    // The new locale owns the facet and deletes it with its last copy. The call returns the
    // previous global locale, which is kept for restoring.
    const std::locale before =
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    std::string out;
    appendFixed2(out, -1234.5f);
    // Restored before the check, so that neither the failure message nor later tests in this
    // process run under the comma locale.
    std::locale::global(before);
    EXPECT_EQ(out, "-1234.50");
}

// Leaves the colour member at its default: the writer takes the group's name as the text before
// "/", so these cases need no matching colour.
ProjectGroup group(const char* name, std::vector<glm::vec3> blocks) {
    return {name, {}, std::move(blocks)};
}

// The last case has no groups, and the expected text is empty even though a texture is set. A bare
// "|3" would be a record that the reader refuses.
TEST(RecordWriter, ShapesOfGroupsAndBlocks) {
    struct Case {
        ProjectData data;
        const char* record;
    };
    const Case cases[] = {
        {{{group("FF0000", {{0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}}), group("0000FF", {{0.5f, 1, 0.5f}})},
          3},
         "FF0000/0.50,0.00,0.50:1.50,0.00,0.50^0000FF/0.50,1.00,0.50|3"},
        // one group: no "^"; one block: no ":"
        {{{group("1A80E6", {{-1.5f, 0, -0.5f}})}, 0}, "1A80E6/-1.50,0.00,-0.50|0"},
        {{{group("00FF00", {{0.5f, 2, 0.5f}, {0.5f, 3, 0.5f}, {-10.5f, -1, 20.5f}})}, 7},
         "00FF00/0.50,2.00,0.50:0.50,3.00,0.50:-10.50,-1.00,20.50|7"},
        {{{}, 3}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(writeProjectRecord(c.data), c.record);
}

// Exact comparison works here because the coordinates are whole numbers or halves and the channels
// are 0 or 1, all of which a float holds exactly.
TEST(RecordReader, ReadsTheExampleRecord) {
    const RecordReadResult r =
        readProjectRecord("FF0000/0.50,0.00,0.50:1.50,0.00,0.50^0000FF/0.50,1.00,0.50|3");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.project.groups.size(), 2u);
    EXPECT_EQ(r.project.textureIdentifier, 3);
    const ProjectGroup& red = r.project.groups[0];
    const ProjectGroup& blue = r.project.groups[1];
    EXPECT_EQ(red.colourName, "FF0000");
    EXPECT_EQ(red.colour, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(red.blocks, (std::vector<glm::vec3>{{0.5f, 0, 0.5f}, {1.5f, 0, 0.5f}}));
    EXPECT_EQ(blue.colourName, "0000FF");
    EXPECT_EQ(blue.colour, (engine::Color{0, 0, 1, 1}));
    EXPECT_EQ(blue.blocks, (std::vector<glm::vec3>{{0.5f, 1, 0.5f}}));
}

// For example, 1A is about 0.102 and becomes 0.1, and B2 is 178/255, about 0.698, and becomes 0.7.
TEST(RecordReader, RoundsStoredChannelsToTenthsWithAlphaOne) {
    // 80 = 128/255, 1A = 26/255, E6 = 230/255, 4C = 76/255; none lies halfway.
    const RecordReadResult r = readProjectRecord("801AE6/0.50,0.00,0.50^4CB299/0.50,0.00,1.50|0");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.project.groups[0].colour, (engine::Color{0.5f, 0.1f, 0.9f, 1.0f}));
    EXPECT_EQ(r.project.groups[1].colour, (engine::Color{0.3f, 0.7f, 0.6f, 1.0f}));
    EXPECT_EQ(r.project.groups[0].colourName, "801AE6");  // kept as stored, for the block names
}

// Reading keeps the full value and only writing rounds, so 0.126 is still 0.126 in the project but
// becomes "0.13" in the next record.
TEST(RecordReader, TakesNumbersTheWriterWouldNotMake) {
    // Still numbers: the reader reads them; the next save writes them in the record's form.
    const RecordReadResult r = readProjectRecord("FF0000/1,-2.5,0.126:-.5,3.,0.00|12");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.project.groups[0].blocks,
              (std::vector<glm::vec3>{{1, -2.5f, 0.126f}, {-0.5f, 3, 0}}));
    EXPECT_EQ(r.project.textureIdentifier, 12);
    EXPECT_EQ(writeProjectRecord(r.project), "FF0000/1.00,-2.50,0.13:-0.50,3.00,0.00|12");
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct BadCase {
    const char* name;
    const char* record;
    const char* error;  // a part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << '\'' << c.record << '\''; }

class RecordRefused : public ::testing::TestWithParam<BadCase> {};

// A refusal must not leave a partial project behind. In BadBlockAfterGoodGroup the first group
// parses, yet no group may remain and the texture number must still be 0.
TEST_P(RecordRefused, GivesAnErrorAndNoGroups) {
    const RecordReadResult r = readProjectRecord(GetParam().record);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.project.groups.empty());
    EXPECT_EQ(r.project.textureIdentifier, 0);
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

// Groups and blocks are counted from zero in the messages, so "group 1 block 0" is the first block
// of the second group. CommaPoint splits at its comma into "0" and "50;0.00;0.50", and the bad
// second piece is reported rather than the missing third. TooLarge is 1e39, beyond the largest
// float of about 3.4e38.
const BadCase kBadRecords[] = {
    {"Empty", "", "empty record"},
    {"NoBar", "FF0000/0.50,0.00,0.50", "no \"|\""},
    {"TwoBars", "FF0000/0.50,0.00,0.50|3|4", "more than one \"|\""},
    {"NoGroups", "|3", "group 0: empty group text"},
    {"EmptyLastGroup", "FF0000/0.50,0.00,0.50^|3", "group 1: empty group text"},
    {"EmptyFirstGroup", "^FF0000/0.50,0.00,0.50|3", "group 0: empty group text"},
    {"NoSlash", "FF00000.50,0.00,0.50|3", "no \"/\""},
    {"TwoSlashes", "FF0000/0.50,0.00,0.50/1.00,0.00,0.50|3", "more than one \"/\""},
    {"NoBlocks", "FF0000/|3", "block 0: empty block text"},
    {"EmptyLastBlock", "FF0000/0.50,0.00,0.50:|3", "block 1: empty block text"},
    {"TwoNumbers", "FF0000/0.50,0.00|3", "fewer than three numbers"},
    {"OneNumber", "FF0000/0.50|3", "fewer than three numbers"},
    {"FourNumbers", "FF0000/0.50,0.00,0.50,1.00|3", "more than three numbers"},
    {"EmptyNumber", "FF0000/0.50,,0.50|3", "'' is not a number"},
    {"Word", "FF0000/0.50,x,0.50|3", "'x' is not a number"},
    {"CommaPoint", "FF0000/0,50;0.00;0.50|3", "is not a number"},
    {"Blank", "FF0000/ 0.50,0.00,0.50|3", "' 0.50' is not a number"},
    {"Plus", "FF0000/+0.50,0.00,0.50|3", "'+0.50' is not a number"},
    {"Exponent", "FF0000/1e3,0.00,0.50|3", "'1e3' is not a number"},
    {"NaN", "FF0000/nan,0.00,0.50|3", "'nan' is not a number"},
    {"Infinity", "FF0000/0.50,-inf,0.50|3", "'-inf' is not a number"},
    {"TooLarge", "FF0000/1000000000000000000000000000000000000000.00,0.00,0.50|3",
     "is not a number"},
    {"BadBlockAfterGoodGroup", "FF0000/0.50,0.00,0.50^0000FF/0.50,1.00|3",
     "group 1 block 0: fewer"},
    {"ShortColour", "FF000/0.50,0.00,0.50|3", "colour name 'FF000'"},
    {"LongColour", "FF00000/0.50,0.00,0.50|3", "colour name 'FF00000'"},
    {"HashColour", "#FF000/0.50,0.00,0.50|3", "colour name '#FF000'"},
    {"NotHex", "GG0000/0.50,0.00,0.50|3", "colour name 'GG0000'"},
    {"LowerCaseColour", "ff0000/0.50,0.00,0.50|3", "colour name 'ff0000'"},
    {"EmptyColour", "/0.50,0.00,0.50|3", "colour name ''"},
    {"NoTexture", "FF0000/0.50,0.00,0.50|", "texture number ''"},
    {"NegativeTexture", "FF0000/0.50,0.00,0.50|-1", "texture number '-1'"},
    {"PlusTexture", "FF0000/0.50,0.00,0.50|+1", "texture number '+1'"},
    {"WordTexture", "FF0000/0.50,0.00,0.50|3a", "texture number '3a'"},
    {"HugeTexture", "FF0000/0.50,0.00,0.50|99999999999", "texture number '99999999999'"},
};

// The generator replaces GoogleTest's running index with the row's name, so a failure points to
// its row even after rows are added or moved.
INSTANTIATE_TEST_SUITE_P(Malformed, RecordRefused, ::testing::ValuesIn(kBadRecords),
                         [](const ::testing::TestParamInfo<BadCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
