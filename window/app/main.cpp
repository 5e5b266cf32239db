// The program's entry point: runs the editor.
#include "window/app/server_config_app.h"

int main(int argc, char** argv) {
    return corvale::RunServerConfigProgram(argc, argv);
}
