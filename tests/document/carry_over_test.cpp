// What a save keeps of the previous sshd2_config beyond the pages' settings:
// the lines of keys the editor does not know, byte for byte after the
// template's text, and values that hold a lone carriage return, which is no
// line break. Each saved file saves again to the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"
#include "tests/support/case_names.h"
#include "tests/support/document_helpers.h"
#include "tests/support/test_files.h"

namespace corvale {
namespace {

using testing::CaseLabel;
using testing::Loaded;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const std::string kHeading =
    "\r\n## Settings kept from the previous sshd2_config that this editor does not show\r\n";

// Saves what loading `directory` gives; returns the saved file's bytes.
std::string LoadAndSave(const TempDir& directory) {
    SettingsRecord record = Loaded(directory.path());
    SaveResult result = SaveConfig(directory.path(), record);
    EXPECT_TRUE(result.Succeeded()) << result.Message();
    return ReadFile(directory / kConfigFileName);
}

// The template with the settings `file` gives, as saved before any line
// was carried over.
std::string TemplatePartFor(const std::string& file) {
    SettingsRecord record;
    ApplyConfigText(DefaultsText(), record);
    ApplyConfigText(file, record);
    return SubstitutePlaceholders(TemplateText(), record);
}

struct CarryCase {
    const char* label;
    std::string file;
    std::vector<std::string> carried;  // the lines expected after the heading, in order
};

void PrintTo(const CarryCase& c, std::ostream* out) {
    *out << c.label;
}

class CarriedLines : public ::testing::TestWithParam<CarryCase> {};

TEST_P(CarriedLines, AreWrittenAfterTheTemplateByteForByteAndSaveAgainTheSame) {
    const CarryCase& c = GetParam();
    TempDir dir;
    WriteFile(dir / kConfigFileName, c.file);
    EXPECT_EQ(Loaded(dir.path()).unmanagedLines, c.carried);

    std::string expected = TemplatePartFor(c.file);
    if (!c.carried.empty()) {
        expected += kHeading;
        for (const std::string& line : c.carried)
            expected += line + "\r\n";
    }
    const std::string saved = LoadAndSave(dir);
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(ReadFile(dir / kBackupFileName), c.file);

    // Read back, the same lines; saved again, the same bytes.
    EXPECT_EQ(Loaded(dir.path()).unmanagedLines, c.carried);
    EXPECT_EQ(LoadAndSave(dir), saved);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Files, CarriedLines,
    ::testing::Values(
        CarryCase{"Tabs",                  "Port 2200\r\nLogLevel\tVERBOSE\r\n\t Indented\tvalue \t\r\n",
                                           {"LogLevel\tVERBOSE", "\t Indented\tvalue \t"}},
        CarryCase{"UnknownKeysKeepTheirCase", "LOGLEVEL info\r\nloglevel Info\r\n",
                                           {"LOGLEVEL info", "loglevel Info"}},
        CarryCase{"DuplicatesInFileOrder", "X 1\r\nPort 2200\r\nX 1\r\nX 2\r\n",
                                           {"X 1", "X 1", "X 2"}},
        CarryCase{"KeyWithoutValue",       "AcceptEnv\r\nAcceptEnv \r\n",
                                           {"AcceptEnv", "AcceptEnv "}},
        CarryCase{"EightBitBytes",         "Gr\xFC\xDF \xE4\xF6\xFC \xFF\xFE\r\n\xC3\xA9t\xC3\xA9 oui\r\n",
                                           {"Gr\xFC\xDF \xE4\xF6\xFC \xFF\xFE", "\xC3\xA9t\xC3\xA9 oui"}},
        CarryCase{"LoneCarriageReturnInside", "Match a\rb\r\nOnly\rone word\r\n",
                                           {"Match a\rb", "Only\rone word"}},
        CarryCase{"CarriageReturnBeforeCrLf", "Match a\r\r\n",
                                           {"Match a\r"}},
        CarryCase{"LineFeedsAlone",        "Match a\nMatch b\n",
                                           {"Match a", "Match b"}},
        CarryCase{"LastLineWithoutLineFeed", "Port 2200\r\nMatch last",
                                           {"Match last"}},
        CarryCase{"LastLineEndingInACarriageReturn", "Match last\r",
                                           {"Match last\r"}},
        CarryCase{"LeadingBlanksBeforeAnUnknownKey", " \t\v\fMatch x\r\n",
                                           {" \t\v\fMatch x"}},
        // Known keys in any case, comments, stars and blank lines are not carried:
        // the file comes out as it did before lines were carried at all.
        CarryCase{"KnownKeyDifferingOnlyInCase", "pORT 2222\r\nALLOWUSERS alice\r\nport\t7\r\nMACS\r\n",
                                           {}},
        CarryCase{"CommentsStarsAndBlanks", "# Match x\r\n  * Match y\r\n\t#z\r\n \t \r\n\r\n\n",
                                           {}}),
    CaseLabel());
// clang-format on

TEST(CarriedLines, ComeFromSshd2ConfigAloneAndAnotherLoadReplacesThem) {
    TempDir dir;
    SettingsRecord record;
    RunLoadSequence(dir.path(), record);
    EXPECT_TRUE(record.unmanagedLines.empty());  // the defaults carry none

    WriteFile(dir / kConfigFileName, "Match one\r\n");
    RunLoadSequence(dir.path(), record);
    RunLoadSequence(dir.path(), record);
    EXPECT_EQ(record.unmanagedLines, std::vector<std::string>{"Match one"});

    std::filesystem::remove(dir / kConfigFileName);
    RunLoadSequence(dir.path(), record);
    EXPECT_TRUE(record.unmanagedLines.empty());
}

TEST(CarriedLines, LineWithALineFeedIsRefusedLikeAValue) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    record.unmanagedLines = {"Match a", "Smuggled x\nPermitRootLogin yes"};
    SaveResult result = SaveConfig(dir.path(), record);
    ASSERT_FALSE(result.Succeeded());
    EXPECT_EQ(result.failureKind, SaveFailureKind::ValueWithLineBreak);
    EXPECT_EQ(result.failure->setting, "Smuggled");
    EXPECT_FALSE(std::filesystem::exists(dir / kConfigFileName));
}

// ---- A lone carriage return is no line break ----

using Field = std::string& (*)(SettingsRecord&);

struct CrCase {
    const char* label;
    const char* line;  // in sshd2_config
    Field field;
    const char* value;    // in the record once loaded
    const char* written;  // the line in the saved file, from the key on
};

void PrintTo(const CrCase& c, std::ostream* out) {
    *out << c.label;
}

class LoneCarriageReturn : public ::testing::TestWithParam<CrCase> {};

TEST_P(LoneCarriageReturn, StaysInTheValueAndSavesTwiceToTheSameBytes) {
    const CrCase& c = GetParam();
    TempDir dir;
    WriteFile(dir / kConfigFileName, std::string(c.line) + "\r\n");
    SettingsRecord record = Loaded(dir.path());
    EXPECT_EQ(c.field(record), c.value);

    const std::string saved = LoadAndSave(dir);
    EXPECT_NE(saved.find(std::string(c.written) + "\r\n"), std::string::npos);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\n'),
              std::count(TemplateText().begin(), TemplateText().end(), '\n'));
    EXPECT_TRUE(Loaded(dir.path()) == record);
    EXPECT_EQ(LoadAndSave(dir), saved);
}

