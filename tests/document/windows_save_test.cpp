// The load and the save through the Win32 file operations, in directories
// with accented, CJK and overlong names: a save over an existing file, over a
// read-only one, and while another program holds the file open; and where
// the program finds itself. Windows only.
#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "document/reader.h"
#include "document/writer.h"
#include "tests/support/document_helpers.h"
#include "tests/support/win32_test_files.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::Contents;
using testing::DirectoryFor;
using testing::Extended;
using testing::IsReadOnly;
using testing::kOldConfig;
using testing::kOlderBackup;
using testing::Names;
using testing::Place;
using testing::Rendered;
using testing::SetReadOnly;
using testing::WriteBytes;

// clang-format off
const Place kPlaces[] = {
    {"Plain",    u8"plain"},
    {"Accented", u8"café"},
    {"Cjk",      u8"設定ファイル"},
    {"LongPath", nullptr},
};
// clang-format on

const std::set<std::wstring> kSavedNames = {L"sshd2_config", L"sshd2_config_backup"};

class WindowsSave : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        m_dir = DirectoryFor(GetParam(), m_scratch.path());
        if (GetParam().name == nullptr) {
            ASSERT_GT(m_dir.native().size(), std::size_t(MAX_PATH));
        }
        testing::MakeDirectories(m_dir);
        WriteBytes(Config(), kOldConfig);
        WriteBytes(Backup(), kOlderBackup);
    }

    fs::path Config() const { return m_dir / kConfigFileName; }
    fs::path Backup() const { return m_dir / kBackupFileName; }

    // The record as the program loads it from here, with the port changed.
    SettingsRecord LoadedAndEdited() {
        SettingsRecord record;
        LoadReport report = RunLoadSequence(m_dir, record);
        EXPECT_TRUE(report.configRead) << report.configProblem;
        EXPECT_EQ(report.defaultsProblem, "");
        EXPECT_EQ(record.network.m_strPort, "2200");  // the file's, not the defaults'
        EXPECT_EQ(record.userRestrictions.m_strAllowUsers, "alice");
        record.network.m_strPort = "2222";
        return record;
    }

    testing::ScratchDirectory m_scratch;
    fs::path m_dir;
};

TEST_P(WindowsSave, LoadsAndReplacesTheConfig) {
    SettingsRecord record = LoadedAndEdited();
    const std::string expected = Rendered(record);
    SaveResult result = SaveConfig(m_dir, record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_TRUE(result.notes.empty()) << result.Message();
    EXPECT_EQ(Contents(Config()), expected);
    EXPECT_EQ(Contents(Backup()), kOldConfig);
    EXPECT_FALSE(IsReadOnly(Config()));
    EXPECT_EQ(Names(m_dir), kSavedNames);

    // And the saved file loads back to what was saved.
    SettingsRecord again;
    EXPECT_TRUE(RunLoadSequence(m_dir, again).configRead);
    EXPECT_EQ(again.network.m_strPort, "2222");
    EXPECT_EQ(Rendered(again), expected);
}

// The save never writes into sshd2_config: the new file takes its place,
// read-only as the old one was, and so does the backup of it.
TEST_P(WindowsSave, ReadOnlyConfigIsReplacedAndStaysReadOnly) {
    SetReadOnly(Config(), true);
    SettingsRecord record = LoadedAndEdited();
    const std::string expected = Rendered(record);
    SaveResult result = SaveConfig(m_dir, record);
    ASSERT_TRUE(result.Succeeded()) << result.Message();
    EXPECT_EQ(Contents(Config()), expected);
    EXPECT_TRUE(IsReadOnly(Config()));
    EXPECT_EQ(Contents(Backup()), kOldConfig);
    EXPECT_TRUE(IsReadOnly(Backup()));
    EXPECT_EQ(Names(m_dir), kSavedNames);

    // A read-only backup is no obstacle to the next save either.
    SetReadOnly(Config(), false);
    record.network.m_strPort = "2323";
    ASSERT_TRUE(SaveConfig(m_dir, record).Succeeded());
    EXPECT_EQ(Contents(Backup()), expected);
    EXPECT_FALSE(IsReadOnly(Backup()));
    EXPECT_EQ(Names(m_dir), kSavedNames);
}

// An editor or a scanner holding sshd2_config open: the save puts the new
// file in place, or fails and says so; sshd2_config is never half of
// either, the holder goes on reading the old file whole, and no file of the
// save stays behind. Without FILE_SHARE_DELETE nobody may rename the file,
// so that save must fail.
TEST_P(WindowsSave, HeldConfigIsReplacedOrReportedNeverHalf) {
    for (bool shareDelete : {true, false}) {
        SCOPED_TRACE(shareDelete ? "held sharing delete" : "held without sharing delete");
        WriteBytes(Config(), kOldConfig);
        WriteBytes(Backup(), kOlderBackup);
        SettingsRecord record = LoadedAndEdited();
        const std::string expected = Rendered(record);
        DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (shareDelete ? FILE_SHARE_DELETE : 0);
        HANDLE held = CreateFileW(Extended(Config()).c_str(), GENERIC_READ, share, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);

        SaveResult result = SaveConfig(m_dir, record);

        EXPECT_EQ(testing::ReadToEnd(held), kOldConfig);
        CloseHandle(held);
        if (!shareDelete) {
            EXPECT_FALSE(result.Succeeded());
        }
        // The backup is in place before sshd2_config is replaced.
        EXPECT_EQ(Contents(Backup()), kOldConfig);
        if (result.Succeeded()) {
            EXPECT_EQ(Contents(Config()), expected);
        } else {
            EXPECT_EQ(result.failure->step, SaveStep::WriteConfig);
            EXPECT_EQ(result.failure->operation, FileOperation::Rename);
            EXPECT_EQ(result.failure->errorCode, EBUSY);
            EXPECT_NE(result.Message().find(std::strerror(EBUSY)), std::string::npos)
                << result.Message();
            EXPECT_EQ(Contents(Config()), kOldConfig);
        }
        EXPECT_EQ(Names(m_dir), kSavedNames);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, WindowsSave, ::testing::ValuesIn(kPlaces),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             return std::string(info.param.label);
                         });

// Windows names its program's directory without a final separator; joined
// with a name it gives the same file.
TEST(WindowsProgramDirectory, IsWhereTheSystemSaysTheProgramIs) {
    wchar_t self[32768];
    DWORD length = GetModuleFileNameW(nullptr, self, 32768);
    ASSERT_GT(length, 0u);
    ASSERT_LT(length, 32768u);
    EXPECT_EQ(ProgramDirectory(), fs::path(std::wstring(self, length)).parent_path());
}

}  // namespace
}  // namespace corvale
