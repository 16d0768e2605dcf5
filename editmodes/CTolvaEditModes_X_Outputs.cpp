/*
 * Writes the plug-in's GUI, parameters and page tables as XML, dumps parameter values as text, and
 * opens or closes the resource container that holds GUI edits. The XML writers follow one pattern:
 * check the path, build the whole tree in memory, and write it last, so an earlier error leaves
 * the target file alone. For page tables, PreparePageTablesPlugIDList first collects components
 * from the "ProcessXML" resource, and two further methods turn that list into layouts and a
 * plug-in list. The bodies run inside NoThrowCode and report failures as int codes, with eNoErr
 * having to be zero because results are tested directly as conditions.
 */
#include "editmodes/CTolvaEditModes_X.h"

#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "files/FMFileDialogs.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "gui/CStandardGUI_X.h"
#include "params/sCONTROL_PARAMXML.h"
#include "views/PluginViewManager.h"
#include "views/ViewServices.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"
#include "xml/XMLResource.h"
#include "xml/XMLValueConversions.h"

#include <cstring>
#include <iomanip>
#include <locale>
#include <memory>
#include <new>
#include <sstream>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

const ZCFileType kDataOutputFileType("Data files", "txt", ZCFourCC(0x54455854u), kTolvaCreatorCode); // 'TEXT'

constexpr ZCFourCC kDAEPluginType(0x4441455Fu); // 'DAE_'
constexpr ZCFourCC kTDMType(0x70445049u);       // 'pDPI'
constexpr ZCFourCC kRTASType(0x72615049u);      // 'raPI'
constexpr ZCFourCC kLxNTType(0x6C784E54u);      // 'lxNT'
constexpr ZCFourCC kMxNTType(0x6D784E54u);      // 'mxNT'
constexpr int16_t kSubComponentsResID = 1001;
// The maker's code as the page-table files carry it: the affiliation's bytes
// in memory order.
const char* const kPageTableManID = "LTrj";
const char* const kDescAttribution = " (Tolva Audio)";

// The comparison is exact and case-sensitive. Of these eight codes, pDPI, raPI, lxNT and mxNT also
// reach the plug-in list; the other four get a page-table layout only.
bool IsCountedProcessCode(const std::string& text)
{
    for (const char* code : {"pDPI", "raPI", "lxDS", "lxNT", "lxTI", "mxNT", "mxNS", "lxXP"})
        if (text == code)
            return true;
    return false;
}

// The native-plug-in types whose page-table ids sit two codes above the
// sub-type.
bool IsShiftedType(ZCFourCC type)
{
    return type == kRTASType || type == kLxNTType || type == kMxNTType;
}

// The caller decides on the shift, and info itself keeps its unshifted sub-type, which
// IOSubtypeNamingConvention still needs.
ZCFourCC PlugID(const TolvaComponentInfo& info, bool shifted)
{
    return shifted ? OffsetOSTypeAlphanumerically(info.componentSubType, 2) : info.componentSubType;
}

// Turns the validity test into an error code. A path that is invalid but carries no code of its
// own still yields eFMIllegalPathRef, so callers never mistake it for a good one.
int PathError(const FM::ZCStPath& path)
{
    int code = eNoErr;
    if (path.IsValid(code))
        return eNoErr;
    return code != eNoErr ? code : eFMIllegalPathRef;
}

// Writes the tree in place of the file: a temporary sibling renamed over it.
int WriteTree(XML::CXMLElement& root, const FM::ZCStPath& path)
{
    return XML::CXMLTreeBuilder(root).WriteToDataFork(path);
}

// "<base>gui.<extension>" in the plug-in's folder.
int EditContainerPath(const FM::ZCStPath& pluginPath, FM::ZCStPath& out)
{
    if (const int err = PathError(pluginPath))
        return err;
    // The result is a sibling of the plug-in: base "Echo" with extension "dll" gives "Echogui.dll"
    // in the same folder.
    ZCFixedString<255> name(pluginPath.GetBase().c_str());
    name.append("gui.");
    name.append(pluginPath.GetExtension().c_str());
    FM::ZCStPath path(pluginPath, "..");
    if (const int err = path.Append(name.c_str()))
        return err;
    if (const int err = PathError(path))
        return err;
    // Assigned only once the path has passed its checks, so out keeps its old value on the errors
    // above.
    out = path;
    return out.GetError();
}

} // namespace

