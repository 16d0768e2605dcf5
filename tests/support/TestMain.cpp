// Test entry point: every suite runs with HOME, XDG folders and TMPDIR inside
// a private temporary folder, so no test touches the real home or /var/lib.
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // A child that exits before reading its input must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    tolva_test::InstallTemporaryHome();
    int result = RUN_ALL_TESTS();
    tolva_test::RemoveTemporaryHome();
    return result;
}
