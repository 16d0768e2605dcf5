// Controls bound to parameters: controller lists, sub-view and batch
// registrations over parameter arrays, and the automation queries the shell
// answers itself.
#include "ParamShellRig.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCParamRegistrationData.h"
#include "params/ZCParamExtensionImage.h"
#include "support/AutomationControls.h"
#include "views/ZCBaseImage.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;

namespace {

using Name = tl::ZCFixedString<127>;

// The tests ask the images only for their count and resource ids, so the container can stay null.
tl::ZTResContainerType* g_noContainer = nullptr;

// An image list of the given resource ids and resource-id step.
tl::ZCParamExtensionImage* MakeImages(const std::vector<int>& ids, int skip)
{
    // For ids 100 and 101 the text holds two Image elements, with ResID 100 and 101, inside one E
    // element.
    std::string text = "<E>";
    for (int id : ids)
        text += "<Image ResID=\"" + std::to_string(id) + "\"/>";
    text += "</E>";
    tl::XML::CXMLElement root;
    tl::XML::CXMLTreeBuilder builder(root);
    // These checks cannot be ASSERT: a fatal assertion returns without a value and does not
    // compile in a function that returns a pointer.
    EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0);
    auto* images = new tl::ZCParamExtensionImage(g_noContainer, skip);
    images->ReadFromXML(&root);
    EXPECT_EQ(images->GetImageDataSize(), ids.size());
    return images;
}

// Gives an empty list when the registration has no specific data or data of another type: the cast
// then yields null and the loop ends before its first pass.
std::vector<int> ImageIDs(const tl::ZCParamRegistrationData& registration)
{
    std::vector<int> out;
    auto* images = dynamic_cast<tl::ZCParamExtensionImage*>(registration.GetSpecificData());
    for (unsigned i = 0; images != nullptr && i < images->GetImageDataSize(); ++i)
        out.push_back(images->GetImagePtr(int(i), 0)->GetResID());
    return out;
}

// The five-parameter instance with an extra array "Trio" of parameters 1..3.
struct RegistrationRig {
    RegistrationRig()
    {
        EXPECT_EQ(rig.alg->PrepareParameterVec(), 0);
        // The numbers are the first parameter and the count: 1 and 3 cover parameters 1, 2 and 3,
        // while the other array starts at 2 and holds nothing.
        rig.alg->m_ParamArrays[Name("Trio")] = {Name("Trio"), 1, 3};
        rig.alg->m_ParamArrays[Name("Nothing")] = {Name("Nothing"), 2, 0};
    }
    // A visible control with one pending registration per array name; the
    // first carries an image list 100, 101 stepping by 10.
    tl::ZCGUIControl MakeControl(const std::vector<const char*>& arrays, bool images = true)
    {
        tl::ZCGUIControl control;
        for (size_t i = 0; i < arrays.size(); ++i) {
            tl::ZCParamRegistrationData registration(rig.alg.get(), Name(arrays[i]), true, tl::ZCRegisterInfo());
            if (i == 0 && images)
                registration.SetSpecificData(MakeImages({100, 101}, 10));
            EXPECT_EQ(control.AddParamArrayRegData(registration), 0);
        }
        return control;
    }
    tl::sCONTROL_PARAM& Param(uint32_t index) { return rig.alg->GetParam(index); }
    tolva_test::ParamShellRig rig;
};

} // namespace

