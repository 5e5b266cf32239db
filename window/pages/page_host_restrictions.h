// The "Host Restrictions" settings page (template 113).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageHostRestrictions : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 113;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageHostRestrictions(HostRestrictionsSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    HostRestrictionsSettings& m_fields;
};

}  // namespace corvale
