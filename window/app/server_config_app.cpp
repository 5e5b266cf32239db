// Reads the command line, starts the application (turning a missing
// display into one clear line) and runs the main dialog.
#include "window/app/server_config_app.h"

#include "document/file_ops.h"
#include "window/app/command_line.h"
#include "window/app/server_config_dlg.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace corvale {
namespace {

#ifndef Q_OS_WIN
// While the application object starts, Qt's platform layer reports a missing
// display as a few warnings and then a fatal error, which aborts. The
// warnings are kept and the fatal error turns into one clear line and a
// non-zero exit. Windows always has a display.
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
    std::_Exit(kExitUsage);
}
#endif

}  // namespace

CServerConfigApp::CServerConfigApp(int& argc, char** argv, std::filesystem::path directory)
    : QApplication(argc, argv), m_directory(std::move(directory)) {}

bool CServerConfigApp::InitInstance() {
    CServerConfigDlg dialog(m_directory);
    dialog.exec();
    return false;
}

int RunServerConfigProgram(int argc, char** argv) {
    const CommandLineRequest request =
        ParseCommandLine(ProgramArguments(argc, argv), ProgramDirectory());
    if (!request.edit)
        return PrintRequestText(request);

#ifndef Q_OS_WIN
    qInstallMessageHandler(StartupMessageHandler);
#endif
    CServerConfigApp app(argc, argv, request.directory);
#ifndef Q_OS_WIN
    qInstallMessageHandler(nullptr);
    // Warnings that were not followed by a failure still reach the console.
    for (const QString& warning : StartupWarnings())
        std::fprintf(stderr, "%s\n", warning.toLocal8Bit().constData());
    StartupWarnings().clear();
#endif
    app.InitInstance();
    return kExitSuccess;
}

}  // namespace corvale
