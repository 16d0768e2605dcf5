/*
 * Routes mouse events to the active editor and runs a small overlay that shows the pointer's
 * position. With no editor active, a mouse-down with the right modifier keys goes to
 * ActivateEditMode; once there is an editor, it receives presses, drags and releases until it
 * reports that it is finished. Mouse moves place the overlay and mark its text stale, and the text
 * is formatted only when the overlay is drawn or handed out. The editor and the overlay are owned
 * here, while the GUI and the algorithm are borrowed pointers.
 */
#include "editmodes/CTolvaEditModes_X.h"

#include "editmodes/ZCGUIEditor.h"
#include "files/FMFileDialogs.h"
#include "foundation/ZCFileType.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCStaticText.h"
#include "views/PluginViewManager.h"
#include "views/ViewServices.h"
#include "views/ZCEventData.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {
const ZCFileType kXMLOutputFileType("XML files", "xml", ZCFourCC(0x54455854u), kTolvaCreatorCode); // 'TEXT'

// The overlay: 60 x 15 pixels, 10 right of and below the pointer.
constexpr int kOverlayWidth = 70;
constexpr int kOverlayHeight = 25;
constexpr int kOverlayMargin = 10;
const ZCRGBAColor kOverlayBlack(0, 0, 0, 255);
const ZCRGBAColor kOverlayWhite(255, 255, 255, 255);
} // namespace

CTolvaEditModes_X::CTolvaEditModes_X(CStandardGUI_X* gui) : m_GUI(gui) {}

// m_GUI and m_Alg are not owned and so stay untouched. The menu has to go back through the view
// manager instead of delete.
CTolvaEditModes_X::~CTolvaEditModes_X()
{
    delete m_ActiveEditor;
    delete m_MouseOverlay;
    if (m_PopupMenu != nullptr)
        PluginViewManager::DisposeMenu(m_PopupMenu);
}

void CTolvaEditModes_X::SetGUIAndAlgorithm(CStandardGUI_X* gui, cALGORITHM* algorithm)
{
    m_GUI = gui;
    m_Alg = algorithm;
}

// Takes ownership of editor; null just ends the current mode. Without the early return, passing
// the active editor again would delete it and then store the dangling pointer.
void CTolvaEditModes_X::SetActiveEditor(ZCGUIEditor* editor)
{
    if (editor == m_ActiveEditor)
        return;
    delete m_ActiveEditor;
    m_ActiveEditor = editor;
}

void CTolvaEditModes_X::EnterGUIEditorMode()
{
    // Clearing first destroys the old editor before the new one is constructed, so the two never
    // overlap. If the allocation fails, m_ActiveEditor stays null, and the casts in the Move and
    // Resize setters then skip SetMode.
    SetActiveEditor(nullptr);
    SetActiveEditor(new (std::nothrow) ZCGUIEditorGUIMaker(this, m_GUI, m_Alg));
}

void CTolvaEditModes_X::ExitGUIEditorMode()
{
    // An active editor of another class is left running.
    if (dynamic_cast<ZCGUIEditorGUIMaker*>(m_ActiveEditor) != nullptr)
        SetActiveEditor(nullptr);
}

void CTolvaEditModes_X::SetGUIEditorMode_Move()
{
    EnterGUIEditorMode();
    if (auto* maker = dynamic_cast<ZCGUIEditorGUIMaker*>(m_ActiveEditor))
        maker->SetMode(ZCGUIEditorGUIMaker::eModeMove);
}

void CTolvaEditModes_X::SetGUIEditorMode_Resize()
{
    EnterGUIEditorMode();
    if (auto* maker = dynamic_cast<ZCGUIEditorGUIMaker*>(m_ActiveEditor))
        maker->SetMode(ZCGUIEditorGUIMaker::eModeResize);
}

bool CTolvaEditModes_X::DoMouseDown(PluginViewManager::ZCEventData& event)
{
    // The active editor comes before the modifier test, so the key combination cannot open the
    // popup during an edit. The click counts as consumed even if the handler fails, because the
    // result of NoThrowCode is dropped.
    if (m_ActiveEditor != nullptr) {
        Detail::NoThrowCode([&] {
            m_ActiveEditor->OnMouseDown(&event);
            return eNoErr;
        });
        return true;
    }
    const bool* held = event.GetKeyModifiers();
    if (!held[eModifierShift] || !held[eModifierWindowsKey] || held[eModifierAlt])
        return false;
    // Consumed whatever the popup answered.
    bool handled = false;
    bool shown = false;
    ActivateEditMode(event, handled, shown);
    return true;
}

bool CTolvaEditModes_X::DoMouseMove(PluginViewManager::ZCEventData& event)
{
    bool consumed = false;
    if (m_ActiveEditor != nullptr && event.GetMouseButtonPressed()[PluginViewManager::eMouseButtonLeft] &&
        event.GetMouseClickCount() == PluginViewManager::eClickSingle) {
        Detail::NoThrowCode([&] {
            m_ActiveEditor->OnMouseDrag(&event);
            return eNoErr;
        });
        consumed = true;
    }
    // Reached on drags as well as plain moves. The location is kept even while the overlay is off,
    // so that MouseInfo_ToggleOnOff can place a new overlay at once.
    const ZCPoint2D<short> at = event.GetMouseLocation();
    if (m_MouseOverlay != nullptr && at != m_LastMouseLocation)
        MouseInfo_UpdatePosition(at);
    m_LastMouseLocation = at;
    return consumed;
}

