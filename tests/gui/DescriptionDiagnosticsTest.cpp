// Descriptions that read as nothing, controls of an unknown class and
// registrations that name no parameter each leave one line in the
// library's diagnostics (the standard output); what is accepted stays so.
#include "gui/CStandardGUI_X.h"

#include "foundation/ZTErrName.h"
#include "gui/ZCGUIControl.h"
#include "support/TestAlgorithm.h"
#include "support/XMLResourceBundle.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
using namespace tolva_test;

namespace {

// The wrapper element matters here: the row "root as the element" below drops <AlgXML>, so that
// cALGORITHM itself is the root, and the description then counts as having no such element.
const char* const kAlgXML = "<AlgXML><cALGORITHM><AlgName>Diag</AlgName></cALGORITHM></AlgXML>";
// These two parameters are the names a "Param" of a control may use. They also give the count of 2
// expected in the second test wherever this text is in use.
const char* const kParamXML = "<ParamXML><Parameter Name=\"Gain\"/><Parameter Name=\"Mode\"/></ParamXML>";

// The diagnostic lines the body wrote that begin with one of the prefixes.
std::vector<std::string> LinesOf(const std::function<void()>& body,
                                 std::initializer_list<const char*> prefixes = {"AlgXML", "ParamXML", "GUI"})
{
    // GoogleTest allows one standard output capture at a time and ends it in GetCapturedStdout, so
    // a body must not start a capture or call LinesOf itself.
    testing::internal::CaptureStdout();
    body();
    std::istringstream out(testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline(out, line);)
        for (const char* prefix : prefixes)
            if (line.rfind(prefix, 0) == 0) {
                // The rfind from position 0 matches only at the start of the line. The default
                // prefix "GUI" therefore takes in both the "GUITree: ..." and the "GUIXML 1000
                // ..." lines, while other output is dropped.
                lines.push_back(line);
                // Without the break, a line that begins with two of the prefixes would be stored
                // twice and spoil the exact comparison in the tests.
                break;
            }
    return lines;
}

std::string Controller(const std::string& name, const std::string& cls, const std::string& param = "Gain")
{
    // The class text goes in verbatim, so an empty one leaves the control without a "Class"
    // element. An empty parameter still writes the attribute as Name="", which the expected line
    // reports as a "Param" without "Name".
    return "<cCONTROLLER Name=\"" + name + "\">" + cls +
           "<ControlRect left=\"0\" top=\"0\" width=\"10\" height=\"10\"/><ParameterList><Param Name=\"" + param +
           "\"><RegisterType>MouseVertical</RegisterType></Param></ParameterList></cCONTROLLER>";
}

std::string Tree(const std::string& controls, const std::string& root = "<GUITree version=\"4\">")
{
    // Only the opening tag can be replaced, to vary or leave out the version. It must still open a
    // GUITree, because the closing tag is fixed.
    return root + "<Control_List>" + controls + "</Control_List></GUITree>";
}

// An instance of the three descriptions (an empty text leaves one out) and
// its GUI, set up as a host does.
struct Instance {
    // Members are built in the order of their declaration, not of this list. The info and the
    // bundle must stay declared ahead of the algorithm and the view, whose constructors use them.
    Instance(const std::string& alg, const std::string& params, const std::string& gui)
        : bundle(Table(alg, params, gui)), algorithm(info, bundle.container), view(bundle.container)
    {
    }
    ~Instance()
    {
        // The view goes first because InitDefaultGUI was given the algorithm; the bundle both were
        // built on is destroyed after this body.
        view.Dispose();
        algorithm.Dispose();
    }
    static XMLResourceBundle::Table Table(const std::string& alg, const std::string& params, const std::string& gui)
    {
        // The unrelated entry keeps the table from being empty when all three texts are left out.
        // A missing description then means a resource not found in a table that has others.
        XMLResourceBundle::Table table{{"Other", {{"1", "<x/>"}}}};
        // The expected lines quote these ids: 1001 for the algorithm description, 1000 for the
        // parameters and the GUI. Changing one here means changing the texts below.
        if (!alg.empty())
            table["AlgXML"]["1001"] = alg;
        if (!params.empty())
            table["ParamXML"]["1000"] = params;
        if (!gui.empty())
            table["GUIXML"]["1000"] = gui;
        return table;
    }
    tl::TolvaComponentInfo info;
    XMLResourceBundle bundle;
    TestAlgorithm algorithm;
    tl::CStandardGUI_X view;
};

} // namespace

