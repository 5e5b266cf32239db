// The main dialog end to end, on real files in a scratch directory.
#include "tests/window/window_test_support.h"

#include "document/reader.h"
#include "document/writer.h"
#include "tests/support/file_checks.h"
#include "tests/support/scoped_tmpfs.h"
#include "window/platform/controls.h"
#include "window/platform/ip_address_ctrl.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <map>
#include <set>
#include <utility>

namespace corvale::testing {
namespace {

// Every file below a directory with its bytes (directories as "<dir>").
std::map<std::string, std::string> Snapshot(const std::filesystem::path& dir) {
    // Keys are paths relative to `dir`, so two snapshots of the same directory compare equal by
    // names and contents, and an empty map means `dir` holds no entries at all.
    std::map<std::string, std::string> files;
    // The walk descends into subdirectories, so a file left inside a directory also shows up in
    // the snapshot.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::string name = std::filesystem::relative(entry.path(), dir).string();
        files[name] = entry.is_directory() ? "<dir>" : ReadFile(entry.path());
    }
    return files;
}

// The main dialog over a scratch directory.
class MainDialog : public MainDialogFixture {};

// Tree items carry their page index in Qt::UserRole; the root carries 0, the same index as the
// General page.
TEST_F(MainDialog, StartsWithTheTreeExpandedNothingSelectedAndTheGeneralPage) {
    auto dialog = Open();
    QTreeWidget* tree = dialog->GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Settings");
    EXPECT_EQ(root->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_TRUE(root->isExpanded());
    // The names are listed in tree order, so child i must show labels[i] and map back to page i.
    const char* labels[] = {"General",        "Network",           "Encryption",
                            "User",           "Server Host Key",   "Tunneling",
                            "Authentication", "Host Restrictions", "User Restrictions",
                            "SFTP Server"};
    ASSERT_EQ(root->childCount(), kPageCount);
    for (int i = 0; i < kPageCount; ++i) {
        EXPECT_EQ(root->child(i)->text(0), labels[i]);
        EXPECT_EQ(root->child(i)->data(0, Qt::UserRole).toInt(), i);
        // Each page has its window before the dialog is shown or the page is chosen, so later
        // tests can read controls of pages never opened.
        EXPECT_TRUE(dialog->GetPage(i)->HasWindow()) << "page " << i;
    }
    // The selection is checked both before and after showing, so showing the dialog must not
    // select a tree item either.
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_EQ(dialog->GetSheet()->GetActiveIndex(), 0);

    ShowAndSettle(*dialog);
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    // OK holds the focus and is the default button, which is why another test can press Return on
    // the focused widget to accept.
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(IDOK));
    EXPECT_TRUE(static_cast<QPushButton*>(dialog->GetDlgItem(IDOK))->isDefault());
    EXPECT_FALSE(dialog->GetDlgItem(IDC_SHEET_FRAME)->isVisible());
    // Starting writes nothing: the scratch defaults file is gone again.
    EXPECT_TRUE(Snapshot(dir.path()).empty());
}

// No page is chosen here: every value is read from a page that was never activated.
TEST_F(MainDialog, EveryPageShowsTheLoadedValuesIncludingPagesNeverOpened) {
    WriteFile(dir / kConfigFileName, kServerConfig);
    auto dialog = Open();
    EXPECT_TRUE(dialog->GetLoadReport().configRead);
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageNetwork, IDC_PORT)->text(), "2222");
    // The address comes back through an out parameter, so it starts at zero before the call.
    std::uint32_t address = 0;
    Control<CIPAddressEdit>(*dialog, kPageNetwork, IDC_LISTEN_ADDRESS)->GetAddress(address);
    EXPECT_EQ(address, 0x0A010203u);
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageNetwork, IDC_MAX_BROADCASTS_PER_SECOND)->text(),
              "7");
    EXPECT_EQ(Control<QComboBox>(*dialog, kPageCrypto, IDC_MACS)->currentText(), "HMAC-SHA1");
    EXPECT_EQ(
        Control<QComboBox>(*dialog, kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL)->currentText(),
        "admin");
    EXPECT_EQ(Control<CMultiLineEdit>(*dialog, kPageUserRestrictions, IDC_ALLOW_USERS)->text(),
              "alice,bob");
    // Paths with the platform's separator.
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageSFTP, IDC_SUBSYSTEM_SFTP)->text(),
              "C:/ssh/sftp_server2.exe");
    // Defaults where the file says nothing.
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageSFTP, IDC_USER_SFTP_DIRECTORY)->text(), "C:/");
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageGeneral, IDC_TERMINAL_PROVIDER)->text(), "cmd.exe");
    // The defaults scratch file is used while loading and is gone by the time the constructor
    // returns.
    EXPECT_FALSE(std::filesystem::exists(dir / kDefaultsScratchFileName));
}

