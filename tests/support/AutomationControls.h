#pragma once
// An automation control named and flagged as the GUI description would,
// registered to parameters of an algorithm; the first one leads.
#include "gui/ZCAutomationManager.h"
#include "gui/ZCParamRegistrationData.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

namespace tolva_test {

inline std::unique_ptr<TOLVA_NAMESPACE::ZCAutomationControl>
MakeAutomationControl(TOLVA_NAMESPACE::cALGORITHM* algorithm, const char* name, bool automatable,
                      std::initializer_list<uint32_t> ids)
{
    namespace tl = TOLVA_NAMESPACE;
    auto control = std::make_unique<tl::ZCAutomationControl>();
    control->SetName(tl::ZCFixedString<63>(name));
    control->SetControlFlag("Automatable", automatable);
    for (uint32_t id : ids) {
        tl::ZCParamRegistrationData registration(algorithm, id, false, tl::ZCRegisterInfo());
        control->Register(registration);
    }
    return control;
}

} // namespace tolva_test
