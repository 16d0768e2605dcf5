// Parameter extensions and records: meters, markers, image lists and menus,
// and the records that own them across copies and setup copies.
#include "gui/ZCParamRegistrationData.h"
#include "params/ZCParamExtensionDynamicMarkers.h"
#include "params/ZCParamExtensionImage.h"
#include "params/ZCParamExtensionMenu.h"
#include "params/ZCParamExtensionMeter.h"
#include "params/sCONTROL_PARAMXML.h"
#include "platform/PlatformClock.h"
#include "support/ParamDoubles.h"
#include "views/NativeMenus.h"
#include "xml/CXMLTreeBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace tolva_test {
namespace {

namespace tl = TOLVA_NAMESPACE;

// The factories take the container as a reference to a pointer. A literal nullptr cannot bind to
// that, hence this named null.
tl::ZTResContainerType* g_noContainer = nullptr;

// A parse error is reported as a non-fatal failure together with the text, and the root is
// returned all the same, so callers get a non-null element in either case.
std::unique_ptr<tl::XML::CXMLElement> ParseText(const std::string& text)
{
    auto root = std::make_unique<tl::XML::CXMLElement>();
    tl::XML::CXMLTreeBuilder builder(*root);
    EXPECT_EQ(builder.BuildFromSingleBuffer(text.data(), text.size()), 0) << text;
    return root;
}

// Builds any meter class behind the base pointer. The XML is wrapped in one ExtensionClass
// element, and the parsed tree is a temporary that dies with the ReadFromXML statement, so the
// meter cannot go on using its elements.
template <class Meter> std::unique_ptr<tl::ZCParamExtensionMeter> MakeMeter(const std::string& xml = "")
{
    auto meter = std::make_unique<Meter>(g_noContainer);
    if (!xml.empty())
        meter->ReadFromXML(ParseText("<ExtensionClass>" + xml + "</ExtensionClass>").get());
    // Runs with and without XML, and after the settings have been read.
    meter->FinishCreate();
    return meter;
}

// The table pins the range ends and their tolerance: for the attenuation meter 1.000005 still
// passes and 1.00002 does not, so the slack above 1 lies between those two. Its lower side is
// open, as -3.0 is legal, while the boost meter is bounded on both sides.
TEST(ParamMeter, LegalValuesFromTheProcessing)
{
    struct Case {
        const char* kind;
        double value;
        bool legal;
    };
    const Case cases[] = {
        {"Meter", -0.1, false},
        {"Meter", 0.0, true},
        {"Meter", 5.0, true},
        {"AttenuationMeter", 1.00002, false},
        {"AttenuationMeter", 1.000005, true},
        {"AttenuationMeter", -3.0, true},
        {"BoostAttenMeter", -1.000005, true},
        {"BoostAttenMeter", -1.00002, false},
        {"BoostAttenMeter", 1.00002, false},
        {"MeterWithClip", -0.1, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<tl::ZCParamExtensionMeter> meter;
        const std::string kind = c.kind;
        if (kind == "Meter")
            meter = MakeMeter<tl::ZCParamExtensionMeter>();
        else if (kind == "AttenuationMeter")
            meter = MakeMeter<tl::ZCParamExtensionAttenuationMeter>();
        else if (kind == "BoostAttenMeter")
            meter = MakeMeter<tl::ZCParamExtensionBoostAttenMeter>();
        else
            meter = MakeMeter<tl::ZCParamExtensionMeterWithClip>();
        // The starting state depends on the kind (an attenuation meter rests at 1.0), so it is
        // read first. A refused value must leave exactly this state behind.
        const double before = meter->GetStateValue();
        EXPECT_EQ(meter->IsLegalValue(c.value), c.legal) << c.kind << " " << c.value;
        meter->SetValueFromProcess(c.value);
        EXPECT_EQ(meter->GetStateValue(), c.legal ? c.value : before) << c.kind << " " << c.value;
    }
}

// Each display read moves the output toward the held value: output = value + (previous - value) *
// coefficient^ticks, with the attack coefficient when rising and the release coefficient when
// falling. The manual clock makes the tick count exact, at 60 ticks a second.
TEST(ParamMeter, DisplayReadsAreSmoothedOnTheManualClock)
{
    tl::Platform::UseManualMicrosecondClock(1000000); // 60 ticks
    auto meter = MakeMeter<tl::ZCParamExtensionMeter>(
        "<Smoothing><AttackTimeCoeff>0.5</AttackTimeCoeff><ReleaseTimeCoeff>0.25</ReleaseTimeCoeff></Smoothing>");
    meter->SetValue(0.8);
    // The peak and its time are taken straight from SetValue, before any read has smoothed the
    // value; 1000000 microseconds give 1000 ms.
    EXPECT_EQ(meter->GetPeak(), 0.8);
    EXPECT_EQ(meter->GetLastPeakTimeMillis(), 1000.0);

    // First read: rising from 0 over 60 ticks since the last smoothing (at 0).
    const double first = meter->GetValue(tl::eMeterCallerGUI);
    // 0.5^60 is below 1e-18, so this first read is already 0.8 for practical purposes.
    EXPECT_DOUBLE_EQ(first, 0.8 + (0.0 - 0.8) * std::pow(0.5, 60.0));
    // Second read at the same time: the current value smoothed toward the
    // previous output, with dt 0.5.
    const double second = meter->GetValue(tl::eMeterCallerGUI);
    // No time has passed, yet the exponent is 0.5 and not 0. An exponent of 0 would give the
    // factor 1, and repeated reads at the same time would never move.
    EXPECT_DOUBLE_EQ(second, 0.8 + (first - 0.8) * std::pow(0.5, 0.5));
    EXPECT_EQ(meter->GetSmoothValueNoReset(), second);

    // Falling uses the release coefficient over the ticks that passed.
    meter->SetValue(0.2);
    // This read is needed to use up the held 0.8. Without it the next read would still aim at 0.8
    // and the release would not show.
    const double held = meter->GetValue(tl::eMeterCallerGUI); // the 0.8 held since the last read
    tl::Platform::AdvanceManualMicrosecondClock(50000);       // 3 ticks
    const double third = meter->GetValue(tl::eMeterCallerGUI);
    // With numbers: 0.25^3 is 0.015625, so the output falls from 0.8 to about 0.2 + 0.6 * 0.015625
    // = 0.209375.
    EXPECT_NEAR(third, 0.2 + (held - 0.2) * std::pow(0.25, 3.0), 1e-12);

    // The control surface sees the extreme since its last read, unsmoothed.
    EXPECT_EQ(meter->GetValue(tl::eMeterCallerControlSurface), 0.0); // not shown there: never held
}

TEST(ParamMeter, SmoothingLimitsAndNeedsUpdate)
{
    tl::Platform::UseManualMicrosecondClock(0);
    // A non-positive factor jumps straight to the value.
    auto meter = MakeMeter<tl::ZCParamExtensionMeter>(
        "<Smoothing><AttackTimeMilisec>0</AttackTimeMilisec><ReleaseTimeCoeff>-2</ReleaseTimeCoeff></Smoothing>");
    // An attack time of 0 ms becomes coefficient 0. Any positive power of it is 0, so the read
    // below lands on 0.6 at once, even with the clock standing still.
    EXPECT_EQ(meter->GetAttackCoefficient(), 0.0);
    meter->SetValue(0.6);
    EXPECT_EQ(meter->GetValue(tl::eMeterCallerGUI), 0.6);
    meter->SetValue(0.1);
    EXPECT_EQ(meter->GetValue(tl::eMeterCallerGUI), 0.6); // held maximum since the last read
    EXPECT_EQ(meter->GetValue(tl::eMeterCallerGUI), 0.1); // release -2: factor -2^0.5 is no number -> 0

    // Within 0.0001 nothing is smoothed.
    auto slow = MakeMeter<tl::ZCParamExtensionMeter>("<Smoothing><AttackTimeCoeff>0.9</AttackTimeCoeff></Smoothing>");
    // The distance from 0 is 0.00005, under the threshold, so the value is taken as it is.
    // Smoothing with 0.9^0.5, about 0.95, would have covered only some 5 percent of the way.
    slow->SetValue(0.00005);
    EXPECT_EQ(slow->GetValue(tl::eMeterCallerGUI), 0.00005);

    // The flag stays while the smoothing has not arrived at the held value.
    slow->SetValue(0.9);
    // Passing false is a request that the meter may refuse: clearing the flag now would stop the
    // display before it has caught up with 0.9.
    slow->SetNeedsUpdate(false);
    EXPECT_TRUE(slow->GetNeedsUpdate());
    // One read with the clock standing still gets to about 0.046, far from 0.9, so the flag must
    // survive the next request as well.
    slow->GetValue(tl::eMeterCallerGUI);
    slow->SetNeedsUpdate(false);
    EXPECT_TRUE(slow->GetNeedsUpdate()); // smoothed < 0.9
    // 1000 seconds are 60000 ticks. 0.9^60000 underflows to 0, which is why the smoothed value can
    // be compared with 0.9 exactly.
    tl::Platform::AdvanceManualMicrosecondClock(1000000000);
    slow->GetValue(tl::eMeterCallerGUI);
    EXPECT_EQ(slow->GetSmoothValueNoReset(), 0.9);
    slow->SetNeedsUpdate(false);
    EXPECT_FALSE(slow->GetNeedsUpdate());
}

// The held value is the one farthest from the origin on the current side. 0.2 after 0.3 keeps 0.3,
// but -0.1 crosses the origin and replaces 0.3 although it is smaller in size. The description
// element is needed because a meter not shown on the control surface holds nothing for it.
TEST(ParamMeter, BoostAttenuationHoldsAcrossTheOrigin)
{
    auto meter =
        MakeMeter<tl::ZCParamExtensionBoostAttenMeter>("<Description><DisplayInControlSurface/></Description>");
    struct Step {
        double value;
        double held;
    };
    const Step steps[] = {{-0.5, -0.5}, {0.3, 0.3}, {0.2, 0.3}, {-0.1, -0.1}, {-0.4, -0.4}, {-0.2, -0.4}};
    for (const Step& s : steps) {
        meter->SetValue(s.value);
        // GetHeldValue does not restart the hold, unlike GetValue: after 0.3 has been read here,
        // the next step sets 0.2 and must still find 0.3.
        EXPECT_EQ(meter->GetHeldValue(tl::eMeterCallerGUI), s.held) << s.value;
        EXPECT_EQ(meter->GetHeldValue(tl::eMeterCallerControlSurface), s.held) << s.value;
        EXPECT_EQ(meter->GetPeak(), s.held) << s.value;
    }
    // Attenuation holds the minimum; its rest value is the range maximum.
    auto atten = MakeMeter<tl::ZCParamExtensionAttenuationMeter>();
    EXPECT_EQ(atten->GetStateValue(), 1.0);
    atten->SetValue(0.4);
    atten->SetValue(0.7);
    EXPECT_EQ(atten->GetHeldValue(tl::eMeterCallerGUI), 0.4);
    EXPECT_EQ(atten->GetPeak(), 0.4);
}

// Setting 1.0 raises the clip flag, 0.99 does not. The flag then stays until ResetClip, and the
// peak has a reset of its own.
TEST(ParamMeter, ClipIsSetAndResetBelowTheLevel)
{
    auto meter = MakeMeter<tl::ZCParamExtensionMeterWithClip>("<Description><DisplayInControlSurface/></Description>");
    // MakeMeter returns the base type, but the object was created as this class, so the
    // static_cast is valid.
    auto* clip = static_cast<tl::ZCParamExtensionMeterWithClip*>(meter.get());
    EXPECT_TRUE(meter->GetMeterInfo().hasClip);
    meter->SetValue(0.99);
    EXPECT_FALSE(clip->GetClip());
    meter->SetValue(1.0);
    EXPECT_TRUE(clip->GetClip());
    clip->ResetClip();
    EXPECT_FALSE(clip->GetClip());
    // ResetClip also lowers the stored value and the control surface's held value to just under
    // the clip level. A 1.0 left in place would still count as over it.
    EXPECT_DOUBLE_EQ(meter->GetStateValue(), 0.999);
    EXPECT_DOUBLE_EQ(meter->GetHeldValue(tl::eMeterCallerControlSurface), 0.999);
    EXPECT_TRUE(clip->IsValueOverClipLevel(1.0));
    meter->ResetPeak();
    EXPECT_EQ(meter->GetPeak(), 0.0);
}

// Three vertices on one set of data, with a registration that passes change marks on to
// param.m_ToUpdate. The x values go in unsorted, so the fixture also exercises sorting on
// insertion.
struct MarkersFixture : testing::Test {
    MarkersFixture() : markers(g_noContainer), registration(&param)
    {
        data.reset(static_cast<tl::ZCParamExtensionDynamicMarkers::Data*>(markers.CreateData()));
        markers.SetDataPtr(data.get());
        markers.SetRefcon(&registration);
        for (double x : {300.0, 100.0, 200.0})
            markers.CreateVertex({x, 10.0});
        // Creating the vertices has already marked the parameter; the tests start from 0 to see
        // their own changes.
        param.m_ToUpdate = 0;
    }
    std::vector<double> Xs() const
    {
        std::vector<double> xs;
        for (const auto& p : markers.GetEnvelopeVec())
            xs.push_back(p.x);
        return xs;
    }
    tl::ZCParamExtensionDynamicMarkers markers;
    std::unique_ptr<tl::ZCParamExtensionDynamicMarkers::Data> data;
    // Declared before registration, which takes its address in the constructor and is destroyed
    // first.
    tl::ZCParam_Base param;
    tl::ZCParamRegistrationData registration;
};

// Follows the vertices through moving, locking, disposing and clearing. A move may neither change
// the order nor leave 0 to 1000 on either axis.
TEST_F(MarkersFixture, VerticesStaySortedAndBounded)
{
    EXPECT_EQ(Xs(), (std::vector<double>{100, 200, 300}));
    struct Case {
        unsigned index;
        tl::ZCPoint2D<double> to;
        tl::ZCPoint2D<double> stored;
    };
    // An inner vertex stops 1e-10 short of its neighbour, which keeps the x values strictly
    // rising: vertex 1 sent to 50 ends just above 100, and sent to 900 just below 300. The outer
    // vertices have no neighbour on one side and stop at 0 and 1000 there.
    const Case cases[] = {
        {1, {50, 1200}, {100 + 1e-10, 1000}},
        {1, {900, -5}, {300 - 1e-10, 0}},
        {0, {-20, 7}, {0, 7}},
        {2, {5000, 3}, {1000, 3}},
    };
    for (const Case& c : cases) {
        markers.UpdateVertex(c.index, c.to);
        EXPECT_EQ(markers.GetEnvelopePoint(c.index).x, c.stored.x) << c.index;
        EXPECT_EQ(markers.GetEnvelopePoint(c.index).y, c.stored.y) << c.index;
        // Positions are kept twice, in the envelope and in the vertices, and a move must write
        // both.
        EXPECT_EQ(markers.GetVertices()[c.index].m_Position.x, c.stored.x);
        EXPECT_EQ(param.m_ToUpdate, 3);
        param.m_ToUpdate = 0;
        // Undoes the move so that the cases do not build on each other: vertex 1 returns to 1 *
        // 100 + 100 = 200.
        markers.UpdateVertex(c.index, {c.index * 100.0 + 100.0, 10.0}); // back
    }

    // With both flags set, neither x nor y of the vertex follows the update.
    markers.LockVertex(1, true, true);
    markers.UpdateVertex(1, {250, 500});
    EXPECT_EQ(markers.GetEnvelopePoint(1).x, 200.0);
    EXPECT_EQ(markers.GetEnvelopePoint(1).y, 10.0);

    // A vertex that may not be deleted stays; the envelope is rebuilt.
    markers.SetDeletable(1, false);
    markers.DisposeVertex(1);
    EXPECT_EQ(markers.size(), 3u);
    markers.DisposeVertex(0);
    EXPECT_EQ(Xs(), (std::vector<double>{200, 300}));
    // The master index must not outlive its vertex, so clear sets it back to -1.
    markers.SetMasterVertex(1);
    markers.clear();
    EXPECT_EQ(markers.size(), 0u);
    EXPECT_EQ(markers.GetMasterVertex(), -1);
    // On an empty list find answers 1 although size() is 0. Callers must therefore test for an
    // index at or past size(), not for equality with it.
    EXPECT_EQ(markers.find({1, 1}), 1u);
}

// An index past the end is ignored by the modifying calls, which do not mark the parameter either,
// and reading one gives the point (0, 0).
TEST_F(MarkersFixture, IndexesOutsideTheVerticesChangeNothing)
{
    // find answers size() when nothing matches: updating what it found must
    // not write past the vertices.
    const unsigned missing = markers.find({123, 456});
    EXPECT_EQ(missing, 3u);
    EXPECT_EQ(markers.find({200, 10}), 1u);
    markers.UpdateVertex(missing, {150, 20});
    markers.LockVertex(missing, true, true);
    markers.SetDeletable(missing, false);
    markers.DisposeVertex(missing);
    // This index would turn negative as a 32-bit int, so a signed comparison with the size would
    // let it through.
    markers.DisposeVertex(4000000000u);
    EXPECT_EQ(Xs(), (std::vector<double>{100, 200, 300}));
    EXPECT_EQ(param.m_ToUpdate, 0);
    EXPECT_EQ(markers.GetEnvelopePoint(missing).x, 0.0);
    EXPECT_EQ(markers.GetEnvelopePoint(missing).y, 0.0);

    // Without data nothing happens either.
    tl::ZCParamExtensionDynamicMarkers bare(g_noContainer);
    bare.CreateVertex({1, 1});
    EXPECT_EQ(bare.size(), 0u);
    EXPECT_EQ(bare.find({1, 1}), 1u);
}

// Copies of menu data refer to the same menu instead of cloning it. Destroying it through one copy
// must therefore clear the pointer in the others, or a second DestroyMenu would dispose it again.
TEST(ParamMenu, SharedMenuIsDisposedOnceAndReadsNullEverywhere)
{
    // Declared first so that it outlives the menu and its data; the disposals counted below are
    // recorded in it.
    RecordingViewServices views;
    tl::ZCParamExtensionMenu menu(g_noContainer);
    std::unique_ptr<tl::ZCParamExtension::Data> a(menu.CreateData());
    std::unique_ptr<tl::ZCParamExtension::Data> b(menu.CreateData());
    menu.SetDataPtr(a.get());
    EXPECT_EQ(menu.GetCurrentState(), -1);
    menu.GetZCMenuRef() = views.NewMenu();
    menu.SetCurrentState(4);
    // The argument is the target: b receives a's content, including state 4, which is read back
    // through b further down.
    a->CopyContent(b.get());
    std::unique_ptr<tl::ZCParamExtension::Data> c(b->CreateCopy());

    menu.DestroyMenu();
    ASSERT_EQ(views.m_Disposed.size(), 1u);
    for (auto* data : {a.get(), b.get(), c.get()})
        EXPECT_EQ(static_cast<tl::ZCParamExtensionMenu::Data*>(data)->GetMenu(), nullptr);

    // Destroying through another setup's data finds no menu left.
    menu.SetDataPtr(b.get());
    EXPECT_EQ(menu.GetCurrentState(), 4);
    menu.DestroyMenu();
    menu.SetDataPtr(c.get());
    menu.DestroyMenu();
    EXPECT_EQ(views.m_Disposed.size(), 1u);

    // Starts as false, so the true checked below has to come from PreActivate.
    bool ok = false;
    tl::PluginViewManager::ZCMenuItemInfo item;
    menu.PreActivate(item, ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(menu.GetDestroyMenuAfterActivate());
}

TEST(ParamMenu, WithoutViewServicesTheMenuIsOnlyForgotten)
{
    // The view layer's own menus dispose it: what is no menu is only forgotten.
    tl::ZSMenu* menu = reinterpret_cast<tl::ZSMenu*>(&g_noContainer);
    // The pointer does not lead to a menu, so the call must not delete or read through it. It
    // takes the variable by reference and sets it to null.
    EXPECT_EQ(tl::PluginViewManager::DisposeMenu(menu), tl::eNoErr);
    EXPECT_EQ(menu, nullptr);
    // Images are then the view layer's own: the image is kept, and an
    // animation without frames is not valid and is dropped.
    std::unique_ptr<tl::ZCBaseImage> made(tl::PluginViewManager::CreateImage(g_noContainer));
    ASSERT_NE(made, nullptr);
    // -1 is the id of an image that has read no XML.
    EXPECT_EQ(made->GetResID(), -1);
    tl::ZCParamExtensionImage images(g_noContainer);
    images.ReadFromXML(ParseText("<E><Image ResID=\"5\"/><Animation ResID=\"6\" Valid=\"yes\"/></E>").get());
    ASSERT_EQ(images.GetImageDataSize(), 1u);
    EXPECT_EQ(images.GetImagePtr(0, 0)->GetResID(), 5);
}

// A record with an image list, a menu and markers, copied and its setups
// copied both ways; the source goes first. Run under ASan this shows that
// no copy shares what another deletes.
TEST(ParamRecord, CopiesOwnWhatTheyHold)
{
    RecordingViewServices views;
    const char* kinds[] = {"ImageList", "Menu", "DynamicMarkers", "MeterWithClip"};
    tl::ZTParamExtensionFactoryMap factories;
    tl::AddLibraryParamExtensions(factories);
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        // One XML body serves the four kinds. The two children matter for the image list, whose
        // two entries are checked after copying.
        auto element = ParseText(std::string("<ExtensionClass Type=\"") + kind +
                                 "\"><Image ResID=\"7\"/><Animation ResID=\"8\" Valid=\"yes\"/></ExtensionClass>");
        std::unique_ptr<tl::ZCParamExtension> extension(factories.at(kind)(g_noContainer));
        extension->ReadFromXML(element.get());

        auto source = std::make_unique<tl::sCONTROL_PARAM>();
        source->SetParamExtensionData(tl::eSetupA, extension->CreateData());
        // The record gets a copy of its own, while the local extension is deleted at the end of
        // the round.
        source->SetParamExtension(extension->CreateCopy());
        source->GetParamExtension()->SetDataPtr(source->GetParamExtensionData(tl::eSetupA));
        // This graph lives on the stack, so the record must keep copies and never delete it.
        IntGraphData graph(g_noContainer);
        graph.ResizeGraph(4);
        source->SetGraphDataObject(&graph);
        if (auto* markers = dynamic_cast<tl::ZCParamExtensionDynamicMarkers*>(source->GetParamExtension()))
            markers->CreateVertex({5, 5});
        if (auto* menu = dynamic_cast<tl::ZCParamExtensionMenu*>(source->GetParamExtension()))
            menu->GetZCMenuRef() = views.NewMenu();

        source->CopySetup(tl::eSetupA, tl::eSetupB); // B gets a copy
        source->CopySetup(tl::eSetupB, tl::eSetupA); // A gets B's content
        // Copy construction and assignment are both covered. The assignment is made from the copy,
        // so two generations must survive the source.
        tl::sCONTROL_PARAM copy(*source);
        tl::sCONTROL_PARAM assigned;
        assigned = copy;
        source->CopySetup(tl::eSetupA, tl::eSetupB);
        source.reset();

        for (tl::sCONTROL_PARAM* p : {&copy, &assigned}) {
            ASSERT_NE(p->GetParamExtension(), nullptr);
            // A copied extension that still pointed at its source's data would pass a null check
            // but would be reading freed memory, as source is gone by now.
            EXPECT_EQ(p->GetParamExtension()->GetDataPtr(), p->GetParamExtensionData(tl::eSetupA));
            EXPECT_EQ(p->GetGraphSize(tl::eSetupB), 4u);
            if (auto* images = dynamic_cast<tl::ZCParamExtensionImage*>(p->GetParamExtension())) {
                // Here the animation counts as valid, since the recording services create it; with
                // the view layer's own images it would be dropped.
                ASSERT_EQ(images->GetImageDataSize(), 2u);
                EXPECT_EQ(images->GetImagePtr(1)->GetResID(), 8);
            }
            if (auto* markers = dynamic_cast<tl::ZCParamExtensionDynamicMarkers*>(p->GetParamExtension())) {
                EXPECT_EQ(markers->size(), 1u);
            }
            p->CopySetup(tl::eSetupB, tl::eSetupA);
            p->CopySetup(tl::eSetupA, tl::eSetupB);
        }
        if (auto* menu = dynamic_cast<tl::ZCParamExtensionMenu*>(copy.GetParamExtension())) {
            // Both records came from one menu. The first call disposes it and clears the pointer
            // for the second, so the count is 1.
            menu->DestroyMenu();
            static_cast<tl::ZCParamExtensionMenu*>(assigned.GetParamExtension())->DestroyMenu();
            EXPECT_EQ(views.m_Disposed.size(), 1u);
        }
    }
}

// Replacing or deleting setup A's data must not leave the extension pointing
// at freed data (ASan shows the use after free otherwise).
TEST(ParamRecord, ExtensionFollowsTheSetupAData)
{
    tl::sCONTROL_PARAM p;
    // Ownership passes to the record with SetParamExtension; the raw pointer stays usable as long
    // as p exists.
    auto* markers = new tl::ZCParamExtensionDynamicMarkers(g_noContainer);
    p.SetParamExtension(markers);
    // Setting setup A's data also repoints the extension, with no separate SetDataPtr call. Setup
    // B's data has no such effect.
    p.SetParamExtensionData(tl::eSetupA, markers->CreateData());
    EXPECT_EQ(markers->GetDataPtr(), p.GetParamExtensionData(tl::eSetupA));
    markers->CreateVertex({1, 2});

    p.CopySetup(tl::eSetupB, tl::eSetupA); // B has no data: A's is deleted
    EXPECT_EQ(p.GetParamExtensionData(tl::eSetupA), nullptr);
    EXPECT_EQ(markers->GetDataPtr(), nullptr);
    // Without data the extension stays usable, but new vertices are dropped.
    markers->CreateVertex({3, 4});
    EXPECT_EQ(markers->size(), 0u);

    p.SetParamExtensionData(tl::eSetupB, markers->CreateData());
    p.CopySetup(tl::eSetupB, tl::eSetupA); // A gets a copy of B's
    ASSERT_NE(p.GetParamExtensionData(tl::eSetupA), nullptr);
    EXPECT_EQ(markers->GetDataPtr(), p.GetParamExtensionData(tl::eSetupA));
    // The extension still points at the data being replaced here, so it has to be moved to the new
    // data.
    p.SetParamExtensionData(tl::eSetupA, markers->CreateData());
    EXPECT_EQ(markers->GetDataPtr(), p.GetParamExtensionData(tl::eSetupA));
    markers->CreateVertex({5, 6});
    EXPECT_EQ(markers->size(), 1u);
}

// A control is registered as a pair of index and pointer: adding the same pair twice keeps one
// entry, and removing it under another index fails with -1.
TEST(ParamRecord, ControllersAndMouseDelta)
{
    tl::sCONTROL_PARAM p;
    RecordingControl a, b;
    tl::ZCBaseControl plain;
    p.AddController(1, &a);
    p.AddController(1, &a);
    p.AddController(2, &b);
    p.AddController(1, &plain); // not a visible control
    EXPECT_EQ(p.GetControllers().size(), 2u);
    EXPECT_EQ(p.RemoveController(3, &a), -1);
    p.UpdateControllers();
    EXPECT_EQ(a.m_Pointer, std::vector<int>{1});
    EXPECT_EQ(b.m_Pointer, std::vector<int>{2});
    // The enumerator is a bit position, hence the shift. With this flag the record ends up in mode
    // 1 although the next call asks for 0.
    p.SetFlags(1u << tl::eParamFlagConstantDisabled);
    p.UpdateDisabledMode(0, tl::eSetupB);
    EXPECT_EQ(p.GetDisabledMode(tl::eSetupB), 1);
    EXPECT_EQ(a.m_Disabled, std::vector<int>{1});
    EXPECT_EQ(p.RemoveController(1, &a), 0);
    EXPECT_FALSE(p.ControllerExists(1, &a));

    struct Case {
        bool discrete;
        double acceleration;
        double delta;
        double expected;
    };
    // An acceleration of -1 means none is set. A continuous scale then passes the delta through,
    // while 2.0 doubles 3.5 to 7.0. The discrete results are not proportional: 3 gives 6, but -40
    // gives -20.
    const Case cases[] = {
        {false, -1.0, 3.5, 3.5},
        {false, 2.0, 3.5, 7.0},
        {true, -1.0, 3.0, 6.0},
        {true, -1.0, -40.0, -20.0},
    };
    for (const Case& c : cases) {
        tl::sCONTROL_PARAM q;
        if (c.discrete)
            q.SetScaleToggle(4);
        else
            q.SetScaleLin(0, 1, 0.01);
        q.SetMouseAccelerationValue(c.acceleration);
        EXPECT_DOUBLE_EQ(q.DefaultMouseDelta(c.delta), c.expected);
    }
}

// Reads a document into params with maps that start empty, so a test registers the entries its XML
// needs. The tree is a member and stays alive as long as the records read from it.
struct DocFixture : testing::Test {
    int Read(const std::string& xml)
    {
        root = ParseText(xml);
        return tl::ReadParametersXML(root.get(), display, scale, mouseDelta, drawClasses, extensions, nullptr, params,
                                     arrays);
    }
    std::unique_ptr<tl::XML::CXMLElement> root;
    tl::ZTDisplayFunctionsMap display;
    tl::ZTUserScaleFunctionsMap scale;
    tl::ZTMouseDeltaFunctionsMap mouseDelta;
    tl::ZTDrawClassFactoryMap drawClasses;
    tl::ZTParamExtensionFactoryMap extensions;
    std::vector<tl::sCONTROL_PARAM> params;
    tl::ZTParamArrayMap arrays;
};

// The limit applies to the sum over the document: 40000 and 30000 are refused together. In the
// accepted case 4 + 1 gives 5 records, and the Other element adds none.
TEST_F(DocFixture, DocumentsExpectingTooManyParametersAreRefused)
{
    struct Case {
        const char* xml;
        int result;
        std::size_t built;
    };
    const Case cases[] = {
        {"<P><Parameter ParamArraySize=\"2147483647\"/></P>", -1, 0},
        {"<P><Parameter ParamArraySize=\"40000\"/><Parameter ParamArraySize=\"30000\"/></P>", -1, 0},
        {"<P><Parameter ParamArraySize=\"65536\"/></P>", -1, 0},
        {"<P><Parameter ParamArraySize=\"4\"/><Parameter/><Other/></P>", 0, 5},
    };
    for (const Case& c : cases) {
        params.clear();
        // Gives back the storage of the case before, so that the capacity check sees what this
        // read reserved. A refused document must not reserve room for the records it asked for.
        params.shrink_to_fit();
        arrays.clear();
        EXPECT_EQ(Read(c.xml), c.result) << c.xml;
        EXPECT_EQ(params.size(), c.built) << c.xml;
        EXPECT_LE(params.capacity(), std::size_t(5)) << c.xml;
    }
}

// State breakpoints outside 0..1000 must not give states outside it.
TEST_F(DocFixture, StatesFromBreakpointsStayInTheStateRange)
{
    // In the second record the initial value 2 belongs to state 5000 and the reset value 1 to
    // state -40. Without limiting, one lookup would leave the range at the top and the other at
    // the bottom.
    ASSERT_EQ(Read("<P><Parameter><Scale><ScaleType Type=\"toggleMap\"><State>1022</State></ScaleType></Scale>"
                   "</Parameter><Parameter><Scale><ScaleType Type=\"toggleMap\"><State>-40 5000</State>"
                   "<RealWorld>1 2</RealWorld></ScaleType></Scale><InitialValue Type=\"RealWorld\">2</InitialValue>"
                   "<ResetValue Type=\"RealWorldExact\">1</ResetValue></Parameter></P>"),
              0);
    ASSERT_EQ(params.size(), 2u);
    for (const tl::sCONTROL_PARAM& p : params) {
        for (double state : {p.GetState(tl::eSetupA), p.GetState(tl::eSetupB), p.m_dInitialState, p.m_dResetState}) {
            EXPECT_GE(state, 0.0);
            EXPECT_LE(state, 1000.0);
        }
    }
}

TEST_F(DocFixture, PluginEntriesAndUserScales)
{
    tl::AddLibraryParamExtensions(extensions);
    // A plug-in's own "Meter" replaces the library's for the whole document.
    extensions["Meter"] = [](tl::ZTResContainerType*& c) -> tl::ZCParamExtension* {
        return new tl::ZCParamExtensionAttenuationMeter(c);
    };
    // The first function turns a state into a real-world value and the second goes back, so they
    // must be inverses: state 3 gives 9, and 9 gives 3.
    scale["Squared"] = {[](double s, tl::sSCALE_INFO*) { return s * s; },
                        [](double x, tl::sSCALE_INFO*) { return std::sqrt(x); }};
    mouseDelta["Half"] = [](double d) { return d / 2; };
    ASSERT_EQ(Read("<P><Parameter Name=\"M\"><ExtensionClass Type=\"Meter\"/>"
                   "<Scale><ScaleType>Squared</ScaleType></Scale><MouseDeltaFunction>Half</MouseDeltaFunction>"
                   "<InitialValue Type=\"state\">3</InitialValue></Parameter></P>"),
              0);
    ASSERT_EQ(params.size(), 1u);
    EXPECT_NE(dynamic_cast<tl::ZCParamExtensionAttenuationMeter*>(params[0].GetParamExtension()), nullptr);
    EXPECT_EQ(params[0].StateToRealWorld(3), 9.0);
    ASSERT_NE(params[0].GetMouseDeltaFunc(), nullptr);
    EXPECT_EQ(params[0].GetMouseDeltaFunc()(4), 2.0);

    // The writer gets the same maps as the reader, so the function set on the record can be
    // written under its name, Half.
    tl::sCONTROL_PARAMXML writer(nullptr, display, scale, mouseDelta, drawClasses, extensions);
    writer.ReadDataFromMembers(params[0]);
    tl::XML::CXMLElement out("Parameter", "");
    writer.WriteToXML(&out);
    ASSERT_NE(out.SubElement("MouseDeltaFunction"), nullptr);
    EXPECT_EQ(out.SubElement("MouseDeltaFunction")->GetText(), "Half");
    // The document set no state offset, so none is written, while the Dsp element itself is
    // present.
    EXPECT_EQ(out.SubElement("ExtensionClass")->SubElement("Dsp")->SubElement("StateOffset"), nullptr);
}

} // namespace
} // namespace tolva_test
