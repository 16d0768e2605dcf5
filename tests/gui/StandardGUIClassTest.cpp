// The GUI class as plug-ins build against it: the slot order of its virtual
// operations and of its toolbar-listener part.
#include "gui/CStandardGUI_X.h"
#include "support/VirtualSlots.h"

#include <gtest/gtest.h>

namespace tl = TOLVA_NAMESPACE;

using tolva_test::Slot;

// Slot works out an operation's place in the virtual table from a pointer to member, and the test
// compares it with the number written beside it. Compiled code calls a virtual operation by that
// place and not by its name, so a moved entry would make a plug-in call a different operation
// without any build error. The rows run from 1 to 99 without a gap: one more virtual operation
// declared in front of SetSkin would turn its 28 into 29 and fail the 72 rows from there to the
// end. New ones belong behind CustomDisplayMidiMenu.
TEST(StandardGUIClass, PrimaryOperationsKeepTheirSlots)
{
    using G = tl::CStandardGUI_X;
    using Event = G::Event;
    using Writer = tl::tlGS::ZCGraphicStreamBinaryWriter;
    // Four rows (65, 84, 94 and 99) cast the pointer to an exact signature, which picks one
    // function where a name stands for several. Event and Writer are there to spell the parameter
    // types in those casts. A changed signature in one of these rows stops the build instead of
    // failing the comparison.
    const struct {
        // Signed, because Slot answers -1 for an operation that is not virtual. No row has slot 0;
        // a destructor could not be listed in any case, since C++ gives no pointer to one.
        long slot;
        // Written out instead of being counted from the row's position, so rows can be reordered
        // without changing what is checked.
        long expected;
        // Printed when the row fails, as two bare numbers would not tell which operation moved.
        const char* name;
    } cases[] = {
        {Slot(&G::PresetLoaded), 1, "PresetLoaded"},
        {Slot(&G::PresetModified), 2, "PresetModified"},
        {Slot(&G::ActiveSetupChanged), 3, "ActiveSetupChanged"},
        {Slot(&G::ActiveSideChainChanged), 4, "ActiveSideChainChanged"},
        {Slot(&G::SetupTitleChanged), 5, "SetupTitleChanged"},
        {Slot(&G::SetupTitleChangedWithString), 6, "SetupTitleChangedWithString"},
        {Slot(&G::FinishCreate), 7, "FinishCreate"},
        {Slot(&G::Dispose), 8, "Dispose"},
        {Slot(&G::WriteToXML_ToolbarList), 9, "WriteToXML_ToolbarList"},
        {Slot(&G::WriteToXML_ControlsList), 10, "WriteToXML_ControlsList"},
        {Slot(&G::WriteToXML_ControlOrderList), 11, "WriteToXML_ControlOrderList"},
        {Slot(&G::WriteToXML_PictList), 12, "WriteToXML_PictList"},
        {Slot(&G::WriteToXML_ViewRect_List), 13, "WriteToXML_ViewRect_List"},
        {Slot(&G::ReadXML_PluginSpecific), 14, "ReadXML_PluginSpecific"},
        {Slot(&G::CreateSpecificControls), 15, "CreateSpecificControls"},
        {Slot(&G::GetControlPtrByName), 16, "GetControlPtrByName"},
        {Slot(&G::GetControlPtrByIndex), 17, "GetControlPtrByIndex"},
        {Slot(&G::SetControllerValueFromText), 18, "SetControllerValueFromText"},
        {Slot(&G::GetControlNameOfLength), 19, "GetControlNameOfLength"},
        {Slot(&G::SetControlHighlightInfo), 20, "SetControlHighlightInfo"},
        {Slot(&G::InsideWhichControl), 21, "InsideWhichControl"},
        {Slot(&G::DeleteControl), 22, "DeleteControl"},
        {Slot(&G::AddNewControl), 23, "AddNewControl"},
        {Slot(&G::GetViewRect), 24, "GetViewRect"},
        {Slot(&G::GetNumGUIControllers), 25, "GetNumGUIControllers"},
        {Slot(&G::ActivateWindow), 26, "ActivateWindow"},
        {Slot(&G::DeactivateWindow), 27, "DeactivateWindow"},
        {Slot(&G::SetSkin), 28, "SetSkin"},
        {Slot(&G::UpdateFromSkinXML), 29, "UpdateFromSkinXML"},
        {Slot(&G::Update_Controls_List_SkinXML), 30, "Update_Controls_List_SkinXML"},
        {Slot(&G::UpdateSkin), 31, "UpdateSkin"},
        {Slot(&G::ModifyControlsOnMouseDown), 32, "ModifyControlsOnMouseDown"},
        {Slot(&G::ModifyControlsOnMouseDrag), 33, "ModifyControlsOnMouseDrag"},
        {Slot(&G::ModifyControlsOnMouseHover), 34, "ModifyControlsOnMouseHover"},
        {Slot(&G::ModifyControlsOnMouseUp), 35, "ModifyControlsOnMouseUp"},
        {Slot(&G::ModifyControlsOnKey), 36, "ModifyControlsOnKey"},
        {Slot(&G::ModifyControlsOnMouseWheel), 37, "ModifyControlsOnMouseWheel"},
        {Slot(&G::ModifyControlsOnMouseDraw), 38, "ModifyControlsOnMouseDraw"},
        {Slot(&G::ModifyToolBarControlsOnMouseDown), 39, "ModifyToolBarControlsOnMouseDown"},
        {Slot(&G::ModifyToolBarControlsOnMouseUp), 40, "ModifyToolBarControlsOnMouseUp"},
        {Slot(&G::DoMouseDown), 41, "DoMouseDown"},
        {Slot(&G::DoMouseMove), 42, "DoMouseMove"},
        {Slot(&G::DoMouseUp), 43, "DoMouseUp"},
        {Slot(&G::DoMouseWheel), 44, "DoMouseWheel"},
        {Slot(&G::DoKey), 45, "DoKey"},
        {Slot(&G::DoTouch), 46, "DoTouch"},
        {Slot(&G::DoPinchGesture), 47, "DoPinchGesture"},
        {Slot(&G::DoSingleTouch), 48, "DoSingleTouch"},
        {Slot(&G::DoSingleTouchDown), 49, "DoSingleTouchDown"},
        {Slot(&G::DoSingleTouchMove), 50, "DoSingleTouchMove"},
        {Slot(&G::DoSingleTouchUp), 51, "DoSingleTouchUp"},
        {Slot(&G::DoSingleTouchDownSelf), 52, "DoSingleTouchDownSelf"},
        {Slot(&G::DoSingleTouchMoveSelf), 53, "DoSingleTouchMoveSelf"},
        {Slot(&G::DoSingleTouchUpSelf), 54, "DoSingleTouchUpSelf"},
        {Slot(&G::ModifyControlsOnKeySelf), 55, "ModifyControlsOnKeySelf"},
        {Slot(&G::DoSingleTouch_ControlUp), 56, "DoSingleTouch_ControlUp"},
        {Slot(&G::DoSingleTouch_ControlDrag), 57, "DoSingleTouch_ControlDrag"},
        {Slot(&G::SetIsDirectText), 58, "SetIsDirectText"},
        {Slot(&G::CreateUndoManager), 59, "CreateUndoManager"},
        {Slot(&G::AddUndoEventForSaveableSelectedControllers), 60, "AddUndoEventForSaveableSelectedControllers"},
        {Slot(&G::RecordUndo), 61, "RecordUndo"},
        {Slot(&G::PresetModifiedReset), 62, "PresetModifiedReset"},
        {Slot(&G::GetPathToIconFile), 63, "GetPathToIconFile"},
        {Slot(&G::System_ExecuteOldLoadPresetMenu), 64, "System_ExecuteOldLoadPresetMenu"},
        {Slot(static_cast<int (G::*)(tl::ZCPoint2D<short>)>(&G::System_ExecuteOpenHtmlView)), 65,
         "System_ExecuteOpenHtmlView(point)"},
        {Slot(&G::IsToolbarControlUnderPoint), 66, "IsToolbarControlUnderPoint"},
        {Slot(&G::NotifyToolbar_updateIndex), 67, "NotifyToolbar_updateIndex"},
        {Slot(&G::NotifyToolbar_update), 68, "NotifyToolbar_update"},
        {Slot(&G::InitializeSubViews), 69, "InitializeSubViews"},
        {Slot(&G::PrepareControlsBatches), 70, "PrepareControlsBatches"},
        {Slot(&G::PrepareBatchesViews), 71, "PrepareBatchesViews"},
        {Slot(&G::CreateSubViewsControls), 72, "CreateSubViewsControls"},
        {Slot(&G::ReplaceSubView), 73, "ReplaceSubView"},
        {Slot(&G::RemoveSubViewControls), 74, "RemoveSubViewControls"},
        {Slot(&G::RemoveSubViewControlsBatches), 75, "RemoveSubViewControlsBatches"},
        {Slot(&G::RemoveSubViews), 76, "RemoveSubViews"},
        {Slot(&G::RemoveControlsBatches), 77, "RemoveControlsBatches"},
        {Slot(&G::AddSubViewControls), 78, "AddSubViewControls"},
        {Slot(&G::AddSubViewControlsBatches), 79, "AddSubViewControlsBatches"},
        {Slot(&G::GetSubViewControlPtr), 80, "GetSubViewControlPtr"},
        {Slot(&G::GetSubViewLeadParamID), 81, "GetSubViewLeadParamID"},
        {Slot(&G::GetNumSelectedControllers), 82, "GetNumSelectedControllers"},
        {Slot(&G::GetSelectedController), 83, "GetSelectedController"},
        {Slot(static_cast<void (G::*)()>(&G::BuildSelectableList)), 84, "BuildSelectableList"},
        {Slot(&G::UpdateSelectRect), 85, "UpdateSelectRect"},
        {Slot(&G::GetHTMLViewRefPtr), 86, "GetHTMLViewRefPtr"},
        {Slot(&G::GetHTMLViewRef), 87, "GetHTMLViewRef"},
        {Slot(&G::ShowHTMLByIndex), 88, "ShowHTMLByIndex"},
        {Slot(&G::HideHTMLByIndex), 89, "HideHTMLByIndex"},
        {Slot(&G::CheckGetOrderedControlList), 90, "CheckGetOrderedControlList"},
        {Slot(&G::ShouldCenterMousePositionOnScreenLimits), 91, "ShouldCenterMousePositionOnScreenLimits"},
        {Slot(&G::CenterMousePositionOnScreenLimits), 92, "CenterMousePositionOnScreenLimits"},
        {Slot(&G::InitDefaultGUISelf), 93, "InitDefaultGUISelf"},
        {Slot(static_cast<int (G::*)(Writer&, const tl::ZURect<short>&)>(&G::GetDrawInstructionsBasePict)), 94,
         "GetDrawInstructionsBasePict"},
        {Slot(&G::GetDrawInstructionsForControl), 95, "GetDrawInstructionsForControl"},
        {Slot(&G::GetDrawInstructionsSelectedRect), 96, "GetDrawInstructionsSelectedRect"},
        {Slot(&G::SetNeedToRedrawGUI), 97, "SetNeedToRedrawGUI"},
        {Slot(&G::NeedToRedrawGUI), 98, "NeedToRedrawGUI"},
        {Slot(static_cast<bool (G::*)(Event&)>(&G::CustomDisplayMidiMenu)), 99, "CustomDisplayMidiMenu"},
    };
    // EXPECT lets the loop go on after a mismatch, so one run lists all the moved operations. The
    // first name reported is usually the place to look: if the numbers from 40 on are all one too
    // high, an entry was added just in front of slot 40.
    for (const auto& c : cases)
        EXPECT_EQ(c.slot, c.expected) << c.name;
    // Everything else comes after the table.
    for (long slot : {Slot(&G::GetPluginView), Slot(&G::GetGUIFlags), Slot(&G::GetAlg), Slot(&G::ChainBuffers),
                      Slot(&G::GetUndoManager), Slot(&G::PostLoadMenu), Slot(&G::FindUpdatedControlForDraw),
                      Slot(&G::InterpolateSkippedControlsForDraw), Slot(&G::UpdateControlsSelectionToSelectionRect)})
        EXPECT_GT(slot, 99);
    // InitDefaultGUI has to stay non-virtual, which Slot reports as -1. It is the fixed frame
    // around the overridable steps such as InitializeSubViews and InitDefaultGUISelf; making it
    // virtual could also give it a table entry of its own and push later operations back.
    EXPECT_EQ(Slot(&G::InitDefaultGUI), -1);
    // The same holds here: a virtual AutomaticTestingDump would no longer give -1, even if it were
    // declared behind slot 99 and moved nothing.
    EXPECT_EQ(Slot(&G::AutomaticTestingDump), -1);
}

