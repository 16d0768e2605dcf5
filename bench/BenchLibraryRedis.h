#pragma once
// Starts a bench redis-server where the library's own Redis client finds it:
// the configuration file below a temporary machine folder.
#include "bench/BenchRedisServer.h"
#include "platform/PlatformFolders.h"
#include "remote/ZCRedisClient.h"

#include <boost/filesystem.hpp>

#include <cstdio>
#include <string>

namespace tolva_bench {

inline bool StartForLibraryClient(RedisBenchServer& server)
{
    const std::string root = server.Folder() + "/root";
    TOLVA_NAMESPACE::Platform::SetMachineFolderRoot(root.c_str());
    const std::string config = TOLVA_NAMESPACE::Redis::ZCRedisClient::get_default_config_file_path().c_str();
    boost::system::error_code ec;
    boost::filesystem::create_directories(boost::filesystem::path(config).parent_path(), ec);
    if (!server.Start(config)) {
        std::fprintf(stderr, "could not start redis-server\n");
        return false;
    }
    return true;
}

// Removes the temporary machine folder again.
inline void EndLibraryClient(RedisBenchServer& server)
{
    boost::system::error_code ec;
    boost::filesystem::remove_all(server.Folder() + "/root", ec);
    TOLVA_NAMESPACE::Platform::SetMachineFolderRoot(nullptr);
}

} // namespace tolva_bench
