// The "Network" page's fields and their controls.
#include "window/pages/page_network.h"

namespace corvale {

// No buttons are mapped, so every control on this page is bound by DoDataExchange alone.
CPageNetwork::CPageNetwork(NetworkSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageNetwork, parent), m_fields(fields) {}

void CPageNetwork::DoDataExchange(CDataExchange* pDX) {
    // Unlike the other fields, the listen address is bound through the IP-address exchange rather
    // than as text.
    DDX_IPAddress(pDX, IDC_LISTEN_ADDRESS, m_fields.m_addrListenAddress);
    DDX_Text(pDX, IDC_PORT, m_fields.m_strPort);
    DDX_Check(pDX, IDC_REQUIRE_REVERSE_MAPPING, m_fields.m_bRequireReverseMapping);
    DDX_Text(pDX, IDC_MAX_BROADCASTS_PER_SECOND, m_fields.m_strMaxBroadcastsPerSecond);
    DDX_Check(pDX, IDC_NO_DELAY, m_fields.m_bNoDelay);
    DDX_Check(pDX, IDC_KEEP_ALIVE, m_fields.m_bKeepAlive);
}

}  // namespace corvale
