// The stored name list ("projectNames") and the lower-casing of typed names.
#include <gtest/gtest.h>

#include "projects/ProjectNames.h"

using namespace cw;

namespace {

using Names = std::vector<std::string>;

TEST(LibraryNames, SplitKeepsEmptyPiecesAndJoinIsItsInverse) {
    struct Case {
        const char* stored;
        Names names;
    };
    const Case cases[] = {
        {"", {}},
        {"chair", {"chair"}},
        {"a,c", {"a", "c"}},
        {"a,,b", {"a", "", "b"}},
        {",", {"", ""}},
        {"a,", {"a", ""}},
        {"   ,^/:|", {"   ", "^/:|"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(splitProjectNames(c.stored), c.names) << c.stored;
        if (!c.names.empty()) {
            EXPECT_EQ(joinProjectNames(c.names), c.stored) << c.stored;
        }
    }
    EXPECT_EQ(joinProjectNames({}), "");
    // Appending: the first name alone, later ones after a ",".
    EXPECT_EQ(appendProjectName("", "chair"), "chair");
    EXPECT_EQ(appendProjectName("chair", "table"), "chair,table");
}

TEST(LibraryNames, LowerCaseTouchesOnlyCapitals) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"Chair", "chair"},
        {"CHAIR 2 (Big)!", "chair 2 (big)!"},
        {"   ", "   "},
        {"\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},  // ÄÖÜß -> äöüß
        {"\xC3\x97", "\xC3\x97"},                                                  // × stays
        {"\xC5\x81\xC3\x93"
         "D\xC5\xB9",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA"},                                             // ŁÓDŹ -> łódź
        {"\xC4\xB0", "i"},                                         // İ
        {"\xC5\xB8", "\xC3\xBF"},                                  // Ÿ -> ÿ
        {"\xCE\xA3\xCE\x91", "\xCF\x83\xCE\xB1"},                  // ΣΑ -> σα
        {"\xD0\x96\xD0\x81", "\xD0\xB6\xD1\x91"},                  // ЖЁ -> жё
        {"\xE6\xA4\x85\xE5\xAD\x90", "\xE6\xA4\x85\xE5\xAD\x90"},  // 椅子 stays
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"},  // bytes that are not UTF-8 pass
    };
    for (const Case& c : cases) EXPECT_EQ(lowerCaseName(c.typed), c.saved) << c.typed;
}

}  // namespace
