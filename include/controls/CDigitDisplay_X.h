#pragma once
// A segment-style display of a parameter's value text: one image per
// character, optionally padded, signed, coloured by the text's first
// character and aligned inside its digit area.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImage.h"

#include <cstdint>
#include <map>
#include <memory>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CDigitDisplay_X : public ZCGUIControl {
public:
    enum EDigitsAlignment : int32_t { eAlignLeft = 0, eAlignCenter = 1, eAlignRight = 2 };
    // Character, then colour index, to an owned image.
    using ColorImages = std::map<uint16_t, std::unique_ptr<ZCBaseImage>>;
    using DigitImages = std::map<char, ColorImages>;

    explicit CDigitDisplay_X(CStandardGUI_X* gui);
    CDigitDisplay_X(const CDigitDisplay_X& other);
    CDigitDisplay_X& operator=(const CDigitDisplay_X& other);
    ~CDigitDisplay_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    bool GetValueWinText(ZCFixedStringBase& text) const override;
    bool CanEnterText() const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    // The characters drawn for a value text and the colour index they use;
    // false when no character is drawn.
    bool FormatText(const char* value, ZCFixedStringBase& shown, uint16_t& color) const;

    bool GetUseFirstDigitAsStatusIndication() const { return m_UseFirstDigitAsStatusIndication; }
    bool GetAlwaysDisplayMaximumDigits() const { return m_AlwaysDisplayMaximumDigits; }
    bool GetAlwaysShowSign() const { return m_AlwaysShowSign; }
    int32_t GetMaximumDisplayDigits() const { return m_MaximumDisplayDigits; }
    int32_t GetDigitsAlignment() const { return m_DigitsAlignment; }
    const ZURect<short>& GetDigitDrawArea() const { return m_DigitDrawArea; }
    const DigitImages& GetDigitImages() const { return m_DigitImages; }

protected:
    // The images of one colour by character with their widths, kept for the
    // colour drawn last; dropped whenever the images change.
    struct ColorLookup {
        uint16_t color = 0;
        // Colours stored per character, whatever the colour.
        size_t colors[256] = {};
        bool has[256] = {};
        short ids[256] = {};
        int widths[256] = {};
    };
    // Null only when memory runs out.
    const ColorLookup* LookupFor(uint16_t color);

    bool m_UseFirstDigitAsStatusIndication = false;
    bool m_AlwaysDisplayMaximumDigits = false;
    bool m_AlwaysShowSign = false;
    int32_t m_MaximumDisplayDigits = 1;
    int32_t m_DigitsAlignment = eAlignCenter;
    ZURect<short> m_DigitDrawArea;
    ZURect<short> m_RelativeDigitArea;
    DigitImages m_DigitImages;
    std::unique_ptr<ColorLookup> m_Lookup;
};

TOLVA_END_NAMESPACE
