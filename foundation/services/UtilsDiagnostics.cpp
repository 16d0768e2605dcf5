#include "foundation/UtilsDiagnostics.h"

#include "files/FMFileDialogs.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformSystem.h"

#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace Utils {
namespace {

bool IsFolderAt(const FM::ZCStPath& base, const std::string& relative, FM::ZCStPath& found)
{
    FM::ZCStPath candidate(base, relative.c_str());
    if (!candidate.IsValid() || !candidate.IsFolder(true))
        return false;
    found = candidate;
    return true;
}

} // namespace

bool ObtainSpecificDiagnosticsFolder(const FM::ZCStPath& base, const char* name, FM::ZCStPath& path)
{
    if (name == nullptr || *name == '\0')
        return false;
    return Detail::NoThrow(false, [&] {
        const std::string leaf = std::string("/") + name;
        if (base.IsValid()) {
            const char* places[] = {"../../Plugins/Diagnostics", "../../../Plugins/Diagnostics"};
            for (const char* place : places)
                if (IsFolderAt(base, place + leaf, path))
                    return true;
            if (std::strstr(base.c_str(), "Plug-Ins V") != nullptr) {
                if (IsFolderAt(base, "../Diagnostics" + leaf, path) ||
                    IsFolderAt(base, "../../Diagnostics" + leaf, path))
                    return true;
            }
        }
        FM::ZCStPath preferences(eUserDomain, eTolvaPreferencesFolder);
        return preferences.IsValid() && IsFolderAt(preferences, "Diagnostics" + leaf, path);
    });
}

bool IsExistSpecificDiagnosticsFolder(const FM::ZCStPath& base, const char* name)
{
    FM::ZCStPath found;
    return ObtainSpecificDiagnosticsFolder(base, name, found);
}

int CustomBrowseIRFile(const char* text, const FM::ZCStPath& startFolder, FM::ZCStPath& path, void* parentWindow)
{
    return Detail::NoThrowCode([&] {
        FM::ZCDialogCreationOptions options;
        options.m_Flags = 0x25;
        options.m_FileTypes.push_back(ZCFileType("WAV audio files", "wav", ZCFourCC(".wav"), ZCFourCC("xxxx")));
        options.m_FileTypes.push_back(ZCFileType("Tolva IR files", "tir", ZCFourCC(".tir"), ZCFourCC("xxxx")));
        const bool noText = text == nullptr || *text == '\0';
        options.m_Message = noText ? "" : text;
        options.m_Title = noText ? "Select Impulse Response" : text;
        options.m_DefaultFolder = startFolder;
        options.m_ParentWindow = parentWindow;
        FM::ZCDialogReply reply;
        const int code = FM::SelectFileSystemObjectDialog(options, reply);
        if (code != eNoErr)
            return code;
        if (!reply.m_Chosen)
            return eUserCanceled;
        path = reply.m_Path;
        return path.GetError();
    });
}

int LaunchHelpFile(const FM::ZCStPath& bundle, const char* name)
{
    if (name == nullptr || *name == '\0' || std::strchr(name, '/') != nullptr || std::strchr(name, '\\') != nullptr ||
        std::strstr(name, "..") != nullptr)
        return eFMWrongParameters;
    return Detail::NoThrowCode([&] {
        FM::ZCStPath file(bundle, (std::string("Contents/Resources/") + name + ".pdf").c_str());
        if (file.GetError() == eMemNewFailed)
            return eMemNewFailed;
        if (!file.IsValid() || !file.IsFile(true))
            return eFMFileNotFound;
        return Platform::GetShellOpen().Open(file.GetPosixPathString().c_str());
    });
}

void DebuggerInvoker::invoke()
{
    Platform::RaiseBreakpoint();
}

} // namespace Utils
TOLVA_END_NAMESPACE
