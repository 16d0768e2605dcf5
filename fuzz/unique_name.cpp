// The next unique preset name on arbitrary names and lists: it ends, the
// result is in no preset of the list, at most 127 bytes, and valid UTF-8
// when the name was.
#include "fuzz/FuzzCheck.h"
#include "presets/CPresetsManager.h"
#include "presets/model/CPresetInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace tlTolvaV10_0_4_15;

namespace {

using tolva_fuzz::Check;

bool IsUtf8(const std::string& s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

} // namespace

// The input: the name, then the list's names, separated by newlines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t at = text.find('\n');
    const std::string name = text.substr(0, at);
    Preset::PresetInfoPtrVec list;
    while (at != std::string::npos && list.size() < 4096) {
        const std::size_t next = text.find('\n', at + 1);
        list.push_back(new Preset::CPresetInfo);
        list.back()->SetPresetName(text.substr(at + 1, next == std::string::npos ? next : next - at - 1).c_str());
        at = next;
    }
    ZCFixedString<1023> in(name.c_str());
    ZCFixedString<127> out;
    Check(Preset::CPresetsManager::CreateNextUniqueName(in, list, out) == 0);
    const std::string result(out.c_str(), out.size());
    Check(!result.empty() && result.size() <= 127);
    Check(Preset::CPresetsManager::IsPresetNameUnique(out, list));
    if (IsUtf8(std::string(in.c_str(), in.size())))
        Check(IsUtf8(result));
    Preset::ClearPresetInfoPtrVec(list);
    return 0;
}
