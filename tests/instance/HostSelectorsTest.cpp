// The host information selectors over a recording algorithm, GUI and
// presets manager: values, codes, the fall-backs with their arguments, the
// rows without an algorithm or GUI, the old forms and the categories.
#include "algorithm/CPublicAlg.h"
#include "algorithm/ParamShellRig.h"
#include "component/PlugInCategory_type.h"
#include "foundation/ZCStMemObj.h"
#include "instance/PluginInstance.h"
#include "presets/CPresetsManager.h"
#include "support/RecordingPresetsManager.h"
#include "support/RecordingStandardGUI.h"

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// Turns a four-character selector into its integer code. The pointer parameter lets it serve both
// literals and the selector lists that the tests loop over at run time.
constexpr uint32_t S(const char* t)
{
    return tl::ZCFourCC::FromText(t);
}

// Every fall-back and private hook records its arguments and answers 77.
class SelectorAlgorithm : public ParamAlgorithm {
public:
    using ParamAlgorithm::ParamAlgorithm;
    // Entries stay in call order, and the fall-back test compares the whole list at once.
    std::vector<std::string> log;

    // Note("bool", S("zzzz"), 5) records "bool zzzz 5". The fixed answer of 77 lets a test see
    // that a hook's code came back unchanged.
    int32_t Note(const char* what, uint32_t selector, intptr_t arg)
    {
        log.push_back(std::string(what) + " " + tl::ZCFourCC(selector).Text().c_str() + " " + std::to_string(arg));
        return 77;
    }
    // The value reference is left alone in these getters, so what a test can observe is the hook
    // that ran, its selector and its argument.
    int32_t GetPluginInfo_bool(uint32_t s, bool&, intptr_t a) override { return Note("bool", s, a); }
    int32_t GetPluginInfo_double(uint32_t s, double&, intptr_t a) override { return Note("double", s, a); }
    int32_t GetPluginInfo_float(uint32_t s, float&, intptr_t a) override { return Note("float", s, a); }
    int32_t GetPluginInfo_int32_t(uint32_t s, int32_t&, intptr_t a) override { return Note("int32", s, a); }
    int32_t GetPluginInfo_size_t(uint32_t s, size_t&, intptr_t a) override { return Note("size", s, a); }
    int32_t GetPluginInfo_struct(uint32_t s, void*, intptr_t a) override { return Note("struct", s, a); }
    int32_t GetPluginInfo_uint32_t(uint32_t s, uint32_t&, intptr_t a) override { return Note("uint32", s, a); }
    int32_t GetPluginInfo_ZCFixedString(uint32_t s, tl::ZCFixedStringBase&, intptr_t a) override
    {
        return Note("string", s, a);
    }
    int32_t GetPluginInfo_ZCStMemObj(uint32_t s, tl::Utils::ZCStMemObj&, intptr_t a) override
    {
        return Note("block", s, a);
    }
    // The setters drop the value and log the argument alone; the "set" prefix keeps them apart
    // from the getters of the same type.
    int32_t SetPluginInfo_bool(uint32_t s, bool, intptr_t a) override { return Note("set bool", s, a); }
    int32_t SetPluginInfo_c_str(uint32_t s, const char*, intptr_t a) override { return Note("set text", s, a); }
    int32_t SetPluginInfo_double(uint32_t s, double, intptr_t a) override { return Note("set double", s, a); }
    int32_t SetPluginInfo_int32_t(uint32_t s, int32_t, intptr_t a) override { return Note("set int32", s, a); }
    int32_t SetPluginInfo_size_t(uint32_t s, size_t, intptr_t a) override { return Note("set size", s, a); }
    int32_t SetPluginInfo_struct(uint32_t s, void*, intptr_t a) override { return Note("set struct", s, a); }
    int32_t SetPluginInfo_uint32_t(uint32_t s, uint32_t, intptr_t a) override { return Note("set uint32", s, a); }
    // The private hooks receive no selector, so the log text is always "prvt". A call that came in
    // as 'sofp' therefore shows up as "private set bool prvt".
    int32_t GetPluginInfo_bool_Private(bool&, intptr_t a) override { return Note("private bool", S("prvt"), a); }
    int32_t SetPluginInfo_bool_Private(bool, intptr_t a) override { return Note("private set bool", S("prvt"), a); }
    // Stores the delay directly and returns no buffer chain. The setter test writes 64 through
    // 'sdly' and expects to read the same 64 through 'dlay'.
    tl::ZTBufferChain* SetDelaySelf(int32_t value) override
    {
        m_ThroughDelay = value;
        return nullptr;
    }
    // The offset makes the result recognisable as this hook's own: 'side' with 2 has to answer
    // 102.
    int32_t SetSideChainNum(int32_t n) override { return n + 100; }
    // The index comes back as the code and the doubled value as the state. For 'csfr' with
    // argument 3 the value starts at 0, so the row expects code 3 and 0.000000.
    int32_t ControlStateFromRealWorldValue(int32_t index, double value, double& state) override
    {
        state = value * 2;
        return index;
    }
};

