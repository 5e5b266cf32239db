#include "window/pages/page_crypto.h"

namespace corvale {

CPageCrypto::CPageCrypto(CryptoSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {}

void CPageCrypto::DoDataExchange(CDataExchange* pDX) {
    DDX_CBString(pDX, 1022, m_fields.m_strCiphers, "Ciphers");
    DDX_CBString(pDX, 1023, m_fields.m_strMACs, "MACs");
    DDX_Text(pDX, 1024, m_fields.m_strRekeyIntervalSeconds, "RekeyIntervalSeconds");
}

}  // namespace corvale
