/*
 * Ties a control on screen to a parameter of the algorithm. It keeps the input types and modifiers
 * the control answers to, the parameter's id, and the windows for label, units, value and image.
 * Input comes in through the offset, set, reset and finish-drag calls, which check the
 * registration, work out a state and hand it to m_Algorithm, returning the buffer chain it gives
 * back. Reading and writing XML share the name tables at the top, so both directions agree on the
 * spelling.
 */
#include "gui/ZCParamRegistrationData.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/ZUNoThrow.h"
#include "graph/ZCGraphDataBase.h"
#include "gui/ZCStaticText.h"
#include "params/ZCParamExtensionImage.h"
#include "params/ZCParam_Base.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// The id of a registration without a parameter; HasParam turns it down before the algorithm is
// asked.
constexpr uint32_t kNoParam = 0xFFFFFFFFu;
// With this bit in the parameter's flags, OffsetParamValue goes through DragParam instead of a
// request, and FinishDragParam has something to finish.
constexpr unsigned kDragFlag = 0x8;
// With this bit, OffsetParamValue wraps a state around at the ends of 0 to 1000 instead of
// stopping it there.
constexpr unsigned kCyclicContinuousFlag = 0x2000;
// Any one of these bits is enough to keep a parameter out of undo.
constexpr unsigned kNotUndoableFlags = 0x4 | 0x20 | 0x10000;

// Indexed by ERegisterType, so the order must follow the enumeration. The strings are also the
// text of the RegisterType elements, so a changed spelling no longer matches existing XML. An
// entry left out would leave a null pointer at the end, which strcmp in RegisterTypeFromName
// cannot take.
constexpr const char* kRegisterTypeNames[kRegisterTypeCount] = {"None",
                                                                "MouseDown",
                                                                "MouseUp",
                                                                "MouseVertical",
                                                                "MouseHorizontal",
                                                                "MouseWheelVertical",
                                                                "MouseWheelHorizontal",
                                                                "MouseDrawVertical",
                                                                "MouseDrawHorizontal",
                                                                "Reset",
                                                                "OptionReset",
                                                                "FixedState",
                                                                "Cyclic",
                                                                "ZoomX",
                                                                "ZoomY",
                                                                "ScrollX",
                                                                "ScrollY",
                                                                "RadioButton",
                                                                "OnOff",
                                                                "PopUp",
                                                                "PopUpRightButton",
                                                                "Snap",
                                                                "Graph",
                                                                "Vertices",
                                                                "LoopStart",
                                                                "LoopEnd",
                                                                "DisplayOnly",
                                                                "TouchPinchVertical",
                                                                "TouchPinchHorizontal",
                                                                "User1",
                                                                "User2",
                                                                "User3",
                                                                "User4",
                                                                "User5",
                                                                "User6"};

// The writer's order; "Cyclic" goes last.
constexpr ERegisterType kWriteOrder[] = {eRegisterNone,
                                         eRegisterFixedState,
                                         eRegisterMouseDown,
                                         eRegisterMouseUp,
                                         eRegisterMouseVertical,
                                         eRegisterMouseHorizontal,
                                         eRegisterMouseDrawVertical,
                                         eRegisterMouseDrawHorizontal,
                                         eRegisterMouseWheelVertical,
                                         eRegisterMouseWheelHorizontal,
                                         eRegisterRadioButton,
                                         eRegisterOptionReset,
                                         eRegisterReset,
                                         eRegisterOnOff,
                                         eRegisterSnap,
                                         eRegisterGraph,
                                         eRegisterPopUp,
                                         eRegisterPopUpRightButton,
                                         eRegisterVertices,
                                         eRegisterZoomX,
                                         eRegisterZoomY,
                                         eRegisterScrollX,
                                         eRegisterScrollY,
                                         eRegisterTouchPinchVertical,
                                         eRegisterTouchPinchHorizontal,
                                         eRegisterUser1,
                                         eRegisterUser2,
                                         eRegisterUser3,
                                         eRegisterUser4,
                                         eRegisterUser5,
                                         eRegisterUser6,
                                         eRegisterLoopStart,
                                         eRegisterLoopEnd,
                                         eRegisterDisplayOnly,
                                         eRegisterCyclic};
// Compares the counts only. An entry listed twice in place of another would still compile, and the
// type it displaced would not be written.
static_assert(sizeof(kWriteOrder) / sizeof(kWriteOrder[0]) == kRegisterTypeCount);

// Modifier names in the order the reader looks for them and the writer
// writes them.
struct ModifierName {
    const char* name;
    ZEModifier modifier;
};
// In XML, "Primary" stands for eModifierControl and "Secondary" for eModifierWindowsKey. The order
// matters to the reader, which stops at the first name it finds: the text "Shift Alt" sets Alt
// alone.
constexpr ModifierName kModifierNames[] = {{"Alt", eModifierAlt},
                                           {"Secondary", eModifierWindowsKey},
                                           {"Shift", eModifierShift},
                                           {"Primary", eModifierControl}};

bool IsNamed(const XML::CXMLElement* element, const char* name)
{
    return std::strcmp(element->GetNameText(), name) == 0;
}

// Locale-free shortest text of a number.
std::string NumberText(double value, std::size_t maxLength)
{
    char buffer[64];
    // to_chars writes no terminating zero, so the string is built from the two pointers. On an
    // error the range is empty, and so is the text.
    const auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    if (text.size() > maxLength)
        text.resize(maxLength);
    return text;
}

