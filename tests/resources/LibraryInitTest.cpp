#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCLibraryInit.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformModules.h"
#include "platform/PlatformWindowClasses.h"
#include "platform/PluginViewManagerInit.h"
#include "support/TestEnvironment.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace TOLVA_NAMESPACE;

namespace {

std::string LibraryLeaf()
{
    std::string path;
    Platform::ModuleFilePath(LibraryInstance(), path);
    return path.substr(path.rfind('/') + 1);
}

size_t ClassesOf(const std::string& leaf)
{
    size_t n = 0;
    for (const std::string& name : Platform::RegisteredWindowClasses())
        if (name.rfind(leaf + " Tolva", 0) == 0 || name == PluginViewManager::GetHTMLWindowClassName())
            ++n;
    return n;
}

} // namespace

TEST(LibraryInit, LoadingStartedTheServices)
{
    EXPECT_EQ(0x7A40u, Utils::GetInitFlags());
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
    EXPECT_EQ(eNoErr, init->Release());
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());

    // Process detach disposes the manager before the view classes.
    const std::string leaf = LibraryLeaf();
    EXPECT_EQ(1, DllMain(LibraryInstance(), eProcessDetach, nullptr));
    EXPECT_EQ(nullptr, GetLibraryInit());
    EXPECT_EQ(nullptr, RM::GetResourceManagerObjectCurrent());
    EXPECT_EQ(0u, ClassesOf(leaf));
    EXPECT_EQ(0, Platform::LiveFontObjects());
    ZTResContainerType* c = nullptr;
    EXPECT_EQ(eMemNullPointer, RM::OpenResContainer(FM::ZCStPath("/tmp"), 0, c));
    RM::ZSResourceManagerInfo info;
    EXPECT_EQ(eMemNullPointer, RM::GetResourceManagerInfo(info, nullptr));

    EXPECT_EQ(1, DllMain(LibraryInstance(), eProcessAttach, nullptr));
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());
    EXPECT_EQ(3u, ClassesOf(leaf));
    EXPECT_EQ(1, Platform::LiveFontObjects());
}

TEST(LibraryInit, ReferenceCountsBelowZeroAndOptionsWithoutServices)
{
    ZCLibraryInit local(LibraryInstance(), 0x40, "Local");
    EXPECT_EQ(1, local.GetReferenceCount());
    local.Release();
    local.Release();
    EXPECT_EQ(-1, local.GetReferenceCount());
    // Nothing was disposed: these options start and stop no service.
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());
    local.Init(LibraryInstance(), 0x40);
    EXPECT_EQ(1, local.GetReferenceCount());
    local.Release();
    EXPECT_NE(nullptr, RM::GetResourceManagerObjectCurrent());
    local.Init(LibraryInstance(), 0x40); // the destructor releases it
}

TEST(LibraryInit, ViewLayerKeepsOneModuleAndReportsFailedRegistrations)
{
    ZTNativeDLLRefType* module = LibraryInstance();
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

    Platform::FailNextWindowClassRegistration(LibraryLeaf() + " Tolva OpenGL Window Class");
    EXPECT_EQ(eGenericSystemError, PluginViewManager::Init(module, 0));
    EXPECT_EQ(eNoErr, PluginViewManager::Dispose());
    EXPECT_EQ(0, Platform::LiveFontObjects());
    EXPECT_EQ(eNoErr, PluginViewManager::Init(module, 0));
    EXPECT_EQ(3u, ClassesOf(LibraryLeaf()));
    Utils::ReleaseDLL(other);
}
