/*
 * Checks how a registration ties a GUI control to one algorithm parameter. Registered types,
 * modifiers and an optional fixed state decide whether a request gets through and which state the
 * algorithm receives; the rig's algorithm records these updates, and the tests read them back.
 * Other tests fill registrations from XML, where repeated reads add to what is there and the order
 * of elements can matter. The rest follow the text and bitmap windows, which a registration owns
 * and duplicates when copied. Each test builds its rig first, because registrations are given the
 * address of its algorithm.
 */
#include "gui/ZCParamRegistrationData.h"

#include "gui/ZCStaticText.h"
#include "support/ControlBaseRig.h"
#include "xml/CXMLElement.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// Builds a registration for one parameter of the rig with the given types switched on. The default
// of -1.0 is the value the request table uses for rows without a fixed state. The result refers to
// rig.alg, so the rig has to outlive it.
tl::ZCParamRegistrationData Bound(RegistrationRig& rig, uint32_t id, std::initializer_list<tl::ERegisterType> types,
                                  double fixed = -1.0)
{
    tl::ZCParamRegistrationData r(&rig.alg, id, true, tl::ZCRegisterInfo());
    for (tl::ERegisterType t : types)
        r.SetRegisterFlag(t, true);
    r.SetFixedState(fixed);
    return r;
}

} // namespace

// What each request asks the algorithm for: the state of the processing
// update it causes, or none.
TEST(ParamRegistration, RequestTable)
{
    enum Kind { kOffset, kSet, kReset, kNext };
    // Only index 2 is set. No row registers a modifier, so the request made with this array is
    // turned down, while a null pointer in the other rows is let through.
    const bool shift[4] = {false, false, true, false};
    struct Case {
        const char* what;
        uint32_t param;
        double start;
        std::vector<tl::ERegisterType> types;
        double fixed;
        Kind kind;
        double value;
        tl::ERegisterType type;
        const bool* modifiers;
        // NAN compares unequal even to itself, so the loop has to test for it with std::isnan
        // instead of ==.
        double expected; // NAN: no update
    };
    // From 999, an offset of 5 gives 1004: the cyclic parameter wraps over its 1000 states to 4,
    // while the continuous one stops at 1000. Mouse down takes the three-state parameter from 2 to
    // 3, which wraps to 0. With a fixed state of 500 the request only triggers: neither 100 + 7
    // nor the set value 42 arrives, but 500. A set request with type None needs no registration;
    // one with an unregistered type is dropped.
    const Case cases[] = {
        {"cyclic wraps once",
         kCyclic,
         999,
         {tl::eRegisterMouseVertical},
         -1,
         kOffset,
         5,
         tl::eRegisterMouseVertical,
         nullptr,
         4},
        {"non-cyclic clamps",
         kCont,
         999,
         {tl::eRegisterMouseVertical},
         -1,
         kOffset,
         5,
         tl::eRegisterMouseVertical,
         nullptr,
         1000},
        {"mouse down steps modulo",
         kThree,
         2,
         {tl::eRegisterMouseDown},
         -1,
         kOffset,
         1,
         tl::eRegisterMouseDown,
         nullptr,
         0},
        {"type not registered",
         kCont,
         500,
         {tl::eRegisterMouseVertical},
         -1,
         kOffset,
         5,
         tl::eRegisterMouseHorizontal,
         nullptr,
         NAN},
        {"modifiers differ",
         kCont,
         500,
         {tl::eRegisterMouseVertical},
         -1,
         kOffset,
         5,
         tl::eRegisterMouseVertical,
         shift,
         NAN},
        {"fixed state drag",
         kCont,
         100,
         {tl::eRegisterMouseVertical, tl::eRegisterFixedState},
         500,
         kOffset,
         7,
         tl::eRegisterMouseVertical,
         nullptr,
         500},
        {"fixed state wheel",
         kCont,
         100,
         {tl::eRegisterMouseWheelVertical, tl::eRegisterFixedState},
         500,
         kOffset,
         7,
         tl::eRegisterMouseWheelVertical,
         nullptr,
         500},
        {"fixed state set",
         kCont,
         100,
         {tl::eRegisterMouseDown, tl::eRegisterFixedState},
         500,
         kSet,
         42,
         tl::eRegisterMouseDown,
         nullptr,
         500},
        {"fixed state reset",
         kCont,
         100,
         {tl::eRegisterReset, tl::eRegisterFixedState},
         500,
         kReset,
         0,
         tl::eRegisterNone,
         nullptr,
         500},
        {"set with None is unconditional and clamps", kCont, 100, {}, -1, kSet, 1200, tl::eRegisterNone, nullptr, 1000},
        {"set with unregistered type", kCont, 100, {}, -1, kSet, 300, tl::eRegisterMouseDown, nullptr, NAN},
        {"next different state with None", kThree, 0, {}, -1, kNext, 1, tl::eRegisterNone, nullptr, 1},
        {"no states: mouse down sends nothing",
         kNoStates,
         0,
         {tl::eRegisterMouseDown},
         -1,
         kOffset,
         1,
         tl::eRegisterMouseDown,
         nullptr,
         NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each row keeps the record of updates down to what this row causes.
        RegistrationRig rig;
        // The start state must not leave an update in the record, because the checks below expect
        // exactly one update or none.
        rig.SetState(c.param, c.start);
        tl::ZCParamRegistrationData r(&rig.alg, c.param, true, tl::ZCRegisterInfo());
        for (tl::ERegisterType t : c.types)
            r.SetRegisterFlag(t, true);
        r.SetFixedState(c.fixed);
        switch (c.kind) {
        case kOffset:
            r.OffsetParamValue(c.value, c.type, c.modifiers);
            break;
        case kSet:
            r.SetParamValue(c.value, c.type, c.modifiers);
            break;
        case kReset:
            // Reset takes no arguments, so the value, type and modifiers of such a row are unused.
            r.Reset();
            break;
        case kNext:
            r.OffsetParamValueToNextDifferentValue(c.value, c.type, c.modifiers);
            break;
        }
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(rig.alg.updates.empty());
            // A refused request must leave the state alone as well; an empty record alone would
            // not show a state that was stored silently.
            EXPECT_EQ(rig.alg.GetParamState(c.param), c.start);
        } else {
            // An ASSERT, since the next two lines read the first entry. Its first part is the
            // parameter's id and its second the state.
            ASSERT_EQ(rig.alg.updates.size(), 1u);
            EXPECT_EQ(rig.alg.updates[0].first, c.param);
            EXPECT_DOUBLE_EQ(rig.alg.updates[0].second, c.expected);
        }
    }
}

