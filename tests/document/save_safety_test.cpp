// Saves that must not lose what was there: a file another program changed
// since the load is not overwritten unasked, an existing file is not
// replaced unless its backup is made or the administrator says to go
// without, and the new file and the backup keep the owner, group and
// permission bits of the old one.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "document/reader.h"
#include "document/writer.h"
#include "tests/document/save_scenes.h"
#include "tests/support/case_names.h"
#include "tests/support/document_helpers.h"
#include "tests/support/fault_file_ops.h"
#include "tests/support/file_checks.h"
#include "tests/support/test_files.h"
#ifndef _WIN32
#include "tests/document/helper_process.h"
#endif

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::CaseLabel;
using testing::Content;
using testing::FaultFileOps;
using testing::kOldConfig;
using testing::kOlderBackup;
using testing::Listing;
using testing::Loaded;
using testing::OpCall;
using testing::OpKind;
using testing::ReadFile;
using testing::Rendered;
using testing::Snapshot;
using testing::SystemError;
using testing::TempDir;
using testing::WriteFile;

// ---- Changed on disk since the load ----

using Step = void (*)(const fs::path& directory);

// Step functions either lay the files before the load or play another program after it. Each gets
// the directory that holds sshd2_config.
void Config(const fs::path& d) {
    WriteFile(d / kConfigFileName, kOldConfig);
}
// With no config at the load, the fingerprint records absence, and Created must still be seen as a
// change.
void NoConfig(const fs::path&) {}
#ifndef _WIN32  // symbolic links: POSIX only
// sshd2_config is a relative link to real.conf. other.conf has identical bytes, so LinkRetargeted
// changes only the target, not the content.
void LinkedConfig(const fs::path& d) {
    WriteFile(d / "real.conf", kOldConfig);
    WriteFile(d / "other.conf", kOldConfig);
    fs::create_symlink("real.conf", d / kConfigFileName);
}
#endif

// Other bytes of the same size, and the modification time put back: only
// the bytes tell.
void RewriteKeepingSizeAndTime(const fs::path& file) {
    // The time is read first and put back last, undoing the update the write itself makes to it.
    const fs::file_time_type time = fs::last_write_time(file);
    std::string bytes = ReadFile(file);
    // Turns the first '2' of the first "2200" into '9', so "2200" becomes "9200": the same length
    // with other bytes.
    bytes[bytes.find("2200")] = '9';
    // Opening for both in and out does not truncate, so the same file is rewritten in place and
    // keeps its size.
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    fs::last_write_time(file, time);
}

void RewrittenInPlace(const fs::path& d) {
    RewriteKeepingSizeAndTime(d / kConfigFileName);
}
void AppendedTo(const fs::path& d) {
    // Appends a line, so the size grows: the plainest change to see.
    std::ofstream(d / kConfigFileName, std::ios::binary | std::ios::app) << "Port 1\r\n";
}
// The same bytes with the same time in another file put in its place: only
// which file it is tells.
void ReplacedByRename(const fs::path& d) {
    // The config's time is copied onto the replacement before the rename, so the file that ends up
    // at the name matches the loaded one in bytes and time.
    WriteFile(d / "replacement", kOldConfig);
    fs::last_write_time(d / "replacement", fs::last_write_time(d / kConfigFileName));
    fs::rename(d / "replacement", d / kConfigFileName);
}
void Deleted(const fs::path& d) {
    // The config that existed at the load is gone, so Content finds nothing, and the forced save
    // is expected to leave kOlderBackup as the backup.
    fs::remove(d / kConfigFileName);
}
void Created(const fs::path& d) {
    // A config appears where the load saw none.
    WriteFile(d / kConfigFileName, "Port 1\r\n");
}
#ifndef _WIN32
void LinkTargetRewritten(const fs::path& d) {
    // The link itself is untouched and only its target's bytes differ, so the check must follow
    // the link.
    RewriteKeepingSizeAndTime(d / "real.conf");
}
void LinkRetargeted(const fs::path& d) {
    // The link is swapped for one naming other.conf, whose bytes equal real.conf's, so only the
    // target differs.
    fs::remove(d / kConfigFileName);
    fs::create_symlink("other.conf", d / kConfigFileName);
}
#endif

