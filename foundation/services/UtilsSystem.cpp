#include "foundation/UtilsSystem.h"

#include "files/FMBundles.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformModuleResources.h"
#include "platform/PlatformRegistry.h"
#include "platform/PlatformSystem.h"
#include "platform/PlatformWindows.h"

#include <cstdlib>
#include <ostream>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
namespace {

short Cut16(int v)
{
    return static_cast<short>(v);
}

ZURect<short> ToRect(const Platform::ScreenRect& r)
{
    return ZURect<short>(Cut16(r.top), Cut16(r.left), Cut16(r.bottom), Cut16(r.right));
}

// One text of the module's version entries; -29 when missing or empty.
int VersionText(const Platform::ModuleResourceTable& table, const char* name, std::string& out)
{
    const Platform::ModuleResourceEntry* e = table.Find("VERSION", name);
    if (e == nullptr || e->size == 0)
        return eValueNotFound;
    out.assign(reinterpret_cast<const char*>(table.Bytes(*e)), e->size);
    return eNoErr;
}

// "%NAME%" replaced by the environment's value; an unknown name stays as it is.
std::string ExpandEnvironment(const std::string& text)
{
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('%', i);
        const std::size_t close = open == std::string::npos ? open : text.find('%', open + 1);
        if (close == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        const std::string name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value != nullptr)
            out += value;
        else
            out.append(text, open, close - open + 1);
        i = close + 1;
    }
    return out;
}

int RawFigures(bool virtualSpace, uint64_t& total, uint64_t& available, uint64_t& used)
{
    Platform::MemoryStatus s;
    Platform::GetMemoryStatus(s);
    total = virtualSpace ? s.totalVirtual : s.totalPageFile;
    available = virtualSpace ? s.availableVirtual : s.availablePageFile;
    used = total >= available ? total - available : 0;
    return eNoErr;
}

} // namespace

int CopyStringToClipboard(const char* text)
{
    if (text == nullptr || *text == '\0')
        return eNoErr;
    static const int task = 0;
    if (!Platform::OpenClipboard(&task))
        return eNoErr;
    Platform::EmptyClipboard();
    // The clipboard is closed again even when the text finds no memory.
    const int code = Detail::NoThrowCode([&] {
        Platform::SetClipboardText(text);
        return eNoErr;
    });
    Platform::CloseClipboard();
    return code;
}

int GetPhysicalMemoryRawData(uint64_t& total, uint64_t& available, uint64_t& used)
{
    return RawFigures(false, total, available, used);
}

int GetVirtualMemoryRawData(uint64_t& total, uint64_t& available, uint64_t& used)
{
    return RawFigures(true, total, available, used);
}

int GetNormalizedMemoryUsagePercent(double& percent, bool virtualSpace)
{
    uint64_t total = 0, available = 0, used = 0;
    if (virtualSpace)
        GetVirtualMemoryRawData(total, available, used);
    else
        GetPhysicalMemoryRawData(total, available, used);
    double free = total == 0 ? 0.0 : double(available) * 100.0 / double(total);
    if (free > 100.0)
        free = 100.0;
    if (virtualSpace) {
        const double m = free < 7.0 ? double(int(free)) : 7.0;
        free = (free - m) / (100.0 - m) * 100.0;
    }
    percent = 100.0 - free;
    return eNoErr;
}

std::ostream& ReportProcessMemory(std::ostream& stream)
{
    Platform::MemoryStatus s;
    Platform::GetMemoryStatus(s);
    const double mb = 1048576.0;
    stream << "free memory: physical: " << double(s.availablePhysical) / mb << " MB; "
           << "paging file: " << double(s.availablePageFile) / mb << " MB; "
           << "virtual: " << double(s.availableVirtual) / mb << " MB;" << '\n';
    return stream;
}

