// The graph data of the automation controls as one graphic stream.
#include "algorithm/cALGORITHM.h"

#include "foundation/ZTErrName.h"
#include "graphicstream/ZCGraphicStreamBinaryWriter.h"

#include <algorithm>
#include <cstring>

TOLVA_BEGIN_NAMESPACE

int32_t cALGORITHM::GetGraphDataAsGraphicStream(tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    // A zero rectangle, the signature 1, 0 and the short name's first 64
    // characters as the stream's name.
    SGSStream head;
    const char* name = m_CD.shortName.c_str();
    std::memcpy(head.name, name, std::min(std::strlen(name), sizeof head.name));
    tlGS::ZCStGSStreamStructWriter stream(writer, head);
    if (m_Automation != nullptr)
        for (int32_t i = 0; i < m_Automation->GetNumAutomationControllers(); ++i)
            m_Automation->WriteGraphData(i, writer);
    return eNoErr;
}

int32_t cALGORITHM::GetGraphDataAsGraphicStreamForControl(int32_t index, tlGS::ZCGraphicStreamBinaryWriter& writer)
{
    if (m_Automation != nullptr)
        m_Automation->WriteGraphData(index, writer);
    return eNoErr;
}

TOLVA_END_NAMESPACE
