/*
 * Models a preset in memory: a CPresetInfo is the file info (path, section, format) with its own
 * fields, and it owns sPresetData records, which in turn own plugin-specific blocks. Copying runs
 * down this chain through Clone and DeepCopies, and freeing runs down it through the destructors.
 * To reach a block, the code first picks a record by setup, then the block by position, ID or tag
 * name, and the block's data type decides how it may be read. Failures come back as codes, but
 * constructors and assignments cannot return them.
 */
#include "presets/model/CPresetInfo.h"

#include "files/ZCStFile.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

// Copies made whole before any is handed over: all or nothing.
template <typename T> int DeepCopies(const std::vector<T*>& source, std::vector<T*>& out)
{
    // Owns the finished copies until the end, so an error halfway frees them and leaves out
    // untouched. Null entries are skipped, so the result can be shorter than the source.
    std::vector<std::unique_ptr<T>> copies;
    return Detail::NoThrowCode([&] {
        copies.reserve(source.size());
        for (const T* entry : source) {
            if (!entry)
                continue;
            T* copy = nullptr;
            if (int err = T::Clone(*entry, copy))
                return err;
            copies.emplace_back(copy);
        }
        // Makes the only allocation on out before the first release; the push_backs below then
        // cannot fail and lose a copy. The copies are added after what out already holds, so
        // callers that want a replacement must clear it first.
        out.reserve(out.size() + copies.size());
        for (auto& copy : copies)
            out.push_back(copy.release());
        return eNoErr;
    });
}

} // namespace

// ---------------------------------------------------------------- file info

CPresetsFileInfo::CPresetsFileInfo() = default;

CPresetsFileInfo::CPresetsFileInfo(const FM::ZCStPath& path) : FM::ZCStPath(path) {}

CPresetsFileInfo::CPresetsFileInfo(const CPresetsFileInfo& other) : FM::ZCStPath(other)
{
    CopyFileInfo(other);
}

CPresetsFileInfo& CPresetsFileInfo::operator=(const CPresetsFileInfo& other)
{
    if (this != &other) {
        FM::ZCStPath::operator=(other);
        CopyFileInfo(other);
    }
    return *this;
}

CPresetsFileInfo::~CPresetsFileInfo() = default;

// Leaves the path to the callers. The plain fields are set before the text, so they arrive even if
// there is no memory for the text.
void CPresetsFileInfo::CopyFileInfo(const CPresetsFileInfo& other)
{
    m_ReadOnlySource = other.m_ReadOnlySource;
    m_Section = other.m_Section;
    m_Format = other.m_Format;
    Detail::NoThrowCode([&] {
        m_ChunkText = other.m_ChunkText;
        return eNoErr;
    });
}

// A left side that is no valid preset file matches anything, so the order of the operands matters.
// For the factory section the paths are not compared: section and format are enough.
bool CPresetsFileInfo::operator==(const CPresetsFileInfo& other) const
{
    if (!IsValidPresetFile())
        return true;
    if (!other.IsValidPresetFile() || m_Section != other.m_Section || m_Format != other.m_Format)
        return false;
    return m_Section == eFactorySection || FM::ZCStPath::operator==(other);
}

// Relies on the order of the enumerators: a new format must stand between these two bounds to
// count as valid.
bool CPresetsFileInfo::IsValidFormat(int32_t format)
{
    return format >= ePresetsFormat2 && format <= eYPSFile;
}

EPresetsFormat CPresetsFileInfo::SwitchFormat(int32_t format)
{
    if (format == ePresetsFormat1)
        return ePresetsFormat2;
    if (format == ePresetsFormat2)
        return ePresetsFormat1;
    return eUnknownPresetsFormat;
}

// Asks the disk each time, so the answer can change between two calls on the same object. Format
// and section must have been set first.
bool CPresetsFileInfo::IsValidPresetFile() const
{
    return IsExist() && IsValidFormat(m_Format) && m_Section != eNoSection;
}

// Looks at the format only, not at the disk or the section, and starts from another lower bound
// than IsValidFormat.
bool CPresetsFileInfo::IsFileFormatSupported() const
{
    return m_Format >= eResourcePresets && m_Format <= eYPSFile;
}

bool CPresetsFileInfo::IsLocked() const
{
    return FM::ZCStPath::IsLocked();
}

