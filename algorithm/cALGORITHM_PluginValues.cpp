// Named plug-in values: the keys the shell registers and the operations
// that read and set them by key.
#include "algorithm/ZCExportItem_Params.h"
#include "algorithm/cALGORITHM.h"

// Publishes the shell's fields and some of its methods under text keys, and forwards reads and
// writes by key to m_ExportItems. InitExportItemMap fills that map, so it has to run before the
// Get and Set operations can find these keys. Most items hold the address of a member and
// therefore show its present value, while others call back into the algorithm.
TOLVA_BEGIN_NAMESPACE

namespace {

// Builds the concrete item but returns it as a pointer to the base, the form in which the
// registrations below hand items to the map.
template <class T, class... Args> std::shared_ptr<ZCExportItemBase> Item(Args&&... args)
{
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// The process-code counts are unsigned words that read as ints.
const int* AsInt(const uint32_t* value)
{
    // Signed and unsigned versions of one integer type may share storage, so the read is allowed.
    // Counts up to 2147483647 read the same either way.
    return reinterpret_cast<const int*>(value);
}

} // namespace

void cALGORITHM::InitExportItemMap()
{
    ZCExportItemMap& map = m_ExportItems;
    map.AddGenericItem(Item<ZCExportItem_call_alg_get_func_with_const_char>(this, &cALGORITHM::GetGenericValue),
                       Item<ZCExportItem_call_alg_set_func_with_const_char>(this, &cALGORITHM::SetGenericValue));
    // The item gets an address, not a number, so later changes to m_DSPReqRes show through. The
    // addressed members must live as long as the map is used.
    map.AddItem("inputs:num", Item<ZCExportItem<int>>(AsInt(&m_DSPReqRes.TotalInputs)));
    map.AddItem("sidechain_inputs:num", Item<ZCExportItem<int>>(AsInt(&m_DSPReqRes.SideChainInputs)));
    map.AddItem("outputs:num", Item<ZCExportItem<int>>(AsInt(&m_DSPReqRes.Outputs)));
    map.AddItem("inputs:stem", Item<ZCExportItem<int>>(&m_InputStem));
    map.AddItem("sidechain_inputs:stem", Item<ZCExportItem<int>>(&m_SideChainStem));
    map.AddItem("outputs:stem", Item<ZCExportItem<int>>(&m_OutputStem));
    map.AddItem("samplerate", Item<ZCExportItem<int>>(&m_SampleRate));
    map.AddItem("samplerate:max", Item<ZCExportItem<int>>(AsInt(&m_DSPReqRes.MaxSampleRate)));
    map.AddItem("through_delay", Item<ZCExportItem<int>>(&m_ThroughDelay));
    map.AddItem("tail:length", Item<ZCExportItem<int>>(&m_TailLength));
    map.AddItem("globalbypass", Item<ZCExportItem<bool>>(&m_Bypass));
    map.AddItem("coefs:num", Item<ZCExportItem<int>>(AsInt(&m_DSPReqRes.InternalY)));
    map.AddItem("coefs:offset", Item<ZCExportItem<int>>(&m_CoefsOfs));
    map.AddItem("states:num", Item<ZCExportItem<int>>(AsInt(&m_DSPReqRes.InternalX)));
    map.AddItem("states:offset", Item<ZCExportItem<int>>(&m_StatesOfs));
    map.AddItem("channels:num:max",
                Item<ZCExportItem_call_alg_get_func<int32_t>>(this, &cALGORITHM::GetMaxNumOfChannels));
    // GetNumParams() is evaluated now, as is the link group test for "has_link_groups" below. The
    // parameter list and the groups must therefore exist before this method runs.
    map.AddItem("params:num", Item<ZCExportItemConst<unsigned int>>(GetNumParams()));
    map.AddPatternItem("param", std::make_shared<ZCExportItem_Params>(this));
    map.AddItem("has_link_groups", Item<ZCExportItemConst<bool>>(m_LinkGroups != nullptr));
    // Read live: the name follows SetTrackName.
    map.AddItem("track_name", Item<ZCExportItem<ZCFixedString<63>>>(&m_TrackName),
                Item<ZCExportItem_call_alg_set_func_with_const_char>(this, &cALGORITHM::SetTrackName));
    map.AddItem("GUI:ignore_set_capture",
                Item<ZCExportItem_call_alg_get_func<bool>>(this, &cALGORITHM::GetIgnoreSetCapture),
                Item<ZCExportItem_call_alg_set_func<bool>>(this, &cALGORITHM::SetIgnoreSetCapture));
    // Runs last, when the shell's own keys are already in the map the algorithm adds to.
    InitExportItemMapSelf();
}

// The first argument is unused; it is there to fit the signature that the set item calls.
int32_t cALGORITHM::SetIgnoreSetCapture(const char*, bool ignore)
{
    m_IgnoreSetCapture = ignore;
    return eNoErr;
}

int32_t cALGORITHM::GetPluginValueStr(const char* key, ZCFixedStringBase& text) const
{
    return m_ExportItems.GetValueStr(key, text);
}

int32_t cALGORITHM::GetPluginValueInfo(const char* key, ZCFixedStringBase& typeName, unsigned& size) const
{
    return m_ExportItems.GetValueInfo(key, typeName, size);
}

int32_t cALGORITHM::GetPluginValueBinary(const char* key, void* buffer, size_t length) const
{
    // A null buffer is refused before the key is looked up, so this code comes back even for an
    // unknown key.
    if (buffer == nullptr)
        return eMemNullPointer;
    return m_ExportItems.GetValueBinary(key, buffer, length);
}

int32_t cALGORITHM::SetPluginValueStr(const char* key, const char* text)
{
    return m_ExportItems.SetValueStr(key, text);
}

int32_t cALGORITHM::SetPluginValueBinary(const char* key, const void* data, size_t length)
{
    // The same order as in the binary read: null data is refused whatever the key or length.
    if (data == nullptr)
        return eMemNullPointer;
    return m_ExportItems.SetValueBinary(key, data, length);
}

TOLVA_END_NAMESPACE
