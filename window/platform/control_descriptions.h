// Names and tooltips for the value controls of a page, so that a screen
// reader can read the forms and an administrator can tell which line of
// sshd2_config a control edits.
#pragma once

#include "window/platform/dialog_builder.h"

#include <QString>

#include <functional>

namespace corvale {

// Gives every control for which `keysOf(id)` names configuration keys an
// accessible name (its own text for a check box, otherwise the text of the
// label on its left) and a tooltip naming the keys.
void DescribeValueControls(const CDialogControls& controls,
                           const std::function<QString(int id)>& keysOf);

}  // namespace corvale
