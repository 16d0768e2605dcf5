// Test entry point: every suite runs with HOME, XDG folders and TMPDIR inside
// a private temporary folder, so no test touches the real home or /var/lib,
// and every test gets a fresh platform.
#include "support/PlatformScope.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Opens a platform scope before each test (before its fixture is made) and
// closes it after the fixture is gone.
class FreshPlatformPerTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override { m_scope = std::make_unique<tolva_test::PlatformScope>(); }
    void OnTestEnd(const testing::TestInfo&) override { m_scope.reset(); }

private:
    std::unique_ptr<tolva_test::PlatformScope> m_scope;
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // A child that exits before reading its input must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    tolva_test::InstallTemporaryHome();
    testing::UnitTest::GetInstance()->listeners().Append(new FreshPlatformPerTest);
    int result = RUN_ALL_TESTS();
    tolva_test::RemoveTemporaryHome();
    return result;
}
