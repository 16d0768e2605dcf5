#pragma once
// Controls, modal dialogs and message boxes of the headless window layer.
// The edit, static and button controls are window classes of the module
// null with procedures the library may subclass. A modal dialog is made from
// a built-in template by id or from a template built in memory and runs a
// nested loop on WaitWindowMessage until its procedure ends it; when the
// input script is used up the procedure hears the system cancel. Message
// boxes are a service (installed through PlatformServices.h) whose default
// answers from a script.
#include "foundation/TolvaNamespace.h"
#include "platform/PlatformScriptedService.h"
#include "platform/PlatformWindows.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

// Class names.
inline constexpr const char* kEditClassName = "Edit";
inline constexpr const char* kStaticClassName = "Static";
inline constexpr const char* kButtonClassName = "Button";
inline constexpr const char* kDialogClassName = "#32770";

// Messages (Win32 numbers).
constexpr uint32_t kMsgActivateWindow = 0x0006;
constexpr uint32_t kMsgCloseWindow = 0x0010;
constexpr uint32_t kMsgSetText = 0x000C;
constexpr uint32_t kMsgGetText = 0x000D; // wParam the capacity with the NUL, lParam the buffer
constexpr uint32_t kMsgGetTextLength = 0x000E;
constexpr uint32_t kMsgSetFont = 0x0030;
constexpr uint32_t kMsgGetFont = 0x0031;
constexpr uint32_t kMsgInitDialog = 0x0110;
constexpr uint32_t kMsgCommandMessage = 0x0111;
constexpr uint32_t kMsgEditGetSelection = 0x00B0; // wParam, lParam: uint32_t* or null; answers start | end << 16
constexpr uint32_t kMsgEditSetSelection = 0x00B1; // start, end; -1 end: the text's end; start -1: no selection
constexpr uint32_t kMsgButtonClick = 0x00F5;
constexpr uint32_t kMsgStaticSetIcon = 0x0170; // wParam the icon; answers the previous one
constexpr uint32_t kMsgStaticGetIcon = 0x0171;
// The edit control's change notice, in the high word of the command.
constexpr uint32_t kEditNotifyChange = 0x0300;

// Styles.
constexpr uint32_t kStyleBorder = 0x00800000;
constexpr uint32_t kStyleVerticalScroll = 0x00200000;
constexpr uint32_t kStyleTabStop = 0x00010000;
constexpr uint32_t kEditStyleMultiLine = 0x0004;
constexpr uint32_t kEditStyleAutoVerticalScroll = 0x0040;
constexpr uint32_t kEditStyleAutoHorizontalScroll = 0x0080;
constexpr uint32_t kEditStyleReadOnly = 0x0800;
constexpr uint32_t kButtonStyleDefaultPush = 0x0001;
constexpr uint32_t kStaticStyleIcon = 0x0003;
constexpr uint32_t kDialogStyleModalFrame = 0x0080;

// Dialog answers.
constexpr int kDialogOk = 1;
constexpr int kDialogCancel = 2;

// Registers the three control classes and the dialog class (once per process).
TOLVA_API bool RegisterControlClasses();

// The text of any window: the control's own text for controls.
TOLVA_API std::string GetControlText(WindowHandle window);
TOLVA_API bool SetControlText(WindowHandle window, const std::string& text);

// Icons load from a regular file; null for a missing one.
struct IconObject {
    std::string path;
    int width = 0;
    int height = 0;
};
TOLVA_API IconObject* LoadIconFromFile(const std::string& path, int width, int height);
TOLVA_API bool DestroyIconObject(IconObject* icon);
TOLVA_API int LiveIconObjects();

// Templates, in dialog units.
struct DialogItemTemplate {
    int id = 0;
    std::string className;
    uint32_t style = 0;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::string text;
};
struct DialogTemplate {
    uint32_t style = 0;
    std::string title;
    int16_t x = 0;
    int16_t y = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::vector<DialogItemTemplate> items;
};
// The built-in templates 101 (text), 110 (tree) and 520 (about); false for another id.
TOLVA_API bool GetBuiltInDialogTemplate(int id, DialogTemplate& out);

