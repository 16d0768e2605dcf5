/*
 * Exercises the loading of native modules, first through reference-counted handles from Utils,
 * then through ZCBundle, along with named memory blocks that a dictionary module shares out inside
 * one process. The loader's own view is asked separately with dlopen, so a wrong count in the
 * wrappers can't hide a module that stayed loaded or left too early. Tests in the Dictionary
 * fixture run with the dictionary module installed; the last test removes it and checks what still
 * works alone. The test modules export TolvaTestModuleAnswer, which answers 42.
 */
#include "files/ZCStPath.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZCBundle.h"
#include "foundation/ZCInnerProcessDictionaryClient.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformModules.h"
#include "support/ResourceFixtures.h"
#include "support/TestEnvironment.h"

#include <boost/filesystem.hpp>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;

namespace {

using AnswerFunc = int (*)();

// The copy is a file of its own, so the loader tracks it apart from TOLVA_TEST_RSRC_MODULE.
// "Cached" gives Contents/Linux64/Cached.so inside the bundle. copy_file throws if the target is
// already there, so a name can't silently reuse an old module.
std::string BundleWithModule(const std::string& name)
{
    const std::string bundle = tolva_test::MakeBundleFixture(name, "plain");
    boost::filesystem::copy_file(TOLVA_TEST_RSRC_MODULE, bundle + "/Contents/Linux64/" + name + ".so");
    return bundle;
}

// RTLD_NOLOAD asks the loader without loading anything. A hit still adds a reference, so dlclose
// must give it back or the question itself would keep the module resident.
bool IsLoadedInProcess(const std::string& path)
{
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}

} // namespace

TEST(Modules, LoadSymbolsCountsAndRelease)
{
    FM::ZCStPath path(TOLVA_TEST_RSRC_MODULE);
    ZTNativeDLLRefType* module = nullptr;
    ASSERT_EQ(eNoErr, Utils::LoadDLL(path, module));
    ASSERT_NE(nullptr, module);
    EXPECT_EQ(1, Utils::GetDLLRetainCount(module));
    ZTNativeDLLRefType* again = nullptr;
    ASSERT_EQ(eNoErr, Utils::LoadDLL(path, again));
    EXPECT_EQ(module, again);
    EXPECT_EQ(2, Utils::GetDLLRetainCount(module));

    void* address = nullptr;
    ASSERT_EQ(eNoErr, Utils::GetSymbol(module, "TolvaTestModuleAnswer", address));
    EXPECT_EQ(42, reinterpret_cast<AnswerFunc>(address)());
    // address still holds the function found above, so the null check proves that a failed look-up
    // clears it.
    EXPECT_EQ(eGenericErr, Utils::GetSymbolIfExist(module, "NoSuchFunction", address));
    EXPECT_EQ(nullptr, address);
    EXPECT_EQ(nullptr, Utils::GetSymbol(module, "NoSuchFunction"));

    ZTNativeDLLRefType* owner = nullptr;
    ASSERT_EQ(eNoErr, Utils::GetNativeDLLRefOfFunction(Utils::GetSymbol(module, "TolvaTestModuleAnswer"), owner));
    EXPECT_EQ(module, owner);
    EXPECT_EQ(2, Utils::GetDLLRetainCount(module)); // unchanged by the look-up
    FM::ZCStPath file;
    EXPECT_EQ(eNoErr, Utils::GetPathToOpenDLL(module, file));
    EXPECT_TRUE(FM::IsSameFile(file.GetPathRef(), path.GetPathRef()));

    ASSERT_EQ(eNoErr, Utils::ReduceDLLRetainCount(again));
    EXPECT_EQ(1, Utils::GetDLLRetainCount(module));
    // ReleaseDLL sets its argument to null, so the old value is kept to ask about afterwards. A
    // reference that is no longer loaded counts -2, not 0.
    ZTNativeDLLRefType* copy = module;
    Utils::ReleaseDLL(module);
    EXPECT_EQ(nullptr, module);
    EXPECT_EQ(-2, Utils::GetDLLRetainCount(copy));
    EXPECT_FALSE(IsLoadedInProcess(TOLVA_TEST_RSRC_MODULE));
}

