#pragma once
// Draggable marker vertices with the envelope they span. The operations act
// on the data the extension points at (the record's setup-A data).
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"
#include "params/ZCDynamicVertexData.h"
#include "params/ZCParamExtension.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZIParamUpdateMark;

class TOLVA_API ZCParamExtensionDynamicMarkers : public ZCParamExtension {
public:
    using Vertex = ZCDynamicVertexData;

    class TOLVA_API Data : public ZCParamExtension::Data {
    public:
        Data() = default;
        Data(const Data&) = default;
        Data& operator=(const Data&) = default;
        ~Data() override;
        ZCParamExtension::Data* CreateCopy() const override;
        void CopyContent(ZCParamExtension::Data* target) const override;

        int m_MasterVertex = -1;
        std::vector<Vertex> m_Vertices;
        std::vector<ZCPoint2D<double>> m_Envelope;
    };

    explicit ZCParamExtensionDynamicMarkers(ZTResContainerType*& container);
    ZCParamExtensionDynamicMarkers(const ZCParamExtensionDynamicMarkers& other) = default;
    ~ZCParamExtensionDynamicMarkers() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;
    ZCParamExtension* CreateCopy() const override;
    ZCParamExtension::Data* CreateData() const override;

    // An index outside the vertices changes nothing.
    void CreateVertex(const ZCPoint2D<double>& point);
    void DisposeVertex(unsigned index);
    void UpdateVertex(unsigned index, const ZCPoint2D<double>& point);
    void LockVertex(unsigned index, bool lockX, bool lockY);
    void SetDeletable(unsigned index, bool deletable);
    // The first vertex equal to the point; when none is, a value not below size().
    unsigned find(const ZCPoint2D<double>& point) const;
    unsigned size() const;
    void clear();
    // A zero point for an index outside the envelope.
    ZCPoint2D<double> GetEnvelopePoint(unsigned index) const;
    const std::vector<ZCPoint2D<double>>& GetEnvelopeVec() const;
    const std::vector<Vertex>& GetVertices() const;
    int GetMasterVertex() const;
    void SetMasterVertex(int index);
    void SetRefcon(ZIParamUpdateMark* registration) { m_Registration = registration; }
    const ZCFixedString<127>& GetTemplateControlName() const { return m_TemplateControl; }

protected:
    void UpdateEnvelope();

private:
    Data* MarkerData() const;
    void MarkForUpdate();

    ZCFixedString<127> m_TemplateControl;
    ZIParamUpdateMark* m_Registration = nullptr;
};

TOLVA_END_NAMESPACE
