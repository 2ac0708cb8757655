// Whole processes for the benchmarks that time a program from its start to its exit: a run with
// its wall time and peak resident memory, the app's own executable next to the benchmark's, and
// a virtual X display (Xvfb) for a peer program that needs one.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace cw::bench {

inline bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && access((std::filesystem::path(d) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// The app's executable, which the build puts beside the benchmark programs (empty if absent).
inline std::filesystem::path appExecutable() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto app = self.parent_path() / "cubewright";
    return !ec && access(app.c_str(), X_OK) == 0 ? app : std::filesystem::path();
}

struct Run {
    int status = -1;      // exit status, -1 when it did not start or did not exit normally
    double seconds = 0;   // wall time from the spawn to the exit
    long peakBytes = -1;  // the child's peak resident memory
};

// Runs `argv` (argv[0] looked up on PATH) with the environment of this process, each
// `env` entry ("NAME=value") replacing the variable of that name; stdout and stderr go to
// `output` (the file is made anew).
inline Run runProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                      const std::filesystem::path& output) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        bool replaced = false;
        for (const auto& mine : env)
            replaced = replaced || var.substr(0, mine.find('=') + 1) == mine.substr(0, mine.find('=') + 1);
        if (!replaced) vars.emplace_back(var);
    }
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp, args;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> a = argv;
    for (auto& s : a) args.push_back(s.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    Run run;
    pid_t pid = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakBytes = usage.ru_maxrss * 1024L;
    return run;
}

// An X server of its own (Xvfb on the first free display), stopped with this object. `name()`
// is empty when Xvfb is missing or did not start.
class VirtualDisplay {
public:
    VirtualDisplay() {
        if (!onPath("Xvfb")) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::string a0 = "Xvfb", a1 = "-displayfd", a2 = fd, a3 = "-screen", a4 = "0",
                    a5 = "1280x1024x24", a6 = "-nolisten", a7 = "tcp";
        char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(),
                        a5.data(), a6.data(), a7.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid_ = 0;
            close(fds[0]);
            return;
        }
        // It writes its display number once it accepts connections; ten seconds at most.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = 0;
    std::string name_;
};

}  // namespace cw::bench
