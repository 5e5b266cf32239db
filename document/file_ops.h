// The file operations a save performs, behind one small interface, so that
// tests can make any single operation fail (or stop) and a benchmark can skip
// the flush to disk.
//
// Every member is one file operation and follows the POSIX convention: it
// returns -1 (or another negative value) and sets errno on failure. A save
// calls nothing else that touches the file system, so counting the calls
// gives "the N-th operation of one save".
//
// Contract for substitutes: Close must release the descriptor even when it
// reports failure (as close() does on Linux), and Read/Write/CopyRange may
// transfer fewer bytes than asked; the caller loops. Some errno values carry
// meaning for the save, as they do from the system: ENOENT from Lstat means
// "no such file" (a missing sshd2_config is created), and EXDEV, EINVAL,
// ENOSYS, EOPNOTSUPP, EBADF or EPERM from the first CopyRange mean "no
// in-kernel copy here" (the backup is then copied through Read and Write).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace corvale {

class FileOps {
public:
    virtual ~FileOps() = default;

    // open(2): returns a descriptor.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    virtual ssize_t Read(int fd, void* buffer, size_t size) = 0;
    virtual ssize_t Write(int fd, const void* buffer, size_t size) = 0;
    // copy_file_range(2) from the current offsets: copies up to `size` bytes
    // inside the kernel and returns how many (0 at the end of `in`).
    virtual ssize_t CopyRange(int in, int out, size_t size) = 0;
    // Flushes the file (or, for a directory descriptor, its entries) to disk.
    virtual int Fsync(int fd) = 0;
    virtual int Fchmod(int fd, mode_t mode) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // lstat(2): does not follow a final symbolic link.
    virtual int Lstat(const std::string& path, struct stat& info) = 0;
    // readlink(2), with the whole target delivered in `target`.
    virtual int ReadLink(const std::string& path, std::string& target) = 0;
    // The names in a directory, without "." and "..".
    virtual int ListDirectory(const std::string& path, std::vector<std::string>& names) = 0;
};

// The real operations. With syncToDisk false, Fsync does nothing and
// succeeds: for benchmarks that time the work without the disk's latency.
class PosixFileOps : public FileOps {
public:
    explicit PosixFileOps(bool syncToDisk = true) : m_bSyncToDisk(syncToDisk) {}

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buffer, size_t size) override;
    ssize_t Write(int fd, const void* buffer, size_t size) override;
    ssize_t CopyRange(int in, int out, size_t size) override;
    int Fsync(int fd) override;
    int Fchmod(int fd, mode_t mode) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int Lstat(const std::string& path, struct stat& info) override;
    int ReadLink(const std::string& path, std::string& target) override;
    int ListDirectory(const std::string& path, std::vector<std::string>& names) override;

private:
    bool m_bSyncToDisk;
};

}  // namespace corvale
