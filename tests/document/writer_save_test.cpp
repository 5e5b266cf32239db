// Saving to real files: the backup, the files left afterwards, permission
// bits and links, refused saves, and every failure path of the save.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"
#include "tests/support/scoped_tmpfs.h"
#include "tests/support/test_files.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::set<std::string> Listing(const fs::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

std::map<std::string, std::string> Snapshot(const fs::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(directory))
        files[entry.path().filename().string()] =
            entry.is_symlink()     ? "-> " + fs::read_symlink(entry.path()).string()
            : entry.is_directory() ? std::string("(directory)")
                                   : ReadFile(entry.path());
    return files;
}

mode_t ModeOf(const fs::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return info.st_mode & 07777;
}

SettingsRecord Loaded(const fs::path& directory) {
    SettingsRecord record;
    RunLoadSequence(directory, record);
    return record;
}

// What saving this record writes, worked out without touching files.
std::string Rendered(SettingsRecord record) {
    return SubstitutePlaceholders(TemplateText(), record);
}

std::string Golden() {
    return ReadFile(fs::path(__FILE__).parent_path() / "fixtures" / "defaults_saved.sshd2_config");
}

const std::string kOldConfig = "Port 2200\r\nAllowUsers alice\r\nsome line of its own\r\n";
const std::string kOlderBackup = "the backup of an earlier save\r\n";

TEST(Save, WithoutConfigWritesANewOneAndLeavesTheBackupAlone) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.HasNote(SaveNoteKind::NoConfigToBackUp));
    EXPECT_NE(result.Message().find("no sshd2_config to back up"), std::string::npos);
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"sshd2_config"});
    EXPECT_EQ(ReadFile(dir / "sshd2_config"), Golden());

    fs::remove(dir / "sshd2_config");
    WriteFile(dir / "sshd2_config_backup", kOlderBackup);
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), kOlderBackup);
}

const char kRawBytes[] = "Port 1\r\n\0\xff\r\rx\n\x1a no line end";

class Backup : public ::testing::TestWithParam<std::pair<const char*, std::string>> {};

TEST_P(Backup, IsAByteExactCopyOfThePreviousFile) {
    TempDir dir;
    const std::string& previous = GetParam().second;
    WriteFile(dir / "sshd2_config", previous);
    WriteFile(dir / "sshd2_config_backup", kOlderBackup);
    SettingsRecord record = Loaded(dir.path());
    std::string expected = Rendered(record);

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.notes.empty()) << result.Message();
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), previous);
    EXPECT_EQ(ReadFile(dir / "sshd2_config"), expected);
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"sshd2_config", "sshd2_config_backup"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, Backup,
    ::testing::Values(std::make_pair("Empty", std::string()),
                      std::make_pair("RawBytes", std::string(kRawBytes, sizeof kRawBytes - 1)),
                      std::make_pair("Large", std::string(3 << 20, 'x'))),
    [](const auto& info) { return std::string(info.param.first); });

TEST(Save, RemovesTheScratchFileAndLeftoversOfAStoppedSave) {
    TempDir dir;
    WriteFile(dir / "sshd2_config", kOldConfig);
    WriteFile(dir / "victim", "must stay");
    // A planted link must not lead the scratch file's writing elsewhere.
    fs::create_symlink(dir / "victim", dir / "sshd2_config_template");
    WriteFile(dir / "sshd2_config.corvale-tmp.a1b2c3", "half a file");
    WriteFile(dir / "sshd2_config_backup.corvale-tmp.zzzzzz", "half a backup");
    // Not of our pattern: kept.
    WriteFile(dir / "sshd2_config.corvale-tmp.toolong", "x");
    WriteFile(dir / "notes.txt", "x");

    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_EQ(Listing(dir.path()),
              (std::set<std::string>{"sshd2_config", "sshd2_config_backup", "victim",
                                     "sshd2_config.corvale-tmp.toolong", "notes.txt"}));
    EXPECT_EQ(ReadFile(dir / "victim"), "must stay");
}

class Permissions : public ::testing::TestWithParam<mode_t> {};

TEST_P(Permissions, NewFileAndBackupKeepTheOldFilesBits) {
    TempDir dir;
    WriteFile(dir / "sshd2_config", kOldConfig);
    ASSERT_EQ(::chmod((dir / "sshd2_config").c_str(), GetParam()), 0);
    SettingsRecord record = Loaded(dir.path());
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    EXPECT_EQ(ModeOf(dir / "sshd2_config"), GetParam());
    EXPECT_EQ(ModeOf(dir / "sshd2_config_backup"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, Permissions, ::testing::Values(0600, 0640, 0604, 0444));

TEST(Save, FirstFileIsAnOrdinaryReadableWritableFile) {
    TempDir dir;
    mode_t mask = ::umask(022);
    SettingsRecord record = Loaded(dir.path());
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir / "sshd2_config"), 0644u);
}