TEST(Modules, LoadFailures)
{
    const std::string dir = tolva_test::MakeTempDir("mod");
    tolva_test::WriteFile(dir + "/text.so", "no module");
    // A non-null start value shows that a failed load writes null instead of leaving the argument
    // alone.
    ZTNativeDLLRefType* module = reinterpret_cast<ZTNativeDLLRefType*>(&module);
    EXPECT_EQ(eFMIllegalPathRef, Utils::LoadDLL(FM::ZCStPath((dir + "/missing.so").c_str()), module));
    EXPECT_EQ(nullptr, module);
    EXPECT_EQ(-2012, Utils::LoadDLL(FM::ZCStPath((dir + "/text.so").c_str()), module));
    EXPECT_EQ(eFMFileNotFound, Utils::TryLoadDLL(FM::ZCStPath((dir + "/missing").c_str()), module));
    EXPECT_EQ(nullptr, module);
    int local = 0;
    EXPECT_EQ(-2, Utils::GetDLLRetainCount(reinterpret_cast<ZTNativeDLLRefType*>(&local)));
    FM::ZCStPath app;
    EXPECT_EQ(eNoErr, Utils::GetPathToCurrentApplication(app));
    EXPECT_EQ(std::string("test_foundation"), app.GetLeaf().c_str());
}

TEST(Modules, SearchDirectoryScope)
{
    FM::ZCStPath folder(eLocalDomain, eTolvaAppDataFolder);
    {
        // The scope takes a relative path with a leading backslash and Windows separators. The
        // search folder it sets is the native form of that path under folder, and it is gone once
        // the scope ends.
        Utils::ZCStDllSearchDirectory scope(folder, "\\Modules\\AdditionalDLLs_x86");
        FM::ZCStPath expected(folder, "Modules/AdditionalDLLs_x86");
        EXPECT_EQ(std::string(expected.GetNativePathString().c_str()), Platform::GetLibrarySearchFolder());
    }
    EXPECT_EQ("", Platform::GetLibrarySearchFolder());
}

class Dictionary : public testing::Test {
protected:
    void SetUp() override { tolva_test::InstallDictionaryModule(TOLVA_TEST_DICTIONARY_MODULE); }
    void TearDown() override { tolva_test::RemoveDictionaryModule(); }
};

TEST_F(Dictionary, CommonPointersOfOneNameShareOneBlock)
{
    // One object lives on the heap so that it can be destroyed while the other still holds the
    // block.
    auto* first = new Utils::ZCInnerProcessCommonPtr("shared block", 64);
    ASSERT_TRUE(first->IsValid()) << first->GetError();
    Utils::ZCInnerProcessCommonPtr second("shared block", 64);
    void* block = first->GetPtr();
    ASSERT_NE(nullptr, block);
    EXPECT_EQ(block, second.GetPtr());
    EXPECT_EQ(2, first->GetNumUsers());
    {
        // A copy holds the block without a reference of its own.
        Utils::ZCInnerProcessCommonPtr copy(second);
        EXPECT_EQ(block, copy.GetPtr());
    }
    EXPECT_EQ(2, second.GetNumUsers());
    delete first;
    EXPECT_EQ(1, second.GetNumUsers());
    EXPECT_EQ(eNoErr, second.DisposePtr());
    EXPECT_EQ(0, second.GetNumUsers()); // gone from the dictionary
    EXPECT_EQ(nullptr, Utils::ZCInnerProcessCommonPtr("other", 0).GetPtr());
}

