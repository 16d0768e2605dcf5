// Named plug-in values: the registry's look-up order and listing, the keys
// an algorithm registers, the parameter pattern item, reads and sets by key.
#include "ParamShellRig.h"
#include "algorithm/ZCExportItemMap.h"
#include "algorithm/ZCExportItem_Params.h"
#include "support/QuietAlgorithm.h"
#include "support/RecordingReporter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// An item answering a fixed text; records the keys and data it is given.
struct TextItem : tl::ZCExportItemBase {
    // setResult is the code that SetValueStr answers, which lets a test check that a setter's code
    // comes through the map unchanged.
    explicit TextItem(std::string t, int setResult = 0) : text(std::move(t)), result(setResult) {}
    void GetValueStr(const char* key, tl::ZCFixedStringBase& out) override
    {
        keys.emplace_back(key);
        // Appends, as the items here do, so text already in the buffer would stay in front.
        out.append(text.c_str());
    }
    int SetValueStr(const char* key, const char* data) override
    {
        keys.emplace_back(key);
        // A std::string must not be built from a null pointer, so null is recorded as a visible
        // mark.
        sets.emplace_back(data != nullptr ? data : "<null>");
        return result;
    }
    const char* GetTypeName(const char*) override { return "text"; }
    // Copies n bytes without a check of its own, so n must not exceed the text's length. The map
    // has to compare it with GetByteSize first.
    void GetValueBinary(const char*, void* d, size_t n) override { std::memcpy(d, text.data(), n); }
    int GetByteSize(const char*) override { return int(text.size()); }
    std::string text;
    int result;
    // Filled by reads and by sets alike, with the key in the form in which the map passed it on.
    std::vector<std::string> keys;
    std::vector<std::string> sets;
};

// Only the text and the description carry meaning here; type and size are stubs. The description
// is what the listing prints after the pattern's name.
struct PatternItem : tl::ZCExportItemPattern {
    PatternItem(const char* pattern, std::string t) : ZCExportItemPattern(pattern), text(std::move(t)) {}
    void GetValueStr(const char*, tl::ZCFixedStringBase& out) override { out.append(text.c_str()); }
    const char* GetTypeName(const char*) override { return nullptr; }
    void GetValueBinary(const char*, void*, size_t) override {}
    int GetByteSize(const char*) override { return 0; }
    void GetDescription(tl::ZCFixedStringBase& out) override { out.append("help of ").append(text.c_str()); }
    std::string text;
};

// Returns the buffer's text whatever the code was. The buffer starts empty, so "" means that
// nothing was written; pass code to tell that from an empty value.
std::string Read(const tl::ZCExportItemMap& map, const char* key, int* code = nullptr)
{
    tl::ZCFixedString<511> out;
    const int rc = map.GetValueStr(key, out);
    if (code != nullptr)
        *code = rc;
    return out.c_str();
}

// A plug-in with generic hooks that know one key and a setter that fails.
class GenericAlgorithm : public ParamAlgorithm {
public:
    using ParamAlgorithm::ParamAlgorithm;
    const char* GetGenericValueSelf(const char* key) override
    {
        lastGetKey = key;
        // Null stands for "no such value" and reaches the caller as eValueNotFound. The text is a
        // literal, so the pointer stays valid after the return.
        return std::string(key) == "plugin:colour" ? "teal" : nullptr;
    }
    int32_t SetGenericValueSelf(const char* key, const char* value) override
    {
        // Recorded before the code is chosen, so a refused set shows up in the list as well.
        sets.push_back(std::string(key) + "=" + value);
        return std::string(key) == "plugin:locked" ? -7 : 0;
    }
    std::string lastGetKey;
    std::vector<std::string> sets;
};

struct ValuesRig : ParamShellRig {
    // Builds the parameter list and makes the named values available, so the tests start from the
    // five parameters of the default document.
    ValuesRig() { EXPECT_EQ(alg->FinishCreate(), 0); }
    std::string Str(const char* key, int expected = 0)
    {
        tl::ZCFixedString<511> out;
        // The code is checked here but the text is returned in any case, because some answers,
        // such as an index out of range, are a text with code 0.
        EXPECT_EQ(alg->GetPluginValueStr(key, out), expected) << key;
        return out.c_str();
    }
};

} // namespace

