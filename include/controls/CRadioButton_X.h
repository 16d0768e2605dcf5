#pragma once
// The radio button group: one control for all the choices of a parameter,
// laid out as a grid of equal cells or as lists of freely placed divisions
// with four arrow-key neighbours each. The parameter's state is the chosen
// index (grid cell, or division identifier).
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCNeighborable.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLable.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

extern template class TOLVA_API ZCNeighborable<int>;

// One freely placed button: its rectangle relative to the control, the
// image drawn when it is chosen, its identifier and four neighbour
// identifiers (-1 none).
class TOLVA_API RadioButtonDivision : public ZCNeighborable<int>, public CXMLable, public RM::ZCResContainerUser {
public:
    explicit RadioButtonDivision(ZTResContainerType*& container);
    RadioButtonDivision(const RadioButtonDivision& other);
    RadioButtonDivision& operator=(const RadioButtonDivision& other);
    ~RadioButtonDivision() override;

    // The four neighbours and their gaps become -1.
    void Reset() override;
    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* element) const override;

    // Spans that overlap or touch; differences are 16-bit, their product 32-bit.
    bool IsCutAtLeftOrRight(const RadioButtonDivision& other) const;
    bool IsCutTopOrBottom(const RadioButtonDivision& other) const;
    short LeftDistance(const RadioButtonDivision& other) const;
    short RightDistance(const RadioButtonDivision& other) const;
    short UpDistance(const RadioButtonDivision& other) const;
    short DownDistance(const RadioButtonDivision& other) const;
    // Takes other as the neighbour of that side when it is nearer than the
    // one found so far.
    void CheckAndUpdateAboveNeighbor(const RadioButtonDivision& other);
    void CheckAndUpdateDownNeighbor(const RadioButtonDivision& other);
    void CheckAndUpdateLeftNeighbor(const RadioButtonDivision& other);
    void CheckAndUpdateRightNeighbor(const RadioButtonDivision& other);
    bool HasNoNeighbors() const;

    ZCBaseImage& GetImage() { return m_Image; }
    const ZCBaseImage& GetImage() const { return m_Image; }
    const ZURect<short>& GetRect() const { return m_Rect; }
    void SetRect(const ZURect<short>& rect) { m_Rect = rect; }
    int GetID() const { return m_ID; }
    void SetID(int id) { m_ID = id; }
    short GetDistance(ENeighbors direction) const { return m_Distances[direction]; }

private:
    void Update(ENeighbors side, bool cut, short gap, const RadioButtonDivision& other);

    ZCBaseImage m_Image;
    ZURect<short> m_Rect;
    int m_ID = 0;
    short m_Distances[kNeighborCount] = {-1, -1, -1, -1};
};

class TOLVA_API CRadioButton_X : public ZCGUIControl {
public:
    using DivisionList = std::vector<RadioButtonDivision>;

    explicit CRadioButton_X(CStandardGUI_X* gui);
    CRadioButton_X(const CRadioButton_X& other);
    CRadioButton_X& operator=(const CRadioButton_X& other);
    ~CRadioButton_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdateFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    void UpdatePointerSelf(int index) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    ZTBufferChain* KeySelf(Event& event, bool& handled) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    uint32_t GetCurrentIndex() const { return m_CurrentIndex; }
    uint32_t GetNumVertDivisions() const { return m_NumVertDivisions; }
    uint32_t GetNumHorizDivisions() const { return m_NumHorizDivisions; }
    const ZURect<short>& GetButtonsDrawArea() const { return m_ButtonsDrawArea; }
    const std::vector<DivisionList>& GetDivisionLists() const { return m_DivisionLists; }
    const DivisionList& GetActiveDivisions() const { return m_ActiveDivisions; }

protected:
    void FindNeighbors();
    // The active division of that identifier, or null.
    const RadioButtonDivision* FindDivision(uint32_t id) const;
    ZTBufferChain* RequestIndex(const bool* modifiers);

    double m_CellHeight = 0.0;
    double m_CellWidth = 0.0;
    uint32_t m_NumVertDivisions = 0;
    uint32_t m_NumHorizDivisions = 0;
    ZURect<short> m_ButtonsDrawArea;
    ZURect<short> m_RelativeDrawArea;
    uint32_t m_CurrentIndex = 0;
    std::vector<DivisionList> m_DivisionLists;
    DivisionList m_ActiveDivisions;
};

TOLVA_END_NAMESPACE
