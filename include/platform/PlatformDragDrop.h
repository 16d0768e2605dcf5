#pragma once
// Drag and drop of the headless window layer: shell file drops posted as
// kMsgDropFiles with a drop handle, and drop targets registered per window
// that tests drive with a dragged data object.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformWindows.h"

#include <cstdint>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

constexpr uint32_t kMsgDropFiles = 0x0233; // wParam: the DropHandle

// Result numbers of the drop-target interface (Win32 HRESULTs).
constexpr int32_t kResultOk = 0;
constexpr int32_t kResultNoInterface = int32_t(0x80004002u);
constexpr int32_t kResultFail = int32_t(0x80004005u);
constexpr int32_t kResultBadFormat = int32_t(0x80040064u); // the data offers no such format
constexpr uint32_t kDropEffectNone = 0;
constexpr uint32_t kDropEffectCopy = 1;

// Interface ids.
enum class InterfaceId { eUnknown, eDropTarget, eDataObject };

// A dragged data object: it offers text or not.
class TOLVA_API IDataObject {
public:
    virtual ~IDataObject();
    virtual bool OffersText() const = 0;
    // kResultOk with the text, else kResultBadFormat.
    virtual int32_t GetText(std::string& out) const = 0;
};

// Reference-counted; the last Release deletes it.
class TOLVA_API IDropTarget {
public:
    virtual int32_t QueryInterface(InterfaceId id, void** out) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual int32_t DragEnter(IDataObject* data, uint32_t keys, WindowPoint screen, uint32_t* effect) = 0;
    virtual int32_t DragOver(uint32_t keys, WindowPoint screen, uint32_t* effect) = 0;
    virtual int32_t DragLeave() = 0;
    virtual int32_t Drop(IDataObject* data, uint32_t keys, WindowPoint screen, uint32_t* effect) = 0;

protected:
    virtual ~IDropTarget();
};

struct DropHandleObject;
using DropHandle = DropHandleObject*;

TOLVA_API bool SetAcceptFiles(WindowHandle window, bool accept);
TOLVA_API bool AcceptsFiles(WindowHandle window);
// Posts kMsgDropFiles to a window that accepts files; false otherwise.
TOLVA_API bool InjectShellDrop(WindowHandle window, const std::vector<std::string>& paths, WindowPoint screen);
TOLVA_API bool IsLiveDropHandle(DropHandle drop);
TOLVA_API uint32_t DropFileCount(DropHandle drop);
// Copies path index with a NUL into at most capacity bytes; answers its
// length, 0 for a missing path or a buffer too short for it.
TOLVA_API uint32_t DropFilePath(DropHandle drop, uint32_t index, char* buffer, uint32_t capacity);
// The drop point in the client coordinates of the window dropped on.
TOLVA_API bool DropPoint(DropHandle drop, WindowPoint& client);
// Frees the handle; a dead one is ignored.
TOLVA_API void FinishDrop(DropHandle drop);
TOLVA_API int LiveDropHandles();

// The registry holds a reference to the target until revoked.
TOLVA_API int32_t RegisterDropTarget(WindowHandle window, IDropTarget* target);
TOLVA_API int32_t RevokeDropTarget(WindowHandle window);
TOLVA_API bool HasDropTarget(WindowHandle window);
// DragEnter, DragOver and Drop on the window's target with a data object
// that offers the text (or none when text is null); kResultFail without a
// target, else the Drop's answer.
TOLVA_API int32_t InjectDrag(WindowHandle window, const std::string* text, WindowPoint screen);

// OLE initialisation, recorded per thread.
TOLVA_API int32_t InitializeOle();
TOLVA_API int OleInitializations();

} // namespace Platform
TOLVA_END_NAMESPACE
