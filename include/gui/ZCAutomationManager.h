#pragma once
// The automation controls of an algorithm: each one stands for an automatable
// control of the GUI description towards the host, control surfaces and MIDI,
// led by its lead registration; the manager keeps them in automation order.
#include "algorithm/AlgorithmTypes.h"
#include "algorithm/ZIShellAutomation.h"
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "gui/GUIXMLReader.h"
#include "gui/ZCBaseControl.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

TOLVA_BEGIN_NAMESPACE

// Bits of a control's surface display word.
constexpr uint32_t kSurfaceMinRightMaxLeft = 0x10;
constexpr uint32_t kSurfaceStyleMask = 0x0C;

// LED codes of a switch surface.
enum ELedCode : int32_t {
    eLedHighPass = 0,
    eLedLowShelf = 1,
    eLedParametric = 2,
    eLedHighShelf = 3,
    eLedLowPass = 4,
    eLedNotch = 5,
};

class TOLVA_API ZCAutomationControl : public ZCBaseControl {
public:
    ZCAutomationControl() = default;
    ZCAutomationControl(const ZCAutomationControl& other) = default;
    ZCAutomationControl& operator=(const ZCAutomationControl&) = delete;
    ~ZCAutomationControl() override;

    ZCBaseControl* Clone() const override;
    XML::CXMLElement* WriteToXMLWithAlg(XML::CXMLElement* parent, cALGORITHM* algorithm) override;
    void ReadFromXMLWithAlg(const XML::CXMLElement* element, cALGORITHM* algorithm, bool fromList) override;
    // CanAttachToMIDI brings SaveMIDIAttachment.
    void FinishCreate() override;

    // The value text of a state; -1 without a lead registration.
    virtual int32_t TranslateController(double state, ZCFixedStringBase& text);
    virtual int32_t GetControlAutomationInfo(ControllerAutomationInfoVer9* info);
    // Null without a lead registration; else the joined chain of every move.
    virtual ZTBufferChain* SetControllerValue(double state);
    virtual ZTBufferChain* SetControllerValueSelf(double state);
    // True when it wrote a replacement value.
    virtual bool ReinterpretMidiValue(int32_t eventType, int32_t raw, double& value);

    void SetAutomationRefCons(int32_t first, int32_t second)
    {
        m_RefCon1 = first;
        m_RefCon2 = second;
    }
    int32_t GetAutomationRefCon1() const { return m_RefCon1; }
    int32_t GetAutomationRefCon2() const { return m_RefCon2; }

    // 0..127 (0..16 for the channel) are kept, anything else gives -1.
    void SetMIDIEventType(int32_t type);
    void SetMIDIControlID(int32_t id);
    void SetMIDIChannel(int32_t channel);
    void SetMIDIGroup(int32_t group) { m_MIDIGroup = group; }
    void SetMIDILearnMode(bool on);
    int32_t GetMIDIEventType() const { return m_MIDIEventType; }
    int32_t GetMIDIControlID() const { return m_MIDIControlID; }
    int32_t GetMIDIChannel() const { return m_MIDIChannel; }
    int32_t GetMIDIGroup() const { return m_MIDIGroup; }
    bool GetMIDILearnMode() const { return m_MIDILearnMode; }
    bool GetTouched() const { return m_Touched; }
    uint32_t GetControlSurfaceDisplay() const { return m_SurfaceDisplay; }
    bool CanAttachToMIDI() const { return GetControlFlag(eCanAttachToMIDI); }
    bool CanAttachToRTMIDI() const { return GetControlFlag(eCanAttachToRTMIDI); }
    // -1 when the map has no such value.
    int32_t GetLedValueFromMap(int32_t value) const;
    const std::map<int32_t, int32_t>& GetLedValueMap() const { return m_LedValueMap; }

    static bool IsControlAutomationInfoVersionSupported(int32_t version) { return version == 9; }

    // Host operations 17, 18 and 16; true when something was sent (never for 16).
    bool NotifyTouch();
    bool NotifyRelease();
    bool NotifySetControlValue(double state);

    // Rebuilds the parameter's value text for the active setup; 0.
    int32_t UpdateValueStringOfParam(uint32_t paramID);

protected:
    void ReadFromXMLControlSurfaceDisplay(const XML::CXMLElement* element);

private:
    ZCParamRegistrationData* LeadRegistration();
    cALGORITHM* LeadAlgorithm();

    int32_t m_RefCon1 = 0;
    int32_t m_RefCon2 = 0;
    bool m_Touched = false;
    bool m_MIDILearnMode = false;
    int32_t m_MIDIEventType = -1;
    int32_t m_MIDIControlID = -1;
    int32_t m_MIDIChannel = 0;
    int32_t m_MIDIGroup = -1;
    uint32_t m_SurfaceDisplay = 0;
    std::map<int32_t, int32_t> m_LedValueMap;
};