bool CTolvaEditModes_X::DoMouseUp(PluginViewManager::ZCEventData& event)
{
    if (m_ActiveEditor == nullptr)
        return false;
    Detail::NoThrowCode([&] {
        m_ActiveEditor->OnMouseUp(&event);
        return eNoErr;
    });
    // Asked only after the handler has run, since the release may be what completes the edit.
    // SetActiveEditor deletes the editor, so nothing below may use it.
    if (m_ActiveEditor->IsFinished())
        SetActiveEditor(nullptr);
    return true;
}

int CTolvaEditModes_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_MouseOverlay == nullptr)
        return eNoErr;
    // The overlay moves over whatever was drawn before: every stream is full.
    if (m_GUI != nullptr)
        m_GUI->SetNeedToRedrawGUI();
    MouseInfo_GetDrawInstructions(writer);
    return eNoErr;
}

// ---- the mouse-position overlay

void CTolvaEditModes_X::MouseInfo_ToggleOnOff()
{
    if (m_MouseOverlay != nullptr) {
        delete m_MouseOverlay;
        m_MouseOverlay = nullptr;
        return;
    }
    ZTResContainerType** container = m_GUI != nullptr ? m_GUI->ResourceContainer() : nullptr;
    if (container == nullptr)
        return;
    m_MouseOverlay =
        Detail::NoThrow<ZCStaticText*>(nullptr, [&] { return new (std::nothrow) ZCStaticText(*container); });
    if (m_MouseOverlay == nullptr)
        return;
    m_MouseOverlay->SetTextColor(kOverlayWhite);
    // The coordinates are shown whole.
    m_MouseOverlay->SetTruncMode(DontTruncText);
    MouseInfo_UpdatePosition(m_LastMouseLocation);
}

void CTolvaEditModes_X::MouseInfo_UpdatePosition(const ZCPoint2D<short>& point)
{
    if (m_MouseOverlay == nullptr || m_GUI == nullptr)
        return;
    const ZURect<short> gui = m_GUI->GetDrawableRect();
    // Limits the pointer so that the box ends inside the GUI. With gui.right at 800 the limit is
    // 730: a pointer at x = 790 gives 730, and the box spans 740 to 800. A negative coordinate
    // counts as 0, which puts the left edge at 10.
    auto place = [](short v, int limit) { return v < 0 ? 0 : std::min<int>(v, limit); };
    const int x = place(point.x, gui.right - kOverlayWidth);
    const int y = place(point.y, gui.bottom - kOverlayHeight);
    const ZURect<short> rect(short(y + kOverlayMargin), short(x + kOverlayMargin), short(y + kOverlayHeight),
                             short(x + kOverlayWidth));
    m_MouseOverlay->SetDrawableRect(rect);
    m_MouseOverlay->SetTextWinRect(rect);
    m_MouseInfoPoint = point;
    m_MouseInfoTextStale = true;
}

void CTolvaEditModes_X::UpdateMouseInfoText()
{
    if (m_MouseOverlay == nullptr || !m_MouseInfoTextStale)
        return;
    char text[32];
    // The longest text, "X:-32768 Y:-32768", takes 18 bytes with its terminator, so 32 are enough
    // for any pair of shorts.
    std::snprintf(text, sizeof text, "X:%d Y:%d", int(m_MouseInfoPoint.x), int(m_MouseInfoPoint.y));
    m_MouseOverlay->SetText(text);
    m_MouseInfoTextStale = false;
}

const ZCStaticText* CTolvaEditModes_X::GetMouseOverlay()
{
    UpdateMouseInfoText();
    return m_MouseOverlay;
}

int CTolvaEditModes_X::MouseInfo_GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_MouseOverlay == nullptr)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        UpdateMouseInfoText();
        const ZURect<short> r = m_MouseOverlay->GetDrawableRect();
        writer.DrawSolidRect(kOverlayBlack, r);
        writer.DrawWireRect(kOverlayWhite, r, 1.0f);
        // The frame lives until the lambda returns, and the return value is computed before that,
        // so the text is written while the frame is still open. The object's address, cut to an
        // int, serves as its identifier.
        tlGS::ZCStGSFrameStructWriter frame(writer, ZURect<int>(r.top, r.left, r.bottom, r.right),
                                            int(reinterpret_cast<intptr_t>(this)));
        return m_MouseOverlay->GetDrawInstructions(writer);
    });
}

int CTolvaEditModes_X::SaveFileDialog(const ZCFileType& type, const char* prompt, const char* title,
                                      const ZCFixedStringBase& defaultName, FM::ZCStPath& out)
{
    FM::ZCDialogCreationOptions options;
    options.m_FileTypes.push_back(type);
    options.m_Message = prompt;
    options.m_Title = title;
    options.m_DefaultFileName = defaultName.c_str();
    if (m_GUI != nullptr) {
        void* native = nullptr;
        if (PluginViewManager::ServicesGetNativeView(m_GUI->GetPluginView(), native) == eNoErr)
            options.m_ParentWindow = native;
    }
    FM::ZCDialogReply reply;
    const int err = FM::SaveAsDialog(options, reply);
    if (err != eNoErr)
        return err;
    // Cancelling is no error of the dialog itself, so it gets its own code here; out is written
    // only after a real choice.
    if (!reply.m_Chosen)
        return eUserCanceled;
    out = reply.m_Path;
    return eNoErr;
}

int CTolvaEditModes_X::GetFileFromUser(FM::ZCStPath& out, const ZCFixedStringBase& defaultName)
{
    return Detail::NoThrowCode([&] {
        return SaveFileDialog(kXMLOutputFileType, "Create new XML output file as:", "Save XML Output File", defaultName,
                              out);
    });
}

TOLVA_END_NAMESPACE
