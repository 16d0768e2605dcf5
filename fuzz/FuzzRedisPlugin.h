#pragma once
// A real redis-server for fuzz targets, on a free loopback port, with its
// configuration where the library looks for it (below a private root that
// also holds HOME and the XDG folders), stopped by its pid at exit; and one
// plug-in instance on it: an algorithm of a few parameters with a GUI
// double, its reporter and its text-command handler.
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzFolders.h"
#include "fuzz/FuzzGUI.h"

#include "component/TolvaComponentInfo.h"
#include "foundation/ZCFourCC.h"
#include "remote/ZCPluginRedisReporter.h"
#include "remote/ZCRedisClient.h"
#include "remote/ZCRedisConnection.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace tolva_fuzz {

namespace tl = TOLVA_NAMESPACE;

class RedisServer {
public:
    // Starts the server below a new root; aborts when it cannot.
    explicit RedisServer(const char* name)
    {
        m_Root = std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
        UseFoldersBelow(m_Root);
        std::filesystem::create_directories(m_Root / "redis");
        const std::filesystem::path config(tl::Redis::ZCRedisClient::get_default_config_file_path().c_str());
        std::filesystem::create_directories(config.parent_path());
        for (int attempt = 0; attempt < 3 && m_Pid <= 0; ++attempt)
            Start(config);
        Check(m_Pid > 0);
    }
    ~RedisServer() { Stop(); }
    RedisServer(const RedisServer&) = delete;
    RedisServer& operator=(const RedisServer&) = delete;

    // Ends the server by its pid and removes the root.
    void Stop()
    {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGKILL);
            ::waitpid(m_Pid, nullptr, 0);
            m_Pid = -1;
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    int Port() const { return m_Port; }
    const std::filesystem::path& Root() const { return m_Root; }

private:
    static int FreePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof(a);
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

    void Start(const std::filesystem::path& config)
    {
        m_Port = FreePort();
        if (FILE* f = std::fopen(config.c_str(), "w")) {
            std::fprintf(f, "bind 127.0.0.1\nport %d\nsave \"\"\nappendonly no\ndir %s\n", m_Port,
                         (m_Root / "redis").c_str());
            std::fclose(f);
        }
        const std::string log = (m_Root / "redis/server.log").string();
        std::string program = "redis-server", file = config.string();
        char* argv[] = {program.data(), file.data(), nullptr};
        // The server ends with this process however it ends (a crash or a
        // time-out skips the exit handlers), and holds none of its files.
        const pid_t parent = ::getpid();
        const pid_t pid = ::fork();
        if (pid < 0)
            return;
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            const int in = ::open("/dev/null", O_RDONLY), out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 || ::dup2(out, 2) < 0)
                ::_exit(1);
            ::close_range(3, ~0u, 0);
            ::execvp(argv[0], argv);
            ::_exit(1);
        }
        for (int i = 0; i < 200; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
            if (::waitpid(pid, nullptr, WNOHANG) == pid)
                return; // the port was taken after all
            tl::Redis::ZCRedisConnection probe;
            probe.set_connection_details("127.0.0.1", m_Port);
            if (probe.connect() == 0 && probe.is_connected()) {
                m_Pid = pid;
                return;
            }
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    std::filesystem::path m_Root;
    int m_Port = 0;
    pid_t m_Pid = -1;
};

