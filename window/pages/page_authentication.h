// The "Authentication" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageAuthentication : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_AUTHENTICATION;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageAuthentication(AuthenticationSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    AuthenticationSettings& m_fields;
};

}  // namespace corvale
