// Saving to real files: the backup, the files left afterwards, permission
// bits and links, refused saves, and every failure path of the save. Mode
// bits, links and tmpfs mounts are POSIX matters; the rest runs everywhere.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "document/reader.h"
#include "document/writer.h"
#include "tests/support/case_names.h"
#include "tests/support/document_helpers.h"
#include "tests/support/fault_file_ops.h"
#include "tests/support/file_checks.h"
#include "tests/support/test_files.h"
#ifndef _WIN32
#include "tests/support/scoped_tmpfs.h"
#endif

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::CaseLabel;
using testing::FaultFileOps;
using testing::kOldConfig;
using testing::kOlderBackup;
using testing::Listing;
using testing::Loaded;
using testing::ModeNotFollowingLinks;
using testing::OpCall;
using testing::OpKind;
using testing::ReadFile;
using testing::Rendered;
using testing::Snapshot;
using testing::SystemError;
using testing::TempDir;
using testing::WriteFile;

TEST(Save, WithoutConfigWritesANewOneAndLeavesTheBackupAlone) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.HasNote(SaveNoteKind::NoConfigToBackUp));
    EXPECT_NE(result.Message().find("no sshd2_config to back up"), std::string::npos);
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"sshd2_config"});
    EXPECT_EQ(ReadFile(dir / "sshd2_config"), testing::SavedDefaults());

    fs::remove(dir / "sshd2_config");
    WriteFile(dir / "sshd2_config_backup", kOlderBackup);
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    // The earlier backup must survive byte for byte. The first save's file was removed, so this
    // save again has no sshd2_config to back up, and a save that backed up anyway would overwrite
    // it.
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), kOlderBackup);
}

// The embedded NUL would end a plain C-string constructor early. The instantiation builds the
// string from sizeof minus one, keeping every byte except the array's own terminator.
const char kRawBytes[] = "Port 1\r\n\0\xff\r\rx\n\x1a no line end";

// One starting sshd2_config for the Backup suite: a label for test names and the exact bytes
// written before the save.
struct PreviousFile {
    const char* label;
    std::string bytes;
};

// Google Test calls this to print a failing parameter, so output shows the label instead of up to
// 3 MiB of bytes.
void PrintTo(const PreviousFile& c, std::ostream* os) {
    *os << c.label;
}

class Backup : public ::testing::TestWithParam<PreviousFile> {};

TEST_P(Backup, IsAByteExactCopyOfThePreviousFile) {
    TempDir dir;
    const std::string& previous = GetParam().bytes;
    WriteFile(dir / "sshd2_config", previous);
    // A differing older backup is laid down first, so the test proves the save replaces it rather
    // than keeping whatever was there.
    WriteFile(dir / "sshd2_config_backup", kOlderBackup);
    SettingsRecord record = Loaded(dir.path());
    // Worked out from the loaded record before saving, without touching files, so the saved file
    // can be compared against it.
    std::string expected = Rendered(record);

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    // An ordinary backup-and-replace produces no notes at all, not even informational ones.
    EXPECT_TRUE(result.notes.empty()) << result.Message();
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), previous);
    EXPECT_EQ(ReadFile(dir / "sshd2_config"), expected);
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"sshd2_config", "sshd2_config_backup"}));
}

// Large is 3 << 20 = 3,145,728 bytes. Empty checks that a zero-length previous file still yields a
// zero-length backup rather than no backup.
INSTANTIATE_TEST_SUITE_P(
    Files, Backup,
    ::testing::Values(PreviousFile{"Empty", std::string()},
                      PreviousFile{"RawBytes", std::string(kRawBytes, sizeof kRawBytes - 1)},
                      PreviousFile{"Large", std::string(3 << 20, 'x')}),
    CaseLabel());

