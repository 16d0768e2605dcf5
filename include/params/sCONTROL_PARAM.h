#pragma once
// The algorithm's record of one parameter: the value model plus the graph it
// draws, its extension with per-setup data, attached controls and link groups.
#include "foundation/ZCFixedString.h"
#include "params/ParamFactories.h"
#include "params/ZCParamExtension.h"
#include "params/ZCParam_Base.h"
#include "params/ZIParamControl.h"

#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZCGraphDataBase;

struct TOLVA_API ControlledLinkGroup {
    std::vector<int> m_GroupNumbers;
    double m_LinkEnabledValue = 0.0;
    ZCFixedString<15> m_LinkFunction;
};

class TOLVA_API sCONTROL_PARAM : public ZCParam_Base {
public:
    using Controller = std::pair<ZIParamControl*, int>;

    sCONTROL_PARAM();
    sCONTROL_PARAM(const sCONTROL_PARAM& other);
    sCONTROL_PARAM& operator=(const sCONTROL_PARAM& other);
    ~sCONTROL_PARAM();

    void ResetMembers();
    void copy_members(const sCONTROL_PARAM& other);
    void CopySetup(EPluginSetup from, EPluginSetup to);

    void AddController(int kind, ZIParamControl* control);
    int RemoveController(int kind, ZIParamControl* control);
    bool ControllerExists(int kind, ZIParamControl* control) const;
    const std::vector<Controller>& GetControllers() const { return m_Controllers; }
    void UpdateControllers();
    void UpdateDisabledMode(int disabled, EPluginSetup setup);

    ZCGraphDataBase* GetGraphDataObject(EPluginSetup setup) const;
    void SetGraphDataObject(const ZCGraphDataBase* graph);
    void SetGraphDataObject(EPluginSetup setup, const ZCGraphDataBase* graph);
    void ClearGraphDataObject(EPluginSetup setup);
    void ClearGraphDataObject();
    void SwapGraphDataObject(EPluginSetup a, EPluginSetup b);
    void* GetGraph(EPluginSetup setup) const;
    unsigned GetGraphSize(EPluginSetup setup) const;
    unsigned GetGraphSizeInBytes(EPluginSetup setup) const;
    void ResizeGraph(unsigned count);

    ZCParamExtension* GetParamExtension() const { return m_Extension; }
    // Takes ownership; the previous one is deleted.
    void SetParamExtension(ZCParamExtension* extension);
    ZCParamExtension::Data* GetParamExtensionData(EPluginSetup setup) const;
    void SetParamExtensionData(EPluginSetup setup, ZCParamExtension::Data* data);

    void SetMouseDeltaFunc(ZTMouseDeltaFunc function);
    ZTMouseDeltaFunc GetMouseDeltaFunc() const { return m_MouseDeltaFunc; }
    void SetMouseAccelerationValue(double value) { m_MouseAcceleration = value; }
    double GetMouseAccelerationValue() const { return m_MouseAcceleration; }
    double DefaultMouseDelta(double delta) const;

    void GetCurrentImageIndexes(int& first, int& second) const;
    void SetCurrentImageIndexes(int first, int second);

    const std::vector<int>& GetLinkGroups() const { return m_LinkGroups; }
    void SetLinkGroups(const std::vector<int>& groups) { m_LinkGroups = groups; }
    const std::vector<ControlledLinkGroup>& GetControlledLinkGroups() const { return m_ControlledLinkGroups; }
    void SetControlledLinkGroups(const std::vector<ControlledLinkGroup>& groups) { m_ControlledLinkGroups = groups; }
    bool IsUnused() const;
    void SetUnused(bool on);
    bool IsLab() const;
    void SetLab(bool on);
    bool IsDiscreteParamCyclic() const;
    bool IsContiniousParamCyclic() const;

    int m_CurrentImageIndexes[2];
    ZCGraphDataBase* m_GraphData[kNumSetups];
    double m_MouseAcceleration;
    ZTMouseDeltaFunc m_MouseDeltaFunc;
    double m_DragStartState;
    double m_DragStartRealWorld;
    unsigned m_SubViewRegistration[2];
    std::vector<unsigned> m_SubViewIndexes;
    ZCParamExtension* m_Extension;
    ZCParamExtension::Data* m_ExtensionData[kNumSetups];
    std::vector<Controller> m_Controllers;
    std::vector<int> m_LinkGroups;
    std::vector<ControlledLinkGroup> m_ControlledLinkGroups;

private:
    static bool IsSetup(EPluginSetup setup) { return setup >= 0 && setup < kNumSetups; }
    void SetFlagBit(unsigned bit, bool on);
    void DeleteOwned();
    // The fields after the value model: defaults without deleting, and copies.
    void InitOwnMembers();
    void CopyOwnMembers(const sCONTROL_PARAM& other);
};

TOLVA_END_NAMESPACE
