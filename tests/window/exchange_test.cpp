// Fields into controls and back: each control kind, the combo box rules,
// hidden controls, and field bytes that the code page cannot show.
#include "tests/window/window_test_support.h"

#include "window/platform/controls.h"
#include "window/platform/ip_address_ctrl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTextCursor>

#include <QClipboard>

#include <functional>
#include <optional>

namespace corvale::testing {
namespace {

// Formats an address with the top byte as the first octet, the order the address control's fields
// use.
std::string AddressText(std::uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 255) + "." +
           std::to_string((a >> 8) & 255) + "." + std::to_string(a & 255);
}

// What a control shows, as one text.
std::string Shown(QWidget* control) {
    // An address control is read field by field and joined with dots, so a blank field shows as
    // empty text between dots.
    if (auto* address = qobject_cast<CIPAddressEdit*>(control)) {
        QStringList fields;
        for (int i = 0; i < 4; ++i)
            fields << address->Field(i)->text();
        return fields.join(QLatin1Char('.')).toStdString();
    }
    // Each control kind is reduced to one comparable text; buttons report only their checked
    // state.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text().toStdString();
    if (auto* multi = qobject_cast<CMultiLineEdit*>(control))
        return multi->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked() ? "checked" : "unchecked";
    return "(unknown control)";
}

// A left click at a point in the control's own coordinates.
void ClickAt(QWidget* control, QPoint where) {
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, where);
}

struct ExchangeCase {
    // The page index and control id locate the control inside the sheet.
    const char* name;
    int page;
    int id;
    std::function<void(SettingsRecord&)> load;  // the field's value before
    std::string shown;                          // what the control then shows
    std::function<void(QWidget*)> edit;         // what the user does
    std::function<std::string(const SettingsRecord&)> field;
    std::string stored;   // the field after reading back
    std::string reshown;  // the control after writing it again
};

