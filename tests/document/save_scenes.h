// Starting states for saves that tests interrupt: the files in place
// before the save, and the record every such save writes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "document/reader.h"
#include "document/writer.h"
#include "tests/support/document_helpers.h"
#include "tests/support/test_files.h"

namespace corvale::testing {

namespace fs = std::filesystem;

// The files a save starts from, and where the configuration's bytes live.
struct Scene {
    TempDir root;
    fs::path dir;          // the directory saved to
    fs::path configBytes;  // sshd2_config itself, or the file its link leads to
    std::optional<std::string> oldConfig;
    std::optional<std::string> oldBackup;
    std::vector<fs::path> directories;  // every directory the save writes into
    std::string bigList;                // a list value long enough to be written in place

    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const fs::path& d : directories)
            for (const auto& entry : fs::directory_iterator(d))
                names.insert(entry.path().string());
        return names;
    }
};

struct StartCase {
    const char* label;
    void (*lay)(Scene&);
    bool noCopyRange = false;
    std::size_t maxTransfer = 0;
};

// Test output names a starting state by its label, not by its bytes.
inline void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.label;
}

inline void ConfigHere(Scene& s) {
    s.dir = s.root.path();
    s.configBytes = s.dir / kConfigFileName;
    s.directories = {s.dir};
}

inline void ConfigAndBackup(Scene& s) {
    ConfigHere(s);
    s.oldConfig = kOldConfig;
    s.oldBackup = kOlderBackup;
}

inline void ConfigOnly(Scene& s) {
    ConfigHere(s);
    s.oldConfig = kOldConfig;
}

inline void NoConfig(Scene& s) {
    ConfigHere(s);
    s.oldBackup = kOlderBackup;
}

inline void LeftoversOfAStoppedSave(Scene& s) {
    ConfigAndBackup(s);
    WriteFile(s.dir / kTemplateScratchFileName, "half a template");
    WriteFile(s.dir / "sshd2_config.corvale-tmp.a1b2c3", "half a file");
    WriteFile(s.dir / "sshd2_config_backup.corvale-tmp.zz99zz", "half a backup");
}

// Symbolic links: POSIX only.
#ifndef _WIN32
inline void SymlinkedConfig(Scene& s) {
    s.dir = s.root / "server";
    fs::create_directory(s.dir);
    fs::create_directory(s.root / "elsewhere");
    s.configBytes = s.root / "elsewhere" / "real.conf";
    fs::create_symlink("../elsewhere/real.conf", s.dir / kConfigFileName);
    WriteFile(s.root / "elsewhere" / "real.conf.corvale-tmp.q1w2e3", "left by a stopped save");
    s.directories = {s.dir, s.root / "elsewhere"};
    s.oldConfig = kOldConfig;
    s.oldBackup = kOlderBackup;
}
#endif

inline void LargeFiles(Scene& s) {
    ConfigHere(s);
    s.oldConfig =
        kOldConfig + "#" + std::string(1100 << 10, 'c');  // a comment of more than one copy buffer
    s.oldBackup = kOlderBackup;
    s.bigList = std::string(70 << 10, 'u');  // long enough to be written from the record
}

inline void Lay(Scene& s, const StartCase& c) {
    c.lay(s);
    if (s.oldConfig)
        WriteFile(s.configBytes, *s.oldConfig);
    if (s.oldBackup)
        WriteFile(s.dir / kBackupFileName, *s.oldBackup);
}

// What every save of these tests saves: the files' record, loaded as the
// program does, with a few edits (a list with a line break among them).
inline SettingsRecord EditedRecord(const fs::path& directory, const std::string& bigList) {
    SettingsRecord record;
    RunLoadSequence(directory, record);
    record.network.m_strPort = "2222";
    record.userRestrictions.m_strDenyUsers = "mallory\r\neve";
    if (!bigList.empty())
        record.userRestrictions.m_strAllowUsers = bigList;
    return record;
}

inline SettingsRecord EditedRecord(const Scene& s) {
    return EditedRecord(s.dir, s.bigList);
}

}  // namespace corvale::testing
