// What the load saw of sshd2_config, so that a save can tell whether another
// program or person changed the file since: the fingerprint, and the check
// against the file as it is now. Every file access goes through FileOps.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "document/file_ops.h"

namespace corvale {

// One reading of sshd2_config, following a symbolic link to its file as the
// load does. Two fingerprints are equal when the same file (device and
// index) held the same bytes (size and a 64-bit FNV-1a hash) with the same
// modification time: a file edited in place, or another file renamed over
// it, differs in one of them even where the others happen to agree.
struct ConfigFingerprint {
    bool exists = false;  // false: no file there (nor where a link leads)
    bool read = false;    // its bytes were read through; size and hash are theirs
    std::uint64_t device = 0;
    std::uint64_t fileIndex = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t size = 0;
    std::uint64_t hash = 0;

    bool operator==(const ConfigFingerprint&) const = default;
};

// The 64-bit FNV-1a hash of some bytes.
std::uint64_t HashBytes(std::string_view bytes);

// The fingerprint of one read of a file: `failure` is how the read ended,
// `info` what the open file said of itself (nullptr when the read did not
// get that far), `bytes` what was read. A file that is not there
// (no_such_file_or_directory, also where a link leads nowhere) does not
// exist; any other failure leaves a file that exists but was not read.
ConfigFingerprint FingerprintOfRead(std::error_code failure, const FileInfo* info,
                                    std::string_view bytes);

// Reads directory/sshd2_config now, as the load reads it, into `now`.
// Returns the failure of that read, except a missing file, which is no
// failure (now.exists is false then).
std::error_code TakeConfigFingerprint(const std::filesystem::path& directory, FileOps& ops,
                                      ConfigFingerprint& now);

// Whether directory/sshd2_config differs now from `loaded` (LoadReport's):
// written to, replaced, deleted, or created where there was none. When it
// cannot be read now, `error` (if given) receives why, and it counts as
// changed unless it could not be read at the load either (and what could be
// seen of it is the same).
bool ConfigChangedSince(const std::filesystem::path& directory, const ConfigFingerprint& loaded,
                        FileOps& ops, std::error_code* error = nullptr);

// The same through the system's file operations.
bool ConfigChangedSince(const std::filesystem::path& directory, const ConfigFingerprint& loaded,
                        std::error_code* error = nullptr);

}  // namespace corvale
