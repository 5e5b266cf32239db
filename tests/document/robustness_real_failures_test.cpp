// Saves and loads that meet real failures of the system rather than ones
// produced through the file operations: permission bits (run as an ordinary
// user, since root passes them), entries of the wrong kind, links that lead
// nowhere, and a disk that fills up at every point of the save. Only the
// entries of the wrong kind are not POSIX matters.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>
#include <string>

#include "document/reader.h"
#include "document/writer.h"
#include "tests/document/helper_process.h"
#include "tests/document/save_scenes.h"
#include "tests/support/document_helpers.h"
#include "tests/support/file_checks.h"
#ifndef _WIN32
#include "tests/support/scoped_tmpfs.h"
#endif

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::Content;
using testing::EditedRecord;
using testing::HelperOptions;
using testing::HelperRun;
using testing::kOldConfig;
using testing::kOlderBackup;
using testing::Listing;
using testing::Loaded;
using testing::ModeNotFollowingLinks;
using testing::ReadFile;
using testing::Rendered;
using testing::RunSaveHelper;
using testing::TempDir;
using testing::WriteFile;

#ifndef _WIN32
constexpr uid_t kNobody = 65534;

// What the helper saves when it could not read sshd2_config: the defaults
// with the tests' edits.
std::string NewConfigFromDefaults() {
    TempDir empty;
    return Rendered(EditedRecord(empty.path(), std::string()));
}

std::string NewConfigFrom(const fs::path& directory) {
    return Rendered(EditedRecord(directory, std::string()));
}

// ---- As an ordinary user ----

// Runs the helper (a load or a save) as user 65534: as root through
// setpriv, after handing the test's files over to that user; as any other
// user directly, since permission bits apply to it already.
class AsOrdinaryUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (::geteuid() != 0)
            return;
        m_runThrough = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
        HelperOptions options;
        options.runThrough = m_runThrough;
        HelperRun probe = RunSaveHelper({"whoami"}, options);
        if (!probe.started || probe.Value("uid") != std::to_string(kNobody))
            GTEST_SKIP() << "running as root, and cannot run " << testing::SaveHelperPath()
                         << " as user 65534 through setpriv, so permission bits would not "
                            "stop anything: skipped. Output: "
                         << probe.output;
    }

    // Gives every file under the test's directory to the user the helper
    // runs as; then sets `restricted` entries to their modes.
    void HandOver(const std::vector<std::pair<fs::path, mode_t>>& restricted = {}) {
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown(m_root.path().c_str(), kNobody, kNobody), 0);
            for (const auto& entry : fs::recursive_directory_iterator(m_root.path()))
                ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
        }
        for (const auto& [path, mode] : restricted) {
            ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
            m_restricted.push_back(path);
        }
    }

    void TearDown() override {
        for (const fs::path& path : m_restricted)
            ::chmod(path.c_str(), 0755);  // so that the directory can go
    }

    HelperRun Run(const std::string& what, const fs::path& directory) {
        HelperOptions options;
        options.runThrough = m_runThrough;
        HelperRun run = RunSaveHelper({what, directory.string()}, options);
        EXPECT_TRUE(run.started && run.exitCode == 0) << run.output;
        return run;
    }

    const fs::path& dir() const { return m_root.path(); }

    TempDir m_root;
    std::vector<std::string> m_runThrough;
    std::vector<fs::path> m_restricted;
};

TEST_F(AsOrdinaryUser, ReadOnlyDirectoryLoadsButRefusesTheSaveWithTheReason) {
    WriteFile(dir() / kConfigFileName, kOldConfig);
    WriteFile(dir() / kBackupFileName, kOlderBackup);
    HandOver({{dir(), 0555}});

    HelperRun load = Run("load", dir());
    EXPECT_EQ(load.Value("read"), "yes");
    EXPECT_EQ(load.Value("port"), "2200");

    HelperRun save = Run("save", dir());
    EXPECT_EQ(save.Value("saved"), "no");
    EXPECT_NE(save.Value("failure").find(" " + std::to_string(EACCES) + " " + dir().string()),
              std::string::npos)
        << save.output;
    EXPECT_NE(save.Value("message").find(std::strerror(EACCES)), std::string::npos);
    EXPECT_EQ(ReadFile(dir() / kConfigFileName), kOldConfig);
    EXPECT_EQ(ReadFile(dir() / kBackupFileName), kOlderBackup);
    EXPECT_EQ(Listing(dir()), (std::set<std::string>{kConfigFileName, kBackupFileName}));
}

