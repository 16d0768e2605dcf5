/*
 * Reads, lists, writes, removes and converts presets kept as XML trees, either in an XML file, in
 * a resource of a container, inside a YAML wrapper or in a host's chunk. Reading fills a Document
 * first, then walks the root's children and hands those that suit the algorithm to the CPresetInfo
 * XML readers. Writing goes the other way: build a tree, turn it into text with DocumentText, and
 * only then touch the target, so a tree that fails to serialise leaves the file as it was. Status
 * codes are returned throughout, and the bodies that may throw run inside Detail::NoThrowCode or
 * their own catch block. Listed presets are raw pointers that the owner of the list must release.
 */
#include "presets/CPresetAPI.h"

#include "algorithm/CPublicAlg.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStRes.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/model/CPresetInfoXML.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLResource.h"

#include <yaml-cpp/yaml.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

// Stands in for a negative resource ID in LoadResource, and is the ID DetectFormat looks for when
// it decides whether a container holds presets.
constexpr int16_t kDefaultPresetsResID = 1000;
// New preset files: read and write for everyone the umask allows.
constexpr uint16_t kPresetFileMode = 0666;

// The query runs on a local copy, so callers that hold only a const reference can use it.
ZCFourCC AlgType(const CPublicAlg& alg)
{
    CPublicAlg facade(alg);
    return facade.GetAlgType();
}

ZCFourCC AlgSubType(const CPublicAlg& alg)
{
    CPublicAlg facade(alg);
    return facade.GetAlgSubType();
}

bool Contains(const std::vector<ZCFourCC>& codes, ZCFourCC code)
{
    for (ZCFourCC c : codes) {
        if (c == code)
            return true;
    }
    return false;
}

// One parsed document: a file, a chunk of text or a resource of a container.
struct Document {
    // Set when this code parsed the tree itself. For a resource it stays empty, because root then
    // points at an element obtained through container. Either way root is a borrowed pointer and
    // must not outlive the Document.
    std::unique_ptr<XML::CXMLElement> owned;
    std::unique_ptr<RM::ZCStResContainer> container;
    const XML::CXMLElement* root = nullptr;
};

// On a parse error root stays null, although owned already holds a partly built element. Callers
// must therefore go by the status or by IsValidRoot, not by owned.
int ParseText(const char* text, std::size_t size, Document& doc)
{
    doc.owned.reset(new XML::CXMLElement);
    XML::CXMLTreeBuilder builder(*doc.owned);
    const int err = builder.BuildFromSingleBuffer(text, size);
    if (err != eNoErr)
        return err;
    doc.root = doc.owned.get();
    return eNoErr;
}

int ParseFile(const FM::ZCStPath& path, Document& doc)
{
    doc.owned.reset(new XML::CXMLElement("PresetXMLTree", ""));
    XML::CXMLTreeBuilder builder(*doc.owned);
    const int err = builder.BuildFromFile(path);
    if (err != eNoErr)
        return err;
    doc.root = doc.owned.get();
    return eNoErr;
}

// The "Presets" XML resource of a container; the document lives as long as doc.
int LoadResource(const FM::ZCStPath& path, const char* type, int16_t id, Document& doc)
{
    doc.container.reset(new RM::ZCStResContainer(path));
    int err = eNoErr;
    // IsValid can report false without giving an error. That case still has to end as a failure,
    // so ePresetFileProblem takes the place of a zero code.
    if (!doc.container->IsValid(err))
        return err ? err : ePresetFileProblem;
    XML::CXMLElement* root = nullptr;
    // A negative id selects the default: -1 looks up resource 1000, while 1200 is used as it is.
    err = GetXMLResource(*doc.container, ZCResKey(type, id < 0 ? kDefaultPresetsResID : id), root);
    if (err != eNoErr)
        return err;
    doc.root = root;
    // A lookup that succeeds but yields no tree also counts as a bad preset file, so eNoErr here
    // means that root is not null.
    return root ? eNoErr : ePresetFileProblem;
}

// The null test has to come first: root is null after a failed load and also for a format that
// GetPresetList_XML has no loader for.
bool IsValidRoot(const Document& doc)
{
    int err = eNoErr;
    return doc.root && doc.root->IsValid(err);
}

