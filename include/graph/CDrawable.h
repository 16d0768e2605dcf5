#pragma once
// The base of everything the GUI toolkit draws: controls, graph items, static
// texts and the GUI itself. It holds the hidden flag, the rectangle in view
// coordinates and the container images are loaded from; it draws nothing.
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZURect.h"
#include "xml/CXMLable.h"

#include <atomic>
#include <cstdint>

TOLVA_BEGIN_NAMESPACE

namespace tlGS {
class ZCGraphicStreamBinaryWriter;
}

class TOLVA_API CDrawable : public CXMLable, public RM::ZCResContainerUser {
public:
    explicit CDrawable(ZTResContainerType*& container);
    // Shares the container reference; the copy starts with no loaded resources.
    CDrawable(const CDrawable& other);
    CDrawable& operator=(const CDrawable& other);
    ~CDrawable() override;

    // Writes nothing in the base.
    virtual int GetDrawInstructions(tlGS::ZCGraphicStreamBinaryWriter& writer);
    // Stored as given, not normalised.
    virtual void SetDrawableRect(const ZURect<short>& rect);
    virtual bool IsDrawable();

    const ZURect<short>& GetDrawableRect() const { return m_DrawableRect; }
    void Hide()
    {
        m_Hidden = true;
        GeometryChanged();
    }
    void Show()
    {
        m_Hidden = false;
        GeometryChanged();
    }
    bool IsHidden() const { return m_Hidden; }
    bool ToDraw() const { return !m_Hidden; }

    // Counts the changes of drawables' rectangles and visibility and of the
    // other rectangles a control's hit test covers, so that bounds cached
    // from them know when they are stale.
    static uint64_t GeometryEpoch() { return s_GeometryEpoch.load(std::memory_order_relaxed); }
    static void GeometryChanged() { s_GeometryEpoch.fetch_add(1, std::memory_order_relaxed); }

protected:
    bool m_Hidden = false;
    ZURect<short> m_DrawableRect{};

private:
    static std::atomic<uint64_t> s_GeometryEpoch;
};

TOLVA_END_NAMESPACE
