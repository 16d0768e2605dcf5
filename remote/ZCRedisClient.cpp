#include "remote/ZCRedisClient.h"

#include "files/FMSystemFolders.h"
#include "files/ZCStFile.h"
#include "foundation/UtilsDLL.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZUDiagnosticLine.h"
#include "foundation/ZUNoThrow.h"

#include <boost/filesystem.hpp>
#include <boost/regex.hpp>
#include <hiredis/hiredis.h>
#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sstream>
#include <unistd.h>
#include <vector>

#ifndef TOLVA_BUILD_CONFIGURATION
#define TOLVA_BUILD_CONFIGURATION "Unknown"
#endif

TOLVA_BEGIN_NAMESPACE
namespace Redis {

namespace {

namespace fs = boost::filesystem;

const char kInstanceCounter[] = "tl:instance_counter";
const char kActiveInstances[] = "tl:active_instances";
const char kDeactiveInstances[] = "tl:deactive_instances";
constexpr std::uintmax_t kMaxDataBytes = 64u * 1024u * 1024u;

int CompilerVersion()
{
#if defined(__clang__)
    return __clang_major__ * 10000 + __clang_minor__ * 100 + __clang_patchlevel__;
#else
    return __GNUC__ * 10000 + __GNUC_MINOR__ * 100 + __GNUC_PATCHLEVEL__;
#endif
}

// Quotes around a value are the file's, not the value's.
void Unquote(std::string& text)
{
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
}

// The text of a scalar entry of the map; false when missing or not a scalar.
bool Entry(const YAML::Node& map, const char* key, std::string& out)
{
    const YAML::Node node = map[key];
    if (!node.IsDefined() || !node.IsScalar())
        return false;
    out = node.Scalar();
    return true;
}

struct DataRoots {
    std::mutex mutex;
    std::vector<fs::path> added;
};

DataRoots& Roots()
{
    // An ordinary static: the shut-down reads no data root.
    static DataRoots roots;
    return roots;
}

// True when path lies at or below root, element by element.
bool IsBelow(const fs::path& path, const fs::path& root)
{
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (r->string() == "." && std::next(r) == root.end())
            break; // a trailing separator
        if (p == path.end() || *p != *r)
            return false;
    }
    return true;
}

// The file a data place names, checked against the roots; -1017 when it is refused.
int ResolveDataPath(const std::string& text, fs::path& out)
{
    if (text.empty() || text.find('\0') != std::string::npos)
        return eFMWrongParameters;
    const fs::path given(text);
    for (const fs::path& element : given)
        if (element.string() == "..")
            return eFMWrongParameters;
    if (given.filename_is_dot() || given.filename_is_dot_dot() || !given.has_filename())
        return eFMWrongParameters;

    fs::path dataFolder(ZCRedisClient::get_data_folder().c_str());
    if (dataFolder.empty())
        return eFMWrongParameters;
    std::vector<fs::path> roots{dataFolder};
    {
        std::lock_guard<std::mutex> lock(Roots().mutex);
        roots.insert(roots.end(), Roots().added.begin(), Roots().added.end());
    }
    fs::path full;
    if (given.is_relative()) {
        full = dataFolder / given;
    } else {
        full = given;
        bool inside = false;
        for (const fs::path& root : roots)
            inside = inside || IsBelow(full.lexically_normal(), root.lexically_normal());
        if (!inside)
            return eFMWrongParameters;
    }
    boost::system::error_code ec;
    const fs::file_status status = fs::symlink_status(full, ec);
    if (fs::is_symlink(status))
        return eFMWrongParameters;
    if (fs::exists(status) && !fs::is_regular_file(status))
        return eFMWrongParameters;
    const fs::path parent = fs::canonical(full.parent_path(), ec);
    if (ec)
        return eFMFileNotFound;
    bool inside = false;
    for (const fs::path& root : roots) {
        boost::system::error_code rootError;
        const fs::path real = fs::canonical(root, rootError);
        inside = inside || (!rootError && IsBelow(parent, real));
    }
    if (!inside)
        return eFMWrongParameters;
    out = parent / full.filename();
    return eNoErr;
}

int ReadDataFile(const std::string& text, std::string& out)
{
    fs::path file;
    if (int error = ResolveDataPath(text, file))
        return error;
    boost::system::error_code ec;
    if (!fs::exists(file, ec))
        return eFMFileNotFound;
    if (fs::file_size(file, ec) > kMaxDataBytes)
        return eFMWrongParameters;
    FM::ZCStFileRead reader(FM::ZCStPath(file.string().c_str()));
    std::string bytes;
    int error = reader.ReadToStdString(bytes);
    if (error == eNoErr)
        out.swap(bytes);
    return error;
}

int WriteDataFile(const std::string& text, const char* bytes, std::size_t length)
{
    if (length > kMaxDataBytes)
        return eFMWrongParameters;
    fs::path file;
    if (int error = ResolveDataPath(text, file))
        return error;
    Utils::ZCStMemObj memory(bytes, std::uint32_t(length));
    if (memory.GetPtrSize() != length)
        return eMemNewFailed;
    return FM::WriteFileFromZCStMemObj(FM::ZCStPath(file.string().c_str()), memory);
}

} // namespace

