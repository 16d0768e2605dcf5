// Host chunks and preset files of arbitrary bytes: the first byte picks a
// chunk (as the host and the "load-preset" text command hand it over), an
// ".xps" or a ".yps" file. A chunk that was read is written again, and a
// written chunk must read again.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "files/ZCStPath.h"
#include "foundation/ZCStMemObj.h"
#include "fuzz/FuzzAlgorithm.h"
#include "presets/CPresetAPI.h"
#include "presets/model/CPresetInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;
namespace Preset = tl::Preset;

namespace {

// A named variable, because the algorithm's constructor takes the container pointer by non-const
// reference and a plain nullptr cannot bind to that.
tl::ZTResContainerType* g_noContainer = nullptr;

class Alg : public tolva_fuzz::QuietAlgorithm {
public:
    Alg() : QuietAlgorithm(tl::TolvaComponentInfo(), g_noContainer)
    {
        // The same code is passed to GetPresetList and ReadAllPresetsInfo below; change them
        // together.
        SetAlgType(tl::ZCFourCC("Fuzz"));
        AddPresetCompatibleType(tl::ZCFourCC("Othr"));
        m_Params.resize(4);
        for (auto& p : m_Params)
            p.SetScaleLin(0, 10, 0.1);
    }
};

Alg& Algorithm()
{
    static Alg* alg = new Alg;
    return *alg;
}

const std::string& Folder()
{
    static const std::string folder = [] {
        // mkdtemp replaces the X characters in place, so this must be a writable array. Its result
        // points into that array and is copied into a string before the lambda returns.
        char pattern[] = "/tmp/fuzz_preset_files.XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made)
            std::abort();
        return std::string(made);
    }();
    return folder;
}

void Chunk(const tl::CPublicAlg& alg, const uint8_t* data, size_t size)
{
    Preset::CPresetInfo preset;
    const tl::Utils::ZCStConstMemObj bytes(data, uint32_t(size));
    // A refused chunk is a normal outcome for random bytes and ends the run quietly.
    if (Preset::CPresetAPI::SetPresetChunk(alg, preset, bytes) != 0)
        return;
    std::string text;
    const int written = Preset::CPresetAPI::WritePresetInfo_XML(preset, text);
    // A failed write is accepted too; only text that was reported as written has to read back.
    if (written != 0)
        return;
    Preset::CPresetInfo again;
    const tl::Utils::ZCStConstMemObj rewritten(text.data(), uint32_t(text.size()));
    if (Preset::CPresetAPI::SetPresetChunk(alg, again, rewritten) != 0)
        std::abort(); // a chunk the library wrote must parse
    // Compares the number of preset data records, not their contents.
    if (again.GetPresetDataVec().size() != preset.GetPresetDataVec().size())
        std::abort();
}

// Stores the bytes under a fixed name and runs both list readers over the file. Mode "wb"
// truncates, so a longer earlier input leaves no tail behind.
void File(const tl::CPublicAlg& alg, const char* leaf, Preset::EPresetsFormat format, const uint8_t* data,
          size_t size)
{
    const std::string path = Folder() + "/" + leaf;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Preset::CPresetsFileInfo info{tl::FM::ZCStPath(path.c_str())};
    info.SetFormat(format);
    info.SetSection(Preset::eUserFileSection);
    Preset::PresetInfoPtrVec list;
    Preset::CPresetAPI::GetPresetList(alg, info, list, tl::ZCFourCC("Fuzz"), tl::ZCFourCC(), -1, true);
    // The vector is used again by the next reader, so the first reader's entries are released
    // before it runs.
    Preset::ClearPresetInfoPtrVec(list);
    Preset::CPresetAPI::ReadAllPresetsInfo(alg, info, list, tl::ZCFourCC("Fuzz"), true, tl::ZCFourCC(), -1);
    // The reader's return code is not consulted; the entries it delivered decide whether there is
    // something to write.
    if (!list.empty()) {
        // The list written back as a file reads again.
        const std::string out = Folder() + "/out.xps";
        // The output is written and read as ".xps" whatever the input format was, so a ".yps" list
        // crosses formats here.
        if (Preset::CPresetAPI::WritePresetsDataToFile(alg, list, tl::FM::ZCStPath(out.c_str())) == 0) {
            Preset::PresetInfoPtrVec back;
            Preset::CPresetsFileInfo outInfo{tl::FM::ZCStPath(out.c_str())};
            outInfo.SetFormat(Preset::eXPSFile);
            outInfo.SetSection(Preset::eUserFileSection);
            if (Preset::CPresetAPI::ReadAllPresetsInfo(alg, outInfo, back, tl::ZCFourCC("Fuzz"), true, tl::ZCFourCC(),
                                                       -1) != 0)
                std::abort();
            Preset::ClearPresetInfoPtrVec(back);
        }
    }
    Preset::ClearPresetInfoPtrVec(list);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An empty input has no selector byte to read. The upper limit is 1048576 bytes, selector
    // included.
    if (size == 0 || size > (1u << 20))
        return 0;
    const tl::CPublicAlg alg(&Algorithm());
    // A first byte of 5 gives 2 and so the ".yps" branch. The payload after it may be empty.
    switch (data[0] % 3) {
    case 0:
        Chunk(alg, data + 1, size - 1);
        break;
    case 1:
        File(alg, "in.xps", Preset::eXPSFile, data + 1, size - 1);
        break;
    default:
        File(alg, "in.yps", Preset::eYPSFile, data + 1, size - 1);
        break;
    }
    return 0;
}
