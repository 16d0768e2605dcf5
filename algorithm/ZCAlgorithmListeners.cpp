#include "algorithm/ZCAlgorithmListeners.h"

#include <algorithm>

TOLVA_BEGIN_NAMESPACE

ZCAlgorithmListener::~ZCAlgorithmListener() = default;

ZCAlgorithmBroadcaster::ZCAlgorithmBroadcaster() = default;
ZCAlgorithmBroadcaster::~ZCAlgorithmBroadcaster() = default;

void ZCAlgorithmBroadcaster::AddListener(ZCAlgorithmListener* listener)
{
    if (listener != nullptr && !HasListener(listener))
        m_Listeners.push_back(listener);
}

void ZCAlgorithmBroadcaster::RemoveListener(ZCAlgorithmListener* listener)
{
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}

bool ZCAlgorithmBroadcaster::HasListener(const ZCAlgorithmListener* listener) const
{
    return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
}

ZCShellAlgorithmListener::ZCShellAlgorithmListener() = default;
ZCShellAlgorithmListener::~ZCShellAlgorithmListener() = default;

TOLVA_END_NAMESPACE
