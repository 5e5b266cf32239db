// Names and tooltips for the controls of a page, so that a screen reader can
// read the forms and an administrator can tell which line of sshd2_config a
// control edits.
#pragma once

#include "window/platform/dialog_builder.h"

#include <QString>

#include <functional>

namespace corvale {

// Names every control of a page by what stands beside it, as its
// accessible name:
// - a check box by its own text;
// - an edit, combo box or address control by the label on its left, which
//   becomes the label's buddy (each of an address control's fields is
//   "<label>, part N of 4");
// - a "..." button as "Browse for <label>", with the label on its line.
// Every control for which `keysOf(id)` names configuration keys gets them as
// its tooltip.
void DescribeControls(const CDialogControls& controls,
                      const std::function<QString(int id)>& keysOf);

}  // namespace corvale