TEST(ControlRegistration, ThreeBatchCopiesTakeTheArrayInTurnAndAFourthGetsNothing)
{
    RegistrationRig r;
    const tl::ZCGUIControl prototype = r.MakeControl({"Trio"});
    std::vector<tl::ZCGUIControl> copies(4, prototype);
    // The counters outlive the loop and hold how many parameters of each array are taken. The
    // controls map starts empty for each copy; if it were shared, the second copy would find the
    // first one's entry and follow its parameter instead of taking the next.
    tl::cALGORITHM::ZTBatchCountersMap counters;
    for (uint32_t k = 0; k < 3; ++k) {
        tl::cALGORITHM::ZTBatchControlsMap controls; // one copy's record
        // The parameter is the array's start plus the counter before the call. For k = 1 the
        // counter stands at 1, so 1 + 1 = 2 is taken and the counter moves to 2.
        EXPECT_EQ(r.rig.alg->RegisterParamFromBatchControl(7, 8, {k, 5}, controls, counters, &copies[k]), 0) << k;
        const auto& registration = copies[k].GetParamDataVec().at(0);
        EXPECT_EQ(registration.GetParamID(), 1 + k);
        // Once bound to a parameter, the registration no longer counts as pending for an array.
        EXPECT_FALSE(registration.IsParamArrayRegData());
        // The image ids move by the step of 10 for each position in the array: 100 and 101 stay
        // for k = 0, become 110 and 111 for k = 1, and 120 and 121 for k = 2.
        EXPECT_EQ(ImageIDs(registration), (std::vector<int>{int(100 + 10 * k), int(101 + 10 * k)})) << k;
        EXPECT_TRUE(r.rig.alg->ControllerExists(1 + k, 0, &copies[k]));
        EXPECT_EQ(r.Param(1 + k).m_SubViewRegistration[0], 7u);
        EXPECT_EQ(r.Param(1 + k).m_SubViewRegistration[1], 8u);
        EXPECT_EQ(r.Param(1 + k).m_SubViewIndexes, (std::vector<unsigned>{k, 5}));
        EXPECT_EQ(controls.at(Name("Trio")), &copies[k]);
    }
    EXPECT_EQ(counters.at(Name("Trio")), 3u);

    tl::cALGORITHM::ZTBatchControlsMap fourth;
    // The counter already equals the array's count of 3, so the call fails and must change
    // nothing: the registration stays pending without a parameter id, its images do not move, and
    // neither map gains or alters an entry.
    EXPECT_EQ(r.rig.alg->RegisterParamFromBatchControl(7, 8, {3}, fourth, counters, &copies[3]), -1);
    const auto& pending = copies[3].GetParamDataVec().at(0);
    EXPECT_TRUE(pending.IsParamArrayRegData());
    EXPECT_EQ(pending.GetParamID(), UINT32_MAX);
    EXPECT_EQ(ImageIDs(pending), (std::vector<int>{100, 101}));
    EXPECT_TRUE(fourth.empty());
    EXPECT_EQ(counters.at(Name("Trio")), 3u);
    for (uint32_t p = 0; p < r.rig.alg->GetNumParams(); ++p)
        EXPECT_FALSE(r.rig.alg->ControllerExists(p, 0, &copies[3])) << p;
    // The copies own their images: the prototype's are where they were.
    EXPECT_EQ(ImageIDs(prototype.GetParamDataVec().at(0)), (std::vector<int>{100, 101}));
}

TEST(ControlRegistration, FurtherControlsOfACopyShareTheParameterOfTheFirst)
{
    RegistrationRig r;
    tl::ZCGUIControl knobs[2] = {r.MakeControl({"Trio"}), r.MakeControl({"Trio"})};
    tl::ZCGUIControl labels[2] = {r.MakeControl({"Trio"}), r.MakeControl({"Trio"})};
    tl::cALGORITHM::ZTBatchCountersMap counters;
    for (uint32_t k = 0; k < 2; ++k) {
        // One map per copy ties its controls together. The knob comes first, takes parameter 1 + k
        // and is entered under the array's name; the label then finds that entry and joins the
        // same parameter. Four calls therefore move the counter by 2, not by 4.
        tl::cALGORITHM::ZTBatchControlsMap controls;
        EXPECT_EQ(r.rig.alg->RegisterParamFromBatchControl(0, 0, {}, controls, counters, &knobs[k]), 0);
        EXPECT_EQ(r.rig.alg->RegisterParamFromBatchControl(0, 0, {}, controls, counters, &labels[k]), 0);
        EXPECT_EQ(labels[k].GetParamDataVec()[0].GetParamID(), 1 + k);
        EXPECT_TRUE(r.rig.alg->ControllerExists(1 + k, 0, &labels[k]));
        // Only the control that took the parameter moves its images.
        EXPECT_EQ(ImageIDs(labels[k].GetParamDataVec()[0]), (std::vector<int>{100, 101}));
        // The entry still points to the knob after the label's call, so any further control of
        // this copy would meet the same leader.
        EXPECT_EQ(controls.at(Name("Trio")), &knobs[k]);
    }
    EXPECT_EQ(counters.at(Name("Trio")), 2u);
}