class FuzzPlugin : public QuietAlgorithm {
public:
    FuzzPlugin(const tl::TolvaComponentInfo& info, tl::ZTResContainerType*& container) : QuietAlgorithm(info, container)
    {
        SetAlgType(tl::ZCFourCC("Fuzz"));
        SetAlgName("Fuzz Plug");
        m_Params.resize(4);
        m_Params[0].SetScaleLin(-24, 24, 0.1);
        m_Params[1].SetScaleLin(0, 100, 1);
        m_Params[2].SetScaleToggle(3);
        m_Params[3].SetScaleLin(20, 20000, 1);
        m_Params[0].m_Name = "Gain";
        m_Params[1].m_Name = "Mix";
        m_Params[2].m_Name = "Mode";
        m_Params[3].m_Name = "Frequency";
        // Initial and reset values in range, as a description gives them.
        for (tl::sCONTROL_PARAM& p : m_Params) {
            p.m_dInitialState = p.m_dResetState = 0.0;
            p.m_dInitialRealWorld = p.m_dResetRealWorld = p.StateToRealWorld(0.0);
            for (int s : {0, 1}) {
                p.m_dState[s] = 0.0;
                p.m_dRealWorld[s] = p.m_dInitialRealWorld;
            }
        }
    }
    void SetGUI(tl::CStandardGUI_X* gui) { m_GUI = gui; }
    // Every state of every setup within 0..1000 and every value finite.
    void CheckParams()
    {
        LockAlg();
        for (const tl::sCONTROL_PARAM& p : m_Params)
            for (int s : {0, 1})
                Check(std::isfinite(p.m_dRealWorld[s]) && p.m_dState[s] >= 0.0 && p.m_dState[s] <= 1000.0);
        UnLockAlg();
        Check(GetActiveSetup() == tl::eSetupA || GetActiveSetup() == tl::eSetupB);
    }
};

class FuzzReporter : public tl::ZCPluginRedisReporter {
public:
    using ZCPluginRedisReporter::ZCPluginRedisReporter;
    bool listening() const { return mClient.is_subscription_running(); }
};

// A hosted child: answers its name and counts what it is sent.
class FuzzChild : public tl::ZCPluginInstanceProxy {
public:
    int send_text_command(const char*, tl::ZCFixedStringBase& reply) override
    {
        reply = "tl:fuzz:child:1";
        return 0;
    }
    int send_text_command(const char*) override { return ++told, 0; }
    int told = 0;
};

// One instance on the server, made once per fuzz process.
struct PluginInstance {
    explicit PluginInstance(const char* rootName) : server(rootName)
    {
        info.componentSubType = tl::ZCFourCC("FzSb");
        info.vendorName = "Tolva";
        info.shortName = "Fuzz Plug";
        plugin = std::make_unique<FuzzPlugin>(info, container);
        gui = std::make_unique<FuzzGUI>(container, plugin.get());
        plugin->SetGUI(gui.get());
        reporter = std::make_unique<FuzzReporter>(info, plugin.get());
        Check(reporter->is_connected());
        plugin->SetRedisReporter(reporter.get());
        plugin->InitExportItemMap();
        reporter->report_instance();
        tl::ZCFixedString<255> name;
        reporter->add_child(&child, name);
        Check(name == "tl:fuzz:child:1");
        helper.set_connection_details("127.0.0.1", server.Port());
        Check(helper.connect() == 0);
    }
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    // Made on first use and never destroyed (the library may still be
    // reached while it shuts down); the server is stopped at exit.
    static PluginInstance& Get(const char* rootName)
    {
        static PluginInstance* instance = [&] {
            auto* made = new PluginInstance(rootName);
            std::atexit([] { instance->server.Stop(); });
            return made;
        }();
        return *instance;
    }

    // Bytes after a line "#preset" in an input: the preset a command may
    // load, as the string value "tl:fuzz:preset" and the file "fuzz.xps" of
    // the data folder. Answers the text before it.
    std::string TakePreset(const uint8_t* data, std::size_t size)
    {
        std::string text(reinterpret_cast<const char*>(data), size);
        const std::size_t mark = text.find("\n#preset\n");
        if (mark == std::string::npos)
            return text;
        const std::string preset = text.substr(mark + 9);
        text.resize(mark);
        helper.set_value_now("tl:fuzz:preset", preset.c_str());
        const std::filesystem::path file =
            std::filesystem::path(tl::Redis::ZCRedisClient::get_data_folder().c_str()) / "fuzz.xps";
        if (FILE* f = std::fopen(file.c_str(), "wb")) {
            std::fwrite(preset.data(), 1, preset.size(), f);
            std::fclose(f);
        }
        return text;
    }

    RedisServer server;
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<FuzzPlugin> plugin;
    std::unique_ptr<FuzzGUI> gui;
    std::unique_ptr<FuzzReporter> reporter;
    FuzzChild child;
    // The harness's own connection: seeds keys, publishes, reads replies.
    tl::Redis::ZCRedisConnection helper;
};

} // namespace tolva_fuzz
