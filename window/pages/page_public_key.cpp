// The "Server Host Key" page's fields and their controls, and its "..." buttons.
#include "window/pages/page_public_key.h"

namespace corvale {

// Each of the three file fields has its own "..." button, wired here to the handler that browses
// for that field.
CPagePublicKey::CPagePublicKey(PublicKeySettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPagePublicKey, parent), m_fields(fields) {
    MapClicked(IDC_BROWSE_HOST_KEY_FILE, [this] { OnBrowseHostKeyFile(); });
    MapClicked(IDC_BROWSE_PUBLIC_HOST_KEY_FILE, [this] { OnBrowsePublicHostKeyFile(); });
    MapClicked(IDC_BROWSE_RANDOM_SEED_FILE, [this] { OnBrowseRandomSeedFile(); });
}

// Only text edits are exchanged here: the host key, public host key and random seed are each one
// file path that can also be browsed for.
void CPagePublicKey::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_HOST_KEY_FILE, m_fields.m_strHostKeyFile);
    DDX_Text(pDX, IDC_PUBLIC_HOST_KEY_FILE, m_fields.m_strPublicHostKeyFile);
    DDX_Text(pDX, IDC_RANDOM_SEED_FILE, m_fields.m_strRandomSeedFile);
}

// Each handler passes both the field and the id of the edit that shows it.
void CPagePublicKey::OnBrowseHostKeyFile() {
    BrowseForFile(m_fields.m_strHostKeyFile, IDC_HOST_KEY_FILE);
}

void CPagePublicKey::OnBrowsePublicHostKeyFile() {
    BrowseForFile(m_fields.m_strPublicHostKeyFile, IDC_PUBLIC_HOST_KEY_FILE);
}

void CPagePublicKey::OnBrowseRandomSeedFile() {
    BrowseForFile(m_fields.m_strRandomSeedFile, IDC_RANDOM_SEED_FILE);
}

}  // namespace corvale
