// What the writer puts in place of each placeholder, and that a saved file
// read back and saved again comes out the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"
#include "tests/support/case_names.h"
#include "tests/support/document_helpers.h"

namespace corvale {
namespace {

using testing::CaseLabel;
using Setter = void (*)(SettingsRecord&);

// One placeholder rendering: a setter applied to a fresh record and the exact text
// WritePlaceholderValue must append.
struct RenderCase {
    const char* label;
    const char* placeholder;
    Setter set;
    const char* expected;
};

void PrintTo(const RenderCase& c, std::ostream* out) {
    *out << c.label;
}

// The brackets show leading or trailing blanks and make an empty rendering visible as "[]".
// Starting out with "[" also checks that the writer appends to out rather than replacing it.
std::string Render(const char* placeholder, SettingsRecord& record) {
    std::string out = "[";
    WritePlaceholderValue(placeholder, out, record);
    return out + "]";
}

class Rendering : public ::testing::TestWithParam<RenderCase> {};

TEST_P(Rendering, WritesTheValueForm) {
    const RenderCase& c = GetParam();
    SettingsRecord record;
    c.set(record);
    EXPECT_EQ(Render(c.placeholder, record), std::string("[") + c.expected + "]");
}

// Text values are written as they stand, blanks and carets included. Paths are quoted, with
// backslashes turned to slashes. Flags become yes or no. The event log filter lists the set levels
// in the fixed order error, warning, information. The address is dotted with its first octet from
// the high byte, so 0xC0A8010A gives 192.168.1.10. The authentication lists put publickey before
// password when it is required. An unknown or empty name writes nothing, and "Port" shows that
// names are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, Rendering,
    ::testing::Values(
        RenderCase{"TextKeepsBlanks", "port",
                   [](SettingsRecord& r) { r.network.m_strPort = " 022 "; }, " 022 "},
        RenderCase{"TextKeepsCaret", "ciphers",
                   [](SettingsRecord& r) { r.crypto.m_strCiphers = "a^port^b"; }, "a^port^b"},
        RenderCase{"TextEmpty", "permit_user_terminal", [](SettingsRecord&) {}, ""},
        RenderCase{"PathQuoted", "host_key_file",
                   [](SettingsRecord& r) { r.publicKey.m_strHostKeyFile = "hostkey"; },
                   "\"hostkey\""},
        RenderCase{"SubsystemPath", "subsystem-sftp",
                   [](SettingsRecord& r) { r.sftp.m_strSubsystemSftp = "C:\\sftp.exe"; },
                   "\"C:/sftp.exe\""},
        RenderCase{"FlagSet", "no_delay", [](SettingsRecord& r) { r.network.m_bNoDelay = true; },
                   "yes"},
        RenderCase{"FlagClear", "keep_alive", [](SettingsRecord&) {}, "no"},
        RenderCase{"EventLogNone", "event_log_filter", [](SettingsRecord&) {}, ""},
        RenderCase{"EventLogAll", "event_log_filter",
                   [](SettingsRecord& r) {
                       // Chained assignment turns on all three log levels.
                       r.general.m_bLogErrors = r.general.m_bLogWarnings =
                           r.general.m_bLogInformation = true;
                   },
                   "error, warning, information"},
        RenderCase{
            "EventLogErrorsAndInformation", "event_log_filter",
            [](SettingsRecord& r) { r.general.m_bLogInformation = r.general.m_bLogErrors = true; },
            "error, information"},
        RenderCase{"EventLogWarningOnly", "event_log_filter",
                   [](SettingsRecord& r) { r.general.m_bLogWarnings = true; }, "warning"},
        RenderCase{"AddressBlank", "listen_address", [](SettingsRecord&) {}, "0.0.0.0"},
        RenderCase{"AddressFirstOctetHigh", "listen_address",
                   [](SettingsRecord& r) { r.network.m_addrListenAddress.SetAddress(0xC0A8010Au); },
                   "192.168.1.10"},
        RenderCase{"AddressAllOnes", "listen_address",
                   [](SettingsRecord& r) { r.network.m_addrListenAddress.SetAddress(0xFFFFFFFFu); },
                   "255.255.255.255"},
        RenderCase{"AllowedWithPublicKey", "allowed_authentications",
                   [](SettingsRecord& r) { r.authentication.m_bRequirePublicKey = true; },
                   "publickey, password"},
        RenderCase{"RequiredWithPublicKey", "required_authentications",
                   [](SettingsRecord& r) { r.authentication.m_bRequirePublicKey = true; },
                   "publickey, password"},
        RenderCase{"AllowedPasswordOnly", "allowed_authentications", [](SettingsRecord&) {},
                   "password"},
        RenderCase{"RequiredPasswordOnly", "required_authentications", [](SettingsRecord&) {},
                   "password"},
        RenderCase{"UnknownName", "Port", [](SettingsRecord& r) { r.network.m_strPort = "22"; },
                   ""},
        RenderCase{"EmptyName", "", [](SettingsRecord& r) { r.network.m_strPort = "22"; }, ""}),
    CaseLabel());

// How PathToConfig writes a typed path. Blanks, tabs included, are trimmed from both ends and
// backslashes turned to slashes. Quotes are added unless the value already starts or ends with a
// quote, and a lone quote still gets wrapped, giving three quotes.
struct PathCase {
    const char* label;
    const char* typed;
    const char* written;
};

void PrintTo(const PathCase& c, std::ostream* out) {
    *out << c.label;
}

class PathForm : public ::testing::TestWithParam<PathCase> {};

// Variables such as %D pass through; only their separator changes.
TEST_P(PathForm, QuotesAndTurnsBackslashes) {
    EXPECT_EQ(PathToConfig(GetParam().typed), GetParam().written);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paths, PathForm,
    ::testing::Values(PathCase{"Plain",                  "hostkey",                  "\"hostkey\""},
                      PathCase{"DriveRoot",              "C:\\",                     "\"C:/\""},
                      PathCase{"Empty",                  "",                         "\"\""},
                      PathCase{"OnlyBlanks",             " \t ",                     "\"\""},
                      PathCase{"TrimmedWithInnerBlank",  "  C:\\Program Files\\x  ", "\"C:/Program Files/x\""},
                      PathCase{"QuoteAtTheStart",        "\"C:\\x",                  "\"C:/x"},
                      PathCase{"QuoteAtTheEnd",          "C:\\x\"",                  "C:/x\""},
                      PathCase{"EnclosedInQuotes",       "\"C:\\x\"",                "\"C:/x\""},
                      PathCase{"LoneQuote",              "\"",                       "\"\"\""},
                      PathCase{"Variable",               "%D\\.ssh2",                "\"%D/.ssh2\""}),
    CaseLabel());
// clang-format on

struct ListCase {
    const char* label;
    const char* typed;
    const char* marker;  // what the comment marker writes
    const char* kept;    // the list in the record afterwards, and on its line
};

void PrintTo(const ListCase& c, std::ostream* out) {
    *out << c.label;
}

class ListTidying : public ::testing::TestWithParam<ListCase> {};

// The marker runs first on a list's line, as in the template.
TEST_P(ListTidying, MarkerTrimsAndLineBreaksBecomeSeparators) {
    // The list goes into AllowUsers, the field behind the comment_allow_users marker.
    const ListCase& c = GetParam();
    SettingsRecord record;
    record.userRestrictions.m_strAllowUsers = c.typed;
    // The marker writes "#" when the tidied list is empty, commenting out its line, and nothing
    // otherwise.
    EXPECT_EQ(Render("comment_allow_users", record), std::string("[") + c.marker + "]");
    // Rendering the marker stores the tidied list back into the record, which is why the marker
    // must come before its list.
    EXPECT_EQ(record.userRestrictions.m_strAllowUsers, c.kept);
    EXPECT_EQ(Render("allow_users", record), std::string("[") + c.kept + "]");
}

// A CR-LF or a lone LF is a line break and becomes a comma. Blanks and CRs beside it, and any
// comma next to it, are absorbed. Blank lines add no entry, a CR away from any LF stays as a byte,
// and blanks inside an entry are kept. So "alice \t\r\n  bob" becomes "alice,bob", and "alice\n,
// bob" becomes "alice, bob".
INSTANTIATE_TEST_SUITE_P(
    Lists, ListTidying,
    ::testing::Values(ListCase{"Empty", "", "#", ""}, ListCase{"OnlyBlanks", " \t\v\f ", "#", ""},
                      ListCase{"OnlyLineBreaks", "\r\n\r\n", "#", ""},
                      ListCase{"SpacedTrimmed", "  alice, bob \t", "", "alice, bob"},
                      ListCase{"CrLf", "alice\r\nbob", "", "alice,bob"},
                      ListCase{"LoneCrStays", "alice\rbob", "", "alice\rbob"},
                      ListCase{"CrBesideABreakGoesWithIt", "alice\r\r\n\rbob", "", "alice,bob"},
                      ListCase{"BlankLinesMakeNoEntry", "\nalice\n\n \nbob\n", "", "alice,bob"},
                      ListCase{"CommaBeforeBreak", "alice,\r\nbob", "", "alice,bob"},
                      ListCase{"CommaAfterBreak", "alice\n, bob", "", "alice, bob"},
                      ListCase{"BlanksAroundBreak", "alice \t\r\n  bob", "", "alice,bob"},
                      ListCase{"InnerBlanksKept", "a b, c\nd", "", "a b, c,d"}),
    CaseLabel());

// A value for every placeholder, each different, so that a row wired to the
// wrong field or the wrong rendering shows.
void FillDistinct(SettingsRecord& r) {
    r.general.m_strMaxConnections = "11";
    // Warnings and information on, errors off, so the filter must write just "warning,
    // information".
    r.general.m_bLogWarnings = true;
    r.general.m_bLogInformation = true;
    r.general.m_strIdleTimeout = "12";
    // A backslash in a path shows the slash conversion next to the quoting.
    r.general.m_strBannerMessageFile = "C:\\banner.txt";
    // The terminal provider is written in the path form, so it comes out quoted.
    r.general.m_strTerminalProvider = "term.exe";
    r.network.m_strPort = "2222";
    // Written high byte first: 0x0A000102 gives 10.0.1.2.
    r.network.m_addrListenAddress.SetAddress(0x0A000102u);
    r.network.m_bRequireReverseMapping = true;
    r.network.m_strMaxBroadcastsPerSecond = "13";
    r.network.m_bNoDelay = false;
    r.network.m_bKeepAlive = true;
    r.crypto.m_strCiphers = "3des";
    r.crypto.m_strMACs = "hmac-md5";
    r.crypto.m_strRekeyIntervalSeconds = "14";
    r.user.m_strLoginGraceTime = "15";
    r.user.m_bPermitEmptyPasswords = false;
    r.user.m_strUserConfigDirectory = "%D\\.ssh2";
    r.user.m_strAuthorizationFile = "auth";
    r.user.m_bPrivateWindowStation = true;
    r.publicKey.m_strHostKeyFile = "hk";
    r.publicKey.m_strPublicHostKeyFile = "hk.pub";
    r.publicKey.m_strRandomSeedFile = "seed";
    r.tunneling.m_bAllowTcpForwarding = true;
    r.tunneling.m_strAllowTcpForwardingForUsers = "tcp1";
    // An empty list makes its comment marker write "#" and its own placeholder write nothing.
    r.tunneling.m_strDenyTcpForwardingForUsers = "";
    r.authentication.m_strPasswordGuesses = "4";
    r.authentication.m_bRequirePublicKey = true;
    // The blanks are trimmed by the allow_hosts marker, and the record keeps the trimmed value, as
    // checked after the substitution.
    r.hostRestrictions.m_strAllowHosts = " host1 ";
    r.hostRestrictions.m_strDenyHosts = "host2";
    r.userRestrictions.m_strAllowUsers = "";
    // The CR-LF turns into a comma, giving "user2,user3".
    r.userRestrictions.m_strDenyUsers = "user2\r\nuser3";
    r.userRestrictions.m_bPermitRootLogin = false;
    r.userRestrictions.m_strPermitUserTerminal = "admin";
    r.sftp.m_strSubsystemSftp = "sftp.exe";
    // An empty path is still quoted, so it writes "\"\"".
    r.sftp.m_strUserSftpDirectory = "";
    r.sftp.m_strAllowFullSftp = "full1";
}

// Builds the expected file by hand from the template, then compares it with what
// SubstitutePlaceholders writes for the record FillDistinct fills.
TEST(Substitution, WritesTheTemplateWithEachPlaceholderReplaced) {
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"max_connections", "11"},
        {"event_log_filter", "warning, information"},
        {"idle_timeout", "12"},
        {"banner_message_file", "\"C:/banner.txt\""},
        {"terminal_provider", "\"term.exe\""},
        {"port", "2222"},
        {"listen_address", "10.0.1.2"},
        {"require_reverse_mapping", "yes"},
        {"max_broadcasts_per_second", "13"},
        {"no_delay", "no"},
        {"keep_alive", "yes"},
        {"ciphers", "3des"},
        {"macs", "hmac-md5"},
        {"rekey_interval_seconds", "14"},
        {"login_grace_time", "15"},
        {"permit_empty_passwords", "no"},
        {"user_config_directory", "\"%D/.ssh2\""},
        {"authorization_file", "\"auth\""},
        {"private_window_station", "yes"},
        {"host_key_file", "\"hk\""},
        {"public_host_key_file", "\"hk.pub\""},
        {"random_seed_file", "\"seed\""},
        {"allow_tcp_forwarding", "yes"},
        {"comment_allow_tcp_forwarding_for_users", ""},
        {"allow_tcp_forwarding_for_users", "tcp1"},
        {"comment_deny_tcp_forwarding_for_users", "#"},
        {"deny_tcp_forwarding_for_users", ""},
        {"password_guesses", "4"},
        {"allowed_authentications", "publickey, password"},
        {"required_authentications", "publickey, password"},
        {"comment_allow_hosts", ""},
        {"allow_hosts", "host1"},
        {"comment_deny_hosts", ""},
        {"deny_hosts", "host2"},
        {"comment_allow_users", "#"},
        {"allow_users", ""},
        {"comment_deny_users", ""},
        {"deny_users", "user2,user3"},
        {"permit_root_login", "no"},
        {"permit_user_terminal", "admin"},
        {"subsystem-sftp", "\"sftp.exe\""},
        {"user_sftp_directory", "\"\""},
        {"comment_allow_full_sftp", ""},
        {"allow_full_sftp", "full1"},
    };
    std::string filled = TemplateText();
    for (const auto& [name, value] : expected) {
        std::string placeholder = "^" + name + "^";
        // Each name is replaced at its first occurrence; the values hold no carets, so a replaced
        // value is never taken for a placeholder.
        std::size_t at = filled.find(placeholder);
        ASSERT_NE(at, std::string::npos) << name;
        filled.replace(at, placeholder.size(), value);
    }
    // No caret left means the list above covers every placeholder in the template.
    ASSERT_EQ(filled.find('^'), std::string::npos);

    SettingsRecord record;
    FillDistinct(record);
    EXPECT_EQ(SubstitutePlaceholders(TemplateText(), record), filled);
    // The substitution tidied the record's lists in place, as the markers do.
    EXPECT_EQ(record.hostRestrictions.m_strAllowHosts, "host1");
    EXPECT_EQ(record.userRestrictions.m_strDenyUsers, "user2,user3");
}