// The expected bytes come from the document layer alone: it loads and saves a copy in a second
// scratch directory. Matching them shows the dialog adds and drops nothing on a save without
// edits.
TEST_F(MainDialog, OkWithoutEditsWritesWhatTheDocumentWouldWriteAndKeepsABackup) {
    WriteFile(dir / kConfigFileName, kServerConfig);
    SettingsRecord expectedRecord;
    {
        TempDir other;
        WriteFile(other / kConfigFileName, kServerConfig);
        RunLoadSequence(other.path(), expectedRecord);
        ASSERT_TRUE(SaveConfig(other.path(), expectedRecord).Succeeded());
        // The expected output is stored as a file in `dir`, so it outlives `other`, which is
        // removed at the end of this block.
        WriteFile(dir / "expected", ReadFile(other / kConfigFileName));
    }
    auto dialog = Open();
    ShowAndSettle(*dialog);
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(ReadFile(dir / kConfigFileName), ReadFile(dir / "expected"));
    // The backup is the original file byte for byte, not the rewritten one.
    EXPECT_EQ(ReadFile(dir / kBackupFileName), kServerConfig);
    EXPECT_FALSE(std::filesystem::exists(dir / kTemplateScratchFileName));
}

// No config file exists, so the save starts from the defaults alone.
TEST_F(MainDialog, OkOnTheDefaultsSavesTheMacsItemWithNoBoxForTheMissingBackup) {
    ScopedMessageCatcher messages;
    auto dialog = Open();
    ShowAndSettle(*dialog);
    // Return reaches OK because the focus starts there, as the first test checks.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // Enter is OK
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const std::string saved = ReadFile(dir / kConfigFileName);
    // The list item the default selects is what the page reads back.
    EXPECT_NE(saved.find("MACs                            AnyMac\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Port                            22\r\n"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / kBackupFileName));
    // A first save had nothing to back up: the result says so, no box does.
    ASSERT_TRUE(dialog->GetLastSave());
    EXPECT_TRUE(dialog->GetLastSave()->HasNote(SaveNoteKind::NoConfigToBackUp));
    EXPECT_NE(dialog->GetLastSave()->Message().find("no backup"), std::string::npos);
    // The catcher counts error boxes; an empty list shows that the missing backup was only
    // recorded in the save result.
    EXPECT_TRUE(messages.messages.empty());
}

// The title a person sees for the file in `dir`.
QString TitleFor(const std::filesystem::path& dir, bool newFile) {
    // The title is the product name, a separator, the full config path and, for a file not yet on
    // disk, a " (new file)" suffix.
    return QString::fromUtf8("Corvale Server Configuration \xE2\x80\x94 ") +
           QString::fromStdString((dir / kConfigFileName).string()) +
           (newFile ? QStringLiteral(" (new file)") : QString());
}

TEST_F(MainDialog, TitleNamesTheFileAndMarksANewOneUntilItIsSaved) {
    {
        auto dialog = Open();
        EXPECT_EQ(dialog->windowTitle(), TitleFor(dir.path(), true));
        ShowAndSettle(*dialog);
        PressOk(*dialog);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        // The mark goes as soon as the save succeeds, on the same dialog, without reopening it.
        EXPECT_EQ(dialog->windowTitle(), TitleFor(dir.path(), false));
    }
    // Now it exists.
    EXPECT_EQ(Open()->windowTitle(), TitleFor(dir.path(), false));

    // A directory given relative to the current one shows in full.
    std::filesystem::create_directory(dir / "sub");
    // The current directory is restored before the title is checked, so the dialog must have
    // resolved the relative path when it was constructed.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path().string())));
    CServerConfigDlg relative(std::filesystem::path("sub/../sub"));
    QDir::setCurrent(previous);
    // "sub/../sub" shows as the plain absolute path, so the path is normalized as well as made
    // absolute.
    EXPECT_EQ(relative.windowTitle(), TitleFor(dir / "sub", true));
    EXPECT_EQ(relative.GetConfigPath().toStdString(), (dir / "sub" / kConfigFileName).string());
}

