// The application: runs the main dialog on the configuration in the
// program's own directory and ends when it closes.
#pragma once

#include <QApplication>

namespace corvale {

class CServerConfigApp : public QApplication {
    Q_OBJECT
public:
    CServerConfigApp(int& argc, char** argv);

    // Runs the main dialog modally. OK and Cancel end the program alike, so
    // this returns false: there is no further event loop to run.
    bool InitInstance();
};

// Runs the program; returns the process's exit status. Without a display it
// prints one line saying so and returns non-zero instead of aborting.
int RunServerConfigProgram(int argc, char** argv);

}  // namespace corvale
