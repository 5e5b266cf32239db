// Runs the Windows tests; a copy of this program started by the test of
// ProgramDirectory() only writes down the directory it finds itself in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/file_ops.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--write-program-directory") {
        const std::filesystem::path directory = corvale::ProgramDirectory();
        const std::wstring& name = directory.native();
        std::ofstream out(argv[2], std::ios::binary);
        out.write(reinterpret_cast<const char*>(name.data()),
                  static_cast<std::streamsize>(name.size() * sizeof(wchar_t)));
        return out.flush() && !name.empty() ? 0 : 1;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