#define FIELD(page, member) [](SettingsRecord& r) -> std::string& { return r.page.member; }

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, LoneCarriageReturn,
    ::testing::Values(
        CrCase{"HiddenText",  "MaxBroadcastsPerSecond 1\r2", FIELD(network, m_strMaxBroadcastsPerSecond),
               "1\r2",            "MaxBroadcastsPerSecond          1\r2"},
        CrCase{"HiddenPath",  "subsystem-sftp \"C:/sftp\rserver.exe\"", FIELD(sftp, m_strSubsystemSftp),
               "C:\\sftp\rserver.exe", "subsystem-sftp                  \"C:/sftp\rserver.exe\""},
        CrCase{"VisibleText", "Port 22\r5",                  FIELD(network, m_strPort),
               "22\r5",           "Port                            22\r5"},
        CrCase{"VisiblePath", "HostKeyFile keys/host\rkey",  FIELD(publicKey, m_strHostKeyFile),
               "keys\\host\rkey", "HostKeyFile                     \"keys/host\rkey\""},
        CrCase{"List",        "AllowUsers alice\rbob, carol", FIELD(userRestrictions, m_strAllowUsers),
               "alice\rbob, carol", "AllowUsers                      alice\rbob, carol"}),
    CaseLabel());
// clang-format on

#undef FIELD

}  // namespace
}  // namespace corvale
