/*
 * Holds one tagged block of preset data: its metadata, its named text descriptors and a payload
 * kept either as bytes in m_Data or as an element tree in m_XMLObject. Reading takes the metadata
 * first, because the data type and storage flags found there decide whether the payload comes from
 * the XML element, a sibling data file or a cache file, and whether it waits for the first
 * GetData. Writing puts the metadata in the element and the payload either beside it or in the
 * data file. File names are formed from m_Path, so that path must be set before either direction.
 */
#include "presets/model/sPluginSpecific.h"

#include "files/ZCStFile.h"
#include "foundation/ZCBase64.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLValueConversions.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

// Indexed by the data type value, so the order must follow the enum. The same names are written to
// the DataType attribute, and a preset with a name not found here loads as eNoData.
const char* const kTypeNames[] = {"NoData",       "BufferDouble",     "BufferFloat", "BufferLong",
                                  "BufferString", "CompressedBase64", "XMLObject",   "CharacterData"};

// Reverses each 4-byte word in place: 01 02 03 04 becomes 04 03 02 01. Trailing bytes that do not
// fill a word stay as they are, such as the last 2 of 10.
void SwapWords(char* bytes, uint32_t size)
{
    for (uint32_t i = 0; i + 4 <= size; i += 4) {
        std::swap(bytes[i], bytes[i + 3]);
        std::swap(bytes[i + 1], bytes[i + 2]);
    }
}

// One plain leaf: no separators, not a folder reference.
bool IsPlainLeaf(const ZCFixedStringBase& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // Both separators are refused on every platform. An embedded zero is refused too, since
    // FormSibling passes the name on as a C string, which would end there.
    for (const char* c = name.begin(); c != name.end(); ++c) {
        if (*c == '/' || *c == '\\' || *c == '\0')
            return false;
    }
    return true;
}

// The file must resolve to an entry of its own folder: a link placed under the
// name may not lead elsewhere.
int ConfineToFolder(const FM::ZCStPath& file)
{
    return Detail::NoThrowCode([&] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path path(file.GetPosixPathString().c_str());
        // weakly_canonical resolves links in the part of the path that exists and accepts a
        // missing rest, so a data file that has not been written yet can pass.
        const fs::path folder = fs::weakly_canonical(path.parent_path(), ec);
        if (ec)
            return eFMWrongParameters;
        const fs::path resolved = fs::weakly_canonical(path, ec);
        // The file name is compared as well as the folder, so a link to another file in the same
        // folder is also refused.
        if (ec || resolved.parent_path() != folder || resolved.filename() != path.filename())
            return eFMWrongParameters;
        return eNoErr;
    });
}

int FormSibling(const FM::ZCStPath& preset, const ZCFixedStringBase& name, const char* extension, FM::ZCStPath& out)
{
    if (!IsPlainLeaf(name) || !preset.IsValid())
        return eFMWrongParameters;
    // The leading ../ steps from the preset file up to its folder. With a base of Lead, a name of
    // d1 and the extension data, the relative path is ../Lead.d1.data.
    ZCFixedString<1023> relative("../");
    relative << preset.GetBase() << "." << name << "." << extension;
    FM::ZCStPath path(preset, relative.c_str());
    if (!path.IsValid())
        return eFMWrongParameters;
    out = path;
    return eNoErr;
}

// Replaces the bytes in data with those of the vector; an empty vector leaves data empty. A failed
// Assign becomes an exception, so callers have to run inside Detail::NoThrowCode to get an error
// code.
template <typename T> void ValuesToBytes(const std::vector<T>& values, Utils::ZCStMemObj& data)
{
    data.DisposePtr();
    if (!values.empty() && data.Assign(values.data(), uint32_t(values.size() * sizeof(T))) != eNoErr)
        throw std::bad_alloc();
}

// Bytes at the end that do not make a whole value are left out: 20 bytes give 2 doubles. memcpy is
// used because the byte buffer need not be aligned for T.
template <typename T> std::vector<T> BytesToValues(const Utils::ZCStMemObj& data)
{
    std::vector<T> values(data.GetPtrSize() / sizeof(T));
    if (!values.empty())
        std::memcpy(values.data(), data.GetPtr(), values.size() * sizeof(T));
    return values;
}