// A directory standing at the config path cannot be read, yet something is there, so the title
// carries no new-file mark.
TEST_F(MainDialog, AnUnreadableFileIsNoNewFile) {
    std::filesystem::create_directory(dir / kConfigFileName);
    // The catcher collects the read-error box, which would otherwise fail the test through the
    // global hook.
    ScopedMessageCatcher messages;
    EXPECT_EQ(Open()->windowTitle(), TitleFor(dir.path(), false));
}

// A backup that cannot be made: a directory stands where it goes.
class BackupInTheWay : public MainDialog, public ::testing::WithParamInterface<bool> {};

// The parameter is the answer given to the one question: true saves without a backup, false goes
// back to the dialog.
TEST_P(BackupInTheWay, OkAsksAndDoesWhatTheAnswerSays) {
    const bool goOn = GetParam();
    WriteFile(dir / kConfigFileName, kServerConfig);
    // A directory with a file in it sits at the backup path, so the backup cannot be written over
    // it.
    std::filesystem::create_directory(dir / kBackupFileName);
    WriteFile(dir / kBackupFileName / "kept", "x");
    ScopedMessageCatcher messages;
    ScopedQuestionAnswer answer(goOn);
    auto dialog = Open();
    ShowAndSettle(*dialog);
    PressOk(*dialog);

    ASSERT_EQ(answer.questions.size(), 1u);
    EXPECT_TRUE(answer.questions[0].text.contains("no backup of the current sshd2_config"))
        << answer.questions[0].text.toStdString();
    EXPECT_EQ(answer.questions[0].goOn, "Save without a backup");
    // The obstacle is left as it was whichever answer is given.
    EXPECT_EQ(ReadFile(dir / kBackupFileName / "kept"), "x");
    if (goOn) {
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // The saved file differs from the input because the writer rewrites it in its own layout.
        EXPECT_NE(ReadFile(dir / kConfigFileName), kServerConfig);
        ASSERT_TRUE(dialog->GetLastSave());
        EXPECT_TRUE(dialog->GetLastSave()->HasNote(SaveNoteKind::BackupNotMade));
        // Going on still brings one box, which says the save went ahead without a backup.
        ASSERT_EQ(messages.messages.size(), 1u);  // saved as asked, without a backup
    } else {
        // Going back leaves the dialog open, not accepted, with the file untouched and no box
        // shown.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(ReadFile(dir / kConfigFileName), kServerConfig);
        EXPECT_TRUE(messages.messages.empty());
    }
}

// The name generator turns each answer into a readable test name suffix.
INSTANTIATE_TEST_SUITE_P(Answers, BackupInTheWay, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "SaveWithoutBackup" : "GoBack");
                         });

// Another program writes sshd2_config while the dialog is open.
class ChangedWhileOpen : public MainDialog, public ::testing::WithParamInterface<bool> {};

// The file is rewritten between showing the dialog and pressing OK, so it no longer matches what
// was read.
TEST_P(ChangedWhileOpen, OkAsksAndDoesWhatTheAnswerSays) {
    const bool goOn = GetParam();
    WriteFile(dir / kConfigFileName, kServerConfig);
    ScopedQuestionAnswer answer(goOn);
    auto dialog = Open();
    ShowAndSettle(*dialog);
    const std::string theirs = "Port 2022\r\nLogLevel verbose\r\n";
    WriteFile(dir / kConfigFileName, theirs);
    PressOk(*dialog);

    ASSERT_EQ(answer.questions.size(), 1u);
    EXPECT_TRUE(answer.questions[0].text.contains("has changed since the editor read it"))
        << answer.questions[0].text.toStdString();
    EXPECT_EQ(answer.questions[0].goOn, "Save anyway");
    if (goOn) {
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        // Their version is kept as the backup; the dialog's values are saved.
        EXPECT_EQ(ReadFile(dir / kBackupFileName), theirs);
        // 2222 is the port the dialog loaded from the first file, which wins over the 2022 written
        // in the meantime.
        EXPECT_NE(ReadFile(dir / kConfigFileName).find("Port                            2222"),
                  std::string::npos);
    } else {
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(ReadFile(dir / kConfigFileName), theirs);
        // Going back writes nothing at all: no backup and no scratch file join the config file.
        EXPECT_EQ(Listing(dir.path()), std::set<std::string>{kConfigFileName});
    }
}

