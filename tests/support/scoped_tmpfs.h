// A small tmpfs of its own, for tests of a disk that is full or read-only.
// Mounting needs the right to mount (root, or a user namespace that allows
// it); a test checks Mounted() and skips when it could not be had.
#pragma once

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/test_files.h"

namespace corvale::testing {

class ScopedTmpfs {
public:
    explicit ScopedTmpfs(std::size_t bytes)
        : m_options("size=" + std::to_string(bytes) + ",mode=0755") {
        if (::mount("tmpfs", m_dir.path().c_str(), "tmpfs", 0, m_options.c_str()) == 0)
            m_bMounted = true;
        else
            m_problem = std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    }
    ~ScopedTmpfs() {
        if (m_bMounted)
            ::umount2(m_dir.path().c_str(), MNT_DETACH);
    }
    ScopedTmpfs(const ScopedTmpfs&) = delete;
    ScopedTmpfs& operator=(const ScopedTmpfs&) = delete;

    bool Mounted() const { return m_bMounted; }
    // Why it is not mounted.
    const std::string& Problem() const { return m_problem; }

    const std::filesystem::path& path() const { return m_dir.path(); }
    std::filesystem::path operator/(const std::string& name) const { return m_dir / name; }

    // Remounts it read-only; returns the system's reason on failure, else "".
    std::string MakeReadOnly() {
        if (::mount("tmpfs", m_dir.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY,
                    m_options.c_str()) != 0)
            return std::strerror(errno);
        return std::string();
    }

private:
    TempDir m_dir;
    std::string m_options;
    bool m_bMounted = false;
    std::string m_problem;
};

}  // namespace corvale::testing
