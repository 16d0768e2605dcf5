/*
 * Checks that the library's services start, stop and start again: the resource manager, the view
 * layer's window classes and its font object. The first test has a separate probe program load the
 * library file and compares what it prints. The others work in the test process, where loading has
 * already run the start-up. They share that process-wide state, so a test that detaches or
 * switches modules must bring the services back before it ends.
 */
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZCLibraryInit.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformModules.h"
#include "platform/PlatformWindowClasses.h"
#include "support/TestEnvironment.h"
#include "views/PluginViewManager.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;

namespace {

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is returned as the
// leaf.
std::string LibraryLeaf()
{
    std::string path;
    Platform::ModuleFilePath(LibraryInstance(), path);
    return path.substr(path.rfind('/') + 1);
}

size_t ClassesOf(const std::string& leaf)
{
    size_t n = 0;
    // rfind with position 0 tests only the start of the name, so classes under another module's
    // leaf are not counted. The HTML class is matched by its full name instead of by the leaf.
    for (const std::string& name : Platform::RegisteredWindowClasses())
        if (name.rfind(leaf + " Tolva", 0) == 0 || name == PluginViewManager::GetHTMLWindowClassName())
            ++n;
    return n;
}

// The symbol name of one of the library's functions.
std::string SymbolOf(void* function)
{
    Dl_info info{};
    // dladdr returns 0 when no loaded image holds the address, and leaves dli_sname null when no
    // symbol matches it. Both cases give an empty string, which the caller's "_Z" check rejects.
    return dladdr(function, &info) && info.dli_sname ? info.dli_sname : "";
}

} // namespace

TEST(LibraryInit, StartUpAfterDlopenAndShutDownAtUnload)
{
    std::vector<std::string> argv{TOLVA_TEST_LOAD_PROBE, TOLVA_TEST_LIBRARY_FILE};
    // The probe gets these functions as mangled names, taken from the copy loaded here, so a
    // changed signature needs no edit of a hand-written string. The order of the list is the order
    // of the probe's arguments.
    for (void* f : {reinterpret_cast<void*>(&Utils::GetInitFlags), reinterpret_cast<void*>(&GetLibraryInit),
                    reinterpret_cast<void*>(&LibraryInstance), reinterpret_cast<void*>(&DllMain),
                    reinterpret_cast<void*>(&RM::GetResourceManagerObjectCurrent),
                    reinterpret_cast<void*>(&Platform::RegisteredWindowClasses),
                    reinterpret_cast<void*>(&Platform::WindowClassRegistrationCount),
                    reinterpret_cast<void*>(&Platform::LiveFontObjects)}) {
        argv.push_back(SymbolOf(f));
        ASSERT_EQ(0u, argv.back().rfind("_Z", 0)) << argv.back();
    }
    const tolva_test::ProcessResult probe = tolva_test::RunProgram(argv);
    ASSERT_EQ(0, probe.status) << probe.out;
    // Loading starts every service once; detaching stops them, the view
    // classes included; attaching again registers each class once more.
    const std::string expected = "loaded.flags 0x7a40\n"
                                 "loaded.instance-is-handle 1\n"
                                 "loaded.init 1\n"
                                 "loaded.references 1\n"
                                 "loaded.manager 1\n"
                                 "loaded.classes 3\n"
                                 "loaded.registrations 3\n"
                                 "loaded.fonts 1\n"
                                 "detached.flags 0x7a40\n"
                                 "detached.instance-is-handle 1\n"
                                 "detached.init 0\n"
                                 "detached.references 0\n"
                                 "detached.manager 0\n"
                                 "detached.classes 0\n"
                                 "detached.registrations 3\n"
                                 "detached.fonts 0\n"
                                 "attached.flags 0x7a40\n"
                                 "attached.instance-is-handle 1\n"
                                 "attached.init 1\n"
                                 "attached.references 1\n"
                                 "attached.manager 1\n"
                                 "attached.classes 3\n"
                                 "attached.registrations 6\n"
                                 "attached.fonts 1\n";
    // Comparing the whole text also catches extra or reordered lines. Classes go 3, 0, 3 while
    // registrations go 3, 3, 6, because the second number counts registrations made and does not
    // drop when classes are removed. The flags stay readable after the detach.
    EXPECT_EQ(expected, probe.out);
}

TEST(LibraryInit, LoadingStartedTheServices)
{
    EXPECT_EQ(0x7A40u, Utils::GetInitFlags());
    // RTLD_NOLOAD yields a handle only if the library is already in the process, but still adds a
    // reference, which dlclose gives back. The library stays loaded, so the handle value can still
    // be compared.
    void* self = dlopen("libTolvaLib.so.10", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(nullptr, self);
    dlclose(self);
    EXPECT_EQ(self, static_cast<void*>(LibraryInstance()));
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());
    EXPECT_STREQ("TolvaLib", RM::GetResourceManagerObjectCurrentOwnerName());
    EXPECT_EQ(6, RM::GetRuntimeEnviron());
    const std::string leaf = LibraryLeaf();
    EXPECT_TRUE(Platform::IsWindowClassRegistered(leaf + " Tolva Native Window Class"));
    EXPECT_TRUE(Platform::IsWindowClassRegistered(leaf + " Tolva OpenGL Window Class"));
    EXPECT_EQ(3u, ClassesOf(leaf));
    EXPECT_EQ(1, Platform::LiveFontObjects());
    ASSERT_NE(nullptr, GetLibraryInit());
    EXPECT_EQ(1, GetLibraryInit()->GetReferenceCount());
}

