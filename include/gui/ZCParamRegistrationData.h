/*
 * Ties one control to one parameter by keeping a set of input kinds, the modifiers that go with
 * them, and the windows that display the result. The link runs through an algorithm with a
 * parameter number or an array name, or through a bare parameter record. Input handling asks
 * whether a kind is registered, then calls a request method, which hands back a buffer chain or
 * null. States are cached in the object, so reading the cached state and asking for the value are
 * separate paths. The registration deletes a window when a setter replaces it, so window pointers
 * taken from the getters must not be kept across such a call.
 */
#pragma once
// A control's registration to one parameter: which inputs move it, the fixed
// state, the windows that show it, and the "Param" element of the GUI
// description.
#include "foundation/TBitVector.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZURect.h"
#include "params/ScaleFunctions.h"
#include "params/ZIParamUpdateMark.h"
#include "platform/ZPAPIProcessMemory.h"
#include "views/ZCEventData.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
// Forward declarations are enough because this header uses these types only through pointers and
// references. Code that deletes one of the windows must include its full definition, since
// deleting an incomplete type can skip its destructor.
class ZCParam_Base;
class ZCParamExtension;
class ZCStaticText;
class ZCGraphDataBase;
class ZCBaseImage;
struct ZTResContainerType;
namespace XML {
class CXMLElement;
}
typedef ZPAPI_PROCESS_MEMORY::BUFFER_HEADER ZTBufferChain;

// Bit numbers of a registration's input kinds.
enum ERegisterType : int32_t {
    // This value is a bit position too, so setting it marks bit 0; a registration without any kind
    // has an empty set instead.
    eRegisterNone = 0,
    // The values are positions, not masks: registering this kind and eRegisterMouseVertical sets
    // bits 1 and 3, which gives the mask 2 + 8 = 10.
    eRegisterMouseDown = 1,
    eRegisterMouseUp = 2,
    eRegisterMouseVertical = 3,
    eRegisterMouseHorizontal = 4,
    eRegisterMouseWheelVertical = 5,
    eRegisterMouseWheelHorizontal = 6,
    eRegisterMouseDrawVertical = 7,
    eRegisterMouseDrawHorizontal = 8,
    eRegisterReset = 9,
    eRegisterOptionReset = 10,
    eRegisterFixedState = 11,
    eRegisterCyclic = 12,
    eRegisterZoomX = 13,
    eRegisterZoomY = 14,
    eRegisterScrollX = 15,
    eRegisterScrollY = 16,
    eRegisterRadioButton = 17,
    eRegisterOnOff = 18,
    eRegisterPopUp = 19,
    eRegisterPopUpRightButton = 20,
    eRegisterSnap = 21,
    eRegisterGraph = 22,
    eRegisterVertices = 23,
    eRegisterLoopStart = 24,
    eRegisterLoopEnd = 25,
    eRegisterDisplayOnly = 26,
    eRegisterTouchPinchVertical = 27,
    eRegisterTouchPinchHorizontal = 28,
    eRegisterUser1 = 29,
    eRegisterUser2 = 30,
    eRegisterUser3 = 31,
    eRegisterUser4 = 32,
    eRegisterUser5 = 33,
    // Position 34 does not fit a 32-bit mask, which is why the sets use a 64-bit vector.
    eRegisterUser6 = 34,
};
// One more than the highest position, 34. It has to grow with the enumeration, and positions must
// stay below 64 to fit the vector.
constexpr int kRegisterTypeCount = 35;

// The GUI description's name of a register type (null outside 0..34), and
// the type of a name (-1 when unknown; exact match).
TOLVA_API const char* RegisterTypeName(int type);
TOLVA_API int RegisterTypeFromName(const char* name);

class TOLVA_API ZCRegisterInfo {
public:
    // The modifier array has no initializer of its own, so without this call its flags would hold
    // indeterminate values.
    ZCRegisterInfo() { Clear(); }
    ZCRegisterInfo(ERegisterType type, const bool* modifiers);

