// The "Encryption" settings page (template 108).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPageCrypto : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 108;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPageCrypto(CryptoSettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CryptoSettings& m_fields;
};

}  // namespace corvale
