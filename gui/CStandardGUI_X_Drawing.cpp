/*
 * Writes the GUI's current picture into a graphic stream and keeps the lists that decide what the
 * next stream has to contain. A stream is either full or incremental; an incremental one visits
 * the controls listed for redraw, sorted by their place in m_Controls. The lists are a shortcut
 * over the redraw and hover state the controls keep themselves. When an entry could not be added,
 * m_ListsIncomplete sends the next stream through a walk over the whole control list, which also
 * rebuilds the lists. A finished stream can be turned into a gs, yaml or svg file on the desktop.
 */
#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "files/FMSystemFolders.h"
#include "files/RMResourceManager.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "graphicstream/ZCGraphicStreamToSVG.h"
#include "graphicstream/ZCGraphicStreamToYAML.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZIGUIEditModes.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr ZCRGBAColor kSelectRectColor{255, 255, 255, 255};

// The control's address serves as the frame's owner id, so an id is meaningful only while that
// control object lives. The rect changes from edges to origin and size: left 10 and right 50
// become x 10 and w 40.
SGSFrame FrameOf(const ZCGUIControl* owner)
{
    const ZURect<short>& r = owner->GetDrawableRect();
    SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(owner));
    frame.rect.x = r.left;
    frame.rect.y = r.top;
    frame.rect.w = r.right - r.left;
    frame.rect.h = r.bottom - r.top;
    return frame;
}

// The remark is made only when the writer keeps remarks: most streams go to
// a host that does not.
void RemarkFor(tlGS::ZCGraphicStreamBinaryWriter& writer, const char* kind, const char* name, const char* type)
{
    if (!writer.AreRemarksActive())
        return;
    ZCFixedString<255> text(kind);
    text << " \"" << name << "\" (" << type << ")";
    writer.Remark(std::string_view(text.c_str(), text.size()));
}

// A copy of a stream of this process with every by-pointer data block
// inline, as a stream that leaves the process must be. False when a record
// does not fit the buffer.
bool InlineStream(const char* stream, size_t size, std::string& out)
{
    out.clear();
    out.reserve(size);
    size_t pos = 0;
    // Records are copied out with memcpy because nothing here guarantees that a record starts at
    // an address aligned for its struct. The loop stops when less than one header is left; the
    // comparison at the end then rejects such a remainder.
    while (pos + sizeof(SGSCommandHeader) <= size) {
        SGSCommandHeader header;
        std::memcpy(&header, stream + pos, sizeof(header));
        // A length below the header size would stall the walk or turn it back, and one beyond the
        // remaining bytes would read past the end. The signed test comes first, so a negative
        // length is refused before it is cast to size_t.
        if (header.length < static_cast<int32_t>(sizeof(header)) || size - pos < static_cast<size_t>(header.length))
            return false;
        if (header.id == tlGS::kDataPtr && static_cast<size_t>(header.length) >= sizeof(SGSData)) {
            SGSData data;
            std::memcpy(&data, stream + pos, sizeof(data));
            const uint64_t bytes = uint64_t(data.num_elements) * tlGS::DataTypeElementSize(data.type);
            // The payload is padded to a multiple of four: 5 bytes give (5 + 3) / 4 * 4 = 8, so
            // three filler bytes follow the data.
            const uint64_t padded = (bytes + 3) / 4 * 4;
            // The sizes are kept in 64 bits up to this point, so a large element count is caught
            // here instead of wrapping when the length is narrowed to 32 bits.
            if (sizeof(SGSData) + padded > uint64_t(INT32_MAX))
                return false;
            data.header.id = tlGS::kDataHere;
            data.header.length = static_cast<int32_t>(sizeof(SGSData) + padded);
            const char* payload = reinterpret_cast<const char*>(static_cast<uintptr_t>(data.pointer));
            // An address means nothing to another process, so the inline record carries 0 in its
            // place. The payload pointer has to be read before this.
            data.pointer = 0;
            out.append(reinterpret_cast<const char*>(&data), sizeof(data));
            // A block that claims bytes but has no address is written as zeros. The record then
            // still has the length its header announces, and the records behind it stay readable.
            if (bytes != 0 && payload != nullptr)
                out.append(payload, bytes);
            else
                out.append(bytes, '\0');
            out.append(padded - bytes, '\x5F');
        } else
            out.append(stream + pos, static_cast<size_t>(header.length));
        // The step is the length of the source record, kept in header. The length in data may
        // already be that of the inline version, which is larger.
        pos += static_cast<size_t>(header.length);
    }
    return pos == size;
}

