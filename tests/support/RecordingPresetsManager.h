/*
 * Lets a test script the answers of the presets subsystem and read back one log of what was
 * called. The scope publishes itself through Current() and installs service functions that look it
 * up there. Create hands out a manager that writes to the scope's own log, so service calls and
 * manager calls appear in the order they happened. Only one PresetsServicesScope may live at a
 * time, because Current() holds a single pointer that the destructor clears.
 */
#pragma once
// A presets manager for shell tests: records what the shell asks, answers
// scripted codes, and installs itself through the presets services for the
// life of a scope.
#include "algorithm/CPublicAlg.h"
#include "algorithm/cALGORITHM.h"
#include "foundation/ZCStMemObj.h"
#include "presets/CPresetsManager.h"
#include "presets/model/CPresetInfo.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tolva_test {

// Logged calls are stored as the method name followed by its numeric arguments, such as "CopySetup
// 0 1". The preset file, menu and factory methods answer 0 and leave no entry.
class RecordingPresetsManager : public TOLVA_NAMESPACE::Preset::CPresetsManager {
public:
    using CPublicAlg = TOLVA_NAMESPACE::CPublicAlg;
    using EPluginSetup = TOLVA_NAMESPACE::EPluginSetup;
    using CPresetInfo = TOLVA_NAMESPACE::Preset::CPresetInfo;

    // Borrowed from the creator. It must outlive the manager, since even the destructor writes to
    // it.
    std::vector<std::string>& calls;
    CPresetInfo setupPresets[2];
    int32_t updateResult = 0;
    int32_t initResult = 0;
    // The algorithm of the facade Init was given.
    const TOLVA_NAMESPACE::cALGORITHM* initAlgorithm = nullptr;

    explicit RecordingPresetsManager(std::vector<std::string>& log) : calls(log) {}
    ~RecordingPresetsManager() override { calls.push_back("~manager"); }

    int32_t Init(const CPublicAlg& alg) override
    {
        calls.push_back("Init");
        // Kept as an address for the test to compare; it says nothing about how long the algorithm
        // lives.
        initAlgorithm = alg.Algorithm();
        return initResult;
    }
    void SetActiveSetup(EPluginSetup s) override { calls.push_back("SetActiveSetup " + std::to_string(s)); }
    void CopySetup(EPluginSetup a, EPluginSetup b) override
    {
        calls.push_back("CopySetup " + std::to_string(a) + " " + std::to_string(b));
    }
    // The comma operator logs the call first and then yields the scripted code.
    int32_t UpdatePluginSetup(CPresetInfo*) override { return calls.push_back("UpdatePluginSetup"), updateResult; }
    int32_t GetCurrentSetupPresetChunk(const CPublicAlg&, TOLVA_NAMESPACE::Utils::ZCStMemObj&, bool) override
    {
        return 0;
    }
    // Only setups 0 and 1 have storage here; another value gets null instead of an address past
    // the array.
    CPresetInfo* GetSetupPresetInfo(EPluginSetup s) override { return s == 0 || s == 1 ? &setupPresets[s] : nullptr; }
    int PrepareJsonLoadMenu(nlohmann::json&, const CPublicAlg&) override { return 0; }
    int SavePresetFromHTML(const CPublicAlg&, const nlohmann::json&) override { return 0; }
    int RemovePresetFromFile(const CPublicAlg&, const TOLVA_NAMESPACE::ZCFixedString<127>&,
                             TOLVA_NAMESPACE::FM::ZCStPath) override
    {
        return 0;
    }
    int RenamePresetInFile(const CPublicAlg&, const TOLVA_NAMESPACE::ZCFixedString<127>&,
                           TOLVA_NAMESPACE::FM::ZCStPath) override
    {
        return 0;
    }
    int SaveMenu_CopyPreset(const CPublicAlg&) override { return 0; }
    int LoadMenu_PastePreset(const CPublicAlg&) override { return 0; }
    int SaveAsDefaultPreset(const CPublicAlg&) override { return 0; }
    int LoadPresetToPlugin(const CPublicAlg&, CPresetInfo&, bool) override { return 0; }
    int GetFactoryPresetName(unsigned, TOLVA_NAMESPACE::ZCFixedStringBase&) override { return 0; }
    unsigned GetNumFactoryPresets() override { return 0; }
    int LoadFactoryPresetToPluginByName(const CPublicAlg&, const char*, bool) override { return 0; }
    int LoadFactoryPresetToPluginByIndex(const CPublicAlg&, unsigned) override { return 0; }
    int ReadFactoryPresetFromFile(const CPublicAlg&, const char*, bool, bool) override { return 0; }
};

