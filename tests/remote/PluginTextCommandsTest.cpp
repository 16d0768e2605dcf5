// The plug-in reporter and the plug-in text commands on a test plug-in with a
// presets manager, against a real redis-server: commands published by
// redis-cli, replies popped from lists, GUI work on the creating thread only.
#include "remote/ZCPluginRedisReporter.h"
#include "remote/ZCPluginTextCommandHandler.h"

#include "presets/ManagerRig.h"
#include "support/AutomationControls.h"
#include "support/RecordingStandardGUI.h"
#include "support/RedisServerFixture.h"
#include "support/TestEnvironment.h"
#include "support/TextCommandDoubles.h"

#include "foundation/ZCStMemObj.h"
#include "foundation/ZTErrName.h"
#include "gui/ZCBaseControl.h"
#include "gui/ZCGUIControl.h"
#include "platform/PlatformWindows.h"
#include "presets/UndoAPI.h"
#include "remote/ZCRedisClient.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace tl = TOLVA_NAMESPACE;
using tolva_test::Eventually;
using tolva_test::MakeTempDir;
using tolva_test::ManagerRig;
using tolva_test::RunPython;
using tolva_test::WriteFile;

// Notes the thread of every GUI call the commands make.
class ThreadNotingGUI : public tolva_test::RecordingStandardGUI {
public:
    using RecordingStandardGUI::RecordingStandardGUI;

    // A flag the shell sets from any thread; not GUI work of the commands.
    void SetNeedToRedrawGUI() override { ++redraws; }
    // Leaves only a note, so the selection stays as it is; the argument-free text is what the
    // tests compare.
    void DeSelectAllControls() override { Note("DeSelectAllControls"); }
    void PresetModifiedReset(EPluginSetup s) override { Note("PresetModifiedReset " + std::to_string(s)); }
    // Only notes the call and doesn't pass it to the base class, so the event that
    // GUIWorkRunsOnTheCreatingThread later counts in the undo manager isn't made here.
    void RecordUndo(tl::Undo::EInsertToStackType insert, tl::Undo::EUndoType type) override
    {
        // Both enum values go in as plain numbers, so the record-undo command leaves "RecordUndo 1
        // 8" in the list.
        Note("RecordUndo " + std::to_string(insert) + " " + std::to_string(type));
    }
    // The comma operator notes the call first and then returns the size. A GUI controls report
    // asks for the count once, so one such note stands for one report.
    uint32_t GetNumGUIControllers() override { return Note("GetNumGUIControllers"), uint32_t(controls.size()); }
    // Not noted, so the call list keeps the same length however many controls a report walks
    // through.
    tl::ZCGUIControl* GetControlPtrByIndex(int index) override
    {
        // An index outside 0 to size - 1 gives null. The sign is tested before the index is
        // converted to an unsigned type. The pointer is borrowed; the vector keeps the ownership.
        return index >= 0 && size_t(index) < controls.size() ? controls[index].get() : nullptr;
    }

    // Returns a copy made under the lock, so the caller can compare it while another thread is
    // still adding calls.
    std::vector<std::string> Calls()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }
    // Also true when no call was noted at all, so the tests check the list of calls beside it.
    bool AllOn(std::thread::id thread)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const std::thread::id& t : threads)
            if (t != thread)
                return false;
        return true;
    }

    // Owns the controls, and the position in the vector is the index a report uses. Not covered by
    // the mutex: the tests fill it before they hand the GUI to the algorithm.
    std::vector<std::unique_ptr<tl::ZCGUIControl>> controls;
    // Atomic because it is raised without the mutex, from whichever thread asks for a redraw.
    std::atomic<int> redraws{0};

private:
    // Text and thread id are pushed under one lock, so the two lists grow in step even when two
    // threads call at once.
    void Note(const std::string& call)
    {
        std::lock_guard<std::mutex> lock(mutex);
        calls.push_back(call);
        threads.push_back(std::this_thread::get_id());
    }
    // Guards both the calls and the threads list; whoever reads one of them has to hold it.
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

// Gives each test its own redis-server, a rig whose first two parameters are called "Gain" and
// "Mix", and a connected reporter. A test either calls TextCommand directly or calls Listen and
// then publishes to the channel I.
class PluginCommands : public testing::Test {
protected:
    // SetUp asks for these options before it starts the server, so a derived fixture changes the
    // configuration by overriding this alone.
    virtual tolva_test::RedisServer::Options ServerOptions() const { return {}; }
    void SetUp() override
    {
        // A failure here leaves SetUp with rig and reporter still null. GoogleTest runs TearDown
        // all the same, which is why that one tests rig first.
        ASSERT_TRUE(server.Start(ServerOptions()));
        rig = std::make_unique<ManagerRig>("Skellan Amp Stereo");
        // Set before the reporter is built from this info: the subtype becomes a part of the
        // instance name.
        rig->info.componentSubType = tl::ZCFourCC("MSTR");
        rig->alg->m_Params[0].m_Name = "Gain";
        rig->alg->m_Params[1].m_Name = "Mix";
        reporter = std::make_unique<tl::ZCPluginRedisReporter>(rig->info, rig->alg.get());
        ASSERT_TRUE(reporter->is_connected());
        // The algorithm gets a plain pointer while the fixture keeps the ownership, so the pointer
        // has to be taken back before the reporter is destroyed.
        rig->alg->SetRedisReporter(reporter.get());
        I = reporter->instance_name();
    }
    void TearDown() override
    {
        // Null when the server did not start, and also when a test has already torn the rig down
        // itself, as QueuedGUIWorkIsDroppedWithTheHandler does.
        if (rig) {
            // Listening ends before the GUI and reporter pointers are cleared, since a command
            // still arriving would use both.
            reporter->stop_listening_to_messages();
            rig->alg->m_GUI = nullptr;
            rig->alg->SetRedisReporter(nullptr);
        }
        // The reporter was built with a pointer to the rig's algorithm, so it goes first and the
        // algorithm after it.
        reporter.reset();
        rig.reset();
    }

