// Makes, places and numbers the widgets of a dialog template.
#include "window/platform/dialog_builder.h"

#include "window/platform/controls.h"
#include "window/platform/ip_address_ctrl.h"
#include "window/platform/picture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <limits>

namespace corvale {

using resources::ControlKind;
using resources::ControlTemplate;

namespace {

// Every created widget carries its template id under this name, static ones included; ControlId
// reads it back.
const char kIdProperty[] = "corvaleControlId";

QLabel* MakeStaticText(const QString& text, bool wrap, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Plain text format shows markup-like template text literally. With no margin, the text starts
    // at the template rectangle's edge.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(wrap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setMargin(0);
    return label;
}

QComboBox* MakeCombo(bool editable, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    if (editable) {
        // Typed text stays as typed: no completion, and Enter adds no item.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Same unlimited length as the edits, so long field values are not cut.
        combo->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    }
    // Keeps long items from widening the box beyond its template rectangle.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    GuardComboWheel(combo);
    return combo;
}

QWidget* MakeControl(const ControlTemplate& row, QWidget* parent) {
    // Template text is taken as Latin-1 bytes.
    const QString text = QString::fromLatin1(row.text);
    switch (row.kind) {
    case ControlKind::kNumberEdit:
        return new CNumberEdit(parent);
    case ControlKind::kTextEdit: {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(std::numeric_limits<int>::max());
        return edit;
    }
    case ControlKind::kMultiLineEdit:
        return new CMultiLineEdit(parent);
    case ControlKind::kCheckBox:
    case ControlKind::kCheckBoxLeftText: {
        CCheckBox::Options options;
        options.leftText = row.kind == ControlKind::kCheckBoxLeftText;
        // The template's style bits pick the check box's wrapping and top alignment.
        options.multiLine = (row.styles & resources::kMultiLine) != 0;
        options.top = (row.styles & resources::kTop) != 0;
        return new CCheckBox(text, options, parent);
    }
    case ControlKind::kDropDownCombo:
        return MakeCombo(true, parent);
    case ControlKind::kDropDownList:
        return MakeCombo(false, parent);
    case ControlKind::kIPAddress:
        return new CIPAddressEdit(parent);
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton: {
        auto* button = new QPushButton(text, parent);
        button->setDefault(row.kind == ControlKind::kDefPushButton);
        return button;
    }
    case ControlKind::kLabel:
        // A label wraps within its rectangle; a heading stays on one line.
        return MakeStaticText(text, true, parent);
    case ControlKind::kHeading:
        return MakeStaticText(text, false, parent);
    case ControlKind::kRule:
        return new CStaticFrame(false, parent);
    case ControlKind::kBlackRect:
        return new CStaticFrame(true, parent);
    case ControlKind::kGroupBox:
        return new CGroupBox(text, parent);
    case ControlKind::kTreeView: {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        // Branch buttons at the root appear only when the template asks for them.
        tree->setRootIsDecorated((row.styles & resources::kHasButtons) != 0);
        return tree;
    }
    case ControlKind::kBitmap:
        return new CPicture(parent);
    }
    // Any kind the switch does not list gets an empty QWidget, so every row still yields one
    // widget.
    return new QWidget(parent);
}

// Static controls pass the mouse to whatever lies below them, as a group box
// does to the check boxes it frames.
bool IsStatic(ControlKind kind) {
    switch (kind) {
    case ControlKind::kLabel:
    case ControlKind::kHeading:
    case ControlKind::kRule:
    case ControlKind::kBlackRect:
    case ControlKind::kGroupBox:
    case ControlKind::kBitmap:
        return true;
    default:
        return false;
    }
}

void PlaceControl(QWidget* control, const ControlTemplate& row, const CDialogUnits& units) {
    QRect rect = units.ToPixels(row.x, row.y, row.cx, row.cy);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int boxHeight = combo->sizeHint().height();
        const int listHeight = rect.height() - boxHeight;
        const int itemHeight = qMax(1, combo->fontMetrics().height());
        // For example, a template height of 120 and a box of 24 leave 96 pixels; with 16-pixel
        // lines the list shows 6 items. qMax avoids a zero divisor and a zero count when the
        // template is shorter than the box.
        combo->setMaxVisibleItems(qMax(1, listHeight / itemHeight));
        // The box keeps the template height when that is smaller than its own.
        rect.setHeight(qMin(rect.height(), boxHeight));
    }
    control->setGeometry(rect);
}

}  // namespace

QWidget* CDialogControls::Find(int id) const {
    // IDC_STATIC is shared by many rows, so it never names one control.
    if (id == IDC_STATIC)
        return nullptr;
    for (const CCreatedControl& control : m_controls)
        if (control.row->id == id)
            return control.widget.data();
    return nullptr;
}

CDialogControls CreateDialogControls(QWidget* parent, const resources::DialogTemplate& dialog) {
    // Units come from the parent's font at this moment, so that font must be set before the call.
    const CDialogUnits units(parent->font());
    std::vector<CCreatedControl> created;
    created.reserve(dialog.controlCount);
    for (const ControlTemplate& row : dialog) {
        QWidget* control = MakeControl(row, parent);
        control->setProperty(kIdProperty, row.id);
        if (row.id != IDC_STATIC)
            control->setObjectName(QStringLiteral("ctl%1").arg(row.id));
        if (IsStatic(row.kind)) {
            control->setAttribute(Qt::WA_TransparentForMouseEvents);
            control->setFocusPolicy(Qt::NoFocus);
        } else if (!(row.styles & resources::kTabStop)) {
            // Without the tab-stop style, Tab skips the control but a click still focuses it.
            control->setFocusPolicy(Qt::ClickFocus);
        }
        PlaceControl(control, row, units);
        // Not visible means never shown; an explicit hide keeps a later
        // show() of the parent from showing it.
        control->setVisible((row.styles & resources::kVisible) != 0);
        // The row pointer refers into `dialog`, which must outlive the returned controls.
        created.push_back({&row, control});
    }
    // Group boxes sit beneath the controls they frame.
    for (const CCreatedControl& control : created)
        if (control.row->kind == ControlKind::kGroupBox)
            control.widget->lower();
    return CDialogControls(units, std::move(created));
}

void AddComboItems(const CDialogControls& controls, int templateId) {
    std::size_t count = 0;
    const resources::ComboItems* tables = resources::ComboItemTables(count);
    for (std::size_t t = 0; t < count; ++t) {
        // Every table is scanned. Tables for other templates, and those whose control is missing
        // or not a combo box, are skipped.
        if (tables[t].templateId != templateId)
            continue;
        auto* combo = qobject_cast<QComboBox*>(controls.Find(tables[t].controlId));
        if (combo == nullptr)
            continue;
        for (std::size_t i = 0; i < tables[t].itemCount; ++i)
            combo->addItem(QString::fromLatin1(tables[t].items[i]));
        // Adding items selects the first one; the platform's boxes start
        // with no selection.
        combo->setCurrentIndex(-1);
    }
}

int ControlId(const QWidget* control) {
    const QVariant id = control ? control->property(kIdProperty) : QVariant();
    // A null control, or a widget not made by CreateDialogControls, gives IDC_STATIC.
    return id.isValid() ? id.toInt() : IDC_STATIC;
}

}  // namespace corvale
