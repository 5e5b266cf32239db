// The "Network" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"
#include "window/platform/ip_address_ctrl.h"

namespace corvale {

class CPageNetwork : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_NETWORK;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageNetwork(NetworkSettings& fields, QWidget* parent = nullptr);

    // Bound to the listen-address control by the first exchange.
    CIPAddressCtrl m_ctlListenAddress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    NetworkSettings& m_fields;
};

}  // namespace corvale