void GetScreenRectInPixels(ZURect<short>& rect)
{
    rect = ZURect<short>();
    // Without memory for the list the rectangle stays empty.
    Detail::NoThrowCode([&] {
        const std::vector<Platform::ScreenRect> screens = Platform::GetScreens();
        if (!screens.empty()) {
            rect.bottom = Cut16(screens[0].bottom - screens[0].top);
            rect.right = Cut16(screens[0].right - screens[0].left);
        }
        return eNoErr;
    });
}

void GetAllScreensRectsInPixels(std::vector<ZURect<short>>& rects)
{
    Detail::NoThrowCode([&] {
        for (const Platform::ScreenRect& s : Platform::GetScreens())
            rects.push_back(ToRect(s));
        return eNoErr;
    });
}

Platform::PlatformWindow* FindMainWindow(int processId)
{
    // Every window of this layer belongs to this process.
    if (processId != Platform::CurrentProcessId())
        return nullptr;
    return Detail::NoThrow<Platform::PlatformWindow*>(nullptr, [&]() -> Platform::PlatformWindow* {
        for (Platform::WindowHandle w : Platform::TopLevelWindows())
            if (Platform::GetWindowOwner(w) == nullptr && Platform::IsWindowVisible(w))
                return w;
        return nullptr;
    });
}

int GetVersionString(const FM::ZCStPath& path, ZCFixedStringBase& text, bool withoutPrivateBuild)
{
    return Detail::NoThrowCode([&] {
        FM::ZCStPath module(path);
        if (module.GetError() == eMemNewFailed)
            return eMemNewFailed;
        if (FM::IsBundlePath(path)) {
            const int code = FM::GetPathToBundleMainExecutable(path, module);
            if (code != eNoErr)
                return code;
        }
        Platform::ModuleResourceTable table;
        if (int code = table.Open(module.GetPosixPathString().c_str()); code != eNoErr)
            return code;
        bool any = false;
        for (const Platform::ModuleResourceEntry& e : table.Entries())
            any = any || e.type == "VERSION";
        if (!any)
            return eMemNullPointer;
        std::string value;
        if (int code = VersionText(table, "FileVersion", value); code != eNoErr)
            return code;
        text = value.c_str();
        if (!withoutPrivateBuild) {
            std::string build;
            if (int code = VersionText(table, "PrivateBuild", build); code != eNoErr)
                return code;
            text << ' ' << build.c_str();
        }
        return eNoErr;
    });
}

int RunKeyboardViewer()
{
    return Detail::NoThrowCode([&] {
        using namespace Platform::Registry;
        LoadMachineFileOnce();
        EValueType type = eString;
        std::string bytes;
        int code = QueryValue(eLocalMachine, eDefaultView,
                              "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Accessibility\\ATs\\osk", "StartExe",
                              type, bytes);
        if (code != eNoErr)
            return code;
        if (type != eExpandString)
            return eGenericErr;
        const std::size_t nul = bytes.find('\0');
        if (nul != std::string::npos)
            bytes.resize(nul);
        const std::string program = ExpandEnvironment(bytes);
        if (program.size() > 259)
            return eFMPathTooLong;
        if (program.empty() || program[0] != '/')
            return eFMIllegalPathRef;
        return Platform::SpawnDetached({program});
    });
}

int GetCurrentProcessID()
{
    return Platform::CurrentProcessId();
}

void DefaultSystemBeep()
{
    Platform::PlayBeep(Platform::EBeep::eExclamation);
}

bool IsVista()
{
    return false;
}

bool IsVistaOrAbove()
{
    return true;
}

int GetHashFromString(const char* text, int& hash)
{
    const ZCFixedString<127> bounded(text != nullptr ? text : "");
    uint32_t h = 0x811C9DC5u;
    for (const char* p = bounded.begin(); p != bounded.end(); ++p) {
        h ^= static_cast<unsigned char>(*p);
        h *= 0x01000193u;
    }
    hash = static_cast<int>(h);
    return eNoErr;
}

} // namespace Utils
TOLVA_END_NAMESPACE