int CTolvaEditModes_X::GetDataFileFromUser(FM::ZCStPath& out, const ZCFixedStringBase& defaultName)
{
    return Detail::NoThrowCode([&] {
        if (const int err = SaveFileDialog(
                kDataOutputFileType, "Create new Data output file as:", "Save Data Output File", defaultName, out))
            return err;
        // A successful dialog can still deliver a path that carries an error, which is passed on
        // here.
        return out.GetError();
    });
}

int CTolvaEditModes_X::OutputToXML_GUI(FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        if (m_GUI == nullptr)
            return eMemNullPointer;
        if (const int err = PathError(path))
            return err;
        XML::CXMLElement root("GUITree", "");
        root.SetAttrib("version", "4");
        m_GUI->WriteToXML(&root);
        return WriteTree(root, path);
    });
}

int CTolvaEditModes_X::OutputToXML_Params(FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        if (m_Alg == nullptr)
            return eMemNullPointer;
        if (const int err = PathError(path))
            return err;
        // The algorithm fills all five maps once, before the first parameter, and every writer in
        // the loop below is constructed from them. A failure in any of them ends the export before
        // a file is touched.
        ZTDisplayFunctionsMap displayFunctions;
        ZTUserScaleFunctionsMap scaleFunctions;
        ZTMouseDeltaFunctionsMap mouseDeltaFunctions;
        ZTDrawClassFactoryMap drawClasses;
        ZTParamExtensionFactoryMap extensions;
        if (const int err = m_Alg->PrepareDisplayFunctionsMap(displayFunctions))
            return err;
        if (const int err = m_Alg->PrepareScaleFunctionsMap(scaleFunctions))
            return err;
        if (const int err = m_Alg->PrepareMouseDeltaFunctionsMap(mouseDeltaFunctions))
            return err;
        if (const int err = m_Alg->PrepareDrawClassFactoryMap(drawClasses))
            return err;
        if (const int err = m_Alg->PrepareParamExtensionFactoryMap(extensions))
            return err;
        XML::CXMLElement root("Parameter_List", "");
        root.SetAttrib("version", "3");
        ZTResContainerType** container = m_Alg->ResourceContainer();
        for (uint32_t i = 0; i < m_Alg->GetNumParams(); ++i) {
            // A fresh writer for each parameter keeps values of one from leaking into the next. A
            // missing resource container is passed on as null and does not stop the export.
            sCONTROL_PARAMXML writer(container != nullptr ? *container : nullptr, displayFunctions, scaleFunctions,
                                     mouseDeltaFunctions, drawClasses, extensions);
            writer.ReadDataFromMembers(m_Alg->GetParam(i));
            writer.WriteToXML(XML::AppendNewElement(root, "Parameter"));
        }
        return WriteTree(root, path);
    });
}

int CTolvaEditModes_X::OutputToXML_Presets(FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        if (const int err = PathError(path))
            return err;
        XML::CXMLElement root("Presets_List", "");
        root.SetAttrib("version", "2");
        return WriteTree(root, path);
    });
}

int CTolvaEditModes_X::OutputToXML_DefaultPageTables(FM::ZCStPath& path)
{
    return Detail::NoThrowCode([&] {
        if (m_Alg == nullptr)
            return eMemNullPointer;
        if (const int err = PathError(path))
            return err;
        std::vector<TolvaComponentInfo> list;
        // Without a "ProcessXML" resource there are no components to list;
        // the algorithm's own page tables still make a document.
        const int listed = PreparePageTablesPlugIDList(list);
        if (listed != eNoErr && listed != eFMFileNotFound && listed != eRMResNotFound)
            return listed;
        XML::CXMLElement root("PageTables", "");
        root.SetAttrib("vers", "0.0.0.60");
        // The order of these three calls is the order of the sections in the document: layouts,
        // the algorithm's own tables, then the plug-in list. With an empty list the first and last
        // still add their enclosing elements.
        if (const int err = WriteDefaultPageTablesPageTableLayoutsToXML(&root, list))
            return err;
        if (const int err = m_Alg->WriteDefaultPageTablesToXML(&root))
            return err;
        if (const int err = WriteDefaultPageTablesPluginListToXML(&root, list))
            return err;
        return WriteTree(root, path);
    });
}