// Factory presets by name and index, recorded.
class FactoryManager : public RecordingPresetsManager {
public:
    using RecordingPresetsManager::RecordingPresetsManager;
    // Valid indexes are 0 to 2, in step with the count of 3 given below; index 3 is the first to
    // be refused.
    int GetFactoryPresetName(unsigned index, tl::ZCFixedStringBase& name) override
    {
        if (index >= 3)
            return tl::eFactoryPresetNumOutOfRange;
        name = ("Factory " + std::to_string(index)).c_str();
        return 0;
    }
    unsigned GetNumFactoryPresets() override { return 3; }
    // The call is recorded before the name is judged, so failed loads appear in the log too. The
    // "dynamic" suffix would reveal a true flag; the setter test expects none for 'lfps'.
    int LoadFactoryPresetToPluginByName(const CPublicAlg&, const char* name, bool dynamic) override
    {
        calls.push_back(std::string("ByName ") + name + (dynamic ? " dynamic" : ""));
        return std::string(name) == "Known" ? 0 : -7967;
    }
    // Answers a different error from the load by name, so a mix-up of the two paths would show in
    // the code.
    int LoadFactoryPresetToPluginByIndex(const CPublicAlg&, unsigned index) override
    {
        calls.push_back("ByIndex " + std::to_string(index));
        return index < 3 ? 0 : -7964;
    }
    // Answers 5 for whatever path it is given, which shows that the selector hands the manager's
    // code back. The last flag is not recorded.
    int ReadFactoryPresetFromFile(const CPublicAlg&, const char* path, bool clear, bool) override
    {
        calls.push_back(std::string("ReadFile ") + path + (clear ? " clear" : ""));
        return 5;
    }
};

// Installs a factory for FactoryManager for as long as the object lives, then takes it away again.
// The setting is shared by the whole process, so a test that needs the manager keeps this object
// alive across its calls.
struct FactoryServices {
    // The log is static because the creation lambda captures nothing and managers may be created
    // at a time the test does not control. It also remains readable after a manager has gone.
    static std::vector<std::string>& Log()
    {
        static std::vector<std::string> log;
        return log;
    }
    FactoryServices()
    {
        // The log outlives each test, so it is emptied here to keep earlier entries out of the
        // next comparison.
        Log().clear();
        tl::Preset::ZSPresetsManagerServices s;
        s.Create = [](const tl::CPublicAlg&) -> tl::Preset::CPresetsManager* { return new FactoryManager(Log()); };
        tl::Preset::SetPresetsManagerServices(&s);
    }
    ~FactoryServices() { tl::Preset::SetPresetsManagerServices(nullptr); }
};

// Adds a recording algorithm and GUI to the base rig and joins them in an instance. The base
// supplies the component info, the container and the host reference that this constructor uses.
struct SelectorRig : ParamShellRig {
    SelectorRig()
    {
        selectors = std::make_unique<SelectorAlgorithm>(info, container->GetResContainerRefRef());
        // As in the normal creation order, the callback, the DSP record and InitData come before
        // FinishCreate.
        selectors->SetExecCallBack(&tl::Platform::ZCHostStandIn::ExecCallBack, ref);
        selectors->DSPReqResRecord().InternalY = 8;
        selectors->InitData();
        EXPECT_EQ(selectors->FinishCreate(), 0);
        gui = std::make_unique<RecordingStandardGUI>(container->GetResContainerRefRef());
        // The instance is given raw pointers; the two unique_ptr members of the rig remain the
        // owners.
        instance.info = info;
        instance.SetAlgorithm(selectors.get());
        instance.SetGUI(gui.get());
    }
    // The algorithm is destroyed first, while the GUI, the instance and the base's container still
    // exist. Left to the member order, it would go after the GUI and the instance.
    ~SelectorRig() { selectors.reset(); }
    std::unique_ptr<SelectorAlgorithm> selectors;
    std::unique_ptr<RecordingStandardGUI> gui;
    tl::PluginInstance instance;
};

// One call: its code and the value it gave as text.
struct Call {
    const char* what;
    // Makes the call and puts the value into the string as text, so that rows of different types
    // fit into one table.
    std::function<int(tl::PluginInstance&, std::string&)> run;
    int code;
    // An empty text means that the value is not compared and the code alone counts.
    std::string value;
};

