// Values an administrator may type or paste that must not change the shape
// of the written file: line breaks, carets, quotes, "#", a list of a
// megabyte; and paths whose quotes would not survive a second save.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"
#include "tests/support/case_names.h"
#include "tests/support/document_helpers.h"
#include "tests/support/file_checks.h"
#include "tests/support/test_files.h"

namespace corvale {
namespace {

namespace fs = std::filesystem;
using testing::kOldConfig;
using testing::Listing;
using testing::Loaded;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

using Field = std::string& (*)(SettingsRecord&);

// Pairs a setting's key, as it stands in the file, with a function returning a reference to its
// member in a record, so one test body can set any setting; the key also names each case and must
// equal the `setting` a refused save reports.
struct Setting {
    const char* key;
    Field field;
};

// gtest prints a parameter through this; printing only the key keeps the function pointer out of
// failure messages.
void PrintTo(const Setting& s, std::ostream* os) {
    *os << s.key;
}

// gtest case names may hold only letters, digits and underscores, so the dash goes:
// "subsystem-sftp" becomes "subsystemsftp".
std::string SettingName(const ::testing::TestParamInfo<Setting>& info) {
    std::string name = info.param.key;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

// A lambda that captures nothing converts to the plain function pointer `Field`, so each table
// entry needs no state.
#define FIELD(page, member) [](SettingsRecord& r) -> std::string& { return r.page.member; }

// List settings: a line break in these becomes a separator rather than stopping the save.
const Setting kLists[] = {
    {"AllowTcpForwardingForUsers", FIELD(tunneling, m_strAllowTcpForwardingForUsers)},
    {"DenyTcpForwardingForUsers", FIELD(tunneling, m_strDenyTcpForwardingForUsers)},
    {"AllowHosts", FIELD(hostRestrictions, m_strAllowHosts)},
    {"DenyHosts", FIELD(hostRestrictions, m_strDenyHosts)},
    {"AllowUsers", FIELD(userRestrictions, m_strAllowUsers)},
    {"DenyUsers", FIELD(userRestrictions, m_strDenyUsers)},
    {"AllowFullSFTP", FIELD(sftp, m_strAllowFullSftp)},
};

// Single values that are neither lists nor paths; with kPaths these are the settings whose line
// breaks refuse the save.
const Setting kTexts[] = {
    {"MaxConnections", FIELD(general, m_strMaxConnections)},
    {"IdleTimeout", FIELD(general, m_strIdleTimeout)},
    {"Port", FIELD(network, m_strPort)},
    {"MaxBroadcastsPerSecond", FIELD(network, m_strMaxBroadcastsPerSecond)},
    {"Ciphers", FIELD(crypto, m_strCiphers)},
    {"MACs", FIELD(crypto, m_strMACs)},
    {"RekeyIntervalSeconds", FIELD(crypto, m_strRekeyIntervalSeconds)},
    {"LoginGraceTime", FIELD(user, m_strLoginGraceTime)},
    {"PasswordGuesses", FIELD(authentication, m_strPasswordGuesses)},
    {"PermitUserTerminal", FIELD(userRestrictions, m_strPermitUserTerminal)},
};

const Setting kPaths[] = {
    {"TerminalProvider", FIELD(general, m_strTerminalProvider)},
    {"BannerMessageFile", FIELD(general, m_strBannerMessageFile)},
    {"UserConfigDirectory", FIELD(user, m_strUserConfigDirectory)},
    {"AuthorizationFile", FIELD(user, m_strAuthorizationFile)},
    {"HostKeyFile", FIELD(publicKey, m_strHostKeyFile)},
    {"PublicHostKeyFile", FIELD(publicKey, m_strPublicHostKeyFile)},
    {"RandomSeedFile", FIELD(publicKey, m_strRandomSeedFile)},
    {"subsystem-sftp", FIELD(sftp, m_strSubsystemSftp)},
    {"UserSFTPDirectory", FIELD(sftp, m_strUserSftpDirectory)},
};

#undef FIELD

// Counts only '\n', so each CRLF line counts once; a saved file with as many lines as the template
// has gained no line from any value.
long LineCount(const std::string& text) {
    return std::count(text.begin(), text.end(), '\n');
}

// ---- Line breaks ----

class ListWithLineBreaks : public ::testing::TestWithParam<Setting> {};

TEST_P(ListWithLineBreaks, BreaksBecomeSeparatorsOnTheListsOneLine) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    // Mixes CRLF, LF CR, a lone CR, a blank between breaks and a trailing break, with a last entry
    // that would read as a directive on a line of its own.
    GetParam().field(record) = "alice\r\nbob\n\rcarol\r \r\nPermitRootLogin yes\n";
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    // The record is read after the save, so the save writes the cleaned list back into it: each
    // run of breaks became one comma, the blank between "\r" and "\r\n" went, and the trailing
    // break left nothing.
    EXPECT_EQ(GetParam().field(record), "alice,bob,carol,PermitRootLogin yes");

    std::string saved = ReadFile(dir / kConfigFileName);
    EXPECT_EQ(LineCount(saved), LineCount(TemplateText()));
    // Equal after reloading means "PermitRootLogin yes" stayed an entry of the list instead of
    // setting the directive.
    EXPECT_TRUE(Loaded(dir.path()) == record);  // no line of its own took effect
}

INSTANTIATE_TEST_SUITE_P(Lists, ListWithLineBreaks, ::testing::ValuesIn(kLists), SettingName);

class OtherValueWithLineBreak : public ::testing::TestWithParam<Setting> {};

TEST_P(OtherValueWithLineBreak, RefusesTheSaveNamingTheSetting) {
    // Only a line feed breaks a line; a lone carriage return is saved as it
    // stands (see carry_over_test.cpp).
    for (const char* lineBreak : {"\n", "\r\n"}) {
        SCOPED_TRACE(::testing::PrintToString(std::string(lineBreak)));
        TempDir dir;
        WriteFile(dir / kConfigFileName, kOldConfig);
        SettingsRecord record = Loaded(dir.path());
        // e.g. "C:\x\nPermitRootLogin yes": the break would start a new directive line if written
        // as it stands.
        GetParam().field(record) = std::string("C:\\x") + lineBreak + "PermitRootLogin yes";

        SaveResult result = SaveConfig(dir.path(), record);
        ASSERT_FALSE(result.Succeeded());
        // The refusal comes at the value check, before any file is touched; the listing then shows
        // that no scratch file or backup was left.
        EXPECT_EQ(result.failure->step, SaveStep::CheckValues);
        EXPECT_EQ(result.failure->setting, GetParam().key);
        EXPECT_NE(result.Message().find(std::string("\"") + GetParam().key + "\""),
                  std::string::npos)
            << result.Message();
        EXPECT_EQ(ReadFile(dir / kConfigFileName), kOldConfig);
        EXPECT_EQ(Listing(dir.path()), std::set<std::string>{kConfigFileName});
    }
}

// Gathers both tables into one vector that ValuesIn can take, since texts and paths both refuse a
// line break.
std::vector<Setting> TextsAndPaths() {
    std::vector<Setting> all(std::begin(kTexts), std::end(kTexts));
    all.insert(all.end(), std::begin(kPaths), std::end(kPaths));
    return all;
}

INSTANTIATE_TEST_SUITE_P(Values, OtherValueWithLineBreak, ::testing::ValuesIn(TextsAndPaths()),
                         SettingName);

// ---- Carets, quotes and "#" ----

TEST(HostileValues, CaretsQuotesAndHashesStayInsideTheirLines) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    // One counter runs through all three tables: Port, third of the texts, gets #3; the ten texts
    // and seven lists take 1 to 17, so the paths start at 18 and the fourth, AuthorizationFile,
    // gets #21.
    int n = 0;
    for (const Setting& s : kTexts)
        s.field(record) = "#" + std::to_string(++n) + " ^port^ \"q\" * # ^";
    for (const Setting& s : kLists)
        s.field(record) = "*" + std::to_string(++n) + ",^allow_users^,\"a b\" #c";
    for (const Setting& s : kPaths)
        s.field(record) = "C:\\dir #" + std::to_string(++n) + "\\^comment_deny_users^\\\"x\" y";
    // Kept apart because the save may change `record`, as the list test shows.
    const SettingsRecord typed = record;

    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    std::string saved = ReadFile(dir / kConfigFileName);
    EXPECT_EQ(LineCount(saved), LineCount(TemplateText()));
    // The "#" and carets stay part of Port's value on its own CRLF-ended line, not a comment or
    // placeholder.
    EXPECT_NE(saved.find("Port                            #3 ^port^ \"q\" * # ^\r\n"),
              std::string::npos);
    // AuthorizationFile's backslashes are written as slashes and the whole value is put in quotes,
    // its inner quotes left as typed.
    EXPECT_NE(saved.find("\"C:/dir #21/^comment_deny_users^/\"x\" y\"\r\n"), std::string::npos);

