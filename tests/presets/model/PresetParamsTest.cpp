// Parameter values and link laws as plug-in-specific blocks: the three block
// kinds written and read back, through a preset file too; number texts
// checked against Debian's python3.
#include "presets/model/PresetParams.h"

#include "foundation/ZTErrName.h"
#include "presets/CPresetAPI.h"
#include "presets/PresetFilesRig.h"
#include "presets/model/CPresetInfo.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;
using namespace tolva_test;

namespace {

// Linear 0..100 parameters of the given names, real-world value 1 in both setups.
Preset::ParamsVec Params(const std::vector<std::string>& names)
{
    Preset::ParamsVec params(names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        // The name is assigned from a temporary view of the std::string through c_str(), and tests
        // later match block descriptors to parameters by this same text.
        params[i].m_Name = names[i].c_str();
        // The scale comes before the loop because RealWorldToState below converts with it;
        // swapping the two would compute the states on an unset scale.
        params[i].SetScaleLin(0, 100, 1);
        for (int s : {0, 1}) {
            params[i].m_dRealWorld[s] = 1;
            params[i].m_dState[s] = params[i].RealWorldToState(1);
        }
        // Cleared so that a later load shows: the loading tests expect 3 on a parameter that took
        // a value and 0 on one that was left alone.
        params[i].m_ToUpdate = 0;
    }
    return params;
}

// A preset with one record of the setup.
void AddRecord(Preset::CPresetInfo& preset, tl::EPluginSetup setup)
{
    // The record is handed on as a raw pointer and not deleted by the tests, so it must come from
    // the heap and go to one preset only.
    auto* record = new Preset::sPresetData;
    record->m_Setup = setup;
    preset.SetPresetData(record);
}

// Copies the descriptor map into plain string pairs in its iteration order, so tests can compare
// names, values and their order with one EXPECT_EQ. The block must not be null, hence the
// ASSERT_NE in tests before the call.
std::vector<std::pair<std::string, std::string>> Descriptors(const Preset::sPluginSpecific* block)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& pair : block->GetDescriptorMap())
        out.emplace_back(pair.first.c_str(), pair.second.c_str());
    return out;
}

// Runs the script and returns its output. The status check is an EXPECT because ASSERT macros
// return without a value and so do not compile in a function returning a string; a failed run
// shows its output in the message.
std::string Python(const std::string& script, const std::vector<std::string>& args = {})
{
    const ProcessResult r = RunPython(script, args);
    EXPECT_EQ(r.status, 0) << r.out;
    return r.out;
}

} // namespace

