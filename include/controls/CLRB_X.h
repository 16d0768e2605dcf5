#pragma once
// The left/right/both channel selector of stereo plug-ins: a left box, a
// right box and a link area. A box makes its channel current and re-binds the
// dependent controls to that channel's parameters; the link area toggles
// whether the dependents also drive the other channel.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "gui/ZCGUIControl.h"
#include "views/ZCBaseImageVector.h"

#include <cstdint>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API CLRB_X : public ZCGUIControl {
public:
    enum EBox { eLeftBox = 0, eRightBox = 1, eLinkArea = 2, eBoxCount = 3 };

    // What a re-bound dependent had when the selector was finished.
    struct SavedRegistration {
        uint32_t paramID;
        ZCRegisterInfo info;
        bool updateGraphics;
    };
    struct DependentRecord {
        ZCGUIControl* control;
        unsigned half;
        std::vector<SavedRegistration> registrations;
    };

    explicit CLRB_X(CStandardGUI_X* gui);
    CLRB_X(const CLRB_X& other);
    CLRB_X& operator=(const CLRB_X& other);
    ~CLRB_X() override;

    ZCBaseControl* Clone() const override;
    void FinishCreateSelf() override;
    void ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM* algorithm) override;
    XML::CXMLElement* WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM* algorithm) override;
    ZTBufferChain* MouseDownSelf(Event& event, Limits* limits, bool& handled) override;
    int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer) override;

    virtual void ChangeLinkLR();
    virtual void SetCurrentChan();

    short GetCurrentChan() const { return m_CurrentChan; }
    short GetLinkLR() const { return m_LinkLR; }
    const ZURect<short>& GetBox(EBox box) const { return m_Boxes[box]; }
    const std::vector<DependentRecord>& GetDependentRecords() const { return m_DependentRecords; }
    ZCGUIControl* GetGraph() const { return m_Graph; }

protected:
    // Records and the graph stay only while the control is still a
    // dependent: a deleted control is dropped from that list.
    bool IsStillDependent(const ZCGUIControl* control) const;

    short m_CurrentChan = 0;
    short m_LinkLR = 1;
    int32_t m_FirstDependent = 0;
    ZCGUIControl* m_Graph = nullptr;
    cALGORITHM* m_Algorithm = nullptr;
    ZURect<short> m_Boxes[eBoxCount];
    ZCBaseImageVector m_ChannelImages[eBoxCount];
    std::vector<DependentRecord> m_DependentRecords;
    // A second finish (after a skin update) keeps the boxes and records.
    bool m_Finished = false;
};

TOLVA_END_NAMESPACE
