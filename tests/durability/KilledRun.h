// Runs the real app (`cubewright --script FILE --headless`) as a child process for the kill
// tests: its output read all along, and a SIGKILL a given time after the start if asked.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace durability {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The environment of the app: ours, with the slow disk preloaded and leak reports off (a leak
// report at exit would turn a run into a failure; what this test judges is the stored data).
inline std::vector<std::string> appEnvironment() {
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0";
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("ASAN_OPTIONS=", 0) == 0)
            asan = v + ":detect_leaks=0:verify_asan_link_order=0";
        else if (v.rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(v);
    }
    env.push_back(asan);
    env.push_back(std::string("LD_PRELOAD=") + CW_SLOW_DISK_PATH);
    return env;
}

struct AppRun {
    std::string out;
    bool killed = false;
    int exitCode = -1;
};

// Runs the app on `script`; with `killAfter`, SIGKILLs it that long after the start unless it
// has ended by then. Reads its output all along, so a full pipe never holds it up.
inline AppRun runApp(const fs::path& script, const fs::path& dataDir,
                     std::optional<std::chrono::microseconds> killAfter) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    const std::string app = CW_APP_PATH, scriptArg = script.string(), dataArg = dataDir.string();
    std::vector<char*> argv{const_cast<char*>(app.c_str()),
                            const_cast<char*>("--script"),
                            const_cast<char*>(scriptArg.c_str()),
                            const_cast<char*>("--headless"),
                            const_cast<char*>("--data-dir"),
                            const_cast<char*>(dataArg.c_str()),
                            nullptr};
    static const std::vector<std::string> env = appEnvironment();
    std::vector<char*> envp;
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, app.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    AppRun run;
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }
    const auto deadline = Clock::now() + killAfter.value_or(std::chrono::microseconds(0));
    bool open = true, sent = false;
    char buf[65536];
    while (open) {
        int timeout = -1;
        if (killAfter && !sent) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                kill(pid, SIGKILL);
                sent = true;
            } else {
                timeout = static_cast<int>(left.count());
            }
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, timeout) <= 0) continue;
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n > 0)
            run.out.append(buf, static_cast<std::size_t>(n));
        else
            open = false;  // the app has ended (or was killed) and its output is all read
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    if (!text.empty() && text.back() != '\n' && !out.empty())
        out.pop_back();  // cut short by the kill
    return out;
}

}  // namespace durability