struct ChangeCase {
    const char* label;
    Step before;  // the files at the load
    Step change;  // what another program does afterwards
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.label;
}

class ChangedOnDisk : public ::testing::TestWithParam<ChangeCase> {};

// Loads, edits, lets another program change the files, then lays an earlier backup and a stopped
// save's leftover. A save with the load's fingerprint must refuse and touch nothing. A second save
// without the fingerprint must go through.
TEST_P(ChangedOnDisk, IsToldAndNotOverwrittenUnlessSavedAgainWithoutTheCheck) {
    const ChangeCase& c = GetParam();
    TempDir dir;
    c.before(dir.path());
    SettingsRecord record;
    LoadReport report = RunLoadSequence(dir.path(), record);
    // Edits the port so the record differs from every file on disk, and any write would show.
    record.network.m_strPort = "2222";
    c.change(dir.path());
    // What a save would touch first: an earlier backup and a stopped save's file.
    WriteFile(dir / kBackupFileName, kOlderBackup);
    // Laid after the change and before the snapshot, so a save that wrongly went ahead and
    // replaced the backup or cleared leftovers would change the snapshot.
    WriteFile(dir / "sshd2_config.corvale-tmp.a1b2c3", "left by a stopped save");
    const auto before = Snapshot(dir.path());

    std::error_code error;
    // The check alone, with no save, must also see the change and must report no I/O error.
    EXPECT_TRUE(ConfigChangedSince(dir.path(), report.configFingerprint, &error));
    EXPECT_FALSE(error) << error.message();
    SaveOptions options;
    options.expected = report.configFingerprint;
    SaveResult result = SaveConfig(dir.path(), record, options);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failureKind, SaveFailureKind::ChangedOnDisk);
    EXPECT_EQ(result.failure->step, SaveStep::CheckUnchanged);
    EXPECT_EQ(result.failure->file, (dir / kConfigFileName).string());
    EXPECT_NE(result.Message().find("has changed since the editor read it"), std::string::npos)
        << result.Message();
    // The snapshot is unchanged: the config, the earlier backup and the leftover were all left as
    // they were.
    EXPECT_EQ(Snapshot(dir.path()), before);

    // Saved anyway: the other program's version becomes the backup.
    const std::optional<std::string> other = Content(dir / kConfigFileName);
    result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_EQ(ReadFile(dir / kConfigFileName), Rendered(record));
    EXPECT_EQ(ReadFile(dir / kBackupFileName), other ? *other : kOlderBackup);
}