bool ParseRedisServerConfig(const std::string& text, ZTRedisServerConfig& out)
{
    return Detail::NoThrow(false, [&] {
        // Perl syntax: "^" matches at the start of every line.
        static const boost::regex port("^\\s*port\\s+(\\d+)", boost::regex::perl);
        static const boost::regex bind("^\\s*bind\\s+([\\w.]+)", boost::regex::perl);
        static const boost::regex password("^\\s*requirepass\\s+(\\S+)", boost::regex::perl);
        static const boost::regex deadline("^\\s*#\\s*tolva-reply-deadline-ms\\s+(\\d+)", boost::regex::perl);
        static const boost::regex replyBytes("^\\s*#\\s*tolva-max-reply-bytes\\s+(\\d+)", boost::regex::perl);
        static const boost::regex queue("^\\s*#\\s*tolva-command-queue-length\\s+(\\d+)", boost::regex::perl);
        boost::smatch match;
        // A positive number that fits, or 0.
        auto number = [&](const boost::regex& line, unsigned long long most) -> unsigned long long {
            if (!boost::regex_search(text, match, line))
                return 0;
            const std::string digits = match[1].str();
            unsigned long long value = 0;
            auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            return result.ec == std::errc() && value <= most ? value : 0;
        };
        out.replyDeadlineMilliseconds = int(number(deadline, 24ull * 3600 * 1000));
        out.maxReplyBytes = std::size_t(number(replyBytes, 1ull << 40));
        out.commandQueueLength = std::size_t(number(queue, 1ull << 24));
        if (boost::regex_search(text, match, port)) {
            const std::string digits = match[1].str();
            int value = 0;
            auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
            if (result.ec == std::errc() && result.ptr == digits.data() + digits.size() && value > 0 &&
                value <= 65535) {
                out.hasPort = true;
                out.port = value;
            }
        }
        if (boost::regex_search(text, match, bind)) {
            out.hasHost = true;
            out.host = match[1].str();
        }
        if (boost::regex_search(text, match, password)) {
            std::string word = match[1].str();
            Unquote(word);
            out.hasPassword = true;
            out.password = word;
        }
        return true;
    });
}

ZCRedisClient::ZCRedisClient(const char* name, const char* collection)
    : mName(name ? name : ""), mCollection(collection ? collection : ""),
      mConfigFilePath(get_default_config_file_path())
{
}

ZCRedisClient::~ZCRedisClient()
{
    ZCRedisClient::disconnect();
}

const FM::ZCStPath& ZCRedisClient::get_default_config_file_path()
{
    static const FM::ZCStPath path = [] {
        FM::ZCStPath folder(eLocalDomain, eTolvaAppDataFolder);
        Detail::NoThrow(0, [&] { return folder.Append("Redis/tolva-redis-server.conf"); });
        return folder;
    }();
    return path;
}