bool ParseNumber(const std::string& text, double& out)
{
    // from_chars accepts neither leading blanks nor a plus sign, so both are stepped over here: "
    // +250" gives 250. Text after the number is ignored. Infinity and NaN parse but are refused,
    // and out may then have been overwritten, so the caller should use it only when the result is
    // true.
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t')
        ++begin;
    if (*begin == '+')
        ++begin;
    const auto r = std::from_chars(begin, text.c_str() + text.size(), out);
    return r.ec == std::errc() && std::isfinite(out);
}

template <class T> void ReplaceOwned(T*& slot, T* value)
{
    // The slot owns what it points to and takes over value, which may be null to empty it. The
    // comparison keeps a pointer that is set again from being deleted while it is still in use.
    if (slot != value)
        delete slot;
    slot = value;
}

// Shows one of the parameter's strings in its text window.
void ShowParamString(ZCStaticText* win, const cALGORITHM& algorithm, uint32_t id,
                     void (cALGORITHM::*get)(uint32_t, ZCFixedStringBase&) const)
{
    ZCFixedString<127> text;
    (algorithm.*get)(id, text);
    win->SetText(text.c_str());
}

} // namespace

const char* RegisterTypeName(int type)
{
    // The range check comes first because callers pass a plain int; outside the table the answer
    // is null, not an empty text.
    return type >= 0 && type < kRegisterTypeCount ? kRegisterTypeNames[type] : nullptr;
}

int RegisterTypeFromName(const char* name)
{
    // The match is exact and depends on case. -1 must be tested before a cast to ERegisterType,
    // since 0 is the valid answer for "None".
    if (name == nullptr)
        return -1;
    for (int i = 0; i < kRegisterTypeCount; ++i)
        if (std::strcmp(kRegisterTypeNames[i], name) == 0)
            return i;
    return -1;
}

ZCRegisterInfo::ZCRegisterInfo(ERegisterType type, const bool* modifiers)
{
    // Clearing first means the object holds exactly this one type. Null modifiers leave all of
    // them off; otherwise the pointer must lead to kModifierCount flags.
    Clear();
    m_RegisterTypes.Set(static_cast<unsigned>(type));
    if (modifiers != nullptr)
        std::copy(modifiers, modifiers + kModifierCount, m_Modifiers);
}

void ZCRegisterInfo::Clear()
{
    m_RegisterTypes.ClearAll();
    std::fill(m_Modifiers, m_Modifiers + kModifierCount, false);
    m_Role.clear();
}

bool ZCRegisterInfo::CompareParamModifiers(const bool* four) const
{
    // The whole set must agree, so a control registered with Shift does not answer to Shift and
    // Alt together. A null pointer counts as no modifier pressed.
    for (int i = 0; i < kModifierCount; ++i)
        if (m_Modifiers[i] != (four != nullptr && four[i]))
            return false;
    return true;
}

// Construction and copies.

void ZCParamRegistrationData::MemberDefaults()
{
    // The window pointers below are overwritten without being deleted, so this is for constructors
    // only; on an object in use it would leak them.
    m_Algorithm = nullptr;
    m_Param = nullptr;
    m_State = -1.0;
    m_InitialState = -1.0;
    m_ParamID = kNoParam;
    m_UpdateGraphics = false;
    m_FixedState = -1.0;
    m_ImageRect = ZURect<short>();
    m_RegisterInfo.Clear();
    m_ArrayName.clear();
    m_IsArray = false;
    m_LabelWin = nullptr;
    m_UnitsWin = nullptr;
    m_ValueWin = nullptr;
    m_BitmapWin = nullptr;
    m_HasGraph = false;
}

ZCParamRegistrationData::ZCParamRegistrationData(ZCParam_Base* param)
{
    // Without an algorithm or an id, HasParam is false for this object. GetParam and
    // SetParamToUpdateFlag still reach param, while the queries for values give their neutral
    // results. The parameter is not owned and is not deleted with the object.
    MemberDefaults();
    m_Param = param;
}

ZCParamRegistrationData::ZCParamRegistrationData(cALGORITHM* algorithm, uint32_t id, bool updateGraphics,
                                                 const ZCRegisterInfo& info)
{
    MemberDefaults();
    m_RegisterInfo = info;
    m_Algorithm = algorithm;
    m_ParamID = id;
    m_UpdateGraphics = updateGraphics;
    if (m_Algorithm != nullptr) {
        // Both states are snapshots taken now. GetValue asks the algorithm each time, so it can
        // differ from m_State later on.
        m_InitialState = m_Algorithm->GetParamInitialState(id);
        m_State = m_Algorithm->GetParamState(id);
    }
}

ZCParamRegistrationData::ZCParamRegistrationData(cALGORITHM* algorithm, const ZCFixedString<127>& arrayName,
                                                 bool updateGraphics, const ZCRegisterInfo& info)
{
    // Only the name of the array is stored. m_ParamID stays kNoParam, so HasParam is false and no
    // request goes out until SetRegisteredParam gives an id.
    MemberDefaults();
    m_RegisterInfo = info;
    m_Algorithm = algorithm;
    m_UpdateGraphics = updateGraphics;
    m_ArrayName = arrayName;
    m_IsArray = true;
}

ZCParamRegistrationData::ZCParamRegistrationData(const ZCParamRegistrationData& other)
{
    MemberDefaults();
    CopyFrom(other);
}

ZCParamRegistrationData& ZCParamRegistrationData::operator=(const ZCParamRegistrationData& other)
{
    // Without this test, assigning an object to itself would delete the windows that CopyFrom is
    // about to copy.
    if (this != &other) {
        DeleteWindows();
        CopyFrom(other);
    }
    return *this;
}

ZCParamRegistrationData::~ZCParamRegistrationData()
{
    DeleteWindows();
}

