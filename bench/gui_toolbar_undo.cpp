// The GUI's undo step after one gesture: RecordUndo of a 100-parameter state
// with one pending event, against the undo manager's own insert of the same
// snapshot command. And the toolbar's question whether the local service
// shows HTML windows, asked of a python3-websockets peer on loopback,
// against one raw WebSocket exchange of the same request with that peer.
#include "bench/BenchAlgorithm.h"
#include "bench/BenchRatio.h"

#include "algorithm/CPublicAlg.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStPath.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCServiceClientCalls.h"
#include "presets/UndoAPI.h"
#include "presets/UndoCommand.h"
#include "remote/WebSocket.h"
#include "remote/ZCFendorClient.h"

#include <benchmark/benchmark.h>
#include <boost/filesystem.hpp>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace tl = TOLVA_NAMESPACE;
namespace Undo = tl::Undo;

namespace {

constexpr uint32_t kParams = 100;
tl::ZTResContainerType* g_noContainer = nullptr;

class UndoAlgorithm : public tolva_bench::BenchAlgorithm {
public:
    UndoAlgorithm() : BenchAlgorithm(tl::TolvaComponentInfo(), g_noContainer)
    {
        m_Params.resize(kParams);
        for (uint32_t i = 0; i < kParams; ++i) {
            m_Params[i].SetScaleLin(0, 100, 0.01);
            for (int s : {0, 1}) {
                m_Params[i].m_dRealWorld[s] = double(i % 100);
                m_Params[i].m_dState[s] = double(i % 100) * 10;
            }
        }
        SetUndoLevel(1);
    }
    // One value moves between two numbers, so every gesture's state differs from the last.
    void Move(bool odd) { m_Params[7].m_dRealWorld[0] = odd ? 7.5 : 7.0; }
};

struct BenchGUI : tl::CStandardGUI_X {
    BenchGUI(tl::ZTResContainerType*& container, tl::cALGORITHM* alg) : CStandardGUI_X(container) { m_Alg = alg; }
};

// Both sides keep undo level 1: one earlier state stays, the oldest is dropped.
void BM_GUIRecordUndo(benchmark::State& state)
{
    UndoAlgorithm alg;
    BenchGUI gui(g_noContainer, &alg);
    gui.CreateUndoManager();
    Undo::ZTUndoManagerType manager = gui.GetUndoManagerRef();
    bool odd = false;
    for (auto _ : state) {
        alg.Move(odd = !odd);
        Undo::API::AddUndoEvent(manager, "Gain");
        gui.RecordUndo(Undo::eInsertUnlessSame, Undo::eUndoMouseUp);
    }
    if (Undo::API::GetUndoStackSize(manager) != 1)
        state.SkipWithError("no step was recorded");
}
BENCHMARK(BM_GUIRecordUndo)->Unit(benchmark::kMicrosecond);

void BM_UndoManagerInsert(benchmark::State& state)
{
    UndoAlgorithm alg;
    const tl::CPublicAlg facade(&alg);
    Undo::ZTUndoManagerType manager = nullptr;
    Undo::API::CreateDefaultUndoManager(manager);
    Undo::API::SetUndoLevel(manager, 1);
    Undo::API::AddUndoEvent(manager, "Initial Settings");
    Undo::API::InsertCommand(manager, new Undo::ZCUndoCommandPreset(facade, 0, nullptr), Undo::eInsertUnlessSame);
    bool odd = false;
    for (auto _ : state) {
        alg.Move(odd = !odd);
        Undo::API::AddUndoEvent(manager, "Gain");
        Undo::API::InsertCommand(manager, new Undo::ZCUndoCommandPreset(facade, Undo::eUndoMouseUp, nullptr),
                                 Undo::eInsertUnlessSame);
    }
    Undo::API::DisposeUndoManager(manager);
}
BENCHMARK(BM_UndoManagerInsert)->Unit(benchmark::kMicrosecond);

// The python peer of the tests, answering "YES", with the configuration
// file written where the client reads it (below a temporary HOME).
class Peer {
public:
    Peer()
    {
        m_Home = (boost::filesystem::temp_directory_path() / ("tolva-html-bench-" + std::to_string(getpid()))).string();
        boost::filesystem::create_directories(m_Home);
        setenv("HOME", m_Home.c_str(), 1);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            setenv(v, (m_Home + "/" + v).c_str(), 1);
        int out[2];
        if (pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string script = std::string(TOLVA_BENCH_SOURCE_DIR) + "/../tests/support/websocket_peer.py";
        char python[] = "/usr/bin/python3";
        char mode[] = "html_yes";
        char port[] = "0";
        char* argv[] = {python, script.data(), mode, port, nullptr};
        if (posix_spawn(&m_Pid, python, &actions, nullptr, argv, environ) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string line;
        pollfd p{out[0], POLLIN, 0};
        char buffer[32];
        while (line.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            line.append(buffer, size_t(n));
        }
        close(out[0]);
        m_Port = std::atoi(line.c_str());
        tl::FM::ZCStPath folder(tl::eUserLocalDomain, tl::eTolvaFendorConfigFolder);
        boost::filesystem::create_directories(folder.GetNativePathString().c_str());
        std::ofstream(std::string(folder.GetNativePathString().c_str()) + "/fendor-config.txt")
            << "{\"fendor_url\": \"127.0.0.1\", \"fendor_port\": " << m_Port << "}";
    }
    ~Peer()
    {
        if (m_Pid > 0) {
            kill(m_Pid, SIGTERM);
            waitpid(m_Pid, nullptr, 0);
        }
        boost::system::error_code ec;
        boost::filesystem::remove_all(m_Home, ec);
    }
    int Port() const { return m_Port; }

private:
    std::string m_Home;
    pid_t m_Pid = -1;
    int m_Port = 0;
};

Peer& ThePeer()
{
    static Peer peer;
    return peer;
}

void BM_IsHtmlWindowsEnabled(benchmark::State& state)
{
    if (ThePeer().Port() <= 0) {
        state.SkipWithError("no peer");
        return;
    }
    tl::Fendor::SetServiceClientCalls(&tl::Fendor::LibraryServiceClientCalls());
    UndoAlgorithm alg;
    BenchGUI gui(g_noContainer, &alg);
    for (auto _ : state)
        if (!gui.IsHtmlWindowsEnabled())
            state.SkipWithError("the peer said no");
}
BENCHMARK(BM_IsHtmlWindowsEnabled)->Unit(benchmark::kMicrosecond);

// The same exchange by hand: open, one request, its reply, close.
void BM_RawWebSocketExchange(benchmark::State& state)
{
    if (ThePeer().Port() <= 0) {
        state.SkipWithError("no peer");
        return;
    }
    const std::string url = "ws://127.0.0.1:" + std::to_string(ThePeer().Port());
    const std::string request = "{\"action\":\"jedis.get\",\"args\":[\"tl:vsk:html_supported\"],\"request_id\":\"1\"}";
    for (auto _ : state) {
        std::unique_ptr<tl::EasyWebsockets::WebSocket> socket(tl::EasyWebsockets::openWebSocket(url, ""));
        if (socket == nullptr) {
            state.SkipWithError("no connection");
            break;
        }
        socket->sendText(request);
        std::string reply;
        for (int i = 0; i < 500 && !socket->takeMessage(reply); ++i)
            socket->pollSocket(1);
        if (reply.find("YES") == std::string::npos)
            state.SkipWithError("no reply");
    }
}
BENCHMARK(BM_RawWebSocketExchange)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Both sides of a pair run interleaved, so a load that drifts on a shared
    // machine falls on both alike; a flag on the command line still wins.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave.data());
    return tolva_bench::RunWithRatios(
        static_cast<int>(args.size()), args.data(),
        {{"BM_GUIRecordUndo", "BM_UndoManagerInsert"}, {"BM_IsHtmlWindowsEnabled", "BM_RawWebSocketExchange"}});
}