// The bool branch has to come first, because a bool would otherwise be printed as a number.
// Floating-point values get six decimals, so 1000.0 becomes "1000.000000".
template <class T> std::string Text(const T& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        return v ? "true" : "false";
    } else if constexpr (std::is_floating_point_v<T>) {
        // Locale-free, so the table holds under a decimal-comma locale too.
        char text[64];
        // to_chars writes no terminator, so the string is built from the range up to the returned
        // end.
        const auto end = std::to_chars(text, text + sizeof text, double(v), std::chars_format::fixed, 6).ptr;
        return std::string(text, end);
    } else {
        return std::to_string(v);
    }
}

// A macro, because a row varies the function, the value type and the selector together. The value
// starts at zero, and the lambda captures by copy, so a row carries its own argument; memory that
// an address argument points to must still outlive the table run.
#define GET(fn, T, sel, arg)                                                                                           \
    [=](tl::PluginInstance& p, std::string& out) {                                                                     \
        T v{};                                                                                                         \
        const int rc = tl::fn(p, S(sel), v, arg);                                                                      \
        out = Text(v);                                                                                                 \
        return rc;                                                                                                     \
    }

// Runs the rows in table order, which the GUI's call log depends on. The checks are not fatal, so
// one wrong row does not hide the ones after it, and the row's name appears in the failure text.
void RunTable(tl::PluginInstance& instance, const std::vector<Call>& calls)
{
    for (const Call& c : calls) {
        std::string value;
        EXPECT_EQ(c.run(instance, value), c.code) << c.what;
        if (!c.value.empty()) {
            EXPECT_EQ(value, c.value) << c.what;
        }
    }
}

} // namespace