TEST(ExportItemMap, LooksUpExactThenPatternsByNameThenGenericAndListsItsNames)
{
    tl::ZCExportItemMap map;
    auto exact = std::make_shared<TextItem>("exact");
    // "a:b" also matches the pattern "a:.*" added next, so reading "exact" shows that exact names
    // are tried first.
    map.AddItem("a:b", exact);
    map.AddPatternItem("zeta", std::make_shared<PatternItem>("a:.*", "zeta"));
    // Added after "zeta" yet tried before it: "a:17" matches both patterns, and the order of the
    // names decides, not the order of adding.
    map.AddPatternItem("alpha", std::make_shared<PatternItem>("a:[0-9]+", "alpha"));
    EXPECT_EQ(Read(map, "a:b"), "exact");
    EXPECT_EQ(Read(map, "a:17"), "alpha") << "the first pattern by name wins";
    // "x" is not a digit, so "alpha" does not match and the search goes on to "zeta".
    EXPECT_EQ(Read(map, "a:x"), "zeta");
    int code = 0;
    // Without the colon neither pattern matches, and at this point there is no generic item to
    // fall back on.
    EXPECT_EQ(Read(map, "a17", &code), "");
    EXPECT_EQ(code, tl::eValueNotFound) << "no item and no generic item";

    auto generic = std::make_shared<TextItem>("generic");
    // The same object is both getter and setter, so the set made below can be looked up in its own
    // record.
    map.AddGenericItem(generic, generic);
    EXPECT_EQ(Read(map, "other", &code), "generic");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(map.SetValueStr("a:17", "v"), 0) << "patterns do not take sets: the generic item does";
    EXPECT_EQ(generic->sets, std::vector<std::string>{"v"});

    // Both listing keys give the same text: exact names in order, then the patterns.
    const std::string listing = "__generic__\na:b\nplugin_value:keys\nplugin_value:patterns\n"
                                "alpha: help of alpha\nzeta: help of zeta\n";
    // The listing keys are entries of the map itself, so they are found before the generic item.
    // Names sort by byte value: "_" is 0x5F and comes before "a", 0x61.
    EXPECT_EQ(Read(map, "plugin_value:keys"), listing);
    EXPECT_EQ(Read(map, "plugin_value:patterns"), listing);
}

TEST(ExportItemMap, ReplacingANameDropsItsSetItemAndKeysAreCutAt63)
{
    tl::ZCExportItemMap map;
    auto first = std::make_shared<TextItem>("1");
    // Given twice: once for reads and once for sets.
    map.AddItem("k", first, first);
    EXPECT_EQ(map.SetValueStr("k", "x"), 0);
    // No set item is passed this time. If the old one stayed behind, the next set would still
    // reach the first object while reads came from the second.
    map.AddItem("k", std::make_shared<TextItem>("2"));
    EXPECT_EQ(Read(map, "k"), "2");
    EXPECT_EQ(map.SetValueStr("k", "y"), tl::eValueNotFound);
    EXPECT_EQ(first->sets, std::vector<std::string>{"x"});

    // "nnn...tail" has 67 characters and "nnn...other" 68. Both are cut to the same 63, so keys
    // that differ only after that point share one item.
    const std::string name(63, 'n');
    auto longItem = std::make_shared<TextItem>("long");
    map.AddItem((name + "tail").c_str(), longItem);
    EXPECT_EQ(Read(map, (name + "other").c_str()), "long");
    EXPECT_EQ(longItem->keys.back(), name) << "the item sees the cut key";
}

// A text value leaves the process as its bytes, NUL-padded to capacity + 1:
// the string object itself holds addresses.
TEST(ExportItemMap, LongTextItemsGoOutAsTheirPaddedText)
{
    tl::ZCExportItemMap map;
    map.AddItem("t", std::make_shared<tl::ZCExportItemConst<tl::ZCFixedString<511>>>(tl::ZCFixedString<511>("abc")));
    tl::ZCFixedString<31> type;
    unsigned size = 0;
    ASSERT_EQ(map.GetValueInfo("t", type, size), 0);
    // The type name has 24 characters and so fits the 31 of the buffer whole.
    EXPECT_STREQ(type.c_str(), "class ZCFixedString<511>");
    // 511 characters of capacity plus one for the terminator make 512, however short the text is.
    EXPECT_EQ(size, 512u);
    // Filled with 'x' so that the padding must be written by the read; zeros left over from the
    // start could not pass for it.
    std::vector<char> bytes(512, 'x');
    EXPECT_EQ(map.GetValueBinary("t", bytes.data(), 8), tl::eValueWrongSize);
    ASSERT_EQ(map.GetValueBinary("t", bytes.data(), 512), 0);
    std::vector<char> expected(512, '\0');
    expected[0] = 'a', expected[1] = 'b', expected[2] = 'c';
    EXPECT_EQ(bytes, expected);
}

