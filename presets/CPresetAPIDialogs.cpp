// The dialogs of preset handling: a new preset's name, a new preset file and
// a preset file to open.
#include "presets/CPresetAPI.h"

#include "algorithm/CPublicAlg.h"
#include "files/FMFileDialogs.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "views/Dialogs.h"
#include "xml/CXMLElement.h"

TOLVA_BEGIN_NAMESPACE
namespace Preset {

namespace {

// Limits both the suggested name, through Utf8CutLength, and what the dialog lets the user enter.
constexpr int32_t kMaxPresetNameLength = 123;
// Printable ASCII without the single and double quotation marks.
constexpr const char* kPresetNameCharacters = "abcdefghijklmnopqrstuvwxyz"
                                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789"
                                              " !@#$%^&*()_+-=~`;:?,.|<>[]{}\\/";

} // namespace

// Asks until the user gives a name or the dialog returns an error, cancelling included. The name
// passed in serves as the suggestion and receives the answer only on success, though it may
// already have been shortened by then.
int CPresetAPI::GetPresetNameFromUser(const CPublicAlg& alg, ZCFixedStringBase& name)
{
    return Detail::NoThrowCode([&] {
        name.resize(XML::Utf8CutLength(name.c_str(), name.size(), kMaxPresetNameLength));
        PluginViewManager::ZCGetUserTextCreateOpts options;
        options.view = alg.GetPluginView();
        options.title = "Save Preset";
        options.message = "New Preset Name:";
        options.acceptedCharacters = kPresetNameCharacters;
        options.maximumLength = kMaxPresetNameLength;
        for (;;) {
            // Each round starts again from the suggestion, so an emptied field is filled in once
            // more.
            options.text = name;
            const int err = PluginViewManager::ActivateWindowDialog(alg.ResourceContainer(), &options);
            if (err != eNoErr)
                return err;
            if (!options.text.empty())
                break;
        }
        name = options.text;
        return eNoErr;
    });
}

// Asks where to save, stores the path in fileInfo and creates an empty preset file there. The path
// stays stored even if creating the file fails.
int CPresetAPI::CreateNewPresetsFile(const CPublicAlg& alg, CPresetsFileInfo& fileInfo, const FM::ZCStPath& defaultPath)
{
    return Detail::NoThrowCode([&] {
        FM::ZCDialogCreationOptions options;
        options.m_ParentWindow = alg.GetNativePluginView();
        options.m_DefaultFileName = fileInfo.GetLeaf();
        options.m_Message = "Create New Preset file As:";
        options.m_Title = "Save File";
        options.m_FileTypes.push_back(kXPSFileType);
        options.m_DefaultFolder = defaultPath;
        FM::ZCDialogReply reply;
        const int err = FM::SaveAsDialog(options, reply);
        // Cancelling is let through here, because the check of m_Chosen below turns it into the
        // same code.
        if (err != eNoErr && err != eUserCanceled)
            return err;
        if (!reply.m_Chosen)
            return eUserCanceled;
        // The cast assigns the path part only; the other fields of fileInfo keep their values.
        static_cast<FM::ZCStPath&>(fileInfo) = reply.m_Path;
        return CreatePresetFile(fileInfo, alg.ResourceContainer());
    });
}

// False covers both a cancelled and a failed dialog, and path is then unchanged.
bool CPresetAPI::GetPresetsFile(const CPublicAlg& alg, FM::ZCStPath& path)
{
    bool chosen = false;
    Detail::NoThrowCode([&] {
        FM::ZCDialogCreationOptions options;
        options.m_ParentWindow = alg.GetNativePluginView();
        options.m_Flags |= 0x5;
        options.m_FileTypes.push_back(kXPSFileType);
        options.m_Title = "Open";
        FM::ZCDialogReply reply;
        if (FM::SelectFileSystemObjectDialog(options, reply) == eNoErr && reply.m_Chosen) {
            path = reply.m_Path;
            chosen = true;
        }
        return eNoErr;
    });
    return chosen;
}

} // namespace Preset
TOLVA_END_NAMESPACE
