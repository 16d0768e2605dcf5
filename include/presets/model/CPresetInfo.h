/*
 * Holds one preset in memory in layers: the file it belongs to, its header texts and flags, a list
 * of setup records, and in each record the parameter values and plug-in blocks. The XML header
 * reader appends the records and the data reader then fills those same records, so the header pass
 * has to come first. Calls that take a setup work on the blocks of that setup's record. Records
 * and blocks are raw owning pointers: copying has to duplicate them, and code that takes one out
 * of its list becomes responsible for freeing it.
 */
#pragma once
// The in-memory form of a preset: where it lives, its header texts and flags,
// and the data of each stored setup with the plug-in's own blocks.
#include "files/ZCStPath.h"
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCFourCC.h"
#include "foundation/ZCStMemObj.h"
#include "presets/model/sPluginSpecific.h"
#include "xml/CXMLElement.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

// Kept apart from the section: the format says how the presets are stored, the section where they
// are offered, and setting one leaves the other as it was.
enum EPresetsFormat : int32_t {
    eUnknownPresetsFormat = 0,
    ePresetsFormat1 = 1,
    ePresetsFormat2 = 2,
    eResourcePresets = 3, // XML resource of type "Presets"
    eXPSFile = 4,         // ".xps"
    eHostChunk = 5,
    eYPSFile = 6, // ".yps"
};

enum EPresetSection : int32_t {
    eNoSection = 0,
    eUserFileSection = 1,
    eFactorySection = 2,
    eDynamicFactorySection = 3,
    eUserMenuSection = 4,
    eHostChunkSection = 5,
    eCurrentSetupChunkSection = 6,
};

// The command numbers of the preset menus.
enum EMenuItemType : int32_t {
    // Shares the value 0 with eMenuItemPreset, so a stored 0 cannot tell "nothing chosen" from "a
    // preset chosen", and a switch cannot have a case for both.
    eNoMenuItemType = 0,
    eMenuItemPreset = 0,
    eMenuItemDeletePreset = 1,
    eMenuItemOpenFile = 2,
    eMenuItemCloseFile = 3,
    eMenuItemFullPreset = 4,
    eMenuItemParametersOnly = 5,
    eMenuItemPluginSpecific = 6,
    eMenuItemPastePreset = 7,
    eMenuItemSaveToNewFile = 8,
    eMenuItemSaveActiveSetup = 9,
    eMenuItemSaveToFileAs = 10,
    eMenuItemSaveAsUserMenuPreset = 11,
    eMenuItemCopyPreset = 13,
};

// Bit numbers of a preset's flags.
enum EPresetInfoFlags : int32_t {
    // These are shift counts, not masks: eReadOnly is 4 and stands for the bit 0x10. Flags of 0x14
    // therefore mean eLocked (0x04) together with eReadOnly (0x10).
    eSeparator = 0,
    eDummyTitle = 1,
    eLocked = 2,
    eDisabled = 3,
    eReadOnly = 4,
    eUndoPreset = 5,
};

// The path of a preset file together with its format, section and raw chunk text. It is the base
// of CPresetInfo, so each preset carries its own copy of this data and a change to one preset's
// file info does not reach the others of the same file.
class TOLVA_API CPresetsFileInfo : public FM::ZCStPath {
public:
    CPresetsFileInfo();
    explicit CPresetsFileInfo(const FM::ZCStPath& path);
    CPresetsFileInfo(const CPresetsFileInfo& other);
    CPresetsFileInfo& operator=(const CPresetsFileInfo& other);
    ~CPresetsFileInfo() override;

    // True whenever this one is not a valid preset file.
    bool operator==(const CPresetsFileInfo& other) const;

    // Takes a plain number so that a value from outside can be checked before it is treated as an
    // EPresetsFormat.
    static bool IsValidFormat(int32_t format);
    static EPresetsFormat SwitchFormat(int32_t format);
    bool IsValidPresetFile() const;
    bool IsFileFormatSupported() const;
    bool IsLocked() const;
    bool IsWritable() const;

    bool IsReadOnlySource() const { return m_ReadOnlySource; }
    // Independent of the eReadOnly flag of a CPresetInfo: this one describes the source, that one
    // the single preset, and neither setter touches the other.
    void SetReadOnlySource(bool on) { m_ReadOnlySource = on; }
    EPresetSection GetSection() const { return m_Section; }
    void SetSection(EPresetSection section) { m_Section = section; }
    EPresetsFormat GetFormat() const { return m_Format; }
    void SetFormat(EPresetsFormat format) { m_Format = format; }
    const std::string& GetChunkText() const { return m_ChunkText; }
    // Gives direct access to the stored text, so it can be filled in place; the reference is valid
    // only as long as this object lives.
    std::string& GetChunkText() { return m_ChunkText; }

private:
    void CopyFileInfo(const CPresetsFileInfo& other);

