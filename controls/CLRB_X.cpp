/*
 * Lets the user pick the left or right channel, or link both, and re-registers the dependent
 * controls to match. FinishCreateSelf records each dependent's registrations once, the first half
 * for the left channel and the second for the right. A click then changes m_CurrentChan or
 * m_LinkLR, and SetCurrentChan or ChangeLinkLR applies it from those records. The records keep
 * plain pointers, so each is looked up in m_Dependents before use. Drawing and XML share the three
 * boxes and their off and on images.
 */
#include "controls/CLRB_X.h"

#include "algorithm/cALGORITHM.h"
#include "controls/ControlXML.h"
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/ZCAutomationManager.h"
#include "xml/CXMLElement.h"
#include "xml/XMLValueConversions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr unsigned kOff = 0;
constexpr unsigned kOn = 1;

// Ties an XML type name to the box it belongs to and to its place in that box's image vector, off
// or on.
struct ImageType {
    const char* name;
    CLRB_X::EBox box;
    unsigned place;
};
// Also the order in which they are written.
constexpr ImageType kImageTypes[] = {
    {"LRB_LEFT_OFF", CLRB_X::eLeftBox, kOff},    {"LRB_LEFT_ON", CLRB_X::eLeftBox, kOn},
    {"LRB_RIGHT_OFF", CLRB_X::eRightBox, kOff},  {"LRB_RIGHT_ON", CLRB_X::eRightBox, kOn},
    {"LRB_nCHANS_OFF", CLRB_X::eLinkArea, kOff}, {"LRB_nCHANS_ON", CLRB_X::eLinkArea, kOn}};

using Detail::IsNamed;

// Compares just the first four characters, so "GainLeft" counts too.
bool IsGain(const ZCGUIControl* control)
{
    return std::strncmp(control->GetNamePtr(), "Gain", 4) == 0;
}

} // namespace

CLRB_X::CLRB_X(CStandardGUI_X* gui)
    : ZCGUIControl(gui), m_ChannelImages{{ContainerVariable(), 2}, {ContainerVariable(), 2}, {ContainerVariable(), 2}}
{
}

CLRB_X::CLRB_X(const CLRB_X& other) = default;
CLRB_X& CLRB_X::operator=(const CLRB_X& other) = default;
CLRB_X::~CLRB_X() = default;

ZCBaseControl* CLRB_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CLRB_X(*this); });
}

// Compares addresses without following the pointer, so it can be asked about a control that has
// since gone from the list. Null gives false.
bool CLRB_X::IsStillDependent(const ZCGUIControl* control) const
{
    return control != nullptr && std::find(m_Dependents.begin(), m_Dependents.end(), control) != m_Dependents.end();
}

// The guarded part runs once: a second pass would shift the boxes again and add every record
// twice.
void CLRB_X::FinishCreateSelf()
{
    if (!m_Finished) {
        m_Finished = true;
        ZURect<short>& link = m_Boxes[eLinkArea];
        // Without a link area of its own, the gap between the boxes is used: a left box ending at
        // 20 and a right box starting at 40 give a link area from 20 to 40. This must come before
        // the shift, while all boxes are in view coordinates.
        if (link.left == link.right && link.top == link.bottom)
            link = ZURect<short>(m_Boxes[eLeftBox].top, m_Boxes[eLeftBox].right, m_Boxes[eLeftBox].bottom,
                                 m_Boxes[eRightBox].left);
        for (ZURect<short>& box : m_Boxes)
            box.Offset(static_cast<short>(-m_DrawableRect.left), static_cast<short>(-m_DrawableRect.top));
        // A graph in first place is kept apart; it has its pointer updated but gets no record,
        // hence the start at 1.
        if (!m_Dependents.empty() && m_Dependents.front() != nullptr &&
            std::strcmp(m_Dependents.front()->GetControlClass(), "Graph") == 0) {
            m_Graph = m_Dependents.front();
            m_FirstDependent = 1;
        }
        Detail::NoThrowCode([&] {
            for (size_t d = static_cast<size_t>(m_FirstDependent); d < m_Dependents.size(); ++d) {
                ZCGUIControl* control = m_Dependents[d];
                if (control == nullptr)
                    continue;
                // Six registrations give a half of 3, with entries 0 to 2 for the left and 3 to 5
                // for the right. A single registration gives 0, so the per-channel loops pass over
                // it.
                DependentRecord record{control, static_cast<unsigned>(control->GetParamDataVec().size() / 2), {}};
                for (const ZCParamRegistrationData& r : control->GetParamDataVec())
                    record.registrations.push_back({r.GetParamID(), r.GetRegisterInfo(), r.GetUpdateGraphics()});
                m_DependentRecords.push_back(std::move(record));
            }
            return eNoErr;
        });
    }
    // Outside the guard, so a later call takes up the algorithm registered by then.
    if (!m_Registrations.empty())
        m_Algorithm = m_Registrations.front().GetAlgorithm();
}

