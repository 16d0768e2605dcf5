// The scan cache against a real redis-server: scan results of fixture
// bundles written and read back per folder, the key table checked by
// redis-cli from a python table, keys seeded with redis-cli for the reader,
// the cross-version table, scan views, and the invalid object.
#include "remote/ZCTolvaPluginRedisScanner.h"

#include "remote/ZCRedisClient.h"

#include "support/RedisServerFixture.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace TOLVA_NAMESPACE;
using Redis::ZCRedisClient;
using Redis::ZCTolvaPluginRedisScanner;
using ZSC::ZCPluginDiskScannerResults;
using ZSC::ZCScannedFile;

// One component as the test gives it, to C++ and to the python table alike.
struct Comp {
    const char* name;
    const char* type;
    const char* sub;
    const char* aff;
    const char* ext; // versions as GetString writes them
    const char* internal;
    const char* api;
    unsigned out, in, sc;
    const char* function;
};

TolvaComponentInfo Info(const std::string& path, const Comp& c)
{
    TolvaComponentInfo info;
    info.shortName = c.name;
    info.componentType = ZCFourCC(c.type);
    info.componentSubType = ZCFourCC(c.sub);
    info.componentAffiliation = ZCFourCC(c.aff);
    info.pluginFilePath = FM::ZCStPath(path.c_str());
    info.pluginExternalVersion = ZCVersion(c.ext);
    info.pluginInternalVersion = ZCVersion(c.internal);
    info.pluginAPIVersion = ZCVersion(c.api);
    info.compProcCodeDesc.Outputs() = c.out;
    info.compProcCodeDesc.TotalInputs() = c.in;
    info.compProcCodeDesc.SideChainInputs() = c.sc;
    info.compProcCodeDesc.SetProcessFuncName(c.function);
    return info;
}

ZCScannedFile File(const std::string& path, const std::vector<Comp>& comps, unsigned reasons = 0,
                   const std::vector<const char*>& affiliations = {})
{
    ZCScannedFile file{FM::ZCStPath(path.c_str())};
    file.m_Reasons = TBitVector<unsigned>(reasons);
    for (const Comp& c : comps)
        file.m_Components.Add(Info(path, c));
    for (const char* a : affiliations)
        file.m_Affiliations.push_back(ZCFourCC(a));
    return file;
}

