/*
 * Lays out repeated batches of controls and keeps a tree of sub-views that own the cloned
 * controls. Batches and sub-views are built from records and write their address back into them.
 * OnFixWindowPos works out the start and step that MoveControl needs to place the clones made by
 * OnCreateControl; FinishCreate then fills the name map. After that, controls are added to or
 * removed from an outside list by path, and looked up by name or by row and column. Placeholders
 * stay in the rows as null, so column numbers match the batch entries.
 */
#include "gui/ZCSubView.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "gui/GUIXMLReader.h"
#include "gui/ZCGUIControl.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

TOLVA_BEGIN_NAMESPACE

namespace {

constexpr int kNoControlIndex = -5016;
// Tells a sub-view without controls of its own from a failed search; RemoveSubViewControlsBatches
// turns it into success.
constexpr int kNoRows = eUninitalized;

short Cut16(int64_t value)
{
    // Keeps the low 16 bits, so a sum beyond the range of short wraps: 40000 becomes -25536.
    return static_cast<short>(static_cast<uint16_t>(value & 0xFFFF));
}

bool Inside(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

// Null until the ZCControlsBatch constructor has run for this record; the callers then work with a
// default rectangle.
const ZCControlsBatch* BuiltBatch(const GUIXML::ZSSubView& record)
{
    return record.batch != nullptr ? record.batch->builtBatch : nullptr;
}

} // namespace

// Batches.

ZCControlsBatch::ZCControlsBatch(GUIXML::ZSControlsBatch& record)
    : m_Rect(record.rect), m_Name(record.name.c_str()), m_Width(static_cast<short>(record.width)),
      m_Height(static_cast<short>(record.height)), m_Placeholder(record.placeholder)
{
    for (const GUIXML::ZSControlTemplateData& e : record.entries) {
        ZSTemplateControl entry;
        entry.name = e.name.c_str();
        // A template that is not a ZCGUIControl becomes null, but its entry stays so that the
        // numbering holds.
        entry.templateControl = dynamic_cast<ZCGUIControl*>(e.templateControl);
        entry.verticalMove = e.verticalMove;
        entry.horizontalMove = e.horizontalMove;
        entry.placeholder = e.placeholder;
        m_Entries.push_back(entry);
    }
    // BuiltBatch finds the batch through this pointer, so the batch has to stay at this address
    // while the record is in use.
    record.builtBatch = this;
}

ZCControlsBatch::~ZCControlsBatch() = default;

ZCGUIControl* ZCControlsBatch::GetTemplateControlPtr(unsigned n) const
{
    return n < m_Entries.size() ? m_Entries[n].templateControl : nullptr;
}

int ZCControlsBatch::GetControlHorMove(unsigned n) const
{
    return n < m_Entries.size() ? m_Entries[n].horizontalMove : 0;
}

int ZCControlsBatch::GetControlVerMove(unsigned n) const
{
    return n < m_Entries.size() ? m_Entries[n].verticalMove : 0;
}

bool ZCControlsBatch::IsControlPlaceholder(unsigned n) const
{
    return n < m_Entries.size() && m_Entries[n].placeholder;
}

int ZCControlsBatch::UpdateGuiControlRect(const std::vector<ZCGUIControl*>& templates)
{
    if (m_Placeholder)
        return eNoErr;
    // The edges start inside out, so that min and max take over those of the first control.
    ZURect<short> r(32767, 32767, -32767, -32767);
    for (const ZSTemplateControl& entry : m_Entries) {
        auto found = std::find_if(templates.begin(), templates.end(), [&](ZCGUIControl* c) {
            return c != nullptr && std::strcmp(c->GetNamePtr(), entry.name.c_str()) == 0;
        });
        if (found == templates.end() || !(*found)->IsDrawable() || entry.templateControl == nullptr)
            continue;
        const ZURect<short> b = entry.templateControl->GetBounds();
        const short left = Cut16(int64_t(b.left) + entry.horizontalMove);
        const short right = Cut16(int64_t(b.right) + entry.horizontalMove);
        const short top = Cut16(int64_t(b.top) + entry.verticalMove);
        const short bottom = Cut16(int64_t(b.bottom) + entry.verticalMove);
        r.left = std::min(r.left, left);
        r.right = std::max(r.right, right);
        r.top = std::min(r.top, top);
        r.bottom = std::max(r.bottom, bottom);
    }
    // Controls at 10..50 and 60..100 join to 10..100, 90 wide. If m_Width is 100 and the height
    // fits as well, the rectangle becomes the full nominal size from 0, 0; if m_Width is 80, the
    // union stays. When no entry counted, the width is -65534, so nominal sizes of zero or more
    // are used then too.
    if (int(r.right) - int(r.left) <= m_Width && int(r.bottom) - int(r.top) <= m_Height)
        r = ZURect<short>(0, 0, m_Height, m_Width);
    m_Rect = r;
    return eNoErr;
}

// Sub-views.

ZCSubView::ZCSubView(GUIXML::ZSSubView& record)
    : m_Rect(record.rect), m_VerticalAlignment(record.verticalAlignment),
      m_HorizontalAlignment(record.horizontalAlignment), m_Name(record.name.c_str()),
      m_HorizontalStep(record.horizontalStep), m_VerticalStep(record.verticalStep), m_VerticalGap(record.verticalGap),
      m_HorizontalGap(record.horizontalGap), m_BatchName(record.batchName.c_str()), m_RepeatCount(record.repeatCount)
{
    // Room is reserved first, so push_back need not allocate between new and the storing of the
    // pointer.
    m_Children.reserve(record.children.size());
    for (GUIXML::ZSSubView& child : record.children)
        m_Children.push_back(new ZCSubView(child));
    record.builtSubView = this;
}

// The rows own the clones and m_Children the sub-views; m_NameMap points to controls in the rows
// and deletes nothing. Deleting a null slot does nothing. A control that is to live on elsewhere
// must first go through ReleaseControl.
ZCSubView::~ZCSubView()
{
    for (auto it = m_Children.rbegin(); it != m_Children.rend(); ++it)
        delete *it;
    m_Children.clear();
    for (auto row = m_Rows.rbegin(); row != m_Rows.rend(); ++row)
        for (auto c = row->rbegin(); c != row->rend(); ++c)
            delete *c;
    m_Rows.clear();
    for (auto c = m_PendingRow.rbegin(); c != m_PendingRow.rend(); ++c)
        delete *c;
    m_NameMap.clear();
}

// Places n repeats of size s with gap e between the edges c and d, giving the first start and the
// distance from one start to the next. With n 3, s 20, c 10, d 110 and e 5, the room h is 100, the
// bare length L 60 and the length with gaps T 70. With no repeats or no room it returns -1 and
// leaves step and start alone.
int ZCSubView::CalculateDiff(int alignment, uint16_t n, uint16_t s, uint16_t c, uint16_t d, uint16_t e, double& step,
                             short& start)
{
    if (n == 0 || c >= d)
        return -1;
    const uint16_t h = uint16_t(d - c);
    // Products in unsigned 32 bits, then cut: no signed overflow on the way.
    const uint16_t L = uint16_t(uint32_t(n) * s);
    const uint16_t T = uint16_t(L + uint32_t(n - 1) * e);
    switch (alignment) {
    case GUIXML::eAllignLeft:
    case GUIXML::eAllignTop:
        // 25 in the example, for repeats at 10, 35 and 60.
        step = uint16_t(s + e);
        start = short(c);
        break;
    case GUIXML::eAllignRight:
    case GUIXML::eAllignBottom:
        // From the start of the free length, never before it.
        step = uint16_t(s + e);
        // In the example 10 + (100 - 70) = 40, so the last repeat starts at 90 and ends on the
        // edge, 110.
        start = short(uint16_t(c + (h > T ? h - T : 0)));
        break;
    case GUIXML::eAllignCenter:
        // All repeats share one place on this axis: 10 + (100 - 20) / 2 = 50 in the example.
        step = 0;
        start = short(h > s ? uint16_t(c + (h - s) / 2) : c);
        break;
    case GUIXML::eAllignSpread:
        // The 40 spare pixels are split over the two spaces between repeats: step 20 + 40 / 2 =
        // 40, starts 10, 50 and 90. The n > 1 test keeps the divisor from being zero.
        if (h > L)
            step = n > 1 ? uint16_t(s + uint16_t(h - L) / uint16_t(n - 1)) : uint16_t(h - L) / 2;
        else
            step = 0;
        start = short(c);
        break;
    default:
        return eNoErr;
    }
    return eNoErr;
}

void ZCSubView::OnFixWindowPos(const GUIXML::ZSSubView& record, void*)
{
    const ZCControlsBatch* batch = BuiltBatch(record);
    const ZURect<short> b = batch != nullptr ? batch->GetRect() : ZURect<short>();
    const uint16_t n = static_cast<uint16_t>(m_RepeatCount);
    // The edge goes in by value and comes back through start, so a second run begins from the
    // moved edge: a centred size 20 in 10..110 gives 50, then 70. Run this once for a layout. Both
    // axes use the same count, and MoveControl applies both steps to each repeat.
    CalculateDiff(m_VerticalAlignment, n, uint16_t(b.bottom - b.top), uint16_t(m_Rect.top), uint16_t(m_Rect.bottom),
                  uint16_t(m_VerticalGap), m_VerticalStep, m_Rect.top);
    CalculateDiff(m_HorizontalAlignment, n, uint16_t(b.right - b.left), uint16_t(m_Rect.left), uint16_t(m_Rect.right),
                  uint16_t(m_HorizontalGap), m_HorizontalStep, m_Rect.left);
}

ZCBaseControl* ZCSubView::OnCreateControl(const GUIXML::ZSSubView& record, const char* suffix, unsigned, unsigned entry,
                                          ZCBaseControl* templateControl, void* data)
{
    return Detail::NoThrow<ZCBaseControl*>(nullptr, [&]() -> ZCBaseControl* {
        // The entries of a row have to arrive in order from 0. A caller can collect them in its
        // own Row through data; otherwise m_PendingRow holds them until the last one.
        Row& row = data != nullptr ? *static_cast<Row*>(data) : m_PendingRow;
        if (entry == 0)
            row.clear();
        const bool placeholder =
            record.batch != nullptr && entry < record.batch->entries.size() && record.batch->entries[entry].placeholder;
        ZCGUIControl* clone = nullptr;
        if (!placeholder && templateControl != nullptr) {
            // The unique_ptr deletes a clone that is not a ZCGUIControl; its slot is then null.
            std::unique_ptr<ZCBaseControl> made(templateControl->Clone());
            clone = dynamic_cast<ZCGUIControl*>(made.get());
            if (clone != nullptr) {
                made.release();
                // The dependents' IDs get the suffix of this repeat: with _2, Gain becomes Gain_2.
                for (ZCFixedString<63>& name : clone->GetControlDependentsIDs())
                    name << (suffix != nullptr ? suffix : "");
            }
        }
        row.push_back(clone);
        const size_t entries = record.batch != nullptr ? record.batch->entries.size() : 0;
        // With three entries the row is complete at entry 2. Without a batch the count is 0, and
        // each call completes a row.
        if (entry + 1 >= entries) {
            m_Rows.push_back(row);
            row.clear();
        }
        return clone;
    });
}

int ZCSubView::MoveControl(const GUIXML::ZSSubView& record, unsigned row, unsigned entry, ZCBaseControl* control)
{
    ZCGUIControl* c = dynamic_cast<ZCGUIControl*>(control);
    if (c == nullptr)
        return eNoErr;
    const ZCControlsBatch* batch = BuiltBatch(record);
    const ZURect<short> b = batch != nullptr ? batch->GetRect() : ZURect<short>();
    int horizontalMove = 0, verticalMove = 0;
    if (record.batch != nullptr && entry < record.batch->entries.size()) {
        horizontalMove = record.batch->entries[entry].horizontalMove;
        verticalMove = record.batch->entries[entry].verticalMove;
    }
    // Step 40, repeat 2, m_Rect.left 10, batch left 0, control left 5 and a move of 3 give x = 80
    // + 10 + 0 + 5 + 3 = 98. OnFixWindowPos must have run before, since it sets the step and the
    // edge.
    const ZURect<short> r = c->GetBounds();
    // Steps are whole pixels within 16 bits; the product stays far inside 64 bits.
    const int64_t x = int64_t(std::trunc(m_HorizontalStep * row)) + m_Rect.left + b.left + r.left + horizontalMove;
    const int64_t y = int64_t(std::trunc(m_VerticalStep * row)) + m_Rect.top + b.top + r.top + verticalMove;
    c->Move(Cut16(x), Cut16(y));
    return eNoErr;
}

// Follows the child numbers from depth on: path {1, 0} at depth 0 leads to the first child of the
// second child. With nothing left to follow the answer is this sub-view; a number out of range
// gives null.
const ZCSubView* ZCSubView::Target(const ZTSubViewPath& path, size_t depth) const
{
    const ZCSubView* at = this;
    for (; depth < path.size(); ++depth) {
        if (!Inside(path[depth], at->m_Children.size()))
            return nullptr;
        at = at->m_Children[size_t(path[depth])];
    }
    return at;
}

int ZCSubView::AddSubViewControls(const ZTSubViewPath& path, size_t depth, ControlList& list)
{
    ZCSubView* target = const_cast<ZCSubView*>(Target(path, depth));
    if (target == nullptr)
        return eOutOfRangeNumber;
    target->AddSubViewControlsBatches(list);
    return eNoErr;
}

int ZCSubView::RemoveSubViewControls(const ZTSubViewPath& path, size_t depth, ControlList& list)
{
    ZCSubView* target = const_cast<ZCSubView*>(Target(path, depth));
    if (target == nullptr)
        return eOutOfRangeNumber;
    target->RemoveSubViewControlsBatches(list);
    return eNoErr;
}

// Returns success when both ends are in the list or both are missing, and -1 when just one is
// there, so callers have to compare the iterators with end too. A first or last row made up of
// placeholders gives eMemNullPointer.
int ZCSubView::GetFirstAndLastControls(ControlList& list, ControlList::iterator& first,
                                       ControlList::iterator& last) const
{
    first = last = list.end();
    if (m_Rows.empty() || m_Rows.front().empty())
        return kNoRows;
    ZCGUIControl* head = nullptr;
    ZCGUIControl* tail = nullptr;
    if (GetFirstControl(head) != eNoErr || GetLastControl(tail) != eNoErr)
        return eMemNullPointer;
    first = std::find(list.begin(), list.end(), head);
    last = std::find(list.begin(), list.end(), tail);
    const bool a = first != list.end(), b = last != list.end();
    return a == b ? eNoErr : -1;
}

int ZCSubView::GetFirstControl(ZCGUIControl*& control) const
{
    control = nullptr;
    if (m_Rows.empty())
        return kNoRows;
    for (ZCGUIControl* c : m_Rows.front())
        if (c != nullptr) {
            control = c;
            return eNoErr;
        }
    return eMemNullPointer;
}

int ZCSubView::GetLastControl(ZCGUIControl*& control) const
{
    control = nullptr;
    if (m_Rows.empty())
        return kNoRows;
    for (auto it = m_Rows.back().rbegin(); it != m_Rows.back().rend(); ++it)
        if (*it != nullptr) {
            control = *it;
            return eNoErr;
        }
    return eMemNullPointer;
}

bool ZCSubView::IsVisibleCurrentSubView(ControlList& list) const
{
    ControlList::iterator first, last;
    return GetFirstAndLastControls(list, first, last) == eNoErr && first != list.end() && last != list.end();
}

int ZCSubView::AddSubViewControlsBatches(ControlList& list)
{
    // A sub-view already in the list returns before its children are visited. One without rows
    // counts as not visible and goes on to them, and each child makes the same test for itself.
    if (IsVisibleCurrentSubView(list))
        return eNoErr;
    for (const Row& row : m_Rows)
        for (ZCGUIControl* c : row)
            if (c != nullptr)
                list.push_back(c);
    for (ZCSubView* child : m_Children)
        child->AddSubViewControlsBatches(list);
    return eNoErr;
}

int ZCSubView::RemoveSubViewControlsBatches(ControlList& list)
{
    ControlList::iterator first, last;
    int result = GetFirstAndLastControls(list, first, last);
    if (result == kNoRows)
        result = eNoErr;
    else if (result == eNoErr && first != list.end() && last != list.end()) {
        // The list may have been reordered since: erase the span either way round.
        if (last < first)
            std::swap(first, last);
        // Everything from first to last goes, so a sub-view's controls have to stay next to each
        // other: X, A, B, C, Y with ends A and C leaves X, Y.
        list.erase(first, last + 1);
    }
    // Erasing invalidates the iterators, so each child searches the list anew. Children are
    // removed even when the own span was not found, and their results are dropped.
    for (ZCSubView* child : m_Children)
        child->RemoveSubViewControlsBatches(list);
    return result;
}

ZCGUIControl* ZCSubView::GetControl(int row, int column, const ZTSubViewPath& path, size_t depth) const
{
    const ZCSubView* target = Target(path, depth);
    if (target == nullptr || !Inside(row, target->m_Rows.size()))
        return nullptr;
    const Row& r = target->m_Rows[size_t(row)];
    // Null can also mean a placeholder or a released control at a valid place.
    return Inside(column, r.size()) ? r[size_t(column)] : nullptr;
}

// For the same name, a control further down the tree wins over one in this sub-view. Until
// FinishCreate has filled m_NameMap, the lookup finds nothing.
ZCGUIControl* ZCSubView::GetSubViewControlPtrByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const ZCSubView* child : m_Children)
        if (ZCGUIControl* c = child->GetSubViewControlPtrByName(name))
            return c;
    auto it = m_NameMap.find(name);
    return it != m_NameMap.end() ? it->second : nullptr;
}

