// The settings record: one plain structure per settings page, in page order,
// and the lines of sshd2_config that no page shows. Text is kept as 8-bit
// bytes exactly as read or typed; nothing is parsed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvale {

// Page index: every ordering of the pages (sheet, tree data, bulk exchanges)
// follows it.
enum PageIndex : int {
    kPageGeneral = 0,
    kPageNetwork,
    kPageCrypto,
    kPageUser,
    kPagePublicKey,
    kPageTunneling,
    kPageAuthentication,
    kPageHostRestrictions,
    kPageUserRestrictions,
    kPageSFTP,
    kPageCount
};

// Four octets, only ever set and read whole as one 32-bit value with the
// first octet in the most significant byte.
class CAddressValue {
public:
    void SetAddress(std::uint32_t address) { m_dwAddress = address; }
    std::uint32_t GetAddress() const { return m_dwAddress; }

    bool operator==(const CAddressValue&) const = default;

private:
    std::uint32_t m_dwAddress = 0;
};

struct GeneralSettings {
    std::string m_strTerminalProvider;
    std::string m_strMaxConnections;
    std::string m_strIdleTimeout;
    std::string m_strBannerMessageFile;
    bool m_bLogErrors = false;
    bool m_bLogInformation = false;
    bool m_bLogWarnings = false;

    bool operator==(const GeneralSettings&) const = default;
};

struct NetworkSettings {
    CAddressValue m_addrListenAddress;
    std::string m_strPort;
    bool m_bRequireReverseMapping = false;
    std::string m_strMaxBroadcastsPerSecond;
    bool m_bNoDelay = false;
    bool m_bKeepAlive = false;

    bool operator==(const NetworkSettings&) const = default;
};

struct CryptoSettings {
    std::string m_strCiphers;
    std::string m_strMACs;
    std::string m_strRekeyIntervalSeconds;

    bool operator==(const CryptoSettings&) const = default;
};

struct UserSettings {
    std::string m_strLoginGraceTime;
    bool m_bPermitEmptyPasswords = false;
    std::string m_strUserConfigDirectory;
    std::string m_strAuthorizationFile;
    bool m_bPrivateWindowStation = false;

    bool operator==(const UserSettings&) const = default;
};

struct PublicKeySettings {
    std::string m_strHostKeyFile;
    std::string m_strPublicHostKeyFile;
    std::string m_strRandomSeedFile;

    bool operator==(const PublicKeySettings&) const = default;
};

struct TunnelingSettings {
    bool m_bAllowTcpForwarding = false;
    std::string m_strAllowTcpForwardingForUsers;
    std::string m_strDenyTcpForwardingForUsers;

    bool operator==(const TunnelingSettings&) const = default;
};

struct AuthenticationSettings {
    std::string m_strPasswordGuesses;
    bool m_bRequirePublicKey = false;  // stands for both authentication keys

    bool operator==(const AuthenticationSettings&) const = default;
};

struct HostRestrictionsSettings {
    std::string m_strAllowHosts;
    std::string m_strDenyHosts;

    bool operator==(const HostRestrictionsSettings&) const = default;
};

struct UserRestrictionsSettings {
    std::string m_strAllowUsers;
    std::string m_strDenyUsers;
    bool m_bPermitRootLogin = false;
    std::string m_strPermitUserTerminal;

    bool operator==(const UserRestrictionsSettings&) const = default;
};

struct SftpSettings {
    std::string m_strSubsystemSftp;
    std::string m_strUserSftpDirectory;
    std::string m_strAllowFullSftp;

    bool operator==(const SftpSettings&) const = default;
};

// The whole record, pages in page order.
struct SettingsRecord {
    GeneralSettings general;
    NetworkSettings network;
    CryptoSettings crypto;
    UserSettings user;
    PublicKeySettings publicKey;
    TunnelingSettings tunneling;
    AuthenticationSettings authentication;
    HostRestrictionsSettings hostRestrictions;
    UserRestrictionsSettings userRestrictions;
    SftpSettings sftp;

    // The setting lines of sshd2_config whose key is none of the settings
    // table's, in file order and byte for byte, without their line ends (see
    // UnmanagedLinesOf in reader.h). The load fills it from sshd2_config
    // alone; a save writes them after the template's text, under a comment
    // of their own, so that an OK keeps what the pages do not show. None
    // holds a line feed: the save refuses a record whose line does.
    std::vector<std::string> unmanagedLines;

    bool operator==(const SettingsRecord&) const = default;
};

// Reaches one field of the record. Tables of keys and placeholders hold
// these as plain function pointers, one row per entry.
template <auto Page, auto Member>
auto& FieldOf(SettingsRecord& record) {
    return (record.*Page).*Member;
}

using TextFieldAccess = std::string& (*)(SettingsRecord&);
using FlagFieldAccess = bool& (*)(SettingsRecord&);

}  // namespace corvale
