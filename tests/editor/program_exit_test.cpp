// The executable without a display: it says why on standard error and exits with 1.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Starts the built program as a child process with its display variables removed, collects what it
// writes to standard error through a pipe, and compares that text and the exit code with fixed
// values. The filtered environment, the pipe and the file actions must be ready before the spawn.
// The parent then reads to the end of the pipe and only afterwards waits for the child.
extern char** environ;

namespace {

TEST(ProgramWithoutADisplay, SaysWhyAndExitsWithOne) {
    // The desktop back end (not the tests' headless one) and no DISPLAY.
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("TESSALYNE_BACKEND=", 0) == 0 || entry.rfind("DISPLAY=", 0) == 0) continue;
        environment.push_back(entry);
    }
    std::vector<char*> envp;
    // These pointers lead into the strings of environment, so that vector must stay unchanged
    // until the spawn.
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string exe = std::string(TESSALYNE_BIN_DIR) + "/tessalyne";
    char* argv[] = {exe.data(), nullptr};

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go before the read loop: read reports the end only
    // when no writer is left, so the loop would otherwise block forever.
    close(fds[1]);
    ASSERT_EQ(rc, 0) << exe;
    std::string errors;
    char buffer[256];
    // Emptying the pipe before waitpid keeps the child from blocking on a full one.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        errors.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(errors, "Tessalyne 5.02 32-bit: Tessalyne needs an X display to show its windows, "
                      "and DISPLAY is not set.\n");
}

} // namespace