// Bundles made by the scanner's fixture builder below a fresh folder.
std::string Bundles(const std::vector<std::string>& relativeNames)
{
    std::string json = "{";
    for (const std::string& name : relativeNames)
        json += (json.size() > 1 ? ", \"" : "\"") + name + "\": {}";
    json += "}";
    const std::string dir = tolva_test::MakeTempDir("scancache");
    const auto r = tolva_test::RunProgram(
        {TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/scanner_fixtures.py", "bundles", dir}, json);
    EXPECT_EQ(r.status, 0) << r.out;
    return dir;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ScanCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        tolva_test::RedisServer::Options options;
        // Small hashes keep their field order, so HGETALL shows the write order.
        options.extraLines = "hash-max-listpack-value 4096\n";
        ASSERT_TRUE(server.Start(options));
        ASSERT_EQ(client.connect(), 0);
    }

    std::string Cli(const std::vector<std::string>& args) const { return server.Cli(args); }
    std::set<std::string> Keys(const std::string& pattern) const
    {
        std::set<std::string> keys;
        for (const std::string& line : Lines(Cli({"--raw", "keys", pattern})))
            if (!line.empty()) // the empty answer is one empty line
                keys.insert(line);
        return keys;
    }
    std::map<std::string, std::string> Hash(const std::string& key) const
    {
        std::map<std::string, std::string> out;
        const auto lines = Lines(Cli({"--raw", "hgetall", key}));
        for (size_t i = 0; i + 1 < lines.size(); i += 2)
            out[lines[i]] = lines[i + 1];
        return out;
    }
    std::set<std::string> Members(const std::string& key) const
    {
        std::set<std::string> members;
        for (const std::string& line : Lines(Cli({"--raw", "smembers", key})))
            if (!line.empty())
                members.insert(line);
        return members;
    }
    void Seed(const std::vector<std::string>& command) const { Cli(command); }

    tolva_test::RedisServer server;
    ZCRedisClient client{"scan cache", "hosts"};
};

const Comp kCompressor{"Compressor", "Comp", "CMP1", "jrTL", "2.1.0.0", "3.0.0.7", "10.0.4.15", 2, 3, 1, "ProcCMP1"};
const Comp kDelayMono{"Delay Mono", "Dely", "DLYm", "jrTL", "1.5.0.0", "1.0.0.0", "10.0.4.15", 1, 1, 0, "ProcDLYm"};
const Comp kDelayStereo{"Delay Stereo", "Dely", "DLYs", "jrTL", "1.5.0.0", "1.0.0.0", "10.0.4.15", 2, 2, 0, "ProcDLYs"};

// The key table python expects from the files written, checked against
// what redis-cli finds: every key, type, field order and member.
const char kPythonTable[] = R"PY(
import json, os, re, subprocess, sys
port, spec = sys.argv[1], json.load(sys.stdin)
def cli(*args):
    return subprocess.run(["redis-cli", "-h", "127.0.0.1", "-p", port, "--raw", *args],
                          capture_output=True, text=True, check=True).stdout.splitlines()
FIELDS = [("shortName", "name"), ("component_type", "type"), ("component_subtype", "sub"), ("path", None),
          ("affiliation", "aff"), ("version_external", "ext"), ("version_internal", "int"),
          ("version_api", "api"), ("outputs", "out"), ("total_inputs", "in"), ("sidechain_inputs", "sc"),
          ("process_function_name", "fn")]
problems, expected, folders, table = [], {}, {}, {}
for f in spec:
    folder = os.path.dirname(f["path"]).lower()
    if folder not in folders:
        got = cli("HGET", "tl:scan:folders_table", folder)
        folders[folder] = got[0] if got else ""
        if not re.fullmatch(r"folder_[0-9]+", folders[folder]):
            problems.append("no folder id for " + folder)
    fid = folders[folder]
    key = "tl:scan:results:%s:%s" % (fid, os.path.splitext(os.path.basename(f["path"]))[0])
    if f["affiliations"]:
        expected[key + ":affiliations"] = ("set", sorted(f["affiliations"]))
    if f["reasons"]:
        expected[key] = ("hash", [("reject_reasons", f["reasons"]), ("num_sub_componets", str(len(f["components"])))])
    for c in f["components"]:
        expected[key + ":" + c["sub"]] = ("hash", [(n, f["path"] if s is None else str(c[s])) for n, s in FIELDS])
        table[os.path.basename(f["path"]).lower() + ":" + c["sub"]] = fid
expected["tl:scan:folders_table"] = ("hash", sorted(folders.items()))
expected["tl:scan:component_table"] = ("hash", sorted(table.items()))
actual = set(cli("KEYS", "tl:scan:*"))
for k in sorted(actual ^ set(expected)):
    problems.append(("unexpected key " if k in actual else "missing key ") + k)
for k, (kind, content) in sorted(expected.items()):
    if k not in actual:
        continue
    if kind == "set":
        got = sorted(cli("SMEMBERS", k))
    else:
        lines = cli("HGETALL", k)
        got = list(zip(lines[0::2], lines[1::2]))
        if k.startswith("tl:scan:folders_table") or k.startswith("tl:scan:component_table"):
            got = sorted(got)
    if got != content:
        problems.append("%s: %r != %r" % (k, got, content))
print("\n".join(problems) if problems else "OK")
)PY";

std::string PythonSpec(const ZCPluginDiskScannerResults& results, const std::map<std::string, std::string>& reasons)
{
    std::string json = "[";
    for (const ZCScannedFile& f : results.GetFiles()) {
        const std::string path = f.m_Info.pluginFilePath.c_str();
        json += (json.size() > 1 ? ", " : "");
        json += "{\"path\": \"" + path + "\", \"reasons\": \"" +
                (reasons.count(path) ? reasons.at(path) : std::string()) + "\", \"affiliations\": [";
        for (size_t i = 0; i < f.m_Affiliations.size(); ++i)
            json += std::string(i ? ", " : "") + "\"" + f.m_Affiliations[i].Text().c_str() + "\"";
        json += "], \"components\": [";
        bool first = true;
        for (const TolvaComponentInfo& c : f.m_Components) {
            json += std::string(first ? "" : ", ") + "{\"name\": \"" + c.shortName.c_str() + "\", \"type\": \"" +
                    c.componentType.Text().c_str() + "\", \"sub\": \"" + c.componentSubType.Text().c_str() +
                    "\", \"aff\": \"" + c.componentAffiliation.Text().c_str() + "\", \"ext\": \"" +
                    c.pluginExternalVersion.GetString().c_str() + "\", \"int\": \"" +
                    c.pluginInternalVersion.GetString().c_str() + "\", \"api\": \"" +
                    c.pluginAPIVersion.GetString().c_str() +
                    "\", \"out\": " + std::to_string(c.compProcCodeDesc.Outputs()) +
                    ", \"in\": " + std::to_string(c.compProcCodeDesc.TotalInputs()) +
                    ", \"sc\": " + std::to_string(c.compProcCodeDesc.SideChainInputs()) + ", \"fn\": \"" +
                    c.compProcCodeDesc.GetProcessFuncName().c_str() + "\"}";
            first = false;
        }
        json += "]}";
    }
    return json + "]";
}

