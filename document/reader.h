// The reader's interface: configuration text into the settings record
// (reader.cpp), and the start-up load of the files (load.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "document/file_ops.h"
#include "document/fingerprint.h"
#include "document/settings.h"

namespace corvale {

// File names, joined to the directory the program works in.
inline constexpr char kConfigFileName[] = "sshd2_config";
inline constexpr char kDefaultsScratchFileName[] = "sshd2_config_defaults";

// What the start-up load did, for the window to tell the administrator.
struct LoadReport {
    // The scratch defaults file could not be laid down; the defaults were
    // applied from memory instead. Holds the system's reason.
    std::string defaultsProblem;
    // sshd2_config was present and read through.
    bool configRead = false;
    // sshd2_config exists but could not be read; holds the system's reason.
    // A missing sshd2_config is normal and leaves this empty.
    std::string configProblem;
    // What was read of sshd2_config (or seen of it when it could not be
    // read), for SaveOptions::expected and ConfigChangedSince.
    ConfigFingerprint configFingerprint;
};

// Stores one key's value in the record by the key table. Keys match ignoring
// the case of ASCII letters. Returns false only for an address value that
// cannot be split into four parts (nothing is stored then).
bool ApplyConfigEntry(std::string_view key, std::string_view value, SettingsRecord& record);

// Applies every setting line of a configuration text, in order.
void ApplyConfigText(std::string_view text, SettingsRecord& record);

// The lines of a configuration text that the record carries over as they
// are (SettingsRecord::unmanagedLines): every line that, after its leading
// white space (bytes 9 to 13 and the space), is not empty, does not begin
// with "#" or "*", and whose first word (up to the first white-space byte)
// is no key of the settings table, ignoring ASCII case. Only a line feed
// ends a line; a carriage return right before it belongs to the line break,
// any other is part of the line. The lines come whole, leading white space
// included, in text order.
std::vector<std::string> UnmanagedLinesOf(std::string_view text);

// Turns a path as written in the file ("C:/x" in quotes) into display form
// (C:\x): a pair of enclosing quotes goes, every "/" becomes "\".
std::string PathFromConfig(std::string value);

// Reads directory/fileName through `ops` and applies its setting lines.
// Returns false when the file cannot be opened or read; then `error` (if
// given) receives why, and nothing is changed. Only a regular file (or a
// link to one) is read: anything else, such as a FIFO or a device, fails
// with NotRegularFileError().
bool LoadConfigFile(const std::filesystem::path& directory, const std::string& fileName,
                    SettingsRecord& record, FileOps& ops, std::error_code* error = nullptr);

// The same through the system's file operations, with the reason as text
// (`error`) and as the error's number (`errorCode`).
bool LoadConfigFile(const std::filesystem::path& directory, const std::string& fileName,
                    SettingsRecord& record, std::string* error = nullptr, int* errorCode = nullptr);

// The start-up load: lays DefaultsText down as sshd2_config_defaults, reads
// it and then sshd2_config over it, and deletes the scratch file. The
// record's unmanagedLines become those of sshd2_config (none when it cannot
// be read), and the report keeps its fingerprint. Every file access goes
// through `ops`.
LoadReport RunLoadSequence(const std::filesystem::path& directory, SettingsRecord& record,
                           FileOps& ops);

// The same through the system's file operations.
LoadReport RunLoadSequence(const std::filesystem::path& directory, SettingsRecord& record);

}  // namespace corvale
