/*
 * Exercises a scripted question-and-answer double in its generic form and as file dialogs. Answers
 * are pushed first; each Ask or Show then takes the next one in order and records its request, and
 * an empty queue gives the cancel answer instead of waiting. The tests also check that many
 * threads can share one service and that Reset drops both the script and the record.
 */
#include "platform/PlatformFileDialogs.h"
#include "platform/PlatformScriptedService.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace TOLVA_NAMESPACE;

namespace {

struct Answer {
    bool chosen = false; // the cancel answer
    std::string item;
};

} // namespace

TEST(ScriptedService, RecordsEveryRequestAnswersInOrderAndCancelsWhenEmpty)
{
    Platform::ScriptedService<std::string, Answer> service;
    service.Push({true, "first"});
    service.Push({true, "second"});
    EXPECT_EQ(service.Pending(), 2u);
    const char* asked[] = {"menu A", "menu B", "menu C", "menu D"};
    std::vector<Answer> answers;
    for (const char* request : asked)
        answers.push_back(service.Ask(request));
    EXPECT_EQ(answers[0].item, "first");
    EXPECT_EQ(answers[1].item, "second");
    // Requests three and four outrun the two pushed answers, so both get a default-constructed
    // Answer.
    for (int i : {2, 3}) {
        EXPECT_FALSE(answers[i].chosen) << i;
        EXPECT_EQ(answers[i].item, "") << i;
    }
    EXPECT_EQ(service.Requests(), std::vector<std::string>(std::begin(asked), std::end(asked)));

    // A service may name its own cancel answer.
    Platform::ScriptedService<int, int> keys(27);
    keys.Push(13);
    EXPECT_EQ(keys.Ask(1), 13);
    EXPECT_EQ(keys.Ask(2), 27);
    keys.Push(9);
    // Drops the unused 9 and the recorded requests but keeps 27, the cancel answer given at
    // construction.
    keys.Reset();
    EXPECT_EQ(keys.Pending(), 0u);
    EXPECT_TRUE(keys.Requests().empty());
    EXPECT_EQ(keys.Ask(3), 27);
}

TEST(ScriptedService, EveryAnswerGoesToExactlyOneOfManyThreads)
{
    constexpr int kThreads = 8, kEach = 200;
    Platform::ScriptedService<int, int> service(-1);
    // 8 threads with 200 asks each make 1600 requests for 800 answers, so exactly half must come
    // back as -1.
    for (int i = 0; i < kThreads * kEach / 2; ++i)
        service.Push(i);
    std::vector<std::vector<int>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                got[t].push_back(service.Ask(t));
        });
    for (auto& t : threads)
        t.join();
    std::vector<int> seen(kThreads * kEach / 2, 0);
    int cancelled = 0;
    // An answer handed out twice shows up as a count of 2, a lost one as 0.
    for (const auto& answers : got)
        for (int a : answers)
            a < 0 ? ++cancelled : ++seen[a];
    EXPECT_EQ(cancelled, kThreads * kEach / 2);
    for (int count : seen)
        EXPECT_EQ(count, 1);
    EXPECT_EQ(service.Requests().size(), std::size_t(kThreads * kEach));
}

TEST(ScriptedService, FileDialogsKeepTheirScriptShape)
{
    Platform::ScriptedFileDialogs dialogs;
    dialogs.Choose("/a.xps");
    dialogs.Fail(-2000);
    dialogs.Cancel();
    Platform::FileDialogRequest request;
    Platform::FileDialogAnswer answer;
    struct Step {
        int result;
        bool confirmed;
        const char* path;
    } expected[] = {{0, true, "/a.xps"}, {-2000, false, ""}, {0, false, ""}, {0, false, ""}};
    for (const Step& step : expected) {
        request.title = step.path;
        // Stale values go in before each call, so a failed or cancelled dialog passes only if Show
        // overwrites both fields.
        answer.confirmed = true;
        answer.path = "stale";
        EXPECT_EQ(dialogs.Show(request, answer), step.result);
        EXPECT_EQ(answer.confirmed, step.confirmed);
        EXPECT_EQ(answer.path, step.path);
    }
    ASSERT_EQ(dialogs.Requests().size(), 4u);
    EXPECT_EQ(dialogs.Requests()[0].title, "/a.xps");
    dialogs.Reset();
    EXPECT_TRUE(dialogs.Requests().empty());
}
