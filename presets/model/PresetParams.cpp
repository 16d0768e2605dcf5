/*
 * Moves parameter values and link laws between in-memory vectors and the plugin-specific blocks of
 * a preset. Values are saved as text descriptors keyed by parameter name, so a load matches by
 * name and does not depend on the order of the vector. A link law becomes one array of doubles
 * plus descriptors for its two parameter numbers and its point count. Saves address a block by tag
 * ID, loads by position. The work that can allocate runs inside Detail::NoThrowCode, and callers
 * get an integer error code.
 */
#include "presets/model/PresetParams.h"

#include "foundation/ZCStNumericLocale.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUNumberText.h"
#include "foundation/ZUStringConversions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

constexpr const char* kInternalParams = "Internal Params";
constexpr const char* kSpecificParams = "Specific Params";
constexpr const char* kLinkLaw = "Source/Target States";
// These two values count only as the first entry of an index list: -1 makes a load return at once
// with no error, -2 makes it load the parameters from the front of the vector.
constexpr int32_t kNoIndexes = -1;
constexpr int32_t kAllIndexes = -2;
constexpr int kValueDecimals = 10;
// "%.10f" of any double fits.
constexpr std::size_t kValueTextRoom = 400;
// A compressed law is inflated into at most this many values.
constexpr uint32_t kMaxCompressedLawPoints = 1u << 20;

// The setup later serves as an index into m_dRealWorld and m_dState, so the parameter functions
// make this test before they touch a value.
bool IsValueSetup(EPluginSetup setup)
{
    return setup == eSetupA || setup == eSetupB;
}

// A count beyond the vector is cut to its size: 50 asked for with 8 parameters present gives 8.
uint32_t Clamp(uint32_t count, const ParamsVec& params)
{
    return static_cast<uint32_t>(std::min<std::size_t>(count, params.size()));
}

// Both loads end with this once their argument checks have passed, also when the load itself
// returned an error. It covers every record of the preset, not just the block that was read.
void ClearLoadFlags(CPresetInfo& preset)
{
    for (sPresetData* record : preset.GetPresetDataVec())
        if (record != nullptr)
            record->SetLoadParams(false);
}

// The block's descriptors by name; the first of equal names answers.
class DescriptorIndex {
public:
    // The index stores views and pointers into the block's descriptor pairs, not copies, so it
    // must not outlive the block or a change to its descriptors. A null block gives an empty
    // index: a load from a position without a block then changes no parameter and still returns
    // eNoErr.
    explicit DescriptorIndex(const sPluginSpecific* block)
    {
        if (block == nullptr)
            return;
        const auto& pairs = block->GetDescriptorMap();
        m_Values.reserve(pairs.size());
        // emplace does nothing when the key is already there, which is what lets the first of
        // equal names win.
        for (const auto& pair : pairs)
            m_Values.emplace(std::string_view(pair.first.c_str(), pair.first.size()), &pair.second);
    }
    const ZCFixedStringBase* Find(const ZCFixedStringBase& name) const
    {
        const auto it = m_Values.find(std::string_view(name.c_str(), name.size()));
        return it != m_Values.end() ? it->second : nullptr;
    }

private:
    std::unordered_map<std::string_view, const ZCFixedStringBase*> m_Values;
};

// A value that is no finite number, or whose state falls outside 0..1000,
// leaves the parameter as it was.
void SetParamFromText(sCONTROL_PARAM& param, const ZCFixedStringBase& text, EPluginSetup setup)
{
    if (text.empty())
        return;
    const double value = ZUAtof(text.c_str());
    if (!std::isfinite(value))
        return;
    double state = param.m_dState[setup];
    // Without an inverse scale function only the real-world value is replaced, and the state read
    // above is written back unchanged.
    if (param.m_InverseScaleFunc != nullptr) {
        state = param.m_InverseScaleFunc(value, &param.m_ScaleInfo);
        if (!std::isfinite(state) || state < 0.0 || state > 1000.0)
            return;
    }
    // Both fields are written only after all tests have passed, so a refused text cannot leave the
    // value and the state out of step.
    param.m_dRealWorld[setup] = value;
    param.m_dState[setup] = state;
    param.m_ToUpdate = 3;
}

