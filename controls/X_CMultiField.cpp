/*
 * Lets the user edit a parameter's text as a row of fields divided by separator characters. The
 * text sits in the lead registration's value window, and m_FieldStarts and m_FieldLengths describe
 * where its fields lie, so they must be rebuilt whenever the text changes shape. Keys and clicks
 * change the window text or the selected field; the result then goes through Offer, which asks
 * EnterText to accept it. While editing, m_CurrentField is a field index, or the field count when
 * the whole text is selected. m_SavedText holds the text to return to when an entry is rejected or
 * cancelled.
 */
#include "controls/X_CMultiField.h"

#include "algorithm/cALGORITHM.h"
#include "foundation/UtilsSystem.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "foundation/ZUStringConversions.h"
#include "xml/CXMLElement.h"

#include <cstring>
#include <limits>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr ZCRGBAColor kEditColor{0, 0, 0, 255};
// A single field grows by typing up to this many characters; longer ones shift.
constexpr unsigned kGrowingFieldLength = 9;

bool IsSeparator(char c)
{
    // strchr also finds the string's closing zero, so without the first test '\0' would count as a
    // separator.
    return c != '\0' && std::strchr(X_CMultiField::kSeparators, c) != nullptr;
}

bool IsTyped(char c)
{
    return (c >= '0' && c <= '9') || c == '-';
}

// The number at the start of a field, as ZUAtol reads it, in 64 bits; false
// when its digits do not fit.
bool ParseField(const char* text, long long& value)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();
    unsigned long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = unsigned(*p - '0');
        // Tests before multiplying, so magnitude * 10 + digit cannot wrap around.
        if (magnitude > (kMax - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // The negative range reaches one further than the positive one: 2^63 is accepted after a minus
    // sign, but not without it.
    const unsigned long long limit = negative ? 1ULL << 63 : (1ULL << 63) - 1;
    if (magnitude > limit)
        return false;
    // The negation is done in unsigned arithmetic, where it is defined even for 2^63; negating
    // that as a signed value would overflow. A field with no digits, such as "-", gives 0.
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}

} // namespace

X_CMultiField::X_CMultiField(CStandardGUI_X* gui) : ZCGUIControl(gui), m_EditImage(ContainerVariable())
{
    m_Direction = eDirectionVertical;
    m_ControlFlags.Set(eDisplayCursor, false);
}

X_CMultiField::X_CMultiField(const X_CMultiField& other) = default;
X_CMultiField& X_CMultiField::operator=(const X_CMultiField& other) = default;
X_CMultiField::~X_CMultiField() = default;

ZCBaseControl* X_CMultiField::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new X_CMultiField(*this); });
}

ZCSelectionTextWin* X_CMultiField::GetSelectionWin() const
{
    // Null means that there is no lead registration or that its window is not a selection window.
    // The editing methods test for this and then leave the text alone.
    if (m_LeadIndex >= m_Registrations.size())
        return nullptr;
    return dynamic_cast<ZCSelectionTextWin*>(m_Registrations[m_LeadIndex].GetValueWin());
}

void X_CMultiField::FinishCreateSelf()
{
    if (m_LeadIndex >= m_Registrations.size())
        return;
    ZCParamRegistrationData& lead = m_Registrations[m_LeadIndex];
    const ZCStaticText* current = lead.GetValueWin();
    if (current == nullptr)
        return;
    // Replaces the plain text window with a copy that can show a selection, which is the type
    // GetSelectionWin looks for. If the allocation fails, the old window stays in place.
    if (ZCSelectionTextWin* window =
            Detail::NoThrow<ZCSelectionTextWin*>(nullptr, [&] { return new ZCSelectionTextWin(*current); })) {
        lead.SetValueWin(window);
        lead.UpdateValue();
    }
}

void X_CMultiField::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element) {
        std::string type;
        if (child != nullptr && std::strcmp(child->GetNameText(), "Image") == 0 && child->GetAttrib("Type", type) &&
            type == "Edit")
            m_EditImage.ReadFromXML(child);
    }
}