// With no file at open, any file found at save time counts as a change, so the same question is
// asked.
TEST_F(MainDialog, AFileCreatedWhileOpenCountsAsChanged) {
    ScopedQuestionAnswer answer(false);
    auto dialog = Open();  // no sshd2_config yet
    ShowAndSettle(*dialog);
    WriteFile(dir / kConfigFileName, kServerConfig);
    PressOk(*dialog);
    ASSERT_EQ(answer.questions.size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ReadFile(dir / kConfigFileName), kServerConfig);
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangedWhileOpen, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "SaveAnyway" : "GoBack");
                         });

// Edits on three pages, with switches between them, must all reach the saved file.
TEST_F(MainDialog, EditsOnSeveralPagesWithSwitchesBetweenThemReachTheFile) {
    WriteFile(dir / kConfigFileName, kServerConfig);
    auto dialog = Open();
    ShowAndSettle(*dialog);

    Choose(*dialog, kPageNetwork);
    auto* port = Control<QLineEdit>(*dialog, kPageNetwork, IDC_PORT);
    // Selecting all first makes the typed text replace the loaded value instead of adding to it.
    port->selectAll();
    TypeText(port, "2200");
    Choose(*dialog, kPageUserRestrictions);
    auto* deny = Control<CMultiLineEdit>(*dialog, kPageUserRestrictions, IDC_DENY_USERS);
    // No select-all here: the field starts empty, so the typed text is its whole value.
    TypeText(deny, "guest");
    Choose(*dialog, kPageGeneral);
    auto* maxConnections = Control<QLineEdit>(*dialog, kPageGeneral, IDC_MAX_CONNECTIONS);
    maxConnections->selectAll();
    TypeText(maxConnections, "50");
    // Back to a page left earlier: its edit is shown again, from the field.
    Choose(*dialog, kPageNetwork);
    EXPECT_EQ(port->text(), "2200");
    // Choosing a page through the tree leaves the focus on the tree, not on a control of the page.
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetTree());

    PressOk(*dialog);
    const std::string saved = ReadFile(dir / kConfigFileName);
    // These keys sit inside a section, so their lines start with eight spaces ahead of the padded
    // key.
    EXPECT_NE(saved.find("        Port                            2200\r\n"), std::string::npos);
    EXPECT_NE(saved.find("        DenyUsers                       guest\r\n"), std::string::npos);
    EXPECT_NE(saved.find("        MaxConnections                  50\r\n"), std::string::npos);
    EXPECT_NE(saved.find("        AllowUsers                      alice,bob\r\n"),
              std::string::npos);
    // The hidden fields go out with their loaded values.
    EXPECT_NE(saved.find("MaxBroadcastsPerSecond          7\r\n"), std::string::npos);
    // The path value is written in double quotes.
    EXPECT_NE(saved.find("subsystem-sftp                  \"C:/ssh/sftp_server2.exe\"\r\n"),
              std::string::npos);
}

TEST_F(MainDialog, SelectingTheRootShowsGeneralAndKeepsFocusOnTheTree) {
    auto dialog = Open();
    ShowAndSettle(*dialog);
    Choose(*dialog, kPageSFTP);
    // Making the root current shows page 0, the page whose index the root carries.
    dialog->GetTree()->setCurrentItem(dialog->GetTree()->topLevelItem(0));
    EXPECT_EQ(dialog->GetSheet()->GetActiveIndex(), kPageGeneral);
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetTree());
}

