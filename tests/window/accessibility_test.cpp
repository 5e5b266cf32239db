// Every control reachable by assistive technology: the names a screen
// reader gets, labels as their controls' buddies, and combo boxes that leave
// the mouse wheel to the page unless they have the focus.
#include "tests/window/window_test_support.h"

#include "window/platform/ip_address_ctrl.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWheelEvent>

namespace corvale::testing {
namespace {

// What a screen reader reads as the widget's name.
QString ScreenReaderName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

// The labels the widget's accessible interface names as labelling it: a
// label whose buddy it is. Outside Windows Qt gives a combo box its current
// text as its name and names it through this relation alone.
QStringList LabelledBy(QWidget* widget) {
    QStringList labels;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (accessible == nullptr)
        return labels;
    for (const auto& relation : accessible->relations(QAccessible::Label))
        labels
            << relation.first->text(QAccessible::Name).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return labels;
}

// What a screen reader announces the control as.
QString AnnouncedAs(QWidget* widget) {
    if (qobject_cast<QComboBox*>(widget)) {
        const QStringList labels = LabelledBy(widget);
        return labels.isEmpty() ? QString() : labels.constFirst();
    }
    return ScreenReaderName(widget);
}

// Widgets that take input or can be pressed. The parts of a combo box (its
// edit, its list) and of a list or tree (its header) are reached through
// the whole.
bool TakesInput(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
        if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w))
            return false;
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const CIPAddressEdit*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

std::string Describe(const QWidget* widget) {
    std::string text = widget->metaObject()->className();
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            return text + " " + w->objectName().toStdString();
    return text;
}

struct ControlName {
    int page;
    int id;
    const char* name;
};

// clang-format off
const ControlName kControlNames[] = {
    {kPageGeneral,          IDC_MAX_CONNECTIONS,                "Maximum number of connections"},
    {kPageGeneral,          IDC_LOG_ERRORS,                     "Errors"},
    {kPageGeneral,          IDC_LOG_WARNINGS,                   "Warnings"},
    {kPageGeneral,          IDC_LOG_INFORMATION,                "Information"},
    {kPageGeneral,          IDC_IDLE_TIMEOUT,                   "Idle timeout (minutes)"},
    {kPageGeneral,          IDC_BANNER_MESSAGE_FILE,            "Banner message file"},
    {kPageGeneral,          IDC_BROWSE_BANNER_MESSAGE_FILE,     "Browse for Banner message file"},
    {kPageGeneral,          IDC_TERMINAL_PROVIDER,              "Terminal provider"},
    {kPageGeneral,          IDC_BROWSE_TERMINAL_PROVIDER,       "Browse for Terminal provider"},
    {kPageNetwork,          IDC_PORT,                           "Port"},
    {kPageNetwork,          IDC_LISTEN_ADDRESS,                 "Listen address"},
    {kPageNetwork,          IDC_REQUIRE_REVERSE_MAPPING,        "Require reverse DNS mapping"},
    {kPageNetwork,          IDC_MAX_BROADCASTS_PER_SECOND,      "Max broadcasts per second"},
    {kPageNetwork,          IDC_NO_DELAY,                       "TCP no delay"},
    {kPageNetwork,          IDC_KEEP_ALIVE,                     "TCP keep alive"},
    {kPageCrypto,           IDC_CIPHERS,                        "Ciphers"},
    {kPageCrypto,           IDC_MACS,                           "MACs"},
    {kPageCrypto,           IDC_REKEY_INTERVAL_SECONDS,         "Rekey interval (seconds)"},
    {kPageUser,             IDC_LOGIN_GRACE_TIME,               "Login grace time (seconds)"},
    {kPageUser,             IDC_PERMIT_EMPTY_PASSWORDS,         "Permit empty passwords"},
    {kPageUser,             IDC_USER_CONFIG_DIRECTORY,          "User config directory"},
    {kPageUser,             IDC_AUTHORIZATION_FILE,             "Authorization file"},
    {kPageUser,             IDC_PRIVATE_WINDOW_STATION,         "Private window station"},
    {kPagePublicKey,        IDC_HOST_KEY_FILE,                  "Private host key file"},
    {kPagePublicKey,        IDC_BROWSE_HOST_KEY_FILE,           "Browse for Private host key file"},
    {kPagePublicKey,        IDC_PUBLIC_HOST_KEY_FILE,           "Public host key file"},
    {kPagePublicKey,        IDC_BROWSE_PUBLIC_HOST_KEY_FILE,    "Browse for Public host key file"},
    {kPagePublicKey,        IDC_RANDOM_SEED_FILE,               "Random seed file"},
    {kPagePublicKey,        IDC_BROWSE_RANDOM_SEED_FILE,        "Browse for Random seed file"},
    {kPageTunneling,        IDC_ALLOW_TCP_FORWARDING,           "Allow TCP tunneling"},
    {kPageTunneling,        IDC_ALLOW_TCP_FORWARDING_FOR_USERS, "Allow TCP tunneling for users"},
    {kPageTunneling,        IDC_DENY_TCP_FORWARDING_FOR_USERS,  "Deny TCP tunneling for users"},
    {kPageAuthentication,   IDC_PASSWORD_GUESSES,               "Number of password guesses"},
    {kPageAuthentication,   IDC_REQUIRE_PUBLIC_KEY,             "Require public key authentication in addition to password."},
    {kPageHostRestrictions, IDC_ALLOW_HOSTS,                    "Allow login from hosts"},
    {kPageHostRestrictions, IDC_DENY_HOSTS,                     "Deny login from hosts"},
    {kPageUserRestrictions, IDC_ALLOW_USERS,                    "Allow login for users"},
    {kPageUserRestrictions, IDC_DENY_USERS,                     "Deny login for users"},
    {kPageUserRestrictions, IDC_PERMIT_ROOT_LOGIN,              "Permit administrator login"},
    {kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL,           "Permit user terminal"},
    {kPageSFTP,             IDC_SUBSYSTEM_SFTP,                 "Subsystem SFTP"},
    {kPageSFTP,             IDC_BROWSE_SUBSYSTEM_SFTP,          "Browse for Subsystem SFTP"},
    {kPageSFTP,             IDC_USER_SFTP_DIRECTORY,            "User SFTP directory"},
    {kPageSFTP,             IDC_ALLOW_FULL_SFTP,                "Allow full SFTP for users"},
};
// clang-format on

class Accessibility : public MainDialogFixture {};

// The walk a screen reader's user makes: every widget that takes input or
// can be pressed, on every page and in the dialog itself, has a name.
TEST_F(Accessibility, EveryControlThatTakesInputHasAName) {
    auto dialog = Open();
    ShowAndSettle(*dialog);
    std::vector<QWidget*> unnamed;
    for (QWidget* widget : dialog->findChildren<QWidget*>())
        if (TakesInput(widget) && AnnouncedAs(widget).trimmed().isEmpty())
            unnamed.push_back(widget);
    for (QWidget* widget : unnamed)
        ADD_FAILURE() << "no name: " << Describe(widget);

    EXPECT_EQ(ScreenReaderName(dialog->GetTree()), "Settings categories");
    EXPECT_EQ(ScreenReaderName(dialog->GetDlgItem(IDOK)), "OK");
    EXPECT_EQ(ScreenReaderName(dialog->GetDlgItem(IDCANCEL)), "Cancel");
    auto* address = Control<CIPAddressEdit>(*dialog, kPageNetwork, IDC_LISTEN_ADDRESS);
    EXPECT_EQ(ScreenReaderName(address->Field(0)), "Listen address, part 1 of 4");
    EXPECT_EQ(ScreenReaderName(address->Field(3)), "Listen address, part 4 of 4");
}

// Each control by the text beside it; the label of an edit, combo box or
// address control is its buddy.
TEST_F(Accessibility, ControlsAreNamedByTheirLabelsWhichAreTheirBuddies) {
    auto dialog = Open();
    for (const ControlName& c : kControlNames) {
        QWidget* control = Control(*dialog, c.page, c.id);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(AnnouncedAs(control), c.name);
        const bool labelled = !qobject_cast<QAbstractButton*>(control);
        EXPECT_EQ(LabelledBy(control), labelled ? QStringList{c.name} : QStringList()) << c.name;
        QLabel* buddyOf = nullptr;
        for (QLabel* label : dialog->GetPage(c.page)->findChildren<QLabel*>())
            if (label->buddy() == control)
                buddyOf = label;
        if (!labelled) {
            EXPECT_EQ(buddyOf, nullptr) << c.name;
            continue;
        }
        ASSERT_NE(buddyOf, nullptr) << c.name;
        EXPECT_EQ(buddyOf->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified(),
                  c.name);
    }
}

// ----- the mouse wheel over combo boxes --------------------------------------

// One notch down over the combo box's middle. Returns whether the combo box
// took it: an ignored wheel event from the mouse goes on to the parents, the
// page that would scroll.
bool WheelDown(QComboBox* combo) {
    const QPointF middle = QRectF(combo->rect()).center();
    QWheelEvent wheel(middle, combo->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    return wheel.isAccepted();
}

struct ComboCase {
    const char* name;
    int page;
    int id;
    int other;  // a control of the same page to hold the focus
};

void PrintTo(const ComboCase& c, std::ostream* out) {
    *out << c.name;
}

const ComboCase kCombos[] = {
    {"Ciphers", kPageCrypto, IDC_CIPHERS, IDC_REKEY_INTERVAL_SECONDS},
    {"Macs", kPageCrypto, IDC_MACS, IDC_REKEY_INTERVAL_SECONDS},
    {"PermitUserTerminal", kPageUserRestrictions, IDC_PERMIT_USER_TERMINAL, IDC_ALLOW_USERS},
};

class ComboWheel : public SheetFixture, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboWheel, ChangesTheValueOnlyWithTheFocusAndOtherwiseIsLeftToThePage) {
    const ComboCase& c = GetParam();
    ShowHost();
    ASSERT_TRUE(sheet->SetActivePage(c.page));
    auto* combo = Control<QComboBox>(c.page, c.id);
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(0);

    Control(c.page, c.other)->setFocus();
    ASSERT_FALSE(combo->hasFocus());
    EXPECT_FALSE(WheelDown(combo));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(combo->hasFocus());

    combo->setFocus();
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_TRUE(WheelDown(combo));
    EXPECT_EQ(combo->currentIndex(), 1);
}

INSTANTIATE_TEST_SUITE_P(EachCombo, ComboWheel, ::testing::ValuesIn(kCombos),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvale::testing