    void Clear();
    // All four equal; null stands for none down.
    bool CompareParamModifiers(const bool* four) const;
    // Tests for the same set, not for overlap: with bits 1 and 9 registered, asking for bit 1
    // alone gives false.
    bool CompareRegisterTypes(TBitVector<uint64_t> types) const { return types == m_RegisterTypes; }

    TBitVector<uint64_t> m_RegisterTypes;
    bool m_Modifiers[kModifierCount];
    ZCFixedString<63> m_Role;
};

class TOLVA_API ZCParamRegistrationData : public ZIParamUpdateMark {
public:
    ZCParamRegistrationData() { MemberDefaults(); }
    // Bound to a bare parameter record, for the records' own extensions.
    explicit ZCParamRegistrationData(ZCParam_Base* param);
    ZCParamRegistrationData(cALGORITHM* algorithm, uint32_t id, bool updateGraphics, const ZCRegisterInfo& info);
    ZCParamRegistrationData(cALGORITHM* algorithm, const ZCFixedString<127>& arrayName, bool updateGraphics,
                            const ZCRegisterInfo& info);
    // Copying is declared by hand because the windows are raw pointers: a memberwise copy would
    // leave two registrations sharing a window that either could delete.
    ZCParamRegistrationData(const ZCParamRegistrationData& other);
    ZCParamRegistrationData& operator=(const ZCParamRegistrationData& other);
    ~ZCParamRegistrationData();

    // Queries.
    double GetValue() const;
    int32_t GetNumStates() const;
    bool IsActiveControllerParameterDiscrete() const;
    double GetActiveControllerParameterStateStep() const;
    sSCALE_INFO GetScaleInfo() const;
    ZCFixedString<127> GetRegisteredParamName() const;
    const ZCFixedString<127>& GetParamArrayName() const { return m_ArrayName; }
    std::vector<int> GetParamLinkGroups() const;
    bool IsLinkGroupEnabled(int group) const;
    bool IsUnused() const;
    bool IsParamArrayRegData() const { return m_IsArray; }
    bool IsParamSavableToUndo() const;
    ZCGraphDataBase* GetGraphDataFromParam() const;
    ZCBaseImage* GetParamCurrentImage() const;
    int GetParamCurrentImageResID() const;
    // Both comparisons are strict, so an empty or inverted rectangle counts as no image: left 10
    // and right 10 gives false whatever the height.
    bool HasImageWin() const { return m_ImageRect.top < m_ImageRect.bottom && m_ImageRect.left < m_ImageRect.right; }
    // Looks at one bit and ignores the modifiers; the overload below that takes modifiers is the
    // one to use when they matter.
    bool GetRegisterFlag(ERegisterType type) const { return m_RegisterInfo.m_RegisterTypes.Test(type); }
    bool GetRegisterModifier(ZEModifier modifier) const;
    bool IsRegisteredToType(ERegisterType type, const bool* modifiers) const;
    bool IsRegisteredToTypes(TBitVector<uint64_t> types) const { return m_RegisterInfo.CompareRegisterTypes(types); }
    bool IsOptionReset(const bool* modifiers) const;
    const ZCRegisterInfo& GetRegisterInfo() const { return m_RegisterInfo; }
    const ZCFixedString<63>& GetRole() const { return m_RegisterInfo.m_Role; }
    double GetFixedState() const { return m_FixedState; }
    const ZURect<short>& GetImageRect() const { return m_ImageRect; }
    ZCStaticText* GetLabelWin() const { return m_LabelWin; }
    ZCStaticText* GetUnitsWin() const { return m_UnitsWin; }
    ZCStaticText* GetValueWin() const { return m_ValueWin; }
    ZCParamExtension* GetSpecificData() const { return m_BitmapWin; }
    cALGORITHM* GetAlgorithm() const { return m_Algorithm; }
    uint32_t GetParamID() const { return m_ParamID; }
    bool GetUpdateGraphics() const { return m_UpdateGraphics; }
    // Returns the cached number without asking the parameter, so it can differ from the
    // parameter's present state.
    double GetState() const { return m_State; }
    double GetInitialState() const { return m_InitialState; }
    bool HasGraphWin() const { return m_HasGraph; }
    ZCParam_Base* GetParam() const;

