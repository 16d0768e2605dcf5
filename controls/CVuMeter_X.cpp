/*
 * Draws a level meter from stacked images: the background in full, then the foreground clipped to
 * the lit part. A parameter change arrives in UpdatePointerSelf, which either stores a level in
 * m_VULevel or picks an image frame, and GetDrawInstructions later turns that state into stream
 * records. The level is a fraction from 0 to 1, so the drawing code does not deal with the
 * parameter's 0..1000 scale. The XML methods carry a single flag, kept as the presence of a child
 * element.
 */
#include "controls/CVuMeter_X.h"

#include "controls/MeterLevels.h"
#include "foundation/ZUNoThrow.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"
#include "gui/CStandardGUI_X.h"
#include "xml/CXMLElement.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>

TOLVA_BEGIN_NAMESPACE

CVuMeter_X::CVuMeter_X(CStandardGUI_X* gui) : ZCGUIControl(gui)
{
    m_Direction = eDirectionVertical;
}

CVuMeter_X::CVuMeter_X(const CVuMeter_X& other) = default;
CVuMeter_X& CVuMeter_X::operator=(const CVuMeter_X& other) = default;
CVuMeter_X::~CVuMeter_X() = default;

ZCBaseControl* CVuMeter_X::Clone() const
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&] { return new CVuMeter_X(*this); });
}

double CVuMeter_X::CalculateVUValueByParamValue(double state)
{
    return Detail::MeterLevelOfState(state);
}

int CVuMeter_X::GetDrawVUMeterInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer, const ZURect<short>& rect,
                                           ZCBaseImageVector& background, ZCBaseImageVector& foreground,
                                           ZCBaseImageVector& selection, EControlDirection direction, double level,
                                           bool disabled)
{
    writer.Remark("bmpBKGVec.DrawCurrentImage");
    writer.DrawPNG(background.GetCurrentImageResID());
    ZURect<short> clip(0, 0, rect.Height(), rect.Width());
    // Vertical meters fill from the bottom, horizontal ones from the left. With a height of 200
    // and a level of 0.25, clip.top becomes 200 * 0.75 = 150 and the lowest 50 rows show; with a
    // width of 200, clip.right becomes 50.
    if (direction == eDirectionVertical)
        clip.top = Detail::MeterTruncToShort(rect.Height() * (1.0 - level));
    else
        clip.right = Detail::MeterTruncToShort(rect.Width() * level);
    const std::string remark = "Draw VU at " + std::to_string(clip.left) + " - " + std::to_string(clip.top);
    writer.Remark(remark.c_str());
    // A disabled meter shows no level: its disabled image, if there is one, goes over the
    // background and the foreground is skipped.
    if (disabled) {
        if (const ZCBaseImage* image = selection.GetImagePtr(eSelectLevelDisabled))
            writer.DrawPNG(image->GetResID());
        return 0;
    }
    writer.DrawPNGAtPositionClipped(foreground.GetCurrentImageResID(), ZCPoint2D<short>(0, 0), clip);
    return 0;
}

int CVuMeter_X::GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    const int result =
        GetDrawVUMeterInstructions(writer, GetDrawableRect(), m_BackgroundImages, m_ForegroundImages, m_SelectionImages,
                                   static_cast<EControlDirection>(m_Direction), m_VULevel, IsDisabled());
    GetDrawInstructionsParamsData(writer);
    return result;
}

void CVuMeter_X::UpdatePointerSelf(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= m_Registrations.size())
        return;
    const ZCParamRegistrationData& r = m_Registrations[static_cast<size_t>(index)];
    // A display-only registration uses its value as a frame number, 2.7 giving frame 2. Both image
    // lists switch, and m_VULevel keeps its old value.
    if (r.IsRegisteredToType(eRegisterDisplayOnly, nullptr)) {
        const double value = r.GetValue();
        for (ZCBaseImageVector* list : {&m_BackgroundImages, &m_ForegroundImages}) {
            unsigned current = 0;
            if (list->GetCurrentImageIndex(current) != eNoErr)
                continue;
            // Only a frame the list has; a negative or non-finite value has none.
            if (!(value >= 0.0) || !(value < static_cast<double>(list->GetImagesVectorSize())))
                continue;
            const unsigned n = static_cast<unsigned>(value);
            if (current != n)
                list->SetCurrentImage(n);
        }
        return;
    }
    // The level follows the first registration, whichever index was reported. The range check at
    // the top ensures that there is one.
    m_VULevel = CalculateVUValueByParamValue(m_Registrations.front().GetValue());
}

void CVuMeter_X::FinishCreateSelf()
{
    ZCBaseImage* front = m_ForegroundImages.GetCurrentImage();
    const ZCBaseImage* first = m_SelectionImages.GetImagePtr(0);
    // A foreground with resource ID -1 has no image of its own, so it borrows the first selection
    // image.
    if (front != nullptr && front->GetResID() == -1 && first != nullptr)
        front->SetResID(first->GetResID());
    if (!m_GeneralRect1.IsEmpty())
        SetDrawableRect(m_GeneralRect1);
    m_VULevel = 0.0;
}

ZTBufferChain* CVuMeter_X::MouseDownSelf(Event& event, Limits* limits, bool& handled)
{
    ZTBufferChain* chain = ZCGUIControl::MouseDownSelf(event, limits, handled);
    const bool* modifiers = event.GetKeyModifiers();
    for (ZCParamRegistrationData& r : m_Registrations)
        if (!NeedToResetParam(modifiers, r))
            chain = Chain(chain, r.OffsetParamValue(1.0, eRegisterMouseDown, modifiers));
    return chain;
}

bool CVuMeter_X::DoYouIntersectSelf(const ZURect<short>&, Event*) const
{
    return false;
}

void CVuMeter_X::ReadFromXMLWithAlgSelf(const XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr)
        return;
    for (const XML::CXMLElement* child : *element)
        if (child != nullptr && std::strcmp(child->GetNameText(), "UsedAsFillControl") == 0)
            m_UsedAsFillControl = true;
}

XML::CXMLElement* CVuMeter_X::WriteToXMLWithAlgSelf(XML::CXMLElement* element, cALGORITHM*)
{
    if (element == nullptr || !m_UsedAsFillControl)
        return element;
    Detail::NoThrowCode([&] {
        auto child = std::make_unique<XML::CXMLElement>("UsedAsFillControl", "");
        // The release comes after push_back: if appending throws, the unique_ptr still frees the
        // child; afterwards the parent element owns it.
        element->push_back(child.get());
        child.release();
        return eNoErr;
    });
    return element;
}

TOLVA_END_NAMESPACE
