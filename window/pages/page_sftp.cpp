#include "window/pages/page_sftp.h"

namespace corvale {

CPageSFTP::CPageSFTP(SftpSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {
    MapClicked(1008, [this] { OnBrowseSubsystemSftp(); });
}

void CPageSFTP::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1003, m_fields.m_strSubsystemSftp, "subsystem-sftp");
    DDX_Text(pDX, 1004, m_fields.m_strUserSftpDirectory, "UserSFTPDirectory");
    DDX_Text(pDX, 1005, m_fields.m_strAllowFullSftp, "AllowFullSFTP");
}

void CPageSFTP::OnBrowseSubsystemSftp() {
    BrowseForFile(m_fields.m_strSubsystemSftp, "subsystem-sftp");
}

}  // namespace corvale