TEST(LibraryInit, CountedStartUpAndShutDown)
{
    ZCLibraryInit* init = GetLibraryInit();
    ASSERT_NE(nullptr, init);
    // A second start-up only counts; its options are not stored.
    EXPECT_EQ(eNoErr, init->Init(LibraryInstance(), 0));
    EXPECT_EQ(2, init->GetReferenceCount());
    EXPECT_EQ(0x7A40u, init->GetOptions());
    // Takes the count from 2 back to 1, so the manager must survive this release.
    EXPECT_EQ(eNoErr, init->Release());
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());

    // Process detach disposes the manager before the view classes.
    const std::string leaf = LibraryLeaf();
    // Calling DllMain directly runs the shut-down while the library stays mapped, so its functions
    // can still be called afterwards.
    EXPECT_EQ(1, DllMain(LibraryInstance(), eProcessDetach, nullptr));
    EXPECT_EQ(nullptr, GetLibraryInit());
    EXPECT_EQ(nullptr, RM::GetResourceManagerObjectCurrent());
    EXPECT_EQ(0u, ClassesOf(leaf));
    EXPECT_EQ(0, Platform::LiveFontObjects());
    // With no manager, these calls must report an error code instead of using a null object.
    ZTResContainerType* c = nullptr;
    EXPECT_EQ(eMemNullPointer, RM::OpenResContainer(FM::ZCStPath("/tmp"), 0, c));
    RM::ZSResourceManagerInfo info;
    EXPECT_EQ(eMemNullPointer, RM::GetResourceManagerInfo(info, nullptr));

    // Later tests in this process expect running services, so the attach has to undo the detach
    // above.
    EXPECT_EQ(1, DllMain(LibraryInstance(), eProcessAttach, nullptr));
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());
    EXPECT_EQ(3u, ClassesOf(leaf));
    EXPECT_EQ(1, Platform::LiveFontObjects());
}

TEST(LibraryInit, ReferenceCountsBelowZeroAndOptionsWithoutServices)
{
    // The constructor already counts as one start-up, so two releases lead from 1 through 0 to -1.
    ZCLibraryInit local(LibraryInstance(), 0x40, "Local");
    EXPECT_EQ(1, local.GetReferenceCount());
    local.Release();
    local.Release();
    EXPECT_EQ(-1, local.GetReferenceCount());
    // Nothing was disposed: these options start and stop no service.
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());
    // A start-up from -1 gives 1, not 0: a count below zero is not carried over as a debt.
    local.Init(LibraryInstance(), 0x40);
    EXPECT_EQ(1, local.GetReferenceCount());
    local.Release();
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());
    local.Init(LibraryInstance(), 0x40); // the destructor releases it
}

TEST(LibraryInit, ViewLayerKeepsOneModuleAndReportsFailedRegistrations)
{
    ZTNativeDLLRefType* module = LibraryInstance();
    // This counter only shows new registrations, so an equal value proves that the second Init did
    // not remove and register the same classes again.
    const unsigned before = Platform::WindowClassRegistrationCount();
    EXPECT_EQ(eNoErr, PluginViewManager::Init(module, 0));
    EXPECT_EQ(before, Platform::WindowClassRegistrationCount()); // same module: nothing again

    // Another module's file name re-registers the classes under its leaf.
    ZTNativeDLLRefType* other = nullptr;
    Utils::LoadDLL(FM::ZCStPath(TOLVA_TEST_RSRC_MODULE), other);
    ASSERT_NE(nullptr, other);
    EXPECT_EQ(eNoErr, PluginViewManager::Init(other, 0));
    EXPECT_TRUE(Platform::IsWindowClassRegistered("TestModule.so Tolva Native Window Class"));
    EXPECT_FALSE(Platform::IsWindowClassRegistered(LibraryLeaf() + " Tolva Native Window Class"));
    EXPECT_EQ(1, Platform::LiveFontObjects());

    // Makes one registration fail midway through the switch back to the library's module. Init
    // must report it, and Dispose must still succeed and free the font after such a partial start.
    Platform::FailNextWindowClassRegistration(LibraryLeaf() + " Tolva OpenGL Window Class");
    EXPECT_EQ(eGenericSystemError, PluginViewManager::Init(module, 0));
    EXPECT_EQ(eNoErr, PluginViewManager::Dispose());
    EXPECT_EQ(0, Platform::LiveFontObjects());
    // No module kept and none given: nothing to do.
    const unsigned disposed = Platform::WindowClassRegistrationCount();
    EXPECT_EQ(eNoErr, PluginViewManager::Init(nullptr, 0));
    EXPECT_EQ(disposed, Platform::WindowClassRegistrationCount());
    EXPECT_EQ(0, Platform::LiveFontObjects());
    // Puts the library's own classes back for the other tests. The second module is released only
    // after the view layer has moved off it.
    EXPECT_EQ(eNoErr, PluginViewManager::Init(module, 0));
    EXPECT_EQ(3u, ClassesOf(LibraryLeaf()));
    Utils::ReleaseDLL(other);
}
