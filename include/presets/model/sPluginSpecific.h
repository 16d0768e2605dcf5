#pragma once
// A plug-in's own data stored with one setup of a preset: typed bytes, an XML
// object or text, with descriptors, optionally kept in a data file beside the
// preset and mirrored as raw bytes into a cache file.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCStMemObj.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLable.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

enum EPluginSpecificDataTypes : int32_t {
    eNoData = 0,
    eBufferDouble = 1,
    eBufferFloat = 2,
    eBufferLong = 3,
    eBufferString = 4,
    eCompressedBase64 = 5,
    eXMLObject = 6,
    eCharacterData = 7,
};

// Bit numbers of a block's flags.
enum EPluginSpecificFlags : int32_t {
    eLoadWithParams = 0,
};

enum EEndianityCorrection : int32_t {
    eNoEndianityCorrection = 0,
    eSwapEndianity = 1, // swap the bytes of every whole 32-bit word
};

// The XML name of a data type ("Unknown" for other values) and back (0 for an unknown name).
TOLVA_API const char* PluginSpecificDataTypeName(int32_t type);
TOLVA_API EPluginSpecificDataTypes PluginSpecificDataTypeFromName(const char* name);

// Same name, text, CDATA flag and attributes, and equal children in order.
TOLVA_API bool IsSameXMLElementTree(const XML::CXMLElement* a, const XML::CXMLElement* b);

// True when the bytes can stand as XML text: valid UTF-8 without control
// characters other than tab, line feed and carriage return.
TOLVA_API bool IsXMLTextCompatible(const void* bytes, uint32_t size);

class CPresetInfo;

struct TOLVA_API sPluginSpecific : public CXMLable {
    using DescriptorPair = ZCFixedStringPair<63, 1023>;
    using DescriptorVec = std::vector<DescriptorPair>;

    // Storage bits.
    static constexpr uint32_t kCached = 0x1;
    static constexpr uint32_t kInDataFile = 0x2;
    static constexpr uint32_t kReadOnFirstUse = 0x4;

    struct TOLVA_API FCompareToDescriptorName {
        explicit FCompareToDescriptorName(const char* name) : m_Name(name) {}
        virtual ~FCompareToDescriptorName();
        bool operator()(const DescriptorPair& pair) const { return pair.first == m_Name; }
        ZCFixedString<1023> m_Name;
    };

    sPluginSpecific();
    // Type 5 compresses the bytes, type 6 takes data as an XML::CXMLElement* and owns it,
    // other types copy size bytes.
    sPluginSpecific(const void* data, uint32_t size, const char* tagName, int32_t tagID, EPluginSpecificDataTypes type,
                    EEndianityCorrection endianity = eNoEndianityCorrection);
    sPluginSpecific(const sPluginSpecific& other);
    sPluginSpecific& operator=(const sPluginSpecific& other);
    // A whole copy or -4001.
    static int Clone(const sPluginSpecific& source, sPluginSpecific*& out);
    ~sPluginSpecific() override;

    // Same tag name, tag id and data type.
    bool operator==(const sPluginSpecific& other) const;
    static bool IsSameData(const sPluginSpecific& a, const sPluginSpecific& b);

    // Appends; a name already present keeps its value.
    void AddDescriptor(const char* name, const ZCFixedStringBase& value);
    void AddDescriptor(const char* name, const char* value);
    // Appends the pairs in order under the same rule, also among the pairs;
    // 0 or eMemNewFailed (then a part may be appended).
    int AddDescriptors(DescriptorVec&& pairs);
    bool GetDescriptor(const char* name, ZCFixedStringBase& out) const;
    const DescriptorVec& GetDescriptorMap() const { return m_Descriptors; }

    int32_t GetID() const { return m_TagID; }
    void SetID(int32_t id) { m_TagID = id; }
    EPluginSpecificDataTypes GetDataType() const { return m_DataType; }
    uint32_t GetDataSize() const { return m_Data.GetPtrSize(); }
    XML::CXMLElement* GetXMLData() const { return m_XMLObject; }
    const ZCFixedString<63>& GetTagName() const { return m_TagName; }
    void SetTagName(const char* name) { m_TagName = name; }
    const ZCFixedString<63>& GetMenuItemString() const { return m_MenuItemString; }
    void SetMenuItemString(const char* text) { m_MenuItemString = text; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlag(EPluginSpecificFlags flag) { m_Flags |= 1u << flag; }
    uint32_t GetStorageFlags() const { return m_StorageFlags; }
    bool LoadData() const { return m_LoadData; }
    void SetLoadData(bool on) { m_LoadData = on; }
    void SetCacheFilePath(const FM::ZCStPath& path) { m_Path = path; }
    const FM::ZCStPath& GetCacheFilePath() const { return m_Path; }

    // Data stored for first use are read from the data file when still empty.
    Utils::ZCStMemObj& GetData();

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    // The same with the result of reading or writing the data.
    int ReadFromXMLWithStatus(const XML::CXMLElement* element);
    XML::CXMLElement* WriteToXMLWithStatus(XML::CXMLElement* element, int& status) const;

protected:
    void ReadFromXML_MetaData(const XML::CXMLElement* element);
    int ReadFromXML_Data(const XML::CXMLElement* element);
    int ReadFromXML_One_Data(const XML::CXMLElement* dataElement);
    int ReadDataFromXMLElement(const XML::CXMLElement* dataElement);
    int ReadDataFromTextFile(const FM::ZCStPath& path);
    int ReadDataFromBinaryFile(const FM::ZCStPath& path);
    int WriteDataToTextFile(const FM::ZCStPath& path) const;
    void WriteToXML_Data(XML::CXMLElement* dataElement) const;
    void WriteToXML_MetaData(XML::CXMLElement* element) const;
    bool IsDataTypeReadableFromTextFile() const;
    bool IsDataTypeSuitableForCaching() const;

    // Paths named from the preset file; -1017 for a name that is not one plain
    // leaf or that resolves outside its folder.
    int GetDataFilePath(FM::ZCStPath& out) const;
    int GetCacheFilePathOfData(FM::ZCStPath& out) const;

private:
    friend class CPresetInfo;
    friend struct sPresetData;
    // zlib stream of the bytes at level 9, words swapped first on request; -4001 on failure.
    static int Compress(const void* data, uint32_t size, EEndianityCorrection endianity, Utils::ZCStMemObj& out);
    int CopyFrom(const sPluginSpecific& other);

    uint32_t m_Flags = 0;
    ZCFixedString<63> m_TagName;
    ZCFixedString<63> m_MenuItemString;
    int32_t m_TagID = -1;
    EPluginSpecificDataTypes m_DataType = eNoData;
    Utils::ZCStMemObj m_Data;
    XML::CXMLElement* m_XMLObject = nullptr;
    DescriptorVec m_Descriptors;
    bool m_LoadData = false;
    uint32_t m_StorageFlags = 0;
    ZCFixedString<63> m_DataFileName;
    ZCFixedString<63> m_CacheName;
    FM::ZCStPath m_Path;
};

} // namespace Preset
TOLVA_END_NAMESPACE
