#include "platform/PluginViewManagerInit.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformDefaults.h"
#include "platform/PlatformModules.h"
#include "platform/PlatformWindowClasses.h"

#include <mutex>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {

struct ViewLayerState {
    std::recursive_mutex lock;
    ZTNativeDLLRefType* module = nullptr;
    std::vector<std::string> classes;
    Platform::FontObject* dialogFont = nullptr;
};

ViewLayerState& State()
{
    // Never destroyed by the runtime: the shut-down disposes the view layer,
    // at exit after the static objects ended. Freed at unload.
    return Platform::Defaults::NeverDestroyed<ViewLayerState>();
}

std::string ModuleLeaf(ZTNativeDLLRefType* module)
{
    std::string path;
    Platform::ModuleFilePath(module, path);
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

const char* GetHTMLWindowClassName()
{
    return "Tolva HTML Window Class";
}

ZTNativeDLLRefType* GetInitModule()
{
    ViewLayerState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    return s.module;
}

int Init(ZTNativeDLLRefType* module, uint64_t /*options*/)
{
    ViewLayerState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    if (module == s.module)
        return eNoErr;
    if (s.module)
        Dispose();
    s.module = module;
    const std::string leaf = ModuleLeaf(module);
    const std::string names[] = {leaf + " Tolva Native Window Class", leaf + " Tolva OpenGL Window Class",
                                 GetHTMLWindowClassName()};
    for (const std::string& name : names) {
        if (!Platform::RegisterWindowClass(name, module))
            return eGenericSystemError;
        s.classes.push_back(name);
    }
    if (!s.dialogFont)
        s.dialogFont = Platform::CreateFontObject("MS Shell Dlg", -12);
    return eNoErr;
}

int Dispose()
{
    ViewLayerState& s = State();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    int result = eNoErr;
    while (!s.classes.empty()) {
        if (!Platform::UnregisterWindowClass(s.classes.front(), s.module)) {
            result = eGenericSystemError;
            break;
        }
        s.classes.erase(s.classes.begin());
    }
    s.classes.clear();
    Platform::DeleteFontObject(s.dialogFont);
    s.dialogFont = nullptr;
    s.module = nullptr;
    return result;
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
