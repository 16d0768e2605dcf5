/*
 * Shows a list of frames in turn, chosen by the clock. There is no timer in this code: while the
 * animation runs, asking for the current image calls UpdateTimer, which adds the time passed and
 * selects the frame in m_frames. StartAnimation has to run first, because it derives the time per
 * frame from the total duration. Size and transparency queries are answered by the current frame.
 */
#include "views/ZCAnimation.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformWindows.h"
#include "xml/CXMLElement.h"

#include <cmath>
#include <cstdlib>
#include <new>

TOLVA_BEGIN_NAMESPACE

namespace {
// Animations nest through their frame lists; deeper descriptions are refused.
constexpr unsigned kMaxNesting = 16;
// Counts the ReadFromXML calls open on this thread, so threads reading at once do not use up each
// other's depth.
thread_local unsigned tNesting = 0;

// The destructor lowers the count on an exception too.
struct NestingScope {
    NestingScope() { ++tNesting; }
    ~NestingScope() { --tNesting; }
};
} // namespace

ZCAnimation::ZCAnimation(ZTResContainerType*& container) : ZCBaseImage(container), m_frames(container, 0) {}

ZCAnimation::ZCAnimation(const ZCAnimation& other) : ZCBaseImage(other), m_frames(other.m_frames)
{
    CopyFrom(other);
}

ZCAnimation& ZCAnimation::operator=(const ZCAnimation& other)
{
    if (this != &other) {
        ZCBaseImage::operator=(other);
        CopyFrom(other);
        m_frames = other.m_frames;
    }
    return *this;
}

ZCAnimation::~ZCAnimation() = default;

// Copies the timing state alone; the copy constructor and the assignment handle the frames.
void ZCAnimation::CopyFrom(const ZCAnimation& other)
{
    m_running = other.m_running;
    m_timed = other.m_timed;
    m_timePerFrame = other.m_timePerFrame;
    m_lastUpdate = other.m_lastUpdate;
    m_elapsed = other.m_elapsed;
    m_duration = other.m_duration;
}

ZCBaseImage* ZCAnimation::Clone() const
{
    return new (std::nothrow) ZCAnimation(*this);
}

void ZCAnimation::Clear()
{
    if (m_running)
        StopAnimation();
    m_frames.Clear();
    ZCBaseImage::Clear();
}

// A duration of 1000 over 4 frames gives 250.0 per frame. The test for an empty list prevents a
// division by zero.
void ZCAnimation::SetRelativeTimeOut()
{
    if (!m_frames.Empty())
        m_timePerFrame = double(m_duration) / double(m_frames.GetImagesVectorSize());
}

// Without frames nothing starts. With a duration of 0 the animation runs untimed: UpdateTimer
// returns -1 and the current frame stays.
int ZCAnimation::StartAnimation()
{
    if (m_frames.Empty())
        return -1;
    if (m_duration != 0) {
        SetRelativeTimeOut();
        m_timed = true;
    }
    m_running = true;
    return eNoErr;
}

int ZCAnimation::StopAnimation()
{
    m_running = false;
    m_timed = false;
    return eNoErr;
}

int ZCAnimation::UpdateTimer()
{
    if (!m_timed || m_duration == 0 || m_timePerFrame <= 0.0)
        return -1;
    // Microseconds become milliseconds, the unit in which m_duration is compared.
    const double now = double(Platform::ClockMicroseconds()) / 1000.0;
    m_elapsed += now - m_lastUpdate;
    m_lastUpdate = now;
    // Keeps the remainder, so a long pause between calls does not break the rhythm: with a
    // duration of 1000, an elapsed time of 2300 becomes 300.
    if (m_elapsed > double(m_duration))
        m_elapsed = std::fmod(m_elapsed, double(m_duration));
    // With 250 per frame, 300 gives 1.2 and selects frame 1. An elapsed time of exactly 1000 is
    // not wrapped above and gives 4, which a list of 4 refuses, so the previous frame stays. The
    // range test matters because converting a double outside the unsigned range is undefined.
    const double frame = m_elapsed / m_timePerFrame;
    // The frame list refuses an index equal to its size.
    if (frame >= 0.0 && frame < 4294967296.0)
        m_frames.SetCurrentImage(static_cast<unsigned>(frame));
    return eNoErr;
}

ZCBaseImage* ZCAnimation::GetCurrentImage()
{
    if (m_running)
        UpdateTimer();
    return m_frames.GetCurrentImage();
}

ZCBaseImage* ZCAnimation::GetImageByIndex(unsigned index)
{
    if (index == 0 || m_frames.Empty())
        return nullptr;
    return m_frames.GetImagePtr(index % m_frames.GetImagesVectorSize());
}

// Goes through GetCurrentImage, so a running animation may move to another frame before it is
// measured.
ZCPoint2D<short> ZCAnimation::GetImageSize()
{
    ZCBaseImage* frame = GetCurrentImage();
    return frame != nullptr ? frame->GetImageSize() : ZCPoint2D<short>(0, 0);
}

unsigned short ZCAnimation::GetHeight()
{
    ZCBaseImage* frame = GetCurrentImage();
    return frame != nullptr ? frame->GetHeight() : 0;
}

unsigned short ZCAnimation::GetWidth()
{
    ZCBaseImage* frame = GetCurrentImage();
    return frame != nullptr ? frame->GetWidth() : 0;
}

short ZCAnimation::GetResID() const
{
    // Const: the frame shown last, without advancing the clock.
    const ZCBaseImage* frame = const_cast<ZCBaseImageVector&>(m_frames).GetCurrentImage();
    return frame != nullptr ? frame->GetResID() : short(-1);
}

bool ZCAnimation::IsPixelTransparent(const ZCPoint2D<short>& point)
{
    ZCBaseImage* frame = GetCurrentImage();
    // With no frame to hit, the point counts as transparent.
    return frame != nullptr ? frame->IsPixelTransparent(point) : true;
}

void ZCAnimation::ReadFromXML(const XML::CXMLElement* element)
{
    Clear();
    // Frame lists can hold animations, which come back here through AddFromXML. At the depth limit
    // the animation stays cleared.
    if (element == nullptr || tNesting >= kMaxNesting)
        return;
    NestingScope nesting;
    // Text that is not a number gives 0, which means untimed.
    if (const XML::CXMLElement* time = element->SubElement("Time"))
        m_duration = static_cast<unsigned>(std::atoi(time->GetText().c_str()));
    if (const XML::CXMLElement* list = element->SubElement("ImageList"))
        m_frames.ReadFromXML(list);
}

XML::CXMLElement* ZCAnimation::WriteToXML(XML::CXMLElement* parent) const
{
    if (parent == nullptr)
        return parent;
    Detail::NoThrowCode([&] {
        if (m_duration != 0)
            parent->push_back(new XML::CXMLElement("Time", m_duration));
        // Where the reader takes them from.
        if (!m_frames.Empty())
            m_frames.WriteToXML(XML::AppendNewElement(*parent, "ImageList"));
        return eNoErr;
    });
    return parent;
}

TOLVA_END_NAMESPACE
