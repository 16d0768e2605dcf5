// Loads presets of random records into an algorithm of a few parameters:
// counts against vector sizes, NaN and huge values, setups 0..9, marks 0..3.
// No crash, and every state stays within 0..1000.
#include "algorithm/cALGORITHM.h"
#include "presets/model/CPresetInfo.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace tl = TOLVA_NAMESPACE;

namespace {

tl::ZTResContainerType* g_noContainer = nullptr;

// Stubs out the update and init hooks with null chains, so loading a preset leaves no buffers from
// them to free.
class Alg : public tl::cALGORITHM {
public:
    Alg() : cALGORITHM(tl::TolvaComponentInfo(), g_noContainer)
    {
        m_Params.resize(6);
        for (size_t i = 0; i < m_Params.size(); ++i) {
            // Parameters 2 and 5 become four-state toggles and the other four linear, so both
            // scales meet the random values.
            if (i % 3 == 2)
                m_Params[i].SetScaleToggle(4);
            else
                m_Params[i].SetScaleLin(-10, 10, 0.1);
        }
    }
    tl::ZTBufferChain* UpdateParamSelf(uint32_t) override { return nullptr; }
    tl::ZTBufferChain* UpdateAlgSelf() override { return nullptr; }
    tl::ZTBufferChain* InitAlgSelf() override { return nullptr; }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }
    const std::vector<tl::sCONTROL_PARAM>& Params() const { return m_Params; }
};

struct Reader {
    const uint8_t* p;
    size_t n;
    uint8_t Byte() { return n ? (--n, *p++) : 0; }
    // Joins four bytes, highest first: 00 00 03 E8 is 1000. The shift is done unsigned to avoid
    // signed overflow, and missing bytes count as 0.
    int32_t Int()
    {
        int32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v = int32_t(uint32_t(v) << 8 | Byte());
        return v;
    }
    // Half of the remainders give NaN, infinity or 1e300. The rest give thousandths, up to about
    // 2147483 in either direction.
    double Double()
    {
        switch (Byte() % 6) {
        case 0:
            return std::numeric_limits<double>::quiet_NaN();
        case 1:
            return std::numeric_limits<double>::infinity();
        case 2:
            return 1e300;
        default:
            return double(Int()) / 1000.0;
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader in{data, size};
    Alg alg;
    tl::Preset::CPresetInfo preset;
    const int records = in.Byte() % 4;
    for (int r = 0; r < records; ++r) {
        auto* record = new tl::Preset::sPresetData();
        // Ranges from -1 to 9.
        record->m_Setup = static_cast<tl::EPluginSetup>(int(in.Byte() % 11) - 1);
        record->m_DataType = in.Byte() % 5;
        // Drawn independently of the three vector lengths below, so the count can disagree with
        // them and exceed the algorithm's six parameters.
        record->m_NumParameters = in.Byte() % 10;
        record->m_LoadParams = in.Byte() % 2;
        for (int i = in.Byte() % 10; i > 0; --i)
            record->m_RealWorldValues.push_back(in.Double());
        // The remainder keeps its sign, so states run from -3499 to 2499, well outside the range
        // checked at the end.
        for (int i = in.Byte() % 10; i > 0; --i)
            record->m_States.push_back(in.Int() % 3000 - 500);
        for (int i = in.Byte() % 10; i > 0; --i)
            record->m_ValueFlags.push_back(in.Byte() % 4);
        preset.SetPresetData(record);
    }
    const char* setups[] = {"SETUP_A", "SETUP_B", "CURRENT", ""};
    preset.SetActiveSetup(setups[in.Byte() % 4]);
    preset.SetVST24SideChainActive(int8_t(in.Byte()));
    alg.LoadFromPreset(&preset, in.Byte() % 2);
    // Checks both stored states of each parameter. The range test is negated as a whole, so a
    // value that compares false with everything, as NaN does, would abort too.
    for (const auto& p : alg.Params())
        for (int s : {0, 1})
            if (!(p.m_dState[s] >= 0 && p.m_dState[s] <= 1000))
                std::abort();
    return 0;
}
