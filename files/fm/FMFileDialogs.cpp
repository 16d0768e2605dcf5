/*
 * Turns the caller's dialog options into a platform request, shows it and reports the choice in a
 * reply. Each public function clears the reply's chosen flag, starts from the same common request,
 * adds what its kind of dialog needs and hands over to Run. A return of eNoErr does not mean that
 * something was picked: callers must also look at m_Chosen.
 */
#include "files/FMFileDialogs.h"

#include "files/fm/FMPathRef.h"
#include "foundation/ZTErrName.h"
#include "platform/PlatformFileDialogs.h"

TOLVA_BEGIN_NAMESPACE
namespace FM {

namespace {

using Platform::EFileDialogKind;
using Platform::FileDialogFilter;
using Platform::FileDialogRequest;

// The pattern is repeated in the visible name: description "Wave" with extension "wav" gives the
// name "Wave (*.wav)" and the pattern "*.wav".
FileDialogFilter OneType(const ZCFileType& type)
{
    ZCFixedString<63> name(type.description.c_str());
    name.append(" (*.").append(type.extension.c_str()).append(")");
    ZCFixedString<31> pattern("*.");
    pattern.append(type.extension.c_str());
    return FileDialogFilter{name.c_str(), pattern.c_str()};
}

// Joins the patterns with semicolons, so "wav" and "aif" give "*.wav;*.aif", under the first
// type's description. The list must not be empty, because front() is read; the caller tests for
// that.
FileDialogFilter AllTypes(const std::vector<ZCFileType>& types)
{
    ZCFixedString<31> pattern;
    for (size_t i = 0; i < types.size(); ++i) {
        if (i)
            pattern.append(";");
        pattern.append("*.").append(types[i].extension.c_str());
    }
    return FileDialogFilter{types.front().description.c_str(), pattern.c_str()};
}

FileDialogRequest Common(EFileDialogKind kind, const ZCDialogCreationOptions& options)
{
    FileDialogRequest request;
    request.kind = kind;
    request.title = options.m_Title.c_str();
    request.message = options.m_Message.c_str();
    request.flags = options.m_Flags;
    request.defaultName = options.m_DefaultFileName.c_str();
    // Without a valid folder the request keeps its own default.
    if (options.m_DefaultFolder.IsValid())
        request.defaultFolder = options.m_DefaultFolder.GetNativePathString().c_str();
    request.forceDefaultFolder = (options.m_Flags & eDialogForceDefaultFolder) != 0;
    request.parentWindow = options.m_ParentWindow;
    return request;
}

// Shows the dialog and takes a confirmed choice into the reply.
int Run(const FileDialogRequest& request, ZCDialogReply& reply)
{
    Platform::FileDialogAnswer answer;
    if (int err = Platform::GetFileDialogs().Show(request, answer))
        return err;
    // Cancelling is not an error: the reply stays as it was, with m_Chosen still false from the
    // caller.
    if (!answer.confirmed)
        return eNoErr;
    ZCStPath chosen(answer.path.c_str());
    // The path is checked before the reply is touched, so a failure here leaves m_Path and
    // m_Chosen unchanged.
    if (int err = chosen.GetError())
        return err;
    reply.m_Path = std::move(chosen);
    reply.m_Chosen = true;
    return eNoErr;
}

} // namespace

ZCDialogCreationOptions::ZCDialogCreationOptions() : m_Flags(0), m_ParentWindow(nullptr) {}

int SaveAsDialog(const ZCDialogCreationOptions& options, ZCDialogReply& reply)
{
    // Cleared first, so that a reply used before cannot still report its old choice after a cancel
    // or an error.
    reply.m_Chosen = false;
    return Detail::Guarded([&] {
        FileDialogRequest request = Common(EFileDialogKind::eSave, options);
        // The first type in the list supplies the default extension, so the order of m_FileTypes
        // matters.
        if (!options.m_FileTypes.empty())
            request.defaultExtension = ZCFixedString<4>(options.m_FileTypes.front().extension.c_str()).c_str();
        for (const ZCFileType& type : options.m_FileTypes)
            request.filters.push_back(OneType(type));
        request.fileSystemOnly = true;
        return Run(request, reply);
    });
}

int SelectFileSystemObjectDialog(const ZCDialogCreationOptions& options, ZCDialogReply& reply)
{
    reply.m_Chosen = false;
    return Detail::Guarded([&] {
        FileDialogRequest request = Common(EFileDialogKind::eOpen, options);
        // Choosing a folder ignores the file types altogether; for files, filters are added only
        // if the flag asks for them and the list has entries.
        if (options.m_Flags & eDialogChooseFolder) {
            request.pickFolders = true;
        } else {
            request.fileSystemOnly = true;
            if ((options.m_Flags & eDialogOfferFileTypes) && !options.m_FileTypes.empty()) {
                if (options.m_Flags & eDialogAllTypesInOneFilter)
                    request.filters.push_back(AllTypes(options.m_FileTypes));
                else
                    for (const ZCFileType& type : options.m_FileTypes)
                        request.filters.push_back(OneType(type));
            }
        }
        return Run(request, reply);
    });
}

int SelectFileSystemObjectDialogTree(const ZCDialogCreationOptions& options, ZCDialogReply& reply)
{
    reply.m_Chosen = false;
    // Without the folder flag no dialog appears, and the caller sees the same result as after a
    // cancel.
    if (!(options.m_Flags & eDialogChooseFolder))
        return eNoErr;
    // As before, only the choice counts here, not how the dialog went.
    Detail::Guarded([&] {
        FileDialogRequest request = Common(EFileDialogKind::eFolderTree, options);
        request.pickFolders = true;
        // Overrides what Common took from the flags, so eDialogForceDefaultFolder has no effect on
        // the tree dialog.
        request.forceDefaultFolder = false;
        return Run(request, reply);
    });
    return eNoErr;
}

} // namespace FM
TOLVA_END_NAMESPACE
