// The undo manager through its free functions: a seeded run against a
// reference model, the edge cases of its lists and clean counter, null
// handles, callers on other threads, and running out of memory.
#include "presets/UndoAPI.h"
#include "presets/UndoCommand.h"
#include "presets/ZCUndoManager.h"

#include "foundation/ZTErrName.h"
#include "support/AllocationSweep.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tl = TOLVA_NAMESPACE;
namespace Undo = tl::Undo;
namespace API = tl::Undo::API;
using Undo::ZTUndoManagerType;

namespace {

// A state is a number; commands of one id are of the same type. Counts its
// destructions and executions.
struct Counts {
    // Raised in the constructor alone and compared with destroyed at the end of a test: a leaked
    // command leaves made the larger of the two.
    int made = 0;
    int destroyed = 0;
    std::vector<int> executed;
};

// Holds a reference to its Counts and writes to it in the destructor, so the Counts object has to
// outlive the manager that owns the command. Declaring Counts before the Manager ensures this,
// since locals are destroyed in reverse order.
class CountingCommand : public Undo::Command {
public:
    CountingCommand(Counts& counts, int value, uint32_t id, const std::string& name)
        : Command(name.c_str(), id), counts(counts), value(value)
    {
        ++counts.made;
    }
    ~CountingCommand() override { ++counts.destroyed; }
    bool IsSameType(const Command* other) const override
    {
        const auto* c = dynamic_cast<const CountingCommand*>(other);
        return c != nullptr && c->getID() == getID();
    }
    // Compares the value alone. Commands with different ids or names but the same value are equal,
    // so an insertion unless same drops a command even if it carries a new name.
    bool operator==(const Command& other) const override
    {
        const auto* c = dynamic_cast<const CountingCommand*>(&other);
        return c != nullptr && c->value == value;
    }
    int32_t Execute() override
    {
        counts.executed.push_back(value);
        return result;
    }

    Counts& counts;
    int value;
    int32_t result = 0;
};

// The manager as written down plainly.
struct Model {
    struct Cmd {
        int value;
        uint32_t id;
        std::string name;
    };
    // The back of each deque is the state nearest to the present one. The front of undo is the
    // oldest and the first to be dropped at the limit, while redo[0] is the step farthest away.
    std::deque<Cmd> undo, redo;
    // The present state is in neither list. It is empty until the first insertion, and a filled
    // undo or redo list implies that it is set, so Undo and Redo may dereference it after their
    // check for an empty list.
    std::optional<Cmd> current;
    unsigned short level = 1;
    uint32_t counter = 0;
    std::set<std::string> pending;
    int destroyed = 0;
    std::vector<int> executed;

