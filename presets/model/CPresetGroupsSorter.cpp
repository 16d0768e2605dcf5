/*
 * Orders the direct sub-groups of a preset group. Sort asks for a comparator: the order listed in
 * the folder's XML file is taken if that file can be read and names every sub-group, otherwise
 * paths and names decide. The sort map filled from the file is handed to the comparator on each
 * call, so it has to live as long as the sorting.
 */
#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "presets/model/SPresetGroupDesc.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE
namespace Preset {
namespace {

ZCFixedString<63> SortKey(const SPresetGroupDesc& group)
{
    return ZCFixedString<63>(group.GetGroupName().c_str());
}

// A smaller number comes first. A name missing from the map ties with everything, which gives no
// consistent order; IsSortMapValid therefore requires all names before this function is chosen.
bool CustomOrder(const SPresetGroupDesc& a, const SPresetGroupDesc& b, const CPresetGroupsSorter::SortMap& map)
{
    const auto ia = map.find(SortKey(a));
    const auto ib = map.find(SortKey(b));
    if (ia == map.end() || ib == map.end())
        return false;
    return ia->second < ib->second;
}

// Groups without a path come before those with one and are ordered by name among themselves. The
// comparison is by bytes, so "Zebra" stands before "apple".
bool DefaultOrder(const SPresetGroupDesc& a, const SPresetGroupDesc& b, const CPresetGroupsSorter::SortMap&)
{
    if (!*a.c_str() && !*b.c_str())
        return std::strcmp(a.GetGroupName().c_str(), b.GetGroupName().c_str()) < 0;
    return std::strcmp(a.c_str(), b.c_str()) < 0;
}

} // namespace

const char* CPresetGroupsSorter::GetGroupOrderFileName()
{
    return "GroupOrder.xps";
}

void CPresetGroupsSorter::GetDefaultOrderCompareFunction(Comparator& comparator)
{
    comparator = &DefaultOrder;
}

// Bass, Keys, Bass, Pads give Bass 0, Keys 1 and Pads 3: the repeated name uses up number 2. A
// Group without a Name takes no number, and counting starts again at 0 in each GroupOrder element.
void CPresetGroupsSorter::GetCustomOrderSortMapFromXml(const XML::CXMLElement& top, SortMap& map)
{
    for (const XML::CXMLElement* order : top) {
        if (order == nullptr || std::strcmp(order->GetNameText(), "GroupOrder") != 0)
            continue;
        uint16_t number = 0;
        for (const XML::CXMLElement* group : *order) {
            if (group == nullptr || std::strcmp(group->GetNameText(), "Group") != 0)
                continue;
            ZCFixedString<63> name;
            if (!group->GetAttrib("Name", name))
                continue;
            map.emplace(name, number); // a name keeps its first number
            ++number;
        }
    }
}

// Adds to the map without clearing it; the caller does that. A tree that is invalid but carries no
// error code is reported as eGenericErr.
int CPresetGroupsSorter::GetCustomOrderSortMap(const FM::ZCStPath& file, const SPresetGroupDesc&, SortMap& map)
{
    return Detail::NoThrowCode([&]() -> int {
        XML::CXMLElement top;
        XML::CXMLTreeBuilder builder(top);
        const int result = builder.BuildFromFile(file);
        if (result != eNoErr)
            return result;
        int code = eNoErr;
        if (!top.IsValid(code))
            return code != eNoErr ? code : eGenericErr;
        GetCustomOrderSortMapFromXml(top, map);
        return eNoErr;
    });
}

// One sub-group missing from the file turns the custom order down for the whole group; names in
// the file without a sub-group do no harm.
bool CPresetGroupsSorter::IsSortMapValid(const SortMap& map, const SPresetGroupDesc& group)
{
    for (const SPresetGroupDesc& sub : group.GetSubGroups())
        if (map.find(SortKey(sub)) == map.end())
            return false;
    return true;
}

bool CPresetGroupsSorter::GetCustomOrderCompareFunction(Comparator& comparator, const FM::ZCStPath& folder,
                                                        const SPresetGroupDesc& group, SortMap& map)
{
    const FM::ZCStPath file(folder, GetGroupOrderFileName());
    if (!file.IsFile())
        return false;
    map.clear();
    if (GetCustomOrderSortMap(file, group, map) != eNoErr || !IsSortMapValid(map, group)) {
        // Entries may already be in the map when the check fails; the default order starts with an
        // empty one.
        map.clear();
        return false;
    }
    comparator = &CustomOrder;
    return true;
}

CPresetGroupsSorter::Comparator CPresetGroupsSorter::GetComparatorFunction(const FM::ZCStPath& folder,
                                                                           const SPresetGroupDesc& group, SortMap& map)
{
    Comparator comparator = nullptr;
    if (!GetCustomOrderCompareFunction(comparator, folder, group, map))
        GetDefaultOrderCompareFunction(comparator);
    return comparator;
}

// With fewer than two sub-groups the order file is not even looked for. Deeper levels are left
// alone, so each needs its own call.
int CPresetGroupsSorter::Sort(SPresetGroupDesc& group, const FM::ZCStPath& folder)
{
    SPresetGroupDesc::SubGroupVec& subs = group.GetSubGroups();
    if (subs.size() < 2)
        return eNoErr;
    return Detail::NoThrowCode([&] {
        SortMap map;
        const Comparator comparator = GetComparatorFunction(folder, group, map);
        // Ties (file nodes share their folder's name) go by path, so the order never depends on the folder listing.
        std::stable_sort(subs.begin(), subs.end(), [&](const SPresetGroupDesc& a, const SPresetGroupDesc& b) {
            if (comparator(a, b, map))
                return true;
            // Asking both ways round tells a tie from "b comes first"; only a tie goes on to path
            // and name.
            if (comparator(b, a, map))
                return false;
            const int byPath = std::strcmp(a.c_str(), b.c_str());
            if (byPath != 0)
                return byPath < 0;
            return std::strcmp(a.GetGroupName().c_str(), b.GetGroupName().c_str()) < 0;
        });
        return eNoErr;
    });
}

} // namespace Preset
TOLVA_END_NAMESPACE
