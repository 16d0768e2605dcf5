#include "gui/CStandardGUI_X.h"

#include "algorithm/cALGORITHM.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<ZTStandardGUICreator> gCreator{nullptr};
}

CStandardGUI_X::CStandardGUI_X(ZTResContainerType*& container) : m_Container(&container) {}

CStandardGUI_X::~CStandardGUI_X() = default;

ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* CStandardGUI_X::ChainBuffers(ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* first,
                                                                  ZPAPI_PROCESS_MEMORY::BUFFER_HEADER* second)
{
    if (first == nullptr)
        return second;
    if (second == nullptr)
        return first;
    cALGORITHM* algorithm = GetAlg();
    return algorithm != nullptr ? algorithm->ChainBufs(first, second) : nullptr;
}

void SetStandardGUICreator(ZTStandardGUICreator creator)
{
    gCreator.store(creator);
}

ZTStandardGUICreator GetStandardGUICreator()
{
    return gCreator.load();
}

TOLVA_END_NAMESPACE
