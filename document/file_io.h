// Whole-file reading and writing over FileOps, for the load and the save:
// the loops that short reads and writes need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <system_error>

#include "document/file_ops.h"

namespace corvale {

// The bytes of a file, in a buffer that is not cleared before it is read
// into: a large configuration is touched once, by the read itself.
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view View() const { return std::string_view(data.get(), size); }
};

// Reads `file` from its current offset to its end. The buffer is sized from
// `sizeHint` (the file's size, when known) and grows when the file turns out
// longer, as one that grows meanwhile does.
std::error_code ReadToEnd(FileOps& ops, FileHandle file, std::uint64_t sizeHint, FileBytes& bytes);

// Writes all of `bytes`, however few each write takes. A write that takes
// none and gives no reason fails with std::errc::io_error rather than spin.
std::error_code WriteAll(FileOps& ops, FileHandle file, std::string_view bytes);

}  // namespace corvale
