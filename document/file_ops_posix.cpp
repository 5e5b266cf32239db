// The file operations on a POSIX system (SystemFileOps), and where the
// running program lies. The only file of the document library that speaks
// to the system directly.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "document/file_ops.h"

namespace corvale {
namespace {

// The current errno is wrapped in the generic category, as file_ops.h requires for errors with a
// meaning; for example, EEXIST then compares equal to std::errc::file_exists.
std::error_code LastError() {
    return std::error_code(errno, std::generic_category());
}

// On this system a FileHandle holds a plain descriptor, so narrowing it to int keeps its value.
int Descriptor(FileHandle file) {
    return static_cast<int>(file);
}

// Opens with EINTR retried; every descriptor is closed on exec.
int OpenRetrying(const std::filesystem::path& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A negative st_size becomes 0, only the permission bits 07777 of st_mode are kept, and the
// modification time becomes whole nanoseconds: 2 s and 5 ns give 2000000005.
FileInfo InfoFrom(const struct stat& status) {
    FileInfo info;
    info.exists = true;
    info.regular = S_ISREG(status.st_mode);
    info.directory = S_ISDIR(status.st_mode);
    info.link = S_ISLNK(status.st_mode);
    info.size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    info.mode = static_cast<std::uint32_t>(status.st_mode & 07777);
    info.owner = static_cast<std::uint32_t>(status.st_uid);
    info.group = static_cast<std::uint32_t>(status.st_gid);
    info.device = static_cast<std::uint64_t>(status.st_dev);
    info.fileIndex = static_cast<std::uint64_t>(status.st_ino);
    info.modifiedNanoseconds =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    return info;
}

}  // namespace

// For CreateNew, O_CREAT | O_EXCL fails with EEXIST (file_exists) when the name is taken, even by
// a symbolic link, which is then not followed; the requested 0666 is reduced by the process umask.
std::error_code SystemFileOps::Open(const std::filesystem::path& path, OpenMode mode,
                                    FileHandle& file) {
    // Read never blocks: a FIFO in place of a file must not hold the load.
    int fd = mode == OpenMode::Read ? OpenRetrying(path, O_RDONLY | O_NONBLOCK)
                                    : OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        // On failure the handle is set to kNoFile, so the caller never keeps a stale value.
        file = kNoFile;
        return LastError();
    }
    file = fd;
    return {};
}

std::error_code SystemFileOps::Read(FileHandle file, void* buffer, std::size_t size,
                                    std::size_t& got) {
    ssize_t result;
    do {
        result = ::read(Descriptor(file), buffer, size);
    } while (result < 0 && errno == EINTR);
    // A failure gives got 0 together with the error; got 0 without an error is the end of the
    // file.
    got = result > 0 ? static_cast<std::size_t>(result) : 0;
    return result < 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::Write(FileHandle file, const void* buffer, std::size_t size,
                                     std::size_t& put) {
    ssize_t result;
    do {
        result = ::write(Descriptor(file), buffer, size);
    } while (result < 0 && errno == EINTR);
    // A write that takes nothing and reports no error gives put 0 with no error, which WriteAll
    // turns into io_error.
    put = result > 0 ? static_cast<std::size_t>(result) : 0;
    return result < 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::CopyRange(FileHandle in, FileHandle out, std::size_t size,
                                         std::size_t& copied) {
    ssize_t result;
    do {
        // Null offsets make the kernel use and advance the descriptors' own offsets, so repeated
        // calls carry on where the last one stopped.
        result = ::copy_file_range(Descriptor(in), nullptr, Descriptor(out), nullptr, size, 0);
    } while (result < 0 && errno == EINTR);
    copied = result > 0 ? static_cast<std::size_t>(result) : 0;
    return result < 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::Flush(FileHandle file) {
    if (!m_bSyncToDisk)
        return {};
    return ::fsync(Descriptor(file)) != 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::SetPermissions(FileHandle file, const FileInfo& like) {
    // A FileInfo without mode bits leaves the permissions as they are, and the call succeeds.
    if (!like.mode)
        return {};
    return ::fchmod(Descriptor(file), static_cast<mode_t>(*like.mode & 07777)) != 0
               ? LastError()
               : std::error_code();
}

std::error_code SystemFileOps::SetOwner(FileHandle file, const FileInfo& like) {
    // With neither owner nor group known there is nothing to change, so fchown is not called.
    if (!like.owner && !like.group)
        return {};
    // -1 leaves the owner or the group as it is.
    uid_t owner = like.owner ? static_cast<uid_t>(*like.owner) : static_cast<uid_t>(-1);
    gid_t group = like.group ? static_cast<gid_t>(*like.group) : static_cast<gid_t>(-1);
    return ::fchown(Descriptor(file), owner, group) != 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::InspectOpen(FileHandle file, FileInfo& info) {
    struct stat status {};
    // fstat describes the opened file itself, so the name being renamed or replaced after the open
    // does not affect the result.
    if (::fstat(Descriptor(file), &status) != 0)
        return LastError();
    info = InfoFrom(status);
    return {};
}

std::error_code SystemFileOps::Close(FileHandle file) {
    // Retrying close after EINTR could close a descriptor reused meanwhile.
    return ::close(Descriptor(file)) != 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::Replace(const std::filesystem::path& from,
                                       const std::filesystem::path& to) {
    // rename swaps in `from` in one step within one file system, as Replace promises; across file
    // systems it fails with EXDEV.
    return ::rename(from.c_str(), to.c_str()) != 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::Remove(const std::filesystem::path& path) {
    // unlink of a missing name fails with ENOENT, which callers read as "already gone".
    return ::unlink(path.c_str()) != 0 ? LastError() : std::error_code();
}

std::error_code SystemFileOps::Inspect(const std::filesystem::path& path, FileInfo& info) {
    struct stat status {};
    // lstat describes a final link itself, not its target, as FileInfo requires.
    if (::lstat(path.c_str(), &status) != 0) {
        // Only a missing name becomes exists = false; other failures, such as EACCES, are
        // returned.
        if (errno != ENOENT)
            return LastError();
        // Every field is reset, so nothing from an earlier inspection remains.
        info = FileInfo();
        return {};
    }
    info = InfoFrom(status);
    return {};
}

std::error_code SystemFileOps::ReadLink(const std::filesystem::path& path,
                                        std::filesystem::path& target) {
    std::string buffer(256, '\0');
    for (;;) {
        // readlink does not add a terminator and silently cuts a target that is too long, so the
        // buffer doubles until the result is shorter than it.
        ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (got < 0)
            return LastError();
        if (static_cast<std::size_t>(got) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(got));
            target = std::move(buffer);
            return {};
        }
        buffer.resize(buffer.size() * 2);  // may have been cut: try bigger
    }
}

std::error_code SystemFileOps::ListDirectory(const std::filesystem::path& path,
                                             std::vector<std::filesystem::path>& names) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return LastError();
    names.clear();
    for (;;) {
        // Cleared so that a null from readdir with errno still 0 means the end, not an error.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    // errno is read before closedir can change it.
    std::error_code failure = errno ? LastError() : std::error_code();
    ::closedir(dir);
    return failure;
}

std::error_code SystemFileOps::SyncDirectory(const std::filesystem::path& path) {
    if (!m_bSyncToDisk)
        return {};
    // O_DIRECTORY makes the open fail unless the path is a directory; fsync on that descriptor
    // makes the renames in it durable.
    int fd = OpenRetrying(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return LastError();
    std::error_code failure = ::fsync(fd) != 0 ? LastError() : std::error_code();
    // A failed close is reported only when fsync succeeded, so the first error is the one
    // returned.
    if (::close(fd) != 0 && !failure)
        failure = LastError();
    return failure;
}

std::filesystem::path ProgramDirectory() {
    std::error_code ec;
    // /proc/self/exe is Linux's link to the running program; an empty result makes names joined to
    // it resolve against the current directory.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || program.empty())
        return std::filesystem::path();  // the current directory, then
    // With its trailing separator, as file names are joined to it.
    return program.parent_path() / "";
}

}  // namespace corvale
