#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Two load-use-unload rounds of a plug-in that links the library, in a
// process that links neither: each unload takes both out of the process,
// with the threads the library started; the reload starts from fresh
// globals. Built with the sanitizers, the host also ends with 7 when an
// unload left memory behind.
TEST(LibraryUnload, PluginAndLibraryLeaveAndComeBackFresh)
{
    const tolva_test::ProcessResult host =
        tolva_test::RunProgram({TOLVA_TEST_UNLOAD_HOST, TOLVA_TEST_UNLOAD_PLUGIN, TOLVA_TEST_LIBRARY_FILE, "2"});
    EXPECT_EQ(0, host.status) << host.out;
    std::string expected = "start.mapped 0 0\n";
    for (const char* round : {"1", "2"}) {
        const std::string r = round;
        expected += r + ".loaded.mapped 1 1\n" +                //
                    r + ".loaded.start-ups 1\n" +               // the library's globals are fresh
                    r + ".created.instances 1\n" +              // and the plug-in's
                    r + ".used 0\n" +                           //
                    r + ".used.extra-threads 1\n" +             // the child reaper
                    r + ".unloaded.dlclose 0\n" +               //
                    r + ".unloaded.mapped 0 0\n" +              //
                    r + ".unloaded.extra-threads 0\n";
    }
    EXPECT_EQ(expected, host.out);
}

} // namespace
