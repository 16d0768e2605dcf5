#pragma once
// The link groups of an algorithm's parameters and the listener the
// algorithm gives them.
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE

class TOLVA_API ZCLinkGroups {
public:
    class TOLVA_API Listener {
    public:
        virtual ~Listener();
    };

    ZCLinkGroups();
    ZCLinkGroups(const ZCLinkGroups&) = delete;
    ZCLinkGroups& operator=(const ZCLinkGroups&) = delete;
    virtual ~ZCLinkGroups();

    virtual int FinishCreate(Listener* listener);
    virtual void AtUpdateAlg();
    void SetNotifyOnLinkedParams(bool notify) { m_NotifyOnLinkedParams = notify; }
    bool GetNotifyOnLinkedParams() const { return m_NotifyOnLinkedParams; }
    Listener* GetListener() const { return m_Listener; }

protected:
    Listener* m_Listener = nullptr;
    bool m_NotifyOnLinkedParams = false;
};

TOLVA_END_NAMESPACE
