/*
 * Passes toolbar commands to the registered listeners, in the order they were inserted. The
 * Broadcast methods share m_Listeners and go through Each, differing in the System_ call they make
 * and its arguments. Those calls run one after another, before the Broadcast method returns.
 */
#include "gui/ZCSystemBarListener.h"

#include "foundation/ZUNoThrow.h"

TOLVA_BEGIN_NAMESPACE

ZCSystemBarListener::~ZCSystemBarListener() = default;

ZCSystemBarBroadcaster::~ZCSystemBarBroadcaster() = default;

void ZCSystemBarBroadcaster::insert(ZCSystemBarListener* listener)
{
    // Null is dropped here so that Each can dereference the pointers without a test. Duplicates
    // are kept: a listener inserted twice is called twice per broadcast.
    if (listener == nullptr)
        return;
    Detail::NoThrowCode([&] {
        m_Listeners.push_back(listener);
        return 0;
    });
}

namespace {

// By index up to the size at the start: a listener may insert others while it runs.
template <class Call> void Each(const std::vector<ZCSystemBarListener*>& listeners, Call call)
{
    // With 3 listeners at the start and one added by the first, n stays 3 and the fourth waits for
    // the next broadcast. The second test covers a list that got shorter meanwhile, where n alone
    // would run past the end.
    for (std::size_t i = 0, n = listeners.size(); i < n && i < listeners.size(); ++i)
        call(*listeners[i]);
}

} // namespace

void ZCSystemBarBroadcaster::Broadcast_ExecuteAbout()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteAbout(); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteCopy()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteCopy(); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteHelp()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteHelp(); });
}

int ZCSystemBarBroadcaster::Broadcast_ExecuteLoadPreset(ZCPoint2D<short> point)
{
    // Each listener overwrites the result, so the answer of the last one is returned: 5 and then 0
    // give 0. With no listeners it stays 0.
    int result = 0;
    Each(m_Listeners, [&](ZCSystemBarListener& l) { result = l.System_ExecuteLoadPreset(point); });
    return result;
}

int ZCSystemBarBroadcaster::Broadcast_ExecuteSavePreset(ZCPoint2D<short> point)
{
    int result = 0;
    Each(m_Listeners, [&](ZCSystemBarListener& l) { result = l.System_ExecuteSavePreset(point); });
    return result;
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteNextPreset()
{
    // Both directions share one listener call: true is next, false is previous.
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteNextPrevPreset(true); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecutePrevPreset()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteNextPrevPreset(false); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecutePluginSpecific(const ZCFixedStringBase& name)
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecutePluginSpecific(name); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteUndo(unsigned short steps)
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteUndo(steps); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteRedo(unsigned short steps)
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteRedo(steps); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteSideChainActive(bool on)
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteSideChainActive(on); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteSwitch()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteSwitch(); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteRenameSetup()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteRenameSetup(); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteReset()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteReset(); });
}

void ZCSystemBarBroadcaster::Broadcast_ExecuteOpenHtmlView()
{
    Each(m_Listeners, [&](ZCSystemBarListener& l) { l.System_ExecuteOpenHtmlView(); });
}

TOLVA_END_NAMESPACE