    bool m_ReadOnlySource = false;
    EPresetSection m_Section = eNoSection;
    EPresetsFormat m_Format = eUnknownPresetsFormat;
    std::string m_ChunkText;
};

// One controller assignment of a setup record. It holds no pointers of its own, so the vector in
// sPresetData can copy it member by member.
struct TOLVA_API sPresetControlData {
    bool m_ByLeadParam = false;
    bool m_Latching = false;
    bool m_Keyswitch = false;
    int32_t m_LeadParamID = -1;
    ZCFixedString<63> m_Name;
    int32_t m_MIDIChannel = 0;
    // 0 is also what MIDIEventTypeFromName answers for a name it does not know, so the default and
    // an unknown name look alike.
    int32_t m_MIDIEventType = 0;
    int32_t m_MIDIControlID = 0;
    int32_t m_OnValue = -1;
    int32_t m_OffValue = -1;
    // MIDI note numbers run from 0 to 127, so -1 stays distinct from every real note, including
    // note 0.
    int32_t m_TransposedNote = -1;
    int32_t m_ChoiceID = -1;

    // Fills a "Control" element and answers it; reads one.
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const;
    void ReadFromXML(const XML::CXMLElement* element);
};

// The data of one setup: parameter values in parallel vectors indexed by parameter, controller
// assignments, and the plug-in's own blocks. m_DataType tells which value vector counts, so it has
// to be set along with the values.
struct TOLVA_API sPresetData {
    using PluginSpecificVec = std::vector<sPluginSpecific*>;

    // Value flags.
    static constexpr int32_t kValueGiven = 0;
    static constexpr int32_t kValueIgnored = 1;
    static constexpr int32_t kValueR = 2;

    sPresetData();
    // Written by hand because m_PluginSpecific holds owning raw pointers: a member-wise copy would
    // share the blocks and both records would free them. A constructor cannot answer a status;
    // Clone can.
    sPresetData(const sPresetData& other);
    sPresetData& operator=(const sPresetData& other);
    // A whole copy or -4001.
    static int Clone(const sPresetData& source, sPresetData*& out);
    ~sPresetData();

    // Answers the stored count, not the size of a vector. The two are separate members, so a loop
    // over m_States or m_RealWorldValues has to respect that vector's own size as well.
    uint32_t GetNumParametersData() const { return m_NumParameters; }
    uint32_t GetNumPluginSpecific() const { return uint32_t(m_PluginSpecific.size()); }
    // Does nothing for an index outside the value flags.
    void IgnoreParam(uint32_t index);
    bool LoadParams() const { return m_LoadParams; }
    void SetLoadParams(bool on) { m_LoadParams = on; }
    void ClearPluginSpecific();
    // Appends deep copies; all or nothing (-4001).
    int CopyPluginSpecific(const PluginSpecificVec& blocks);

    // States are not compared.
    static bool IsSameData(const sPresetData& a, const sPresetData& b);

    ZCFixedString<127> m_SetupName;
    // Selects the vector to read: with 0 the values are in m_States, with 1 in m_RealWorldValues.
    // Filling a vector does not change this member.
    int32_t m_DataType = -1; // -1 none, 0 states, 1 real-world values, 2 reset, 3 no data
    uint32_t m_NumParameters = 0;
    std::vector<int32_t> m_States;
    std::vector<double> m_RealWorldValues;
    // One entry per parameter, holding one of the kValue constants. IgnoreParam can mark only
    // parameters that already have an entry, so size this vector first.
    std::vector<int32_t> m_ValueFlags;
    std::vector<sPresetControlData> m_ControlData;
    // Each pointer may stand in only one record; the same block in two lists would be freed twice.
    PluginSpecificVec m_PluginSpecific; // owned
    XML::CXMLElement m_PluginSpecificXML;
    EPluginSetup m_Setup = eCurrentSetup;
    bool m_LoadParams = false;

private:
    friend class CPresetInfo;
    // The copy with a status behind the private section; the friend declaration lets CPresetInfo
    // use it when it duplicates records.
    int CopyFrom(const sPresetData& other);
};