void ExpectSameComponent(const TolvaComponentInfo& got, const TolvaComponentInfo& want)
{
    EXPECT_EQ(got.shortName, want.shortName);
    EXPECT_EQ(got.componentType.Value(), want.componentType.Value());
    EXPECT_EQ(got.componentSubType.Value(), want.componentSubType.Value());
    EXPECT_EQ(got.componentAffiliation.Value(), want.componentAffiliation.Value());
    EXPECT_EQ(std::string(got.pluginFilePath.c_str()), want.pluginFilePath.c_str());
    EXPECT_EQ(got.pluginExternalVersion, want.pluginExternalVersion) << got.pluginExternalVersion.GetString().c_str();
    EXPECT_EQ(got.pluginInternalVersion, want.pluginInternalVersion);
    EXPECT_EQ(got.pluginAPIVersion, want.pluginAPIVersion);
    EXPECT_EQ(got.compProcCodeDesc.Outputs(), want.compProcCodeDesc.Outputs());
    EXPECT_EQ(got.compProcCodeDesc.TotalInputs(), want.compProcCodeDesc.TotalInputs());
    EXPECT_EQ(got.compProcCodeDesc.SideChainInputs(), want.compProcCodeDesc.SideChainInputs());
    EXPECT_EQ(got.compProcCodeDesc.GetProcessFuncName(), want.compProcCodeDesc.GetProcessFuncName());
}

