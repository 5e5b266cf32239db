// Start-up benchmark: the time from process start to the dialog shown, and
// the peak memory, of the editor beside a bare Qt dialog program, measured
// alternately in the same run.
//
// Usage: startup_bench EDITOR BARE [runs]
// Both programs are run with QT_QPA_PLATFORM=offscreen unless the variable is
// already set; the editor runs in its own directory, where it loads the
// sshd2_config that lies there (the built-in defaults when there is none).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Sample {
    double milliseconds;
    long peakKilobytes;
};

Sample RunOnce(const char* program) {
    auto start = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        execl(program, program, static_cast<char*>(nullptr));
        std::perror(program);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not run cleanly\n", program);
        std::exit(1);
    }
    auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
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
