// The "Network" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageNetwork : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_NETWORK;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageNetwork(NetworkSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    NetworkSettings& m_fields;
};

}  // namespace corvale