bool ZCRedisClient::is_redis_enabled()
{
    return get_default_config_file_path().IsFile();
}

int ZCRedisClient::add_data_root(const char* folder)
{
    return Detail::NoThrowCode([&] {
        if (folder == nullptr || *folder == '\0')
            return eFMWrongParameters;
        fs::path root(folder);
        if (root.is_relative())
            return eFMWrongParameters;
        boost::system::error_code ec;
        if (!fs::is_directory(root, ec))
            return eFMIsNotAFolder;
        std::lock_guard<std::mutex> lock(Roots().mutex);
        Roots().added.push_back(root);
        return eNoErr;
    });
}

FM::ZCStPath ZCRedisClient::get_data_folder()
{
    FM::ZCStPath folder(eUserLocalDomain, eTolvaAppDataFolder);
    if (folder.Append("TextCommands") != eNoErr)
        return FM::ZCStPath();
    Detail::NoThrow(0, [&] {
        boost::system::error_code ec;
        const fs::path path(folder.c_str());
        if (!fs::exists(path, ec) && fs::create_directories(path, ec))
            fs::permissions(path, fs::owner_all, ec); // private to the user
        return 0;
    });
    return folder;
}

void ZCRedisClient::set_config_file_path(const char* path)
{
    if (path == nullptr)
        mConfigFilePath = get_default_config_file_path();
    else
        mConfigFilePath = FM::ZCStPath(path);
}

void ZCRedisClient::read_config_file()
{
    Detail::NoThrowCode([&] {
        if (!mConfigFilePath.IsValid())
            mConfigFilePath = get_default_config_file_path();
        if (!mConfigFilePath.IsFile())
            return 0;
        std::string text;
        FM::ZCStFileRead reader(mConfigFilePath);
        if (reader.ReadToStdString(text) != eNoErr)
            return 0;
        ZTRedisServerConfig config;
        if (!ParseRedisServerConfig(text, config))
            return 0;
        if (config.hasPort)
            mPort = config.port;
        if (config.hasHost)
            mHost = config.host;
        set_connection_password(config.hasPassword ? config.password.c_str() : "");
        ZSRedisLimits limits = mLimits;
        if (config.replyDeadlineMilliseconds > 0)
            limits.replyDeadlineMilliseconds = config.replyDeadlineMilliseconds;
        if (config.maxReplyBytes > 0)
            limits.maxReplyBytes = config.maxReplyBytes;
        if (config.commandQueueLength > 0)
            limits.subscriptionQueueLength = config.commandQueueLength;
        set_limits(limits);
        mConfigured = true;
        return 0;
    });
}

int ZCRedisClient::write_config_file()
{
    return Detail::NoThrowCode([&] {
        if (!mConfigFilePath.IsValid())
            mConfigFilePath = get_default_config_file_path();
        std::string text;
        if (mConfigFilePath.IsFile()) {
            FM::ZCStFileRead reader(mConfigFilePath);
            if (int error = reader.ReadToStdString(text))
                return error;
        }
        static const boost::regex port("^\\s*port\\s", boost::regex::perl);
        static const boost::regex bind("^\\s*bind\\s", boost::regex::perl);
        const std::string portLine = "port " + std::to_string(mPort);
        const std::string bindLine = std::string("bind ") + mHost.c_str();
        std::istringstream lines(text);
        std::string out, line;
        bool wrotePort = false, wroteBind = false;
        while (std::getline(lines, line)) {
            if (boost::regex_search(line, port)) {
                if (!wrotePort)
                    out += portLine + "\n";
                wrotePort = true;
            } else if (boost::regex_search(line, bind)) {
                if (!wroteBind)
                    out += bindLine + "\n";
                wroteBind = true;
            } else {
                out += line + "\n";
            }
        }
        if (!wroteBind)
            out += bindLine + "\n";
        if (!wrotePort)
            out += portLine + "\n";
        Utils::ZCStMemObj memory(out.data(), std::uint32_t(out.size()));
        return FM::WriteFileFromZCStMemObj(mConfigFilePath, memory);
    });
}

