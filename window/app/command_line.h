// The program's command line: which directory to edit, or the text to print
// and the status to exit with instead of opening a window.
#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

namespace corvale {

// Exit statuses of the program.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitUsage = 2;  // a wrong command line, or no display

struct CommandLineRequest {
    // Whether the window opens; otherwise the program prints and exits.
    bool edit = false;
    // edit: the directory whose sshd2_config is edited, absolute.
    std::filesystem::path directory;
    // !edit: the text for standard output (help, version) or the one line
    // for standard error, and the exit status.
    QString output;
    QString error;
    int exitStatus = kExitSuccess;
};

// Reads `arguments` (the program's name first, as argv has it):
// `[DIRECTORY]`, `--help` or `--version`. A DIRECTORY whose last part is
// sshd2_config stands for the directory holding it; a relative one is taken
// from the current directory; none at all means `programDirectory`. An
// unknown option, a second argument or a directory that does not exist (or
// is no directory) gives one line for standard error and kExitUsage. Needs
// no application object.
CommandLineRequest ParseCommandLine(const QStringList& arguments,
                                    const std::filesystem::path& programDirectory);

// The program's arguments as text, the program's name first. Needs no
// application object either.
QStringList ProgramArguments(int argc, char** argv);

// Prints a request's text where it belongs and returns its exit status.
int PrintRequestText(const CommandLineRequest& request);

}  // namespace corvale