// Most controls have never been hovered: both states off answer at once.
bool HoverNeedsRedraw(ZCGUIControl& c)
{
    if (c.GetHoverState() == HOVER_OFF && c.GetLastHoverState() == HOVER_OFF)
        return false;
    return c.IsHoverToBeCleaned() || c.GetHoverVisibility();
}

} // namespace

// Writes one stream in painting order: base picture, toolbar buttons, controls, selection
// rectangle and, last, what the edit modes add. The redraw counter goes down only at the very end,
// so an exception on the way leaves it as it was. With eGUIFlagNoImages set nothing is written and
// the counter is not touched.
int CStandardGUI_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if ((GetGUIFlags() & eGUIFlagNoImages) != 0)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        writer.SetDataPtrThreshold(m_DataPtrThreshold);
        const ZURect<short> view = CDrawable::GetDrawableRect();
        SGSStream head;
        head.rect.w = view.Width();
        head.rect.h = view.Height();
        // The writer keeps a terminating NUL.
        std::strncpy(head.name, m_CD.shortName.c_str(), sizeof(head.name) - 1);
        // This object lives until the lambda returns, so all that is written below falls between
        // its constructor and its destructor, including the selection rectangle and the edit
        // modes.
        tlGS::ZCStGSStreamStructWriter stream(writer, head);

        FM::ZCStPath base;
        // The container is reached through two pointers and either may be null. In that case, or
        // when its path cannot be found, the record is written with an empty text, so the base URL
        // entry is present either way.
        ZTResContainerType** container = ResourceContainer();
        if (container != nullptr && *container != nullptr && RM::GetContainerPath(*container, base) == eNoErr)
            writer.SpecialText(tlGS::kPurposeResourcesBaseURL, base.GetNativePathString().c_str());
        else
            writer.SpecialText(tlGS::kPurposeResourcesBaseURL, "");
        writer.ClipRect(view);

        const bool full = NeedToRedrawGUI();
        if ((GetGUIFlags() & eGUIFlagDropBaseImage) == 0 && full)
            GetDrawInstructionsBasePict(writer, view);

        for (X_CToolbarButton* button : m_ToolbarButtons) {
            // A hidden button is passed over before UpdateRedrawControl, so a redraw it asked for
            // is not ticked off while it cannot be seen.
            if (!(full || button->NeedToRedrawControl()) || button->IsHidden())
                continue;
            RemarkFor(writer, "ToolbarButton", button->GetNamePtr(), button->GetControlClass());
            {
                tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(button));
                button->GetDrawInstructions(writer);
            }
            button->UpdateRedrawControl();
        }

        // A hover text that is shown or has just gone needs the next stream
        // too; the marks are set after every control was written, so that a
        // marked draw dependent is not written in this stream.
        m_Hovering.clear();
        // Incomplete lists force the long walk even when the stream is incremental. That walk
        // still draws only the marked controls then, because it asks NeedToRedrawGUI itself.
        if (full || m_ListsIncomplete)
            DrawEveryControl(writer);
        else
            DrawListedControls(writer);
        for (ZCGUIControl* c : m_Hovering)
            c->SetNeedToRedrawControl();
        m_Hovering.clear();

        GetDrawInstructionsSelectedRect(writer);
        if (m_Alg != nullptr && m_Alg->IsEditModeEnabled())
            if (ZIGUIEditModes* modes = GetEditModes())
                modes->GetDrawInstructions(writer);
        if (m_RedrawCounter > 0)
            --m_RedrawCounter;
        return eNoErr;
    });
}

