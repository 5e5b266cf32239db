// Times the start-up load plus a save against a plain copy of the same bytes,
// in the same run and the same directory, on the built-in defaults and on
// configurations with long user lists. The flush to disk is left out of both.
//
// Usage: writer_bench [directory]   (default: a fresh one under $TMPDIR or /tmp)
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/file_ops.h"
#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using corvale::SettingsRecord;

// Prints the text followed by perror's reason from errno, then ends the whole run with status 1.
void Die(const std::string& what) {
    std::perror(what.c_str());
    std::exit(1);
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    // The input is written in one write call; a short write or a failed close ends the run.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
        ::close(fd) != 0)
        Die("write " + file.string());
}

// The plain copy: the whole file read into memory and written to a new file.
void PlainCopy(const fs::path& from, const fs::path& to, std::string& buffer) {
    int in = ::open(from.c_str(), O_RDONLY);
    if (in < 0)
        Die("open " + from.string());
    std::size_t used = 0;
    for (;;) {
        // The buffer is kept across rounds, so later rounds of the same size need no growth; from
        // empty it grows to 65536, then 196608, then 458752 bytes (twice the size plus 64 KiB).
        if (used == buffer.size())
            buffer.resize(buffer.size() * 2 + 65536);
        ssize_t got = ::read(in, buffer.data() + used, buffer.size() - used);
        if (got < 0)
            Die("read");
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    ::close(in);
    // Only the `used` bytes are written; whatever the buffer holds beyond them is spare capacity.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || ::write(out, buffer.data(), used) != static_cast<ssize_t>(used) ||
        ::close(out) != 0)
        Die("write " + to.string());
}

// DefaultsText with four lists of about size/4 bytes each.
std::string ConfigWithLongLists(std::size_t size) {
    std::string config = corvale::DefaultsText();
    const char* keys[] = {"AllowUsers", "DenyUsers", "AllowHosts", "AllowFullSFTP"};
    for (const char* key : keys) {
        std::string line = std::string(key) + " ";
        // Items are added until the line reaches size/4 bytes, so a line overruns by less than one
        // item; numbering from 100000 makes each item in these runs "user" plus six digits, 10
        // bytes and 11 with its comma.
        for (unsigned n = 0; line.size() < size / 4; ++n)
            line += (n ? "," : "") + std::string("user") + std::to_string(100000 + n);
        config += line + "\r\n";
    }
    return config;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each round first rewrites the input, so every load and save starts from the same bytes; round 0
// is a warm-up and is not recorded.
void Measure(const fs::path& dir, const char* label, const std::string& input, int rounds) {
    const fs::path config = dir / "sshd2_config";
    std::vector<double> copy, kernelCopy, load, save, both;
    std::string buffer;
    // With syncing off, Flush and SyncDirectory return at once, so the save time leaves the disk
    // out.
    corvale::SystemFileOps noFlush(false);
    for (int round = 0; round < rounds + 1; ++round) {
        WriteBytes(config, input);

        Clock::time_point start = Clock::now();
        PlainCopy(config, dir / "plain_copy", buffer);
        double copySeconds = Seconds(start);

        // The same copy done by the kernel (copy_file_range where it can).
        start = Clock::now();
        fs::copy_file(config, dir / "kernel_copy", fs::copy_options::overwrite_existing);
        double kernelCopySeconds = Seconds(start);

        start = Clock::now();
        // A fresh record each round, so no values carry over from the round before.
        SettingsRecord record;
        corvale::RunLoadSequence(dir, record);
        double loadSeconds = Seconds(start);
        Clock::time_point saveStart = Clock::now();
        corvale::SaveResult result = corvale::SaveConfig(dir, record, noFlush);
        double saveSeconds = Seconds(saveStart);
        // Measured from the load's start, so it covers load and save together.
        double bothSeconds = Seconds(start);
        // The times are taken before this check, but a failed save ends the run before any of them
        // is recorded.
        if (!result.Succeeded())
            Die("save: " + result.Message());
        if (round == 0)
            continue;  // warm-up
        copy.push_back(copySeconds);
        kernelCopy.push_back(kernelCopySeconds);
        load.push_back(loadSeconds);
        save.push_back(saveSeconds);
        both.push_back(bothSeconds);
    }
    double c = Median(copy), b = Median(both);
    // ratio is load+save over the plain copy, save/c is save alone over it, and ns/byte is
    // load+save per input byte; for example 3 ms for 1048576 bytes gives about 2.86 ns/byte.
    std::printf("%-9s %10zu %9.3f %9.3f %9.3f %9.3f %9.3f %6.2f %6.2f %8.2f\n", label, input.size(),
                c * 1e3, Median(kernelCopy) * 1e3, Median(load) * 1e3, Median(save) * 1e3, b * 1e3,
                b / c, Median(save) / c, b * 1e9 / static_cast<double>(input.size()));
}

}  // namespace

int main(int argc, char** argv) {
    fs::path dir;
    if (argc > 1) {
        dir = argv[1];
        fs::create_directories(dir);
    } else {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; mkdtemp fills in the XXXXXX in place, so `pattern` then
        // holds the created directory.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/writer-bench-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            Die("mkdtemp");
        dir = pattern;
    }
    std::printf("directory: %s (flush to disk skipped)\n", dir.c_str());
    std::printf(
        "Medians in ms. copy: read into memory and write out; kcopy: by the kernel.\n"
        "ratio: load+save / copy; save/c: save alone / copy.\n");
    std::printf("%-9s %10s %9s %9s %9s %9s %9s %6s %6s %8s\n", "case", "bytes", "copy", "kcopy",
                "load", "save", "load+save", "ratio", "save/c", "ns/byte");
    // The defaults are small, so they get 400 timed rounds; 1, 2 and 5 MB get 40, and 10 and 20 MB
    // get 20, each with one extra warm-up round.
    Measure(dir, "defaults", corvale::DefaultsText(), 400);
    for (std::size_t mb : {1, 2, 5, 10, 20}) {
        std::string label = std::to_string(mb) + " MB";
        // mb << 20 turns megabytes into bytes: 5 gives 5242880.
        Measure(dir, label.c_str(), ConfigWithLongLists(mb << 20), mb >= 10 ? 21 : 41);
    }
    // Only a directory this run created is removed; one named on the command line keeps its files.
    if (argc <= 1)
        fs::remove_all(dir);
    return 0;
}
