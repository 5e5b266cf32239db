// Reads the command line before any window exists, and prints its answers.
#include "window/app/command_line.h"

#include "document/reader.h"
#include "resources/version.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace corvale {
namespace {

// The name used in every error line, in the help's usage lines and in the version line.
constexpr char kProgramName[] = "corvale-config";

// Leaves edit false, so the caller prints instead of opening the window. For example, "no such
// directory: C:\x" becomes "corvale-config: no such directory: C:\x (see corvale-config --help)",
// with exit status kExitUsage.
CommandLineRequest Fail(const QString& problem) {
    CommandLineRequest request;
    request.error =
        QStringLiteral("%1: %2 (see %1 --help)").arg(QLatin1String(kProgramName), problem);
    request.exitStatus = kExitUsage;
    return request;
}

// Leaves edit false and exitStatus at kExitSuccess, so the text goes to standard output and the
// program exits with 0.
CommandLineRequest Print(const QString& text) {
    CommandLineRequest request;
    request.output = text;
    return request;
}

QString HelpText(const QCommandLineParser& parser) {
    // Without an application object Qt cannot name the program in its usage
    // line; ours replaces it.
    QString text = parser.helpText();
    // Drops Qt's first line and its newline. If the text had no newline, indexOf gives -1 and
    // nothing is removed.
    text.remove(0, text.indexOf(QLatin1Char('\n')) + 1);
    return QStringLiteral("Usage: %1 [DIRECTORY]\n       %1 --help\n       %1 --version\n\n")
               .arg(QLatin1String(kProgramName)) +
           text;
}

// The directory an argument names, absolute and without "." or "..".
QString DirectoryOf(const QString& argument) {
    // A relative argument is taken from the current directory, then "." and ".." are folded away.
    // A path whose last part is the config file name gives its parent instead: "conf/sshd2_config"
    // run from /home/a gives /home/a/conf.
    QString path = QDir::cleanPath(QDir::current().absoluteFilePath(argument));
    const QFileInfo named(path);
    if (named.fileName() == QLatin1String(kConfigFileName))
        path = named.path();
    return path;
}

}  // namespace

CommandLineRequest ParseCommandLine(const QStringList& arguments,
                                    const std::filesystem::path& programDirectory) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Edits the sshd2_config of an SSH2 server: the one in DIRECTORY, or with none\n"
        "the one beside the program."));
    const QCommandLineOption help(QStringLiteral("help"),
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(
        QStringLiteral("DIRECTORY"),
        QStringLiteral("The directory that holds sshd2_config (or will hold it); a path\n"
                       "ending in sshd2_config stands for its directory."),
        QStringLiteral("[DIRECTORY]"));

    // Only the first unknown option is named. A one-letter name gets one dash and a longer one
    // two, so "x" reads "-x" and "verbose" reads "--verbose".
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString name = unknown.constFirst();
            return Fail(
                QStringLiteral("unknown option '%1%2'")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name));
        }
        return Fail(parser.errorText());
    }
    // Help is checked before version, and both before the count of arguments. So "--help --version
    // a b" prints only the help.
    if (parser.isSet(help))
        return Print(HelpText(parser));
    if (parser.isSet(version))
        return Print(QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName),
                                                   QStringLiteral(CORVALE_VERSION_TEXT)));

    const QStringList positional = parser.positionalArguments();
    // Two directories give "one DIRECTORY at most, but 2 arguments were given".
    if (positional.size() > 1)
        return Fail(QStringLiteral("one DIRECTORY at most, but %1 arguments were given")
                        .arg(positional.size()));

    CommandLineRequest request;
    request.edit = true;
    // With no argument, the program's directory is used as given, without checking that it exists.
    if (positional.isEmpty()) {
        request.directory = programDirectory;
        return request;
    }
    const QString directory = DirectoryOf(positional.constFirst());
    const QFileInfo info(directory);
    // Both checks run on the cleaned path. The message shows it with the platform's separators.
    if (!info.exists())
        return Fail(
            QStringLiteral("no such directory: %1").arg(QDir::toNativeSeparators(directory)));
    if (!info.isDir())
        return Fail(QStringLiteral("not a directory: %1").arg(QDir::toNativeSeparators(directory)));
    // The same path again, now as a std::filesystem::path for the request.
    request.directory = info.filesystemAbsoluteFilePath();
    return request;
}

QStringList ProgramArguments(int argc, char** argv) {
    QStringList arguments;
#ifdef Q_OS_WIN
    // argv holds the arguments in the ANSI code page, which may not hold a
    // path's every character; the wide command line does.
    (void)argc;
    (void)argv;
    int count = 0;
    // If the wide command line cannot be split, the list stays empty. The array it returns is
    // freed with LocalFree once copied.
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
#else
    // Each argument is decoded with the local 8-bit encoding.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
#endif
    return arguments;
}

int PrintRequestText(const CommandLineRequest& request) {
#ifdef Q_OS_WIN
    // A windowed program has no console of its own: unless its output was
    // redirected, its text goes to the console it was started from.
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* reopened = nullptr;
        freopen_s(&reopened, "CONOUT$", "w", stdout);
        freopen_s(&reopened, "CONOUT$", "w", stderr);
    }
#endif
    // Output is written as it stands, since the help and version texts end in their own newline.
    // The error line gets one added.
    if (!request.output.isEmpty())
        std::fputs(request.output.toLocal8Bit().constData(), stdout);
    if (!request.error.isEmpty())
        std::fprintf(stderr, "%s\n", request.error.toLocal8Bit().constData());
    // Both streams are flushed before the status goes back to the caller, so no text is left in a
    // buffer.
    std::fflush(stdout);
    std::fflush(stderr);
    return request.exitStatus;
}

}  // namespace corvale
