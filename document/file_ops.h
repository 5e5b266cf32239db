// The file operations of a load and a save, behind one small interface, so
// that tests can make any single operation fail (or stop the process there)
// and a benchmark can skip the flush to disk. A load or a save calls nothing
// else that touches the file system, so counting the calls gives "the N-th
// operation of one save".
//
// Every operation returns its error as a value: an empty std::error_code on
// success. Errors that the load and the save give a meaning come in the
// generic category, whatever the platform (see below); any other error keeps
// the platform's own code and text.
//
// Contract for substitutes: Close releases the file even when it reports
// failure, and Read/Write/CopyRange may transfer fewer bytes than asked (the
// caller loops). The errors with a meaning:
//  - Open for CreateNew: file_exists when the name is taken (another name is
//    tried);
//  - CopyRange: cross_device_link, invalid_argument, function_not_supported,
//    operation_not_supported, bad_file_descriptor or operation_not_permitted
//    on the first call mean "no in-kernel copy here" (the backup is then
//    copied through Read and Write);
//  - Remove: no_such_file_or_directory is "already gone".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace corvale {

// An open file: a descriptor on POSIX systems, a handle on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// What the file system says of one name, without following a final link.
struct FileInfo {
    bool exists = false;
    bool regular = false;
    bool directory = false;
    bool link = false;      // a symbolic link
    bool readOnly = false;  // Windows' read-only attribute
    std::uint64_t size = 0;
    // Where the platform has them (POSIX): the permission bits (07777),
    // the owner and the group.
    std::optional<std::uint32_t> mode;
    std::optional<std::uint32_t> owner;
    std::optional<std::uint32_t> group;
    // Which file this is and when it last changed, to tell a replaced or
    // rewritten file from the one read earlier.
    std::uint64_t device = 0;
    std::uint64_t fileIndex = 0;           // inode number, or Windows' file index
    std::int64_t modifiedNanoseconds = 0;  // since the epoch
};

enum class OpenMode {
    Read,       // an existing file, for reading; never waits (a FIFO opens at once)
    CreateNew,  // a new file for writing, created only when the name is free:
                // never follows or reuses whatever lies under the name
};

class FileOps {
public:
    virtual ~FileOps() = default;

    virtual std::error_code Open(const std::filesystem::path& path, OpenMode mode,
                                 FileHandle& file) = 0;
    // `got` 0 without an error: the end of the file.
    virtual std::error_code Read(FileHandle file, void* buffer, std::size_t size,
                                 std::size_t& got) = 0;
    virtual std::error_code Write(FileHandle file, const void* buffer, std::size_t size,
                                  std::size_t& put) = 0;
    // Copies up to `size` bytes from the current offset of `in` to that of
    // `out` inside the kernel; `copied` 0 at the end of `in`.
    virtual std::error_code CopyRange(FileHandle in, FileHandle out, std::size_t size,
                                      std::size_t& copied) = 0;
    // Flushes the file's bytes to disk.
    virtual std::error_code Flush(FileHandle file) = 0;
    // Gives the open file the permissions of `like`: its mode bits, or its
    // read-only attribute, whichever the platform has.
    virtual std::error_code SetPermissions(FileHandle file, const FileInfo& like) = 0;
    // Gives the open file the owner and group of `like`, where the platform
    // has them; does nothing and succeeds elsewhere.
    virtual std::error_code SetOwner(FileHandle file, const FileInfo& like) = 0;
    // What the file system says of the open file.
    virtual std::error_code InspectOpen(FileHandle file, FileInfo& info) = 0;
    virtual std::error_code Close(FileHandle file) = 0;

    // Puts `from` in place of `to` in one step: `to` is at every moment
    // either the old file or the new one.
    virtual std::error_code Replace(const std::filesystem::path& from,
                                    const std::filesystem::path& to) = 0;
    virtual std::error_code Remove(const std::filesystem::path& path) = 0;
    // A name that does not exist is no error: `info.exists` is false.
    virtual std::error_code Inspect(const std::filesystem::path& path, FileInfo& info) = 0;
    // The target of a symbolic link, as stored in the link.
    virtual std::error_code ReadLink(const std::filesystem::path& path,
                                     std::filesystem::path& target) = 0;
    // The names in a directory, without "." and "..".
    virtual std::error_code ListDirectory(const std::filesystem::path& path,
                                          std::vector<std::filesystem::path>& names) = 0;
    // Makes the renames done in a directory durable: until then a power cut
    // may bring an old entry back.
    virtual std::error_code SyncDirectory(const std::filesystem::path& path) = 0;
};

// The operating system's file operations (file_ops_posix.cpp or
// file_ops_windows.cpp). With syncToDisk false, Flush and SyncDirectory do
// nothing and succeed: for benchmarks that time the work without the disk.
class SystemFileOps : public FileOps {
public:
    explicit SystemFileOps(bool syncToDisk = true) : m_bSyncToDisk(syncToDisk) {}

    std::error_code Open(const std::filesystem::path& path, OpenMode mode,
                         FileHandle& file) override;
    std::error_code Read(FileHandle file, void* buffer, std::size_t size,
                         std::size_t& got) override;
    std::error_code Write(FileHandle file, const void* buffer, std::size_t size,
                          std::size_t& put) override;
    std::error_code CopyRange(FileHandle in, FileHandle out, std::size_t size,
                              std::size_t& copied) override;
    std::error_code Flush(FileHandle file) override;
    std::error_code SetPermissions(FileHandle file, const FileInfo& like) override;
    std::error_code SetOwner(FileHandle file, const FileInfo& like) override;
    std::error_code InspectOpen(FileHandle file, FileInfo& info) override;
    std::error_code Close(FileHandle file) override;
    std::error_code Replace(const std::filesystem::path& from,
                            const std::filesystem::path& to) override;
    std::error_code Remove(const std::filesystem::path& path) override;
    std::error_code Inspect(const std::filesystem::path& path, FileInfo& info) override;
    std::error_code ReadLink(const std::filesystem::path& path,
                             std::filesystem::path& target) override;
    std::error_code ListDirectory(const std::filesystem::path& path,
                                  std::vector<std::filesystem::path>& names) override;
    std::error_code SyncDirectory(const std::filesystem::path& path) override;

private:
    bool m_bSyncToDisk;
};

// The directory of the running program.
std::filesystem::path ProgramDirectory();

}  // namespace corvale