    // The subscriber reaches the parameters under the algorithm lock; the
    // test does too (Redis orders the two, but no tool sees that).
    void Set(double a, double b, int setup = 0)
    {
        // Lock and unlock are plain calls without a guard object, so nothing between them may
        // return early or the subscriber would wait for good.
        rig->alg->LockAlg();
        rig->Set(a, b, setup);
        rig->alg->UnLockAlg();
    }
    double RW(uint32_t index)
    {
        rig->alg->LockAlg();
        // The value is copied while the lock is held; the caller gets a number, not a reference
        // into the parameters.
        const double value = rig->RW(index);
        rig->alg->UnLockAlg();
        return value;
    }
    // The output keeps its closing line break, so the tests compare with "text\n", and a missing
    // value reads as "\n".
    std::string Cli(const std::vector<std::string>& args) { return server.Cli(args); }
    std::string HGet(const std::string& key, const std::string& field) { return Cli({"hget", key, field}); }
    void Listen()
    {
        reporter->start_listening_to_messages();
        // Redis doesn't store published messages, so a command sent before the subscription stands
        // would be lost. The reply to numsub is the channel name and the count on separate lines,
        // hence the search for a 1 on a line of its own.
        ASSERT_TRUE(Eventually([&] { return Cli({"pubsub", "numsub", I}).find("\n1\n") != std::string::npos; }));
    }
    // Before the first command the field doesn't exist, and atoll turns the bare line break into
    // 0.
    long long Handled() { return std::atoll(HGet(I, "num_text_commands").c_str()); }
    // Publishes like an outside tool and waits until the subscriber ran it.
    void Publish(const std::string& text)
    {
        // Read before publishing. Read afterwards, the number might already include this command,
        // and the wait for a higher one would never end.
        const long long before = Handled();
        Cli({"publish", I, text});
        // A rise of the counter says that the command ran on the subscription thread, not that its
        // GUI part is done. When the wait fails, the assertion leaves only this helper and the
        // test goes on.
        ASSERT_TRUE(Eventually([&] { return Handled() > before; })) << text;
    }
    // The replies so far, in order; pumps the creating thread first when asked.
    std::vector<std::string> Replies(bool pump)
    {
        // Runs the work queued for the creating thread, which is the calling test thread; the
        // replies of GUI commands are written only there.
        if (pump)
            tl::Platform::PumpWindowMessages();
        std::vector<std::string> out;
        for (;;) {
            // Popping takes the replies out of the list, so each call returns just those that came
            // since the last one.
            std::string r = Cli({"lpop", "replies"});
            // An empty list prints a bare line break. A reply with empty text would look the same
            // and end the loop early.
            if (r == "\n")
                return out;
            out.push_back(r.substr(0, r.size() - 1));
        }
    }

    // Declared first and so destroyed last, after the reporter and the rig that talk to it.
    tolva_test::RedisServer server;
    std::unique_ptr<ManagerRig> rig;
    std::unique_ptr<tl::ZCPluginRedisReporter> reporter;
    // The instance name. It serves as the channel for commands, as the key of the instance's hash,
    // and as the prefix of the parameter and control keys.
    std::string I;
};

TEST_F(PluginCommands, NamesTheInstanceAfterItsComponentAndReportsIt)
{
    // rfind with position 0 can match only at the start, which makes it a prefix test. The spaces
    // of the product name appear as underscores here, while the shortName field below keeps them.
    EXPECT_EQ(I.rfind("tl:active_plugins:Skellan_Amp_Stereo:MSTR:", 0), 0u) << I;
    reporter->report_instance();
    EXPECT_EQ(HGet(I, "is chainer"), "false\n");
    EXPECT_EQ(HGet(I, "shortName"), "Skellan Amp Stereo\n");
    EXPECT_EQ(HGet(I, "component_subtype"), "MSTR\n");
    // The return value is the new total and not the amount added: 3 after the first call, 3 + 2 =
    // 5 after the second.
    EXPECT_EQ(reporter->report_counter("clicks", 3), 3);
    EXPECT_EQ(reporter->report_counter("clicks", 2), 5);
}

TEST(PluginReporterOffline, DoesNothingWithoutAServer)
{
    tolva_test::RedisServer none; // not started: no configuration file
    ManagerRig rig;
    tl::ZCPluginRedisReporter reporter(rig.info, rig.alg.get());
    EXPECT_FALSE(reporter.is_connected());
    // Without a connection a counter has no total to return, and -1 says so.
    EXPECT_EQ(reporter.report_counter("x", 1), -1);
    EXPECT_FALSE(reporter.handle_message_from_redis_subscription_self(reporter.instance_name(), "ping"));
    // These two return nothing that could be checked; the test passes when they come back without
    // a server and without a GUI.
    reporter.report_params("id");
    reporter.report_controls("gui", "id");
}

// The fields of a parameter hash in the order they are written.
const char* const kParamFields[] = {"name",
                                    "id",
                                    "time",
                                    "bDisabled",
                                    "dState",
                                    "dRealWorld",
                                    "dInitialState",
                                    "dInitialRealWorld",
                                    "dResetState",
                                    "dResetRealWorld",
                                    "ParamType",
                                    "ScaleInfo.a",
                                    "ScaleInfo.b",
                                    "ScaleInfo.c",
                                    "ScaleInfo.Quantize",
                                    "ScaleInfo.OverQuantize",
                                    "m_dvRealWorld",
                                    "m_dvState",
                                    "mLabelString",
                                    "mUnitsString",
                                    "mValueString",
                                    "ToUpdate",
                                    "m_lCurrentImageIndex",
                                    "m_lCurrentImageSubIndex",
                                    "m_pGraphData",
                                    "m_dMouseAcceleration",
                                    "m_scale_type",
                                    "ScaleFunc",
                                    "InverseScaleFunc",
                                    "vfpMouseDeltaFunc",
                                    "m_nStatesNum",
                                    "m_dStateStep",
                                    "m_sDisplayFuncName",
                                    "m_svDisplayNames",
                                    "m_dOriginalDragState",
                                    "m_dOriginalDragRealWorld",
                                    "m_uiBatchIndex",
                                    "m_uiControlIndex",
                                    "m_vSubViewIndexes"};