// Dialog units to pixels: x * baseX / 4, y * baseY / 8.
struct DialogBaseUnits {
    int x = 6;
    int y = 13;
};
TOLVA_API DialogBaseUnits GetDialogBaseUnits();
TOLVA_API void SetDialogBaseUnits(const DialogBaseUnits& units);

// Answers non-zero for a message it handled.
using DialogProcedure = intptr_t (*)(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Makes the dialog (owned by owner, which may be null) and its items, sends
// kMsgInitDialog with the parameter and an activation, disables the owner
// while it runs and answers the EndDialog result. -1 for an unknown id or
// a dialog that cannot be made.
TOLVA_API intptr_t RunModalDialog(int templateId, WindowHandle owner, DialogProcedure procedure, intptr_t parameter);
TOLVA_API intptr_t RunModalDialog(const DialogTemplate& dialogTemplate, WindowHandle owner, DialogProcedure procedure,
                                  intptr_t parameter);
// False for a window that is not a running dialog.
TOLVA_API bool EndDialog(WindowHandle dialog, intptr_t result);
TOLVA_API WindowHandle GetDialogItem(WindowHandle dialog, int id);
// The innermost running dialog of the calling thread.
TOLVA_API WindowHandle ActiveDialog();

// One dialog as it was after opening.
struct DialogRecord {
    int templateId = -1; // -1: built in memory
    DialogTemplate dialogTemplate;
    WindowHandle owner = nullptr;
    std::string title;
    std::vector<std::pair<int, std::string>> itemTexts;
    WindowRect rect;
    intptr_t result = 0;
};
TOLVA_API std::vector<DialogRecord> DialogRecords();
// Forgets the dialog and about-box records and the base units.
TOLVA_API void ResetDialogs();

// One about box with every field it was asked to show.
struct AboutBoxRequest {
    WindowHandle owner = nullptr;
    std::string title;
    std::vector<std::string> lines;
    int imageID = -1;
    std::string picturePath;
    uint32_t textColor = 0;
    uint32_t secondColor = 0;
    int width = 0;
    int height = 0;
    int32_t flag = 0;
};
// Kept in order, as the message boxes keep theirs.
TOLVA_API void RecordAboutBox(const AboutBoxRequest& request);
TOLVA_API std::vector<AboutBoxRequest> AboutBoxRequests();

// Script steps: a click on the running dialog's button of that id, and the
// system cancel (kMsgCommandMessage with kDialogCancel).
TOLVA_API InputStep PressDialogButton(int id);
TOLVA_API InputStep CancelDialog();

// Message boxes.
constexpr uint32_t kMessageBoxOk = 0x0;
constexpr uint32_t kMessageBoxOkCancel = 0x1;
constexpr uint32_t kMessageBoxIconWarning = 0x30;

struct MessageBoxRequest {
    WindowHandle owner = nullptr;
    std::string text;
    std::string caption;
    uint32_t buttons = kMessageBoxOk;
    uint32_t icon = 0;
};

class TOLVA_API IMessageBoxes {
public:
    virtual ~IMessageBoxes();
    // kDialogOk or kDialogCancel.
    virtual int Show(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t buttons,
                     uint32_t icon) = 0;
};

// Records every box; a scripted answer of 0 or none: Cancel when offered, else OK.
class TOLVA_API ScriptedMessageBoxes final : public IMessageBoxes {
public:
    int Show(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t buttons,
             uint32_t icon) override;
    void Push(int answer) { m_Service.Push(answer); }
    std::vector<MessageBoxRequest> Requests() const { return m_Service.Requests(); }
    std::size_t Pending() const { return m_Service.Pending(); }
    void Reset() { m_Service.Reset(); }

private:
    ScriptedService<MessageBoxRequest, int> m_Service{0};
};

TOLVA_API ScriptedMessageBoxes& GetScriptedMessageBoxes();
TOLVA_API IMessageBoxes& GetMessageBoxes();
TOLVA_API void SetMessageBoxes(IMessageBoxes* backend);
TOLVA_API int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption, uint32_t buttons,
                             uint32_t icon);

} // namespace Platform
TOLVA_END_NAMESPACE
