#pragma once
// A text window that can show a selected range of its characters with an
// XOR rectangle over them.
#include "foundation/TolvaNamespace.h"
#include "gui/ZCStaticText.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCSelectionTextWin : public ZCStaticText {
public:
    // The XOR rectangle leaves this many pixels free at the top and bottom.
    static constexpr short kSelectionInset = 2;
    // The width assumed per character when the scan finds no end.
    static constexpr short kAssumedCharWidth = 5;

    explicit ZCSelectionTextWin(ZTResContainerType*& container);
    // A copy of a text window, without selection.
    explicit ZCSelectionTextWin(const ZCStaticText& window);
    ZCSelectionTextWin(const ZCSelectionTextWin& other);
    ZCSelectionTextWin& operator=(const ZCSelectionTextWin& other);
    ~ZCSelectionTextWin() override;

    int GetDrawInstructionsRelativeTo(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect) override;

    // The index of the character under a point of the view, or -1.
    int GetCharIndexFromMousePos(int x, int y) const;
    // Characters first..last (0-based, inclusive); a negative first clears.
    void SetSelection(int first, int last);
    void ClearSelection() { m_SelStart = m_SelEnd = 0; }
    bool HasSelection() const { return m_SelStart != 0 && m_SelEnd != 0; }
    // Position + 1 of the first and last selected character; 0 is none.
    int GetSelectionStart() const { return m_SelStart; }
    int GetSelectionEnd() const { return m_SelEnd; }
    // The selection rectangle relative to the text rectangle; false without one.
    bool GetSelectionRect(ZURect<short>& out) const;

private:
    int TextLeft() const;
    // Where each character ends, in view pixels.
    std::vector<int> CharRightEdges() const;
    int IndexAt(const std::vector<int>& edges, int x) const;

    int m_SelStart = 0;
    int m_SelEnd = 0;
};

TOLVA_END_NAMESPACE