// The document text as it goes to a file or a chunk; -7969 when a text of the
// tree could not stand in it, the write error of a block's data file first.
int DocumentText(const XML::CXMLElement& root, int treeStatus, std::string& text)
{
    // The status collected while the tree was built wins over everything else. Returning it before
    // any text is produced is what keeps callers from writing an incomplete document.
    if (treeStatus != eNoErr)
        return treeStatus;
    XML::CXMLTreeBuilder writer(const_cast<XML::CXMLElement&>(root));
    writer.WriteToString(text);
    // Even a tree with no presets has a root element to print, so an empty string is taken as a
    // failed allocation.
    if (text.empty())
        return eMemNewFailed;
    return eNoErr;
}

int WriteWhole(const FM::ZCStPath& path, const std::string& text, const ZCFileType& type)
{
    int err = FM::WriteFileFromBytes(path, text.data(), text.size(), kPresetFileMode);
    // The file type is set only once the bytes are written, and the returned status is that of the
    // write alone.
    if (err == eNoErr)
        FM::SetFileTypeInfo(path, type);
    return err;
}

// Returns an owning raw pointer, which callers put straight into a unique_ptr. The version
// attribute set here is the one the readers copy into each preset as its preset version.
XML::CXMLElement* NewRoot(const char* name)
{
    std::unique_ptr<XML::CXMLElement> root(new XML::CXMLElement(name, ""));
    root->AddAttrib("version", "2");
    return root.release();
}

// A new preset element for a list entry; separators and titles as their own elements.
int AppendEntry(XML::CXMLElement& root, const CPresetInfo& preset)
{
    // The element is appended even when filling it failed. The caller gets the status and must
    // pass it to DocumentText, which then refuses to produce text.
    std::unique_ptr<XML::CXMLElement> element;
    int status = eNoErr;
    if (preset.IsSeperator()) {
        element.reset(new XML::CXMLElement("Separator", ""));
    } else if (preset.IsDummyTitle()) {
        const ZCFixedString<127>& name = preset.GetPresetName();
        element.reset(new XML::CXMLElement("Title", name.c_str(), XML::Utf8CompleteLength(name.c_str(), name.size())));
        if (!IsXMLTreeTextCompatible(*element))
            status = eDataFormatNotSupported;
    } else {
        element.reset(new XML::CXMLElement("Preset", ""));
        WriteToXML_CPresetInfo(preset, element.get(), status);
    }
    // The root takes over the element with push_back. Releasing the unique_ptr only afterwards
    // means a push_back that throws still leaves an owner to free the element.
    root.push_back(element.get());
    element.release();
    return status;
}

// Decides whether a YAML preset may be loaded: the name "Tolva" is accepted for every algorithm,
// otherwise the name must equal the algorithm's own vendor name. The empty check stops a file with
// a blank vendor from matching an algorithm that has none.
bool IsVendorAccepted(const CPublicAlg& alg, const std::string& vendor)
{
    if (vendor == "Tolva")
        return true;
    const ZCFixedString<63>& own = alg.GetPlugInCD().vendorName;
    return !own.empty() && vendor == own.c_str();
}

// The format by the path; an error only when the answer could not be had.
int DetectFormat(const FM::ZCStPath& path, EPresetsFormat& format)
{
    // Set before the first return, so a caller that ignores the status, as GetPresetFileFormat
    // does, still sees a defined value.
    format = eUnknownPresetsFormat;
    int pathError = eNoErr;
    if (!path.IsValid(pathError) && pathError != eNoErr)
        return pathError;
    return Detail::NoThrowCode([&] {
        // The extension from the path's own text: nothing to allocate, nothing to fail.
        const char* text = path.c_str();
        // The directory part is cut off first, so a dot in a folder name is not taken for an
        // extension. "/a/b.xps/list" gives the leaf "list" with no extension, while "/a/list.xps"
        // gives "xps". The comparison is case-sensitive, so "XPS" goes on to the container check.
        const char* leaf = std::strrchr(text, '/');
        leaf = leaf ? leaf + 1 : text;
        const char* dot = std::strrchr(leaf, '.');
        const std::string_view extension = dot && std::strcmp(leaf, "..") != 0 ? dot + 1 : "";
        if (extension == "xps") {
            format = eXPSFile;
        } else if (extension == "yps") {
            format = eYPSFile;
        } else {
            bool isContainer = false;
            // A failed container check is not passed on: the format simply stays unknown and the
            // function reports eNoErr.
            if (RM::IsResContainer(path, isContainer) == eNoErr && isContainer) {
                RM::ZCStResContainer container(path);
                int err = eNoErr;
                if (container.IsValid(err) && container.DoesNativeResourceExist("Presets", kDefaultPresetsResID))
                    format = eResourcePresets;
            }
        }
        return eNoErr;
    });
}

} // namespace