    // Conversions.
    double StateToRealWorld(double state) const;
    double RealWorldToState(double value) const;
    void TranslateValue(double state, ZCFixedStringBase& text) const;
    double UpdateMouseDeltaStep(double delta) const;
    double OffsetToNextDifferentState(double delta) const;

    // Requests; null when nothing is sent.
    ZTBufferChain* OffsetParamValue(double delta, ERegisterType type, const bool* modifiers);
    ZTBufferChain* OffsetParamValueToNextDifferentValue(double delta, ERegisterType type, const bool* modifiers);
    ZTBufferChain* SetParamValue(double state, ERegisterType type, const bool* modifiers);
    ZTBufferChain* UpdateParamValue();
    ZTBufferChain* Reset();
    ZTBufferChain* FinishDragParam();
    bool DoesNewStateChangeRealWorld(double delta, ERegisterType type, const bool* modifiers) const;

    // Display and binding.
    void Touch();
    void Release();
    void SetParamToUpdateFlag() override;
    void UpdateValue();
    void UpdateUnits();
    void UpdateLabel();
    void SetRegisteredParam(uint32_t id, bool updateGraphics);
    void RemoveParamArrayRegData();
    void UpdateDataForSkinChange(const ZCParamRegistrationData& other);

    // Setters; a replaced window is deleted.
    void SetRegisterFlag(ERegisterType type, bool on) { m_RegisterInfo.m_RegisterTypes.Set(type, on); }
    void SetRegisterModifier(ZEModifier modifier, bool on);
    // Replaces kinds, modifiers and role together, so flags set one by one earlier are lost.
    void SetRegisterInfo(const ZCRegisterInfo& info) { m_RegisterInfo = info; }
    void SetFixedState(double state) { m_FixedState = state; }
    // The cached state, as a control that set the parameter keeps it.
    void SetState(double state) { m_State = state; }
    void SetImageRect(const ZURect<short>& rect);
    void SetLabelWin(ZCStaticText* window);
    void SetUnitsWin(ZCStaticText* window);
    void SetValueWin(ZCStaticText* window);
    void SetSpecificData(ZCParamExtension* extension);

    // XML.
    void ReadFromXML(const XML::CXMLElement* element);
    void ReadFromXMLForGUI(const XML::CXMLElement* element, ZTResContainerType*& container,
                           const ZURect<short>& controlRect);
    void ReadFromXML_BitmapWin(const XML::CXMLElement* element, const ZURect<short>& controlRect,
                               ZTResContainerType*& container);
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element, const ZURect<short>& reference) const;
    XML::CXMLElement* WriteToXML_BitmapWin(XML::CXMLElement* element) const;
    XML::CXMLElement* WriteToXML_LinkGroups(XML::CXMLElement* element) const;

private:
    // The fields below have no initializers, so a constructor has to give them values before
    // anything reads them. A new field needs its default here and its copy in CopyFrom.
    void MemberDefaults();
    void CopyFrom(const ZCParamRegistrationData& other);
    void DeleteWindows();
    bool HasParam() const;
    bool ParamFlag(unsigned bit) const;
    ZTBufferChain* Request(double state);

    cALGORITHM* m_Algorithm;
    ZCParam_Base* m_Param; // a bare record when there is no algorithm
    double m_State;
    double m_InitialState;
    uint32_t m_ParamID;
    bool m_UpdateGraphics;
    double m_FixedState;
    ZURect<short> m_ImageRect;
    ZCRegisterInfo m_RegisterInfo;
    ZCFixedString<127> m_ArrayName;
    bool m_IsArray;
    // These four pointers must be null or point to a live window before a setter runs, because the
    // setter deletes what it replaces.
    ZCStaticText* m_LabelWin;
    ZCStaticText* m_UnitsWin;
    ZCStaticText* m_ValueWin;
    ZCParamExtension* m_BitmapWin;
    bool m_HasGraph;
};

TOLVA_END_NAMESPACE
