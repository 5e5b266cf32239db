// The "Network" settings page (template 107).
#pragma once

#include "document/settings.h"
#include "window/platform/ip_address_ctrl.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageNetwork : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 107;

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