// Works in list order, so the first enabled preset of a name stays enabled and later ones are
// disabled. For "Warm", "Bright", "Warm" only the third is switched off. Null entries are skipped,
// and presets that are already disabled neither change nor reserve their name.
void CPresetAPI::DisableDuplicatePresets(PresetInfoPtrVec& list)
{
    if (list.size() < 2)
        return;
    // One pass: the names that disable are those of enabled presets that are neither separator nor title.
    Detail::NoThrowCode([&] {
        // The set holds views into the presets' own name buffers, not copies. No name may change
        // while the loop runs; setting a flag leaves the views intact.
        std::unordered_set<std::string_view> names;
        names.reserve(list.size());
        for (CPresetInfo* preset : list) {
            if (!preset || preset->IsDisabled())
                continue;
            const ZCFixedString<127>& name = preset->GetPresetName();
            const std::string_view key(name.c_str(), name.size());
            // Separators and titles never enter their names in the set, so a list can repeat them
            // freely. They can still be disabled themselves when an earlier enabled preset carries
            // the same name.
            if (names.count(key) != 0)
                preset->SetFlag(eDisabled, true);
            else if (!preset->IsSeperator() && !preset->IsDummyTitle())
                names.insert(key);
        }
        return eNoErr;
    });
}

EPresetsFormat CPresetAPI::GetPresetFileFormat(const CPublicAlg&, const CPresetsFileInfo& fileInfo)
{
    EPresetsFormat format = eUnknownPresetsFormat;
    DetectFormat(fileInfo, format);
    return format;
}

// Splits a comma-separated list into four-character codes and appends them to codes without
// clearing it. The first character lands in the highest byte: "ABCD" becomes 0x41424344. The casts
// to uint8_t keep characters above 0x7F from sign-extending into the other bytes.
void CPresetAPI::ParseToVector4CC(const ZCFixedStringBase& text, std::vector<ZCFourCC>& codes)
{
    const char* p = text.c_str();
    const char* end = text.end();
    while (p < end) {
        const char* comma = p;
        while (comma < end && *comma != ',')
            ++comma;
        const std::size_t n = std::size_t(comma - p);
        // Length decides the entry: "ABCD,,EF" gives the code for ABCD, nothing for the empty part
        // and a default code for EF. That default code matters, because it keeps the list
        // non-empty, and IsPresetCompatible reads an empty list as no restriction.
        if (n == 4)
            codes.emplace_back((uint32_t(uint8_t(p[0])) << 24) | (uint32_t(uint8_t(p[1])) << 16) |
                               (uint32_t(uint8_t(p[2])) << 8) | uint32_t(uint8_t(p[3])));
        else if (n != 0)
            codes.emplace_back(ZCFourCC());
        p = comma + 1;
    }
}

// A missing attribute leaves its vector as it was. Callers pass empty vectors, so an element
// without GenericType or SubComp is open to any type or sub-component.
void CPresetAPI::GetTypeAndSubCompVectors(const XML::CXMLElement& element, std::vector<ZCFourCC>& types,
                                          std::vector<ZCFourCC>& subComps)
{
    ZCFixedString<127> text;
    if (element.GetAttrib("GenericType", text))
        ParseToVector4CC(text, types);
    if (element.GetAttrib("SubComp", text))
        ParseToVector4CC(text, subComps);
}

// A preset fits when both its type and its sub-component fit, and an empty list fits everything.
// If the requested type is not listed and compatibleTypes is set, the algorithm's own list of
// compatible types is tried as well.
bool CPresetAPI::IsPresetCompatible(const CPublicAlg& alg, ZCFourCC type, bool compatibleTypes,
                                    const std::vector<ZCFourCC>& types, const std::vector<ZCFourCC>& subComps)
{
    bool typeMatch = types.empty() || Contains(types, type);
    if (!typeMatch && compatibleTypes && alg.Algorithm()) {
        for (ZCFourCC code : alg.Algorithm()->GetPresetCompatibleTypes()) {
            if (Contains(types, code)) {
                typeMatch = true;
                break;
            }
            // The wildcard accepts the preset outright, without the sub-component test below.
            // Order counts: a compatible type found before "****" ends the loop first, and the
            // sub-component is then still checked.
            if (code == ZCFourCC("****"))
                return true;
        }
    }
    if (!typeMatch)
        return false;
    return subComps.empty() || Contains(subComps, AlgSubType(alg));
}