uint32_t ZCSubView::GetNumGUIControllers() const
{
    uint32_t count = 0;
    for (const ZCSubView* child : m_Children)
        count += child->GetNumGUIControllers();
    // Counts slots, not controls: three rows of four make 12 even with placeholders among them.
    // The first row's length stands for the others.
    if (!m_Rows.empty())
        count += uint32_t(m_Rows.size() * m_Rows.front().size());
    return count;
}

ZCGUIControl* ZCSubView::GetControlPtrControlIndex(unsigned index) const
{
    for (const ZCSubView* child : m_Children)
        if (ZCGUIControl* c = child->GetControlPtrControlIndex(index))
            return c;
    return nullptr;
}

int ZCSubView::SetControlHighlightInfo(unsigned index, bool notify, bool highlighted)
{
    for (ZCSubView* child : m_Children) {
        const int result = child->SetControlHighlightInfo(index, notify, highlighted);
        if (result != kNoControlIndex)
            return result;
    }
    return kNoControlIndex;
}

// Left and top edges are inside, right and bottom are not. With left 10, right 110 and step 40, x
// 95 gives 85 / 40, so column 2, and x 110 gives UINT32_MAX while the result is still eNoErr. The
// number is not held against the rows: with step 25 and three repeats, x 100 gives column 3.
int ZCSubView::GetBatchIndex(const ZTSubViewPath& path, size_t depth, short x, short y, uint32_t& column,
                             uint32_t& row) const
{
    column = row = UINT32_MAX;
    const ZCSubView* target = Target(path, depth);
    if (target == nullptr)
        return eOutOfRangeNumber;
    // A step that is not positive (centred repeats, or no layout) puts every
    // point inside on repeat 0.
    auto index = [](short p, short from, short to, double step) {
        if (p < from || p >= to)
            return UINT32_MAX;
        if (!(step > 0))
            return 0u;
        const double q = std::trunc((int(p) - int(from)) / step);
        // The cap stays one below UINT32_MAX, which is kept for points outside.
        return q < double(UINT32_MAX) ? uint32_t(q) : UINT32_MAX - 1;
    };
    column = index(x, target->m_Rect.left, target->m_Rect.right, target->m_HorizontalStep);
    row = index(y, target->m_Rect.top, target->m_Rect.bottom, target->m_VerticalStep);
    return eNoErr;
}

