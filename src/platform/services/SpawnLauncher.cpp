/*
 * Starts a program directly with posix_spawn and hands its pid to a detached thread. launch()
 * first rejects arguments it cannot pass on, then resolves the name through findProgram(), so both
 * failures return before any process exists. The spawn gets the resolved path, while argv[0] stays
 * the name the caller gave. After a successful spawn the waiting thread owns the pid and the exit
 * handler, and shares nothing with the launcher object.
 */
#include "platform/services/SpawnLauncher.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/CompilerQuirks.h"

extern char** environ;

namespace engine {

namespace {

// The regular-file test matters because folders usually carry the execute bit too and would pass
// access() alone.
bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Frees the spawn attributes and file actions on every way out of launch().
struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    SpawnSetup() {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    // A copy would destroy the same spawn objects twice.
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

std::string SpawnLauncher::findProgram(const std::string& program) {
    if (program.empty()) return {};
    if (program.find('/') != std::string::npos)
        return isExecutableFile(program) ? program : std::string();
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    for (;;) {
        // With PATH "/a::/b" and program "x" this tries "/a/x", "./x" and "/b/x". On the last
        // entry colon is npos, so substr takes the whole rest and the loop ends after that
        // candidate.
        const auto colon = dirs.find(':');
        std::string dir(dirs.substr(0, colon));
        CW_GCC12_FALSE_STRING_WARNINGS_BEGIN
        if (dir.empty()) dir = ".";  // an empty entry means the current folder
        CW_GCC12_FALSE_STRING_WARNINGS_END
        const std::string candidate = dir + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return {};
        dirs.remove_prefix(colon + 1);
    }
}

LaunchResult SpawnLauncher::launch(const std::string& program,
                                   const std::vector<std::string>& arguments, ExitHandler onExit) {
    // The program receives C strings, which end at the first NUL, so such a value would arrive cut
    // short.
    for (const std::string& a : arguments)
        if (a.find('\0') != std::string::npos)
            return {false, program + " cannot take a value with a NUL character"};
    const std::string file = findProgram(program);
    if (file.empty()) return {false, program + " is not installed"};

    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // The child starts with no blocked and no ignored signals, whatever this process changed.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&setup.attributes, &none);
    posix_spawnattr_setsigdefault(&setup.attributes, &all);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // These pointers borrow from `program` and `arguments`, which must stay unchanged until
    // posix_spawn returns. The two extra slots are argv[0] and the terminating null.
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawn returns the error number itself, so strerror gets rc, not errno.
    const int rc =
        ::posix_spawn(&pid, file.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    if (rc != 0) return {false, program + " could not be started: " + std::strerror(rc)};
    // Reaped in the background so that no zombie is left; nobody waits for the program.
    std::thread([pid, onExit = std::move(onExit)] {
        int status = 0;
        pid_t done = 0;
        // A signal can interrupt the wait, which is then retried; other errors leave done at -1,
        // so the handler gets -1.
        while ((done = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {}
        if (onExit) onExit(done == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }).detach();
    return {true, {}};
}

}  // namespace engine
