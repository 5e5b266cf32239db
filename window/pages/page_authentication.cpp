#include "window/pages/page_authentication.h"

namespace corvale {

CPageAuthentication::CPageAuthentication(AuthenticationSettings& fields, QWidget* parent)
    : CPropertyPage(IDD, parent), m_fields(fields) {}

void CPageAuthentication::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, 1037, m_fields.m_strPasswordGuesses, "PasswordGuesses");
    DDX_Check(pDX, 1046, m_fields.m_bRequirePublicKey);
}

}  // namespace corvale