// Appends one entry for each pairing of a SubComponentType with a counted process code in the same
// SubComponent. Entries already in list are kept, and on an error nothing is added, because
// results gather in a local vector first.
int CTolvaEditModes_X::PreparePageTablesPlugIDList(std::vector<TolvaComponentInfo>& list)
{
    return Detail::NoThrowCode([&] {
        if (m_Alg == nullptr)
            return eMemNullPointer;
        ZTResContainerType** handle = m_Alg->ResourceContainer();
        ZTResContainerType* container = handle != nullptr ? *handle : nullptr;
        XML::CXMLElement* loaded = nullptr;
        ZTResourceType* resource = nullptr;
        if (const int err = GetXMLResource(container, ZCResKey("ProcessXML", kSubComponentsResID), loaded, resource))
            return err;
        // The resource's tree is shared and read only.
        struct Release {
            // A reference to the pointer, not a copy. The guard is declared before the loops, so
            // the tree they walk stays held until they are done, and each return below releases
            // it.
            ZTResourceType*& resource;
            ~Release()
            {
                if (resource != nullptr)
                    RM::ReleaseResource(resource);
            }
        } release{resource};
        if (loaded == nullptr)
            return eMemNullPointer;
        if (const int err = loaded->GetError())
            return err;
        if (loaded->empty())
            return eXMLTreeEmpty;
        FM::ZCStPath containerPath;
        if (const int err = RM::GetContainerPath(container, containerPath))
            return err;

        std::vector<TolvaComponentInfo> found;
        // Types form the outer loop and codes the inner one: a SubComponent with two types and
        // three counted codes gives six entries, the three of the first type coming first. A type
        // without any counted code gives none.
        for (const XML::CXMLElement* sub : *loaded) {
            if (sub->GetName().compare("SubComponent") != 0)
                continue;
            for (const XML::CXMLElement* type : *sub) {
                if (type->GetName().compare("SubComponentType") != 0)
                    continue;
                TolvaComponentInfo info(m_Alg->GetCD());
                info.PluginType = static_cast<int32_t>(kDAEPluginType.Value());
                info.pluginFilePath = containerPath;
                ZCFixedString<255> name;
                // Cleared so that a type without a "Name" attribute ends up with an empty name
                // instead of the one info was constructed with.
                info.shortName.clear();
                if (type->GetAttrib("Name", name))
                    info.shortName = name.c_str();
                XML::ReadFromXML_ZCFourCC(type, info.componentSubType);
                for (const XML::CXMLElement* match : *sub) {
                    if (match->GetName().compare("ProcessCodeMatch") != 0)
                        continue;
                    for (const XML::CXMLElement* thng : *match) {
                        if (thng->GetName().compare("thng") != 0 || !IsCountedProcessCode(thng->GetText()))
                            continue;
                        XML::ReadFromXML_ZCFourCC(thng, info.componentType);
                        // Stores a copy, so info can be reused for the next code with only
                        // componentType overwritten.
                        found.push_back(info);
                    }
                }
            }
        }
        list.insert(list.end(), found.begin(), found.end());
        return eNoErr;
    });
}

