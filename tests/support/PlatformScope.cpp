/*
 * Saves the installed services in the initializer list, before the reset drops them, and resets
 * before restoring so that the reset cannot undo the restore.
 */
#include "support/PlatformScope.h"

namespace tolva_test {

namespace Platform = TOLVA_NAMESPACE::Platform;

PlatformScope::PlatformScope() : m_saved(Platform::GetPlatformServices())
{
    Platform::ResetForTests();
    Platform::SetShellOpen(&m_shellOpen);
}

PlatformScope::~PlatformScope()
{
    Platform::ResetForTests();
    Platform::SetPlatformServices(m_saved);
}

Platform::ScriptedFileDialogs& PlatformScope::FileDialogs()
{
    return Platform::GetScriptedFileDialogs();
}

} // namespace tolva_test