void ZCParamRegistrationData::DeleteWindows()
{
    // The pointers are set to null afterwards, so that a later call or the destructor does not
    // delete the same windows again.
    delete m_BitmapWin;
    delete m_LabelWin;
    delete m_UnitsWin;
    delete m_ValueWin;
    m_BitmapWin = nullptr;
    m_LabelWin = m_UnitsWin = m_ValueWin = nullptr;
}

void ZCParamRegistrationData::CopyFrom(const ZCParamRegistrationData& other)
{
    // This object must hold no windows on entry, because their pointers are overwritten and not
    // freed; that is why assignment calls DeleteWindows first. The algorithm and the parameter are
    // shared with the other object by pointer.
    CDrawable::GeometryChanged();
    m_Algorithm = other.m_Algorithm;
    m_Param = other.m_Param;
    m_State = other.m_State;
    m_InitialState = other.m_InitialState;
    m_ParamID = other.m_ParamID;
    m_UpdateGraphics = other.m_UpdateGraphics;
    m_FixedState = other.m_FixedState;
    m_ImageRect = other.m_ImageRect;
    m_RegisterInfo = other.m_RegisterInfo;
    m_ArrayName = other.m_ArrayName;
    m_IsArray = other.m_IsArray;
    m_HasGraph = other.m_HasGraph;
    // Every copy owns its own windows; a window that cannot be copied is left out.
    auto copyText = [](const ZCStaticText* w) -> ZCStaticText* {
        return w == nullptr ? nullptr : Detail::NoThrow<ZCStaticText*>(nullptr, [&] { return new ZCStaticText(*w); });
    };
    m_LabelWin = copyText(other.m_LabelWin);
    m_UnitsWin = copyText(other.m_UnitsWin);
    m_ValueWin = copyText(other.m_ValueWin);
    m_BitmapWin = other.m_BitmapWin != nullptr ? other.m_BitmapWin->CreateCopy() : nullptr;
}

// Queries.

bool ZCParamRegistrationData::HasParam() const
{
    // Guards the access by id. The order matters, since the algorithm can be asked only once it is
    // known to exist. The index is checked on each call, so the answer follows the algorithm's
    // present set of parameters.
    return m_Algorithm != nullptr && m_ParamID != kNoParam && m_Algorithm->IsParamIndex(m_ParamID);
}

ZCParam_Base* ZCParamRegistrationData::GetParam() const
{
    // A parameter found by id comes before the one given to the constructor. The result may be
    // null when there is neither.
    if (HasParam())
        return &m_Algorithm->GetParam(m_ParamID);
    return m_Param;
}

bool ZCParamRegistrationData::ParamFlag(unsigned bit) const
{
    const ZCParam_Base* param = GetParam();
    // True as soon as one bit of the mask is set, which IsParamSavableToUndo relies on when it
    // passes several at once. Without a parameter no flag counts as set.
    return param != nullptr && (param->GetFlags() & bit) != 0;
}

double ZCParamRegistrationData::GetValue() const
{
    // 0.0 is also an ordinary state, so a caller that must tell it from a missing parameter has to
    // ask HasParam.
    return HasParam() ? m_Algorithm->GetParamState(m_ParamID) : 0.0;
}

int32_t ZCParamRegistrationData::GetNumStates() const
{
    return HasParam() ? m_Algorithm->GetParamNumStates(m_ParamID) : 0;
}

bool ZCParamRegistrationData::IsActiveControllerParameterDiscrete() const
{
    // False also covers a missing parameter, so it does not by itself mean that the parameter is
    // continuous.
    return HasParam() && m_Algorithm->GetParamType(m_ParamID) == eParamTypeDiscrete;
}

double ZCParamRegistrationData::GetActiveControllerParameterStateStep() const
{
    return HasParam() ? m_Algorithm->GetParam(m_ParamID).GetStateStep() : 0.0;
}

sSCALE_INFO ZCParamRegistrationData::GetScaleInfo() const
{
    return HasParam() ? m_Algorithm->GetParam(m_ParamID).GetScaleInfo() : sSCALE_INFO();
}

ZCFixedString<127> ZCParamRegistrationData::GetRegisteredParamName() const
{
    ZCFixedString<127> name;
    if (HasParam())
        m_Algorithm->GetParamName(m_ParamID, name);
    return name;
}

std::vector<int> ZCParamRegistrationData::GetParamLinkGroups() const
{
    return HasParam() ? m_Algorithm->GetParamLinkGroups(m_ParamID) : std::vector<int>();
}

bool ZCParamRegistrationData::IsLinkGroupEnabled(int group) const
{
    return HasParam() && m_Algorithm->IsLinkGroupEnabled(m_ParamID, group);
}

bool ZCParamRegistrationData::IsUnused() const
{
    return HasParam() && m_Algorithm->IsParamUnused(m_ParamID);
}

bool ZCParamRegistrationData::IsParamSavableToUndo() const
{
    // A registration without a parameter answers true here, because ParamFlag finds no bits set.
    return !ParamFlag(kNotUndoableFlags);
}

ZCGraphDataBase* ZCParamRegistrationData::GetGraphDataFromParam() const
{
    // m_HasGraph is set when a "ParamDependantGraphWin" element is read, or by a copy. Until then
    // the answer is null, even if the algorithm has graph data for the parameter.
    return m_HasGraph && HasParam() ? m_Algorithm->GetParamGraphData(m_ParamID) : nullptr;
}