bool CPresetsFileInfo::IsWritable() const
{
    return FM::ZCStPath::IsWritable();
}

// ---------------------------------------------------------------- setup data

sPresetData::sPresetData() : m_PluginSpecificXML("PluginSpecificXMLData", "") {}

sPresetData::sPresetData(const sPresetData& other) : m_PluginSpecificXML("PluginSpecificXMLData", "")
{
    CopyFrom(other);
}

sPresetData& sPresetData::operator=(const sPresetData& other)
{
    if (this != &other) {
        // Needed because CopyFrom adds the blocks to those already there. The self-check above
        // keeps this from freeing the very blocks that are to be copied.
        ClearPluginSpecific();
        CopyFrom(other);
    }
    return *this;
}

sPresetData::~sPresetData()
{
    ClearPluginSpecific();
}

// The target must hold no plugin-specific blocks, as they are appended. The plain fields come
// first, then the lists under the no-throw helper, then the deep copy of the blocks, which is not
// tried once the lists have failed.
int sPresetData::CopyFrom(const sPresetData& other)
{
    m_SetupName = other.m_SetupName;
    m_DataType = other.m_DataType;
    m_NumParameters = other.m_NumParameters;
    m_Setup = other.m_Setup;
    m_LoadParams = other.m_LoadParams;
    // Without memory the copy keeps what it could take and says so.
    int err = Detail::NoThrowCode([&] {
        m_States = other.m_States;
        m_RealWorldValues = other.m_RealWorldValues;
        m_ValueFlags = other.m_ValueFlags;
        m_ControlData = other.m_ControlData;
        m_PluginSpecificXML = other.m_PluginSpecificXML;
        return eNoErr;
    });
    if (err)
        return err;
    return CopyPluginSpecific(other.m_PluginSpecific);
}

// The caller owns the record in out. On failure out is not written, and the half-filled copy is
// freed.
int sPresetData::Clone(const sPresetData& source, sPresetData*& out)
{
    return Detail::NoThrowCode([&] {
        std::unique_ptr<sPresetData> copy(new sPresetData);
        if (int err = copy->CopyFrom(source))
            return err;
        out = copy.release();
        return eNoErr;
    });
}

// An index past the flags is ignored without a sign to the caller.
void sPresetData::IgnoreParam(uint32_t index)
{
    if (index < m_ValueFlags.size())
        m_ValueFlags[index] = kValueIgnored;
}

void sPresetData::ClearPluginSpecific()
{
    for (sPluginSpecific* block : m_PluginSpecific)
        delete block;
    m_PluginSpecific.clear();
}

int sPresetData::CopyPluginSpecific(const PluginSpecificVec& blocks)
{
    return DeepCopies(blocks, m_PluginSpecific);
}

// Compares blocks, setup, data type, XML and parameter values; setup name, states, value flags and
// control data do not count.
bool sPresetData::IsSameData(const sPresetData& a, const sPresetData& b)
{
    if (a.m_PluginSpecific.size() != b.m_PluginSpecific.size() || a.m_Setup != b.m_Setup ||
        a.m_DataType != b.m_DataType || !IsSameXMLElementTree(&a.m_PluginSpecificXML, &b.m_PluginSpecificXML))
        return false;
    // Only the values both records have are compared: with 10 and 12 values the first 10 decide,
    // and the two extra ones make no difference.
    const std::size_t n = std::min(a.m_RealWorldValues.size(), b.m_RealWorldValues.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a.m_RealWorldValues[i] != b.m_RealWorldValues[i])
            return false;
    }
    // The block counts were found equal above, so one index serves both lists. Blocks are compared
    // in order, so the same blocks in another order are different data.
    for (std::size_t i = 0; i < a.m_PluginSpecific.size(); ++i) {
        if (!sPluginSpecific::IsSameData(*a.m_PluginSpecific[i], *b.m_PluginSpecific[i]))
            return false;
    }
    return true;
}

void DisposePresetData(sPresetData* record)
{
    delete record;
}

// ---------------------------------------------------------------- preset

CPresetInfo::CPresetInfo() = default;

CPresetInfo::CPresetInfo(const CPresetsFileInfo& fileInfo) : CPresetsFileInfo(fileInfo) {}