TEST(ControlRegistration, BatchRefusals)
{
    struct Case {
        const char* what;
        std::vector<const char*> arrays;
        int32_t result;
        uint32_t counter; // of "Trio" afterwards
    };
    // In the two mixed cases Trio is taken whichever place it has, so its counter reads 1, but the
    // result follows the last registration: -1 when Missing comes last, 0 when Trio does.
    const Case cases[] = {
        {"unknown array", {"Missing"}, -1, 0},
        {"array without parameters", {"Nothing"}, -1, 0},
        {"no array registration", {}, 0, 0},
        {"the last registration decides", {"Trio", "Missing"}, -1, 1},
        {"an unknown one before a known one", {"Missing", "Trio"}, 0, 1},
    };
    for (const Case& c : cases) {
        // A new rig for each case keeps bindings and array entries from carrying over to the next.
        RegistrationRig r;
        tl::ZCGUIControl control = r.MakeControl(c.arrays, false);
        tl::cALGORITHM::ZTBatchControlsMap controls;
        tl::cALGORITHM::ZTBatchCountersMap counters;
        EXPECT_EQ(r.rig.alg->RegisterParamFromBatchControl(0, 0, {}, controls, counters, &control), c.result) << c.what;
        // The subscript adds a zero entry when the map has none, so cases that took nothing can be
        // compared with 0.
        EXPECT_EQ(counters[Name("Trio")], c.counter) << c.what;
        EXPECT_EQ(controls.count(Name("Missing")), 0u) << c.what;
        for (const auto& registration : control.GetParamDataVec()) {
            // A refused registration must stay pending even when another one of the same control
            // was bound.
            if (registration.GetParamArrayName() == "Missing") {
                EXPECT_TRUE(registration.IsParamArrayRegData()) << c.what;
            }
        }
    }
    RegistrationRig r;
    tl::cALGORITHM::ZTBatchControlsMap controls;
    tl::cALGORITHM::ZTBatchCountersMap counters;
    EXPECT_EQ(r.rig.alg->RegisterParamFromBatchControl(0, 0, {}, controls, counters, nullptr), -1);
    EXPECT_TRUE(counters.empty());

    // A registration that names no array: no array of that name.
    for (bool arrayFirst : {false, true}) {
        tl::ZCGUIControl plain =
            r.MakeControl(arrayFirst ? std::vector<const char*>{"Trio"} : std::vector<const char*>{}, false);
        // Built from parameter id 4 instead of an array name, so it is bound from the start. It is
        // registered last in both rounds, and its refusal sets the result even when Trio was
        // served before it.
        tl::ZCParamRegistrationData single(r.rig.alg.get(), 4u, true, tl::ZCRegisterInfo());
        ASSERT_EQ(plain.Register(single), 0);
        tl::cALGORITHM::ZTBatchCountersMap fresh;
        EXPECT_EQ(r.rig.alg->RegisterParamFromBatchControl(0, 0, {}, controls, fresh, &plain), -1) << arrayFirst;
        // Looked up with count because the subscript would itself create the entry whose absence
        // is checked.
        EXPECT_EQ(fresh.count(Name("")), 0u) << "no counter for it";
        EXPECT_EQ(plain.GetParamDataVec().back().GetParamID(), 4u) << "it stays bound";
    }
}

TEST(ControlRegistration, CorrespondingParameterIsTheFirstRegistrationInsideTheArray)
{
    RegistrationRig r;
    tl::ZCGUIControl control = r.MakeControl({"Band", "Trio"}, false);
    ASSERT_EQ(control.RegisterFromParamArrayRegData(Name("Band"), 0), 0);
    // The second argument is the parameter id and not a position within the array: 3 is the last
    // parameter of Trio, where its position would be 2.
    ASSERT_EQ(control.RegisterFromParamArrayRegData(Name("Trio"), 3), 0);
    struct Case {
        tl::ZSParamArrayInfo array;
        int32_t result;
        uint32_t index;
    };
    // The control is bound to 0 through Band and to 3 through Trio. Both lie in Band's range 0 to
    // 3, and 0 wins as the earlier registration. Tail holds only parameter 4, while a start of -1
    // or a count of 0 matches nothing.
    const Case cases[] = {
        {{Name("Trio"), 1, 3}, 0, 3},
        {{Name("Band"), 0, 4}, 0, 0},
        {{Name("Tail"), 4, 1}, -1, UINT32_MAX},
        {{Name("Unset"), -1, 3}, -1, UINT32_MAX},
        {{Name("Empty"), 0, 0}, -1, UINT32_MAX},
    };
    for (const Case& c : cases) {
        // The preset 42 shows that a failed lookup writes UINT32_MAX and does not just leave the
        // caller's value alone.
        uint32_t index = 42;
        EXPECT_EQ(r.rig.alg->GetCorrespondingParamID(&control, c.array, index), c.result) << c.array.m_ArrayName;
        EXPECT_EQ(index, c.index) << c.array.m_ArrayName;
    }
}