// Cancel, Escape and close() are each tried on a fresh dialog after an unsaved edit.
TEST_F(MainDialog, CancelEscapeAndCloseLeaveEveryFileAsItWas) {
    WriteFile(dir / kConfigFileName, kServerConfig);
    // An older backup is present so the test shows that closing also leaves an existing backup
    // alone.
    WriteFile(dir / kBackupFileName, "an older backup\r\n");
    const auto before = Snapshot(dir.path());
    // The unary plus turns each captureless lambda into a plain function pointer, so all three
    // share one type and fit in a single initializer list.
    for (auto close : {+[](CServerConfigDlg& d) {
                           QTest::mouseClick(static_cast<QPushButton*>(d.GetDlgItem(IDCANCEL)),
                                             Qt::LeftButton);
                       },
                       +[](CServerConfigDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); },
                       +[](CServerConfigDlg& d) { d.close(); }}) {
        auto dialog = Open();
        ShowAndSettle(*dialog);
        Choose(*dialog, kPageNetwork);
        TypeText(Control<QLineEdit>(*dialog, kPageNetwork, IDC_PORT), "9");
        close(*dialog);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(Snapshot(dir.path()), before);
    }
}

// The same dialog stays usable after a failed save, so the second OK runs on it.
TEST_F(MainDialog, FailedSaveKeepsTheDialogOpenAndTheFileIntact) {
    // A value that would split its line (a line feed, as a paste may bring):
    // the save refuses and says which.
    const std::string config = "Port 22\r\nAllowUsers alice\r\n";
    WriteFile(dir / kConfigFileName, config);
    ScopedMessageCatcher messages;
    auto dialog = Open();
    ShowAndSettle(*dialog);
    auto* port = Control<QLineEdit>(*dialog, kPageNetwork, IDC_PORT);
    // setText bypasses typing, so the line feed reaches the value as it stands.
    port->setText("22\n5");
    PressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    // The box names the offending key in double quotes.
    EXPECT_TRUE(messages.messages[0].contains("\"Port\"")) << messages.messages[0].toStdString();
    EXPECT_EQ(ReadFile(dir / kConfigFileName), config);

    // Mended, the next OK goes through.
    port->setText("2222");
    PressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The backup taken by the successful save holds the original file, not any half-written
    // attempt.
    EXPECT_EQ(ReadFile(dir / kBackupFileName), config);
}

// The test skips when the scratch file system cannot be mounted, for example without the rights to
// mount it.
TEST(MainDialogOnADisk, SaveIntoAReadOnlyDirectoryFailsVisibly) {
    // A read-only file system stops root too, where permission bits do not.
    ScopedTmpfs disk(64 << 10);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Problem();
    WriteFile(disk / kConfigFileName, kServerConfig);
    ScopedMessageCatcher messages;
    CServerConfigDlg dialog(disk.path());
    dialog.show();
    // The disk turns read-only only after the dialog has loaded, so the reading works and only the
    // save fails; an empty string means success.
    ASSERT_EQ(disk.MakeReadOnly(), "");
    QTest::mouseClick(static_cast<QPushButton*>(dialog.GetDlgItem(IDOK)), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(messages.messages.size(), 1u);
    // The box carries the operating system's error text and states that the file was left as it
    // was.
    EXPECT_TRUE(messages.messages[0].contains("Read-only file system"))
        << messages.messages[0].toStdString();
    EXPECT_TRUE(messages.messages[0].contains("sshd2_config is unchanged"));
    EXPECT_EQ(ReadFile(disk / kConfigFileName), kServerConfig);
}

// Under the ISO-8859-1 code page the typed text cannot be read back from the control, and the test
// expects OK to stop there.
TEST_F(MainDialog, APageThatCannotReadItsControlsStopsTheOk) {
    ScopedCodePage latin1("ISO-8859-1");
    ScopedMessageCatcher messages;
    auto dialog = Open();
    ShowAndSettle(*dialog);
    Choose(*dialog, kPagePublicKey);
    TypeText(Control<QLineEdit>(*dialog, kPagePublicKey, IDC_HOST_KEY_FILE),
             QString::fromUtf8("\xE2\x82\xAC"));
    PressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The sheet stays on the page whose control failed, so the person sees the field at fault.
    EXPECT_EQ(dialog->GetSheet()->GetActiveIndex(), kPagePublicKey);
    EXPECT_EQ(messages.messages.size(), 1u);
    // Nothing was written: no config, no backup and no scratch file appear.
    EXPECT_TRUE(Snapshot(dir.path()).empty());
}

// The read error is held back until the dialog is on screen.
TEST_F(MainDialog, UnreadableConfigIsShownOnceTheDialogIsUp) {
    std::filesystem::create_directory(dir / kConfigFileName);
    ScopedMessageCatcher messages;
    auto dialog = Open();
    EXPECT_TRUE(messages.messages.empty());  // not before the dialog is shown
    ShowAndSettle(*dialog);
    // QTRY_COMPARE keeps running the event loop until the box arrives or the wait times out, since
    // the box is posted after showing.
    QTRY_COMPARE(messages.messages.size(), 1u);
    EXPECT_TRUE(messages.messages[0].contains("sshd2_config could not be read"));
    // With the file unreadable, the page shows the default port.
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageNetwork, IDC_PORT)->text(), "22");
}

