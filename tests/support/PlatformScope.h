#pragma once
// A fresh platform for one test: every backend uninstalled and every default
// back at its start state (Platform::ResetForTests), and a recording shell
// open installed so that no test starts the desktop's opener. The destructor
// resets again and reinstalls what was installed before, so scopes nest.
// TestMain wraps every test in one; a test that installs its own backends
// may open another around them.
#include "platform/PlatformDesktop.h"
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformServices.h"

namespace tolva_test {

class PlatformScope {
public:
    PlatformScope();
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

    // What the shell was asked to open during the scope.
    TOLVA_NAMESPACE::Platform::RecordingShellOpen& ShellOpen() { return m_shellOpen; }
    TOLVA_NAMESPACE::Platform::ScriptedFileDialogs& FileDialogs();

private:
    TOLVA_NAMESPACE::Platform::PlatformServices m_saved;
    TOLVA_NAMESPACE::Platform::RecordingShellOpen m_shellOpen;
};

} // namespace tolva_test