long long ZCRedisClient::next_instance_id()
{
    return increment_value(kInstanceCounter, 1);
}

void ZCRedisClient::calc_instance_name()
{
    mInstanceName = "tl";
    if (!mCollection.empty())
        mInstanceName << ":" << mCollection;
    if (!mName.empty())
        mInstanceName << ":" << mName;
    mInstanceName << ":" << mInstanceID;
    mInstanceName.replace(' ', '_');
}

int ZCRedisClient::connect()
{
    return Detail::NoThrowCode([&] {
        if (mContext != nullptr)
            disconnect();
        read_config_file();
        if (!mConfigured)
            return GetError();
        if (int error = ZCRedisConnection::connect())
            return error;
        // Nothing is registered under an id the server did not give.
        const int set_up = [&] {
            ZTReply counter = Command({{"INCRBY", 6}, {kInstanceCounter, sizeof(kInstanceCounter) - 1}, {"1", 1}});
            const redisReply* r = static_cast<const redisReply*>(counter.get());
            if (r == nullptr || r->type != REDIS_REPLY_INTEGER)
                return eRedisConnectFailed;
            mInstanceID = r->integer;
            calc_instance_name();
            set_client_name(mInstanceName.c_str());
            remove_value_from_set_pending(kDeactiveInstances, mInstanceName.c_str());
            add_set_item_pending(kActiveInstances, mInstanceName.c_str());
            remove_from_keys_to_delete(kActiveInstances); // the shared set outlives us
            commit_pending_commands();
            set_client_details();
            set_hash_from_stack_now(mInstanceName.c_str());
            return is_connected() && !auth_refused() ? eNoErr : eRedisConnectFailed;
        }();
        if (set_up != eNoErr) {
            if (auth_refused()) {
                char line[256];
                std::snprintf(line, sizeof line,
                              "Redis: the server at %s:%d refuses the commands without authentication", mHost.c_str(),
                              mPort);
                Detail::WriteDiagnosticLine(line);
            }
            Abandon("a failed set-up");
            clear_stack_and_argv();
            if (!mInstanceName.empty())
                Forget(mInstanceName.c_str());
            mInstanceName.clear();
            mInstanceID = 0;
            SetError(eRedisConnectFailed);
            return eRedisConnectFailed;
        }
        return eNoErr;
    });
}

void ZCRedisClient::disconnect()
{
    Detail::NoThrowCode([&] {
        if (is_connected())
            move_value_from_set_to_set_now(kActiveInstances, kDeactiveInstances, mInstanceName.c_str());
        return 0;
    });
    ZCRedisConnection::disconnect();
}

void ZCRedisClient::append_current_time_to_stack(const char* field)
{
    char text[64] = "";
    std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(text, sizeof(text), "%Y/%m/%d-%H:%M:%S", &local);
    append_key_value_to_stack(field, text);
}

void ZCRedisClient::set_client_details()
{
    Detail::NoThrowCode([&] {
        append_key_value_to_stack("redis key", mInstanceName);
        append_key_value_to_stack("process id", (long long)getpid());
        FM::ZCStPath application;
        Utils::GetPathToCurrentApplication(application);
        append_key_value_to_stack("application path", application.GetNativePathString());
        append_key_value_to_stack("redis config file", mConfigFilePath.GetNativePathString());
        append_key_value_to_stack("ARCH", sizeof(void*) == 8 ? "64" : "32");
        append_key_value_to_stack("operating system", "Linux");
        append_key_value_to_stack("tlNS", TOLVA_NAMESPACE_NAME);
        append_key_value_to_stack("compilation time", __DATE__ "-" __TIME__);
        append_key_value_to_stack("build configuration", TOLVA_BUILD_CONFIGURATION);
        append_key_value_to_stack("kUseBkgConsole", "Off");
        append_key_value_to_stack("endian", "__LITTLE_ENDIAN__");
        append_key_value_to_stack("compiler", (long long)CompilerVersion());
        append_current_time_to_stack("initialization time");
        return 0;
    });
}