XML::CXMLElement* X_CMultiField::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr || m_EditImage.GetResID() == -1)
        return element;
    Detail::NoThrowCode([&] {
        XML::CXMLElement* image = XML::AppendNewElement(*element, "Image");
        m_EditImage.WriteToXML(image);
        // The reader takes an Image child for the edit image by this attribute, so the two must
        // use the same word.
        image->SetAttrib("Type", "Edit");
        return eNoErr;
    });
    return element;
}

// Fields.

void X_CMultiField::SetFormat()
{
    const ZCSelectionTextWin* window = GetSelectionWin();
    if (window == nullptr) {
        m_FieldLengths.clear();
        m_FieldStarts.clear();
        return;
    }
    SplitFields(window->GetText());
}

ZCFixedString<255> X_CMultiField::ControlText() const
{
    const ZCSelectionTextWin* window = GetSelectionWin();
    ZCFixedString<255> text;
    if (window != nullptr)
        text = window->GetText();
    // During editing the window holds what the user has typed, so that text is the answer.
    // Otherwise the algorithm's own string for the parameter replaces the window text, provided
    // the parameter ID is in range.
    if (m_EditMode || m_LeadIndex >= m_Registrations.size())
        return text;
    const ZCParamRegistrationData& lead = m_Registrations[m_LeadIndex];
    if (cALGORITHM* algorithm = lead.GetAlgorithm();
        algorithm != nullptr && lead.GetParamID() < algorithm->GetNumParams())
        algorithm->GetParamValueString(lead.GetParamID(), text);
    return text;
}

// Records the start and length of each run of characters between separators. With s as a
// separator, "12s345" gives starts 0 and 3 and lengths 2 and 3. Neighbouring separators are
// skipped together, so no field is empty.
void X_CMultiField::SplitFields(const ZCFixedStringBase& text)
{
    Detail::NoThrowCode([&] {
        m_FieldLengths.clear();
        m_FieldStarts.clear();
        const int length = static_cast<int>(text.length());
        for (int i = 0; i < length;) {
            if (IsSeparator(text[unsigned(i)])) {
                ++i;
                continue;
            }
            const int start = i;
            while (i < length && !IsSeparator(text[unsigned(i)]))
                ++i;
            m_FieldStarts.push_back(start);
            m_FieldLengths.push_back(i - start);
        }
        return eNoErr;
    });
}

// Picks the last field that starts at or before the index, so a click on a separator selects the
// field to its left. An index before the first field gives field 0, and a text without fields
// gives -1.
int X_CMultiField::FieldOfChar(int index) const
{
    int field = m_FieldStarts.empty() ? -1 : 0;
    for (int k = 0; k < FieldCount(); ++k)
        if (m_FieldStarts[size_t(k)] <= index)
            field = k;
    return field;
}

int X_CMultiField::TargetField() const
{
    if (m_CurrentField >= 0 && m_CurrentField < FieldCount())
        return m_CurrentField;
    // When the whole text or nothing is selected, changes go to the last field. With no fields
    // this gives -1, which AddDeltaToField refuses.
    return FieldCount() - 1;
}

void X_CMultiField::SelectField(int field, bool redraw)
{
    ZCSelectionTextWin* window = GetSelectionWin();
    if (window == nullptr)
        return;
    // A negative field clears the selection, and the field count or more selects the whole text.
    // Both ends of a selection are inclusive, hence the - 1.
    if (field < 0)
        window->ClearSelection();
    else if (field >= FieldCount())
        window->SetSelection(0, static_cast<int>(window->GetText().length()) - 1);
    else
        window->SetSelection(m_FieldStarts[size_t(field)],
                             m_FieldStarts[size_t(field)] + m_FieldLengths[size_t(field)] - 1);
    if (redraw)
        SetNeedToRedrawControl();
}

