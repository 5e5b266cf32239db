// The two built-in configuration texts. Each is kept in the three pieces the
// file is written in; only their concatenation matters.
#include "document/texts.h"

namespace corvale {
namespace {

// clang-format off

const char kTemplateSegment1[] =
    "## sshd2_config\r\n"
    "## SSH2 Server Configuration File for Windows NT4.0/2000 SSH2 Server\r\n"
    "##\r\n"
    "## This file specifies the configuration for the SSH2 Server.\r\n"
    "## The file is read by the SSH2 Server during startup and upon new connection.\r\n"
    "\r\n"
    "## User and host names should be entered in lower case.\r\n"
    "\r\n"
    "\r\n"
    "## General settings\r\n"
    "        MaxConnections                  ^max_connections^\r\n"
    "          #(Maximum number of simultaneous connections, 0 = not limited)\r\n"
    "        EventLogFilter                  ^event_log_filter^\r\n"
    "          #(Specifies the filter for event log messages.\r\n"
    "          # Valid values are \"information\",\"warning\" and \"error\")\r\n"
    "        IdleTimeout                     ^idle_timeout^\r\n"
    "          #(Idle time in minutes, 0 = disabled)\r\n"
    "        BannerMessageFile               ^banner_message_file^\r\n"
    "          #(Banner message that is displayed in the client *before* the login)\r\n"
    "        TerminalProvider                ^terminal_provider^\r\n"
    "          #(Name of the executable that provides terminal access)\r\n"
    "\r\n"
    "## Network settings\r\n"
    "        Port                            ^port^\r\n"
    "        ListenAddress                   ^listen_address^\r\n"
    "        RequireReverseMapping           ^require_reverse_mapping^\r\n"
    "          #(Specifies whether the server should map IP-address to a domain name.\r\n"
    "          # If \"yes\", server doesn't accept connections from hosts whose\r\n"
    "          # IP-address doesn't map to a valid domain name.)\r\n"
    "        MaxBroadcastsPerSecond          ^max_broadcasts_per_second^\r\n"
    "        NoDelay                         ^no_delay^\r\n"
    "        KeepAlive                       ^keep_alive^\r\n"
    "\r\n"
    "## Crypto settings\r\n"
    "        Ciphers                         ^ciphers^\r\n"
    "        MACs                            ^macs^\r\n"
    "        RekeyIntervalSeconds            ^rekey_interval_seconds^\r\n"
    "          #(Specifies the interval for rekey operation in which the encryption keys\r\n"
    "          # are changed during the connection. Enhances security but not all clients\r\n"
    "          # support this.)\r\n"
    "\r\n";

// The second piece begins at the "## User settings" header. Every piece ends with a complete CR LF
// line, so joining the pieces never splits a line. Each "^name^" names the placeholder of one row
// in the settings table. The two tunneling lists also carry a "^comment_…^" marker at the very
// start of the line, ahead of the indentation, so whatever the marker expands to comes before the
// key. AllowedAuthentications and RequiredAuthentications each keep their own placeholder,
// although both rows share one flag.
const char kTemplateSegment2[] =
    "## User settings\r\n"
    "        LoginGraceTime                  ^login_grace_time^\r\n"
    "          #(Login must succeed during this many seconds.)\r\n"
    "        PermitEmptyPasswords            ^permit_empty_passwords^\r\n"
    "        UserConfigDirectory             ^user_config_directory^\r\n"
    "          #(Specifies the dir where the user public keys and authorization-file\r\n"
    "          # are located for pubkey auth.\r\n"
    "          # %D is user home dir, %U is user login name.)\r\n"
    "        AuthorizationFile               ^authorization_file^\r\n"
    "          #(Name of the authorization file in the user config dir)\r\n"
    "        PrivateWindowStation            ^private_window_station^\r\n"
    "          #(Specifies whether the terminal is created in a fully private window\r\n"
    "          # station or not. For security reasons it is recommended that this\r\n"
    "          # is set to \"yes\". If login takes too much time, try setting this to \"no\".\r\n"
    "          # This param has no effect for SFTP-only server.)\r\n"
    "\r\n"
    "## Server public key configurations\r\n"
    "    #(If the paths are not absolute, the files are assumed to be in the same\r\n"
    "    # directory as this file, sshd2_config.)\r\n"
    "        HostKeyFile                     ^host_key_file^\r\n"
    "        PublicHostKeyFile               ^public_host_key_file^\r\n"
    "        RandomSeedFile                  ^random_seed_file^\r\n"
    "\r\n"
    "## Tunneling configurations\r\n"
    "        AllowTcpForwarding              ^allow_tcp_forwarding^\r\n"
    "          #(Allow or deny tunnels for all.)\r\n"
    "^comment_allow_tcp_forwarding_for_users^        AllowTcpForwardingForUsers      ^allow_tcp_forwarding_for_users^\r\n"
    "^comment_deny_tcp_forwarding_for_users^        DenyTcpForwardingForUsers       ^deny_tcp_forwarding_for_users^\r\n"
    "\r\n"
    "## Authentication methods\r\n"
    "        PasswordGuesses                 ^password_guesses^\r\n"
    "        AllowedAuthentications          ^allowed_authentications^\r\n"
    "        RequiredAuthentications         ^required_authentications^\r\n"
    "          #(Note: Allowed should contain all in Required)\r\n"
    "\r\n";

// The third piece begins at "## Host restrictions". It holds five list lines with a leading
// "^comment_…^" marker: allow_hosts, deny_hosts, allow_users, deny_users and allow_full_sftp. With
// the two tunneling lists in the second piece, every List row has a marker, and FindPlaceholder
// accepts a marker for List rows only. The subsystem-sftp placeholder keeps its hyphen, matching
// that row exactly. The final line ends with CR LF like every other line.
const char kTemplateSegment3[] =
    "## Host restrictions\r\n"
    "^comment_allow_hosts^        AllowHosts                      ^allow_hosts^\r\n"
    "^comment_deny_hosts^        DenyHosts                       ^deny_hosts^\r\n"
    "\r\n"
    "## User restrictions\r\n"
    "^comment_allow_users^        AllowUsers                      ^allow_users^\r\n"
    "^comment_deny_users^        DenyUsers                       ^deny_users^\r\n"
    "        PermitRootLogin                 ^permit_root_login^\r\n"
    "          #(Specifies whether an administrator can log in, \"yes\" or \"no\")\r\n"
    "        PermitUserTerminal              ^permit_user_terminal^\r\n"
    "          #(Specifies whether a user can access terminal.\r\n"
    "          # Valid values are \"yes\", \"no\" and \"admin\".)\r\n"
    "\r\n"
    "\r\n"
    "## Subsystem definitions\r\n"
    "    #(If the paths are not absolute, the exes are assumed to be in the same\r\n"
    "    # directory as the server ssh2server.exe.)\r\n"
    "\r\n"
    "## SFTP-Server\r\n"
    "        subsystem-sftp                  ^subsystem-sftp^\r\n"
    "\r\n"
    "        UserSFTPDirectory               ^user_sftp_directory^\r\n"
    "          #(Specifies user root for SFTP. %D is user home dir, %U is user login name.\r\n"
    "          # The directory must exist.\r\n"
    "          # If this is empty or commented out, everyone gets to see all drives,\r\n"
    "          # but access to drives is still enforced by the filesystem.)\r\n"
    "\r\n"
    "^comment_allow_full_sftp^        AllowFullSFTP                   ^allow_full_sftp^\r\n"
    "          #(List of users who get full SFTP access and who are not limited to\r\n"
    "          # the dir specified in UserSFTPDirectory.)\r\n";
const char kDefaultsSegment1[] =
    "## sshd2_config\r\n"
    "## SSH2 Server Configuration File for Windows NT4.0/2000 SSH2 Server\r\n"
    "##\r\n"
    "## This file specifies the configuration for the SSH2 Server.\r\n"
    "## The file is read by the SSH2 Server during startup and upon new connection.\r\n"
    "\r\n"
    "## User and host names should be entered in lower case.\r\n"
    "\r\n"
    "\r\n"
    "## General settings\r\n"
    "        MaxConnections                  0\r\n"
    "          #(Maximum number of simultaneous connections, 0 = not limited)\r\n"
    "        EventLogFilter                  warning,error\r\n"
    "          #(Specifies the filter for event log messages.\r\n"
    "          # Valid values are \"information\",\"warning\" and \"error\")\r\n"
    "        IdleTimeout                     0\r\n"
    "          #(Idle time in minutes, 0 = disabled)\r\n"
    "        BannerMessageFile               \r\n"
    "          #(Banner message that is displayed in the client *before* the login)\r\n"
    "        TerminalProvider                cmd.exe\r\n"
    "          #(Name of the executable that provides terminal access)\r\n"
    "\r\n"
    "## Network settings\r\n"
    "        Port                            22\r\n"
    "        ListenAddress                   0.0.0.0\r\n"
    "        RequireReverseMapping           no\r\n"
    "          #(Specifies whether the server should map IP-address to a domain name.\r\n"
    "          # If \"yes\", server doesn't accept connections from hosts whose\r\n"
    "          # IP-address doesn't map to a valid domain name.)\r\n"
    "        MaxBroadcastsPerSecond          0\r\n"
    "        NoDelay                         yes\r\n"
    "        KeepAlive                       yes\r\n"
    "\r\n"
    "## Crypto settings\r\n"
    "        Ciphers                         AnyCipher\r\n"
    "        MACs                            AnyMAC\r\n"
    "        RekeyIntervalSeconds            0\r\n"
    "          #(Specifies the interval for rekey operation in which the encryption keys\r\n"
    "          # are changed during the connection. Enhances security but not all clients\r\n"
    "          # support this.)\r\n"
    "\r\n";

// The second defaults piece matches the second template piece, except that the list lines carry no
// comment marker and simply end after their padding with an empty value. UserConfigDirectory shows
// a Path in its file form, quoted and with "/", while AuthorizationFile stands unquoted. Both
// authentication keys hold "password" without "publickey", so under the PublicKeyFlag form the
// shared flag comes out false.
const char kDefaultsSegment2[] =
    "## User settings\r\n"
    "        LoginGraceTime                  600\r\n"
    "          #(Login must succeed during this many seconds.)\r\n"
    "        PermitEmptyPasswords            yes\r\n"
    "        UserConfigDirectory             \"%D/.ssh2\"\r\n"
    "          #(Specifies the dir where the user public keys and authorization-file\r\n"
    "          # are located for pubkey auth.\r\n"
    "          # %D is user home dir, %U is user login name.)\r\n"
    "        AuthorizationFile               authorization\r\n"
    "          #(Name of the authorization file in the user config dir)\r\n"
    "        PrivateWindowStation            yes\r\n"
    "          #(Specifies whether the terminal is created in a fully private window\r\n"
    "          # station or not. For security reasons it is recommended that this\r\n"
    "          # is set to \"yes\". If login takes too much time, try setting this to \"no\".\r\n"
    "          # This param has no effect for SFTP-only server.)\r\n"
    "\r\n"
    "## Server public key configurations\r\n"
    "    #(If the paths are not absolute, the files are assumed to be in the same\r\n"
    "    # directory as this file, sshd2_config.)\r\n"
    "        HostKeyFile                     hostkey\r\n"
    "        PublicHostKeyFile               hostkey.pub\r\n"
    "        RandomSeedFile                  server_random_seed\r\n"
    "\r\n"
    "## Tunneling configurations\r\n"
    "        AllowTcpForwarding              no\r\n"
    "          #(Allow or deny tunnels for all.)\r\n"
    "        AllowTcpForwardingForUsers      \r\n"
    "        DenyTcpForwardingForUsers       \r\n"
    "\r\n"
    "## Authentication methods\r\n"
    "        PasswordGuesses                 3\r\n"
    "        AllowedAuthentications          password\r\n"
    "        RequiredAuthentications         password\r\n"
    "          #(Note: Allowed should contain all in Required)\r\n"
    "\r\n";

// The third defaults piece matches the third template piece. Its five list lines again stand
// uncommented with empty values, unlike the commented-out line a save produces for an empty list.
// UserSFTPDirectory "C:/" is another quoted Path in file form. PermitUserTerminal's "yes" belongs
// to a Text row, so it is kept as written rather than read as a flag, while PermitRootLogin's
// "yes" sets a Flag.
const char kDefaultsSegment3[] =
    "## Host restrictions\r\n"
    "        AllowHosts                      \r\n"
    "        DenyHosts                       \r\n"
    "\r\n"
    "## User restrictions\r\n"
    "        AllowUsers                      \r\n"
    "        DenyUsers                       \r\n"
    "        PermitRootLogin                 yes\r\n"
    "          #(Specifies whether an administrator can log in, \"yes\" or \"no\")\r\n"
    "        PermitUserTerminal              yes\r\n"
    "          #(Specifies whether a user can access terminal.\r\n"
    "          # Valid values are \"yes\", \"no\" and \"admin\".)\r\n"
    "\r\n"
    "\r\n"
    "## Subsystem definitions\r\n"
    "    #(If the paths are not absolute, the exes are assumed to be in the same\r\n"
    "    # directory as the server ssh2server.exe.)\r\n"
    "\r\n"
    "## SFTP-Server\r\n"
    "        subsystem-sftp                  sftp_server2.exe\r\n"
    "\r\n"
    "        UserSFTPDirectory               \"C:/\"\r\n"
    "          #(Specifies user root for SFTP. %D is user home dir, %U is user login name.\r\n"
    "          # The directory must exist.\r\n"
    "          # If this is empty or commented out, everyone gets to see all drives,\r\n"
    "          # but access to drives is still enforced by the filesystem.)\r\n"
    "\r\n"
    "        AllowFullSFTP                   \r\n"
    "          #(List of users who get full SFTP access and who are not limited to\r\n"
    "          # the dir specified in UserSFTPDirectory.)\r\n";
// clang-format on

}  // namespace

// Each view spans its char array without the terminating NUL, hence sizeof minus one. The strings
// hold no embedded NUL, so the length equals the visible text. The views point into static arrays
// and stay valid for the whole program.
const std::array<std::string_view, 3> kTemplateSegments = {
    std::string_view(kTemplateSegment1, sizeof kTemplateSegment1 - 1),
    std::string_view(kTemplateSegment2, sizeof kTemplateSegment2 - 1),
    std::string_view(kTemplateSegment3, sizeof kTemplateSegment3 - 1),
};

// Built the same way as the template views, in the same piece order.
const std::array<std::string_view, 3> kDefaultsSegments = {
    std::string_view(kDefaultsSegment1, sizeof kDefaultsSegment1 - 1),
    std::string_view(kDefaultsSegment2, sizeof kDefaultsSegment2 - 1),
    std::string_view(kDefaultsSegment3, sizeof kDefaultsSegment3 - 1),
};

// The joined template is built once, on the first call. Initialization of a function-local static
// is thread-safe in C++11 and later, and every call returns a reference to the same string, which
// lives until program exit. The text still holds its "^name^" placeholders and comment markers.
const std::string& TemplateText() {
    // The pieces are joined in index order, first to third. Since each piece ends with a line end,
    // the result reads as one continuous file.
    static const std::string text = std::string(kTemplateSegments[0]) +
                                    std::string(kTemplateSegments[1]) +
                                    std::string(kTemplateSegments[2]);
    // No copy is made on return; callers that keep a copy must take one themselves.
    return text;
}

// The defaults are joined and cached exactly as the template is, but this text holds real values
// in place of placeholders, so it reads like an sshd2_config file.
const std::string& DefaultsText() {
    // Joined in the same piece order, so its lines stay parallel to TemplateText's.
    static const std::string text = std::string(kDefaultsSegments[0]) +
                                    std::string(kDefaultsSegments[1]) +
                                    std::string(kDefaultsSegments[2]);
    // The same lifetime as TemplateText's result: one string for the whole run.
    return text;
}

}  // namespace corvale