ZCBaseImage* ZCParamRegistrationData::GetParamCurrentImage() const
{
    // m_BitmapWin can hold another kind of extension or nothing at all; the cast gives null for
    // both.
    const auto* images = dynamic_cast<const ZCParamExtensionImage*>(m_BitmapWin);
    if (images == nullptr || !HasParam())
        return nullptr;
    int32_t first = -1, second = -1;
    m_Algorithm->GetParamCurrentImageIndex(m_ParamID, first, second);
    // When the algorithm names no image for a discrete parameter, its real-world value serves as
    // the index: 3.7 gives image 3. Negative values, NaN and values from 2147483647 up give image
    // 0, and these bounds also keep the cast to int defined. A continuous parameter keeps -1.
    if (first == -1 && m_Algorithm->GetParamType(m_ParamID) == eParamTypeDiscrete) {
        const double value = m_Algorithm->GetParamRealWorld(m_ParamID);
        first = value > 0.0 && value < 2147483647.0 ? static_cast<int>(value) : 0;
    }
    return images->GetImagePtr(first, second);
}

int ZCParamRegistrationData::GetParamCurrentImageResID() const
{
    const ZCBaseImage* image = GetParamCurrentImage();
    return image != nullptr ? image->GetResID() : -1;
}

bool ZCParamRegistrationData::GetRegisterModifier(ZEModifier modifier) const
{
    return modifier >= 0 && modifier < kModifierCount && m_RegisterInfo.m_Modifiers[modifier];
}

void ZCParamRegistrationData::SetRegisterModifier(ZEModifier modifier, bool on)
{
    // A modifier outside the array is ignored here and reads as off in GetRegisterModifier, so
    // neither call touches memory beyond the array.
    if (modifier >= 0 && modifier < kModifierCount)
        m_RegisterInfo.m_Modifiers[modifier] = on;
}

bool ZCParamRegistrationData::IsRegisteredToType(ERegisterType type, const bool* modifiers) const
{
    if (!m_RegisterInfo.m_RegisterTypes.Test(static_cast<unsigned>(type)))
        return false;
    // Null means here that any modifiers will do. In CompareParamModifiers it means that none are
    // pressed, so the null test must stay in front of that call.
    return modifiers == nullptr || m_RegisterInfo.CompareParamModifiers(modifiers);
}

bool ZCParamRegistrationData::IsOptionReset(const bool* modifiers) const
{
    // Asks for Alt alone, whatever modifiers this control is registered with: the pressed keys are
    // compared with a fixed pattern and not with m_Modifiers. Null gives false.
    return GetRegisterFlag(eRegisterOptionReset) && modifiers != nullptr && modifiers[eModifierAlt] &&
           !modifiers[eModifierControl] && !modifiers[eModifierWindowsKey] && !modifiers[eModifierShift];
}

// Conversions.

double ZCParamRegistrationData::StateToRealWorld(double state) const
{
    return HasParam() ? m_Algorithm->StateToRealWorld(m_ParamID, state) : 0.0;
}

double ZCParamRegistrationData::RealWorldToState(double value) const
{
    return HasParam() ? m_Algorithm->RealWorldToState(m_ParamID, value) : 0.0;
}

void ZCParamRegistrationData::TranslateValue(double state, ZCFixedStringBase& text) const
{
    if (HasParam())
        m_Algorithm->TranslateParam(m_ParamID, state, text);
    else
        text.clear();
}

double ZCParamRegistrationData::UpdateMouseDeltaStep(double delta) const
{
    return HasParam() ? m_Algorithm->UpdateMouseDeltaStep(m_ParamID, delta) : 0.0;
}

double ZCParamRegistrationData::OffsetToNextDifferentState(double delta) const
{
    return HasParam() ? m_Algorithm->OffsetToNextDifferentState(m_ParamID, delta) : 0.0;
}

// Requests.

ZTBufferChain* ZCParamRegistrationData::Request(double state)
{
    // Makes no checks of its own: callers must have passed HasParam, or m_Algorithm may be null.
    return m_Algorithm->UpdateParamRequestState(m_ParamID, state);
}

ZTBufferChain* ZCParamRegistrationData::OffsetParamValue(double delta, ERegisterType type, const bool* modifiers)
{
    // A control that is not registered for this input, or has no parameter, sends nothing.
    // Otherwise the method starts from the algorithm's present state, moves it according to the
    // type, brings it into range, and sends it as a drag or a request.
    if (!IsRegisteredToType(type, modifiers) || !HasParam())
        return nullptr;
    double s = m_Algorithm->GetParamState(m_ParamID);
    const int32_t n = m_Algorithm->GetParamNumStates(m_ParamID);
    switch (type) {
    case eRegisterMouseDown:
    case eRegisterMouseUp: {
        // A parameter without states has nothing to step through.
        if (n < 1)
            return nullptr;
        // Steps through whole states and starts again after the last: with 4 states, state 3 and a
        // delta of 1, the sum 4 leaves 0. An infinite or NaN sum is refused before fmod.
        const double sum = std::trunc(s + delta);
        if (!std::isfinite(sum))
            return nullptr;
        s = std::fmod(sum, static_cast<double>(n));
        break;
    }
    case eRegisterMouseVertical:
    case eRegisterMouseHorizontal:
    case eRegisterMouseDrawVertical:
    case eRegisterMouseDrawHorizontal:
    case eRegisterZoomX:
    case eRegisterZoomY:
    case eRegisterScrollX:
    case eRegisterScrollY:
    case eRegisterTouchPinchVertical:
    case eRegisterTouchPinchHorizontal:
        // A discrete parameter is held between its first and last state: with 5 states, 4.5
        // becomes 4. The max keeps the upper limit from falling below 0 when there are no states,
        // since std::clamp needs its limits in order.
        s += delta;
        if (m_Algorithm->GetParamType(m_ParamID) == eParamTypeDiscrete)
            s = std::clamp(s, 0.0, std::max(0.0, static_cast<double>(n - 1)));
        break;
    // The other types, the mouse wheel among them, do not use delta; the present state goes on to
    // the range check below.
    default:
        break;
    }
    // Tested before the range check because std::clamp lets NaN through, its comparisons all being
    // false.
    if (std::isnan(s))
        return nullptr;
    // Wraps by the full span: 1010 becomes 10 and -20 becomes 980. Exactly 1000 stays as it is.
    // Parameters without the flag stop at 0 and 1000.
    if (ParamFlag(kCyclicContinuousFlag)) {
        if (s > 1000.0)
            s -= 1000.0;
        else if (s < 0.0)
            s += 1000.0;
    } else {
        s = std::clamp(s, 0.0, 1000.0);
    }
    // Leaves before m_State and the fixed state come into play; FinishDragParam deals with both
    // when the drag ends.
    if (ParamFlag(kDragFlag))
        return m_Algorithm->DragParam(m_ParamID, s);
    if (GetRegisterFlag(eRegisterFixedState))
        s = m_FixedState;
    // Remembered so that UpdateParamValue can send the same state again.
    m_State = s;
    return Request(s);
}