// The save never writes into sshd2_config: it renames a new file over it,
// which the directory allows, and the new file keeps the old one's bits.
TEST_F(AsOrdinaryUser, ReadOnlyConfigIsReplacedAndStaysReadOnly) {
    WriteFile(dir() / kConfigFileName, kOldConfig);
    std::string expected = NewConfigFrom(dir());
    HandOver({{dir() / kConfigFileName, 0444}});

    HelperRun save = Run("save", dir());
    EXPECT_EQ(save.Value("saved"), "yes") << save.output;
    EXPECT_EQ(ReadFile(dir() / kConfigFileName), expected);
    EXPECT_EQ(ModeNotFollowingLinks(dir() / kConfigFileName), 0444u);
    EXPECT_EQ(ReadFile(dir() / kBackupFileName), kOldConfig);
    EXPECT_EQ(ModeNotFollowingLinks(dir() / kBackupFileName), 0444u);
}

TEST_F(AsOrdinaryUser, UnreadableConfigIsReportedAtLoadAndNotReplacedWithoutABackup) {
    WriteFile(dir() / kConfigFileName, kOldConfig);
    WriteFile(dir() / kBackupFileName, kOlderBackup);
    HandOver({{dir() / kConfigFileName, 0}});

    HelperRun load = Run("load", dir());
    EXPECT_EQ(load.Value("read"), "no");
    EXPECT_EQ(load.Value("problem"), std::strerror(EACCES));
    EXPECT_EQ(load.Value("port"), "22");  // the defaults'; not the file's 2200

    // The file cannot be backed up, so it is not replaced...
    HelperRun save = Run("save", dir());
    EXPECT_EQ(save.Value("saved"), "no");
    EXPECT_EQ(save.Value("kind"), std::to_string(static_cast<int>(SaveFailureKind::BackupFailed)));
    EXPECT_NE(save.Value("failure").find(" " + std::to_string(EACCES) + " " +
                                         (dir() / kConfigFileName).string()),
              std::string::npos)
        << save.output;
    EXPECT_NE(save.Value("message").find("no backup of the current sshd2_config"),
              std::string::npos)
        << save.output;
    EXPECT_EQ(ReadFile(dir() / kBackupFileName), kOlderBackup);
    EXPECT_EQ(Listing(dir()), (std::set<std::string>{kConfigFileName, kBackupFileName}));
    if (::geteuid() == 0) {
        EXPECT_EQ(ReadFile(dir() / kConfigFileName), kOldConfig);
    }

    // ...unless the administrator says to save without one.
    HelperOptions options;
    options.runThrough = m_runThrough;
    HelperRun without = RunSaveHelper({"save", dir().string(), "--without-backup"}, options);
    EXPECT_EQ(without.Value("saved"), "yes") << without.output;
    EXPECT_EQ(without.Value("note"), std::to_string(static_cast<int>(SaveNoteKind::BackupNotMade)) +
                                         " 0 " + (dir() / kBackupFileName).string());
    EXPECT_EQ(ReadFile(dir() / kBackupFileName), kOlderBackup);
    EXPECT_EQ(ReadFile(dir() / kConfigFileName), NewConfigFromDefaults());
    EXPECT_EQ(Listing(dir()), (std::set<std::string>{kConfigFileName, kBackupFileName}));
}

TEST_F(AsOrdinaryUser, LinkIntoAReadOnlyDirectoryLeavesBothAlone) {
    fs::create_directory(dir() / "server");
    fs::create_directory(dir() / "locked");
    WriteFile(dir() / "locked" / "real.conf", kOldConfig);
    fs::create_symlink("../locked/real.conf", dir() / "server" / kConfigFileName);
    WriteFile(dir() / "server" / kBackupFileName, kOlderBackup);
    HandOver({{dir() / "locked", 0555}});

    HelperRun save = Run("save", dir() / "server");
    EXPECT_EQ(save.Value("saved"), "no");
    EXPECT_NE(save.Value("failure").find(" " + std::to_string(EACCES) + " "), std::string::npos)
        << save.output;
    EXPECT_NE(save.Value("failure").find("locked/real.conf.corvale-tmp."), std::string::npos);
    EXPECT_EQ(fs::read_symlink(dir() / "server" / kConfigFileName), "../locked/real.conf");
    EXPECT_EQ(ReadFile(dir() / "locked" / "real.conf"), kOldConfig);
    EXPECT_EQ(ReadFile(dir() / "server" / kBackupFileName), kOlderBackup);
    EXPECT_EQ(Listing(dir() / "server"), (std::set<std::string>{kConfigFileName, kBackupFileName}));
    EXPECT_EQ(Listing(dir() / "locked"), std::set<std::string>{"real.conf"});
}
#endif

// ---- Entries of the wrong kind, links to nowhere ----