// Builds on an empty record list, so the appending CopyPresetData gives exact copies of the
// records. Its error code cannot be passed on from here.
CPresetInfo::CPresetInfo(const CPresetInfo& other) : CPresetsFileInfo(other)
{
    CopyFields(other);
    m_ShellMessage = other.m_ShellMessage;
    CopyPresetData(other.m_PresetData);
}

CPresetInfo& CPresetInfo::operator=(const CPresetInfo& other)
{
    if (this == &other)
        return *this;
    // Frees the old records before the copy, because CopyPresetData appends. That would destroy
    // the source in a self-assignment, hence the early return.
    MembersDefaults();
    CPresetsFileInfo::operator=(other);
    CopyPresetData(other.m_PresetData);
    CopyFields(other);
    m_ShellMessage = other.m_ShellMessage;
    return *this;
}

// Turns the object into a blank preset of the given file. fileInfo may be this object's own base
// part: MembersDefaults does not touch the base, so it is still intact afterwards.
CPresetInfo& CPresetInfo::operator=(const CPresetsFileInfo& fileInfo)
{
    MembersDefaults();
    if (static_cast<const CPresetsFileInfo*>(this) != &fileInfo)
        CPresetsFileInfo::operator=(fileInfo);
    return *this;
}

CPresetInfo::~CPresetInfo()
{
    ClearPresetData();
}

// Moves the records instead of copying them, so no block is duplicated and pointers to records and
// blocks stay valid under the new owner.
CPresetInfo& CPresetInfo::TakeOver(CPresetInfo& other)
{
    if (this == &other)
        return *this;
    MembersDefaults();
    CPresetsFileInfo::operator=(other);
    // The own list was emptied by MembersDefaults, so other is left without records but keeps its
    // name and other fields.
    m_PresetData.swap(other.m_PresetData);
    CopyFields(other);
    return *this;
}

// Leaves out the records and m_ShellMessage; a caller that wants them has to take them over
// itself. A new plain field belongs here and in MembersDefaults, or it is lost in copies or
// survives a reset.
void CPresetInfo::CopyFields(const CPresetInfo& other)
{
    m_Name = other.m_Name;
    m_Flags = other.m_Flags;
    m_PresetVersion = other.m_PresetVersion;
    m_Group = other.m_Group;
    m_PluginName = other.m_PluginName;
    m_PluginSubComp = other.m_PluginSubComp;
    m_PluginVersion = other.m_PluginVersion;
    m_InfoString = other.m_InfoString;
    m_ActiveSetup = other.m_ActiveSetup;
    m_PresetIndex = other.m_PresetIndex;
    m_GenericType = other.m_GenericType;
    m_ChosenMenuItemType = other.m_ChosenMenuItemType;
    m_ResourceType = other.m_ResourceType;
    m_ResID = other.m_ResID;
    m_SideChainState = other.m_SideChainState;
    m_GenericTypesText = other.m_GenericTypesText;
    m_SubCompText = other.m_SubCompText;
}

// Resets the preset's own part and frees its records. Path, section, format and the other file
// info stay as they are.
void CPresetInfo::MembersDefaults()
{
    ClearPresetData();
    m_Name.clear();
    m_Group.clear();
    m_PluginName.clear();
    m_PluginSubComp.clear();
    m_PluginVersion.clear();
    m_PresetVersion.clear();
    m_InfoString.clear();
    m_ActiveSetup.clear();
    m_Flags = 0;
    m_ResID = -1;
    m_GenericType = ZCFourCC();
    m_PresetIndex = 0xFFFFFFFF;
    m_ResourceType = "Presets";
    m_ChosenMenuItemType = eNoMenuItemType;
    m_SideChainState = -1;
    m_GenericTypesText.clear();
    m_SubCompText.clear();
}

// The flag is a bit number, not a mask: a flag with value 3 changes the bit worth 8.
void CPresetInfo::SetFlag(EPresetInfoFlags flag, bool on)
{
    if (on)
        m_Flags |= 1u << flag;
    else
        m_Flags &= ~(1u << flag);
}

// Writes state only when 0 or 1 is stored. With the default of -1 the caller's value stays, so it
// must be initialised before the call.
void CPresetInfo::GetVST24SideChainActive(int8_t& state) const
{
    if (m_SideChainState == 0 || m_SideChainState == 1)
        state = m_SideChainState;
}

