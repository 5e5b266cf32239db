#include "window/pages/page_user.h"

namespace corvale {

CPageUser::CPageUser(UserSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {}

void CPageUser::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1025, m_fields.m_strLoginGraceTime, "LoginGraceTime");
    DDX_Check(pDX, 1007, m_fields.m_bPermitEmptyPasswords);
    DDX_Text(pDX, 1009, m_fields.m_strUserConfigDirectory, "UserConfigDirectory");
    DDX_Text(pDX, 1006, m_fields.m_strAuthorizationFile, "AuthorizationFile");
    DDX_Check(pDX, 1026, m_fields.m_bPrivateWindowStation);
}

}  // namespace corvale