TEST(OddEntries, DirectoryNamedLikeTheBackupStopsTheSaveUnlessWithoutABackup) {
    TempDir dir;
    WriteFile(dir / kConfigFileName, kOldConfig);
    fs::create_directory(dir / kBackupFileName);
    WriteFile(dir / kBackupFileName / "kept", "x");
    SettingsRecord record = Loaded(dir.path());
    std::string expected = Rendered(record);

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failureKind, SaveFailureKind::BackupFailed);
    EXPECT_EQ(result.failure->file, (dir / kBackupFileName).string());
    EXPECT_EQ(result.failure->errorCode, EISDIR);
    EXPECT_EQ(ReadFile(dir / kConfigFileName), kOldConfig);
    EXPECT_EQ(ReadFile(dir / kBackupFileName / "kept"), "x");
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{kConfigFileName, kBackupFileName}));

    SaveOptions withoutBackup;
    withoutBackup.withoutBackup = true;
    result = SaveConfig(dir.path(), record, withoutBackup);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.HasNote(SaveNoteKind::BackupNotMade));
    EXPECT_EQ(ReadFile(dir / kConfigFileName), expected);
    EXPECT_EQ(ReadFile(dir / kBackupFileName / "kept"), "x");
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{kConfigFileName, kBackupFileName}));
}

TEST(OddEntries, DirectoryNamedLikeTheScratchFileStopsTheSave) {
    TempDir dir;
    WriteFile(dir / kConfigFileName, kOldConfig);
    fs::create_directory(dir / kTemplateScratchFileName);
    SettingsRecord record = Loaded(dir.path());

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failure->step, SaveStep::WriteTemplate);
    EXPECT_EQ(result.failure->file, (dir / kTemplateScratchFileName).string());
    EXPECT_EQ(result.failure->errorCode, EISDIR);
    EXPECT_NE(result.Message().find(std::strerror(EISDIR)), std::string::npos);
    EXPECT_EQ(ReadFile(dir / kConfigFileName), kOldConfig);
    EXPECT_TRUE(fs::is_directory(dir / kTemplateScratchFileName));
    EXPECT_EQ(Listing(dir.path()),
              (std::set<std::string>{kConfigFileName, kTemplateScratchFileName}));
}

#ifndef _WIN32
// A link whose file is missing: the load says so; the save creates the file
// the link leads to, and the link stays.
TEST(OddEntries, DanglingLinkGetsItsFile) {
    TempDir dir;
    fs::create_symlink("server.conf", dir / kConfigFileName);
    SettingsRecord record;
    LoadReport report = RunLoadSequence(dir.path(), record);
    EXPECT_FALSE(report.configRead);
    EXPECT_FALSE(report.configProblem.empty());
    std::string expected = Rendered(record);

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.HasNote(SaveNoteKind::NoConfigToBackUp));
    EXPECT_EQ(fs::read_symlink(dir / kConfigFileName), "server.conf");
    EXPECT_EQ(ReadFile(dir / "server.conf"), expected);
    EXPECT_EQ(Listing(dir.path()), (std::set<std::string>{kConfigFileName, "server.conf"}));
}

TEST(OddEntries, DanglingLinkIntoAMissingDirectoryFailsWithTheReason) {
    TempDir dir;
    fs::create_symlink("gone/server.conf", dir / kConfigFileName);
    SettingsRecord record = Loaded(dir.path());

    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failure->step, SaveStep::WriteConfig);
    EXPECT_EQ(result.failure->errorCode, ENOENT);
    EXPECT_NE(result.failure->file.find("gone/server.conf.corvale-tmp."), std::string::npos);
    EXPECT_EQ(fs::read_symlink(dir / kConfigFileName), "gone/server.conf");
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{kConfigFileName});
}

// Something other than a file where the load reads one: reported, and the
// start-up goes on rather than waiting for a writer or reading for ever.
TEST(OddEntries, FifoOrDeviceInPlaceOfTheConfigIsReportedNotWaitedOn) {
    for (bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to /dev/zero");
        TempDir dir;
        if (fifo)
            ASSERT_EQ(::mkfifo((dir / kConfigFileName).c_str(), 0644), 0);
        else
            fs::create_symlink("/dev/zero", dir / kConfigFileName);
        HelperOptions options;
        options.timeLimit = std::chrono::seconds(20);
        HelperRun load = RunSaveHelper({"load", dir.path().string()}, options);
        ASSERT_FALSE(load.timedOut) << "the load does not end";
        EXPECT_EQ(load.Value("read"), "no");
        EXPECT_EQ(load.Value("problem"), "not a regular file");
        EXPECT_EQ(load.Value("port"), "22");
    }
}