// Destroys and frees one record; null is ignored.
TOLVA_API void DisposePresetData(sPresetData* record);

// A preset with its file info, header fields and one record per stored setup. The header fields
// are plain members whose setters do not touch the records, so renaming or renumbering a preset
// leaves its data alone.
class TOLVA_API CPresetInfo : public CPresetsFileInfo {
public:
    using PresetDataVec = std::vector<sPresetData*>;
    using IndexMap = std::map<ZCFixedString<63>, int32_t>;

    CPresetInfo();
    explicit CPresetInfo(const CPresetsFileInfo& fileInfo);
    // Has no way to report a failed allocation, while CopyPresetData and sPresetData::Clone answer
    // -4001. Use those where an incomplete copy must be noticed.
    CPresetInfo(const CPresetInfo& other);
    CPresetInfo& operator=(const CPresetInfo& other);
    // Chosen by the static type of the argument: assigning from a CPresetInfo through a
    // CPresetsFileInfo reference lands here, where only the file info part is visible, and not in
    // the full assignment.
    CPresetInfo& operator=(const CPresetsFileInfo& fileInfo);
    ~CPresetInfo() override;

    // Assignment that exchanges the setup data instead of copying them; keeps this shell message.
    CPresetInfo& TakeOver(CPresetInfo& other);
    // Everything but the shell message and the file info back to the defaults.
    void MembersDefaults();

    // The reference points into this preset, so a later SetPresetName shows through it. Copy the
    // text if the old name is still needed after a rename.
    const ZCFixedString<127>& GetPresetName() const { return m_Name; }
    void SetPresetName(const ZCFixedStringBase& name) { m_Name = name; }
    void SetPresetName(const char* name) { m_Name = name; }
    const ZCFixedString<127>& GetGroupType() const { return m_Group; }
    void SetGroupType(const char* text) { m_Group = text; }
    const ZCFixedString<127>& GetPluginName() const { return m_PluginName; }
    void SetPluginName(const char* text) { m_PluginName = text; }
    const ZCFixedString<15>& GetPluginSubComp() const { return m_PluginSubComp; }
    void SetPluginSubComp(const char* text) { m_PluginSubComp = text; }
    const ZCFixedString<63>& GetPluginVersion() const { return m_PluginVersion; }
    void SetPluginVersion(const char* text) { m_PluginVersion = text; }
    const ZCFixedString<15>& GetPresetVersion() const { return m_PresetVersion; }
    void SetPresetVersion(const char* text) { m_PresetVersion = text; }
    const ZCFixedString<127>& GetInfoString() const { return m_InfoString; }
    void SetInfoString(const char* text) { m_InfoString = text; }
    const ZCFixedString<15>& GetActiveSetup() const { return m_ActiveSetup; }
    void SetActiveSetup(const char* text) { m_ActiveSetup = text; }
    const ZCFixedString<511>& GetShellMessage() const { return m_ShellMessage; }
    void SetShellMessage(const char* text) { m_ShellMessage = text; }
    ZCFourCC GetGenericType() const { return m_GenericType; }
    // The "GenericType" and "SubComp" texts of the element the preset was read
    // from (lists of codes), written back as they were.
    const ZCFixedString<127>& GetGenericTypesText() const { return m_GenericTypesText; }
    void SetGenericTypesText(const char* text) { m_GenericTypesText = text; }
    const ZCFixedString<127>& GetSubCompText() const { return m_SubCompText; }
    // Separate from the text set by SetPluginSubComp; changing one does not update the other.
    void SetSubCompText(const char* text) { m_SubCompText = text; }
    // Sets the code only. The list of codes in GetGenericTypesText stays as it was read, and that
    // text is what is written back.
    void SetGenericType(ZCFourCC type) { m_GenericType = type; }
    uint32_t GetPresetIndex() const { return m_PresetIndex; }
    void SetPresetIndex(uint32_t index) { m_PresetIndex = index; }
    int16_t GetResID() const { return m_ResID; }
    void SetResID(int16_t id) { m_ResID = id; }
    // Returns a copy, unlike the other text getters, so a character pointer taken from the result
    // must not outlive the statement.
    ZCFixedString<31> GetResourceType() const { return m_ResourceType; }
    void SetResourceType(const char* text) { m_ResourceType = text; }
    EMenuItemType GetChosenMenuItemType() const { return m_ChosenMenuItemType; }
    void SetChosenMenuItemType(EMenuItemType type) { m_ChosenMenuItemType = type; }
    // Shifts the wanted bit down to position 0 and masks it: with flags 0x14, flag 2 gives 0x05 &
    // 1 = 1 and flag 3 gives 0x02 & 1 = 0.
    bool GetFlag(EPresetInfoFlags flag) const { return (m_Flags >> flag) & 1u; }
    void SetFlag(EPresetInfoFlags flag, bool on);
    uint32_t GetFlags() const { return m_Flags; }
    // Stores the value unchecked; the range matters only on reading, where anything but 0 or 1
    // counts as not stored.
    void SetVST24SideChainActive(int8_t state) { m_SideChainState = state; }
    // Writes the state only when one is stored (0 or 1).
    void GetVST24SideChainActive(int8_t& state) const;

