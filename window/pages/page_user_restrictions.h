// The "User Restrictions" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageUserRestrictions : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_USER_RESTRICTIONS;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageUserRestrictions(UserRestrictionsSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UserRestrictionsSettings& m_fields;
};

}  // namespace corvale
