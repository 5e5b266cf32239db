// Runs the save_once helper (helpers/save_once.cpp) as a process of its own:
// to stop it dead at a chosen moment (SIGKILL on POSIX systems,
// TerminateProcess on Windows), or to run it as another user.
#pragma once

#ifdef _WIN32
#include <windows.h>

#include <condition_variable>
#include <cwchar>
#include <mutex>
#include <thread>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#endif

#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "document/file_ops.h"

namespace corvale::testing {

// On Windows the helper is found by its name beside the test program.
inline std::string SaveHelperPath() {
#ifdef _WIN32
    return (ProgramDirectory() / CORVALE_SAVE_HELPER).string();
#else
    return CORVALE_SAVE_HELPER;
#endif
}

struct HelperRun {
    bool started = false;   // the process was started
    bool killed = false;    // stopped dead: by SIGKILL, or by TerminateProcess from here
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
    std::vector<std::string> runThrough;   // a command line in front (e.g. setpriv ...); POSIX
    // Kill it when it has not ended by then (a hang), and say so.
    std::chrono::milliseconds timeLimit{60000};
    // Kill a save this long after it begins, wherever it is then: from a
    // timer in the helper on POSIX systems, from here on Windows.
    std::optional<std::chrono::microseconds> killAfter;
};

#ifdef _WIN32

// The exit code of a helper this process terminated.
inline constexpr UINT kTerminatedExitCode = 0x4B11;

inline std::wstring Wide(const std::string& text) {
    int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

// One argument as the C runtime splits a command line: in quotes, with the
// backslashes before a quote doubled.
inline std::wstring Quoted(const std::wstring& argument) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Ours, with `added` first and in place of any of ours of the same name.
inline std::wstring EnvironmentBlock(const std::vector<std::string>& added) {
    std::wstring block;
    std::vector<std::wstring> names;
    for (const std::string& entry : added) {
        std::wstring wide = Wide(entry);
        names.push_back(wide.substr(0, wide.find(L'=') + 1));
        block += wide + L'\0';
    }
    wchar_t* ours = GetEnvironmentStringsW();
    for (const wchar_t* entry = ours; *entry; entry += std::wcslen(entry) + 1) {
        bool replaced = false;
        for (const std::wstring& name : names)
            replaced = replaced || _wcsnicmp(entry, name.c_str(), name.size()) == 0;
        if (!replaced)
            block += std::wstring(entry) + L'\0';
    }
    FreeEnvironmentStringsW(ours);
    return block + L'\0';
}

inline bool HasLine(const std::string& output, const std::string& word) {
    return output.compare(0, word.size(), word) == 0 ||
           output.find("\n" + word) != std::string::npos;
}

// The helper announces "begin" as its save starts, and "paused" where it
// would stop itself (CORVALE_KILL_AT): Windows has no signal a process can
// send itself to die on the spot, so it waits there for TerminateProcess.
inline HelperRun RunSaveHelper(const std::vector<std::string>& arguments,
                               const HelperOptions& options = {}) {
    HelperRun run;
    std::wstring commandLine = Quoted(Wide(SaveHelperPath()));
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(Wide(argument));
    std::wstring environment = EnvironmentBlock(options.environment);

    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0))
        return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    bool created =
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, environment.data(), nullptr, &startup, &process);
    CloseHandle(writeEnd);  // the helper's copy alone keeps the pipe open now
    if (!created) {
        CloseHandle(readEnd);
        return run;
    }
    CloseHandle(process.hThread);
    run.started = true;

    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    std::thread reader([&] {
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            std::lock_guard<std::mutex> lock(mutex);
            run.output.append(buffer, got);
            changed.notify_all();
        }
        std::lock_guard<std::mutex> lock(mutex);
        ended = true;
        changed.notify_all();
    });

    bool terminate = false;
    {
        std::unique_lock<std::mutex> lock(mutex);
        const bool timed = options.killAfter.has_value();
        bool reached = changed.wait_for(lock, options.timeLimit, [&] {
            return ended || HasLine(run.output, "paused") ||
                   (timed && HasLine(run.output, "begin"));
        });
        if (!reached) {
            run.timedOut = true;
            terminate = true;
        } else if (!ended && HasLine(run.output, "paused")) {
            terminate = true;
        } else if (!ended && timed) {
            lock.unlock();
            // Slept, then spun for the last moments: a sleep may last a
            // scheduler tick longer, and spinning all the while would take
            // a processor from the helper it times.
            const auto at = std::chrono::steady_clock::now() + *options.killAfter;
            std::this_thread::sleep_until(at - std::chrono::milliseconds(2));
            while (std::chrono::steady_clock::now() < at) {
            }
            terminate = true;
            lock.lock();
        }
    }
    if (terminate)
        TerminateProcess(process.hProcess, kTerminatedExitCode);
    WaitForSingleObject(process.hProcess, INFINITE);
    reader.join();
    CloseHandle(readEnd);
    DWORD exitCode = 0;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    // One that ended by itself just before it would have been stopped keeps
    // its own exit code.
    run.killed = terminate && exitCode == kTerminatedExitCode;
    if (!run.killed)
        run.exitCode = static_cast<int>(exitCode);
    return run;
}

#else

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
    if (options.killAfter)
        environment.push_back("CORVALE_KILL_AFTER_US=" +
                              std::to_string(options.killAfter->count()));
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

#endif

}  // namespace corvale::testing