TEST(Save, RemovesTheScratchFileAndLeftoversOfAStoppedSave) {
    TempDir dir;
    WriteFile(dir / "sshd2_config", kOldConfig);
    // An unrelated file that the planted template link points at; its bytes must be unchanged
    // after the save.
    WriteFile(dir / "victim", "must stay");
#ifndef _WIN32
    // A planted link must not lead the scratch file's writing elsewhere.
    fs::create_symlink(dir / "victim", dir / "sshd2_config_template");
#endif
    // Leftover temporaries of the pattern name, ".corvale-tmp.", then six characters. Both this
    // one and the backup's must be gone afterwards.
    WriteFile(dir / "sshd2_config.corvale-tmp.a1b2c3", "half a file");
    WriteFile(dir / "sshd2_config_backup.corvale-tmp.zzzzzz", "half a backup");
    // Not of our pattern: kept.
    WriteFile(dir / "sshd2_config.corvale-tmp.toolong", "x");
    // An unrelated name in the same directory, which cleanup must keep.
    WriteFile(dir / "notes.txt", "x");

    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    // The template link and both six-character leftovers are gone. The seven-character "toolong"
    // name and the unrelated files remain.
    EXPECT_EQ(Listing(dir.path()),
              (std::set<std::string>{"sshd2_config", "sshd2_config_backup", "victim",
                                     "sshd2_config.corvale-tmp.toolong", "notes.txt"}));
    // Proves that writing the scratch file went to a new file of its own, not through the link
    // into its target.
    EXPECT_EQ(ReadFile(dir / "victim"), "must stay");
}

#ifndef _WIN32
class Permissions : public ::testing::TestWithParam<mode_t> {};

