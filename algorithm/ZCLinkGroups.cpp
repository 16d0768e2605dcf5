#include "algorithm/ZCLinkGroups.h"

TOLVA_BEGIN_NAMESPACE

ZCLinkGroups::Listener::~Listener() = default;
ZCLinkGroups::ZCLinkGroups() = default;
ZCLinkGroups::~ZCLinkGroups() = default;

int ZCLinkGroups::FinishCreate(Listener* listener)
{
    m_Listener = listener;
    return 0;
}

TOLVA_END_NAMESPACE