bool CPresetAPI::IsElementCompatible(const CPublicAlg& alg, const XML::CXMLElement& element, ZCFourCC type,
                                     bool compatibleTypes)
{
    std::vector<ZCFourCC> types, subComps;
    GetTypeAndSubCompVectors(element, types, subComps);
    return IsPresetCompatible(alg, type, compatibleTypes, types, subComps);
}

// Lists with compatible types allowed, and with preset data only if readData is set. YAML files
// are not read on this route: they leave the list as it is and return eNoErr. ReadAllPresetsInfo
// is the one that reads them.
int CPresetAPI::GetPresetList(const CPublicAlg& alg, const CPresetsFileInfo& fileInfo, PresetInfoPtrVec& list,
                              ZCFourCC type, ZCFourCC subType, int16_t resID, bool readData)
{
    if (!fileInfo.IsValidPresetFile())
        return ePresetFileProblem;
    int err = eNoErr;
    const EPresetsFormat format = fileInfo.GetFormat();
    if (format == eResourcePresets || format == eXPSFile)
        err = GetPresetList_XML(alg, list, fileInfo, type, true, subType, resID, readData);
    DisableDuplicatePresets(list);
    return err;
}

// Unlike GetPresetList, this accepts YAML files, always loads the data and lets the caller choose
// whether compatible types count.
int CPresetAPI::ReadAllPresetsInfo(const CPublicAlg& alg, const CPresetsFileInfo& fileInfo, PresetInfoPtrVec& list,
                                   ZCFourCC type, bool compatibleTypes, ZCFourCC subType, int16_t resID)
{
    if (!fileInfo.IsValidPresetFile())
        return ePresetFileProblem;
    int err = eNoErr;
    const EPresetsFormat format = fileInfo.GetFormat();
    if (format == eResourcePresets || format == eXPSFile || format == eYPSFile)
        err = GetPresetList_XML(alg, list, fileInfo, type, compatibleTypes, subType, resID, true);
    DisableDuplicatePresets(list);
    return err;
}

// Appends to list and does not clear it. If an element fails halfway, the entries added before it
// stay in the list and still belong to the caller. Separators and titles are listed whatever the
// type filter says; the filter applies to Preset elements only.
int CPresetAPI::GetPresetList_XML(const CPublicAlg& alg, PresetInfoPtrVec& list, const CPresetsFileInfo& fileInfo,
                                  ZCFourCC type, bool compatibleTypes, ZCFourCC, int16_t resID, bool readData)
{
    if (!fileInfo.IsValidPresetFile())
        return ePresetFileProblem;
    return Detail::NoThrowCode([&] {
        Document doc;
        int err = eNoErr;
        switch (fileInfo.GetFormat()) {
        case eXPSFile:
            err = ParseFile(fileInfo, doc);
            // Parse errors of an XML file are folded into ePresetFileProblem, except running out
            // of memory, which callers can tell apart.
            if (err != eNoErr)
                return err == eMemNewFailed ? err : ePresetFileProblem;
            break;
        case eResourcePresets:
            err = LoadResource(fileInfo, "Presets", resID, doc);
            break;
        case eYPSFile: {
            std::string xml;
            err = GetDataChunkFromYAMLPresetFile(alg, fileInfo, xml);
            if (err == eNoErr) {
                // The YAML reader returns success with empty text when the document is not a map
                // or has no chunk. Here that becomes a file problem.
                if (xml.empty())
                    return ePresetFileProblem;
                err = ParseText(xml.data(), xml.size(), doc);
            }
            break;
        }
        default:
            break;
        }
        // A YAML preset of another vendor is not an error for a listing: it adds nothing and the
        // call succeeds.
        if (err == eYAMLPresetOfOtherVendor)
            return eNoErr;
        if (err != eNoErr)
            return err;
        if (!IsValidRoot(doc))
            return ePresetFileProblem;

        ZCFixedString<63> version;
        if (!doc.root->GetAttrib("version", version))
            version = "None";
        const ZCFourCC algType = AlgType(alg);
        uint32_t counter = 0;
        for (const XML::CXMLElement* child : *doc.root) {
            const auto& name = child->GetName();
            std::unique_ptr<CPresetInfo> preset;
            if (name == "Separator") {
                preset.reset(new CPresetInfo(fileInfo));
                preset->SetPresetName("Separator");
                preset->SetFlag(eSeparator, true);
            } else if (name == "Title") {
                preset.reset(new CPresetInfo(fileInfo));
                preset->SetPresetName(child->GetText().c_str());
                preset->SetFlag(eDummyTitle, true);
            } else if (name == "Preset") {
                if (!IsElementCompatible(alg, *child, type, compatibleTypes))
                    continue;
                preset.reset(new CPresetInfo(fileInfo));
                preset->SetPresetVersion(version.c_str());
                preset->SetGenericType(algType);
                preset->SetResID(resID);
                int status = eNoErr;
                ReadHeadersFromXML_CPresetInfo(child, *preset, status);
                // Without readData the preset carries its headers only, and ReadPresetInfo_XML can
                // fetch the values later. The load flags must be set before the data is read.
                if (status == eNoErr && readData) {
                    preset->SetAllLoadFlags(true);
                    ReadDataFromXML_CPresetInfo(child, *preset, status);
                }
                if (status != eNoErr)
                    return status;
                // 0xFFFFFFFF marks a preset whose headers gave no index, so it takes its position
                // among the accepted presets. With a title, preset A, an incompatible preset and
                // preset B, A gets 0 and B gets 1. The counter also advances past presets that
                // bring their own index.
                if (preset->GetPresetIndex() == 0xFFFFFFFF)
                    preset->SetPresetIndex(counter);
                ++counter;
            } else {
                continue;
            }
            // Same hand-over as in AppendEntry: the smart pointer lets go only after the list has
            // the pointer, so a failed push_back leaks nothing.
            list.push_back(preset.get());
            preset.release();
        }
        return eNoErr;
    });
}

