// The "Authentication" settings page (template 112).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageAuthentication : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 112;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageAuthentication(AuthenticationSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    AuthenticationSettings& m_fields;
};

}  // namespace corvale