void SetParam(ParamsVec& params, std::size_t index, const DescriptorIndex& values, EPluginSetup setup)
{
    // This also drops negative entries of an index list: -5 arrives here as 4294967291 and lies
    // past the end.
    if (index >= params.size())
        return;
    sCONTROL_PARAM& param = params[index];
    // Names are looked up as at most 255 characters; records hold fewer.
    if (const ZCFixedStringBase* value = values.Find(param.m_Name))
        SetParamFromText(param, *value, setup);
}

std::size_t ValueText(double value, char* out)
{
    // The largest double has 309 digits before the point, so with sign, point and 10 decimals the
    // text takes 321 characters of the 400.
    return FormatDoubleFixed(out, kValueTextRoom, value, kValueDecimals);
}

} // namespace

// Swapping with the still empty lists moves the points without allocating. The source keeps its
// parameter numbers but ends with empty state lists.
LinkLawsConn::LinkLawsConn(LinkLawsConn&& other) noexcept
    : m_SourceParam(other.m_SourceParam), m_TargetParam(other.m_TargetParam)
{
    m_SourceStates.swap(other.m_SourceStates);
    m_TargetStates.swap(other.m_TargetStates);
}

LinkLawsConn& LinkLawsConn::operator=(LinkLawsConn&& other) noexcept
{
    // Without this test a self-move would clear the lists it is about to swap.
    if (this == &other)
        return *this;
    m_SourceParam = other.m_SourceParam;
    m_TargetParam = other.m_TargetParam;
    // Clearing first means the swap hands the source empty lists and not this object's old points.
    m_SourceStates.clear();
    m_TargetStates.clear();
    m_SourceStates.swap(other.m_SourceStates);
    m_TargetStates.swap(other.m_TargetStates);
    return *this;
}

// Writes up to count parameters into the block with this tag and creates the block, without data,
// when it is missing.
int SaveParamsToPreset(CPresetInfo& preset, const ParamsVec& params, uint32_t count, int32_t tagID, EPluginSetup setup)
{
    if (!IsValueSetup(setup))
        return eOutOfRangeNumber;
    const int added = preset.AddPluginSpecifcData(nullptr, 0, kInternalParams, tagID, eNoData, setup);
    // A duplicate tag is the one error accepted here: the block already exists and is used again.
    // Pairs whose name it already has are dropped by AddDescriptors, so those keep their earlier
    // text.
    if (added != eNoErr && added != eDuplicatePluginSpecificTag)
        return added;
    sPluginSpecific* block = preset.FindPluginSpecific_Tag(tagID, setup);
    if (block == nullptr)
        return ePluginSpecifcNotExisting;
    // Only a new block gets this menu text; a block found under the tag keeps its own.
    if (added == eNoErr)
        block->SetMenuItemString(kInternalParams);
    count = Clamp(count, params);
    return Detail::NoThrowCode([&] {
        sPluginSpecific::DescriptorVec pairs;
        // Room for the two fixed descriptors below and one for each parameter.
        pairs.reserve(count + 2);
        pairs.emplace_back(ZCFixedString<63>("SlotIndex"), ZCFixedString<1023>("0"));
        pairs.emplace_back(ZCFixedString<63>("Bypass"), ZCFixedString<1023>("true"));
        char text[kValueTextRoom];
        for (uint32_t i = 0; i < count; ++i) {
            const sCONTROL_PARAM& param = params[i];
            const std::size_t n = ValueText(param.m_dRealWorld[setup], text);
            pairs.emplace_back(ZCFixedString<63>(param.m_Name.c_str(), param.m_Name.size()),
                               ZCFixedString<1023>(text, n));
        }
        return block->AddDescriptors(std::move(pairs));
    });
}

