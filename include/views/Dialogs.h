#pragma once
// Modal dialogs of the view layer: the about box, the text dialog, the
// alert, the message box built in memory and the in-place text box that the
// GUI opens over a control. All run on the UI thread and return when the
// user has answered.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZURect.h"
#include "platform/PlatformGDI.h"
#include "platform/PlatformWindows.h"
#include "views/ZCDispatcherWIN.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE
struct ZTResContainerType;
struct ZSPluginView;
namespace PluginViewManager {

struct ZCPluginViewCreateOptions;

struct TOLVA_API ZCAboutBoxInfo {
    ZTResContainerType* container = nullptr;
    ZSPluginView* view = nullptr;
    int16_t imageID = 0; // a "PNG_" resource
    ZCFixedString<127> title;
    ZCFixedString<255> lines[8];
    int16_t width = 0; // pixels
    int16_t height = 0;
    // The picture as a file, the text and second colours (ARGB) and a flag,
    // for back ends that show them.
    ZCFixedString<1023> picturePath;
    uint32_t textColor = 0;
    uint32_t secondColor = 0;
    int32_t flag = 0;
    // Filled by the box.
    Platform::BitmapHandle nativeImage = nullptr;
};

struct TOLVA_API ZCGetUserTextCreateOpts {
    ZSPluginView* view = nullptr;
    ZCFixedString<127> title;
    ZCFixedString<2047> message;
    // Empty: every character is accepted.
    ZCFixedString<255> acceptedCharacters;
    ZCFixedString<63> buttonText{"Ok"};
    // 0: no limit.
    int32_t maximumLength = 0;
    ZCFixedString<2047> text;
    bool secondButton = false;
    bool selectOnActivation = false;
};

struct TOLVA_API ZCMessageBoxCreateOptions {
    ZCFixedString<1023> title;
    ZCFixedString<1023> message;
    ZCFixedString<1023> extraText;
    ZCFixedString<1023> iconPath;
    ZCFixedString<63> okLabel;
    ZCFixedString<63> cancelLabel;
    ZCFixedString<63> additionalLabel;
};

enum TolvaTextDismissalKey : int32_t {
    eTextDismissalNone = 0,
    eTextDismissalCancelled = 1,
    eTextDismissalEnter = 3,
    eTextDismissalReturn = 4,
    eTextDismissalTab = 5,
    eTextDismissalShiftTab = 6,
    eTextDismissalControlShiftTab = 7,
    eTextDismissalControlTab = 8,
};

// Control records of the text box.
struct TOLVA_API ZCControlCreationOptionsBase {
    ZURect<int16_t> rect;
    int16_t controlID = 99;
    ZSPluginView* parent = nullptr;
    void* answer = nullptr;
};
using PVMControlCreationOptionsBase = ZCControlCreationOptionsBase;

enum ZEControlKind : int32_t {
    eControlStaticText = 1,
    eControlEditField = 2,
    eControlPushButton = 3, // the default push button when the id is 1
    eControlCheckBox = 4,
};

struct TOLVA_API ZCControlCreationOptions : ZCControlCreationOptionsBase {
    ZEControlKind kind = eControlEditField;
    ZCFixedString<63> text;
    ZCFixedString<255> acceptedCharacters;
    int32_t maximumLength = 0;
    ZTEventHandler handler = nullptr;
    bool selectAll = false;
};
using PVMControlCreationOptions = ZCControlCreationOptions;

struct TOLVA_API ZCListControlCreationOptions : ZCControlCreationOptionsBase {
    ZCFixedString<63> texts[16];
    int16_t first = 1;
    int16_t second = 50;
};

struct TOLVA_API ZCControl {
    Platform::WindowHandle window = nullptr;
    ZCDispatcherWIN dispatcher;
    ZCFixedString<255> acceptedCharacters;
    int32_t maximumLength = 0;
};
using PVMControl = ZCControl;

// The window property that keeps the edit field's previous procedure.
inline constexpr const char* kEditBoxSubclassProperty = "EditBoxSubClassing";

// The message box's answer for its additional button (the shared table has none).
constexpr int eMessageBoxAdditionalButton = -33;

TOLVA_API int ActivateAboutBox(ZCAboutBoxInfo* info, const ZCPluginViewCreateOptions* options);
// 0 accepted (the text in the options), -2 cancelled, -7 without options.
TOLVA_API int ActivateWindowDialog(ZTResContainerType* container, ZCGetUserTextCreateOpts* options);
// 0 OK, -2 Cancel, -1 the box could not be shown.
TOLVA_API int AlertBox(const ZCGetUserTextCreateOpts& options);
// 0 OK, -2 Cancel or closed, -33 the additional button, -1 no memory.
TOLVA_API int DisplayMessageBox(const ZCMessageBoxCreateOptions& options);
// Always 0; the text is the answer (empty unless Tab, Return or Enter ended
// the box). Null accepted characters: "0123456789.+-"; maximum 0: none.
TOLVA_API int ActivateTextBox(ZSPluginView* view, const ZCPoint2D<short>& topLeft, const ZCPoint2D<short>& size,
                              ZCFixedStringBase& text, TolvaTextDismissalKey& key, bool selectAll,
                              const char* acceptedCharacters, int32_t maximumLength);
// Ends a running text box as cancelled by the program; 0.
TOLVA_API int QuitTextBox();

namespace Internal {
// The quit code that ends a text box (tests).
TOLVA_API int TextBoxQuitCode();
// Text boxes now open (tests).
TOLVA_API int OpenTextBoxes();
} // namespace Internal

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
