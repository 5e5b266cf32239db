// The "SFTP Server" settings page (template 115).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageSFTP : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 115;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageSFTP(SftpSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowseSubsystemSftp();

    SftpSettings& m_fields;
};

}  // namespace corvale
