// A property page's life: controls made on its first activation, exchanges,
// click handlers and browsing for a file.
#include "window/platform/property_page.h"

#include "window/platform/code_page.h"
#include "window/platform/control_descriptions.h"
#include "window/platform/file_dialog.h"
#include "window/platform/message_box.h"

#include <QAbstractButton>

#include <utility>

namespace corvale {

// The template is looked up once, and a missing id stops the program, so every other method can
// use m_pTemplate without a null check.
CPropertyPage::CPropertyPage(int templateId, QWidget* parent)
    : QWidget(parent),
      m_nTemplateId(templateId),
      m_pTemplate(resources::FindDialogTemplate(templateId)) {
    if (m_pTemplate == nullptr) {
        qFatal("no dialog template %d", templateId);
    }
    setWindowTitle(GetCaption());
    setFixedSize(GetTemplateSize());
}

QString CPropertyPage::GetCaption() const {
    return QString::fromLatin1(m_pTemplate->caption);
}

bool CPropertyPage::CreatePageWindow() {
    if (HasWindow())
        return true;
    // Steps run in this order: the controls are built, the page is resized, combo boxes are
    // filled, tooltips come from the virtual GetControlKeys, stored click entries are connected,
    // and then the fields are written into the controls.
    m_controls = CreateDialogControls(this, *m_pTemplate);
    // The font may have changed since construction.
    setFixedSize(GetTemplateSize());
    AddComboItems(m_controls, m_nTemplateId);
    DescribeControls(m_controls, [this](int id) { return GetControlKeys(id); });
    for (const ClickEntry& entry : m_messageMap)
        ConnectEntry(entry);
    return UpdateData(false);
}

bool CPropertyPage::UpdateData(bool bSaveAndValidate) {
    // Before the first activation, this returns false without calling DoDataExchange.
    if (!HasWindow())
        return false;
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return !dx.HasFailed();
}

bool CPropertyPage::OnSetActive() {
    if (!HasWindow())
        return CreatePageWindow();
    return UpdateData(false);
}

bool CPropertyPage::OnKillActive() {
    return UpdateData(true);
}

void CPropertyPage::MapClicked(int id, std::function<void()> handler) {
    // An entry made before the controls exist is connected later by CreatePageWindow; an entry
    // made after is connected at once. Two entries with the same id both run.
    m_messageMap.push_back({id, std::move(handler)});
    if (HasWindow())
        ConnectEntry(m_messageMap.back());
}

void CPropertyPage::ConnectEntry(const ClickEntry& entry) {
    // An id that is missing, or whose control is not a button, is silently left unconnected.
    if (auto* button = qobject_cast<QAbstractButton*>(m_controls.Find(entry.id)))
        connect(button, &QAbstractButton::clicked, this, [handler = entry.handler] { handler(); });
}

QString CPropertyPage::GetControlKeys(int) const {
    return QString();
}

bool CPropertyPage::IsPathControl(int) const {
    return false;
}

QSize CPropertyPage::GetTemplateSize() const {
    // For example, a 200x100 template with bases 7 and 16 gives 200*7/4 = 350 by 100*16/8 = 200
    // pixels.
    return CDialogUnits(font()).ToPixels(m_pTemplate->cx, m_pTemplate->cy);
}

QString CPropertyPage::GetControlLabel(int id) const {
    const QString keys = GetControlKeys(id);
    // Keys "a, b" give "\"a, b\""; a control with no keys, id 12 for example, gives "control 12".
    return keys.isEmpty() ? QStringLiteral("control %1").arg(id)
                          : QStringLiteral("\"%1\"").arg(keys);
}

bool CPropertyPage::BrowseForFile(std::string& field, int editId) {
    const std::optional<QString> chosen = RunFileOpenDialog(window());
    if (!chosen)
        return false;
    const QString display = PathToDisplayForm(*chosen);
    std::string bytes;
    // When the path cannot be encoded, the message names the characters that do not fit and the
    // code page, and `field` keeps its old bytes.
    if (!EncodeFieldText(display, bytes)) {
        ShowErrorMessage(this, QStringLiteral("The path chosen for %1 contains %2, which the "
                                              "character set %3 cannot hold. Nothing was changed.")
                                   .arg(GetControlLabel(editId), UnencodableCharacters(display),
                                        QString::fromLatin1(CodePageName())));
        return false;
    }
    field = std::move(bytes);
    // Writing every field into the controls undoes any unsaved edits on the page along with
    // showing the new path.
    UpdateData(false);
    return true;
}

}  // namespace corvale
