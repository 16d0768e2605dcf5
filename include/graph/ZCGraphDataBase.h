#pragma once
// The base of the graph-data items a parameter draws: a label, a type name,
// one colour and a vertex builder. The record copies, resizes and reads items
// only through these operations.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graph/CDrawable.h"
#include "graphicstream/ZCGSArrays.h"
#include "views/ZCTextObject.h"

TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;

namespace XML {
class CXMLElement;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

class TOLVA_API ZCGraphDataBase : public CDrawable {
public:
    explicit ZCGraphDataBase(ZTResContainerType*& container);
    ZCGraphDataBase(const ZCGraphDataBase& other);
    ZCGraphDataBase& operator=(const ZCGraphDataBase&) = delete;
    ~ZCGraphDataBase() override;

    // Reads the "DrawClass" element: "Type", "Font", "GraphColor", "PositionRect".
    void ReadFromXML(const XML::CXMLElement* element) override;
    // Writes "Type", "Font" and a non-empty "PositionRect"; never the colour.
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    // A new copy owned by the caller (null when memory runs out).
    virtual ZCGraphDataBase* Clone() const = 0;
    virtual void ResizeGraph(unsigned count);
    virtual void* GetGraphData();
    virtual unsigned GetGraphSize() const;
    virtual unsigned GetGraphSizeInBytes() const;
    virtual ZCRGBAColor GetColor() { return m_Color; }
    virtual int GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer);

    // Completes an item after it read its XML.
    void FinishCreate() { FinishCreateSelf(); }
    tlGS::ZCGSArrays& GetGSArrays() { return m_GSArrays; }
    const ZCFixedString<127>& GetTypeName() const { return m_TypeName; }
    PluginViewManager::ZCTextObject& GetLabel() { return m_Label; }

protected:
    virtual void FinishCreateSelf();

    PluginViewManager::ZCTextObject m_Label;
    ZCFixedString<127> m_TypeName;
    ZCRGBAColor m_Color{0, 0, 0, 255};
    tlGS::ZCGSArrays m_GSArrays;
};

TOLVA_END_NAMESPACE
