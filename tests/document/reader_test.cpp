/*
 * Tests how settings text is read into a SettingsRecord, and the load sequence built on that. The
 * built-in defaults text, applied to a fresh record, must give each of the 37 checked defaults.
 * The ReadLine table applies the defaults and then one snippet, and compares a single field,
 * turned into a string by a small accessor, with the expected text. The LoadSequence tests run
 * RunLoadSequence on a fresh temporary directory. Each one places a config file, a stale or
 * blocked scratch file, or nothing, and checks the record, the LoadReport and what is left on
 * disk.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <functional>
#include <string>

#include "document/reader.h"
#include "document/texts.h"
#include "tests/support/case_names.h"
#include "tests/support/test_files.h"

namespace corvale {
namespace {

using testing::CaseLabel;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

std::string Dotted(const CAddressValue& address) {
    std::uint32_t a = address.GetAddress();
    return std::to_string(a >> 24) + "." + std::to_string(a >> 16 & 0xFF) + "." +
           std::to_string(a >> 8 & 0xFF) + "." + std::to_string(a & 0xFF);
}

// Every one of the 37 settings at the value the built-in defaults give it.
void ExpectDefaults(const SettingsRecord& r) {
    EXPECT_EQ(r.general.m_strMaxConnections, "0");
    EXPECT_FALSE(r.general.m_bLogInformation);
    EXPECT_TRUE(r.general.m_bLogWarnings);
    EXPECT_TRUE(r.general.m_bLogErrors);
    EXPECT_EQ(r.general.m_strIdleTimeout, "0");
    EXPECT_EQ(r.general.m_strBannerMessageFile, "");
    EXPECT_EQ(r.general.m_strTerminalProvider, "cmd.exe");
    EXPECT_EQ(r.network.m_strPort, "22");
    EXPECT_EQ(Dotted(r.network.m_addrListenAddress), "0.0.0.0");
    EXPECT_FALSE(r.network.m_bRequireReverseMapping);
    EXPECT_EQ(r.network.m_strMaxBroadcastsPerSecond, "0");
    EXPECT_TRUE(r.network.m_bNoDelay);
    EXPECT_TRUE(r.network.m_bKeepAlive);
    EXPECT_EQ(r.crypto.m_strCiphers, "AnyCipher");
    EXPECT_EQ(r.crypto.m_strMACs, "AnyMAC");
    EXPECT_EQ(r.crypto.m_strRekeyIntervalSeconds, "0");
    EXPECT_EQ(r.user.m_strLoginGraceTime, "600");
    EXPECT_TRUE(r.user.m_bPermitEmptyPasswords);
    // In C++ source "\\" is one backslash, so the expected text is %D\.ssh2. The same holds for
    // "C:\\" below.
    EXPECT_EQ(r.user.m_strUserConfigDirectory, "%D\\.ssh2");
    EXPECT_EQ(r.user.m_strAuthorizationFile, "authorization");
    EXPECT_TRUE(r.user.m_bPrivateWindowStation);
    EXPECT_EQ(r.publicKey.m_strHostKeyFile, "hostkey");
    EXPECT_EQ(r.publicKey.m_strPublicHostKeyFile, "hostkey.pub");
    EXPECT_EQ(r.publicKey.m_strRandomSeedFile, "server_random_seed");
    EXPECT_FALSE(r.tunneling.m_bAllowTcpForwarding);
    EXPECT_EQ(r.tunneling.m_strAllowTcpForwardingForUsers, "");
    EXPECT_EQ(r.tunneling.m_strDenyTcpForwardingForUsers, "");
    EXPECT_EQ(r.authentication.m_strPasswordGuesses, "3");
    EXPECT_FALSE(r.authentication.m_bRequirePublicKey);
    EXPECT_EQ(r.hostRestrictions.m_strAllowHosts, "");
    EXPECT_EQ(r.hostRestrictions.m_strDenyHosts, "");
    EXPECT_EQ(r.userRestrictions.m_strAllowUsers, "");
    EXPECT_EQ(r.userRestrictions.m_strDenyUsers, "");
    EXPECT_TRUE(r.userRestrictions.m_bPermitRootLogin);
    EXPECT_EQ(r.userRestrictions.m_strPermitUserTerminal, "yes");
    EXPECT_EQ(r.sftp.m_strSubsystemSftp, "sftp_server2.exe");
    EXPECT_EQ(r.sftp.m_strUserSftpDirectory, "C:\\");
    EXPECT_EQ(r.sftp.m_strAllowFullSftp, "");
}

// Only the defaults text is applied. A field the text never names keeps the value the record
// starts with, so this passes only if both agree.
TEST(DefaultsText, ReadIntoAnEmptyRecordGivesEveryDefault) {
    SettingsRecord record;
    ApplyConfigText(DefaultsText(), record);
    ExpectDefaults(record);
}

// A text read over the defaults, and what one field must hold afterwards.
struct LineCase {
    const char* label;
    std::string text;
    // Each accessor returns a string, so strings, flags and the address are all compared with one
    // EXPECT_EQ.
    std::function<std::string(const SettingsRecord&)> field;
    std::string expected;
};

std::string Port(const SettingsRecord& r) {
    return r.network.m_strPort;
}
std::string AllowUsers(const SettingsRecord& r) {
    return r.userRestrictions.m_strAllowUsers;
}
// Shows the flag as "yes" or "no", so a case can state the expected flag in the words the config
// text uses.
std::string NoDelay(const SettingsRecord& r) {
    return r.network.m_bNoDelay ? "yes" : "no";
}
std::string Address(const SettingsRecord& r) {
    return Dotted(r.network.m_addrListenAddress);
}
std::string PublicKey(const SettingsRecord& r) {
    return r.authentication.m_bRequirePublicKey ? "publickey" : "password";
}
// The letters always come out in the order E, W, I, whatever order the text names them in. For
// example, "information, warning, error" gives "EWI".
std::string LogFilter(const SettingsRecord& r) {
    return std::string(r.general.m_bLogErrors ? "E" : "") + (r.general.m_bLogWarnings ? "W" : "") +
           (r.general.m_bLogInformation ? "I" : "");
}
std::string HostKey(const SettingsRecord& r) {
    return r.publicKey.m_strHostKeyFile;
}

// gtest calls this, found by argument-dependent lookup, to name a failing case by its label rather
// than dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.label;
}

class ReadLine : public ::testing::TestWithParam<LineCase> {};

// The defaults are applied first, so a case whose line must change nothing expects the default,
// such as "22" for Port.
TEST_P(ReadLine, SetsTheField) {
    SettingsRecord record;
    ApplyConfigText(DefaultsText(), record);
    ApplyConfigText(GetParam().text, record);
    EXPECT_EQ(GetParam().field(record), GetParam().expected);
}

// Builds "user0,user1,...,user599", with the comma skipped before the first name. That is
// 50+540+3500 characters of names plus 599 commas, 4689 in all, to show that a long line is read
// whole.
const std::string kLongList = [] {
    std::string users;
    for (int i = 0; i < 600; ++i) {
        users += i ? ",user" : "user";
        users += std::to_string(i);
    }
    return users;
}();

// Key matching ignores case, and leading blanks are allowed. Only a single space separates key
// from value: a tab leaves the setting untouched. The last repeat of a key wins, and a final line
// without a line feed still counts.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReadLine,
    ::testing::Values(LineCase{"ExactKey", "Port 2222\r\n", Port, "2222"},
                      LineCase{"LowerCaseKey", "port 2222\n", Port, "2222"},
                      LineCase{"UpperCaseKey", "PORT 2222\n", Port, "2222"},
                      LineCase{"TabInsteadOfSpaceIsNoSetting", "Port\t2222\n", Port, "22"},
                      LineCase{"TabBeforeSpaceMakesAnUnknownKey", "Port\t 2222\n", Port, "22"},
                      LineCase{"KeyAloneChangesNothing", "Port\n", Port, "22"},
                      LineCase{"KeyAndOneSpaceGivesEmpty", "Port \n", Port, ""},
                      LineCase{"UnknownKeyChangesNothing", "Portal 1\nPort2 1\n", Port, "22"},
                      LineCase{"LastRepeatWins", "Port 1\nPort 2\nPort 3\n", Port, "3"},
                      LineCase{"IndentedKey", "   \tPort 2222\n", Port, "2222"},
                      LineCase{"LastLineWithoutLineFeed", "Port 1\nPort 2", Port, "2"}),
    CaseLabel());

// The value is trimmed of blanks at both ends and is otherwise kept as written, including a '#'
// and any signs or leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadLine,
    ::testing::Values(
        LineCase{"HashInsideValueStays", "Port 22 # default\n", Port, "22 # default"},
        LineCase{"ValueTrimmedAtBothEnds", "Port  \t 2222 \t \r\n", Port, "2222"},
        LineCase{"SpacesInsideValueStay", "AllowUsers a, b ,c\n", AllowUsers, "a, b ,c"},
        LineCase{"LeadingZerosAndSignsStay", "Port -022\n", Port, "-022"},
        LineCase{"NulEndsTheLine", std::string("Port 2222\0 junk\n", 16), Port, "2222"},
        LineCase{"NulBeforeTheKey", std::string("\0Port 1\n", 8), Port, "22"},
        LineCase{"LongLineReadWhole", "AllowUsers " + kLongList + "\r\n", AllowUsers, kLongList},
        LineCase{"EightBitBytesKept", "AllowUsers m\xFCller,\xE9t\xE9\n", AllowUsers,
                 "m\xFCller,\xE9t\xE9"}),
    CaseLabel());

// A line whose first non-blank character is '#' or '*' is skipped, as are blank lines.
INSTANTIATE_TEST_SUITE_P(Comments, ReadLine,
                         ::testing::Values(LineCase{"Hash", "#Port 1\n", Port, "22"},
                                           LineCase{"IndentedHash", "  \t# Port 1\n", Port, "22"},
                                           LineCase{"Star", "*Port 1\n", Port, "22"},
                                           LineCase{"IndentedStar", "   * Port 1\n", Port, "22"},
                                           LineCase{"BlankLines", "\n\r\n \t\n", Port, "22"}),
                         CaseLabel());

// A flag is true only for "yes" in any case, so "true", "1" and an empty value all read as no. For
// the log filter, each level word is looked for inside the value, ignoring case, so
// "errors;WARNINGS" gives E and W.
INSTANTIATE_TEST_SUITE_P(
    Forms, ReadLine,
    ::testing::Values(
        LineCase{"FlagYesMixedCase", "NoDelay no\nNoDelay YeS\n", NoDelay, "yes"},
        LineCase{"FlagTrueIsNo", "NoDelay true\n", NoDelay, "no"},
        LineCase{"FlagOneIsNo", "NoDelay 1\n", NoDelay, "no"},
        LineCase{"FlagEmptyIsNo", "NoDelay \n", NoDelay, "no"},
        LineCase{"LogInformationOnly", "EventLogFilter Information\n", LogFilter, "I"},
        LineCase{"LogEmptyClearsAll", "EventLogFilter \n", LogFilter, ""},
        LineCase{"LogWordInsideWord", "EventLogFilter errors;WARNINGS\n", LogFilter, "EW"},
        LineCase{"LogAllThree", "EventLogFilter information, warning, error\n", LogFilter, "EWI"},
        LineCase{"RequiredReadLastDecides",
                 "AllowedAuthentications publickey,password\nRequiredAuthentications password\n",
                 PublicKey, "password"},
        LineCase{"AllowedReadLastDecides",
                 "RequiredAuthentications password\nAllowedAuthentications PublicKey, password\n",
                 PublicKey, "publickey"},
        LineCase{"PathQuotesAndSlashes", "HostKeyFile \"C:/keys/host key\"\n", HostKey,
                 "C:\\keys\\host key"},
        LineCase{"PathUnquoted", "HostKeyFile keys/hostkey\n", HostKey, "keys\\hostkey"},
        LineCase{"PathLoneQuote", "HostKeyFile \"\n", HostKey, ""},
        LineCase{"PathTwoQuotes", "HostKeyFile \"\"\n", HostKey, ""},
        LineCase{"PathQuoteAtOneEndStays", "HostKeyFile \"C:/x\n", HostKey, "\"C:\\x"},
        LineCase{"ListKeptAsRead", "AllowUsers alice,bob\n", AllowUsers, "alice,bob"}),
    CaseLabel());

// Each part keeps only its low eight bits: 256 gives 0, 300 gives 300-256 = 44, and -1 gives 255.
// The fourth part takes the rest of the text, so "1.5" reads as 1. With fewer than four parts, or
// a trailing third dot, the line fails and the earlier address stays.
INSTANTIATE_TEST_SUITE_P(
    ListenAddress, ReadLine,
    ::testing::Values(
        LineCase{"Plain", "ListenAddress 192.168.1.10\n", Address, "192.168.1.10"},
        LineCase{"FourthPartTakesTheRest", "ListenAddress 10.0.0.1.5\n", Address, "10.0.0.1"},
        LineCase{"EmptyPartIsZero", "ListenAddress 1..2.3\n", Address, "1.0.2.3"},
        LineCase{"LowEightBits", "ListenAddress 256.300.-1.7\n", Address, "0.44.255.7"},
        LineCase{"AtoiSkipsSpaceAndStopsAtLetters", "ListenAddress 1. 2.3x.+4\n", Address,
                 "1.2.3.4"},
        LineCase{"HugeNumberKeepsLowBits", "ListenAddress 99999999999999999999.1.1.1\n", Address,
                 "255.1.1.1"},
        LineCase{"ThreePartsFailsAndKeepsDefault", "ListenAddress 10.0.0\n", Address, "0.0.0.0"},
        LineCase{"WordFails", "ListenAddress any\n", Address, "0.0.0.0"},
        LineCase{"EndingWithThirdDotFails", "ListenAddress 1.2.3.\n", Address, "0.0.0.0"},
        LineCase{"FailureKeepsEarlierAddress", "ListenAddress 9.8.7.6\nListenAddress 1.2\n",
                 Address, "9.8.7.6"}),
    CaseLabel());

// Only a failed address split returns false. The key matches in lower case too, and an unknown key
// or a non-numeric Port is still accepted.
TEST(ApplyConfigEntry, ReportsOnlyAnUnsplittableAddress) {
    SettingsRecord record;
    EXPECT_FALSE(ApplyConfigEntry("listenaddress", "10.0.0", record));
    EXPECT_TRUE(ApplyConfigEntry("ListenAddress", "10.0.0.1", record));
    EXPECT_TRUE(ApplyConfigEntry("NoSuchKey", "x", record));
    EXPECT_TRUE(ApplyConfigEntry("Port", "x", record));
}

TEST(ReadLine, CrLfAndLfGiveTheSameRecord) {
    std::string lf = DefaultsText();
    // Erases only the '\r' of each CRLF pair, so every line of the defaults text ends in LF alone.
    for (std::size_t pos; (pos = lf.find("\r\n")) != std::string::npos;)
        lf.erase(pos, 1);
    SettingsRecord fromLf;
    ApplyConfigText(lf, fromLf);
    ExpectDefaults(fromLf);
}

// Each test gets a new empty directory and a new record.
class LoadSequence : public ::testing::Test {
protected:
    TempDir dir;
    SettingsRecord record;
};

// A missing config is not a problem: no problem text is reported and the scratch file does not
// remain.
TEST_F(LoadSequence, MissingConfigGivesTheDefaultsSilently) {
    LoadReport report = RunLoadSequence(dir.path(), record);
    ExpectDefaults(record);
    EXPECT_FALSE(report.configRead);
    EXPECT_EQ(report.configProblem, "");
    EXPECT_EQ(report.defaultsProblem, "");
    EXPECT_FALSE(std::filesystem::exists(dir / kDefaultsScratchFileName));
}

// An empty config still counts as read.
TEST_F(LoadSequence, EmptyConfigGivesTheDefaults) {
    WriteFile(dir / kConfigFileName, "");
    LoadReport report = RunLoadSequence(dir.path(), record);
    ExpectDefaults(record);
    EXPECT_TRUE(report.configRead);
    EXPECT_FALSE(std::filesystem::exists(dir / kDefaultsScratchFileName));
}

TEST_F(LoadSequence, ConfigOverridesDefaultsAndIsLeftAlone) {
    const std::string config = "Port 2222\r\nAllowUsers alice,bob\r\n";
    WriteFile(dir / kConfigFileName, config);
    LoadReport report = RunLoadSequence(dir.path(), record);
    EXPECT_TRUE(report.configRead);
    EXPECT_EQ(record.network.m_strPort, "2222");
    EXPECT_EQ(record.userRestrictions.m_strAllowUsers, "alice,bob");
    EXPECT_EQ(record.crypto.m_strCiphers, "AnyCipher");
    // The config file's bytes must be the same after the load.
    EXPECT_EQ(ReadFile(dir / kConfigFileName), config);
}

// ExpectDefaults passing shows that the stale Port 9999 and "Ciphers none" were not what got
// applied.
TEST_F(LoadSequence, StaleScratchFileIsOverwrittenAndRemoved) {
    WriteFile(dir / kDefaultsScratchFileName, "Port 9999\r\nCiphers none\r\n");
    RunLoadSequence(dir.path(), record);
    ExpectDefaults(record);
    EXPECT_FALSE(std::filesystem::exists(dir / kDefaultsScratchFileName));
}

TEST_F(LoadSequence, UnwritableScratchStillAppliesDefaultsAndReadsConfig) {
    // A directory in the scratch file's place cannot be opened for writing,
    // even by root; it must survive the load.
    std::filesystem::create_directory(dir / kDefaultsScratchFileName);
    WriteFile(dir / kConfigFileName, "Port 2200\n");
    LoadReport report = RunLoadSequence(dir.path(), record);
    EXPECT_NE(report.defaultsProblem, "");
    EXPECT_TRUE(report.configRead);
    EXPECT_EQ(record.network.m_strPort, "2200");
    EXPECT_EQ(record.crypto.m_strCiphers, "AnyCipher");
    EXPECT_TRUE(std::filesystem::is_directory(dir / kDefaultsScratchFileName));
}

TEST_F(LoadSequence, UnreadableConfigIsReportedWithTheReason) {
    // A directory in the config's place makes the read fail, and the report carries the system's
    // reason text.
    std::filesystem::create_directory(dir / kConfigFileName);
    LoadReport report = RunLoadSequence(dir.path(), record);
    ExpectDefaults(record);
    EXPECT_FALSE(report.configRead);
    EXPECT_EQ(report.configProblem, "Is a directory");
}

// Mode bits, symbolic links and /proc: POSIX only.
#ifndef _WIN32
TEST_F(LoadSequence, ConfigWithoutReadPermissionIsReported) {
    // Root would read the file anyway, and the expected problem would not appear.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files whatever their permission bits";
    WriteFile(dir / kConfigFileName, "Port 2200\n");
    // Mode 0 clears every permission bit, so the read fails with "Permission denied" and Port
    // stays at its default.
    chmod((dir / kConfigFileName).c_str(), 0);
    LoadReport report = RunLoadSequence(dir.path(), record);
    EXPECT_EQ(record.network.m_strPort, "22");
    EXPECT_EQ(report.configProblem, "Permission denied");
}

TEST_F(LoadSequence, DanglingSymlinkIsReported) {
    // The link points at a file that is never made, so opening the config fails.
    std::filesystem::create_symlink(dir / "nowhere", dir / kConfigFileName);
    LoadReport report = RunLoadSequence(dir.path(), record);
    ExpectDefaults(record);
    EXPECT_NE(report.configProblem, "");
}

TEST(ProgramDirectory, IsTheTestBinarysDirectoryWithItsSeparator) {
    std::string directory = ProgramDirectory().string();
    ASSERT_FALSE(directory.empty());
    // The directory must end with its separator, and must be the parent of the link /proc/self/exe
    // resolves to.
    EXPECT_EQ(directory.back(), '/');
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(directory, self.parent_path().string() + "/");
}
#endif

// The helper program is built beside the tests (on Windows, ProgramDirectory
// is checked against the system's own name of the program in
// windows_save_test.cpp).
TEST(ProgramDirectory, HoldsTheProgramsBuiltBesideTheTests) {
    // filename() keeps only the last component of CORVALE_SAVE_HELPER, so the check holds whether
    // it is a bare name or a full path.
    std::filesystem::path helper =
        ProgramDirectory() / std::filesystem::path(CORVALE_SAVE_HELPER).filename();
    EXPECT_TRUE(std::filesystem::is_regular_file(helper)) << helper;
}

}  // namespace
}  // namespace corvale
