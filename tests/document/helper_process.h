// Runs the save_once helper (helpers/save_once.cpp) as a process of its own:
// to stop it with SIGKILL, or to run it as another user.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace corvale::testing {

inline const char* SaveHelperPath() {
    return CORVALE_SAVE_HELPER;
}

struct HelperRun {
    bool started = false;   // fork and exec worked
    bool killed = false;    // ended by SIGKILL
    bool timedOut = false;  // still running at the time limit, and killed
    int exitCode = -1;      // when it ended by itself
    std::string output;

    // The rest of each output line that begins with `key` and a space.
    std::vector<std::string> Values(const std::string& key) const {
        std::vector<std::string> values;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.compare(0, key.size() + 1, key + " ") == 0)
                values.push_back(line.substr(key.size() + 1));
        return values;
    }
    std::string Value(const std::string& key) const {
        std::vector<std::string> values = Values(key);
        return values.empty() ? std::string() : values.front();
    }
};

struct HelperOptions {
    std::vector<std::string> environment;  // NAME=value, added to ours
    std::vector<std::string> runThrough;   // a command line in front (e.g. setpriv ...)
    // Kill it when it has not ended by then (a hang), and say so.
    std::chrono::milliseconds timeLimit{60000};
};

inline HelperRun RunSaveHelper(const std::vector<std::string>& arguments,
                               const HelperOptions& options = {}) {
    HelperRun run;
    std::vector<std::string> command = options.runThrough;
    command.push_back(SaveHelperPath());
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : command)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    // Ours first: the first of two entries of one name is the one that counts.
    std::vector<std::string> environment = options.environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return run;
    // Spawned rather than forked: a fork copies the page tables of this
    // (possibly sanitized, large) process each time.
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    pid_t pid = -1;
    int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return run;
    }
    ::close(pipeFds[1]);
    run.started = true;

    bool killSent = false;
    char buffer[4096];
    const auto deadline = std::chrono::steady_clock::now() + options.timeLimit;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{pipeFds[0], POLLIN, 0};
        if (!killSent &&
            (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) == 0)) {
            ::kill(pid, SIGKILL);
            killSent = true;
            run.timedOut = true;
        }
        ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    return run;
}

}  // namespace corvale::testing