// clang-format off
const ChangeCase kChanges[] = {
    {"RewrittenInPlaceSameSizeAndTime",  Config,       RewrittenInPlace},
    {"AppendedTo",                       Config,       AppendedTo},
    {"ReplacedByRenameSameBytesAndTime", Config,       ReplacedByRename},
    {"Deleted",                          Config,       Deleted},
    {"CreatedWhereNoneWas",              NoConfig,     Created},
#ifndef _WIN32  // symbolic links: POSIX only
    {"LinkTargetRewritten",              LinkedConfig, LinkTargetRewritten},
    {"LinkRetargetedToACopy",            LinkedConfig, LinkRetargeted},
#endif
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(Changes, ChangedOnDisk, ::testing::ValuesIn(kChanges), CaseLabel());

struct SameCase {
    const char* label;
    Step before;
};

void PrintTo(const SameCase& c, std::ostream* out) {
    *out << c.label;
}

class UnchangedOnDisk : public ::testing::TestWithParam<SameCase> {};

// The control for ChangedOnDisk: the same starting files with no change must pass the check and
// save.
TEST_P(UnchangedOnDisk, PassesTheCheckAndSaves) {
    TempDir dir;
    GetParam().before(dir.path());
    SettingsRecord record;
    LoadReport report = RunLoadSequence(dir.path(), record);
    record.network.m_strPort = "2222";

    // The overload without an error pointer, which is enough when no read fails.
    EXPECT_FALSE(ConfigChangedSince(dir.path(), report.configFingerprint));
    SaveOptions options;
    options.expected = report.configFingerprint;
    SaveResult result = SaveConfig(dir.path(), record, options);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_EQ(ReadFile(dir / kConfigFileName), Rendered(record));
}

// Includes NoConfig, so absence at the load and at the save counts as unchanged.
const SameCase kUnchanged[] = {
    {"Config", Config},
    {"NoConfig", NoConfig},
#ifndef _WIN32  // symbolic links: POSIX only
    {"LinkedConfig", LinkedConfig},
#endif
};
INSTANTIATE_TEST_SUITE_P(Files, UnchangedOnDisk, ::testing::ValuesIn(kUnchanged), CaseLabel());

// A read that fails during the check: the check reports changed and gives the error. The save
// fails as a FileOperation at CheckUnchanged, not as ChangedOnDisk, and keeps EIO.
TEST(ChangedOnDiskCheck, FileThatCannotBeReadNowFailsTheSaveWithTheReason) {
    TempDir dir;
    WriteFile(dir / kConfigFileName, kOldConfig);
    SettingsRecord record;
    LoadReport report = RunLoadSequence(dir.path(), record);
    const auto before = Snapshot(dir.path());

    FaultFileOps ops;
    // Every Read through ops fails with EIO, and every other operation proceeds. The first
    // argument is ignored.
    ops.hook = [&](int, const OpCall& call) {
        return call.kind == OpKind::Read ? SystemError(EIO) : std::error_code();
    };
    std::error_code error;
    // A check that cannot read counts as changed, so a save never goes ahead on a file it could
    // not compare.
    EXPECT_TRUE(ConfigChangedSince(dir.path(), report.configFingerprint, ops, &error));
    EXPECT_EQ(error, std::errc::io_error);

    SaveOptions options;
    options.expected = report.configFingerprint;
    SaveResult result = SaveConfig(dir.path(), record, ops, options);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failureKind, SaveFailureKind::FileOperation);
    EXPECT_EQ(result.failure->step, SaveStep::CheckUnchanged);
    EXPECT_EQ(result.failure->errorCode, EIO);
    EXPECT_NE(result.Message().find("to check that no other program has changed it"),
              std::string::npos)
        << result.Message();
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// ---- The backup ----

TEST(WithoutBackup, ReplacesTheFileAndTouchesNeitherTheOldFileNorTheBackup) {
    TempDir dir;
    WriteFile(dir / kConfigFileName, kOldConfig);
    WriteFile(dir / kBackupFileName, kOlderBackup);
    SettingsRecord record = Loaded(dir.path());

    // Every operation that would read the old file or write a backup fails.
    FaultFileOps ops;
    // Fails with EACCES any operation on a name that starts with kBackupFileName, except Inspect
    // and List; this prefix also catches the backup's temporaries. It also fails any Open, Read or
    // CopyRange of the config itself. A save that tried either would fail, so its success shows it
    // did neither. Here rfind(prefix, 0) == 0 is the starts-with test.
    ops.hook = [&](int, const OpCall& call) {
        const std::string name = call.path.filename().string();
        bool backup = name.rfind(kBackupFileName, 0) == 0 && call.kind != OpKind::Inspect &&
                      call.kind != OpKind::List;
        bool readsOld =
            name == kConfigFileName && (call.kind == OpKind::Open || call.kind == OpKind::Read ||
                                        call.kind == OpKind::CopyRange);
        return backup || readsOld ? SystemError(EACCES) : std::error_code();
    };
    SaveOptions options;
    // This option is how the administrator says to go without a backup.
    options.withoutBackup = true;
    SaveResult result = SaveConfig(dir.path(), record, ops, options);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    // Going without a backup is a note shown to the user, never a failure.
    EXPECT_TRUE(result.HasNote(SaveNoteKind::BackupNotMade));
    EXPECT_TRUE(result.HasNoteToShow());
    EXPECT_FALSE(result.backupReplaced);
    EXPECT_NE(result.Message().find("was not backed up"), std::string::npos) << result.Message();
    EXPECT_EQ(ReadFile(dir / kConfigFileName), Rendered(record));
    EXPECT_EQ(ReadFile(dir / kBackupFileName), kOlderBackup);
    // Only the two names remain: no temporary file survives the save.
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{kConfigFileName, kBackupFileName}));
}