TEST(ExportItemMap, BinaryReadsAndSetsCheckTheSizeAndSetsNeverReadPastTheBytes)
{
    tl::ZCExportItemMap map;
    // The set result 5 is not a code of the map, so seeing it later proves that it came from the
    // setter.
    auto item = std::make_shared<TextItem>("abcd", 5);
    map.AddItem("t", item, item);
    // Zeroed so that a partial copy by the refused read would show as an 'a' in the first byte.
    char buffer[8] = {};
    EXPECT_EQ(map.GetValueBinary("t", buffer, 3), tl::eValueWrongSize);
    EXPECT_EQ(buffer[0], 0) << "nothing copied on a mismatch";
    EXPECT_EQ(map.GetValueBinary("t", buffer, 4), 0);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // Refused because 3 bytes do not fill the item's 4. The record checked below holds one set, so
    // this one did not reach the setter.
    EXPECT_EQ(map.SetValueBinary("t", "wxyz", 3), tl::eValueWrongSize);
    // Four bytes with no terminator after them: the setter gets exactly those.
    const char bytes[5] = {'w', 'x', 'y', 'z', 'Q'};
    // The setter takes a terminated string, so the map has to end the text itself. Reading on
    // would give "wxyzQ" instead of "wxyz".
    EXPECT_EQ(map.SetValueBinary("t", bytes, 4), 5) << "the setter's code is passed on";
    EXPECT_EQ(item->sets, std::vector<std::string>{"wxyz"});
    tl::ZCFixedString<31> type;
    unsigned size = 0;
    EXPECT_EQ(map.GetValueInfo("t", type, size), 0);
    EXPECT_EQ(std::string(type.c_str()), "text");
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(map.GetValueInfo("none", type, size), tl::eValueNotFound);
}

