// The "Host Restrictions" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageHostRestrictions : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_HOST_RESTRICTIONS;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageHostRestrictions(HostRestrictionsSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    HostRestrictionsSettings& m_fields;
};

}  // namespace corvale