// Installs services whose manager is a RecordingPresetsManager; the static
// chunk operations answer the scripted code and bytes. The chunk "loads" a
// preset by handing the algorithm the scripted preset.
struct PresetsServicesScope {
    // The static sits inside an inline function, so every source file that includes this header
    // shares the same pointer.
    static PresetsServicesScope*& Current()
    {
        static PresetsServicesScope* current = nullptr;
        return current;
    }
    std::vector<std::string> calls;
    // The manager created last. The scope does not delete it and does not clear this pointer when
    // it is destroyed, so use it only while its owner keeps it alive.
    RecordingPresetsManager* manager = nullptr;
    bool createNothing = false;
    int32_t initResult = 0; // the new manager's answer to Init
    int32_t prepareResult = 0;
    std::string prepareBytes;
    int32_t setResult = 0;
    std::string setBytes;
    // Differs from the 0 that the other results start with, so a test can tell that this very code
    // was passed on.
    int32_t currentSetupResult = 7;
    std::string currentSetupBytes = "cur";
    // When set, SetPresetChunk returns the algorithm's own load result and setResult is not used.
    TOLVA_NAMESPACE::Preset::CPresetInfo* chunkPreset = nullptr;

    PresetsServicesScope()
    {
        namespace tl = TOLVA_NAMESPACE;
        // The service functions capture nothing and find their scope here, so this is set before
        // they are installed.
        Current() = this;
        tl::Preset::ZSPresetsManagerServices s;
        s.Create = [](const tl::CPublicAlg&) -> tl::Preset::CPresetsManager* {
            auto* self = Current();
            self->calls.push_back("Create");
            // The request is already logged by now, so a test can tell a refused creation from one
            // that was not asked for.
            if (self->createNothing)
                return nullptr;
            self->manager = new RecordingPresetsManager(self->calls);
            // Copied at creation: changing the scope's initResult later affects only managers made
            // after that.
            self->manager->initResult = self->initResult;
            return self->manager;
        };
        s.PreparePresetChunk = [](const tl::CPublicAlg&, tl::Utils::ZCStMemObj& m, bool) -> int32_t {
            auto* self = Current();
            self->calls.push_back("PreparePresetChunk");
            // The scripted code is returned whether or not bytes were appended, so a test can pair
            // an error with data or success with an empty chunk.
            if (!self->prepareBytes.empty())
                m.Append(self->prepareBytes.data(), uint32_t(self->prepareBytes.size()));
            return self->prepareResult;
        };
        s.SetPresetChunk = [](const tl::CPublicAlg& alg, const tl::Utils::ZCStConstMemObj& d) -> int32_t {
            auto* self = Current();
            self->calls.push_back("SetPresetChunk");
            // Taken with an explicit length, so zero bytes inside the chunk survive. This happens
            // before the preset branch, so the bytes are on record in both cases.
            self->setBytes.assign(d.GetPtr(), d.GetPtrSize());
            if (self->chunkPreset != nullptr)
                return alg.Algorithm()->LoadFromPreset(self->chunkPreset, true);
            return self->setResult;
        };
        s.GetCurrentSetupPresetChunk = [](const tl::CPublicAlg&, tl::Utils::ZCStMemObj& m, bool) -> int32_t {
            auto* self = Current();
            self->calls.push_back("GetCurrentSetupPresetChunk");
            m.Append(self->currentSetupBytes.data(), uint32_t(self->currentSetupBytes.size()));
            return self->currentSetupResult;
        };
        tl::Preset::SetPresetsManagerServices(&s);
    }
    ~PresetsServicesScope()
    {
        // Put back before Current() is cleared, so the functions that depend on it are no longer
        // installed when it becomes null.
        TOLVA_NAMESPACE::Preset::SetPresetsManagerServices(&previous);
        Current() = nullptr;
    }

private:
    // The default initializer runs before the constructor body, so this holds the services found
    // on entry and not the ones the scope installs.
    TOLVA_NAMESPACE::Preset::ZSPresetsManagerServices previous = TOLVA_NAMESPACE::Preset::GetPresetsManagerServices();
};

// Leaves algorithms without a presets manager for the life of a scope.
struct NoPresetsServicesScope {
    NoPresetsServicesScope() { TOLVA_NAMESPACE::Preset::SetPresetsManagerServices(nullptr); }
    ~NoPresetsServicesScope() { TOLVA_NAMESPACE::Preset::SetPresetsManagerServices(&previous); }
    NoPresetsServicesScope(const NoPresetsServicesScope&) = delete;
    NoPresetsServicesScope& operator=(const NoPresetsServicesScope&) = delete;

private:
    // Read before the constructor body installs null, which is why the destructor can bring the
    // earlier services back.
    TOLVA_NAMESPACE::Preset::ZSPresetsManagerServices previous = TOLVA_NAMESPACE::Preset::GetPresetsManagerServices();
};

} // namespace tolva_test