// The writer's forms differ from the defaults text, for example paths come out quoted, so the
// result is compared with the saved form of the defaults.
TEST(Substitution, DefaultsComeOutInTheWritersForms) {
    SettingsRecord record;
    ApplyConfigText(DefaultsText(), record);
    EXPECT_EQ(SubstitutePlaceholders(TemplateText(), record), testing::SavedDefaults());
}

TEST(Substitution, ScannerEdgeCases) {
    SettingsRecord record;
    // A caret inside a value must be copied, not read as the start of another placeholder.
    record.network.m_strPort = "2^2";
    // Values are not scanned again; unknown and empty names write nothing;
    // an unmatched caret drops the rest.
    EXPECT_EQ(SubstitutePlaceholders("a^port^b^^c^nope^d^port", record), "a2^2bcd");
    // Text without a caret comes out byte for byte.
    EXPECT_EQ(SubstitutePlaceholders("no placeholder\r\n", record), "no placeholder\r\n");
}

// A setter applied over the loaded defaults, and the key SettingWithLineBreak must return. That
// key is the file's spelling, such as Port or UserSFTPDirectory, not the placeholder name.
struct BreakCase {
    const char* label;
    Setter set;
    const char* key;  // empty when the record may be saved
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.label;
}

class LineBreakCheck : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakCheck, NamesTheSettingWhoseLineWouldBreak) {
    SettingsRecord record;
    // The defaults are loaded first, so the only value holding a break is the one the setter puts
    // in.
    ApplyConfigText(DefaultsText(), record);
    GetParam().set(record);
    EXPECT_EQ(SettingWithLineBreak(record), GetParam().key);
}