// The redraw and hover lists.

void CStandardGUI_X::ListControlToRedraw(ZCGUIControl& control)
{
    // A control that could not be added is missing from the list, although its own state still
    // asks for a redraw. The flag makes the next stream ask the controls themselves instead of the
    // list.
    if (!ListInto(control, false))
        m_ListsIncomplete = true;
}

void CStandardGUI_X::ListHoveringControl(ZCGUIControl& control)
{
    if (!ListInto(control, true))
        m_ListsIncomplete = true;
}

// Both lists hold plain pointers, so a control has to be taken out before it is destroyed. The
// marks tell whether it is on a list at all and spare the scan when it is not.
void CStandardGUI_X::UnlistControl(ZCGUIControl& control)
{
    if (control.m_ListMarks.redraw)
        m_RedrawList.erase(std::remove(m_RedrawList.begin(), m_RedrawList.end(), &control), m_RedrawList.end());
    if (control.m_ListMarks.hover)
        m_HoverList.erase(std::remove(m_HoverList.begin(), m_HoverList.end(), &control), m_HoverList.end());
    control.m_ListMarks.redraw = control.m_ListMarks.hover = false;
}

// Forgetting the numbered block makes ControlPosition treat the list as changed. Comparing block
// address and size alone would miss an edit that leaves both the same, such as one control
// replaced by another.
void CStandardGUI_X::ControlListChanged()
{
    m_NumberedBlock = nullptr;
    m_NumberedSize = 0;
}

// Raising the stamp makes all earlier numbers invalid at once. A control that has left the list
// keeps its old stamp and needs no visit.
void CStandardGUI_X::NumberControls()
{
    ++m_NumberStamp;
    for (size_t i = 0; i < m_Controls.size(); ++i) {
        m_Controls[i]->m_ListMarks.position = i;
        m_Controls[i]->m_ListMarks.positionStamp = m_NumberStamp;
    }
    m_NumberedBlock = m_Controls.data();
    m_NumberedSize = m_Controls.size();
}

// Finds a control's place in m_Controls from a number stored in the control, normally without a
// search. The number counts only if its stamp is current and the control really stands there.
// Example: A, B, C are numbered 0, 1, 2 and A is removed; place 1 now holds C, so B's number
// fails, the list is numbered again and B gets 0. The position is set only when the result is
// true.
bool CStandardGUI_X::ControlPosition(ZCGUIControl& control, size_t& position)
{
    const ZCGUIControl::ZSListMarks& marks = control.m_ListMarks;
    auto numbered = [&] {
        return marks.positionStamp == m_NumberStamp && marks.position < m_Controls.size() &&
               m_Controls[marks.position] == &control;
    };
    if (!numbered()) {
        // A control numbered last time that is not at its place any more, or
        // a list that grew, shrank or moved since: number the list again. A
        // control that was not in the list then is not in it now.
        const bool changed = m_NumberedBlock != static_cast<const void*>(m_Controls.data()) ||
                             m_NumberedSize != m_Controls.size() || m_NumberStamp == 0;
        if (marks.positionStamp != m_NumberStamp && !changed)
            return false;
        NumberControls();
        if (!numbered())
            return false;
    }
    position = marks.position;
    return true;
}

// The background and the control share one frame, background first so that the control paints over
// it. The redraw state is updated after the frame has closed, and just for a control that was
// really written.
void CStandardGUI_X::DrawControlInFrame(ZCGUIControl& c, tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // RemarkFor tests this too; asking here avoids fetching the name and class of each control
    // when remarks are off.
    if (writer.AreRemarksActive())
        RemarkFor(writer, "Control", c.GetNamePtr(), c.GetControlClass());
    {
        tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(&c));
        c.GetDrawInstructionsControlBackground(writer);
        c.GetDrawInstructions(writer);
    }
    c.UpdateRedrawControl();
}