TEST(ParamRegistration, DragStoresWithoutUpdateUntilFinished)
{
    RegistrationRig rig;
    auto r = Bound(rig, kDrag, {tl::eRegisterMouseVertical});
    // Nothing has been dragged yet, so there is no drag to finish and the result is null.
    EXPECT_EQ(r.FinishDragParam(), nullptr);
    r.OffsetParamValue(20, tl::eRegisterMouseVertical, nullptr);
    r.OffsetParamValue(20, tl::eRegisterMouseVertical, nullptr);
    // Two offsets of 20 add up from 500 to 540. The state is stored at once, so the second offset
    // builds on the first, but the record of updates stays empty.
    EXPECT_EQ(rig.alg.GetParamState(kDrag), 540);
    EXPECT_EQ(rig.alg.drags, 2);
    EXPECT_TRUE(rig.alg.updates.empty());
    r.FinishDragParam();
    // Finishing sends one update with the final 540, not one for each step of the drag.
    ASSERT_EQ(rig.alg.updates.size(), 1u);
    EXPECT_EQ(rig.alg.updates[0].second, 540);
    // Not a drag parameter: nothing to finish.
    auto plain = Bound(rig, kCont, {tl::eRegisterMouseVertical});
    EXPECT_EQ(plain.FinishDragParam(), nullptr);
    // Still the single update from before: finishing on the ordinary parameter adds none.
    EXPECT_EQ(rig.alg.updates.size(), 1u);
}

TEST(ParamRegistration, ReaderTakesOneModifierPerElementAndAccumulates)
{
    RegistrationRig rig;
    tl::ZCParamRegistrationData r(&rig.alg, kCont, true, tl::ZCRegisterInfo());
    // The first element names two modifiers, but just one is kept, here Alt. The unknown type in
    // the second element must not spoil what the first one registered.
    auto xml = Parse("<Param><RegisterType Modifiers=\"Shift, Alt\">MouseVertical</RegisterType>"
                     "<RegisterType>Nonsense</RegisterType></Param>");
    r.ReadFromXMLForGUI(xml.get(), rig.container, tl::ZURect<short>());
    EXPECT_TRUE(r.GetRegisterModifier(tl::eModifierAlt));
    EXPECT_FALSE(r.GetRegisterModifier(tl::eModifierShift));
    // The enum value serves as bit number in a 64-bit mask, which is why the constant is 1ull:
    // shifting a plain int would not reach the upper bits.
    EXPECT_TRUE(r.IsRegisteredToTypes(tl::TBitVector<uint64_t>(1ull << tl::eRegisterMouseVertical)));

    auto more = Parse("<Param><RegisterType Modifiers=\"Primary\">Reset</RegisterType></Param>");
    r.ReadFromXMLForGUI(more.get(), rig.container, tl::ZURect<short>());
    // Alt from the first read is still there, and "Primary" has added the control modifier. A
    // registration that is to be read anew therefore has to start from a fresh object.
    EXPECT_TRUE(r.GetRegisterModifier(tl::eModifierAlt));
    EXPECT_TRUE(r.GetRegisterModifier(tl::eModifierControl));
}

