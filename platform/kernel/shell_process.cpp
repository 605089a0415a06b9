/*
 * Runs programs in two ways. RunProgram spawns a child, feeds its input and gathers its output in
 * one poll loop until the output ends or the deadline passes, then reaps it. StartDetachedProgram
 * forks twice and learns through a close-on-exec pipe whether exec worked. Both resolve argv[0]
 * with FindProgram, build the argument and environment arrays in the parent, and hold their
 * descriptors in Fd objects, so an early return closes them.
 */
#include "platform/kernel/shell_process.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {
namespace {

// Owned strings and the null-terminated pointer array exec wants.
class CStrings {
public:
    // The pointers are taken once the strings sit in their final place, since a short string keeps
    // its characters inside the object. Copying a CStrings would leave the copy pointing into the
    // original.
    explicit CStrings(std::vector<std::string> strings) : strings_(std::move(strings)) {
        for (std::string& s : strings_) pointers_.push_back(s.data());
        pointers_.push_back(nullptr);
    }
    char** Get() { return pointers_.data(); }

private:
    std::vector<std::string> strings_;
    std::vector<char*> pointers_;
};

// Names are compared up to the '=', so an override LANG=C drops an inherited LANG=de_DE but keeps
// LANGUAGE. The old entry is removed because a child's getenv would normally find the first of
// two.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        std::string_view name = entry.substr(0, entry.find('='));
        bool replaced = false;
        for (const std::string& o : overrides)
            if (std::string_view(o).substr(0, o.find('=')) == name) replaced = true;
        if (!replaced) out.emplace_back(entry);
    }
    out.insert(out.end(), overrides.begin(), overrides.end());
    return out;
}

// The regular-file test matters because folders usually carry the execute bit too.
bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { Close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Reaps the child, waiting again when a signal interrupts the call. A child ended by a signal has
// no exit status and gives -1.
int WaitExit(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

std::string FindProgram(std::string_view name) {
    if (name.empty()) return {};
    std::string n(name);
    if (n.find('/') != std::string::npos) return IsExecutableFile(n) ? n : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!dirs.empty()) {
        std::size_t colon = dirs.find(':');
        std::string_view dir = dirs.substr(0, colon);
        // With "/usr/bin:/bin", dir is "/usr/bin" and dirs becomes "/bin"; the next round finds no
        // colon and empties dirs, which ends the loop.
        dirs = colon == std::string_view::npos ? std::string_view() : dirs.substr(colon + 1);
        if (dir.empty()) continue; // an empty entry would mean the current folder: never used
        std::string candidate = std::string(dir) + "/" + n;
        if (IsExecutableFile(candidate)) return candidate;
    }
    return {};
}

ProgramRun RunProgram(const std::vector<std::string>& argv, std::string_view input, int timeoutMs,
                      const std::vector<std::string>& environment) {
    ProgramRun run;
    if (argv.empty()) return run;
    std::string path = FindProgram(argv[0]);
    if (path.empty()) return run;

    // Standard input is a socket so that a program that stops reading early gives us an error
    // (MSG_NOSIGNAL) instead of SIGPIPE.
    int in[2], out[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return run;
    Fd inParent(in[0]), inChild(in[1]);
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    Fd outParent(out[0]), outChild(out[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inChild.Get(), 0);
    posix_spawn_file_actions_adddup2(&actions, outChild.Get(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The actions run in order, so this must follow the two dup2 calls: by then the child's ends
    // are on 0 and 1, and everything from 3 up can go.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    CStrings args(argv), env(ChildEnvironment(environment));
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, args.Get(), env.Get());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    run.started = true;
    // The parent must drop its copies of the child's ends: while it held outChild, the read below
    // would never see the end of the output.
    inChild.Close();
    outChild.Close();
    // A full socket must not block send: the program may itself be waiting for its output to be
    // read, and the deadline would go unchecked.
    fcntl(inParent.Get(), F_SETFL, fcntl(inParent.Get(), F_GETFL) | O_NONBLOCK);

    std::size_t written = 0;
    if (input.empty()) inParent.Close();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    while (outParent.Get() >= 0) {
        // Measured against a fixed deadline each round, so a program that keeps writing cannot
        // extend its time.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[2] = {{outParent.Get(), POLLIN, 0}, {inParent.Get(), POLLOUT, 0}};
        int n = poll(fds, inParent.Get() >= 0 ? 2 : 1, int(std::min<long long>(left, 1000)));
        if (n < 0 && errno != EINTR) break;
        if (n <= 0) continue;
        // Any event counts, not just POLLIN: a hang-up without data makes read return 0, which
        // closes outParent and ends the loop.
        if (fds[0].revents) {
            ssize_t got = read(outParent.Get(), buffer, sizeof buffer);
            if (got > 0)
                run.output.append(buffer, std::size_t(got));
            else if (got == 0 || errno != EINTR)
                outParent.Close();
        }
        if (inParent.Get() >= 0 && fds[1].revents) {
            ssize_t put =
                send(inParent.Get(), input.data() + written, input.size() - written, MSG_NOSIGNAL);
            if (put > 0) written += std::size_t(put);
            // Closing after the last byte is what tells the program its input has ended; a real
            // send error gives up on the rest but goes on collecting output.
            if ((put < 0 && errno != EAGAIN && errno != EINTR) || written == input.size())
                inParent.Close();
        }
    }
    inParent.Close();
    run.exitCode = WaitExit(pid);
    // The program may have exited by itself just before the kill, so a timeout overrides whatever
    // status was reaped.
    if (run.timedOut) run.exitCode = -1;
    return run;
}

bool StartDetachedProgram(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::string path = FindProgram(argv[0]);
    if (path.empty()) return false;
    // Everything the children need is made before fork: between fork and exec they only make
    // async-signal-safe calls.
    CStrings args(argv), env(ChildEnvironment({}));
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    Fd reader(report[0]), writer(report[1]);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setsid();
        pid_t grandchild = fork();
        // The middle process leaves at once, which lets the parent's WaitExit return quickly and
        // orphans the grandchild. _exit skips the exit handlers and stdio buffers copied from the
        // parent.
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        // The report pipe becomes fd 3 (closed by a successful exec); every other fd goes.
        dup2(writer.Get(), 3);
        // The copy made by dup2 does not carry the close-on-exec flag, so it is set again; without
        // it a successful exec would keep the pipe open and the parent would wait in read.
        fcntl(3, F_SETFD, FD_CLOEXEC);
        close_range(4, ~0U, 0);
        execve(path.c_str(), args.Get(), env.Get());
        int error = errno;
        ssize_t ignored = write(3, &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    writer.Close();
    bool childOk = WaitExit(child) == 0;
    int error = 0;
    ssize_t got;
    do {
        got = read(reader.Get(), &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    // An empty pipe means exec closed it, while an error number means exec failed. A failed second
    // fork also leaves the pipe empty, so the middle process's exit status is needed as well.
    return childOk && got == 0;
}

} // namespace platform
