#pragma once
// The toolbar's actions as one interface: the GUI carries them out, and every
// toolbar button sends its action to each listener it was given. The base
// does nothing.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZCPoint2D.h"

#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCSystemBarListener {
public:
    ZCSystemBarListener() = default;
    ZCSystemBarListener(const ZCSystemBarListener&) = default;
    ZCSystemBarListener& operator=(const ZCSystemBarListener&) = default;
    virtual ~ZCSystemBarListener();

    virtual void System_ExecuteAbout() {}
    virtual void System_ExecuteCopy() {}
    virtual void System_ExecuteHelp() {}
    // The point is where the menu opens.
    virtual int System_ExecuteLoadPreset(ZCPoint2D<short>) { return 0; }
    virtual int System_ExecuteSavePreset(ZCPoint2D<short>) { return 0; }
    // True for the next preset, false for the previous one.
    virtual void System_ExecuteNextPrevPreset(bool) {}
    virtual void System_ExecuteSideChainActive(bool) {}
    // The name of the plug-in's own toolbar action.
    virtual void System_ExecutePluginSpecific(const ZCFixedStringBase&) {}
    virtual void System_ExecuteUndo(unsigned short) {}
    virtual void System_ExecuteRedo(unsigned short) {}
    virtual void System_ExecuteSwitch() {}
    virtual void System_ExecuteRenameSetup() {}
    virtual void System_ExecuteReset() {}
    virtual void System_ExecuteOpenHtmlView() {}
};

// Listeners in insertion order, not owned; copies share them.
class TOLVA_API ZCSystemBarBroadcaster {
public:
    ZCSystemBarBroadcaster() = default;
    ZCSystemBarBroadcaster(const ZCSystemBarBroadcaster&) = default;
    ZCSystemBarBroadcaster& operator=(const ZCSystemBarBroadcaster&) = default;
    virtual ~ZCSystemBarBroadcaster();

    virtual void Broadcast_ExecuteAbout();
    virtual void Broadcast_ExecuteCopy();
    virtual void Broadcast_ExecuteHelp();
    // The last listener's result; 0 without listeners.
    virtual int Broadcast_ExecuteLoadPreset(ZCPoint2D<short> point);
    virtual int Broadcast_ExecuteSavePreset(ZCPoint2D<short> point);
    virtual void Broadcast_ExecuteNextPreset();
    virtual void Broadcast_ExecutePrevPreset();
    virtual void Broadcast_ExecutePluginSpecific(const ZCFixedStringBase& name);
    virtual void Broadcast_ExecuteUndo(unsigned short steps);
    virtual void Broadcast_ExecuteRedo(unsigned short steps);
    virtual void Broadcast_ExecuteSideChainActive(bool on);
    virtual void Broadcast_ExecuteSwitch();
    virtual void Broadcast_ExecuteRenameSetup();
    virtual void Broadcast_ExecuteReset();
    virtual void Broadcast_ExecuteOpenHtmlView();

    // Appended at the end, also when it is there already; null is ignored.
    void insert(ZCSystemBarListener* listener);
    const std::vector<ZCSystemBarListener*>& GetListeners() const { return m_Listeners; }

private:
    std::vector<ZCSystemBarListener*> m_Listeners;
};

TOLVA_END_NAMESPACE