// Values are judged as the writer would write them. A path is trimmed first, so a trailing break
// goes away but one inside it is reported. Lists have their breaks turned into commas, so they
// never break a line.
INSTANTIATE_TEST_SUITE_P(
    Values, LineBreakCheck,
    ::testing::Values(
        BreakCase{"None", [](SettingsRecord&) {}, ""},
        BreakCase{"TextTrailingLf", [](SettingsRecord& r) { r.network.m_strPort = "22\n"; },
                  "Port"},
        // Only a line feed breaks a line: a lone carriage return is a byte of the value.
        BreakCase{"TextInnerCrIsNoBreak", [](SettingsRecord& r) { r.crypto.m_strMACs = "a\rb"; },
                  ""},
        BreakCase{"TextInnerLf", [](SettingsRecord& r) { r.crypto.m_strMACs = "a\nb"; }, "MACs"},
        BreakCase{"LastTextSetting",
                  [](SettingsRecord& r) { r.userRestrictions.m_strPermitUserTerminal = "\nyes"; },
                  "PermitUserTerminal"},
        BreakCase{"PathInnerBreak",
                  [](SettingsRecord& r) { r.sftp.m_strUserSftpDirectory = "C:\\\r\nx"; },
                  "UserSFTPDirectory"},
        // Trimmed away when written: nothing breaks.
        BreakCase{"PathTrailingBreak",
                  [](SettingsRecord& r) { r.publicKey.m_strHostKeyFile = "hostkey\r\n"; }, ""},
        BreakCase{"ListsBecomeSeparated",
                  [](SettingsRecord& r) { r.sftp.m_strAllowFullSftp = "a\nb"; }, ""}),
    CaseLabel());