ZTBufferChain* ZCParamRegistrationData::OffsetParamValueToNextDifferentValue(double delta, ERegisterType type,
                                                                             const bool* modifiers)
{
    // With eRegisterNone the registration is not consulted at all, which lets a caller act without
    // naming an input. Any other type must match together with its modifiers.
    if ((type != eRegisterNone && !IsRegisteredToType(type, modifiers)) || !HasParam())
        return nullptr;
    // The algorithm supplies the distance to move, which is added to the present state. m_State is
    // left alone here, unlike in OffsetParamValue.
    double s = m_Algorithm->GetParamState(m_ParamID) + m_Algorithm->OffsetToNextDifferentState(m_ParamID, delta);
    if (GetRegisterFlag(eRegisterFixedState))
        s = m_FixedState;
    return Request(s);
}

ZTBufferChain* ZCParamRegistrationData::SetParamValue(double state, ERegisterType type, const bool* modifiers)
{
    // NaN is turned away here because the clamp below would pass it on.
    if ((type != eRegisterNone && !IsRegisteredToType(type, modifiers)) || !HasParam() || std::isnan(state))
        return nullptr;
    // A fixed state replaces the one passed in and goes out as stored. Otherwise the limits apply,
    // so 1200 is sent as 1000. m_State does not change.
    const double s = GetRegisterFlag(eRegisterFixedState) ? m_FixedState : std::clamp(state, 0.0, 1000.0);
    return Request(s);
}

ZTBufferChain* ZCParamRegistrationData::UpdateParamValue()
{
    if (!HasParam())
        return nullptr;
    // Sends the state remembered here, not the one the algorithm holds now. The two can differ
    // after SetParamValue or after a change from elsewhere.
    return Request(GetRegisterFlag(eRegisterFixedState) ? m_FixedState : m_State);
}

ZTBufferChain* ZCParamRegistrationData::Reset()
{
    if (!HasParam())
        return nullptr;
    // Without a fixed state the algorithm carries out the reset. A control with a fixed state has
    // that as its reset target, and then m_State follows it.
    if (!GetRegisterFlag(eRegisterFixedState))
        return m_Algorithm->SetParamResetState(m_ParamID, m_State);
    m_State = m_FixedState;
    return Request(m_FixedState);
}

ZTBufferChain* ZCParamRegistrationData::FinishDragParam()
{
    if (!HasParam() || !ParamFlag(kDragFlag))
        return nullptr;
    // m_State was not touched during the drag, so it is brought up to date from the algorithm
    // before the closing request. A fixed state takes the place of wherever the drag ended.
    m_State = GetRegisterFlag(eRegisterFixedState) ? m_FixedState : m_Algorithm->GetParamState(m_ParamID);
    return Request(m_State);
}

bool ZCParamRegistrationData::DoesNewStateChangeRealWorld(double delta, ERegisterType type, const bool* modifiers) const
{
    if (!IsRegisteredToType(type, modifiers) || !HasParam())
        return false;
    double candidate = 0.0;
    // Asks about a move without making it: the candidate goes to the algorithm as a question, and
    // m_State stays as it is. A fixed state makes delta irrelevant.
    if (GetRegisterFlag(eRegisterFixedState)) {
        candidate = m_FixedState;
    } else {
        switch (type) {
        case eRegisterMouseVertical:
        case eRegisterMouseHorizontal:
        case eRegisterMouseDrawVertical:
        case eRegisterMouseDrawHorizontal:
        case eRegisterZoomX:
        case eRegisterZoomY:
        case eRegisterScrollX:
        case eRegisterScrollY: {
            candidate = m_Algorithm->GetParamState(m_ParamID) + delta;
            // The limit by number of states comes before the general one, as in OffsetParamValue:
            // with 3 states the candidate ends between 0 and 2.
            if (m_Algorithm->GetParamType(m_ParamID) == eParamTypeDiscrete) {
                const double n = m_Algorithm->GetParamNumStates(m_ParamID);
                candidate = std::clamp(candidate, 0.0, std::max(0.0, n - 1.0));
            }
            candidate = std::clamp(candidate, 0.0, 1000.0);
            break;
        }
        default:
            break;
        }
    }
    return m_Algorithm->DoesNewStateChangeRealWorld(m_ParamID, candidate);
}

// Display and binding.

void ZCParamRegistrationData::Touch()
{
    if (HasParam())
        m_Algorithm->Touch(m_ParamID);
}

