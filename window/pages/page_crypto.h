// The "Encryption" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPageCrypto : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_CRYPTO;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageCrypto(CryptoSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CryptoSettings& m_fields;
};

}  // namespace corvale
