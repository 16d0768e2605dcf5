/*
 * Keeps numbered groups of parameters together with the last values of single parameters, so that
 * a change to one member can be carried to the rest. A linking pass starts at LinkParams with the
 * moved parameter; each group points to a law object, and the law receives source and target as
 * plain indexes. The laws reach the parameters through a reference back to the group object, and
 * SetParamState is their shared way to write a target. The parameter vector and the active setup
 * are borrowed by reference, so their owner must outlive this object. FinishCreate has to run
 * before linking, because it fills the law map and the groups.
 */
#pragma once
// The link groups of an algorithm's parameters and the listener the
// algorithm gives them: members of a group follow a moved member by a law.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <cstdint>
#include <map>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class sCONTROL_PARAM;
class ZCLinkGroups;

// A law by which a member follows the moved one.
class TOLVA_API ZCLinkFuncInterface {
public:
    // The reference cannot be reseated, so a law serves one ZCLinkGroups for its whole life and
    // must not be used after that object is gone.
    explicit ZCLinkFuncInterface(ZCLinkGroups& groups) : m_Groups(groups) {}
    ZCLinkFuncInterface(const ZCLinkFuncInterface&) = delete;
    ZCLinkFuncInterface& operator=(const ZCLinkFuncInterface&) = delete;
    // Virtual because the law map stores laws as base pointers, and deleting one through such a
    // pointer must reach the derived destructor.
    virtual ~ZCLinkFuncInterface();
    // Lets code that holds a base pointer recognise the absolute law without a cast; a new law
    // counts as not absolute unless it overrides this.
    virtual bool AmIAbsolute() const { return false; }
    virtual void LinkFunc(unsigned source, unsigned target) = 0;

protected:
    ZCLinkGroups& m_Groups;
};

class TOLVA_API ZCLinkAbsoluteImpl : public ZCLinkFuncInterface {
public:
    using ZCLinkFuncInterface::ZCLinkFuncInterface;
    bool AmIAbsolute() const override { return true; }
    void LinkFunc(unsigned source, unsigned target) override;
};

class TOLVA_API ZCLinkRelativeImpl : public ZCLinkFuncInterface {
public:
    using ZCLinkFuncInterface::ZCLinkFuncInterface;
    void LinkFunc(unsigned source, unsigned target) override;
};

class TOLVA_API ZCLinkReverseImpl : public ZCLinkFuncInterface {
public:
    using ZCLinkFuncInterface::ZCLinkFuncInterface;
    void LinkFunc(unsigned source, unsigned target) override;
};

struct TOLVA_API sLinkGroupInfo {
    bool m_State = true;
    bool m_AlwaysActive = false;
    std::vector<unsigned> m_Members;
    // unsigned(-1) is the largest unsigned, 4294967295 with 32 bits, so a fresh group's value lies
    // beyond any real parameter index.
    unsigned m_ControllingParam = unsigned(-1);
    double m_LinkEnabledValue = 1.0;
    // Copying a group record shares the law and does not duplicate it. Null until a law is set, so
    // test it before calling.
    ZCLinkFuncInterface* m_Law = nullptr; // owned by the law map
    int m_GroupNumber = 0;
};

class TOLVA_API ZCLinkGroups {
public:
    class TOLVA_API Listener {
    public:
        virtual ~Listener();
        virtual int32_t OnLinkedParamValueModified(uint32_t index);
    };

    // Each array has one slot per setup, so a switch between setups does not disturb the reference
    // values of the other.
    struct sLastValues {
        double m_RealWorld[2] = {0, 0};
        double m_State[2] = {0, 0};
    };
    using ZTGroupMap = std::map<int, sLinkGroupInfo>;

    ZCLinkGroups(std::vector<sCONTROL_PARAM>& params, EPluginSetup& activeSetup);
    // Copying is off because the law map owns raw pointers and each law refers back to this very
    // object: a copy would share the laws and they would still act on the first one.
    ZCLinkGroups(const ZCLinkGroups&) = delete;
    ZCLinkGroups& operator=(const ZCLinkGroups&) = delete;