// Builds a readable listing of the chosen parameters and stores it as one string block. Lines
// follow the order of the index list, and an index given twice gives two lines.
int SaveSpecificParamsToPreset(CPresetInfo& preset, const ParamsVec& params, uint32_t, int32_t tagID,
                               EPluginSetup setup, const int32_t* indexes, uint32_t numIndexes)
{
    if (!IsValueSetup(setup))
        return eOutOfRangeNumber;
    if (numIndexes != 0 && indexes == nullptr)
        return eMemNullPointer;
    // A leading -1 is an error here, whereas LoadParamsFromPreset answers it with eNoErr.
    if (numIndexes != 0 && indexes[0] == kNoIndexes)
        return ePresetInfoNotFound;
    return Detail::NoThrowCode([&] {
        std::vector<const sCONTROL_PARAM*> listed;
        listed.reserve(numIndexes);
        std::size_t longest = 0;
        for (uint32_t i = 0; i < numIndexes; ++i) {
            const uint32_t index = static_cast<uint32_t>(indexes[i]);
            // Indexes outside the vector are left out, negative ones included, since the cast
            // makes them large. The size printed in the listing counts only the entries kept.
            if (index >= params.size())
                continue;
            listed.push_back(&params[index]);
            longest = std::max<std::size_t>(longest, params[index].m_Name.size());
        }
        // The name column is three characters wider than the longest listed name: with names of 4
        // and 9 characters both are padded to 12, so the values line up.
        const int width = static_cast<int>(longest + 3);
        std::string listing("\n");
        // Besides the value a line needs at most 258 characters for a padded name of 255 and 12
        // for the fixed text, which the extra 300 cover. snprintf cuts anything longer.
        char line[kValueTextRoom + 300];
        std::snprintf(line, sizeof line, "Params size: %lu\n", static_cast<unsigned long>(listed.size()));
        listing += line;
        char value[kValueTextRoom];
        for (const sCONTROL_PARAM* param : listed) {
            // "%f" without the process locale.
            FormatDoubleFixed(value, sizeof value, param->m_dRealWorld[setup], 6);
            std::snprintf(line, sizeof line, "\t\t{\t%-*s, %s,\t}\t,\n", width, param->m_Name.c_str(), value);
            listing += line;
        }
        // The stored size is that of the text alone, without a terminating zero.
        return preset.AddPluginSpecifcData(listing.data(), static_cast<uint32_t>(listing.size()), kSpecificParams,
                                           tagID, eBufferString, setup);
    });
}

// Writes one block per law under consecutive tags: three laws with a first tag of 100 go to 100,
// 101 and 102.
int SaveLinklawToPreset(CPresetInfo& preset, int32_t firstTagID, EPluginSetup setup, const LinkLawsVec& laws)
{
    return Detail::NoThrowCode([&] {
        int result = eNoErr;
        for (std::size_t i = 0; i < laws.size(); ++i) {
            const LinkLawsConn& law = laws[i];
            // Source states come first, then target states: {0, 500} and {1000, 250} are stored as
            // 0, 500, 1000, 250. LoadLinklawFromPreset cuts the array in the middle, so both lists
            // must have the same length to come back as they were.
            std::vector<double> points;
            points.reserve(law.m_SourceStates.size() + law.m_TargetStates.size());
            points.insert(points.end(), law.m_SourceStates.begin(), law.m_SourceStates.end());
            points.insert(points.end(), law.m_TargetStates.begin(), law.m_TargetStates.end());
            const int32_t tagID = firstTagID + static_cast<int32_t>(i);
            preset.AddPluginSpecifcData(points.data(), static_cast<uint32_t>(points.size() * sizeof(double)), kLinkLaw,
                                        tagID, eBufferDouble, setup);
            result = preset.AddPluginSpecifcDescriptor_Tag(tagID, "SlotIndex", std::to_string(i).c_str(), setup);
            result = preset.AddPluginSpecifcDescriptor_Tag(tagID, "Bypass", "true", setup);
            result = preset.AddPluginSpecifcDescriptor_Tag(tagID, "source_parameter",
                                                           std::to_string(law.m_SourceParam).c_str(), setup);
            result = preset.AddPluginSpecifcDescriptor_Tag(tagID, "target_parameter",
                                                           std::to_string(law.m_TargetParam).c_str(), setup);
            // NumPoints counts the values of both lists together, 4 in a law with two source and
            // two target states.
            result =
                preset.AddPluginSpecifcDescriptor_Tag(tagID, "NumPoints", std::to_string(points.size()).c_str(), setup);
        }
        return result;
    });
}

