#pragma once
// Running a child process, with or without waiting for its output. The
// program and its arguments always travel as an argument vector; the command
// line text is kept only to show what was run.
#include "foundation/TolvaNamespace.h"
#include "foundation/ZCFixedString.h"

#include <string>
#include <vector>

TOLVA_BEGIN_NAMESPACE
namespace Utils {

class TOLVA_API ZCRunCommandLine {
public:
    // The most bytes of output a waited run keeps.
    static constexpr std::size_t kOutputCapacity = 100000;

    ZCRunCommandLine() = default;
    ZCRunCommandLine(const ZCRunCommandLine& other) = default;
    ZCRunCommandLine& operator=(const ZCRunCommandLine& other) = default;
    virtual ~ZCRunCommandLine();

    // Appends the path in double quotes; answers 0.
    static int AdjustPathToAvoidSpaceProblems(const char* path, ZCFixedStringBase& text);

    // The command line shown is the quoted program, then each argument after
    // a blank. With wait the call returns when the child ended (or after the
    // timeout, when the child is killed: -15); without wait at once.
    int RunWithOptions(const char* program, const std::vector<std::string>& arguments, unsigned timeoutMilliseconds,
                       bool wait, bool showWindow);

    // The exit code of the last waited run: -1 before, -23 when the child
    // ended without one (killed by a signal).
    int GetReturnValue() const { return m_ReturnValue; }
    void GetOutput(std::string& out) const { out.assign(m_Output.c_str(), m_Output.size()); }
    const ZCFixedString<1023>& GetCommandLine() const { return m_CommandLine; }

protected:
    // The windows of this system have no console of their own, so the show
    // flag changes nothing here.
    int RunAndForget(const std::vector<std::string>& argv, bool showWindow);
    int RunAndWaitForOutput(const std::vector<std::string>& argv, unsigned timeoutMilliseconds, bool showWindow);

private:
    ZCFixedString<1023> m_CommandLine;
    int m_ReturnValue = -1;
    ZCFixedString<100000> m_Output;
};

} // namespace Utils
TOLVA_END_NAMESPACE