// A new config that copied its bytes but not its mode would fail here, as would a backup that got
// the umask's default.
TEST_P(Permissions, NewFileAndBackupKeepTheOldFilesBits) {
    TempDir dir;
    WriteFile(dir / "sshd2_config", kOldConfig);
    // Setting the mode directly here, rather than through the file's creation, keeps the process
    // umask from altering the bits. With 0444 the old file is read-only, and the save must still
    // succeed.
    ASSERT_EQ(::chmod((dir / "sshd2_config").c_str(), GetParam()), 0);
    SettingsRecord record = Loaded(dir.path());
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    // Reads the mode of the directory entry itself, so a link in the way would not pass for the
    // file.
    EXPECT_EQ(ModeNotFollowingLinks(dir / "sshd2_config"), GetParam());
    EXPECT_EQ(ModeNotFollowingLinks(dir / "sshd2_config_backup"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, Permissions, ::testing::Values(0600, 0640, 0604, 0444),
                         [](const auto& info) {
                             // "Mode" plus four octal digits and the terminator is 9 characters,
                             // e.g. 0640 gives "Mode0640", within the 16 available.
                             char name[16];
                             std::snprintf(name, sizeof name, "Mode%04o",
                                           static_cast<unsigned>(info.param));
                             return std::string(name);
                         });

// With no old file there are no bits to copy, so the result depends only on what the save requests
// and the umask.
TEST(Save, FirstFileIsAnOrdinaryReadableWritableFile) {
    TempDir dir;
    // umask returns the previous mask, which is restored once the save is done so later tests see
    // the usual mask.
    mode_t mask = ::umask(022);
    SettingsRecord record = Loaded(dir.path());
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    ::umask(mask);
    // Under umask 022 the first file must come out 0644: read and write for the owner, read for
    // everyone else.
    EXPECT_EQ(ModeNotFollowingLinks(dir / "sshd2_config"), 0644u);
}

TEST(Save, SymlinkedConfigStaysALinkAndItsTargetIsReplaced) {
    TempDir dir;
    fs::create_directory(dir / "server");
    fs::create_directory(dir / "elsewhere");
    WriteFile(dir / "elsewhere" / "real.conf", kOldConfig);
    // The link is relative, so the save must resolve it against the link's own directory, not the
    // working directory.
    fs::create_symlink("../elsewhere/real.conf", dir / "server" / "sshd2_config");
    // A leftover beside the link's target; the listing at the end shows that cleanup also looks in
    // the target's directory under the target's name.
    WriteFile(dir / "elsewhere" / "real.conf.corvale-tmp.q1w2e3", "left by a stopped save");

    SettingsRecord record = Loaded(dir / "server");
    std::string expected = Rendered(record);
    SaveResult result = SaveConfig(dir / "server", record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();

    ASSERT_TRUE(fs::is_symlink(dir / "server" / "sshd2_config"));
    // Compares the link's literal text, so a save that rewrote the link, even to an equivalent
    // absolute path, fails.
    EXPECT_EQ(fs::read_symlink(dir / "server" / "sshd2_config"), "../elsewhere/real.conf");
    EXPECT_EQ(ReadFile(dir / "elsewhere" / "real.conf"), expected);
    // The backup sits next to the link, in the directory saved to, and holds the target's old
    // contents.
    EXPECT_EQ(ReadFile(dir / "server" / "sshd2_config_backup"), kOldConfig);
    EXPECT_EQ(Listing(dir / "server"),
              (std::set<std::string>{"sshd2_config", "sshd2_config_backup"}));
    EXPECT_EQ(Listing(dir / "elsewhere"), std::set<std::string>{"real.conf"});
}
#endif

// One value that must make the save refuse: `set` plants a line break in one setting, and `key` is
// the setting name the failure must report.
struct RefusalCase {
    const char* label;
    // A plain function pointer; the captureless lambdas in the instantiation convert to it.
    void (*set)(SettingsRecord&);
    const char* key;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.label;
}

class Refusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusal, LineBreakInAValueTouchesNoFileAndNamesTheSetting) {
    TempDir dir;
    WriteFile(dir / "sshd2_config", kOldConfig);
    WriteFile(dir / "sshd2_config_backup", kOlderBackup);
    // The stale template and temporary are part of the snapshot. A refused save must not even
    // clear them, so the values are checked before any file is touched.
    WriteFile(dir / "sshd2_config_template", "stale");
    WriteFile(dir / "sshd2_config.corvale-tmp.a1b2c3", "stale");
    auto before = Snapshot(dir.path());
    SettingsRecord record = Loaded(dir.path());
    // Every case also puts a line break into DenyUsers. That is a list setting, whose breaks
    // become separators, so it must neither be refused nor be named instead of the case's key.
    record.userRestrictions.m_strDenyUsers = "a\nb";
    GetParam().set(record);

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    // failure is dereferenced without a check; it is set whenever Succeeded() is false.
    EXPECT_EQ(result.failure->step, SaveStep::CheckValues);
    EXPECT_EQ(result.failure->setting, GetParam().key);
    // The message quotes the setting's name, as in "Port" with the quote marks around it.
    EXPECT_NE(result.Message().find(std::string("\"") + GetParam().key + "\""), std::string::npos)
        << result.Message();
    EXPECT_EQ(Snapshot(dir.path()), before);
    // A refused save leaves the record as given; the successful save below shows that otherwise
    // list values are rewritten in place.
    EXPECT_EQ(record.userRestrictions.m_strDenyUsers, "a\nb");  // the record too
}

// The BannerPath case's label differs from its key: the failure names the setting as it appears in
// the file, BannerMessageFile.
INSTANTIATE_TEST_SUITE_P(
    Values, Refusal,
    ::testing::Values(
        RefusalCase{"Port",
                    [](SettingsRecord& r) { r.network.m_strPort = "22\r\nPermitRootLogin yes"; },
                    "Port"},
        RefusalCase{"Ciphers", [](SettingsRecord& r) { r.crypto.m_strCiphers = "a\nb"; },
                    "Ciphers"},
        RefusalCase{"BannerPath",
                    [](SettingsRecord& r) { r.general.m_strBannerMessageFile = "a\nb"; },
                    "BannerMessageFile"}),
    CaseLabel());

TEST(Save, ListLineBreaksBecomeSeparatorsInTheFile) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    // CRLF, a lone LF and an empty line between entries all collapse, giving "alice,bob,carol"
    // with no empty entry.
    record.userRestrictions.m_strAllowUsers = "alice\r\nbob\n\ncarol";
    // A value of line breaks only becomes empty, and an empty setting is written commented out
    // with nothing after its name.
    record.hostRestrictions.m_strDenyHosts = "\r\n";
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    std::string saved = ReadFile(dir / "sshd2_config");
    EXPECT_NE(saved.find("\r\n        AllowUsers                      alice,bob,carol\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("\r\n#        DenyHosts                       \r\n"), std::string::npos);
    // Pins the file's length in lines, so no line break from a value slipped into the file as an
    // extra line.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 106);
    // The successful save writes the separator form back into the record it was given.
    EXPECT_EQ(record.userRestrictions.m_strAllowUsers, "alice,bob,carol");
}

// The second input gathers edge cases: doubled and unbalanced quotes, lone carriage returns, empty
// list entries, an impossible address, and no final line end.
TEST(Save, RoundTripThroughFilesGivesTheSameBytes) {
    const std::string inputs[] = {
        kOldConfig,
        "HostKeyFile \"\"x\"\"\nBannerMessageFile \"\nsubsystem-sftp \" C:\\a \"\n"
        "AllowUsers a\rb\r\r c\r\nDenyHosts ,\r,x\nListenAddress 300.1.2.3.4\n"
        "EventLogFilter INFORMATION\nMACs a^b^c",
    };
    // Each input gets a fresh directory, so a backup from the previous input cannot leak into the
    // checks.
    for (const std::string& input : inputs) {
        TempDir dir;
        WriteFile(dir / "sshd2_config", input);
        SettingsRecord first = Loaded(dir.path());
        ASSERT_TRUE(SaveConfig(dir.path(), first).Succeeded());
        std::string saved = ReadFile(dir / "sshd2_config");
        SettingsRecord second = Loaded(dir.path());
        ASSERT_TRUE(SaveConfig(dir.path(), second).Succeeded());
        // One load and save must already reach a fixed point: loading the saved file and saving
        // again changes no byte.
        EXPECT_EQ(ReadFile(dir / "sshd2_config"), saved);
        // The second save backs up the first save's output exactly.
        EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), saved);
    }
}

// A directory named sshd2_config is found and reported before any backup or cleanup.
TEST(Save, ConfigThatIsNotAFileIsLeftAlone) {
    TempDir dir;
    fs::create_directory(dir / "sshd2_config");
    WriteFile(dir / "sshd2_config.corvale-tmp.a1b2c3", "stale");
    auto before = Snapshot(dir.path());
    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    // Failing at FindFiles, before cleanup, is why the stale temporary above is still in the
    // snapshot.
    EXPECT_EQ(result.failure->step, SaveStep::FindFiles);
    EXPECT_EQ(result.failure->errorCode, EISDIR);
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// ---- A real file system that is full or read-only ----

#ifndef _WIN32

// A small tmpfs mounted on a fresh directory; needs the right to mount.
class SmallFileSystem : public ::testing::Test {
protected:
    // Without the right to mount, these tests are skipped rather than failed; Problem() says what
    // went wrong.
    void SetUp() override {
        if (!m_dir.Mounted())
            GTEST_SKIP() << m_dir.Problem();
    }
    // MakeReadOnly reports an empty string on success and a description otherwise.
    void MakeReadOnly() { ASSERT_EQ(m_dir.MakeReadOnly(), ""); }

    // 64 << 10 = 65,536 bytes of file system.
    testing::ScopedTmpfs m_dir{64 << 10};
};

TEST_F(SmallFileSystem, FullDiskLeavesEverythingAsItWas) {
    WriteFile(m_dir / "sshd2_config", kOldConfig);
    WriteFile(m_dir / "sshd2_config_backup", kOlderBackup);
    SettingsRecord record = Loaded(m_dir.path());
    // 128 << 10 = 131,072 bytes, so the rendered file cannot fit however little else is stored.
    record.userRestrictions.m_strAllowUsers = std::string(128 << 10, 'u');  // twice the disk

    SaveResult result = SaveConfig(m_dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    // The failure comes while writing the new config, before the backup is touched; that is why
    // the older backup survives below.
    EXPECT_EQ(result.failure->step, SaveStep::WriteConfig);
    EXPECT_EQ(result.failure->errorCode, ENOSPC);
    EXPECT_EQ(ReadFile(m_dir / "sshd2_config"), kOldConfig);
    // The listing also shows that the partly written temporary was removed after the failure.
    EXPECT_EQ(ReadFile(m_dir / "sshd2_config_backup"), kOlderBackup);
    EXPECT_EQ(Listing(m_dir.path()),
              (std::set<std::string>{"sshd2_config", "sshd2_config_backup"}));
}

TEST_F(SmallFileSystem, ReadOnlyDirectoryFailsBeforeAnythingChanges) {
    WriteFile(m_dir / "sshd2_config", kOldConfig);
    MakeReadOnly();
    SettingsRecord record = Loaded(m_dir.path());

    SaveResult result = SaveConfig(m_dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    // No step is checked here: only the read-only error itself and that nothing changed.
    EXPECT_EQ(result.failure->errorCode, EROFS);
    // The message carries the system's text for the error, as std::strerror gives it.
    EXPECT_NE(result.Message().find(std::strerror(EROFS)), std::string::npos);
    EXPECT_EQ(ReadFile(m_dir / "sshd2_config"), kOldConfig);
    EXPECT_EQ(Listing(m_dir.path()), std::set<std::string>{"sshd2_config"});
}
#endif

// ---- Failures produced through the file operations ----

// One operation made to fail: the `occurrence`-th of its kind on `file`, a
// file name, a name prefix ending in "." (temporary files), or "DIR" for the
// directory saved to.
struct Fault {
    // The kind of operation to fail, compared with each recorded OpCall's kind.
    OpKind kind;
    // Matched against the OpCall path as described above; a prefix form matches only names that
    // start with it.
    const char* file;
    // An errno-style number, turned into the returned error by SystemError.
    int error;
    // Only calls that match both kind and file count toward this; 2 fails the second matching
    // call.
    int occurrence = 1;
};

// Sets `ops` to fail the operation `fault` names, and only that; `fired`
// tells whether it was reached.
void Inject(FaultFileOps& ops, const Fault& fault, const fs::path& directory, bool& fired) {
    // Copied into a string, because the hook outlives this function and is called during the save.
    const std::string file = fault.file;
    // Captured by value for the same reason. Only `fired` is held by reference, so the caller's
    // bool must outlive the save.
    auto matches = [file, directory](const fs::path& path) {
        // The directory is compared as a whole path, not by name.
        if (file == "DIR")
            return path == directory;
        std::string name = path.filename().string();
        // rfind at position 0 is a prefix test. "sshd2_config.corvale-tmp." matches
        // "sshd2_config.corvale-tmp.a1b2c3" but neither "sshd2_config" nor the backup's
        // temporaries.
        return name == file || (file.back() == '.' && name.rfind(file, 0) == 0);
    };
    // `mutable` lets the hook's own copy of `left` count down across calls.
    ops.hook = [fault, matches, &fired, left = fault.occurrence](
                   int, const OpCall& call) mutable -> std::error_code {
        // Short-circuiting means --left runs only for matching calls. With occurrence 2, the first
        // match takes left from 2 to 1 and passes, and the second takes it to 0 and fails. Once
        // fired, every later call passes.
        if (fired || call.kind != fault.kind || !matches(call.path) || --left > 0)
            return {};
        // Recorded so the test can tell an injected failure from a case whose operation was never
        // reached.
        fired = true;
        return SystemError(fault.error);
    };
}

// With in-kernel copying refused, the backup must still come out whole and without any note.
TEST(Save, BackupIsCopiedThroughABufferWhereTheKernelCannot) {
    TempDir dir;
    std::string previous(3 << 20, 'p');  // more than one buffer
    // A distinct tail, so a copy cut short at a buffer boundary shows up as a missing "end".
    previous += "end";
    WriteFile(dir / "sshd2_config", previous);
    SettingsRecord record = Loaded(dir.path());
    FaultFileOps ops;
    // Makes the first CopyRange fail with a cross-device error, which the save answers by copying
    // through its own buffer.
    ops.noCopyRange = true;
    SaveResult result = SaveConfig(dir.path(), record, ops);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.notes.empty()) << result.Message();
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), previous);
}

// What sshd2_config_backup holds once the faulted save is over: the older backup, or a copy of the
// config as it was before the save.
enum class BackupAfter { Untouched, HoldsOldConfig };

// One row of kFaults: the operation to fail and everything the save must then report and leave
// behind.
struct FaultCase {
    const char* label;
    Fault fault;
    bool buffered;  // no in-kernel copy: the backup goes through a buffer
    bool saved;     // the new sshd2_config is in place
    SaveStep step;  // of the failure, or of the note
    // The operation the report names, which can differ in kind from the OpKind failed: a failed
    // Replace reports Rename, a failed SyncDirectory reports Flush.
    FileOperation operation;
    SaveNoteKind note;  // when saved: the note that tells
    BackupAfter backup;
    bool leavesFile;  // a temporary or scratch file stays behind
};

// Both prefixes end in '.', so Inject matches them against every temporary name of that file.
constexpr const char* kConfigTemporary = "sshd2_config.corvale-tmp.";
constexpr const char* kBackupTemporary = "sshd2_config_backup.corvale-tmp.";
// An exact name, so with occurrence 2 a case reaches the template's second open or remove.
constexpr const char* kTemplate = "sshd2_config_template";
constexpr SaveNoteKind kNoNote = SaveNoteKind::NoConfigToBackUp;  // unused when failed

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.label;
}

class SaveFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(SaveFault, LeavesTheConfigWholeAndReportsTheStep) {
    const FaultCase& c = GetParam();
    TempDir dir;
    WriteFile(dir / "sshd2_config", kOldConfig);
    WriteFile(dir / "sshd2_config_backup", kOlderBackup);
    SettingsRecord record = Loaded(dir.path());
    // Makes the new config differ from the old one, so whether the save took effect is visible in
    // the file.
    record.network.m_strPort = "2222";
    std::string expected = Rendered(record);

    FaultFileOps ops;
    ops.noCopyRange = c.buffered;
    bool fired = false;
    // Sets the hook before the save; `fired` lives on this test's stack for the whole save.
    Inject(ops, c.fault, dir.path(), fired);
    SaveResult result = SaveConfig(dir.path(), record, ops);
    // A row whose fault is never reached would otherwise pass while testing nothing.
    ASSERT_TRUE(fired) << "the fault was never reached";

    const SaveProblem* problem = nullptr;
    // A saved case means the fault only produced a note; the note's problem carries the step and
    // error to check.
    if (c.saved) {
        ASSERT_TRUE(result.Succeeded()) << result.Message();
        ASSERT_TRUE(result.HasNote(c.note)) << result.Message();
        // If several notes share the kind, the last one is checked.
        for (const SaveNote& note : result.notes)
            if (note.kind == c.note)
                problem = &note.problem;
        EXPECT_EQ(ReadFile(dir / "sshd2_config"), expected);
    } else {
        ASSERT_FALSE(result.Succeeded());
        // Here the failure itself is the problem to check.
        problem = &*result.failure;
        EXPECT_EQ(ReadFile(dir / "sshd2_config"), kOldConfig);
        EXPECT_NE(result.Message().find("not saved"), std::string::npos);
        // Whatever stops the backup of an existing file stops the save.
        bool backupStep = c.step == SaveStep::ReadConfig || c.step == SaveStep::WriteBackup;
        // The failure kind tells a failed backup apart from other file failures, judged by the
        // step alone.
        EXPECT_EQ(result.failureKind,
                  backupStep ? SaveFailureKind::BackupFailed : SaveFailureKind::FileOperation);
    }
    const int error = c.fault.error;
    EXPECT_EQ(problem->step, c.step);
    EXPECT_EQ(problem->operation, c.operation);
    EXPECT_EQ(problem->errorCode, error);
    EXPECT_EQ(problem->reason, std::strerror(error));
    EXPECT_NE(result.Message().find(std::strerror(error)), std::string::npos) << result.Message();
    // kCopy rows show the backup was already replaced when the fault struck; kOld rows show it was
    // not.
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"),
              c.backup == BackupAfter::Untouched ? kOlderBackup : kOldConfig);

    // Whatever remains besides the two real files must be temporaries or the template, present
    // exactly when the row says one stays.
    std::set<std::string> left = Listing(dir.path());
    left.erase("sshd2_config");
    left.erase("sshd2_config_backup");
    EXPECT_EQ(left.empty(), !c.leavesFile) << ::testing::PrintToString(left);

    // Whatever was left, the next save clears up.
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    // A plain save without faults must remove anything the faulted one left, such as the unremoved
    // template.
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"sshd2_config", "sshd2_config_backup"}));
}

