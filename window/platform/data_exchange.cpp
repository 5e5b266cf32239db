// The DDX_ functions: field values into controls and typed values back.
#include "window/platform/data_exchange.h"

#include "document/settings.h"
#include "window/platform/code_page.h"
#include "window/platform/controls.h"
#include "window/platform/file_dialog.h"
#include "window/platform/ip_address_ctrl.h"
#include "window/platform/message_box.h"
#include "window/platform/property_page.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace corvale {
namespace {

// What was last written into a control: the text it showed then and the
// field's bytes. While the control still shows that text, reading it back
// gives those bytes, even where the control could not show them as they are
// (a lone CR or LF in a multi-line edit).
const char kShownTextProperty[] = "corvaleShownText";
const char kFieldBytesProperty[] = "corvaleFieldBytes";

void RememberShown(QWidget* control, const QString& shown, const std::string& bytes) {
    control->setProperty(kShownTextProperty, shown);
    control->setProperty(kFieldBytesProperty,
                         QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

void ForgetShown(QWidget* control) {
    control->setProperty(kShownTextProperty, QVariant());
    control->setProperty(kFieldBytesProperty, QVariant());
}

bool ReadUnchanged(const QWidget* control, const QString& current, std::string& bytes) {
    const QVariant shown = control->property(kShownTextProperty);
    if (!shown.isValid() || shown.toString() != current)
        return false;
    const QByteArray remembered = control->property(kFieldBytesProperty).toByteArray();
    bytes.assign(remembered.constData(), static_cast<std::size_t>(remembered.size()));
    return true;
}

// Text typed into control `id` into `value`; fails the exchange when the code
// page cannot hold it. `fileText` is the text as the field stores it.
void StoreTyped(CDataExchange* pDX, QWidget* control, const QString& current,
                const QString& fileText, std::string& value, int id) {
    if (ReadUnchanged(control, current, value))
        return;
    std::string bytes;
    if (!EncodeFieldText(fileText, bytes)) {
        pDX->Fail(control,
                  QStringLiteral("The value of %1 contains %2, which the character set %3 "
                                 "cannot hold. Change the value and try again.")
                      .arg(pDX->m_pDlgWnd->GetControlLabel(id), UnencodableCharacters(fileText),
                           QString::fromLatin1(CodePageName())));
        return;
    }
    value = std::move(bytes);
    RememberShown(control, current, value);
}

QString WrongKind(int id, const char* expected) {
    return QStringLiteral("Control %1 is not %2.").arg(id).arg(QLatin1String(expected));
}

// The control with this id as a `Control`, or nullptr when the exchange has
// failed: before, or now because the control is missing or of another kind.
template <typename Control>
Control* PrepareKind(CDataExchange* pDX, int id, const char* kind) {
    QWidget* widget = pDX->PrepareCtrl(id);
    if (widget == nullptr)
        return nullptr;
    auto* control = qobject_cast<Control*>(widget);
    if (control == nullptr)
        pDX->Fail(widget, WrongKind(id, kind));
    return control;
}

}  // namespace

CDataExchange::CDataExchange(CPropertyPage* page, bool saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(page) {}

QWidget* CDataExchange::PrepareCtrl(int id) {
    if (m_bFailed)
        return nullptr;
    QWidget* control = m_pDlgWnd->GetDlgItem(id);
    if (control == nullptr)
        Fail(nullptr, QStringLiteral("Control %1 is missing.").arg(id));
    return control;
}

void CDataExchange::Fail(QWidget* control, const QString& message) {
    if (m_bFailed)
        return;
    m_bFailed = true;
    ShowErrorMessage(m_pDlgWnd, message);
    if (control != nullptr && control->isVisible()) {
        control->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(control))
            edit->selectAll();
        else if (auto* multi = qobject_cast<CMultiLineEdit*>(control))
            multi->selectAll();
    }
}

void DDX_Text(CDataExchange* pDX, int id, std::string& value) {
    QWidget* control = pDX->PrepareCtrl(id);
    if (control == nullptr)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // A path shows with the platform's separator; its field keeps backslashes.
        const bool path = pDX->m_pDlgWnd->IsPathControl(id);
        if (pDX->m_bSaveAndValidate) {
            const QString current = edit->text();
            StoreTyped(pDX, edit, current, path ? NativePathToDisplay(current) : current, value,
                       id);
        } else {
            const QString text = DecodeFieldText(value);
            edit->setText(path ? DisplayPathToNative(text) : text);
            RememberShown(edit, edit->text(), value);
        }
    } else if (auto* multi = qobject_cast<CMultiLineEdit*>(control)) {
        if (pDX->m_bSaveAndValidate) {
            const QString current = multi->text();
            QString fileText = current;
            fileText.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
            StoreTyped(pDX, multi, current, fileText, value, id);
        } else {
            QString shown = DecodeFieldText(value);
            shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            multi->setText(shown);
            RememberShown(multi, multi->text(), value);
        }
    } else {
        pDX->Fail(control, WrongKind(id, "an edit"));
    }
}

void DDX_Check(CDataExchange* pDX, int id, bool& value) {
    auto* button = PrepareKind<QAbstractButton>(pDX, id, "a check box");
    if (button == nullptr)
        return;
    if (!button->isCheckable()) {
        pDX->Fail(button, WrongKind(id, "a check box"));
        return;
    }
    if (pDX->m_bSaveAndValidate)
        value = button->isChecked();
    else
        button->setChecked(value);
}

void DDX_CBString(CDataExchange* pDX, int id, std::string& value) {
    auto* combo = PrepareKind<QComboBox>(pDX, id, "a combo box");
    if (combo == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        const QString current = combo->currentText();
        StoreTyped(pDX, combo, current, current, value, id);
        return;
    }
    const QString text = DecodeFieldText(value);
    if (!text.isEmpty()) {
        for (int i = 0; i < combo->count(); ++i) {
            if (combo->itemText(i).startsWith(text, Qt::CaseInsensitive)) {
                combo->setCurrentIndex(i);
                // Reads back as the item's own text.
                ForgetShown(combo);
                return;
            }
        }
    }
    if (combo->isEditable()) {
        combo->setEditText(text);
        RememberShown(combo, combo->currentText(), value);
    }
}

void DDX_IPAddress(CDataExchange* pDX, int id, CAddressValue& value) {
    auto* edit = PrepareKind<CIPAddressEdit>(pDX, id, "an address control");
    if (edit == nullptr)
        return;
    if (pDX->m_bSaveAndValidate) {
        std::uint32_t address = 0;
        edit->GetAddress(address);
        value.SetAddress(address);
    } else {
        edit->SetAddress(value.GetAddress());
    }
}

}  // namespace corvale
