#pragma once
// The extension a parameter can carry: shared configuration read from the
// parameter's "ExtensionClass" element, with per-setup data that the record
// owns and copies with the setups.
#include "foundation/TolvaNamespace.h"
#include "xml/CXMLable.h"


TOLVA_BEGIN_NAMESPACE

struct ZTResContainerType;

class TOLVA_API ZCParamExtension : public CXMLable {
public:
    class TOLVA_API Data {
    public:
        Data() = default;
        Data(const Data&) = default;
        Data& operator=(const Data&) = default;
        virtual ~Data();
        virtual Data* CreateCopy() const = 0;
        // Copies this data's content into a target of the same class; a
        // target of another class is left as it is.
        virtual void CopyContent(Data* target) const = 0;
    };

    explicit ZCParamExtension(ZTResContainerType*& container) : m_ResContainer(container) {}
    ZCParamExtension(const ZCParamExtension& other) = default;
    ZCParamExtension& operator=(const ZCParamExtension&) = delete;
    ~ZCParamExtension() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    // A new object with the same configuration and data pointer, or null.
    virtual ZCParamExtension* CreateCopy() const = 0;
    virtual void SetDataPtr(Data* data) { m_Data = data; }
    virtual Data* GetDataPtr() const { return m_Data; }
    // A new per-setup data object; none in the base.
    virtual Data* CreateData() const;

    ZTResContainerType* GetResContainer() const { return m_ResContainer; }

protected:
    ZTResContainerType* m_ResContainer;
    Data* m_Data = nullptr; // the record's setup-A data, not owned
};

TOLVA_END_NAMESPACE
