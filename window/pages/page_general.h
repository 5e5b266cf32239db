// The "General" settings page (template 106).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageGeneral : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 106;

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