TEST_F(ScanCacheTest, ScanRoundTripsThroughRedisWithVersions)
{
    const std::string root = Bundles({"Plug Ins/Compressor", "Plug Ins/Delay", "Plug Ins/Broken"});
    const std::string folder = root + "/Plug Ins";
    ZCPluginDiskScannerResults results;
    results.GetFiles().push_back(File(folder + "/Compressor.bundle", {kCompressor}, 0, {"jrTL", "Othr"}));
    results.GetFiles().push_back(File(folder + "/Delay.bundle", {kDelayMono, kDelayStereo}));
    results.GetFiles().push_back(File(folder + "/Broken.bundle", {}, (1u << 3) | (1u << 5), {"jrTL"}));

    ZCTolvaPluginRedisScanner cache(&client);
    ASSERT_TRUE(cache.IsValid());
    const long long instanceID = client.instance_id();
    ASSERT_EQ(cache.WriteScanToRedis(results), 0);

    // The first new folder takes the next value of the shared counter.
    const std::string lower = [&] {
        std::string s = folder;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    }();
    EXPECT_EQ(Cli({"--raw", "hget", "tl:scan:folders_table", lower}),
              "folder_" + std::to_string(instanceID + 1) + "\n");
    const auto python =
        tolva_test::RunPython(kPythonTable, {std::to_string(server.Port())},
                              PythonSpec(results, {{folder + "/Broken.bundle", "[Not a plugin] [Not affiliated]"}}));
    EXPECT_EQ(python.out, "OK\n");

    // Read back per folder, given in its own case.
    ZCPluginDiskScannerResults back;
    ASSERT_EQ(cache.GetScanFromRedis(back, {ZCFixedString<1023>(folder.c_str())}), 0);
    ASSERT_EQ(back.GetFiles().size(), 3u); // in file-name order: Broken, Compressor, Delay
    const ZCScannedFile& broken = back.GetFiles()[0];
    EXPECT_EQ(broken.GetNumComponents(), 0u);
    ASSERT_EQ(broken.m_Affiliations.size(), 1u);
    EXPECT_EQ(broken.m_Affiliations[0].Value(), ZCFourCC("jrTL").Value());

    const ZCScannedFile& compressor = back.GetFiles()[1];
    ASSERT_EQ(compressor.GetNumComponents(), 1u);
    ExpectSameComponent(compressor.m_Components.GetTolvaComponentInfo(0),
                        results.GetFiles()[0].m_Components.GetTolvaComponentInfo(0));
    EXPECT_EQ(compressor.m_Info.shortName, "Compressor");
    EXPECT_EQ(std::string(compressor.m_Info.pluginFilePath.c_str()), folder + "/Compressor.bundle");
    EXPECT_EQ(compressor.m_Info.pluginExternalVersion.GetString(), "2.1.0.0");
    EXPECT_EQ(compressor.m_Info.pluginInternalVersion.GetString(), "3.0.0.7");
    std::set<std::uint32_t> affiliations;
    for (const ZCFourCC& a : compressor.m_Affiliations)
        affiliations.insert(a.Value());
    EXPECT_EQ(affiliations, (std::set<std::uint32_t>{ZCFourCC("jrTL").Value(), ZCFourCC("Othr").Value()}));

    const ZCScannedFile& delay = back.GetFiles()[2];
    ASSERT_EQ(delay.GetNumComponents(), 2u);
    ExpectSameComponent(delay.m_Components.GetTolvaComponentInfo(0),
                        results.GetFiles()[1].m_Components.GetTolvaComponentInfo(0));
    ExpectSameComponent(delay.m_Components.GetTolvaComponentInfo(1),
                        results.GetFiles()[1].m_Components.GetTolvaComponentInfo(1));
    // The descriptor took the first component's name and path when it was the only one.
    EXPECT_EQ(delay.m_Info.shortName, "Delay Mono");
    EXPECT_EQ(std::string(delay.m_Info.pluginFilePath.c_str()), folder + "/Delay.bundle");

    // A trailing separator names the same folder; an unknown folder gives nothing.
    ZCPluginDiskScannerResults again;
    cache.GetScanFromRedis(again, {ZCFixedString<1023>((folder + "/").c_str()), ZCFixedString<1023>("/nowhere")});
    EXPECT_EQ(again.GetFiles().size(), 3u);
    EXPECT_TRUE(Keys("tl:scan:folders_table").size() == 1 && Hash("tl:scan:folders_table").size() == 1)
        << "readers create no folder id";

    // The cache outlives the connection.
    client.disconnect();
    EXPECT_EQ(Keys("tl:scan:results:*").size(), 6u);
    EXPECT_EQ(Keys("tl:scan:component_table").size(), 1u);
}

TEST_F(ScanCacheTest, WritersKeepTheCacheAndRestoreRecordingOnEveryPath)
{
    const std::string root = Bundles({"F/Compressor"});
    const std::string path = root + "/F/Compressor.bundle";
    ZCTolvaPluginRedisScanner cache(&client);
    ZCPluginDiskScannerResults results;
    results.GetFiles().push_back(File(path, {kCompressor}));
    ZSC::ZCScanViewSpec view;
    view.SetFilePath(FM::ZCStPath((root + "/Keep_ScanView.txt").c_str()));
    view.GetFolders().push_back(ZCFixedString<1023>((root + "/G").c_str()));
    view.GetExclude().push_back(ZCFixedString<255>("old"));

    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"AddAdditionalFolderToFolderTable", [&] { cache.AddAdditionalFolderToFolderTable("/some/folder"); }},
        {"WriteScannedFile", [&] { cache.WriteScannedFile(results.GetFiles()[0], "tl:scan:results"); }},
        {"WriteScannedFile without a path", [&] { cache.WriteScannedFile(ZCScannedFile(), "tl:scan:results"); }},
        {"WriteComponentCrossVersionTable", [&] { cache.WriteComponentCrossVersionTable(results); }},
        {"WriteScanToRedis", [&] { cache.WriteScanToRedis(results); }},
        {"WriteScanViewToRedis", [&] { cache.WriteScanViewToRedis(view); }},
    };
    for (bool former : {true, false}) {
        for (const auto& [name, write] : writers) {
            client.set_should_delete_current_keys(former);
            write();
            EXPECT_EQ(client.should_delete_current_keys(), former) << name;
        }
    }
    for (const auto& key : client.keys_to_delete())
        EXPECT_FALSE(key.begins_with("tl:scan:")) << key.c_str();
    const size_t before = Keys("tl:scan:*").size();
    EXPECT_GE(before, 6u);
    client.disconnect();
    EXPECT_EQ(Keys("tl:scan:*").size(), before);
    EXPECT_EQ(Hash("tl:scan:folders_table").count("/some/folder"), 1u);
}

