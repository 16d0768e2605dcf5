#pragma once
// A matrix that plug-in code fills; the library only carries it.
#include "foundation/ZCPoint2D.h"
#include "params/ZCParamExtension.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCParamExtensionMatrix : public ZCParamExtension {
public:
    explicit ZCParamExtensionMatrix(ZTResContainerType*& container);
    ZCParamExtensionMatrix(const ZCParamExtensionMatrix& other) = default;
    ~ZCParamExtensionMatrix() override;

    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    ZCParamExtension* CreateCopy() const override;

    // x is the second integer, y the first.
    ZCPoint2D<short> size() const { return ZCPoint2D<short>(short(m_Second), short(m_First)); }

    int m_First = 0;
    int m_Second = 0;
    std::vector<double> m_Values;
};

TOLVA_END_NAMESPACE
