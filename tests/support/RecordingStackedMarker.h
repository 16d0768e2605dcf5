#pragma once
// A selectable that stands for a marker stacked in a home: its place in the
// home's drawing order is set, and every raise is recorded.
#include "gui/CSelectable.h"
#include "gui/ZIStackedMarker.h"

#include <vector>

namespace tolva_test {

class RecordingStackedMarker : public TOLVA_NAMESPACE::CSelectable,
                               public TOLVA_NAMESPACE::ZIStackedMarker {
public:
  RecordingStackedMarker(int position, bool inHome = true,
                         bool fixedOrder = false, int maxSelect = 1)
      : m_Position(position), m_InHome(inHome), m_Fixed(fixedOrder) {
    m_MaxSelect = maxSelect;
  }

  bool HasMarkerHome() const override { return m_InHome; }
  int GetZPositionInHome() const override { return m_Position; }
  bool IsHomeZOrderFixed() const override { return m_Fixed; }
  void RaiseInHome(int position) override { raises.push_back(position); }

  std::vector<int> raises;

private:
  int m_Position;
  bool m_InHome;
  bool m_Fixed;
};

} // namespace tolva_test