TEST(Save, SymlinkedConfigStaysALinkAndItsTargetIsReplaced) {
    TempDir dir;
    fs::create_directory(dir / "server");
    fs::create_directory(dir / "elsewhere");
    WriteFile(dir / "elsewhere" / "real.conf", kOldConfig);
    fs::create_symlink("../elsewhere/real.conf", dir / "server" / "sshd2_config");
    WriteFile(dir / "elsewhere" / "real.conf.corvale-tmp.q1w2e3", "left by a stopped save");

    SettingsRecord record = Loaded(dir / "server");
    std::string expected = Rendered(record);
    SaveResult result = SaveConfig(dir / "server", record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();

    ASSERT_TRUE(fs::is_symlink(dir / "server" / "sshd2_config"));
    EXPECT_EQ(fs::read_symlink(dir / "server" / "sshd2_config"), "../elsewhere/real.conf");
    EXPECT_EQ(ReadFile(dir / "elsewhere" / "real.conf"), expected);
    EXPECT_EQ(ReadFile(dir / "server" / "sshd2_config_backup"), kOldConfig);
    EXPECT_EQ(Listing(dir / "server"),
              (std::set<std::string>{"sshd2_config", "sshd2_config_backup"}));
    EXPECT_EQ(Listing(dir / "elsewhere"), std::set<std::string>{"real.conf"});
}

struct RefusalCase {
    const char* label;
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
    WriteFile(dir / "sshd2_config_template", "stale");
    WriteFile(dir / "sshd2_config.corvale-tmp.a1b2c3", "stale");
    auto before = Snapshot(dir.path());
    SettingsRecord record = Loaded(dir.path());
    record.userRestrictions.m_strDenyUsers = "a\nb";
    GetParam().set(record);

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failure->step, SaveStep::CheckValues);
    EXPECT_EQ(result.failure->setting, GetParam().key);
    EXPECT_NE(result.Message().find(std::string("\"") + GetParam().key + "\""), std::string::npos)
        << result.Message();
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_EQ(record.userRestrictions.m_strDenyUsers, "a\nb");  // the record too
}

INSTANTIATE_TEST_SUITE_P(
    Values, Refusal,
    ::testing::Values(
        RefusalCase{"Port",
                    [](SettingsRecord& r) { r.network.m_strPort = "22\r\nPermitRootLogin yes"; },
                    "Port"},
        RefusalCase{"Ciphers", [](SettingsRecord& r) { r.crypto.m_strCiphers = "a\rb"; },
                    "Ciphers"},
        RefusalCase{"BannerPath",
                    [](SettingsRecord& r) { r.general.m_strBannerMessageFile = "a\nb"; },
                    "BannerMessageFile"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Save, ListLineBreaksBecomeSeparatorsInTheFile) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    record.userRestrictions.m_strAllowUsers = "alice\r\nbob\n\ncarol";
    record.hostRestrictions.m_strDenyHosts = "\r\n";
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    std::string saved = ReadFile(dir / "sshd2_config");
    EXPECT_NE(saved.find("\r\n        AllowUsers                      alice,bob,carol\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("\r\n#        DenyHosts                       \r\n"), std::string::npos);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'), 106);
    EXPECT_EQ(record.userRestrictions.m_strAllowUsers, "alice,bob,carol");
}

TEST(Save, RoundTripThroughFilesGivesTheSameBytes) {
    const std::string inputs[] = {
        kOldConfig,
        "HostKeyFile \"\"x\"\"\nBannerMessageFile \"\nsubsystem-sftp \" C:\\a \"\n"
        "AllowUsers a\rb\r\r c\r\nDenyHosts ,\r,x\nListenAddress 300.1.2.3.4\n"
        "EventLogFilter INFORMATION\nMACs a^b^c",
    };
    for (const std::string& input : inputs) {
        TempDir dir;
        WriteFile(dir / "sshd2_config", input);
        SettingsRecord first = Loaded(dir.path());
        ASSERT_TRUE(SaveConfig(dir.path(), first).Succeeded());
        std::string saved = ReadFile(dir / "sshd2_config");
        SettingsRecord second = Loaded(dir.path());
        ASSERT_TRUE(SaveConfig(dir.path(), second).Succeeded());
        EXPECT_EQ(ReadFile(dir / "sshd2_config"), saved);
        EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), saved);
    }
}

TEST(Save, ConfigThatIsNotAFileIsLeftAlone) {
    TempDir dir;
    fs::create_directory(dir / "sshd2_config");
    WriteFile(dir / "sshd2_config.corvale-tmp.a1b2c3", "stale");
    auto before = Snapshot(dir.path());
    SettingsRecord record = Loaded(dir.path());
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failure->step, SaveStep::FindFiles);
    EXPECT_EQ(result.failure->errorCode, EISDIR);
    EXPECT_EQ(Snapshot(dir.path()), before);
}