template <typename T> void ReadStreamValues(const char* text, uint32_t size, Utils::ZCStMemObj& data)
{
    std::istringstream stream(std::string(text ? text : "", size));
    // The classic locale keeps the point as decimal sign, whatever the global locale is.
    stream.imbue(std::locale::classic());
    std::vector<T> values;
    T value;
    // Reading stops without an error at the first text that is no number: "1 2 x 3" gives 1 and 2.
    while (stream >> value)
        values.push_back(value);
    ValuesToBytes(values, data);
}

template <typename T> void WriteStreamValues(const Utils::ZCStMemObj& data, std::string& text)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    // Enough digits that every value reads back unchanged.
    if constexpr (std::is_floating_point_v<T>)
        stream.precision(std::numeric_limits<T>::max_digits10);
    for (T value : BytesToValues<T>(data))
        stream << value << '\n';
    text = stream.str();
}

// The text of the data in a data file or in the "Data" element.
void DataToText(int32_t type, const Utils::ZCStMemObj& data, const XML::CXMLElement* object, bool file,
                std::string& text)
{
    text.clear();
    // The numeric types produce text only for a data file. For the "Data" element they leave it
    // empty, because WriteToXML_Data writes them through the XML vector functions.
    switch (type) {
    case eBufferDouble:
        if (file)
            WriteStreamValues<double>(data, text);
        break;
    case eBufferFloat:
        if (file)
            WriteStreamValues<float>(data, text);
        break;
    case eBufferLong:
        if (file)
            WriteStreamValues<int32_t>(data, text);
        break;
    case eBufferString:
    case eCharacterData:
        text.assign(data.GetPtr() ? data.GetPtr() : "", data.GetPtrSize());
        break;
    case eCompressedBase64:
        ZCBase64::Encode(data.GetPtr(), data.GetPtrSize(), text);
        break;
    case eXMLObject:
        if (object)
            XML::WriteXMLToString(text, object, false, true, 0);
        break;
    default:
        break;
    }
}

// The parent owns the child from here on, also when it cannot take it.
XML::CXMLElement* AddChild(XML::CXMLElement* parent, XML::CXMLElement* child)
{
    // The pointer is released only after push_back has returned, so an exception there frees the
    // child.
    std::unique_ptr<XML::CXMLElement> owned(child);
    parent->push_back(owned.get());
    return owned.release();
}

bool IsContinuation(unsigned char c)
{
    // UTF-8 continuation bytes have 10 as their top two bits, which is the range 0x80 to 0xBF.
    return (c & 0xC0) == 0x80;
}

} // namespace

// A value outside the table gives "Unknown", which PluginSpecificDataTypeFromName turns into
// eNoData.
const char* PluginSpecificDataTypeName(int32_t type)
{
    return type >= 0 && type <= eCharacterData ? kTypeNames[type] : "Unknown";
}

EPluginSpecificDataTypes PluginSpecificDataTypeFromName(const char* name)
{
    for (int32_t i = 0; i <= eCharacterData; ++i) {
        if (name && std::strcmp(name, kTypeNames[i]) == 0)
            return EPluginSpecificDataTypes(i);
    }
    return eNoData;
}

// Compares name, text, CDATA mark, attributes and children, recursively and in order, so the same
// children in another order count as different. Two null pointers are equal; one null is not equal
// to an element.
bool IsSameXMLElementTree(const XML::CXMLElement* a, const XML::CXMLElement* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    if (a->GetName() != b->GetName() || a->GetText() != b->GetText() || a->IsCDATA() != b->IsCDATA() ||
        a->GetAttribString() != b->GetAttribString() || a->size() != b->size())
        return false;
    for (std::size_t i = 0; i < a->size(); ++i) {
        if (!IsSameXMLElementTree((*a)[i], (*b)[i]))
            return false;
    }
    return true;
}

