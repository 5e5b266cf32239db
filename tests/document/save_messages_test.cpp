// What a save's message says: for each kind of failure, the file or
// directory the administrator knows by its full path, the system's reason
// in words, what would let the save work and that nothing was changed;
// never a scratch or temporary file that is not the cause, nor a bare error
// number.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "document/file_errors.h"
#include "document/reader.h"
#include "document/save.h"
#include "tests/support/case_names.h"
#ifndef _WIN32
#include "tests/support/scoped_tmpfs.h"
#include "tests/support/test_files.h"
#endif

namespace corvale {
namespace {

using testing::CaseLabel;

// Builds a SaveProblem by hand, without running a save, so each case can pick the exact step,
// operation, file and errno its message is built from. When error is zero, as in ChangedOnDisk and
// SavedWithoutABackup, error, errorCode and reason keep their defaults, and the message must be
// worded with no system reason at all.
SaveProblem Problem(SaveStep step, FileOperation operation, const std::string& file, int error) {
    SaveProblem problem;
    problem.step = step;
    problem.operation = operation;
    problem.file = file;
    if (error != 0) {
        // Both the error_code and the raw number are kept. ReasonWithoutWords passes 9999, a
        // number with no known meaning, and its row expects "no words" and forbids "9999" in the
        // message.
        problem.error = std::error_code(error, std::generic_category());
        problem.errorCode = error;
        problem.reason = ReasonOf(problem.error);
    }
    return problem;
}

// A failed result: failure holds the problem, moved in, and failureKind chooses which kind of
// message Message() builds. Notes stay empty, and backupReplaced keeps its default unless
// AfterTheBackup sets it.
SaveResult Failed(SaveFailureKind kind, SaveProblem problem) {
    SaveResult result;
    result.failure = std::move(problem);
    result.failureKind = kind;
    return result;
}

// A result that succeeded but carries one note. Failure is left unset, so the rows built from this
// helper expect "was saved" ahead of the note's own words.
SaveResult SavedWithNote(SaveNoteKind kind, SaveProblem problem) {
    SaveResult result;
    result.notes.push_back({kind, std::move(problem)});
    return result;
}

// One row of the message table. Each phrase in says must appear somewhere in the message, and no
// phrase in neverSays may appear. Matching is by plain substring, so order and the surrounding
// wording are free.
struct MessageCase {
    const char* label;
    SaveResult result;
    std::vector<std::string> says;
    std::vector<std::string> neverSays;
};

// Lets gtest name a failing case by its label instead of printing the SaveResult's bytes.
void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.label;
}

class Message : public ::testing::TestWithParam<MessageCase> {};

// Builds the message once, then checks every wanted and every forbidden phrase, printing the whole
// message with each miss so one run shows all of them.
TEST_P(Message, NamesTheKnownFileTheReasonAndTheWayOut) {
    const MessageCase& c = GetParam();
    const std::string message = c.result.Message();
    for (const std::string& phrase : c.says)
        EXPECT_NE(message.find(phrase), std::string::npos) << "lacks \"" << phrase << "\":\n"
                                                           << message;
    for (const std::string& phrase : c.neverSays)
        EXPECT_EQ(message.find(phrase), std::string::npos) << "has \"" << phrase << "\":\n"
                                                           << message;
    // The two patterns reject a bare error number in its two usual spellings, such as "Error 13"
    // or "(28)". They apply to every case, whatever its neverSays holds.
    EXPECT_FALSE(std::regex_search(message, std::regex("[Ee]rror [0-9]"))) << message;
    EXPECT_FALSE(std::regex_search(message, std::regex("\\([0-9]+\\)"))) << message;
}

using S = SaveStep;
using F = FileOperation;
using K = SaveFailureKind;
using N = SaveNoteKind;

// These paths are only strings. No table case touches the disk, so the directory need not exist.
const std::string kDir = "/etc/ssh2";
const std::string kConfig = kDir + "/sshd2_config";
const std::string kBackup = kDir + "/sshd2_config_backup";
// The temporary names carry ".corvale-tmp.", the marker kScratch forbids, so any message that
// leaks a temporary file's name fails its row.
const std::string kConfigTemporary = kConfig + ".corvale-tmp.k3x9qa";
const std::string kBackupTemporary = kBackup + ".corvale-tmp.p0o9i8";
const std::string kTemplate = kDir + "/sshd2_config_template";
// The closing sentence for failures that touched nothing. ConfigBusyAfterTheBackup checks only its
// tail, because there the backup was rewritten. The BackupFailed rows check only "Nothing was
// changed".
const std::string kNothingChanged = "Nothing was changed: sshd2_config is unchanged";
// What no message names unless it is the cause.
const std::vector<std::string> kScratch = {".corvale-tmp.", "sshd2_config_template"};

// Marks the backup as already replaced. Message() must then say the backup now holds a copy, while
// still saying sshd2_config is unchanged.
SaveResult AfterTheBackup(SaveResult result) {
    result.backupReplaced = true;
    return result;
}

// clang-format off
const MessageCase kCases[] = {
    {"NewFileNotCreatable",
     Failed(K::FileOperation, Problem(S::WriteConfig, F::Open, kConfigTemporary, EACCES)),
     {"not saved", "the new sshd2_config in /etc/ssh2", std::strerror(EACCES),
      "This user may not create files in /etc/ssh2", "run the editor as a user who may",
      "make the directory writable", kNothingChanged},
     kScratch},
    {"ScratchNotCreatable",
     Failed(K::FileOperation, Problem(S::WriteTemplate, F::Open, kTemplate, EPERM)),
     {"could not create a file in /etc/ssh2", std::strerror(EPERM),
      "This user may not create files in /etc/ssh2", kNothingChanged},
     kScratch},
    {"DirectoryInTheScratchFilesWay",
     Failed(K::FileOperation, Problem(S::WriteTemplate, F::Remove, kTemplate, EISDIR)),
     {kTemplate, "in the way", std::strerror(EISDIR), "Move " + kTemplate + " out of the way",
      kNothingChanged},
     {".corvale-tmp."}},
    // Clearing the scratch file's name is the first write on a read-only disk.
    {"ReadOnlyFileSystem",
     Failed(K::FileOperation, Problem(S::WriteTemplate, F::Remove, kTemplate, EROFS)),
     {"could not create a file in /etc/ssh2", "/etc/ssh2 is on a read-only file system",
      std::strerror(EROFS), "make it writable", kNothingChanged},
     kScratch},
    {"StaleScratchFileStuck",
     Failed(K::FileOperation, Problem(S::WriteTemplate, F::Remove, kTemplate, EPERM)),
     {"could not remove the scratch file " + kTemplate, std::strerror(EPERM),
      "This user may not remove " + kTemplate, kNothingChanged},
     {".corvale-tmp."}},
    {"DiskFull",
     Failed(K::FileOperation, Problem(S::WriteConfig, F::Write, kConfigTemporary, ENOSPC)),
     {"could not write the new " + kConfig, std::strerror(ENOSPC),
      "disk that holds /etc/ssh2 is full", "free some space", kNothingChanged},
     kScratch},
#ifdef EDQUOT
    {"QuotaUsedUp",
     Failed(K::FileOperation, Problem(S::WriteConfig, F::Copy, kConfigTemporary, EDQUOT)),
     {std::strerror(EDQUOT), "quota", "free some space", kNothingChanged},
     kScratch},
#endif
    {"MissingDirectory",
     Failed(K::FileOperation,
            Problem(S::WriteConfig, F::Open, "/srv/gone/real.conf.corvale-tmp.aaaaaa", ENOENT)),
     {"the new real.conf in /srv/gone", "The directory /srv/gone does not exist",
      std::strerror(ENOENT), kNothingChanged},
     kScratch},
    {"ConfigIsADirectory",
     Failed(K::FileOperation, Problem(S::FindFiles, F::Inspect, kConfig, EISDIR)),
     {kConfig + " is not a file", "Move " + kConfig + " out of the way", kNothingChanged},
     kScratch},
    {"ConfigBusyAfterTheBackup",
     AfterTheBackup(Failed(K::FileOperation, Problem(S::WriteConfig, F::Rename, kConfig, EBUSY))),
     {"could not put the new " + kConfig + " in place", std::strerror(EBUSY),
      "Another program is using " + kConfig, "sshd2_config is unchanged",
      "sshd2_config_backup now holds a copy of it"},
     kScratch},
    {"DiskFault",
     Failed(K::FileOperation, Problem(S::WriteConfig, F::Flush, kConfigTemporary, EIO)),
     {"could not flush the new " + kConfig + " to disk", std::strerror(EIO), "check it",
      kNothingChanged},
     kScratch},
    {"ReasonWithoutWords",
     Failed(K::FileOperation, Problem(S::WriteConfig, F::Write, kConfigTemporary, 9999)),
     {"could not write the new " + kConfig, "no words", kNothingChanged},
     {".corvale-tmp.", "9999"}},
    {"ConfigNotReadableForTheBackup",
     Failed(K::BackupFailed, Problem(S::ReadConfig, F::Open, kConfig, EACCES)),
     {"no backup of the current sshd2_config", "could not read " + kConfig + " to back it up",
      std::strerror(EACCES), "This user may not read " + kConfig, "make the file readable",
      "Nothing was changed", "any earlier sshd2_config_backup"},
     kScratch},
    {"BackupCannotGoInPlace",
     Failed(K::BackupFailed, Problem(S::WriteBackup, F::Rename, kBackup, EISDIR)),
     {"no backup of the current sshd2_config", "could not put the new " + kBackup + " in place",
      std::strerror(EISDIR), "Move " + kBackup + " out of the way", "Nothing was changed"},
     kScratch},
    {"BackupDiskFull",
     Failed(K::BackupFailed, Problem(S::WriteBackup, F::Copy, kBackupTemporary, ENOSPC)),
     {"no backup of the current sshd2_config", "could not write the new " + kBackup,
      "free some space", "Nothing was changed"},
     kScratch},
    {"ChangedOnDisk",
     Failed(K::ChangedOnDisk, Problem(S::CheckUnchanged, F::None, kConfig, 0)),
     {"not saved", kConfig + " has changed since the editor read it", "overwrite",
      kNothingChanged},
     kScratch},
    {"NotReadableForTheCheck",
     Failed(K::FileOperation, Problem(S::CheckUnchanged, F::Read, kConfig, EACCES)),
     {"could not read " + kConfig + " to check", "This user may not read " + kConfig,
      kNothingChanged},
     kScratch},
    {"OwnerNotKept",
     SavedWithNote(N::OwnerNotKept, Problem(S::WriteConfig, F::SetOwner, kConfigTemporary, EPERM)),
     {"was saved", "The new " + kConfig + " could not be given the owner and group",
      std::strerror(EPERM), "save as root"},
     kScratch},
    {"SavedWithoutABackup",
     SavedWithNote(N::BackupNotMade, Problem(S::WriteBackup, F::None, kBackup, 0)),
     {"was saved", "not backed up", kBackup + " is as it was"},
     kScratch},
    {"LeftoverNamesTheFileLeft",
     SavedWithNote(N::LeftoverNotRemoved,
                   Problem(S::RemoveLeftovers, F::Remove, kConfigTemporary, EBUSY)),
     {"was saved", "could not remove " + kConfigTemporary, std::strerror(EBUSY),
      "next save removes it"},
     {}},
    {"DirectoryNotFlushed",
     SavedWithNote(N::DirectoryNotFlushed, Problem(S::FlushDirectory, F::Flush, kDir, EIO)),
     {"could not flush /etc/ssh2 to disk", std::strerror(EIO)},
     kScratch},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Failures, Message, ::testing::ValuesIn(kCases), CaseLabel());

// A failure tied to a setting rather than a file: only setting is filled in, and the expected
// wording is "No file was changed", not kNothingChanged.
TEST(MessageOfALineBreak, NamesTheSetting) {
    SaveProblem problem;
    problem.setting = "Port";
    SaveResult result = Failed(SaveFailureKind::ValueWithLineBreak, problem);
    EXPECT_NE(result.Message().find("the value of \"Port\" holds a line break"), std::string::npos)
        << result.Message();
    EXPECT_NE(result.Message().find("No file was changed"), std::string::npos);
}

#ifndef _WIN32

// The same words for a real read-only disk, whichever operation meets it first.
TEST(MessageOfARealFailure, ReadOnlyDiskNamesTheDirectoryAndNoScratchFile) {
    // A 64 KiB file system (64 << 10 = 65536 bytes). Where it cannot be mounted, the test is
    // skipped with the reason instead of failing.
    testing::ScopedTmpfs disk(64 << 10);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Problem();
    // Written before the disk is made read-only, so the load finds a real file and the save's
    // first write is what meets EROFS.
    testing::WriteFile(disk / kConfigFileName, "Port 2200\r\n");
    // MakeReadOnly returns an empty string on success, otherwise the text of its problem.
    ASSERT_EQ(disk.MakeReadOnly(), "");
    SettingsRecord record;
    // The load only fills the record the save writes. Its report is not needed, because no options
    // ask for the changed-on-disk check.
    RunLoadSequence(disk.path(), record);

    SaveResult result = SaveConfig(disk.path(), record);
    ASSERT_FALSE(result.Succeeded());
    const std::string message = result.Message();
    // The same wording as the ReadOnlyFileSystem table row, here with the mount's real path.
    EXPECT_NE(message.find("could not create a file in " + disk.path().string()), std::string::npos)
        << message;
    EXPECT_NE(message.find(disk.path().string() + " is on a read-only file system"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("sshd2_config is unchanged"), std::string::npos) << message;
    // The scratch template must stay unnamed, even when clearing it was the first write to fail.
    EXPECT_EQ(message.find("sshd2_config_template"), std::string::npos) << message;
}

#endif  // _WIN32

}  // namespace
}  // namespace corvale
