#include "platform/PlatformFolders.h"

#include "platform/PlatformDefaults.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <pwd.h>
#include <unistd.h>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace {

std::mutex& OverrideLock()
{
    static std::mutex lock;
    return lock;
}

std::string* Overrides()
{
    static std::string table[static_cast<int>(EFolder::eCount)];
    return table;
}

bool HasOverride(EFolder folder, std::string& out)
{
    std::lock_guard<std::mutex> guard(OverrideLock());
    const std::string& text = Overrides()[static_cast<int>(folder)];
    if (text.empty())
        return false;
    out = text;
    return true;
}

// An environment value, only when it is an absolute path (as XDG requires).
bool AbsoluteEnv(const char* name, std::string& out)
{
    const char* v = std::getenv(name);
    if (!v || v[0] != '/')
        return false;
    out = v;
    return true;
}

bool Home(std::string& out)
{
    if (AbsoluteEnv("HOME", out))
        return true;
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] == '/') {
        out = result->pw_dir;
        return true;
    }
    return false;
}

bool BelowHome(const char* sub, std::string& out)
{
    if (!Home(out))
        return false;
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    out += sub;
    return true;
}

// Machine-wide folders move below a root when one is set (tests), so tests
// never touch the real /var/lib.
std::mutex g_machineRootLock;
std::string g_machineRoot;

std::string MachineFolder(const char* path)
{
    std::lock_guard<std::mutex> lock(g_machineRootLock);
    if (g_machineRoot.empty())
        return path;
    return g_machineRoot + path;
}

void TrimTrailingSeparators(std::string& text)
{
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
}

class PosixFolders final : public IFolders {
public:
    bool FolderText(EFolder folder, std::string& out) override;
};

} // namespace

IFolders::~IFolders() = default;

IFolders& Defaults::Folders()
{
    return Defaults::NeverDestroyed<PosixFolders>();
}

void Defaults::ResetFolders()
{
    ClearFolderOverrides();
}

bool GetFolderText(EFolder folder, std::string& out)
{
    return GetFolders().FolderText(folder, out);
}

void SetMachineFolderRoot(const char* root)
{
    std::lock_guard<std::mutex> lock(g_machineRootLock);
    g_machineRoot = root ? root : "";
    while (g_machineRoot.size() > 1 && g_machineRoot.back() == '/')
        g_machineRoot.pop_back();
    if (g_machineRoot == "/")
        g_machineRoot.clear();
}

bool PosixFolders::FolderText(EFolder folder, std::string& out)
{
    out.clear();
    if (folder < EFolder::eUserRoamingAppData || folder >= EFolder::eCount)
        return false;
    bool found = HasOverride(folder, out);
    if (!found) {
        switch (folder) {
        case EFolder::eUserRoamingAppData:
            found = AbsoluteEnv("XDG_CONFIG_HOME", out) || BelowHome("/.config", out);
            break;
        case EFolder::eUserLocalAppData:
            found = AbsoluteEnv("XDG_DATA_HOME", out) || BelowHome("/.local/share", out);
            break;
        case EFolder::eUserCache:
            found = AbsoluteEnv("XDG_CACHE_HOME", out) || BelowHome("/.cache", out);
            break;
        case EFolder::eMachineAppData:
        case EFolder::eSharedPublicData:
            out = MachineFolder("/var/lib");
            found = true;
            break;
        case EFolder::eUserDesktop:
            found = AbsoluteEnv("XDG_DESKTOP_DIR", out) || BelowHome("/Desktop", out);
            break;
        case EFolder::eCommonDesktop:
            found = false;
            break;
        case EFolder::eTemporary:
            found = AbsoluteEnv("TMPDIR", out);
            if (!found) {
                out = "/tmp";
                found = true;
            }
            break;
        case EFolder::eSystem:
            out = MachineFolder("/usr/lib");
            found = true;
            break;
        case EFolder::eUserProfile:
            found = Home(out);
            break;
        case EFolder::eSystemDrive:
            out.assign(1, '/');
            found = true;
            break;
        case EFolder::eCurrent: {
            std::vector<char> buffer(4096);
            while (!getcwd(buffer.data(), buffer.size())) {
                if (errno != ERANGE || buffer.size() > (1u << 20))
                    return false;
                buffer.resize(buffer.size() * 2);
            }
            out = buffer.data();
            found = true;
            break;
        }
        default:
            found = false;
            break;
        }
    }
    if (!found) {
        out.clear();
        return false;
    }
    TrimTrailingSeparators(out);
    return true;
}

void SetFolderOverride(EFolder folder, const char* text)
{
    if (folder < EFolder::eUserRoamingAppData || folder >= EFolder::eCount)
        return;
    std::lock_guard<std::mutex> guard(OverrideLock());
    Overrides()[static_cast<int>(folder)] = text ? text : "";
}

void ClearFolderOverrides()
{
    std::lock_guard<std::mutex> guard(OverrideLock());
    for (int i = 0; i < static_cast<int>(EFolder::eCount); ++i)
        Overrides()[i].clear();
}

} // namespace Platform
TOLVA_END_NAMESPACE
