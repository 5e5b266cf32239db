// The "SFTP Server" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageSFTP : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_SFTP;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageSFTP(SftpSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowseSubsystemSftp();

    SftpSettings& m_fields;
};

}  // namespace corvale