bool CPresetInfo::IsLocked() const
{
    return GetFlag(eLocked) || CPresetsFileInfo::IsLocked();
}

// Either mark is enough: the preset's own flag, or a file that was opened as a read-only source.
bool CPresetInfo::IsReadOnly() const
{
    return GetFlag(eReadOnly) || IsReadOnlySource();
}

// Null is ignored. The record goes to the end of the list, behind earlier ones that
// GetSetupPresetData would find first.
void CPresetInfo::SetPresetData(sPresetData* record)
{
    if (!record)
        return;
    int err = Detail::NoThrowCode([&] {
        m_PresetData.push_back(record);
        return eNoErr;
    });
    // The preset owns the record from the call on, also when it cannot keep it.
    if (err)
        delete record;
}

// The first match in list order wins, and a record marked eCurrentSetup fits any setup. If such a
// record stands before one made for the wanted setup, the general one is returned. The record
// still belongs to the preset.
sPresetData* CPresetInfo::GetSetupPresetData(EPluginSetup setup) const
{
    for (sPresetData* record : m_PresetData) {
        if (record && (record->m_Setup == setup || record->m_Setup == eCurrentSetup))
            return record;
    }
    return nullptr;
}

void CPresetInfo::ClearPresetData()
{
    for (sPresetData* record : m_PresetData)
        delete record;
    m_PresetData.clear();
}

// Appends deep copies to the present records; it does not replace them.
int CPresetInfo::CopyPresetData(const PresetDataVec& records)
{
    return DeepCopies(records, m_PresetData);
}

void CPresetInfo::SetAllLoadFlags(bool on)
{
    for (sPresetData* record : m_PresetData) {
        if (!record)
            continue;
        record->SetLoadParams(true);
        for (sPluginSpecific* block : record->m_PluginSpecific)
            block->SetLoadData(on);
    }
}

// Adds a new block to the record that GetSetupPresetData finds for the setup; the record must
// already exist. The ID has to be unique within that record only. Null bytes are allowed and give
// a block without content.
int CPresetInfo::AddPluginSpecifcData(const void* bytes, uint32_t size, const char* tagName, int32_t tagID,
                                      EPluginSpecificDataTypes type, EPluginSetup setup, EEndianityCorrection endianity)
{
    sPresetData* record = GetSetupPresetData(setup);
    if (!record)
        return ePluginSpecifcNotExisting;
    for (const sPluginSpecific* block : record->m_PluginSpecific) {
        if (block->GetID() == tagID)
            return eDuplicatePluginSpecificTag;
    }
    // Text kept as XML text must be text XML can carry, or the whole preset file becomes unreadable.
    if ((type == eBufferString || type == eCharacterData) && bytes && !IsXMLTextCompatible(bytes, size))
        return eDataFormatNotSupported;
    return Detail::NoThrowCode([&] {
        std::unique_ptr<sPluginSpecific> block(new sPluginSpecific(nullptr, 0, tagName, tagID, type, endianity));
        if (bytes) {
            // The type decides how bytes is read: compressed data is packed here, an XML object is
            // taken as a pointer to an element with size ignored, and everything else is copied
            // byte for byte.
            if (type == eCompressedBase64) {
                if (int err = sPluginSpecific::Compress(bytes, size, endianity, block->m_Data))
                    return err;
            } else if (type == eXMLObject) {
                // The caller keeps its element; the block holds a copy of it.
                block->m_XMLObject = new XML::CXMLElement(*static_cast<const XML::CXMLElement*>(bytes));
            } else if (size != 0 && block->m_Data.Assign(bytes, size) != eNoErr) {
                return eMemNewFailed;
            }
        }
        block->SetCacheFilePath(*this);
        // An invalid cache path counts as lack of memory only if the preset itself has a valid
        // path; a preset without one may go on.
        if (!block->GetCacheFilePath().IsValid() && IsValid())
            return eMemNewFailed;
        // Stored before it is released: if push_back fails, the unique_ptr still frees the block.
        record->m_PluginSpecific.push_back(block.get());
        block.release();
        return eNoErr;
    });
}

