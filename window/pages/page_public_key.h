// The "Server Host Key" settings page.
#pragma once

#include "document/settings.h"
#include "window/pages/settings_page.h"

namespace corvale {

class CPagePublicKey : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = IDD_PAGE_PUBLIC_KEY;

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
