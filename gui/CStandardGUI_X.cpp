#include "gui/CStandardGUI_X.h"

#include <atomic>

TOLVA_BEGIN_NAMESPACE

namespace {
std::atomic<ZTStandardGUICreator> gCreator{nullptr};
}

CStandardGUI_X::CStandardGUI_X(ZTResContainerType*& container) : m_Container(&container) {}

CStandardGUI_X::~CStandardGUI_X() = default;

void SetStandardGUICreator(ZTStandardGUICreator creator)
{
    gCreator.store(creator);
}

ZTStandardGUICreator GetStandardGUICreator()
{
    return gCreator.load();
}

TOLVA_END_NAMESPACE
