/*
 * Gives three static values other contents, calls reset and checks the starting state, then checks
 * the shape of the ad identifiers.
 */
#include <gtest/gtest.h>

#include "common/GlobalValues.h"
#include "platform/core/CompilerQuirks.h"

using namespace cw;

TEST(GlobalValues, InitialValuesAndReset) {
    GlobalValues::center = {1, 2, 3};
    GlobalValues::isopenProject = true;
    CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
    GlobalValues::values = "x";
    CW_GCC12_FALSE_STRING_WARNINGS_END
    GlobalValues::reset();
    EXPECT_EQ(GlobalValues::center, glm::vec3(0.0f));
    EXPECT_FALSE(GlobalValues::isopenProject);
    EXPECT_FALSE(GlobalValues::isPanelOpen);
    EXPECT_FALSE(GlobalValues::isUserUsingGesture);
    // The optional must hold nothing after reset, which is not the same as holding an empty
    // string.
    EXPECT_FALSE(GlobalValues::values.has_value());
    EXPECT_EQ(GlobalValues::removeAds, 0);
    // Identifier A twice, B once, each in the network's published form; no video unit.
    EXPECT_EQ(GlobalValues::bannerID1, GlobalValues::bannerID2);
    EXPECT_NE(GlobalValues::bannerID1, GlobalValues::interstitialID);
    // Searching backwards from position 0 can match only at index 0, so this tests the prefix.
    EXPECT_EQ(GlobalValues::bannerID1.rfind("ca-app-pub-", 0), 0u);
    EXPECT_NE(GlobalValues::interstitialID.find('/'), std::string::npos);
    EXPECT_TRUE(GlobalValues::videoID.empty());
}
