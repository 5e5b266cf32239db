// The "Encryption" page's fields and their controls.
#include "window/pages/page_crypto.h"

namespace corvale {

CPageCrypto::CPageCrypto(CryptoSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageCrypto, parent), m_fields(fields) {}

// Ciphers and MACs are exchanged as combo-box text, and the rekey interval as plain text. The
// direction of each call is set by pDX.
void CPageCrypto::DoDataExchange(CDataExchange* pDX) {
    DDX_CBString(pDX, IDC_CIPHERS, m_fields.m_strCiphers);
    DDX_CBString(pDX, IDC_MACS, m_fields.m_strMACs);
    DDX_Text(pDX, IDC_REKEY_INTERVAL_SECONDS, m_fields.m_strRekeyIntervalSeconds);
}

}  // namespace corvale
