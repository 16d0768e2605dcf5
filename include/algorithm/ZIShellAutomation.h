#pragma once
// The automation operations the shell calls on every parameter change,
// gesture and host query. The automation manager lives in a layer above the
// shell, implements this and registers its maker; the shell owns what the
// maker makes. With no maker registered a shell has no automation controls.
#include "algorithm/AlgorithmTypes.h"
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class ZCAutomationControl;
namespace XML {
class CXMLElement;
}
namespace Preset {
class CPresetInfo;
struct sPresetData;
} // namespace Preset
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

class TOLVA_API ZIShellAutomation {
public:
    virtual ~ZIShellAutomation();

    virtual int32_t Init(cALGORITHM* algorithm) = 0;
    virtual int32_t FinishCreate() = 0;

    virtual int32_t GetNumAutomationControllers() const = 0;
    virtual ZCAutomationControl* GetAutomationControl(int32_t index) const = 0;
    virtual ZCAutomationControl* GetAutomationControlByLeadParamID(uint32_t paramID) const = 0;
    virtual ZCAutomationControl* GetAutomationControlByName(const char* name) const = 0;
    virtual int32_t GetControlIndexByName(const char* name) const = 0;
    virtual int32_t GetControlNameOfLength(int32_t index, int32_t length, char* text) const = 0;
    virtual int32_t GetAutomationRefCon1(int32_t index) const = 0;
    virtual int32_t GetAutomationRefCon2(int32_t index) const = 0;
    // What the shell asks of the control at an index: its lead parameter
    // (false out of range), how many parameters it registers
    // (eControlOutOfRange out of range) and its graph data.
    virtual bool GetLeadParamID(int32_t index, uint32_t& paramID) const = 0;
    virtual int32_t GetNumRegisteredParams(int32_t index) const = 0;
    virtual void WriteGraphData(int32_t index, tlGS::ZCGraphicStreamBinaryWriter& writer) = 0;

    virtual int32_t SetControllerValue(int32_t index, double value) = 0;
    virtual int32_t GetControlAutomationInfo(ControllerAutomationInfoVer9* info) = 0;
    virtual int32_t TranslateController(int32_t index, double value, ZCFixedStringBase& text) = 0;
    virtual int32_t SetAutomationRefCons(int32_t index, int32_t first, int32_t second) = 0;
    virtual int32_t ControlLedStateFromMap(int32_t index, int32_t value, int32_t& state) = 0;
    virtual void NotifyParamValue(uint32_t paramID, double state) = 0;
    virtual void Touch(uint32_t paramID) = 0;
    virtual void Release(uint32_t paramID) = 0;

    virtual int32_t MidiProcessControlChange(tlMIDI::TolvaMidiEvent& event) = 0;
    virtual int32_t ClearMidiControlsAttachment(Preset::CPresetInfo* preset) = 0;
    virtual int32_t SyncronizeMidiGroup(bool on, int32_t group, int32_t first, int32_t second) = 0;
    virtual int32_t GetMIDIEventControls(tlMIDI::TolvaMidiEvent& event, std::vector<uint32_t>& controls) = 0;
    virtual int32_t SaveControlsToPreset(Preset::sPresetData& record, EPluginSetup setup, EPluginSetup active) = 0;
    virtual int32_t LoadControlsFromPreset(Preset::sPresetData* record, EPluginSetup setup, EPluginSetup active) = 0;

    virtual int32_t WriteDefaultPageTablesToXML(XML::CXMLElement* element) = 0;
    virtual int32_t WriteDefaultPageTablesDiscCtrlsToXML(XML::CXMLElement* element) = 0;

protected:
    ZIShellAutomation() = default;
    ZIShellAutomation(const ZIShellAutomation&) = default;
    ZIShellAutomation& operator=(const ZIShellAutomation&) = default;
};

// Makes the automation manager of a shell; owned by the shell. Null makes none.
typedef ZIShellAutomation* (*ZTShellAutomationMaker)(cALGORITHM& algorithm);

// Null (the default) leaves every shell without automation.
TOLVA_API void SetShellAutomationMaker(ZTShellAutomationMaker maker);
TOLVA_API ZTShellAutomationMaker GetShellAutomationMaker();
// What the registered maker makes for the shell; null without a maker, or when it failed.
TOLVA_API ZIShellAutomation* MakeShellAutomation(cALGORITHM& algorithm);

TOLVA_END_NAMESPACE