int ZCRedisClient::read_data(const YAML::Node& map, std::string& out)
{
    return Detail::NoThrowCode([&] {
        if (!map.IsMap())
            return eRedisNoKnownKey;
        bool named = false;
        int result = eNoErr;
        std::string place, field;
        auto fetch = [&](std::initializer_list<std::pair<const char*, std::size_t>> args) {
            if (!is_connected())
                return;
            ZTReply reply = Command(args);
            const redisReply* r = static_cast<const redisReply*>(reply.get());
            if (r != nullptr && r->type == REDIS_REPLY_STRING)
                out.assign(r->str, std::size_t(r->len));
        };
        auto arg = [](const std::string& s) { return std::pair<const char*, std::size_t>(s.data(), s.size()); };
        if (Entry(map, "path", place)) {
            named = true;
            result = ReadDataFile(place, out);
        }
        if (Entry(map, "key", place)) {
            named = true;
            fetch({{"GET", 3}, arg(place)});
        }
        if (Entry(map, "hash-name", place) && Entry(map, "hash-key", field)) {
            named = true;
            fetch({{"HGET", 4}, arg(place), arg(field)});
        }
        if (Entry(map, "list-left", place)) {
            named = true;
            fetch({{"LPOP", 4}, arg(place)});
        }
        if (Entry(map, "list-right", place)) {
            named = true;
            fetch({{"RPOP", 4}, arg(place)});
        }
        commit_pending_commands();
        if (!named)
            return eRedisNoKnownKey;
        return result;
    });
}

int ZCRedisClient::write_data(const char* bytes, std::size_t length, const YAML::Node& map)
{
    return Detail::NoThrowCode([&] {
        if (!map.IsMap())
            return eRedisNoKnownKey;
        if (bytes == nullptr)
            length = 0;
        const std::pair<const char*, std::size_t> value(bytes ? bytes : "", length);
        auto arg = [](const std::string& s) { return std::pair<const char*, std::size_t>(s.data(), s.size()); };
        bool named = false;
        int result = eNoErr;
        std::string place, field;
        // Destinations a tool names are its own: none is recorded for deletion.
        if (Entry(map, "path", place)) {
            named = true;
            result = WriteDataFile(place, value.first, length);
        }
        if (Entry(map, "key", place)) {
            named = true;
            Pending({{"SET", 3}, arg(place), value});
        }
        if (Entry(map, "hash-name", place) && Entry(map, "hash-key", field)) {
            named = true;
            Pending({{"HSET", 4}, arg(place), arg(field), value});
        }
        if (Entry(map, "list-left", place)) {
            named = true;
            Pending({{"LPUSH", 5}, arg(place), value});
        }
        if (Entry(map, "list-right", place)) {
            named = true;
            Pending({{"RPUSH", 5}, arg(place), value});
        }
        if (Entry(map, "set", place)) {
            named = true;
            Pending({{"SADD", 4}, arg(place), value});
        }
        if (Entry(map, "publish", place)) {
            named = true;
            Pending({{"PUBLISH", 7}, arg(place), value});
        }
        if (map["stdout"].IsDefined()) {
            named = true;
            std::fwrite(value.first, 1, length, stdout);
            std::fflush(stdout);
        }
        commit_pending_commands();
        if (!named)
            return eRedisNoKnownKey;
        return result;
    });
}

int ZCRedisClient::write_data(const char* bytes, const YAML::Node& map)
{
    return write_data(bytes, bytes ? std::strlen(bytes) : 0, map);
}

int ZCRedisClient::write_data(const ZCFixedStringBase& bytes, const YAML::Node& map)
{
    return write_data(bytes.c_str(), bytes.size(), map);
}

int ZCRedisClient::write_data(const std::string& bytes, const YAML::Node& map)
{
    return write_data(bytes.data(), bytes.size(), map);
}

} // namespace Redis
TOLVA_END_NAMESPACE
