// Feeds arbitrary bytes to the edit modes' page-table outputs: the first four
// bytes are a sub-type code named by IOSubtypeNamingConvention, the rest is
// the "ProcessXML" 1001 resource of a bundle read by
// PreparePageTablesPlugIDList, whose list the two page-table writers then
// write. No crash; every name is one of the table's and fits its text; every
// descriptor has a counted process code and a short name within capacity;
// there are no more descriptors than type and code elements allow.
#include "algorithm/cALGORITHM.h"
#include "component/TolvaComponentInfo.h"
#include "editmodes/CTolvaEditModes_X.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZCFixedString.h"
#include "fuzz/FuzzAlgorithm.h"
#include "fuzz/FuzzCheck.h"
#include "xml/CXMLElement.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

using tolva_fuzz::Check;

struct Bundle {
    Bundle()
    {
        folder = std::filesystem::temp_directory_path() / ("tolva_fuzz_pages_" + std::to_string(getpid()));
        const std::filesystem::path res = folder / "Fuzz.bundle" / "Contents" / "Resources";
        std::filesystem::create_directories(res / "ProcessXML");
        std::filesystem::create_directories(folder / "Fuzz.bundle" / "Contents" / "Linux64");
        std::ofstream(res / "resource_config.yaml") << "Extensions:\n  ProcessXML: .xml\n";
        document = res / "ProcessXML" / "1001.xml";
        info.componentType = tl::ZCFourCC("TNvs");
        info.componentSubType = tl::ZCFourCC("Fuzz");
    }
    std::filesystem::path folder;
    std::filesystem::path document;
    tl::TolvaComponentInfo info;
};

struct Algorithm : tolva_fuzz::QuietAlgorithm {
    using QuietAlgorithm::QuietAlgorithm;
    // The automation manager's part is not the subject here.
    int32_t WriteDefaultPageTablesToXML(tl::XML::CXMLElement*) override { return 0; }
};

size_t Count(std::string_view text, std::string_view word)
{
    size_t n = 0;
    for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
        ++n;
    return n;
}

bool IsKnownName(const char* text)
{
    for (const char* name : {"5 to 5", "6 to 6", "5 to 6", "Mono", "Arbitrary", "Stereo", "Stereo to 5", "Stereo to 6",
                             "Mono to Stereo", "Mono to 5", "Mono to 6", "Invalid IO"})
        if (std::strcmp(text, name) == 0)
            return true;
    return false;
}

bool IsCounted(tl::ZCFourCC code)
{
    for (const char* c : {"pDPI", "raPI", "lxDS", "lxNT", "lxTI", "mxNT", "mxNS", "lxXP"})
        if (code == tl::ZCFourCC(c))
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Bundle* bundle = new Bundle;
    tl::CTolvaEditModes_X modes;

    uint32_t code = 0;
    for (size_t i = 0; i < 4 && i < size; ++i)
        code = (code << 8) | data[i];
    tl::ZCFixedString<63> name;
    Check(modes.IOSubtypeNamingConvention(tl::ZCFourCC(code), name) == 0);
    Check(IsKnownName(name.c_str()));
    tl::ZCFixedString<4> small;
    Check(modes.IOSubtypeNamingConvention(tl::ZCFourCC(code), small) == 0);
    Check(small.size() <= 4 && std::strncmp(small.c_str(), name.c_str(), small.size()) == 0);

    const size_t skip = size < 4 ? size : 4;
    const std::string_view text(reinterpret_cast<const char*>(data) + skip, size - skip);
    std::ofstream(bundle->document, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
    tl::ZTResContainerType* container = nullptr;
    if (tl::RM::OpenResContainer(tl::FM::ZCStPath((bundle->folder / "Fuzz.bundle").c_str()), 0, container) != 0)
        return 0;
    {
        Algorithm alg(bundle->info, container);
        modes.SetGUIAndAlgorithm(nullptr, &alg);
        std::vector<tl::TolvaComponentInfo> list;
        if (modes.PreparePageTablesPlugIDList(list) == 0) {
            Check(list.size() <= Count(text, "SubComponentType") * Count(text, "thng"));
            for (const tl::TolvaComponentInfo& d : list) {
                Check(IsCounted(d.componentType));
                Check(d.shortName.size() <= 63);
            }
            tl::XML::CXMLElement root("PageTables", "");
            Check(modes.WriteDefaultPageTablesPageTableLayoutsToXML(&root, list) == 0);
            Check(modes.WriteDefaultPageTablesPluginListToXML(&root, list) == 0);
            Check(root.size() == 2 && root[0]->size() == list.size());
        } else {
            Check(list.empty());
        }
        modes.SetGUIAndAlgorithm(nullptr, nullptr);
    }
    tl::RM::CloseResContainer(container);
    return 0;
}