    // Stores the outgoing present state. At level 0 it is destroyed at once and the counter stays
    // as it is.
    void AddUndo(const Cmd& c)
    {
        if (level == 0) {
            ++destroyed;
            return;
        }
        // At most one state is dropped for the one that is added, so a list longer than a lowered
        // level keeps its length: eight states at level 2 stay eight after an insertion.
        if (undo.size() >= level) {
            undo.pop_front();
            ++destroyed;
        }
        undo.push_back(c);
        // With redo states left, the counter is worked out anew from the list lengths after the
        // push. An undo list of one and a redo list of one give 1 + 1 + 1 = 3, whatever the
        // counter was before.
        counter = redo.empty() ? counter + 1 : uint32_t(undo.size() + redo.size() + 1);
    }
    // Type 0 drops a command equal to the present state. The other type lets a command of the same
    // id replace the present state, provided nothing can be redone; the replaced one is destroyed
    // without reaching the undo list, so the counter does not move. Pending events are cleared on
    // both paths, even when the command is dropped.
    void Insert(const Cmd& c, int type)
    {
        pending.clear();
        if (type == 0) {
            if (current && current->value == c.value) {
                ++destroyed;
                return;
            }
        } else if (current && redo.empty() && current->id == c.id) {
            current.reset();
            ++destroyed;
        }
        // Has to run before the redo list is cleared, because AddUndo uses the length of that list
        // for the counter. On the first insertion there is no present state to store.
        if (current)
            AddUndo(*current);
        current = c;
        destroyed += int(redo.size());
        redo.clear();
    }
    // Executes the state it returns to, not the one it leaves, and puts the latter on the redo
    // list. The level does not limit that list.
    void Undo()
    {
        if (undo.empty())
            return;
        --counter;
        const Cmd c = undo.back();
        undo.pop_back();
        executed.push_back(c.value);
        redo.push_back(*current);
        current = c;
    }
    // Raises the counter here and, unless the level is 0, once more in AddUndo when the popped
    // step was the last one. After cleaning, an undo gives 0xFFFFFFFF, then a redo gives 0 and,
    // through AddUndo, 1: the way back to the clean state counts as dirty.
    void Redo()
    {
        if (redo.empty())
            return;
        ++counter;
        const Cmd c = redo.back();
        // The step is popped before AddUndo looks at the redo list, whose length decides between
        // counting on by one and working the counter out anew.
        redo.pop_back();
        executed.push_back(c.value);
        AddUndo(*current);
        current = c;
    }
    // An undo entry goes by the name of the state that its undo leaves, one place further on. With
    // three undo states, index 0 gives undo[1], index 1 gives undo[2] and index 2 the present
    // state.
    std::string UndoName(size_t i) const { return i + 1 < undo.size() ? undo[i + 1].name : current->name; }
};

// Reads the number behind the dirty flag straight from the manager class, since IsDirty tells no
// more than zero from nonzero. The static_cast checks nothing: the handle must be a live manager.
uint32_t CleanCount(ZTUndoManagerType manager)
{
    return static_cast<Undo::ZCUndoManager*>(manager)->GetCleanCount();
}

// The name starts as stale, so a call that reports an error without clearing its output would be
// seen. The code is handed back just to callers that pass a result pointer.
std::string Name(ZTUndoManagerType m, bool redo, unsigned i, int32_t* result = nullptr)
{
    tl::ZCFixedString<255> name("stale");
    const int32_t r = redo ? API::GetRedoCommandName(m, i, name) : API::GetUndoCommandName(m, i, name);
    if (result != nullptr)
        *result = r;
    return name.c_str();
}

std::string LastName(ZTUndoManagerType m)
{
    tl::ZCFixedString<255> name("stale");
    API::GetLastUndoCommandName(m, name);
    return name.c_str();
}

// The sizes are asserted first because the loops below take their bounds from the model. A failing
// ASSERT leaves this helper but not the test that called it, so the caller has to look for
// failures itself.
void ExpectSameAs(ZTUndoManagerType m, const Model& model, const Counts& counts)
{
    ASSERT_EQ(API::GetUndoStackSize(m), model.undo.size());
    ASSERT_EQ(API::GetRedoStackSize(m), model.redo.size());
    EXPECT_EQ(API::CanUndo(m), !model.undo.empty());
    EXPECT_EQ(API::CanRedo(m), !model.redo.empty());
    for (unsigned i = 0; i < model.undo.size(); ++i)
        EXPECT_EQ(Name(m, false, i), model.UndoName(i)) << "undo " << i;
    for (unsigned i = 0; i < model.redo.size(); ++i)
        EXPECT_EQ(Name(m, true, i), model.redo[i].name) << "redo " << i;
    int32_t past = 0;
    EXPECT_EQ(Name(m, false, unsigned(model.undo.size()), &past), "");
    EXPECT_EQ(past, tl::eMemAddressSpaceError);
    EXPECT_EQ(Name(m, true, unsigned(model.redo.size()), &past), "");
    EXPECT_EQ(past, tl::eMemAddressSpaceError);
    EXPECT_EQ(LastName(m), model.current ? model.current->name : "");
    EXPECT_EQ(CleanCount(m), model.counter);
    EXPECT_EQ(API::IsDirty(m), model.counter != 0);
    EXPECT_EQ(API::GetNumEvents(m), int(model.pending.size()));
    EXPECT_EQ(counts.destroyed, model.destroyed);
    EXPECT_EQ(counts.executed, model.executed);
}

// A manager that is disposed at the end of the scope.
struct Manager {
    Manager() { EXPECT_EQ(API::CreateDefaultUndoManager(m), 0); }
    ~Manager()
    {
        // A test that has disposed of the manager itself sets m to null, which keeps this from
        // disposing of it a second time.
        if (m != nullptr) {
            EXPECT_EQ(API::DisposeUndoManager(m), 0);
        }
    }
    ZTUndoManagerType m = nullptr;
};

} // namespace