// The link area is tested first and wins where boxes overlap. A click on the channel already
// current does nothing, and no buffer chain is returned in any case.
ZTBufferChain* CLRB_X::MouseDownSelf(Event& event, Limits*, bool&)
{
    const ZCPoint2D<short> at = CalcRelativeClickPoint(event.GetMouseLocation());
    if (m_Boxes[eLinkArea].PointInRect(at)) {
        m_LinkLR = m_LinkLR != 0 ? 0 : 1;
        ChangeLinkLR();
        return nullptr;
    }
    for (short chan : {short(eLeftBox), short(eRightBox)})
        if (m_Boxes[chan].PointInRect(at)) {
            if (chan != m_CurrentChan) {
                m_CurrentChan = chan;
                SetCurrentChan();
            }
            break;
        }
    return nullptr;
}

// Moves the dependents from the other channel's parameters to those of the current one, along with
// the automation controls of the same name. Gain controls are left alone.
void CLRB_X::SetCurrentChan()
{
    if (m_Algorithm == nullptr || m_DependentRecords.empty())
        return;
    const unsigned chan = m_CurrentChan != 0 ? 1u : 0u;
    for (const DependentRecord& record : m_DependentRecords) {
        ZCGUIControl* control = record.control;
        if (!IsStillDependent(control) || IsGain(control))
            continue;
        ZCBaseControl* automation = m_Algorithm->GetAutomationControlByName(control->GetNamePtr());
        const std::vector<SavedRegistration>& saved = record.registrations;
        const unsigned n = record.half;
        for (unsigned i = 0; i < n; ++i) {
            // With a half of 3 and the right channel current, i = 0 pairs entry 3 as current with
            // entry 0 as the other.
            const SavedRegistration& cur = saved[i + n * chan];
            const SavedRegistration& oth = saved[i + n * (1 - chan)];
            // While linked, a control carries both channels' parameters. The current id is turned
            // into the other one first, and only then is the other turned into the current; this
            // order makes it an exchange.
            if (m_LinkLR != 0) {
                control->ChgRegister(m_Algorithm, cur.paramID, oth.paramID, false);
                if (automation != nullptr)
                    automation->ChgRegister(m_Algorithm, cur.paramID, oth.paramID, false);
            }
            control->ChgRegister(m_Algorithm, oth.paramID, cur.paramID, saved[i].updateGraphics);
            if (automation != nullptr)
                automation->ChgRegister(m_Algorithm, oth.paramID, cur.paramID, saved[i].updateGraphics);
            if (saved[i].updateGraphics)
                control->UpdatePointer(static_cast<int>(i));
        }
    }
    // The graph has no record, so it is refreshed separately after all the controls have changed.
    if (IsStillDependent(m_Graph))
        m_Graph->UpdatePointer(0);
}

// Expects m_LinkLR to hold the new state already. Linking adds the other channel's parameters to
// each dependent, and unlinking takes them off again.
void CLRB_X::ChangeLinkLR()
{
    if (m_Algorithm == nullptr || m_DependentRecords.empty())
        return;
    const unsigned chan = m_CurrentChan != 0 ? 1u : 0u;
    for (const DependentRecord& record : m_DependentRecords) {
        ZCGUIControl* control = record.control;
        if (!IsStillDependent(control))
            continue;
        const std::vector<SavedRegistration>& saved = record.registrations;
        const unsigned n = record.half;
        if (!IsGain(control)) {
            for (unsigned i = 0; i < n; ++i) {
                if (m_LinkLR != 0) {
                    const SavedRegistration& oth = saved[i + n * (1 - chan)];
                    ZCParamRegistrationData added(m_Algorithm, oth.paramID, false, oth.info);
                    control->Register(added);
                } else {
                    // Passes n on each turn, not i; the loop runs n times to undo the n
                    // registrations made when linking.
                    control->UnRegister(n);
                }
            }
        } else if (saved.size() >= 2) {
            // A gain control with one registration has no second channel.
            if (m_LinkLR != 0) {
                // For a gain control the added one is entry 1, whichever channel is current.
                ZCParamRegistrationData added(m_Algorithm, saved[1].paramID, false, saved[1].info);
                control->Register(added);
            } else {
                control->UnRegister(n);
            }
        }
    }
}