    // Read back, every value is what was typed: none took over a line.
    EXPECT_TRUE(Loaded(dir.path()) == typed);
    SettingsRecord again = Loaded(dir.path());
    // Saving the reloaded record must give the same bytes, so the written form is stable over
    // repeated saves.
    ASSERT_TRUE(SaveConfig(dir.path(), again).Succeeded());
    EXPECT_EQ(ReadFile(dir / kConfigFileName), saved);
}

TEST(HostileValues, MegabyteListsAreWrittenWholeOnOneLineEach) {
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    std::string pasted, expected;
    // Appends user0, user1, ... until the text reaches 1 MiB; every hundredth separator is a CRLF
    // where `expected` has a comma, e.g. between user99 and user100.
    for (int i = 0; pasted.size() < (1 << 20); ++i) {
        std::string user = "user" + std::to_string(i);
        if (i > 0) {
            pasted += i % 100 == 0 ? "\r\n" : ",";
            expected += ",";
        }
        pasted += user;
        expected += user;
    }
    record.userRestrictions.m_strAllowUsers = pasted;
    // One 1 MiB entry with no separator at all.
    record.hostRestrictions.m_strDenyHosts = std::string(1 << 20, 'h');

    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    std::string saved = ReadFile(dir / kConfigFileName);
    EXPECT_EQ(LineCount(saved), LineCount(TemplateText()));
    // Compared as a whole: a megabyte in a failure message helps nobody.
    EXPECT_NE(saved.find("AllowUsers                      " + expected + "\r\n"),
              std::string::npos);
    EXPECT_NE(saved.find("DenyHosts                       " + std::string(1 << 20, 'h') + "\r\n"),
              std::string::npos);

    SettingsRecord reloaded = Loaded(dir.path());
    EXPECT_TRUE(reloaded == record);
    // The save normalized `record`, so the reloaded list has commas where the pasted text had
    // CRLFs.
    EXPECT_TRUE(reloaded.userRestrictions.m_strAllowUsers == expected);
    ASSERT_TRUE(SaveConfig(dir.path(), reloaded).Succeeded());
    EXPECT_TRUE(ReadFile(dir / kConfigFileName) == saved);
}

// ---- Paths whose quotes would not survive ----

// Written, read back and written again, a path gives the same bytes. Every
// text of up to five characters from the bytes that matter to the path forms.
TEST(PathRoundTrip, EveryShortPathSavesAgainTheSame) {
    // The five bytes that change how a path is written: quote, blank, letter, backslash and slash.
    const std::string alphabet = "\" x\\/";
    std::vector<std::string> paths = {""};
    // Extends each path of the last length, from index `begin` to `end`, by every byte in turn: 1
    // + 5 + 25 + 125 + 625 + 3125 = 3906 texts of length zero to five.
    for (std::size_t begin = 0, length = 0; length < 5; ++length) {
        std::size_t end = paths.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet)
                paths.push_back(paths[i] + c);
        begin = end;
    }
    int checked = 0;
    for (const std::string& path : paths) {
        SettingsRecord record;
        // Both records take the defaults first, so only the path can differ between the two
        // renders.
        ApplyConfigText(DefaultsText(), record);
        record.publicKey.m_strHostKeyFile = path;
        std::string first = SubstitutePlaceholders(TemplateText(), record);
        SettingsRecord reread;
        ApplyConfigText(DefaultsText(), reread);
        ApplyConfigText(first, reread);
        std::string second = SubstitutePlaceholders(TemplateText(), reread);
        // Compares the rendered text, not the path read back, since a read may drop quotes that
        // the next write adds again.
        ASSERT_EQ(second, first) << "path " << ::testing::PrintToString(path) << " read back as "
                                 << ::testing::PrintToString(reread.publicKey.m_strHostKeyFile);
        ++checked;
    }
    EXPECT_EQ(checked, 3906);
}

