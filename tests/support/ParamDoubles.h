#pragma once
// Doubles for what the parameter records reach in higher subsystems: view
// services that record image, animation and menu requests, a graph item
// holding an int array, and a control that records its redraws.
#include "graph/ZCGraphDataBase.h"
#include "gui/ZCGUIControl.h"
#include "views/ViewServices.h"
#include "views/ZCAnimation.h"
#include "views/ZCBaseImage.h"

#include <memory>
#include <string>
#include <vector>

namespace tolva_test {

// An animation valid when its element has "Valid" "yes".
class RecordingAnimation : public TOLVA_NAMESPACE::ZCAnimation {
public:
    using TOLVA_NAMESPACE::ZCAnimation::ZCAnimation;
    void ReadFromXML(const TOLVA_NAMESPACE::XML::CXMLElement* element) override;
    TOLVA_NAMESPACE::ZCBaseImage* Clone() const override { return new RecordingAnimation(*this); }
    int StartAnimation() override
    {
        ++m_Started;
        return 0;
    }
    bool IsValid() const override { return m_Valid; }
    short GetResID() const override { return m_resID; }
    int m_Started = 0;
    bool m_Valid = false;
};

// Installed for its lifetime. Menus are fake handles: the library never
// looks inside them.
class RecordingViewServices : public TOLVA_NAMESPACE::PluginViewManager::IViewServices {
public:
    RecordingViewServices();
    ~RecordingViewServices() override;
    TOLVA_NAMESPACE::ZCBaseImage* CreateImage(TOLVA_NAMESPACE::ZTResContainerType*& container) override;
    TOLVA_NAMESPACE::ZCAnimation* CreateAnimation(TOLVA_NAMESPACE::ZTResContainerType*& container) override;
    int DisposeMenu(TOLVA_NAMESPACE::ZSMenu*& menu) override;

    // A new menu handle that DisposeMenu accepts once.
    TOLVA_NAMESPACE::ZSMenu* NewMenu();

    int m_ImagesCreated = 0;
    int m_AnimationsCreated = 0;
    std::vector<TOLVA_NAMESPACE::ZSMenu*> m_Disposed;

private:
    TOLVA_NAMESPACE::PluginViewManager::IViewServices* m_Previous;
    std::vector<std::unique_ptr<char>> m_Menus;
};

// "GraphData_long"-like: an int array whose size "Size" gives.
class IntGraphData : public TOLVA_NAMESPACE::ZCGraphDataBase {
public:
    explicit IntGraphData(TOLVA_NAMESPACE::ZTResContainerType*& container) : TOLVA_NAMESPACE::ZCGraphDataBase(container)
    {
    }
    static TOLVA_NAMESPACE::ZCGraphDataBase* Create(TOLVA_NAMESPACE::ZTResContainerType*& container)
    {
        return new IntGraphData(container);
    }
    void ReadFromXML(const TOLVA_NAMESPACE::XML::CXMLElement* element) override;
    TOLVA_NAMESPACE::XML::CXMLElement* WriteToXML(TOLVA_NAMESPACE::XML::CXMLElement* element) const override;
    TOLVA_NAMESPACE::ZCGraphDataBase* Clone() const override { return new IntGraphData(*this); }
    void ResizeGraph(unsigned count) override { m_Values.resize(count); }
    void* GetGraphData() override { return m_Values.data(); }
    unsigned GetGraphSize() const override { return unsigned(m_Values.size()); }
    unsigned GetGraphSizeInBytes() const override { return unsigned(m_Values.size() * sizeof(int)); }
    int m_Finished = 0;
    std::vector<int> m_Values;

protected:
    void FinishCreateSelf() override { ++m_Finished; }
};

class RecordingControl : public TOLVA_NAMESPACE::ZCGUIControl {
public:
    void UpdatePointer(int kind) override { m_Pointer.push_back(kind); }
    void UpdateDisabledMode(int kind) override { m_Disabled.push_back(kind); }
    std::vector<int> m_Pointer;
    std::vector<int> m_Disabled;
};

} // namespace tolva_test