// An empty directory: the save succeeds, and the NoConfigToBackUp note is kept but marked as
// nothing to show.
TEST(Backup, NoEarlierFileIsNoFailureAndNothingToShow) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_EQ(result.failureKind, SaveFailureKind::None);
    EXPECT_TRUE(result.HasNote(SaveNoteKind::NoConfigToBackUp));
    EXPECT_FALSE(result.HasNoteToShow());
    EXPECT_FALSE(result.backupReplaced);
}

// The backup takes the old config's bytes, replacing the earlier backup, and no note is shown.
TEST(Backup, MadeBeforeTheFileIsReplaced) {
    TempDir dir;
    WriteFile(dir / kConfigFileName, kOldConfig);
    WriteFile(dir / kBackupFileName, kOlderBackup);
    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.backupReplaced);
    EXPECT_FALSE(result.HasNoteToShow()) << result.Message();
    EXPECT_EQ(ReadFile(dir / kBackupFileName), kOldConfig);
}

// ---- Owner, group and permission bits ----

#ifndef _WIN32

struct Ownership {
    // The uid, the gid and the low 12 mode bits: the permission bits plus setuid, setgid and
    // sticky.
    uid_t owner;
    gid_t group;
    unsigned mode;
};

Ownership OwnershipOf(const fs::path& file) {
    // If stat fails, this returns ids of -1 and mode 0, which match no expected value used here,
    // so a missing file fails its checks.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return {static_cast<uid_t>(-1), static_cast<gid_t>(-1), 0};
    // 07777 strips the file-type bits, so a regular file whose st_mode is 0100640 gives 0640.
    return {status.st_uid, status.st_gid, static_cast<unsigned>(status.st_mode & 07777)};
}

void ExpectOwnership(const fs::path& file, const Ownership& expected) {
    Ownership actual = OwnershipOf(file);
    EXPECT_EQ(actual.owner, expected.owner) << file;
    EXPECT_EQ(actual.group, expected.group) << file;
    EXPECT_EQ(actual.mode, expected.mode) << file;
}

void GiveAway(const fs::path& file, const Ownership& to) {
    // An ASSERT inside a void helper returns only from the helper, so the calling test goes on
    // after a failure here.
    ASSERT_EQ(::chown(file.c_str(), to.owner, to.group), 0) << file;
    ASSERT_EQ(::chmod(file.c_str(), to.mode), 0) << file;  // after chown, which clears set-id bits
}

struct OwnerCase {
    const char* label;
    Ownership old;
};

void PrintTo(const OwnerCase& c, std::ostream* out) {
    *out << c.label;
}

// Root may give files to anyone; an ordinary user only to itself.
class OwnerAndMode : public ::testing::TestWithParam<OwnerCase> {
protected:
    // chown to another owner needs root, so every case is skipped for other users.
    void SetUp() override {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can lay down files of other owners";
    }
};

// The old config is given to the case's owner. The earlier backup goes to a different owner with
// 0666, so a passing backup must take the old config's ownership, not keep its own.
TEST_P(OwnerAndMode, NewFileAndBackupKeepTheOldFiles) {
    const Ownership& old = GetParam().old;
    TempDir dir;
    WriteFile(dir / kConfigFileName, kOldConfig);
    GiveAway(dir / kConfigFileName, old);
    WriteFile(dir / kBackupFileName, kOlderBackup);
    GiveAway(dir / kBackupFileName, {1234, 1234, 0666});  // an earlier backup of another owner
    SettingsRecord record = Loaded(dir.path());

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    // Running as root, keeping the owner is expected to succeed, so no note.
    EXPECT_FALSE(result.HasNote(SaveNoteKind::OwnerNotKept)) << result.Message();
    EXPECT_EQ(ReadFile(dir / kConfigFileName), Rendered(record));
    EXPECT_EQ(ReadFile(dir / kBackupFileName), kOldConfig);
    ExpectOwnership(dir / kConfigFileName, old);
    // The backup now carries the old config's owner, group and bits, not 1234/1234/0666.
    ExpectOwnership(dir / kBackupFileName, old);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Owners, OwnerAndMode,
    ::testing::Values(OwnerCase{"RootOnly",            {0,     0,     0600}},
                      OwnerCase{"Nobody",              {65534, 65534, 0640}},
                      OwnerCase{"IdsWithoutNames",     {4242,  4343,  0644}},
                      OwnerCase{"SetIdBitsAfterOwner", {4242,  4343,  06750}}),
    CaseLabel());