// The automation controls of one algorithm in automation order, and the
// template controls that sub-views clone. Each manager owns its controls; a
// copy holds clones of them. No lock of its own: list maintenance must not run
// beside the other operations.
class TOLVA_API ZCAutomationManager : public GUIXML::ZISubViewCallbacks, public ZIShellAutomation {
public:
    // Owned controls; a position is an automation index.
    using ZTControlList = std::vector<std::unique_ptr<ZCAutomationControl>>;
    // Positions count in 16 bits.
    static constexpr size_t kMaxAutomationControls = 65535;

    ZCAutomationManager();
    ZCAutomationManager(const ZCAutomationManager& other);
    ZCAutomationManager& operator=(const ZCAutomationManager& other);
    ~ZCAutomationManager() override;

    // Sub-view callbacks: clones of template controls join the automation list.
    void OnFixWindowPos(const GUIXML::ZSSubView& subView, void* data) override;
    ZCBaseControl* OnCreateControl(const GUIXML::ZSSubView& subView, const char* suffix, unsigned repeat,
                                   unsigned entry, ZCBaseControl* templateControl, void* data) override;
    int MoveControl(const GUIXML::ZSSubView& subView, unsigned repeat, unsigned entry, ZCBaseControl* control) override;

    // Life cycle. Init acts once, for a non-null algorithm: it reads the
    // filtered "GUIXML" 1000 description and answers the load's result.
    int32_t Init(cALGORITHM* algorithm) override;
    int32_t FinishCreate() override;
    bool IsInitialised() const { return m_Initialised; }
    bool IsFinished() const { return m_Finished; }
    bool GetIgnoreControlOrder() const { return m_IgnoreControlOrder; }
    cALGORITHM* GetAlgorithm() const { return m_Algorithm; }

    // Readers of the GUI description.
    void ReadFromXML(const XML::CXMLElement* root);
    void ReadXMLControlOrderList(const XML::CXMLElement* list);
    // True when the root has an "AutomationControlOrder_List" and it was read.
    bool ReadXMLControlOrderFromAutomationControlOrderList(const XML::CXMLElement* root);
    void ReadXMLControlsList(const XML::CXMLElement* list, ZTControlList& target, bool fromList);
    // The template with "ReplaceByIndex" replaced by the index, or the index
    // appended; cut at the result's capacity.
    static void MakeIndexedControlName(const char* nameTemplate, int64_t index, ZCFixedStringBase& result);

    // List maintenance; each takes ownership of the control it is given, also
    // when it refuses it (the control is then deleted). Null is ignored.
    void AddControl(std::unique_ptr<ZCAutomationControl> control);
    int32_t AddNewAutomationControl(ZCAutomationControl* control);
    // Replaces the control at the index, or pads with "Dummy" controls so the
    // control lands there; eOutOfRangeNumber beyond the 16-bit positions.
    int32_t AddNewAutomationControlForIndex(ZCAutomationControl* control, int32_t index);
    int32_t DeleteAutomationControl(ZCAutomationControl* control);
    int32_t RenameAutomationControl(ZCAutomationControl* control, const char* name);
    void LinkSubViewControlsWithControlsTemplate(GUIXML::ZCReader& reader, const ZTControlList& controls);

    // Queries.
    int32_t GetNumAutomationControllers() const override { return static_cast<int32_t>(m_Controls.size()); }
    ZCAutomationControl* GetAutomationControl(int32_t index) const override;
    ZCAutomationControl* GetAutomationControlByLeadParamID(uint32_t paramID) const override;
    ZCAutomationControl* GetAutomationControlByName(const char* name) const override;
    // -1 when no control has that name.
    int32_t GetControlIndexByName(const char* name) const override;
    // At most length characters of the name, a NUL behind them and at
    // text[length] (text holds length + 1); 0, also out of range.
    int32_t GetControlNameOfLength(int32_t index, int32_t length, char* text) const override;
    // The host's reference values of a control; 0 out of range.
    int32_t GetAutomationRefCon1(int32_t index) const override;
    int32_t GetAutomationRefCon2(int32_t index) const override;
    // -1 when no control is in MIDI learn mode.
    int32_t WhichControlInMIDILearn() const;
    const ZTControlList& GetAutomationControls() const { return m_Controls; }
    const ZTControlList& GetTemplateControls() const { return m_TemplateControls; }

