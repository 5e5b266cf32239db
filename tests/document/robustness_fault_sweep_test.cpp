// Every file operation of a save, made to fail in turn: the save is counted
// once, then repeated from the same starting files with its first, second,
// ... last operation failing (alone, or with every operation after it too,
// as on a disk that has gone bad). After each: sshd2_config is the old file
// or the new one, the backup the old backup or a complete copy of the old
// file, a replaced sshd2_config is always in the backup, no file of the save
// is left unless a note names it, and the failure shows with the system's
// reason and the directory, naming no temporary file. A backup that could
// not be made stops the save; a save without a backup then goes through and
// leaves the old backup alone. A clean save then puts everything right.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"
#include "tests/document/save_scenes.h"
#include "tests/support/fault_file_ops.h"
#include "tests/support/file_checks.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::Content;
using testing::EditedRecord;
using testing::FaultFileOps;
using testing::Lay;
using testing::OpCall;
using testing::OpKind;
using testing::Scene;
using testing::StartCase;
using testing::SystemError;
using testing::TypicalErrorOf;

constexpr const char* kBackupTemporaryPrefix = "sshd2_config_backup.corvale-tmp.";

bool NamedInANote(const SaveResult& result, const std::string& path) {
    for (const SaveNote& note : result.notes)
        if ((note.kind == SaveNoteKind::LeftoverNotRemoved ||
             note.kind == SaveNoteKind::TemplateNotRemoved) &&
            fs::path(note.problem.file).lexically_normal() == fs::path(path).lexically_normal())
            return true;
    return false;
}

// The failure or a note carries the error, and the message shows its reason
// with the directory the file lies in.
bool CarriesError(const SaveResult& result, int error) {
    const std::string message = result.Message();
    auto carries = [&](const SaveProblem& p) {
        return p.errorCode == error && p.reason == std::strerror(error) && !p.file.empty() &&
               message.find(p.reason) != std::string::npos &&
               message.find(fs::path(p.file).parent_path().string()) != std::string::npos;
    };
    if (result.failure && carries(*result.failure))
        return true;
    for (const SaveNote& note : result.notes)
        if (carries(note.problem))
            return true;
    return false;
}

enum class Mode { OneFails, AllFailFromThere };

struct SweepCase {
    StartCase start;
    Mode mode;
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.start.label;
}

