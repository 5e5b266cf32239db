// Dialog templates as data: one row per control, positions and sizes in
// dialog units, plus the item tables that fill combo boxes when a page's
// window is created. Plain constant tables; the window layer builds widgets
// from them.
#pragma once

#include "resources/resource.h"

#include <cstddef>

namespace corvale::resources {

// What a row makes. The kind fixes the behaviour; `styles` adds visibility,
// tab stop and the few per-control variations.
enum class ControlKind {
    kNumberEdit,        // one line, only digits can be typed
    kTextEdit,          // one line, scrolls sideways
    kMultiLineEdit,     // wraps at its width, Enter goes to the dialog
    kCheckBox,          // box at the left, text to its right
    kCheckBoxLeftText,  // text at the left, box at the right end
    kDropDownCombo,     // editable combo box
    kDropDownList,      // pick-only combo box
    kIPAddress,         // four fields of 0 to 255
    kPushButton,
    kDefPushButton,  // the dialog's default button
    kLabel,          // left-aligned, wraps within its rectangle
    kHeading,        // left-aligned, one line
    kRule,           // black frame (a line when one unit high)
    kBlackRect,      // filled black rectangle
    kGroupBox,
    kTreeView,
    kBitmap,  // picture; the image comes from the program's resources
};

enum ControlStyle : unsigned {
    kVisible = 1u << 0,
    kTabStop = 1u << 1,
    kBorder = 1u << 2,
    kGroup = 1u << 3,  // starts a group
    kVScroll = 1u << 4,
    kMultiLine = 1u << 5,   // a button's text wraps
    kTop = 1u << 6,         // a button's text stands at the top
    kHasButtons = 1u << 7,  // tree: expand buttons
    kHasLines = 1u << 8,    // tree: lines between items
};

struct ControlTemplate {
    int id;  // an IDC_ name of resource.h; IDC_STATIC for labels, headings and the like
    ControlKind kind;
    const char* text;  // "\n" separates lines of a label
    int x, y, cx, cy;  // dialog units; a combo box's height includes its list
    unsigned styles;
};

struct DialogTemplate {
    int id;  // an IDD_ name of resource.h
    const char* caption;
    int cx, cy;            // dialog units
    const char* fontName;  // as designed; see the builder for the font used
    int fontPointSize;
    const ControlTemplate* controls;  // in template (and tab) order
    std::size_t controlCount;

    const ControlTemplate* begin() const { return controls; }
    const ControlTemplate* end() const { return controls + controlCount; }
};

// Items added to one combo box of one template, in order.
struct ComboItems {
    int templateId;
    int controlId;
    const char* const* items;
    std::size_t itemCount;
};

// The template with this id, or nullptr.
const DialogTemplate* FindDialogTemplate(int templateId);

// Every item table, in template order.
const ComboItems* ComboItemTables(std::size_t& count);

}  // namespace corvale::resources
