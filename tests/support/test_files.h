// Small helpers for tests that work on real files in a scratch directory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>

namespace corvale::testing {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes. Its name ends in random letters, and
// a name already taken is never reused (create_directory says when it was).
class TempDir {
public:
    TempDir() {
        static std::mt19937_64 random{std::random_device{}()};
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100 && m_path.empty(); ++attempt) {
            std::string name = "corvale-test-";
            for (int i = 0; i < 12; ++i)
                name += kLetters[pick(random)];
            if (std::filesystem::create_directory(base / name))
                m_path = base / name;
        }
        if (m_path.empty())
            throw std::runtime_error("no free name for a temporary directory");
    }
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline TempDir::~TempDir() {
    std::error_code ec;
    // A test may have made the directory read-only; give the rights back so
    // that it can go.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
#ifdef _WIN32
    // Windows deletes no read-only file: clear the attribute first.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, ec);
#endif
    std::filesystem::remove_all(m_path, ec);
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace corvale::testing