TEST(PresetParams, InternalParamsWriteTenDecimalsLikePythonAndReadBackThroughAFile)
{
    // The values stay inside 0..100 because loading refuses others. Ten decimals alter some of
    // them: 1e-11 becomes 0.0000000000 and 3.14159265358979 becomes 3.1415926536, so rounding is
    // tested as well as plain text.
    const std::vector<double> values = {0.5, 12.25, 100, 1e-11, 3.14159265358979, 99.123456789012, 0};
    std::vector<std::string> names;
    for (size_t i = 0; i < values.size(); ++i)
        names.push_back("P" + std::to_string(i));
    Preset::ParamsVec params = Params(names);
    // Setup B alone gets the values, at index 1. Index 0 stays at 1, which the last loop uses to
    // show that loading B does not touch A.
    for (size_t i = 0; i < values.size(); ++i)
        params[i].m_dRealWorld[1] = values[i];

    PresetFilesRig rig;
    Preset::CPresetInfo preset;
    preset.SetPresetName("Internal");
    AddRecord(preset, tl::eSetupB);
    ASSERT_EQ(Preset::SaveParamsToPreset(preset, params, uint32_t(values.size()), 5, tl::eSetupB), 0);
    ASSERT_EQ(preset.GetNumPluginSpecificData(tl::eSetupB), 1u);
    // The block is found again by tag id 5, the number passed to the save, not by its position.
    const Preset::sPluginSpecific* block = preset.FindPluginSpecific_Tag(5, tl::eSetupB);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetDataType(), Preset::eNoData);
    EXPECT_STREQ(block->GetTagName().c_str(), "Internal Params");
    EXPECT_STREQ(block->GetMenuItemString().c_str(), "Internal Params");

    // Python formats with the same ten decimals that the block is expected to hold, one value to a
    // line.
    std::string script = "import sys\nfor v in sys.argv[1:]: print('%.10f' % float(v))\n";
    std::vector<std::string> args;
    for (double v : values) {
        char text[64];
        // Seventeen significant digits carry a double over the command line without loss, so both
        // sides format the identical number. Fewer digits could make Python round a different one.
        std::snprintf(text, sizeof text, "%.17g", v);
        args.push_back(text);
    }
    const std::string expected = Python(script, args);
    const auto pairs = Descriptors(block);
    // SlotIndex and Bypass come ahead of the parameters, so parameter i stands at pair i + 2.
    ASSERT_EQ(pairs.size(), values.size() + 2);
    EXPECT_EQ(pairs[0], (std::pair<std::string, std::string>("SlotIndex", "0")));
    EXPECT_EQ(pairs[1], (std::pair<std::string, std::string>("Bypass", "true")));
    std::string written;
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(pairs[i + 2].first, names[i]);
        // The line feed matches the one print adds, which lets the whole text be compared at once.
        written += pairs[i + 2].second + "\n";
    }
    EXPECT_EQ(written, expected);
    EXPECT_EQ(pairs[2].second, "0.5000000000");

    // Through a preset file and back into fresh records.
    const std::string path = MakeTempDir("params") + "/p.xps";
    // The list holds the address of the local preset, so that object has to outlive the write
    // call.
    Preset::PresetInfoPtrVec one{&preset};
    ASSERT_EQ(Preset::CPresetAPI::WritePresetsDataToFile(rig.Pub(), one, tl::FM::ZCStPath(path.c_str())), 0);
    PresetList read;
    ASSERT_EQ(Preset::CPresetAPI::ReadAllPresetsInfo(rig.Pub(), FileInfo(path, Preset::eXPSFile), read.list,
                                                     rig.alg->GetAlgType(), true, tl::ZCFourCC(), -1),
              0);
    ASSERT_EQ(read.size(), 1u);
    // The flags are raised on purpose: the last check of the test expects LoadParams to be false
    // on the records, which proves something only if it was true before the load.
    read[0].SetAllLoadFlags(true);
    // Fresh parameters stand at 1 in both setups, so a value that did not arrive would show as 1
    // instead of, say, 12.25.
    Preset::ParamsVec loaded = Params(names);
    // The 0 after the count is the position of the block, not its tag id, which is 5.
    ASSERT_EQ(Preset::LoadAllParamsFromPreset(read[0], loaded, uint32_t(loaded.size()), 0, nullptr, tl::eSetupB), 0);
    for (size_t i = 0; i < values.size(); ++i) {
        char text[64];
        // The expected number is what ten decimals keep, not the original: 1e-11 comes back as 0,
        // and 99.123456789012 as 99.1234567890. Comparing with values[i] itself would fail for
        // these.
        std::snprintf(text, sizeof text, "%.10f", values[i]);
        EXPECT_DOUBLE_EQ(loaded[i].m_dRealWorld[1], std::strtod(text, nullptr)) << names[i];
        // The state is not stored in the block; it has to follow from the loaded real-world value
        // through the parameter's own scale.
        EXPECT_EQ(loaded[i].m_dState[1], loaded[i].RealWorldToState(loaded[i].m_dRealWorld[1]));
        EXPECT_EQ(loaded[i].m_ToUpdate, 3);
        EXPECT_EQ(loaded[i].m_dRealWorld[0], 1.0) << "the other setup stays";
    }
    for (const Preset::sPresetData* record : read[0].GetPresetDataVec())
        EXPECT_FALSE(record->LoadParams());
}

