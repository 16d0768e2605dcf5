#pragma once
// The layout of a plug-in bundle folder: "<name>.bundle/Contents" with the
// native-code folders ("Linux64", "Linux32") and "Resources".
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace FM {

// Not a bundle folder (no name in the error table).
constexpr int eNotABundle = -2008;

TOLVA_API bool IsBundleExtension(const char* extension);
// By the extension only; nothing is checked on disk.
TOLVA_API bool IsBundlePath(const ZCStPath& path);
TOLVA_API bool IsBundlePath(const ZTPathType* path);
// Bundle extension, an existing folder and (for the path object) no shortcut.
TOLVA_API bool IsExistingBundle(const ZCStPath& path);
TOLVA_API bool IsExistingBundle(const ZTPathType* path);

// The folder of this system's native module: "Contents/Linux64".
TOLVA_API int GetPathToBundleDLLFolder(const ZCStPath& bundle, ZCStPath& out);
TOLVA_API int GetPathToBundleLinux32Folder(const ZCStPath& bundle, ZCStPath& out);
TOLVA_API int GetPathToBundleLinux64Folder(const ZCStPath& bundle, ZCStPath& out);
TOLVA_API int GetPathToBundleResourcesFolder(const ZCStPath& bundle, ZCStPath& out);
// "<bundle>/Contents/Linux64/<base name>.so": 0, -2008 for no existing
// bundle, -2007 when the module is missing (out keeps its path).
TOLVA_API int GetPathToBundleMainExecutable(const ZCStPath& bundle, ZCStPath& out);
// The bundle three levels above a module: 0, or -2008 (out keeps the path).
TOLVA_API int GetPathToBundleGivenMainExecutable(const ZCStPath& module, ZCStPath& out);

} // namespace FM
TOLVA_END_NAMESPACE
