#pragma once
// Listeners of an algorithm: the broadcaster that tells them of preset loads
// and modifications, setup and side-chain changes, and the shell's own
// listener that forwards those notices to the host.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;

class TOLVA_API ZCAlgorithmListener {
public:
    virtual ~ZCAlgorithmListener();
};

class TOLVA_API ZCAlgorithmBroadcaster {
public:
    ZCAlgorithmBroadcaster();
    ZCAlgorithmBroadcaster(const ZCAlgorithmBroadcaster&) = delete;
    ZCAlgorithmBroadcaster& operator=(const ZCAlgorithmBroadcaster&) = delete;
    ~ZCAlgorithmBroadcaster();

    // A listener already in the list is not added twice; null is ignored.
    void AddListener(ZCAlgorithmListener* listener);
    void RemoveListener(ZCAlgorithmListener* listener);
    bool HasListener(const ZCAlgorithmListener* listener) const;
    size_t NumListeners() const { return m_Listeners.size(); }

private:
    std::vector<ZCAlgorithmListener*> m_Listeners;
};

class TOLVA_API ZCShellAlgorithmListener : public ZCAlgorithmListener {
public:
    ZCShellAlgorithmListener();
    ~ZCShellAlgorithmListener() override;

    void Bind(cALGORITHM* algorithm) { m_Algorithm = algorithm; }
    cALGORITHM* GetAlgorithm() const { return m_Algorithm; }

private:
    cALGORITHM* m_Algorithm = nullptr;
};

TOLVA_END_NAMESPACE
