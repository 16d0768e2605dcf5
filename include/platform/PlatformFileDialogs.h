#pragma once
// The file and folder dialogs behind a narrow interface. The headless backend
// records every request and answers from a script; with no script it cancels.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformScriptedService.h"
#include "platform/PlatformServices.h"

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

struct FileDialogFilter {
    std::string name;    // "XPS files (*.xps)"
    std::string pattern; // "*.xps"
};

enum class EFileDialogKind : int { eSave, eOpen, eFolderTree };

struct FileDialogRequest {
    EFileDialogKind kind = EFileDialogKind::eOpen;
    std::string title;
    std::string message;     // the caller's prompt; the dialogs do not show it
    std::uint32_t flags = 0; // the caller's raw option word
    std::string defaultName;
    std::string defaultFolder;       // empty when none was given
    bool forceDefaultFolder = false; // start there even when another folder is remembered
    std::string defaultExtension;
    std::vector<FileDialogFilter> filters;
    bool pickFolders = false;
    bool fileSystemOnly = false;
    void* parentWindow = nullptr;
};

struct FileDialogAnswer {
    bool confirmed = false;
    std::string path; // UTF-8, the confirmed choice
};

class TOLVA_API IFileDialogs {
public:
    virtual ~IFileDialogs();
    // 0 when the dialog ran (confirmed or cancelled); a negative code when the
    // dialog could not be created or shown.
    virtual int Show(const FileDialogRequest& request, FileDialogAnswer& answer) = 0;
};

// The backend in use: GetFileDialogs and SetFileDialogs in
// PlatformServices.h (the scripted one unless a host installed another).

struct FileDialogScriptStep {
    int result = 0;       // non-zero: the dialog fails with this code
    bool confirm = false; // false: the user cancels
    std::string path;     // the item the user chooses
};

class TOLVA_API ScriptedFileDialogs : public IFileDialogs {
public:
    int Show(const FileDialogRequest& request, FileDialogAnswer& answer) override;

    void Choose(const std::string& path);
    void Cancel();
    void Fail(int result);
    void Push(const FileDialogScriptStep& step);
    // Forgets the script and the recorded requests.
    void Reset();
    std::vector<FileDialogRequest> Requests() const;

private:
    // The empty script answers a cancelled dialog.
    ScriptedService<FileDialogRequest, FileDialogScriptStep> m_Service;
};

TOLVA_API ScriptedFileDialogs& GetScriptedFileDialogs();

} // namespace Platform
TOLVA_END_NAMESPACE
