#include "window/pages/page_user_restrictions.h"

namespace corvale {

CPageUserRestrictions::CPageUserRestrictions(UserRestrictionsSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {}

void CPageUserRestrictions::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1041, m_fields.m_strAllowUsers, "AllowUsers");
    DDX_Text(pDX, 1042, m_fields.m_strDenyUsers, "DenyUsers");
    DDX_Check(pDX, 1008, m_fields.m_bPermitRootLogin);
    DDX_CBString(pDX, 1040, m_fields.m_strPermitUserTerminal, "PermitUserTerminal");
}

}  // namespace corvale
