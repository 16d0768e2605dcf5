// With TOLVA_TEST_NUMERIC_LOCALE set, the whole suite runs under that process
// locale (the decimal-comma run of CTest); it is skipped where the locale is
// not installed.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace {

class NumericLocaleEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        const char* name = std::getenv("TOLVA_TEST_NUMERIC_LOCALE");
        if (name == nullptr || *name == '\0')
            return;
        if (std::setlocale(LC_ALL, name) == nullptr)
            GTEST_SKIP() << name << " is not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new NumericLocaleEnvironment);

} // namespace