TEST(UndoManager, SeededRunFollowsTheModel)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The output of mt19937 is fixed by the standard and pick takes a plain remainder, so a
        // seed replays the same steps wherever the test runs and a failure can be repeated by its
        // number.
        std::mt19937 random(seed);
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        Counts counts;
        Model model;
        {
            Manager manager;
            ZTUndoManagerType m = manager.m;
            int serial = 0;
            for (int step = 0; step < 400; ++step) {
                switch (pick(10)) {
                case 0:
                case 1:
                case 2:
                case 3: {
                    // Often the present state again, so drops and coalescing happen.
                    const int value = model.current && pick(3) == 0 ? model.current->value : pick(6);
                    const uint32_t id = uint32_t(pick(2));
                    const int type = pick(2);
                    const std::string name = "step " + std::to_string(++serial);
                    model.Insert({value, id, name}, type);
                    ASSERT_EQ(API::InsertCommand(m, new CountingCommand(counts, value, id, name),
                                                 Undo::EInsertToStackType(type)),
                              0);
                    break;
                }
                case 4:
                case 5:
                    model.Undo();
                    ASSERT_EQ(API::ExecuteUndo(m), 0);
                    break;
                case 6:
                    model.Redo();
                    ASSERT_EQ(API::ExecuteRedo(m), 0);
                    break;
                case 7: {
                    const unsigned short level = (unsigned short)(pick(5));
                    model.level = level;
                    ASSERT_EQ(API::SetUndoLevel(m, level), 0);
                    // Starts at a value that pick(5) cannot give, so an output left unwritten
                    // fails the comparison.
                    unsigned short got = 99;
                    EXPECT_EQ(API::GetUndoLevel(m, got), 0);
                    EXPECT_EQ(got, level);
                    break;
                }
                case 8:
                    model.counter = 0;
                    ASSERT_EQ(API::SetClean(m), 0);
                    break;
                default: {
                    const std::string event = "control " + std::to_string(pick(4));
                    model.pending.insert(event);
                    ASSERT_EQ(API::AddUndoEvent(m, tl::ZCFixedString<63>(event.c_str())), 0);
                    break;
                }
                }
                ExpectSameAs(m, model, counts);
                if (testing::Test::HasFailure())
                    FAIL() << "after step " << step;
            }
        }
        // Disposing destroys whatever the manager still held.
        EXPECT_EQ(counts.destroyed, counts.made);
    }
}