// ---- A real file system that is full or read-only ----

// A small tmpfs mounted on a fresh directory; needs the right to mount.
class SmallFileSystem : public ::testing::Test {
protected:
    void SetUp() override {
        if (!m_dir.Mounted())
            GTEST_SKIP() << m_dir.Problem();
    }
    void MakeReadOnly() { ASSERT_EQ(m_dir.MakeReadOnly(), ""); }

    testing::ScopedTmpfs m_dir{64 << 10};
};

TEST_F(SmallFileSystem, FullDiskLeavesEverythingAsItWas) {
    WriteFile(m_dir / "sshd2_config", kOldConfig);
    WriteFile(m_dir / "sshd2_config_backup", kOlderBackup);
    SettingsRecord record = Loaded(m_dir.path());
    record.userRestrictions.m_strAllowUsers = std::string(128 << 10, 'u');  // twice the disk

    SaveResult result = SaveConfig(m_dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failure->step, SaveStep::WriteConfig);
    EXPECT_EQ(result.failure->errorCode, ENOSPC);
    EXPECT_EQ(ReadFile(m_dir / "sshd2_config"), kOldConfig);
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
    EXPECT_EQ(result.failure->errorCode, EROFS);
    EXPECT_NE(result.Message().find(std::strerror(EROFS)), std::string::npos);
    EXPECT_EQ(ReadFile(m_dir / "sshd2_config"), kOldConfig);
    EXPECT_EQ(Listing(m_dir.path()), std::set<std::string>{"sshd2_config"});
}

// ---- Failures produced through the file operations ----

enum class Op { Open, Read, Write, Copy, Fsync, Fchmod, Close, Rename, Unlink, Lstat, List };

// Fails the `occurrence`-th call of one kind of operation on one file with
// the given errno; passes everything else to the real operations. `file` is
// a file name, a name prefix ending in "." (temporary files), or "DIR" for
// the directory saved to; a copy counts as an operation on the file copied
// into. With `noCopyRange`, in-kernel copies are refused as on a file system
// that has none.
class FaultyFileOps : public PosixFileOps {
public:
    FaultyFileOps(Op op, std::string file, int error, int occurrence, std::string directory,
                  bool noCopyRange = false)
        : PosixFileOps(false),
          m_op(op),
          m_file(std::move(file)),
          m_error(error),
          m_left(occurrence),
          m_directory(std::move(directory)),
          m_noCopyRange(noCopyRange) {}

    bool fired() const { return m_fired; }

    int Open(const std::string& path, int flags, mode_t mode) override {
        if (Hits(Op::Open, path))
            return -1;
        int fd = PosixFileOps::Open(path, flags, mode);
        if (fd >= 0)
            m_paths[fd] = path;
        return fd;
    }
    ssize_t Read(int fd, void* buffer, size_t size) override {
        return Hits(Op::Read, m_paths[fd]) ? -1 : PosixFileOps::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* buffer, size_t size) override {
        return Hits(Op::Write, m_paths[fd]) ? -1 : PosixFileOps::Write(fd, buffer, size);
    }
    ssize_t CopyRange(int in, int out, size_t size) override {
        if (m_noCopyRange) {
            errno = EXDEV;
            return -1;
        }
        return Hits(Op::Copy, m_paths[out]) ? -1 : PosixFileOps::CopyRange(in, out, size);
    }
    int Fsync(int fd) override {
        return Hits(Op::Fsync, m_paths[fd]) ? -1 : PosixFileOps::Fsync(fd);
    }
    int Fchmod(int fd, mode_t mode) override {
        return Hits(Op::Fchmod, m_paths[fd]) ? -1 : PosixFileOps::Fchmod(fd, mode);
    }
    int Close(int fd) override {
        std::string path = m_paths[fd];
        m_paths.erase(fd);
        int result = PosixFileOps::Close(fd);  // released either way
        if (Hits(Op::Close, path))
            return -1;
        return result;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Hits(Op::Rename, to) ? -1 : PosixFileOps::Rename(from, to);
    }
    int Unlink(const std::string& path) override {
        return Hits(Op::Unlink, path) ? -1 : PosixFileOps::Unlink(path);
    }
    int Lstat(const std::string& path, struct stat& info) override {
        return Hits(Op::Lstat, path) ? -1 : PosixFileOps::Lstat(path, info);
    }
    int ListDirectory(const std::string& path, std::vector<std::string>& names) override {
        return Hits(Op::List, path) ? -1 : PosixFileOps::ListDirectory(path, names);
    }

private:
    bool Matches(const std::string& path) const {
        if (m_file == "DIR")
            return fs::path(path) == fs::path(m_directory);
        std::string name = fs::path(path).filename().string();
        return name == m_file || (m_file.back() == '.' && name.rfind(m_file, 0) == 0);
    }
    bool Hits(Op op, const std::string& path) {
        if (m_fired || op != m_op || !Matches(path) || --m_left > 0)
            return false;
        m_fired = true;
        errno = m_error;
        return true;
    }

