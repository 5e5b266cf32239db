// The rows of the settings table.
#include "document/settings_table.h"

#include <iterator>

#include "document/text_rules.h"
#include "resources/resource.h"

namespace corvale {
namespace {

// Builds a TextField from two pointers to member: the first picks the page structure out of the
// record, the second the string inside it. Captureless lambdas convert to the plain function
// pointers TextField stores, so each row needs no object of its own.
template <auto Page, auto Member>
constexpr TextField TextOf() {
    // The first lambda fills `get` and the second fills `read`, in TextField's member order; both
    // must name the same field so that reading and writing agree. The explicit reference return
    // type matters: without it the lambda would return a copy and would not convert to the pointer
    // type.
    return {[](SettingsRecord& r) -> std::string& { return (r.*Page).*Member; },
            [](const SettingsRecord& r) -> const std::string& { return (r.*Page).*Member; }};
}

// The same construction for a bool field, giving FlagField's `get` and `read`.
template <auto Page, auto Member>
constexpr FlagField FlagOf() {
    // Both lambdas name one field through the same pair of member pointers, so both keys of a
    // shared flag land on the same bool.
    return {[](SettingsRecord& r) -> bool& { return (r.*Page).*Member; },
            [](const SettingsRecord& r) -> const bool& { return (r.*Page).*Member; }};
}

// The same construction for a CAddressValue field, giving an AddressField.
template <auto Page, auto Member>
constexpr AddressField AddressOf() {
    // The const lambda serves the writer, which only reads the address; the other lets the reader
    // set it.
    return {[](SettingsRecord& r) -> CAddressValue& { return (r.*Page).*Member; },
            [](const SettingsRecord& r) -> const CAddressValue& { return (r.*Page).*Member; }};
}

// clang-format off
#define TEXT(page, Type, member) TextOf<&SettingsRecord::page, &Type::member>(), {}, {}
// Each macro expands to three initializers in SettingRow's order `text`, `flag`, `address`, with
// exactly one of them filled. The empty two stay null, so their `operator bool` is false.
#define FLAG(page, Type, member) {}, FlagOf<&SettingsRecord::page, &Type::member>(), {}
// Only the Address form fills the third slot, which the ListenAddress row uses.
#define ADDRESS(page, Type, member) {}, {}, AddressOf<&SettingsRecord::page, &Type::member>()
// All three accessors stay null. The FilterMembers row uses this, because its three flags are
// reached through kEventLogFilterMembers and not through the row.
#define NONE {}, {}, {}

using F = ValueForm;

// The columns are key, page, form, the three accessors, placeholder and control. Rows run grouped
// by page in PageIndex order. AllowedAuthentications and RequiredAuthentications share one flag
// and one control, and EventLogFilter has IDC_STATIC because its check boxes are listed with its
// members. The subsystem-sftp row's placeholder equals its key, hyphen included. No two keys are
// equal even ignoring ASCII case, so FindSetting's first match is the only one.
const SettingRow kSettings[] = {
    {"MaxConnections",             kPageGeneral,          F::Text,          TEXT(general, GeneralSettings, m_strMaxConnections),                           "max_connections",                IDC_MAX_CONNECTIONS},
    {"EventLogFilter",             kPageGeneral,          F::FilterMembers, NONE,                                                                          "event_log_filter",               IDC_STATIC},
    {"IdleTimeout",                kPageGeneral,          F::Text,          TEXT(general, GeneralSettings, m_strIdleTimeout),                              "idle_timeout",                   IDC_IDLE_TIMEOUT},
    {"BannerMessageFile",          kPageGeneral,          F::Path,          TEXT(general, GeneralSettings, m_strBannerMessageFile),                        "banner_message_file",            IDC_BANNER_MESSAGE_FILE},
    {"TerminalProvider",           kPageGeneral,          F::Path,          TEXT(general, GeneralSettings, m_strTerminalProvider),                         "terminal_provider",              IDC_TERMINAL_PROVIDER},
    {"Port",                       kPageNetwork,          F::Text,          TEXT(network, NetworkSettings, m_strPort),                                     "port",                           IDC_PORT},
    {"ListenAddress",              kPageNetwork,          F::Address,       ADDRESS(network, NetworkSettings, m_addrListenAddress),                        "listen_address",                 IDC_LISTEN_ADDRESS},
    {"RequireReverseMapping",      kPageNetwork,          F::Flag,          FLAG(network, NetworkSettings, m_bRequireReverseMapping),                      "require_reverse_mapping",        IDC_REQUIRE_REVERSE_MAPPING},
    {"MaxBroadcastsPerSecond",     kPageNetwork,          F::Text,          TEXT(network, NetworkSettings, m_strMaxBroadcastsPerSecond),                   "max_broadcasts_per_second",      IDC_MAX_BROADCASTS_PER_SECOND},
    {"NoDelay",                    kPageNetwork,          F::Flag,          FLAG(network, NetworkSettings, m_bNoDelay),                                    "no_delay",                       IDC_NO_DELAY},
    {"KeepAlive",                  kPageNetwork,          F::Flag,          FLAG(network, NetworkSettings, m_bKeepAlive),                                  "keep_alive",                     IDC_KEEP_ALIVE},
    {"Ciphers",                    kPageCrypto,           F::Text,          TEXT(crypto, CryptoSettings, m_strCiphers),                                    "ciphers",                        IDC_CIPHERS},
    {"MACs",                       kPageCrypto,           F::Text,          TEXT(crypto, CryptoSettings, m_strMACs),                                       "macs",                           IDC_MACS},
    {"RekeyIntervalSeconds",       kPageCrypto,           F::Text,          TEXT(crypto, CryptoSettings, m_strRekeyIntervalSeconds),                       "rekey_interval_seconds",         IDC_REKEY_INTERVAL_SECONDS},
    {"LoginGraceTime",             kPageUser,             F::Text,          TEXT(user, UserSettings, m_strLoginGraceTime),                                 "login_grace_time",               IDC_LOGIN_GRACE_TIME},
    {"PermitEmptyPasswords",       kPageUser,             F::Flag,          FLAG(user, UserSettings, m_bPermitEmptyPasswords),                             "permit_empty_passwords",         IDC_PERMIT_EMPTY_PASSWORDS},
    {"UserConfigDirectory",        kPageUser,             F::Path,          TEXT(user, UserSettings, m_strUserConfigDirectory),                            "user_config_directory",          IDC_USER_CONFIG_DIRECTORY},
    {"AuthorizationFile",          kPageUser,             F::Path,          TEXT(user, UserSettings, m_strAuthorizationFile),                              "authorization_file",             IDC_AUTHORIZATION_FILE},
    {"PrivateWindowStation",       kPageUser,             F::Flag,          FLAG(user, UserSettings, m_bPrivateWindowStation),                             "private_window_station",         IDC_PRIVATE_WINDOW_STATION},
    {"HostKeyFile",                kPagePublicKey,        F::Path,          TEXT(publicKey, PublicKeySettings, m_strHostKeyFile),                          "host_key_file",                  IDC_HOST_KEY_FILE},
    {"PublicHostKeyFile",          kPagePublicKey,        F::Path,          TEXT(publicKey, PublicKeySettings, m_strPublicHostKeyFile),                    "public_host_key_file",           IDC_PUBLIC_HOST_KEY_FILE},
    {"RandomSeedFile",             kPagePublicKey,        F::Path,          TEXT(publicKey, PublicKeySettings, m_strRandomSeedFile),                       "random_seed_file",               IDC_RANDOM_SEED_FILE},
    {"AllowTcpForwarding",         kPageTunneling,        F::Flag,          FLAG(tunneling, TunnelingSettings, m_bAllowTcpForwarding),                     "allow_tcp_forwarding",           IDC_ALLOW_TCP_FORWARDING},
    {"AllowTcpForwardingForUsers", kPageTunneling,        F::List,          TEXT(tunneling, TunnelingSettings, m_strAllowTcpForwardingForUsers),           "allow_tcp_forwarding_for_users", IDC_ALLOW_TCP_FORWARDING_FOR_USERS},
    {"DenyTcpForwardingForUsers",  kPageTunneling,        F::List,          TEXT(tunneling, TunnelingSettings, m_strDenyTcpForwardingForUsers),            "deny_tcp_forwarding_for_users",  IDC_DENY_TCP_FORWARDING_FOR_USERS},
    {"PasswordGuesses",            kPageAuthentication,   F::Text,          TEXT(authentication, AuthenticationSettings, m_strPasswordGuesses),            "password_guesses",               IDC_PASSWORD_GUESSES},
    {"AllowedAuthentications",     kPageAuthentication,   F::PublicKeyFlag, FLAG(authentication, AuthenticationSettings, m_bRequirePublicKey),             "allowed_authentications",        IDC_REQUIRE_PUBLIC_KEY},
    {"RequiredAuthentications",    kPageAuthentication,   F::PublicKeyFlag, FLAG(authentication, AuthenticationSettings, m_bRequirePublicKey),             "required_authentications",       IDC_REQUIRE_PUBLIC_KEY},
    {"AllowHosts",                 kPageHostRestrictions, F::List,          TEXT(hostRestrictions, HostRestrictionsSettings, m_strAllowHosts),             "allow_hosts",                    IDC_ALLOW_HOSTS},
    {"DenyHosts",                  kPageHostRestrictions, F::List,          TEXT(hostRestrictions, HostRestrictionsSettings, m_strDenyHosts),              "deny_hosts",                     IDC_DENY_HOSTS},
    {"AllowUsers",                 kPageUserRestrictions, F::List,          TEXT(userRestrictions, UserRestrictionsSettings, m_strAllowUsers),             "allow_users",                    IDC_ALLOW_USERS},
    {"DenyUsers",                  kPageUserRestrictions, F::List,          TEXT(userRestrictions, UserRestrictionsSettings, m_strDenyUsers),              "deny_users",                     IDC_DENY_USERS},
    {"PermitRootLogin",            kPageUserRestrictions, F::Flag,          FLAG(userRestrictions, UserRestrictionsSettings, m_bPermitRootLogin),          "permit_root_login",              IDC_PERMIT_ROOT_LOGIN},
    {"PermitUserTerminal",         kPageUserRestrictions, F::Text,          TEXT(userRestrictions, UserRestrictionsSettings, m_strPermitUserTerminal),     "permit_user_terminal",           IDC_PERMIT_USER_TERMINAL},
    {"subsystem-sftp",             kPageSFTP,             F::Path,          TEXT(sftp, SftpSettings, m_strSubsystemSftp),                                  "subsystem-sftp",                 IDC_SUBSYSTEM_SFTP},
    {"UserSFTPDirectory",          kPageSFTP,             F::Path,          TEXT(sftp, SftpSettings, m_strUserSftpDirectory),                              "user_sftp_directory",            IDC_USER_SFTP_DIRECTORY},
    {"AllowFullSFTP",              kPageSFTP,             F::List,          TEXT(sftp, SftpSettings, m_strAllowFullSftp),                                  "allow_full_sftp",                IDC_ALLOW_FULL_SFTP},
};

// The rows are in written order: error, warning, information. This differs from the declaration
// order in GeneralSettings, so the written word order follows this array, not the structure.
const FilterMemberRow kEventLogFilterMembers[] = {
    {"error",       FlagOf<&SettingsRecord::general, &GeneralSettings::m_bLogErrors>(),      IDC_LOG_ERRORS},
    {"warning",     FlagOf<&SettingsRecord::general, &GeneralSettings::m_bLogWarnings>(),    IDC_LOG_WARNINGS},
    {"information", FlagOf<&SettingsRecord::general, &GeneralSettings::m_bLogInformation>(), IDC_LOG_INFORMATION},
};
// clang-format on

#undef TEXT
#undef FLAG
#undef ADDRESS
#undef NONE

// Finds the single FilterMembers row by a linear scan. KeysOfControl uses it for the page and key
// that the filter's check boxes report.
const SettingRow& EventLogFilterRow() {
    // The first row whose form is FilterMembers wins; EventLogFilter is the only one.
    for (const SettingRow& row : kSettings)
        if (row.form == ValueForm::FilterMembers)
            return row;
    // Gives every path a reference to return. With the table as it stands, the loop has already
    // returned by this point.
    return kSettings[0];  // not reached: the table has the filter
}

}  // namespace

// The span covers the whole static array, with its length taken from the array's type, so a new
// row needs no count changed anywhere.
std::span<const SettingRow> SettingsTable() {
    // The rows live for the whole program, so the span and any pointers into it never dangle.
    return kSettings;
}

// A span over the three filter members, in written order.
std::span<const FilterMemberRow> EventLogFilterMembers() {
    // Static storage, like kSettings.
    return kEventLogFilterMembers;
}

// A linear scan over the rows with an ASCII-only case fold. For example, "port", "PORT" and "Port"
// all return the Port row. No key is empty, so an empty key gives nullptr.
const SettingRow* FindSetting(std::string_view key) {
    // Returns the first match, which is unique because no two keys collide even ignoring case.
    for (const SettingRow& row : kSettings)
        if (EqualsIgnoringAsciiCase(key, row.key))
            return &row;
    // An unknown key is not an error here; the caller decides what to do with the line.
    return nullptr;
}

// Examples: "allow_hosts" returns the AllowHosts row with the flag false. "comment_allow_hosts"
// returns the same row with the flag true. "comment_port" strips to "port", but that row is Text,
// not List, so the result is nullptr and the flag false. Matching is exact and case-sensitive,
// unlike FindSetting.
const SettingRow* FindPlaceholder(std::string_view name, bool& commentMarker) {
    // The length must be strictly greater than the prefix. A bare "comment_" is therefore not a
    // marker and is searched as a plain name, which no row has.
    commentMarker = name.size() > kCommentMarkerPrefix.size() &&
                    name.substr(0, kCommentMarkerPrefix.size()) == kCommentMarkerPrefix;
    // Only a marker loses its prefix; a plain name is compared whole.
    std::string_view own = commentMarker ? name.substr(kCommentMarkerPrefix.size()) : name;
    // A marker may only name a List row, since only lists are commented out when empty. Any row
    // may match a plain name.
    for (const SettingRow& row : kSettings)
        if (row.placeholder == own && (!commentMarker || row.form == ValueForm::List))
            return &row;
    // Cleared so that a caller never sees the marker flag set alongside a nullptr result.
    commentMarker = false;
    // The name is neither a value placeholder nor a list marker.
    return nullptr;
}

// Example: kPageAuthentication with IDC_REQUIRE_PUBLIC_KEY matches two rows and gives
// "AllowedAuthentications, RequiredAuthentications". A General-page log check box matches no row
// and falls through to the filter members below.
std::string KeysOfControl(PageIndex page, int control) {
    // The EventLogFilter row carries IDC_STATIC. Without this early return, every static label on
    // the General page would report that key.
    if (control == IDC_STATIC)
        return std::string();
    // Built in table order, so the joined keys keep the template's order.
    std::string keys;
    // A row counts only when both its page and its control match, because control numbers can
    // repeat across pages.
    for (const SettingRow& row : kSettings) {
        if (row.page != page || row.control != control)
            continue;
        // The separator goes only between keys, never before the first.
        if (!keys.empty())
            keys += ", ";
        // The key is appended as the file spells it, not case-folded.
        keys += row.key;
    }
    // Reached only when no row matched and the page is the filter's own (General). A control that
    // belongs to one of the three members then reports the single key EventLogFilter.
    if (keys.empty() && page == EventLogFilterRow().page)
        for (const FilterMemberRow& member : kEventLogFilterMembers)
            if (member.control == control)
                return std::string(EventLogFilterRow().key);
    // Empty for any control that edits no setting.
    return keys;
}

}  // namespace corvale
