#include "component/ZCNativeProcessFunc.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformModules.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using namespace TOLVA_NAMESPACE;

namespace {

int* Counter(ZCNativeProcessFunc& module, const char* name)
{
    return static_cast<int*>(module.GetAFuncIfExists(name));
}

} // namespace

TEST(NativeProcessModule, EntriesOfAFullModule)
{
    ZCNativeProcessFunc module(FM::ZCStPath(TOLVA_PROCESS_FULL), "TestProcess");
    ASSERT_TRUE(module.IsValid()) << module.GetError();
    ASSERT_NE(module.GetMainProcessFunc(), nullptr);
    ASSERT_NE(module.GetProcessAllocFunc(), nullptr);
    EXPECT_NE(module.GetProcessDeallocFunc(), nullptr);
    // The library search folder is reset after the load.
    EXPECT_EQ(Platform::GetLibrarySearchFolder(), "");

    module.GetMainProcessFunc()(nullptr, 0, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(*Counter(module, "ProcessCalls"), 1);
    char a = 0;
    module.CallAllocForProcessFunc(&a, nullptr, nullptr);
    EXPECT_EQ(a, 'A');

    EXPECT_EQ(module.GetAFuncIfExists("NoSuchEntry"), nullptr);
    EXPECT_TRUE(module.IsValid());
    EXPECT_EQ(module.GetAFunc("NoSuchEntry"), nullptr);
    EXPECT_FALSE(module.IsValid());

    module.UnloadProcessFunc();
    EXPECT_EQ(module.GetError(), eSomeThingNotInitailzed);
    EXPECT_EQ(module.GetMainProcessFunc(), nullptr);
    EXPECT_EQ(module.GetProcessAllocFunc(), nullptr);
    EXPECT_EQ(module.GetProcessDeallocFunc(), nullptr);
    module.CallAllocForProcessFunc(&a, nullptr, nullptr); // nothing left to call
}

TEST(NativeProcessModule, OptionalAndRequiredEntries)
{
    ZCNativeProcessFunc noAlloc(FM::ZCStPath(TOLVA_PROCESS_NOALLOC), "TestProcess");
    EXPECT_TRUE(noAlloc.IsValid());
    EXPECT_NE(noAlloc.GetMainProcessFunc(), nullptr);
    EXPECT_EQ(noAlloc.GetProcessAllocFunc(), nullptr);
    char a = 0;
    noAlloc.CallAllocForProcessFunc(&a, nullptr, nullptr);
    EXPECT_EQ(a, 0);

    ZCNativeProcessFunc noMain(FM::ZCStPath(TOLVA_PROCESS_NOMAIN), "TestProcess");
    EXPECT_FALSE(noMain.IsValid());
    EXPECT_EQ(noMain.GetError(), eGenericErr);
    EXPECT_EQ(noMain.GetMainProcessFunc(), nullptr);
    EXPECT_NE(noMain.GetProcessAllocFunc(), nullptr);

    ZCNativeProcessFunc nothing;
    EXPECT_EQ(nothing.GetError(), eSomeThingNotInitailzed);
    const std::string missing = std::string(TOLVA_BINARY_DIR) + "/no/such/module.so";
    ZCNativeProcessFunc gone(FM::ZCStPath(missing.c_str()), "TestProcess");
    EXPECT_FALSE(gone.IsValid());
    EXPECT_EQ(gone.GetError(), eFMIllegalPathRef);
}

TEST(NativeProcessModule, VectorLibrarySetup)
{
    ZCNativeProcessFunc module(FM::ZCStPath(TOLVA_PROCESS_FULL), "TestProcess");
    ASSERT_TRUE(module.IsValid());
    int* disposed = Counter(module, "DisposeSetupCalls");
    ASSERT_NE(disposed, nullptr);
    *disposed = 0;
    {
        ZCPluginVecLibSetup setup(module, 4);
        EXPECT_EQ(setup.GetSetup(), 40);
        setup.PrepareNewVecLibSetup(5);
        EXPECT_EQ(*disposed, 1);
        EXPECT_EQ(setup.GetSetup(), 50);
        // The entry leaves the word alone: a second dispose must not call it again.
        setup.Dispose();
        setup.Dispose();
        EXPECT_EQ(*disposed, 2);
        EXPECT_EQ(setup.GetSetup(), 0);
    }
    EXPECT_TRUE(module.IsValid());

    ZCNativeProcessFunc plain(FM::ZCStPath(TOLVA_PROCESS_NOALLOC), "TestProcess");
    ZCPluginVecLibSetup none(plain, 3);
    EXPECT_FALSE(plain.IsValid());
    EXPECT_EQ(none.GetGetFunc(), nullptr);
    EXPECT_EQ(none.GetDisposeFunc(), nullptr);
    EXPECT_EQ(none.GetSetup(), 0);
}

TEST(ModuleVersion, TextsFromTheResourceSection)
{
    ZCFixedString<127> text("old");
    ASSERT_EQ(Utils::GetVersionString(FM::ZCStPath(TOLVA_PROCESS_FULL), text, false), eNoErr);
    EXPECT_EQ(text, "4.5.6.7 nightly");
    ASSERT_EQ(Utils::GetVersionString(FM::ZCStPath(TOLVA_PROCESS_FULL), text, true), eNoErr);
    EXPECT_EQ(text, "4.5.6.7");
    EXPECT_EQ(Utils::GetVersionString(FM::ZCStPath(TOLVA_PROCESS_NOALLOC), text, true), eMemNullPointer);

    // A bundle stands for its main module.
    namespace fs = std::filesystem;
    const fs::path bundle = fs::path(TOLVA_BINARY_DIR) / "version_fixture" / "Ver.bundle";
    fs::create_directories(bundle / "Contents" / "Linux64");
    fs::copy_file(TOLVA_PROCESS_FULL, bundle / "Contents" / "Linux64" / "Ver.so", fs::copy_options::overwrite_existing);
    ASSERT_EQ(Utils::GetVersionString(FM::ZCStPath(bundle.c_str()), text, false), eNoErr);
    EXPECT_EQ(text, "4.5.6.7 nightly");
    fs::remove(bundle / "Contents" / "Linux64" / "Ver.so");
    EXPECT_EQ(Utils::GetVersionString(FM::ZCStPath(bundle.c_str()), text, false), eBundleExecutableNotFound);
}

TEST(ModuleVersion, AFifoInPlaceOfTheModuleIsNotWaitedOn)
{
    namespace fs = std::filesystem;
    const fs::path dir = tolva_test::MakeTempDir("version");
    const fs::path bundle = dir / "Pipe.bundle";
    fs::create_directories(bundle / "Contents" / "Linux64");
    struct Case {
        fs::path named; // the path asked for
        fs::path fifo;
    } cases[] = {
        {dir / "pipe.so", dir / "pipe.so"},
        {bundle, bundle / "Contents" / "Linux64" / "Pipe.so"}, // the bundle's main module
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named.string());
        ASSERT_EQ(0, ::mkfifo(c.fifo.c_str(), 0600));
        ZCFixedString<127> text("old");
        int code = eNoErr;
        EXPECT_TRUE(tolva_test::ReturnsInTime(
            {c.fifo.string()}, [&] { code = Utils::GetVersionString(FM::ZCStPath(c.named.c_str()), text, false); }));
        EXPECT_EQ(eFMFileNotFound, code); // as a missing module
    }
}
