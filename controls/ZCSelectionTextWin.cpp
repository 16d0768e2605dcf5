/*
 * Adds a selected range of characters to a static text window and draws it as an XOR rectangle.
 * Mouse positions and the rectangle both rest on the right edges of the characters, found by
 * measuring the text from its start. Callers pass character indices counted from zero, while the
 * range is stored counted from one with both ends included. Measuring may throw, so the public
 * queries catch that and answer as if nothing had been hit or selected.
 */
#include "controls/ZCSelectionTextWin.h"

#include "foundation/ZCFixedString.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/GraphicStreamRecords.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

ZCSelectionTextWin::ZCSelectionTextWin(ZTResContainerType*& container) : ZCStaticText(container) {}
ZCSelectionTextWin::ZCSelectionTextWin(const ZCStaticText& window) : ZCStaticText(window) {}
ZCSelectionTextWin::ZCSelectionTextWin(const ZCSelectionTextWin& other) = default;
ZCSelectionTextWin& ZCSelectionTextWin::operator=(const ZCSelectionTextWin& other) = default;
ZCSelectionTextWin::~ZCSelectionTextWin() = default;

int ZCSelectionTextWin::TextLeft() const
{
    const ZURect<short> r = GetTextWinRect();
    const int width = GetTextObject().GetTextWidth();
    const int32_t align = GetTextObject().GetHorizontalAlignment();
    if (align == tlGS::kAlignLeft)
        return r.left;
    if (align == tlGS::kAlignRight)
        return r.right - width;
    // Any alignment other than left or right is treated as centred. A window from 10 with width
    // 100 and a text 40 wide starts the text at 40. A text wider than the window starts to the
    // left of it.
    return r.left + (r.Width() - width) / 2;
}

std::vector<int> ZCSelectionTextWin::CharRightEdges() const
{
    std::vector<int> edges;
    const ZCFixedString<255> text = GetText();
    const int left = TextLeft();
    ZCFixedString<255> prefix;
    for (unsigned i = 0; i < text.length(); ++i) {
        // Each edge comes from the width of the whole prefix rather than a sum of single
        // characters, so spacing between neighbours is included.
        prefix.append(text.c_str() + i, 1);
        edges.push_back(left + GetTextObject().GetTextWidth(prefix.c_str()));
    }
    return edges;
}

int ZCSelectionTextWin::IndexAt(const std::vector<int>& edges, int x) const
{
    int left = TextLeft();
    for (size_t i = 0; i < edges.size(); ++i) {
        // A character owns its left edge but not its right one. With the text starting at 10 and
        // edges 18 and 26, x = 18 gives index 1 and x = 26 gives -1.
        if (x >= left && x < edges[i])
            return static_cast<int>(i);
        left = edges[i];
    }
    return -1;
}

int ZCSelectionTextWin::GetCharIndexFromMousePos(int x, int y) const
{
    const ZURect<short> r = GetTextWinRect();
    if (y < r.top || y >= r.bottom)
        return -1;
    // A failed measurement gives -1, the same answer as a point beside the text.
    return Detail::NoThrow(-1, [&] { return IndexAt(CharRightEdges(), x); });
}

void ZCSelectionTextWin::SetSelection(int first, int last)
{
    const int length = static_cast<int>(GetText().length());
    // A range that starts outside the text or runs backwards clears the selection; with an empty
    // text this is the result for every range.
    if (first < 0 || last < first || first >= length) {
        ClearSelection();
        return;
    }
    // Stored counted from one, with the end held inside the text. For five characters, a request
    // for 1 to 9 is kept as 2 to 5.
    m_SelStart = first + 1;
    m_SelEnd = (last < length ? last : length - 1) + 1;
}

bool ZCSelectionTextWin::GetSelectionRect(ZURect<short>& out) const
{
    if (!HasSelection())
        return false;
    const ZURect<short> r = GetTextWinRect();
    std::vector<int> edges;
    if (Detail::NoThrowCode([&] {
            edges = CharRightEdges();
            return eNoErr;
        }) != eNoErr)
        return false;
    int left = -1, right = -1;
    // Columns along the middle row: where the first selected character
    // starts and the last one ends.
    for (int x = r.left; x < r.right; ++x) {
        const int index = IndexAt(edges, x);
        // Columns beside the text have index -1, which is below any selected index and so is
        // skipped as well.
        if (index < m_SelStart - 1 || index > m_SelEnd - 1)
            continue;
        if (left < 0)
            left = x;
        right = x + 1;
    }
    if (left < 0)
        return false;
    // The last column found does not belong to the last selected character when the window cuts
    // the selection off. The width is then estimated: three selected characters count as three
    // times kAssumedCharWidth.
    if (IndexAt(edges, right - 1) != m_SelEnd - 1)
        right = left + kAssumedCharWidth * (m_SelEnd - m_SelStart + 1);
    // Relative to the window's own corner, with a small gap at the top and bottom, because the
    // rectangle is drawn in the frame of the text.
    out = ZURect<short>(kSelectionInset, static_cast<short>(left - r.left),
                        static_cast<short>(r.Height() - kSelectionInset), static_cast<short>(right - r.left));
    return true;
}

int ZCSelectionTextWin::GetDrawInstructionsRelativeTo(tlGS::ZCGraphicStreamBinaryWriter& writer,
                                                      const ZURect<short>& rect)
{
    ZURect<short> selection;
    const bool selected = GetSelectionRect(selection);
    const ZURect<short> r = GetTextWinRect();
    // When the window fills the given rectangle no shift is needed, so the extra frame is saved.
    if (r == rect) {
        const int result = GetDrawInstructions(writer);
        // XOR works on what is already there, so the selection must come after the text.
        if (selected)
            writer.DrawXORRect(selection);
        return result;
    }
    SGSFrame frame;
    frame.owner = static_cast<int64_t>(reinterpret_cast<intptr_t>(this));
    // The frame moves the drawing to the window's place inside the given rectangle: a window at
    // left 50 in a rectangle at left 20 has x = 30.
    frame.rect.x = r.left - rect.left;
    frame.rect.y = r.top - rect.top;
    frame.rect.w = r.right - r.left;
    frame.rect.h = r.bottom - r.top;
    tlGS::ZCStGSFrameStructWriter scope(writer, frame);
    const int result = GetDrawInstructions(writer);
    if (selected)
        writer.DrawXORRect(selection);
    scope.CloseFrame(tlGS::kEndFrame);
    return result;
}

TOLVA_END_NAMESPACE
