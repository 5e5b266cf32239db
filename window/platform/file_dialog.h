// The file-open dialog behind the "..." buttons, with a seam for tests, and
// the forms a path takes between the dialog, the controls and the fields.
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

// A path in display form as a path control shows it, with the platform's
// separator: outside Windows every "\" shows as "/"; on Windows it shows as
// it is.
QString DisplayPathToNative(const QString& display);

// What a path control shows, back in display form: outside Windows every
// "/" becomes "\"; on Windows nothing changes.
QString NativePathToDisplay(const QString& shown);

}  // namespace corvale
