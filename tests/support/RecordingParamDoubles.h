#pragma once
// Doubles for what parameter records call in the GUI: a bound control that
// records its updates and a registration that counts its update marks.
#include "params/ZIParamControl.h"
#include "params/ZIParamUpdateMark.h"

#include <string>
#include <vector>

namespace tolva_test {

class RecordingParamControl : public TOLVA_NAMESPACE::ZIParamControl {
public:
    explicit RecordingParamControl(bool binds = true) : m_Binds(binds) {}

    void UpdatePointer(int index) override { calls.push_back("UpdatePointer " + std::to_string(index)); }
    void UpdateDisabledMode(int index) override { calls.push_back("UpdateDisabledMode " + std::to_string(index)); }
    bool TakesPartInBinding() const override { return m_Binds; }

    std::vector<std::string> calls;

private:
    bool m_Binds;
};

class RecordingUpdateMark : public TOLVA_NAMESPACE::ZIParamUpdateMark {
public:
    void SetParamToUpdateFlag() override { ++marks; }
    int marks = 0;
};

} // namespace tolva_test