TEST(UndoManager, EdgeCases)
{
    Counts counts;
    int serial = 0;
    auto insert = [&](ZTUndoManagerType m, int value, uint32_t id, int type) {
        const std::string name = "s" + std::to_string(++serial);
        return API::InsertCommand(m, new CountingCommand(counts, value, id, name), Undo::EInsertToStackType(type));
    };

    {
        serial = 0;
        // The first insertion only sets the present state; an equal type-0
        // command is dropped, with the pending events.
        Manager g;
        EXPECT_EQ(insert(g.m, 1, 0, 0), 0);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 0u);
        EXPECT_EQ(CleanCount(g.m), 0u);
        EXPECT_EQ(LastName(g.m), "s1");
        API::AddUndoEvent(g.m, "Gain");
        const int before = counts.destroyed;
        EXPECT_EQ(insert(g.m, 1, 0, 0), 0);
        EXPECT_EQ(counts.destroyed, before + 1);
        EXPECT_EQ(API::GetNumEvents(g.m), 0);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 0u);
        EXPECT_EQ(LastName(g.m), "s1");
        EXPECT_FALSE(API::IsDirty(g.m));
    }
    {
        serial = 0;
        // Two wheel steps coalesce while nothing can be redone; not once
        // something can.
        Manager g;
        API::SetUndoLevel(g.m, 10);
        insert(g.m, 1, 0, 0);
        insert(g.m, 2, 3, 1);
        insert(g.m, 3, 3, 1);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 1u);
        EXPECT_EQ(CleanCount(g.m), 1u);
        EXPECT_EQ(LastName(g.m), "s3");
        API::ExecuteUndo(g.m);
        API::ExecuteRedo(g.m);
        insert(g.m, 4, 3, 1); // coalesces with s3 again: redo is empty
        EXPECT_EQ(API::GetUndoStackSize(g.m), 1u);
        API::ExecuteUndo(g.m);
        EXPECT_EQ(API::GetRedoStackSize(g.m), 1u);
        // Of the present state's type, but something can be redone: it goes on top.
        insert(g.m, 5, 0, 1);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 1u);
        EXPECT_EQ(API::GetRedoStackSize(g.m), 0u);
        // One state on the undo list after the push, one still on the redo list at that moment,
        // plus one.
        EXPECT_EQ(CleanCount(g.m), 3u);
    }
    {
        serial = 0;
        // Level 1: three insertions keep the state before the last one.
        Manager g;
        for (int v = 1; v <= 3; ++v)
            insert(g.m, v, 1, 0);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 1u);
        // The second insertion stored 1 and the third dropped it for 2, so 2 is the state an undo
        // executes.
        API::ExecuteUndo(g.m);
        EXPECT_EQ(counts.executed.back(), 2);
    }
    {
        serial = 0;
        // Level 10 lowered to 2 with eight states: each insertion drops one and adds one.
        Manager g;
        API::SetUndoLevel(g.m, 10);
        for (int v = 0; v <= 8; ++v)
            insert(g.m, v, 1, 0);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 8u);
        API::SetUndoLevel(g.m, 2);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 8u);
        insert(g.m, 20, 1, 0);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 8u);
        insert(g.m, 21, 1, 0);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 8u);
        // Level 0 keeps nothing more.
        API::SetUndoLevel(g.m, 0);
        // Taken before the insertion: at level 0 the old present state is destroyed instead of
        // stored, and neither the undo list nor the counter moves.
        const uint32_t counter = CleanCount(g.m);
        insert(g.m, 22, 1, 0);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 8u);
        EXPECT_EQ(CleanCount(g.m), counter);
    }
    {
        serial = 0;
        // Undo list three long, redo list two: a new state counts 4 + 2 + 1.
        Manager g;
        API::SetUndoLevel(g.m, 10);
        for (int v = 0; v <= 5; ++v)
            insert(g.m, v, 1, 0);
        API::ExecuteUndo(g.m);
        API::ExecuteUndo(g.m);
        EXPECT_EQ(API::GetUndoStackSize(g.m), 3u);
        EXPECT_EQ(API::GetRedoStackSize(g.m), 2u);
        // The counter stands at 5 - 2 = 3 here. Clearing the redo list before the push would give
        // 3 + 1 = 4 instead of 7.
        insert(g.m, 9, 1, 0);
        EXPECT_EQ(CleanCount(g.m), 7u);
        EXPECT_EQ(API::GetRedoStackSize(g.m), 0u);
    }
    {
        serial = 0;
        // The clean state: one insertion dirties, one undo cleans; two undos
        // wrap; an undo and a redo leave 1.
        struct Case {
            const char* what;
            int inserts;
            const char* after; // u undo, r redo, i insert
            uint32_t counter;
        } cases[] = {{"insert", 2, "i", 1},
                     {"insert, undo", 2, "iu", 0},
                     {"two undos", 3, "uu", 0xFFFFFFFEu},
                     {"undo, redo", 3, "ur", 1}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Manager g;
            API::SetUndoLevel(g.m, 10);
            for (int v = 0; v < c.inserts; ++v)
                insert(g.m, v, 1, 0);
            // Sets the counter to zero, so the expected numbers come from the operations in after
            // alone.
            API::SetClean(g.m);
            EXPECT_FALSE(API::IsDirty(g.m));
            for (const char* op = c.after; *op != 0; ++op) {
                if (*op == 'u')
                    API::ExecuteUndo(g.m);
                else if (*op == 'r')
                    API::ExecuteRedo(g.m);
                else
                    insert(g.m, 100, 1, 0);
            }
            EXPECT_EQ(CleanCount(g.m), c.counter);
            EXPECT_EQ(API::IsDirty(g.m), c.counter != 0);
        }
    }
    {
        serial = 0;
        // Names: the last undo index is the present state, redo 0 the farthest step.
        Manager g;
        API::SetUndoLevel(g.m, 10);
        for (int v = 0; v <= 4; ++v)
            insert(g.m, v, 1, 0); // s.. names in order
        // Names run from s1 to s5 with s5 present, so index 0 names s2. After two undos the redo
        // list is s5, s4: index 0 is s5, and the next step, s4, has index 1.
        const std::string first = Name(g.m, false, 0);
        EXPECT_EQ(Name(g.m, false, API::GetUndoStackSize(g.m) - 1), LastName(g.m));
        API::ExecuteUndo(g.m);
        API::ExecuteUndo(g.m);
        EXPECT_EQ(API::GetRedoStackSize(g.m), 2u);
        const std::string farthest = Name(g.m, true, 0);
        const std::string next = Name(g.m, true, 1);
        API::ExecuteRedo(g.m);
        EXPECT_EQ(LastName(g.m), next);
        API::ExecuteRedo(g.m);
        EXPECT_EQ(LastName(g.m), farthest);
        EXPECT_EQ(Name(g.m, false, 0), first);
    }
    {
        serial = 0;
        // A command whose execution fails still moves; its code is answered.
        Manager g;
        insert(g.m, 0, 1, 0);
        auto* failing = new CountingCommand(counts, 1, 1, "failing");
        API::InsertCommand(g.m, failing, Undo::eInsertUnlessSame);
        insert(g.m, 2, 1, 0);
        failing->result = tl::ePresetNoSetupData;
        EXPECT_EQ(API::ExecuteUndo(g.m), tl::ePresetNoSetupData);
        EXPECT_EQ(LastName(g.m), "failing");
        EXPECT_EQ(API::GetRedoStackSize(g.m), 1u);
    }
    {
        serial = 0;
        // Events: unique, sorted by the fixed string's order, cut at 63.
        Manager g;
        const std::string longName(80, 'x');
        for (const char* e : {"Threshold", "Gain", "Gain", longName.c_str()})
            EXPECT_EQ(API::AddUndoEvent(g.m, tl::ZCFixedString<63>(e)), 0);
        // Eighty and seventy letters cut at 63 are the same event, so this adds nothing: Gain,
        // Threshold and the cut name make three.
        EXPECT_EQ(API::AddUndoEvent(g.m, tl::ZCFixedString<63>(std::string(70, 'x').c_str())), 0);
        EXPECT_EQ(API::GetNumEvents(g.m), 3);
        auto* c = new CountingCommand(counts, 0, 0, "c");
        API::InsertCommand(g.m, c, Undo::eInsertUnlessSame);
        std::vector<std::string> got;
        // The events pending at the insertion have moved into the command, which the manager now
        // owns; c may still be read because it is the present state.
        for (const auto& e : c->getEvents())
            got.push_back(e.c_str());
        EXPECT_EQ(got, (std::vector<std::string>{"Gain", "Threshold", std::string(63, 'x')}));
        EXPECT_EQ(API::GetNumEvents(g.m), 0);
        API::AddUndoEvent(g.m, "Gain");
        EXPECT_EQ(API::ClearUndoEvents(g.m), 0);
        EXPECT_EQ(API::GetNumEvents(g.m), 0);
    }
    {
        serial = 0;
        // A null command answers -4003 and keeps the pending events.
        Manager g;
        API::AddUndoEvent(g.m, "Gain");
        EXPECT_EQ(API::InsertCommand(g.m, nullptr, Undo::eInsertUnlessSame), tl::eMemNullPointer);
        EXPECT_EQ(API::GetNumEvents(g.m), 1);
        EXPECT_EQ(LastName(g.m), "");
    }
    EXPECT_EQ(counts.destroyed, counts.made);
}

