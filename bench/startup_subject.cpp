// One start of a program for the start-up benchmark: with CORVALE_BARE_DIALOG
// defined, a bare Qt dialog with two buttons; otherwise the editor's main
// dialog with its values loaded from the program's directory. Either prints
// the moment the dialog has been shown (CLOCK_MONOTONIC, nanoseconds) on its
// standard output and quits.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include <time.h>

#include <cstdio>

#ifndef CORVALE_BARE_DIALOG
#include "document/reader.h"
#include "window/app/server_config_dlg.h"
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
#ifdef CORVALE_BARE_DIALOG
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    ok->move(400, 300);
    cancel->move(490, 300);
    dialog.resize(580, 340);
#else
    corvale::CServerConfigDlg dialog(corvale::ProgramDirectory());
#endif
    dialog.show();
    // The first turn of the event loop lays out, exposes and paints the
    // dialog; then the program ends.
    QTimer::singleShot(0, &app, [&app] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