void ZCParamRegistrationData::Release()
{
    // Acts on the id held now. If the registered parameter changes between Touch and Release, the
    // two calls reach different parameters.
    if (HasParam())
        m_Algorithm->Release(m_ParamID);
}

void ZCParamRegistrationData::SetParamToUpdateFlag()
{
    // A bare parameter without an algorithm is marked too, with the same value, so this call works
    // for objects made by the first constructor.
    if (HasParam())
        m_Algorithm->SetParamToUpdateFlag(m_ParamID, 3);
    else if (m_Param != nullptr)
        m_Param->m_ToUpdate = 3;
}

void ZCParamRegistrationData::UpdateValue()
{
    // Does nothing without a window or a parameter, so it can be called for controls that show no
    // value. The same holds for UpdateUnits and UpdateLabel.
    if (m_ValueWin == nullptr || !HasParam())
        return;
    ShowParamString(m_ValueWin, *m_Algorithm, m_ParamID, &cALGORITHM::GetParamValueString);
}

void ZCParamRegistrationData::UpdateUnits()
{
    if (m_UnitsWin == nullptr || !HasParam())
        return;
    ShowParamString(m_UnitsWin, *m_Algorithm, m_ParamID, &cALGORITHM::GetParamUnitsString);
}

void ZCParamRegistrationData::UpdateLabel()
{
    if (m_LabelWin == nullptr || !HasParam())
        return;
    ShowParamString(m_LabelWin, *m_Algorithm, m_ParamID, &cALGORITHM::GetParamLabelString);
}

void ZCParamRegistrationData::SetRegisteredParam(uint32_t id, bool updateGraphics)
{
    // Points the control at another parameter. The array name and its mark stay until
    // RemoveParamArrayRegData is called, and the text windows keep their old contents until the
    // update calls are made.
    m_ParamID = id;
    m_UpdateGraphics = updateGraphics;
    // The remembered states belong to the former id, so they are read again; otherwise
    // UpdateParamValue would send the old parameter's state to the new one.
    if (m_Algorithm != nullptr) {
        m_InitialState = m_Algorithm->GetParamInitialState(id);
        m_State = m_Algorithm->GetParamState(id);
    }
}

void ZCParamRegistrationData::RemoveParamArrayRegData()
{
    m_ArrayName.clear();
    m_IsArray = false;
}

void ZCParamRegistrationData::UpdateDataForSkinChange(const ZCParamRegistrationData& other)
{
    CDrawable::GeometryChanged();
    if (&other == this)
        return;
    // Takes over only what concerns looks: the rectangle, the text windows and the extension. The
    // parameter, its states and the registered types stay, and a window the other object lacks
    // leaves the present one in place.
    m_ImageRect = other.m_ImageRect;
    // Copies first and lets go of the old window after that, so a failed copy loses nothing. True
    // means the window was replaced and its text must be fetched again, since the copy comes from
    // another registration.
    auto take = [](ZCStaticText*& own, const ZCStaticText* theirs) {
        if (theirs == nullptr)
            return false;
        ZCStaticText* copy = Detail::NoThrow<ZCStaticText*>(nullptr, [&] { return new ZCStaticText(*theirs); });
        if (copy == nullptr)
            return false;
        ReplaceOwned(own, copy);
        return true;
    };
    if (take(m_LabelWin, other.m_LabelWin))
        UpdateLabel();
    if (take(m_UnitsWin, other.m_UnitsWin))
        UpdateUnits();
    if (take(m_ValueWin, other.m_ValueWin))
        UpdateValue();
    if (other.m_BitmapWin != nullptr)
        if (ZCParamExtension* copy = other.m_BitmapWin->CreateCopy())
            ReplaceOwned(m_BitmapWin, copy);
}

void ZCParamRegistrationData::SetLabelWin(ZCStaticText* window)
{
    // The window now belongs to this object and is deleted with it or when it is replaced, so the
    // caller must not free it. The other window setters and SetSpecificData work the same way.
    ReplaceOwned(m_LabelWin, window);
}

void ZCParamRegistrationData::SetUnitsWin(ZCStaticText* window)
{
    ReplaceOwned(m_UnitsWin, window);
}

void ZCParamRegistrationData::SetValueWin(ZCStaticText* window)
{
    CDrawable::GeometryChanged();
    ReplaceOwned(m_ValueWin, window);
}

void ZCParamRegistrationData::SetImageRect(const ZURect<short>& rect)
{
    m_ImageRect = rect;
    CDrawable::GeometryChanged();
}

void ZCParamRegistrationData::SetSpecificData(ZCParamExtension* extension)
{
    // Other kinds of extension are kept and copied too, but GetParamCurrentImage and the XML
    // writer deal only with ZCParamExtensionImage.
    ReplaceOwned(m_BitmapWin, extension);
}

// XML.

void ZCParamRegistrationData::ReadFromXML(const XML::CXMLElement* element)
{
    if (element == nullptr)
        return;
    // Takes just the two types compared below, by their exact text; the full set, with modifiers
    // and windows, is read by ReadFromXMLForGUI. Flags are only added, so those already set
    // remain.
    for (const XML::CXMLElement* child : *element) {
        if (child == nullptr || !IsNamed(child, "RegisterType"))
            continue;
        if (child->GetText() == "None")
            SetRegisterFlag(eRegisterNone, true);
        else if (child->GetText() == "DisplayOnly")
            SetRegisterFlag(eRegisterDisplayOnly, true);
    }
}

