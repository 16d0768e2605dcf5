#pragma once
// The graph item holding one growable array of elements of type T, and the
// element records of the line, point and oval series.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCPoint2D.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graph/ZCGraphDataBase.h"
#include "views/ZCTextObject.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

struct TOLVA_API sLineDescription {
    ZCPoint2D<short> start;
    ZCPoint2D<short> end;
    ZCRGBAColor color;
};

struct TOLVA_API sPointDescription {
    ZCPoint2D<short> point;
    ZCRGBAColor color;
};

struct TOLVA_API sOvalDescription {
    ZURect<short> bounds;
    ZCRGBAColor color;
    float value; // handed unchanged to the oval command
};

static_assert(sizeof(sLineDescription) == 12);
static_assert(sizeof(sPointDescription) == 8);
static_assert(sizeof(sOvalDescription) == 16);

// What GetGraphDataAsGraphicStream answers for elements that are not 16-bit
// points; the GUI core turns it into a remark. Not a code of the shared table.
constexpr int eGraphDataIndexOutOfRange = -18001;

template <class T> class TOLVA_API ZCGraphData : public ZCGraphDataBase {
public:
    explicit ZCGraphData(ZTResContainerType*& container);
    ZCGraphData(const ZCGraphData& other);
    ~ZCGraphData() override;

    // Base settings, then every "DataSize" child resizes the array.
    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    ZCGraphDataBase* Clone() const override;
    // Clears, then holds n zero elements; empty when memory runs out.
    void ResizeGraph(unsigned n) override;
    // Null for an empty array; valid until the next resize.
    void* GetGraphData() override;
    unsigned GetGraphSize() const override;
    unsigned GetGraphSizeInBytes() const override;
    // A "pnt2" data command for 16-bit points; eGraphDataIndexOutOfRange for every other T.
    int GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    T* GetData() { return m_Data.empty() ? nullptr : m_Data.data(); }
    const T* GetData() const { return m_Data.empty() ? nullptr : m_Data.data(); }

protected:
    std::vector<T> m_Data;
};

extern template class ZCGraphData<char>;
extern template class ZCGraphData<int>;
extern template class ZCGraphData<float>;
extern template class ZCGraphData<double>;
extern template class ZCGraphData<ZCPoint2D<short>>;
extern template class ZCGraphData<ZCPoint2D<float>>;
extern template class ZCGraphData<ZCPoint2D<double>>;
extern template class ZCGraphData<sLineDescription>;
extern template class ZCGraphData<sPointDescription>;
extern template class ZCGraphData<sOvalDescription>;
extern template class ZCGraphData<PluginViewManager::ZCTextObject>;

TOLVA_END_NAMESPACE
