// The group-order reader on arbitrary documents: every numbered name is the
// name of a "Group" of a "GroupOrder" element, its number below that
// element's count of named groups; sorting groups by the file's order keeps
// every group and puts numbered ones in their order.
#include "files/ZCStFile.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzCheck.h"
#include "presets/model/SPresetGroupDesc.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace tlTolvaV10_0_4_15;

namespace {

using tolva_fuzz::Check;

const std::string& Folder()
{
    static const std::string folder = [] {
        std::string f = "/tmp/fuzz_group_order_" + std::to_string(getpid());
        Check(FM::CreateFolder(FM::ZCStPath(f.c_str())) == 0 || FM::ZCStPath(f.c_str()).IsFolder());
        return f;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* doc = reinterpret_cast<const char*>(data);
    XML::CXMLElement top;
    XML::CXMLTreeBuilder builder(top);
    if (builder.BuildFromSingleBuffer(doc, size) != 0)
        return 0;
    Preset::CPresetGroupsSorter::SortMap map;
    Preset::CPresetGroupsSorter::GetCustomOrderSortMapFromXml(top, map);
    size_t largest = 0;
    for (const XML::CXMLElement* order : top) {
        if (std::strcmp(order->GetNameText(), "GroupOrder") != 0)
            continue;
        size_t named = 0;
        for (const XML::CXMLElement* group : *order) {
            ZCFixedString<63> name;
            if (std::strcmp(group->GetNameText(), "Group") == 0 && group->GetAttrib("Name", name)) {
                ++named;
                Check(map.count(name) == 1);
            }
        }
        largest = named > largest ? named : largest;
    }
    for (const auto& entry : map)
        Check(entry.second < largest || largest > 0xFFFF);

    // The same document as a folder's order file, over groups named after its names.
    FILE* file = std::fopen((Folder() + "/GroupOrder.xps").c_str(), "wb");
    Check(file != nullptr);
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Preset::SPresetGroupDesc parent;
    for (const auto& entry : map) {
        Preset::SPresetGroupDesc group;
        group.SetGroupName(entry.first.c_str());
        parent.AddSubGroup(group);
    }
    const size_t count = parent.GetSubGroups().size();
    Check(Preset::CPresetGroupsSorter::Sort(parent, FM::ZCStPath(Folder().c_str())) == 0);
    Check(parent.GetSubGroups().size() == count);
    for (size_t i = 1; i < count; ++i) {
        const auto a = map.find(ZCFixedString<63>(parent.GetSubGroups()[i - 1].GetGroupName().c_str()));
        const auto b = map.find(ZCFixedString<63>(parent.GetSubGroups()[i].GetGroupName().c_str()));
        Check(a != map.end() && b != map.end() && a->second <= b->second);
    }
    return 0;
}
