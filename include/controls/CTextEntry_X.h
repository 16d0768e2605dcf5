#pragma once
// A toggle-looking control ("TextEntry") whose parameter is set by typing:
// the confirmed text of the in-place text box becomes the parameter's new
// value text.
#include "controls/CToggle_X.h"
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CTextEntry_X : public CToggle_X {
public:
    // Letters, digits, the blank and 30 punctuation characters.
    static constexpr const char* kDefaultAcceptableCharacters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !@#$%^&*()_+-=~`;:?,.|<>[]{}\\/";

    explicit CTextEntry_X(CStandardGUI_X* gui);
    CTextEntry_X(const CTextEntry_X& other);
    ~CTextEntry_X() override;

    ZCBaseControl* Clone() const override;
    // Null when the text equals the first parameter's value text (exact case).
    ZTBufferChain* EnterTextSelf(const ZCFixedStringBase& text, ETranslateTextRetType& result) override;
};

TOLVA_END_NAMESPACE
