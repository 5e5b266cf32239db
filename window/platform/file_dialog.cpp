// Runs the file-open dialog (or its test hook) and turns paths between the
// dialog's, the controls' and the fields' forms.
#include "window/platform/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QStringList>

#include <utility>

namespace corvale {
namespace {

FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

}  // namespace

std::optional<QString> RunFileOpenDialog(QWidget* owner) {
    if (Hook())
        return Hook()(owner);

    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile, not ExistingFile: a typed name of a new file is accepted.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.first();
}

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    return std::exchange(Hook(), std::move(hook));
}

QString PathToDisplayForm(const QString& path) {
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path);
#else
    QString display = path;
    display.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return display;
#endif
}

QString DisplayPathToNative(const QString& display) {
    QString shown = display;
    shown.replace(QLatin1Char('\\'), QDir::separator());
    return shown;
}

QString NativePathToDisplay(const QString& shown) {
    QString display = shown;
    display.replace(QDir::separator(), QLatin1Char('\\'));
    return display;
}

}  // namespace corvale
