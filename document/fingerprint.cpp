// The fingerprint of sshd2_config: taken from one read of the file, at the
// load and again before a save (see fingerprint.h).
#include "document/fingerprint.h"

#include "document/file_io.h"
#include "document/reader.h"

namespace corvale {

// Each byte is XORed in, then the multiply wraps modulo 2^64 as unsigned arithmetic does; empty
// input returns the starting value.
std::uint64_t HashBytes(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (char c : bytes) {
        // The cast keeps bytes above 0x7F from being sign-extended into the high bits.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3u;
    }
    return hash;
}

ConfigFingerprint FingerprintOfRead(std::error_code failure, const FileInfo* info,
                                    std::string_view bytes) {
    ConfigFingerprint fingerprint;
    // A missing file leaves every field at its default, so two missing readings compare equal.
    if (failure == std::errc::no_such_file_or_directory)
        return fingerprint;
    fingerprint.exists = true;
    if (info) {
        fingerprint.device = info->device;
        fingerprint.fileIndex = info->fileIndex;
        fingerprint.modifiedNanoseconds = info->modifiedNanoseconds;
    }
    // On a failed read, size and hash stay zero, so an unreadable file that keeps its identity and
    // time still matches.
    if (!failure) {
        fingerprint.read = true;
        fingerprint.size = bytes.size();
        fingerprint.hash = HashBytes(bytes);
    }
    return fingerprint;
}

std::error_code TakeConfigFingerprint(const std::filesystem::path& directory, FileOps& ops,
                                      ConfigFingerprint& now) {
    FileBytes bytes;
    FileInfo info;
    std::error_code failure = ReadRegularFile(ops, directory / kConfigFileName, bytes, &info);
    now = FingerprintOfRead(failure, info.exists ? &info : nullptr,
                            failure ? std::string_view() : bytes.View());
    // A missing file reports no failure; any other failure is returned even though `now` is
    // filled.
    return now.exists ? failure : std::error_code();
}

bool ConfigChangedSince(const std::filesystem::path& directory, const ConfigFingerprint& loaded,
                        FileOps& ops, std::error_code* error) {
    ConfigFingerprint now;
    std::error_code failure = TakeConfigFingerprint(directory, ops, now);
    if (error)
        *error = failure;
    // The defaulted equality compares every field; the read failure itself plays no part.
    return !(now == loaded);
}

bool ConfigChangedSince(const std::filesystem::path& directory, const ConfigFingerprint& loaded,
                        std::error_code* error) {
    SystemFileOps ops;
    return ConfigChangedSince(directory, loaded, ops, error);
}

}  // namespace corvale
