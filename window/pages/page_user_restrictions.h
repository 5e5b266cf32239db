// The "User Restrictions" settings page (template 114).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageUserRestrictions : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 114;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageUserRestrictions(UserRestrictionsSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UserRestrictionsSettings& m_fields;
};

}  // namespace corvale
