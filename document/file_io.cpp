// The read and write loops over FileOps, and the reading of a whole regular
// file (see file_io.h).
#include "document/file_io.h"

#include <cstring>

#include "document/file_errors.h"

namespace corvale {

std::error_code ReadToEnd(FileOps& ops, FileHandle file, std::uint64_t sizeHint, FileBytes& bytes) {
    // One byte more than the size: the read that finds the end then needs
    // no larger buffer.
    std::size_t capacity = static_cast<std::size_t>(sizeHint) + 1;
    bytes.data.reset(new char[capacity]);
    bytes.size = 0;
    for (;;) {
        if (bytes.size == capacity) {
            std::size_t larger = capacity + (std::size_t(1) << 16);
            std::unique_ptr<char[]> grown(new char[larger]);
            std::memcpy(grown.get(), bytes.data.get(), bytes.size);
            bytes.data = std::move(grown);
            capacity = larger;
        }
        std::size_t got = 0;
        if (std::error_code failure =
                ops.Read(file, bytes.data.get() + bytes.size, capacity - bytes.size, got))
            return failure;
        if (got == 0)
            return {};
        bytes.size += got;
    }
}

std::error_code ReadRegularFile(FileOps& ops, const std::filesystem::path& file, FileBytes& bytes,
                                FileInfo* info) {
    FileHandle handle = kNoFile;
    if (std::error_code failure = ops.Open(file, OpenMode::Read, handle))
        return failure;
    FileInfo opened;
    std::error_code failure = ops.InspectOpen(handle, opened);
    if (!failure && info)
        *info = opened;
    if (!failure && opened.directory)
        failure = std::make_error_code(std::errc::is_a_directory);
    else if (!failure && !opened.regular)
        failure = NotRegularFileError();
    if (!failure)
        failure = ReadToEnd(ops, handle, opened.size, bytes);
    ops.Close(handle);  // all is read by now: a failed close loses nothing
    return failure;
}

std::error_code WriteAll(FileOps& ops, FileHandle file, std::string_view bytes) {
    while (!bytes.empty()) {
        std::size_t put = 0;
        if (std::error_code failure = ops.Write(file, bytes.data(), bytes.size(), put))
            return failure;
        if (put == 0)
            return std::make_error_code(std::errc::io_error);
        bytes.remove_prefix(put);
    }
    return {};
}

}  // namespace corvale