    bool IsSeperator() const { return GetFlag(eSeparator); }
    bool IsDummyTitle() const { return GetFlag(eDummyTitle); }
    // Has the same name as the base class function, so a call on a preset reaches this one. The
    // file's own answer needs CPresetsFileInfo::IsLocked(), and the bare bit needs
    // GetFlag(eLocked).
    bool IsLocked() const;
    bool IsDisabled() const { return GetFlag(eDisabled); }
    bool IsReadOnly() const;
    // Decided by the section alone: a preset with the format eHostChunk but the section still
    // eNoSection answers false.
    bool IsLoadedFromHost() const { return GetSection() == eHostChunkSection; }

    // This is the owning list itself. A record erased from it has to go through DisposePresetData,
    // or it leaks; one that was disposed of must not stay in the list.
    PresetDataVec& GetPresetDataVec() { return m_PresetData; }
    const PresetDataVec& GetPresetDataVec() const { return m_PresetData; }
    // Appends the record; the preset owns it.
    void SetPresetData(sPresetData* record);
    // The first record of the setup or of setup -1.
    sPresetData* GetSetupPresetData(EPluginSetup setup) const;
    // A read-only view of the same record. GetSetupPresetData hands out a writable one even from a
    // const preset, because constness does not extend through the stored pointers.
    const sPresetData* SetupPresetData(EPluginSetup setup) const { return GetSetupPresetData(setup); }
    void ClearPresetData();
    // Appends deep copies; all or nothing (-4001).
    int CopyPresetData(const PresetDataVec& records);
    void SetAllLoadFlags(bool on);

    // Plug-in-specific blocks of the record of a setup.
    int AddPluginSpecifcData(const void* bytes, uint32_t size, const char* tagName, int32_t tagID,
                             EPluginSpecificDataTypes type, EPluginSetup setup,
                             EEndianityCorrection endianity = eNoEndianityCorrection);
    int AddPluginSpecifcDescriptor_Tag(int32_t tagID, const char* name, const char* value, EPluginSetup setup);
    int AddPluginSpecifcDescriptor_Index(int32_t index, const char* name, const char* value, EPluginSetup setup);
    int AddPluginSpecifcFlag(const char* tagName, EPluginSpecificFlags flag, EPluginSetup setup);
    sPluginSpecific* FindPluginSpecific_Index(int32_t index, EPluginSetup setup) const;
    sPluginSpecific* FindPluginSpecific_Tag(const char* tagName, EPluginSetup setup) const;
    // Overloaded on the tag type: a literal 0 picks this numeric version, while nullptr picks the
    // one that takes a name.
    sPluginSpecific* FindPluginSpecific_Tag(int32_t tagID, EPluginSetup setup) const;
    uint32_t GetNumPluginSpecificData(EPluginSetup setup) const;

    static int GetPluginSpecificData(sPluginSpecific* block, XML::CXMLElement*& out);
    static int GetPluginSpecificData(sPluginSpecific* block, ZCFixedStringBase& out);
    static int GetPluginSpecificData(sPluginSpecific* block, Utils::ZCStMemObj& out);
    // Here the endianity must be given, whereas the index and numeric tag forms below default to
    // no correction.
    static int GetPluginSpecificData(sPluginSpecific* block, void* buffer, uint32_t size,
                                     EEndianityCorrection endianity);

