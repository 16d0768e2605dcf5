#pragma once
// A resource container opened by a stream engine for a "ResourcesBaseURL"
// folder, with the number of uses in the current execution.
#include "files/ZCStRes.h"
#include "foundation/TolvaNamespace.h"

TOLVA_BEGIN_NAMESPACE
namespace tlGS {

class ZCGraphicStreamEngineBase;

class TOLVA_API ZCStResContainerGraphicStream : public RM::ZCStResContainer {
public:
    ZCStResContainerGraphicStream(ZCGraphicStreamEngineBase* engine, const FM::ZCStPath& path);
    ~ZCStResContainerGraphicStream() override;

    ZCGraphicStreamEngineBase* GetEngine() const { return m_engine; }

    unsigned m_useCount = 1;

private:
    ZCGraphicStreamEngineBase* m_engine;
};

} // namespace tlGS
TOLVA_END_NAMESPACE