TEST(ControlRegistration, SubViewNumbersAreKeptByTheFirstOrTheLastRegistration)
{
    RegistrationRig r;
    tl::ZCGUIControl first = r.MakeControl({"Trio"}, false);
    // Parameter 1 has no numbers yet, so 7, 8 and the index list are stored; the next calls start
    // from this state.
    EXPECT_EQ(r.rig.alg->RegisterSubViewControl(1, Name("Trio"), 7, 8, {1}, &first), 0);
    // Set, and this control's last registration is another one: kept.
    tl::ZCGUIControl two = r.MakeControl({"Trio", "Band"}, false);
    // The result reports the binding alone: it is 0 although the numbers passed here are not
    // taken.
    EXPECT_EQ(r.rig.alg->RegisterSubViewControl(1, Name("Trio"), 5, 6, {9}, &two), 0);
    EXPECT_EQ(r.Param(1).m_SubViewRegistration[0], 7u);
    EXPECT_EQ(r.Param(1).m_SubViewIndexes, (std::vector<unsigned>{1}));
    // The last registration is the one for this parameter: replaced.
    tl::ZCGUIControl last = r.MakeControl({"Trio"}, false);
    EXPECT_EQ(r.rig.alg->RegisterSubViewControl(1, Name("Trio"), 5, 6, {9}, &last), 0);
    EXPECT_EQ(r.Param(1).m_SubViewRegistration[0], 5u);
    EXPECT_EQ(r.Param(1).m_SubViewRegistration[1], 6u);
    EXPECT_EQ(r.Param(1).m_SubViewIndexes, (std::vector<unsigned>{9}));
    // No pending registration of that array: its result, the numbers still set.
    tl::ZCGUIControl other = r.MakeControl({"Band"}, false);
    // A result of -1 therefore does not mean that the parameter was left untouched.
    EXPECT_EQ(r.rig.alg->RegisterSubViewControl(2, Name("Trio"), 3, 4, {}, &other), -1);
    EXPECT_EQ(r.Param(2).m_SubViewRegistration[0], 3u);
    // A parameter the list does not hold binds nothing.
    tl::ZCGUIControl outside = r.MakeControl({"Trio"}, false);
    // The bad index is refused before anything is bound, which is why the registration is still
    // pending afterwards.
    EXPECT_EQ(r.rig.alg->RegisterSubViewControl(99, Name("Trio"), 3, 4, {}, &outside), tl::eIndexOutOfRange);
    EXPECT_TRUE(outside.GetParamDataVec()[0].IsParamArrayRegData());
    EXPECT_EQ(r.rig.alg->RegisterSubViewControl(1, Name("Trio"), 3, 4, {}, nullptr), -1);
}

TEST(ControlRegistration, ControllerListsOfParameters)
{
    RegistrationRig r;
    tl::ZCGUIControl visible;
    tl::ZCBaseControl invisible;
    auto& alg = *r.rig.alg;
    alg.AddParamController(2, 1, &visible);
    alg.AddParamController(2, 1, &visible); // once only
    alg.AddParamController(2, 0, &invisible);
    alg.AddParamController(99, 1, &visible);
    // Of the four calls above only the first adds an entry. The repeat, the control that is not a
    // visible one and the unknown parameter 99 are dropped without an error.
    EXPECT_EQ(r.Param(2).GetControllers().size(), 1u);
    EXPECT_TRUE(alg.ControllerExists(2, 1, &visible));
    // The number given with the control is part of the match: the entry was made with 1, so a
    // search with 2 misses it.
    EXPECT_FALSE(alg.ControllerExists(2, 2, &visible));
    EXPECT_FALSE(alg.ControllerExists(2, 0, &invisible));
    EXPECT_FALSE(alg.ControllerExists(99, 1, &visible));
    // An unknown parameter and a missing entry are told apart: the first gives eIndexOutOfRange,
    // the second -1.
    EXPECT_EQ(alg.RemoveParamController(99, 1, &visible), tl::eIndexOutOfRange);
    EXPECT_EQ(alg.RemoveParamController(2, 2, &visible), -1);
    EXPECT_EQ(alg.RemoveParamController(2, 1, &visible), 0);
    EXPECT_EQ(alg.RemoveParamController(2, 1, &visible), -1);
    EXPECT_TRUE(r.Param(2).GetControllers().empty());
}

