// The preset browser: JSON requests of the page in the GUI's web view, run
// against the algorithm, its presets manager and its GUI. Replies reach the
// page only as JSON this file writes, handed to one fixed page function.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "files/FMFileDialogs.h"
#include "files/FMSystemFolders.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCServiceClientCalls.h"
#include "presets/CPresetAPI.h"
#include "presets/CPresetsManager.h"
#include "presets/UndoAPI.h"
#include "presets/UndoCommand.h"
#include "presets/model/CPresetInfo.h"
#include "views/WebView.h"

#include <boost/filesystem.hpp>
#include <nlohmann/json.hpp>

#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr const char* kLoadSelectedPreset = "loadSelectedPreset";
constexpr int kTempNameTries = 16;

// Library-written JSON: non-ASCII escaped, bytes that are no UTF-8 replaced.
std::string WriteJSON(const nlohmann::json& value)
{
    return value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string Text(const ZCFixedStringBase& text)
{
    return std::string(text.c_str(), text.size());
}

bool HasPresetExtension(const boost::filesystem::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".xps" || extension == ".yps";
}

// A preset file named by the page: a complete, normalised path of an
// existing regular ".xps" or ".yps" file once links are resolved. The
// resolved path, or empty.
std::string CheckedPresetPath(const std::string& text)
{
    namespace fs = boost::filesystem;
    if (text.empty() || text.front() != '/' || text.find('\0') != std::string::npos)
        return std::string();
    const fs::path given(text);
    if (given.lexically_normal() != given)
        return std::string();
    for (const fs::path& element : given)
        if (element == "." || element == "..")
            return std::string();
    boost::system::error_code error;
    const fs::path resolved = fs::canonical(given, error);
    if (error || !fs::is_regular_file(resolved, error) || error || !HasPresetExtension(resolved))
        return std::string();
    return resolved.string();
}

std::string SystemFolder(ZEFoldersDomain domain, ZESystemFolders kind)
{
    ZTPathType* ref = nullptr;
    if (FM::CreateSystemFolderPathRef(domain, kind, ref) != eNoErr || ref == nullptr)
        return std::string();
    ZCFixedString<1023> text;
    FM::GetNativePathAsString(ref, text);
    FM::DisposePathRef(ref);
    return Text(text);
}

// A new file of the folder created exclusively (0600, no link followed):
// its path, or empty.
std::string CreateUniqueFile(const std::string& folder, const char* prefix, const char* suffix,
                             const std::string& bytes)
{
    if (folder.empty() || FM::CreateFolder(FM::ZCStPath(folder.c_str())) != eNoErr)
        return std::string();
    for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
        ZCFixedString<1023> name(folder.c_str());
        name.append("/").append(prefix);
        name.append_random_chars(10);
        name.append(suffix);
        const FM::ZCStPath path(name.c_str());
        FM::ZCStFileCreate file(path, eCreateNew, eReadWritePermition, 0600);
        if (!file.IsValid())
            continue;
        if (file.WriteFromString(bytes) != eNoErr) {
            FM::DeleteFileSystemObject(path);
            return std::string();
        }
        return Text(name);
    }
    return std::string();
}

} // namespace

int cALGORITHM::browser_local_search_entry(intptr_t reference, const std::string& request, std::string&)
{
    cALGORITHM* alg = reinterpret_cast<cALGORITHM*>(reference);
    if (alg == nullptr)
        return eMemNullPointer;
    return Detail::NoThrowCode([&] {
        std::string reply;
        std::string action;
        const int result = alg->browser_base_search_entry_impl(request, reply, action);
        if (reply.empty())
            return result;
        CStandardGUI_X* gui = alg->GetGUI();
        tlWebView::ZSWebView* view = gui != nullptr ? gui->GetHTMLViewRef(0) : nullptr;
        if (action == kLoadSelectedPreset)
            tlWebView::HideWebView(view);
        else
            tlWebView::ExecuteJavaScript(view, std::string(kBrowserReplyFunction) + "(" + reply + ");");
        return result;
    });
}

