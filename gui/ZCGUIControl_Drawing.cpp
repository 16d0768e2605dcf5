/*
 * Turns a control's current state into drawing instructions written to a graphic stream.
 * GetDrawInstructions orders two layers, the selection picture and the parts of the registered
 * parameters, and later instructions are meant to cover earlier ones. Placed images and text use
 * positions relative to the top left of m_DrawableRect, while requests for the GUI's base picture
 * keep the GUI's own coordinates. Text can be erased by laying the base picture under it first, a
 * step left out while the GUI reports that it needs a redraw.
 */
#include "algorithm/cALGORITHM.h"
#include "graph/ZCGraphDataBase.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCStaticText.h"

#include <algorithm>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

// Fill colours of the default selection drawing, by level.
constexpr ZCRGBAColor kLevelColors[] = {
    {220, 220, 220, 255}, {255, 0, 180, 255}, {0, 255, 246, 255}, {255, 222, 0, 255}};
constexpr ZCRGBAColor kOtherLevelColor{255, 255, 255, 255};
constexpr ZCRGBAColor kOutlineColor{0, 0, 0, 255};

SGSFrame FrameOver(const ZURect<short>& rect, const void* owner)
{
    SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner));
    frame.rect.x = rect.left;
    frame.rect.y = rect.top;
    frame.rect.w = rect.right - rect.left;
    frame.rect.h = rect.bottom - rect.top;
    return frame;
}

} // namespace

int ZCGUIControl::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Whatever is written second ends up on top, so the flag puts the selection last when it must
    // cover the parameters. Results of both calls are dropped and 0 is returned.
    if (GetControlFlag(eDrawSelectionAboveControl)) {
        GetDrawInstructionsParamsData(writer);
        GetDrawInstructionsSelectionBitmap(writer);
    } else {
        GetDrawInstructionsSelectionBitmap(writer);
        GetDrawInstructionsParamsData(writer);
    }
    return 0;
}

int ZCGUIControl::GetDrawInstructionsParamsData(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Parts a registration lacks write nothing, and a part's result is not checked, so one that
    // fails doesn't stop the rest.
    for (const ZCParamRegistrationData& r : m_Registrations) {
        GetDrawInstructionsParamBitmapWindow(writer, r);
        GetDrawInstructionsParamValueWindow(writer, r);
        GetDrawInstructionsParamUnitsWindow(writer, r);
        GetDrawInstructionsParamLabelWindow(writer, r);
        GetDrawInstructionsParamGraphWindow(writer, r);
    }
    return 0;
}

ZCBaseImage* ZCGUIControl::GetSelectionBitmap()
{
    if (m_Disabled)
        return m_SelectionImages.GetImagePtr(eSelectLevelDisabled);
    // Highlighting lifts the level to at least 1: selection 0 becomes 1, selection 2 stays 2. A
    // negative level must be caught before the cast, which would turn it into a huge index.
    const int level = std::max(GetSelection(), m_Highlighted ? 1 : 0);
    return level >= 0 ? m_SelectionImages.GetImagePtr(static_cast<unsigned>(level)) : nullptr;
}

short ZCGUIControl::GetSelectionBitmapResID()
{
    const ZCBaseImage* image = GetSelectionBitmap();
    return image != nullptr ? image->GetResID() : short(-1);
}

short ZCGUIControl::GetHoverImageID()
{
    const ZCBaseImage* image = m_SelectionImages.GetImagePtr(eSelectLevelHover);
    return image != nullptr ? image->GetResID() : short(-1);
}

int ZCGUIControl::GetDrawInstructionsSelectionBitmap(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    ZURect<short> r = GetSelectionBitmapRect();
    // From GUI to control coordinates: with the control at left 100, a selection rect at left 110
    // moves to 10.
    r.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
    if (GetControlFlag(eDefaultDraw))
        return GetDrawInstructionsDefaultSelectionLevel(writer, r);
    const ZCPoint2D<short> at(r.left, r.top);
    // The hover picture goes first so that the selection picture lies over it.
    if (m_MouseOver)
        writer.DrawPNGAtPosition(GetHoverImageID(), at);
    writer.DrawPNGAtPosition(GetSelectionBitmapResID(), at);
    return 0;
}

int ZCGUIControl::GetDrawInstructionsDefaultSelectionLevel(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                           const ZURect<short>& rect)
{
    const int level = GetSelection();
    // The 4 must match the number of entries in kLevelColors. Level 2 gives {0, 255, 246}, while
    // -1 or 4 gives the white of kOtherLevelColor.
    const ZCRGBAColor fill = level >= 0 && level < 4 ? kLevelColors[level] : kOtherLevelColor;
    writer.DrawSolidRect(fill, rect);
    writer.DrawWireRect(kOutlineColor, rect, 1.0f, 0xFFFF, nullptr);
    return 0;
}

