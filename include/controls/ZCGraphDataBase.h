#pragma once
// The base of the graph-data items a parameter draws. The record copies,
// resizes and reads items only through these operations.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"


TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;

namespace XML {
class CXMLElement;
}
namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

class TOLVA_API ZCGraphDataBase {
public:
    explicit ZCGraphDataBase(ZTResContainerType*& container);
    ZCGraphDataBase(const ZCGraphDataBase& other);
    ZCGraphDataBase& operator=(const ZCGraphDataBase&) = delete;

    virtual ~ZCGraphDataBase();
    // Reads the "DrawClass" element; the base takes its "Type".
    virtual void ReadFromXML(const XML::CXMLElement* element);
    virtual XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const;
    virtual int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer);
    virtual void SetDrawableRect(const ZURect<short>& rect);
    virtual bool IsDrawable();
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
    const ZCFixedString<127>& GetTypeName() const { return m_TypeName; }

protected:
    virtual void FinishCreateSelf();

    ZTResContainerType* m_ResContainer;
    ZURect<short> m_DrawableRect{};
    ZCFixedString<127> m_TypeName;
    ZCRGBAColor m_Color{0, 0, 0, 255};
};

TOLVA_END_NAMESPACE