int CTolvaEditModes_X::WriteDefaultPageTablesPageTableLayoutsToXML(XML::CXMLElement* root,
                                                                   std::vector<TolvaComponentInfo>& list)
{
    return Detail::NoThrowCode([&] {
        if (root == nullptr || m_Alg == nullptr)
            return eMemNullPointer;
        const ZCFixedString<4> prodID = m_Alg->GetAlgType().Text();
        // Built apart from root and attached at the end, so a failure midway leaves root without a
        // half-filled section; until then the unique_ptr frees it.
        auto layouts = std::make_unique<XML::CXMLElement>("PageTableLayouts", "");
        for (const TolvaComponentInfo& info : list) {
            XML::CXMLElement* plugin = XML::AppendNewElement(*layouts, "Plugin");
            plugin->SetAttrib("manID", kPageTableManID);
            plugin->SetAttrib("prodID", prodID.c_str());
            // Only raPI, lxNT and mxNT entries get the shifted id. A component listed under both
            // pDPI and raPI therefore appears as two Plugin elements with different plugID values.
            plugin->SetAttrib("plugID", PlugID(info, IsShiftedType(info.componentType)).Text().c_str());
            ZCFixedString<63> io;
            IOSubtypeNamingConvention(info.componentSubType, io);
            std::string desc(info.shortName.c_str());
            // A short name "Echo" with a sub-type ending in S starts the text as "Echo Stereo".
            desc.append(" ").append(io.c_str()).append(kDescAttribution);
            XML::AppendNewElement(*plugin, "Desc", desc.c_str());
            XML::AppendNewElement(*plugin, "Layout", "PageTable 1");
        }
        root->push_back(layouts.release());
        return eNoErr;
    });
}

int CTolvaEditModes_X::WriteDefaultPageTablesPluginListToXML(XML::CXMLElement* root,
                                                             std::vector<TolvaComponentInfo>& list)
{
    return Detail::NoThrowCode([&] {
        if (root == nullptr || m_Alg == nullptr)
            return eMemNullPointer;
        const ZCFixedString<4> prodID = m_Alg->GetAlgType().Text();
        auto editor = std::make_unique<XML::CXMLElement>("Editor", "");
        editor->SetAttrib("vers", "1.3.4.1");
        XML::CXMLElement* plugins = XML::AppendNewElement(*editor, "PluginList");
        // Both groups are created up front, so they are present in the document even when no
        // component falls into them.
        XML::CXMLElement* tdm = XML::AppendNewElement(*plugins, "TDM");
        XML::CXMLElement* rtas = XML::AppendNewElement(*plugins, "RTAS");
        for (const TolvaComponentInfo& info : list) {
            // pDPI goes to the TDM group with its plain sub-type; raPI, lxNT and mxNT go to the
            // RTAS group with the shifted one. Other types are skipped. Past this test "not TDM"
            // means "shifted", which is why !isTDM can serve as the flag for PlugID and keeps
            // these ids equal to those in the layouts.
            const bool isTDM = info.componentType == kTDMType;
            if (!isTDM && !IsShiftedType(info.componentType))
                continue;
            XML::CXMLElement* id = XML::AppendNewElement(isTDM ? *tdm : *rtas, "PluginID");
            id->SetAttrib("manID", kPageTableManID);
            id->SetAttrib("prodID", prodID.c_str());
            id->SetAttrib("plugID", PlugID(info, !isTDM).Text().c_str());
            ZCFixedString<63> io;
            IOSubtypeNamingConvention(info.componentSubType, io);
            std::string menu(isTDM ? "TDM: " : "RTAS: ");
            // The text ends in a space: "TDM: Echo Stereo " for a stereo pDPI component named
            // "Echo".
            menu.append(info.shortName.c_str()).append(" ").append(io.c_str()).append(" ");
            XML::AppendNewElement(*id, "MenuStr", menu.c_str());
        }
        root->push_back(editor.release());
        return eNoErr;
    });
}

