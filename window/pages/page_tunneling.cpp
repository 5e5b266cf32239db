#include "window/pages/page_tunneling.h"

namespace corvale {

CPageTunneling::CPageTunneling(TunnelingSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {}

void CPageTunneling::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, 1030, m_fields.m_bAllowTcpForwarding);
    DDX_Text(pDX, 1031, m_fields.m_strAllowTcpForwardingForUsers, "AllowTcpForwardingForUsers");
    DDX_Text(pDX, 1032, m_fields.m_strDenyTcpForwardingForUsers, "DenyTcpForwardingForUsers");
}

}  // namespace corvale
