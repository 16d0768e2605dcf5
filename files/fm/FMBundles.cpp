/*
 * Recognises bundles by their extension and derives paths inside them by joining fixed relative
 * parts to the bundle's path. The path functions return an error code and fill out. The folder
 * lookups make no existence check of their own, while the main executable lookup tests both the
 * bundle and the file it arrives at. The last function goes the other way, from a module back to
 * its bundle.
 */
#include "files/FMBundles.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformBundleLayout.h"

TOLVA_BEGIN_NAMESPACE
namespace FM {

namespace {

int Below(const ZCStPath& bundle, const char* relative, ZCStPath& out)
{
    out = ZCStPath(bundle, relative);
    return out.GetError();
}

} // namespace

bool IsBundleExtension(const char* extension)
{
    return IsSameExtension(extension, "bundle");
}

bool IsBundlePath(const ZTPathType* path)
{
    ZCFixedString<255> extension;
    return path && IsBundleExtension(GetExtension(path, extension));
}

bool IsBundlePath(const ZCStPath& path)
{
    return IsBundlePath(path.GetPathRef());
}

bool IsExistingBundle(const ZTPathType* path)
{
    return IsBundlePath(path) && IsFolder(path);
}

// A link does not count as a bundle here, even when its name has the right extension.
bool IsExistingBundle(const ZCStPath& path)
{
    return IsBundlePath(path) && !path.IsFileSystemLink() && path.IsFolder();
}

int GetPathToBundleDLLFolder(const ZCStPath& bundle, ZCStPath& out)
{
    ZCFixedString<63> relative("Contents/");
    relative.append(Platform::kBundleNativeCodeFolder);
    return Below(bundle, relative.c_str(), out);
}

int GetPathToBundleLinux32Folder(const ZCStPath& bundle, ZCStPath& out)
{
    return Below(bundle, "Contents/Linux32", out);
}

int GetPathToBundleLinux64Folder(const ZCStPath& bundle, ZCStPath& out)
{
    return Below(bundle, "Contents/Linux64", out);
}

int GetPathToBundleResourcesFolder(const ZCStPath& bundle, ZCStPath& out)
{
    return Below(bundle, "Contents/Resources", out);
}

int GetPathToBundleMainExecutable(const ZCStPath& bundle, ZCStPath& out)
{
    if (!IsExistingBundle(bundle))
        return eNotABundle;
    ZCStPath folder;
    if (int err = GetPathToBundleDLLFolder(bundle, folder))
        return err;
    ZCFixedString<1023> name(bundle.GetBase().c_str());
    name.append(Platform::kNativeModuleSuffix);
    if (int err = Below(folder, name.c_str(), out))
        return err;
    // At this point out already holds the candidate path, so callers must go by the return value
    // and not by out.
    if (out.IsFileSystemLink() || !out.IsFile())
        return eBundleExecutableNotFound;
    return eNoErr;
}

int GetPathToBundleGivenMainExecutable(const ZCStPath& module, ZCStPath& out)
{
    // The three steps up drop the file name, the native code folder and Contents; the result is
    // then judged by its extension alone.
    if (int err = Below(module, "../../..", out))
        return err;
    return IsBundlePath(out) ? eNoErr : eNotABundle;
}

} // namespace FM
TOLVA_END_NAMESPACE