    // ---- virtual operations, in slot order ----
    virtual ~ZCLinkGroups();
    virtual void InitLinkGroupsInfoMap();
    virtual void InitLinkGroupsPropertiesMapSelf();
    virtual void LinkParams(unsigned param, bool firstCall);
    virtual void LinkAbsolute(unsigned source, unsigned target);
    virtual void LinkRelative(unsigned source, unsigned target);
    virtual void LinkReverse(unsigned source, unsigned target);
    virtual void LinkReverseOrRelative(unsigned source, unsigned target, bool reverse);
    virtual bool ShouldLinkParams(unsigned controllingParam, double linkEnabledValue);
    virtual void CorrectParamModifications(unsigned param);
    virtual void SetGroupInfo(int group, unsigned controllingParam, double linkEnabledValue, ZCLinkFuncInterface& law,
                              bool state, bool alwaysActive);
    virtual void SetGroupState(int group, bool state);
    virtual void SetGroupAlwaysActive(int group, bool alwaysActive);

    // Registers the laws, builds the groups and the last values, keeps the listener.
    int FinishCreate(Listener* listener);
    // Repeats the creation with the listener already connected, or with null when there is none.
    int FinishCreate() { return FinishCreate(m_Listener); }
    void InitLastValuesMap();
    void AtUpdateAlg();
    void UpdateLastValues(unsigned param, EPluginSetup setup);
    void GetLastValues(unsigned param, double& lastRealWorld, double& lastState, EPluginSetup setup) const;
    void CopyLastValuesToOtherSetup(EPluginSetup from, EPluginSetup to);
    // Takes ownership of the law; a law already under that name is replaced.
    void AddFunctionInMap(const char* name, ZCLinkFuncInterface* law);
    // The keys are ZCFixedString<15>, so keep law names distinct within 15 characters.
    ZCLinkFuncInterface* GetFunction(const char* name) const;
    void AdjustLinkGroupsToCurrentGuiControls();
    void EqualizeAllAbsoluteControls(unsigned controllingParam);
    bool IsEmpty() const { return m_Groups.empty(); }
    bool IsLinkGroupEnabled(unsigned param, int group);
    bool IsParamInLinkedMode(unsigned param);
    const std::vector<int>* GetParamLinkGroups(unsigned param) const;
    std::vector<sCONTROL_PARAM>& GetParams() { return m_Params; }
    EPluginSetup GetAlgSetup() const { return m_ActiveSetup; }
    const ZTGroupMap& GetLinkGroupInfo() const { return m_Groups; }
    void ResetParamUpdatedMap() { m_Updated.clear(); }
    void CancelParamCorrection() { m_CorrectionActive = false; }
    // The parameters the last linking pass moved, its source first.
    const std::vector<unsigned>& GetMovedParams() const { return m_Moved; }
    double GetMinDelta() const { return m_MinDelta; }
    void SetMinDelta(double delta) { m_MinDelta = delta; }
    void ConnectListener(Listener* listener) { m_Listener = listener; }
    Listener* GetListener() const { return m_Listener; }
    void SetNotifyOnLinkedParams(bool notify) { m_NotifyOnLinkedParams = notify; }
    bool GetNotifyOnLinkedParams() const { return m_NotifyOnLinkedParams; }

    // Sets a target's state the way every law does: state, real-world value, display mark.
    void SetParamState(unsigned param, double state);

protected:
    void InitAtFirstCall(unsigned param);

private:
    // Private but virtual: a derived class can override it to register other laws, yet cannot call
    // this version from its override.
    virtual void InitFunctionsMapSelf();
    void InitFunctionsMap();
    void ResetLinkedParam(unsigned param);
    void ResetMinDelta(unsigned param);
    bool IsParam(unsigned param) const;
    // Folds each value other than eSetupB to eSetupA, so the result can index the two-slot arrays
    // even when the active setup holds eCurrentSetup.
    EPluginSetup Setup() const { return m_ActiveSetup == eSetupB ? eSetupB : eSetupA; }

    std::map<unsigned, sLastValues> m_LastValues;
    bool m_InfoMapBuilt = false;
    bool m_CorrectionActive = true;
    std::vector<sCONTROL_PARAM>& m_Params;
    // Refers to the owner's variable, so a setup switch is seen here at once without a
    // notification.
    EPluginSetup& m_ActiveSetup;
    ZTGroupMap m_Groups;
    std::map<unsigned, bool> m_Updated;
    std::map<ZCFixedString<15>, ZCLinkFuncInterface*> m_Laws;
    double m_MinDelta = 0;
    std::vector<unsigned> m_Moved;
    Listener* m_Listener = nullptr;
    bool m_NotifyOnLinkedParams = false;
};

TOLVA_END_NAMESPACE
