/*
 * Maps each value control of the settings pages, named by its template id and control id, to the
 * configuration key it edits, kept as a fixed table searched on demand. Control ids repeat across
 * templates (1007, 1006 and 1005 each appear under two), so only the pair finds a key. Several
 * controls may share one key, as the three EventLogFilter rows do.
 */
#include "resources/control_keys.h"

#include <iterator>

namespace corvale::resources {
namespace {

// Rows are grouped by template id, and no id pair occurs twice, so the first match FindControlKey
// meets is the only one.
const ControlKey kControlKeys[] = {
    {106, 1011, "MaxConnections"},
    {106, 1014, "EventLogFilter"},
    {106, 1012, "EventLogFilter"},
    {106, 1006, "EventLogFilter"},
    {106, 1013, "IdleTimeout"},
    {106, 1007, "BannerMessageFile"},
    {106, 1010, "TerminalProvider"},
    {107, 1015, "Port"},
    {107, 1016, "ListenAddress"},
    {107, 1005, "RequireReverseMapping"},
    {107, 1017, "MaxBroadcastsPerSecond"},
    {107, 1018, "NoDelay"},
    {107, 1019, "KeepAlive"},
    {108, 1022, "Ciphers"},
    {108, 1023, "MACs"},
    {108, 1024, "RekeyIntervalSeconds"},
    {109, 1025, "LoginGraceTime"},
    {109, 1007, "PermitEmptyPasswords"},
    {109, 1009, "UserConfigDirectory"},
    {109, 1006, "AuthorizationFile"},
    {109, 1026, "PrivateWindowStation"},
    {110, 1027, "HostKeyFile"},
    {110, 1028, "PublicHostKeyFile"},
    {110, 1029, "RandomSeedFile"},
    {111, 1030, "AllowTcpForwarding"},
    {111, 1031, "AllowTcpForwardingForUsers"},
    {111, 1032, "DenyTcpForwardingForUsers"},
    {112, 1037, "PasswordGuesses"},
    {112, 1046, "AllowedAuthentications, RequiredAuthentications"},
    {113, 1038, "AllowHosts"},
    {113, 1039, "DenyHosts"},
    {114, 1041, "AllowUsers"},
    {114, 1042, "DenyUsers"},
    {114, 1008, "PermitRootLogin"},
    {114, 1040, "PermitUserTerminal"},
    {115, 1003, "subsystem-sftp"},
    {115, 1004, "UserSFTPDirectory"},
    {115, 1005, "AllowFullSFTP"},
};

}  // namespace

// Hands out the static array itself with its row count through count, so the pointer stays valid
// for the whole run.
const ControlKey* ControlKeyTable(std::size_t& count) {
    count = std::size(kControlKeys);
    return kControlKeys;
}

// Linear scan over every row; yields nullptr when no row carries both ids.
const char* FindControlKey(int templateId, int controlId) {
    for (const ControlKey& row : kControlKeys)
        if (row.templateId == templateId && row.controlId == controlId)
            return row.key;
    return nullptr;
}

}  // namespace corvale::resources