void X_CMultiField::SetZerosField(int field, ZCFixedStringBase& text)
{
    if (field < 0 || field >= FieldCount())
        return;
    const int end = m_FieldStarts[size_t(field)] + m_FieldLengths[size_t(field)];
    for (int i = m_FieldStarts[size_t(field)]; i < end && i < int(text.length()); ++i)
        text[unsigned(i)] = '0';
}

void X_CMultiField::SetZerosInRightFields(int field, ZCFixedStringBase& text)
{
    if (m_CurrentField < 0)
        return;
    for (int k = field + 1; k < FieldCount(); ++k)
        SetZerosField(k, text);
}

// Moves the selected characters one place left, leaving separators where they are and the last
// character doubled for the caller to overwrite. With the whole of "12s34" selected, the result is
// "23s44", and typing 5 then makes it "23s45".
void X_CMultiField::ShiftLeftSelection(ZCFixedStringBase& text)
{
    const bool one = m_CurrentField >= 0 && m_CurrentField < FieldCount();
    const int first = one ? m_CurrentField : 0;
    const int last = one ? m_CurrentField : FieldCount() - 1;
    // The characters of the selected fields, separators skipped.
    int previous = -1;
    for (int k = first; k <= last; ++k) {
        const int end = m_FieldStarts[size_t(k)] + m_FieldLengths[size_t(k)];
        for (int i = m_FieldStarts[size_t(k)]; i < end && i < int(text.length()); ++i) {
            if (previous >= 0)
                text[unsigned(previous)] = text[unsigned(i)];
            previous = i;
        }
    }
}

// Replaces one field by its value plus delta and leaves the text untouched on failure, which
// includes a sum beyond 64 bits. The sum is written without leading zeros, so the field may change
// length: "9" plus 1 becomes "10". The stored starts and lengths still describe the text before
// the change.
bool X_CMultiField::AddDeltaToField(ZCFixedStringBase& text, int field, int delta)
{
    if (field < 0 || field >= FieldCount())
        return false;
    const ZCFixedString<255> whole(text);
    const unsigned start = unsigned(m_FieldStarts[size_t(field)]);
    const int length = m_FieldLengths[size_t(field)];
    const ZCFixedString<255> digits = whole.substr(start, length);
    long long value = 0, sum = 0;
    if (!ParseField(digits.c_str(), value) || __builtin_add_overflow(value, (long long)delta, &sum))
        return false;
    ZCFixedString<255> result = whole.substr(0, int(start));
    result << sum;
    result.append(whole.substr(start + unsigned(length)).c_str());
    text = result;
    return true;
}

// Text entry.

bool X_CMultiField::Offer(const ZCFixedStringBase& text)
{
    // Starting from rejected means that an EnterText which leaves the result alone counts as a
    // refusal.
    ETranslateTextRetType result = eTranslateTextRejected;
    ZTBufferChain* chain = EnterText(text, result);
    if (chain != nullptr) {
        if (cALGORITHM* algorithm = GetAlgorithm())
            algorithm->SendAndFreeBuffers(chain, 0, true);
    }
    return result == eTranslateTextAccepted;
}

void X_CMultiField::ShowSavedText()
{
    if (ZCSelectionTextWin* window = GetSelectionWin())
        window->SetText(m_SavedText.c_str());
}

bool X_CMultiField::UpdateALGWithControlText()
{
    if (GetSelectionWin() == nullptr)
        return false;
    return Offer(ControlText());
}

void X_CMultiField::EnterTextEditMode()
{
    ZCSelectionTextWin* window = GetSelectionWin();
    if (window == nullptr)
        return;
    m_TypedInField = false;
    m_SavedColor = window->GetTextColor();
    window->SetTextColor(kEditColor);
    // Must run before m_EditMode is set, because ControlText would then return the window text
    // instead of the parameter's own string.
    m_SavedText = ControlText();
    SetFormat();
    SelectField(FieldCount(), true);
    m_CurrentField = FieldCount();
    m_DigitsTyped = 0;
    m_EditMode = true;
}

