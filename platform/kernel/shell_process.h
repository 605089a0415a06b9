// Running outside programs (lp, lpstat, xdg-open) from an argument vector: the program is found
// on PATH and executed directly, never through a shell, so no argument can change what runs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProgramRun {
    bool started = false; // the program could be found and executed
    bool timedOut = false;
    int exitCode = -1;  // the exit status, or -1 when it did not exit normally
    std::string output; // what it wrote to its standard output
};

// Runs argv (argv[0] looked up on PATH) with input on its standard input, collects its standard
// output (standard error is discarded) and waits for it to end. A program still running after
// timeoutMs of real time is killed: this guards against a hung tool, whatever the platform clock
// says. environment holds NAME=value settings that override the inherited ones.
ProgramRun RunProgram(const std::vector<std::string>& argv, std::string_view input = {},
                      int timeoutMs = 15000, const std::vector<std::string>& environment = {});

// Starts argv and does not wait for it. It runs as a grandchild that is handed to init at once,
// so it never becomes a zombie of ours. False when the program is not on PATH or could not start.
bool StartDetachedProgram(const std::vector<std::string>& argv);

// The full path of an executable file called name on PATH (or name itself when it holds a
// slash), or an empty string.
std::string FindProgram(std::string_view name);

} // namespace platform
