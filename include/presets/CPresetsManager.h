#pragma once
// The presets manager of one instance as the algorithm shell reaches it, and
// the one place where the presets layer registers how it is made.
#include "foundation/EPluginSetup.h"
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>

TOLVA_BEGIN_NAMESPACE

class CPublicAlg;
namespace FM {
class ZCStPath;
}
namespace Utils {
class ZCStMemObj;
class ZCStConstMemObj;
} // namespace Utils

namespace Preset {

class CPresetInfo;

class TOLVA_API CPresetsManager {
public:
    CPresetsManager() = default;
    CPresetsManager(const CPresetsManager&) = delete;
    CPresetsManager& operator=(const CPresetsManager&) = delete;
    virtual ~CPresetsManager();

    virtual int32_t Init(const CPublicAlg& alg) = 0;
    virtual void SetActiveSetup(EPluginSetup setup) = 0;
    virtual void CopySetup(EPluginSetup from, EPluginSetup to) = 0;
    virtual int32_t UpdatePluginSetup(CPresetInfo* preset) = 0;
    virtual int32_t GetCurrentSetupPresetChunk(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool flag) = 0;
    // The preset record of a setup (0 or 1), null when there is none.
    virtual CPresetInfo* GetSetupPresetInfo(EPluginSetup setup) = 0;
    virtual int PrepareJsonLoadMenu(nlohmann::json& reply, const CPublicAlg& alg) = 0;
    virtual int SavePresetFromHTML(const CPublicAlg& alg, const nlohmann::json& request) = 0;
    virtual int RemovePresetFromFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file) = 0;
    virtual int RenamePresetInFile(const CPublicAlg& alg, const ZCFixedString<127>& name, FM::ZCStPath file) = 0;
    virtual int SaveMenu_CopyPreset(const CPublicAlg& alg) = 0;
    virtual int LoadMenu_PastePreset(const CPublicAlg& alg) = 0;
    virtual int SaveAsDefaultPreset(const CPublicAlg& alg) = 0;
    virtual int LoadPresetToPlugin(const CPublicAlg& alg, CPresetInfo& preset, bool flag) = 0;
    virtual int GetFactoryPresetName(unsigned index, ZCFixedStringBase& name) = 0;
    virtual unsigned GetNumFactoryPresets() = 0;
    virtual int LoadFactoryPresetToPluginByName(const CPublicAlg& alg, const char* name, bool dynamic) = 0;
    virtual int LoadFactoryPresetToPluginByIndex(const CPublicAlg& alg, unsigned index) = 0;
    virtual int ReadFactoryPresetFromFile(const CPublicAlg& alg, const char* path, bool clearFirst, bool dynamic) = 0;
};

// What the presets layer gives the shell: the manager's maker, the static
// chunk operations (PreparePresetChunk, SetPresetChunk) and the road to the
// manager's GetCurrentSetupPresetChunk. Each takes the algorithm's facade.
struct TOLVA_API ZSPresetsManagerServices {
    CPresetsManager* (*Create)(const CPublicAlg& alg) = nullptr;
    int32_t (*PreparePresetChunk)(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool flag) = nullptr;
    int32_t (*SetPresetChunk)(const CPublicAlg& alg, const Utils::ZCStConstMemObj& data) = nullptr;
    int32_t (*GetCurrentSetupPresetChunk)(const CPublicAlg& alg, Utils::ZCStMemObj& memory, bool flag) = nullptr;
};

// Null (the default) leaves every algorithm without a presets manager. The
// record is copied.
TOLVA_API void SetPresetsManagerServices(const ZSPresetsManagerServices* services);
TOLVA_API const ZSPresetsManagerServices& GetPresetsManagerServices();

} // namespace Preset
TOLVA_END_NAMESPACE
