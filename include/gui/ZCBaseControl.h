#pragma once
// The base of every control: a name, control flags and the ordered list of
// parameter registrations, kept in step with the parameters' controller lists.
#include "foundation/TBitVector.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "gui/ZCParamRegistrationData.h"
#include "params/ZIParamControl.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
namespace XML {
class CXMLElement;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

// Bit numbers of a control's flags; 32 and 33 have no name.
enum EControlFlags : int32_t {
    eDisplayCursor = 0,
    eAutomatable = 1,
    eNoAutomatableImage = 2,
    eStickyTouch = 3,
    eReciveTextEntery = 4,
    eIgnoreMouseOnTextWin = 5,
    eChildControl = 6,
    eEraseWithBackground = 7,
    eHasDynamicGUI_OnInit = 8,
    eMarkerSwitchOnClick = 9,
    eMarkerSwitchOnMouseUp = 10,
    eMarkerSwitchOnDoubleClick = 11,
    eSliderTextFollowKnob = 12,
    eSliderMouseTrackKnob = 13,
    eSliderNoBackground = 14,
    eSliderIconFollowKnob = 15,
    eSliderLogResolution = 16,
    eTextTempTouch = 17,
    eSetOppositeNextState = 18,
    ePopupNoCheckmark = 19,
    ePopupAppearOnMousePos = 20,
    eZoomFromAlg = 21,
    eHideWhenDisabled = 22,
    eIgnoreDisableMode = 23,
    eHidden = 24,
    eCanAttachToMIDI = 25,
    eSaveMIDIAttachment = 26,
    eDefaultDraw = 27,
    eJumpToScaleMarks = 28,
    eDrawSelectionAboveControl = 29,
    eDropEnabled = 30,
    eNoMouseUpAfterDrag = 31,
    eImmediateDrawOnTouchDrag = 34,
    eMomentary = 35,
    eCanAttachToRTMIDI = 36,
    eDraggableSourceControl = 37,
    eForceMouseOver = 38,
    eReceiveEmptyTextEntry = 39,
    eShouldClip = 40,
};
constexpr int kLastControlFlag = 40;

// The flag of a name (case-sensitive, first 63 characters); -1 for an unknown
// name and for "NoMultipleSelection", which the GUI control handles.
TOLVA_API int ControlFlagFromString(const char* name);
// The name of a flag; out stays as it is for 32, 33 and numbers above 40.
TOLVA_API void ControlFlag2String(EControlFlags flag, ZCFixedStringBase& out);

class ZCBaseControl;

// Told when what a control is bound to changes through the control's own
// members (its registrations and its lead; an automation control's MIDI
// attachment and learn mode), so that the owner of a list of controls can
// keep it indexed.
class ZIControlWatch {
public:
    virtual void ControlChanged(ZCBaseControl& control) = 0;

protected:
    ~ZIControlWatch() = default;
};

class TOLVA_API ZCBaseControl : public ZIParamControl {
public:
    using ParamDataVec = std::vector<ZCParamRegistrationData>;

    ZCBaseControl() = default;
    // A copy starts without a watch.
    ZCBaseControl(const ZCBaseControl& other) = default;
    // Keeps its own watch and tells it.
    ZCBaseControl& operator=(const ZCBaseControl& other);
    // Unregisters every registration first.
    virtual ~ZCBaseControl();
    // A copy of this control; concrete controls return their own class.
    virtual ZCBaseControl* Clone() const;
    virtual XML::CXMLElement* WriteToXMLWithAlg(XML::CXMLElement* element, cALGORITHM* algorithm);
    virtual void ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList);
    virtual void ReadFromXMLFlags(const XML::CXMLElement* element, cALGORITHM* algorithm);
    virtual void ReadFromXMLParameterList(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList);
    virtual void ReadFromXMLParameterList_Attributes(const XML::CXMLElement* element, bool& isArray,
                                                     bool& updateGraphics, bool& lead, ZCFixedString<127>& name);
    virtual void ReadFromXMLParameterList_Registration(const XML::CXMLElement* element,
                                                       ZCParamRegistrationData& registration);
    virtual void FinishCreate() {}
    virtual void SetNeedToResetParams(bool on);
    virtual bool GetControlFlag(EControlFlags flag) const { return m_ControlFlags.Test(static_cast<unsigned>(flag)); }
    virtual void SetControlFlag(const char* name, bool on);
    // Hooks: the parameter's controller list calls them with the index the
    // registration has in this control.
    void UpdateDisabledMode(int index) override;
    void UpdatePointer(int index) override;
    bool TakesPartInBinding() const override { return false; }
    virtual uint32_t GetLeadParamID() const;
    virtual void FinishCreateSelf() {}
    virtual void ReadFromXMLWithAlgSelf(const XML::CXMLElement*, cALGORITHM*) {}
    virtual void UpdateFromXMLWithAlgSelf(const XML::CXMLElement*, cALGORITHM*) {}
    virtual XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*) { return element; }

    int Register(ZCParamRegistrationData& registration);
    void ChgRegister(cALGORITHM* algorithm, uint32_t oldID, uint32_t newID, bool updateGraphics);
    int AddParamArrayRegData(ZCParamRegistrationData& registration);
    int RegisterFromParamArrayRegData(const ZCFixedString<127>& arrayName, uint32_t id);
    void UnRegister(unsigned index);
    void UnRegisterAll();
    void UnRegisterParam(uint32_t id);
    // modifiers: four flags in ZEModifier order.
    bool NeedToResetParam(const bool* modifiers, ZCParamRegistrationData& registration);
    ZTBufferChain* OffsetParamIter(ZCParamRegistrationData& registration, double steps);
    bool AreRegisteredParamsSavableToUndo() const;
    int GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer);
    int GetControlNameOfLength(int length, char* out) const;

    void SetName(const ZCFixedStringBase& name) { m_Name = name.c_str(); }
    const char* GetNamePtr() const { return m_Name.c_str(); }
    ParamDataVec& GetParamDataVec() { return m_Registrations; }
    const ParamDataVec& GetParamDataVec() const { return m_Registrations; }
    unsigned GetLeadParamIndex() const { return m_LeadIndex; }
    uint64_t GetControlFlags() const { return m_ControlFlags.Value(); }

    // At most one watch; null removes it.
    void SetControlWatch(ZIControlWatch* watch) { m_Watch.watch = watch; }
    ZIControlWatch* GetControlWatch() const { return m_Watch.watch; }

protected:
    void TellWatch()
    {
        if (m_Watch.watch != nullptr)
            m_Watch.watch->ControlChanged(*this);
    }

    ParamDataVec m_Registrations;
    TBitVector<uint64_t> m_ControlFlags;
    ZCFixedString<63> m_Name;
    uint32_t m_LeadIndex = 0;

private:
    // Not copied: the watch belongs to the list that holds this control.
    struct WatchLink {
        WatchLink() = default;
        WatchLink(const WatchLink&) {}
        WatchLink& operator=(const WatchLink&) { return *this; }
        ZIControlWatch* watch = nullptr;
    };
    WatchLink m_Watch;
};

TOLVA_END_NAMESPACE
