#include "window/pages/page_public_key.h"

namespace corvale {

CPagePublicKey::CPagePublicKey(PublicKeySettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {
    MapClicked(1045, [this] { OnBrowseHostKeyFile(); });
    MapClicked(1009, [this] { OnBrowsePublicHostKeyFile(); });
    MapClicked(1010, [this] { OnBrowseRandomSeedFile(); });
}

void CPagePublicKey::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1027, m_fields.m_strHostKeyFile, "HostKeyFile");
    DDX_Text(pDX, 1028, m_fields.m_strPublicHostKeyFile, "PublicHostKeyFile");
    DDX_Text(pDX, 1029, m_fields.m_strRandomSeedFile, "RandomSeedFile");
}

void CPagePublicKey::OnBrowseHostKeyFile() {
    BrowseForFile(m_fields.m_strHostKeyFile, "HostKeyFile");
}

void CPagePublicKey::OnBrowsePublicHostKeyFile() {
    BrowseForFile(m_fields.m_strPublicHostKeyFile, "PublicHostKeyFile");
}

void CPagePublicKey::OnBrowseRandomSeedFile() {
    BrowseForFile(m_fields.m_strRandomSeedFile, "RandomSeedFile");
}

}  // namespace corvale
