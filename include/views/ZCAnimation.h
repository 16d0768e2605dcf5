#pragma once
// An image whose current frame follows the elapsed time.
#include "foundation/TolvaNamespace.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCAnimation : public ZCBaseImage {
public:
    explicit ZCAnimation(ZTResContainerType*& container);
    ZCAnimation(const ZCAnimation& other);
    ZCAnimation& operator=(const ZCAnimation& other);
    ~ZCAnimation() override;

    void ReadFromXML(const XML::CXMLElement* element) override;
    XML::CXMLElement* WriteToXML(XML::CXMLElement* parent) const override;
    bool IsPixelTransparent(const ZCPoint2D<short>& point) override;
    ZCPoint2D<short> GetImageSize() override;
    unsigned short GetHeight() override;
    unsigned short GetWidth() override;
    short GetResID() const override;
    ZCBaseImage* Clone() const override;
    virtual ZCBaseImage* GetCurrentImage();
    virtual ZCBaseImage* GetImageByIndex(unsigned index);

    // Virtual so that a host's or a test's animation can stand in.
    virtual int StartAnimation();
    int StopAnimation();
    int UpdateTimer();
    virtual bool IsValid() const { return !m_frames.Empty(); }
    bool IsRunning() const { return m_running; }
    unsigned GetDuration() const { return m_duration; }
    void SetDuration(unsigned milliseconds) { m_duration = milliseconds; }
    ZCBaseImageVector& GetFrames() { return m_frames; }

protected:
    void Clear() override;
    void CopyFrom(const ZCAnimation& other);
    void SetRelativeTimeOut();

    bool m_running = false;
    bool m_timed = false;
    double m_timePerFrame = 1000.0;
    double m_lastUpdate = 0.0;
    double m_elapsed = 0.0;
    unsigned m_duration = 0;
    ZCBaseImageVector m_frames;
};

TOLVA_END_NAMESPACE
