// The real app (`cubewright --script FILE --headless --data-dir DIR`) as a child process for
// the tests that judge what is on disk: extra environment (a preloaded fault or slow-disk shim),
// run as another user, paused and resumed with SIGSTOP/SIGCONT, killed a given time after the
// start, its output read as it comes. The one way these tests start the app.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace cw::test {

struct AppProcessOptions {
    std::vector<std::string> env;  // added to ours ("NAME=value")
    bool asNobody = false;         // through setpriv, when we are root
    std::filesystem::path cwd;     // where it starts; empty: here
    // SIGKILL this long after the start, unless it has ended by then; see killed().
    std::optional<std::chrono::microseconds> killAfter;
};

class AppProcess {
public:
    using Options = AppProcessOptions;
    struct ScriptFile {
        std::filesystem::path path;
    };

    // Starts the app on the script text (written to work/NAME.cws), its error output kept in
    // work/NAME.err; dataDir may be relative to options.cwd.
    AppProcess(const std::filesystem::path& work, const std::filesystem::path& dataDir,
               const std::string& name, const std::string& script, const Options& options = {})
        : AppProcess(written(work / (name + ".cws"), script), dataDir, work / (name + ".err"),
                     options) {}
    // Starts the app on a script file already written; its error output goes to errFile.
    AppProcess(const ScriptFile& script, const std::filesystem::path& dataDir,
               const std::filesystem::path& errFile, const Options& options)
        : errFile_(errFile) {
        std::vector<std::string> args;
        if (options.asNobody && geteuid() == 0)
            args = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        for (const char* a : {CW_APP_PATH, "--script"}) args.emplace_back(a);
        args.push_back(script.path.string());
        args.emplace_back("--headless");
        args.emplace_back("--data-dir");
        args.push_back(dataDir.string());
        start(args, options.env, options.cwd, options.killAfter);
    }
    ~AppProcess() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            kill(pid_, SIGCONT);
            waitpid(pid_, nullptr, 0);
        }
        if (fd_ >= 0) close(fd_);
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    // Reads output until a whole line holding `text` has arrived (true) or the output ends.
    bool readUntil(const std::string& text) {
        for (;;) {
            if (const auto at = out_.find(text, scanned_); at != std::string::npos) {
                const auto end = out_.find('\n', at);
                if (end != std::string::npos) {
                    scanned_ = end + 1;
                    return true;
                }
            }
            if (!readMore()) return false;
        }
    }
    // (A pid of -1 would signal every process we may signal: nothing is sent without a child.)
    void pause() { send(SIGSTOP); }
    void resume() { send(SIGCONT); }

    // Reads the rest and waits for the end: the exit code, or -1 when killed, timed out or
    // never started.
    int finish() {
        while (readMore()) {}
        if (pid_ <= 0) return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        killed_ = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // After finish(): whether it ended by SIGKILL (options.killAfter, or too slow).
    bool killed() const { return killed_; }

    const std::string& out() const { return out_; }
    std::string err() const {
        std::ifstream in(errFile_);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The JSON of every `print state` line, in order.
    std::vector<nlohmann::json> states() const {
        std::vector<nlohmann::json> all;
        std::size_t at = 0;
        while (at < out_.size()) {
            auto end = out_.find('\n', at);
            if (end == std::string::npos) end = out_.size();
            const std::string line = out_.substr(at, end - at);
            if (line.rfind("{\"scene\"", 0) == 0) all.push_back(nlohmann::json::parse(line));
            at = end + 1;
        }
        return all;
    }
    // The lines that are not states (print prefs, print project ...), in order.
    std::vector<std::string> lines() const {
        std::vector<std::string> all;
        std::size_t at = 0;
        while (at < out_.size()) {
            auto end = out_.find('\n', at);
            if (end == std::string::npos) end = out_.size();
            std::string line = out_.substr(at, end - at);
            if (line.rfind("{\"scene\"", 0) != 0) all.push_back(std::move(line));
            at = end + 1;
        }
        return all;
    }

private:
    static ScriptFile written(const std::filesystem::path& file, const std::string& script) {
        std::ofstream(file) << script;
        return {file};
    }
    void send(int sig) {
        if (pid_ > 0) kill(pid_, sig);
    }
    void start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
               const std::filesystem::path& cwd,
               std::optional<std::chrono::microseconds> killAfter) {
        // Close-on-exec, so children that other threads start meanwhile do not hold the pipe
        // open (the kill tests run lanes side by side); the child's dup2 copy stays open.
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addclose(&actions, fds[1]);
        if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
        // Leak reports at exit would turn a run into a failure; these tests judge the data.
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
        for (const std::string& e : extraEnv) env.push_back(e);
        std::vector<char*> argv, envp;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        fd_ = fds[0];
        deadline_ = std::chrono::steady_clock::now() +
                    killAfter.value_or(std::chrono::microseconds(std::chrono::seconds(150)));
    }
    bool readMore() {
        if (fd_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        pollfd p{fd_, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            // Its time is up (killAfter, or too slow: the test then fails on what is missing).
            send(SIGKILL);
            send(SIGCONT);
        }
        char buf[65536];
        const ssize_t n = read(fd_, buf, sizeof buf);
        if (n <= 0) {
            close(fd_);
            fd_ = -1;
            return false;
        }
        out_.append(buf, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::string out_;
    std::size_t scanned_ = 0;
    bool killed_ = false;
    std::filesystem::path errFile_;
    std::chrono::steady_clock::time_point deadline_;
};

}  // namespace cw::test