std::string SweepName(const ::testing::TestParamInfo<SweepCase>& info) {
    return std::string(info.param.start.label) +
           (info.param.mode == Mode::OneFails ? "_OneFails" : "_AllFailFromThere");
}

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryOperationOfTheSave) {
    const StartCase& start = GetParam().start;
    const Mode mode = GetParam().mode;

    // The counting pass: how many operations a save from these files makes.
    int count = 0;
    bool startsWithConfig = false;
    {
        Scene scene;
        Lay(scene, start);
        startsWithConfig = scene.oldConfig.has_value();
        SettingsRecord record = EditedRecord(scene);
        FaultFileOps ops;
        ops.noCopyRange = start.noCopyRange;
        ops.maxTransfer = start.maxTransfer;
        SaveResult result = SaveConfig(scene.dir, record, ops);
        ASSERT_TRUE(result.Succeeded()) << result.Message();
        count = static_cast<int>(ops.calls().size());
    }
    ASSERT_GT(count, 10);

    int exercised = 0, retriedWithoutBackup = 0;
    for (int n = 1; n <= count && !HasFailure(); ++n) {
        Scene scene;
        Lay(scene, start);
        const std::set<std::string> before = scene.Names();
        const std::string linkTarget = fs::is_symlink(scene.dir / kConfigFileName)
                                           ? fs::read_symlink(scene.dir / kConfigFileName).string()
                                           : std::string();
        SettingsRecord record = EditedRecord(scene);
        SettingsRecord copy = record;
        const std::string newConfig = RenderConfig(TemplateText(), copy);

        FaultFileOps ops;
        ops.noCopyRange = start.noCopyRange;
        ops.maxTransfer = start.maxTransfer;
        std::optional<OpCall> failed;
        int injected = 0;
        ops.hook = [&](int number, const OpCall& call) {
            if (number < n || (number > n && mode == Mode::OneFails))
                return std::error_code();
            if (number == n) {
                failed = call;
                injected = TypicalErrorOf(call.kind);
            }
            return SystemError(TypicalErrorOf(call.kind));
        };
        SaveResult result = SaveConfig(scene.dir, record, ops);
        ASSERT_TRUE(failed) << "operation " << n << " was never reached";
        SCOPED_TRACE("operation " + std::to_string(n) + " of " + std::to_string(count) + ": " +
                     OpName(failed->kind) + " " + failed->path.string() + "\n" + result.Message());
        ++exercised;

        // The configuration: the old file or the new one, whole.
        if (!linkTarget.empty()) {
            ASSERT_TRUE(fs::is_symlink(scene.dir / kConfigFileName));
            EXPECT_EQ(fs::read_symlink(scene.dir / kConfigFileName).string(), linkTarget);
        }
        if (result.Succeeded())
            EXPECT_EQ(Content(scene.configBytes), newConfig);
        else
            EXPECT_EQ(Content(scene.configBytes), scene.oldConfig);

        // The backup: untouched, or the complete old configuration; and an
        // old configuration that was replaced is in it.
        std::optional<std::string> backup = Content(scene.dir / kBackupFileName);
        bool backupIsNewCopy = scene.oldConfig && backup == scene.oldConfig;
        EXPECT_TRUE(backup == scene.oldBackup || backupIsNewCopy);
        EXPECT_EQ(result.backupReplaced, backupIsNewCopy);
        if (result.Succeeded() && scene.oldConfig) {
            EXPECT_TRUE(backupIsNewCopy) << "the replaced sshd2_config is in no file";
        }
        // Whatever fails on the way to the backup stops the save with both
        // files as they were.
        auto same = [](const fs::path& a, const fs::path& b) {
            return a.lexically_normal() == b.lexically_normal();
        };
        // (Leftovers of an earlier save removed under the backup's temporary
        // name are no part of this save's backup.)
        const bool onTheBackup =
            (fs::path(failed->path).filename().string().rfind(kBackupTemporaryPrefix, 0) == 0 &&
             failed->kind != OpKind::Remove) ||
            (failed->kind == OpKind::Replace && same(failed->path, scene.dir / kBackupFileName)) ||
            (same(failed->path, scene.configBytes) &&
             (failed->kind == OpKind::Open || failed->kind == OpKind::Read ||
              failed->kind == OpKind::Close));
        // An owner that cannot be given is only a note.
        if (mode == Mode::OneFails) {
            EXPECT_EQ(result.failureKind == SaveFailureKind::BackupFailed,
                      onTheBackup && failed->kind != OpKind::SetOwner);
        }
        if (result.failureKind == SaveFailureKind::BackupFailed) {
            EXPECT_EQ(backup, scene.oldBackup);
            EXPECT_EQ(Content(scene.configBytes), scene.oldConfig);
        }

        // Not silent: the system's reason, with the directory, in the
        // result; no temporary file named unless one is left over, and no
        // bare error number.
        EXPECT_FALSE(result.Succeeded() && result.notes.empty());
        EXPECT_TRUE(CarriesError(result, injected));
        if (!result.HasNote(SaveNoteKind::LeftoverNotRemoved)) {
            EXPECT_EQ(result.Message().find(kTemporaryFileMarker), std::string::npos);
        }
        EXPECT_FALSE(std::regex_search(result.Message(), std::regex("error [0-9]")));

        // No file of this save is left, unless removing it was what failed.
        std::set<std::string> left;
        for (const std::string& name : scene.Names())
            if (!before.count(name) && fs::path(name).filename() != kConfigFileName &&
                fs::path(name).filename() != kBackupFileName)
                left.insert(name);
        for (const std::string& name : left)
            EXPECT_TRUE(NamedInANote(result, name)) << name << " is left and no note says so";
        if (mode == Mode::OneFails) {
            EXPECT_LE(left.size(), 1u) << ::testing::PrintToString(left);
            if (!left.empty()) {
                EXPECT_EQ(failed->kind, OpKind::Remove);
            }
        }

        SystemFileOps noFlush(false);  // the flush to disk only costs time here
        // Saved without a backup, as the administrator may choose then: the
        // new file goes in and the old backup stays.
        if (result.failureKind == SaveFailureKind::BackupFailed) {
            SettingsRecord retry = EditedRecord(scene);
            SaveOptions withoutBackup;
            withoutBackup.withoutBackup = true;
            SaveResult saved = SaveConfig(scene.dir, retry, noFlush, withoutBackup);
            ASSERT_TRUE(saved.Succeeded()) << saved.Message();
            EXPECT_TRUE(saved.HasNote(SaveNoteKind::BackupNotMade));
            EXPECT_FALSE(saved.backupReplaced);
            EXPECT_EQ(Content(scene.configBytes), newConfig);
            EXPECT_EQ(Content(scene.dir / kBackupFileName), scene.oldBackup);
            ++retriedWithoutBackup;
        }

        // The next save, with nothing failing, cleans up and succeeds.
        std::optional<std::string> current = Content(scene.configBytes);
        SettingsRecord again = EditedRecord(scene);
        SaveResult clean = SaveConfig(scene.dir, again, noFlush);
        ASSERT_TRUE(clean.Succeeded()) << clean.Message();
        EXPECT_EQ(Content(scene.configBytes), newConfig);
        if (current) {
            EXPECT_EQ(Content(scene.dir / kBackupFileName), current);
        }
        std::set<std::string> expected = {(scene.dir / kConfigFileName).string(),
                                          (scene.dir / kBackupFileName).string()};
        if (!linkTarget.empty())
            expected.insert(scene.configBytes.string());
        EXPECT_EQ(scene.Names(), expected);
    }
    EXPECT_EQ(exercised, count);
    // With an old file, some point fails its backup (one of the old files'
    // reads at least), and the save without a backup was tried there.
    if (startsWithConfig) {
        EXPECT_GT(retriedWithoutBackup, 0);
    }
    std::cout << "[ sweep    ] " << GetParam().start.label << ": " << exercised
              << " failure points exercised, " << retriedWithoutBackup
              << " saved again without a backup\n";
}

const StartCase kStarts[] = {
    {"ConfigAndBackup", testing::ConfigAndBackup},
    {"ConfigOnly", testing::ConfigOnly},
    {"NoConfig", testing::NoConfig},
    {"LeftoversOfAStoppedSave", testing::LeftoversOfAStoppedSave},
#ifndef _WIN32  // symbolic links: POSIX only
    {"SymlinkedConfig", testing::SymlinkedConfig},
#endif
    {"LargeFilesThroughABuffer", testing::LargeFiles, true},
    {"ShortReadsAndWrites", testing::ConfigAndBackup, false, 1000},
};

std::vector<SweepCase> AllSweeps() {
    std::vector<SweepCase> cases;
    for (Mode mode : {Mode::OneFails, Mode::AllFailFromThere})
        for (const StartCase& start : kStarts)
            cases.push_back({start, mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Saves, FaultSweep, ::testing::ValuesIn(AllSweeps()), SweepName);

}  // namespace
}  // namespace corvale
