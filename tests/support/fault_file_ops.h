// The system's file operations, numbered one by one as a load or a save
// performs them, with a hook that decides for each whether it fails and
// with what: so that a test (or a helper program) can make the N-th fail,
// fail a given operation on a given file, or stop the process there.
#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <system_error>
#include <vector>

#include "document/file_ops.h"

namespace corvale::testing {

enum class OpKind {
    Open,
    Read,
    Write,
    CopyRange,
    Flush,
    SetPermissions,
    SetOwner,
    InspectOpen,
    Close,
    Replace,
    Remove,
    Inspect,
    ReadLink,
    List,
    SyncDirectory,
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
    case OpKind::Flush:
        return "flush";
    case OpKind::SetPermissions:
        return "set-permissions";
    case OpKind::SetOwner:
        return "set-owner";
    case OpKind::InspectOpen:
        return "inspect-open";
    case OpKind::Close:
        return "close";
    case OpKind::Replace:
        return "replace";
    case OpKind::Remove:
        return "remove";
    case OpKind::Inspect:
        return "inspect";
    case OpKind::ReadLink:
        return "readlink";
    case OpKind::List:
        return "list";
    case OpKind::SyncDirectory:
        return "sync-directory";
    }
    return "?";
}

struct OpCall {
    OpKind kind;
    // The file the operation is on: for an open file the path it was opened
    // by, for a copy the file copied into, for a replace the target.
    std::filesystem::path path;
};

class FaultFileOps : public SystemFileOps {
public:
    // Without the flush to disk by default: it only costs the tests time.
    explicit FaultFileOps(bool syncToDisk = false) : SystemFileOps(syncToDisk) {}

    // Asked before each operation, with its number (from 1): an error makes
    // the operation fail with it, untried; no error lets it run. A Close is
    // done either way, as the contract of Close says.
    std::function<std::error_code(int number, const OpCall& call)> hook;
    // When not 0, a read, write or copy moves at most this many bytes, as
    // the system may; the caller must loop.
    std::size_t maxTransfer = 0;
    // No copy in the kernel (as across file systems): the first CopyRange
    // fails with cross_device_link and the caller copies through a buffer.
    bool noCopyRange = false;

    const std::vector<OpCall>& calls() const { return m_calls; }
    // The number the next operation will get.
    int NextNumber() const { return static_cast<int>(m_calls.size()) + 1; }
    std::filesystem::path PathOf(FileHandle file) const {
        auto it = m_paths.find(file);
        return it == m_paths.end() ? std::filesystem::path() : it->second;
    }

    std::error_code Open(const std::filesystem::path& path, OpenMode mode,
                         FileHandle& file) override {
        file = kNoFile;
        if (std::error_code error = Ask(OpKind::Open, path))
            return error;
        std::error_code error = SystemFileOps::Open(path, mode, file);
        if (!error)
            m_paths[file] = path;
        return error;
    }
    std::error_code Read(FileHandle file, void* buffer, std::size_t size,
                         std::size_t& got) override {
        got = 0;
        if (std::error_code error = Ask(OpKind::Read, PathOf(file)))
            return error;
        return SystemFileOps::Read(file, buffer, Limit(size), got);
    }
    std::error_code Write(FileHandle file, const void* buffer, std::size_t size,
                          std::size_t& put) override {
        put = 0;
        if (std::error_code error = Ask(OpKind::Write, PathOf(file)))
            return error;
        return SystemFileOps::Write(file, buffer, Limit(size), put);
    }
    std::error_code CopyRange(FileHandle in, FileHandle out, std::size_t size,
                              std::size_t& copied) override {
        copied = 0;
        if (std::error_code error = Ask(OpKind::CopyRange, PathOf(out)))
            return error;
        if (noCopyRange)
            return std::make_error_code(std::errc::cross_device_link);
        return SystemFileOps::CopyRange(in, out, Limit(size), copied);
    }
    std::error_code Flush(FileHandle file) override {
        if (std::error_code error = Ask(OpKind::Flush, PathOf(file)))
            return error;
        return SystemFileOps::Flush(file);
    }
    std::error_code SetPermissions(FileHandle file, const FileInfo& like) override {
        if (std::error_code error = Ask(OpKind::SetPermissions, PathOf(file)))
            return error;
        return SystemFileOps::SetPermissions(file, like);
    }
    std::error_code SetOwner(FileHandle file, const FileInfo& like) override {
        if (std::error_code error = Ask(OpKind::SetOwner, PathOf(file)))
            return error;
        return SystemFileOps::SetOwner(file, like);
    }
    std::error_code InspectOpen(FileHandle file, FileInfo& info) override {
        if (std::error_code error = Ask(OpKind::InspectOpen, PathOf(file)))
            return error;
        return SystemFileOps::InspectOpen(file, info);
    }
    std::error_code Close(FileHandle file) override {
        std::error_code injected = Ask(OpKind::Close, PathOf(file));
        m_paths.erase(file);
        std::error_code error = SystemFileOps::Close(file);
        return injected ? injected : error;
    }
    std::error_code Replace(const std::filesystem::path& from,
                            const std::filesystem::path& to) override {
        if (std::error_code error = Ask(OpKind::Replace, to))
            return error;
        return SystemFileOps::Replace(from, to);
    }
    std::error_code Remove(const std::filesystem::path& path) override {
        if (std::error_code error = Ask(OpKind::Remove, path))
            return error;
        return SystemFileOps::Remove(path);
    }
    std::error_code Inspect(const std::filesystem::path& path, FileInfo& info) override {
        if (std::error_code error = Ask(OpKind::Inspect, path))
            return error;
        return SystemFileOps::Inspect(path, info);
    }
    std::error_code ReadLink(const std::filesystem::path& path,
                             std::filesystem::path& target) override {
        if (std::error_code error = Ask(OpKind::ReadLink, path))
            return error;
        return SystemFileOps::ReadLink(path, target);
    }
    std::error_code ListDirectory(const std::filesystem::path& path,
                                  std::vector<std::filesystem::path>& names) override {
        if (std::error_code error = Ask(OpKind::List, path))
            return error;
        return SystemFileOps::ListDirectory(path, names);
    }
    std::error_code SyncDirectory(const std::filesystem::path& path) override {
        if (std::error_code error = Ask(OpKind::SyncDirectory, path))
            return error;
        return SystemFileOps::SyncDirectory(path);
    }

private:
    std::size_t Limit(std::size_t size) const {
        return maxTransfer != 0 && size > maxTransfer ? maxTransfer : size;
    }
    std::error_code Ask(OpKind kind, const std::filesystem::path& path) {
        m_calls.push_back({kind, path});
        return hook ? hook(static_cast<int>(m_calls.size()), m_calls.back()) : std::error_code();
    }

    std::vector<OpCall> m_calls;
    std::map<FileHandle, std::filesystem::path> m_paths;
};

// An error in the generic category from its errno-style number, as the
// system's file operations give them.
inline std::error_code SystemError(int code) {
    return std::error_code(code, std::generic_category());
}

// What an operation of this kind typically fails with, for sweeps that
// make each operation fail in turn: no access to open, a full disk to
// write, else an input/output error.
inline int TypicalErrorOf(OpKind kind) {
    switch (kind) {
    case OpKind::Open:
        return EACCES;
    case OpKind::Write:
    case OpKind::CopyRange:
        return ENOSPC;
    default:
        return EIO;
    }
}

}  // namespace corvale::testing