// Loads the data of a preset that is already listed. Formats other than container and XML file
// return eNoErr with nothing read.
int CPresetAPI::ReadPresetInfo(const CPublicAlg& alg, CPresetInfo& preset, ZCFourCC type)
{
    if (!preset.IsValidPresetFile())
        return ePresetFileProblem;
    if (preset.GetFormat() != eResourcePresets && preset.GetFormat() != eXPSFile)
        return eNoErr;
    return ReadPresetInfo_XML(alg, preset, type);
}

// Finds the element again by exact name and compatibility, and takes the first match. When none
// matches, preset is left alone and the result is still eNoErr, so success does not prove that
// data was loaded.
int CPresetAPI::ReadPresetInfo_XML(const CPublicAlg& alg, CPresetInfo& preset, ZCFourCC type)
{
    if (!preset.IsValidPresetFile())
        return eNoErr;
    return Detail::NoThrowCode([&] {
        Document doc;
        int err = eNoErr;
        // The resource is looked up by the type and ID stored in the preset, not by the fixed
        // "Presets" type used for listing.
        if (preset.GetFormat() == eResourcePresets)
            err = LoadResource(preset, preset.GetResourceType().c_str(), preset.GetResID(), doc);
        else
            err = ParseFile(preset, doc);
        if (err == eMemNewFailed)
            return err;
        if (err != eNoErr || !IsValidRoot(doc))
            return ePresetFileProblem;
        // The any-code value means that the caller has no wish of its own, so the algorithm's type
        // is used.
        const ZCFourCC wanted = type.Value() == ZCFourCC::kAnyCode ? AlgType(alg) : type;
        ZCFixedString<127> name;
        for (const XML::CXMLElement* child : *doc.root) {
            if (child->GetName() != "Preset" || !child->GetAttrib("Name", name) || name != preset.GetPresetName() ||
                !IsElementCompatible(alg, *child, wanted, true))
                continue;
            int status = eNoErr;
            ReadDataFromXML_CPresetInfo(child, preset, status);
            return status;
        }
        return eNoErr;
    });
}

// Parses the path as an XML file without asking for its format. True means that headers and data
// were both read. After false the preset may be partly changed, since the generic type and headers
// are set before the data.
bool CPresetAPI::ReadDefaultPresetFromFile(const CPublicAlg& alg, CPresetInfo& preset)
{
    if (!preset.IsValidPresetFile())
        return false;
    bool found = false;
    Detail::NoThrowCode([&] {
        Document doc;
        if (ParseFile(preset, doc) != eNoErr || !IsValidRoot(doc))
            return eNoErr;
        const ZCFourCC algType = AlgType(alg);
        ZCFixedString<127> name;
        for (const XML::CXMLElement* child : *doc.root) {
            if (child->GetName() != "Preset" || !child->GetAttrib("Name", name) || name != preset.GetPresetName() ||
                !IsElementCompatible(alg, *child, algType, true))
                continue;
            preset.SetGenericType(algType);
            int status = eNoErr;
            ReadHeadersFromXML_CPresetInfo(child, preset, status);
            preset.SetAllLoadFlags(true);
            if (status == eNoErr)
                ReadDataFromXML_CPresetInfo(child, preset, status);
            found = status == eNoErr;
            break;
        }
        return eNoErr;
    });
    return found;
}

