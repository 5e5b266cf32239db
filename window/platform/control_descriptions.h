// Names and tooltips for the value controls of a page, so that a screen
// reader can read the forms and an administrator can tell which line of
// sshd2_config a control edits.
#pragma once

#include "window/platform/dialog_builder.h"

namespace corvale {

// Gives every control that edits a configuration key an accessible name
// (its own text for a check box, otherwise the text of the label on its
// left) and a tooltip naming the key.
void DescribeValueControls(const CDialogControls& controls, int templateId);

}  // namespace corvale