int CPresetInfo::AddPluginSpecifcDescriptor_Tag(int32_t tagID, const char* name, const char* value, EPluginSetup setup)
{
    sPluginSpecific* block = FindPluginSpecific_Tag(tagID, setup);
    if (!block)
        return ePluginSpecifcNotExisting;
    block->AddDescriptor(name, value);
    return eNoErr;
}

int CPresetInfo::AddPluginSpecifcDescriptor_Index(int32_t index, const char* name, const char* value,
                                                  EPluginSetup setup)
{
    sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    if (!block)
        return ePluginSpecifcNotExisting;
    block->AddDescriptor(name, value);
    return eNoErr;
}

// Goes through every record that fits the setup, not just the first, and marks the first block
// with the name. Finding none is no error, so the result does not tell whether a flag was set.
int CPresetInfo::AddPluginSpecifcFlag(const char* tagName, EPluginSpecificFlags flag, EPluginSetup setup)
{
    for (sPresetData* record : m_PresetData) {
        if (!record || (record->m_Setup != setup && record->m_Setup != eCurrentSetup))
            continue;
        for (sPluginSpecific* block : record->m_PluginSpecific) {
            if (block->GetTagName() == tagName) {
                block->SetFlag(flag);
                return eNoErr;
            }
        }
    }
    return eNoErr;
}

// The position counts within the first fitting record. It holds only until a block is removed:
// after removing 1 from 0, 1, 2, the old 2 is found at 1.
sPluginSpecific* CPresetInfo::FindPluginSpecific_Index(int32_t index, EPluginSetup setup) const
{
    const sPresetData* record = GetSetupPresetData(setup);
    if (!record || index < 0 || std::size_t(index) >= record->m_PluginSpecific.size())
        return nullptr;
    return record->m_PluginSpecific[std::size_t(index)];
}

// With several blocks of the same name the first one is returned.
sPluginSpecific* CPresetInfo::FindPluginSpecific_Tag(const char* tagName, EPluginSetup setup) const
{
    const sPresetData* record = GetSetupPresetData(setup);
    if (!record)
        return nullptr;
    for (sPluginSpecific* block : record->m_PluginSpecific) {
        if (block->GetTagName() == tagName)
            return block;
    }
    return nullptr;
}

// Searches to the end, so the last block with the ID wins, unlike the search by name. This matters
// only where a record holds an ID twice, which AddPluginSpecifcData refuses.
sPluginSpecific* CPresetInfo::FindPluginSpecific_Tag(int32_t tagID, EPluginSetup setup) const
{
    const sPresetData* record = GetSetupPresetData(setup);
    if (!record)
        return nullptr;
    sPluginSpecific* found = nullptr;
    for (sPluginSpecific* block : record->m_PluginSpecific) {
        if (block->GetID() == tagID)
            found = block;
    }
    return found;
}

uint32_t CPresetInfo::GetNumPluginSpecificData(EPluginSetup setup) const
{
    const sPresetData* record = GetSetupPresetData(setup);
    return record ? record->GetNumPluginSpecific() : 0;
}

// out points to the block's own element, not to a copy, and is valid only as long as the block.
// For another data type the answer is eNoErr with out untouched, so the caller should set out to
// null first and check it.
int CPresetInfo::GetPluginSpecificData(sPluginSpecific* block, XML::CXMLElement*& out)
{
    if (!block)
        return ePluginSpecifcNotExisting;
    if (block->GetDataType() != eXMLObject)
        return eNoErr;
    if (!block->GetXMLData())
        return ePluginSpecifcNotExisting;
    out = block->GetXMLData();
    return eNoErr;
}

// Serves the two text types only. Empty text is reported as ePluginSpecifcNotExisting, with out
// cleared; for a wrong type out keeps its old content.
int CPresetInfo::GetPluginSpecificData(sPluginSpecific* block, ZCFixedStringBase& out)
{
    if (!block)
        return ePluginSpecifcNotExisting;
    if (block->GetDataType() != eBufferString && block->GetDataType() != eCharacterData)
        return eDataFormatNotSupported;
    const Utils::ZCStMemObj& data = block->GetData();
    out.clear();
    if (!data.Empty())
        out.assign(data.GetPtr(), data.GetPtrSize());
    return out.empty() ? ePluginSpecifcNotExisting : eNoErr;
}