// Every control in list order: a full stream, or one after a list could not
// grow. The controls are numbered on the way and the lists made complete from
// what the controls say.
void CStandardGUI_X::DrawEveryControl(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // Asked here because the walk is also entered for incomplete lists and when DrawListedControls
    // runs out of memory. In those cases the stream may be incremental and unmarked controls must
    // stay out.
    const bool full = NeedToRedrawGUI();
    ++m_NumberStamp;
    bool complete = true;
    for (size_t i = 0; i < m_Controls.size(); ++i) {
        ZCGUIControl* c = m_Controls[i];
        c->m_ListMarks.position = i;
        c->m_ListMarks.positionStamp = m_NumberStamp;
        // The redraw mark first: in an incremental stream it is all most
        // controls are asked.
        if ((full || c->NeedToRedrawControl()) && !c->IsHidden() && !c->IsChild())
            DrawControlInFrame(*c, writer);
        if (HoverNeedsRedraw(*c))
            m_Hovering.push_back(c);
        // ListInto does not look for duplicates, so the mark is tested first. The call stands to
        // the left of the && on purpose: the other way round, one failure would keep the later
        // controls from being listed.
        if (c->GetRedrawCount() != 0 && !c->m_ListMarks.redraw)
            complete = ListInto(*c, false) && complete;
        if ((!c->IsHoverOff() || c->IsMouseOver()) && !c->m_ListMarks.hover)
            complete = ListInto(*c, true) && complete;
    }
    m_NumberedBlock = m_Controls.data();
    m_NumberedSize = m_Controls.size();
    PruneLists();
    // A walk without a failed insertion makes the lists usable again. After a failure the flag
    // stays set and the next stream walks the whole list once more.
    m_ListsIncomplete = !complete;
}

// The mark is set only after the insertion succeeded, so a set mark means the control is on that
// list. The caller has to make sure the control is not listed yet.
bool CStandardGUI_X::ListInto(ZCGUIControl& control, bool hover)
{
    std::vector<ZCGUIControl*>& list = hover ? m_HoverList : m_RedrawList;
    if (!Detail::NoThrow(false, [&] {
            list.push_back(&control);
            return true;
        }))
        return false;
    (hover ? control.m_ListMarks.hover : control.m_ListMarks.redraw) = true;
    return true;
}

// What was drawn for the last time and hovers that are off leave the lists.
void CStandardGUI_X::PruneLists()
{
    // Compacts a list in place and keeps its order. For A, B, C with B finished, A stays in slot
    // 0, C moves to slot 1, B loses its mark and the list is cut to two. The resize only shrinks,
    // so it needs no memory.
    auto prune = [](std::vector<ZCGUIControl*>& list, bool ZCGUIControl::ZSListMarks::*mark, auto keep) {
        size_t n = 0;
        for (ZCGUIControl* c : list) {
            if (keep(*c))
                list[n++] = c;
            else
                c->m_ListMarks.*mark = false;
        }
        list.resize(n);
    };
    prune(m_RedrawList, &ZCGUIControl::ZSListMarks::redraw,
          [](const ZCGUIControl& c) { return c.GetRedrawCount() != 0; });
    prune(m_HoverList, &ZCGUIControl::ZSListMarks::hover,
          [](const ZCGUIControl& c) { return !c.IsHoverOff() || c.IsMouseOver(); });
}

