// Every file operation of the start-up load, made to fail in turn: the load
// is counted once, then repeated from the same starting files with its
// first, second, ... last operation failing (alone, or with every operation
// after it too). After each: the defaults apply whatever failed (from memory
// when the scratch file failed, never from a stale one); sshd2_config's
// values apply when it could be read, and it is never changed; a problem
// with it is reported exactly when it existed but could not be read (or
// when opening it failed for another reason than its absence: the load
// cannot tell that from an unreadable file); and no sshd2_config_defaults
// is left behind unless removing it was what failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "document/file_errors.h"
#include "document/reader.h"
#include "document/texts.h"
#include "tests/support/document_helpers.h"
#include "tests/support/fault_file_ops.h"
#include "tests/support/file_checks.h"
#include "tests/support/test_files.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::FaultFileOps;
using testing::kOldConfig;
using testing::Listing;
using testing::OpCall;
using testing::OpKind;
using testing::ReadFile;
using testing::SystemError;
using testing::TempDir;
using testing::TypicalErrorOf;
using testing::WriteFile;

// A scratch file an earlier start left: its values must never apply.
const std::string kStaleScratch = "Port 9999\r\nCiphers none\r\n";

struct LoadStart {
    const char* label;
    bool config;        // sshd2_config is a file with kOldConfig
    bool danglingLink;  // sshd2_config is a link to a missing file
    bool staleScratch;  // sshd2_config_defaults is there already
};

void Lay(const fs::path& dir, const LoadStart& start) {
    if (start.config)
        WriteFile(dir / kConfigFileName, kOldConfig);
    if (start.danglingLink)
        fs::create_symlink("nowhere.conf", dir / kConfigFileName);
    if (start.staleScratch)
        WriteFile(dir / kDefaultsScratchFileName, kStaleScratch);
}

bool On(const OpCall& call, const char* fileName) {
    return call.path.filename() == fileName;
}

// The operations that read sshd2_config; its close comes after all is read.
bool ReadsConfig(const OpCall& call) {
    return On(call, kConfigFileName) &&
           (call.kind == OpKind::Open || call.kind == OpKind::InspectOpen ||
            call.kind == OpKind::Read);
}

std::string ReasonFor(OpKind kind) {
    return SystemError(TypicalErrorOf(kind)).message();
}

enum class Mode { OneFails, AllFailFromThere };

struct LoadSweepCase {
    LoadStart start;
    Mode mode;
};

void PrintTo(const LoadSweepCase& c, std::ostream* os) {
    *os << c.start.label;
}

std::string LoadSweepName(const ::testing::TestParamInfo<LoadSweepCase>& info) {
    return std::string(info.param.start.label) +
           (info.param.mode == Mode::OneFails ? "_OneFails" : "_AllFailFromThere");
}

class LoadFaultSweep : public ::testing::TestWithParam<LoadSweepCase> {};