int CPresetInfo::GetPluginSpecificData(sPluginSpecific* block, Utils::ZCStMemObj& out)
{
    if (!block)
        return ePluginSpecifcNotExisting;
    const int32_t type = block->GetDataType();
    // Accepts the enumerators from eBufferDouble to eBufferString, and eCharacterData, which lies
    // outside that range. Compare the bounds when adding a data type.
    if (type < eBufferDouble || (type > eBufferString && type != eCharacterData))
        return eDataFormatNotSupported;
    const Utils::ZCStMemObj& data = block->GetData();
    if (data.Empty()) {
        // Empty data is a success here: out is emptied so that no old bytes remain in it.
        out.DisposePtr();
        return eNoErr;
    }
    return out.Assign(data.GetPtr(), data.GetPtrSize()) == eNoErr ? eNoErr : eMemNewFailed;
}

// Copies the data into the caller's buffer, inflating it first if it is compressed. size is the
// room in the buffer, which may be larger than the data; the number of bytes written is not
// reported. Endianity has an effect on compressed data only.
int CPresetInfo::GetPluginSpecificData(sPluginSpecific* block, void* buffer, uint32_t size,
                                       EEndianityCorrection endianity)
{
    if (!block)
        return ePluginSpecifcNotExisting;
    const Utils::ZCStMemObj& data = block->GetData();
    if (block->GetDataType() == eCompressedBase64) {
        if (!buffer && size != 0)
            return eMemNullPointer;
        // On entry length tells zlib the room available, and on return how many bytes were
        // inflated.
        uLongf length = size;
        // Gives zlib a real address to point at when the caller passes no buffer and a size of 0.
        Bytef empty = 0;
        const int z =
            uncompress(buffer ? static_cast<Bytef*>(buffer) : &empty, &length,
                       reinterpret_cast<const Bytef*>(data.GetPtr() ? data.GetPtr() : ""), uLong(data.GetPtrSize()));
        if (z == Z_BUF_ERROR)
            return eBuffSizeToSmall;
        if (z == Z_MEM_ERROR)
            return eMemNewFailed;
        if (z != Z_OK)
            return ePresetFileProblem;
        // Only the words inflated: bytes of the caller's buffer past them are not the data.
        if (endianity == eSwapEndianity) {
            char* bytes = static_cast<char*>(buffer);
            // Reverses each whole group of four bytes, so 01 02 03 04 becomes 04 03 02 01. With 10
            // bytes inflated, the groups at 0 and 4 are swapped and the last two bytes stay as
            // they are.
            for (uLongf i = 0; i + 4 <= length; i += 4) {
                std::swap(bytes[i], bytes[i + 3]);
                std::swap(bytes[i + 1], bytes[i + 2]);
            }
        }
        return eNoErr;
    }
    // Checked before anything is copied, so a buffer that is too small is left unchanged.
    if (size < data.GetPtrSize())
        return eBuffSizeToSmall;
    if (!data.Empty()) {
        if (!buffer)
            return eMemNullPointer;
        std::memcpy(buffer, data.GetPtr(), data.GetPtrSize());
    }
    return eNoErr;
}

// Like the other _Index and _Tag readers below, this only finds the block and leaves the type
// check and the copying to the static overload for the output type.
int CPresetInfo::GetPluginSpecificData_Index(int32_t index, XML::CXMLElement*& out, EPluginSetup setup) const
{
    sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    return block ? GetPluginSpecificData(block, out) : ePluginSpecifcNotExisting;
}

int CPresetInfo::GetPluginSpecificData_Index(int32_t index, ZCFixedStringBase& out, EPluginSetup setup) const
{
    sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    return block ? GetPluginSpecificData(block, out) : ePluginSpecifcNotExisting;
}

int CPresetInfo::GetPluginSpecificData_Index(int32_t index, Utils::ZCStMemObj& out, EPluginSetup setup) const
{
    sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    return block ? GetPluginSpecificData(block, out) : ePluginSpecifcNotExisting;
}

int CPresetInfo::GetPluginSpecificData_Index(int32_t index, void* buffer, uint32_t size, EPluginSetup setup,
                                             EEndianityCorrection endianity) const
{
    sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    return block ? GetPluginSpecificData(block, buffer, size, endianity) : ePluginSpecifcNotExisting;
}