// A text as redis-cli's monitor quotes it.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    // The bytes are read as unsigned. As a signed char, a byte of 0x80 or more would be negative,
    // and %02x would print it widened with leading f digits.
    for (unsigned char c : text) {
        if (c == '\\' || c == '"') {
            out += '\\';
            out += char(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c < 0x20 || c >= 0x7f) {
            // A backslash, an x, two digits and the closing zero take 5 of the 8 bytes. The byte
            // 0xc3, for example, becomes the four characters \xc3.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Field order and texts of a parameter hash, keyed by index and by name.
TEST_F(PluginCommands, ReportsParametersFieldByField)
{
    // Writes 25 to the first parameter and 50 to the second, in setup 0 only; the values of the
    // other setup keep their 1.
    Set(25, 50, 0);
    rig->alg->m_Params[0].m_svDisplayNames = {tl::ZCFixedString<127>("Lo"), tl::ZCFixedString<127>("Hi")};
    Listen();
    Publish("{command: report-params}");
    const std::string key = I + ":params:0";
    std::string keys;
    for (const char* field : kParamFields)
        keys += std::string(field) + "\n";
    // Redis keeps a small hash in the order its fields were written, so hkeys shows the write
    // order and not just the set of names.
    EXPECT_EQ(Cli({"hkeys", key}), keys);
    EXPECT_EQ(HGet(key, "name"), "Gain\n");
    EXPECT_EQ(HGet(key, "id"), "0\n");
    // Both setups are joined by a comma with ten decimals each: 25 from Set, then the untouched 1
    // of the other setup.
    EXPECT_EQ(HGet(key, "dRealWorld"), "25.0000000000,1.0000000000\n");
    EXPECT_EQ(HGet(key, "m_svDisplayNames"), "Lo; Hi\n");
    EXPECT_EQ(HGet(key, "m_pGraphData"), "0,0\n");
    EXPECT_EQ(HGet(I + ":params:1", "dRealWorld"), "50.0000000000,1.0000000000\n");
    // The time field as python reads it.
    const tolva_test::ProcessResult t = RunPython(
        "import sys,time\ntime.strptime(sys.argv[1].strip(), '%Y/%m/%d-%H:%M:%S')\nprint('ok')\n", {HGet(key, "time")});
    // strptime raises an error on a text that doesn't fit the format, and then "ok" is never
    // printed.
    EXPECT_EQ(t.out, "ok\n");

    Publish("{command: report-params, sort-by: name}");
    // Sorted by name, the key ends in the parameter's name while the id field still holds its
    // index, 1 for "Mix".
    EXPECT_EQ(HGet(I + ":params:Mix", "id"), "1\n");
    Publish("{command: report-params, sort-by: Name}"); // exact: by index
    EXPECT_EQ(Cli({"exists", I + ":params:Name"}), "0\n");
}

// The server sees one HMSET per parameter, in index order, each with the key
// and every field and value in the order of the table; the replies are read
// before the report returns.
TEST_F(PluginCommands, ReportParamsSendsOneHashWritePerParameterInOrder)
{
    Set(25, 50, 0);
    // Quotes and a backslash in a value make sure that the comparison below also covers the
    // escaping done by Quoted.
    rig->alg->m_Params[1].m_LabelString = "say \"hi\"\\";
    const uint32_t count = rig->alg->GetNumParams();
    for (const std::string sort : {"id", "name"}) {
        // The monitor runs only around this one report, and nothing is listening in this test, so
        // the captured hash writes are the report's own.
        ASSERT_TRUE(server.StartMonitor());
        reporter->report_params(sort.c_str());
        std::vector<std::string> writes;
        // The monitor puts each argument in quotes, so the command name is matched with its
        // quotes. Other commands on the server are skipped.
        for (const std::string& command : server.StopMonitor())
            if (command.rfind("\"HMSET\"", 0) == 0)
                writes.push_back(command);
        // Fatal on purpose: the loop below reads writes[i] for each parameter and would run past
        // the end of a shorter list.
        ASSERT_EQ(writes.size(), count) << sort;
        for (uint32_t i = 0; i < count; ++i) {
            const std::string key =
                I +
                ":params:" + (sort == "name" ? std::string(rig->alg->m_Params[i].m_Name.c_str()) : std::to_string(i));
            // The values as the server keeps them, one per line.
            std::vector<std::string> lines;
            // hgetall prints a field and its value on alternate lines, so field f is lines[2 * f]
            // and its value lines[2 * f + 1].
            std::istringstream stored(Cli({"hgetall", key}));
            for (std::string line; std::getline(stored, line);)
                lines.push_back(line);
            // The 39 fields give 78 lines. A value with a line break in it would add a line and
            // shift the pairs, and this stops the test before they are read.
            ASSERT_EQ(lines.size(), 2 * std::size(kParamFields)) << key;
            std::string expected = Quoted("HMSET") + " " + Quoted(key);
            for (size_t f = 0; f < std::size(kParamFields); ++f) {
                ASSERT_EQ(lines[2 * f], kParamFields[f]) << key;
                expected += " " + Quoted(kParamFields[f]) + " " + Quoted(lines[2 * f + 1]);
            }
            // The expected text is built from what the server stored, so the time and other
            // changing values need no fixed number; what is tested is the order and that one
            // command carried them all.
            EXPECT_EQ(writes[i], expected) << sort;
        }
    }
    EXPECT_EQ(HGet(I + ":params:Mix", "mLabelString"), "say \"hi\"\\\n");
}

TEST_F(PluginCommands, ReportsAutomationControlsByIndexAndName)
{
    // The parameters are registered in the order 1, 0. The first one is the lead, so
    // m_iLeadAutomatedParam reads 1 and the list reads "1,0".
    auto gain = tolva_test::MakeAutomationControl(rig->alg.get(), "Gain Knob", true, {1, 0});
    gain->SetAutomationRefCons(3, 77);
    gain->SetMIDIGroup(4);
    // The manager takes over the control and the local pointer is empty afterwards, so everything
    // set on it has to come before this line.
    rig->alg->GetAutomationManager().AddControl(std::move(gain));
    // Registered to no parameter; its lead is reported as -1.
    rig->alg->GetAutomationManager().AddControl(tolva_test::MakeAutomationControl(rig->alg.get(), "Mix", false, {}));
    Listen();
    // Names neither a kind nor an order: the automation controls are reported, keyed by index.
    Publish("{command: report-controls}");
    const std::string key = I + ":automation_controls:0";
    EXPECT_EQ(Cli({"hkeys", key}), "id\ntime\nname\nm_iLeadAutomatedParam\nnum_registered_params\nregistered_params\n"
                                   "m_automationRefCon1\nm_automationRefCon2\nm_Touched\nm_bMIDILearnMode\n"
                                   "m_lMIDIEventType\nm_lMIDIControlID\nm_lMIDIGroup\nm_lMIDIChannel\n"
                                   "m_ControlSurfaceDisplay\n");
    EXPECT_EQ(HGet(key, "name"), "Gain Knob\n");
    EXPECT_EQ(HGet(key, "m_iLeadAutomatedParam"), "1\n");
    EXPECT_EQ(HGet(key, "registered_params"), "1,0\n");
    EXPECT_EQ(HGet(key, "m_automationRefCon2"), "77\n");
    EXPECT_EQ(HGet(key, "m_lMIDIGroup"), "4\n");
    EXPECT_EQ(HGet(key, "m_Touched"), "false\n");
    EXPECT_EQ(HGet(I + ":automation_controls:1", "m_iLeadAutomatedParam"), "-1\n");
    Publish("{command: report-controls, which: auto, sort-by: name}");
    EXPECT_EQ(HGet(I + ":automation_controls:Gain Knob", "id"), "0\n");
    // Sorting by name changes the key only; the id field remains the position in the manager.
    EXPECT_EQ(HGet(I + ":automation_controls:Mix", "id"), "1\n");
}

// Reaches the members that only the GUI description or the events set.
class StatedGUIControl : public tl::ZCGUIControl {
public:
    using ZCGUIControl::m_ControlClass;
    using ZCGUIControl::m_FatherName;
    using ZCGUIControl::m_Highlighted;
    using ZCGUIControl::m_HoverState;
    using ZCGUIControl::m_LastHoverState;
    using ZCGUIControl::m_MaxSelection;
    using ZCGUIControl::m_Mode;
    using ZCGUIControl::m_MouseOver;
    using ZCGUIControl::m_NoAlwaysDraw;
    using ZCGUIControl::m_StartTime;
};

// Writes the fields its appends pushed.
class StackWritingReporter : public tl::ZCPluginRedisReporter {
public:
    using ZCPluginRedisReporter::ZCPluginRedisReporter;
    // The append methods leave their fields waiting in mClient. This sends them as one hash under
    // a key the test picks, without the instance name in front.
    void WriteStack(const char* key) { mClient.set_hash_from_stack_now(key); }
};

TEST_F(PluginCommands, ReportsGUIControlFieldsAfterTheCommonOnes)
{
    // Made on the stack while the algorithm gets a plain pointer to it, so m_GUI has to be cleared
    // before the test body ends.
    ThreadNotingGUI gui(rig->container);
    auto father = std::make_unique<StatedGUIControl>();
    father->SetName(tl::ZCFixedString<63>("Father"));
    father->m_ControlClass = "Knob";
    father->m_MaxSelection = 3;
    father->SetMinMax(0, 3);
    // The range is set before the selection, which lies inside it: 2 out of 0 to 3.
    father->SetSelection(2, false);
    father->m_Mode = 1;
    father->m_HoverState = tl::HOVER_ON;
    father->m_StartTime = 2.5;
    father->m_MouseOver = true;
    father->SetSkipNextMouseUp(true);
    auto child = std::make_unique<StatedGUIControl>();
    child->SetName(tl::ZCFixedString<63>("Child"));
    child->m_ControlClass = "Slider";
    child->m_FatherName = "Father";
    // Stays valid after the father is moved into the vector below, since moving a unique_ptr
    // doesn't move the object it points to.
    child->SetFatherControl(father.get());
    child->SetControlFlag("ChildControl", true);
    child->m_LastHoverState = tl::HOVER_WILL_BE_OFF;
    // Reported as m_bInAutomationMode; the field names in Redis are not the same as the member
    // names throughout.
    child->m_Highlighted = true;
    child->m_NoAlwaysDraw = true;
    child->SetMeasureTime(false);
    child->SetSkipNextMouseDown(true);
    child->SetOffsetAtMouseUp(-2.0);
    child->SetDisabled();
    child->Hide();
    // The order of the pushes fixes the keys: the father is gui_controls:0 and the child
    // gui_controls:1.
    gui.controls.push_back(std::move(father));
    gui.controls.push_back(std::move(child));
    rig->alg->m_GUI = &gui;
    // Called directly on the creating thread, so the hashes are written when it returns and no
    // pump is needed.
    reporter->report_gui_controls("id");

    const std::string key0 = I + ":gui_controls:0";
    const std::string key1 = I + ":gui_controls:1";
    // The first six names are the ones an automation control's hash starts with too; the fields of
    // GUI controls follow.
    const std::string keys = "id\ntime\nname\nm_iLeadAutomatedParam\nnum_registered_params\nregistered_params\n"
                             "current_selection_level\nmin_selection_level\nmax_selection_level\nselection_mod\n"
                             "m_bHidden\nm_hoverState\nm_lastHoverState\nm_ulStartTime\nm_bMeasureTime\n"
                             "m_isNoAlwaysDraw\nm_bDisabled\nm_bMouseOver\nm_bInAutomationMode\n"
                             "m_bMouseUpHandledByTouch\nm_bMouseDownHandledByTouch\nm_offsetAtMouseUp\n"
                             "m_dNextDifState\nm_MaxSelectionLevel\nm_GUIControlClass\nm_FatherControlName\n"
                             "m_acceptableCharactersForTextEntry\nIsChild\nCanEnterText\n"
                             "WhichParamIndexCanEnterText\n";
    EXPECT_EQ(Cli({"hkeys", key0}), keys);
    EXPECT_EQ(Cli({"hkeys", key1}), keys);

    // One row per field, with the text expected for each of the two controls.
    struct Field {
        const char* name;
        const char* father;
        const char* child;
    };
    // In each row the two texts differ, so a value that is left out, constant or read from the
    // wrong control shows up.
    const Field fields[] = {
        {"name", "Father", "Child"},
        {"current_selection_level", "2", "0"},
        {"max_selection_level", "3", "0"},
        {"selection_mod", "1", "0"},
        {"m_bHidden", "false", "true"},
        {"m_hoverState", "HOVER_ON", "HOVER_OFF"},
        {"m_lastHoverState", "HOVER_OFF", "HOVER_WILL_BE_OFF"},
        {"m_ulStartTime", "2.5000000000", "0.0000000000"},
        {"m_bMeasureTime", "true", "false"},
        {"m_isNoAlwaysDraw", "false", "true"},
        {"m_bDisabled", "false", "true"},
        {"m_bMouseOver", "true", "false"},
        {"m_bInAutomationMode", "false", "true"},
        {"m_bMouseUpHandledByTouch", "true", "false"},
        {"m_bMouseDownHandledByTouch", "false", "true"},
        {"m_offsetAtMouseUp", "1.0000000000", "-2.0000000000"},
        {"m_MaxSelectionLevel", "3", "0"},
        {"m_GUIControlClass", "Knob", "Slider"},
        {"m_FatherControlName", "", "Father"},
        {"IsChild", "false", "true"},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(HGet(key0, f.name), std::string(f.father) + "\n") << f.name;
        EXPECT_EQ(HGet(key1, f.name), std::string(f.child) + "\n") << f.name;
    }
    // These fields are the same for both controls, so the loop checks them under each key.
    for (const std::string& key : {key0, key1}) {
        EXPECT_EQ(HGet(key, "min_selection_level"), "0\n");
        EXPECT_EQ(HGet(key, "m_dNextDifState"), "1.0000000000\n");
        EXPECT_EQ(HGet(key, "m_acceptableCharactersForTextEntry"), "0123456789.+-\n");
        EXPECT_EQ(HGet(key, "CanEnterText"), "false\n");
        EXPECT_EQ(HGet(key, "WhichParamIndexCanEnterText"), "0\n");
    }

    // The by-index append pushes the same fields.
    StackWritingReporter byIndex(rig->info, rig->alg.get());
    // Index 1 is the child, which is why the father's name is found in the hash afterwards.
    byIndex.append_gui_control_to_stack(1);
    byIndex.WriteStack("tl:one");
    EXPECT_EQ(Cli({"hkeys", "tl:one"}), keys);
    EXPECT_EQ(HGet("tl:one", "m_FatherControlName"), "Father\n");
    // TearDown clears this pointer as well, but only after gui has left scope at the end of this
    // body.
    rig->alg->m_GUI = nullptr;
}

// The library's own GUI, no test double: its controls are found by index.
TEST_F(PluginCommands, ReportsTheControlsOfTheLibrarysGUI)
{
    tl::CStandardGUI_X gui(rig->container);
    // Handed to the GUI by the next call and not deleted here, so a plain new is used instead of a
    // unique_ptr.
    auto* control = new tl::ZCGUIControl(&gui);
    control->SetName(tl::ZCFixedString<63>("Plain"));
    ASSERT_EQ(gui.AddNewControl(control, false), tl::eNoErr);
    rig->alg->m_GUI = &gui;
    StackWritingReporter byIndex(rig->info, rig->alg.get());
    byIndex.append_gui_control_to_stack(0);
    byIndex.WriteStack("tl:plain");
    EXPECT_EQ(HGet("tl:plain", "name"), "Plain\n");
    // The algorithm lets go of the GUI before Dispose takes the GUI apart.
    rig->alg->m_GUI = nullptr;
    gui.Dispose();
}

TEST_F(PluginCommands, ChangesSetupsAndAnswersValues)
{
    // A command, its return code and the active setup afterwards. The cases share one algorithm
    // and run in order, so each toggle starts from the setup the case before left: B, then a, then
    // TOGGLE back to B. A missing argument gives eRedisNoKnownKey; one that is there but has an
    // unusable value gives -1.
    struct Case {
        const char* text;
        int rc;
        tl::EPluginSetup after;
    } cases[] = {
        {"{command: change-active-setup, setup: B}", 0, tl::eSetupB},
        {"{command: change-active-setup, setup: a}", 0, tl::eSetupA},
        {"{command: change-active-setup, setup: TOGGLE}", 0, tl::eSetupB},
        {"{command: change-active-setup, setup: toggle}", 0, tl::eSetupA},
        {"{command: change-active-setup, setup: C}", -1, tl::eSetupA},
        {"{command: change-active-setup}", tl::Redis::eRedisNoKnownKey, tl::eSetupA},
        {"{command: change-active-setup, setup: {x: 1}}", -1, tl::eSetupA},
        {"{command: set-controller-value, controller: 1}", tl::Redis::eRedisNoKnownKey, tl::eSetupA},
        {"{command: set-controller-value, controller: 1, value: abc}", -1, tl::eSetupA},
        {"{command: load-preset}", tl::Redis::eRedisNoKnownKey, tl::eSetupA},
        {"{command: load-preset, input: path}", tl::Redis::eRedisNoKnownKey, tl::eSetupA},
        {"{command: save-preset}", tl::Redis::eRedisNoKnownKey, tl::eSetupA},
        {"{command: plugin-value}", 0, tl::eSetupA},
        {"{command: plugin-value, key: no:such:key}", tl::eValueNotFound, tl::eSetupA},
        {"{command: add-child-plugin, slot: 1}", 0, tl::eSetupA},
        {"{command: record-undo}", 0, tl::eSetupA},
        {"{command: report-params, sort-by: {a: 1}}", -1, tl::eSetupA},
    };
    for (const Case& c : cases) {
        const long long before = Handled();
        // A direct call runs on this thread and returns the code itself; no channel and no reply
        // list take part.
        EXPECT_EQ(rig->alg->TextCommand(c.text, nullptr), c.rc) << c.text;
        EXPECT_EQ(rig->alg->GetActiveSetup(), c.after) << c.text;
        EXPECT_EQ(Handled(), before) << "direct calls are not counted";
    }
    // A failed command from the channel is still recorded.
    rig->alg->InitExportItemMap();
    // The shell's generic item is there now, and it has no such value either.
    EXPECT_EQ(rig->alg->TextCommand("{command: plugin-value, key: no:such:key}", nullptr), tl::eValueNotFound);
    // The name is found only among the exported items, so InitExportItemMap has to run before.
    EXPECT_EQ(rig->alg->TextCommand("{command: plugin-value, key: samplerate}", nullptr), 0);
    Listen();
    Publish("{command: change-active-setup, setup: C}");
    EXPECT_EQ(HGet(I, "last_text_command"), "{command: change-active-setup, setup: C}\n");
    EXPECT_EQ(HGet(I, "last_text_command_retVal"), "-1\n");
    // Exactly 1: the failed command from the channel is counted, while the direct calls above left
    // no trace in the hash.
    EXPECT_EQ(HGet(I, "num_text_commands"), "1\n");

    Publish("{command: plugin-value, key: plugin_value:keys, output: {key: tl:keys}, "
            "return-value: {command-id: v, list-right: replies}}");
    // The value under the key is the list of known names; one expected entry is enough, as the
    // rest depends on what is exported.
    EXPECT_NE(Cli({"get", "tl:keys"}).find("plugin_value:patterns\n"), std::string::npos);
    Publish("{command: plugin-value, key: param:1:name, output: {list-right: values}, "
            "return-value: {command-id: n, list-right: replies}}");
    // The value goes to its own list, apart from the return code, which goes to "replies".
    EXPECT_EQ(Cli({"lpop", "values"}), "Mix\n");
    Publish("{command: set-controller-value, controller: 0, value: 12.5, "
            "return-value: {command-id: c, list-right: replies}}");
    // None of the three commands has a GUI part, so their replies are there without a pump.
    const std::vector<std::string> replies = Replies(false);
    ASSERT_EQ(replies.size(), 3u);
    // A reply is the command id, a semicolon and the return code.
    EXPECT_EQ(replies[0], "v;0");
    EXPECT_EQ(replies[1], "n;0");
    // The expected code comes from making the same call directly, so the test fixes no number of
    // its own.
    EXPECT_EQ(replies[2], "c;" + std::to_string(rig->alg->SetControllerValue(0, 12.5)));
}

TEST_F(PluginCommands, SavesAndLoadsPresetsThroughRedis)
{
    Set(11, 12);
    Listen();
    Publish("{command: save-preset, output: {key: tl:preset}, return-value: {command-id: 1, list-right: replies}}");
    // One output may name a list and a file together; the chunk goes to both, and both are read
    // back below.
    Publish("{command: save-preset, output: {list-right: tl:presets, path: saved.xps}, "
            "return-value: {command-id: 2, list-right: replies}}");
    EXPECT_EQ(Replies(false), (std::vector<std::string>{"1;0", "2;0"}));
    const std::string dir = MakeTempDir("chunk");
    // python parses the chunk from a file, which proves it well-formed XML with one Preset below
    // the root.
    WriteFile(dir + "/listed.xml", Cli({"lpop", "tl:presets"}));
    const tolva_test::ProcessResult xml =
        RunPython("import sys,xml.etree.ElementTree as E\nr=E.parse(sys.argv[1]).getroot()\nprint(r.tag, "
                  "len(r.findall('Preset')))\n",
                  {dir + "/listed.xml"});
    EXPECT_EQ(xml.out, "PresetChunkXMLTree 1\n");

    // Clears both values, so that 11 and 12 can come back only from the loaded chunk.
    Set(0, 0);
    Publish("{command: load-preset, input: {key: tl:preset}, return-value: {command-id: 3, list-right: replies}}");
    // The parameters are restored on the subscription thread already, before anything is pumped.
    EXPECT_EQ(RW(0), 11);
    EXPECT_EQ(RW(1), 12);
    // The reply waits for the creating thread's pump, which runs the GUI part.
    EXPECT_EQ(Replies(false), std::vector<std::string>());
    EXPECT_EQ(Replies(true), std::vector<std::string>{"3;0"});

    Set(0, 0);
    // The relative path of the save command is resolved against the data folder, so that is where
    // the file has to be.
    const std::string file = std::string(tl::Redis::ZCRedisClient::get_data_folder().c_str()) + "/saved.xps";
    ASSERT_TRUE(boost::filesystem::exists(file)) << file;
    Publish("{command: load-preset, input: {path: saved.xps}, return-value: {command-id: 4, list-right: replies}}");
    EXPECT_EQ(Replies(true), std::vector<std::string>{"4;0"});
    EXPECT_EQ(RW(0), 11);

    // A rejected chunk is passed on; a missing source ends the command.
    Cli({"set", "tl:bad", "not a preset"});
    Publish("{command: load-preset, input: {key: tl:bad}, return-value: {command-id: 5, list-right: replies}}");
    // A path that climbs out of the data folder: the reply carries a code other than 0 and the
    // parameters keep their values.
    Publish("{command: load-preset, input: {path: ../escape.xps}, return-value: {command-id: 6, list-right: replies}}");
    const std::vector<std::string> bad = Replies(true);
    // Fatal, because both elements are indexed below. Both commands have to answer although
    // neither loaded anything.
    ASSERT_EQ(bad.size(), 2u);
    EXPECT_NE(bad[0], "5;0");
    EXPECT_NE(bad[1], "6;0");
    EXPECT_EQ(RW(0), 11);
}

TEST_F(PluginCommands, SavePresetWithoutAReporterFillsTheCallersBlock)
{
    // From here on there is no Redis behind the algorithm, so the output key in the command has no
    // effect and the chunk goes to the block alone.
    rig->alg->SetRedisReporter(nullptr);
    tl::Utils::ZCStMemObj block;
    EXPECT_EQ(rig->alg->TextCommand("{command: save-preset, output: {key: tl:nowhere}}", &block), 0);
    // The length is taken from GetPtrSize, so the text needs no closing zero. Position 0 means
    // that the chunk begins with its root tag.
    EXPECT_EQ(std::string(block.GetPtr(), block.GetPtrSize()).find("<PresetChunkXMLTree"), 0u);
    EXPECT_EQ(Cli({"exists", "tl:nowhere"}), "0\n");
    // Without a reporter there is nowhere to read the key from, and the load answers as for a
    // missing source.
    EXPECT_EQ(rig->alg->TextCommand("{command: load-preset, input: {key: tl:nowhere}}", nullptr),
              tl::Redis::eRedisNoKnownKey);
}

// GUI work from the subscription thread runs on the creating thread after a
// pump, and only then is its reply written.
TEST_F(PluginCommands, GUIWorkRunsOnTheCreatingThread)
{
    ThreadNotingGUI gui(rig->container);
    tl::Undo::ZTUndoManagerType undo = nullptr;
    // A real undo manager rather than a double, so the test can count the events that reach it.
    ASSERT_EQ(tl::Undo::API::CreateDefaultUndoManager(undo), 0);
    gui.undoManager = undo;
    auto control = std::make_unique<tl::ZCGUIControl>();
    control->SetName(tl::ZCFixedString<63>("Knob"));
    gui.controls.push_back(std::move(control));
    Listen();

    // Without a GUI: records nothing, the not-initialized text is written.
    Publish("{command: record-undo, return-value: {command-id: u0, list-right: replies}}");
    Publish("{command: report-controls, which: gui, return-value: {command-id: g0, list-right: replies}}");
    // Without a GUI both commands still succeed, and each of them answers with 0.
    EXPECT_EQ(Replies(true), (std::vector<std::string>{"u0;0", "g0;0"}));
    const std::string notInitialized = I + ":gui_controls::gui_not_initialized";
    EXPECT_EQ(Cli({"get", notInitialized}), "Which part of \"GUI not initialized\" don't you understand?\n");

    rig->alg->m_GUI = &gui;
    Publish("{command: record-undo, return-value: {command-id: u1, list-right: replies}}");
    Publish("{command: DeSelectAllControls, return-value: {command-id: d1, list-right: replies}}");
    Publish(
        "{command: report-controls, which: gui, sort-by: name, return-value: {command-id: g1, list-right: replies}}");
    // Publish has returned, so all three commands ran on the subscription thread; their GUI parts
    // are only queued, and the replies wait with them.
    EXPECT_EQ(Replies(false), std::vector<std::string>()) << "no reply before the GUI part ran";
    EXPECT_EQ(gui.Calls(), std::vector<std::string>());
    EXPECT_EQ(tl::Undo::API::GetNumEvents(undo), 0);

    // One pump runs all the queued parts, in the order the commands were published.
    EXPECT_EQ(Replies(true), (std::vector<std::string>{"u1;0", "d1;0", "g1;0"}));
    EXPECT_EQ(gui.Calls(), (std::vector<std::string>{"RecordUndo 1 8", "DeSelectAllControls", "GetNumGUIControllers"}));
    EXPECT_TRUE(gui.AllOn(std::this_thread::get_id()));
    EXPECT_EQ(tl::Undo::API::GetNumEvents(undo), 1) << "the undo manager took the event on its own thread";
    // The text written while there was no GUI is removed again by a report that found one.
    EXPECT_EQ(Cli({"exists", notInitialized}), "0\n");
    EXPECT_EQ(HGet(I + ":gui_controls:Knob", "name"), "Knob\n");
    EXPECT_EQ(HGet(I + ":gui_controls:Knob", "num_registered_params"), "0\n");

    // Automation controls and an unknown kind: at once, nothing for "Auto".
    Publish("{command: report-controls, which: Auto, return-value: {command-id: a, list-right: replies}}");
    // The kind is compared exactly, so "Auto" is neither "auto" nor "gui". The command reports
    // nothing, returns 0 and needs no pump.
    EXPECT_EQ(Replies(false), std::vector<std::string>{"a;0"});

    // The load's GUI reset is also the creating thread's.
    Publish("{command: save-preset, output: {key: tl:p}}");
    // The save before asked for no return value, so the load's reply is the only one in the list.
    Publish("{command: load-preset, input: {key: tl:p}, return-value: {command-id: l, list-right: replies}}");
    EXPECT_EQ(Replies(true), std::vector<std::string>{"l;0"});
    // Only the last call is compared, since the earlier ones of this test are still in the list.
    EXPECT_EQ(gui.Calls().back(), "PresetModifiedReset -1");
    EXPECT_TRUE(gui.AllOn(std::this_thread::get_id()));

    // Cleared before the undo manager is disposed, so the algorithm no longer reaches it through
    // the GUI.
    rig->alg->m_GUI = nullptr;
    tl::Undo::API::DisposeUndoManager(undo);
}

TEST_F(PluginCommands, QueuedGUIWorkIsDroppedWithTheHandler)
{
    ThreadNotingGUI gui(rig->container);
    rig->alg->m_GUI = &gui;
    Listen();
    Publish("{command: DeSelectAllControls, return-value: {command-id: d, list-right: replies}}");
    // The command has run by now and its GUI part is queued. Listening ends before the pointers
    // are cleared, in the order TearDown keeps; TearDown itself finds no rig later and skips these
    // steps.
    reporter->stop_listening_to_messages();
    rig->alg->m_GUI = nullptr;
    rig->alg->SetRedisReporter(nullptr);
    rig.reset(); // the algorithm and its handler end with the work still queued
    // A queued part that outlived its handler would run here and reach either the GUI or the reply
    // list; the two checks below look at both.
    tl::Platform::PumpWindowMessages();
    EXPECT_EQ(gui.Calls(), std::vector<std::string>());
    EXPECT_EQ(Cli({"llen", "replies"}), "0\n");
}

TEST_F(PluginCommands, HelpTextsOfThePluginCommands)
{
    Listen();
    // The texts are written to a hash with the command name as field, under a key named after the
    // handler class and not after the instance.
    Publish("{command: commands-help}");
    const std::string help = "tl:help_for_text_commands:ZCPluginTextCommandHandler";
    EXPECT_EQ(HGet(help, "set-controller-value"),
              "Set the value of a specific plugin controller.\nExample: \"{command: set-controller-value, "
              "controller: 17, value: 12.36}\",\n");
    EXPECT_EQ(HGet(help, "add-child-plugin"),
              "Insert child plugis to chainer's slot.\nExample: \"{command: add-child-plugin, slot: 1}\"\n");
    const std::string load = HGet(help, "load-preset");
    EXPECT_EQ(load.rfind("Load a preset to the [lugin.", 0), 0u);
    // The tail "see README.md#text-commands" has 27 characters, 28 with the line break that
    // redis-cli adds. The save text below ends in a full stop and so needs 29.
    EXPECT_EQ(load.substr(load.size() - 28), "see README.md#text-commands\n");
    const std::string save = HGet(help, "save-preset");
    EXPECT_EQ(save.substr(save.size() - 29), "see README.md#text-commands.\n");
    EXPECT_EQ(Cli({"hlen", help}), "23\n"); // the six base commands and seventeen of the plug-in
}

// The creating thread changes parameters and pumps while published commands
// run on the subscription thread.
TEST_F(PluginCommands, CommandsRunBesideTheCreatingThread)
{
    ThreadNotingGUI gui(rig->container);
    rig->alg->m_GUI = &gui;
    Listen();
    constexpr int kCommands = 100;
    // Uses a connection of its own, so it shares no client with the test thread. It refers to
    // server and I, which is why it has to be joined before the body ends.
    std::thread publisher([&] {
        const char* kinds[] = {"change-active-setup, setup: toggle", "record-undo", "report-params",
                               "DeSelectAllControls", "report-controls, which: gui"};
        tl::Redis::ZCRedisConnection connection;
        connection.set_connection_details("127.0.0.1", server.Port());
        // Ends quietly without a connection; the loop below then runs out of rounds and the count
        // of replies fails the test.
        if (connection.connect() != 0)
            return;
        for (int i = 0; i < kCommands; ++i) {
            // i % 5 walks through the five kinds, so 100 commands make 20 of each, with the loop
            // index as command id.
            const std::string text = std::string("{command: ") + kinds[i % 5] +
                                     ", return-value: {command-id: " + std::to_string(i) + ", list-right: replies}}";
            connection.publish_now(I.c_str(), text.c_str());
        }
    });
    std::vector<std::string> replies;
    // Ends as soon as all replies are in; the limit of 3000 rounds keeps a lost reply from hanging
    // the test. No fatal assertion belongs in here: leaving before the join would destroy a
    // running thread object and end the process.
    for (int round = 0; round < 3000 && replies.size() < size_t(kCommands); ++round) {
        {
            rig->alg->LockAlg();
            // Written under the algorithm lock, because a report-params on the subscription thread
            // reads the same fields.
            rig->alg->m_Params[0].m_dRealWorld[0] = round;
            // Wraps at 1000, so round 1234 writes 234.
            rig->alg->m_Params[0].m_dState[0] = round % 1000;
            rig->alg->UnLockAlg();
        }
        // A direct command of the creating thread takes the locks in the same order.
        if (round % 10 == 0) {
            EXPECT_EQ(rig->alg->TextCommand("{command: change-active-setup, setup: toggle}", nullptr), 0);
        }
        // Pumping in each round is what lets the GUI commands answer; without it only the others
        // would.
        for (const std::string& r : Replies(true))
            replies.push_back(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    publisher.join();
    // Each of the 100 commands answered exactly once, with or without a GUI part.
    EXPECT_EQ(replies.size(), size_t(kCommands));
    EXPECT_TRUE(gui.AllOn(std::this_thread::get_id()));
    rig->alg->m_GUI = nullptr;
}

// A server that closes a subscriber whose output lags (a small pub/sub
// buffer limit) and an instance that keeps only a few commands waiting.
class PluginCommandStorm : public PluginCommands {
protected:
    tolva_test::RedisServer::Options ServerOptions() const override
    {
        tolva_test::RedisServer::Options options;
        // Redis closes a subscriber at once when 4 MB of output wait for it, or when more than 2
        // MB wait for longer than 1 second. It skips the second line as a comment; that one is
        // meant for the instance and lets 16 commands wait.
        options.extraLines = "client-output-buffer-limit pubsub 4mb 2mb 1\n"
                             "# tolva-command-queue-length 16\n";
        return options;
    }
    // A field that was never written reads as 0.
    long long Field(const char* field) { return std::atoll(HGet(I, field).c_str()); }
    // Publishes a ping that asks for a reply until one comes.
    bool Answered(int milliseconds)
    {
        return Eventually(
            [&] {
                // Published anew on each try, since a ping sent while the subscription is down
                // reaches nobody. Several may be answered in the end, so what is left in "replies"
                // says nothing about a count.
                Cli({"publish", I, "{command: ping, return-value: {list-right: replies}}"});
                return !Replies(false).empty();
            },
            milliseconds);
    }
};

// 3000 commands at once, some of 1 MB, some nested deep, some alias bombs:
// the instance stays listening and its hash says what it missed.
TEST_F(PluginCommandStorm, AStormLeavesTheInstanceListeningAndSaysWhatItMissed)
{
    Listen();
    tl::Redis::ZCRedisConnection publisher;
    publisher.set_connection_details("127.0.0.1", server.Port());
    ASSERT_EQ(publisher.connect(), 0);
    const std::string megabyte(1 << 20, 'x');
    // Lists nested 400 deep, with no command in them.
    const std::string nested = std::string(400, '[') + std::string(400, ']');
    // Each level names the one before nine times: 9, 81, 729 and at last 6561 scalars if the
    // aliases are expanded, from a text of a few lines.
    const std::string bomb = "a: &a [x, x, x, x, x, x, x, x, x]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
                             "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b]\nd: [*c, *c, *c, *c, *c, *c, *c, *c, *c]\n";
    for (int i = 0; i < 3000; ++i) {
        // The first matching case wins. Of 3000 texts, 30 carry a megabyte, 300 are nested, 300
        // are alias bombs and 2370 are plain pings with 1000 characters of padding.
        const std::string text = i % 100 == 0  ? "{command: ping, pad: " + megabyte + "}"
                                 : i % 10 == 1 ? nested
                                 : i % 10 == 2 ? bomb
                                               : "{command: ping, pad: " + std::string(1000, 'p') + "}";
        publisher.publish_pending(I.c_str(), text.c_str());
        // Sends in batches of 100, so the server gets them in bursts, each with one of the
        // megabyte texts in it.
        if (i % 100 == 99)
            publisher.commit_pending_commands();
    }
    publisher.commit_pending_commands();
    // Checked before the counters: an answer shows that the instance is subscribed again and has
    // worked through to a new command.
    ASSERT_TRUE(Answered(20000)) << "the instance no longer answers";
    EXPECT_GT(Field("num_text_commands"), 0);
    // Either the waiting queue was full or the server closed the connection; which of the two
    // happens depends on timing, so one is enough.
    EXPECT_TRUE(Field("text_commands_dropped") > 0 || Field("text_command_subscription_losses") > 0)
        << HGet(I, "text_commands_dropped") << HGet(I, "text_command_subscription_losses");
}

// The server ends the subscriber's connection: the instance says so and
// subscribes again.
TEST_F(PluginCommandStorm, ALostSubscriptionIsSaidAndTakenUpAgain)
{
    Listen();
    // Ends only connections in subscriber state, so the reporter's ordinary connection keeps
    // writing to the hash.
    Cli({"client", "kill", "type", "pubsub"});
    EXPECT_TRUE(Eventually([&] { return Field("text_command_subscription_losses") == 1; }));
    EXPECT_TRUE(Eventually([&] { return HGet(I, "text_command_subscription") == "subscribed\n"; }));
    EXPECT_TRUE(Answered(10000));
    // Exactly one subscriber, so the new subscription replaced the lost one and didn't come on top
    // of it.
    EXPECT_EQ(Cli({"pubsub", "numsub", I}), I + "\n1\n");
    // Stopped on purpose, it stays stopped.
    reporter->stop_listening_to_messages();
    EXPECT_TRUE(Eventually([&] { return Cli({"pubsub", "numsub", I}) == I + "\n0\n"; }));
    // Still 1: a stop that was asked for isn't counted as a loss.
    EXPECT_EQ(Field("text_command_subscription_losses"), 1);
}

} // namespace