TEST_F(ScanCacheTest, ReaderOfSeededKeysSkipsNeighboursAndDropsOnlyStaleFiles)
{
    const std::string root =
        Bundles({"A/Compressor", "A/Delay", "A/Flanger", "A/Star*", "A/Br[a]ck", "B/Other", "A/Co:lon"});
    const std::string a = root + "/A", b = root + "/B";
    auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    Seed({"hset", "tl:scan:folders_table", lower(a), "folder_7", lower(b), "folder_70"});
    const std::string p7 = "tl:scan:results:folder_7:", p70 = "tl:scan:results:folder_70:";
    auto component = [&](const std::string& key, const std::string& path, const std::vector<std::string>& more) {
        std::vector<std::string> cmd{"hset",           key,    "shortName",         "N",
                                     "component_type", "Comp", "component_subtype", "SUB1",
                                     "path",           path,   "affiliation",       "jrTL"};
        cmd.insert(cmd.end(), more.begin(), more.end());
        Seed(cmd);
    };
    // Live: the reader's version names, the writer's, and numbers that do not convert.
    component(p7 + "Compressor:SUB1", a + "/Compressor.bundle",
              {"external_version", "3.2", "internal_version", "4.0.1", "api_version", "10.0.4.15", "outputs", "2"});
    component(p7 + "Delay:SUB1", a + "/Delay.bundle",
              {"version_external", "1.5", "outputs", "abc", "total_inputs", "-3", "sidechain_inputs", "99999999999"});
    component(p7 + "Flanger:SUB1", a + "/Flanger.bundle", {"version_external", "1.0", "external_version", "9.0"});
    component(p7 + "Star*:SUB1", a + "/Star*.bundle", {});
    component(p7 + "Br[a]ck:SUB1", a + "/Br[a]ck.bundle", {});
    Seed({"sadd", p7 + "Compressor:affiliations", "jrTL", "toolong", "ab"});
    // A file name with ":" does not survive the key format, and a rejected file's own hash is not read.
    component(p7 + "Co:lon:SUB1", a + "/Co:lon.bundle", {});
    Seed({"hset", p7 + "Rejected", "reject_reasons", "[Not a plugin]", "num_sub_componets", "0"});
    component(p70 + "Other:SUB1", b + "/Other.bundle", {});
    // Stale: their plug-in files are gone; their names are glob traps for the neighbours.
    for (const std::string name : {"Comp", "Co*", "D[e]lay", "Fl?nger", "Star\\"}) {
        Seed({"hset", p7 + name, "reject_reasons", "", "num_sub_componets", "1"});
        component(p7 + name + ":SUB1", a + "/Gone/" + name + ".bundle", {});
        Seed({"sadd", p7 + name + ":affiliations", "jrTL"});
        Seed({"set", p7 + name + ":SUB1:deeper", "kept"});
    }
    const std::set<std::string> before = Keys("tl:scan:*");

    ZCTolvaPluginRedisScanner cache(&client);
    ZCPluginDiskScannerResults results;
    ASSERT_EQ(cache.GetScanFromRedis(results, {ZCFixedString<1023>(a.c_str())}), 0);

    std::vector<std::string> names;
    for (const ZCScannedFile& f : results.GetFiles())
        names.push_back(f.m_Info.shortName.c_str() + std::string("@") +
                        FM::ZCStPath(f.m_Info.pluginFilePath).GetBase().c_str());
    EXPECT_EQ(names, (std::vector<std::string>{"N@Br[a]ck", "N@Compressor", "N@Delay", "N@Flanger", "N@Star*"}));
    ASSERT_EQ(results.GetFiles().size(), 5u);
    const TolvaComponentInfo& compressor = results.GetFiles()[1].m_Components.GetTolvaComponentInfo(0);
    EXPECT_EQ(compressor.pluginExternalVersion.GetString(), "3.2.0.0");
    EXPECT_EQ(compressor.pluginInternalVersion.GetString(), "4.0.1.0");
    EXPECT_EQ(compressor.pluginAPIVersion.GetString(), "10.0.4.15");
    EXPECT_EQ(compressor.compProcCodeDesc.Outputs(), 2u);
    std::multiset<std::uint32_t> codes;
    for (const ZCFourCC& code : results.GetFiles()[1].m_Affiliations)
        codes.insert(code.Value());
    // Members of another length read as '????'.
    EXPECT_EQ(codes, (std::multiset<std::uint32_t>{ZCFourCC("jrTL").Value(), ZCFourCC::kAnyCode, ZCFourCC::kAnyCode}));
    const TolvaComponentInfo& delay = results.GetFiles()[2].m_Components.GetTolvaComponentInfo(0);
    EXPECT_EQ(delay.pluginExternalVersion.GetString(), "1.5.0.0");
    EXPECT_EQ(delay.compProcCodeDesc.Outputs(), 0u);
    EXPECT_EQ(delay.compProcCodeDesc.TotalInputs(), 0u);
    EXPECT_EQ(delay.compProcCodeDesc.SideChainInputs(), 0u);
    // The writer's spelling wins over the older one.
    EXPECT_EQ(results.GetFiles()[3].m_Components.GetTolvaComponentInfo(0).pluginExternalVersion.GetString(), "1.0.0.0");

    // Exactly the stale files' own keys are gone: file key and one level below.
    const std::set<std::string> after = Keys("tl:scan:*");
    std::set<std::string> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::inserter(gone, gone.end()));
    std::set<std::string> expectGone;
    for (const std::string name : {"Comp", "Co*", "D[e]lay", "Fl?nger", "Star\\"})
        for (const std::string suffix : {"", ":SUB1", ":affiliations"})
            expectGone.insert(p7 + name + suffix);
    EXPECT_EQ(gone, expectGone);
}