int CTolvaEditModes_X::Dump_Params()
{
    return Detail::NoThrowCode([&] {
        if (m_Alg == nullptr)
            return eMemNullPointer;
        ZCFixedString<255> name(m_Alg->GetAlgName().c_str());
        name.append(" DumpParam.txt");
        FM::ZCStPath path;
        // The user is asked before any text is built, so cancelling ends the dump here with
        // eUserCanceled.
        if (const int err = GetDataFileFromUser(path, name))
            return err;
        if (const int err = PathError(path))
            return err;
        std::ostringstream out;
        // The classic locale keeps the decimal point and leaves out digit grouping, whatever the
        // global locale is.
        out.imbue(std::locale::classic());
        out << name.c_str() << '\n';
        for (uint32_t i = 0; i < m_Alg->GetNumParams(); ++i) {
            const sCONTROL_PARAM& p = m_Alg->GetParam(i);
            out << ">>> Param: " << p.m_Name.c_str() << " Index: " << i << '\n';
            // Values are right-aligned to columns 30 and 60. Each label plus its first width must
            // add up to 30: "    RealWorld" has 13 characters and takes 17, "    State" has 9 and
            // takes 21. A renamed label needs its width adjusted, and setw has to be repeated
            // since it holds for one output only.
            out << std::setw(30) << "SETUP_A" << std::setw(30) << "SETUP_B" << '\n';
            out << "    RealWorld" << std::setw(17) << p.m_dRealWorld[eSetupA] << std::setw(30)
                << p.m_dRealWorld[eSetupB] << '\n';
            out << "    State" << std::setw(21) << p.m_dState[eSetupA] << std::setw(30) << p.m_dState[eSetupB] << '\n';
            out << "    bDisabled" << std::setw(17) << (p.m_bDisabled[eSetupA] != 0 ? 1 : 0) << std::setw(30)
                << (p.m_bDisabled[eSetupB] != 0 ? 1 : 0) << '\n';
        }
        const std::string text = out.str();
        Utils::ZCStMemObj bytes;
        if (const int err = bytes.Assign(text.data(), static_cast<uint32_t>(text.size())))
            return err;
        return FM::WriteFileFromZCStMemObj(path, bytes);
    });
}

// Names the channel layout by the fourth character of the sub-type, so any code ending in X gives
// "Mono to Stereo". The match is case-sensitive. An unknown character or a shorter text gives
// "Invalid IO", still with eNoErr, so callers can use out without testing the result.
int CTolvaEditModes_X::IOSubtypeNamingConvention(ZCFourCC subType, ZCFixedStringBase& out)
{
    static const struct {
        char character;
        const char* name;
    } kNames[] = {
        {'5', "5 to 5"},         {'6', "6 to 6"},    {'B', "5 to 6"},      {'M', "Mono"},
        {'N', "Arbitrary"},      {'S', "Stereo"},    {'T', "Stereo to 5"}, {'U', "Stereo to 6"},
        {'X', "Mono to Stereo"}, {'Y', "Mono to 5"}, {'Z', "Mono to 6"},
    };
    const ZCFixedString<4> text = subType.Text();
    const char* name = "Invalid IO";
    if (text.size() >= 4)
        for (const auto& entry : kNames)
            if (text[3] == entry.character)
                name = entry.name;
    out = name;
    return eNoErr;
}

// Having no edit container is a normal state: if the sibling file is absent or is not a resource
// container, the result is eNoErr and container keeps its value. Callers must look at container,
// not only at the result, to learn whether one was opened.
int CTolvaEditModes_X::AttachEditModeResContainer(FM::ZCStPath& pluginPath, ZTResContainerType*& container)
{
    return Detail::NoThrowCode([&] {
        FM::ZCStPath path;
        if (const int err = EditContainerPath(pluginPath, path))
            return err;
        bool isContainer = false;
        if (!path.IsExist())
            return eNoErr;
        if (const int err = RM::IsResContainer(path, isContainer))
            return err;
        if (!isContainer)
            return eNoErr;
        return RM::OpenResContainer(path, 2, container);
    });
}

int CTolvaEditModes_X::DetachEditModeResContainer(FM::ZCStPath& pluginPath, ZTResContainerType*& container)
{
    return Detail::NoThrowCode([&] {
        if (container == nullptr)
            return eNoErr;
        FM::ZCStPath path;
        int result = EditContainerPath(pluginPath, path);
        // Edits are written only while the file still exists; if it is gone, the container is just
        // closed and no error arises from that.
        if (result == eNoErr && path.IsExist()) {
            // A native module cannot be written on this platform; only a bundle
            // keeps the edits.
            result = RM::IsBundleResContainer(container) ? RM::WriteResContainer(container) : eFMPermissionErr;
        }
        // Closing comes after the write and happens even when the path or the write failed, so an
        // error does not leave the container open. The earlier error takes precedence in the
        // result, and the code from closing shows only if all else went well.
        const int closed = RM::CloseResContainer(container);
        return result != eNoErr ? result : closed;
    });
}

TOLVA_END_NAMESPACE