TEST(PluginValues, EachKeyAnswersItsTextTypeAndSize)
{
    ValuesRig rig;
    // The values set below differ between inputs, outputs, side chain and stems, so a key wired to
    // its neighbour's value would fail.
    auto& alg = *rig.alg;
    alg.SetSampleRate(48000);
    alg.SetInputStem(3);
    alg.SetOutputStem(4);
    alg.SetNumInputs(2);
    alg.SetNumOutputs(6);
    alg.SetNumSideChainInputs(1);
    alg.DSPReqResRecord().MaxSampleRate = 192000;
    alg.SetCoefsOfs(-12);
    alg.SetStatesOfs(40);
    alg.SetTrackName(nullptr, "Lead Vocal");
    struct Row {
        const char* key;
        std::string text;
        const char* type;
        // The length that a binary read must ask for. It is 64 for the track name, 63 characters
        // and a terminator, and 0 for the realworld field, which has a text form only.
        unsigned size;
    } const rows[] = {
        {"inputs:num", "2", "int", 4},
        {"sidechain_inputs:num", "1", "int", 4},
        {"outputs:num", "6", "int", 4},
        {"inputs:stem", "3", "int", 4},
        {"outputs:stem", "4", "int", 4},
        {"sidechain_inputs:stem", "0", "int", 4},
        {"samplerate", "48000", "int", 4},
        {"samplerate:max", "192000", "int", 4},
        {"through_delay", "0", "int", 4},
        {"tail:length", "0", "int", 4},
        {"globalbypass", "false", "bool", 1},
        {"coefs:num", "8", "int", 4},
        {"coefs:offset", "-12", "int", 4},
        {"states:num", "8", "int", 4},
        {"states:offset", "40", "int", 4},
        {"channels:num:max", "0", "int", 4},
        {"params:num", "5", "unsigned int", 4},
        {"has_link_groups", alg.GetLinkGroups() != nullptr ? "true" : "false", "bool", 1},
        {"track_name", "Lead Vocal", "class ZCFixedString<63>", 64},
        {"GUI:ignore_set_capture", "false", "bool", 1},
        {"param:4:realworld", std::string(tl::ZCFixedString<63>(alg.GetParamRealWorld(4)).c_str()), "double", 0},
    };
    // The key goes into the message of each check, since the rows share the same lines.
    for (const Row& row : rows) {
        EXPECT_EQ(rig.Str(row.key), row.text) << row.key;
        tl::ZCFixedString<63> type;
        // No row expects 99, so a call that leaves the size untouched is noticed.
        unsigned size = 99;
        EXPECT_EQ(alg.GetPluginValueInfo(row.key, type, size), 0) << row.key;
        EXPECT_EQ(std::string(type.c_str()), row.type) << row.key;
        EXPECT_EQ(size, row.size) << row.key;
        // Any other length is refused and copies nothing.
        char buffer[80];
        std::memset(buffer, 0x5A, sizeof buffer);
        // Four more than the right size is wrong for every row. The longest request is 64 + 4 = 68
        // bytes and still fits the 80 of the buffer.
        EXPECT_EQ(alg.GetPluginValueBinary(row.key, buffer, row.size + 4), tl::eValueWrongSize) << row.key;
        EXPECT_EQ(buffer[0], 0x5A) << row.key;
    }
    // The length 4 is right for this key, so the null pointer alone is the reason for the refusal.
    EXPECT_EQ(alg.GetPluginValueBinary("inputs:num", nullptr, 4), tl::eMemNullPointer);
    EXPECT_EQ(alg.SetPluginValueBinary("track_name", nullptr, 4), tl::eMemNullPointer);
    // The shell's generic item catches every other key, and its hooks have no such value.
    for (const char* key : {"unknown:key", "__generic__", "params:18:realworld"}) {
        tl::ZCFixedString<63> out, type;
        unsigned size = 99;
        char buffer[4];
        EXPECT_EQ(alg.GetPluginValueStr(key, out), tl::eValueNotFound) << key;
        EXPECT_EQ(alg.GetPluginValueInfo(key, type, size), tl::eValueNotFound) << key;
        // The key is judged before the length: a read of 0 bytes from an unknown key answers "not
        // found" and not "wrong size".
        EXPECT_EQ(alg.GetPluginValueBinary(key, buffer, 0), tl::eValueNotFound) << key;
        EXPECT_EQ(alg.SetPluginValueStr(key, "1"), tl::eValueNotFound) << key;
    }
}

TEST(PluginValues, BinaryFormsAreTheValueBytesAndTheTrackNameIsItsTextPadded)
{
    ValuesRig rig;
    auto& alg = *rig.alg;
    // A negative count shows that the value travels as a signed number and is not clamped on the
    // way, in binary and as text.
    alg.SetNumInputs(-5);
    int32_t inputs = 0;
    EXPECT_EQ(alg.GetPluginValueBinary("inputs:num", &inputs, 4), 0);
    EXPECT_EQ(inputs, -5);
    EXPECT_EQ(rig.Str("inputs:num"), "-5");
    // Starts as true, so the false checked below must have been written by the read.
    bool bypass = true;
    EXPECT_EQ(alg.GetPluginValueBinary("globalbypass", &bypass, 1), 0);
    EXPECT_FALSE(bypass);
    alg.SetTrackName(nullptr, "Bass");
    unsigned char name[64];
    // The filler makes any byte that the read leaves out visible in the loop below.
    std::memset(name, 0xEE, sizeof name);
    EXPECT_EQ(alg.GetPluginValueBinary("track_name", name, 64), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name)), "Bass");
    // "Bass" takes bytes 0 to 3, so everything from index 4 to the last byte must be padding.
    for (size_t i = 4; i < 64; ++i)
        ASSERT_EQ(name[i], 0) << "no object bytes (addresses) after the text, at " << i;
}

