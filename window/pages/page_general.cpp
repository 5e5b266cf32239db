#include "window/pages/page_general.h"

namespace corvale {

CPageGeneral::CPageGeneral(GeneralSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {
    MapClicked(1043, [this] { OnBrowseTerminalProvider(); });
    MapClicked(1044, [this] { OnBrowseBannerMessageFile(); });
}

void CPageGeneral::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1010, m_fields.m_strTerminalProvider, "TerminalProvider");
    DDX_Text(pDX, 1011, m_fields.m_strMaxConnections, "MaxConnections");
    DDX_Text(pDX, 1013, m_fields.m_strIdleTimeout, "IdleTimeout");
    DDX_Text(pDX, 1007, m_fields.m_strBannerMessageFile, "BannerMessageFile");
    DDX_Check(pDX, 1014, m_fields.m_bLogErrors);
    DDX_Check(pDX, 1006, m_fields.m_bLogInformation);
    DDX_Check(pDX, 1012, m_fields.m_bLogWarnings);
}

void CPageGeneral::OnBrowseTerminalProvider() {
    BrowseForFile(m_fields.m_strTerminalProvider, "TerminalProvider");
}

void CPageGeneral::OnBrowseBannerMessageFile() {
    BrowseForFile(m_fields.m_strBannerMessageFile, "BannerMessageFile");
}

}  // namespace corvale
