// The "User" page's fields and their controls.
#include "window/pages/page_user.h"

namespace corvale {

CPageUser::CPageUser(UserSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageUser, parent), m_fields(fields) {}

void CPageUser::DoDataExchange(CDataExchange* pDX) {
    // The grace time is exchanged as text, and this page does no range check on it.
    DDX_Text(pDX, IDC_LOGIN_GRACE_TIME, m_fields.m_strLoginGraceTime);
    // The empty-password and private window station options are plain checkboxes, each bound to
    // its own flag.
    DDX_Check(pDX, IDC_PERMIT_EMPTY_PASSWORDS, m_fields.m_bPermitEmptyPasswords);
    DDX_Text(pDX, IDC_USER_CONFIG_DIRECTORY, m_fields.m_strUserConfigDirectory);
    DDX_Text(pDX, IDC_AUTHORIZATION_FILE, m_fields.m_strAuthorizationFile);
    DDX_Check(pDX, IDC_PRIVATE_WINDOW_STATION, m_fields.m_bPrivateWindowStation);
}

}  // namespace corvale
