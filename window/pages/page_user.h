// The "User" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageUser : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_USER;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageUser(UserSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UserSettings& m_fields;
};

}  // namespace corvale
