// The application: reads the command line, runs the main dialog on the
// configuration in the chosen directory and ends when it closes.
#pragma once

#include <QApplication>

#include <filesystem>

namespace corvale {

class CServerConfigApp : public QApplication {
    Q_OBJECT
public:
    // Edits the configuration in `directory`.
    CServerConfigApp(int& argc, char** argv, std::filesystem::path directory);

    // Runs the main dialog modally. OK and Cancel end the program alike, so
    // this returns false: there is no further event loop to run.
    bool InitInstance();

private:
    const std::filesystem::path m_directory;
};

// Runs the program; returns the process's exit status. The command line is
// read first, so --help, --version and a wrong command line need no
// display; without a display (outside Windows) it prints one line saying so
// and returns non-zero instead of aborting.
int RunServerConfigProgram(int argc, char** argv);

}  // namespace corvale