int cALGORITHM::browser_base_search_entry_impl(const std::string& request, std::string& replyText, std::string& action)
{
    int result = eNoErr;
    try {
        const nlohmann::json parsed = nlohmann::json::parse(request);
        if (parsed.is_array())
            return eNoErr;
        nlohmann::json reply;
        bool dropReply = false;
        if (parsed.is_object() && parsed.contains("action")) {
            const std::string name = parsed.at("action").get<std::string>();
            action = name;
            reply["action"] = name;
            Preset::CPresetsManager* manager = GetPresetsManager();
            const CPublicAlg alg(this);
            CStandardGUI_X* gui = GetGUI();
            if (name == "getGenericType") {
                reply["name"] = Text(GetAlgType().Text());
            } else if (name == "getAlgSubType") {
                reply["subcomp"] = Text(GetAlgSubType().Text());
            } else if (name == "getWebSocketConfigData") {
                if (gui != nullptr) {
                    gui->ReadWSAddressFromFendorConfigFile();
                    const char* address = gui->GetWSAddress();
                    reply["fendor_address"] = address != nullptr ? address : "";
                }
            } else if (name == "GetPresetsLocationPerCategory") {
                GetPresetsLocationPerCategory(reply);
            } else if (name == kLoadSelectedPreset) {
                result = HandleLoadPresetFromBrowser(parsed, reply);
            } else if (name == "toggle_pin_control") {
                SetHtmlWindowPinModeAndChangeWinAttributes(parsed.at("mode").get<bool>());
            } else if (name == "savePreset") {
                result = HandleSavePresetFromBrowser(parsed, reply);
            } else if (name == "copyPreset") {
                result = manager != nullptr ? manager->SaveMenu_CopyPreset(alg) : eMemNullPointer;
            } else if (name == "pastePreset") {
                result = manager != nullptr ? manager->LoadMenu_PastePreset(alg) : eMemNullPointer;
                if (manager != nullptr && gui != nullptr)
                    gui->PostLoadMenu(manager);
            } else if (name == "openBrowseWindow") {
                reply["results"] = Text(GetPathFromUser());
            } else if (name == "deletePreset" || name == "renamePreset") {
                const nlohmann::json& preset = parsed.at("preset");
                const ZCFixedString<127> presetName(preset.at("presetName").get<std::string>());
                const std::string path = CheckedPresetPath(preset.at("filePath").get<std::string>());
                if (path.empty())
                    result = eFMWrongParameters;
                else if (manager == nullptr)
                    result = eMemNullPointer;
                else if (name == "deletePreset")
                    result = manager->RemovePresetFromFile(alg, presetName, FM::ZCStPath(path.c_str()));
                else
                    result = manager->RenamePresetInFile(alg, presetName, FM::ZCStPath(path.c_str()));
            } else if (name == "setPresetAsDefault") {
                if (manager != nullptr)
                    manager->SaveAsDefaultPreset(alg);
            } else if (name == "savePresetFromCloudToFile") {
                const std::string yaml = parsed.at("preset").get<std::string>();
                const std::string desktop = SystemFolder(eUserDomain, eDesktopFolder);
                const FM::ZCStPath path((desktop + "/Test.yps").c_str());
                // Never over an existing file: the name is claimed first.
                int claimed = eFMWrongParameters;
                if (!desktop.empty()) {
                    FM::ZCStFileCreate claim(path, eCreateNew, eWritePermition, 0644);
                    claimed = claim.IsValid() ? eNoErr : claim.GetError();
                }
                if (claimed != eNoErr) {
                    result = FM::DoesFileExist(path.GetPathRef()) ? eFMFileAllreadyExists : claimed;
                } else {
                    result = Preset::CPresetAPI::WriteYAMLPresetFile(path, yaml);
                    if (result != eNoErr)
                        FM::DeleteFileSystemObject(path);
                }
            } else if (name == "addPresetChunkToPresets") {
                nlohmann::json copy = parsed;
                GetPresetAlgTypes(copy);
                reply = copy;
            } else {
                const Fendor::ZSServiceClientCalls calls = Fendor::GetServiceClientCalls();
                Fendor::ZCFendorClient* client = m_ServiceClient.get();
                if (client != nullptr && calls.IsValid != nullptr && calls.Send != nullptr && calls.Recv != nullptr &&
                    calls.IsValid(client)) {
                    calls.Send(client, request.c_str());
                    std::string answer;
                    calls.Recv(client, answer);
                    // Only an answer that is JSON goes on, written anew; any other is dropped.
                    if (!answer.empty()) {
                        const nlohmann::json service = nlohmann::json::parse(answer, nullptr, false);
                        if (service.is_discarded())
                            dropReply = true;
                        else
                            replyText = WriteJSON(service);
                    }
                }
            }
        }
        if (!dropReply && replyText.empty())
            replyText = WriteJSON(reply);
    } catch (...) {
        // A malformed request or member ends the handling; nothing is answered.
    }
    return result;
}

