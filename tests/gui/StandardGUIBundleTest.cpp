// The GUI object over a plug-in bundle made by resource_fixtures.py: its
// description, pictures, toolbar, skins and cursors, the icon file, the
// process word size, the service address and the diagnostics dump.
#include "gui/CStandardGUI_X.h"

#include "editmodes/CTolvaEditModes_X.h"
#include "files/FMSystemFolders.h"
#include "files/RMResourceManager.h"
#include "files/ZCStPath.h"
#include "foundation/ZTErrName.h"
#include "gui/CDummyControl.h"
#include "gui/CNoGUI.h"
#include "gui/GUIXMLReader.h"
#include "gui/X_CToolbarButton.h"
#include "gui/ZCGUIControl.h"
#include "gui/ZCServiceClientCalls.h"
#include "platform/PlatformDesktop.h"
#include "platform/PlatformHostShell.h"
#include "platform/ZPAPIProcessMemory.h"
#include "support/ControlBaseRig.h"
#include "support/TestEnvironment.h"
#include "views/ZCBaseImage.h"
#include "views/ZCBaseImageVector.h"
#include "xml/CXMLElement.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The plug-in bundle, open as a resource container; its folder holds
// "Plugins/Sub" (where the component says it lives) and, on request, the
// "Plugins/Diagnostics/dump_xmls" folder next to it.
struct GUIBundle {
    explicit GUIBundle(bool dumpFolder = false)
    {
        root = MakeTempDir("guibundle");
        const ProcessResult made = RunProgram(
            {TOLVA_TEST_PYTHON, std::string(TOLVA_TEST_SUPPORT_DIR) + "/resource_fixtures.py", "gui", root, "Plug"});
        EXPECT_EQ(made.status, 0) << made.out;
        resources = root + "/Plug.bundle/Contents/Resources";
        boost::filesystem::create_directories(root + "/Plugins/Sub");
        dumps = root + "/Plugins/Diagnostics/dump_xmls";
        if (dumpFolder)
            boost::filesystem::create_directories(dumps);
        EXPECT_EQ(tl::eNoErr,
                  tl::RM::OpenResContainer(tl::FM::ZCStPath((root + "/Plug.bundle").c_str()), 0, container));
        info.shortName = "Plug";
        info.componentType = tl::ZCFourCC("TNvs");
        info.componentSubType = tl::ZCFourCC("abcd");
        info.componentAffiliation = tl::ZCFourCC("jrTL");
        info.pluginFilePath = tl::FM::ZCStPath((root + "/Plugins/Sub/Plug.so").c_str());
    }
    ~GUIBundle()
    {
        if (container != nullptr)
            tl::RM::CloseResContainer(container);
    }
    GUIBundle(const GUIBundle&) = delete;
    GUIBundle& operator=(const GUIBundle&) = delete;

    std::string root;
    std::string resources;
    std::string dumps;
    tl::ZTResContainerType* container = nullptr;
    tl::TolvaComponentInfo info;
};

// The GUI with its lists in reach; what Dispose left is deleted at the end.
struct BundleGUI : tl::CStandardGUI_X {
    using CStandardGUI_X::CStandardGUI_X;
    ~BundleGUI() override { Dispose(); }
    using CStandardGUI_X::m_Controls;
    using CStandardGUI_X::m_PictVectors;
    using CStandardGUI_X::m_TouchCount;
    using CStandardGUI_X::m_TouchMap;
};

std::vector<std::string> Names(const std::vector<tl::ZCGUIControl*>& controls)
{
    std::vector<std::string> out;
    for (const tl::ZCGUIControl* c : controls)
        out.push_back(c->GetNamePtr());
    return out;
}

} // namespace

