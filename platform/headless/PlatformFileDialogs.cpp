#include "platform/PlatformFileDialogs.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {
std::atomic<IFileDialogs*> g_Backend{nullptr};
} // namespace

IFileDialogs::~IFileDialogs() = default;

ScriptedFileDialogs& GetScriptedFileDialogs()
{
    static ScriptedFileDialogs dialogs;
    return dialogs;
}

IFileDialogs& GetFileDialogs()
{
    IFileDialogs* backend = g_Backend.load();
    return backend ? *backend : GetScriptedFileDialogs();
}

void SetFileDialogs(IFileDialogs* backend)
{
    g_Backend.store(backend);
}

int ScriptedFileDialogs::Show(const FileDialogRequest& request, FileDialogAnswer& answer)
{
    answer = FileDialogAnswer();
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Requests.push_back(request);
    if (m_Script.empty())
        return 0; // no script: the user cancels
    FileDialogScriptStep step = m_Script.front();
    m_Script.pop_front();
    if (step.result != 0)
        return step.result;
    answer.confirmed = step.confirm;
    if (step.confirm)
        answer.path = step.path;
    return 0;
}

void ScriptedFileDialogs::Choose(const std::string& path)
{
    Push(FileDialogScriptStep{0, true, path});
}
void ScriptedFileDialogs::Cancel()
{
    Push(FileDialogScriptStep{});
}
void ScriptedFileDialogs::Fail(int result)
{
    Push(FileDialogScriptStep{result, false, std::string()});
}

void ScriptedFileDialogs::Push(const FileDialogScriptStep& step)
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Script.push_back(step);
}

void ScriptedFileDialogs::Reset()
{
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Script.clear();
    m_Requests.clear();
}

std::vector<FileDialogRequest> ScriptedFileDialogs::Requests() const
{
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Requests;
}

} // namespace Platform
TOLVA_END_NAMESPACE
