#pragma once
// Every folder a fuzz target's library calls may write to, below one root:
// HOME, the XDG folders and the machine-wide folder root.
#include "platform/PlatformFolders.h"

#include <stdlib.h>

#include <filesystem>

namespace tolva_fuzz {

inline void UseFoldersBelow(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "home");
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "home/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root / "home/.local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root / "home/.cache").c_str(), 1);
    TOLVA_NAMESPACE::Platform::SetMachineFolderRoot((root / "machine").c_str());
}

} // namespace tolva_fuzz