// Reads values through the selectors after setting them directly on the algorithm, and compares a
// few with what the algorithm itself answers.
TEST(HostSelectors, GettersAnswerTheirValuesAndCodes)
{
    SelectorRig rig;
    auto& alg = *rig.selectors;
    // Bits 2, 11, 16 and 20 are set, which makes 0x110804; the remaining bits are clear. This has
    // to be done before the table runs.
    alg.m_OptionWord = (1u << 16) | (1u << 2) | (1u << 20) | (1u << 11);
    alg.m_Bypass = true;
    alg.SetNumInputs(4);
    alg.SetCoefsOfs(33);
    // The point travels as an address inside the integer argument, so the array must live until
    // the table has run. The GUI log shows it as "3,4".
    const short point[2] = {3, 4};
    const intptr_t pointArg = reinterpret_cast<intptr_t>(point);
    // Taken from the algorithm directly, so the 'prwv' row checks that the selector agrees with it
    // and does not depend on a fixed number.
    const double real4 = alg.GetParamRealWorld(4);
    tl::ZCFixedString<63> gainName;
    alg.GetParamName(4, gainName);
    // The address points into gainName's own buffer. The name was read from index 4, and the
    // 'pifn' row has to turn it back into 4.
    const intptr_t gainNameArg = reinterpret_cast<intptr_t>(gainName.c_str());
    // The same four characters can mean different things per value type: 'byps' answers true as a
    // bool, but as a uint32 it is a meter index and answers 0.
    const std::vector<Call> calls = {
        {"byps", GET(GetPluginInfo_bool, bool, "byps", 0), 0, "true"},
        {"dade", GET(GetPluginInfo_bool, bool, "dade", 0), 0, "true"},
        {"isml", GET(GetPluginInfo_bool, bool, "isml", 0), 0, "true"},
        {"ismr", GET(GetPluginInfo_bool, bool, "ismr", 0), 0, "false"},
        {"nath", GET(GetPluginInfo_bool, bool, "nath", 0), 0, "true"},
        {"deFP", GET(GetPluginInfo_bool, bool, "deFP", 0), 0, "true"},
        {"susp without DontSuspendProcess", GET(GetPluginInfo_bool, bool, "susp", 0), 0, "true"},
        {"hssp", GET(GetPluginInfo_bool, bool, "hssp", 0), 0, "true"},
        {"PrCh", GET(GetPluginInfo_bool, bool, "PrCh", 0), 0, "true"},
        {"tupt", GET(GetPluginInfo_bool, bool, "tupt", pointArg), 0, "true"},
        {"tupt null point", GET(GetPluginInfo_bool, bool, "tupt", 0), tl::eMemNullPointer, ""},
        {"pnst", GET(GetPluginInfo_double, double, "pnst", 0), 0, "1000.000000"},
        {"prwv", GET(GetPluginInfo_double, double, "prwv", 4), 0, Text(real4)},
        {"csfr", GET(GetPluginInfo_double, double, "csfr", 3), 3, "0.000000"},
        {"MRst", GET(GetPluginInfo_double, double, "MRst", 0), 0, ""},
        {"inpu", GET(GetPluginInfo_int32_t, int32_t, "inpu", 0), 0, "4"},
        {"cOfs", GET(GetPluginInfo_int32_t, int32_t, "cOfs", 0), 0, "33"},
        {"upnt", GET(GetPluginInfo_int32_t, int32_t, "upnt", pointArg), 0, "7"},
        {"Ctrl", GET(GetPluginInfo_int32_t, int32_t, "Ctrl", 0), 0, "6"},
        {"IfrN null name", GET(GetPluginInfo_int32_t, int32_t, "IfrN", 0), tl::eMemNullPointer, ""},
        {"cais", GET(GetPluginInfo_size_t, size_t, "cais", 0), 0, "168"},
        {"pifn", GET(GetPluginInfo_size_t, size_t, "pifn", gainNameArg), 0, "4"},
        {"FcPC", GET(GetPluginInfo_size_t, size_t, "FcPC", 0), 0, "3"},
        {"gCon", GET(GetPluginInfo_uint32_t, uint32_t, "gCon", 0), 0, "12"},
        {"selc", GET(GetPluginInfo_uint32_t, uint32_t, "selc", 0), 0, "2"},
        {"Metr", GET(GetPluginInfo_uint32_t, uint32_t, "Metr", 0), 0, "1"},
        {"byps meter index", GET(GetPluginInfo_uint32_t, uint32_t, "byps", 4), 0, "0"},
        {"Orrt", GET(GetPluginInfo_uint32_t, uint32_t, "Orrt", 0), 0, "80"},
    };
    // Needed before the table runs, as the 'FcPC' row expects the count of 3 from FactoryManager.
    // The rig already exists here, so the manager cannot have been fetched while it was being
    // built.
    FactoryServices services;
    RunTable(rig.instance, calls);
    // Exactly two entries: the 'tupt' row with a null point leaves none, so it is refused before
    // the GUI is asked.
    EXPECT_EQ(rig.gui->calls, (std::vector<std::string>{"IsPresetModified -1", "IsToolbarControlUnderPoint 3,4"}));

    tl::ZCFixedString<255> text;
    // The argument is the preset index. Index 1 gives "Factory 1", and index 3 is just past the
    // end and returns the manager's error.
    EXPECT_EQ(tl::GetPluginInfo_ZCFixedString(rig.instance, S("FcPN"), text, 1), 0);
    EXPECT_EQ(std::string(text.c_str()), "Factory 1");
    EXPECT_EQ(tl::GetPluginInfo_ZCFixedString(rig.instance, S("FcPN"), text, 3), tl::eFactoryPresetNumOutOfRange);
    EXPECT_EQ(tl::GetPluginInfo_ZCFixedString(rig.instance, S("icnf"), text, 0), 0);
    EXPECT_EQ(std::string(text.c_str()), "/icons/plugin.png");
    EXPECT_EQ(tl::GetPluginInfo_ZCFixedString(rig.instance, S("algT"), text, 0), 0);
    EXPECT_EQ(std::string(text.c_str()), alg.GetAlgType().Text().c_str());
    EXPECT_EQ(tl::GetPluginInfo_ZCFixedString(rig.instance, S("sAlN"), text, 0), 0);
    EXPECT_EQ(text, alg.GetAlgName());

    // 'grda' writes the whole pointer.
    void* graph = reinterpret_cast<void*>(intptr_t(-1));
    EXPECT_EQ(tl::GetPluginInfo_struct(rig.instance, S("grda"), &graph, 0), 0);
    EXPECT_EQ(graph, static_cast<void*>(alg.GetParamGraphData(0)));
    // Without this check the comparison above would also pass if both pointers were null.
    EXPECT_NE(graph, nullptr);
    tl::ZCDelayInfo delay;
    // A null target is refused with a code, while the same selector succeeds with a real
    // structure.
    EXPECT_EQ(tl::GetPluginInfo_struct(rig.instance, S("deli"), nullptr, 0), tl::eMemNullPointer);
    EXPECT_EQ(tl::GetPluginInfo_struct(rig.instance, S("deli"), &delay, 0), 0);
}