void PrintTo(const ExchangeCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes a bool in the same text form as the stored expectations.
std::string Flag(bool value) {
    return value ? "true" : "false";
}

// Values in and out need not match. A number keeps its leading zero as loaded. A path's
// backslashes show as "/", and a typed "/" is stored as "\". A line break typed with Ctrl+Return
// is stored as "\r\n" but shown as "\n".
const ExchangeCase kExchangeCases[] = {
    {"NumberEdit", kPageGeneral, IDC_MAX_CONNECTIONS,
     [](SettingsRecord& r) { r.general.m_strMaxConnections = "022"; }, "022",
     [](QWidget* c) {
         // Selecting everything first makes the typed digits replace "022" instead of adding to
         // it.
         qobject_cast<QLineEdit*>(c)->selectAll();
         TypeText(c, "15");
     },
     [](const SettingsRecord& r) { return r.general.m_strMaxConnections; }, "15", "15"},
    // A path shows and is typed with the platform's separator, "/" here.
    {"TextEdit", kPageGeneral, IDC_BANNER_MESSAGE_FILE,
     [](SettingsRecord& r) { r.general.m_strBannerMessageFile = "C:\\ssh\\banner.txt"; },
     "C:/ssh/banner.txt",
     [](QWidget* c) {
         qobject_cast<QLineEdit*>(c)->clear();
         TypeText(c, "D:/new banner.txt");
     },
     [](const SettingsRecord& r) { return r.general.m_strBannerMessageFile; }, "D:\\new banner.txt",
     "D:/new banner.txt"},
    {"MultiLineEdit", kPageTunneling, IDC_ALLOW_TCP_FORWARDING_FOR_USERS,
     [](SettingsRecord& r) { r.tunneling.m_strAllowTcpForwardingForUsers = "alice,bob"; },
     "alice,bob",
     [](QWidget* c) {
         qobject_cast<CMultiLineEdit*>(c)->moveCursor(QTextCursor::End);
         // Ctrl+Return is the only key that breaks a line in this edit, so the field gains "\r\n"
         // before "carol".
         QTest::keyClick(c, Qt::Key_Return, Qt::ControlModifier);
         TypeText(c, "carol");
     },
     [](const SettingsRecord& r) { return r.tunneling.m_strAllowTcpForwardingForUsers; },
     "alice,bob\r\ncarol", "alice,bob\ncarol"},
    {"CheckBox", kPageGeneral, IDC_LOG_ERRORS,
     [](SettingsRecord& r) { r.general.m_bLogErrors = true; }, "checked",
     // Far right of the rectangle, well past the text: still a click on it.
     [](QWidget* c) { ClickAt(c, QPoint(c->width() - 2, c->height() / 2)); },
     [](const SettingsRecord& r) { return Flag(r.general.m_bLogErrors); }, "false", "unchecked"},
    {"CheckBoxTextLeft", kPageNetwork, IDC_REQUIRE_REVERSE_MAPPING,
     [](SettingsRecord& r) { r.network.m_bRequireReverseMapping = false; }, "unchecked",
     [](QWidget* c) { ClickAt(c, QPoint(4, c->height() / 2)); },
     [](const SettingsRecord& r) { return Flag(r.network.m_bRequireReverseMapping); }, "true",
     "checked"},
    {"CheckBoxTwoLines", kPageAuthentication, IDC_REQUIRE_PUBLIC_KEY,
     [](SettingsRecord& r) { r.authentication.m_bRequirePublicKey = true; }, "checked",
     [](QWidget* c) { QTest::keyClick(c, Qt::Key_Space); },
     [](const SettingsRecord& r) { return Flag(r.authentication.m_bRequirePublicKey); }, "false",
     "unchecked"},
    {"DropDownCombo", kPageCrypto, IDC_CIPHERS,
     [](SettingsRecord& r) { r.crypto.m_strCiphers = "3des"; }, "3DES",
     [](QWidget* c) {
         // The editable combo is typed into through its line edit, and its text is stored as it
         // stands. The loaded "3des" showed as the list item "3DES".
         QLineEdit* edit = qobject_cast<QComboBox*>(c)->lineEdit();
         edit->selectAll();
         TypeText(edit, "aes128-ctr");
     },
     [](const SettingsRecord& r) { return r.crypto.m_strCiphers; }, "aes128-ctr", "aes128-ctr"},
    {"DropDownList", kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL,
     [](SettingsRecord& r) { r.userRestrictions.m_strPermitUserTerminal = "no"; }, "no",
     [](QWidget* c) { QTest::keyClick(c, Qt::Key_Down); },
     [](const SettingsRecord& r) { return r.userRestrictions.m_strPermitUserTerminal; }, "admin",
     "admin"},
    {"IPAddress", kPageNetwork, IDC_LISTEN_ADDRESS,
     [](SettingsRecord& r) { r.network.m_addrListenAddress.SetAddress(0xC0A80001u); },
     "192.168.0.1",
     [](QWidget* c) {
         auto* address = qobject_cast<CIPAddressEdit*>(c);
         address->ClearAddress();
         address->Field(0)->setFocus();
         TypeText(nullptr, "10.1.2.3");
     },
     [](const SettingsRecord& r) {
         // Compared as dotted text, so a failure prints a readable address.
         return AddressText(r.network.m_addrListenAddress.GetAddress());
     },
     "10.1.2.3", "10.1.2.3"},
};

// SheetFixture supplies the record, the sheet, and the page and control lookups each test uses.
class ControlExchange : public SheetFixture, public ::testing::WithParamInterface<ExchangeCase> {};

// The record is filled before ShowHost so that the page's first exchange shows it.
// UpdateData(true) reads controls into the record, and UpdateData(false) writes the record into
// controls.
TEST_P(ControlExchange, FieldIntoControlAndTypedValueBack) {
    const ExchangeCase& c = GetParam();
    c.load(record);
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(c.page));
    QWidget* control = Control(c.page, c.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(Shown(control), c.shown);

    c.edit(control);
    ASSERT_TRUE(Page(c.page)->UpdateData(true));
    EXPECT_EQ(c.field(record), c.stored);
    // And back into the control as stored.
    ASSERT_TRUE(Page(c.page)->UpdateData(false));
    EXPECT_EQ(Shown(control), c.reshown);
}

INSTANTIATE_TEST_SUITE_P(EachKind, ControlExchange, ::testing::ValuesIn(kExchangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ----- combo boxes ---------------------------------------------------------

struct ComboCase {
    const char* name;
    int page;
    int id;
    std::optional<std::string> before;  // a value exchanged first, if any
    std::string value;
    std::string shown;   // the box's text after the exchange into it
    std::string stored;  // the field after reading it back
};

void PrintTo(const ComboCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const ComboCase kComboCases[] = {
    {"MacsIgnoreCase",                kPageCrypto,           IDC_MACS,                 std::nullopt,       "AnyMAC",              "AnyMac",              "AnyMac"},
    {"CiphersFirstPrefix",            kPageCrypto,           IDC_CIPHERS,              std::nullopt,       "a",                   "AnyCipher",           "AnyCipher"},
    {"CiphersArc",                    kPageCrypto,           IDC_CIPHERS,              std::nullopt,       "arc",                 "Arcfour",             "Arcfour"},
    {"Ciphers3des",                   kPageCrypto,           IDC_CIPHERS,              std::nullopt,       "3des",                "3DES",                "3DES"},
    {"CiphersListKeptAsTyped",        kPageCrypto,           IDC_CIPHERS,              std::nullopt,       "aes128-cbc,3des-cbc", "aes128-cbc,3des-cbc", "aes128-cbc,3des-cbc"},
    {"CiphersEmptyMatchesNothing",    kPageCrypto,           IDC_CIPHERS,              std::string("DES"), "",                    "",                    ""},
    {"TerminalIgnoreCase",            kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL, std::nullopt,       "ADMIN",               "admin",               "admin"},
    {"TerminalUnknownNoSelection",    kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL, std::nullopt,       "maybe",               "",                    ""},
    {"TerminalUnknownKeepsSelection", kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL, std::string("no"),  "maybe",               "no",                  "no"},
    {"TerminalEmptyKeepsSelection",   kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL, std::string("yes"), "",                    "yes",                 "yes"},
};
// clang-format on

std::string& ComboField(SettingsRecord& record, int id) {
    // Maps a control id to its field; any id other than the two crypto ones falls to
    // PermitUserTerminal.
    switch (id) {
    case IDC_CIPHERS:
        return record.crypto.m_strCiphers;
    case IDC_MACS:
        return record.crypto.m_strMACs;
    default:
        return record.userRestrictions.m_strPermitUserTerminal;
    }
}

class ComboExchange : public SheetFixture, public ::testing::WithParamInterface<ComboCase> {};

// Writing a value into a combo box selects the first item that starts with it, ignoring case, and
// shows that item's text: "a" gives "AnyCipher" and "arc" gives "Arcfour". The editable combo
// keeps text that matches no item, and an empty value clears it. A drop-down list keeps its
// earlier selection for an unknown or empty value, or stays unselected if it had none.
TEST_P(ComboExchange, SelectsByPrefixIgnoringCase) {
    const ComboCase& c = GetParam();
    // No ShowHost here: activating the page is enough for the exchanges to reach its controls.
    ASSERT_TRUE(sheet->SetActivePage(c.page));
    CPropertyPage* page = Page(c.page);
    // The optional earlier value sets a selection first, so the unknown and empty cases can show
    // whether it survives.
    if (c.before) {
        ComboField(record, c.id) = *c.before;
        ASSERT_TRUE(page->UpdateData(false));
    }
    ComboField(record, c.id) = c.value;
    ASSERT_TRUE(page->UpdateData(false));
    EXPECT_EQ(Shown(Control(c.page, c.id)), c.shown);
    ASSERT_TRUE(page->UpdateData(true));
    EXPECT_EQ(ComboField(record, c.id), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ComboExchange, ::testing::ValuesIn(kComboCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The list holds three items yet starts with no selection. Reading it back with none gives an
// empty field, not the first item.
TEST_F(SheetFixture, DropDownListHasNoSelectionAfterItsItemsAreAdded) {
    ASSERT_TRUE(sheet->SetActivePage(kPageUserRestrictions));
    auto* list = Control<QComboBox>(kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->currentIndex(), -1);
    ASSERT_TRUE(Page(kPageUserRestrictions)->UpdateData(true));
    EXPECT_EQ(record.userRestrictions.m_strPermitUserTerminal, "");
}

// ----- number edits --------------------------------------------------------

TEST_F(SheetFixture, NumberEditShowsAnyLoadedValueButTakesOnlyTypedDigits) {
    // A minus cannot be typed, but a loaded "-1" still shows and reads back unchanged.
    record.general.m_strIdleTimeout = "-1";
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kPageGeneral));
    auto* edit = Control<QLineEdit>(kPageGeneral, IDC_IDLE_TIMEOUT);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "-1");

    ASSERT_TRUE(Page(kPageGeneral)->UpdateData(true));
    EXPECT_EQ(record.general.m_strIdleTimeout, "-1");

    // end(false) puts the cursor after the text without selecting it, so typing appends.
    edit->end(false);
    // Only the digits 5 and 0 get in from "a5-x 0", giving "-150".
    TypeText(edit, "a5-x 0");
    EXPECT_EQ(edit->text(), "-150");

    // A paste with any non-digit is refused whole; the digits-only paste that follows goes in.
    QApplication::clipboard()->setText("12x");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "-150");
    QApplication::clipboard()->setText("7");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "-1507");

    ASSERT_TRUE(Page(kPageGeneral)->UpdateData(true));
    EXPECT_EQ(record.general.m_strIdleTimeout, "-1507");
}

// ----- hidden controls -----------------------------------------------------

struct HiddenControl {
    int page;
    int id;
};
// Controls that exist on their pages but are never shown.
const HiddenControl kHiddenControls[] = {{kPageNetwork, IDC_MAX_BROADCASTS_PER_SECOND},
                                         {kPageUser, IDC_PRIVATE_WINDOW_STATION},
                                         {kPageSFTP, IDC_SUBSYSTEM_SFTP},
                                         {kPageSFTP, IDC_BROWSE_SUBSYSTEM_SFTP}};

// These fields pass through every exchange and page visit and come back equal to the loaded
// record. The controls do take the values, yet isVisibleTo their own page stays false, so they are
// hidden themselves, not just because their page is.
TEST_F(SheetFixture, HiddenControlsStayHiddenAndKeepTheirFields) {
    record.network.m_strMaxBroadcastsPerSecond = "50";
    record.user.m_bPrivateWindowStation = true;
    record.sftp.m_strSubsystemSftp = "C:\\Program Files\\ssh\\sftp-server.exe";
    const SettingsRecord loaded = record;

    ShowHost();
    ActivateAll();
    // The main dialog's moments: everything in after the load, everything
    // out on OK, with the user visiting each page in between.
    for (auto& page : pages)
        ASSERT_TRUE(page->UpdateData(false));
    // Each switch reads the page being left back into the record, so hidden controls are read back
    // here too.
    for (int i = 0; i < kPageCount; ++i)
        ASSERT_TRUE(sheet->SetActivePage(i));
    for (auto& page : pages)
        ASSERT_TRUE(page->UpdateData(true));
    EXPECT_EQ(record, loaded);

    EXPECT_EQ(Shown(Control(kPageNetwork, IDC_MAX_BROADCASTS_PER_SECOND)), "50");
    EXPECT_EQ(Shown(Control(kPageUser, IDC_PRIVATE_WINDOW_STATION)), "checked");
    EXPECT_EQ(Shown(Control(kPageSFTP, IDC_SUBSYSTEM_SFTP)),
              "C:/Program Files/ssh/sftp-server.exe");
    for (const HiddenControl& hidden : kHiddenControls) {
        ASSERT_TRUE(sheet->SetActivePage(hidden.page));
        QWidget* control = Control(hidden.page, hidden.id);
        ASSERT_NE(control, nullptr);
        EXPECT_FALSE(control->isVisible()) << hidden.id;
        EXPECT_FALSE(control->isVisibleTo(Page(hidden.page))) << hidden.id;
    }
}

// ----- text and bytes ------------------------------------------------------

TEST_F(SheetFixture, UntouchedValuesGoBackByteForByte) {
    // Values that a text control cannot show faithfully, each loaded into several fields of every
    // kind. None is edited, so every field must come back exactly as loaded, whatever its control
    // displays.
    const std::string latin1 = "r\xE9seau\\cl\xE9";       // not valid UTF-8
    const std::string broken = "\xFF\xFE\x80 \xC3";       // no code page's text
    const std::string utf8 = "caf\xC3\xA9 \xE2\x82\xAC";  // valid UTF-8
    // The literal is split after "\x01" because a hex escape takes every hex digit that follows,
    // so "\x01b" would be a single character.
    const std::string controls = std::string(
        "a\x01"
        "b\x7F",
        4);
    const std::string longText(40000, '7');  // beyond a line edit's default
    // Mixes "\r\n", a lone "\n" and a lone "\r" with non-ASCII bytes, for the multi-line edits.
    const std::string lines = "alice,\xE9ric\r\nbob\xC2\xA0smith\nx\ry";

    record.general.m_strTerminalProvider = latin1;
    record.general.m_strMaxConnections = broken;
    record.general.m_strIdleTimeout = longText;
    record.general.m_strBannerMessageFile = utf8 + "  ";
    // Leading zeros and surrounding spaces, as in " 600 ", must survive too.
    record.network.m_strPort = "0022";
    record.network.m_strMaxBroadcastsPerSecond = broken;
    record.crypto.m_strCiphers = "z" + latin1;
    record.crypto.m_strMACs = utf8;
    record.crypto.m_strRekeyIntervalSeconds = controls;
    record.user.m_strLoginGraceTime = " 600 ";
    record.user.m_strUserConfigDirectory = latin1;
    record.user.m_strAuthorizationFile = broken;
    record.publicKey.m_strHostKeyFile = utf8;
    record.publicKey.m_strPublicHostKeyFile = longText;
    record.publicKey.m_strRandomSeedFile = latin1;
    record.tunneling.m_strAllowTcpForwardingForUsers = lines;
    record.tunneling.m_strDenyTcpForwardingForUsers = broken;
    record.authentication.m_strPasswordGuesses = latin1;
    record.hostRestrictions.m_strAllowHosts = lines;
    record.hostRestrictions.m_strDenyHosts = std::string(5000, 'h') + latin1;
    record.userRestrictions.m_strAllowUsers = utf8;
    record.userRestrictions.m_strDenyUsers = controls;
    record.userRestrictions.m_strPermitUserTerminal = "admin";
    record.sftp.m_strSubsystemSftp = latin1;
    record.sftp.m_strUserSftpDirectory = broken;
    record.sftp.m_strAllowFullSftp = lines;
    const SettingsRecord loaded = record;

    ShowHost();
    ActivateAll();
    for (auto& page : pages)
        ASSERT_TRUE(page->UpdateData(false));
    // Pages are visited in reverse this time, so each one is left in a different order than in the
    // hidden-control test.
    for (int i = kPageCount - 1; i >= 0; --i)
        ASSERT_TRUE(sheet->SetActivePage(i));
    for (auto& page : pages)
        ASSERT_TRUE(page->UpdateData(true));
    EXPECT_TRUE(record == loaded);
    // Spot checks name the field that differs, which the whole-record comparison alone does not.
    EXPECT_EQ(record.general.m_strTerminalProvider, latin1);
    EXPECT_EQ(record.general.m_strIdleTimeout.size(), longText.size());
    EXPECT_EQ(record.tunneling.m_strAllowTcpForwardingForUsers, lines);
}

TEST_F(SheetFixture, FieldBytesShowDecodedInTheCodePage) {
    // ScopedCodePage sets the code page until the scope ends. The expectation is the same path
    // decoded from ISO-8859-1 bytes, with backslashes shown as "/".
    ScopedCodePage latin1("ISO-8859-1");
    record.general.m_strBannerMessageFile = "C:\\r\xE9seau\\\xE9t\xE9.txt";
    // Activating the page is enough to exchange the field into its control.
    ASSERT_TRUE(sheet->SetActivePage(kPageGeneral));
    EXPECT_EQ(Control<QLineEdit>(kPageGeneral, IDC_BANNER_MESSAGE_FILE)->text(),
              QString::fromUtf8("C:/r\xC3\xA9seau/\xC3\xA9t\xC3\xA9.txt"));
}

struct TypedCase {
    const char* name;
    const char* codePage;
    const char* typedUtf8;
    // The bytes the record must gain after typedUtf8 is entered in that code page.
    std::string bytes;
};

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

// The same typed characters are stored in each code page's own bytes, so the single-byte pages
// expect fewer bytes than UTF-8 for the same text.
const TypedCase kTypedCases[] = {
    {"Utf8", "UTF-8", "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC"},
    {"Latin1", "ISO-8859-1", "\xC3\xA9", "\xE9"},
    {"Windows1252", "windows-1252", "\xC3\xA9\xE2\x82\xAC", "\xE9\x80"},
};

class TypedText : public SheetFixture, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedText, IsStoredInTheCodePage) {
    // Typing goes after the loaded "x". Switching to another page then reads the SFTP page back
    // into the record.
    ScopedCodePage codePage(GetParam().codePage);
    record.sftp.m_strAllowFullSftp = "x";
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kPageSFTP));
    auto* edit = Control<CMultiLineEdit>(kPageSFTP, IDC_ALLOW_FULL_SFTP);
    edit->moveCursor(QTextCursor::End);
    TypeText(edit, QString::fromUtf8(GetParam().typedUtf8));
    ASSERT_TRUE(sheet->SetActivePage(kPageGeneral));
    EXPECT_EQ(record.sftp.m_strAllowFullSftp, "x" + GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(CodePages, TypedText, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetFixture, TypedCharacterTheCodePageCannotHoldKeepsThePageActive) {
    // The typed character has no ISO-8859-1 byte, so reading the banner back must fail.
    ScopedCodePage latin1("ISO-8859-1");
    record.general.m_strBannerMessageFile = "banner";
    record.general.m_bLogErrors = false;
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(kPageGeneral));
    auto* banner = Control<QLineEdit>(kPageGeneral, IDC_BANNER_MESSAGE_FILE);
    banner->end(false);
    TypeText(banner, QString::fromUtf8("\xE2\x82\xAC"));
    // Exchanged after the banner file: must stay unread when the exchange stops.
    Control<QAbstractButton>(kPageGeneral, IDC_LOG_ERRORS)->setChecked(true);

    // boxes collects each message box shown while it lives.
    ScopedMessageCatcher boxes;
    // Leaving the page fails. The sheet stays on General, the Network page gets no window, and
    // exactly one message names the field and the character. Focus goes back to the banner edit.
    EXPECT_FALSE(sheet->SetActivePage(kPageNetwork));
    EXPECT_EQ(sheet->GetActiveIndex(), kPageGeneral);
    EXPECT_TRUE(Page(kPageGeneral)->isVisible());
    EXPECT_FALSE(Page(kPageNetwork)->HasWindow());
    ASSERT_EQ(boxes.messages.size(), 1u);
    EXPECT_TRUE(boxes.messages[0].contains("BannerMessageFile")) << boxes.messages[0].toStdString();
    EXPECT_TRUE(boxes.messages[0].contains(QString::fromUtf8("\xE2\x82\xAC")));
    // Both fields keep the values they had before the failed switch.
    EXPECT_EQ(record.general.m_strBannerMessageFile, "banner");
    EXPECT_FALSE(record.general.m_bLogErrors);
    EXPECT_EQ(QApplication::focusWidget(), banner);

    // Once the text fits the code page, the switch succeeds, both fields are stored, and no
    // further message appears.
    banner->setText("banner2");
    EXPECT_TRUE(sheet->SetActivePage(kPageNetwork));
    EXPECT_EQ(record.general.m_strBannerMessageFile, "banner2");
    EXPECT_TRUE(record.general.m_bLogErrors);
    EXPECT_EQ(boxes.messages.size(), 1u);
}

}  // namespace
}  // namespace corvale::testing
