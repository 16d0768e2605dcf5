#include "foundation/ZCRunCommandLine.h"

#include "foundation/ZTErrName.h"
#include "foundation/ZUNoThrow.h"
#include "platform/PlatformSystem.h"

TOLVA_BEGIN_NAMESPACE
namespace Utils {

ZCRunCommandLine::~ZCRunCommandLine() = default;

int ZCRunCommandLine::AdjustPathToAvoidSpaceProblems(const char* path, ZCFixedStringBase& text)
{
    text << '"' << (path != nullptr ? path : "") << '"';
    return eNoErr;
}

int ZCRunCommandLine::RunWithOptions(const char* program, const std::vector<std::string>& arguments,
                                     unsigned timeoutMilliseconds, bool wait, bool showWindow)
{
    if (program == nullptr || *program == '\0')
        return eAppLaunchFailed;
    m_CommandLine.clear();
    AdjustPathToAvoidSpaceProblems(program, m_CommandLine);
    return Detail::NoThrowCode([&] {
        std::vector<std::string> argv{program};
        for (const std::string& a : arguments) {
            m_CommandLine << ' ' << a;
            argv.push_back(a);
        }
        return wait ? RunAndWaitForOutput(argv, timeoutMilliseconds, showWindow) : RunAndForget(argv, showWindow);
    });
}

int ZCRunCommandLine::RunAndForget(const std::vector<std::string>& argv, bool)
{
    return Platform::SpawnDetached(argv);
}

int ZCRunCommandLine::RunAndWaitForOutput(const std::vector<std::string>& argv, unsigned timeoutMilliseconds, bool)
{
    std::string output;
    Platform::ChildRunResult result;
    const int code = Platform::RunChildAndCapture(argv, timeoutMilliseconds, kOutputCapacity, output, result);
    if (code != eNoErr)
        return code;
    m_Output.clear();
    m_Output.append(output.data(), ZCFixedStringBase::size_type(output.size()));
    if (result.timedOut)
        return eTimeOut;
    m_ReturnValue = result.exitCode;
    return eNoErr;
}

} // namespace Utils
TOLVA_END_NAMESPACE