TEST_F(ScanCacheTest, CrossVersionTableKeepsTheNewestFolder)
{
    const std::string root = Bundles({"A/EQ", "B/EQ", "C/Solo"});
    const std::string a = root + "/A/EQ.bundle", b = root + "/B/EQ.bundle", c = root + "/C/Solo.bundle";
    Comp eq1{"EQ", "Equl", "EQ01", "jrTL", "1.0", "1.0", "10.0.4.15", 2, 2, 0, "ProcEQ"};
    Comp eq2 = eq1;
    eq2.ext = "2.0";
    Comp solo{"Solo", "Solo", "SOL1", "jrTL", "1.0", "1.0", "10.0.4.15", 1, 1, 0, "ProcSolo"};

    struct Case {
        const char* what;
        std::vector<std::vector<ZCScannedFile>> scans; // written in turn
        const char* winner;                            // "A" or "B"
    };
    const Case cases[] = {
        {"older first", {{File(a, {eq1})}, {File(b, {eq2})}}, "B"},
        {"newer first", {{File(b, {eq2})}, {File(a, {eq1})}}, "B"},
        {"equal versions keep the first", {{File(a, {eq2})}, {File(b, {eq2})}}, "A"},
        {"one result, same new component: the later stands", {{File(a, {eq1}), File(b, {eq1})}}, "B"},
    };
    for (const Case& t : cases) {
        Cli({"flushdb"});
        ZCTolvaPluginRedisScanner cache(&client);
        for (const auto& files : t.scans) {
            ZCPluginDiskScannerResults results;
            results.GetFiles() = files;
            cache.WriteScanToRedis(results);
        }
        ZCTolvaPluginRedisScanner::ZTCrossVersionTable table;
        cache.GetComponentCrossVersionTableFromRedis(table);
        const std::string folder = std::string(t.winner) == "A" ? root + "/A" : root + "/B";
        std::string lowered = folder;
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char ch) { return char(std::tolower(ch)); });
        const std::string winnerID = Cli({"--raw", "hget", "tl:scan:folders_table", lowered});
        ASSERT_EQ(table.size(), 1u) << t.what;
        EXPECT_EQ(std::string(table.begin()->first.c_str()), "eq.bundle:EQ01") << t.what;
        EXPECT_EQ(std::string(table.begin()->second.c_str()) + "\n", winnerID) << t.what;
    }

    // After "newer first" style writes B stands: filtering keeps B's file,
    // removes A's and a file with no table entry, keeps files without components.
    Cli({"flushdb"});
    ZCTolvaPluginRedisScanner cache(&client);
    ZCPluginDiskScannerResults written;
    written.GetFiles() = {File(a, {eq1}), File(b, {eq2})};
    cache.WriteScanToRedis(written);
    ZCPluginDiskScannerResults scan;
    scan.GetFiles() = {File(a, {eq1}), File(root + "/C/Empty.bundle", {}, 1u << 3), File(b, {eq2}), File(c, {solo})};
    const auto foldersBefore = Hash("tl:scan:folders_table");
    ASSERT_EQ(cache.FilterScanResultsByFolder(scan), 0);
    std::vector<std::string> kept;
    for (const ZCScannedFile& f : scan.GetFiles())
        kept.push_back(f.m_Info.pluginFilePath.c_str());
    EXPECT_EQ(kept, (std::vector<std::string>{root + "/C/Empty.bundle", b}));
    EXPECT_EQ(Hash("tl:scan:folders_table"), foldersBefore) << "the filter creates no folder id";
}