int ZCSubView::FinishCreate()
{
    int kept = eNoErr;
    for (ZCSubView* child : m_Children) {
        // A failing child does not stop the others; the last failure is returned.
        const int result = child->FinishCreate();
        if (result != eNoErr)
            kept = result;
    }
    // The map is complete before the first control of this sub-view finishes, so a lookup by name
    // made at that time can find its neighbours. If a name occurs twice, the later control wins.
    m_NameMap.clear();
    for (const Row& row : m_Rows)
        for (ZCGUIControl* c : row)
            if (c != nullptr)
                m_NameMap[c->GetNamePtr()] = c;
    for (const Row& row : m_Rows)
        for (ZCGUIControl* c : row)
            if (c != nullptr)
                c->FinishCreate();
    return kept;
}

// Gives up ownership without deleting: true means the tree held the control and will no longer
// free it. Pass a real control, since a placeholder slot compares equal to null.
bool ZCSubView::ReleaseControl(const ZCGUIControl* control)
{
    bool owned = false;
    // The call stands before owned, so that each child is asked even after a hit.
    for (ZCSubView* child : m_Children)
        owned = child->ReleaseControl(control) || owned;
    for (Row& row : m_Rows)
        for (ZCGUIControl*& c : row) {
            if (c == control) {
                // The slot is emptied, not erased, so the columns keep their numbers.
                c = nullptr;
                owned = true;
            } else if (c != nullptr)
                c->ForgetControl(control);
        }
    for (auto it = m_NameMap.begin(); it != m_NameMap.end();)
        it = it->second == control ? m_NameMap.erase(it) : std::next(it);
    return owned;
}

TOLVA_END_NAMESPACE
