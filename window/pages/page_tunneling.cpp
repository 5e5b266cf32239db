// The "Tunneling" page's fields and their controls.
#include "window/pages/page_tunneling.h"

namespace corvale {

CPageTunneling::CPageTunneling(TunnelingSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageTunneling, parent), m_fields(fields) {}

void CPageTunneling::DoDataExchange(CDataExchange* pDX) {
    // The checkbox and the two per-user lists are bound separately; nothing here keeps the lists
    // in step with the checkbox, such as disabling them when forwarding is off.
    DDX_Check(pDX, IDC_ALLOW_TCP_FORWARDING, m_fields.m_bAllowTcpForwarding);
    DDX_Text(pDX, IDC_ALLOW_TCP_FORWARDING_FOR_USERS, m_fields.m_strAllowTcpForwardingForUsers);
    DDX_Text(pDX, IDC_DENY_TCP_FORWARDING_FOR_USERS, m_fields.m_strDenyTcpForwardingForUsers);
}

}  // namespace corvale