TEST_F(ScanCacheTest, ScanViewRoundTripsAndAppends)
{
    ZSC::ZCScanViewSpec view;
    view.SetFilePath(FM::ZCStPath("/opt/Views/My_ScanView.txt"));
    view.GetFolders() = {ZCFixedString<1023>("/opt/Plugins"), ZCFixedString<1023>("Relative/Folder")};
    view.GetIncludeOnly() = {ZCFixedString<255>("tolva")};
    view.GetExclude() = {ZCFixedString<255>("plugins/old"), ZCFixedString<255>("beta")};
    view.GetIncludeGUID() = {ZCFixedString<255>("GUID-IN")};
    view.GetExcludeGUID() = {ZCFixedString<255>("GUID-OUT")};
    ZCTolvaPluginRedisScanner cache(&client);
    ASSERT_EQ(cache.WriteScanViewToRedis(view), 0);

    const std::string key = "tl:scan:scan_views:my_scanview.txt";
    EXPECT_EQ(Cli({"--raw", "get", key + ":scanview_file_path"}), "/opt/Views/My_ScanView.txt\n");
    EXPECT_EQ(Members(key + ":folders"), (std::set<std::string>{"/opt/Plugins", "Relative/Folder"}));
    EXPECT_EQ(Members(key + ":include_filters"), (std::set<std::string>{"tolva"}));
    EXPECT_EQ(Members(key + ":exclude_filter"), (std::set<std::string>{"plugins/old", "beta"}));
    EXPECT_EQ(Members(key + ":include_guid_filters"), (std::set<std::string>{"GUID-IN"}));
    EXPECT_EQ(Members(key + ":exclude_guid_filter"), (std::set<std::string>{"GUID-OUT"}));
    const auto folders = Hash("tl:scan:folders_table");
    EXPECT_EQ(folders.count("/opt/plugins"), 1u);
    EXPECT_EQ(folders.count("relative/folder"), 1u);

    ZSC::ZCScanViewSpec back;
    back.SetFilePath(FM::ZCStPath("/elsewhere/MY_SCANVIEW.TXT"));
    back.GetExclude() = {ZCFixedString<255>("already")};
    ASSERT_EQ(cache.GetScanViewFromRedis(back), 0);
    ASSERT_EQ(back.GetExclude().size(), 3u);
    EXPECT_EQ(back.GetExclude()[0], "already");
    std::set<std::string> excluded{back.GetExclude()[1].c_str(), back.GetExclude()[2].c_str()};
    EXPECT_EQ(excluded, (std::set<std::string>{"plugins/old", "beta"}));
    EXPECT_EQ(back.GetFolders().size(), 2u);
    ASSERT_EQ(back.GetIncludeOnly().size(), 1u);
    EXPECT_EQ(back.GetIncludeOnly()[0], "tolva");
    ASSERT_EQ(back.GetIncludeGUID().size(), 1u);
    EXPECT_EQ(back.GetIncludeGUID()[0], "GUID-IN");
    ASSERT_EQ(back.GetExcludeGUID().size(), 1u);
    EXPECT_EQ(back.GetExcludeGUID()[0], "GUID-OUT");

    std::set<ZCFixedString<255>> paths;
    ASSERT_EQ(cache.GetScanViewsListFromRedis(paths), 0);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_EQ(*paths.begin(), "/opt/Views/My_ScanView.txt");
}

