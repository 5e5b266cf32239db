// The main dialog's template (102), the ten settings pages' templates
// (106 to 115) and the combo boxes' item tables.
#include "resources/dialog_templates.h"

#include <iterator>

namespace corvale::resources {
namespace {

using K = ControlKind;

// Style sets that most rows share.
constexpr unsigned kEdit = kVisible | kBorder | kTabStop;
constexpr unsigned kButton = kVisible | kTabStop;
constexpr unsigned kCombo = kVisible | kVScroll | kTabStop;
constexpr unsigned kStatic = kVisible | kGroup;

constexpr char kDesignFont[] = "MS Sans Serif";

const ControlTemplate kMainDialog[] = {
    {1, K::kDefPushButton, "OK", 245, 201, 50, 14, kButton},
    {2, K::kPushButton, "Cancel", 301, 201, 50, 14, kButton},
    {1002, K::kBlackRect, "", 95, 0, 175, 140, kVisible},
    {1006, K::kTreeView, "Tree1", 5, 5, 85, 175,
     kVisible | kBorder | kTabStop | kHasButtons | kHasLines},
    {kNoId, K::kBitmap, "", 5, 185, 83, 30, kVisible},
};

const ControlTemplate kPageGeneral[] = {
    {1011, K::kNumberEdit, "", 110, 20, 45, 12, kEdit},
    {1014, K::kCheckBox, "Errors", 110, 54, 90, 10, kButton},
    {1012, K::kCheckBox, "Warnings", 110, 69, 90, 10, kButton},
    {1006, K::kCheckBox, "Information", 110, 84, 90, 10, kButton},
    {1013, K::kNumberEdit, "", 110, 115, 45, 12, kEdit},
    {1007, K::kTextEdit, "", 110, 135, 125, 12, kEdit},
    {1044, K::kPushButton, "...", 240, 135, 15, 15, kButton},
    {1010, K::kTextEdit, "", 110, 154, 125, 12, kEdit},
    {1043, K::kPushButton, "...", 240, 155, 15, 15, kButton},
    {kNoId, K::kLabel, "Terminal provider", 5, 156, 80, 10, kStatic},
    {kNoId, K::kLabel, "Maximum number\nof connections", 5, 20, 100, 20, kStatic},
    {kNoId, K::kLabel, "Idle timeout (minutes)", 5, 117, 80, 10, kStatic},
    {kNoId, K::kLabel, "Banner message file", 5, 137, 80, 10, kStatic},
    {kNoId, K::kGroupBox, "Event log filter", 0, 45, 255, 60, kVisible},
    {kNoId, K::kHeading, "General", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
    {kNoId, K::kLabel, "( 0 = unlimited )", 160, 22, 100, 10, kStatic},
    {kNoId, K::kLabel, "( 0 = disabled )", 160, 117, 100, 10, kStatic},
};

const ControlTemplate kPageNetwork[] = {
    {1015, K::kNumberEdit, "", 110, 20, 45, 12, kEdit},
    {1016, K::kIPAddress, "", 110, 41, 70, 12, kButton},
    {1005, K::kCheckBoxLeftText, "Require reverse DNS mapping", 3, 62, 115, 10, kButton},
    {1017, K::kNumberEdit, "", 110, 125, 45, 12, kBorder | kTabStop},
    {1018, K::kCheckBoxLeftText, "TCP no delay", 3, 83, 115, 10, kButton},
    {1019, K::kCheckBoxLeftText, "TCP keep alive", 3, 104, 115, 10, kButton},
    {kNoId, K::kLabel, "Port", 5, 22, 80, 10, kStatic},
    {kNoId, K::kLabel, "Listen address", 5, 41, 80, 10, kStatic},
    {kNoId, K::kLabel, "Max broadcasts per second", 5, 125, 90, 10, kGroup},
    {kNoId, K::kHeading, "Network", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
};

const ControlTemplate kPageCrypto[] = {
    {1022, K::kDropDownCombo, "", 110, 20, 145, 85, kCombo},
    {1023, K::kDropDownCombo, "", 110, 41, 145, 55, kCombo},
    {1024, K::kNumberEdit, "", 110, 60, 45, 12, kEdit},
    {kNoId, K::kLabel, "Ciphers", 5, 22, 80, 10, kStatic},
    {kNoId, K::kLabel, "MACs", 5, 42, 80, 10, kStatic},
    {kNoId, K::kLabel, "Rekey interval (seconds)", 5, 62, 80, 10, kStatic},
    {kNoId, K::kHeading, "Encryption", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
    {kNoId, K::kLabel, "( 0 = disabled )", 160, 62, 75, 10, kStatic},
};

const ControlTemplate kPageUser[] = {
    {1025, K::kNumberEdit, "", 110, 20, 45, 12, kEdit},
    {1007, K::kCheckBoxLeftText, "Permit empty passwords", 3, 44, 115, 10, kButton},
    {1009, K::kTextEdit, "", 110, 65, 140, 12, kEdit},
    {1006, K::kTextEdit, "", 110, 86, 140, 12, kEdit},
    {1026, K::kCheckBoxLeftText, "Private window station", 3, 110, 115, 10, kTabStop},
    {kNoId, K::kLabel, "Login grace time (seconds)", 5, 22, 100, 10, kStatic},
    {kNoId, K::kLabel, "Authorization file", 5, 86, 90, 10, kStatic},
    {kNoId, K::kLabel, "User config directory", 5, 66, 90, 10, kStatic},
    {kNoId, K::kHeading, "User", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
    {kNoId, K::kLabel, "( 0 = unlimited )", 160, 22, 100, 10, kStatic},
};

const ControlTemplate kPagePublicKey[] = {
    {1027, K::kTextEdit, "", 110, 20, 125, 12, kEdit},
    {1045, K::kPushButton, "...", 240, 20, 15, 15, kButton},
    {1028, K::kTextEdit, "", 110, 41, 125, 12, kEdit},
    {1009, K::kPushButton, "...", 240, 41, 15, 15, kButton},
    {1029, K::kTextEdit, "", 110, 60, 125, 12, kEdit},
    {1010, K::kPushButton, "...", 240, 60, 15, 15, kButton},
    {kNoId, K::kLabel, "Private host key file", 5, 22, 80, 10, kStatic},
    {kNoId, K::kLabel, "Public host key file", 5, 42, 80, 10, kStatic},
    {kNoId, K::kLabel, "Random seed file", 5, 62, 80, 10, kStatic},
    {kNoId, K::kHeading, "Server Host Key", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
};

const ControlTemplate kPageTunneling[] = {
    {1030, K::kCheckBoxLeftText, "Allow TCP tunneling", 3, 20, 115, 10, kButton},
    {1031, K::kMultiLineEdit, "", 110, 41, 140, 45, kEdit},
    {1032, K::kMultiLineEdit, "", 110, 95, 140, 45, kEdit},
    {kNoId, K::kLabel, "Deny TCP tunneling for users", 5, 97, 100, 10, kStatic},
    {kNoId, K::kLabel, "Allow TCP tunneling for users", 5, 41, 100, 9, kStatic},
    {kNoId, K::kHeading, "Tunneling", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
    {kNoId, K::kLabel, "( TCP tunneling must be\n  enabled above. )", 15, 55, 90, 30, kStatic},
};

const ControlTemplate kPageAuthentication[] = {
    {1037, K::kNumberEdit, "", 115, 20, 45, 12, kEdit},
    {kNoId, K::kLabel, "Number of password guesses", 5, 22, 100, 10, kStatic},
    {1046, K::kCheckBoxLeftText, "Require public key authentication\nin addition to password.", 3,
     40, 122, 20, kButton | kMultiLine | kTop},
    {kNoId, K::kHeading, "Authentication", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
};

const ControlTemplate kPageHostRestrictions[] = {
    {1038, K::kMultiLineEdit, "", 110, 20, 140, 45, kEdit},
    {1039, K::kMultiLineEdit, "", 110, 76, 140, 45, kEdit},
    {kNoId, K::kLabel, "Allow login from hosts", 5, 22, 95, 10, kStatic},
    {kNoId, K::kLabel, "Deny login from hosts", 5, 76, 100, 10, kStatic},
    {kNoId, K::kHeading, "Host Restrictions", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
};

const ControlTemplate kPageUserRestrictions[] = {
    {1041, K::kMultiLineEdit, "", 110, 20, 140, 45, kEdit},
    {1042, K::kMultiLineEdit, "", 110, 76, 140, 45, kEdit},
    {1008, K::kCheckBoxLeftText, "Permit administrator login", 3, 135, 115, 10, kButton},
    {1040, K::kDropDownList, "", 110, 155, 70, 55, kCombo},
    {kNoId, K::kLabel, "Allow login for users", 5, 22, 100, 10, kStatic},
    {kNoId, K::kLabel, "Deny login for users", 5, 76, 80, 10, kStatic},
    {kNoId, K::kLabel, "Permit user terminal", 5, 156, 90, 10, kStatic},
    {kNoId, K::kHeading, "User Restrictions", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
};

const ControlTemplate kPageSFTP[] = {
    {1003, K::kTextEdit, "", 110, 124, 125, 12, kBorder | kTabStop},
    {1008, K::kPushButton, "...", 240, 124, 15, 15, kTabStop},
    {1004, K::kTextEdit, "", 110, 20, 140, 12, kEdit},
    {1005, K::kMultiLineEdit, "", 110, 70, 140, 45, kEdit},
    {kNoId, K::kLabel, "Subsystem SFTP", 5, 126, 80, 10, kGroup},
    {kNoId, K::kLabel, "User SFTP directory", 5, 22, 80, 10, kStatic},
    {kNoId, K::kLabel, "Allow full SFTP for users", 5, 70, 80, 10, kStatic},
    {kNoId, K::kHeading, "SFTP Server", 0, 0, 100, 10, kStatic},
    {kNoId, K::kRule, "", 0, 10, 255, 1, kVisible},
    {kNoId, K::kLabel,
     "%D is user home directory\n%U is user login name\nEmpty gives full access for all.", 115, 35,
     135, 25, kStatic},
};

#define CORVALE_ROWS(table) table, std::size(table)

const DialogTemplate kTemplates[] = {
    {102, "Corvale Server Configuration", 357, 221, kDesignFont, 8, CORVALE_ROWS(kMainDialog)},
    {106, "General Settings", 287, 181, kDesignFont, 8, CORVALE_ROWS(kPageGeneral)},
    {107, "Network Settings", 347, 156, kDesignFont, 8, CORVALE_ROWS(kPageNetwork)},
    {108, "Crypto Settings", 257, 154, kDesignFont, 8, CORVALE_ROWS(kPageCrypto)},
    {109, "User Settings", 277, 154, kDesignFont, 8, CORVALE_ROWS(kPageUser)},
    {110, "Server Host Key Settings", 292, 154, kDesignFont, 8, CORVALE_ROWS(kPagePublicKey)},
    {111, "Tunneling Settings", 257, 154, kDesignFont, 8, CORVALE_ROWS(kPageTunneling)},
    {112, "Authentication Methods Settings", 210, 154, kDesignFont, 8,
     CORVALE_ROWS(kPageAuthentication)},
    {113, "Host Restrictions", 297, 154, kDesignFont, 8, CORVALE_ROWS(kPageHostRestrictions)},
    {114, "User Restrictions", 257, 175, kDesignFont, 8, CORVALE_ROWS(kPageUserRestrictions)},
    {115, "SFTP Settings", 267, 154, kDesignFont, 8, CORVALE_ROWS(kPageSFTP)},
};

const char* const kCipherItems[] = {"AnyCipher", "AnyStdCipher", "DES",     "3DES",
                                    "Blowfish",  "Arcfour",      "Twofish", "Cast"};
const char* const kMacItems[] = {"AnyMac", "AnyStdMac", "HMAC-SHA1", "HMAC-MD5"};
const char* const kUserTerminalItems[] = {"yes", "no", "admin"};

const ComboItems kComboItems[] = {
    {108, 1022, CORVALE_ROWS(kCipherItems)},
    {108, 1023, CORVALE_ROWS(kMacItems)},
    {114, 1040, CORVALE_ROWS(kUserTerminalItems)},
};

#undef CORVALE_ROWS

}  // namespace

const DialogTemplate* FindDialogTemplate(int templateId) {
    for (const DialogTemplate& dialog : kTemplates)
        if (dialog.id == templateId)
            return &dialog;
    return nullptr;
}

const ComboItems* ComboItemTables(std::size_t& count) {
    count = std::size(kComboItems);
    return kComboItems;
}

}  // namespace corvale::resources
