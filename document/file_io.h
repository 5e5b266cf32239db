// Whole-file reading and writing over FileOps, for the load and the save:
// the loops that short reads and writes need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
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

// Opens `file` (following links), checks that it is a regular file and
// reads it whole, closing it again. `info` (if given) receives what the open
// file said of itself when the read got that far, and is untouched
// otherwise. Only a regular file is
// read: a FIFO would wait for a writer for ever, and a device such as
// /dev/zero never ends; anything else fails with NotRegularFileError(), a
// directory with is_a_directory.
std::error_code ReadRegularFile(FileOps& ops, const std::filesystem::path& file, FileBytes& bytes,
                                FileInfo* info = nullptr);

// Writes all of `bytes`, however few each write takes. A write that takes
// none and gives no reason fails with std::errc::io_error rather than spin.
std::error_code WriteAll(FileOps& ops, FileHandle file, std::string_view bytes);

}  // namespace corvale
