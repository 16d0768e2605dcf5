// Arbitrary keys through the named values (text, information, binary reads
// and sets of several sizes) and arbitrary bytes and JSON through the preset
// browser's request handler and its web-view callback. Folders point into a
// private temporary root, so no file outside it can be touched.
#include "algorithm/cALGORITHM.h"
#include "fuzz/FuzzAlgorithm.h"
#include "platform/PlatformFolders.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace tl = TOLVA_NAMESPACE;

namespace {

// The first byte chooses between the named values, the browser's request handler and its callback,
// and the rest is the text they get. LLVMFuzzerInitialize runs before any input and points the
// folders into a fresh root, so the algorithm that Shared builds on first use already sees them.
// That algorithm is then kept, so values set by one input can still be there for the next.
class FuzzAlgorithm : public tolva_fuzz::QuietAlgorithm {
public:
    using QuietAlgorithm::QuietAlgorithm;
    // Keys that begin with g are answered with themselves and others with null, so lookups meet
    // both outcomes. An empty key gives null.
    const char* GetGenericValueSelf(const char* key) override { return key[0] == 'g' ? key : nullptr; }
    using cALGORITHM::m_Params;
};

struct Rig {
    Rig()
    {
        alg = std::make_unique<FuzzAlgorithm>(info, container);
        for (int i = 0; i < 4; ++i) {
            alg->m_Params.emplace_back();
            alg->m_Params.back().SetScaleLin(-144.0, 12.0, 0.1);
        }
        // The export items are set up once the four parameters are in place.
        alg->InitExportItemMap();
    }
    tl::TolvaComponentInfo info;
    tl::ZTResContainerType* container = nullptr;
    std::unique_ptr<FuzzAlgorithm> alg;
};

Rig& Shared()
{
    static Rig rig;
    return rig;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a string literal.
    static char root[] = "/tmp/tolva-fuzz-values-XXXXXX";
    if (mkdtemp(root) == nullptr)
        std::abort();
    const std::string base(root);
    // Each variable gets a folder of its own name below the root, and the 1 replaces a value
    // inherited from the user's environment.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DESKTOP_DIR", "TMPDIR"})
        setenv(name, (base + "/" + name).c_str(), 1);
    tl::Platform::SetMachineFolderRoot((base + "/machine").c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Rig& rig = Shared();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
    case 0: {
        tl::ZCFixedString<511> out;
        rig.alg->GetPluginValueStr(text.c_str(), out);
        tl::ZCFixedString<63> type;
        unsigned bytes = 0;
        rig.alg->GetPluginValueInfo(text.c_str(), type, bytes);
        // The reported size is used only if it is below 600, and otherwise 0 is passed: 599 is
        // asked for as it is, 600 becomes 0. No read is told of more room than the buffer has.
        unsigned char buffer[600];
        for (size_t n : {size_t(0), size_t(1), size_t(4), size_t(bytes < sizeof buffer ? bytes : 0), size_t(64)})
            rig.alg->GetPluginValueBinary(text.c_str(), buffer, n);
        // Only the first equals sign separates, so "a=b=c" sets key "a" to "b=c".
        const size_t split = text.find('=');
        if (split != std::string::npos) {
            const std::string key = text.substr(0, split), value = text.substr(split + 1);
            rig.alg->SetPluginValueStr(key.c_str(), value.c_str());
            // The binary form gets the length and so keeps zero bytes, at which the text form
            // above ends.
            rig.alg->SetPluginValueBinary(key.c_str(), value.data(), value.size());
        }
        break;
    }
    case 1: {
        std::string reply, action;
        rig.alg->browser_base_search_entry_impl(text, reply, action);
        break;
    }
    default: {
        std::string third;
        // The callback is static and receives the instance as an integer, so the algorithm must
        // still be alive at this call.
        tl::cALGORITHM::browser_local_search_entry(reinterpret_cast<intptr_t>(rig.alg.get()), text, third);
        break;
    }
    }
    return 0;
}