// A path as typed into the record, as it must appear in the file, and as a load must give it back.
struct QuotedPath {
    const char* label;
    const char* typed;
    const char* written;
    const char* readBack;
};

void PrintTo(const QuotedPath& c, std::ostream* os) {
    *os << c.label;
}

class QuotedPaths : public ::testing::TestWithParam<QuotedPath> {};

// Goes through a real save and load, where the round-trip test stays in memory.
TEST_P(QuotedPaths, ThroughTheFile) {
    const QuotedPath& c = GetParam();
    TempDir dir;
    SettingsRecord record = Loaded(dir.path());
    record.publicKey.m_strHostKeyFile = c.typed;
    ASSERT_TRUE(SaveConfig(dir.path(), record).Succeeded());
    EXPECT_NE(ReadFile(dir / kConfigFileName)
                  .find(std::string("HostKeyFile                     ") + c.written + "\r\n"),
              std::string::npos);
    EXPECT_EQ(Loaded(dir.path()).publicKey.m_strHostKeyFile, c.readBack);
}

// In each case the read back turns slashes into backslashes again, as "C:/x" gives C:\x.
INSTANTIATE_TEST_SUITE_P(Paths, QuotedPaths,
                         ::testing::Values(
                             // Quotes typed at both ends go, as the file's own form says.
                             QuotedPath{"EnclosedInQuotes", "\"C:\\x\"", "\"C:/x\"", "C:\\x"},
                             QuotedPath{"QuoteAtOneEnd", "\"C:\\x", "\"C:/x", "\"C:\\x"},
                             // Where they would take more than themselves, a pair is added.
                             QuotedPath{"LoneQuote", "\"", "\"\"\"", "\""},
                             QuotedPath{"BlanksInsideQuotes", "\" x \"", "\"\" x \"\"", "\" x \""},
                             QuotedPath{"QuotesInsideQuotes", "\"\"x\"", "\"\"\"x\"\"", "\"\"x\""},
                             QuotedPath{"OnlyBlanksInsideQuotes", " \"  \" ", "\"\"  \"\"",
                                        "\"  \""}),
                         testing::CaseLabel());

}  // namespace
}  // namespace corvale
