#include "algorithm/ZCAlgorithmListeners.h"

#include "algorithm/cALGORITHM.h"
#include "presets/model/CPresetInfo.h"

#include <algorithm>

TOLVA_BEGIN_NAMESPACE

ZCAlgorithmListener::~ZCAlgorithmListener() = default;
void ZCAlgorithmListener::PresetLoaded(const Preset::CPresetInfo&) {}
void ZCAlgorithmListener::PresetModified(EPluginSetup) {}
void ZCAlgorithmListener::ActiveSetupChanged(EPluginSetup) {}
void ZCAlgorithmListener::ActiveSideChainChanged(bool) {}
void ZCAlgorithmListener::SetupTitleChanged(EPluginSetup) {}
void ZCAlgorithmListener::SetupTitleChangedWithString(EPluginSetup, const ZCFixedStringBase&) {}

ZCAlgorithmBroadcaster::ZCAlgorithmBroadcaster() = default;
ZCAlgorithmBroadcaster::ZCAlgorithmBroadcaster(const ZCAlgorithmBroadcaster& other) = default;
ZCAlgorithmBroadcaster::~ZCAlgorithmBroadcaster() = default;

ZCAlgorithmBroadcaster& ZCAlgorithmBroadcaster::operator=(const ZCAlgorithmBroadcaster& other)
{
    if (this != &other)
        m_Listeners = other.m_Listeners;
    return *this;
}

void ZCAlgorithmBroadcaster::PresetLoaded(const Preset::CPresetInfo& preset)
{
    for (ZCAlgorithmListener* listener : m_Listeners)
        listener->PresetLoaded(preset);
}

void ZCAlgorithmBroadcaster::PresetModified(EPluginSetup setup)
{
    for (ZCAlgorithmListener* listener : m_Listeners)
        listener->PresetModified(setup);
}

void ZCAlgorithmBroadcaster::SetupTitleChanged(EPluginSetup setup, const ZCFixedStringBase& title)
{
    for (ZCAlgorithmListener* listener : m_Listeners)
        listener->SetupTitleChangedWithString(setup, title);
}

void ZCAlgorithmBroadcaster::ActiveSetupChanged(EPluginSetup setup)
{
    for (ZCAlgorithmListener* listener : m_Listeners)
        listener->ActiveSetupChanged(setup);
}

void ZCAlgorithmBroadcaster::ActiveSideChainChanged(bool active)
{
    for (ZCAlgorithmListener* listener : m_Listeners)
        listener->ActiveSideChainChanged(active);
}

void ZCAlgorithmBroadcaster::insert(ZCAlgorithmListener* listener)
{
    if (listener != nullptr)
        m_Listeners.push_back(listener);
}

void ZCAlgorithmBroadcaster::remove(ZCAlgorithmListener* listener)
{
    m_Listeners.remove(listener);
}

void ZCAlgorithmBroadcaster::AddListener(ZCAlgorithmListener* listener)
{
    if (!HasListener(listener))
        insert(listener);
}

bool ZCAlgorithmBroadcaster::HasListener(const ZCAlgorithmListener* listener) const
{
    return std::find(m_Listeners.begin(), m_Listeners.end(), listener) != m_Listeners.end();
}

ZCShellAlgorithmListener::ZCShellAlgorithmListener() = default;
ZCShellAlgorithmListener::~ZCShellAlgorithmListener() = default;

namespace {
void Notice(cALGORITHM* algorithm, intptr_t index, intptr_t what)
{
    if (algorithm != nullptr)
        algorithm->CallExec(eExecShellNotice, reinterpret_cast<void*>(index), reinterpret_cast<void*>(what), nullptr);
}
} // namespace

void ZCShellAlgorithmListener::PresetLoaded(const Preset::CPresetInfo& preset)
{
    const intptr_t index = preset.GetFormat() == Preset::ePresetsFormat2 ? intptr_t(preset.GetPresetIndex()) : -1;
    Notice(m_Algorithm, index, 0);
}

void ZCShellAlgorithmListener::PresetModified(EPluginSetup)
{
    Notice(m_Algorithm, -1, 1);
}

void ZCShellAlgorithmListener::ActiveSetupChanged(EPluginSetup)
{
    Notice(m_Algorithm, -1, 2);
}

TOLVA_END_NAMESPACE