void ZCParamRegistrationData::ReadFromXMLForGUI(const XML::CXMLElement* element, ZTResContainerType*& container,
                                                const ZURect<short>& controlRect)
{
    if (element == nullptr)
        return;
    Detail::NoThrowCode([&] {
        // Children are handled in the order they stand in, and add to what the object already
        // holds. A second text window of the same type replaces the first, and elements with other
        // names are passed over.
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "RegisterType")) {
                const int type = RegisterTypeFromName(child->GetText().c_str());
                // An unknown name sets no type, but the element's modifiers are still read below.
                if (type >= 0)
                    SetRegisterFlag(static_cast<ERegisterType>(type), true);
                if (type == eRegisterFixedState) {
                    std::string text;
                    double state = 0.0;
                    // A missing or unreadable state leaves m_FixedState as it was, which is -1 in
                    // a new object.
                    if (child->GetAttrib("State", text) && ParseNumber(text, state))
                        m_FixedState = state;
                }
                std::string modifiers;
                // At most one modifier comes from each element, but they add up over the elements.
                // They are kept for the registration as a whole: MouseDown with Alt and Reset with
                // Shift make both types need Alt and Shift.
                if (child->GetAttrib("Modifiers", modifiers))
                    for (const ModifierName& m : kModifierNames)
                        if (modifiers.find(m.name) != std::string::npos) {
                            m_RegisterInfo.m_Modifiers[m.modifier] = true;
                            break;
                        }
            } else if (IsNamed(child, "Role")) {
                m_RegisterInfo.m_Role = child->GetText().c_str();
            } else if (IsNamed(child, "TextWin")) {
                // Held by the unique_ptr until a setter takes it over, so a window with an unknown
                // type is freed at the end of the branch.
                auto window = std::make_unique<ZCStaticText>(container);
                // Set before reading, so that the label branch below can tell by comparison
                // whether the XML moved the window.
                window->SetDrawableRect(controlRect);
                window->ReadFromXML(child);
                std::string type;
                child->GetAttrib("Type", type);
                if (type == "Value") {
                    SetValueWin(window.release());
                } else if (type == "Units") {
                    SetUnitsWin(window.release());
                    m_FixedState = -1.0;
                } else if (type == "Label") {
                    // A label still on the control's rectangle is placed directly above it at the
                    // same height: a control from 100 to 120 gets its label from 80 to 100. A
                    // label with a place of its own keeps it.
                    if (window->GetDrawableRect() == controlRect) {
                        const short height = static_cast<short>(controlRect.bottom - controlRect.top);
                        ZURect<short> above = controlRect;
                        above.bottom = controlRect.top;
                        above.top = static_cast<short>(controlRect.top - height);
                        window->SetDrawableRect(above);
                    }
                    SetLabelWin(window.release());
                }
            } else if (IsNamed(child, "ParamDependantGraphWin")) {
                // The settings go straight into the graph data that the algorithm returns; only
                // the mark is kept here. Without a parameter or graph data the element has no
                // effect.
                if (HasParam())
                    if (ZCGraphDataBase* graph = m_Algorithm->GetParamGraphData(m_ParamID)) {
                        graph->ReadFromXML(child);
                        m_HasGraph = true;
                    }
            } else if (IsNamed(child, "BitmapWin")) {
                ReadFromXML_BitmapWin(child, controlRect, container);
            }
        }
        return eNoErr;
    });
}

void ZCParamRegistrationData::ReadFromXML_BitmapWin(const XML::CXMLElement* element, const ZURect<short>& controlRect,
                                                    ZTResContainerType*& container)
{
    std::string type;
    // Any other type leaves both the extension and m_ImageRect as they were.
    if (element == nullptr || !element->GetAttrib("Type", type) || type != "AlgBitmap")
        return;
    Detail::NoThrowCode([&] {
        // The control's rectangle stands in unless a "PositionRect" changes it. It is stored after
        // the loop, so the order of the two child elements does not matter.
        ZURect<short> rect = controlRect;
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "ImageList")) {
                // 0 agrees with the writer, which leaves the attribute out for that value. It is
                // read ahead of the images because their constructor takes it.
                int skip = 0;
                child->GetAttrib("ParamArraySkip", skip);
                auto images = std::make_unique<ZCParamExtensionImage>(container, skip);
                images->ReadFromXML(child);
                SetSpecificData(images.release());
            } else if (IsNamed(child, "PositionRect")) {
                XML::ReadFromXML_ZURect(child, rect);
            }
        }
        SetImageRect(rect);
        return eNoErr;
    });
}