TEST(ParamRegistration, OnlyALaterUnitsWindowClearsTheFixedState)
{
    RegistrationRig rig;
    // Both texts hold the same two elements in opposite order. The reader works through them in
    // document order, so a units window that follows the fixed state sets it back to -1, while one
    // that precedes it has nothing to clear and 500 remains.
    const char* before = "<Param><TextWin Type=\"Units\"/>"
                         "<RegisterType State=\"500\">FixedState</RegisterType></Param>";
    const char* after = "<Param><RegisterType State=\"500\">FixedState</RegisterType>"
                        "<TextWin Type=\"Units\"/></Param>";
    struct Case {
        const char* xml;
        double fixed;
    } cases[] = {{before, 500}, {after, -1}};
    for (const Case& c : cases) {
        tl::ZCParamRegistrationData r(&rig.alg, kCont, true, tl::ZCRegisterInfo());
        auto xml = Parse(c.xml);
        r.ReadFromXMLForGUI(xml.get(), rig.container, tl::ZURect<short>());
        EXPECT_EQ(r.GetFixedState(), c.fixed) << c.xml;
        // The units window itself is created in either order; only the fixed state depends on it.
        EXPECT_NE(r.GetUnitsWin(), nullptr);
    }
}

TEST(ParamRegistration, TextWindowsByType)
{
    RegistrationRig rig;
    tl::ZCParamRegistrationData r(&rig.alg, kCont, true, tl::ZCRegisterInfo());
    // An unknown type and a missing one create no window and do not stop the reader: the Value
    // window after them is still made.
    auto xml = Parse("<Param><TextWin Type=\"Label\"/><TextWin Type=\"Other\"/><TextWin/>"
                     "<TextWin Type=\"Value\"><PositionRect Top=\"1\" Left=\"2\" Bottom=\"3\" Right=\"4\"/></TextWin>"
                     "</Param>");
    const tl::ZURect<short> control(100, 10, 120, 60);
    r.ReadFromXMLForGUI(xml.get(), rig.container, control);
    ASSERT_NE(r.GetLabelWin(), nullptr);
    // The label has no PositionRect, so its place is derived from the control. The control spans
    // 100 to 120, a height of 20; moved up by that much it spans 80 to 100, and 10 to 60 stays as
    // it is.
    EXPECT_EQ(r.GetLabelWin()->GetDrawableRect(), tl::ZURect<short>(80, 10, 100, 60));
    ASSERT_NE(r.GetValueWin(), nullptr);
    EXPECT_EQ(r.GetUnitsWin(), nullptr);
}

TEST(ParamRegistration, CopiesOwnTheirWindows)
{
    RegistrationRig rig;
    // Held by pointer so that the original can be destroyed halfway through, while its copies are
    // still in use.
    auto r = std::make_unique<tl::ZCParamRegistrationData>(&rig.alg, kCont, true, tl::ZCRegisterInfo());
    // The setter takes over ownership of the new window, so the test does not delete it.
    r->SetLabelWin(new tl::ZCStaticText(rig.container));
    r->SetValueWin(new tl::ZCStaticText(rig.container));
    r->SetValueWin(new tl::ZCStaticText(rig.container)); // replaces and frees the first
    tl::ZCParamRegistrationData copy(*r);
    EXPECT_NE(copy.GetLabelWin(), r->GetLabelWin());
    EXPECT_NE(copy.GetValueWin(), nullptr);
    tl::ZCParamRegistrationData assigned;
    assigned = copy;
    // Self-assignment must not free the windows before copying them; their text is still read at
    // the end.
    assigned = assigned;
    // Destroys the original with its windows. A copy that had merely taken over the pointers would
    // now refer to freed memory.
    r.reset();
    // The copies outlive the original (ASan sees any shared window).
    EXPECT_EQ(copy.GetLabelWin()->GetText(), assigned.GetLabelWin()->GetText());
}