// The index list is not used; it is in the signature so that LoadParamsFromPreset can pass its own
// arguments on.
int LoadAllParamsFromPreset(CPresetInfo& preset, ParamsVec& params, uint32_t count, int32_t position, const int32_t*,
                            EPluginSetup setup)
{
    if (!IsValueSetup(setup))
        return eOutOfRangeNumber;
    const int result = Detail::NoThrowCode([&] {
        // Built once per load, so each parameter costs one hash lookup and not a pass over the
        // descriptors.
        const DescriptorIndex values(preset.FindPluginSpecific_Index(position, setup));
        count = Clamp(count, params);
        for (uint32_t i = 0; i < count; ++i)
            SetParam(params, i, values, setup);
        return eNoErr;
    });
    ClearLoadFlags(preset);
    return result;
}

int LoadParamsFromPreset(CPresetInfo& preset, ParamsVec& params, uint32_t count, int32_t position,
                         const int32_t* indexes, EPluginSetup setup)
{
    if (!IsValueSetup(setup))
        return eOutOfRangeNumber;
    if (indexes == nullptr)
        return eMemNullPointer;
    // An empty list has no first entry, so the special values are looked at only when count is not
    // zero. This return comes before the load flags are cleared.
    if (count != 0 && indexes[0] == kNoIndexes)
        return eNoErr;
    if (count != 0 && indexes[0] == kAllIndexes)
        return LoadAllParamsFromPreset(preset, params, count, position, indexes, setup);
    // Here count is the length of the index list and is not cut to the size of the vector;
    // SetParam ignores the indexes that do not fit.
    const int result = Detail::NoThrowCode([&] {
        const DescriptorIndex values(preset.FindPluginSpecific_Index(position, setup));
        for (uint32_t i = 0; i < count; ++i)
            SetParam(params, static_cast<uint32_t>(indexes[i]), values, setup);
        return eNoErr;
    });
    ClearLoadFlags(preset);
    return result;
}

// Appends at most one law. A position with no block, or with a block of another tag name, counts
// as success and leaves laws unchanged.
int LoadLinklawFromPreset(CPresetInfo& preset, int32_t position, EPluginSetup setup, LinkLawsVec& laws)
{
    sPluginSpecific* block = preset.FindPluginSpecific_Index(position, setup);
    if (block == nullptr || block->GetTagName() != kLinkLaw)
        return eNoErr;
    ZCFixedString<1023> text;
    block->GetDescriptor("NumPoints", text);
    const int n = ZUAtol(text.c_str());
    // Tested while the number is still signed, because the casts below would turn a negative count
    // into a huge one.
    if (n < 0)
        return eOutOfRangeNumber;
    return Detail::NoThrowCode([&] {
        // Never more values than the block holds.
        std::vector<double> points;
        int result = eNoErr;
        // The size of a compressed block does not tell how many values it inflates to, so
        // NumPoints sets the buffer size, bounded by the fixed limit of 1048576 doubles, which is
        // 8 MiB.
        if (block->GetDataType() == eCompressedBase64) {
            points.assign(std::min<uint32_t>(uint32_t(n), kMaxCompressedLawPoints), 0.0);
            result = CPresetInfo::GetPluginSpecificData(
                block, points.data(), static_cast<uint32_t>(points.size() * sizeof(double)), eNoEndianityCorrection);
        } else {
            // GetData may read the data file at this point if the block is marked for reading on
            // first use, so the size must be taken from its result.
            const Utils::ZCStMemObj& data = block->GetData();
            // With 40 bytes stored and a NumPoints of 6, only 5 values are taken.
            points.assign(std::min<std::size_t>(std::size_t(n), data.GetPtrSize() / sizeof(double)), 0.0);
            if (!points.empty())
                std::memcpy(points.data(), data.GetPtr(), points.size() * sizeof(double));
        }
        LinkLawsConn law;
        ZCFixedString<1023> source, target;
        block->GetDescriptor("source_parameter", source);
        law.m_SourceParam = ZUAtol(source.c_str());
        block->GetDescriptor("target_parameter", target);
        law.m_TargetParam = ZUAtol(target.c_str());
        // An odd count loses its last value: 5 points give a half of 2, so values 0 and 1 become
        // the source states and 2 and 3 the target states.
        const std::size_t half = points.size() / 2;
        law.m_SourceStates.assign(points.begin(), points.begin() + std::ptrdiff_t(half));
        law.m_TargetStates.assign(points.begin() + std::ptrdiff_t(half), points.begin() + std::ptrdiff_t(2 * half));
        laws.push_back(std::move(law));
        return result;
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
