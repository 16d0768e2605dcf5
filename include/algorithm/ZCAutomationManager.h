#pragma once
// The automation controls of an algorithm: each control leads with its first
// registered parameter and tells the host of new values and of the start and
// end of a gesture.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>
#include <memory>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
struct TolvaMidiEvent;
struct ControllerAutomationInfoVer9;
namespace XML {
class CXMLElement;
}
namespace Preset {
class CPresetInfo;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

class TOLVA_API ZCAutomationControl {
public:
    ZCAutomationControl(const char* name, bool automatable);
    ZCAutomationControl(const ZCAutomationControl&) = delete;
    ZCAutomationControl& operator=(const ZCAutomationControl&) = delete;
    virtual ~ZCAutomationControl();

    void Init(cALGORITHM* algorithm) { m_Algorithm = algorithm; }
    void RegisterParam(uint32_t paramID) { m_ParamIDs.push_back(paramID); }
    const std::vector<uint32_t>& GetRegisteredParams() const { return m_ParamIDs; }
    // The first registered parameter; all bits set with none.
    uint32_t GetLeadParamID() const { return m_ParamIDs.empty() ? UINT32_MAX : m_ParamIDs.front(); }
    const ZCFixedString<63>& GetName() const { return m_Name; }
    bool IsAutomatable() const { return m_Automatable; }
    bool IsTouched() const { return m_Touched; }
    intptr_t GetAutomationRefCon() const { return m_AutomationRefCon; }
    void SetAutomationRefCon(intptr_t reference) { m_AutomationRefCon = reference; }
    // The host's second reference value.
    intptr_t GetAutomationRefCon2() const { return m_AutomationRefCon2; }
    void SetAutomationRefCon2(intptr_t reference) { m_AutomationRefCon2 = reference; }

    // Operation 16 with the reference and the value's address, when automatable.
    virtual int32_t NotifySetControlValue(double value);
    // Operation 17 once per gesture; the control becomes touched.
    virtual int32_t Touch();
    // Operation 18 only while touched; the touch ends.
    virtual int32_t Release();
    // The graph data of each registered parameter that has some, in order.
    virtual int32_t GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer);

protected:
    cALGORITHM* m_Algorithm = nullptr;
    ZCFixedString<63> m_Name;
    std::vector<uint32_t> m_ParamIDs;
    intptr_t m_AutomationRefCon = 0;
    intptr_t m_AutomationRefCon2 = 0;
    bool m_Automatable;
    bool m_Touched = false;
};

class TOLVA_API ZCAutomationManager {
public:
    ZCAutomationManager();
    ZCAutomationManager(const ZCAutomationManager&) = delete;
    ZCAutomationManager& operator=(const ZCAutomationManager&) = delete;
    ~ZCAutomationManager();

    void Init(cALGORITHM* algorithm);
    int32_t FinishCreate();
    bool IsFinished() const { return m_Finished; }
    // Takes ownership; null is ignored.
    void AddControl(std::unique_ptr<ZCAutomationControl> control);

    int32_t GetNumAutomationControllers() const { return static_cast<int32_t>(m_Controls.size()); }
    ZCAutomationControl* GetAutomationControl(int32_t index) const;
    ZCAutomationControl* GetAutomationControlByLeadParamID(uint32_t paramID) const;
    ZCAutomationControl* GetAutomationControlByName(const char* name) const;
    // -1 when no control has that name.
    int32_t GetControlIndexByName(const char* name) const;
    // At most length characters of the name, a NUL behind them and at
    // text[length] (text holds length + 1); 0, also out of range.
    int32_t GetControlNameOfLength(int32_t index, int32_t length, char* text) const;
    // The host's reference values of a control; 0 out of range.
    int32_t GetAutomationRefCon1(int32_t index) const;
    int32_t GetAutomationRefCon2(int32_t index) const;

    // The controls mapped to the event's controller take its value.
    int32_t MidiProcessControlChange(TolvaMidiEvent& event);

    // Operations of the controls' MIDI attachments, LED maps and page tables.
    int32_t ClearMidiControlsAttachment(Preset::CPresetInfo* preset);
    int32_t SyncronizeMidiGroup(bool on, int32_t group, int32_t first, int32_t second);
    int32_t SetControllerValue(int32_t index, double value);
    int32_t GetControlAutomationInfo(ControllerAutomationInfoVer9* info);
    int32_t TranslateController(int32_t index, double value, ZCFixedStringBase& text);
    int32_t SetAutomationRefCons(int32_t index, int32_t first, int32_t second);
    int32_t ControlLedStateFromMap(int32_t index, int32_t value, int32_t& state);
    int32_t GetMIDIEventControls(TolvaMidiEvent& event, std::vector<uint32_t>& controls);
    int32_t WriteDefaultPageTablesToXML(XML::CXMLElement* element);
    int32_t WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement* element);

    void NotifyParamValue(uint32_t paramID, double state);
    void Touch(uint32_t paramID);
    void Release(uint32_t paramID);

private:
    cALGORITHM* m_Algorithm = nullptr;
    std::vector<std::unique_ptr<ZCAutomationControl>> m_Controls;
    bool m_Finished = false;
};

TOLVA_END_NAMESPACE