    // Values, host records and gestures.
    int32_t SetControllerValue(int32_t index, double value) override;
    // Sends and frees a chain through the host; clears the reference.
    void ExecuteAndDisposeBuffer(ZTBufferChain*& chain);
    int32_t GetControlAutomationInfo(ControllerAutomationInfoVer9* info) override;
    int32_t TranslateController(int32_t index, double value, ZCFixedStringBase& text) override;
    int32_t SetAutomationRefCons(int32_t index, int32_t first, int32_t second) override;
    int32_t ControlLedStateFromMap(int32_t index, int32_t value, int32_t& state) override;
    void NotifyParamValue(uint32_t paramID, double state) override;
    void Touch(uint32_t paramID) override;
    void Release(uint32_t paramID) override;
    bool GetLeadParamID(int32_t index, uint32_t& paramID) const override;
    int32_t GetNumRegisteredParams(int32_t index) const override;
    void WriteGraphData(int32_t index, tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // MIDI attachments and presets (ZCAutomationManager_Midi.cpp).
    // The controls mapped to the event's controller take its value.
    int32_t MidiProcessControlChange(tlMIDI::TolvaMidiEvent& event) override;
    int32_t ClearMidiControlsAttachment(Preset::CPresetInfo* preset) override;
    int32_t SyncronizeMidiGroup(bool on, int32_t group, int32_t first, int32_t second) override;
    int32_t GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls) override;
    // Sets every control's MIDI control id to -1; 0.
    int32_t ClearMidiControlsAttachment();
    // Attaches as MIDI learn does to the control at the index; -5016 out of range.
    int32_t AttachMIDIToLearnMode(int32_t eventType, int32_t controlID, int32_t index);
    // The indices of the controls the event would drive, in list order, and
    // the value the last of them would take; apply is cleared by a 0 for a
    // two-state parameter and, once false, stops every value. Changes nothing.
    int32_t GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls, int32_t& value,
                                 bool& apply);
    // The state index of a 7-bit value for a parameter of numStates states.
    static int32_t CalculateNextState(int32_t numStates, int32_t unused, int32_t value);
    // Appends one entry per attached control that saves its attachment; the
    // setups are not used. 0, or -4001 with the list unchanged.
    int32_t SaveControlsToPreset(Preset::sPresetData& record, EPluginSetup setup, EPluginSetup active) override;
    // The first control of each entry's name takes its attachment; 0.
    int32_t LoadControlsFromPreset(Preset::sPresetData* record, EPluginSetup setup, EPluginSetup active) override;

    // Default control-surface page tables.
    int32_t WriteDefaultPageTablesToXML(XML::CXMLElement* element) override;
    int32_t WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement* element) override;
    // Empties the list, then one new control per "cCONTROLLER" child reads
    // that element as it stands (no repeats, no custom classes).
    int32_t ReadXMLControlsListForSavedPageTable(const XML::CXMLElement* list, ZTControlList& controls);

private:
    // Tells the manager of a listed control whose lead or attachment changed.
    class ControlWatch final : public ZIControlWatch {
    public:
        explicit ControlWatch(ZCAutomationManager& manager) : m_Manager(manager) {}
        void ControlChanged(ZCBaseControl& control) override;

    private:
        ZCAutomationManager& m_Manager;
    };
    struct IndexEntry {
        uint32_t key; // the lead parameter id, or MIDI event type x 128 + control id
        uint32_t position;
    };
    // The positions of the controls an index holds for a key, in list order.
    struct Positions {
        const IndexEntry* begin;
        const IndexEntry* end;
    };

    // Every change of the list or of a listed control makes the indexes
    // stale; the next look-up builds them again.
    void IndexesChanged();
    void BuildIndexes() const;
    Positions Find(const std::vector<IndexEntry>& index, uint32_t key) const;
    // The controls led by the parameter, in list order.
    template <class Visit> void ForEachLedBy(uint32_t paramID, Visit&& visit) const;
    // How many controls are attached to the event type and number, and the
    // positions of the first eight in list order; more than eight when there
    // is no index to tell.
    size_t AttachedControls(uint32_t type, int32_t number, size_t (&positions)[8]) const;

    void CopyFrom(const ZCAutomationManager& other);
    // The control of one name of a "cCONTROLLER" entry (steps of reuse,
    // creation and the plug-in's own class); null when nothing was made.
    ZCAutomationControl* MakeListedControl(const XML::CXMLElement* element, const char* name, ZTControlList& target);
    // The controls of the description's last "Control_List"; the load error
    // when the description has no root.
    int32_t ReadPageTableControls(ZTControlList& controls);

    ZTControlList m_TemplateControls;
    cALGORITHM* m_Algorithm = nullptr;
    bool m_Initialised = false;
    bool m_IgnoreControlOrder = false;
    ZTControlList m_Controls;
    bool m_Finished = false;
    // The listed controls by lead parameter and by MIDI attachment, each by
    // key and then in list order, and the first control in learn mode; built
    // by the first look-up after a change, under their lock, so that look-ups
    // on several threads may meet. A look-up without them (they could not
    // be built) tests every control.
    mutable std::vector<IndexEntry> m_ByLead;
    mutable std::vector<IndexEntry> m_ByMidi;
    mutable int32_t m_FirstLearning = -1;
    mutable bool m_IndexesBuilt = false;
    mutable std::atomic<bool> m_IndexesStale{true};
    mutable std::mutex m_IndexLock;
    // Counts the changes, so that a walk whose hooks changed something goes
    // on as the plain walk would.
    mutable std::atomic<uint32_t> m_Changes{0};
    mutable ControlWatch m_ControlWatch{*this};
};

TOLVA_END_NAMESPACE
