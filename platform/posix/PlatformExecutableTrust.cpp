#include "platform/PlatformExecutableTrust.h"

#include <string>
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
    try {
        std::string folder(path);
        folder.erase(folder.find_last_of('/'));
        if (folder.empty())
            folder = "/";
        struct stat dir {};
        return ::stat(folder.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode) && (dir.st_mode & (S_IWGRP | S_IWOTH)) == 0;
    } catch (...) {
        return false;
    }
}

} // namespace Platform
TOLVA_END_NAMESPACE