TEST(ParamRegistration, WritesLinkGroupsOfItsParameter)
{
    RegistrationRig rig;
    tl::ControlledLinkGroup controlled;
    controlled.m_GroupNumbers = {1, 12};
    controlled.m_LinkEnabledValue = 3;
    controlled.m_LinkFunction = "Absolute";
    rig.alg.GetParam(kCont).SetLinkGroups({2, 7});
    rig.alg.GetParam(kCont).SetControlledLinkGroups({controlled});
    tl::ZCParamRegistrationData r(&rig.alg, kCont, false, tl::ZCRegisterInfo());
    tl::XML::CXMLElement param("Param", "");
    r.WriteToXML(&param, tl::ZURect<short>());
    std::string text;
    tl::XML::WriteXMLToString(text, &param, false, false, 0);
    // Only line breaks are removed. Blanks stay, because the expected text checks them exactly:
    // two around each number in LinkGroups, but one in GroupNumbers.
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    EXPECT_EQ(text, "<Param Name=\"Cont\" UpdateGraphics=\"false\"><LinkGroups>  2  7  </LinkGroups>"
                    "<LinkGroupsThisParamControls><Group><GroupNumbers> 1 12 </GroupNumbers>"
                    "<LinkEnabledValue>3</LinkEnabledValue><LinkFunction>Absolute</LinkFunction></Group>"
                    "</LinkGroupsThisParamControls></Param>");
}

TEST(ParamRegistration, BitmapWindowOnlyForAlgBitmap)
{
    RegistrationRig rig;
    const tl::ZURect<short> control(10, 10, 30, 50);
    // The registration is made with false as its third argument, and an empty object has no image
    // data. A BitmapWin of another type must leave it that way.
    tl::ZCParamRegistrationData r(&rig.alg, kCont, false, tl::ZCRegisterInfo());
    auto other = Parse("<Param><BitmapWin Type=\"Other\"><ImageList/></BitmapWin></Param>");
    r.ReadFromXMLForGUI(other.get(), rig.container, control);
    EXPECT_EQ(r.GetSpecificData(), nullptr);
    EXPECT_FALSE(r.HasImageWin());
    auto alg = Parse("<Param><BitmapWin Type=\"AlgBitmap\"><ImageList/></BitmapWin></Param>");
    r.ReadFromXMLForGUI(alg.get(), rig.container, control);
    EXPECT_NE(r.GetSpecificData(), nullptr);
    // The element gives no rectangle of its own, so the image takes the control's. The list of
    // images is empty, and -1 stands for no current image.
    EXPECT_EQ(r.GetImageRect(), control);
    EXPECT_EQ(r.GetParamCurrentImageResID(), -1);
    tl::ZCParamRegistrationData copy(r);
    // The copy makes its own specific data; sharing it would tie two owners to one object.
    EXPECT_NE(copy.GetSpecificData(), r.GetSpecificData());
}

TEST(ParamRegistration, SkinChangeTakesOnlyTheWindowsTheSkinHas)
{
    RegistrationRig rig;
    rig.alg.GetParam(kCont).SetValueString("42 dB");
    tl::ZCParamRegistrationData own(&rig.alg, kCont, false, tl::ZCRegisterInfo());
    // Ownership passes to the registration; the pointer is kept only to recognize the same window
    // after the skin change.
    auto* label = new tl::ZCStaticText(rig.container);
    own.SetLabelWin(label);
    tl::ZCParamRegistrationData skin;
    skin.SetValueWin(new tl::ZCStaticText(rig.container));
    skin.SetImageRect(tl::ZURect<short>(1, 2, 3, 4));
    // The skin has a value window and an image rectangle but no label. The own label thus stays,
    // the identical object, while the value window arrives as a separate copy and the skin keeps
    // its own.
    own.UpdateDataForSkinChange(skin);
    EXPECT_EQ(own.GetLabelWin(), label);
    ASSERT_NE(own.GetValueWin(), nullptr);
    EXPECT_NE(own.GetValueWin(), skin.GetValueWin());
    // The text comes from the algorithm's parameter: the skin's window was never given one.
    EXPECT_STREQ(own.GetValueWin()->GetText().c_str(), "42 dB");
    EXPECT_EQ(own.GetImageRect(), tl::ZURect<short>(1, 2, 3, 4));
}

TEST(ParamRegistration, DoesNewStateChangeRealWorld)
{
    RegistrationRig rig;
    rig.SetState(kThree, 2);
    // Here the type is registered through the constructor's ZCRegisterInfo instead of a flag set
    // afterwards.
    tl::ZCParamRegistrationData r(&rig.alg, kThree, false, tl::ZCRegisterInfo(tl::eRegisterMouseVertical, nullptr));
    // Asks without sending anything. From state 2, the highest of three, 2 + 5 is clamped back to
    // 2 and changes nothing, whereas 2 - 1 = 1 is a change. The last request has an unregistered
    // type and so could not change anything either.
    EXPECT_FALSE(r.DoesNewStateChangeRealWorld(5, tl::eRegisterMouseVertical, nullptr)); // clamped to 2
    EXPECT_TRUE(r.DoesNewStateChangeRealWorld(-1, tl::eRegisterMouseVertical, nullptr));
    EXPECT_FALSE(r.DoesNewStateChangeRealWorld(-1, tl::eRegisterMouseDown, nullptr));
}
