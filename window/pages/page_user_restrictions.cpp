// The "User Restrictions" page's fields and their controls.
#include "window/pages/page_user_restrictions.h"

namespace corvale {

CPageUserRestrictions::CPageUserRestrictions(UserRestrictionsSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageUserRestrictions, parent), m_fields(fields) {}

void CPageUserRestrictions::DoDataExchange(CDataExchange* pDX) {
    // The allow and deny lists are separate text fields.
    DDX_Text(pDX, IDC_ALLOW_USERS, m_fields.m_strAllowUsers);
    DDX_Text(pDX, IDC_DENY_USERS, m_fields.m_strDenyUsers);
    DDX_Check(pDX, IDC_PERMIT_ROOT_LOGIN, m_fields.m_bPermitRootLogin);
    // The terminal permission comes from a combo box and is exchanged as its string, so the record
    // holds the shown text, not a list index.
    DDX_CBString(pDX, IDC_PERMIT_USER_TERMINAL, m_fields.m_strPermitUserTerminal);
}

}  // namespace corvale
