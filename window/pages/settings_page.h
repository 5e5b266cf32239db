// The base of the ten settings pages: a property page that knows which page
// of the settings record it shows, so that its controls are named by the
// configuration keys the settings table says they edit, and its path
// controls are known by the form the table gives their values.
#pragma once

#include "document/settings.h"
#include "resources/resource.h"
#include "window/platform/property_page.h"

namespace corvale {

class CSettingsPage : public CPropertyPage {
    Q_OBJECT
public:
    // `templateId` names the page's template, `page` its part of the record.
    CSettingsPage(int templateId, PageIndex page, QWidget* parent = nullptr);

    PageIndex GetPageIndex() const { return m_nPage; }

    // The keys of the settings table that control `id` edits.
    QString GetControlKeys(int id) const override;
    // Whether the table gives the setting that control `id` edits the path form.
    bool IsPathControl(int id) const override;

private:
    const PageIndex m_nPage;
};

}  // namespace corvale
