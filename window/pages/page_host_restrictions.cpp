#include "window/pages/page_host_restrictions.h"

namespace corvale {

CPageHostRestrictions::CPageHostRestrictions(HostRestrictionsSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {}

void CPageHostRestrictions::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1038, m_fields.m_strAllowHosts, "AllowHosts");
    DDX_Text(pDX, 1039, m_fields.m_strDenyHosts, "DenyHosts");
}

}  // namespace corvale