// Only the controls marked since they were drawn, in list order; one that
// is marked while the others are drawn is drawn in this stream when it comes
// later in the list, as a walk over the whole list would.
void CStandardGUI_X::DrawListedControls(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // The order is worked out before anything is written. If memory runs out here the stream holds
    // no control yet, so DrawEveryControl can take over without drawing one twice. Listed controls
    // that are not in m_Controls are left out.
    const bool ordered = Detail::NoThrow(false, [&] {
        m_DrawOrder.clear();
        for (ZCGUIControl* c : m_RedrawList) {
            size_t at = 0;
            if (ControlPosition(*c, at))
                m_DrawOrder.emplace_back(at, c);
        }
        std::sort(m_DrawOrder.begin(), m_DrawOrder.end());
        return true;
    });
    if (!ordered) {
        DrawEveryControl(writer);
        return;
    }
    // Marks how far m_RedrawList has been read. Entries beyond it were added while a control was
    // being drawn.
    size_t listed = m_RedrawList.size();
    for (size_t i = 0; i < m_DrawOrder.size(); ++i) {
        // The pair is copied, and the loop counts by index, because the insertion below may move
        // the storage of m_DrawOrder.
        const auto [at, c] = m_DrawOrder[i];
        if (c->NeedToRedrawControl() && !c->IsHidden() && !c->IsChild())
            DrawControlInFrame(*c, writer);
        for (; listed < m_RedrawList.size(); ++listed) {
            size_t later = 0;
            ZCGUIControl* marked = m_RedrawList[listed];
            // Places already passed are not visited again in this stream. If drawing the control
            // at 4 marks those at 2 and 7, the one at 7 is drawn below and the one at 2 stays
            // listed for the next stream.
            if (!ControlPosition(*marked, later) || later <= at)
                continue;
            // The search starts behind the current entry, so the part still to be drawn stays
            // sorted and nothing is inserted before the entry in progress.
            const std::pair<size_t, ZCGUIControl*> entry(later, marked);
            const auto place =
                std::lower_bound(m_DrawOrder.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_DrawOrder.end(), entry);
            if (!Detail::NoThrow(false, [&] {
                    m_DrawOrder.insert(place, entry);
                    return true;
                }))
                m_ListsIncomplete = true;
        }
    }
    // The same vector is used again for the hovers, so it has to be empty before they are
    // collected.
    m_DrawOrder.clear();

    // Hovers in list order, as the walk over the whole list asks them.
    const bool hovers = Detail::NoThrow(false, [&] {
        for (ZCGUIControl* c : m_HoverList) {
            size_t at = 0;
            if (ControlPosition(*c, at))
                m_DrawOrder.emplace_back(at, c);
        }
        std::sort(m_DrawOrder.begin(), m_DrawOrder.end());
        for (const auto& [at, c] : m_DrawOrder)
            if (HoverNeedsRedraw(*c))
                m_Hovering.push_back(c);
        return true;
    });
    m_DrawOrder.clear();
    if (!hovers)
        m_ListsIncomplete = true;

    // Pruning shifts the entries of m_RedrawList, so it has to wait until the drawing loop no
    // longer indexes that list.
    PruneLists();
}

// Places the current base picture's images relative to the view: an image at left 120 in a view
// that starts at 100 is drawn at x 20. Images that are null, have resource id -1 or lie outside
// the view are skipped. Having no picture for the current index is not an error.
int CStandardGUI_X::GetDrawInstructionsBasePict(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect)
{
    if (m_CurrentPictIndex >= m_PictVectors.size() || m_PictVectors[m_CurrentPictIndex] == nullptr)
        return eNoErr;
    ZCBaseImageVector& pictures = *m_PictVectors[m_CurrentPictIndex];
    // ZURect takes top, left, bottom, right, so the height comes before the width. The clip starts
    // at 0 because the positions below are relative to the view as well.
    const ZURect<short> clip(0, 0, rect.Height(), rect.Width());
    for (unsigned i = 0; i < pictures.GetImagesVectorSize(); ++i) {
        const ZCBaseImage* image = pictures.GetImagePtr(i);
        if (image == nullptr || image->GetResID() == -1 || !image->GetBoundRect().IsIntersecting(rect))
            continue;
        const ZURect<short>& bound = image->GetBoundRect();
        writer.Remark("BasePict");
        writer.DrawPNGAtPositionClipped(
            image->GetResID(),
            ZCPoint2D<short>(static_cast<short>(bound.left - rect.left), static_cast<short>(bound.top - rect.top)),
            clip, TBitVector<unsigned>());
    }
    return eNoErr;
}

