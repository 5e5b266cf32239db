// Starts the application, turns a missing display into one clear line,
// and runs the main dialog.
#include "window/app/server_config_app.h"

#include "document/reader.h"
#include "window/app/server_config_dlg.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <cstdio>

namespace corvale {
namespace {

// While the application object starts, Qt's platform layer reports a missing
// display as a few warnings and then a fatal error, which aborts. The
// warnings are kept and the fatal error turns into one clear line and a
// non-zero exit.
QStringList& StartupWarnings() {
    static QStringList warnings;
    return warnings;
}

void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg) {
        StartupWarnings().append(message.section(QLatin1Char('\n'), 0, 0));
        return;
    }
    QString reason = (StartupWarnings().isEmpty() ? message.section(QLatin1Char('\n'), 0, 0)
                                                  : StartupWarnings().constFirst())
                         .trimmed();
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        reason += QStringLiteral("; DISPLAY is not set");
    std::fprintf(stderr, "corvale-config: cannot open its window: no display available (%s)\n",
                 reason.toLocal8Bit().constData());
    std::fflush(stderr);
    _exit(2);
}

}  // namespace

CServerConfigApp::CServerConfigApp(int& argc, char** argv) : QApplication(argc, argv) {}

bool CServerConfigApp::InitInstance() {
    CServerConfigDlg dialog(ProgramDirectory());
    dialog.exec();
    return false;
}

int RunServerConfigProgram(int argc, char** argv) {
    qInstallMessageHandler(StartupMessageHandler);
    CServerConfigApp app(argc, argv);
    qInstallMessageHandler(nullptr);
    // Warnings that were not followed by a failure still reach the console.
    for (const QString& warning : StartupWarnings())
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
    StartupWarnings().clear();
    app.InitInstance();
    return 0;
}

}  // namespace corvale