TEST(GUIBundle, BuildsControlsToolbarPicturesSkinsAndCursors)
{
    GUIBundle bundle;
    TestAlgorithm alg(bundle.info, bundle.container);
    BundleGUI gui(bundle.container);
    EXPECT_EQ(gui.InitDefaultGUI(&alg), tl::eNoErr);
    EXPECT_TRUE(gui.IsGUIReady());

    // The description's order first, its placeholder included.
    EXPECT_EQ(Names(gui.m_Controls),
              (std::vector<std::string>{"Output", "Band 1 Gain", "Dummy", "Band 2 Gain", "Band 3 Gain", "Hidden"}));
    EXPECT_EQ(typeid(*gui.m_Controls[0]), typeid(tl::CNoGUI));
    EXPECT_EQ(typeid(*gui.m_Controls[2]), typeid(tl::CDummyControl));
    EXPECT_EQ(typeid(*gui.m_Controls[5]), typeid(tl::CDummyControl));
    ASSERT_EQ(gui.GetNumTemplateControls(), 1u);
    EXPECT_NE(gui.GetTemplateControlPtrByName("Strip"), nullptr);
    ASSERT_EQ(gui.GetNumToolbarButtons(), 2u);
    EXPECT_EQ(typeid(*gui.GetToolbarButton(0)), typeid(tl::X_CUndoButton));
    EXPECT_EQ(gui.GetToolBarControlIterByName("Switch") - gui.GetToolBarControlIterByName("Undo"), 1);
    EXPECT_EQ(gui.GetToolBarControlIterByName("switch"), gui.GetToolBarControlIterByName(nullptr));

    EXPECT_EQ(gui.GetDrawableRect(), tl::ZURect<short>(0, 0, 300, 400));
    tl::ZURect<short> view;
    gui.GetViewRect(&view);
    EXPECT_EQ(view, tl::ZURect<short>(0, 0, 300, 400));
    EXPECT_EQ(gui.GetAboutPictID(), 1001);
    EXPECT_EQ(gui.GetIconPictID(), 1002);
    ASSERT_EQ(gui.m_PictVectors.size(), 2u);
    ASSERT_EQ(gui.m_PictVectors[0]->GetImagesVectorSize(), 1u);
    EXPECT_EQ(gui.m_PictVectors[0]->GetImagePtr(0)->GetResID(), 1003);
    EXPECT_EQ(gui.m_PictVectors[1]->GetImagePtr(0)->GetResID(), 1004);
    EXPECT_EQ(gui.GetGUIFlags(), uint32_t(tl::eGUIFlagNoSelectRect));
    // The skins of the bundle and the default one.
    EXPECT_EQ(gui.GetSkinsData().GetNumSkins(), 3u);
    // The order lists are read for the order step.
    std::vector<std::string> order;
    for (const auto& n : gui.GetControlOrderNames())
        order.push_back(n.c_str());
    EXPECT_EQ(order, (std::vector<std::string>{"Output", "Band 1 Gain", "Dummy"}));

    EXPECT_EQ(gui.FinishCreate(), tl::eNoErr);
    for (int i = 0; i < 4; ++i) {
        tl::Platform::CursorObject* cursor = gui.GetGUICursor(i);
        ASSERT_NE(cursor, nullptr) << i;
        const std::string file = ReadFile(bundle.resources + "/CURSOR/" + std::to_string(1228 + i) + ".cur");
        EXPECT_EQ(std::string(cursor->bytes.begin(), cursor->bytes.end()), file) << i;
    }
    EXPECT_EQ(gui.Dispose(), tl::eNoErr);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gui.GetGUICursor(i), nullptr);
    EXPECT_EQ(gui.number_of_loaded_resources(), 0u);
}