TEST_F(ScanCacheTest, FolderIDsComeFromTheSharedCounterAndEachObjectKeepsItsText)
{
    ZCTolvaPluginRedisScanner one(&client);
    ZCTolvaPluginRedisScanner two(one);
    const long long id = client.instance_id();
    const char* first = one.AddAdditionalFolderToFolderTable("/Plugins/One");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, ("folder_" + std::to_string(id + 1)).c_str());
    const char* second = two.AddAdditionalFolderToFolderTable("/Plugins/Two");
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second, ("folder_" + std::to_string(id + 2)).c_str());
    EXPECT_STREQ(first, ("folder_" + std::to_string(id + 1)).c_str()) << "a copy does not share the text";
    EXPECT_EQ(Hash("tl:scan:folders_table"),
              (std::map<std::string, std::string>{{"/plugins/one", "folder_" + std::to_string(id + 1)},
                                                  {"/plugins/two", "folder_" + std::to_string(id + 2)}}));
    EXPECT_EQ(Cli({"--raw", "get", "tl:instance_counter"}), std::to_string(id + 2) + "\n");
}

TEST_F(ScanCacheTest, AnInvalidObjectDoesNothing)
{
    ZCRedisClient unconnected("never", "");
    ZCTolvaPluginRedisScanner none(nullptr), closed(&unconnected), broken(&client);
    client.SetError(Redis::eRedisConnectFailed);
    const std::string root = Bundles({"F/Compressor"});
    ZCPluginDiskScannerResults results;
    results.GetFiles().push_back(File(root + "/F/Compressor.bundle", {kCompressor}));
    ZSC::ZCScanViewSpec view;
    view.SetFilePath(FM::ZCStPath("/v/X_ScanView.txt"));
    view.GetFolders().push_back(ZCFixedString<1023>("/v"));
    Seed({"hset", "tl:scan:folders_table", "/v", "folder_1"});
    Seed({"hset", "tl:scan:results:folder_1:Gone:SUB1", "path", "/v/Gone.bundle"});
    Seed({"hset", "tl:scan:component_table", "compressor.bundle:CMP1", "folder_9"});
    const auto keysBefore = Keys("*");

    for (ZCTolvaPluginRedisScanner* cache : {&none, &closed, &broken}) {
        EXPECT_FALSE(cache->IsValid());
        EXPECT_EQ(cache->AddAdditionalFolderToFolderTable("/x"), nullptr);
        EXPECT_EQ(cache->WriteScanToRedis(results), Redis::eRedisNotConnected);
        EXPECT_EQ(cache->WriteScannedFile(results.GetFiles()[0], "tl:scan:results"), Redis::eRedisNotConnected);
        EXPECT_EQ(cache->WriteComponentInfo(results.GetFiles()[0].m_Components.GetTolvaComponentInfo(0)),
                  Redis::eRedisNotConnected);
        EXPECT_EQ(cache->WriteComponentCrossVersionTable(results), Redis::eRedisNotConnected);
        EXPECT_EQ(cache->WriteScanViewToRedis(view), Redis::eRedisNotConnected);
        ZCPluginDiskScannerResults read;
        EXPECT_EQ(cache->GetScanFromRedis(read, {ZCFixedString<1023>("/v")}), Redis::eRedisNotConnected);
        EXPECT_TRUE(read.GetFiles().empty());
        ZSC::ZCScanViewSpec viewBack(view);
        EXPECT_EQ(cache->GetScanViewFromRedis(viewBack), Redis::eRedisNotConnected);
        EXPECT_EQ(viewBack.GetFolders().size(), 1u);
        std::set<ZCFixedString<255>> paths;
        EXPECT_EQ(cache->GetScanViewsListFromRedis(paths), Redis::eRedisNotConnected);
        ZCTolvaPluginRedisScanner::ZTCrossVersionTable table;
        EXPECT_EQ(cache->GetComponentCrossVersionTableFromRedis(table), Redis::eRedisNotConnected);
        EXPECT_TRUE(table.empty());
        ZCPluginDiskScannerResults filtered(results);
        EXPECT_EQ(cache->FilterScanResultsByFolder(filtered), Redis::eRedisNotConnected);
        EXPECT_EQ(filtered.GetFiles().size(), 1u);
    }
    EXPECT_TRUE(client.stack().empty());
    client.SetError(0);
    EXPECT_EQ(Keys("*"), keysBefore);
}

TEST(ScanCacheGlob, EscapesEveryGlobCharacter)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain:name_1", "plain:name_1"}, {"Co*", "Co\\*"}, {"Fl?nger", "Fl\\?nger"}, {"D[e]lay", "D\\[e\\]lay"},
        {"back\\slash", "back\\\\slash"}, {"", ""},         {"^-!", "^-!"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(std::string(Redis::EscapeRedisGlob(text).c_str()), escaped) << text;
    EXPECT_EQ(std::string(Redis::EscapeRedisGlob(nullptr).c_str()), "");
}

} // namespace