// Covers saves with a count of zero, a count past the vector, a tag id that is already taken, a
// preset without records and a setup that the save refuses.
TEST(PresetParams, InternalParamsBlockEdges)
{
    Preset::ParamsVec params = Params({"Gain", "Freq"});
    // No parameters still gives the block with its two descriptors.
    Preset::CPresetInfo empty;
    // The record belongs to the current setup while the save and the lookup ask for setup A, so
    // such a record has to serve a request for A.
    AddRecord(empty, tl::eCurrentSetup);
    // The vector has two parameters but the count is 0, so neither Gain nor Freq may appear.
    ASSERT_EQ(Preset::SaveParamsToPreset(empty, params, 0, 3, tl::eSetupA), 0);
    ASSERT_NE(empty.FindPluginSpecific_Tag(3, tl::eSetupA), nullptr);
    EXPECT_EQ(Descriptors(empty.FindPluginSpecific_Tag(3, tl::eSetupA)).size(), 2u);

    // An existing tag id takes the descriptors; names it has keep their value.
    Preset::CPresetInfo preset;
    AddRecord(preset, tl::eSetupA);
    // The block is made beforehand under its own tag name. The save must add to it without
    // renaming it to "Internal Params".
    ASSERT_EQ(preset.AddPluginSpecifcData(nullptr, 0, "Mine", 4, Preset::eNoData, tl::eSetupA), 0);
    ASSERT_EQ(preset.AddPluginSpecifcDescriptor_Tag(4, "Gain", "keep", tl::eSetupA), 0);
    // Gain's 7 must not reach the block, because that name already has the text "keep"; Freq's 8
    // is new there and is written as 8.0000000000.
    params[0].m_dRealWorld[0] = 7;
    params[1].m_dRealWorld[0] = 8;
    // A count past the vector stops at its end.
    ASSERT_EQ(Preset::SaveParamsToPreset(preset, params, 99, 4, tl::eSetupA), 0);
    ASSERT_EQ(preset.GetNumPluginSpecificData(tl::eSetupA), 1u);
    const Preset::sPluginSpecific* block = preset.FindPluginSpecific_Tag(4, tl::eSetupA);
    EXPECT_STREQ(block->GetTagName().c_str(), "Mine");
    const auto pairs = Descriptors(block);
    // New descriptors go behind those already there, which is why Gain stands before SlotIndex
    // here, although in a fresh block the fixed pair comes first.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Gain", "keep"}, {"SlotIndex", "0"}, {"Bypass", "true"}, {"Freq", "8.0000000000"}};
    EXPECT_EQ(pairs, expected);

    // A preset without a record has nowhere to put a block, and the save reports that instead of
    // creating a record.
    Preset::CPresetInfo none;
    EXPECT_EQ(Preset::SaveParamsToPreset(none, params, 2, 0, tl::eSetupA), tl::ePluginSpecifcNotExisting);
    // The values of the current setup are not the functions' to choose.
    EXPECT_EQ(Preset::SaveParamsToPreset(preset, params, 2, 9, tl::eCurrentSetup), tl::eOutOfRangeNumber);
    // The refused save must leave nothing behind, not even an empty block under tag 9.
    EXPECT_EQ(preset.FindPluginSpecific_Tag(9, tl::eSetupA), nullptr);
}

