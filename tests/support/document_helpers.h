// The document tests' common ground: the files a test lays down as the
// server's, a record loaded as the program loads it, and what saving a
// record writes.
#pragma once

#include <filesystem>
#include <string>

#include "document/reader.h"
#include "document/texts.h"
#include "document/writer.h"
#include "tests/support/test_files.h"

namespace corvale::testing {

// An sshd2_config from before a save: settings the load reads (a path among
// them) and a line of no setting, which the save carries over at the end.
inline const std::string kOldConfig =
    "Port 2200\r\nAllowUsers alice\r\nHostKeyFile C:/keys/host\r\nsome line of its own\r\n";
// The backup an earlier save left.
inline const std::string kOlderBackup = "the backup of an earlier save\r\n";

// The record the program shows after loading `directory`.
inline SettingsRecord Loaded(const std::filesystem::path& directory) {
    SettingsRecord record;
    RunLoadSequence(directory, record);
    return record;
}

// What saving this record writes, worked out without touching files.
inline std::string Rendered(SettingsRecord record) {
    return RenderConfig(TemplateText(), record);
}

// The file a save of the built-in defaults writes, as kept in the fixtures.
inline std::string SavedDefaults() {
    return ReadFile(std::filesystem::path(__FILE__).parent_path().parent_path() / "document" /
                    "fixtures" / "defaults_saved.sshd2_config");
}

}  // namespace corvale::testing
