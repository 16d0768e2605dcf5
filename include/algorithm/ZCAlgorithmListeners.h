#pragma once
// Listeners of an algorithm: the broadcaster that tells them of preset loads
// and modifications, setup and side-chain changes, and the shell's own
// listener that forwards those notices to the host.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <list>

TOLVA_BEGIN_NAMESPACE

class cALGORITHM;
class ZCFixedStringBase;
namespace Preset {
class CPresetInfo;
}

// Every notice does nothing unless a listener overrides it.
class TOLVA_API ZCAlgorithmListener {
public:
    virtual ~ZCAlgorithmListener();
    virtual void PresetLoaded(const Preset::CPresetInfo& preset);
    virtual void PresetModified(EPluginSetup setup);
    virtual void ActiveSetupChanged(EPluginSetup setup);
    virtual void ActiveSideChainChanged(bool active);
    virtual void SetupTitleChanged(EPluginSetup setup);
    virtual void SetupTitleChangedWithString(EPluginSetup setup, const ZCFixedStringBase& title);
};

// Listeners are not owned; each notice walks them in order of insertion. A
// listener must not insert or remove listeners during a notice.
class TOLVA_API ZCAlgorithmBroadcaster {
public:
    ZCAlgorithmBroadcaster();
    ZCAlgorithmBroadcaster(const ZCAlgorithmBroadcaster& other);
    ZCAlgorithmBroadcaster& operator=(const ZCAlgorithmBroadcaster& other);
    virtual ~ZCAlgorithmBroadcaster();
    virtual void PresetLoaded(const Preset::CPresetInfo& preset);
    virtual void PresetModified(EPluginSetup setup);
    virtual void SetupTitleChanged(EPluginSetup setup, const ZCFixedStringBase& title);
    virtual void ActiveSetupChanged(EPluginSetup setup);
    virtual void ActiveSideChainChanged(bool active);

    // Appends; a listener inserted twice is told twice. Null is ignored.
    void insert(ZCAlgorithmListener* listener);
    // Removes every entry of the listener.
    void remove(ZCAlgorithmListener* listener);

    // A listener already in the list is not added twice; null is ignored.
    void AddListener(ZCAlgorithmListener* listener);
    void RemoveListener(ZCAlgorithmListener* listener) { remove(listener); }
    bool HasListener(const ZCAlgorithmListener* listener) const;
    size_t NumListeners() const { return m_Listeners.size(); }

private:
    std::list<ZCAlgorithmListener*> m_Listeners;
};

// Forwards preset loads, modifications and setup changes to the host as
// shell notices (callback operation 36).
class TOLVA_API ZCShellAlgorithmListener : public ZCAlgorithmListener {
public:
    ZCShellAlgorithmListener();
    ~ZCShellAlgorithmListener() override;

    void PresetLoaded(const Preset::CPresetInfo& preset) override;
    void PresetModified(EPluginSetup setup) override;
    void ActiveSetupChanged(EPluginSetup setup) override;

    void SetAlgorithm(cALGORITHM* algorithm) { m_Algorithm = algorithm; }
    void Bind(cALGORITHM* algorithm) { m_Algorithm = algorithm; }
    cALGORITHM* GetAlgorithm() const { return m_Algorithm; }

private:
    cALGORITHM* m_Algorithm = nullptr;
};

TOLVA_END_NAMESPACE