// With an ID, the search takes the last matching block of the record.
int CPresetInfo::GetPluginSpecificData_Tag(int32_t tagID, XML::CXMLElement*& out, EPluginSetup setup) const
{
    sPluginSpecific* block = FindPluginSpecific_Tag(tagID, setup);
    return block ? GetPluginSpecificData(block, out) : ePluginSpecifcNotExisting;
}

int CPresetInfo::GetPluginSpecificData_Tag(int32_t tagID, ZCFixedStringBase& out, EPluginSetup setup) const
{
    sPluginSpecific* block = FindPluginSpecific_Tag(tagID, setup);
    return block ? GetPluginSpecificData(block, out) : ePluginSpecifcNotExisting;
}

int CPresetInfo::GetPluginSpecificData_Tag(int32_t tagID, void* buffer, uint32_t size, EPluginSetup setup,
                                           EEndianityCorrection endianity) const
{
    sPluginSpecific* block = FindPluginSpecific_Tag(tagID, setup);
    return block ? GetPluginSpecificData(block, buffer, size, endianity) : ePluginSpecifcNotExisting;
}

int CPresetInfo::GetPluginSpecificData_Tag(const char* tagName, ZCFixedStringBase& out, EPluginSetup setup) const
{
    sPluginSpecific* block = FindPluginSpecific_Tag(tagName, setup);
    return block ? GetPluginSpecificData(block, out) : ePluginSpecifcNotExisting;
}

// Has no endianity parameter: inflated data is handed out in the byte order in which it was
// stored.
int CPresetInfo::GetPluginSpecificData_Tag(const char* tagName, void* buffer, uint32_t size, EPluginSetup setup) const
{
    sPluginSpecific* block = FindPluginSpecific_Tag(tagName, setup);
    return block ? GetPluginSpecificData(block, buffer, size, eNoEndianityCorrection) : ePluginSpecifcNotExisting;
}

// An empty string stands for a missing block; there is no error code to tell it from an empty
// name.
ZCFixedString<255> CPresetInfo::GetPluginSpecificName_Index(int32_t index, EPluginSetup setup) const
{
    const sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    return block ? ZCFixedString<255>(block->GetTagName()) : ZCFixedString<255>();
}

ZCFixedString<255> CPresetInfo::GetPluginSpecificName_Tag(int32_t tagID, EPluginSetup setup) const
{
    const sPluginSpecific* block = FindPluginSpecific_Tag(tagID, setup);
    return block ? ZCFixedString<255>(block->GetTagName()) : ZCFixedString<255>();
}

ZCFixedString<255> CPresetInfo::GetPluginSpecificMenuItemString_Index(int32_t index, EPluginSetup setup) const
{
    const sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    return block ? ZCFixedString<255>(block->GetMenuItemString()) : ZCFixedString<255>();
}

// Returns an empty value if there is no such block.
ZCFixedString<1023> CPresetInfo::GetPluginSpecificDescriptor_Index(const char* name, int32_t index,
                                                                   EPluginSetup setup) const
{
    ZCFixedString<1023> value;
    if (const sPluginSpecific* block = FindPluginSpecific_Index(index, setup))
        block->GetDescriptor(name, value);
    return value;
}

ZCFixedString<1023> CPresetInfo::GetPluginSpecificDescriptor_Tag(const char* name, int32_t tagID,
                                                                 EPluginSetup setup) const
{
    ZCFixedString<1023> value;
    if (const sPluginSpecific* block = FindPluginSpecific_Tag(tagID, setup))
        block->GetDescriptor(name, value);
    return value;
}

int CPresetInfo::SetPluginSpecificMenuItemString_Index(int32_t index, const char* text, EPluginSetup setup)
{
    sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    if (!block)
        return ePluginSpecifcNotExisting;
    block->SetMenuItemString(text);
    return eNoErr;
}