    Op m_op;
    std::string m_file;
    int m_error;
    int m_left;
    std::string m_directory;
    bool m_noCopyRange;
    bool m_fired = false;
    std::map<int, std::string> m_paths;
};

TEST(Save, BackupIsCopiedThroughABufferWhereTheKernelCannot) {
    TempDir dir;
    std::string previous(3 << 20, 'p');  // more than one buffer
    previous += "end";
    WriteFile(dir / "sshd2_config", previous);
    SettingsRecord record = Loaded(dir.path());
    FaultyFileOps ops(Op::Open, "none", 0, 1, dir.path().string(), true);
    SaveResult result = SaveConfig(dir.path(), record, ops);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.notes.empty()) << result.Message();
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"), previous);
}

enum class BackupAfter { Untouched, HoldsOldConfig };

struct FaultCase {
    const char* label;
    Op op;
    const char* file;
    int error;
    int occurrence;
    bool saved;     // the new sshd2_config is in place
    SaveStep step;  // of the failure, or of the note
    FileOperation operation;
    SaveNoteKind note;  // when saved: the note that tells
    BackupAfter backup;
    bool leavesFile;           // a temporary or scratch file stays behind
    bool noCopyRange = false;  // the backup is copied through a buffer
};

constexpr const char* kConfigTemporary = "sshd2_config.corvale-tmp.";
constexpr const char* kBackupTemporary = "sshd2_config_backup.corvale-tmp.";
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
    record.network.m_strPort = "2222";
    std::string expected = Rendered(record);

    FaultyFileOps ops(c.op, c.file, c.error, c.occurrence, dir.path().string(), c.noCopyRange);
    SaveResult result = SaveConfig(dir.path(), record, ops);
    ASSERT_TRUE(ops.fired()) << "the fault was never reached";

    const SaveProblem* problem = nullptr;
    if (c.saved) {
        ASSERT_TRUE(result.Succeeded()) << result.Message();
        ASSERT_TRUE(result.HasNote(c.note)) << result.Message();
        for (const SaveNote& note : result.notes)
            if (note.kind == c.note)
                problem = &note.problem;
        EXPECT_EQ(ReadFile(dir / "sshd2_config"), expected);
    } else {
        ASSERT_FALSE(result.Succeeded());
        problem = &*result.failure;
        EXPECT_EQ(ReadFile(dir / "sshd2_config"), kOldConfig);
        EXPECT_NE(result.Message().find("not saved"), std::string::npos);
    }
    EXPECT_EQ(problem->step, c.step);
    EXPECT_EQ(problem->operation, c.operation);
    EXPECT_EQ(problem->errorCode, c.error);
    EXPECT_EQ(problem->reason, std::strerror(c.error));
    EXPECT_NE(result.Message().find(std::strerror(c.error)), std::string::npos) << result.Message();
    EXPECT_EQ(ReadFile(dir / "sshd2_config_backup"),
              c.backup == BackupAfter::Untouched ? kOlderBackup : kOldConfig);

    std::set<std::string> left = Listing(dir.path());
    left.erase("sshd2_config");
    left.erase("sshd2_config_backup");
    EXPECT_EQ(left.empty(), !c.leavesFile) << ::testing::PrintToString(left);

    // Whatever was left, the next save clears up.
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{"sshd2_config", "sshd2_config_backup"}));
}

