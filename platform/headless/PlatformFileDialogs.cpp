/*
 * Answers file dialogs from a script: Choose, Cancel and Fail queue steps through Push, and Show
 * asks m_Service for a step instead of opening a dialog.
 */
#include "platform/PlatformFileDialogs.h"

#include "platform/PlatformDefaults.h"

TOLVA_BEGIN_NAMESPACE
namespace Platform {

IFileDialogs::~IFileDialogs() = default;

ScriptedFileDialogs& GetScriptedFileDialogs()
{
    return Defaults::NeverDestroyed<ScriptedFileDialogs>();
}

IFileDialogs& Defaults::FileDialogs()
{
    return GetScriptedFileDialogs();
}

int ScriptedFileDialogs::Show(const FileDialogRequest& request, FileDialogAnswer& answer)
{
    // Clearing the answer first means that a failed or cancelled dialog never leaves an earlier
    // path in it.
    answer = FileDialogAnswer();
    const FileDialogScriptStep step = m_Service.Ask(request);
    // A nonzero result is a failure and goes straight back. A cancelled dialog returns 0 with
    // confirmed false.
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
    m_Service.Push(step);
}

void ScriptedFileDialogs::Reset()
{
    m_Service.Reset();
}

std::vector<FileDialogRequest> ScriptedFileDialogs::Requests() const
{
    return m_Service.Requests();
}

} // namespace Platform
TOLVA_END_NAMESPACE