TEST(PluginValues, LiveKeysFollowTheAlgorithmAndConstantsKeepTheirMoment)
{
    ValuesRig rig;
    auto& alg = *rig.alg;
    // Changed after FinishCreate, so the new value can be seen only if the key reads the algorithm
    // at the time of the call.
    alg.SetSampleRate(96000);
    EXPECT_EQ(rig.Str("samplerate"), "96000");
    alg.m_Bypass = true;
    EXPECT_EQ(rig.Str("globalbypass"), "true");
    // Read live: a renamed track answers its new name.
    alg.SetTrackName(nullptr, "Old");
    EXPECT_EQ(rig.Str("track_name"), "Old");
    // The set goes through to the algorithm's own track name, which the getter below confirms
    // without using a key.
    EXPECT_EQ(alg.SetPluginValueStr("track_name", "New Name"), 0);
    EXPECT_EQ(rig.Str("track_name"), "New Name");
    EXPECT_EQ(std::string(alg.GetTrackName().c_str()), "New Name");
    // The parameter count was copied at registration.
    alg.m_Params.pop_back();
    // The list was shortened directly from 5 to 4, so the live count and the registered constant
    // now disagree on purpose.
    EXPECT_EQ(alg.GetNumParams(), 4u);
    EXPECT_EQ(rig.Str("params:num"), "5");
    // Index 4 was valid until the last entry was removed. The answer is a text with code 0 and
    // names the new limit.
    EXPECT_EQ(rig.Str("param:4:name"), "param 4 out of range [0, 4)") << "the pattern item reads live";
}

TEST(PluginValues, TheIgnoreSetCaptureFlagTakesTextOrAByte)
{
    ValuesRig rig;
    auto& alg = *rig.alg;
    struct Row {
        const char* data;
        size_t binaryLength; // 0: text set
        bool expected;
    } const rows[] = {{"true", 0, true}, {"false", 0, false}, {"1", 0, true},
                      {"", 0, false},    {"\x01", 1, true},   {"\0", 1, false}};
    for (const Row& row : rows) {
        // First set to the opposite of the expected value, so that each row has to change the flag
        // and cannot pass by leaving it alone.
        alg.SetIgnoreSetCapture(nullptr, !row.expected);
        // Text and binary differ: the text "1" is the character, while the binary row passes a
        // byte of value 1. Empty text counts as false.
        const int rc = row.binaryLength == 0 ? alg.SetPluginValueStr("GUI:ignore_set_capture", row.data)
                                             : alg.SetPluginValueBinary("GUI:ignore_set_capture", row.data, 1);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(alg.GetIgnoreSetCapture(), row.expected) << '"' << row.data << '"';
    }
    // The flag's binary form is exactly one byte, so two are refused whatever they hold.
    EXPECT_EQ(alg.SetPluginValueBinary("GUI:ignore_set_capture", "ab", 2), tl::eValueWrongSize);
    EXPECT_EQ(alg.SetPluginValueStr("samplerate", "1"), tl::eValueNotFound)
        << "a get-only key goes to the generic setter, which has no such value";
    // Confirms that the refused set left the rate as it was.
    EXPECT_EQ(alg.GetSampleRate(), 44100);
}

TEST(PluginValues, UnknownKeysReachThePluginsGenericHooksWhoseCodesArePassedOn)
{
    ParamShellRig base;
    // Borrows the rig's info and container but gets no host callback and no InitData; the generic
    // values work without them. Declared after the rig, it is destroyed before what it borrows.
    GenericAlgorithm alg(base.info, base.container->GetResContainerRefRef());
    ASSERT_EQ(alg.FinishCreate(), 0);
    tl::ZCFixedString<63> out;
    EXPECT_EQ(alg.GetPluginValueStr("plugin:colour", out), 0);
    EXPECT_EQ(std::string(out.c_str()), "teal");
    EXPECT_EQ(alg.lastGetKey, "plugin:colour");
    char colour[4];
    EXPECT_EQ(alg.GetPluginValueBinary("plugin:colour", colour, 4), 0);
    EXPECT_EQ(std::string(colour, 4), "teal");
    // The binary form of a generic text has the length of the text without a terminator: 4 bytes
    // for "teal", so 5 are refused.
    EXPECT_EQ(alg.GetPluginValueBinary("plugin:colour", colour, 5), tl::eValueWrongSize);
    // "params:18:realworld" is no parameter key: it is generic too, and this plug-in has no such value.
    out.clear();
    // The buffer still held "teal" and was cleared first, so the empty text checked next means
    // that the failed read wrote nothing.
    EXPECT_EQ(alg.GetPluginValueStr("params:18:realworld", out), tl::eValueNotFound);
    EXPECT_EQ(std::string(out.c_str()), "");
    EXPECT_EQ(alg.SetPluginValueStr("plugin:mode", "fast"), 0);
    EXPECT_EQ(alg.SetPluginValueStr("plugin:locked", "yes"), -7) << "the setter's code reaches the caller";
    // The length ends the text, not the terminator: 4 bytes of "slow!" arrive as "slow", as the
    // record below shows.
    EXPECT_EQ(alg.SetPluginValueBinary("plugin:mode", "slow!", 4), 0) << "a text set takes any length";
    EXPECT_EQ(alg.sets, (std::vector<std::string>{"plugin:mode=fast", "plugin:locked=yes", "plugin:mode=slow"}));
}

