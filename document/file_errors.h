// The reasons the load and the save give of their own, beside the system's:
// one place holds every reason text a file operation's failure is shown with.
#pragma once

#include <string>
#include <system_error>

namespace corvale {

// Something other than a file (a FIFO, a device) where a file is read or
// replaced. Compares equal to std::errc::invalid_argument and keeps its
// value, so that messages show the same error number.
std::error_code NotRegularFileError();

// A symbolic link whose file does not exist. Compares equal to
// std::errc::no_such_file_or_directory and keeps its value.
std::error_code DanglingLinkError();

// The text for an error: ours for the two above, the system's for any other
// (error_code::message()); empty for no error.
std::string ReasonOf(std::error_code error);

}  // namespace corvale
