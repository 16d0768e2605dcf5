#pragma once
// Start-up and shut-down of the view layer: the view window classes and the
// default dialog font of the module that hosts the library.
#include "foundation/TolvaNamespace.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
struct ZTNativeDLLRefType;
namespace PluginViewManager {

// 0 at once for the module already kept; another module is first disposed.
// Registers "<module leaf> Tolva Native Window Class", "<module leaf> Tolva
// OpenGL Window Class" and the HTML window class and creates the default
// dialog font; -2000 when a registration fails. The options are not read.
TOLVA_API int Init(ZTNativeDLLRefType* module, uint64_t options);
// Unregisters what Init registered and deletes the font; -2000 when an
// unregistration fails (the font is deleted and the module forgotten anyway).
TOLVA_API int Dispose();

// What Init keeps (tests and the view layer).
TOLVA_API ZTNativeDLLRefType* GetInitModule();
TOLVA_API const char* GetHTMLWindowClassName();

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
