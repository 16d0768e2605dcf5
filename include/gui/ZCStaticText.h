#pragma once
// A text window: a drawable rectangle holding one text object with an
// optional erase image behind it. Parameter value, units and label windows
// and toolbar texts are text windows.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graph/CDrawable.h"
#include "views/ZCBaseImage.h"
#include "views/ZCTextObject.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCStaticText : public CDrawable {
public:
    // Texts are cut to this many bytes before they reach the text object.
    static constexpr unsigned kMaxShownTextLength = 127;
    static constexpr ETruncationTextMode kDefaultTruncMode = TruncTextToMiddle;

    // Empty text, cut to the middle, no erase image, empty rectangles.
    explicit ZCStaticText(ZTResContainerType*& container);
    ZCStaticText(const ZCStaticText& other);
    ZCStaticText& operator=(const ZCStaticText& other);
    ~ZCStaticText() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    // Inside a frame over the rectangle, owned by the window.
    virtual int GetDrawInstructionsInRect(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect);
    // In a frame at the text window rectangle taken relative to the
    // rectangle's origin; plainly when the two are equal.
    virtual int GetDrawInstructionsRelativeTo(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect);

    // Equal text does nothing; any other is fitted to the window's width.
    int SetText(const char* text);
    ZCFixedString<255> GetText() const { return m_Text.GetText(); }
    void GetText(ZCFixedStringBase& out) const { out = m_Text.GetText().c_str(); }
    void SetTextColor(const ZCRGBAColor& color) { m_Text.SetTextColor(color); }
    ZCRGBAColor GetTextColor() const { return m_Text.GetTextColor(); }
    void SetTextWinRect(const ZURect<short>& rect) { m_TextWinRect = rect; }
    // The text rectangle when it is not empty, else the window rectangle.
    ZURect<short> GetTextWinRect() const;
    void SetTruncMode(ETruncationTextMode mode) { m_TruncMode = mode; }
    ETruncationTextMode GetTruncMode() const { return m_TruncMode; }
    bool HasEraseBitmap() const { return m_EraseImage.GetResID() != -1; }
    const ZCBaseImage& GetEraseImage() const { return m_EraseImage; }
    bool IsShowOnHover() const { return m_ShowOnHover; }
    bool IsDontShowOnHover() const { return m_DontShowOnHover; }
    PluginViewManager::ZCTextObject& GetTextObject() { return m_Text; }
    const PluginViewManager::ZCTextObject& GetTextObject() const { return m_Text; }

private:
    void DrawContent(tlGS::ZCGraphicStreamBinaryWriter& writer);

    PluginViewManager::ZCTextObject m_Text;
    ETruncationTextMode m_TruncMode = kDefaultTruncMode;
    ZCBaseImage m_EraseImage;
    ZURect<short> m_TextWinRect{};
    bool m_ShowOnHover = false;
    bool m_DontShowOnHover = false;
};

TOLVA_END_NAMESPACE
