// The shell's members that bind the GUI's controls, of sub-views and batches too, to parameters.
#include "algorithm/cALGORITHM.h"
#include "gui/ZCBaseControl.h"
#include "gui/ZCParamRegistrationData.h"
#include "params/ZCParamExtensionImage.h"
#include "views/ZCBaseImage.h"

// Ties controls to entries of m_Params, one at a time or through named parameter arrays.
// RegisterParamFromBatchControl turns an array name and a counter into a parameter index, and
// RegisterSubViewControl then binds the control and records the sub-view place in the parameter.
// The caller owns the two batch maps and passes them from call to call, which is how successive
// controls find their parameter.
TOLVA_BEGIN_NAMESPACE

namespace {

bool ArrayHolds(const ZSParamArrayInfo& array, uint32_t id)
{
    // 64 bits keep the sum from overflowing. With a first index of 10 and a count of 4, ids 10 to
    // 13 are inside and 14 is not.
    const int64_t first = array.m_FirstIndex;
    return first >= 0 && array.m_Count > 0 && int64_t(id) >= first && int64_t(id) < first + array.m_Count;
}

// Every image of the control's image extensions moves by counter x its skip.
void ShiftImages(ZCBaseControl* control, uint32_t counter)
{
    for (ZCParamRegistrationData& registration : control->GetParamDataVec()) {
        auto* images = dynamic_cast<ZCParamExtensionImage*>(registration.GetSpecificData());
        if (images == nullptr || images->GetImageArraySkip() == 0)
            continue;
        // A counter of 2 and a skip of 3 move resource 100 to 106. The shift is added to the
        // present id, so a second run on the same control would move it again.
        const int64_t shift = int64_t(counter) * images->GetImageArraySkip();
        for (unsigned i = 0; i < images->GetImageDataSize(); ++i) {
            ZCBaseImage* image = images->GetImagePtr(int(i), 0);
            if (image != nullptr)
                image->SetResID(static_cast<short>(image->GetResID() + shift));
        }
    }
}

} // namespace

void cALGORITHM::AddParamController(uint32_t index, int kind, ZCBaseControl* control)
{
    // An index outside the list is ignored without a report, while RemoveParamController returns
    // eIndexOutOfRange for it.
    if (IsParamIndex(index))
        m_Params[index].AddController(kind, control);
}

int32_t cALGORITHM::RemoveParamController(uint32_t index, int kind, ZCBaseControl* control)
{
    if (!IsParamIndex(index))
        return eIndexOutOfRange;
    return m_Params[index].RemoveController(kind, control);
}

bool cALGORITHM::ControllerExists(uint32_t index, int kind, ZCBaseControl* control) const
{
    return IsParamIndex(index) && m_Params[index].ControllerExists(kind, control);
}

int32_t cALGORITHM::RegisterSubViewControl(uint32_t index, const ZCFixedString<127>& arrayName, uint32_t viewA,
                                           uint32_t viewB, const std::vector<uint32_t>& indexes, ZCBaseControl* control)
{
    if (control == nullptr)
        return -1;
    // A control is never bound to a parameter the list does not hold.
    if (!IsParamIndex(index))
        return eIndexOutOfRange;
    // Comes before the registrations are read, because it may change them and the test below looks
    // at the last one.
    const int32_t result = control->RegisterFromParamArrayRegData(arrayName, index);
    sCONTROL_PARAM& param = m_Params[index];
    const auto& registrations = control->GetParamDataVec();
    // The first control sets the parameter's sub-view place; a later one replaces it only if its
    // own last registration is this parameter. One value other than -1 is enough to count as set.
    const bool unset = param.m_SubViewRegistration[0] == unsigned(-1) && param.m_SubViewRegistration[1] == unsigned(-1);
    const bool lastIsThis = !registrations.empty() && registrations.back().GetParamID() == index;
    if (unset || lastIsThis) {
        param.m_SubViewRegistration[0] = viewA;
        param.m_SubViewRegistration[1] = viewB;
        param.m_SubViewIndexes.assign(indexes.begin(), indexes.end());
    }
    return result;
}

int32_t cALGORITHM::GetCorrespondingParamID(ZCBaseControl* control, const ZSParamArrayInfo& array,
                                            uint32_t& index) const
{
    // Stays UINT32_MAX when nothing matches or control is null. Of several matching registrations
    // the first wins.
    index = UINT32_MAX;
    if (control == nullptr)
        return -1;
    for (const ZCParamRegistrationData& registration : control->GetParamDataVec())
        if (ArrayHolds(array, registration.GetParamID())) {
            index = registration.GetParamID();
            return eNoErr;
        }
    return -1;
}

int32_t cALGORITHM::RegisterParamFromBatchControl(uint32_t viewA, uint32_t viewB, const std::vector<uint32_t>& indexes,
                                                  ZTBatchControlsMap& controls, ZTBatchCountersMap& counters,
                                                  ZCBaseControl* control)
{
    if (control == nullptr)
        return -1;
    int32_t result = eNoErr;
    // Registration in place never adds or removes entries, so indexes stay valid.
    for (size_t i = 0; i < control->GetParamDataVec().size(); ++i) {
        // A copy, since the registration below may rewrite the entry that holds the name.
        const ZCFixedString<127> name = control->GetParamDataVec()[i].GetParamArrayName();
        // A registration bound to one parameter names no array of the map.
        const auto array = name.empty() ? m_ParamArrays.end() : m_ParamArrays.find(name);
        if (array == m_ParamArrays.end()) {
            result = -1;
            continue;
        }
        uint32_t& counter = counters[name];
        const auto known = controls.find(name);
        // The first control of an array takes the next parameter. While controls holds it, later
        // ones bind to that same parameter, and neither the counter nor their images move. To
        // reach the next parameter the caller has to drop the entry from controls and keep
        // counters.
        if (known == controls.end() || known->second == nullptr) {
            if (array->second.m_Count <= 0 || int64_t(counter) >= array->second.m_Count) {
                result = -1;
                continue;
            }
            // With a first index of 40 and a counter of 3 this binds parameter 43, shifts the
            // images by three skips and leaves the counter at 4. If binding fails the counter
            // stays at 3.
            const uint32_t id = uint32_t(array->second.m_FirstIndex) + counter;
            result = RegisterSubViewControl(id, name, viewA, viewB, indexes, control);
            if (result == eNoErr) {
                ShiftImages(control, counter);
                controls[name] = control;
                ++counter;
            }
        } else {
            uint32_t id = UINT32_MAX;
            result = GetCorrespondingParamID(known->second, array->second, id);
            if (result == eNoErr)
                result = RegisterSubViewControl(id, name, viewA, viewB, indexes, control);
        }
    }
    return result;
}

TOLVA_END_NAMESPACE
