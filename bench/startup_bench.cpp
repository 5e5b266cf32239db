// Start-up benchmark: the time from process start to the dialog shown, and
// the peak memory, of the editor beside a bare Qt dialog program, measured
// alternately in the same run. The subject programs print the moment their
// dialog is shown; the time runs from just before the fork to that moment,
// so tearing the program down afterwards does not count.
//
// Usage: startup_bench EDITOR BARE [runs]
// Both programs are run with QT_QPA_PLATFORM=offscreen unless the variable is
// already set; the editor runs in its own directory, where it loads the
// sshd2_config that lies there (the built-in defaults when there is none).
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sample {
    double milliseconds;
    long peakKilobytes;
};

long long MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

Sample RunOnce(const char* program) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    const long long start = MonotonicNanoseconds();
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
        _exit(127);
    }
    close(pipeFds[1]);
    char text[64] = {};
    ssize_t got = read(pipeFds[0], text, sizeof text - 1);
    close(pipeFds[0]);
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || got <= 0) {
        std::fprintf(stderr, "%s did not run cleanly\n", program);
        std::exit(1);
    }
    const long long shown = std::atoll(text);
    return {static_cast<double>(shown - start) / 1e6, usage.ru_maxrss};
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s EDITOR BARE [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // One untimed start of each warms the file cache.
    RunOnce(argv[1]);
    RunOnce(argv[2]);

    std::vector<double> editorTime, bareTime;
    std::vector<long> editorMemory, bareMemory;
    for (int i = 0; i < runs; ++i) {
        Sample editor = RunOnce(argv[1]);
        Sample bare = RunOnce(argv[2]);
        editorTime.push_back(editor.milliseconds);
        editorMemory.push_back(editor.peakKilobytes);
        bareTime.push_back(bare.milliseconds);
        bareMemory.push_back(bare.peakKilobytes);
    }
    double et = Median(editorTime), bt = Median(bareTime);
    long em = Median(editorMemory), bm = Median(bareMemory);
    std::printf("runs: %d each, alternating; platform: %s\n", runs, std::getenv("QT_QPA_PLATFORM"));
    std::printf("%-12s %12s %14s\n", "program", "median ms", "peak RSS KiB");
    std::printf("%-12s %12.1f %14ld\n", "editor", et, em);
    std::printf("%-12s %12.1f %14ld\n", "bare dialog", bt, bm);
    std::printf("ratio        %12.2f %14.2f\n", et / bt, static_cast<double>(em) / bm);
    return 0;
}
