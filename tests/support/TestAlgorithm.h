#pragma once
// A plug-in algorithm for tests: its pure hooks answer scripted chains, and
// every hook it overrides appends its name to a shared event list, so tests
// see the order of the life cycle.
#include "algorithm/cALGORITHM.h"

#include <functional>
#include <string>
#include <vector>

namespace tolva_test {

class TestAlgorithm : public TOLVA_NAMESPACE::cALGORITHM {
public:
    using Chain = TOLVA_NAMESPACE::ZTBufferChain;

    TestAlgorithm(const TOLVA_NAMESPACE::TolvaComponentInfo& info, TOLVA_NAMESPACE::ZTResContainerType*& container)
        : cALGORITHM(info, container)
    {
    }

    std::vector<std::string> events;
    // Build the chains the pure hooks answer; null answers no chain.
    std::function<Chain*(TestAlgorithm&)> initAlgChain;
    std::function<Chain*(TestAlgorithm&)> updateAlgChain;
    int32_t finishCreateResult = 0;

    Chain* UpdateParamSelf(uint32_t) override { return Note("UpdateParamSelf"), nullptr; }
    Chain* UpdateAlgSelf() override
    {
        Note("UpdateAlgSelf");
        return updateAlgChain ? updateAlgChain(*this) : nullptr;
    }
    Chain* InitAlgSelf() override
    {
        Note("InitAlgSelf");
        return initAlgChain ? initAlgChain(*this) : nullptr;
    }
    int32_t UpdateDisplaySelf(uint32_t) override { return 0; }
    bool GetInitialStatesSelf(uint8_t*) override { return false; }

    int32_t FinishCreateSelf() override
    {
        Note("FinishCreateSelf");
        return finishCreateResult;
    }
    int32_t InitDataSelf() override { return Note("InitDataSelf"), 0; }
    int32_t InitInstanceDataSelf() override { return Note("InitInstanceDataSelf"), 0; }
    void InitProcessCodeSelf() override { Note("InitProcessCodeSelf"); }
    void AdjustProcessCodeDescriptionsSelf() override { Note("AdjustProcessCodeDescriptionsSelf"); }
    void DisposeSelf() override { Note("DisposeSelf"); }
    void StartRedisReporting() override { Note("StartRedisReporting"); }
    void StopRedisReporting() override { Note("StopRedisReporting"); }
    void InitExportItemMapSelf() override { Note("InitExportItemMapSelf"); }
    int32_t SetExecCallBackSelf(TOLVA_NAMESPACE::ZTExecCallBack, intptr_t) override
    {
        return Note("SetExecCallBackSelf"), 0;
    }
    TOLVA_NAMESPACE::ZCLinkGroups* InstantiateSpecificLinkGroupSelf() override
    {
        Note("InstantiateSpecificLinkGroupSelf");
        return cALGORITHM::InstantiateSpecificLinkGroupSelf();
    }

    // Public views of protected parts for tests.
    using cALGORITHM::m_GUI;
    using cALGORITHM::m_IsNative;
    using cALGORITHM::m_OptionWord;
    using cALGORITHM::m_Params;
    using cALGORITHM::m_PendingMeterChain;
    using cALGORITHM::m_PendingMeterChainLast;
    using cALGORITHM::m_ProcessActive;
    using cALGORITHM::m_SideChainState;
    using cALGORITHM::ReadAlgXML;
    using cALGORITHM::ResetAllmembers;

private:
    void Note(const char* name) { events.emplace_back(name); }
};

} // namespace tolva_test