// Takes the first Preset element compatible with the algorithm. Names are not compared, so the
// chunk decides what the preset is called. A chunk without a fitting element leaves preset
// unchanged and returns eNoErr.
int CPresetAPI::SetPresetChunk(const CPublicAlg& alg, CPresetInfo& preset, const Utils::ZCStConstMemObj& chunk)
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement root;
        XML::CXMLTreeBuilder builder(root);
        const int err = builder.BuildFromZCStMemObj(chunk);
        int valid = eNoErr;
        if (err != eNoErr || !root.IsValid(valid))
            return err;
        ZCFixedString<63> version;
        if (!root.GetAttrib("version", version))
            version = "None";
        const ZCFourCC algType = AlgType(alg);
        for (const XML::CXMLElement* child : root) {
            if (child->GetName() != "Preset" || !IsElementCompatible(alg, *child, algType, true))
                continue;
            preset.SetPresetVersion(version.c_str());
            int status = eNoErr;
            ReadHeadersFromXML_CPresetInfo(child, preset, status);
            preset.SetAllLoadFlags(true);
            if (status == eNoErr)
                ReadDataFromXML_CPresetInfo(child, preset, status);
            return status;
        }
        return eNoErr;
    });
}

// Builds a document with this one preset for a host chunk. The result is swapped into text at the
// very end, so on failure the previous chunk text survives.
int CPresetAPI::WritePresetInfo_XML(const CPresetInfo& preset, std::string& text)
{
    return Detail::NoThrowCode([&] {
        std::unique_ptr<XML::CXMLElement> root(NewRoot("PresetChunkXMLTree"));
        std::unique_ptr<XML::CXMLElement> element(new XML::CXMLElement("Preset", ""));
        int status = eNoErr;
        WriteToXML_CPresetInfo(preset, element.get(), status);
        root->push_back(element.get());
        element.release();
        std::string out;
        if (int err = DocumentText(*root, status, out))
            return err;
        text.swap(out);
        return eNoErr;
    });
}

int CPresetAPI::WritePresetInfo(const CPublicAlg& alg, CPresetInfo& preset)
{
    // Comes before the file checks because a host chunk has no file to validate: the text goes
    // into the preset's own buffer.
    if (preset.GetFormat() == eHostChunk)
        return WritePresetInfo_XML(preset, preset.GetChunkText());
    if (!preset.IsValidPresetFile() || preset.CPresetsFileInfo::IsLocked())
        return ePresetFileProblem;
    if (preset.GetFormat() == eXPSFile)
        return WritePresetInfo_XML(alg, preset, preset);
    // Resource containers and YAML files are never rewritten here.
    return eDataFormatNotSupported;
}

// Reads the whole file, replaces the preset in the tree and writes everything back. A replaced
// preset moves to the end, so A, B, C becomes A, C, B after saving B. The file must already exist
// and parse, otherwise the read error is returned.
int CPresetAPI::WritePresetInfo_XML(const CPublicAlg& alg, CPresetInfo& preset, const FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        XML::CXMLElement root("PresetXMLTree", "");
        XML::CXMLTreeBuilder builder(root);
        if (int err = builder.BuildFromFile(path))
            return err;
        // The result is not needed: a preset that was not found is simply a new one.
        if (!root.empty())
            RemovePresetInfoXMLTree(alg, preset, root);
        root.SetAttrib("version", "2");
        std::unique_ptr<XML::CXMLElement> element(new XML::CXMLElement("Preset", ""));
        int status = eNoErr;
        WriteToXML_CPresetInfo(preset, element.get(), status);
        root.push_back(element.get());
        element.release();
        std::string text;
        if (int err = DocumentText(root, status, text))
            return err;
        return WriteWhole(path, text, kXPSFileType);
    });
}

// The lock is tested before validity, so a locked file reports ePresetLockedProblem even if it is
// also invalid.
int CPresetAPI::RemovePresetInfo(const CPublicAlg& alg, CPresetInfo& preset)
{
    if (preset.CPresetsFileInfo::IsLocked())
        return ePresetLockedProblem;
    if (!preset.IsValidPresetFile())
        return eInvalidFileFormatProblem;
    switch (preset.GetFormat()) {
    case eResourcePresets:
    case eXPSFile:
        return RemovePresetInfo_XML(alg, preset);
    case eYPSFile:
        return eDataFormatNotSupported;
    default:
        return eNoErr;
    }
}