TEST(HostSelectors, NamedValueRowsReturnTheirLookUpOnlyWhereTheTableSays)
{
    // Lends its info and container only; it is declared first so that both outlive the algorithm
    // built on them.
    ParamShellRig base;
    // An algorithm whose registry was never filled: every named value is missing.
    SelectorAlgorithm alg(base.info, base.container->GetResContainerRefRef());
    tl::PluginInstance instance;
    instance.SetAlgorithm(&alg);
    // These nine selectors answer 0 although the named value is missing, so a caller cannot learn
    // from the code that nothing was found.
    for (const char* sel : {"cOfs", "dlay", "gncf", "istm", "maxr", "ostm", "sOfs", "sstm", "tail"}) {
        int32_t v = 5;
        EXPECT_EQ(tl::GetPluginInfo_int32_t(instance, S(sel), v, 0), 0) << sel;
    }
    // For these four the failed look-up is passed on as eValueNotFound. Moving a selector from one
    // list to the other changes what the host sees.
    for (const char* sel : {"inpu", "mnch", "nsci", "outp"}) {
        int32_t v = 5;
        EXPECT_EQ(tl::GetPluginInfo_int32_t(instance, S(sel), v, 0), tl::eValueNotFound) << sel;
    }
}

// Each call passes a non-zero argument, so the log tells whether the selector layer handed it on
// or replaced it with 0.
TEST(HostSelectors, UnknownSelectorsFallBackWithTheArgumentOrZeroAndPrvtReachesThePrivateHook)
{
    SelectorRig rig;
    auto& p = rig.instance;
    bool b = false;
    double d = 0;
    float f = 0;
    int32_t i = 0;
    size_t z = 0;
    uint32_t u = 0;
    tl::ZCFixedString<31> t;
    tl::Utils::ZCStMemObj m;
    int data = 0;
    EXPECT_EQ(tl::GetPluginInfo_bool(p, S("zzzz"), b, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_double(p, S("zzzz"), d, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_float(p, S("zzzz"), f, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_int32_t(p, S("zzzz"), i, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_size_t(p, S("zzzz"), z, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_struct(p, S("zzzz"), &data, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_uint32_t(p, S("zzzz"), u, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_ZCFixedString(p, S("zzzz"), t, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_ZCStMemObj(p, S("zzzz"), m, 5), 77);
    EXPECT_EQ(tl::SetPluginInfo_bool(p, S("zzzz"), true, 5), 77);
    EXPECT_EQ(tl::SetPluginInfo_c_str(p, S("zzzz"), "x", 5), 77);
    EXPECT_EQ(tl::SetPluginInfo_double(p, S("zzzz"), 1.0, 5), 77);
    EXPECT_EQ(tl::SetPluginInfo_int32_t(p, S("zzzz"), 1, 5), 77);
    EXPECT_EQ(tl::SetPluginInfo_size_t(p, S("zzzz"), 1, 5), 77);
    EXPECT_EQ(tl::SetPluginInfo_struct(p, S("zzzz"), &data, 5), 77);
    EXPECT_EQ(tl::SetPluginInfo_uint32_t(p, S("zzzz"), 1, 5), 77);
    EXPECT_EQ(tl::GetPluginInfo_bool(p, S("prvt"), b, 9), 77);
    // The hook does run and gets the 8, as the last log entry shows, but its 77 is replaced by 0.
    EXPECT_EQ(tl::SetPluginInfo_bool(p, S("sofp"), true, 8), 0) << "'sofp' answers 0 whatever the hook says";
    // Eighteen entries in call order. Among the getters the float fall-back alone gets 0 in place
    // of 5; among the setters the text fall-back alone gets the 5.
    EXPECT_EQ(rig.selectors->log,
              (std::vector<std::string>{"bool zzzz 5", "double zzzz 5", "float zzzz 0", "int32 zzzz 5", "size zzzz 5",
                                        "struct zzzz 5", "uint32 zzzz 5", "string zzzz 5", "block zzzz 5",
                                        "set bool zzzz 0", "set text zzzz 5", "set double zzzz 0", "set int32 zzzz 0",
                                        "set size zzzz 0", "set struct zzzz 0", "set uint32 zzzz 0",
                                        "private bool prvt 9", "private set bool prvt 8"}));
}

TEST(HostSelectors, SettersReachTheAlgorithmGUIEditModesAndPresetsManager)
{
    // Declared before the rig, so the services are still installed while the rig is taken down.
    FactoryServices services;
    SelectorRig rig;
    auto& p = rig.instance;
    auto& alg = *rig.selectors;
    EXPECT_EQ(tl::SetPluginInfo_bool(p, S("ntrl"), true, 0), 0);
    EXPECT_TRUE(alg.ShouldNotifyTouchReleaseOnPresetLoad());
    EXPECT_EQ(tl::SetPluginInfo_bool(p, S("hufp"), true, 0), 0);
    EXPECT_TRUE(alg.IsFirstPresetUsedByHost());
    EXPECT_EQ(tl::SetPluginInfo_bool(p, S("spcl"), true, 0), 0);
    EXPECT_TRUE(alg.GetStartingPresetChunkLoad());
    EXPECT_EQ(tl::SetPluginInfo_bool(p, S("utfm"), true, 0), 0);
    EXPECT_TRUE(alg.GetPresetMenuFlag());
    // Each of the five reaches the GUI, and the order of this list is the order of the first five
    // entries in the log below.
    for (const char* sel : {"dsac", "gemc", "gerc", "gued", "stxt"})
        EXPECT_EQ(tl::SetPluginInfo_bool(p, S(sel), true, 0), 0) << sel;
    EXPECT_EQ(tl::SetPluginInfo_uint32_t(p, S("sctr"), 4, 0), 9);
    EXPECT_EQ(rig.gui->calls, (std::vector<std::string>{"DeSelectAllControls", "edit move", "edit resize", "edit exit",
                                                        "SetIsDirectText 1", "SelectControl 4"}));
    // Changes the tempo inside the existing music info and leaves the rest, which is why the
    // numerator is checked as well.
    EXPECT_EQ(tl::SetPluginInfo_double(p, S("temp"), 90.0, 0), 0);
    EXPECT_EQ(alg.GetMusicInfo().m_Tempo, 90.0);
    EXPECT_EQ(alg.GetMusicInfo().m_TimeSigNumerator, 4.0f) << "the other fields stay";
    // Goes through the SetDelaySelf override above; reading the value back with 'dlay' ties the
    // setter and the getter to the same delay.
    EXPECT_EQ(tl::SetPluginInfo_int32_t(p, S("sdly"), 64, 0), 0);
    int32_t delay = 0;
    EXPECT_EQ(tl::GetPluginInfo_int32_t(p, S("dlay"), delay, 0), 0);
    EXPECT_EQ(delay, 64);
    // Selectors are case-sensitive: this 'sofs' sets the offset, while the 'sOfs' in the look-up
    // test is a getter.
    EXPECT_EQ(tl::SetPluginInfo_int32_t(p, S("sofs"), 12, 0), 0);
    EXPECT_EQ(alg.GetStatesOfs(), 12);
    EXPECT_EQ(tl::SetPluginInfo_uint32_t(p, S("side"), 2, 0), 102);
    EXPECT_EQ(tl::SetPluginInfo_c_str(p, S("dskn"), "Dark", 0), 0);
    EXPECT_EQ(std::string(alg.GetDefaultSkin().c_str()), "Dark");
    EXPECT_EQ(tl::SetPluginInfo_c_str(p, S("lfps"), "Known", 0), 0);
    EXPECT_EQ(tl::SetPluginInfo_c_str(p, S("lfps"), "Missing", 0), -7967);
    // The flag is passed by address in the argument, so it needs a variable that is alive during
    // the call. It is also why an argument of 0 is a null pointer here and not "false".
    const bool clearFirst = true;
    EXPECT_EQ(tl::SetPluginInfo_c_str(p, S("rfcp"), "/p.xps", reinterpret_cast<intptr_t>(&clearFirst)), 5);
    EXPECT_EQ(tl::SetPluginInfo_c_str(p, S("rfcp"), "/p.xps", 0), tl::eMemNullPointer);
    // Index 2 is the last valid one; 7 fails with the manager's own code, which has to come back
    // unchanged.
    EXPECT_EQ(tl::SetPluginInfo_size_t(p, S("lfpi"), 2, 0), 0);
    EXPECT_EQ(tl::SetPluginInfo_size_t(p, S("lfpi"), 7, 0), -7964);
    // The five calls that reached the manager, failed loads included. The 'rfcp' call with a null
    // flag is absent because it is refused earlier.
    EXPECT_EQ(FactoryServices::Log(), (std::vector<std::string>{"ByName Known", "ByName Missing",
                                                                "ReadFile /p.xps clear", "ByIndex 2", "ByIndex 7"}));
    tl::SProcessorSpec spec;
    EXPECT_EQ(tl::SetPluginInfo_struct(p, S("prss"), nullptr, 0), tl::eMemNullPointer);
    tl::ZCMusicInfo music;
    music.m_Tempo = 100;
    // Replaces the music info from a whole structure, so the tempo moves from the 90 set above to
    // 100.
    EXPECT_EQ(tl::SetPluginInfo_struct(p, S("musp"), &music, 0), 0);
    EXPECT_EQ(alg.GetMusicInfo().m_Tempo, 100.0);
}

// The code tells which part was missing: eMemNullPointer for the algorithm or the presets manager,
// eGUINotReady for the GUI.
TEST(HostSelectors, AnInstanceWithoutAlgorithmGUIOrManagerAnswersCodesAndTouchesNothing)
{
    tl::PluginInstance empty;
    bool b = true;
    double d = 0;
    int32_t i = 0;
    size_t z = 0;
    uint32_t u = 0;
    int data = 0;
    tl::ZCFixedString<31> t;
    // 'pnst' and 'cais' need no algorithm and still succeed on an empty instance.
    EXPECT_EQ(tl::GetPluginInfo_double(empty, S("pnst"), d, 0), 0);
    EXPECT_EQ(d, 1000.0);
    EXPECT_EQ(tl::GetPluginInfo_size_t(empty, S("cais"), z, 0), 0);
    EXPECT_EQ(tl::GetPluginInfo_bool(empty, S("byps"), b, 0), tl::eMemNullPointer);
    // An unknown selector fails as well, since its fall-back is a method of the missing algorithm.
    EXPECT_EQ(tl::GetPluginInfo_bool(empty, S("zzzz"), b, 0), tl::eMemNullPointer);
    EXPECT_EQ(tl::GetPluginInfo_bool(empty, S("PrCh"), b, 0), tl::eGUINotReady);
    EXPECT_EQ(tl::GetPluginInfo_int32_t(empty, S("Ctrl"), i, 0), tl::eGUINotReady);
    EXPECT_EQ(tl::GetPluginInfo_uint32_t(empty, S("gCon"), u, 0), tl::eGUINotReady);
    EXPECT_EQ(tl::GetPluginInfo_ZCFixedString(empty, S("sAlN"), t, 0), tl::eMemNullPointer);
    // These bool setters answer 0 even without an algorithm, unlike 'dsac' below, which reports
    // the missing GUI.
    for (const char* sel : {"hufp", "nlpc", "ntrl", "sofp", "spcl", "utfm"})
        EXPECT_EQ(tl::SetPluginInfo_bool(empty, S(sel), true, 0), 0) << sel;
    EXPECT_EQ(tl::SetPluginInfo_bool(empty, S("dsac"), true, 0), tl::eGUINotReady);
    EXPECT_EQ(tl::SetPluginInfo_struct(empty, S("musp"), &data, 0), tl::eMemNullPointer);
    EXPECT_EQ(tl::SetPluginInfo_c_str(empty, S("lfps"), "x", 0), tl::eMemNullPointer);
    EXPECT_EQ(tl::SetPluginInfo_uint32_t(empty, S("sctr"), 1, 0), tl::eGUINotReady);
    // Starts at a recognisable value, so the check after the failed call shows that the output was
    // not written.
    int out = 41;
    EXPECT_EQ(tl::GetPluginInfo_deprecated(empty, S("size"), S("xxxx"), &out), tl::eGenericErr);
    EXPECT_EQ(out, 41);
    EXPECT_EQ(tl::SetPluginInfo_deprecated(empty, S("abcd"), 0, 0, nullptr), tl::eUnknownOldSetting);

    // A GUI that is not ready yet answers -5015 for the counts; without a presets manager -4003.
    NoPresetsServicesScope noManager;
    SelectorRig rig;
    // The GUI exists here but is not ready, and these selectors must answer just as they do
    // without one.
    rig.gui->SetReady(false);
    EXPECT_EQ(tl::GetPluginInfo_uint32_t(rig.instance, S("selc"), u, 0), tl::eGUINotReady);
    EXPECT_EQ(tl::GetPluginInfo_uint32_t(rig.instance, S("rgpr"), u, 0), tl::eGUINotReady);
    EXPECT_EQ(tl::GetPluginInfo_int32_t(rig.instance, S("Ctrl"), i, 0), tl::eGUINotReady);
    EXPECT_EQ(tl::GetPluginInfo_size_t(rig.instance, S("FcPC"), z, 0), tl::eMemNullPointer);
    rig.gui->withEditModes = false;
    EXPECT_EQ(tl::SetPluginInfo_bool(rig.instance, S("gemc"), true, 0), 0) << "no edit modes: nothing happens";
    // The old forms.
    rig.selectors->SetDSPWordSize(4);
    // Eight states of four bytes each: the old 'size' form with 'stat' has to answer 8 * 4 = 32.
    rig.selectors->DSPReqResRecord().InternalX = 8;
    EXPECT_EQ(tl::GetPluginInfo_deprecated(rig.instance, S("size"), S("stat"), &out), 0);
    EXPECT_EQ(out, 32);
    // The text buffer serves as a non-null address. A non-null pointer makes
    // GetEmbededGraphicManager true, and the null in the second call clears it again.
    EXPECT_EQ(tl::SetPluginInfo_deprecated(rig.instance, S("mrge"), 0, 0, &t[0]), 0);
    EXPECT_TRUE(rig.gui->GetEmbededGraphicManager());
    EXPECT_EQ(tl::SetPluginInfo_deprecated(rig.instance, S("mrge"), 0, 0, nullptr), 0);
    EXPECT_FALSE(rig.gui->GetEmbededGraphicManager());
}

// Runs the category look-up on bundles made by a script, with the sub-type choosing which entries
// of the same document count.
TEST(HostSelectors, CategoriesComeFromTheFirstLevelFilteredBySubType)
{
    const std::string dir = MakeTempDir("pcat");
    const ProcessResult made =
        RunProgram({TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/info_fixtures.py", "bundle", dir});
    // Fatal, because each step that follows copies from this bundle.
    ASSERT_EQ(made.status, 0) << made.out;
    const std::string bundle = dir + "/Info.bundle";
    // For the first document the sub-type "Othr" gives 1, 4 and 5, while "Full" gives 1 and 5, so
    // entry 4 is filtered out for "Full". The order of the values is compared too.
    struct Row {
        const char* resources; // the DAEFlags document to use as 1000
        const char* subType;
        int code;
        std::vector<uint32_t> categories;
    } const rows[] = {
        {"1000", "Full", 0, {1, 5}},
        {"1000", "Othr", 0, {1, 4, 5}},
        {"1001", "Full", tl::eGenericErr, {}},
        {"1002", "Full", 0, {15, 16}},
    };
    for (const Row& row : rows) {
        // Each case in a bundle of its own, the document as id 1000.
        const std::string copy = MakeTempDir("pcat") + "/Case.bundle";
        // A fresh copy per row keeps the replaced 1000.xml of one row from leaking into the next.
        ASSERT_EQ(RunProgram({"/bin/cp", "-r", bundle, copy}).status, 0);
        const std::string flags = copy + "/Contents/Resources/DAEFlags/";
        // Copying 1000.xml onto itself would make cp fail and stop the test, so that row uses the
        // file as it stands.
        if (std::string(row.resources) != "1000") {
            ASSERT_EQ(RunProgram({"/bin/cp", flags + row.resources + ".xml", flags + "1000.xml"}).status, 0);
        }
        // Opened after the file has been replaced, so the container is created over the final
        // content.
        tl::RM::ZCStResContainer container(tl::FM::ZCStPath(copy.c_str()), 0);
        tl::Utils::ZCStMemObj block;
        EXPECT_EQ(tl::GetPluginCategories(container.GetResContainerRef(), tl::ZCFourCC(row.subType), block), row.code)
            << row.resources << " " << row.subType;
        // The block is a packed array of 32-bit values without a count, so the number follows from
        // the byte size: 8 bytes for {1, 5} make two values.
        std::vector<uint32_t> values(block.GetPtrSize() / 4);
        // An empty result may come with null pointers, which memcpy must not be given even for a
        // length of zero.
        if (!values.empty())
            std::memcpy(values.data(), block.GetPtr(), values.size() * 4);
        EXPECT_EQ(values, row.categories) << row.resources << " " << row.subType;
    }
    // A document that does not parse answers the parser's code.
    const std::string broken = MakeTempDir("pcat") + "/Broken.bundle";
    ASSERT_EQ(RunProgram({"/bin/cp", "-r", bundle, broken}).status, 0);
    const std::string flags = broken + "/Contents/Resources/DAEFlags/";
    ASSERT_EQ(RunProgram({"/bin/cp", flags + "1003.xml", flags + "1000.xml"}).status, 0);
    tl::RM::ZCStResContainer container(tl::FM::ZCStPath(broken.c_str()), 0);
    tl::Utils::ZCStMemObj block;
    EXPECT_EQ(tl::GetPluginCategories(container.GetResContainerRef(), tl::ZCFourCC("Full"), block),
              tl::eXMLParserFailed);
    // No module: the container's code, nothing written.
    tl::PluginInstance empty;
    // The code belongs to the container, so the test asks just for a failure and does not fix its
    // number.
    EXPECT_NE(tl::GetPluginInfo_ZCStMemObj(empty, S("pcat"), block, 0), 0);
    // The same block also went through the failed parse above, so this shows that neither failure
    // left data in it.
    EXPECT_EQ(block.GetPtrSize(), 0u);
}