// The toolbar listener is a base with its own table, so its count starts again at 1 and is
// independent of the GUI's. Inserting an operation before System_ExecuteUndo, slot 9, would shift
// that one and the five after it. The pointers are taken through the listener type, because the
// same names taken through the GUI give places in the GUI's table.
TEST(StandardGUIClass, ToolbarListenerKeepsItsSlots)
{
    using L = tl::ZCSystemBarListener;
    // No casts are needed in these rows: each name is taken plainly from the listener,
    // System_ExecuteOpenHtmlView included, while the GUI's version with a point has slot 65 in the
    // other table.
    const struct {
        long slot;
        // Unique in each row, so it also identifies the operation when a comparison fails.
        long expected;
    } cases[] = {
        {Slot(&L::System_ExecuteAbout), 1},
        {Slot(&L::System_ExecuteCopy), 2},
        {Slot(&L::System_ExecuteHelp), 3},
        {Slot(&L::System_ExecuteLoadPreset), 4},
        {Slot(&L::System_ExecuteSavePreset), 5},
        {Slot(&L::System_ExecuteNextPrevPreset), 6},
        {Slot(&L::System_ExecuteSideChainActive), 7},
        {Slot(&L::System_ExecutePluginSpecific), 8},
        {Slot(&L::System_ExecuteUndo), 9},
        {Slot(&L::System_ExecuteRedo), 10},
        {Slot(&L::System_ExecuteSwitch), 11},
        {Slot(&L::System_ExecuteRenameSetup), 12},
        {Slot(&L::System_ExecuteReset), 13},
        {Slot(&L::System_ExecuteOpenHtmlView), 14},
    };
    // No name is printed here; an expected value of 12, for example, leads to the row of
    // System_ExecuteRenameSetup.
    for (const auto& c : cases)
        EXPECT_EQ(c.slot, c.expected);
    // The GUI's overrides of its other bases add entries after the table.
    EXPECT_GT(Slot(&tl::CStandardGUI_X::System_ExecuteAbout), 99);
    // A bound is enough for these entries: their exact places may change as long as they stay
    // behind slot 99. The bound also needs the GUI to declare the operation itself, because a
    // pointer to a merely inherited member has the type of the base and would give the slot in the
    // base's table, which for System_ExecuteAbout is 1.
    EXPECT_GT(Slot(&tl::CStandardGUI_X::GetDrawInstructions), 99);
}
