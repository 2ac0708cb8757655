#include "platform/services/XdgOpenLinks.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {

// A child still running (a browser that xdg-open became) is left to run; it is not waited for.
XdgOpenLinks::~XdgOpenLinks() { reap(false); }

bool XdgOpenLinks::open(const std::string& link, std::string& error) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd)
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                         0);
    // One argument per value: the link reaches the program as it is, whatever it holds.
    std::string program = program_;
    std::string argument = link;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program_.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot run " + program_ + ": " + std::strerror(rc);
        return false;
    }
    children_.push_back({pid, link});
    return true;
}

std::vector<std::string> XdgOpenLinks::reap(bool block) {
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < children_.size();) {
        int status = 0;
        const pid_t done = waitpid(children_[i].pid, &status, block ? 0 : WNOHANG);
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        if (done > 0 && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
            const std::string how = WIFEXITED(status)
                                        ? "exited with " + std::to_string(WEXITSTATUS(status))
                                        : "ended by a signal";
            failures.push_back(program_ + " " + how + " for '" + children_[i].link + "'");
        }
        children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return failures;
}

std::vector<std::string> XdgOpenLinks::takeLateFailures() {
    if (children_.empty()) return {};
    return reap(false);
}

void XdgOpenLinks::waitAll() {
    while (!children_.empty()) reap(true);
}

}  // namespace engine
