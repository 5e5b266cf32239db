// What a directory or a file holds, for tests to compare before and after.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "tests/support/test_files.h"

namespace corvale::testing {

// The names in a directory.
inline std::set<std::string> Listing(const std::filesystem::path& directory) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.insert(entry.path().filename().string());
    return names;
}

// Every name in a directory with what it holds: a file's bytes, a link's
// target, or "(directory)".
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& directory) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        files[entry.path().filename().string()] =
            entry.is_symlink()     ? "-> " + std::filesystem::read_symlink(entry.path()).string()
            : entry.is_directory() ? std::string("(directory)")
                                   : ReadFile(entry.path());
    return files;
}

// A file's bytes, or nothing when it cannot be read.
inline std::optional<std::string> Content(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes(std::filesystem::file_size(file), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The permission bits (07777) of the entry itself: a link is not followed.
// A missing entry gives 07777, which no test expects.
inline unsigned ModeNotFollowingLinks(const std::filesystem::path& entry) {
    std::error_code ec;
    std::filesystem::perms perms = std::filesystem::symlink_status(entry, ec).permissions();
    return static_cast<unsigned>(perms & std::filesystem::perms::mask);
}

}  // namespace corvale::testing
