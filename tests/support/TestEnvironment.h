#pragma once
#include <functional>
#include <string>
#include <vector>

namespace tolva_test {

// Creates a private folder and points HOME, XDG_* and TMPDIR into it.
void InstallTemporaryHome();
void RemoveTemporaryHome();
// The private folder of this test process.
const std::string& TemporaryRoot();
// A fresh, empty folder below the private root.
std::string MakeTempDir(const std::string& hint = "t");

// Runs a program with an argument vector; returns its exit status and output.
struct ProcessResult {
    int status = -1;
    std::string out;
};
ProcessResult RunProgram(const std::vector<std::string>& argv, const std::string& input = std::string());
// Runs Debian's python3 on a script text with arguments.
ProcessResult RunPython(const std::string& script, const std::vector<std::string>& args = {},
                        const std::string& input = std::string());

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

// Runs call on a thread of its own; true when it came back within the time.
// A call that waits on one of the FIFOs instead is released afterwards by
// writers that open and close them, so a regression fails rather than hangs.
bool ReturnsInTime(const std::vector<std::string>& fifos, const std::function<void()>& call,
                   int timeoutMilliseconds = 3000);

} // namespace tolva_test