// Goes from back to front: background, link area, the two channel boxes, then the base drawing.
// The current channel shows its on image and the other its off image; a missing image gives the id
// -1.
int CLRB_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    auto resID = [this](EBox box, unsigned place) -> short {
        const ZCBaseImage* image = m_ChannelImages[box].GetImagePtr(place);
        return image != nullptr ? image->GetResID() : short(-1);
    };
    writer.DrawPNG(m_BackgroundImages.GetCurrentImageResID());
    writer.DrawPNGScaled(resID(eLinkArea, m_LinkLR != 0 ? kOn : kOff), m_Boxes[eLinkArea]);
    const EBox current = m_CurrentChan != 0 ? eRightBox : eLeftBox;
    const EBox other = m_CurrentChan != 0 ? eLeftBox : eRightBox;
    writer.DrawPNGScaled(resID(current, kOn), m_Boxes[current]);
    writer.DrawPNGScaled(resID(other, kOff), m_Boxes[other]);
    return ZCGUIControl::GetDrawInstructions(writer);
}

void CLRB_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    // Reading starts from two empty slots per box, so places 0 and 1 both exist whichever image
    // comes first in the XML.
    for (ZCBaseImageVector& images : m_ChannelImages) {
        images.Clear();
        images.AddImage(nullptr);
        images.AddImage(nullptr);
    }
    Detail::NoThrowCode([&] {
        for (const XML::CXMLElement* child : *element) {
            if (child == nullptr)
                continue;
            if (IsNamed(child, "Image")) {
                std::string type;
                child->GetAttrib("Type", type);
                const ImageType* found = nullptr;
                for (const ImageType& t : kImageTypes)
                    if (type == t.name)
                        found = &t;
                if (found == nullptr) {
                    ReadFromXMLCustom(child);
                    continue;
                }
                auto image = std::make_unique<ZCBaseImage>(ContainerVariable());
                image->ReadFromXML(child);
                // The vector owns the image once the insert succeeds; otherwise the unique_ptr
                // frees it.
                if (m_ChannelImages[found->box].InsertImage(image.get(), found->place) == eNoErr)
                    image.release();
            } else if (IsNamed(child, "LeftBox")) {
                XML::ReadFromXML_ZURect(child, m_Boxes[eLeftBox]);
            } else if (IsNamed(child, "RightBox")) {
                XML::ReadFromXML_ZURect(child, m_Boxes[eRightBox]);
            } else {
                ReadFromXMLCustom(child);
            }
        }
        return eNoErr;
    });
}

// The link area is not written, as FinishCreateSelf can derive it from the other two boxes.
XML::CXMLElement* CLRB_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return element;
    Detail::NoThrowCode([&] {
        for (const ImageType& t : kImageTypes) {
            const ZCBaseImage* image = m_ChannelImages[t.box].GetImagePtr(t.place);
            if (image == nullptr)
                continue;
            auto child = std::make_unique<XML::CXMLElement>("Image", "");
            image->WriteToXML(child.get());
            child->SetAttrib("Type", t.name);
            element->push_back(child.get());
            child.release();
        }
        // In view coordinates, as read: finishing made them relative.
        const struct {
            const char* name;
            EBox box;
        } boxes[] = {{"LeftBox", eLeftBox}, {"RightBox", eRightBox}};
        for (const auto& b : boxes) {
            ZURect<short> box = m_Boxes[b.box];
            // Undoes the shift on a copy, leaving the live box relative: a control at left 100
            // with a box at 10 writes 110. Before finishing, the boxes are still as read and need
            // no shift.
            if (m_Finished)
                box.Offset(m_DrawableRect.left, m_DrawableRect.top);
            if (!box.IsReset())
                XML::WriteToXML_ZURect(box, XML::AppendNewElement(*element, b.name));
        }
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
