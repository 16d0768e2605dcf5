/*
 * Checks how a change reaches whatever listens to it: a record forwards updates to the controls
 * registered with it, and a marker extension marks the registration set through SetRefcon. The
 * doubles log these calls, so the tests compare logs and counts. Controls must be added before an
 * update, and the extension needs its data before it can store vertices.
 */
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "params/sCONTROL_PARAM.h"
#include "support/RecordingParamDoubles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tolva_test {
namespace {

namespace tl = TOLVA_NAMESPACE;

using Calls = std::vector<std::string>;

TEST(ParamBinding, RecordKeepsOnlyBindingControlsAndTellsThemTheirIndex)
{
    tl::sCONTROL_PARAM record;
    RecordingParamControl bound, other, notBinding(false);
    record.AddController(2, &bound);
    record.AddController(2, &bound); // once only
    record.AddController(5, &other);
    record.AddController(1, &notBinding);
    record.AddController(1, nullptr);
    ASSERT_EQ(record.GetControllers().size(), 2u);
    EXPECT_TRUE(record.ControllerExists(2, &bound));
    EXPECT_FALSE(record.ControllerExists(5, &bound));
    EXPECT_FALSE(record.ControllerExists(1, &notBinding));

    record.UpdateControllers();
    // The logged numbers are the indexes the controls were added under, 2 and 5; the 1 passed here
    // does not show up in the log.
    record.UpdateDisabledMode(1, tl::eSetupA);
    EXPECT_EQ(bound.calls, (Calls{"UpdatePointer 2", "UpdateDisabledMode 2"}));
    EXPECT_EQ(other.calls, (Calls{"UpdatePointer 5", "UpdateDisabledMode 5"}));
    EXPECT_TRUE(notBinding.calls.empty());

    EXPECT_EQ(record.RemoveController(2, &bound), 0);
    EXPECT_EQ(record.RemoveController(2, &bound), -1);
    EXPECT_EQ(record.RemoveController(1, &notBinding), -1);
    record.UpdateControllers();
    EXPECT_EQ(bound.calls.size(), 2u);
    EXPECT_EQ(other.calls.back(), "UpdatePointer 5");
}

TEST(ParamBinding, MovedMarkersMarkTheirRegistrationAndNeedNone)
{
    tl::ZTResContainerType* noContainer = nullptr;
    tl::ZCParamExtensionDynamicMarkers markers(noContainer);
    // The test owns the data: the extension gets a bare pointer and must not delete it.
    std::unique_ptr<tl::ZCParamExtensionDynamicMarkers::Data> data(
        static_cast<tl::ZCParamExtensionDynamicMarkers::Data*>(markers.CreateData()));
    markers.SetDataPtr(data.get());

    markers.CreateVertex({100.0, 10.0}); // no registration: nothing to mark
    RecordingUpdateMark mark;
    markers.SetRefcon(&mark);
    markers.CreateVertex({200.0, 10.0});
    // The test leaves open how often one change marks, so it compares the counts with each other.
    const int afterCreate = mark.marks;
    EXPECT_GT(afterCreate, 0);
    markers.UpdateVertex(0, {150.0, 20.0});
    EXPECT_GT(mark.marks, afterCreate);
    EXPECT_EQ(markers.GetEnvelopeVec().size(), 2u);
}

} // namespace
} // namespace tolva_test
