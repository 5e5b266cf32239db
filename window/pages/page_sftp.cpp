// The "SFTP Server" page's fields and their controls, and its "..." buttons.
#include "window/pages/page_sftp.h"

namespace corvale {

CPageSFTP::CPageSFTP(SftpSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageSFTP, parent), m_fields(fields) {
    // Only the subsystem path has a "..." button; the user directory and full-access fields are
    // typed by hand.
    MapClicked(IDC_BROWSE_SUBSYSTEM_SFTP, [this] { OnBrowseSubsystemSftp(); });
}

void CPageSFTP::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_SUBSYSTEM_SFTP, m_fields.m_strSubsystemSftp);
    DDX_Text(pDX, IDC_USER_SFTP_DIRECTORY, m_fields.m_strUserSftpDirectory);
    // The full-access setting is a text edit, not a checkbox, so its value is whatever is typed.
    DDX_Text(pDX, IDC_ALLOW_FULL_SFTP, m_fields.m_strAllowFullSftp);
}

void CPageSFTP::OnBrowseSubsystemSftp() {
    BrowseForFile(m_fields.m_strSubsystemSftp, IDC_SUBSYSTEM_SFTP);
}

}  // namespace corvale
