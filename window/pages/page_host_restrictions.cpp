// The "Host Restrictions" page's fields and their controls.
#include "window/pages/page_host_restrictions.h"

namespace corvale {

CPageHostRestrictions::CPageHostRestrictions(HostRestrictionsSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageHostRestrictions, parent), m_fields(fields) {}

void CPageHostRestrictions::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_ALLOW_HOSTS, m_fields.m_strAllowHosts);
    DDX_Text(pDX, IDC_DENY_HOSTS, m_fields.m_strDenyHosts);
}

}  // namespace corvale
