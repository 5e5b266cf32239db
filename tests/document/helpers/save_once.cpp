// One load or one save in a process of its own, for tests that stop it
// half-way or run it as another user.
//
//   save_once load DIR          reads DIR as the program does at start-up
//   save_once save DIR [--users-bytes N] [--without-backup]
//                               loads DIR, makes the tests' usual edits (see
//                               save_scenes.h; N bytes of 'u' as the user
//                               list) and saves, without the flush to disk
//                               (and without a backup when asked)
//   save_once whoami            prints the user it runs as (POSIX only)
//
// With CORVALE_KILL_AT=k the save stops itself with SIGKILL right before its
// k-th file operation; with CORVALE_KILL_HOW=midway too, a write or copy at
// k is done half and the process stops then. On Windows, where a process
// cannot kill itself on the spot, it prints "paused" there instead and waits
// for the test to end it with TerminateProcess. With CORVALE_KILL_AFTER_US=t
// (POSIX) the system sends it SIGKILL t microseconds after the save begins,
// from a timer, wherever the save is then; on Windows the test times that
// from the "begin" line.
//
// Results go to standard output, one item a line (see the tests that parse
// them): "begin" as the save starts, "op N KIND PATH" for every operation,
// "took MICROSECONDS", then "saved yes|no", "kind FAILURE-KIND",
// "failure STEP OPERATION ERRNO FILE", "note KIND ERRNO FILE", "message ...";
// for a load "read yes|no", "problem TEXT", "port VALUE".
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <signal.h>
#include <time.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "document/reader.h"
#include "document/writer.h"
#include "tests/document/save_scenes.h"
#include "tests/support/fault_file_ops.h"

namespace {

using namespace corvale;
using corvale::testing::OpKind;

// Ends the process here and now, its files as they are.
[[noreturn]] void Die() {
#ifdef _WIN32
    std::printf("paused\n");
    std::fflush(stdout);
    for (;;)
        Sleep(INFINITE);
#else
    ::raise(SIGKILL);
    std::abort();  // never reached
#endif
}

// Stops the process in the middle of the k-th operation when it is a
// write or a copy: half the bytes are in the file, the rest never will be.
class KillingFileOps : public testing::FaultFileOps {
public:
    KillingFileOps(int killAt, bool midway) : m_killAt(killAt), m_midway(midway) {
        hook = [this](int number, const testing::OpCall& call) {
            bool partial = call.kind == OpKind::Write || call.kind == OpKind::CopyRange;
            if (number == m_killAt && !(m_midway && partial))
                Die();
            return std::error_code();
        };
    }
    std::error_code Write(FileHandle file, const void* buffer, std::size_t size,
                          std::size_t& put) override {
        if (m_midway && NextNumber() == m_killAt) {
            SystemFileOps::Write(file, buffer, size / 2, put);
            Die();
        }
        return FaultFileOps::Write(file, buffer, size, put);
    }
    std::error_code CopyRange(FileHandle in, FileHandle out, std::size_t size,
                              std::size_t& copied) override {
        if (m_midway && NextNumber() == m_killAt) {
            SystemFileOps::CopyRange(in, out, size == 0 ? 0 : 4096, copied);
            Die();
        }
        return FaultFileOps::CopyRange(in, out, size, copied);
    }

private:
    int m_killAt;
    bool m_midway;
};

#ifndef _WIN32
// The kernel sends the signal when the timer runs out: no other process
// has to be scheduled in time for it.
void ArmKillTimer(long microseconds) {
    sigevent event{};
    event.sigev_notify = SIGEV_SIGNAL;
    event.sigev_signo = SIGKILL;
    timer_t timer;
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0) {
        std::perror("timer_create");
        std::exit(3);
    }
    itimerspec when{};
    when.it_value.tv_sec = microseconds / 1000000;
    when.it_value.tv_nsec = (microseconds % 1000000) * 1000 + 1;  // 0 would disarm it
    ::timer_settime(timer, 0, &when, nullptr);
}
#endif

// Keeps each item on one line whatever the text holds.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}

int Load(const char* dir) {
    SettingsRecord record;
    LoadReport report = RunLoadSequence(dir, record);
    std::printf("read %s\n", report.configRead ? "yes" : "no");
    std::printf("problem %s\n", OneLine(report.configProblem).c_str());
    std::printf("port %s\n", OneLine(record.network.m_strPort).c_str());
    return 0;
}

int Save(const char* dir, std::size_t usersBytes, bool withoutBackup) {
    SettingsRecord record =
        testing::EditedRecord(dir, usersBytes ? std::string(usersBytes, 'u') : std::string());
    const char* killAt = std::getenv("CORVALE_KILL_AT");
    const char* how = std::getenv("CORVALE_KILL_HOW");
    KillingFileOps ops(killAt ? std::atoi(killAt) : 0, how && std::strcmp(how, "midway") == 0);

    std::printf("begin\n");
    std::fflush(stdout);
#ifndef _WIN32
    if (const char* after = std::getenv("CORVALE_KILL_AFTER_US"))
        ArmKillTimer(std::atol(after));
#endif
    auto start = std::chrono::steady_clock::now();
    SaveOptions options;
    options.withoutBackup = withoutBackup;
    SaveResult result = SaveConfig(dir, record, ops, options);
    auto took = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);

    int number = 0;
    for (const testing::OpCall& call : ops.calls())
        std::printf("op %d %s %s\n", ++number, testing::OpName(call.kind),
                    call.path.string().c_str());
    std::printf("took %lld\n", static_cast<long long>(took.count()));
    std::printf("saved %s\n", result.Succeeded() ? "yes" : "no");
    std::printf("kind %d\n", static_cast<int>(result.failureKind));
    if (result.failure)
        std::printf("failure %d %d %d %s\n", static_cast<int>(result.failure->step),
                    static_cast<int>(result.failure->operation), result.failure->errorCode,
                    result.failure->file.c_str());
    for (const SaveNote& note : result.notes)
        std::printf("note %d %d %s\n", static_cast<int>(note.kind), note.problem.errorCode,
                    note.problem.file.c_str());
    std::printf("message %s\n", OneLine(result.Message()).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Lines end in LF alone, as the tests read them.
    _setmode(_fileno(stdout), _O_BINARY);
#else
    if (argc >= 2 && std::strcmp(argv[1], "whoami") == 0) {
        std::printf("uid %d\n", static_cast<int>(::geteuid()));
        return 0;
    }
#endif
    if (argc >= 3 && std::strcmp(argv[1], "load") == 0)
        return Load(argv[2]);
    if (argc >= 3 && std::strcmp(argv[1], "save") == 0) {
        std::size_t usersBytes = 0;
        bool withoutBackup = false;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--users-bytes") == 0 && i + 1 < argc)
                usersBytes = std::strtoul(argv[++i], nullptr, 10);
            else if (std::strcmp(argv[i], "--without-backup") == 0)
                withoutBackup = true;
        }
        return Save(argv[2], usersBytes, withoutBackup);
    }
    std::fprintf(stderr,
                 "usage: save_once load DIR | save DIR [--users-bytes N] [--without-backup] | "
                 "whoami\n");
    return 2;
}