// A directory blocks the defaults scratch file, yet the defaults still come through for keys the
// file leaves out.
TEST_F(MainDialog, DefaultsScratchFileThatCannotBeCreatedStillGivesTheDefaults) {
    std::filesystem::create_directory(dir / kDefaultsScratchFileName);
    WriteFile(dir / kConfigFileName, "Port 2022\r\n");
    auto dialog = Open();
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageNetwork, IDC_PORT)->text(), "2022");
    EXPECT_EQ(Control<QComboBox>(*dialog, kPageCrypto, IDC_CIPHERS)->currentText(), "AnyCipher");
    // Ciphers and LoginGraceTime are absent from the file, so their values can only come from the
    // defaults.
    EXPECT_EQ(Control<QLineEdit>(*dialog, kPageUser, IDC_LOGIN_GRACE_TIME)->text(), "600");
}

// F1 is pressed on OK, Cancel and the tree in turn; each time the dialog stays open on General and
// the directory stays empty.
TEST_F(MainDialog, F1ShowsNoHelpAndChangesNothing) {
    auto dialog = Open();
    ShowAndSettle(*dialog);
    for (QWidget* target : {dialog->GetDlgItem(IDOK), dialog->GetDlgItem(IDCANCEL),
                            static_cast<QWidget*>(dialog->GetTree())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->GetSheet()->GetActiveIndex(), kPageGeneral);
    }
    EXPECT_TRUE(Snapshot(dir.path()).empty());
}

// Every value control and the keys its tooltip names; no other control has
// a tooltip.
struct ControlKeys {
    // Index of the page that holds the control.
    int page;
    // The control's id on that page.
    int id;
    // The exact tooltip text; a control tied to more than one key lists them joined by a comma and
    // a space.
    const char* keys;
};

