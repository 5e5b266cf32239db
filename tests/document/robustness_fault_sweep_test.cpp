// Every file operation of a save, made to fail in turn: the save is counted
// once, then repeated from the same starting files with its first, second,
// ... last operation failing (alone, or with every operation after it too,
// as on a disk that has gone bad). After each: sshd2_config is the old file
// or the new one, the backup the old backup or a complete copy of the old
// file, no file of the save is left unless a note names it, and the failure
// shows with the file and the system's reason. A clean save then puts
// everything right.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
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

bool NamedInANote(const SaveResult& result, const std::string& path) {
    for (const SaveNote& note : result.notes)
        if ((note.kind == SaveNoteKind::LeftoverNotRemoved ||
             note.kind == SaveNoteKind::TemplateNotRemoved) &&
            fs::path(note.problem.file).lexically_normal() == fs::path(path).lexically_normal())
            return true;
    return false;
}

bool CarriesError(const SaveResult& result, int error) {
    auto carries = [&](const SaveProblem& p) {
        return p.errorCode == error && p.reason == std::strerror(error) && !p.file.empty() &&
               result.Message().find(p.file + ": " + p.reason) != std::string::npos;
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
    {
        Scene scene;
        Lay(scene, start);
        SettingsRecord record = EditedRecord(scene);
        FaultFileOps ops;
        ops.noCopyRange = start.noCopyRange;
        ops.maxTransfer = start.maxTransfer;
        SaveResult result = SaveConfig(scene.dir, record, ops);
        ASSERT_TRUE(result.Succeeded()) << result.Message();
        count = static_cast<int>(ops.calls().size());
    }
    ASSERT_GT(count, 10);

    int exercised = 0;
    for (int n = 1; n <= count && !HasFailure(); ++n) {
        Scene scene;
        Lay(scene, start);
        const std::set<std::string> before = scene.Names();
        const std::string linkTarget = fs::is_symlink(scene.dir / kConfigFileName)
                                           ? fs::read_symlink(scene.dir / kConfigFileName).string()
                                           : std::string();
        SettingsRecord record = EditedRecord(scene);
        SettingsRecord copy = record;
        const std::string newConfig = SubstitutePlaceholders(TemplateText(), copy);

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

        // The backup: untouched, or the complete old configuration.
        std::optional<std::string> backup = Content(scene.dir / kBackupFileName);
        bool backupIsNewCopy = scene.oldConfig && backup == scene.oldConfig;
        EXPECT_TRUE(backup == scene.oldBackup || backupIsNewCopy);
        if (result.Succeeded() && scene.oldConfig && !backupIsNewCopy) {
            EXPECT_TRUE(result.HasNote(SaveNoteKind::BackupNotMade));
        }

        // Not silent: the system's reason, with the file, in the result.
        EXPECT_FALSE(result.Succeeded() && result.notes.empty());
        EXPECT_TRUE(CarriesError(result, injected));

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

        // The next save, with nothing failing, cleans up and succeeds.
        std::optional<std::string> current = Content(scene.configBytes);
        SettingsRecord again = EditedRecord(scene);
        SystemFileOps noFlush(false);  // the flush to disk only costs time here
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
    std::cout << "[ sweep    ] " << GetParam().start.label << ": " << exercised
              << " failure points exercised\n";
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
