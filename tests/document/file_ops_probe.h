// The real file operations, numbered one by one as a save performs them, so
// that a test (or a helper program) can act on the N-th: make it fail, or
// stop the process right there.
#pragma once

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/file_ops.h"

namespace corvale::testing {

enum class OpKind {
    Open,
    Read,
    Write,
    CopyRange,
    Fsync,
    Fchmod,
    Close,
    Rename,
    Unlink,
    Lstat,
    ReadLink,
    List
};

inline const char* OpName(OpKind kind) {
    switch (kind) {
    case OpKind::Open:
        return "open";
    case OpKind::Read:
        return "read";
    case OpKind::Write:
        return "write";
    case OpKind::CopyRange:
        return "copy";
    case OpKind::Fsync:
        return "fsync";
    case OpKind::Fchmod:
        return "fchmod";
    case OpKind::Close:
        return "close";
    case OpKind::Rename:
        return "rename";
    case OpKind::Unlink:
        return "unlink";
    case OpKind::Lstat:
        return "lstat";
    case OpKind::ReadLink:
        return "readlink";
    case OpKind::List:
        return "list";
    }
    return "?";
}

struct OpCall {
    OpKind kind;
    std::string path;  // the file the operation is on; for a rename, the target
};

class ProbeFileOps : public PosixFileOps {
public:
    explicit ProbeFileOps(bool syncToDisk = false) : PosixFileOps(syncToDisk) {}

    // Called before each operation with its number (from 1). An errno
    // returned makes the operation fail with it; 0 lets it run.
    std::function<int(int number, const OpCall& call)> before;
    // When not 0, a read, write or copy moves at most this many bytes, as the
    // system may; the save must loop.
    size_t maxTransfer = 0;
    // With no CopyRange in the kernel (EXDEV), the backup goes through a buffer.
    bool noCopyRange = false;

    const std::vector<OpCall>& calls() const { return m_calls; }
    // The number the next operation will get.
    int NextNumber() const { return static_cast<int>(m_calls.size()) + 1; }
    std::string PathOf(int fd) const {
        auto it = m_paths.find(fd);
        return it == m_paths.end() ? std::string() : it->second;
    }

    int Open(const std::string& path, int flags, mode_t mode) override {
        if (Refused(OpKind::Open, path))
            return -1;
        int fd = PosixFileOps::Open(path, flags, mode);
        if (fd >= 0)
            m_paths[fd] = path;
        return fd;
    }
    ssize_t Read(int fd, void* buffer, size_t size) override {
        return Refused(OpKind::Read, PathOf(fd)) ? -1 : PosixFileOps::Read(fd, buffer, Limit(size));
    }
    ssize_t Write(int fd, const void* buffer, size_t size) override {
        return Refused(OpKind::Write, PathOf(fd)) ? -1
                                                  : PosixFileOps::Write(fd, buffer, Limit(size));
    }
    ssize_t CopyRange(int in, int out, size_t size) override {
        if (Refused(OpKind::CopyRange, PathOf(out)))
            return -1;
        if (noCopyRange) {
            errno = EXDEV;
            return -1;
        }
        return PosixFileOps::CopyRange(in, out, Limit(size));
    }
    int Fsync(int fd) override {
        return Refused(OpKind::Fsync, PathOf(fd)) ? -1 : PosixFileOps::Fsync(fd);
    }
    int Fchmod(int fd, mode_t mode) override {
        return Refused(OpKind::Fchmod, PathOf(fd)) ? -1 : PosixFileOps::Fchmod(fd, mode);
    }
    int Close(int fd) override {
        std::string path = PathOf(fd);
        int error = Check(OpKind::Close, path);
        m_paths.erase(fd);
        int result = PosixFileOps::Close(fd);  // released even when it reports failure
        if (error) {
            errno = error;
            return -1;
        }
        return result;
    }
    int Rename(const std::string& from, const std::string& to) override {
        return Refused(OpKind::Rename, to) ? -1 : PosixFileOps::Rename(from, to);
    }
    int Unlink(const std::string& path) override {
        return Refused(OpKind::Unlink, path) ? -1 : PosixFileOps::Unlink(path);
    }
    int Lstat(const std::string& path, struct stat& info) override {
        return Refused(OpKind::Lstat, path) ? -1 : PosixFileOps::Lstat(path, info);
    }
    int ReadLink(const std::string& path, std::string& target) override {
        return Refused(OpKind::ReadLink, path) ? -1 : PosixFileOps::ReadLink(path, target);
    }
    int ListDirectory(const std::string& path, std::vector<std::string>& names) override {
        return Refused(OpKind::List, path) ? -1 : PosixFileOps::ListDirectory(path, names);
    }

private:
    size_t Limit(size_t size) const {
        return maxTransfer != 0 && size > maxTransfer ? maxTransfer : size;
    }
    int Check(OpKind kind, const std::string& path) {
        m_calls.push_back({kind, path});
        return before ? before(static_cast<int>(m_calls.size()), m_calls.back()) : 0;
    }
    bool Refused(OpKind kind, const std::string& path) {
        int error = Check(kind, path);
        if (error)
            errno = error;
        return error != 0;
    }

    std::vector<OpCall> m_calls;
    std::map<int, std::string> m_paths;
};

}  // namespace corvale::testing