TEST_F(Dictionary, ReportListsItems)
{
    Utils::ZCInnerProcessCommonPtr item("reported item", 8);
    ASSERT_NE(nullptr, item.GetPtr());
    const std::string file = tolva_test::MakeTempDir("report") + "/report.txt";
    ASSERT_EQ(eNoErr, item.ReportDictionaryItems(FM::ZCStPath(file.c_str()), "Title"));
    const std::string text = tolva_test::ReadFile(file);
    EXPECT_EQ(0u, text.find("--- !Title\n"));
    EXPECT_NE(std::string::npos, text.find("reported item: \n    value: 8\n"));
    EXPECT_NE(std::string::npos, text.find("    num-users: 1\n"));
}

TEST_F(Dictionary, CachedBundleLoadsItsModuleOnce)
{
    const std::string bundle = BundleWithModule("Cached");
    const std::string module = bundle + "/Contents/Linux64/Cached.so";
    {
        Utils::ZCBundle a, b;
        ASSERT_EQ(eNoErr, a.Load(FM::ZCStPath(bundle.c_str())));
        ASSERT_EQ(eNoErr, b.Load(FM::ZCStPath(bundle.c_str())));
        EXPECT_TRUE(a.IsLoaded());
        EXPECT_EQ(a.GetNativeDLLRef(), b.GetNativeDLLRef());
        // Two bundles on one path share a single load through the dictionary, so the count is 1,
        // where two direct LoadDLL calls would make it 2.
        EXPECT_EQ(1, Utils::GetDLLRetainCount(a.GetNativeDLLRef()));
        auto answer = reinterpret_cast<AnswerFunc>(a.GetFunctionPointerForName("TolvaTestModuleAnswer"));
        ASSERT_NE(nullptr, answer);
        EXPECT_EQ(42, answer());
        // b still uses the module, so it stays loaded until b goes at the end of the scope.
        a.Unload();
        EXPECT_TRUE(IsLoadedInProcess(module));
    }
    EXPECT_FALSE(IsLoadedInProcess(module));

    // With release after use off the module stays for the rest of the process.
    const std::string kept = BundleWithModule("Kept");
    {
        Utils::ZCBundle a, b;
        // Set before Load, and on one of the two bundles; that is enough to keep the module after
        // both are gone.
        a.SetReleaseAfterUser(false);
        ASSERT_EQ(eNoErr, a.Load(FM::ZCStPath(kept.c_str())));
        ASSERT_EQ(eNoErr, b.Load(FM::ZCStPath(kept.c_str())));
    }
    EXPECT_TRUE(IsLoadedInProcess(kept + "/Contents/Linux64/Kept.so"));
}

TEST(DictionaryMissing, ClientsHaveNoItemsAndBundlesLoadAlone)
{
    // This test has no fixture, so it makes sure by itself that no dictionary module is installed.
    tolva_test::RemoveDictionaryModule();
    Utils::ZCInnerProcessCommonPtr item("no dictionary", 8);
    EXPECT_EQ(eSomeThingNotInitailzed, item.GetError());
    EXPECT_EQ(nullptr, item.GetPtr());
    EXPECT_EQ(eFuncPointerNotFound, item.DisposeDictionaryItem("no dictionary"));

    const std::string bundle = BundleWithModule("Alone");
    Utils::ZCBundle b;
    EXPECT_EQ(-2005, b.GetError());
    ASSERT_EQ(eNoErr, b.Load(FM::ZCStPath(bundle.c_str())));
    EXPECT_TRUE(b.IsLoaded());
    // With no dictionary and one bundle on the module, Unload takes it out of the process at once.
    b.Unload();
    EXPECT_FALSE(b.IsLoaded());
    EXPECT_EQ(-2005, b.GetError());
    EXPECT_FALSE(IsLoadedInProcess(bundle + "/Contents/Linux64/Alone.so"));

    Utils::ZCBundle none;
    EXPECT_EQ(-2008, none.Load(FM::ZCStPath((bundle + "/../nothing.bundle").c_str())));
    const std::string empty = tolva_test::MakeBundleFixture("Empty", "none");
    EXPECT_EQ(eBundleExecutableNotFound, none.Load(FM::ZCStPath(empty.c_str())));
}