// Maps tag names to positions for FindPluginSpecific_Index. With tags A, B, A the result is A to 2
// and B to 1, because a later block overwrites an earlier one, while the search by name finds the
// first A. Without memory the map is empty, and the positions are out of date once a block is
// removed.
CPresetInfo::IndexMap CPresetInfo::GetPluginSpecificIndexMap(EPluginSetup setup) const
{
    return Detail::NoThrow(IndexMap(), [&] {
        IndexMap map;
        if (const sPresetData* record = GetSetupPresetData(setup)) {
            for (std::size_t i = 0; i < record->m_PluginSpecific.size(); ++i)
                map[record->m_PluginSpecific[i]->GetTagName()] = int32_t(i);
        }
        return map;
    });
}

// Finds the block by position in the first fitting record, then takes its pointer out of all
// records that fit the setup before deleting it, so none of them keeps a dead pointer.
int CPresetInfo::RemovePluginSpecificData(int32_t index, EPluginSetup setup)
{
    sPluginSpecific* block = FindPluginSpecific_Index(index, setup);
    if (!block)
        return eDeletePluginSpecifcFailed;
    bool exact = true;
    for (sPresetData* record : m_PresetData) {
        if (!record || (record->m_Setup != setup && record->m_Setup != eCurrentSetup))
            continue;
        auto& blocks = record->m_PluginSpecific;
        const auto before = blocks.size();
        if (std::find(blocks.begin(), blocks.end(), block) == blocks.end())
            continue;
        blocks.erase(std::remove(blocks.begin(), blocks.end(), block), blocks.end());
        // One entry less is the expected case. More means the record listed the block repeatedly;
        // it is still removed, but the result is eDeletePluginSpecifcFailed.
        if (before - blocks.size() != 1)
            exact = false;
    }
    // A block listed more than once is still one block: deleted once.
    delete block;
    return exact ? eNoErr : eDeletePluginSpecifcFailed;
}

// A separator or title as the first argument matches nothing, not even itself.
bool CPresetInfo::IsSamePresetName(const CPresetInfo& a, const CPresetInfo& b)
{
    return a.m_Name == b.m_Name && !a.IsSeperator() && !a.IsDummyTitle();
}

// Identity is resource, name and file info; the preset index does not count, so a renumbered
// preset is still the same one. With withData, the records are also compared pair by pair in list
// order.
bool CPresetInfo::IsSamePreset(const CPresetInfo& a, const CPresetInfo& b, bool withData)
{
    if (a.m_ResID != b.m_ResID || a.m_ResourceType != b.m_ResourceType || a.m_Name != b.m_Name ||
        !(static_cast<const CPresetsFileInfo&>(a) == static_cast<const CPresetsFileInfo&>(b)))
        return false;
    if (!withData)
        return true;
    // Records past the shorter list have nothing to be compared with.
    if (a.m_PresetData.size() != b.m_PresetData.size())
        return false;
    for (std::size_t i = 0; i < a.m_PresetData.size(); ++i) {
        const sPresetData* x = a.m_PresetData[i];
        const sPresetData* y = b.m_PresetData[i];
        // Two null records count as equal, a null and a real one as different.
        if (x != y && (!x || !y || !sPresetData::IsSameData(*x, *y)))
            return false;
    }
    return true;
}

bool CPresetInfo::IsSameSpecificPreset(const CPresetInfo& a, const CPresetInfo& b)
{
    // A non-empty a and equal counts mean that b has records too, which front() below depends on.
    if (a.m_PresetData.empty() || a.m_PresetData.size() != b.m_PresetData.size())
        return false;
    // Only b's first block is compared with; without one no comparison can succeed.
    const sPresetData* bFirst = b.m_PresetData.front();
    const sPluginSpecific* target =
        bFirst && !bFirst->m_PluginSpecific.empty() ? bFirst->m_PluginSpecific.front() : nullptr;
    bool failed = false;
    for (const sPresetData* record : a.m_PresetData) {
        if (!record || record->m_PluginSpecific.empty())
            return !failed;
        for (const sPluginSpecific* block : record->m_PluginSpecific) {
            if (target && *block == *target)
                return true;
        }
        failed = true;
    }
    return false;
}

// The list owns its presets: each is deleted with its records and blocks, so pointers taken from
// the list are dead afterwards. The empty list can be filled again.
void ClearPresetInfoPtrVec(PresetInfoPtrVec& list)
{
    for (CPresetInfo* preset : list)
        delete preset;
    list.clear();
}

} // namespace Preset
TOLVA_END_NAMESPACE
