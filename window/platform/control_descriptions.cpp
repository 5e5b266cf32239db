// Gives the controls of a page their buddies, accessible names and key
// tooltips.
#include "window/platform/control_descriptions.h"

#include "window/platform/ip_address_ctrl.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>

namespace corvale {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

// Both checkbox kinds carry their own text, so it becomes their name with no label lookup.
bool IsCheckBox(ControlKind kind) {
    return kind == ControlKind::kCheckBox || kind == ControlKind::kCheckBoxLeftText;
}

// Controls that hold a value a label names.
bool IsLabelledValue(ControlKind kind) {
    // These kinds show a value with no text of their own, so a label beside them supplies the
    // name.
    switch (kind) {
    case ControlKind::kNumberEdit:
    case ControlKind::kTextEdit:
    case ControlKind::kMultiLineEdit:
    case ControlKind::kDropDownCombo:
    case ControlKind::kDropDownList:
    case ControlKind::kIPAddress:
        return true;
    default:
        return false;
    }
}

// A push button counts as a browse button only if its text is exactly "...", so other push buttons
// get no name here.
bool IsBrowseButton(const ControlTemplate& row) {
    return row.kind == ControlKind::kPushButton && QLatin1String(row.text) == QLatin1String("...");
}

// Newlines become spaces and simplified() trims and collapses whitespace, so "Host\n key  file"
// becomes "Host key file".
QString OneLine(const char* text) {
    return QString::fromLatin1(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

// The label that stands left of `row` on the same line: of the labels whose
// rectangle overlaps the control's first line vertically, the nearest in
// height. The templates place every field label that way.
const CCreatedControl* LabelFor(const CDialogControls& controls, const ControlTemplate& row) {
    // Twelve template units is taken as one line's height: a label may start no lower than that
    // below the control's top.
    const int lineHeight = 12;
    const CCreatedControl* best = nullptr;
    for (const CCreatedControl& candidate : controls.All()) {
        const ControlTemplate& label = *candidate.row;
        if (label.kind != ControlKind::kLabel || label.x >= row.x)
            continue;
        if (label.y > row.y + lineHeight || label.y + label.cy < row.y)
            continue;
        // Ties keep the first label found; e.g. labels at y 10 and 14 for a control at y 12 are
        // both 2 away, so the earlier one wins.
        if (!best || std::abs(label.y - row.y) < std::abs(best->row->y - row.y))
            best = &candidate;
    }
    return best;
}

// Each of the four address fields gets the control's name plus its position, so a screen reader
// tells them apart.
void NameAddressFields(CIPAddressEdit* address, const QString& name) {
    for (int i = 0; i < 4; ++i)
        address->Field(i)->setAccessibleName(
            QStringLiteral("%1, part %2 of 4").arg(name).arg(i + 1));
}

}  // namespace

void DescribeControls(const CDialogControls& controls,
                      const std::function<QString(int id)>& keysOf) {
    for (const CCreatedControl& control : controls.All()) {
        const ControlTemplate& row = *control.row;
        // Static controls and rows without a created widget are skipped entirely, so they get
        // neither a name nor a tooltip.
        if (row.id == IDC_STATIC || !control.widget)
            continue;
        QString name;
        if (IsCheckBox(row.kind)) {
            name = OneLine(row.text);
        } else if (IsLabelledValue(row.kind)) {
            if (const CCreatedControl* label = LabelFor(controls, row)) {
                name = OneLine(label->row->text);
                if (auto* text = qobject_cast<QLabel*>(label->widget.data()))
                    text->setBuddy(control.widget);
            }
        } else if (IsBrowseButton(row)) {
            if (const CCreatedControl* label = LabelFor(controls, row))
                name = QStringLiteral("Browse for %1").arg(OneLine(label->row->text));
        }
        if (!name.isEmpty()) {
            control.widget->setAccessibleName(name);
            if (auto* address = qobject_cast<CIPAddressEdit*>(control.widget.data()))
                NameAddressFields(address, name);
        }
        // keysOf gives the configuration keys the control edits; an empty result leaves any
        // existing tooltip in place.
        const QString keys = keysOf(row.id);
        if (!keys.isEmpty())
            control.widget->setToolTip(keys);
    }
}

}  // namespace corvale
