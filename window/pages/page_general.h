// The "General" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageGeneral : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_GENERAL;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageGeneral(GeneralSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowseTerminalProvider();
    void OnBrowseBannerMessageFile();

    GeneralSettings& m_fields;
};

}  // namespace corvale