// Keeps m_SavedText, so a caller can still offer it after leaving, as the Escape key does.
void X_CMultiField::LeaveTextEditMode()
{
    m_EditMode = false;
    m_TypedInField = false;
    m_CurrentField = -1;
    if (ZCSelectionTextWin* window = GetSelectionWin()) {
        window->SetTextColor(m_SavedColor);
        window->ClearSelection();
    }
    SetNeedToRedrawControl();
}

void X_CMultiField::MoveToField(int step)
{
    m_TypedInField = false;
    const int count = FieldCount();
    if (count == 0)
        return;
    // A single field is selected as a whole, which is index 1. From the whole text of several
    // fields, either direction goes to the last field. Otherwise the step wraps: of three fields,
    // 2 + 1 leads to 0 and 0 - 1 leads to 2.
    if (count == 1) {
        m_CurrentField = 1;
    } else if (m_CurrentField == count) {
        m_CurrentField = count - 1;
    } else {
        const int next = m_CurrentField + step;
        m_CurrentField = next < 0 ? count - 1 : next >= count ? 0 : next;
    }
    SelectField(m_CurrentField, true);
    if (!UpdateALGWithControlText())
        ShowSavedText();
}

// Puts a typed character at the right end of the target field. The first one replaces the old
// content and later ones push it left: with the second field of "12s34" selected, typing 5 gives
// "12s05" and then 6 gives "12s56". Fields to the right of the target are set to zeros. The new
// text stays in the window until another step offers it.
void X_CMultiField::ChangeStringByChar(char c)
{
    ZCSelectionTextWin* window = GetSelectionWin();
    const int count = FieldCount();
    if (window == nullptr || count == 0)
        return;
    ZCFixedString<255> text = window->GetText();
    const int field = TargetField();
    SetZerosInRightFields(field, text);
    if (m_TypedInField) {
        if (count > 1 || text.length() > kGrowingFieldLength) {
            ShiftLeftSelection(text);
        } else {
            ZCFixedString<255> grown;
            const int value = ZUAtol(text.c_str());
            // Each branch ends in a placeholder 0 that the typed character overwrites below: "5"
            // becomes "50" and then "56", while "0" stays one character, so no leading zero builds
            // up. The 0 is appended as text, so the int is never multiplied by ten.
            if (text == "-")
                grown = "-0";
            else if (value == 0)
                grown = "0";
            else
                grown << value << "0";
            text = grown;
            // The stored field must match the rebuilt text here, since the position of the last
            // character is computed from it.
            m_FieldStarts[0] = 0;
            m_FieldLengths[0] = static_cast<int32_t>(text.length());
        }
    } else {
        if (count > 1) {
            SetZerosField(field, text);
        } else {
            text = "0";
            m_FieldStarts[0] = 0;
            m_FieldLengths[0] = 1;
        }
        m_TypedInField = true;
    }
    const int last = m_FieldStarts[size_t(field)] + m_FieldLengths[size_t(field)] - 1;
    if (last >= 0 && last < int(text.length()))
        text[unsigned(last)] = c;
    if (count == 1)
        m_FieldLengths[0] = static_cast<int32_t>(text.length()) - m_FieldStarts[0];
    window->SetText(text.c_str());
    if (count == 1)
        SelectField(0, false);
    if (m_CurrentField == count)
        ++m_DigitsTyped;
    SetNeedToRedrawControl();
}

void X_CMultiField::ChangeStringByValue(int delta)
{
    ZCSelectionTextWin* window = GetSelectionWin();
    if (window == nullptr)
        return;
    // Text still being typed has to be accepted before it can be stepped. If it is refused, the
    // saved text is offered and shown again, and no step is made.
    if (!UpdateALGWithControlText()) {
        Utils::DefaultSystemBeep();
        Offer(m_SavedText);
        ShowSavedText();
        return;
    }
    // The value itself, whole: the window may show it shortened.
    ZCFixedString<255> text = ControlText();
    // The fields are measured again on this text, because positions taken from the window may not
    // fit it.
    SplitFields(text);
    if (!AddDeltaToField(text, TargetField(), delta)) {
        Utils::DefaultSystemBeep();
        return;
    }
    Offer(text);
}