// Each row loads one text into one parameter. A finite number from 0 to 100 is taken, otherwise
// value and update mark stay as they were.
TEST(PresetParams, LoadingKeepsWhatNoFiniteValueInRangeGives)
{
    // Each value against a linear 0..100 parameter that stands at 1.
    const struct {
        const char* text;
        // Tells whether the text counts as a value. "abc" does, because it reads as 0 and 0 is in
        // range; the empty text does not.
        bool set;
        // The number expected afterwards: 1 where the parameter is kept, otherwise what was
        // parsed. "25,5" gives 25 since reading ends at the comma, and "1e999" overflows to
        // infinity, so the 1 remains.
        double value;
    } cases[] = {{"50", true, 50},     {"0", true, 0},    {"100", true, 100}, {"abc", true, 0}, {"1e999", false, 1},
                 {"-1e999", false, 1}, {"150", false, 1}, {"-5", false, 1},   {"", false, 1},   {"25,5", true, 25}};
    for (const auto& c : cases) {
        // Parameters and preset are new in each round, so a value taken in one row cannot hide a
        // failure in the next.
        Preset::ParamsVec params = Params({"Gain"});
        Preset::CPresetInfo preset;
        AddRecord(preset, tl::eSetupA);
        ASSERT_EQ(preset.AddPluginSpecifcData(nullptr, 0, "Internal Params", 0, Preset::eNoData, tl::eSetupA), 0);
        preset.AddPluginSpecifcDescriptor_Tag(0, "Gain", c.text, tl::eSetupA);
        ASSERT_EQ(Preset::LoadAllParamsFromPreset(preset, params, 1, 0, nullptr, tl::eSetupA), 0);
        EXPECT_EQ(params[0].m_dRealWorld[0], c.value) << c.text;
        // Checked for the refused rows too: an infinite text must not slip into the state while
        // the real-world value is kept.
        EXPECT_TRUE(std::isfinite(params[0].m_dState[0])) << c.text;
        EXPECT_EQ(params[0].m_ToUpdate, c.set ? 3 : 0) << c.text;
    }
}

// The first list entry picks the mode: -1 loads nothing, -2 loads the first count parameters, and
// other lists name the parameters by index.
TEST(PresetParams, IndexListsSelectAndSkipWhatTheVectorDoesNotHold)
{
    const std::vector<std::string> names = {"A", "B", "C", "D"};
    Preset::CPresetInfo preset;
    AddRecord(preset, tl::eSetupA);
    // This block takes position 0 under tag id 9, which puts the one with values at position 1
    // under tag id 0. Mixing up position and id would therefore load the wrong block.
    ASSERT_EQ(preset.AddPluginSpecifcData(nullptr, 0, "Other", 9, Preset::eNoData, tl::eSetupA), 0);
    ASSERT_EQ(preset.AddPluginSpecifcData(nullptr, 0, "Internal Params", 0, Preset::eNoData, tl::eSetupA), 0);
    // Stores 10, 20, 30 and 40 for A to D, so each number tells which parameter it came from.
    for (size_t i = 0; i < names.size(); ++i)
        preset.AddPluginSpecifcDescriptor_Tag(0, names[i].c_str(), std::to_string(10 * (i + 1)).c_str(), tl::eSetupA);

    // Collects the setup A values of all parameters, so one comparison also shows those that must
    // have stayed at 1.
    const auto values = [](const Preset::ParamsVec& p) {
        std::vector<double> v;
        for (const auto& r : p)
            v.push_back(r.m_dRealWorld[0]);
        return v;
    };
    const struct {
        std::vector<int32_t> list;
        // Limits how much of the list is read, or with -2 how many parameters are loaded. {2, 0}
        // with count 1 sets C to 30 and leaves A at 1; {-2} with 99 ends after the fourth.
        uint32_t count;
        // For {3, 99, -7, 0} this is {10, 1, 1, 40}: indexes 3 and 0 load D and A, while 99 and -7
        // fit no parameter and are passed over without an error.
        std::vector<double> expected;
        // False in the -1 row alone, where the load leaves the record's request to load parameters
        // standing.
        bool flagsCleared;
    } cases[] = {
        {{-1, 0, 1}, 3, {1, 1, 1, 1}, false},      {{-2}, 3, {10, 20, 30, 1}, true},
        {{-2}, 99, {10, 20, 30, 40}, true},        {{3, 1}, 2, {1, 20, 1, 40}, true},
        {{3, 99, -7, 0}, 4, {10, 1, 1, 40}, true}, {{2, 0}, 1, {1, 1, 30, 1}, true},
    };
    for (const auto& c : cases) {
        Preset::ParamsVec params = Params(names);
        // All rows share the preset and a load clears the flag, so it has to be raised again
        // before each one.
        preset.SetAllLoadFlags(true);
        // The block at position 1 holds the values.
        EXPECT_EQ(Preset::LoadParamsFromPreset(preset, params, c.count, 1, c.list.data(), tl::eSetupA), 0);
        EXPECT_EQ(values(params), c.expected) << c.list[0] << " count " << c.count;
        EXPECT_EQ(preset.GetSetupPresetData(tl::eSetupA)->LoadParams(), !c.flagsCleared);
    }
    Preset::ParamsVec params = Params(names);
    EXPECT_EQ(Preset::LoadParamsFromPreset(preset, params, 1, 1, nullptr, tl::eSetupA), tl::eMemNullPointer);
    // A block position without a block sets nothing.
    const int32_t all[] = {-2};
    // The preset has two blocks, so position 7 is empty. The call still returns 0, and the values
    // below show that it changed nothing.
    EXPECT_EQ(Preset::LoadParamsFromPreset(preset, params, 4, 7, all, tl::eSetupA), 0);
    EXPECT_EQ(values(params), (std::vector<double>{1, 1, 1, 1}));
}

