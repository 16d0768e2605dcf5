/*
 * Holds a registry of typed values in memory, one tree for each pair of hive and view, and fills
 * it from YAML text or from the machine's file. InMemoryRegistry is the default implementation and
 * keeps its data in the State of TheState(). The first query loads the machine file, unless a
 * value was set, the trees were cleared or a text was loaded before. State's mutex guards the
 * trees and the flag; it is not recursive, so a query loads the file before it takes the lock.
 */
#include "platform/PlatformRegistry.h"

#include "foundation/ZTErrName.h"
#include "platform/PlatformDefaults.h"
#include "platform/PlatformFolders.h"

#include <yaml-cpp/yaml.h>

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

TOLVA_BEGIN_NAMESPACE
namespace Platform {
namespace Registry {
namespace {

// Folds ASCII letters only, so "Tolva" and "TOLVA" are one key, while bytes from 0x80 up compare
// as they are. The spelling inserted first is the one that the maps keep.
struct NoCaseLess {
    bool operator()(const std::string& a, const std::string& b) const
    {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            unsigned char ca = static_cast<unsigned char>(a[i]);
            unsigned char cb = static_cast<unsigned char>(b[i]);
            if (ca >= 'A' && ca <= 'Z')
                ca = static_cast<unsigned char>(ca + 32);
            if (cb >= 'A' && cb <= 'Z')
                cb = static_cast<unsigned char>(cb + 32);
            if (ca != cb)
                return ca < cb;
        }
        return a.size() < b.size();
    }
};

struct Value {
    EValueType type = eString;
    std::string bytes;
};
using Key = std::map<std::string, Value, NoCaseLess>;
// One tree per hive and view: keys by their full path.
using Tree = std::map<std::string, Key, NoCaseLess>;

struct State {
    std::mutex lock;
    // The first index comes from HiveIndex, 0 for the machine and 1 for the user; the second from
    // ViewIndex, 0 for default, 1 for 64 bit and 2 for 32 bit. LoadFromYAMLText writes the same
    // numbers out by hand, so both must change together.
    Tree trees[2][3];
    // True once the machine file is no longer wanted, whether or not it was found.
    bool machineFileTried = false;
};

State& TheState()
{
    static State state;
    return state;
}

int ViewIndex(EView view)
{
    switch (view) {
    case e64BitView:
        return 1;
    case e32BitView:
        return 2;
    default:
        return 0;
    }
}

int HiveIndex(EHive hive)
{
    return hive == eCurrentUser ? 1 : 0;
}

// "SOFTWARE\\Tolva\\", "SOFTWARE/Tolva" and "SOFTWARE\\Tolva" name one key.
std::string CanonicalKey(const char* key)
{
    // A null key gives the empty path. Separators at the start and doubled ones are skipped, so
    // "/SOFTWARE//Tolva/" ends as SOFTWARE and Tolva with one backslash between them.
    std::string out;
    for (const char* p = key ? key : ""; *p; ++p) {
        char c = *p == '/' ? '\\' : *p;
        if (c == '\\' && (out.empty() || out.back() == '\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == '\\')
        out.pop_back();
    return out;
}

// The in-memory tree: the default registry.
class InMemoryRegistry final : public IRegistry {
public:
    void SetValue(EHive hive, EView view, const char* key, const char* name, EValueType type,
                  const std::string& bytes) override
    {
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        s.trees[HiveIndex(hive)][ViewIndex(view)][CanonicalKey(key)][name ? name : ""] = Value{type, bytes};
        s.machineFileTried = true; // a seeded tree is not replaced by the machine file
    }

    void Clear() override
    {
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        ClearTrees(s);
        s.machineFileTried = true; // a cleared tree stays clear
    }

    // A missing key and a missing value give different errors; in both cases bytes is empty and
    // type is left as it was. Only the tree of the given view is searched, with no fallback to
    // another.
    int QueryValue(EHive hive, EView view, const char* key, const char* name, EValueType& type,
                   std::string& bytes) override
    {
        // Must come before the guard, because it takes the same mutex.
        LoadMachineFileOnce();
        bytes.clear();
        State& s = TheState();
        std::lock_guard<std::mutex> guard(s.lock);
        const Tree& tree = s.trees[HiveIndex(hive)][ViewIndex(view)];
        auto k = tree.find(CanonicalKey(key));
        if (k == tree.end())
            return eFMFileNotFound;
        auto v = k->second.find(name ? name : "");
        if (v == k->second.end())
            return eValueNotFound;
        type = v->second.type;
        bytes = v->second.bytes;
        return eNoErr;
    }

    static void ClearTrees(State& s)
    {
        for (auto& hive : s.trees)
            for (auto& tree : hive)
                tree.clear();
    }
};

} // namespace

void SetValue(EHive hive, EView view, const char* key, const char* name, EValueType type, const std::string& bytes)
{
    GetRegistry().SetValue(hive, view, key, name, type, bytes);
}

void SetString(EHive hive, EView view, const char* key, const char* name, const char* text)
{
    SetValue(hive, view, key, name, eString, text ? text : "");
}

void Clear()
{
    GetRegistry().Clear();
}

int QueryValue(EHive hive, EView view, const char* key, const char* name, EValueType& type, std::string& bytes)
{
    return GetRegistry().QueryValue(hive, view, key, name, type, bytes);
}

// All or nothing: the text is read into local trees, and an error returns before the shared ones
// are touched. On success the whole content is replaced, so a text with a null root empties the
// registry. It writes the in-memory state directly, not through GetRegistry().
int LoadFromYAMLText(const std::string& text)
{
    Tree loaded[2][3];
    try {
        YAML::Node root = YAML::Load(text);
        if (!root.IsMap() && !root.IsNull())
            return eGenericErr;
        for (auto hive : root) {
            std::string hiveName = hive.first.as<std::string>();
            int h;
            if (hiveName == "HKEY_LOCAL_MACHINE")
                h = 0;
            else if (hiveName == "HKEY_CURRENT_USER")
                h = 1;
            else
                return eGenericErr;
            if (!hive.second.IsMap())
                return eGenericErr;
            for (auto view : hive.second) {
                std::string viewName = view.first.as<std::string>();
                int v;
                if (viewName == "default")
                    v = 0;
                else if (viewName == "64")
                    v = 1;
                else if (viewName == "32")
                    v = 2;
                else
                    return eGenericErr;
                if (!view.second.IsMap())
                    return eGenericErr;
                for (auto key : view.second) {
                    Key& k = loaded[h][v][CanonicalKey(key.first.as<std::string>().c_str())];
                    if (!key.second.IsMap())
                        return eGenericErr;
                    for (auto value : key.second) {
                        if (!value.second.IsScalar())
                            return eGenericErr;
                        // Values are stored as strings, so the scalar 5 becomes the text "5".
                        k[value.first.as<std::string>()] = Value{eString, value.second.as<std::string>()};
                    }
                }
            }
        }
    } catch (const std::exception&) {
        return eGenericErr;
    }
    // The old trees move into loaded, which outlives the guard, so they are freed after the lock
    // is released.
    State& s = TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    for (int h = 0; h < 2; ++h)
        for (int v = 0; v < 3; ++v)
            s.trees[h][v].swap(loaded[h][v]);
    s.machineFileTried = true;
    return eNoErr;
}

void LoadMachineFileOnce()
{
    State& s = TheState();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        if (s.machineFileTried)
            return;
        // Set before the read, so a missing or broken file is not tried again by each query.
        s.machineFileTried = true;
    }
    std::string folder;
    if (!GetFolderText(EFolder::eMachineAppData, folder))
        return;
    std::ifstream in(folder + "/Tolva Audio/Registry.yaml", std::ios::binary);
    if (!in)
        return;
    std::ostringstream text;
    text << in.rdbuf();
    // Runs without the lock, which LoadFromYAMLText takes itself. Its result is dropped: a broken
    // file leaves the registry as it was.
    LoadFromYAMLText(text.str());
}

} // namespace Registry

IRegistry::~IRegistry() = default;

IRegistry& Defaults::Registry()
{
    // Never destroyed by the runtime, like every default backend: a service
    // may be called while the library shuts down at exit.
    return Defaults::NeverDestroyed<Registry::InMemoryRegistry>();
}

// Back to the start: empty, the machine file not yet read.
void Defaults::ResetRegistry()
{
    Registry::State& s = Registry::TheState();
    std::lock_guard<std::mutex> guard(s.lock);
    Registry::InMemoryRegistry::ClearTrees(s);
    // The next query reads the machine file again.
    s.machineFileTried = false;
}

} // namespace Platform
TOLVA_END_NAMESPACE