TEST(ControlRegistration, AutomationQueriesOfTheShell)
{
    RegistrationRig r;
    auto& manager = r.rig.alg->GetAutomationManager();
    auto gain = tolva_test::MakeAutomationControl(r.rig.alg.get(), "Gain", true, {4});
    gain->SetAutomationRefCons(77, 88);
    manager.AddControl(std::move(gain));
    // This control fills index 1 but has no lead parameter. Index 1 therefore exercises a valid
    // control without a parameter, and index 2 is the first that names no control; the calls below
    // answer the two differently.
    manager.AddControl(tolva_test::MakeAutomationControl(r.rig.alg.get(), "Empty", true, {}));
    tl::cALGORITHM& alg = *r.rig.alg; // through the slots

    struct StateCase {
        int32_t index;
        double value;
        int32_t result;
        double state;
    };
    // Taken from the parameter's own conversion, so the table holds whatever its curve is. The
    // checks after the loop make sure it lies strictly inside the range and is not a clamped end.
    const double mid = r.rig.alg->RealWorldToState(4, 632.0);
    // Values beyond the parameter's range are clamped to the ends of the state scale: 1e9 gives
    // 1000 and -5 gives 0, both with result 0.
    const StateCase states[] = {
        {0, 632.0, 0, mid},
        {0, 1e9, 0, 1000.0},
        {0, -5.0, 0, 0.0},
        {2, 632.0, tl::eOutOfRangeNumber, -7.0},
        {-1, 632.0, tl::eOutOfRangeNumber, -7.0},
        {1, 632.0, tl::eIndexOutOfRange, -7.0},
    };
    for (const StateCase& c : states) {
        // The preset lies outside the scale of 0 to 1000, so a failed call can be seen to leave
        // the caller's state as it was.
        double state = -7.0;
        EXPECT_EQ(alg.ControlStateFromRealWorldValue(c.index, c.value, state), c.result) << c.index << " " << c.value;
        EXPECT_DOUBLE_EQ(state, c.state) << c.index << " " << c.value;
    }
    EXPECT_GT(mid, 0.0);
    EXPECT_LT(mid, 1000.0);

    // Cleared first, so the value checked below can only come from setting the text.
    r.Param(4).m_ToUpdate = 0;
    EXPECT_EQ(alg.SetAutomatableControlStr("12 kHz", 0), 0);
    tl::ZCFixedString<127> text;
    r.rig.alg->GetParamValueString(4, text);
    EXPECT_EQ(text, "12 kHz");
    EXPECT_EQ(r.Param(4).m_ToUpdate, 3);
    EXPECT_EQ(alg.SetAutomatableControlStr("x", 2), -1);
    EXPECT_EQ(alg.SetAutomatableControlStr("x", -1), -1);
    EXPECT_EQ(alg.SetAutomatableControlStr("x", 1), tl::eIndexOutOfRange);

    // One byte longer than the longest request needs, so a write past the end shows up as a lost
    // z.
    char name[8];
    std::memset(name, 'z', sizeof name);
    // The length counts characters without the terminator: 2 gives two letters and a zero in the
    // third byte, so the buffer needs length + 1 bytes.
    EXPECT_EQ(alg.GetControlNameOfLength(0, 2, name), 0);
    EXPECT_STREQ(name, "Ga");
    std::memset(name, 'z', sizeof name);
    EXPECT_EQ(alg.GetControlNameOfLength(0, 6, name), 0);
    EXPECT_STREQ(name, "Gain");
    // Gain has four letters, yet the byte at the requested length is also zero while the one after
    // it is untouched: a length of 6 reaches seven bytes and no further.
    EXPECT_EQ(name[6], '\0');
    EXPECT_EQ(name[7], 'z');
    std::memset(name, 'z', sizeof name);
    // An unknown index, a negative length and a null buffer all return 0 and write nothing, so the
    // result does not tell whether a name was delivered.
    EXPECT_EQ(alg.GetControlNameOfLength(2, 6, name), 0);
    EXPECT_EQ(alg.GetControlNameOfLength(0, -1, name), 0);
    EXPECT_EQ(alg.GetControlNameOfLength(0, 3, nullptr), 0);
    EXPECT_EQ(name[0], 'z');

    EXPECT_EQ(alg.GetAutomationRefCon1(0), 77);
    EXPECT_EQ(alg.GetAutomationRefCon2(0), 88);
    // Bad indexes yield 0 and no error code, which a caller cannot tell from a reference that is
    // 0.
    EXPECT_EQ(alg.GetAutomationRefCon1(2), 0);
    EXPECT_EQ(alg.GetAutomationRefCon2(-1), 0);
    uint32_t lead = 0;
    EXPECT_EQ(alg.ControlLeadParamID(alg.GetNumAutomationControllers(), lead), tl::eOutOfRangeNumber);
}
