// Saving the settings record as a new sshd2_config, all or nothing, with a
// backup of the previous file: the interface and the result of a save.
//
// The new file is written completely to a temporary file beside the one it
// replaces, flushed to disk, and put in its place in one step, so
// sshd2_config is at every moment either the old file or the new one,
// whatever fails and whenever the program is stopped. The backup is made the
// same way, and is in place before sshd2_config is replaced.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/file_ops.h"
#include "document/settings.h"

namespace corvale {

inline constexpr char kBackupFileName[] = "sshd2_config_backup";
inline constexpr char kTemplateScratchFileName[] = "sshd2_config_template";

// A temporary file is named after the file it will replace, followed by this
// marker and six random letters or digits ("sshd2_config.corvale-tmp.k3x9qa").
// A save removes every such file of its own files that an earlier, stopped
// save left behind.
inline constexpr char kTemporaryFileMarker[] = ".corvale-tmp.";
inline constexpr std::size_t kTemporarySuffixLength = 6;

// What a save was doing when something went wrong.
enum class SaveStep {
    CheckValues,      // a value would break a line; no file was touched
    FindFiles,        // looking at sshd2_config / the backup (symbolic links)
    RemoveLeftovers,  // removing temporary files of an earlier, stopped save
    WriteTemplate,    // laying down sshd2_config_template
    ReadTemplate,     // reading it back
    RemoveTemplate,   // removing it
    ReadConfig,       // reading the current sshd2_config for the backup
    WriteBackup,      // writing and putting in place sshd2_config_backup
    WriteConfig,      // writing and putting in place the new sshd2_config
    FlushDirectory,   // flushing a renamed entry to disk
};

enum class FileOperation {
    None,
    Inspect,
    List,
    Open,
    Read,
    Write,
    Copy,
    Flush,
    SetPermissions,
    Close,
    Rename,
    Remove,
};

struct SaveProblem {
    SaveStep step = SaveStep::CheckValues;
    FileOperation operation = FileOperation::None;
    std::string file;     // the file (or directory) the operation was on, for display
    int errorCode = 0;    // the failed operation's error number; 0 when none
    std::string reason;   // the text for errorCode (ReasonOf)
    std::string setting;  // CheckValues: the configuration key
};

// Things that did not stop the save but that the administrator should know.
enum class SaveNoteKind {
    NoConfigToBackUp,     // there was no sshd2_config: no backup was made
    BackupNotMade,        // reading the old file or writing the backup failed;
                          // any previous sshd2_config_backup is unchanged
    LeftoverNotRemoved,   // a temporary file could not be removed
    TemplateNotRemoved,   // sshd2_config_template could not be removed
    DirectoryNotFlushed,  // a rename is done but may not be on disk yet
};

struct SaveNote {
    SaveNoteKind kind;
    SaveProblem problem;
};

struct SaveResult {
    // Empty when the new sshd2_config is in place. When set, sshd2_config is
    // byte for byte what it was before the save.
    std::optional<SaveProblem> failure;
    std::vector<SaveNote> notes;

    bool Succeeded() const { return !failure; }
    bool HasNote(SaveNoteKind kind) const;
    // One text for a message box: what happened, the system's reasons, and
    // the state the files are left in (save_messages.cpp).
    std::string Message() const;
};

// Saves the record to directory/sshd2_config (see the top of this file):
//  1. refuses, touching nothing, when a text or path value holds a line break;
//  2. removes temporary files left by an earlier save that was stopped;
//  3. writes TemplateText to sshd2_config_template, reads it back, removes
//     it, and renders the new file from it (render.h);
//  4. copies the current sshd2_config into a temporary backup file and
//     writes the new configuration to a temporary file, both flushed to
//     disk and carrying the current file's permission bits;
//  5. renames the backup over sshd2_config_backup, then the new file over
//     sshd2_config, flushing the directory after each.
// A symbolic link sshd2_config (or sshd2_config_backup) stays a link: the
// file it leads to is replaced, with the temporary file in that file's
// directory. Every failed file operation is in the result. The record's
// seven lists are left tidied (see WritePlaceholderValue) unless refused.
// Through the system's file operations.
SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record);

// The same through the given file operations; every file-system call of the
// save goes through `ops`, in a fixed order for a given state of the files.
SaveResult SaveConfig(const std::filesystem::path& directory, SettingsRecord& record, FileOps& ops);

}  // namespace corvale
