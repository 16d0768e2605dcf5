#pragma once
// The graph control: draws the graph items of the parameters it is
// registered to, each in its own frame of one draw area under one clip, and
// its markers and other dependents on top.
#include "controls/ZCMarkerHome.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCRGBAColor.h"
#include "foundation/ZURect.h"
#include "graphicstream/ZCGSArrays.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImageVector.h"

TOLVA_BEGIN_NAMESPACE

class CStandardGUI_X;

class TOLVA_API ZCGraph : public ZCGUIControl, public ZCMarkerHome {
public:
    explicit ZCGraph(CStandardGUI_X* gui);
    ZCGraph(const ZCGraph& other);
    ZCGraph& operator=(const ZCGraph&) = delete;
    ~ZCGraph() override;

    ZCBaseControl* Clone() const override;
    // Empty areas become the drawable rectangle and the draw area; the
    // dependents get the graph as father, markers join the home once.
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    // The outside flag is cleared first.
    void UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void Move(int x, int y) override;
    bool DoYouIntersectSelf(const ZURect<short>& rect, Event* event) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& hideMouse) override;
    virtual int GetBGDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer);
    virtual int GetDrawInstructionsDependents(tlGS::ZCGraphicStreamBinaryWriter& writer);

    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;
    // The lead registration's parameter is marked for update.
    void SetParamToUpdateFlag() override;

    const ZURect<short>& GetDrawArea() const { return m_DrawArea; }
    const ZURect<short>& GetClippingArea() const { return m_ClippingArea; }
    const ZCRGBAColor& GetBKGColor() const { return m_BKGColor; }
    tlGS::ZCGSArrays& GetBKGArrays() { return m_BKGArrays; }
    ZCBaseImageVector& GetGlossImages() { return m_GlossImages; }
    bool GetDrawDependentsOutsideClippingRect() const { return m_DrawDependentsOutside; }

protected:
    ZURect<short> m_DrawArea;
    ZURect<short> m_ClippingArea;
    ZCRGBAColor m_BKGColor{0, 0, 0, 0};
    tlGS::ZCGSArrays m_BKGArrays;
    ZCBaseImageVector m_GlossImages;
    bool m_DrawDependentsOutside = false;

private:
    int DrawGraph(tlGS::ZCGraphicStreamBinaryWriter& writer);

    bool m_Drawing = false;
};

TOLVA_END_NAMESPACE