TEST(PresetParams, SpecificParamsListingEqualsPythonsLines)
{
    Preset::ParamsVec params = Params({"Gain", "Frequency", "Q", "Mix"});
    params[0].m_dRealWorld[0] = 0.5;
    params[1].m_dRealWorld[0] = 1234.5678;
    params[2].m_dRealWorld[0] = -0.25;
    // Too small for the six decimals of %f, so its row reads 0.000000.
    params[3].m_dRealWorld[0] = 1e-7;
    Preset::CPresetInfo preset;
    AddRecord(preset, tl::eSetupA);
    // The rows follow this list, not the vector: Frequency, Gain, Q, Mix. Index 42 fits none of
    // the four parameters and is left out, so the listing says size 4 although five indexes were
    // passed.
    const int32_t indexes[] = {1, 0, 42, 2, 3};
    ASSERT_EQ(Preset::SaveSpecificParamsToPreset(preset, params, 0, 6, tl::eSetupA, indexes, 5), 0);
    const Preset::sPluginSpecific* block = preset.FindPluginSpecific_Tag(6, tl::eSetupA);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetDataType(), Preset::eBufferString);
    EXPECT_STREQ(block->GetTagName().c_str(), "Specific Params");
    tl::ZCFixedString<1023> listing;
    ASSERT_EQ(preset.GetPluginSpecificData_Tag(6, listing, tl::eSetupA), 0);
    // The name column is as wide as the longest listed name plus 3, here 9 + 3 = 12 for Frequency.
    // Python accepts and ignores the l in %lu, so the script can use the C format as it is.
    const std::string expected = Python(R"(import sys
rows = [("Frequency", 1234.5678), ("Gain", 0.5), ("Q", -0.25), ("Mix", 1e-7)]
w = max(len(n) for n, _ in rows) + 3
sys.stdout.write("\nParams size: %lu\n" % len(rows))
for n, v in rows:
    sys.stdout.write("\t\t{\t%-*s, %f,\t}\t,\n" % (w, n, v))
)");
    EXPECT_EQ(std::string(listing.c_str()), expected);

    // A leading -1 selects nothing, here too. Unlike the load, the save answers with an error, and
    // it makes no block.
    const int32_t none[] = {-1, 0};
    EXPECT_EQ(Preset::SaveSpecificParamsToPreset(preset, params, 0, 7, tl::eSetupA, none, 2), tl::ePresetInfoNotFound);
    EXPECT_EQ(preset.FindPluginSpecific_Tag(7, tl::eSetupA), nullptr);

    // No 100000-byte ceiling: a long listing is kept whole.
    std::vector<std::string> names;
    std::vector<int32_t> all;
    for (int i = 0; i < 1500; ++i) {
        // Each name is at least 101 characters long, so 1500 rows come to more than 150000 bytes,
        // well over the size checked below.
        names.push_back(std::string(100, 'n') + std::to_string(i));
        all.push_back(i);
    }
    Preset::ParamsVec many = Params(names);
    ASSERT_EQ(Preset::SaveSpecificParamsToPreset(preset, many, 0, 8, tl::eSetupA, all.data(), uint32_t(all.size())), 0);
    tl::Utils::ZCStMemObj bytes;
    // The long listing is at position 1: tag 6 took position 0 and the refused save for tag 7
    // added nothing.
    ASSERT_EQ(preset.GetPluginSpecificData_Index(1, bytes, tl::eSetupA), 0);
    EXPECT_GT(bytes.GetPtrSize(), 100000u);
    const std::string text(bytes.GetPtr(), bytes.GetPtrSize());
    EXPECT_NE(text.find("Params size: 1500\n"), std::string::npos);
    // The last name is looked for because a cut at the end would lose it first, while the size
    // line at the top would survive.
    EXPECT_NE(text.find(names.back()), std::string::npos);
}

