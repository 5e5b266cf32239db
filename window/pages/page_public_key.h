// The "Server Host Key" settings page (template 110).
#pragma once

#include "document/settings.h"
#include "window/platform/property_page.h"

namespace corvale {

class CPagePublicKey : public CPropertyPage {
    Q_OBJECT
public:
    static constexpr int IDD = 110;

    // The page shows and edits `fields`, which must outlive it.
    explicit CPagePublicKey(PublicKeySettings& fields, QWidget* parent = nullptr);

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void OnBrowseHostKeyFile();
    void OnBrowsePublicHostKeyFile();
    void OnBrowseRandomSeedFile();

    PublicKeySettings& m_fields;
};

}  // namespace corvale
