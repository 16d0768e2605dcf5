/*
 * Sorts the controls into the order the description asks for, reports the outcome as a diagnostics
 * text, and links controls into rings of neighbours for tabbing. PrepareControlOrder swaps the
 * list built by CheckGetOrderedControlList into m_Controls and only then calls DumpControlOrder,
 * which therefore reports the final order. PrepareTabOrder works apart from them on the two tab
 * lists: it turns names into controls, chains the entries, hands the neighbours to the controls
 * and empties the lists.
 */
#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "foundation/UtilsDiagnostics.h"
#include "foundation/ZUNoThrow.h"
#include "gui/CDummyControl.h"
#include "gui/ZCGUIControl.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

TOLVA_BEGIN_NAMESPACE

namespace {

// Each order entry of this name asks for a new placeholder, unless a real control of that name is
// still waiting to be placed.
constexpr const char* kDummyName = "Dummy";
// A bit mask for m_OrderFlags. When set, m_Controls is left as it is and the dump holds a single
// line saying so.
constexpr uint64_t kIgnoreControlOrder = 1;

// Accepts one path component only, so that the joined path stays directly inside the folder it is
// appended to.
bool IsLeafName(const std::string& leaf)
{
    return !leaf.empty() && leaf != "." && leaf != ".." && leaf.find('/') == std::string::npos;
}

} // namespace

// The result holds every present control exactly once plus new placeholders, which belong to
// whoever takes the list.
std::vector<ZCGUIControl*> CStandardGUI_X::CheckGetOrderedControlList(bool automation)
{
    // Both lists live outside the lambda so that placeholders made before a throw can still be
    // reached and deleted below.
    std::vector<ZCGUIControl*> ordered;
    std::vector<ZCGUIControl*> dummies;
    // Without memory for the new list the old order stands.
    const int result = Detail::NoThrowCode([&] {
        // emplace keeps the first control of a name; a later twin is not entered and comes out in
        // the tail.
        std::unordered_map<std::string, ZCGUIControl*> firstOfName;
        for (ZCGUIControl* c : m_Controls)
            firstOfName.emplace(c->GetNamePtr(), c);
        std::unordered_set<ZCGUIControl*> placed;
        const auto& names = automation ? m_AutomationControlOrder : m_ControlOrder;
        // Each name adds at most one entry and each control appears once, so 5 controls and 3
        // names never need more than 8 places. No later push_back on this list reallocates.
        ordered.reserve(m_Controls.size() + names.size());
        for (const auto& name : names) {
            auto it = firstOfName.find(name.c_str());
            if (it != firstOfName.end()) {
                ordered.push_back(it->second);
                placed.insert(it->second);
                // A name repeated in the order must not place its control twice. The second lookup
                // fails and the entry is dropped, or makes a placeholder if it reads "Dummy".
                firstOfName.erase(it);
            } else if (std::strcmp(name.c_str(), kDummyName) == 0) {
                // Placeholders are controls too: none past the cap.
                if (m_Controls.size() + m_TemplateControls.size() + dummies.size() >= kMaxControls) {
                    m_ControlsRefused = true;
                    continue;
                }
                // Room is made before the placeholder exists: if push_back had to grow after
                // release(), a throw would lose the pointer.
                dummies.reserve(dummies.size() + 1);
                auto dummy = std::make_unique<CDummyControl>(this);
                ordered.push_back(dummy.get());
                dummies.push_back(dummy.release());
            }
        }
        // Every control not placed follows in description order, twins of an
        // ordered name too: the list owns them all.
        for (ZCGUIControl* c : m_Controls)
            if (placed.count(c) == 0)
                ordered.push_back(c);
        return eNoErr;
    });
    if (result == eNoErr)
        return ordered;
    for (ZCGUIControl* dummy : dummies)
        delete dummy;
    // The list may still point to the placeholders just deleted. If the copy below fails too, the
    // caller gets an empty list.
    ordered.clear();
    Detail::NoThrowCode([&] {
        ordered = m_Controls;
        return eNoErr;
    });
    return ordered;
}

void CStandardGUI_X::PrepareControlOrder()
{
    if ((m_OrderFlags & kIgnoreControlOrder) == 0) {
        std::vector<ZCGUIControl*> ordered = CheckGetOrderedControlList(false);
        // A list that could not be made holds fewer: the GUI keeps its own.
        if (ordered.size() >= m_Controls.size())
            m_Controls.swap(ordered);
    }
    DumpControlOrder();
}