// clang-format off
const ControlKeys kControlKeys[] = {
    {kPageGeneral,          IDC_MAX_CONNECTIONS,                "MaxConnections"},
    {kPageGeneral,          IDC_LOG_ERRORS,                     "EventLogFilter"},
    {kPageGeneral,          IDC_LOG_WARNINGS,                   "EventLogFilter"},
    {kPageGeneral,          IDC_LOG_INFORMATION,                "EventLogFilter"},
    {kPageGeneral,          IDC_IDLE_TIMEOUT,                   "IdleTimeout"},
    {kPageGeneral,          IDC_BANNER_MESSAGE_FILE,            "BannerMessageFile"},
    {kPageGeneral,          IDC_TERMINAL_PROVIDER,              "TerminalProvider"},
    {kPageNetwork,          IDC_PORT,                           "Port"},
    {kPageNetwork,          IDC_LISTEN_ADDRESS,                 "ListenAddress"},
    {kPageNetwork,          IDC_REQUIRE_REVERSE_MAPPING,        "RequireReverseMapping"},
    {kPageNetwork,          IDC_MAX_BROADCASTS_PER_SECOND,      "MaxBroadcastsPerSecond"},
    {kPageNetwork,          IDC_NO_DELAY,                       "NoDelay"},
    {kPageNetwork,          IDC_KEEP_ALIVE,                     "KeepAlive"},
    {kPageCrypto,           IDC_CIPHERS,                        "Ciphers"},
    {kPageCrypto,           IDC_MACS,                           "MACs"},
    {kPageCrypto,           IDC_REKEY_INTERVAL_SECONDS,         "RekeyIntervalSeconds"},
    {kPageUser,             IDC_LOGIN_GRACE_TIME,               "LoginGraceTime"},
    {kPageUser,             IDC_PERMIT_EMPTY_PASSWORDS,         "PermitEmptyPasswords"},
    {kPageUser,             IDC_USER_CONFIG_DIRECTORY,          "UserConfigDirectory"},
    {kPageUser,             IDC_AUTHORIZATION_FILE,             "AuthorizationFile"},
    {kPageUser,             IDC_PRIVATE_WINDOW_STATION,         "PrivateWindowStation"},
    {kPagePublicKey,        IDC_HOST_KEY_FILE,                  "HostKeyFile"},
    {kPagePublicKey,        IDC_PUBLIC_HOST_KEY_FILE,           "PublicHostKeyFile"},
    {kPagePublicKey,        IDC_RANDOM_SEED_FILE,               "RandomSeedFile"},
    {kPageTunneling,        IDC_ALLOW_TCP_FORWARDING,           "AllowTcpForwarding"},
    {kPageTunneling,        IDC_ALLOW_TCP_FORWARDING_FOR_USERS, "AllowTcpForwardingForUsers"},
    {kPageTunneling,        IDC_DENY_TCP_FORWARDING_FOR_USERS,  "DenyTcpForwardingForUsers"},
    {kPageAuthentication,   IDC_PASSWORD_GUESSES,               "PasswordGuesses"},
    {kPageAuthentication,   IDC_REQUIRE_PUBLIC_KEY,             "AllowedAuthentications, RequiredAuthentications"},
    {kPageHostRestrictions, IDC_ALLOW_HOSTS,                    "AllowHosts"},
    {kPageHostRestrictions, IDC_DENY_HOSTS,                     "DenyHosts"},
    {kPageUserRestrictions, IDC_ALLOW_USERS,                    "AllowUsers"},
    {kPageUserRestrictions, IDC_DENY_USERS,                     "DenyUsers"},
    {kPageUserRestrictions, IDC_PERMIT_ROOT_LOGIN,              "PermitRootLogin"},
    {kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL,           "PermitUserTerminal"},
    {kPageSFTP,             IDC_SUBSYSTEM_SFTP,                 "subsystem-sftp"},
    {kPageSFTP,             IDC_USER_SFTP_DIRECTORY,            "UserSFTPDirectory"},
    {kPageSFTP,             IDC_ALLOW_FULL_SFTP,                "AllowFullSFTP"},
};
// clang-format on

TEST_F(MainDialog, ValueControlsCarryTheirLabelAndTheirKey) {
    auto dialog = Open();
    // Pairs are keyed on page and id together, so an id is treated as described only on its own
    // page.
    std::set<std::pair<int, int>> described;
    for (const ControlKeys& c : kControlKeys) {
        QWidget* control = Control(*dialog, c.page, c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->toolTip(), c.keys);
        // An empty accessible name would leave the control unlabelled, so each listed control must
        // have one.
        EXPECT_FALSE(control->accessibleName().isEmpty()) << c.keys;
        described.insert({c.page, c.id});
    }
    for (int page = 0; page < kPageCount; ++page) {
        for (const CCreatedControl& control : dialog->GetPage(page)->GetControls().All()) {
            // Any control missing from the table, labels and frames included, must carry no
            // tooltip.
            if (!described.count({page, control.row->id})) {
                EXPECT_TRUE(control.widget->toolTip().isEmpty())
                    << "page " << page << " control " << control.row->id;
            }
        }
    }
    // A few names are checked in full: a check box takes its own caption, and an edit takes the
    // text of the label beside it.
    EXPECT_EQ(Control(*dialog, kPageNetwork, IDC_PORT)->accessibleName(), "Port");
    EXPECT_EQ(Control(*dialog, kPageGeneral, IDC_MAX_CONNECTIONS)->accessibleName(),
              "Maximum number of connections");
    EXPECT_EQ(Control(*dialog, kPageGeneral, IDC_LOG_WARNINGS)->accessibleName(), "Warnings");
    EXPECT_EQ(Control(*dialog, kPageSFTP, IDC_ALLOW_FULL_SFTP)->accessibleName(),
              "Allow full SFTP for users");
}

}  // namespace
}  // namespace corvale::testing
