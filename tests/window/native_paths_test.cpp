// Paths in the platform's form on screen, and the same bytes in the file:
// a file's paths go back unchanged through the pages and OK, and a typed
// path is written as the document writes it.
#include "tests/window/window_test_support.h"

#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"

#include <QLineEdit>

namespace corvale::testing {
namespace {

// What the document layer alone writes for a directory's configuration:
// the load and the save, with no window between them.
std::string WrittenByTheDocument(const std::string& config) {
    TempDir other;
    if (!config.empty())
        WriteFile(other / kConfigFileName, config);
    SettingsRecord record;
    RunLoadSequence(other.path(), record);
    EXPECT_TRUE(SaveConfig(other.path(), record).Succeeded());
    return ReadFile(other / kConfigFileName);
}

// The path settings and the edits that show them.
struct PathControl {
    const char* key;
    int page;
    int id;
    bool visible;
    std::string& (*field)(SettingsRecord&);
};

// clang-format off
const PathControl kPathControls[] = {
    {"TerminalProvider",    kPageGeneral,   IDC_TERMINAL_PROVIDER,     true,  FieldOf<&SettingsRecord::general, &GeneralSettings::m_strTerminalProvider>},
    {"BannerMessageFile",   kPageGeneral,   IDC_BANNER_MESSAGE_FILE,   true,  FieldOf<&SettingsRecord::general, &GeneralSettings::m_strBannerMessageFile>},
    {"UserConfigDirectory", kPageUser,      IDC_USER_CONFIG_DIRECTORY, true,  FieldOf<&SettingsRecord::user, &UserSettings::m_strUserConfigDirectory>},
    {"AuthorizationFile",   kPageUser,      IDC_AUTHORIZATION_FILE,    true,  FieldOf<&SettingsRecord::user, &UserSettings::m_strAuthorizationFile>},
    {"HostKeyFile",         kPagePublicKey, IDC_HOST_KEY_FILE,         true,  FieldOf<&SettingsRecord::publicKey, &PublicKeySettings::m_strHostKeyFile>},
    {"PublicHostKeyFile",   kPagePublicKey, IDC_PUBLIC_HOST_KEY_FILE,  true,  FieldOf<&SettingsRecord::publicKey, &PublicKeySettings::m_strPublicHostKeyFile>},
    {"RandomSeedFile",      kPagePublicKey, IDC_RANDOM_SEED_FILE,      true,  FieldOf<&SettingsRecord::publicKey, &PublicKeySettings::m_strRandomSeedFile>},
    {"subsystem-sftp",      kPageSFTP,      IDC_SUBSYSTEM_SFTP,        false, FieldOf<&SettingsRecord::sftp, &SftpSettings::m_strSubsystemSftp>},
    {"UserSFTPDirectory",   kPageSFTP,      IDC_USER_SFTP_DIRECTORY,   true,  FieldOf<&SettingsRecord::sftp, &SftpSettings::m_strUserSftpDirectory>},
};
// clang-format on

// Path values as files hold them: the cases of the document's round-trip
// tables (quoted, half-quoted, blank-padded, lone quotes, empty) in both
// separators, and the fuzz seeds' paths.
const char* const kFilePaths[] = {
    "\"C:/x\"",
    "\"C:\\x\"",
    "\"C:/x",
    "C:/x\"",
    "\"\"\"",
    "\"\" x \"\"",
    "\" x \"",
    "\"\"\"x\"\"",
    "\"\"x\"",
    "\"\"  \"\"",
    "\"  \"",
    "\"\"",
    "\"",
    "a/b\"",
    "\" spaced \"",
    "C:\\",
    "\"C:\\\"",
    "\\\\server\\share\\\"banner",
    "//server/share/\"banner",
    "\" cmd.exe \"",
    "x\"",
    "\"a b\"",
    "/etc/ssh2/hostkey",
    "C:/Program Files/ssh/sftp-server.exe",
    "\"/srv/ssh keys/with  two blanks/\"",
    "mixed\\and/both\\//",
};

// One file that gives every path setting a value from the list, starting
// at `first`: every case reaches every control over the runs.
std::string ConfigWithPaths(std::size_t first) {
    std::string config;
    for (std::size_t i = 0; i < std::size(kPathControls); ++i)
        config += std::string(kPathControls[i].key) + " " +
                  kFilePaths[(first + i) % std::size(kFilePaths)] + "\r\n";
    return config;
}

// The combo boxes give a value their item's spelling ("AnyMAC" becomes
// "AnyMac"); files that end with these lines leave paths the only values
// the window could write otherwise.
const char kComboValuesAsItems[] = "Ciphers AnyCipher\r\nMACs AnyMac\r\nPermitUserTerminal yes\r\n";

class NativePaths : public MainDialogFixture {
protected:
    // Opens the dialog on `paths` (with the combo lines), presses OK without
    // touching anything and expects the bytes the document layer writes alone.
    void ExpectOkWritesWhatTheDocumentWrites(const std::string& paths, const std::string& what) {
        SCOPED_TRACE(what);
        const std::string config = paths + kComboValuesAsItems;
        const std::string expected = WrittenByTheDocument(config);
        TempDir server;
        WriteFile(server / kConfigFileName, config);
        CServerConfigDlg dialog(server.path());
        ShowAndSettle(dialog);
        PressOk(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(ReadFile(server / kConfigFileName), expected);
        EXPECT_EQ(ReadFile(server / kBackupFileName), config);
    }
};

TEST_F(NativePaths, UntouchedPathsOfAFileGoBackAsTheDocumentWritesThem) {
    for (std::size_t first = 0; first < std::size(kFilePaths); ++first)
        ExpectOkWritesWhatTheDocumentWrites(ConfigWithPaths(first),
                                            "paths from case " + std::to_string(first));
}

TEST_F(NativePaths, FuzzSeedsWithPathsGoBackAsTheDocumentWritesThem) {
    for (const char* seed : {"paths", "quoted-paths", "full-crlf", "defaults"})
        ExpectOkWritesWhatTheDocumentWrites(
            ReadFile(std::filesystem::path(CORVALE_CORPUS_DIR) / seed), seed);
}

// Every path a shorter test of the document tries (every text of up to four
// characters from the bytes that matter to paths), through the controls and
// back without edits: the record comes back unchanged and so does its text.
TEST_F(SheetFixture, EveryShortPathThroughTheControlsKeepsItsBytes) {
    const std::string alphabet = "\" x\\/";
    std::vector<std::string> paths = {""};
    for (std::size_t begin = 0, length = 0; length < 4; ++length) {
        const std::size_t end = paths.size();
        for (std::size_t i = begin; i < end; ++i)
            for (char c : alphabet)
                paths.push_back(paths[i] + c);
        begin = end;
    }
    ApplyConfigText(DefaultsText(), record);
    ActivateAll();
    for (std::size_t next = 0; next < paths.size();) {
        for (const PathControl& control : kPathControls)
            control.field(record) = paths[next++ % paths.size()];
        const SettingsRecord before = record;
        const std::string written = SubstitutePlaceholders(TemplateText(), record);
        for (auto& page : pages)
            ASSERT_TRUE(page->UpdateData(false));
        for (auto& page : pages)
            ASSERT_TRUE(page->UpdateData(true));
        ASSERT_TRUE(record == before) << "paths up to " << next;
        ASSERT_EQ(SubstitutePlaceholders(TemplateText(), record), written);
    }
}

// A path typed with the platform's separator: the field gets backslashes,
// the file the bytes the document writes for the text as typed.
struct TypedPath {
    const char* typed;
    const char* field;
};

// clang-format off
const TypedPath kTypedPaths[] = {
    {"/etc/ssh2/hostkey",        "\\etc\\ssh2\\hostkey"},
    {"C:/ssh/banner.txt",        "C:\\ssh\\banner.txt"},
    {"\"C:/x\"",                 "\"C:\\x\""},
    {"\"C:/x",                   "\"C:\\x"},
    {" spaced / out ",           " spaced \\ out "},
    {"//server/share/\"banner",  "\\\\server\\share\\\"banner"},
    {"back\\and/forth",          "back\\and\\forth"},
    {"\"",                       "\""},
    {"\" x \"",                  "\" x \""},
    {"/",                        "\\"},
    {"",                         ""},
};
// clang-format on

TEST_F(NativePaths, TypedPathsReachTheFieldWithBackslashesAndTheFileAsTheDocumentWritesThem) {
    for (const TypedPath& c : kTypedPaths) {
        SCOPED_TRACE(c.typed);
        TempDir server;
        WriteFile(server / kConfigFileName, kComboValuesAsItems);
        CServerConfigDlg dialog(server.path());
        ShowAndSettle(dialog);
        SettingsRecord expected = dialog.GetRecord();
        for (const PathControl& control : kPathControls) {
            if (!control.visible)
                continue;  // no one can type there
            Choose(dialog, control.page);
            auto* edit = Control<QLineEdit>(dialog, control.page, control.id);
            edit->clear();
            TypeText(edit, QString::fromLatin1(c.typed));
            ASSERT_EQ(edit->text(), QString::fromLatin1(c.typed));
            // The text as typed, as the record held it before paths showed natively.
            control.field(expected) = c.typed;
        }
        PressOk(dialog);
        ASSERT_EQ(dialog.result(), QDialog::Accepted);
        SettingsRecord saved = dialog.GetRecord();
        for (const PathControl& control : kPathControls) {
            if (control.visible) {
                EXPECT_EQ(control.field(saved), c.field) << control.key;
            }
        }
        TempDir other;
        ASSERT_TRUE(SaveConfig(other.path(), expected).Succeeded());
        EXPECT_EQ(ReadFile(server / kConfigFileName), ReadFile(other / kConfigFileName));
    }
}

}  // namespace
}  // namespace corvale::testing