TEST(GUIBundle, IconFileIsTheCacheFileOfItsPicture)
{
    GUIBundle bundle;
    TestAlgorithm alg(bundle.info, bundle.container);
    BundleGUI gui(bundle.container);
    tl::ZCFixedString<1023> path("unchanged");
    // Before the description is read there is no icon.
    EXPECT_EQ(gui.GetPathToIconFile(path), tl::eRMResNotFound);
    EXPECT_STREQ(path.c_str(), "unchanged");
    gui.InitDefaultGUI(&alg);
    ASSERT_EQ(gui.GetPathToIconFile(path), tl::eNoErr);
    EXPECT_EQ(ReadFile(path.c_str()), ReadFile(bundle.resources + "/PNG_/1002.png"));
    EXPECT_NE(std::string(path.c_str()).find(bundle.resources), 0u) << "a cache file, not the resource";

    // An icon id without a picture, and "NoImages", give no file.
    for (const char* rest : {"", "<Flag_List><NoImages/></Flag_List>"}) {
        const bool noImages = *rest != '\0';
        auto doc = Parse(std::string("<GUITree version=\"4\"><Pict_List><Image Type=\"Icon\" ResID=\"") +
                         (noImages ? "1002" : "77") + "\"/></Pict_List>" + rest + "</GUITree>");
        BundleGUI other(bundle.container);
        other.ReadFromXML(doc.get(), nullptr);
        EXPECT_EQ(other.GetIconPictID(), noImages ? 1002 : 77);
        EXPECT_EQ(other.GetPathToIconFile(path), tl::eRMResNotFound) << noImages;
    }
}

