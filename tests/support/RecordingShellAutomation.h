/*
 * Stands in for the automation side of a shell: queries return fixed numbers, and the calls that
 * tests follow are logged as text with their arguments. A MakerScope swaps the global maker for
 * one that creates this class and notes the newest object in Last(). A test therefore opens the
 * scope first, creates the shell, and reads Last() while that object is still alive.
 */
#pragma once
// Automation operations that record what the shell asks of them; it holds two
// controls, led by parameters 3 and 4. While a MakerScope lives, every new
// shell makes one, reachable through Last().
#include "algorithm/ZIShellAutomation.h"
#include "foundation/ZTErrName.h"

#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace tolva_test {

class RecordingShellAutomation : public TOLVA_NAMESPACE::ZIShellAutomation {
public:
    using Alg = TOLVA_NAMESPACE::cALGORITHM;
    using Control = TOLVA_NAMESPACE::ZCAutomationControl;
    using Event = TOLVA_NAMESPACE::tlMIDI::TolvaMidiEvent;
    using Setup = TOLVA_NAMESPACE::EPluginSetup;
    using Element = TOLVA_NAMESPACE::XML::CXMLElement;
    using Writer = TOLVA_NAMESPACE::tlGS::ZCGraphicStreamBinaryWriter;

    static constexpr int32_t kControls = 2;

    // The comma operator logs and then returns 0. A null algorithm is logged under a different
    // text and not refused.
    int32_t Init(Alg* algorithm) override { return Record(algorithm != nullptr ? "Init" : "Init null"), 0; }
    int32_t FinishCreate() override { return Record("FinishCreate"), 0; }

    int32_t GetNumAutomationControllers() const override { return kControls; }
    // The lookups give null although the count is 2, so callers that need a real control object
    // find none here.
    Control* GetAutomationControl(int32_t) const override { return nullptr; }
    Control* GetAutomationControlByLeadParamID(uint32_t) const override { return nullptr; }
    Control* GetAutomationControlByName(const char*) const override { return nullptr; }
    // Every name resolves to index 1, the second control, whatever the text is.
    int32_t GetControlIndexByName(const char*) const override { return 1; }
    int32_t GetControlNameOfLength(int32_t, int32_t, char*) const override { return 0; }
    // The two reference values use different bases, so swapped ones show up: control 1 has 11 here
    // and 21 in the next method.
    int32_t GetAutomationRefCon1(int32_t index) const override { return 10 + index; }
    int32_t GetAutomationRefCon2(int32_t index) const override { return 20 + index; }
    bool GetLeadParamID(int32_t index, uint32_t& paramID) const override
    {
        // An index outside 0 and 1 returns false and leaves paramID as the caller had it. Index 0
        // gives parameter 3 and index 1 gives 4.
        if (index < 0 || index >= kControls)
            return false;
        paramID = static_cast<uint32_t>(3 + index);
        return true;
    }
    int32_t GetNumRegisteredParams(int32_t index) const override
    {
        // Each of the two controls has one parameter, its lead; other indexes give the error code
        // in place of a count.
        return index >= 0 && index < kControls ? 1 : TOLVA_NAMESPACE::eControlOutOfRange;
    }
    void WriteGraphData(int32_t index, Writer&) override { Record("WriteGraphData " + std::to_string(index)); }

    int32_t SetControllerValue(int32_t index, double value) override
    {
        // Index 1 with value 0.5 is logged as "SetControllerValue 1 0.5".
        return Record("SetControllerValue " + std::to_string(index) + " " + Number(value)), 0;
    }
    int32_t GetControlAutomationInfo(TOLVA_NAMESPACE::ControllerAutomationInfoVer9*) override { return 0; }
    int32_t TranslateController(int32_t, double, TOLVA_NAMESPACE::ZCFixedStringBase&) override { return 0; }
    int32_t SetAutomationRefCons(int32_t, int32_t, int32_t) override { return 0; }
    int32_t ControlLedStateFromMap(int32_t, int32_t, int32_t&) override { return 0; }
    void NotifyParamValue(uint32_t paramID, double state) override
    {
        // The first number is a parameter ID and not a control index, unlike in
        // SetControllerValue.
        Record("NotifyParamValue " + std::to_string(paramID) + " " + Number(state));
    }
    void Touch(uint32_t paramID) override { Record("Touch " + std::to_string(paramID)); }
    void Release(uint32_t paramID) override { Record("Release " + std::to_string(paramID)); }

    int32_t MidiProcessControlChange(Event&) override { return Record("MidiProcessControlChange"), 0; }
    int32_t ClearMidiControlsAttachment(TOLVA_NAMESPACE::Preset::CPresetInfo*) override { return 0; }
    int32_t SyncronizeMidiGroup(bool, int32_t, int32_t, int32_t) override { return 0; }
    int32_t GetMIDIEventControls(Event&, std::vector<uint32_t>&) override { return 0; }
    int32_t SaveControlsToPreset(TOLVA_NAMESPACE::Preset::sPresetData&, Setup, Setup) override { return 0; }
    int32_t LoadControlsFromPreset(TOLVA_NAMESPACE::Preset::sPresetData*, Setup, Setup) override { return 0; }
    int32_t WriteDefaultPageTablesToXML(Element*) override { return 0; }
    int32_t WriteDefaultPageTablesDiscCtrlsToXML(Element*) override { return 0; }

    std::vector<std::string> calls;

    // Returns a reference, so the maker and the scope's destructor can assign through it. With
    // several shells it names only the newest object.
    static RecordingShellAutomation*& Last()
    {
        static RecordingShellAutomation* last = nullptr;
        return last;
    }

    // Registers the recording maker; puts the maker it found back.
    class MakerScope {
    public:
        // The earlier maker is read in the initializer list, before the body replaces it.
        MakerScope() : m_Saved(TOLVA_NAMESPACE::GetShellAutomationMaker())
        {
            TOLVA_NAMESPACE::SetShellAutomationMaker(
                [](Alg&) -> TOLVA_NAMESPACE::ZIShellAutomation* { return Last() = new RecordingShellAutomation(); });
        }
        ~MakerScope()
        {
            TOLVA_NAMESPACE::SetShellAutomationMaker(m_Saved);
            // Only the pointer is dropped; the object itself is not deleted here. Code that still
            // needs it after the scope must have kept its own pointer.
            Last() = nullptr;
        }
        MakerScope(const MakerScope&) = delete;
        MakerScope& operator=(const MakerScope&) = delete;

    private:
        TOLVA_NAMESPACE::ZTShellAutomationMaker m_Saved;
    };

private:
    void Record(const std::string& call) { calls.push_back(call); }
    static std::string Number(double value)
    {
        std::ostringstream text;
        // Fixes the decimal point to a dot whatever the global locale is, so the expected strings
        // hold on every machine. Default stream precision keeps six significant digits: 1.0
        // becomes "1" and 0.1234567 becomes "0.123457".
        text.imbue(std::locale::classic());
        text << value;
        return text.str();
    }
};

} // namespace tolva_test