TEST(ParamsItem, AnswersFieldsOutOfRangeTextsAndNothingForUnknownFields)
{
    ValuesRig rig;
    auto& alg = *rig.alg;
    // The expected texts come from the algorithm's own getters, so the rows compare two ways to
    // the same value and do not depend on the document's wording.
    tl::ZCFixedString<127> name, scale, units, value, label;
    alg.GetParamName(3, name);
    alg.GetParamScaleType(4, scale);
    alg.GetParamUnitsString(4, units);
    alg.GetParamValueString(4, value);
    alg.GetParamLabelString(4, label);
    // Leading zeros are accepted, so "0003" is index 3. An unknown field gives an empty text. An
    // index past the list gives a message that repeats the digits of the key, even for 2147483648,
    // one above the largest 32-bit signed value, and for twenty digits, which no 64-bit integer
    // holds.
    struct Row {
        const char* key;
        std::string text;
    } const rows[] = {
        {"param:3:name", name.c_str()},
        {"param:0003:name", name.c_str()},
        {"param:4:state", tl::ZCFixedString<63>(alg.GetParamState(4)).c_str()},
        {"param:4:reset-state", tl::ZCFixedString<63>(alg.GetParamResetState(4)).c_str()},
        {"param:4:initial-state", tl::ZCFixedString<63>(alg.GetParamInitialState(4)).c_str()},
        {"param:4:scale-type", scale.c_str()},
        {"param:4:param-type", std::to_string(int(alg.GetParamType(4)))},
        {"param:4:num-states", std::to_string(alg.GetParamNumStates(4))},
        {"param:4:value-string", value.c_str()},
        {"param:4:label-string", label.c_str()},
        {"param:4:unit-string", units.c_str()},
        {"param:3:color", ""},
        {"param:3:name-and-more-than-15", ""},
        {"param:5:name", "param 5 out of range [0, 5)"},
        {"param:99999999999999999999:name", "param 99999999999999999999 out of range [0, 5)"},
        {"param:2147483648:name", "param 2147483648 out of range [0, 5)"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(rig.Str(row.key), row.text) << row.key;
    // Without this check an empty name would let the two name rows pass while comparing nothing.
    EXPECT_FALSE(std::string(name.c_str()).empty());
    // The realworld field is a double by name, of size 0: every binary read is refused.
    double real = 0;
    // 8 is the size of a double, yet it is refused, since the length is compared with the reported
    // size of 0.
    EXPECT_EQ(alg.GetPluginValueBinary("param:3:realworld", &real, 8), tl::eValueWrongSize);
    tl::ZCFixedString<511> listing;
    EXPECT_EQ(alg.GetPluginValueStr("plugin_value:patterns", listing), 0);
    // Searched for and not compared whole, because the listing also holds the exact names. The
    // doubled backslash is C++ escaping; the text has a single one.
    EXPECT_NE(std::string(listing.c_str())
                  .find("param: param:(\\d+):(realworld|name|state|reset-state|initial-state|scale-type|param-type|"
                        "num-states|value-string|label-string|unit-string)\n"),
              std::string::npos)
        << listing.c_str();
}

TEST(ParamsItem, MatchesExactlyTheKeysPythonsPatternMatches)
{
    // Random keys over an alphabet that stresses the pattern's edges.
    std::mt19937 random(20261231);
    // Line breaks, a tab and the two bytes of an accented letter are drawn singly, so keys can
    // contain half of a character.
    const std::string alphabet = "param:0123456789x\n\r\t \xC3\xA9";
    // Fixed cases for the edges: missing digits, an empty field, a second colon, a wrong start. In
    // python "." matches a carriage return but not a newline, so "param:1:\r" is a key and
    // "param:1:a\n" is not.
    std::vector<std::string> keys = {"param:1:a",  "param::a",    "param:1:", "param:a:b",  "param:1:a\n",
                                     "param:1:\r", "param:1:a:b", "param:12", "xparam:1:a", "param:1:\xC3"};
    for (int i = 0; i < 3000; ++i) {
        // Half of the keys get the prefix, since random characters would hardly ever spell it and
        // nearly every key would fail at once.
        std::string key = (random() % 2) ? "param:" : "";
        // From 0 to 9 characters, so without the prefix a key can also be empty.
        const size_t length = random() % 10;
        for (size_t j = 0; j < length; ++j)
            key += alphabet[random() % alphabet.size()];
        keys.push_back(key);
    }
    // The keys go to python as hex, one per line, because a raw newline inside a key would split
    // it in two. An empty key becomes an empty line.
    std::string hexes;
    std::vector<std::string> hexKeys;
    for (const std::string& k : keys) {
        static const char* digits = "0123456789abcdef";
        std::string hex;
        // The unsigned type matters: as a signed char, 0xC3 would be negative and index before the
        // digits. Here it gives 12 and 3, hence "c3".
        for (unsigned char c : k)
            hex += std::string{digits[c >> 4], digits[c & 15]};
        hexKeys.push_back(hex);
        hexes += hex + "\n";
    }
    // The pattern is made of bytes, so \d means ASCII digits only. Dropping the last piece after
    // the split removes the end of the input but keeps the empty lines that stand for empty keys.
    const ProcessResult r = RunPython("import re, sys\n"
                                      "p = re.compile(rb'param:(\\d+):(.+)')\n"
                                      "for line in sys.stdin.read().split('\\n')[:-1]:\n"
                                      "    print(1 if p.fullmatch(bytes.fromhex(line)) else 0)\n",
                                      {}, hexes);
    ASSERT_EQ(r.status, 0) << r.out;
    // Matches looks at the key alone, so the item can do without an algorithm as long as no value
    // is read.
    tl::ZCExportItem_Params item(nullptr);
    size_t i = 0, agree = 0;
    // Python prints one digit and a newline per key, so answer i stands at position 2 * i.
    for (size_t pos = 0; pos < r.out.size() && i < keys.size(); pos += 2, ++i) {
        const bool python = r.out[pos] == '1';
        EXPECT_EQ(item.Matches(keys[i].data(), keys[i].size()), python) << "key (hex) " << hexKeys[i];
        agree += item.Matches(keys[i].data(), keys[i].size()) == python;
    }
    // The loop ends early when there are too few answers; without this check the keys left over
    // would go untested unnoticed.
    EXPECT_EQ(i, keys.size());
    EXPECT_EQ(agree, keys.size());
}

namespace {

// A plain plug-in: the shell's own reporting operations.
using PlainAlgorithm = QuietAlgorithm;

class InstanceReporter : public RecordingReporter {
public:
    void report_instance() override { ++reports; }
    void stop_listening_to_messages() override { ++stops; }
    int reports = 0;
    int stops = 0;
};

} // namespace

TEST(PluginValues, RedisReportingStartsAndStopsOnlyAValidReporter)
{
    ParamShellRig base;
    for (bool valid : {true, false}) {
        // Declared before the algorithm that holds a pointer to it, so it is destroyed later.
        InstanceReporter reporter;
        reporter.SetValid(valid);
        PlainAlgorithm alg(base.info, base.container->GetResContainerRefRef());
        // Has to come before FinishCreate, because that call is what makes a valid reporter
        // announce the instance.
        alg.SetRedisReporter(&reporter);
        alg.FinishCreate();
        EXPECT_EQ(reporter.reports, valid ? 1 : 0);
        alg.Dispose();
        // The stop depends on validity just as the start does: an invalid reporter hears neither.
        EXPECT_EQ(reporter.stops, valid ? 1 : 0);
        alg.SetRedisReporter(nullptr);
    }
}