TEST(PresetParams, LinkLawsRoundTripByPositionWithTheirPointsBounded)
{
    Preset::LinkLawsVec laws(2);
    laws[0].m_SourceParam = 1;
    laws[0].m_TargetParam = 3;
    laws[0].m_SourceStates = {0, 500, 1000};
    laws[0].m_TargetStates = {1000, 250, 0};
    // A negative parameter number is stored and read back as it is; the save does not check it
    // against any parameter list.
    laws[1].m_SourceParam = -4;
    laws[1].m_TargetParam = 2;
    laws[1].m_SourceStates = {1};
    // The halves differ in length on purpose: one source and two target points make three values,
    // which cannot be split evenly when read.
    laws[1].m_TargetStates = {2, 3};
    Preset::CPresetInfo preset;
    AddRecord(preset, tl::eSetupA);
    // The 10 is the tag id for the first law, and the id rises by one for each further law.
    ASSERT_EQ(Preset::SaveLinklawToPreset(preset, 10, tl::eSetupA, laws), 0);
    // An empty list counts as success and adds no block, so the count below is still 2.
    EXPECT_EQ(Preset::SaveLinklawToPreset(preset, 20, tl::eSetupA, {}), 0);
    ASSERT_EQ(preset.GetNumPluginSpecificData(tl::eSetupA), 2u);
    const Preset::sPluginSpecific* first = preset.FindPluginSpecific_Index(0, tl::eSetupA);
    const Preset::sPluginSpecific* second = preset.FindPluginSpecific_Index(1, tl::eSetupA);
    EXPECT_EQ(first->GetID(), 10);
    EXPECT_EQ(second->GetID(), 11);
    EXPECT_EQ(first->GetDataType(), Preset::eBufferDouble);
    // NumPoints counts both halves together: three source and three target states give 6.
    const std::vector<std::pair<std::string, std::string>> expected = {{"SlotIndex", "0"},
                                                                       {"Bypass", "true"},
                                                                       {"source_parameter", "1"},
                                                                       {"target_parameter", "3"},
                                                                       {"NumPoints", "6"}};
    EXPECT_EQ(Descriptors(first), expected);
    EXPECT_EQ(Descriptors(second)[0].second, "1");
    EXPECT_EQ(Descriptors(second)[2].second, "-4");
    EXPECT_EQ(Descriptors(second)[4].second, "3");

    // Tag ids 10 and 11 stand at positions 0 and 1: the data come from the block at the position.
    Preset::LinkLawsVec read;
    // Each call appends one law to the vector, so the second must not clear what the first one
    // read.
    ASSERT_EQ(Preset::LoadLinklawFromPreset(preset, 0, tl::eSetupA, read), 0);
    ASSERT_EQ(Preset::LoadLinklawFromPreset(preset, 1, tl::eSetupA, read), 0);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].m_SourceParam, 1);
    EXPECT_EQ(read[0].m_TargetParam, 3);
    EXPECT_EQ(read[0].m_SourceStates, laws[0].m_SourceStates);
    EXPECT_EQ(read[0].m_TargetStates, laws[0].m_TargetStates);
    // An odd count drops the last value.
    EXPECT_EQ(read[1].m_SourceStates, (std::vector<double>{1}));
    // The stored values are 1, 2, 3. Half of 3 rounds down to 1, so the source gets 1, the target
    // gets 2, and the 3 is dropped.
    EXPECT_EQ(read[1].m_TargetStates, (std::vector<double>{2}));

    // "NumPoints" from the file: beyond the data, short of it, negative; another block name.
    const struct {
        const char* numPoints;
        int result;
        // Points expected in each half: "1000" is cut to the six stored values and gives 3, "2"
        // gives 1, and "0" still adds a law, with both halves empty.
        size_t half;
    } cases[] = {{"1000", 0, 3}, {"2", 0, 1}, {"0", 0, 0}, {"-6", tl::eOutOfRangeNumber, 0}};
    for (const auto& c : cases) {
        Preset::CPresetInfo p;
        AddRecord(p, tl::eSetupA);
        const double points[] = {1, 2, 3, 4, 5, 6};
        ASSERT_EQ(p.AddPluginSpecifcData(points, sizeof points, "Source/Target States", 0, Preset::eBufferDouble,
                                         tl::eSetupA),
                  0);
        // No other descriptor is set, so the load also has to manage without the source and target
        // parameter numbers.
        p.AddPluginSpecifcDescriptor_Tag(0, "NumPoints", c.numPoints, tl::eSetupA);
        Preset::LinkLawsVec out;
        EXPECT_EQ(Preset::LoadLinklawFromPreset(p, 0, tl::eSetupA, out), c.result) << c.numPoints;
        // The negative count must fail before a law is appended; the other rows append exactly
        // one.
        ASSERT_EQ(out.size(), c.result == 0 ? 1u : 0u) << c.numPoints;
        if (!out.empty()) {
            EXPECT_EQ(out[0].m_SourceStates.size(), c.half) << c.numPoints;
            EXPECT_EQ(out[0].m_TargetStates.size(), c.half) << c.numPoints;
            if (c.half == 1) {
                // The split follows the count in use, not the stored size: with 2 points the
                // target starts at the second value, 2. Splitting all six would give 4.
                EXPECT_EQ(out[0].m_TargetStates[0], 2.0);
            }
        }
    }
    Preset::CPresetInfo other;
    AddRecord(other, tl::eSetupA);
    ASSERT_EQ(other.AddPluginSpecifcData(nullptr, 0, "Notes", 0, Preset::eNoData, tl::eSetupA), 0);
    Preset::LinkLawsVec none;
    EXPECT_EQ(Preset::LoadLinklawFromPreset(other, 0, tl::eSetupA, none), 0);
    // Neither a block of another name nor a position without one is an error. This lets a caller
    // try positions without knowing what they hold.
    EXPECT_EQ(Preset::LoadLinklawFromPreset(other, 5, tl::eSetupA, none), 0);
    EXPECT_TRUE(none.empty());
}