    int GetPluginSpecificData_Index(int32_t index, XML::CXMLElement*& out, EPluginSetup setup) const;
    int GetPluginSpecificData_Index(int32_t index, ZCFixedStringBase& out, EPluginSetup setup) const;
    int GetPluginSpecificData_Index(int32_t index, Utils::ZCStMemObj& out, EPluginSetup setup) const;
    int GetPluginSpecificData_Index(int32_t index, void* buffer, uint32_t size, EPluginSetup setup,
                                    EEndianityCorrection endianity = eNoEndianityCorrection) const;
    int GetPluginSpecificData_Tag(int32_t tagID, XML::CXMLElement*& out, EPluginSetup setup) const;
    int GetPluginSpecificData_Tag(int32_t tagID, ZCFixedStringBase& out, EPluginSetup setup) const;
    int GetPluginSpecificData_Tag(int32_t tagID, void* buffer, uint32_t size, EPluginSetup setup,
                                  EEndianityCorrection endianity = eNoEndianityCorrection) const;
    int GetPluginSpecificData_Tag(const char* tagName, ZCFixedStringBase& out, EPluginSetup setup) const;
    // Has no endianity parameter. A value that needs a chosen correction has to be read by index
    // or numeric tag.
    int GetPluginSpecificData_Tag(const char* tagName, void* buffer, uint32_t size, EPluginSetup setup) const;

    ZCFixedString<255> GetPluginSpecificName_Index(int32_t index, EPluginSetup setup) const;
    ZCFixedString<255> GetPluginSpecificName_Tag(int32_t tagID, EPluginSetup setup) const;
    ZCFixedString<255> GetPluginSpecificMenuItemString_Index(int32_t index, EPluginSetup setup) const;
    ZCFixedString<1023> GetPluginSpecificDescriptor_Index(const char* name, int32_t index, EPluginSetup setup) const;
    ZCFixedString<1023> GetPluginSpecificDescriptor_Tag(const char* name, int32_t tagID, EPluginSetup setup) const;
    int SetPluginSpecificMenuItemString_Index(int32_t index, const char* text, EPluginSetup setup);
    // A map keeps one index per name, so blocks of the same name are represented by a single
    // entry.
    IndexMap GetPluginSpecificIndexMap(EPluginSetup setup) const;
    // The index is a position in the record's list, so blocks behind a removed one move down: of
    // 0, 1, 2, removing 1 makes the former 2 the new 1. Fetch indexes and index maps again
    // afterwards.
    int RemovePluginSpecificData(int32_t index, EPluginSetup setup);

    static bool IsSamePresetName(const CPresetInfo& a, const CPresetInfo& b);
    static bool IsSamePreset(const CPresetInfo& a, const CPresetInfo& b, bool withData);
    static bool IsSameSpecificPreset(const CPresetInfo& a, const CPresetInfo& b);
    static bool CompareIDs(const CPresetInfo& a, const CPresetInfo& b) { return a.m_ResID < b.m_ResID; }
    // For sorting lists of presets by resource id; entries must not be null, as both are
    // dereferenced. Presets still at the default id -1 come before those with ids from 0 up.
    static bool CompareIDsPtr(const CPresetInfo* a, const CPresetInfo* b) { return a->m_ResID < b->m_ResID; }

private:
    void CopyFields(const CPresetInfo& other);

    PresetDataVec m_PresetData; // owned
    ZCFixedString<127> m_Name;
    uint32_t m_Flags = 0;
    ZCFixedString<15> m_PresetVersion;
    ZCFixedString<127> m_Group;
    ZCFixedString<127> m_PluginName;
    ZCFixedString<15> m_PluginSubComp;
    ZCFixedString<63> m_PluginVersion;
    ZCFixedString<127> m_InfoString;
    ZCFixedString<15> m_ActiveSetup;
    ZCFixedString<511> m_ShellMessage;
    // Equals ZCPresetFileHandler::kNoIndex, so a new preset counts as having no index until it is
    // given one, for instance by ValidatePresetIndexes.
    uint32_t m_PresetIndex = 0xFFFFFFFF;
    ZCFourCC m_GenericType;
    EMenuItemType m_ChosenMenuItemType = eNoMenuItemType;
    ZCFixedString<31> m_ResourceType{"Presets"};
    int16_t m_ResID = -1;
    // -1 means no state is stored; GetVST24SideChainActive then leaves the caller's variable as it
    // was, so the caller should initialise it.
    int8_t m_SideChainState = -1;
    ZCFixedString<127> m_GenericTypesText;
    ZCFixedString<127> m_SubCompText;
};

using PresetInfoPtrVec = std::vector<CPresetInfo*>;

// Destroys every preset of the list (null entries skipped) and empties it.
TOLVA_API void ClearPresetInfoPtrVec(PresetInfoPtrVec& list);

} // namespace Preset
TOLVA_END_NAMESPACE