// The load's scratch file is made afresh: whatever stands under its name
// is removed, not written through.
TEST(OddEntries, LinkOrFifoUnderTheDefaultsScratchNameIsNotFollowed) {
    TempDir dir;
    WriteFile(dir / "victim", "must stay");
    fs::create_symlink(dir / "victim", dir / kDefaultsScratchFileName);
    SettingsRecord record;
    LoadReport report = RunLoadSequence(dir.path(), record);
    EXPECT_EQ(report.defaultsProblem, "");
    EXPECT_EQ(record.network.m_strPort, "22");
    EXPECT_EQ(ReadFile(dir / "victim"), "must stay");
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"victim"});

    ASSERT_EQ(::mkfifo((dir / kDefaultsScratchFileName).c_str(), 0644), 0);
    HelperOptions options;
    options.timeLimit = std::chrono::seconds(20);
    HelperRun load = RunSaveHelper({"load", dir.path().string()}, options);
    ASSERT_FALSE(load.timedOut) << "the load does not end";
    EXPECT_EQ(load.Value("port"), "22");
    EXPECT_EQ(Listing(dir.path()), std::set<std::string>{"victim"});
}

// ---- A disk that fills up ----

// A tmpfs of its own, so that the disk can be filled to any level.
class FullDisk : public ::testing::Test {
protected:
    static constexpr std::size_t kDiskBytes = 256 << 10;

    void SetUp() override {
        if (!m_dir.Mounted())
            GTEST_SKIP() << m_dir.Problem()
                         << ": the real full-disk sweep needs the right to mount";
    }

    testing::ScopedTmpfs m_dir{kDiskBytes};
};

// The disk is filled to every level in steps of a page or two, so that the
// space runs out in each step of the save in turn: the scratch file, the
// backup copy, the new file. Where the backup does not fit, nothing is
// replaced; a save without a backup may then still go through.
TEST_F(FullDisk, EveryFillLevelLeavesTheFilesWhole) {
    const fs::path dir = m_dir.path();
    const std::string oldConfig =
        kOldConfig + "#" + std::string(96 << 10, 'c');  // a comment: the new one is smaller
    int savedWithBackup = 0, backupFailed = 0, savedWithoutBackup = 0, notSaved = 0;
    for (std::size_t fill = 0; fill < kDiskBytes; fill += 6 << 10) {
        SCOPED_TRACE("filled with " + std::to_string(fill) + " bytes");
        for (const auto& entry : fs::directory_iterator(dir))
            fs::remove_all(entry.path());
        WriteFile(dir / kConfigFileName, oldConfig);
        WriteFile(dir / kBackupFileName, kOlderBackup);
        try {
            WriteFile(dir / "filler", std::string(fill, 'f'));
        } catch (const std::exception&) {
            break;  // the disk is full before the save begins
        }
        SettingsRecord record = EditedRecord(dir, std::string());
        std::string expected = Rendered(record);

        SaveResult result = SaveConfig(dir, record);
        std::set<std::string> names = Listing(dir);
        names.erase("filler");
        EXPECT_EQ(names, (std::set<std::string>{kConfigFileName, kBackupFileName}));
        std::string backup = ReadFile(dir / kBackupFileName);
        if (!result.Succeeded()) {
            EXPECT_TRUE(ReadFile(dir / kConfigFileName) == oldConfig);
            EXPECT_EQ(result.failure->errorCode, ENOSPC) << result.Message();
            EXPECT_NE(result.Message().find(std::strerror(ENOSPC)), std::string::npos);
            EXPECT_NE(result.Message().find("free some space"), std::string::npos);
        } else {
            EXPECT_TRUE(ReadFile(dir / kConfigFileName) == expected);
            EXPECT_TRUE(backup == oldConfig) << "saved, and the old file is in no backup";
            ++savedWithBackup;
            continue;
        }
        if (result.failureKind != SaveFailureKind::BackupFailed) {
            EXPECT_TRUE(backup == kOlderBackup || backup == oldConfig);
            ++notSaved;
            continue;
        }
        ++backupFailed;
        EXPECT_TRUE(backup == kOlderBackup);
        SaveOptions withoutBackup;
        withoutBackup.withoutBackup = true;
        SettingsRecord again = EditedRecord(dir, std::string());
        if (SaveConfig(dir, again, withoutBackup).Succeeded()) {
            ++savedWithoutBackup;
            EXPECT_TRUE(ReadFile(dir / kConfigFileName) == expected);
        } else {
            EXPECT_TRUE(ReadFile(dir / kConfigFileName) == oldConfig);
        }
        EXPECT_TRUE(ReadFile(dir / kBackupFileName) == kOlderBackup);
    }
    std::cout << "[ full     ] saved with backup " << savedWithBackup << ", backup failed "
              << backupFailed << " (then saved without one " << savedWithoutBackup
              << "), not saved " << notSaved << "\n";
    // The space ran out in each part of the save at least once.
    EXPECT_GT(savedWithBackup, 0);
    EXPECT_GT(backupFailed, 0);
    EXPECT_GT(savedWithoutBackup, 0);
    EXPECT_GT(notSaved, 0);
}
#endif

}  // namespace
}  // namespace corvale
