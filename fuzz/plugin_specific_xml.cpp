// Arbitrary XML read as a "PluginSpecific" element with data loading on (its data and cache files
// inside a private folder), then every output form into small and large buffers. Nothing may be
// written outside the folder, and nothing may crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/sPluginSpecific.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

using namespace tlTolvaV10_0_4_15;

namespace {

const std::string& Folder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/tolva_fuzz_ps_XXXXXX";
        const char* made = ::mkdtemp(pattern);
        if (!made)
            std::abort();
        const std::string dir = made;
        // The caches go below the folder too.
        ::setenv("XDG_CACHE_HOME", (dir + "/cache").c_str(), 1);
        return dir;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::string& dir = Folder();
    ::mkdir((dir + "/presets").c_str(), 0700);
    if (FILE* f = std::fopen((dir + "/presets/P.xps").c_str(), "w"))
        std::fclose(f);
    if (FILE* f = std::fopen((dir + "/presets/P.d.data").c_str(), "w")) {
        std::fputs("1\n2.5\n-3\n", f);
        std::fclose(f);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    XML::CXMLElement root;
    XML::CXMLTreeBuilder builder(root);
    if (builder.BuildFromSingleBuffer(reinterpret_cast<const char*>(data), size) != 0)
        return 0;

    Preset::CPresetInfo preset{Preset::CPresetsFileInfo{FM::ZCStPath((Folder() + "/presets/P.xps").c_str())}};
    auto* record = new Preset::sPresetData;
    preset.SetPresetData(record);
    auto* block = new Preset::sPluginSpecific;
    record->m_PluginSpecific.push_back(block);
    block->SetCacheFilePath(preset);
    block->SetLoadData(true);
    block->ReadFromXMLWithStatus(&root);

    XML::CXMLElement* element = nullptr;
    Preset::CPresetInfo::GetPluginSpecificData(block, element);
    ZCFixedString<15> shortText;
    ZCFixedString<1023> longText;
    Preset::CPresetInfo::GetPluginSpecificData(block, shortText);
    Preset::CPresetInfo::GetPluginSpecificData(block, longText);
    Utils::ZCStMemObj memory;
    Preset::CPresetInfo::GetPluginSpecificData(block, memory);
    for (uint32_t n : {0u, 3u, 64u, 70000u}) {
        std::vector<char> buffer(n + 1);
        for (auto e : {Preset::eNoEndianityCorrection, Preset::eSwapEndianity})
            Preset::CPresetInfo::GetPluginSpecificData(block, buffer.data(), n, e);
    }

    // Copies and a write back into an element (data files stay in the folder).
    Preset::CPresetInfo copy(preset);
    XML::CXMLElement out("PluginSpecific", "");
    int status = 0;
    block->WriteToXMLWithStatus(&out, status);
    return 0;
}