namespace {

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> out;
    for (const auto& e : boost::filesystem::recursive_directory_iterator(folder))
        out.push_back(e.path().string().substr(folder.size() + 1));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

// The presets resource is copied byte for byte and the description is a
// well-formed document, named after the sub-type and affiliation codes; a
// code holding "/" or a zero byte still names a file inside the folder.
TEST(GUIBundle, DiagnosticsDumpStaysInsideItsFolder)
{
    const struct {
        uint32_t subType;
        uint32_t affiliation;
        const char* prefix;
    } cases[] = {
        {tl::ZCFourCC("abcd"), tl::ZCFourCC("jrTL"), "abcd_jrTL"},
        // "a/." and a zero byte, "/../".
        {0x612F2E00u, 0x2F2E2E2Fu,
         "a_._"
         "_"
         "_.._"},
        // Four zero bytes, "../x".
        {0x00000000u, 0x2E2E2F78u, "_____.._x"},
    };
    for (const auto& c : cases) {
        GUIBundle bundle(true);
        bundle.info.componentSubType = tl::ZCFourCC(c.subType);
        bundle.info.componentAffiliation = tl::ZCFourCC(c.affiliation);
        TestAlgorithm alg(bundle.info, bundle.container);
        BundleGUI gui(bundle.container);
        const std::vector<std::string> before = Entries(bundle.root);
        gui.InitDefaultGUI(&alg);
        const std::string prefix = bundle.dumps + "/" + c.prefix;
        EXPECT_EQ(Entries(bundle.dumps), (std::vector<std::string>{std::string(c.prefix) + "_GUI.xml",
                                                                   std::string(c.prefix) + "_Presets.xml"}))
            << c.prefix;
        // Nothing else appeared anywhere in the tree.
        std::vector<std::string> after = Entries(bundle.root);
        std::vector<std::string> added;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        EXPECT_EQ(added.size(), 2u) << c.prefix;
        EXPECT_EQ(RunProgram({"cmp", bundle.resources + "/Presets/1000.xml", prefix + "_Presets.xml"}).status, 0)
            << c.prefix;
        const ProcessResult lint = RunProgram({"xmllint", "--noout", prefix + "_GUI.xml"});
        EXPECT_EQ(lint.status, 0) << lint.out;
        // The GUI's own description, read back by python's parser (the order
        // element is filtered by sub-type, so the names are compared sorted).
        const ProcessResult read =
            RunPython("import sys, xml.etree.ElementTree as ET\n"
                      "root = ET.parse(sys.argv[1]).getroot()\n"
                      "print(root.tag, root.get('version'))\n"
                      "print(','.join(sorted(c.get('Name') for c in root.iter('cCONTROLLER'))))\n",
                      {prefix + "_GUI.xml"});
        EXPECT_EQ(read.out, "GUITree 4\nBand 1 Gain,Band 2 Gain,Band 3 Gain,Hidden,Output\n") << c.prefix;
    }
}

TEST(GUIBundle, NoDumpWithoutTheFolder)
{
    GUIBundle bundle;
    TestAlgorithm alg(bundle.info, bundle.container);
    BundleGUI gui(bundle.container);
    const std::vector<std::string> before = Entries(bundle.root);
    gui.InitDefaultGUI(&alg);
    EXPECT_EQ(Entries(bundle.root), before);
}

// Only the network shell's component types ask the host (operation 65); a
// host that names system kind 2 runs 32-bit process code.
TEST(StandardGUIServices, ProcessCodeWordSizeFromTheHost)
{
    const struct {
        const char* type;
        bool callback;
        int32_t systemKind;
        int bits;
        bool asked;
    } cases[] = {
        {"TNat", true, 2, 32, true},  {"TNat", true, 4, 64, true},   {"TLtx", true, 2, 32, true},
        {"TNsg", true, 0, 64, true},  {"TNat", false, 2, 64, false}, {"TNvs", true, 4, 32, false},
        {"TDsp", true, 4, 32, false}, {"????", true, 4, 32, false},
    };
    for (const auto& c : cases) {
        tl::Platform::ZCHostStandIn host;
        const intptr_t ref = host.NewInstance();
        host.SetNetworkShellAnswers(10, c.systemKind, false);
        tl::TolvaComponentInfo info;
        info.componentType = tl::ZCFourCC(c.type);
        tl::ZTResContainerType* container = nullptr;
        TestAlgorithm alg(info, container);
        if (c.callback)
            alg.SetExecCallBack(tl::Platform::ZCHostStandIn::ExecCallBack, ref);
        BundleGUI gui(container);
        gui.InitDefaultGUI(&alg);
        host.ClearLog();
        EXPECT_EQ(gui.GteNumBitsOfProcessCodeArch(), c.bits) << c.type << " " << c.systemKind;
        const std::vector<int32_t> ops = host.Operations();
        EXPECT_EQ(std::count(ops.begin(), ops.end(), 65), c.asked ? 1 : 0) << c.type;
        EXPECT_EQ(ops.size(), c.asked ? 1u : 0u) << c.type;
    }
}

TEST(StandardGUIServices, ServiceAddressFromTheServiceConfiguration)
{
    tl::FM::ZCStPath folder(tl::eUserLocalDomain, tl::eTolvaFendorConfigFolder);
    ASSERT_TRUE(folder.IsValid());
    const std::string config = std::string(folder.GetNativePathString().c_str()) + "/fendor-config.txt";
    boost::filesystem::create_directories(folder.GetNativePathString().c_str());
    tl::ZTResContainerType* container = nullptr;
    BundleGUI gui(container);
    WriteFile(config, "{\"fendor_url\": \"127.0.0.1\", \"fendor_port\": 7101}");
    gui.ReadWSAddressFromFendorConfigFile();
    EXPECT_STREQ(gui.GetWSAddress(), "ws://127.0.0.1:7101");
    gui.SetWSAddress("ws://elsewhere:1");
    boost::filesystem::remove(config);
    // Without a readable file the address in use stays.
    gui.ReadWSAddressFromFendorConfigFile();
    EXPECT_STREQ(gui.GetWSAddress(), "ws://elsewhere:1");
    WriteFile(config, "{\"fendor_url\": 5}");
    gui.ReadWSAddressFromFendorConfigFile();
    EXPECT_STREQ(gui.GetWSAddress(), "ws://elsewhere:1");
    // The GUI reads it through the registered client calls: without them the
    // address in use stays as well.
    WriteFile(config, "{\"fendor_url\": \"127.0.0.1\", \"fendor_port\": 7101}");
    const tl::Fendor::ZSServiceClientCalls registered = tl::Fendor::GetServiceClientCalls();
    tl::Fendor::SetServiceClientCalls(nullptr);
    gui.ReadWSAddressFromFendorConfigFile();
    EXPECT_STREQ(gui.GetWSAddress(), "ws://elsewhere:1");
    tl::Fendor::SetServiceClientCalls(&registered);
    gui.ReadWSAddressFromFendorConfigFile();
    EXPECT_STREQ(gui.GetWSAddress(), "ws://127.0.0.1:7101");
    boost::filesystem::remove(config);
}
