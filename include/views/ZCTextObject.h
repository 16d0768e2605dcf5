/*
 * Couples a string with a font description, alignment and draw position, and keeps the last box
 * measured for its own text. The object can be read from and written to XML, measured, shortened
 * to a pixel width and turned into draw instructions for a graphic stream.
 */
#pragma once
// A piece of GUI text: up to 255 characters with font, colour, alignment and
// an optional position, measured by the platform and drawn into a stream.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "views/ZCFontDescription.h"
#include "xml/CXMLable.h"

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

namespace tlGS {
// Declared only, because the writer is used here by reference; code that calls into it needs its
// full header.
class ZCGraphicStreamBinaryWriter;
}

enum ETruncationTextMode { DontTruncText = 0, TruncTextToMiddle = 1, TruncTextToEnd = 2, TruncShortenText = 3 };

namespace PluginViewManager {

TOLVA_API const char* GetDefaultFont();

class TOLVA_API ZCTextObject : public CXMLable {
public:
    ZCTextObject();
    ZCTextObject(const ZCTextObject& other);
    ZCTextObject& operator=(const ZCTextObject& other);
    ~ZCTextObject() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* parent) const override;
    // Measures the given text, or the object's own text (stored as its box) when null.
    virtual ZCSize2D<short> CalculateTextBox(const char* text);
    virtual bool IsFontSupported(const char* name) const;
    virtual void SetBold(bool on);
    virtual void SetItalic(bool on);
    virtual void SetAntialias(bool on);
    virtual void SetUnderlined(bool on);
    virtual void SetTextColor(ZCRGBAColor color);
    virtual void SetTextSize(unsigned short size);
    // The non-const reference means that a temporary or a const description cannot be passed.
    virtual void SetFontDescription(ZCFontDescription& description);

    bool operator==(const ZCTextObject& other) const;
    bool operator!=(const ZCTextObject& other) const { return !(*this == other); }

    void SetText(const char* text);
    // The reference points into this object, so it must not outlive it.
    const ZCFixedString<255>& GetText() const { return m_text; }
    // This method is const, so it leaves the stored box alone; CalculateTextBox with null is the
    // call that updates it.
    ZCSize2D<short> GetTextBox(const char* text = nullptr) const;
    // Width and height each make their own GetTextBox call, so a caller needing both can take the
    // size once.
    short GetTextWidth(const char* text = nullptr) const { return GetTextBox(text).width; }
    short GetTextHeight(const char* text = nullptr) const { return GetTextBox(text).height; }
    // Colour lives inside the font description, so it also travels with GetFontDescription.
    ZCRGBAColor GetTextColor() const { return m_font.color; }
    const ZCFontDescription& GetFontDescription() const { return m_font; }
    void SetCurrentDrawPosition(ZCPoint2D<short> at) { m_position = at; }
    ZCPoint2D<short> GetCurrentDrawPosition() const { return m_position; }
    int32_t GetHorizontalAlignment() const { return m_hAlign; }
    int32_t GetVerticalAlignment() const { return m_vAlign; }

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer);
    // Works on the text passed in and delivers the result through out; the object's own text stays
    // unchanged.
    unsigned TruncateStringToPixelsSize(const char* text, const char* filler, unsigned maxWidth,
                                        ETruncationTextMode mode, ZCFixedStringBase& out) const;

private:
    ZCSize2D<short> Measure(const char* text) const;
    void SetStyle(std::uint32_t bit, bool on);

    ZCFontDescription m_font;
    int32_t m_hAlign;
    int32_t m_vAlign;
    ZCPoint2D<short> m_position;
    ZCFixedString<255> m_text;
    ZCSize2D<short> m_box;
};

} // namespace PluginViewManager

TOLVA_END_NAMESPACE
