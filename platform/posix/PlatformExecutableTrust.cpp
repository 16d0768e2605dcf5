#include "platform/PlatformExecutableTrust.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

bool IsTrustedExecutable(const char* path)
{
    if (path == nullptr || path[0] != '/')
        return false;
    struct stat file {};
    if (::lstat(path, &file) != 0 || !S_ISREG(file.st_mode))
        return false;
    const uid_t me = ::geteuid();
    if ((file.st_uid != 0 && file.st_uid != me) || (file.st_mode & (S_IWGRP | S_IWOTH)) != 0 ||
        (file.st_mode & S_IXUSR) == 0)
        return false;
    const char* slash = std::strrchr(path, '/');
    const std::size_t length = slash == path ? 1 : static_cast<std::size_t>(slash - path);
    char folder[PATH_MAX];
    if (length >= sizeof folder)
        return false;
    std::memcpy(folder, path, length);
    folder[length] = '\0';
    struct stat dir {};
    return ::stat(folder, &dir) == 0 && S_ISDIR(dir.st_mode) && (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace Platform
TOLVA_END_NAMESPACE
