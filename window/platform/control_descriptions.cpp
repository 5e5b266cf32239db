// Gives the value controls their accessible names and key tooltips.
#include "window/platform/control_descriptions.h"

#include <QWidget>

#include <cstdlib>

namespace corvale {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

bool IsCheckBox(ControlKind kind) {
    return kind == ControlKind::kCheckBox || kind == ControlKind::kCheckBoxLeftText;
}

QString OneLine(const char* text) {
    return QString::fromLatin1(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
}

// The label that stands left of `row` on the same line: of the labels whose
// rectangle overlaps the control's first line vertically, the nearest in
// height. The templates place every field label that way.
const ControlTemplate* LabelFor(const CDialogControls& controls, const ControlTemplate& row) {
    const int lineHeight = 12;
    const ControlTemplate* best = nullptr;
    for (const CCreatedControl& candidate : controls.All()) {
        const ControlTemplate& label = *candidate.row;
        if (label.kind != ControlKind::kLabel || label.x >= row.x)
            continue;
        if (label.y > row.y + lineHeight || label.y + label.cy < row.y)
            continue;
        if (!best || std::abs(label.y - row.y) < std::abs(best->y - row.y))
            best = &label;
    }
    return best;
}

}  // namespace

void DescribeValueControls(const CDialogControls& controls,
                           const std::function<QString(int id)>& keysOf) {
    for (const CCreatedControl& control : controls.All()) {
        if (control.row->id == IDC_STATIC || !control.widget)
            continue;
        const QString keys = keysOf(control.row->id);
        if (keys.isEmpty())
            continue;
        QString name;
        if (IsCheckBox(control.row->kind)) {
            name = OneLine(control.row->text);
        } else if (const ControlTemplate* label = LabelFor(controls, *control.row)) {
            name = OneLine(label->text);
        }
        control.widget->setAccessibleName(name);
        control.widget->setToolTip(keys);
    }
}

}  // namespace corvale