// Load (defaults, then the input) and render; empty when refused.
std::string LoadAndRender(const std::string& input, bool* refused = nullptr) {
    SettingsRecord record;
    // The defaults go in first and the input second, over the same record, so keys the input lacks
    // still have a value to write.
    ApplyConfigText(DefaultsText(), record);
    ApplyConfigText(input, record);
    if (refused)
        *refused = !SettingWithLineBreak(record).empty();
    return SubstitutePlaceholders(TemplateText(), record);
}

struct InputCase {
    const char* label;
    std::string text;
};

void PrintTo(const InputCase& c, std::ostream* out) {
    *out << c.label;
}

class RoundTrip : public ::testing::TestWithParam<InputCase> {};

// A first save may change value forms through quoting, separators or trimming. What must hold is
// that saving that output again changes nothing.
TEST_P(RoundTrip, SavedFileReadBackSavesTheSameBytes) {
    bool refused = true;
    std::string first = LoadAndRender(GetParam().text, &refused);
    ASSERT_FALSE(refused);
    std::string second = LoadAndRender(first, &refused);
    ASSERT_FALSE(refused);
    EXPECT_EQ(second, first);
}

// Inputs where a value's form changes between reading and writing.
const InputCase kTrickyInputs[] = {
    {"Empty", ""},
    {"Defaults", DefaultsText()},
    {"QuotedPaths",
     "HostKeyFile \"\"x\"\"\nPublicHostKeyFile \"a\\b\nRandomSeedFile b/c\"\n"
     "BannerMessageFile \"\nTerminalProvider \"  \"\nsubsystem-sftp \" C:\\a \"\n"
     "UserSFTPDirectory \"\"\nAuthorizationFile \"\"a\"\n"},
    {"ListsWithInnerCarriageReturns",
     "AllowUsers a\rb\r\r c\r\nDenyUsers ,\r,x\nAllowHosts \v\f\nDenyHosts #x\n"
     "AllowFullSFTP a,\rb\nAllowTcpForwardingForUsers x y\nDenyTcpForwardingForUsers \r\n"},
    {"OddFormsOfTheRest",
     "EventLogFilter Errors;INFORMATION\nListenAddress 300.-1.2.3.4\n"
     "AllowedAuthentications PublicKey\nRequiredAuthentications password\n"
     "NoDelay YES\nKeepAlive true\nport 22 # comment\nMACS a^b^c\n"
     "Ciphers a\tb\vc\nMaxConnections \"5\""},
    {"LongListLine", "AllowUsers " + std::string(5000, 'u') + "," + std::string(3000, 'v') + "\n"},
};

