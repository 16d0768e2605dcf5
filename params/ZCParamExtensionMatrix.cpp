#include "params/ZCParamExtensionMatrix.h"

#include "xml/CXMLElement.h"

TOLVA_BEGIN_NAMESPACE

ZCParamExtensionMatrix::ZCParamExtensionMatrix(ZTResContainerType*& container) : ZCParamExtension(container) {}

ZCParamExtensionMatrix::~ZCParamExtensionMatrix() = default;

ZCParamExtension* ZCParamExtensionMatrix::CreateCopy() const
{
    try {
        return new ZCParamExtensionMatrix(*this);
    } catch (...) {
        return nullptr;
    }
}

XML::CXMLElement* ZCParamExtensionMatrix::WriteToXML(XML::CXMLElement* element) const
{
    if (element != nullptr) {
        try {
            element->SetAttrib("Type", "Matrix");
        } catch (...) {
        }
    }
    return element;
}

TOLVA_END_NAMESPACE
