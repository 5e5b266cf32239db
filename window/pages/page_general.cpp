// The "General" page's fields and their controls, and its "..." buttons.
#include "window/pages/page_general.h"

namespace corvale {

// Holds the caller's GeneralSettings by reference, so the controls edit that record directly;
// kPageGeneral picks the settings-table rows used for this page's key tooltips and path checks.
CPageGeneral::CPageGeneral(GeneralSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageGeneral, parent), m_fields(fields) {
    // Each "..." button gets a handler that browses for the path in the edit beside it.
    MapClicked(IDC_BROWSE_TERMINAL_PROVIDER, [this] { OnBrowseTerminalProvider(); });
    MapClicked(IDC_BROWSE_BANNER_MESSAGE_FILE, [this] { OnBrowseBannerMessageFile(); });
}

void CPageGeneral::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TERMINAL_PROVIDER, m_fields.m_strTerminalProvider);
    DDX_Text(pDX, IDC_MAX_CONNECTIONS, m_fields.m_strMaxConnections);
    DDX_Text(pDX, IDC_IDLE_TIMEOUT, m_fields.m_strIdleTimeout);
    DDX_Text(pDX, IDC_BANNER_MESSAGE_FILE, m_fields.m_strBannerMessageFile);
    // The three logging levels are separate flags, so any mix of them can be on.
    DDX_Check(pDX, IDC_LOG_ERRORS, m_fields.m_bLogErrors);
    DDX_Check(pDX, IDC_LOG_INFORMATION, m_fields.m_bLogInformation);
    DDX_Check(pDX, IDC_LOG_WARNINGS, m_fields.m_bLogWarnings);
}

void CPageGeneral::OnBrowseTerminalProvider() {
    BrowseForFile(m_fields.m_strTerminalProvider, IDC_TERMINAL_PROVIDER);
}

void CPageGeneral::OnBrowseBannerMessageFile() {
    BrowseForFile(m_fields.m_strBannerMessageFile, IDC_BANNER_MESSAGE_FILE);
}

}  // namespace corvale
