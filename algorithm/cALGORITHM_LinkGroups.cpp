// The shell's side of the link groups: the linking pass of a parameter
// change and the pass-throughs to the groups.
#include "algorithm/cALGORITHM.h"

// Moves the linked members when one parameter changes and gathers their update buffers into one
// chain for the caller. The other methods mostly forward to m_LinkGroups, and without groups they
// do nothing or report the parameter as unlinked.
TOLVA_BEGIN_NAMESPACE

ZTBufferChain* cALGORITHM::LinkFromParam(uint32_t index)
{
    if (m_Params[index].GetLinkGroups().empty())
        return nullptr;
    m_LinkGroups->LinkParams(index, true);
    // A member's hook may change parameters itself: walk a copy.
    const std::vector<unsigned> moved = m_LinkGroups->GetMovedParams();
    ZTBufferChain* chain = nullptr;
    // The parameter that started the change is left out: index 5 with moved members 2, 5 and 7
    // updates 2 and 7.
    for (unsigned member : moved)
        if (member != index && IsParamIndex(member))
            chain = JoinChains(chain, UpdateParamSelf(member));
    return chain;
}

// Null counts as an empty chain, so the result is null only if both are. After a failed join,
// first has been sent and freed here, and the caller may go on only with the returned chain.
ZTBufferChain* cALGORITHM::JoinChains(ZTBufferChain* first, ZTBufferChain* second)
{
    if (first == nullptr || second == nullptr)
        return first != nullptr ? first : second;
    ZTBufferChain* joined = ChainBufs(first, second);
    if (joined != nullptr)
        return joined;
    // The host could not join them: what was gathered goes now.
    SendAndFreeBuffers(first, eExecSendBuffers, true);
    return second;
}

void cALGORITHM::LinkParams(uint32_t index, bool firstCall)
{
    if (m_LinkGroups != nullptr && IsParamIndex(index))
        m_LinkGroups->LinkParams(index, firstCall);
}

void cALGORITHM::EqualizeAllAbsoluteControls(uint32_t index)
{
    if (m_LinkGroups != nullptr)
        m_LinkGroups->EqualizeAllAbsoluteControls(index);
}

void cALGORITHM::UpdateLinkGroupsLastValues(uint32_t index, EPluginSetup setup)
{
    if (m_LinkGroups != nullptr)
        m_LinkGroups->UpdateLastValues(index, setup);
}

bool cALGORITHM::IsLinkGroupEnabled(uint32_t index, int group) const
{
    return m_LinkGroups != nullptr && m_LinkGroups->IsLinkGroupEnabled(index, group);
}

void cALGORITHM::AdjustLinkGroupsToCurrentGuiControls()
{
    if (m_LinkGroups != nullptr)
        m_LinkGroups->AdjustLinkGroupsToCurrentGuiControls();
}

std::vector<int> cALGORITHM::GetParamLinkGroups(uint32_t index) const
{
    bool linked = false;
    return GetParamLinkGroups(index, linked);
}

std::vector<int> cALGORITHM::GetParamLinkGroups(uint32_t index, bool& linked) const
{
    // Cleared first, so the early return for a bad index or missing groups also leaves a defined
    // answer.
    linked = false;
    if (m_LinkGroups == nullptr || !IsParamIndex(index))
        return {};
    linked = m_LinkGroups->IsParamInLinkedMode(index);
    return m_Params[index].GetLinkGroups();
}

TOLVA_END_NAMESPACE
