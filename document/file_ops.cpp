/*
 * Wraps raw POSIX calls for PosixFileOps, returning each call's own result and leaving the reason
 * in errno instead of an error_code. Open, Read, Write and CopyRange repeat their call while a
 * signal interrupts it; Close deliberately does not. Fsync does nothing when m_bSyncToDisk is
 * false. ReadLink grows its buffer until the whole target fits, and ListDirectory collects every
 * entry except "." and "..", reporting a readdir failure through errno after closing the
 * directory.
 */
#include "document/file_ops.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvale {

int PosixFileOps::Open(const std::string& path, int flags, mode_t mode) {
    int fd;
    do {
        // O_CLOEXEC is added to every open, so no descriptor is inherited by a program started
        // with exec.
        fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

ssize_t PosixFileOps::Read(int fd, void* buffer, size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

ssize_t PosixFileOps::Write(int fd, const void* buffer, size_t size) {
    ssize_t put;
    do {
        put = ::write(fd, buffer, size);
    } while (put < 0 && errno == EINTR);
    return put;
}

ssize_t PosixFileOps::CopyRange(int in, int out, size_t size) {
    ssize_t copied;
    do {
        copied = ::copy_file_range(in, nullptr, out, nullptr, size, 0);
    } while (copied < 0 && errno == EINTR);
    return copied;
}

int PosixFileOps::Fsync(int fd) {
    // With syncing off, it returns 0 without touching the disk.
    if (!m_bSyncToDisk)
        return 0;
    return ::fsync(fd);
}

int PosixFileOps::Fchmod(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

int PosixFileOps::Close(int fd) {
    // Retrying close after EINTR could close a descriptor reused meanwhile.
    return ::close(fd);
}

int PosixFileOps::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int PosixFileOps::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int PosixFileOps::Lstat(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
}

int PosixFileOps::ReadLink(const std::string& path, std::string& target) {
    std::string buffer(256, '\0');
    for (;;) {
        ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (got < 0)
            return -1;
        // A result as long as the buffer may be a cut target, so only a shorter one is accepted; a
        // 300-byte target is read on the second try, with 512 bytes.
        if (static_cast<size_t>(got) < buffer.size()) {
            buffer.resize(static_cast<size_t>(got));
            target = std::move(buffer);
            return 0;
        }
        buffer.resize(buffer.size() * 2);  // may have been cut: try bigger
    }
}

int PosixFileOps::ListDirectory(const std::string& path, std::vector<std::string>& names) {
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        return -1;
    names.clear();
    for (;;) {
        // readdir returns null both at the end and on error; clearing errno first means only a
        // real error leaves it set.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry)
            break;
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    // errno is saved before closedir, which may change it, and restored so the caller sees the
    // readdir failure.
    int failure = errno;
    ::closedir(dir);
    if (failure) {
        errno = failure;
        return -1;
    }
    return 0;
}

}  // namespace corvale