using S = SaveStep;
using F = FileOperation;
using N = SaveNoteKind;
constexpr auto kOld = BackupAfter::Untouched;
constexpr auto kCopy = BackupAfter::HoldsOldConfig;

INSTANTIATE_TEST_SUITE_P(
    Faults, SaveFault,
    ::testing::Values(FaultCase{"ConfigDiskFull", Op::Write, kConfigTemporary, ENOSPC, 1, false,
                                S::WriteConfig, F::Write, kNoNote, kOld, false},
                      FaultCase{"ConfigFlushFails", Op::Fsync, kConfigTemporary, EIO, 1, false,
                                S::WriteConfig, F::Flush, kNoNote, kOld, false},
                      FaultCase{"ConfigCloseFails", Op::Close, kConfigTemporary, EIO, 1, false,
                                S::WriteConfig, F::Close, kNoNote, kOld, false},
                      FaultCase{"ConfigModeNotSet", Op::Fchmod, kConfigTemporary, EPERM, 1, false,
                                S::WriteConfig, F::SetPermissions, kNoNote, kOld, false},
                      FaultCase{"ConfigTemporaryNotCreated", Op::Open, kConfigTemporary, EROFS, 1,
                                false, S::WriteConfig, F::Open, kNoNote, kOld, false},
                      FaultCase{"ConfigRenameFails", Op::Rename, "sshd2_config", EBUSY, 1, false,
                                S::WriteConfig, F::Rename, kNoNote, kCopy, false},
                      FaultCase{"ConfigNotInspected", Op::Lstat, "sshd2_config", EACCES, 1, false,
                                S::FindFiles, F::Inspect, kNoNote, kOld, false},
                      FaultCase{"StaleTemplateNotRemovable", Op::Unlink, kTemplate, EACCES, 1,
                                false, S::WriteTemplate, F::Remove, kNoNote, kOld, false},
                      FaultCase{"TemplateNotCreated", Op::Open, kTemplate, EACCES, 1, false,
                                S::WriteTemplate, F::Open, kNoNote, kOld, false},
                      FaultCase{"TemplateDiskFull", Op::Write, kTemplate, ENOSPC, 1, false,
                                S::WriteTemplate, F::Write, kNoNote, kOld, false},
                      FaultCase{"TemplateCloseFails", Op::Close, kTemplate, EIO, 1, false,
                                S::WriteTemplate, F::Close, kNoNote, kOld, false},
                      FaultCase{"TemplateNotReopened", Op::Open, kTemplate, EMFILE, 2, false,
                                S::ReadTemplate, F::Open, kNoNote, kOld, false},
                      FaultCase{"TemplateReadFails", Op::Read, kTemplate, EIO, 1, false,
                                S::ReadTemplate, F::Read, kNoNote, kOld, false},
                      FaultCase{"TemplateNotRemoved", Op::Unlink, kTemplate, EBUSY, 2, true,
                                S::RemoveTemplate, F::Remove, N::TemplateNotRemoved, kCopy, true},
                      FaultCase{"OldConfigNotOpened", Op::Open, "sshd2_config", EACCES, 1, true,
                                S::ReadConfig, F::Open, N::BackupNotMade, kOld, false},
                      FaultCase{"BackupDiskFull", Op::Copy, kBackupTemporary, ENOSPC, 1, true,
                                S::WriteBackup, F::Copy, N::BackupNotMade, kOld, false},
                      FaultCase{"OldConfigReadFails", Op::Read, "sshd2_config", EIO, 1, true,
                                S::ReadConfig, F::Read, N::BackupNotMade, kOld, false, true},
                      FaultCase{"BackupBufferedDiskFull", Op::Write, kBackupTemporary, ENOSPC, 1,
                                true, S::WriteBackup, F::Write, N::BackupNotMade, kOld, false,
                                true},
                      FaultCase{"BackupFlushFails", Op::Fsync, kBackupTemporary, EIO, 1, true,
                                S::WriteBackup, F::Flush, N::BackupNotMade, kOld, false},
                      FaultCase{"BackupRenameFails", Op::Rename, "sshd2_config_backup", EXDEV, 1,
                                true, S::WriteBackup, F::Rename, N::BackupNotMade, kOld, false},
                      FaultCase{"DirectoryNotFlushed", Op::Fsync, "DIR", EIO, 1, true,
                                S::FlushDirectory, F::Flush, N::DirectoryNotFlushed, kCopy, false},
                      FaultCase{"LeftoversNotListed", Op::List, "DIR", EACCES, 1, true,
                                S::RemoveLeftovers, F::List, N::LeftoverNotRemoved, kCopy, false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace corvale