void CStandardGUI_X::DumpControlOrder()
{
    Detail::NoThrowCode([&] {
        // Without the component's path only the maker's diagnostics folder counts.
        const FM::ZCStPath& component = m_CD.pluginFilePath;
        const FM::ZCStPath beside =
            component.GetError() == eNoErr ? FM::ZCStPath(component.GetParentDirectory().c_str()) : FM::ZCStPath();
        FM::ZCStPath folder;
        if (!Utils::ObtainSpecificDiagnosticsFolder(beside, "ControlDump", folder))
            return eNoErr;
        const std::string leaf =
            std::string(m_CD.shortName.c_str()) + "_" + m_CD.componentSubType.Text().c_str() + "_ControlDump.txt";
        // The leaf always ends in "_ControlDump.txt", so in practice it is a '/' in the short name
        // or the subtype that gets refused here.
        if (!IsLeafName(leaf))
            return int(eFMWrongParameters);
        FM::ZCStPath file(folder, leaf.c_str());
        std::string text;
        if ((m_OrderFlags & kIgnoreControlOrder) != 0)
            text = "Control Order is ignored.\n";
        else {
            std::string requested, actual;
            for (const auto& name : m_ControlOrder)
                requested += std::string(name.c_str()) + "\n";
            for (ZCGUIControl* c : m_Controls)
                actual += std::string(c->GetNamePtr()) + "\n";
            text = "Requested Control Order:\n" + requested + "\nActual Control Order:\n" + actual;
            // The comparison is on names in sequence. With A, B requested and A, C, B present, the
            // text reports 2 controls against 3.
            if (requested != actual) {
                text += "\nInconsistency Observed:\n";
                if (m_ControlOrder.size() == m_Controls.size())
                    text += "Requested Control Order is different from Actual Control Order\n";
                else
                    text += "Requested Control Order contains " + std::to_string(m_ControlOrder.size()) +
                            " controls, Actual Control Order contains " + std::to_string(m_Controls.size()) +
                            " controls.\n";
                text += "Must be fixed in GUI.xml\n";
            }
        }
        return FM::WriteFileFromBytes(file, text.data(), text.size(), 0644);
    });
}

int CStandardGUI_X::PrepareTabOrder()
{
    return Detail::NoThrowCode([&] {
        if (m_HorizontalTabList.empty() && m_VerticalTabList.empty())
            return eNoErr;
        // Looked up before resolve() drops entries: if the first name finds no control, start is
        // null and the GUI's own neighbours stay untouched.
        ZCGUIControl* start =
            m_HorizontalTabList.empty() ? nullptr : GetControlPtrByName(m_HorizontalTabList[0].name.c_str());
        // An entry naming no control takes no part in either chain.
        auto resolve = [&](std::vector<ZSTabEntry>& list) {
            for (ZSTabEntry& e : list)
                e.control = GetControlPtrByName(e.name.c_str());
            std::erase_if(list, [](const ZSTabEntry& e) { return e.control == nullptr; });
        };
        resolve(m_HorizontalTabList);
        resolve(m_VerticalTabList);
        auto link = [](std::vector<ZSTabEntry>& list, bool horizontal) {
            const size_t n = list.size();
            for (size_t i = 0; i < n; ++i) {
                ZSTabEntry& here = list[i];
                // The modulo closes the ring: with A, B, C the last step links C to A, and a
                // single entry becomes its own neighbour on both sides.
                ZSTabEntry& next = list[(i + 1) % n];
                (horizontal ? here.nextHorizontal : here.nextVertical) = next.control;
                (horizontal ? next.prevHorizontal : next.prevVertical) = here.control;
            }
        };
        link(m_HorizontalTabList, true);
        // Without a vertical list, up and down follow the horizontal ring.
        if (m_VerticalTabList.empty()) {
            for (ZSTabEntry& e : m_HorizontalTabList) {
                e.prevVertical = e.prevHorizontal;
                e.nextVertical = e.nextHorizontal;
            }
        } else {
            link(m_VerticalTabList, false);
            // The neighbours are handed out from the horizontal entries below, so the vertical
            // links are first copied to the entry of the same control.
            for (const ZSTabEntry& v : m_VerticalTabList)
                for (ZSTabEntry& h : m_HorizontalTabList)
                    if (h.control == v.control) {
                        h.prevVertical = v.prevVertical;
                        h.nextVertical = v.nextVertical;
                        break;
                    }
        }
        for (const ZSTabEntry& e : m_HorizontalTabList) {
            e.control->SetNeighbor(eNeighborLeft, e.prevHorizontal);
            e.control->SetNeighbor(eNeighborTop, e.prevVertical);
            e.control->SetNeighbor(eNeighborRight, e.nextHorizontal);
            e.control->SetNeighbor(eNeighborBottom, e.nextVertical);
        }
        // From the GUI itself every direction leads to the first control of the horizontal list.
        if (start != nullptr)
            for (int d = 0; d < kNeighborCount; ++d)
                SetNeighbor(static_cast<ENeighbors>(d), start);
        // The entries are used up; a further call finds both lists empty and leaves the neighbours
        // as they are.
        m_HorizontalTabList.clear();
        m_VerticalTabList.clear();
        return eNoErr;
    });
}

TOLVA_END_NAMESPACE
