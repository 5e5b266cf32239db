// The "Tunneling" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageTunneling : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_TUNNELING;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageTunneling(TunnelingSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    TunnelingSettings& m_fields;
};

}  // namespace corvale