int ZCGUIControl::GetDrawInstructionsControlBackground(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_GUI == nullptr || m_GUI->NeedToRedrawGUI())
        return 0;
    return m_GUI->GetDrawInstructionsBasePict(writer, m_DrawableRect);
}

int ZCGUIControl::GetDrawInstructionsForStaticTextBackground(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                             ZCStaticText* window)
{
    if (window == nullptr || m_GUI == nullptr || m_GUI->NeedToRedrawGUI())
        return 0;
    const ZURect<short> text = window->GetTextWinRect();
    // Two rectangles for one window: text picks the piece of the base picture, relative places it
    // in the control. With the control at (100, 50) and text at (120, 60), the frame starts at
    // (20, 10).
    ZURect<short> relative = text;
    relative.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOver(relative, this));
    const int result = m_GUI->GetDrawInstructionsBasePict(writer, text);
    // The result is kept until the frame is closed, so the stream gets its end of frame even when
    // the base picture reports an error.
    frame.CloseFrame(tlGS::kEndFrame);
    return result;
}

int ZCGUIControl::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    return ZCBaseControl::GetGraphDataAsGraphicStream(writer);
}

int ZCGUIControl::GetDrawInstructionsParamBitmapWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                       const ZCParamRegistrationData& registration)
{
    if (!registration.HasImageWin())
        return 0;
    const ZCBaseImage* image = registration.GetParamCurrentImage();
    if (image == nullptr)
        return 0;
    const std::string remark = "ParamImage paramID " + std::to_string(registration.GetParamID());
    writer.Remark(remark.c_str());
    const ZURect<short>& rect = registration.GetImageRect();
    writer.DrawPNGAtPosition(image->GetResID(), ZCPoint2D<short>(static_cast<short>(rect.left - m_DrawableRect.left),
                                                                 static_cast<short>(rect.top - m_DrawableRect.top)));
    return 0;
}

int ZCGUIControl::GetDrawInstructionsParamValueWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                      const ZCParamRegistrationData& registration)
{
    ZCStaticText* window = registration.GetValueWin();
    if (window == nullptr)
        return 0;
    if (window->IsShowOnHover()) {
        // The background goes down before the visibility test. When hovering ends, this is what
        // removes the old text although no new text follows.
        GetDrawInstructionsForStaticTextBackground(writer, window);
        if (!GetHoverVisibility() || window->IsHidden())
            return 0;
    }
    writer.Remark("ValueWin");
    if (GetControlFlag(eEraseWithBackground))
        GetDrawInstructionsForStaticTextBackground(writer, window);
    return window->GetDrawInstructionsRelativeTo(writer, m_DrawableRect);
}

int ZCGUIControl::GetDrawInstructionsParamUnitsWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                      const ZCParamRegistrationData& registration)
{
    ZCStaticText* window = registration.GetUnitsWin();
    // Units have no hover rule and are drawn whenever the window exists.
    if (window == nullptr)
        return 0;
    writer.Remark("UnitsWin");
    if (GetControlFlag(eEraseWithBackground))
        GetDrawInstructionsForStaticTextBackground(writer, window);
    return window->GetDrawInstructionsRelativeTo(writer, m_DrawableRect);
}

int ZCGUIControl::GetDrawInstructionsParamLabelWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                      const ZCParamRegistrationData& registration)
{
    ZCStaticText* window = registration.GetLabelWin();
    if (window == nullptr)
        return 0;
    // The reverse of the value window: hovering hides this text, and the background drawn here
    // wipes what was there.
    if (window->IsDontShowOnHover()) {
        GetDrawInstructionsForStaticTextBackground(writer, window);
        if (GetHoverVisibility() || window->IsHidden())
            return 0;
    }
    writer.Remark("LabelWin");
    if (GetControlFlag(eEraseWithBackground))
        GetDrawInstructionsForStaticTextBackground(writer, window);
    return window->GetDrawInstructionsRelativeTo(writer, m_DrawableRect);
}

int ZCGUIControl::GetDrawInstructionsParamGraphWindow(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                      const ZCParamRegistrationData& registration)
{
    ZCGraphDataBase* graph = registration.GetGraphDataFromParam();
    // Written as a negated comparison so that a NaN state counts as nothing to draw, like zero and
    // negative states.
    if (graph == nullptr || !(registration.GetState() > 0.0))
        return 0;
    return graph->GetDrawInstructions(writer);
}

TOLVA_END_NAMESPACE
