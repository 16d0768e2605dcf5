#pragma once
// The GUI object for plug-ins whose window is divided into sub-views: each
// sub-view shows its batch of template controls repeated, as clones it owns,
// and the plug-in shows, hides and swaps sub-views by path at run time.
#include "foundation/TolvaNamespace.h"
#include "gui/CStandardGUI_X.h"
#include "gui/GUIXMLReader.h"
#include "gui/ZCSubView.h"

#include <map>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class TOLVA_API X_CStandardGUI_SubViews : public CStandardGUI_X, public GUIXML::ZISubViewCallbacks {
public:
    explicit X_CStandardGUI_SubViews(ZTResContainerType*& container);
    // Frees the lists; the sub-views and batches go with Dispose.
    ~X_CStandardGUI_SubViews() override;

    int FinishCreate() override;                                                                      // 7
    ZCGUIControl* GetControlPtrByName(const char* name) override;                                     // 16
    int SetControlHighlightInfo(int index, bool notify, bool highlighted) override;                   // 20
    int DeleteControl(ZCGUIControl* control, bool rebuild) override;                                  // 22
    int AddNewControl(ZCGUIControl* control, bool rebuild) override;                                  // 23
    uint32_t GetNumGUIControllers() override;                                                         // 25
    void InitializeSubViews(const GUIXML::ZCReader& reader) override;                                 // 69
    void PrepareControlsBatches() override;                                                           // 70
    void CreateSubViewsControls(GUIXML::ZCReader& reader) override;                                   // 72
    int ReplaceSubView(const ZTSubViewPath& from, const ZTSubViewPath& to) override;                  // 73
    int RemoveSubViewControls(const ZTSubViewPath& path) override;                                    // 74
    int RemoveSubViewControlsBatches(ZCSubView* subView) override;                                    // 75
    void RemoveSubViews() override;                                                                   // 76
    void RemoveControlsBatches() override;                                                            // 77
    int AddSubViewControls(const ZTSubViewPath& path) override;                                       // 78
    int AddSubViewControlsBatches(ZCSubView* subView) override;                                       // 79
    ZCGUIControl* GetSubViewControlPtr(int row, int column, const ZTSubViewPath& path) override;      // 80
    int GetSubViewLeadParamID(int row, int column, const ZTSubViewPath& path, uint32_t& id) override; // 81
    // New slots.
    virtual ZCGUIControl* GetControlPtrControlIndex(int index);          // 100
    virtual ZCGUIControl* GetSubViewsControlPtrByName(const char* name); // 101
    virtual uint32_t GetSubViewsFirstIndex();                            // 102

    // The reader's callbacks, forwarded to the sub-view built from the record.
    void OnFixWindowPos(const GUIXML::ZSSubView& subView, void* data) override;
    ZCBaseControl* OnCreateControl(const GUIXML::ZSSubView& subView, const char* suffix, unsigned repeat,
                                   unsigned entry, ZCBaseControl* templateControl, void* data) override;
    int MoveControl(const GUIXML::ZSSubView& subView, unsigned repeat, unsigned entry, ZCBaseControl* control) override;

    const std::vector<ZCSubView*>& GetSubViews() const { return m_SubViews; }
    const std::vector<ZCControlsBatch*>& GetControlsBatches() const { return m_Batches; }
    uint32_t GetFirstSubViewIndex() const { return m_FirstSubViewIndex; }
    const std::vector<ZCGUIControl*>& GetActiveControls() const { return m_Controls; }

protected:
    // Column and row of the repeat under the point in the sub-view of the
    // path; both -1 (all bits) first. 0 for an empty path, -19 for a path
    // index beyond the sub-views at any level.
    int GetBatchIndex(const ZTSubViewPath& path, short x, short y, uint32_t& column, uint32_t& row);
    // -1 when a template name comes twice, else 0.
    int CreateMapTemplateControlNameToData(const std::vector<ZCGUIControl*>& templates);

    std::vector<ZCSubView*> m_SubViews;
    uint32_t m_FirstSubViewIndex = UINT32_MAX;
    std::vector<ZCControlsBatch*> m_Batches;
    std::map<ZCFixedString<63>, int> m_TemplateNameMap;

private:
    // Drops a sub-view tree's controls from every list of the GUI.
    void ForgetSubViewControls(const ZCSubView& subView);
};

TOLVA_END_NAMESPACE