XML::CXMLElement* ZCParamRegistrationData::WriteToXML(XML::CXMLElement* element, const ZURect<short>& reference) const
{
    // The element passed in is also the result, null included, so a caller can go on with it
    // without a separate test.
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        element->SetAttrib("Name", GetRegisteredParamName().c_str());
        element->SetAttrib("UpdateGraphics", m_UpdateGraphics ? "true" : "false");

        // One modifier per element: the reader takes one from each.
        std::vector<const char*> modifiers;
        for (const ModifierName& m : kModifierNames)
            if (m_RegisterInfo.m_Modifiers[m.modifier])
                modifiers.push_back(m.name);
        const char* first = modifiers.empty() ? nullptr : modifiers.front();

        // Made once because the same text can be needed on the element itself, on the FixedState
        // child and on the extra children below. The limit cuts without rounding:
        // 0.1234567890123456 becomes 0.1234567890123.
        const std::string fixed = NumberText(m_FixedState, 15);
        XML::CXMLElement* firstType = nullptr;
        // The first type found in this order is also the one repeated below for the remaining
        // modifiers.
        for (ERegisterType type : kWriteOrder) {
            if (!GetRegisterFlag(type))
                continue;
            XML::CXMLElement* child = XML::AppendNewElement(*element, "RegisterType", kRegisterTypeNames[type]);
            if (firstType == nullptr)
                firstType = child;
            if (type == eRegisterFixedState) {
                // "State" is what the reader takes; "Value" on the "Param" stays for older readers.
                element->SetAttrib("Value", fixed.c_str());
                child->SetAttrib("State", fixed.c_str());
            }
            if (first != nullptr)
                child->SetAttrib("Modifiers", first);
        }
        // The first modifier already stands on each type, so only the others need an element.
        // MouseDown and Reset with Alt and Shift give MouseDown and Reset, each with Alt, then a
        // second MouseDown with Shift. Reading sets the MouseDown flag twice, which does no harm,
        // and collects both modifiers.
        if (firstType != nullptr)
            for (std::size_t i = 1; i < modifiers.size(); ++i) {
                XML::CXMLElement* extra = XML::AppendNewElement(*element, "RegisterType", firstType->GetText().c_str());
                extra->SetAttrib("Modifiers", modifiers[i]);
                if (std::strcmp(firstType->GetText().c_str(), "FixedState") == 0)
                    extra->SetAttrib("State", fixed.c_str());
            }
        // ReadFromXMLForGUI takes only the text of this element and does not look at its modifier.
        if (!m_RegisterInfo.m_Role.empty()) {
            XML::CXMLElement* role = XML::AppendNewElement(*element, "Role", m_RegisterInfo.m_Role.c_str());
            if (first != nullptr)
                role->SetAttrib("Modifiers", first);
        }

        const struct {
            const ZCStaticText* window;
            const char* type;
        } windows[] = {{m_LabelWin, "Label"}, {m_UnitsWin, "Units"}, {m_ValueWin, "Value"}};
        for (const auto& w : windows) {
            if (w.window == nullptr)
                continue;
            XML::CXMLElement* text = XML::AppendNewElement(*element, "TextWin");
            w.window->WriteToXML(text);
            text->SetAttrib("Type", w.type);
            if (w.window->GetDrawableRect() == reference) {
                auto& subs = text->GetSubElements();
                for (auto it = subs.begin(); it != subs.end(); ++it)
                    if (IsNamed(*it, "PositionRect")) {
                        // The list holds plain pointers, so the element is deleted by hand before
                        // its entry goes. erase makes the iterator invalid, which is why the loop
                        // must end here.
                        delete *it;
                        subs.erase(it);
                        break;
                    }
            }
        }
        // The item's own settings stay in the parameter's description: its
        // readers add to what they hold, so the mark alone is written.
        if (m_HasGraph)
            XML::AppendNewElement(*element, "ParamDependantGraphWin");
        WriteToXML_BitmapWin(element);
        WriteToXML_LinkGroups(element);
        return eNoErr;
    });
    return element;
}

XML::CXMLElement* ZCParamRegistrationData::WriteToXML_BitmapWin(XML::CXMLElement* element) const
{
    const auto* images = dynamic_cast<const ZCParamExtensionImage*>(m_BitmapWin);
    // Only an image extension is written; for another kind, or none, the element comes back as it
    // was.
    if (element == nullptr || images == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        XML::CXMLElement* bitmap = XML::AppendNewElement(*element, "BitmapWin");
        bitmap->SetAttrib("Type", "AlgBitmap");
        XML::CXMLElement* list = XML::AppendNewElement(*bitmap, "ImageList");
        images->WriteToXML(list);
        if (images->GetImageArraySkip() != 0)
            list->SetAttrib("ParamArraySkip", images->GetImageArraySkip());
        // The reader starts from the control's rectangle, which is not known here.
        if (!m_ImageRect.IsReset())
            XML::WriteToXML_ZURect(m_ImageRect, XML::AppendNewElement(*bitmap, "PositionRect"));
        return eNoErr;
    });
    return element;
}

XML::CXMLElement* ZCParamRegistrationData::WriteToXML_LinkGroups(XML::CXMLElement* element) const
{
    if (element == nullptr || !HasParam())
        return element;
    Detail::NoThrowCode([&] {
        const sCONTROL_PARAM& param = m_Algorithm->GetParam(m_ParamID);
        if (!param.GetLinkGroups().empty()) {
            // Each number has two blanks on either side: groups 1 and 3 give "  1  3  ".
            std::string text = "  ";
            for (int group : param.GetLinkGroups())
                text += std::to_string(group) + "  ";
            XML::AppendNewElement(*element, "LinkGroups", text.c_str());
        }
        if (!param.GetControlledLinkGroups().empty()) {
            XML::CXMLElement* controls = XML::AppendNewElement(*element, "LinkGroupsThisParamControls");
            // Each entry gets a "Group" with the same three children. The numbers are set off by
            // single blanks here, so 2 and 5 give " 2 5 ", and an entry without numbers gives one
            // blank.
            for (const ControlledLinkGroup& entry : param.GetControlledLinkGroups()) {
                XML::CXMLElement* group = XML::AppendNewElement(*controls, "Group");
                std::string numbers = " ";
                for (int n : entry.m_GroupNumbers)
                    numbers += std::to_string(n) + " ";
                XML::AppendNewElement(*group, "GroupNumbers", numbers.c_str());
                // The shortest text of a double stays well below 63 characters, so this value is
                // written whole, unlike the fixed state with its limit of 15.
                XML::AppendNewElement(*group, "LinkEnabledValue", NumberText(entry.m_LinkEnabledValue, 63).c_str());
                XML::AppendNewElement(*group, "LinkFunction", entry.m_LinkFunction.c_str());
            }
        }
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
