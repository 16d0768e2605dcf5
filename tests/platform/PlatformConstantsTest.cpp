/*
 * Pins the system and architecture texts to "Linux" and "64", the values filters compare against.
 */
#include "platform/PlatformConstants.h"

#include <gtest/gtest.h>
#include <string>

namespace tl = TOLVA_NAMESPACE;

TEST(PlatformConstants, FilterTextsNameThisSystem)
{
    EXPECT_EQ(std::string(tl::Platform::kOperatingSystemText), "Linux");
    EXPECT_EQ(std::string(tl::Platform::kArchitectureText), "64");
}
