// The file-open dialog behind the "..." buttons, with a seam for tests.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace corvale {

// Answers one file-open request for `owner` (the window the dialog is modal
// to): the chosen path as the dialog gives it, or nothing when cancelled.
using FileDialogHook = std::function<std::optional<QString>(QWidget* owner)>;

// Runs an open dialog modal to `owner`: no filter, no default extension, no
// initial name, and a name of a file that does not exist is accepted.
// Goes through the hook when one is set.
std::optional<QString> RunFileOpenDialog(QWidget* owner);

// Sets the hook (an empty one brings the real dialog back) and returns the
// one it replaces.
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// A chosen path in the form fields hold it: on Windows as the dialog gives
// it (native separators), elsewhere with every "/" turned into "\".
QString PathToDisplayForm(const QString& path);

}  // namespace corvale
