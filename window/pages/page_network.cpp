#include "window/pages/page_network.h"

namespace corvale {

CPageNetwork::CPageNetwork(NetworkSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {}

void CPageNetwork::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, 1016, m_ctlListenAddress);
    DDX_IPAddress(pDX, 1016, m_fields.m_addrListenAddress);
    DDX_Text(pDX, 1015, m_fields.m_strPort, "Port");
    DDX_Check(pDX, 1005, m_fields.m_bRequireReverseMapping);
    DDX_Text(pDX, 1017, m_fields.m_strMaxBroadcastsPerSecond, "MaxBroadcastsPerSecond");
    DDX_Check(pDX, 1018, m_fields.m_bNoDelay);
    DDX_Check(pDX, 1019, m_fields.m_bKeepAlive);
}

}  // namespace corvale