// Writes one control whatever its redraw mark or hidden state. It leaves out the background and
// does not update the redraw state, so a pending redraw still happens in the next regular stream.
// An index beyond the list writes nothing.
int CStandardGUI_X::GetDrawInstructionsForControl(unsigned index, tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (index >= m_Controls.size())
        return eNoErr;
    ZCGUIControl* c = m_Controls[index];
    RemarkFor(writer, "Control", c->GetNamePtr(), c->GetControlClass());
    tlGS::ZCStGSFrameStructWriter frame(writer, FrameOf(c));
    c->GetDrawInstructions(writer);
    return eNoErr;
}

// An empty or reversed rectangle draws nothing and leaves the last drawn one remembered.
int CStandardGUI_X::GetDrawInstructionsSelectedRect(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const ZURect<short>& r = m_Drag.selectRect;
    if (r.left < r.right && r.top < r.bottom) {
        writer.DrawWireRect(kSelectRectColor, r, 1.0f, static_cast<unsigned short>(-1), nullptr);
        m_Drag.lastDrawnSelectRect = r;
    }
    return eNoErr;
}

ZURect<short> CStandardGUI_X::GetRectToLimitDrawWithScissors() const
{
    ZURect<short> r = CDrawable::GetDrawableRect();
    r.Offset(m_ScissorOffsetH, m_ScissorOffsetV);
    return r;
}

// Converts a finished stream and writes it to the desktop under the algorithm's name, with the
// format as extension. An unknown format is no error: it returns eNoErr without a file. A failed
// conversion returns before the write, so no partial file results.
int CStandardGUI_X::WriteGraphicStreamToFile(tlGS::ZCGraphicStreamBinaryWriter& writer, const char* format)
{
    return Detail::NoThrowCode([&] {
        const ZCFixedString<15> kind(format);
        // Both words give the same YAML text; they differ in the file's extension, which is taken
        // from the format word.
        const bool yaml = kind == "yaml" || kind == "graph_data";
        if (!(kind == "gs" || yaml || kind == "svg"))
            return eNoErr;
        const ZCFixedString<63> name = m_Alg != nullptr ? m_Alg->GetAlgName() : ZCFixedString<63>();
        // The name comes from the plug-in's resources: a leaf of the desktop.
        if (name.empty() || std::strchr(name.c_str(), '/') != nullptr || name == "." || name == "..")
            return int(eFMWrongParameters);
        FM::ZCStPath file(eUserDomain, eDesktopFolder);
        std::string leaf = std::string(name.c_str()) + "." + kind.c_str();
        if (!file.IsValid() || file.Append(leaf.c_str()) != eNoErr)
            return file.GetError();

        Utils::ZCStMemObj& bytes = writer.GetStreamMemObj();
        char* data = static_cast<char*>(bytes.GetPtr());
        const size_t size = bytes.GetPtrSize();
        std::string text;
        if (kind == "gs") {
            if (!InlineStream(data, size, text))
                return int(tlGS::kErrIllegalGraphicStreamCommand);
        } else if (yaml) {
            tlGS::ZCGraphicStreamToYAML engine;
            const int result = engine.ExecStream(data, size, true);
            if (result != eNoErr)
                return result;
            text = engine.GetYamlStr();
        } else {
            // The engine fills the tree it is given and is destroyed before the tree is turned
            // into text, so anything it completes on destruction is part of the output.
            XML::CXMLElement svg;
            {
                tlGS::ZCGraphicStreamToSVG engine(&svg);
                const int result = engine.ExecStream(data, size, true);
                if (result != eNoErr)
                    return result;
            }
            XML::CXMLTreeBuilder(svg).WriteToString(text);
        }
        return FM::WriteFileFromBytes(file, text.data(), text.size(), 0644);
    });
}

TOLVA_END_NAMESPACE
