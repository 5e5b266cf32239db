// Builds the widgets of a dialog template inside a parent widget.
//
// Rectangles come from the template in dialog units, converted with the
// parent's font. The templates were designed for 8-point "MS Sans Serif";
// that font is not used here: the parent's font (normally the application's
// default font at its size) sets the units instead.
#pragma once

#include "resources/dialog_templates.h"
#include "window/platform/dialog_units.h"

#include <QPointer>
#include <QWidget>

#include <vector>

namespace corvale {

struct CCreatedControl {
    const resources::ControlTemplate* row;
    QPointer<QWidget> widget;
};

// The controls made from one template, in template order.
class CDialogControls {
public:
    CDialogControls() : m_units(1, 1) {}
    CDialogControls(const CDialogUnits& units, std::vector<CCreatedControl> controls)
        : m_units(units), m_controls(std::move(controls)) {}

    // The control with this id, or nullptr (ids are unique within one template).
    QWidget* Find(int id) const;
    const std::vector<CCreatedControl>& All() const { return m_controls; }
    const CDialogUnits& Units() const { return m_units; }
    bool IsEmpty() const { return m_controls.empty(); }

private:
    CDialogUnits m_units;
    std::vector<CCreatedControl> m_controls;
};

// Creates every control of `dialog` as a child of `parent`, in template order
// (which is also the tab order), places it at its rectangle and shows the
// visible ones. Controls without the visible style stay hidden and are never
// shown: they cannot be clicked or reached with Tab. A combo box gets the
// height of its box; its template height, which includes the dropped-down
// list, sets how many items the list shows.
CDialogControls CreateDialogControls(QWidget* parent, const resources::DialogTemplate& dialog);

// Adds the item tables of template `templateId` to its combo boxes, which
// are left with no item selected.
void AddComboItems(const CDialogControls& controls, int templateId);

// The id a control was created with, or IDC_STATIC.
int ControlId(const QWidget* control);

}  // namespace corvale