int CPresetAPI::RemovePresetInfo_XML(const CPublicAlg& alg, CPresetInfo& preset)
{
    if (!preset.IsValidPresetFile())
        return eNoErr;
    // A container's presets are never rewritten: it reads as an empty tree.
    if (preset.GetFormat() != eXPSFile)
        return ePresetFileProblem;
    return Detail::NoThrowCode([&] {
        XML::CXMLElement root("PresetXMLTree", "");
        XML::CXMLTreeBuilder builder(root);
        if (int err = builder.BuildFromFile(preset))
            return err;
        // A preset that is not in the tree ends the call here, and the file is not rewritten.
        if (int err = RemovePresetInfoXMLTree(alg, preset, root))
            return err;
        std::string text;
        if (int err = DocumentText(root, eNoErr, text))
            return err;
        return WriteWhole(preset, text, kXPSFileType);
    });
}

// Removes the first element with the same name that suits the algorithm. Others of that name for
// different types stay, as does any second match.
int CPresetAPI::RemovePresetInfoXMLTree(const CPublicAlg& alg, const CPresetInfo& preset, XML::CXMLElement& root)
{
    const ZCFourCC algType = AlgType(alg);
    auto& children = root.GetSubElements();
    ZCFixedString<127> name;
    for (auto it = children.begin(); it != children.end(); ++it) {
        XML::CXMLElement* child = *it;
        if (child->GetName() != "Preset" || !child->GetAttrib("Name", name) || name != preset.GetPresetName() ||
            !IsElementCompatible(alg, *child, algType, true))
            continue;
        // Erasing takes only the pointer out of the child list, so the element has to be deleted
        // separately. The iterator is invalid after the erase, which is why the loop returns at
        // once.
        children.erase(it);
        delete child;
        return eNoErr;
    }
    return ePresetInfoNotFound;
}

// Writes a whole list as a new document, with the format chosen by the path's extension.
// Containers and unknown formats are refused before anything is built. Null entries are skipped.
int CPresetAPI::WritePresetsDataToFile(const CPublicAlg& alg, const PresetInfoPtrVec& list, const FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        EPresetsFormat format = eUnknownPresetsFormat;
        if (int err = DetectFormat(path, format))
            return err;
        if (format != eXPSFile && format != eYPSFile)
            return eDataFormatNotSupported;
        std::unique_ptr<XML::CXMLElement> root(NewRoot("PresetXMLTree"));
        int status = eNoErr;
        for (const CPresetInfo* preset : list) {
            if (!preset)
                continue;
            const int err = AppendEntry(*root, *preset);
            // Only the first failure is kept. The loop runs on, but DocumentText then returns that
            // failure and no file is written.
            if (status == eNoErr)
                status = err;
        }
        std::string text;
        if (int err = DocumentText(*root, status, text))
            return err;
        if (format == eXPSFile) {
            const int err = WriteWhole(path, text, kXPSFileType);
            // For an XML file, write errors other than lack of memory become
            // eCantCreateUserPrefFile. The YAML branch passes its errors on unchanged.
            return err == eNoErr || err == eMemNewFailed ? err : eCantCreateUserPrefFile;
        }
        std::string yaml;
        if (int err = PrepareYAMLPresetString(alg, text, yaml))
            return err;
        return WriteYAMLPresetFile(path, yaml);
    });
}

// Writes a document that has a root and its version but no presets, which later saves can read and
// extend. The container argument is not used.
int CPresetAPI::CreatePresetFile(const FM::ZCStPath& path, ZTResContainerType*)
{
    return Detail::NoThrowCode([&] {
        std::unique_ptr<XML::CXMLElement> root(NewRoot("PresetXMLTree"));
        std::string text;
        if (int err = DocumentText(*root, eNoErr, text))
            return err;
        return WriteWhole(path, text, kXPSFileType);
    });
}

