// Names a settings page's controls from the settings table.
#include "window/pages/settings_page.h"

#include "document/settings_table.h"

namespace corvale {

CSettingsPage::CSettingsPage(int templateId, PageIndex page, QWidget* parent)
    : CPropertyPage(templateId, parent), m_nPage(page) {}

QString CSettingsPage::GetControlKeys(int id) const {
    return QString::fromStdString(KeysOfControl(m_nPage, id));
}

}  // namespace corvale
