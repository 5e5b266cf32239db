// The "Authentication" page's fields and their controls.
#include "window/pages/page_authentication.h"

namespace corvale {

CPageAuthentication::CPageAuthentication(AuthenticationSettings& fields, QWidget* parent)
    : CSettingsPage(IDD, kPageAuthentication, parent), m_fields(fields) {}

// One call moves values one way between the controls and the referenced fields, with the direction
// set by pDX. The number of password guesses stays text.
void CPageAuthentication::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PASSWORD_GUESSES, m_fields.m_strPasswordGuesses);
    DDX_Check(pDX, IDC_REQUIRE_PUBLIC_KEY, m_fields.m_bRequirePublicKey);
}

}  // namespace corvale
