// Names a settings page's controls and finds its paths in the settings table.
#include "window/pages/settings_page.h"

#include "document/settings_table.h"

namespace corvale {

CSettingsPage::CSettingsPage(int templateId, PageIndex page, QWidget* parent)
    : CPropertyPage(templateId, parent), m_nPage(page) {}

QString CSettingsPage::GetControlKeys(int id) const {
    return QString::fromStdString(KeysOfControl(m_nPage, id));
}

bool CSettingsPage::IsPathControl(int id) const {
    for (const SettingRow& row : SettingsTable())
        if (row.page == m_nPage && row.control == id)
            return row.form == ValueForm::Path;
    return false;
}

}  // namespace corvale