TEST(UndoManager, IsPresetCommandLooksForTheLabelsAnywhere)
{
    const struct {
        // The label may stand after other words, but "Load Preset:" with nothing behind the colon
        // does not count as one.
        const char* name;
        bool preset;
    } cases[] = {
        {"Initial Settings ", true},
        {"Load Preset: Warm Pad ", true},
        {"Gain Load Preset: x", true},
        {"Gain Threshold ", false},
        {"Load Preset:", false},
        {"initial settings", false},
        {"", false},
    };
    Counts counts;
    Manager g;
    EXPECT_FALSE(API::IsPresetCommand(g.m)); // no present state yet
    // Raised for each insertion, because an equal value would be dropped and the previous name
    // would stay the present one.
    int value = 0;
    for (const auto& c : cases) {
        API::InsertCommand(g.m, new CountingCommand(counts, ++value, 0, c.name), Undo::eInsertUnlessSame);
        EXPECT_EQ(API::IsPresetCommand(g.m), c.preset) << c.name;
    }
}

TEST(UndoManager, NullHandleAnswers)
{
    ZTUndoManagerType null = nullptr;
    Counts counts;
    tl::ZCFixedString<255> name("stale");
    unsigned short level = 7;
    EXPECT_EQ(API::DisposeUndoManager(null), tl::eMemNullPointer);
    // Ownership passes with the call even when it fails, so the caller must not delete the command
    // afterwards.
    EXPECT_EQ(API::InsertCommand(null, new CountingCommand(counts, 0, 0, "c"), Undo::eInsertUnlessSame),
              tl::eMemNullPointer);
    EXPECT_EQ(counts.destroyed, 1) << "a command handed over is not leaked";
    EXPECT_EQ(API::InsertCommand(null, nullptr, Undo::eInsertUnlessSame), tl::eMemNullPointer);
    EXPECT_EQ(API::ExecuteUndo(null), tl::eMemNullPointer);
    EXPECT_EQ(API::ExecuteRedo(null), tl::eMemNullPointer);
    EXPECT_FALSE(API::CanUndo(null));
    EXPECT_FALSE(API::CanRedo(null));
    EXPECT_EQ(API::GetUndoStackSize(null), 0u);
    EXPECT_EQ(API::GetRedoStackSize(null), 0u);
    EXPECT_EQ(API::GetUndoCommandName(null, 0, name), tl::eMemNullPointer);
    EXPECT_EQ(API::GetRedoCommandName(null, 0, name), tl::eMemNullPointer);
    name = "stale";
    EXPECT_EQ(API::GetLastUndoCommandName(null, name), tl::eMemNullPointer);
    EXPECT_EQ(name, "");
    EXPECT_EQ(API::GetUndoLevel(null, level), tl::eMemNullPointer);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(API::SetUndoLevel(null, 5), tl::eMemNullPointer);
    EXPECT_EQ(API::AddUndoEvent(null, "Gain"), tl::eMemNullPointer);
    EXPECT_EQ(API::ClearUndoEvents(null), tl::eMemNullPointer);
    EXPECT_EQ(API::GetNumEvents(null), 0);
    EXPECT_FALSE(API::IsDirty(null));
    EXPECT_EQ(API::SetClean(null), tl::eMemNullPointer);
    EXPECT_FALSE(API::IsPresetCommand(null));

    // A fresh manager: level 1, nothing pending, clean.
    Manager g;
    EXPECT_EQ(API::GetUndoLevel(g.m, level), 0);
    EXPECT_EQ(level, 1);
    EXPECT_EQ(API::GetNumEvents(g.m), 0);
    EXPECT_FALSE(API::IsDirty(g.m));
    EXPECT_EQ(API::ExecuteUndo(g.m), 0);
    EXPECT_EQ(API::ExecuteRedo(g.m), 0);
    // Disposing goes through a copy, which is set to null. The original g.m then still holds the
    // old address and has to be cleared by hand, or the destructor of Manager would dispose of it
    // again.
    ZTUndoManagerType disposed = g.m;
    EXPECT_EQ(API::DisposeUndoManager(disposed), 0);
    EXPECT_EQ(disposed, nullptr);
    g.m = nullptr;
}

