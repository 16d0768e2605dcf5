#pragma once
// Modal dialogs to choose a file to save, a file or folder to open, or a
// folder from a tree. They run on the calling (UI) thread.
#include "files/ZCStPath.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace FM {

enum ZEDialogFlags : std::uint32_t {
    eDialogOfferFileTypes = 0x1,       // open dialog: one filter per file type
    eDialogChooseFolder = 0x2,         // pick folders
    eDialogForceDefaultFolder = 0x40,  // start there even when another folder is remembered
    eDialogAllTypesInOneFilter = 0x80, // open dialog: one filter of all types
};

class TOLVA_API ZCDialogCreationOptions {
public:
    ZCDialogCreationOptions();

    std::vector<ZCFileType> m_FileTypes;
    std::uint32_t m_Flags;
    ZCFixedString<255> m_DefaultFileName;
    ZCFixedString<127> m_Message; // not shown by these dialogs
    ZCFixedString<63> m_Title;
    ZCStPath m_DefaultFolder;
    void* m_ParentWindow;
};

class TOLVA_API ZCDialogReply {
public:
    ZCStPath m_Path;
    bool m_Chosen = false; // true only once the user confirmed a choice
};

// Each answers 0 when the dialog ran, whether the user chose or cancelled;
// otherwise the code of the first step that failed.
TOLVA_API int SaveAsDialog(const ZCDialogCreationOptions& options, ZCDialogReply& reply);
TOLVA_API int SelectFileSystemObjectDialog(const ZCDialogCreationOptions& options, ZCDialogReply& reply);
// Only with eDialogChooseFolder (otherwise nothing is shown); always 0.
TOLVA_API int SelectFileSystemObjectDialogTree(const ZCDialogCreationOptions& options, ZCDialogReply& reply);

} // namespace FM
TOLVA_END_NAMESPACE