// clang-format on

TEST(OwnerAndModeThroughALink, TheLinkedFileKeepsItsOwnerAndTheLinkStays) {
    // The config is reached through a relative link into a sibling directory, and the owned file
    // is the link's target.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can lay down files of other owners";
    TempDir dir;
    fs::create_directory(dir / "server");
    fs::create_directory(dir / "elsewhere");
    WriteFile(dir / "elsewhere" / "real.conf", kOldConfig);
    const Ownership old{4242, 4343, 0640};
    GiveAway(dir / "elsewhere" / "real.conf", old);
    fs::create_symlink("../elsewhere/real.conf", dir / "server" / kConfigFileName);
    SettingsRecord record = Loaded(dir / "server");

    SaveResult result = SaveConfig(dir / "server", record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    // The link is still a link: the save wrote through to the target and did not replace the link
    // with a plain file.
    EXPECT_TRUE(fs::is_symlink(dir / "server" / kConfigFileName));
    EXPECT_EQ(ReadFile(dir / "elsewhere" / "real.conf"), Rendered(record));
    ExpectOwnership(dir / "elsewhere" / "real.conf", old);
    // The backup lands beside the link, in server, yet takes the target's ownership.
    ExpectOwnership(dir / "server" / kBackupFileName, old);
}

// An ordinary user may not give files away: the save goes through, its
// files are the user's own with the old bits, and notes say so.
TEST(OwnerNotKept, AnOrdinaryUsersSaveIsANoteNotAFailure) {
    // Runs the save in a helper process as user 65534 through setpriv. A probe runs first, and if
    // the helper cannot start or reports another uid, the test is skipped rather than failed.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can lay down a file of another owner for the user to save";
    constexpr uid_t kNobody = 65534;
    testing::HelperOptions options;
    options.runThrough = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    testing::HelperRun probe = testing::RunSaveHelper({"whoami"}, options);
    if (!probe.started || probe.Value("uid") != std::to_string(kNobody))
        GTEST_SKIP() << "cannot run the save helper as user 65534 through setpriv: "
                     << probe.output;

    TempDir root;
    const fs::path dir = root / "server";
    fs::create_directory(dir);
    WriteFile(dir / kConfigFileName, kOldConfig);
    WriteFile(dir / kBackupFileName, kOlderBackup);
    // The expected bytes are computed as root before ownership changes, with no big list.
    const std::string expected = Rendered(testing::EditedRecord(dir, std::string()));
    // User 65534 is given the temporary root, the server directory and the earlier backup. The
    // config stays root's with 0644, so the user can read it but cannot give the new file to root.
    for (const fs::path& path : {root.path(), dir, dir / kBackupFileName})
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0) << path;
    GiveAway(dir / kConfigFileName, {0, 0, 0644});  // root's, readable by all

    testing::HelperRun save = testing::RunSaveHelper({"save", dir.string()}, options);
    ASSERT_EQ(save.Value("saved"), "yes") << save.output;
    // A note line starts with the kind's integer value, a space, the errno and a space, so this
    // prefix must match how the helper prints notes.
    const std::string ownerNote = std::to_string(static_cast<int>(SaveNoteKind::OwnerNotKept)) +
                                  " " + std::to_string(EPERM) + " ";
    int notes = 0;
    for (const std::string& note : save.Values("note"))
        notes += note.rfind(ownerNote, 0) == 0;
    EXPECT_EQ(notes, 2) << save.output;  // the new file's and the backup's
    EXPECT_NE(save.Value("message").find("owner and group"), std::string::npos) << save.output;
    EXPECT_EQ(save.Value("message").find(kTemporaryFileMarker), std::string::npos) << save.output;

    EXPECT_EQ(ReadFile(dir / kConfigFileName), expected);
    EXPECT_EQ(ReadFile(dir / kBackupFileName), kOldConfig);
    // Both files end up owned by user 65534 with the old config's 0644: the owner was not kept,
    // but the bits were.
    ExpectOwnership(dir / kConfigFileName, {kNobody, kNobody, 0644});
    ExpectOwnership(dir / kBackupFileName, {kNobody, kNobody, 0644});
}

#endif  // _WIN32

}  // namespace
}  // namespace corvale
