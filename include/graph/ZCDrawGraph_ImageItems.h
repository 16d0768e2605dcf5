#pragma once
// Graph items combining images, fills and texts with the graph: a texture
// clipped to the area under a curve, a gradient band between two lines, and a
// background image with a list of texts.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graph/ZCGraphData.h"
#include "views/ZCBaseImage.h"
#include "views/ZCTextObject.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCDrawGraph_ClippedTexture : public ZCGraphData<ZCPoint2D<short>> {
public:
    explicit ZCDrawGraph_ClippedTexture(ZTResContainerType*& container);
    ZCDrawGraph_ClippedTexture(const ZCDrawGraph_ClippedTexture& other);
    ~ZCDrawGraph_ClippedTexture() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    // The stroke is solid whatever "Pattern" says.
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;

    ZCBaseImage& GetTexture() { return m_Texture; }

protected:
    bool m_NoAntialiasing = false;
    bool m_Pattern = false;
    float m_LineThickness = 1.0f;
    ZCBaseImage m_Texture;
};

class TOLVA_API ZCDrawGraph_GradientPipe : public ZCGraphDataBase {
public:
    // Border top, border bottom, fill top, fill bottom.
    struct sColorSet {
        ZCRGBAColor borderTop{0, 0, 0, 255};
        ZCRGBAColor borderBottom{0, 0, 0, 255};
        ZCRGBAColor fillTop{0, 0, 0, 255};
        ZCRGBAColor fillBottom{0, 0, 0, 255};
    };
    // The highest "Colors" index read from XML.
    static constexpr int kMaxColorIndex = 255;

    explicit ZCDrawGraph_GradientPipe(ZTResContainerType*& container);
    ZCDrawGraph_GradientPipe(const ZCDrawGraph_GradientPipe& other);
    ~ZCDrawGraph_GradientPipe() override;

    // Starts over with one colour set; "LineThickness" of older files is the border thickness.
    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;
    void* GetGraphData() override;
    // The shorter line's point count.
    unsigned GetGraphSize() const override;
    unsigned GetGraphSizeInBytes() const override;
    int GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    virtual void SetColorIndex(unsigned index);
    virtual void SetColorForIndex(unsigned index, ZCRGBAColor borderTop, ZCRGBAColor borderBottom, ZCRGBAColor fillTop,
                                  ZCRGBAColor fillBottom);

    ZCPoint2D<short>* GetTopLine() { return m_TopLine.empty() ? nullptr : m_TopLine.data(); }
    ZCPoint2D<short>* GetBottomLine() { return m_BottomLine.empty() ? nullptr : m_BottomLine.data(); }
    unsigned GetTopLineSize() const { return unsigned(m_TopLine.size()); }
    unsigned GetBottomLineSize() const { return unsigned(m_BottomLine.size()); }
    unsigned GetColorSetCount() const { return unsigned(m_ColorSets.size()); }
    unsigned GetColorIndex() const { return m_ColorIndex; }
    const sColorSet* GetColorSet(unsigned index) const
    {
        return index < m_ColorSets.size() ? &m_ColorSets[index] : nullptr;
    }

protected:
    std::vector<ZCPoint2D<short>> m_BottomLine;
    std::vector<ZCPoint2D<short>> m_TopLine;
    double m_XScale = 0.0;
    double m_YScale = 0.0;
    bool m_NoAntialiasing = false;
    float m_BorderLineThickness = 1.0f;
    std::vector<sColorSet> m_ColorSets;
    unsigned m_ColorIndex = 0;
};

class TOLVA_API ZCDrawGraph_Text : public ZCGraphData<PluginViewManager::ZCTextObject> {
public:
    explicit ZCDrawGraph_Text(ZTResContainerType*& container);
    ZCDrawGraph_Text(const ZCDrawGraph_Text& other);
    ~ZCDrawGraph_Text() override;

    // "DataSize" counts only when no "TextItem" was read; older files with
    // "Flags" inside a "TextItem" or repeated "Image" children are accepted.
    void ReadFromXML(const XML::CXMLElement* element) override;
    // The texts, then "Image", "ImageRect" and "Flags" once.
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    ZCGraphDataBase* Clone() const override;
    // eGraphDataIndexOutOfRange for an index outside the list.
    virtual int GetDrawInstructionsTextItem(tlGS::ZCGraphicStreamBinaryWriter& writer, unsigned index);

    PluginViewManager::ZCTextObject* GetText(unsigned index)
    {
        return index < m_Data.size() ? &m_Data[index] : nullptr;
    }
    void SetText(unsigned index, const ZCFixedStringBase& text);
    void SetText(unsigned index, const PluginViewManager::ZCTextObject& text);
    // Nothing on an empty list.
    void PopBack();
    void Clear() { m_Data.clear(); }

    ZCBaseImage& GetBackgroundImage() { return m_Background; }
    const ZURect<short>& GetImageRect() const { return m_ImageRect; }
    void SetImageRect(const ZURect<short>& rect) { m_ImageRect = rect; }
    bool GetRelativeToGraphWin() const { return m_RelativeToGraphWin; }
    void SetRelativeToGraphWin(bool on) { m_RelativeToGraphWin = on; }

protected:
    ZCBaseImage m_Background;
    ZURect<short> m_ImageRect{};
    bool m_RelativeToGraphWin = false;
};

TOLVA_END_NAMESPACE
