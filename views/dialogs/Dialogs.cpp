#include "views/Dialogs.h"

#include "foundation/UtilsSystem.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformDialogs.h"
#include "platform/PlatformSystem.h"
#include "views/ImageData.h"
#include "views/ZCPluginViewWin.h"

#include <algorithm>
#include <cstring>
#include <string>

TOLVA_BEGIN_NAMESPACE
namespace PluginViewManager {
namespace {

using Platform::WindowHandle;

constexpr int kAboutTemplate = 520;
constexpr int kTextTemplate = 101;
constexpr int kAboutTextField = 1021;
constexpr int kTextMessage = 1020;
constexpr int kTextField = 1018;
constexpr int kTextOk = 1016;
constexpr int kTextCancel = 1017;
constexpr int kBoxOk = 1013;
constexpr int kBoxCancel = 1012;
constexpr int kBoxAdditional = 1022;
constexpr int kBoxIcon = 1015;
constexpr int kBoxMessage = 1014;
constexpr int kBoxText = 1011;
constexpr uint32_t kMsgActivateApp = 0x001C;
constexpr uint32_t kMsgPositionChanged = 0x0047;
constexpr std::size_t kTextDialogLength = 254;

WindowHandle ViewWindow(ZSPluginView* view)
{
    return view == nullptr ? nullptr : ZCPluginViewWin::From(view)->window;
}

uint16_t CommandId(uintptr_t wParam)
{
    return static_cast<uint16_t>(wParam & 0xFFFF);
}

uint16_t CommandCode(uintptr_t wParam)
{
    return static_cast<uint16_t>((wParam >> 16) & 0xFFFF);
}

// The owner's rectangle, or the primary screen's without one.
Platform::WindowRect OuterRect(WindowHandle owner)
{
    Platform::WindowRect r;
    if (owner != nullptr && Platform::GetWindowRectangle(owner, r))
        return r;
    const std::vector<Platform::ScreenRect> screens = Platform::GetScreenLayout().Screens();
    if (!screens.empty())
        r = Platform::WindowRect{screens[0].left, screens[0].top, screens[0].right, screens[0].bottom};
    return r;
}

// Centred horizontally, the top a quarter of the outer height down.
void PlaceOn(WindowHandle dialog, WindowHandle owner, int32_t width, int32_t height)
{
    const Platform::WindowRect outer = OuterRect(owner);
    const int32_t x = outer.left + ((outer.right - outer.left) - width) / 2;
    const int32_t y = outer.top + (outer.bottom - outer.top) / 4;
    Platform::MoveWindow(dialog, x, y, width, height);
}

void PlaceOn(WindowHandle dialog, WindowHandle owner)
{
    Platform::WindowRect own;
    Platform::GetWindowRectangle(dialog, own);
    PlaceOn(dialog, owner, own.right - own.left, own.bottom - own.top);
}

int ToFixed(const std::string& from, ZCFixedStringBase& to)
{
    to.assign(from.c_str());
    return eNoErr;
}

// ---- about box

struct AboutState {
    ZCAboutBoxInfo* info = nullptr;
    WindowHandle owner = nullptr;
    ZCNativeImage image;
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    bool noImage = false;
};

intptr_t AboutProcedure(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* state = reinterpret_cast<AboutState*>(
        message == Platform::kMsgInitDialog ? lParam : Platform::GetWindowUserData(dialog));
    if (state == nullptr)
        return 0;
    switch (message) {
    case Platform::kMsgInitDialog: {
        Platform::SetWindowUserData(dialog, lParam);
        ZCAboutBoxInfo& info = *state->info;
        Platform::SetWindowTitle(dialog, info.title.c_str());
        ImageData* data = nullptr;
        if (ZCImageDataResUtils::GetImageFromResource(info.container, info.imageID, data, false) != eNoErr ||
            data == nullptr || state->image.Init(ViewWindow(info.view), data, info.container, info.imageID) != eNoErr) {
            ZCImageDataResUtils::ReleaseImageFromResource(data);
            // Ends at the first paint.
            state->noImage = true;
            return 1;
        }
        state->imageWidth = static_cast<int32_t>(data->width);
        state->imageHeight = static_cast<int32_t>(data->height);
        ZCImageDataResUtils::ReleaseImageFromResource(data);
        info.nativeImage = state->image.GetNativeImage();
        PlaceOn(dialog, state->owner, info.width, info.height);
        std::string lines;
        for (const auto& line : info.lines)
            if (!line.empty())
                lines.append(line.c_str()).append("\n");
        if (WindowHandle field = Platform::GetDialogItem(dialog, kAboutTextField)) {
            const int32_t top = state->imageHeight + 8;
            Platform::MoveWindow(field, 4, top, info.width, std::max(0, info.height - top));
            Platform::SetControlText(field, lines);
        }
        return 1;
    }
    case Platform::kMsgPaint: {
        if (state->noImage) {
            Platform::EndDialog(dialog, eSomeThingNotInitailzed);
            return 1;
        }
        Platform::PaintRecord paint;
        if (Platform::BeginPaint(dialog, paint) != nullptr) {
            Platform::DrawBitmap(paint.dc, state->image.GetNativeImage(), 0, 0, state->imageWidth, state->imageHeight);
            Platform::EndPaint(dialog, paint);
        }
        return 1;
    }
    case Platform::kMsgLeftButtonDown:
    case kMsgRightButtonDown:
        Platform::EndDialog(dialog, eNoErr);
        return 1;
    case Platform::kMsgCommandMessage:
        if (CommandId(wParam) == Platform::kDialogCancel) {
            Platform::EndDialog(dialog, eNoErr);
            return 1;
        }
        return 0;
    default:
        return 0;
    }
}

// ---- text dialog

struct TextDialogState {
    ZCGetUserTextCreateOpts* options = nullptr;
    WindowHandle owner = nullptr;
    std::string stored;
};

std::string FieldText(WindowHandle dialog)
{
    std::string text = Platform::GetControlText(Platform::GetDialogItem(dialog, kTextField));
    if (text.size() > kTextDialogLength)
        text.resize(kTextDialogLength);
    return text;
}

bool Acceptable(const ZCGetUserTextCreateOpts& options, const std::string& text)
{
    // No limit and no character set mean what they do in the text box.
    if (options.maximumLength > 0 && text.size() > static_cast<std::size_t>(options.maximumLength))
        return false;
    if (options.acceptedCharacters.empty())
        return true;
    return std::all_of(text.begin(), text.end(), [&](char c) {
        return c != 0 && std::memchr(options.acceptedCharacters.c_str(), c, options.acceptedCharacters.size());
    });
}

intptr_t TextDialogProcedure(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* state = reinterpret_cast<TextDialogState*>(
        message == Platform::kMsgInitDialog ? lParam : Platform::GetWindowUserData(dialog));
    if (state == nullptr)
        return 0;
    ZCGetUserTextCreateOpts& options = *state->options;
    WindowHandle field = Platform::GetDialogItem(dialog, kTextField);
    switch (message) {
    case Platform::kMsgInitDialog: {
        Platform::SetWindowUserData(dialog, lParam);
        Platform::SetWindowTitle(dialog, options.title.c_str());
        Platform::SetControlText(Platform::GetDialogItem(dialog, kTextMessage), options.message.c_str());
        state->stored = options.text.c_str();
        if (state->stored.size() > kTextDialogLength)
            state->stored.resize(kTextDialogLength);
        Platform::SetControlText(field, state->stored);
        Platform::SetControlText(Platform::GetDialogItem(dialog, kTextOk), options.buttonText.c_str());
        if (!options.secondButton)
            Platform::SetWindowVisible(Platform::GetDialogItem(dialog, kTextCancel), false);
        PlaceOn(dialog, state->owner);
        return 1;
    }
    case Platform::kMsgActivateWindow:
    case kMsgActivateApp:
    case kMsgPositionChanged:
        if (options.selectOnActivation && field != nullptr) {
            Platform::SetFocusWindow(field);
            Platform::SendWindowMessage(field, Platform::kMsgEditSetSelection, 0, -1);
        }
        return 0;
    case Platform::kMsgCommandMessage: {
        const uint16_t id = CommandId(wParam);
        if (id == kTextField && CommandCode(wParam) == Platform::kEditNotifyChange) {
            const std::string text = FieldText(dialog);
            if (text == state->stored)
                return 1; // also the change that setting the field back sends
            if (Acceptable(options, text)) {
                state->stored = text;
            } else {
                Platform::SetControlText(field, state->stored);
                const auto end = static_cast<intptr_t>(state->stored.size());
                Platform::SendWindowMessage(field, Platform::kMsgEditSetSelection, static_cast<uintptr_t>(end), end);
            }
            return 1;
        }
        if (CommandCode(wParam) != 0)
            return 0;
        if (id == kTextOk) {
            ToFixed(FieldText(dialog), options.text);
            Platform::EndDialog(dialog, eNoErr);
            return 1;
        }
        if (id == kTextCancel || id == Platform::kDialogCancel) {
            options.text.clear();
            Platform::EndDialog(dialog, eUserCanceled);
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}

// ---- message box

struct MessageBoxState {
    const ZCMessageBoxCreateOptions* options = nullptr;
    Platform::IconObject* icon = nullptr;
};

Platform::DialogTemplate MessageBoxTemplate(const ZCMessageBoxCreateOptions& options)
{
    using Platform::DialogItemTemplate;
    const bool hasText = !options.extraText.empty();
    const bool hasAdditional = !options.additionalLabel.empty();
    const int16_t y = hasText ? 150 : 70;
    constexpr uint32_t item = Platform::kStyleChild | Platform::kStyleVisible;
    constexpr uint32_t button = item | Platform::kButtonStyleDefaultPush;
    Platform::DialogTemplate t;
    t.style = Platform::kStyleCaption | Platform::kDialogStyleModalFrame;
    t.title = "Title";
    t.width = 200;
    t.height = hasText ? 170 : 90;
    if (hasAdditional) {
        t.items.push_back(DialogItemTemplate{kBoxOk, Platform::kButtonClassName, button, 20, y, 60, 15, "Ok"});
        t.items.push_back(DialogItemTemplate{kBoxCancel, Platform::kButtonClassName, button, 80, y, 50, 15, "Cancel"});
        t.items.push_back(
            DialogItemTemplate{kBoxAdditional, Platform::kButtonClassName, button, 130, y, 50, 15, "Additional"});
    } else {
        t.items.push_back(DialogItemTemplate{kBoxOk, Platform::kButtonClassName, button, 120, y, 70, 15, "Ok"});
        t.items.push_back(DialogItemTemplate{kBoxCancel, Platform::kButtonClassName, button, 45, y, 70, 15, "Cancel"});
    }
    t.items.push_back(DialogItemTemplate{kBoxIcon, Platform::kStaticClassName, item | Platform::kStaticStyleIcon, 8, 10,
                                         60, 60, "Static"});
    t.items.push_back(DialogItemTemplate{kBoxMessage, Platform::kStaticClassName, item, 50, 10, 140, 60, "Static"});
    if (hasText)
        t.items.push_back(DialogItemTemplate{kBoxText, Platform::kEditClassName,
                                             item | Platform::kStyleBorder | Platform::kStyleVerticalScroll |
                                                 Platform::kEditStyleMultiLine |
                                                 Platform::kEditStyleAutoVerticalScroll | Platform::kEditStyleReadOnly,
                                             8, 70, 180, 60, "Edit"});
    return t;
}

intptr_t MessageBoxProcedure(WindowHandle dialog, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    auto* state = reinterpret_cast<MessageBoxState*>(
        message == Platform::kMsgInitDialog ? lParam : Platform::GetWindowUserData(dialog));
    if (state == nullptr)
        return 0;
    switch (message) {
    case Platform::kMsgInitDialog: {
        Platform::SetWindowUserData(dialog, lParam);
        const ZCMessageBoxCreateOptions& o = *state->options;
        const auto font = reinterpret_cast<uintptr_t>(DefaultDialogFont());
        for (int id : {kBoxOk, kBoxCancel, kBoxAdditional, kBoxMessage, kBoxText})
            if (WindowHandle item = Platform::GetDialogItem(dialog, id))
                Platform::SendWindowMessage(item, Platform::kMsgSetFont, font, 1);
        PlaceOn(dialog, nullptr);
        Platform::SetWindowTitle(dialog, o.title.c_str());
        Platform::SetControlText(Platform::GetDialogItem(dialog, kBoxMessage), o.message.c_str());
        Platform::SetControlText(Platform::GetDialogItem(dialog, kBoxOk), o.okLabel.c_str());
        Platform::SetControlText(Platform::GetDialogItem(dialog, kBoxCancel), o.cancelLabel.c_str());
        if (WindowHandle additional = Platform::GetDialogItem(dialog, kBoxAdditional))
            Platform::SetControlText(additional, o.additionalLabel.c_str());
        if (WindowHandle text = Platform::GetDialogItem(dialog, kBoxText))
            Platform::SetControlText(text, o.extraText.c_str());
        if (!o.iconPath.empty()) {
            state->icon = Platform::LoadIconFromFile(o.iconPath.c_str(), 64, 64);
            if (state->icon != nullptr)
                Platform::SendWindowMessage(Platform::GetDialogItem(dialog, kBoxIcon), Platform::kMsgStaticSetIcon,
                                            reinterpret_cast<uintptr_t>(state->icon), 0);
        }
        return 1;
    }
    case Platform::kMsgCommandMessage:
        if (CommandCode(wParam) != 0)
            return 0;
        switch (CommandId(wParam)) {
        case kBoxOk:
            Platform::EndDialog(dialog, eNoErr);
            return 1;
        case kBoxCancel:
        case Platform::kDialogCancel:
            Platform::EndDialog(dialog, eUserCanceled);
            return 1;
        case kBoxAdditional:
            Platform::EndDialog(dialog, eMessageBoxAdditionalButton);
            return 1;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace

int ActivateAboutBox(ZCAboutBoxInfo* info, const ZCPluginViewCreateOptions* /*options*/)
{
    if (info == nullptr)
        return eSomeThingNotInitailzed;
    return Detail::NoThrowCode([&] {
        AboutState state;
        state.info = info;
        // A headless host may have no main window: the box centres on the screen.
        state.owner = Utils::FindMainWindow(Platform::CurrentProcessId());
        Platform::AboutBoxRequest request;
        request.owner = state.owner;
        request.title = info->title.c_str();
        for (const auto& line : info->lines)
            request.lines.emplace_back(line.c_str());
        request.imageID = info->imageID;
        request.picturePath = info->picturePath.c_str();
        request.textColor = info->textColor;
        request.secondColor = info->secondColor;
        request.width = info->width;
        request.height = info->height;
        request.flag = info->flag;
        Platform::RecordAboutBox(request);
        WindowHandle view = ViewWindow(info->view);
        WindowHandle root = view != nullptr ? Platform::GetRootAncestor(view) : nullptr;
        if (root != nullptr)
            Platform::EnableWindow(root, false);
        const intptr_t result =
            Platform::RunModalDialog(kAboutTemplate, state.owner, AboutProcedure, reinterpret_cast<intptr_t>(&state));
        if (root != nullptr && Platform::IsWindow(root))
            Platform::EnableWindow(root, true);
        if (Platform::IsWindow(view))
            Platform::SetFocusWindow(view);
        // The bitmap went with the box.
        info->nativeImage = nullptr;
        return static_cast<int>(result);
    });
}

int ActivateWindowDialog(ZTResContainerType* /*container*/, ZCGetUserTextCreateOpts* options)
{
    if (options == nullptr)
        return eSomeThingNotInitailzed;
    return Detail::NoThrowCode([&] {
        TextDialogState state;
        state.options = options;
        WindowHandle view = ViewWindow(options->view);
        state.owner = Platform::IsWindow(view) ? view : nullptr;
        const intptr_t result = Platform::RunModalDialog(kTextTemplate, state.owner, TextDialogProcedure,
                                                         reinterpret_cast<intptr_t>(&state));
        if (Platform::IsWindow(view))
            Platform::SetFocusWindow(view);
        if (result == eNoErr)
            return eNoErr;
        if (result == -1)
            return eGenericErr;
        return eUserCanceled;
    });
}

int AlertBox(const ZCGetUserTextCreateOpts& options)
{
    return Detail::NoThrowCode([&] {
        // The developer dumps call it with no view: the box then has no owner.
        WindowHandle view = ViewWindow(options.view);
        WindowHandle owner = Platform::IsWindow(view) ? Platform::GetWindowParent(view) : nullptr;
        const uint32_t buttons = options.secondButton ? Platform::kMessageBoxOkCancel : Platform::kMessageBoxOk;
        const int answer = Platform::ShowMessageBox(owner, options.message.c_str(), options.title.c_str(), buttons, 0);
        if (answer == Platform::kDialogOk)
            return eNoErr;
        if (answer == Platform::kDialogCancel)
            return eUserCanceled;
        return eGenericErr;
    });
}

int DisplayMessageBox(const ZCMessageBoxCreateOptions& options)
{
    return Detail::NoThrowCode([&]() -> int {
        Platform::DialogTemplate t;
        if (!Detail::NoThrow(false, [&] {
                t = MessageBoxTemplate(options);
                return true;
            }))
            return eGenericErr;
        MessageBoxState state;
        state.options = &options;
        const intptr_t result = Platform::RunModalDialog(t, Platform::GetForegroundWindow(), MessageBoxProcedure,
                                                         reinterpret_cast<intptr_t>(&state));
        Platform::DestroyIconObject(state.icon);
        if (result == -1)
            return eGenericErr;
        return static_cast<int>(result);
    });
}

} // namespace PluginViewManager
TOLVA_END_NAMESPACE