// Tells whether the bytes are valid UTF-8 made only of characters that XML text may hold. A null
// pointer passes only with a size of 0.
bool IsXMLTextCompatible(const void* bytes, uint32_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(bytes);
    if (!p)
        return size == 0;
    const unsigned char* end = p + size;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            // Tab, line feed and carriage return are the only control characters below 0x20 that
            // XML 1.0 allows.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                return false;
            ++p;
            continue;
        }
        int extra = 0;
        uint32_t code = 0;
        // The lead byte gives the number of bytes that follow and the top bits of the code point.
        // 0xC0 and 0xC1 could start only overlong forms, bytes from 0xF5 up would pass U+10FFFF,
        // and 0x80 to 0xBF cannot lead, so all of these reach the final refusal.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and all its followers must lie before the end: a lead of 0xF0 needs 3 more
        // bytes, so it is refused when only 3 are left including itself.
        if (end - p <= extra)
            return false;
        for (int i = 1; i <= extra; ++i) {
            if (!IsContinuation(p[i]))
                return false;
            // Each follower adds six bits: E2 82 AC starts with 0x2, becomes 0x82 and ends as
            // 0x20AC, the euro sign.
            code = (code << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates, code points past U+10FFFF and the two non-characters XML excludes.
        if ((extra == 2 && code < 0x800) || (extra == 3 && (code < 0x10000 || code > 0x10FFFF)) ||
            (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF)
            return false;
        p += extra + 1;
    }
    return true;
}

sPluginSpecific::FCompareToDescriptorName::~FCompareToDescriptorName() = default;

sPluginSpecific::sPluginSpecific() = default;

// The type decides what data points to. For eXMLObject it is a CXMLElement made with new, which
// this object owns from here on; for eCompressedBase64 it is the plain bytes, which are compressed
// here; for the other types it is the bytes to store. The tag name also serves as the first menu
// text.
sPluginSpecific::sPluginSpecific(const void* data, uint32_t size, const char* tagName, int32_t tagID,
                                 EPluginSpecificDataTypes type, EEndianityCorrection endianity)
    : m_TagName(tagName), m_MenuItemString(tagName), m_TagID(tagID), m_DataType(type)
{
    if (!data)
        return;
    if (type == eCompressedBase64)
        Compress(data, size, endianity, m_Data);
    else if (type == eXMLObject)
        m_XMLObject = static_cast<XML::CXMLElement*>(const_cast<void*>(data));
    else
        m_Data.Assign(data, size);
}

sPluginSpecific::sPluginSpecific(const sPluginSpecific& other) : CXMLable(other)
{
    CopyFrom(other);
}

sPluginSpecific& sPluginSpecific::operator=(const sPluginSpecific& other)
{
    // A self-copy must not reach CopyFrom, which deletes the element tree before it copies the
    // other one.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

sPluginSpecific::~sPluginSpecific()
{
    delete m_XMLObject;
}

int sPluginSpecific::CopyFrom(const sPluginSpecific& other)
{
    m_Flags = other.m_Flags;
    m_TagName = other.m_TagName;
    m_MenuItemString = other.m_MenuItemString;
    m_TagID = other.m_TagID;
    m_DataType = other.m_DataType;
    m_Data = other.m_Data;
    m_LoadData = other.m_LoadData;
    m_StorageFlags = other.m_StorageFlags;
    m_DataFileName = other.m_DataFileName;
    m_CacheName = other.m_CacheName;
    m_Path = other.m_Path;
    // The pointer is set to null before the allocation below, so that a failure there does not
    // leave a deleted tree for the destructor to delete again.
    delete m_XMLObject;
    m_XMLObject = nullptr;
    // Without memory the copy keeps what it could take and says so.
    int err = Detail::NoThrowCode([&] {
        m_Descriptors = other.m_Descriptors;
        if (other.m_XMLObject)
            m_XMLObject = new XML::CXMLElement(*other.m_XMLObject);
        return eNoErr;
    });
    // Assigning the byte buffer gives no status, so a copy that ran out of memory is recognised by
    // its different size.
    if (err == eNoErr && m_Data.GetPtrSize() != other.m_Data.GetPtrSize())
        err = eMemNewFailed;
    return err;
}

// out is set only on success and then belongs to the caller. A partial copy is freed by the
// unique_ptr.
int sPluginSpecific::Clone(const sPluginSpecific& source, sPluginSpecific*& out)
{
    return Detail::NoThrowCode([&] {
        std::unique_ptr<sPluginSpecific> copy(new sPluginSpecific);
        if (int err = copy->CopyFrom(source))
            return err;
        out = copy.release();
        return eNoErr;
    });
}

// Fills out with the zlib stream of the input. out is emptied first and set again only at the very
// end, so it is empty after any failure.
int sPluginSpecific::Compress(const void* data, uint32_t size, EEndianityCorrection endianity, Utils::ZCStMemObj& out)
{
    out.DisposePtr();
    // Leaves room for input that grows when compressed: 1000 bytes get 1000 + 10 + 12 = 1022. The
    // sum is made in 64 bits, so that a size near the 32-bit limit is refused and does not wrap to
    // a small buffer.
    const uint64_t capacity = uint64_t(size) + size / 100 + 12;
    if (capacity > std::numeric_limits<uint32_t>::max())
        return eMemNewFailed;
    Utils::ZCStMemObj source;
    const void* input = data;
    // The caller's bytes are const, so the words are swapped in a copy. Below 4 bytes there is no
    // whole word to swap.
    if (endianity == eSwapEndianity && size >= 4) {
        if (source.Assign(data, size) != eNoErr)
            return eMemNewFailed;
        SwapWords(source.GetPtr(), size);
        input = source.GetPtr();
    }
    Utils::ZCStMemObj buffer{uint32_t(capacity)};
    // The constructor returns no status; a failed allocation shows as a size other than the one
    // asked for.
    if (buffer.GetPtrSize() != capacity)
        return eMemNewFailed;
    buffer.Memset(0);
    uLongf length = uLongf(capacity);
    // length goes in as the room available and comes back as the bytes used, to which the buffer
    // is then cut. 9 is the strongest compression level of zlib.
    if (compress2(reinterpret_cast<Bytef*>(buffer.GetPtr()), &length, static_cast<const Bytef*>(input), uLong(size),
                  9) != Z_OK)
        return eMemNewFailed;
    if (buffer.ResizePtr(uint32_t(length)) != eNoErr)
        return eMemNewFailed;
    out.TakeOver(buffer);
    return eNoErr;
}

// Equality means the same tag name, tag ID and type only. IsSameData compares the contents as
// well.
bool sPluginSpecific::operator==(const sPluginSpecific& other) const
{
    return m_TagName == other.m_TagName && m_TagID == other.m_TagID && m_DataType == other.m_DataType;
}

bool sPluginSpecific::IsSameData(const sPluginSpecific& a, const sPluginSpecific& b)
{
    if (a.m_TagName != b.m_TagName || a.m_MenuItemString != b.m_MenuItemString || a.m_TagID != b.m_TagID ||
        a.m_DataType != b.m_DataType || a.m_Data.GetPtrSize() != b.m_Data.GetPtrSize() ||
        a.m_Descriptors.size() != b.m_Descriptors.size())
        return false;
    // Descriptors are compared by position, so the same pairs in another order count as different.
    for (std::size_t i = 0; i < a.m_Descriptors.size(); ++i) {
        if (a.m_Descriptors[i].first != b.m_Descriptors[i].first ||
            a.m_Descriptors[i].second != b.m_Descriptors[i].second)
            return false;
    }
    // Types outside this range carry no payload, so equal metadata and descriptors are enough.
    if (a.m_DataType < eBufferDouble || a.m_DataType > eCharacterData)
        return true;
    if (a.m_DataType == eXMLObject)
        return IsSameXMLElementTree(a.m_XMLObject, b.m_XMLObject);
    // The sizes are known to be equal from the first test. The check for zero keeps memcmp away
    // from the pointers of empty buffers.
    return a.m_Data.GetPtrSize() == 0 || std::memcmp(a.m_Data.GetPtr(), b.m_Data.GetPtr(), a.m_Data.GetPtrSize()) == 0;
}

void sPluginSpecific::AddDescriptor(const char* name, const ZCFixedStringBase& value)
{
    AddDescriptor(name, value.c_str());
}

void sPluginSpecific::AddDescriptor(const char* name, const char* value)
{
    ZCFixedString<63> key(name);
    // A name that is already present keeps its value; this method adds and does not overwrite.
    for (const DescriptorPair& pair : m_Descriptors) {
        if (pair.first == key)
            return;
    }
    Detail::NoThrowCode([&] {
        m_Descriptors.emplace_back(key, ZCFixedString<1023>(value));
        return eNoErr;
    });
}

int sPluginSpecific::AddDescriptors(DescriptorVec&& pairs)
{
    return Detail::NoThrowCode([&] {
        // Names by hash: a block of all parameters holds many descriptors.
        m_Descriptors.reserve(m_Descriptors.size() + pairs.size());
        // The views point at names stored in m_Descriptors, so the reserve above is required:
        // without it a push_back could move the pairs and leave the views dangling.
        std::unordered_set<std::string_view> names;
        names.reserve(m_Descriptors.size() + pairs.size());
        for (const DescriptorPair& pair : m_Descriptors)
            names.emplace(pair.first.c_str(), pair.first.size());
        for (DescriptorPair& pair : pairs) {
            if (names.count(std::string_view(pair.first.c_str(), pair.first.size())) != 0)
                continue;
            m_Descriptors.push_back(std::move(pair));
            // The name is taken from the stored pair, since the incoming one has been moved from.
            // Adding it also makes the first of two equal names within pairs win.
            names.emplace(m_Descriptors.back().first.c_str(), m_Descriptors.back().first.size());
        }
        return eNoErr;
    });
}

// When the name is missing, out keeps the text it had, so callers should clear it first or look at
// the result.
bool sPluginSpecific::GetDescriptor(const char* name, ZCFixedStringBase& out) const
{
    auto it = std::find_if(m_Descriptors.begin(), m_Descriptors.end(), FCompareToDescriptorName(name));
    if (it == m_Descriptors.end())
        return false;
    out = it->second;
    return true;
}

Utils::ZCStMemObj& sPluginSpecific::GetData()
{
    // Data marked for first use are fetched here when the buffer is still empty. No element is
    // needed, because ReadFromXML_MetaData sets the mark only for data kept in a file.
    if ((m_StorageFlags & kReadOnFirstUse) && m_Data.Empty())
        ReadFromXML_One_Data(nullptr);
    return m_Data;
}

bool sPluginSpecific::IsDataTypeReadableFromTextFile() const
{
    return m_DataType >= eBufferDouble && m_DataType <= eCharacterData;
}

bool sPluginSpecific::IsDataTypeSuitableForCaching() const
{
    // The cache file holds the bytes of m_Data. eXMLObject is left out because its content is in
    // m_XMLObject.
    return (m_DataType >= eBufferDouble && m_DataType <= eCompressedBase64) || m_DataType == eCharacterData;
}

int sPluginSpecific::GetDataFilePath(FM::ZCStPath& out) const
{
    int err = FormSibling(m_Path, m_DataFileName, "data", out);
    // out may already hold a path when ConfineToFolder refuses it, so it counts only if the result
    // is zero.
    return err ? err : ConfineToFolder(out);
}

int sPluginSpecific::GetCacheFilePathOfData(FM::ZCStPath& out) const
{
    FM::ZCStPath mirror;
    if (int err = FormSibling(m_Path, m_CacheName, "cache", mirror))
        return err;
    FM::ZCStCachePath cache(mirror);
    // An invalid path without an error code of its own still has to give a nonzero result, since
    // callers read zero as success.
    if (!cache.IsValid())
        return cache.GetError() ? cache.GetError() : eFMWrongParameters;
    out = cache;
    return ConfineToFolder(out);
}

void sPluginSpecific::ReadFromXML(const XML::CXMLElement* element)
{
    ReadFromXMLWithStatus(element);
}

int sPluginSpecific::ReadFromXMLWithStatus(const XML::CXMLElement* element)
{
    if (!element)
        return eMemNullPointer;
    return Detail::NoThrowCode([&] {
        ReadFromXML_MetaData(element);
        // The payload stays in its file for now; GetData reads it later.
        if (m_StorageFlags & kReadOnFirstUse)
            return eNoErr;
        return ReadFromXML_Data(element);
    });
}

// Fills the members from the attributes first and then from the child elements. DataType has to be
// known before the "Data" child is handled, because it decides whether a cache is allowed.
void sPluginSpecific::ReadFromXML_MetaData(const XML::CXMLElement* element)
{
    element->GetAttrib("TagName", m_TagName);
    if (!element->GetAttrib("MenuItemString", m_MenuItemString))
        m_MenuItemString = m_TagName;
    element->GetAttrib("TagID", m_TagID);
    ZCFixedString<63> type;
    if (element->GetAttrib("DataType", type))
        m_DataType = PluginSpecificDataTypeFromName(type.c_str());

    for (const XML::CXMLElement* child : *element) {
        const auto& name = child->GetName();
        // A child of any name inside "Flags" sets the flag; an empty "Flags" element does not
        // change it.
        if (name == "Flags") {
            if (!child->empty())
                m_Flags |= 1u << eLoadWithParams;
        } else if (name == "Descriptors" || name == "Ds") {
            // The list in the element replaces the descriptors held so far. Of equal names the
            // first is kept, as AddDescriptor skips the later ones.
            m_Descriptors.clear();
            for (const XML::CXMLElement* d : *child) {
                ZCFixedString<63> key;
                if (d->GetName() != "Descriptor" || !d->GetAttrib("Name", key))
                    continue;
                ZCFixedString<1023> value(d->GetText());
                // Text made only of digits, commas and points is taken for a number with a decimal
                // comma: "0,5" becomes "0.5", while "0,5 dB" has other characters and stays as it
                // is.
                if (!value.empty() && value.find_first_not_of("0123456789,.") == ZCFixedStringBase::npos)
                    value.replace(',', '.');
                AddDescriptor(key.c_str(), value);
            }
        } else if (name == "Data") {
            // Data and cache names are relative to the preset file, so without an existing file at
            // m_Path the storage flags are left alone.
            if (!m_Path.IsExist())
                continue;
            if (child->GetAttrib("file", m_DataFileName))
                m_StorageFlags |= kInDataFile;
            else
                m_StorageFlags &= ~kInDataFile;
            if (IsDataTypeSuitableForCaching()) {
                if (child->GetAttrib("cache", m_CacheName))
                    m_StorageFlags |= kCached;
                else
                    m_StorageFlags &= ~kCached;
            }
            // Reading on first use is considered only for data in a file, since the XML element is
            // not kept for later.
            if (m_StorageFlags & kInDataFile) {
                if (child->AttribExists("jit"))
                    m_StorageFlags |= kReadOnFirstUse;
                else
                    m_StorageFlags &= ~kReadOnFirstUse;
            }
        }
    }
}

int sPluginSpecific::ReadFromXML_Data(const XML::CXMLElement* element)
{
    // Loading switched off, a type without readable data and a missing "Data" element all count as
    // success.
    if (!m_LoadData || !IsDataTypeReadableFromTextFile())
        return eNoErr;
    const XML::CXMLElement* data = element->SubElement("Data");
    return data ? ReadFromXML_One_Data(data) : eNoErr;
}

// Works out the file paths, takes the cache if it is newer than its sources, and otherwise reads
// the source and writes the cache again. dataElement may be null when the data are in a file, as
// that branch does not use it.
int sPluginSpecific::ReadFromXML_One_Data(const XML::CXMLElement* dataElement)
{
    return Detail::NoThrowCode([&] {
        FM::ZCStPath dataPath, cachePath;
        if (m_StorageFlags & kInDataFile) {
            if (int err = GetDataFilePath(dataPath)) {
                // A refused path also drops the old bytes, so they cannot be mistaken for the data
                // just asked for.
                m_Data.DisposePtr();
                return err;
            }
        }
        bool rewriteCache = false;
        if (m_StorageFlags & kCached) {
            if (int err = GetCacheFilePathOfData(cachePath)) {
                m_Data.DisposePtr();
                return err;
            }
            rewriteCache = true;
            if (cachePath.IsExist()) {
                int64_t source = m_Path.GetFileLastWriteTime();
                if (m_StorageFlags & kInDataFile)
                    source = std::max(source, dataPath.GetFileLastWriteTime());
                // The cache must be strictly newer than both sources: with the preset at time 100,
                // the data file at 120 and the cache at 120, the source is read again. A cache
                // that cannot be read also falls through to the source.
                if (cachePath.GetFileLastWriteTime() > source && ReadDataFromBinaryFile(cachePath) == eNoErr)
                    return eNoErr;
            }
        }
        int err = eNoErr;
        if (m_StorageFlags & kInDataFile)
            err = ReadDataFromTextFile(dataPath);
        else if (!dataElement)
            return eMemNullPointer;
        else
            err = ReadDataFromXMLElement(dataElement);
        // A failed read leaves no cache behind that a later read would take as newer.
        if (err == eNoErr && rewriteCache && IsDataTypeSuitableForCaching())
            err = FM::WriteFileFromZCStMemObj(cachePath, m_Data);
        return err;
    });
}

int sPluginSpecific::ReadDataFromXMLElement(const XML::CXMLElement* dataElement)
{
    if (!IsDataTypeReadableFromTextFile())
        return eDataFormatNotSupported;
    const std::string& text = dataElement->GetText();
    switch (m_DataType) {
    case eBufferDouble: {
        std::vector<double> values;
        XML::ReadFromXML_Float_Vector<double>(dataElement, values);
        ValuesToBytes(values, m_Data);
        break;
    }
    case eBufferFloat: {
        std::vector<float> values;
        XML::ReadFromXML_Float_Vector<float>(dataElement, values);
        ValuesToBytes(values, m_Data);
        break;
    }
    case eBufferLong: {
        std::vector<int> values;
        XML::ReadFromXML_Int_Vector<int>(dataElement, values);
        ValuesToBytes(values, m_Data);
        break;
    }
    case eCompressedBase64: {
        std::vector<uint8_t> bytes;
        // Only the Base64 layer is removed. m_Data keeps the compressed bytes, which DataToText
        // encodes again on writing.
        ZCBase64::Decode(text, bytes);
        ValuesToBytes(bytes, m_Data);
        break;
    }
    case eXMLObject: {
        delete m_XMLObject;
        m_XMLObject = nullptr;
        // Text has precedence and is parsed as a document of its own, which is the form
        // WriteToXML_Data produces. Without text the first child element is copied.
        if (!text.empty()) {
            XML::CXMLElement* object = new XML::CXMLElement;
            XML::CXMLTreeBuilder builder(*object);
            int err = builder.BuildFromSingleBuffer(text.data(), text.size());
            // Stored whether or not the build succeeded, so the destructor frees the element in
            // both cases.
            m_XMLObject = object;
            return err;
        }
        if (!dataElement->empty()) {
            const XML::CXMLElement* first = (*dataElement)[0];
            if (first->GetName().empty())
                return eXMLElementMissing;
            // A copy is needed because the child still belongs to the element being read, while
            // m_XMLObject is deleted by this object.
            m_XMLObject = new XML::CXMLElement(*first);
        }
        break;
    }
    default: // 4 and 7: the text bytes
        if (text.empty())
            m_Data.DisposePtr();
        else if (m_Data.Assign(text.data(), uint32_t(text.size())) != eNoErr)
            return eMemNewFailed;
        break;
    }
    return eNoErr;
}

int sPluginSpecific::ReadDataFromTextFile(const FM::ZCStPath& path)
{
    Utils::ZCStMemObj file;
    // The old m_Data is still in place if the file cannot be read, as nothing has been converted
    // yet.
    if (int err = FM::ReadFileToZCStMemObj(path, file))
        return err;
    switch (m_DataType) {
    case eBufferDouble:
        ReadStreamValues<double>(file.GetPtr(), file.GetPtrSize(), m_Data);
        break;
    case eBufferFloat:
        ReadStreamValues<float>(file.GetPtr(), file.GetPtrSize(), m_Data);
        break;
    case eBufferLong:
        ReadStreamValues<int32_t>(file.GetPtr(), file.GetPtrSize(), m_Data);
        break;
    case eBufferString:
    case eCharacterData:
        // The text is the payload itself, so the file buffer is handed over and not copied.
        m_Data.TakeOver(file);
        break;
    case eCompressedBase64: {
        std::vector<uint8_t> bytes;
        ZCBase64::Decode(file.GetPtr() ? file.GetPtr() : "", file.GetPtrSize(), bytes);
        ValuesToBytes(bytes, m_Data);
        break;
    }
    default:
        break;
    }
    return eNoErr;
}

int sPluginSpecific::ReadDataFromBinaryFile(const FM::ZCStPath& path)
{
    return FM::ReadFileToZCStMemObj(path, m_Data);
}

int sPluginSpecific::WriteDataToTextFile(const FM::ZCStPath& path) const
{
    return Detail::NoThrowCode([&] {
        Utils::ZCStMemObj bytes;
        // True when the data are marked for first use and neither bytes nor a tree have arrived.
        // Writing from the empty members would then replace the data with an empty file.
        const bool unread = (m_StorageFlags & kReadOnFirstUse) && m_Data.Empty() && !m_XMLObject;
        FM::ZCStPath source;
        if (unread && GetDataFilePath(source) == eNoErr && source.IsExist()) {
            // Data never asked for are still only in their file: carry its bytes over.
            if (int err = FM::ReadFileToZCStMemObj(source, bytes))
                return err;
        } else {
            std::string text;
            if (IsDataTypeReadableFromTextFile())
                DataToText(m_DataType, m_Data, m_XMLObject, true, text);
            if (!text.empty() && bytes.Assign(text.data(), uint32_t(text.size())) != eNoErr)
                return eMemNewFailed;
        }
        // The bytes are complete in memory before the write starts, so path may be the same file
        // they were read from.
        return FM::WriteFileFromZCStMemObj(path, bytes);
    });
}

void sPluginSpecific::WriteToXML_MetaData(XML::CXMLElement* element) const
{
    element->AddAttrib("TagName", m_TagName.c_str());
    element->AddAttrib("MenuItemString", m_MenuItemString.c_str());
    element->AddAttrib("TagID", int(m_TagID));
    element->AddAttrib("DataType", PluginSpecificDataTypeName(m_DataType));
    // The element is written only when the flag is set, and its child matters:
    // ReadFromXML_MetaData ignores an empty "Flags".
    if (m_Flags & (1u << eLoadWithParams)) {
        XML::CXMLElement* flags = AddChild(element, new XML::CXMLElement("Flags", ""));
        AddChild(flags, new XML::CXMLElement("load_with_params", ""));
    }
    if (!m_Descriptors.empty()) {
        XML::CXMLElement* list = AddChild(element, new XML::CXMLElement("Descriptors", ""));
        for (const DescriptorPair& pair : m_Descriptors) {
            // Held by a unique_ptr until AddChild takes it, so an exception while the attribute is
            // added does not leak the element.
            std::unique_ptr<XML::CXMLElement> d(new XML::CXMLElement("Descriptor", pair.second.c_str()));
            d->AddAttrib("Name", pair.first.c_str());
            AddChild(list, d.release());
        }
    }
}

void sPluginSpecific::WriteToXML_Data(XML::CXMLElement* dataElement) const
{
    switch (m_DataType) {
    case eBufferDouble:
        XML::WriteToXML_Float_Vector(BytesToValues<double>(m_Data), dataElement);
        break;
    case eBufferFloat:
        XML::WriteToXML_Float_Vector(BytesToValues<float>(m_Data), dataElement);
        break;
    case eBufferLong:
        XML::WriteToXML_Int_Vector(BytesToValues<int>(m_Data), dataElement);
        break;
    case eBufferString:
    case eCompressedBase64:
    case eXMLObject:
    case eCharacterData: {
        std::string text;
        DataToText(m_DataType, m_Data, m_XMLObject, false, text);
        // Without a tree the "Data" element stays empty and gets no CDATA mark.
        if (m_DataType == eXMLObject && !m_XMLObject)
            break;
        dataElement->SetText(std::move(text));
        // Only eBufferString is written as ordinary text; Base64, the XML tree and character data
        // are marked as CDATA.
        dataElement->SetCDATA(m_DataType != eBufferString);
        break;
    }
    default:
        break;
    }
}

XML::CXMLElement* sPluginSpecific::WriteToXML(XML::CXMLElement* element) const
{
    int status = eNoErr;
    return WriteToXMLWithStatus(element, status);
}

// Adds the metadata and a "Data" child to element, which is returned in every case; success or
// failure is told by status alone.
XML::CXMLElement* sPluginSpecific::WriteToXMLWithStatus(XML::CXMLElement* element, int& status) const
{
    // Set before the test, so that the early return for a null element already carries the error.
    status = eMemNullPointer;
    if (!element)
        return element;
    status = Detail::NoThrowCode([&] {
        WriteToXML_MetaData(element);
        XML::CXMLElement* data = AddChild(element, new XML::CXMLElement("Data", ""));
        if (m_StorageFlags & kInDataFile)
            data->AddAttrib("file", m_DataFileName.c_str());
        if (m_StorageFlags & kCached)
            data->AddAttrib("cache", m_CacheName.c_str());
        // For data in a file the "Data" element carries just the names, and the payload goes to
        // the path formed from m_Path. If that fails, the metadata and the "Data" child have
        // already been added to element.
        if (m_StorageFlags & kInDataFile) {
            FM::ZCStPath path;
            if (int err = GetDataFilePath(path))
                return err;
            return WriteDataToTextFile(path);
        }
        WriteToXML_Data(data);
        return eNoErr;
    });
    return element;
}

} // namespace Preset
TOLVA_END_NAMESPACE
