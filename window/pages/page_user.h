// The "User" settings page (template 109).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageUser : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 109;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageUser(UserSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    UserSettings& m_fields;
};

}  // namespace corvale
