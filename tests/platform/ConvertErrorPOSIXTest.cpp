/*
 * Checks the mapping from errno values to library error codes, first with a fixed table and then
 * with errno as two failing system calls leave it.
 */
#include "platform/ConvertErrorPOSIX.h"

#include "foundation/ZTErrName.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;

TEST(ConvertErrorPOSIX, SameConditionsAsTheWindowsTable)
{
    struct Case {
        int error;
        int code;
    };
    // Several inputs share a code: ENOENT and ENOTDIR both give eFMFileNotFound, and the negative
    // -7 gives eGenericErr.
    const Case cases[] = {{0, tl::eNoErr},      {ENOENT, tl::eFMFileNotFound}, {ENOTDIR, tl::eFMFileNotFound},
                          {EBADF, -2013},       {ENOMEM, tl::eMemOutOfMemory}, {EEXIST, tl::eFMFileAllreadyExists},
                          {ENOEXEC, -2012},     {EACCES, tl::eGenericErr},     {EINVAL, tl::eGenericErr},
                          {-7, tl::eGenericErr}};
    for (const Case& c : cases)
        EXPECT_EQ(tl::ConvertErrorPOSIX(c.error), c.code) << c.error;
}

TEST(ConvertErrorPOSIX, RealSystemCallFailures)
{
    const std::string missing =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/no-such-folder-for-errno/x";
    // A successful call need not reset errno, so clearing it keeps an older failure from passing
    // for this one.
    errno = 0;
    EXPECT_EQ(::open(missing.c_str(), O_RDONLY), -1);
    EXPECT_EQ(tl::ConvertErrorPOSIX(errno), tl::eFMFileNotFound);

    errno = 0;
    EXPECT_EQ(::close(-1), -1);
    EXPECT_EQ(tl::ConvertErrorPOSIX(errno), -2013);
}