// Wraps the XML document in a YAML map next to the plug-in's identity. VendorName and ChunkData
// are the keys the reader depends on, so they must stay in step with
// GetDataChunkFromYAMLPresetFile.
int CPresetAPI::PrepareYAMLPresetString(const CPublicAlg& alg, const std::string& xml, std::string& yaml)
{
    try {
        const TolvaComponentInfo& cd = alg.GetPlugInCD();
        YAML::Emitter out;
        out << YAML::BeginMap;
        out << YAML::Key << "GenericType" << YAML::Value << AlgType(alg).Text().c_str();
        out << YAML::Key << "PluginName" << YAML::Value << cd.shortName.c_str();
        out << YAML::Key << "PluginSubComp" << YAML::Value << cd.componentSubType.Text().c_str();
        out << YAML::Key << "PluginVersion" << YAML::Value << cd.pluginExternalVersion.GetString(4).c_str();
        out << YAML::Key << "VendorName" << YAML::Value << cd.vendorName.c_str();
        // The algorithm adds its own entries while the map is open, so it has to emit complete key
        // and value pairs.
        alg.GetPresetSpecificDataAsYaml(out);
        out << YAML::Key << "ChunkData" << YAML::Value << YAML::Literal << xml;
        out << YAML::EndMap;
        // The emitter records misuse in its state instead of throwing, so the catch block alone
        // would not notice a malformed document.
        if (!out.good())
            return eGenericErr;
        yaml.assign(out.c_str(), out.size());
        return eNoErr;
    } catch (...) {
        return eGenericErr;
    }
}

int CPresetAPI::WriteYAMLPresetFile(const FM::ZCStPath& path, const std::string& yaml)
{
    return Detail::NoThrowCode([&] { return WriteWhole(path, yaml, kYPSFileType); });
}

// Extracts the XML text, with three outcomes for callers to tell apart: eYAMLPresetOfOtherVendor,
// a real error, or eNoErr. With eNoErr, xml can still be empty if there is no map or no chunk.
int CPresetAPI::GetDataChunkFromYAMLPresetFile(const CPublicAlg& alg, const FM::ZCStPath& path, std::string& xml)
{
    xml.clear();
    Utils::ZCStMemObj bytes;
    if (int err = FM::ReadFileToZCStMemObj(path, bytes))
        return err;
    try {
        // An empty file may give a null pointer, which must not reach the std::string constructor,
        // hence the "" in its place.
        YAML::Node doc = YAML::Load(std::string(bytes.GetPtr() ? bytes.GetPtr() : "", bytes.GetPtrSize()));
        if (!doc.IsMap())
            return eNoErr;
        const YAML::Node vendor = doc["VendorName"];
        if (!vendor || !vendor.IsScalar() || !IsVendorAccepted(alg, vendor.Scalar()))
            return eYAMLPresetOfOtherVendor;
        // Reached only after the vendor has been accepted, so settings from another vendor's file
        // do not get into the algorithm. It runs before the chunk is checked, so they may be
        // applied even if the call then fails.
        alg.SetPresetSpecificDataFromYaml(doc);
        const YAML::Node chunk = doc["ChunkData"];
        if (chunk && !chunk.IsScalar())
            return ePresetFileProblem;
        if (chunk)
            xml = chunk.Scalar();
        return eNoErr;
    } catch (...) {
        xml.clear();
        return ePresetFileProblem;
    }
}

int CPresetAPI::ConvertFileToCurrFormat(const CPublicAlg& alg, CPresetsFileInfo& fileInfo)
{
    if (fileInfo.IsLocked())
        return ePresetLockedProblem;
    return Detail::NoThrowCode([&] {
        PresetInfoPtrVec list;
        // Frees the listed presets on every way out, exceptions included. It must be declared
        // after list, because locals are destroyed in reverse order and the guard needs the list
        // alive.
        struct Guard {
            PresetInfoPtrVec& list;
            ~Guard() { ClearPresetInfoPtrVec(list); }
        } guard{list};
        // Headers are enough at this point, since the data is read preset by preset below. The -1
        // selects the default resource ID.
        const int err = GetPresetList(alg, fileInfo, list, AlgType(alg), AlgSubType(alg), -1, false);
        if (list.empty()) {
            fileInfo.SetFormat(eXPSFile);
            return err;
        }
        CPublicAlg facade(alg);
        // Held by value so that the pointer from c_str stays valid for the whole loop.
        const ZCFixedString<63> version = facade.GetVersNumString();
        for (CPresetInfo* preset : list) {
            if (preset->IsValidPresetFile() &&
                (preset->GetFormat() == eResourcePresets || preset->GetFormat() == eXPSFile)) {
                // Records read without data load nothing unless asked to: the values would be lost.
                preset->SetAllLoadFlags(true);
                ReadPresetInfo_XML(alg, *preset, ZCFourCC());
            }
            preset->SetPluginName(alg.GetAlgName().c_str());
            preset->SetPluginVersion(version.c_str());
        }
        const int written = WritePresetsDataToFile(alg, list, fileInfo);
        fileInfo.SetFormat(eXPSFile);
        return written;
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