int cALGORITHM::HandleLoadPresetFromBrowser(const nlohmann::json& request, nlohmann::json& reply)
{
    Preset::CPresetInfo preset;
    std::string temporary;
    struct RemoveTemporary {
        std::string& path;
        ~RemoveTemporary()
        {
            if (!path.empty())
                FM::DeleteFileSystemObject(FM::ZCStPath(path.c_str()));
        }
    } removeTemporary{temporary};
    if (request.contains("file")) {
        const std::string file = request.at("file").get<std::string>();
        if (file != "Cloud") {
            const std::string path = CheckedPresetPath(file);
            if (path.empty())
                return eFMWrongParameters;
            static_cast<FM::ZCStPath&>(preset) = FM::ZCStPath(path.c_str());
        } else if (request.contains("presetChunk")) {
            const std::string chunk = request.at("presetChunk").get<std::string>();
            temporary = CreateUniqueFile(SystemFolder(eLocalDomain, eTolvaSharedUserDataFolder), "tempScavoPreset-",
                                         ".xps", chunk);
            if (temporary.empty())
                return eFMWrongParameters;
            static_cast<FM::ZCStPath&>(preset) = FM::ZCStPath(temporary.c_str());
        }
    }
    if (request.contains("preset"))
        preset.SetPresetName(request.at("preset").get<std::string>().c_str());
    const std::string name = Text(preset.GetPresetName());
    if (name.empty())
        return eNoErr;
    // Both format fields 4: an ".xps" file of the user's menu.
    preset.SetFormat(Preset::eXPSFile);
    preset.SetSection(Preset::eUserMenuSection);
    const CPublicAlg alg(this);
    Preset::CPresetsManager* manager = GetPresetsManager();
    int loaded = eGenericErr;
    if (manager != nullptr && Preset::CPresetAPI::ReadDefaultPresetFromFile(alg, preset))
        loaded = manager->LoadPresetToPlugin(alg, preset, true);
    if (loaded == eNoErr) {
        UpdateDSPCoefs(true);
        if (CStandardGUI_X* gui = GetGUI()) {
            if (Undo::ZTUndoManagerType undo = gui->GetUndoManager()) {
                ZCFixedString<63> event("Load Preset: ");
                event.append(GetSetupName(eCurrentSetup).c_str());
                Undo::API::AddUndoEvent(undo, event);
                Undo::API::InsertCommand(undo,
                                         new Undo::ZCUndoCommandPreset(alg, Undo::eUndoPresetLoadOrSave,
                                                                       manager->GetSetupPresetInfo(GetActiveSetup())),
                                         Undo::eInsertUnlessSame);
            }
            gui->PresetModifiedReset(eCurrentSetup);
        }
        reply["status"] = "preset " + name + " was loaded successfully.";
    } else {
        reply["status"] =
            "preset " + name + " was not loaded, since the plugin is not compatible or an error had occurred.";
    }
    return eNoErr;
}

int cALGORITHM::HandleSavePresetFromBrowser(const nlohmann::json& request, nlohmann::json& reply)
{
    const std::string location = request.at("saveLocation").get<std::string>();
    if (location != "cloud") {
        Preset::CPresetsManager* manager = GetPresetsManager();
        return manager != nullptr ? manager->SavePresetFromHTML(CPublicAlg(this), request) : eMemNullPointer;
    }
    const ZCFixedString<127> name(request.at("presetName").get<std::string>());
    SetSetupName(name.c_str(), eCurrentSetup);
    Utils::ZCStMemObj chunk;
    const int result = GetChunk(ZCFourCC("XPst"), chunk, true);
    reply["results"]["presetChunk"] = std::string(chunk.GetPtr(), chunk.GetPtrSize());
    UploadPresetListToCloud(reply);
    return result;
}

void cALGORITHM::GetPresetsLocationPerCategory(nlohmann::json& reply)
{
    if (Preset::CPresetsManager* manager = GetPresetsManager())
        manager->PrepareJsonLoadMenu(reply, CPublicAlg(this));
}

ZCFixedString<1023> cALGORITHM::GetPathFromUser()
{
    FM::ZCDialogCreationOptions options;
    options.m_Flags = 0x26;
    FM::ZCDialogReply answer;
    if (FM::SelectFileSystemObjectDialogTree(options, answer) != eNoErr || !answer.m_Chosen)
        return ZCFixedString<1023>("Canceled");
    return answer.m_Path.GetNativePathString();
}

void cALGORITHM::SetHtmlWindowPinModeAndChangeWinAttributes(bool pin)
{
    CStandardGUI_X* gui = GetGUI();
    tlWebView::SetPinMode(gui != nullptr ? gui->GetHTMLViewRef(0) : nullptr, pin);
}

TOLVA_END_NAMESPACE