// The road: a misspelt class turns 3 controls into 2, a misspelt
// parameter leaves a control without its registration; each says so once,
// and InitDefaultGUI still answers what it answered.
TEST(DescriptionDiagnostics, GUIDescriptionMistakesSpeak)
{
    const std::string knob = "<Class Type=\"RotationKnob\"/>";
    const struct {
        const char* what;
        std::string gui;
        // One entry per control, holding its number of registrations. {0, 0} means two controls
        // were made and neither was registered, while {} means that no control was made.
        std::vector<size_t> registrations; // of each control made
        std::vector<std::string> lines;
    } cases[] = {
        {"good", Tree(Controller("A", knob) + Controller("B", "<Class Type=\"Popup\"/>", "Mode")), {1, 1}, {}},
        {"unknown class",
         Tree(Controller("A", knob) + Controller("B", "<Class Type=\"Popupp\"/>", "Mode") + Controller("C", knob)),
         {1, 1},
         {"GUITree: control \"B\" has the unknown class \"Popupp\"; skipped"}},
        {"no class",
         Tree(Controller("A", "") + Controller("B", "<Class/>")),
         {},
         {"GUITree: control \"A\" has no \"Class\"; skipped",
          "GUITree: the \"Class\" of control \"B\" has neither \"Type\" nor \"AutomationType\"; skipped",
          "GUITree: no control was made (\"Control_List\" holds no \"cCONTROLLER\" with a \"Class\" of a known "
          "\"Type\"); the GUI has no controls"}},
        {"no parameter",
         Tree(Controller("A", knob, "Gian") + Controller("B", knob, "")),
         {0, 0},
         {"GUITree: control \"A\": \"Param\" \"Gian\" names no parameter of the algorithm; not registered",
          "GUITree: control \"B\": a \"Param\" without \"Name\"; not registered"}},
        {"automation only",
         Tree(Controller("Auto", "<Class AutomationType=\"Continuous\"/>", "Gian")),
         {0},
         {"GUITree: automation control \"Auto\": \"Param\" \"Gian\" names no parameter of the algorithm; not "
          "registered"}},
        {"version 4.0",
         Tree(Controller("A", knob), "<GUITree version=\"4.0\">"),
         {},
         {"GUITree: <GUITree> has \"version\" \"4.0\", not \"4\"; nothing of the description is read"}},
        {"no version",
         Tree(Controller("A", knob), "<GUITree>"),
         {},
         {"GUITree: <GUITree> has no \"version\", not \"4\"; nothing of the description is read"}},
        {"empty list",
         Tree(""),
         {},
         {"GUITree: no control was made (\"Control_List\" holds no \"cCONTROLLER\" with a \"Class\" of a known "
          "\"Type\"); the GUI has no controls"}},
        {"no resource", "", {}, {"GUIXML 1000 not read: -1002 (eFMFileNotFound); the GUI has no controls"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Instance in(kAlgXML, kParamXML, c.gui);
        int finish = -1, result = -1;
        // The automation controls read the description in FinishCreate, the GUI in InitDefaultGUI.
        const auto lines = LinesOf([&] {
            // FinishCreate has to come first, as the GUI is initialised with the finished
            // algorithm. Both calls share one capture because either may write the line a row
            // expects.
            finish = in.algorithm.FinishCreate();
            result = in.view.InitDefaultGUI(&in.algorithm);
        });
        // Both calls succeed in every row, even without a GUI description, so a mistake shows only
        // in the lines and in the controls made.
        EXPECT_EQ(finish, tl::eNoErr);
        EXPECT_EQ(result, tl::eNoErr);
        // The comparison covers wording, order and number. A mistake reported by both calls would
        // give two lines and fail, and the good row passes only with no line at all.
        EXPECT_EQ(lines, c.lines);
        std::vector<size_t> registrations;
        // Automation controls are counted too: the row "automation only" expects one control with
        // no registration.
        for (unsigned i = 0; i < in.view.GetNumGUIControllers(); ++i)
            registrations.push_back(in.view.GetControlPtrByIndex(i)->GetParamDataVec().size());
        EXPECT_EQ(registrations, c.registrations);
    }
}

// An algorithm or parameter description that reads as nothing; a good one
// writes no line.
TEST(DescriptionDiagnostics, AlgorithmAndParameterDescriptionsThatReadAsNothing)
{
    const struct {
        const char* what;
        std::string alg, params;
        unsigned numParams;
        // The two missing descriptions differ: without AlgXML the algorithm keeps its defaults and
        // FinishCreate succeeds, but without ParamXML it returns eFMFileNotFound. A ParamXML that
        // is present but has no "Parameter" gives no parameters and still succeeds.
        int finish;
        std::vector<std::string> lines;
    } cases[] = {
        {"good", kAlgXML, kParamXML, 2, tl::eNoErr, {}},
        {"root as the element",
         "<cALGORITHM><AlgName>Diag</AlgName></cALGORITHM>",
         kParamXML,
         2,
         tl::eNoErr,
         {"AlgXML 1001: no \"cALGORITHM\" element under <cALGORITHM>; the algorithm keeps its defaults"}},
        {"no algorithm description",
         "",
         kParamXML,
         2,
         tl::eNoErr,
         {"AlgXML 1001 not read: -1002 (eFMFileNotFound); the algorithm keeps its defaults"}},
        {"misspelt parameters",
         kAlgXML,
         "<ParamXML><Param Name=\"Gain\"/></ParamXML>",
         0,
         tl::eNoErr,
         {"ParamXML: no \"Parameter\" element under <ParamXML>; the algorithm has no parameters"}},
        {"no parameter description",
         kAlgXML,
         "",
         0,
         tl::eFMFileNotFound,
         {"ParamXML 1000 not read: -1002 (eFMFileNotFound); the algorithm has no parameters"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared outside the body so that the instance outlives the capture and can be asked for
        // its parameters, yet built inside it so that lines written during construction are caught
        // as well.
        std::unique_ptr<Instance> in;
        int finish = -1;
        const auto lines = LinesOf(
            [&] {
                in = std::make_unique<Instance>(c.alg, c.params, "");
                finish = in->algorithm.FinishCreate();
            },
            {"AlgXML", "ParamXML"});
        EXPECT_EQ(finish, c.finish);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(in->algorithm.GetNumParams(), c.numParams);
    }
}
