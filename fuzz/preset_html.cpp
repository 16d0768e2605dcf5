// Even first byte: the rest is a JSON request for the presets manager's page
// save, with every complete "fileLocation" moved below a temporary root
// (the machine and user folders are there too). Odd: link-law blocks of
// random names, types, data and descriptors read back by position; a law
// never holds more values than its block's data.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "files/ZCStPath.h"
#include "fuzz/FuzzAlgorithm.h"
#include "platform/PlatformFolders.h"
#include "presets/CPresetsManager.h"
#include "presets/model/CPresetInfo.h"
#include "presets/model/PresetParams.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;
namespace P = tl::Platform;

namespace {

tl::ZTResContainerType* g_noContainer = nullptr;

class Alg : public tolva_fuzz::QuietAlgorithm {
public:
    Alg() : QuietAlgorithm(tl::TolvaComponentInfo(), g_noContainer)
    {
        SetAlgName("Fuzz");
        SetAlgType(tl::ZCFourCC("FzFz"));
        m_Params.resize(4);
        for (auto& p : m_Params)
            p.SetScaleLin(0, 10, 0.1);
    }
};

// Redirects the machine and user folders into one temporary directory. It is constructed before
// Save creates its algorithm, so the presets manager is obtained with the overrides already in
// place.
struct Root {
    std::string path;
    std::string files;
    Root()
    {
        char pattern[] = "/tmp/tolva-fuzz-html-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made == nullptr)
            std::abort();
        path = made;
        // Only the name is fixed here; Save creates this directory for each request and removes it
        // again.
        files = path + "/files";
        P::SetMachineFolderRoot(path.c_str());
        const P::EFolder user[] = {P::EFolder::eUserRoamingAppData, P::EFolder::eUserLocalAppData,
                                   P::EFolder::eUserCache,          P::EFolder::eUserDesktop,
                                   P::EFolder::eUserProfile,        P::EFolder::eTemporary};
        for (P::EFolder folder : user) {
            // The enum value in the name gives each folder its own directory.
            const std::string text = path + "/user" + std::to_string(int(folder));
            std::filesystem::create_directories(text);
            P::SetFolderOverride(folder, text.c_str());
        }
    }
};

struct Reader {
    const uint8_t* p;
    size_t n;
    // Returns 0 once the input is used up, so decoding can always run to its end.
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    // The first byte gives the length, 0 to most: with most = 96, a byte of 200 asks for 200 % 97
    // = 6 characters. The text is shorter if the input ends first.
    std::string Text(size_t most)
    {
        std::string s;
        for (size_t k = Byte() % (most + 1); k > 0 && n > 0; --k)
            s.push_back(char(Byte()));
        return s;
    }
};

void Save(const Root& root, const uint8_t* data, size_t size)
{
    // One algorithm serves all requests, so its presets manager keeps its state from one input to
    // the next.
    static Alg alg;
    tl::Preset::CPresetsManager* manager = alg.GetPresetsManager();
    if (manager == nullptr)
        return;
    // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
    nlohmann::json request = nlohmann::json::parse(data, data + size, nullptr, false);
    if (request.is_discarded())
        return;
    if (request.is_object()) {
        const auto it = request.find("fileLocation");
        if (it != request.end() && it->is_string()) {
            const std::string given = it->get<std::string>();
            // Since the given path starts with a slash, plain joining works: "/a/b/p" becomes the
            // files directory followed by "/a/b/p". Relative and empty values stay as they came.
            if (!given.empty() && given.front() == '/')
                *it = root.files + given;
        }
    }
    std::error_code ignored;
    // Gives requests an existing nested directory to name. The whole tree is removed after the
    // save, so files written there do not reach the next input.
    std::filesystem::create_directories(root.files + "/a/b", ignored);
    manager->SavePresetFromHTML(tl::CPublicAlg(&alg), request);
    std::filesystem::remove_all(root.files, ignored);
}

void LinkLaws(Reader& in)
{
    namespace Preset = tl::Preset;
    Preset::CPresetInfo preset;
    auto* record = new Preset::sPresetData;
    record->m_Setup = tl::EPluginSetup(int(in.Byte() % 3) - 1);
    preset.SetPresetData(record);
    const int blocks = in.Byte() % 4;
    for (int b = 0; b < blocks; ++b) {
        const bool law = in.Byte() % 4 != 0;
        int type = in.Byte() % 8;
        // Random bytes are not passed off as an XML object; that type is replaced by a buffer of
        // doubles.
        if (type == Preset::eXMLObject)
            type = Preset::eBufferDouble;
        const std::string bytes = in.Text(96);
        // Ranges over -1 to 4, as does position below, so lookups both hit and miss. Two blocks
        // may share a tag.
        const int32_t tag = int32_t(in.Byte() % 6) - 1;
        preset.AddPluginSpecifcData(bytes.data(), uint32_t(bytes.size()), law ? "Source/Target States" : "Other", tag,
                                    Preset::EPluginSpecificDataTypes(type), tl::eSetupA);
        // Each descriptor is left out for one byte value in four, so laws with missing parts are
        // tried as well.
        for (const char* name : {"NumPoints", "source_parameter", "target_parameter"}) {
            if (in.Byte() % 4 != 0)
                preset.AddPluginSpecifcDescriptor_Tag(tag, name, in.Text(24).c_str(), tl::eSetupA);
        }
    }
    const int32_t position = int32_t(in.Byte() % 6) - 1;
    Preset::LinkLawsVec laws;
    // The setup asked for varies, while the blocks were all added under eSetupA.
    Preset::LoadLinklawFromPreset(preset, position, tl::EPluginSetup(int(in.Byte() % 3) - 1), laws);
    for (const Preset::LinkLawsConn& l : laws) {
        if (l.m_SourceStates.size() != l.m_TargetStates.size())
            std::abort();
        const Preset::sPluginSpecific* block = preset.FindPluginSpecific_Index(position, tl::eSetupA);
        // Source and target values together must fit in the block: three states on each side need
        // 2 * 3 * 8 = 48 bytes. Compressed blocks are excluded because their stored size is not
        // that of the decoded values.
        if (block != nullptr && block->GetDataType() != Preset::eCompressedBase64 &&
            2 * l.m_SourceStates.size() * sizeof(double) > block->GetDataSize())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Root root;
    if (size < 1)
        return 0;
    if (data[0] % 2 == 0)
        Save(root, data + 1, size - 1);
    else {
        Reader in{data + 1, size - 1};
        LinkLaws(in);
    }
    return 0;
}
