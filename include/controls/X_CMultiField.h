#pragma once
// A numeric entry of several fields (a time or position shown as groups of
// digits between punctuation). The user selects a field with the mouse or the
// arrow keys, types digits into it or steps it; the edited text goes to the
// parameter through the control's text entry, which may refuse it.
#include "controls/ZCSelectionTextWin.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCRGBAColor.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImage.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API X_CMultiField : public ZCGUIControl {
public:
    // Characters that end a field; a run of them counts as one.
    static constexpr const char* kSeparators = "+|:.;";

    explicit X_CMultiField(CStandardGUI_X* gui);
    X_CMultiField(const X_CMultiField& other);
    X_CMultiField& operator=(const X_CMultiField& other);
    ~X_CMultiField() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // The "Edit" image.
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* KeySelf(Event& event, bool& handled) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    void SetFormat();
    void EnterTextEditMode();
    void LeaveTextEditMode();
    void SelectField(int field, bool redraw);
    void MoveToField(int step);
    void ChangeStringByChar(char c);
    void ChangeStringByValue(int delta);
    // False, and the text unchanged, when the field's number or the sum does
    // not fit in 64 bits.
    bool AddDeltaToField(ZCFixedStringBase& text, int field, int delta);
    void SetZerosField(int field, ZCFixedStringBase& text);
    void SetZerosInRightFields(int field, ZCFixedStringBase& text);
    void ShiftLeftSelection(ZCFixedStringBase& text);
    bool UpdateALGWithControlText();

    // The field holding a character index; -1 without fields.
    int FieldOfChar(int index) const;
    bool IsInEditMode() const { return m_EditMode; }
    int GetCurrentField() const { return m_CurrentField; }
    int GetDigitsTyped() const { return m_DigitsTyped; }
    const std::vector<int32_t>& GetFieldLengths() const { return m_FieldLengths; }
    const std::vector<int32_t>& GetFieldStarts() const { return m_FieldStarts; }
    const ZCFixedString<255>& GetSavedText() const { return m_SavedText; }
    ZCSelectionTextWin* GetSelectionWin() const;

protected:
    void SetSelectionSelf() override;

private:
    // The selected field, or the last when none or all are selected.
    int TargetField() const;
    int FieldCount() const { return static_cast<int>(m_FieldLengths.size()); }
    // Offers the text to the parameter and hands the buffers on; true when accepted.
    bool Offer(const ZCFixedStringBase& text);
    // The edited text in edit mode; otherwise the value's own text, which
    // the window may show shortened.
    ZCFixedString<255> ControlText() const;
    // The field lengths and starts of a text.
    void SplitFields(const ZCFixedStringBase& text);
    void ShowSavedText();

    bool m_EditMode = false;
    bool m_TypedInField = false;
    ZCBaseImage m_EditImage;
    ZCRGBAColor m_SavedColor{0, 0, 0, 255};
    ZCFixedString<255> m_SavedText;
    std::vector<int32_t> m_FieldLengths;
    // Where each field starts, as the split found it.
    std::vector<int32_t> m_FieldStarts;
    int32_t m_CurrentField = -1;
    int32_t m_DigitsTyped = 0;
};

TOLVA_END_NAMESPACE
