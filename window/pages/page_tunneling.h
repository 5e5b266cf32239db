// The "Tunneling" settings page (template 111).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageTunneling : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 111;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageTunneling(TunnelingSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    TunnelingSettings& m_fields;
};

}  // namespace corvale
