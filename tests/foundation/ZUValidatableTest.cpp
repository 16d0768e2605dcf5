/*
 * Checks how an object reports its validity and how error codes are turned into names or derived
 * from system errors. An object is valid only when its stored code is eNoErr and its own self
 * check passes. The name table is sampled first and then scanned over a wide range, to catch
 * additions, losses and duplicates.
 */
#include "foundation/ZUValidatable.h"
#include "foundation/ZTErrName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tl = TOLVA_NAMESPACE;

namespace {

// Fixes the result of the self check independently of the stored code, so a test can make either
// half fail alone.
class SelfCheck : public tl::ZUValidatable {
public:
    explicit SelfCheck(bool ok, int error = 0) : tl::ZUValidatable(error), mOk(ok) {}

protected:
    bool IsValidSelf() const override { return mOk; }

private:
    bool mOk;
};

} // namespace

TEST(ZUValidatable, CodeAndSelfCheckMustAgree)
{
    // Without an override the self check passes, so the stored code alone decides.
    const tl::ZUValidatable fresh;
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_EQ(fresh.GetError(), tl::eNoErr);
    EXPECT_STREQ(fresh.ErrorName(), "eNoErr");

    const tl::ZUValidatable failed(tl::eFMFileNotFound);
    int code = 1;
    EXPECT_FALSE(failed.IsValid(code));
    EXPECT_EQ(code, tl::eFMFileNotFound);
    EXPECT_STREQ(failed.ErrorName(), "eFMFileNotFound");

    const SelfCheck broken(false);
    // Preset to a value other than the expected 0, so the check below proves that the call wrote
    // it.
    code = 99;
    EXPECT_FALSE(broken.IsValid(code));
    EXPECT_EQ(code, 0); // the code is handed out whatever the outcome

    const SelfCheck fine(true);
    fine.SetError(tl::eGenericErr); // const objects record failures
    EXPECT_FALSE(fine.IsValid());
    // Failure is not sticky: storing eNoErr again makes the object valid, as long as its self
    // check passes.
    fine.SetError(tl::eNoErr);
    EXPECT_TRUE(fine.IsValid());

    const tl::ZUValidatable copy(failed);
    EXPECT_EQ(copy.GetError(), tl::eFMFileNotFound);
    tl::ZUValidatable assigned;
    assigned = failed;
    EXPECT_EQ(assigned.GetError(), tl::eFMFileNotFound);
}

TEST(ZTErrName, NamesTheTableAndNothingElse)
{
    struct Case {
        int code;
        const char* name;
    };
    // The later rows are gaps inside the table's ranges and values just outside them. They include
    // -2012 and -2013, which ConvertErrorWIN returns although they have no name.
    const Case cases[] = {
        {0, "eNoErr"},
        {-1, "eGenericErr"},
        {-19, "eOutOfRangeNumber"},
        {-31, "eOperatingSystemNotSupported"},
        {-1002, "eFMFileNotFound"},
        {-1038, "eFMTooManySymlinks"},
        {-2007, "eBundleExecutableNotFound"},
        {-3519, "eGMWrongThread"},
        {-4009, "eMemOutOfMemory"},
        {-6007, "eXMLAttribMissing"},
        {-7966, "eLoadPresetToPlugin_vec_empty"},
        {-8016, "ePluginGUINotCreate"},
        {-9001, "eMorrowInitFailed"},
        {-12001, "eWMEventNotHandled"},
        {-23006, "ePauseContextFailed"},
        {-2012, "Unnamed error"},
        {-2013, "Unnamed error"},
        {-3507, "Unnamed error"},
        {-8008, "Unnamed error"},
        {5, "Unnamed error"},
        {-32, "Unnamed error"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(tl::ZTErrName(c.code), c.name) << c.code;

    // Exactly 167 codes carry a name, each its own.
    std::set<std::string> names;
    int named = 0;
    // The scan reaches well past the lowest code sampled above, -23006, and past zero into
    // positive values, so a stray name there would raise the count.
    for (int code = -30000; code <= 100; ++code) {
        const char* name = tl::ZTErrName(code);
        // Has to stop the test on null, because building a std::string from it is undefined.
        ASSERT_NE(name, nullptr);
        if (std::string(name) != "Unnamed error") {
            ++named;
            names.insert(name);
        }
    }
    EXPECT_EQ(named, 167);
    // A set drops duplicates, so equal counts mean that no two codes share a name.
    EXPECT_EQ(names.size(), 167u);
}

TEST(ConvertErrorWIN, MapsTheSystemErrorTable)
{
    struct Case {
        unsigned long systemError;
        int code;
    };
    // Several system errors fall together: 2, 3 and 126 become eFMFileNotFound. Errors without an
    // entry, such as 5 and 0xFFFFFFFF, become eGenericErr.
    const Case cases[] = {{0, 0},      {2, -1002},   {3, -1002},   {126, -1002}, {6, -2013}, {8, -4009},
                          {14, -4001}, {183, -1003}, {193, -2012}, {5, -1},      {1, -1},    {0xFFFFFFFFul, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(tl::ConvertErrorWIN(c.systemError), c.code) << c.systemError;
}
