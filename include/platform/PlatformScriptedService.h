#pragma once
// The shared core of the scripted services (file dialogs today; menus,
// message boxes, the text box and the tree dialog use it the same way): it
// records every request and answers from a queue that the test or host
// fills. With the queue empty it answers the cancel answer, as a user who
// closes the dialog would.
#include "foundation/TolvaNamespace.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Platform {

template <class Request, class Answer> class ScriptedService {
public:
    explicit ScriptedService(Answer cancelAnswer = Answer()) : m_Cancel(std::move(cancelAnswer)) {}

    // Records the request and takes the next answer of the script.
    Answer Ask(const Request& request)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Requests.push_back(request);
        if (m_Script.empty())
            return m_Cancel;
        Answer answer = std::move(m_Script.front());
        m_Script.pop_front();
        return answer;
    }

    void Push(Answer answer)
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Script.push_back(std::move(answer));
    }

    // Forgets the script and the recorded requests.
    void Reset()
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Script.clear();
        m_Requests.clear();
    }

    std::vector<Request> Requests() const
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Requests;
    }

    // Answers still queued.
    std::size_t Pending() const
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        return m_Script.size();
    }

private:
    mutable std::mutex m_Lock;
    const Answer m_Cancel;
    std::deque<Answer> m_Script;
    std::vector<Request> m_Requests;
};

} // namespace Platform
TOLVA_END_NAMESPACE
