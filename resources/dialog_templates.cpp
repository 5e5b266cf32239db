// The dialog templates' rows: the main dialog's, the ten settings pages' and
// the combo boxes' item tables. Ids come from resources/resource.h.
#include "resources/dialog_templates.h"

#include "resources/resource.h"

#include <iterator>

namespace corvale::resources {
namespace {

using K = ControlKind;

// Style sets that most rows share.
constexpr unsigned kEdit = kVisible | kBorder | kTabStop;
// Buttons and check boxes share this set: shown and reachable with Tab, but without the border
// that edits add.
constexpr unsigned kButton = kVisible | kTabStop;
// Combo boxes take a vertical scroll bar in place of the border that edits carry.
constexpr unsigned kCombo = kVisible | kVScroll | kTabStop;
// Labels, headings and hints take kGroup instead of kTabStop, so Tab never stops on them.
constexpr unsigned kStatic = kVisible | kGroup;

// Every template in kTemplates names this face with point size 8. All row coordinates are dialog
// units measured against that font, so changing the face or size rescales every layout.
constexpr char kDesignFont[] = "MS Sans Serif";
// Kept out of the SFTP table because of its length. Its three lines are why that hint row is 25
// units tall, against 10 for a one-line label.
constexpr char kSftpDirectoryHint[] =
    "%D is user home directory\n%U is user login name\nEmpty gives full access for all.";

// Each row: id, kind, text, x, y, cx, cy (dialog units), styles.
// clang-format off
const ControlTemplate kMainDialog[] = {
    {IDOK,            K::kDefPushButton, "OK",     245, 201,  50,  14, kButton},
    {IDCANCEL,        K::kPushButton,    "Cancel", 301, 201,  50,  14, kButton},
    {IDC_SHEET_FRAME, K::kBlackRect,     "",        95,   0, 175, 140, kVisible},
    {IDC_TREE,        K::kTreeView,      "Tree1",    5,   5,  85, 175, kVisible | kBorder | kTabStop | kHasButtons | kHasLines},
    {IDC_STATIC,      K::kBitmap,        "",         5, 185,  83,  30, kVisible},
};

// General page. Labels sit at x 5, values at x 110, and hints at x 160, just right of the 45-wide
// number edits (110 + 45 = 155, leaving 5 units). Each path edit spans 110 to 235, with its "..."
// browse button at 240. The group box runs from y 45 to 105 around the three check boxes at 54, 69
// and 84. IDC_STATIC marks every row that needs no id of its own, so that id repeats freely.
const ControlTemplate kPageGeneral[] = {
    {IDC_MAX_CONNECTIONS,            K::kNumberEdit, "",                               110,  20,  45, 12, kEdit},
    {IDC_LOG_ERRORS,                 K::kCheckBox,   "Errors",                         110,  54,  90, 10, kButton},
    {IDC_LOG_WARNINGS,               K::kCheckBox,   "Warnings",                       110,  69,  90, 10, kButton},
    {IDC_LOG_INFORMATION,            K::kCheckBox,   "Information",                    110,  84,  90, 10, kButton},
    {IDC_IDLE_TIMEOUT,               K::kNumberEdit, "",                               110, 115,  45, 12, kEdit},
    {IDC_BANNER_MESSAGE_FILE,        K::kTextEdit,   "",                               110, 135, 125, 12, kEdit},
    {IDC_BROWSE_BANNER_MESSAGE_FILE, K::kPushButton, "...",                            240, 135,  15, 15, kButton},
    {IDC_TERMINAL_PROVIDER,          K::kTextEdit,   "",                               110, 154, 125, 12, kEdit},
    {IDC_BROWSE_TERMINAL_PROVIDER,   K::kPushButton, "...",                            240, 155,  15, 15, kButton},
    {IDC_STATIC,                     K::kLabel,      "Terminal provider",                5, 156,  80, 10, kStatic},
    {IDC_STATIC,                     K::kLabel,      "Maximum number\nof connections",   5,  20, 100, 20, kStatic},
    {IDC_STATIC,                     K::kLabel,      "Idle timeout (minutes)",           5, 117,  80, 10, kStatic},
    {IDC_STATIC,                     K::kLabel,      "Banner message file",              5, 137,  80, 10, kStatic},
    {IDC_STATIC,                     K::kGroupBox,   "Event log filter",                 0,  45, 255, 60, kVisible},
    {IDC_STATIC,                     K::kHeading,    "General",                          0,   0, 100, 10, kStatic},
    {IDC_STATIC,                     K::kRule,       "",                                 0,  10, 255,  1, kVisible},
    {IDC_STATIC,                     K::kLabel,      "( 0 = unlimited )",              160,  22, 100, 10, kStatic},
    {IDC_STATIC,                     K::kLabel,      "( 0 = disabled )",               160, 117, 100, 10, kStatic},
};

// Network page. The check boxes with their text on the left start at x 3 and are 115 wide, ending
// at 118 near the value column. They sit 21 units apart (62, 83, 104), between the listen address
// at 41 and the broadcasts edit at 125. The rows are not in screen order: the broadcasts edit
// comes before the lower-listed check boxes.
const ControlTemplate kPageNetwork[] = {
    {IDC_PORT,                      K::kNumberEdit,       "",                            110,  20,  45, 12, kEdit},
    {IDC_LISTEN_ADDRESS,            K::kIPAddress,        "",                            110,  41,  70, 12, kButton},
    {IDC_REQUIRE_REVERSE_MAPPING,   K::kCheckBoxLeftText, "Require reverse DNS mapping",   3,  62, 115, 10, kButton},
    {IDC_MAX_BROADCASTS_PER_SECOND, K::kNumberEdit,       "",                            110, 125,  45, 12, kBorder | kTabStop},
    {IDC_NO_DELAY,                  K::kCheckBoxLeftText, "TCP no delay",                  3,  83, 115, 10, kButton},
    {IDC_KEEP_ALIVE,                K::kCheckBoxLeftText, "TCP keep alive",                3, 104, 115, 10, kButton},
    {IDC_STATIC,                    K::kLabel,            "Port",                          5,  22,  80, 10, kStatic},
    {IDC_STATIC,                    K::kLabel,            "Listen address",                5,  41,  80, 10, kStatic},
    {IDC_STATIC,                    K::kLabel,            "Max broadcasts per second",     5, 125,  90, 10, kGroup},
    {IDC_STATIC,                    K::kHeading,          "Network",                       0,   0, 100, 10, kStatic},
    {IDC_STATIC,                    K::kRule,             "",                              0,  10, 255,  1, kVisible},
};

// Crypto page. The two combos differ in height: 85 for the eight cipher items and 55 for the four
// MAC items. The rekey edit keeps the usual 12.
const ControlTemplate kPageCrypto[] = {
    {IDC_CIPHERS,                K::kDropDownCombo, "",                         110, 20, 145, 85, kCombo},
    {IDC_MACS,                   K::kDropDownCombo, "",                         110, 41, 145, 55, kCombo},
    {IDC_REKEY_INTERVAL_SECONDS, K::kNumberEdit,    "",                         110, 60,  45, 12, kEdit},
    {IDC_STATIC,                 K::kLabel,         "Ciphers",                    5, 22,  80, 10, kStatic},
    {IDC_STATIC,                 K::kLabel,         "MACs",                       5, 42,  80, 10, kStatic},
    {IDC_STATIC,                 K::kLabel,         "Rekey interval (seconds)",   5, 62,  80, 10, kStatic},
    {IDC_STATIC,                 K::kHeading,       "Encryption",                 0,  0, 100, 10, kStatic},
    {IDC_STATIC,                 K::kRule,          "",                           0, 10, 255,  1, kVisible},
    {IDC_STATIC,                 K::kLabel,         "( 0 = disabled )",         160, 62,  75, 10, kStatic},
};

// User page. The two path edits are 140 wide, reaching x 250 within the 255-wide rule. Edits that
// have a browse button stop at 235 instead.
const ControlTemplate kPageUser[] = {
    {IDC_LOGIN_GRACE_TIME,       K::kNumberEdit,       "",                           110,  20,  45, 12, kEdit},
    {IDC_PERMIT_EMPTY_PASSWORDS, K::kCheckBoxLeftText, "Permit empty passwords",       3,  44, 115, 10, kButton},
    {IDC_USER_CONFIG_DIRECTORY,  K::kTextEdit,         "",                           110,  65, 140, 12, kEdit},
    {IDC_AUTHORIZATION_FILE,     K::kTextEdit,         "",                           110,  86, 140, 12, kEdit},
    {IDC_PRIVATE_WINDOW_STATION, K::kCheckBoxLeftText, "Private window station",       3, 110, 115, 10, kTabStop},
    {IDC_STATIC,                 K::kLabel,            "Login grace time (seconds)",   5,  22, 100, 10, kStatic},
    {IDC_STATIC,                 K::kLabel,            "Authorization file",           5,  86,  90, 10, kStatic},
    {IDC_STATIC,                 K::kLabel,            "User config directory",        5,  66,  90, 10, kStatic},
    {IDC_STATIC,                 K::kHeading,          "User",                         0,   0, 100, 10, kStatic},
    {IDC_STATIC,                 K::kRule,             "",                             0,  10, 255,  1, kVisible},
    {IDC_STATIC,                 K::kLabel,            "( 0 = unlimited )",          160,  22, 100, 10, kStatic},
};

// Host key page. Each of the three path edits shares its y (20, 41, 60) with a browse button. The
// labels sit 1 or 2 units lower, in line with the edit text.
const ControlTemplate kPagePublicKey[] = {
    {IDC_HOST_KEY_FILE,               K::kTextEdit,   "",                      110, 20, 125, 12, kEdit},
    {IDC_BROWSE_HOST_KEY_FILE,        K::kPushButton, "...",                   240, 20,  15, 15, kButton},
    {IDC_PUBLIC_HOST_KEY_FILE,        K::kTextEdit,   "",                      110, 41, 125, 12, kEdit},
    {IDC_BROWSE_PUBLIC_HOST_KEY_FILE, K::kPushButton, "...",                   240, 41,  15, 15, kButton},
    {IDC_RANDOM_SEED_FILE,            K::kTextEdit,   "",                      110, 60, 125, 12, kEdit},
    {IDC_BROWSE_RANDOM_SEED_FILE,     K::kPushButton, "...",                   240, 60,  15, 15, kButton},
    {IDC_STATIC,                      K::kLabel,      "Private host key file",   5, 22,  80, 10, kStatic},
    {IDC_STATIC,                      K::kLabel,      "Public host key file",    5, 42,  80, 10, kStatic},
    {IDC_STATIC,                      K::kLabel,      "Random seed file",        5, 62,  80, 10, kStatic},
    {IDC_STATIC,                      K::kHeading,    "Server Host Key",         0,  0, 100, 10, kStatic},
    {IDC_STATIC,                      K::kRule,       "",                        0, 10, 255,  1, kVisible},
};

// Tunneling page. The two user lists are multi-line edits 45 high. The two-line note under the
// first label is indented to x 15 and given 30 units.
const ControlTemplate kPageTunneling[] = {
    {IDC_ALLOW_TCP_FORWARDING,           K::kCheckBoxLeftText, "Allow TCP tunneling",                           3, 20, 115, 10, kButton},
    {IDC_ALLOW_TCP_FORWARDING_FOR_USERS, K::kMultiLineEdit,    "",                                            110, 41, 140, 45, kEdit},
    {IDC_DENY_TCP_FORWARDING_FOR_USERS,  K::kMultiLineEdit,    "",                                            110, 95, 140, 45, kEdit},
    {IDC_STATIC,                         K::kLabel,            "Deny TCP tunneling for users",                  5, 97, 100, 10, kStatic},
    {IDC_STATIC,                         K::kLabel,            "Allow TCP tunneling for users",                 5, 41, 100,  9, kStatic},
    {IDC_STATIC,                         K::kHeading,          "Tunneling",                                     0,  0, 100, 10, kStatic},
    {IDC_STATIC,                         K::kRule,             "",                                              0, 10, 255,  1, kVisible},
    {IDC_STATIC,                         K::kLabel,            "( TCP tunneling must be\n  enabled above. )",  15, 55,  90, 30, kStatic},
};

// Authentication page. The number edit starts at 115 rather than 110. The check box is 20 high and
// carries kMultiLine and kTop for its two-line caption, which is split by the line feed in its
// text.
const ControlTemplate kPageAuthentication[] = {
    {IDC_PASSWORD_GUESSES,   K::kNumberEdit,       "",                                                            115, 20,  45, 12, kEdit},
    {IDC_STATIC,             K::kLabel,            "Number of password guesses",                                    5, 22, 100, 10, kStatic},
    {IDC_REQUIRE_PUBLIC_KEY, K::kCheckBoxLeftText, "Require public key authentication\nin addition to password.",   3, 40, 122, 20, kButton | kMultiLine | kTop},
    {IDC_STATIC,             K::kHeading,          "Authentication",                                                0,  0, 100, 10, kStatic},
    {IDC_STATIC,             K::kRule,             "",                                                              0, 10, 255,  1, kVisible},
};

// Host restrictions page. Two lists 45 high start at y 20 and 76, leaving 11 units between the
// first list's bottom (65) and the second.
const ControlTemplate kPageHostRestrictions[] = {
    {IDC_ALLOW_HOSTS, K::kMultiLineEdit, "",                       110, 20, 140, 45, kEdit},
    {IDC_DENY_HOSTS,  K::kMultiLineEdit, "",                       110, 76, 140, 45, kEdit},
    {IDC_STATIC,      K::kLabel,         "Allow login from hosts",   5, 22,  95, 10, kStatic},
    {IDC_STATIC,      K::kLabel,         "Deny login from hosts",    5, 76, 100, 10, kStatic},
    {IDC_STATIC,      K::kHeading,       "Host Restrictions",        0,  0, 100, 10, kStatic},
    {IDC_STATIC,      K::kRule,          "",                         0, 10, 255,  1, kVisible},
};

// User restrictions page. The terminal choice is a drop-down list whose items come from
// kUserTerminalItems through kComboItems. It sits at y 155, lower than any row on the 154-high
// pages, and this page's template is 175 high.
const ControlTemplate kPageUserRestrictions[] = {
    {IDC_ALLOW_USERS,          K::kMultiLineEdit,    "",                           110,  20, 140, 45, kEdit},
    {IDC_DENY_USERS,           K::kMultiLineEdit,    "",                           110,  76, 140, 45, kEdit},
    {IDC_PERMIT_ROOT_LOGIN,    K::kCheckBoxLeftText, "Permit administrator login",   3, 135, 115, 10, kButton},
    {IDC_PERMIT_USER_TERMINAL, K::kDropDownList,     "",                           110, 155,  70, 55, kCombo},
    {IDC_STATIC,               K::kLabel,            "Allow login for users",        5,  22, 100, 10, kStatic},
    {IDC_STATIC,               K::kLabel,            "Deny login for users",         5,  76,  80, 10, kStatic},
    {IDC_STATIC,               K::kLabel,            "Permit user terminal",         5, 156,  90, 10, kStatic},
    {IDC_STATIC,               K::kHeading,          "User Restrictions",            0,   0, 100, 10, kStatic},
    {IDC_STATIC,               K::kRule,             "",                             0,  10, 255,  1, kVisible},
};

// SFTP page. The program path row comes first in the table although it is drawn lowest, at y 124.
// The hint from kSftpDirectoryHint sits under the directory edit, at y 35.
const ControlTemplate kPageSFTP[] = {
    {IDC_SUBSYSTEM_SFTP,        K::kTextEdit,      "",                          110, 124, 125, 12, kBorder | kTabStop},
    {IDC_BROWSE_SUBSYSTEM_SFTP, K::kPushButton,    "...",                       240, 124,  15, 15, kTabStop},
    {IDC_USER_SFTP_DIRECTORY,   K::kTextEdit,      "",                          110,  20, 140, 12, kEdit},
    {IDC_ALLOW_FULL_SFTP,       K::kMultiLineEdit, "",                          110,  70, 140, 45, kEdit},
    {IDC_STATIC,                K::kLabel,         "Subsystem SFTP",              5, 126,  80, 10, kGroup},
    {IDC_STATIC,                K::kLabel,         "User SFTP directory",         5,  22,  80, 10, kStatic},
    {IDC_STATIC,                K::kLabel,         "Allow full SFTP for users",   5,  70,  80, 10, kStatic},
    {IDC_STATIC,                K::kHeading,       "SFTP Server",                 0,   0, 100, 10, kStatic},
    {IDC_STATIC,                K::kRule,          "",                            0,  10, 255,  1, kVisible},
    {IDC_STATIC,                K::kLabel,         kSftpDirectoryHint,          115,  35, 135, 25, kStatic},
};

// Expands one table name into its pointer and its row count. std::size accepts only an array, so
// passing a pointer here fails to compile rather than giving a wrong count.
#define CORVALE_ROWS(table) table, std::size(table)

// The main dialog comes first, then the ten pages. Each entry gives its id, caption, width and
// height in dialog units, font face and point size, and its rows. Rows should fit their template:
// the General page's lowest browse button ends at 155 + 15 = 170, within its 181.
const DialogTemplate kTemplates[] = {
    {IDD_SERVER_CONFIG_DIALOG,   "Corvale Server Configuration",    357, 221, kDesignFont, 8, CORVALE_ROWS(kMainDialog)},
    {IDD_PAGE_GENERAL,           "General Settings",                287, 181, kDesignFont, 8, CORVALE_ROWS(kPageGeneral)},
    {IDD_PAGE_NETWORK,           "Network Settings",                347, 156, kDesignFont, 8, CORVALE_ROWS(kPageNetwork)},
    {IDD_PAGE_CRYPTO,            "Crypto Settings",                 257, 154, kDesignFont, 8, CORVALE_ROWS(kPageCrypto)},
    {IDD_PAGE_USER,              "User Settings",                   277, 154, kDesignFont, 8, CORVALE_ROWS(kPageUser)},
    {IDD_PAGE_PUBLIC_KEY,        "Server Host Key Settings",        292, 154, kDesignFont, 8, CORVALE_ROWS(kPagePublicKey)},
    {IDD_PAGE_TUNNELING,         "Tunneling Settings",              257, 154, kDesignFont, 8, CORVALE_ROWS(kPageTunneling)},
    {IDD_PAGE_AUTHENTICATION,    "Authentication Methods Settings", 210, 154, kDesignFont, 8, CORVALE_ROWS(kPageAuthentication)},
    {IDD_PAGE_HOST_RESTRICTIONS, "Host Restrictions",               297, 154, kDesignFont, 8, CORVALE_ROWS(kPageHostRestrictions)},
    {IDD_PAGE_USER_RESTRICTIONS, "User Restrictions",               257, 175, kDesignFont, 8, CORVALE_ROWS(kPageUserRestrictions)},
    {IDD_PAGE_SFTP,              "SFTP Settings",                   267, 154, kDesignFont, 8, CORVALE_ROWS(kPageSFTP)},
};

// Item texts for the cipher combo on the crypto page; kComboItems ties them to IDC_CIPHERS.
const char* const kCipherItems[] = {"AnyCipher", "AnyStdCipher", "DES", "3DES", "Blowfish", "Arcfour", "Twofish", "Cast"};
// Item texts for the MAC combo, tied to IDC_MACS in kComboItems.
const char* const kMacItems[] = {"AnyMac", "AnyStdMac", "HMAC-SHA1", "HMAC-MD5"};
// The choices of the user terminal drop-down list on the user restrictions page.
const char* const kUserTerminalItems[] = {"yes", "no", "admin"};

// Each entry names both the template and the control, matching the pair lookup used for control
// keys. The item pointers refer to the static arrays above, so they stay valid for the whole run.
const ComboItems kComboItems[] = {
    {IDD_PAGE_CRYPTO,            IDC_CIPHERS,              CORVALE_ROWS(kCipherItems)},
    {IDD_PAGE_CRYPTO,            IDC_MACS,                 CORVALE_ROWS(kMacItems)},
    {IDD_PAGE_USER_RESTRICTIONS, IDC_PERMIT_USER_TERMINAL, CORVALE_ROWS(kUserTerminalItems)},
};
// clang-format on

#undef CORVALE_ROWS

}  // namespace

// Linear scan of kTemplates. Returns a pointer into the static table, valid for the whole run, or
// nullptr for an id that no template has. If ids repeated, the earlier entry would win.
const DialogTemplate* FindDialogTemplate(int templateId) {
    for (const DialogTemplate& dialog : kTemplates)
        if (dialog.id == templateId)
            return &dialog;
    return nullptr;
}

// Gives out the static combo table with its entry count through count; callers search it
// themselves by template and control id.
const ComboItems* ComboItemTables(std::size_t& count) {
    count = std::size(kComboItems);
    return kComboItems;
}

}  // namespace corvale::resources