using K = OpKind;
using S = SaveStep;
using F = FileOperation;
using N = SaveNoteKind;
// In the table, only ConfigRenameFails among the failed rows has kCopy. The backup is thus
// replaced after the new config's temporary is written and before that temporary is renamed into
// place.
constexpr auto kOld = BackupAfter::Untouched;
// StaleTemplateNotRemovable fails the first Remove of the template even though none exists here,
// so the save tries that removal every time.
constexpr auto kCopy = BackupAfter::HoldsOldConfig;

// clang-format off
const FaultCase kFaults[] = {
    // label                      fault: kind, file, error[, occurrence]        buffered saved  step                operation          note                    backup leaves
    {"ConfigDiskFull",            {K::Write, kConfigTemporary, ENOSPC},         false,   false, S::WriteConfig,     F::Write,          kNoNote,                kOld,  false},
    {"ConfigFlushFails",          {K::Flush, kConfigTemporary, EIO},            false,   false, S::WriteConfig,     F::Flush,          kNoNote,                kOld,  false},
    {"ConfigCloseFails",          {K::Close, kConfigTemporary, EIO},            false,   false, S::WriteConfig,     F::Close,          kNoNote,                kOld,  false},
    {"ConfigModeNotSet",          {K::SetPermissions, kConfigTemporary, EPERM}, false,   false, S::WriteConfig,     F::SetPermissions, kNoNote,                kOld,  false},
    {"ConfigTemporaryNotCreated", {K::Open, kConfigTemporary, EROFS},           false,   false, S::WriteConfig,     F::Open,           kNoNote,                kOld,  false},
    {"ConfigRenameFails",         {K::Replace, "sshd2_config", EBUSY},          false,   false, S::WriteConfig,     F::Rename,         kNoNote,                kCopy, false},
    {"ConfigNotInspected",        {K::Inspect, "sshd2_config", EACCES},         false,   false, S::FindFiles,       F::Inspect,        kNoNote,                kOld,  false},
    {"StaleTemplateNotRemovable", {K::Remove, kTemplate, EACCES},               false,   false, S::WriteTemplate,   F::Remove,         kNoNote,                kOld,  false},
    {"TemplateNotCreated",        {K::Open, kTemplate, EACCES},                 false,   false, S::WriteTemplate,   F::Open,           kNoNote,                kOld,  false},
    {"TemplateDiskFull",          {K::Write, kTemplate, ENOSPC},                false,   false, S::WriteTemplate,   F::Write,          kNoNote,                kOld,  false},
    {"TemplateCloseFails",        {K::Close, kTemplate, EIO},                   false,   false, S::WriteTemplate,   F::Close,          kNoNote,                kOld,  false},
    {"TemplateNotReopened",       {K::Open, kTemplate, EMFILE, 2},              false,   false, S::ReadTemplate,    F::Open,           kNoNote,                kOld,  false},
    {"TemplateReadFails",         {K::Read, kTemplate, EIO},                    false,   false, S::ReadTemplate,    F::Read,           kNoNote,                kOld,  false},
    {"TemplateNotRemoved",        {K::Remove, kTemplate, EBUSY, 2},             false,   true,  S::RemoveTemplate,  F::Remove,         N::TemplateNotRemoved,  kCopy, true},
    {"OldConfigNotOpened",        {K::Open, "sshd2_config", EACCES},            false,   false, S::ReadConfig,      F::Open,           kNoNote,                kOld,  false},
    {"OldConfigCloseFails",       {K::Close, "sshd2_config", EIO},              false,   false, S::ReadConfig,      F::Close,          kNoNote,                kOld,  false},
    {"BackupDiskFull",            {K::CopyRange, kBackupTemporary, ENOSPC},     false,   false, S::WriteBackup,     F::Copy,           kNoNote,                kOld,  false},
    {"OldConfigReadFails",        {K::Read, "sshd2_config", EIO},               true,    false, S::ReadConfig,      F::Read,           kNoNote,                kOld,  false},
    {"BackupBufferedDiskFull",    {K::Write, kBackupTemporary, ENOSPC},         true,    false, S::WriteBackup,     F::Write,          kNoNote,                kOld,  false},
    {"BackupModeNotSet",          {K::SetPermissions, kBackupTemporary, EPERM}, false,   false, S::WriteBackup,     F::SetPermissions, kNoNote,                kOld,  false},
    {"BackupFlushFails",          {K::Flush, kBackupTemporary, EIO},            false,   false, S::WriteBackup,     F::Flush,          kNoNote,                kOld,  false},
    {"BackupRenameFails",         {K::Replace, "sshd2_config_backup", EXDEV},   false,   false, S::WriteBackup,     F::Rename,         kNoNote,                kOld,  false},
    {"ConfigOwnerNotKept",        {K::SetOwner, kConfigTemporary, EPERM},       false,   true,  S::WriteConfig,     F::SetOwner,       N::OwnerNotKept,        kCopy, false},
    {"BackupOwnerNotKept",        {K::SetOwner, kBackupTemporary, EPERM},       false,   true,  S::WriteBackup,     F::SetOwner,       N::OwnerNotKept,        kCopy, false},
    {"DirectoryNotFlushed",       {K::SyncDirectory, "DIR", EIO},               false,   true,  S::FlushDirectory,  F::Flush,          N::DirectoryNotFlushed, kCopy, false},
    {"LeftoversNotListed",        {K::List, "DIR", EACCES},                     false,   true,  S::RemoveLeftovers, F::List,           N::LeftoverNotRemoved,  kCopy, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Faults, SaveFault, ::testing::ValuesIn(kFaults), CaseLabel());

}  // namespace
}  // namespace corvale
