#pragma once
// The objects a sub-view GUI builds from the description's records: a batch
// of template controls, and a sub-view that owns one row of clones per repeat,
// lays the rows out along its rectangle and moves them into and out of the
// GUI's active control list.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"
#include "foundation/ZURect.h"
#include "xml/CXMLable.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE

class ZCBaseControl;
class ZCGUIControl;
namespace GUIXML {
struct ZSControlsBatch;
struct ZSSubView;
} // namespace GUIXML

// Child indexes from the top-level sub-view down.
using ZTSubViewPath = std::vector<int32_t>;

class TOLVA_API ZCControlsBatch : public CXMLable {
public:
    struct ZSTemplateControl {
        ZCFixedString<63> name;
        ZCGUIControl* templateControl = nullptr;
        int verticalMove = 0;
        int horizontalMove = 0;
        bool placeholder = false;
    };

    ZCControlsBatch() = default;
    // Copies the record and marks it as built into this batch.
    explicit ZCControlsBatch(GUIXML::ZSControlsBatch& record);
    ZCControlsBatch(const ZCControlsBatch&) = default;
    ZCControlsBatch& operator=(const ZCControlsBatch&) = default;
    ~ZCControlsBatch() override;

    unsigned GetControlsNum() const { return static_cast<unsigned>(m_Entries.size()); }
    ZCGUIControl* GetTemplateControlPtr(unsigned n) const;
    int GetControlHorMove(unsigned n) const;
    int GetControlVerMove(unsigned n) const;
    bool IsControlPlaceholder(unsigned n) const;
    // The union of the drawable templates' bounds with their moves, or
    // {0, 0, height, width} when that fits the declared size; 0.
    int UpdateGuiControlRect(const std::vector<ZCGUIControl*>& templates);
    void ValidateState() const {}

    const ZURect<short>& GetRect() const { return m_Rect; }
    const char* GetName() const { return m_Name.c_str(); }
    short GetWidth() const { return m_Width; }
    short GetHeight() const { return m_Height; }
    bool IsPlaceholder() const { return m_Placeholder; }

private:
    ZURect<short> m_Rect{};
    ZCFixedString<63> m_Name;
    std::vector<ZSTemplateControl> m_Entries;
    short m_Width = 0;
    short m_Height = 0;
    bool m_Placeholder = false;
};

// Its virtual operations after the destructor take the slots of the reader's
// callbacks, so the GUI forwards them one to one.
class TOLVA_API ZCSubView {
public:
    using ControlList = std::vector<ZCGUIControl*>;
    using Row = std::vector<ZCGUIControl*>;

    ZCSubView() = default;
    // Copies the record, builds a child from each child record and marks the
    // record as built into this sub-view.
    explicit ZCSubView(GUIXML::ZSSubView& record);
    ZCSubView(const ZCSubView&) = delete;
    ZCSubView& operator=(const ZCSubView&) = delete;
    // Children last first, then every row's controls last first.
    virtual ~ZCSubView();
    // Steps and start of the repeats along both axes.
    virtual void OnFixWindowPos(const GUIXML::ZSSubView& record, void* data);
    // data: the row under construction (a Row). A clone of the template, or
    // null for a placeholder or an entry that cannot be cloned.
    virtual ZCBaseControl* OnCreateControl(const GUIXML::ZSSubView& record, const char* suffix, unsigned row,
                                           unsigned entry, ZCBaseControl* templateControl, void* data);
    virtual int MoveControl(const GUIXML::ZSSubView& record, unsigned row, unsigned entry, ZCBaseControl* control);

    // Step and start of n repeats of size s between c and d with gap e, in
    // unsigned 16-bit arithmetic; -1 and nothing written when n is 0 or c is
    // not below d; 0 without writing for an alignment of no layout.
    static int CalculateDiff(int alignment, uint16_t n, uint16_t s, uint16_t c, uint16_t d, uint16_t e, double& step,
                             short& start);

    // The path names a sub-view from depth on; -19 for an index beyond the
    // children at any level.
    int AddSubViewControls(const ZTSubViewPath& path, size_t depth, ControlList& list);
    int RemoveSubViewControls(const ZTSubViewPath& path, size_t depth, ControlList& list);
    int AddSubViewControlsBatches(ControlList& list);
    // -9 (counted as 0) without rows; -4003 when only placeholders.
    int RemoveSubViewControlsBatches(ControlList& list);
    // Null for any index outside at any level.
    ZCGUIControl* GetControl(int row, int column, const ZTSubViewPath& path, size_t depth) const;
    ZCGUIControl* GetSubViewControlPtrByName(const char* name) const;
    uint32_t GetNumGUIControllers() const;
    const char* GetName() const { return m_Name.c_str(); }
    const std::vector<ZCSubView*>& GetSubViews() const { return m_Children; }
    const std::vector<Row>& GetBatchesControls() const { return m_Rows; }
    ZCGUIControl* GetControlPtrControlIndex(unsigned index) const;
    int SetControlHighlightInfo(unsigned index, bool notify, bool highlighted);
    // Column and row of the repeat under the point; -1 (all bits) outside.
    // -19 for a path index beyond the children.
    int GetBatchIndex(const ZTSubViewPath& path, size_t depth, short x, short y, uint32_t& column, uint32_t& row) const;
    bool IsVisibleCurrentSubView(ControlList& list) const;
    int GetFirstAndLastControls(ControlList& list, ControlList::iterator& first, ControlList::iterator& last) const;
    int GetFirstControl(ZCGUIControl*& control) const;
    int GetLastControl(ZCGUIControl*& control) const;
    int FinishCreate();
    // Gives up a control deleted by someone else: its slot becomes a hole and
    // no control keeps pointing to it. True when this tree owned it.
    bool ReleaseControl(const ZCGUIControl* control);
    // Calls the action on every control of this sub-view and its children.
    template <class F> void ForEachControl(F&& action) const
    {
        for (const ZCSubView* child : m_Children)
            child->ForEachControl(action);
        for (const Row& row : m_Rows)
            for (ZCGUIControl* c : row)
                if (c != nullptr)
                    action(c);
    }

    const ZURect<short>& GetRect() const { return m_Rect; }
    int GetVerticalAlignment() const { return m_VerticalAlignment; }
    int GetHorizontalAlignment() const { return m_HorizontalAlignment; }
    double GetHorizontalStep() const { return m_HorizontalStep; }
    double GetVerticalStep() const { return m_VerticalStep; }
    int GetRepeatCount() const { return m_RepeatCount; }
    const char* GetBatchName() const { return m_BatchName.c_str(); }

private:
    // The sub-view a path names from depth on; null for an index beyond.
    const ZCSubView* Target(const ZTSubViewPath& path, size_t depth) const;

    ZURect<short> m_Rect{};
    int m_VerticalAlignment = 5;
    int m_HorizontalAlignment = 5;
    ZCFixedString<63> m_Name;
    double m_HorizontalStep = 0.0;
    double m_VerticalStep = 0.0;
    short m_VerticalGap = 0;
    short m_HorizontalGap = 0;
    ZCFixedString<63> m_BatchName;
    int m_RepeatCount = 0;
    std::vector<Row> m_Rows;
    std::map<std::string, ZCGUIControl*> m_NameMap;
    std::vector<ZCSubView*> m_Children;
    // The row under construction when the caller hands none.
    Row m_PendingRow;
};

TOLVA_END_NAMESPACE