// The inputs cover quotes at one end only, lone CRs inside lists, values of odd case or range, a
// trailing comment, carets in a value, a missing final line break and a line of over eight
// thousand bytes.
INSTANTIATE_TEST_SUITE_P(Inputs, RoundTrip, ::testing::ValuesIn(kTrickyInputs), CaseLabel());

// Random configuration text, built from the bytes that matter to the
// reading and writing rules.
std::string RandomConfigText(std::mt19937& random) {
    // The keys the tests above use, plus "#" and "Unknown", so comment lines and keys the reader
    // does not know come up too.
    static const char* const kKeys[] = {"TerminalProvider",
                                        "MaxConnections",
                                        "EventLogFilter",
                                        "IdleTimeout",
                                        "BannerMessageFile",
                                        "Port",
                                        "ListenAddress",
                                        "RequireReverseMapping",
                                        "MaxBroadcastsPerSecond",
                                        "NoDelay",
                                        "KeepAlive",
                                        "Ciphers",
                                        "MACs",
                                        "RekeyIntervalSeconds",
                                        "LoginGraceTime",
                                        "PermitEmptyPasswords",
                                        "UserConfigDirectory",
                                        "AuthorizationFile",
                                        "PrivateWindowStation",
                                        "HostKeyFile",
                                        "PublicHostKeyFile",
                                        "RandomSeedFile",
                                        "AllowTcpForwarding",
                                        "AllowTcpForwardingForUsers",
                                        "DenyTcpForwardingForUsers",
                                        "PasswordGuesses",
                                        "AllowedAuthentications",
                                        "RequiredAuthentications",
                                        "AllowHosts",
                                        "DenyHosts",
                                        "AllowUsers",
                                        "DenyUsers",
                                        "PermitRootLogin",
                                        "PermitUserTerminal",
                                        "subsystem-sftp",
                                        "UserSFTPDirectory",
                                        "AllowFullSFTP",
                                        "#",
                                        "Unknown"};
    // Blanks, CR, quote, backslash, slash, comma, "#", caret and the letters of yes, no, error and
    // publickey. There is no LF here, so a value can only end at a line break.
    static const char kBytes[] = "aZ09 \t\v\f\r\"\\/#^,.-*yesnoerrorpublickey";
    // Draws uniformly from 0 to n-1; every call passes n of at least 3.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    std::string text;
    // From 0 to 11 lines, so the empty file comes up too.
    std::size_t lines = pick(12);
    for (std::size_t i = 0; i < lines; ++i) {
        if (pick(8) == 0)
            text += ' ';
        text += kKeys[pick(std::size(kKeys))];
        text += pick(6) == 0 ? "\t " : " ";
        std::size_t length = pick(14);
        for (std::size_t j = 0; j < length; ++j)
            text += kBytes[pick(sizeof kBytes - 1)];
        // One line in three ends with a bare LF and the rest with CR-LF, so both endings are read.
        text += pick(3) == 0 ? "\n" : "\r\n";
    }
    return text;
}

TEST(RoundTrip, HoldsForRandomInputs) {
    // A fixed seed draws the same 2000 inputs on every run, so a failure repeats.
    std::mt19937 random(20240611);
    int withLoneCr = 0;
    for (int i = 0; i < 2000; ++i) {
        std::string input = RandomConfigText(random);
        bool refused = false;
        std::string first = LoadAndRender(input, &refused);
        // No input holds a line feed inside a value: a carriage return there
        // is saved as it stands.
        ASSERT_FALSE(refused) << "input: " << ::testing::PrintToString(input);
        std::string second = LoadAndRender(first, &refused);
        ASSERT_FALSE(refused) << "input: " << ::testing::PrintToString(input);
        ASSERT_EQ(second, first) << "input: " << ::testing::PrintToString(input);
        // Counts the saved files holding a CR not followed by LF; one per file is enough, hence
        // the break.
        for (std::size_t at = first.find('\r'); at != std::string::npos;
             at = first.find('\r', at + 1))
            if (at + 1 < first.size() && first[at + 1] != '\n') {
                ++withLoneCr;
                break;
            }
    }
    // Many saved files hold a lone carriage return: the property covers them.
    EXPECT_GT(withLoneCr, 200);
}

}  // namespace
}  // namespace corvale