// Input.

ZTBufferChain* X_CMultiField::KeySelf(Event& event, bool& handled)
{
    // The text may have changed since the last event, so the fields are measured again before a
    // key acts on them.
    SetFormat();
    const PluginViewManager::ZEKeyCode code = event.GetKeyCode();
    const char c = event.GetKeyChar();
    const bool vertical = code == PluginViewManager::eKeyUp || code == PluginViewManager::eKeyDown;
    const int step = code == PluginViewManager::eKeyUp || code == PluginViewManager::eKeyRight ? 1 : -1;
    if (m_EditMode) {
        if (IsTyped(c)) {
            ChangeStringByChar(c);
        } else if (c == '.') {
            return nullptr;
        } else if (code == PluginViewManager::eKeyEscape) {
            LeaveTextEditMode();
            if (!Offer(m_SavedText))
                ShowSavedText();
        } else if (code == PluginViewManager::eKeyReturn || code == PluginViewManager::eKeyEnter) {
            // The text is offered before leaving, since after leaving ControlText returns the
            // algorithm's string and the typed text would be lost. A refusal keeps the control in
            // edit mode.
            if (UpdateALGWithControlText())
                LeaveTextEditMode();
            else
                Utils::DefaultSystemBeep();
        } else if (vertical) {
            ChangeStringByValue(step);
        } else if (code == PluginViewManager::eKeyLeft || code == PluginViewManager::eKeyRight) {
            MoveToField(step);
        } else {
            return nullptr;
        }
        handled = true;
        return nullptr;
    }
    // Outside edit mode, keys count only while the control is the active selection. Typing a digit
    // or minus sign starts editing, up and down step the value directly, and other keys stay
    // unhandled.
    if (GetSelection() != eSelectLevelActive)
        return nullptr;
    if (IsTyped(c)) {
        EnterTextEditMode();
        ChangeStringByChar(c);
    } else if (vertical) {
        ChangeStringByValue(step);
    } else {
        return nullptr;
    }
    handled = true;
    return nullptr;
}

ZTBufferChain* X_CMultiField::MouseDownSelf(Event& event, Limits*, bool&)
{
    SetFormat();
    ZCSelectionTextWin* window = GetSelectionWin();
    if (window == nullptr)
        return nullptr;
    if (event.GetMouseClickCount() == PluginViewManager::eClickDouble) {
        if (m_EditMode) {
            m_CurrentField = FieldCount();
            m_DigitsTyped = 0;
            SelectField(m_CurrentField, true);
        } else {
            EnterTextEditMode();
        }
        return nullptr;
    }
    if (!m_EditMode) {
        // Gives ChangeStringByValue a text to fall back on when an arrow key is used without
        // entering edit mode.
        m_SavedText = ControlText();
        return nullptr;
    }
    const ZCPoint2D<short> at = event.GetMouseLocation();
    const int index = window->GetCharIndexFromMousePos(at.x, at.y);
    if (index < 0)
        return nullptr;
    m_CurrentField = FieldOfChar(index);
    m_TypedInField = false;
    SelectField(m_CurrentField, true);
    if (!UpdateALGWithControlText())
        ShowSavedText();
    return nullptr;
}

void X_CMultiField::SetSelectionSelf()
{
    if (!m_EditMode || GetSelection() == eSelectLevelActive)
        return;
    // Losing the active selection ends the edit and keeps the typed text if it is accepted, or
    // offers the saved text if not. Both happen before edit mode ends, while ControlText still
    // reads the window.
    if (!UpdateALGWithControlText())
        Offer(m_SavedText);
    LeaveTextEditMode();
}

int X_CMultiField::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    GetDrawInstructionsSelectionBitmap(writer);
    if (GetControlFlag(eReciveTextEntery))
        SetFormat();
    return ZCGUIControl::GetDrawInstructions(writer);
}

TOLVA_END_NAMESPACE