// Checks that a move hands over the points and leaves both vectors of the source empty, in
// construction and in assignment.
TEST(PresetParams, LinkLawsMoveAndCopy)
{
    Preset::LinkLawsConn law;
    EXPECT_EQ(law.m_SourceParam, 0);
    EXPECT_EQ(law.m_TargetParam, 0);
    law.m_SourceParam = 2;
    law.m_SourceStates = {1, 2};
    law.m_TargetStates = {3};
    // The copy is taken before law is moved from, while its vectors still hold their points.
    Preset::LinkLawsConn copy(law);
    EXPECT_EQ(copy.m_SourceStates, law.m_SourceStates);
    Preset::LinkLawsConn moved(std::move(law));
    EXPECT_EQ(moved.m_SourceParam, 2);
    EXPECT_EQ(moved.m_SourceStates, (std::vector<double>{1, 2}));
    EXPECT_TRUE(law.m_SourceStates.empty());
    EXPECT_TRUE(law.m_TargetStates.empty());
    Preset::LinkLawsConn target;
    // Old points in the target make sure the assignment replaces them instead of adding to them.
    target.m_TargetStates = {9, 9};
    target = std::move(moved);
    EXPECT_EQ(target.m_TargetStates, (std::vector<double>{3}));
    EXPECT_TRUE(moved.m_SourceStates.empty());
    EXPECT_TRUE(moved.m_TargetStates.empty());
}