TEST(UndoManager, OtherThreadsAreRefused)
{
    Counts counts;
    Manager g;
    // Three states, one undo and one event leave the undo list, the redo list, the counter and the
    // events all nonempty. Zeros answered to the other thread can then be told from the real
    // values.
    API::SetUndoLevel(g.m, 5);
    for (int v = 0; v < 3; ++v)
        API::InsertCommand(g.m, new CountingCommand(counts, v, 1, "s" + std::to_string(v)), Undo::eInsertUnlessSame);
    API::ExecuteUndo(g.m);
    API::AddUndoEvent(g.m, "Gain");

    struct Answers {
        std::vector<int32_t> codes;
        std::vector<bool> flags;
        std::vector<unsigned> sizes;
        std::string name, lastName;
        unsigned short level = 9;
        int events = -1;
        ZTUndoManagerType disposed = nullptr;
        int destroyedAfterInsert = 0;
    } a;
    std::thread other([&] {
        // A copy of the handle: a disposal that went through would null this one and show up in
        // the comparison with g.m.
        ZTUndoManagerType m = g.m;
        tl::ZCFixedString<255> name("stale");
        a.codes.push_back(API::InsertCommand(m, new CountingCommand(counts, 9, 1, "foreign"), Undo::eInsertUnlessSame));
        a.destroyedAfterInsert = counts.destroyed;
        a.codes.push_back(API::ExecuteUndo(m));
        a.codes.push_back(API::ExecuteRedo(m));
        a.codes.push_back(API::GetUndoCommandName(m, 0, name));
        a.name = name.c_str();
        a.codes.push_back(API::GetRedoCommandName(m, 0, name));
        name = "stale";
        a.codes.push_back(API::GetLastUndoCommandName(m, name));
        a.lastName = name.c_str();
        a.codes.push_back(API::GetUndoLevel(m, a.level));
        a.codes.push_back(API::SetUndoLevel(m, 0));
        a.codes.push_back(API::AddUndoEvent(m, "Threshold"));
        a.codes.push_back(API::ClearUndoEvents(m));
        a.codes.push_back(API::SetClean(m));
        a.codes.push_back(API::DisposeUndoManager(m));
        a.disposed = m;
        a.flags = {API::CanUndo(m), API::CanRedo(m), API::IsDirty(m), API::IsPresetCommand(m)};
        a.sizes = {API::GetUndoStackSize(m), API::GetRedoStackSize(m)};
        a.events = API::GetNumEvents(m);
    });
    // The join orders the other thread's writes before the checks, so neither a nor counts needs a
    // lock.
    other.join();

    EXPECT_EQ(a.codes, std::vector<int32_t>(12, tl::eThreadSafeError));
    EXPECT_EQ(a.flags, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(a.sizes, (std::vector<unsigned>{0, 0}));
    EXPECT_EQ(a.name, "");
    EXPECT_EQ(a.lastName, "");
    EXPECT_EQ(a.level, 1);
    EXPECT_EQ(a.events, 0);
    EXPECT_EQ(a.disposed, g.m) << "the handle stays";
    EXPECT_EQ(a.destroyedAfterInsert, 1) << "the refused command is destroyed, not leaked";

    // Nothing changed for the owner.
    EXPECT_EQ(API::GetUndoStackSize(g.m), 1u);
    EXPECT_EQ(API::GetRedoStackSize(g.m), 1u);
    EXPECT_EQ(LastName(g.m), "s1");
    EXPECT_EQ(API::GetNumEvents(g.m), 1);
    EXPECT_TRUE(API::IsDirty(g.m));
    unsigned short level = 0;
    API::GetUndoLevel(g.m, level);
    EXPECT_EQ(level, 5);
    EXPECT_EQ(counts.executed, std::vector<int>{1});
}

TEST(UndoManager, RunningOutOfMemoryChangesNothing)
{
    Counts counts;
    // Executing must not allocate here: a failed execution still moves the command.
    counts.executed.reserve(100000);
    // Each case builds a manager with two undo steps and one redo step and
    // compares it with that state after a refused operation.
    auto build = [&](ZTUndoManagerType& m) {
        API::CreateDefaultUndoManager(m);
        API::SetUndoLevel(m, 5);
        // Leaves s0 and s1 on the undo list, s2 present and s3 on the redo list once the undo
        // below has run.
        for (int v = 0; v < 4; ++v)
            API::InsertCommand(m, new CountingCommand(counts, v, 1, "s" + std::to_string(v)), Undo::eInsertUnlessSame);
        API::ExecuteUndo(m);
        API::AddUndoEvent(m, "Gain");
    };
    auto unchanged = [&](ZTUndoManagerType m) {
        EXPECT_EQ(API::GetUndoStackSize(m), 2u);
        EXPECT_EQ(API::GetRedoStackSize(m), 1u);
        EXPECT_EQ(LastName(m), "s2");
        EXPECT_EQ(API::GetNumEvents(m), 1);
    };
    // Runs an operation on a fresh manager for an allowed number of allocations and hands its code
    // back to the sweep. A new manager per run is needed because a successful operation changes
    // the lists.
    auto sweep = [&](const char* what, bool withCommand,
                     std::function<int32_t(ZTUndoManagerType, Undo::Command*)> operation) {
        tolva_test::SweepAllocationFailures({what, [&](long allowed) {
                                                 ZTUndoManagerType m = nullptr;
                                                 build(m);
                                                 // Made before allocations are refused.
                                                 Undo::Command* c =
                                                     withCommand ? new CountingCommand(counts, 7, 1, "new") : nullptr;
                                                 int32_t result;
                                                 {
                                                     // The guard's scope covers the operation alone;
                                                     // building, comparing and disposing may allocate
                                                     // themselves and stay outside it.
                                                     tolva_test::FailAllocations fail(allowed);
                                                     result = operation(m, c);
                                                 }
                                                 if (result != 0)
                                                     unchanged(m);
                                                 API::DisposeUndoManager(m);
                                                 return result;
                                             }});
    };
    sweep("InsertCommand", true,
          [](ZTUndoManagerType m, Undo::Command* c) { return API::InsertCommand(m, c, Undo::eInsertUnlessSame); });
    sweep("ExecuteUndo", false, [](ZTUndoManagerType m, Undo::Command*) { return API::ExecuteUndo(m); });
    sweep("ExecuteRedo", false, [](ZTUndoManagerType m, Undo::Command*) { return API::ExecuteRedo(m); });
    sweep("AddUndoEvent", false, [](ZTUndoManagerType m, Undo::Command*) { return API::AddUndoEvent(m, "Threshold"); });
    // Includes the commands of refused insertions, which the test does not delete: the manager
    // must have destroyed them.
    EXPECT_EQ(counts.destroyed, counts.made);
}