TEST_P(LoadFaultSweep, EveryOperationOfTheLoad) {
    const LoadStart& start = GetParam().start;
    const Mode mode = GetParam().mode;
    SettingsRecord defaults;
    ApplyConfigText(DefaultsText(), defaults);
    SettingsRecord configured = defaults;
    ApplyConfigText(kOldConfig, configured);
    configured.unmanagedLines = {"some line of its own"};

    // The counting pass. The defaults come from the scratch file once its
    // last read is done; what follows on it (closing, removing) only tidies.
    std::vector<OpCall> clean;
    ConfigFingerprint cleanFingerprint;
    {
        TempDir dir;
        Lay(dir.path(), start);
        FaultFileOps ops;
        SettingsRecord record;
        LoadReport report = RunLoadSequence(dir.path(), record, ops);
        ASSERT_EQ(report.defaultsProblem, "");
        ASSERT_EQ(report.configRead, start.config);
        ASSERT_TRUE(record == (start.config ? configured : defaults));
        ASSERT_EQ(report.configFingerprint.exists, start.config);
        ASSERT_EQ(report.configFingerprint.hash, start.config ? HashBytes(kOldConfig) : 0u);
        cleanFingerprint = report.configFingerprint;
        clean = ops.calls();
    }
    int scratchReadThrough = 0;
    for (std::size_t i = 0; i < clean.size(); ++i)
        if (clean[i].kind == OpKind::Read && On(clean[i], kDefaultsScratchFileName))
            scratchReadThrough = static_cast<int>(i) + 1;
    ASSERT_GT(scratchReadThrough, 0);
    for (int i = 0; i < scratchReadThrough; ++i)
        ASSERT_TRUE(On(clean[i], kDefaultsScratchFileName)) << "operation " << i + 1;
    const int count = static_cast<int>(clean.size());

    for (int n = 1; n <= count && !HasFailure(); ++n) {
        TempDir dir;
        Lay(dir.path(), start);
        FaultFileOps ops;
        std::vector<OpCall> failed;
        ops.hook = [&](int number, const OpCall& call) {
            if (number < n || (number > n && mode == Mode::OneFails))
                return std::error_code();
            failed.push_back(call);
            return SystemError(TypicalErrorOf(call.kind));
        };
        SettingsRecord record;
        LoadReport report = RunLoadSequence(dir.path(), record, ops);
        ASSERT_FALSE(failed.empty()) << "operation " << n << " was never reached";
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(count) + ": " +
                     OpName(failed.front().kind) + " " + failed.front().path.string());

        // The defaults: from the scratch file, or from memory with the
        // reason of the operation that failed.
        if (n <= scratchReadThrough) {
            EXPECT_EQ(report.defaultsProblem, ReasonFor(failed.front().kind));
        } else {
            EXPECT_EQ(report.defaultsProblem, "");
        }

        // sshd2_config: read unless an operation reading it failed.
        const OpCall* configFailure = nullptr;
        bool inspectFailed = false;
        for (const OpCall& call : failed) {
            if (!configFailure && ReadsConfig(call))
                configFailure = &call;
            inspectFailed =
                inspectFailed || (call.kind == OpKind::Inspect && On(call, kConfigFileName));
        }
        const bool openFailed = configFailure && configFailure->kind == OpKind::Open;
        EXPECT_EQ(report.configRead, start.config && !configFailure);
        EXPECT_TRUE(record == (report.configRead ? configured : defaults));
        // The fingerprint is of the bytes read, and only then says so.
        EXPECT_EQ(report.configFingerprint.read, report.configRead);
        if (report.configRead) {
            EXPECT_EQ(report.configFingerprint.size, cleanFingerprint.size);
            EXPECT_EQ(report.configFingerprint.hash, cleanFingerprint.hash);
        }
        if (start.config) {
            EXPECT_EQ(ReadFile(dir / kConfigFileName), kOldConfig);
            EXPECT_EQ(report.configProblem, configFailure ? ReasonFor(configFailure->kind) : "");
        } else if (openFailed) {
            EXPECT_EQ(report.configProblem, ReasonFor(OpKind::Open));
        } else if (start.danglingLink && !inspectFailed) {
            EXPECT_EQ(report.configProblem, DanglingLinkError().message());
        } else {
            EXPECT_EQ(report.configProblem, "");
        }

        // No scratch file left, unless removing it failed.
        bool removeFailed = false;
        for (const OpCall& call : failed)
            removeFailed =
                removeFailed || (call.kind == OpKind::Remove && On(call, kDefaultsScratchFileName));
        std::set<std::string> expected;
        if (start.config || start.danglingLink)
            expected.insert(kConfigFileName);
        std::set<std::string> names = Listing(dir.path());
        if (removeFailed && names.count(kDefaultsScratchFileName))
            expected.insert(kDefaultsScratchFileName);
        EXPECT_EQ(names, expected);
    }
    std::cout << "[ sweep    ] " << start.label << ": " << count
              << " failure points of the load exercised\n";
}

const LoadStart kLoadStarts[] = {
    {"NoConfig", false, false, false},
    {"Config", true, false, false},
    {"ConfigAndStaleScratch", true, false, true},
#ifndef _WIN32  // symbolic links: POSIX only
    {"DanglingLink", false, true, false},
#endif
};

std::vector<LoadSweepCase> AllLoadSweeps() {
    std::vector<LoadSweepCase> cases;
    for (Mode mode : {Mode::OneFails, Mode::AllFailFromThere})
        for (const LoadStart& start : kLoadStarts)
            cases.push_back({start, mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Loads, LoadFaultSweep, ::testing::ValuesIn(AllLoadSweeps()),
                         LoadSweepName);

}  // namespace
}  // namespace corvale
